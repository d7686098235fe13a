/*
 * Both spirits run the base update first and adjust the pose afterwards. The reaching one asks
 * SpiritAnchorMath whether it may hold its current anchor, a call that also claims the anchor, and
 * only then moves its two animator floats. The rope follower keeps no pose state: it derives its
 * bone angles afresh from the link positions on every update.
 */
#include "game/level/spirits/CurveSpiritObject.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/level/ropes/ProceduralRope.h"
#include "game/level/spirits/SpiritAnchor.h"

namespace game {

// ---- CurveSpiritObject ----

void CurveSpiritObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("reachRate", reachRate);
    r.Field("reachOrigin", reachOrigin);
    r.Field("outerDistance", outerDistance);
    r.Field("innerDistance", innerDistance);
    r.Field("horizontalLimit", horizontalLimit);
    r.Field("verticalLimit", verticalLimit);
    r.Field("falloffCurve", falloffCurve);
}

// SpiritAnchor's nearness and closest-spirit tests read this, so they measure from the reach
// origin.
Vector3 CurveSpiritObject::get_Position() const { return reachOrigin ? reachOrigin->position() : SpiritObject::get_Position(); }

bool CurveSpiritObject::ShouldAttach() { return !visible && FindAnchor(true); }

void CurveSpiritObject::OnUpdate() {
    // Taken before the base update, this handle shows afterwards whether the object survived it;
    // without the test, members could be read after destruction.
    const Ref<CurveSpiritObject> alive(this);
    SpiritObject::OnUpdate();
    if (!alive || !get_Animator()) return;
    const Ref<SpiritObject> self(this);
    if (SpiritAnchorMath::CanReachAnchor(self, currentAnchor, reachOrigin, outerDistance))
        SpiritAnchorMath::ComputeAttachPose(currentAnchor, reachOrigin, falloffCurve, *this, kReachXParameter, kReachYParameter, AttachRadius,
                                            innerDistance, outerDistance, reachRate, horizontalLimit, verticalLimit);
}

void CurveSpiritObject::DrawGizmos() {
    SpiritObject::DrawGizmos();
    SpiritAnchorMath::DrawRanges(reachOrigin, innerDistance, outerDistance);
}

// ---- RotatingSpiritObject ----

void RotatingSpiritObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rope", rope);
    r.Field("step", step);
    r.Field("bones", bones);
}

void RotatingSpiritObject::OnUpdate() {
    const Ref<RotatingSpiritObject> alive(this);
    SpiritObject::OnUpdate();
    if (alive) FollowRope();
}

void RotatingSpiritObject::FollowRope() {
    // A step below 1 would divide by zero or keep the walk from advancing.
    if (!rope || rope->segments.empty() || step < 1) return;
    const std::vector<Ref<GameObject>>& links = rope->segments[0].links;
    const int children = rope->transform()->childCount();
    if (children < step) return;
    // The walk goes by the rope's child count, but never past the end of its link array.
    const int end = std::min(children, static_cast<int>(links.size()));
    const auto at = [&](int i) { return links[static_cast<size_t>(i)] ? links[static_cast<size_t>(i)]->transform()->position() : Vector3::zero; };
    // With step 2 and 7 links, index runs 2, 4, 6 and drives bones 0, 1, 2. The first pair is
    // measured against straight down, later ones against the pair before, which suits local
    // angles.
    for (int index = step; index < end; index += step) {
        const Vector3 d = (at(index) - at(index - step)).normalized();
        const Vector3 reference = index == step ? Vector3::down : (at(index - step) - at(index - 2 * step)).normalized();
        const float angle = Vector3::Angle(d, reference);
        // The sign restores the direction Angle drops: a first pair pointing right (1,0) against
        // down gives cross z -1, so the bone gets +90.
        const float sign = Mathf::Sign(Vector3::Cross(d, reference).z);
        const int b = index / step;
        if (b <= static_cast<int>(bones.size()) && bones[static_cast<size_t>(b - 1)])
            bones[static_cast<size_t>(b - 1)]->set_localEulerAngles(Vector3(0.0f, 0.0f, -(angle * sign)));
    }
}

}  // namespace game
