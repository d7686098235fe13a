#pragma once
// The demo level's character switch: the switch button of the controlled character's input
// source (button 5) makes the game manager switch characters (forced: the other one follows
// under its companion AI meanwhile). The in-game interface takes this over when it exists.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DemoCharacterSwitch : public MonoBehaviour {
    ENGINE_COMPONENT(DemoCharacterSwitch, MonoBehaviour)
public:
    DemoCharacterSwitch() = default;

private:
    void Update() override;
};

}  // namespace game
