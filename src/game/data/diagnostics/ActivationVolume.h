#pragma once
// A box volume of the level whose object is switched on only while the camera's view reaches
// it (or while it is forced on). Objects below a volume that is switched off still take part
// in their zone (ZoneActivity).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class ActivationVolume : public MonoBehaviour {
    ENGINE_COMPONENT(ActivationVolume, MonoBehaviour)
};

}  // namespace game
