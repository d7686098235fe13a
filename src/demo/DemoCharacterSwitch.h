#pragma once
// The demo level's character switch: the switch button of the controlled character's input
// source (button 5) asks the game manager to switch characters. The in-game interface takes
// this over when it exists.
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
