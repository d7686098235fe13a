#pragma once
// The modal popup controller of the in-game interface, a component beside the in-game UI
// manager. So far what the save game manager asks of it: the controller itself and its menu
// flow state change, which nothing reacts to yet (the popups come with the front end).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuFlowController : public MonoBehaviour {
    ENGINE_COMPONENT(MenuFlowController, MonoBehaviour)
public:
    // The controller on the in-game UI manager's object; null without either (never creates the
    // game root).
    static Ref<MenuFlowController> Instance();
    void ChangeState(int /*state*/) {}
};

}  // namespace game
