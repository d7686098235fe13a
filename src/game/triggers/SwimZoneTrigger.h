#pragma once
// A volume of water. So far the surface that a character's controller measures its platforms
// against (a character on a platform that sinks too far below it leaves the platform); the
// hand-over to the swimming comes with the swimming.
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class SwimZoneTrigger : public TriggerBase {
    ENGINE_COMPONENT(SwimZoneTrigger, TriggerBase)
public:
    SwimZoneTrigger() = default;
    void Reflect(Reflector& r) override {
        TriggerBase::Reflect(r);
        r.Field("surfacePoint", surfacePoint);
        r.Field("surfaceHeight", surfaceHeight);
    }

    // The surface point's height, or the surface height without a point.
    float GetSurfaceY() const { return surfacePoint ? surfacePoint->position().y : surfaceHeight; }

    Ref<Transform> surfacePoint;
    float surfaceHeight = 0.0f;
};

}  // namespace game
