#pragma once
// The base of the options pages: what a menu panel asks of the page on it.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuPanel;

// What every options page answers to the panel it sits on.
class OptionsPage : public MonoBehaviour {
    ENGINE_COMPONENT(OptionsPage, MonoBehaviour)
public:
    virtual bool HasChanges(MenuPanel& /*panel*/) { return false; }
    virtual void Apply(MenuPanel& /*panel*/) {}
};

}  // namespace game
