#pragma once
// A volume that shows an on-screen hint; its hint drawing follows the game manager's flag B.
// So far only the volume: the hint itself comes with the in-game interface.
#include "game/triggers/TriggerBase.h"

namespace game {

class OnScreenHintTrigger : public TriggerBase {
    ENGINE_COMPONENT(OnScreenHintTrigger, TriggerBase)
public:
    OnScreenHintTrigger() = default;
};

}  // namespace game
