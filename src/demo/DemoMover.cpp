/*
 * Turns level time into a sine from -1 to 1 and uses it as a path weight or as an offset from the
 * starting local position.
 */
#include "demo/DemoMover.h"

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/level/paths/PathConstraint.h"

namespace game {

void DemoMover::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("axis", axis);
    r.Field("distance", distance);
    r.Field("period", period);
    r.Field("phase", phase);
    r.Field("constraint", constraint);
}

void DemoMover::Start() { origin_ = transform()->localPosition(); }

void DemoMover::Update() {
    // A zero or negative period counts as one second, avoiding a division by zero.
    const float p = period > 0.0f ? period : 1.0f;
    const float s = Mathf::Sin((Time::timeSinceLevelLoad() + phase) * 2.0f * Mathf::PI / p);
    if (const Ref<PathConstraint> c = constraint) {
        c->set_Weight(0.5f + 0.5f * s);
        return;
    }
    // Set from the origin each frame, so no drift builds up.
    transform()->set_localPosition(origin_ + axis * (distance * s));
}

}  // namespace game
