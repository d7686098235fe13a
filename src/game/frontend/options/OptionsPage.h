#pragma once
// The base of the options pages: what a menu panel asks of the page on it.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AsyncSaveWriter;
class MenuPanel;

// What every options page answers to the panel it sits on.
class OptionsPage : public MonoBehaviour {
    ENGINE_COMPONENT(OptionsPage, MonoBehaviour)
public:
    virtual bool HasChanges(MenuPanel& /*panel*/) { return false; }
    virtual void Apply(MenuPanel& /*panel*/) {}

    // The settings store the pages read and write: null (a log line naming the page) without
    // the save game manager or its store.
    static AsyncSaveWriter* SettingsStore(const char* page);
};

}  // namespace game
