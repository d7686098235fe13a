#include "game/level/ropes/RopeBuilder.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/RopeBodyLink.h"

namespace game {

void RopeBuilder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathLink", pathLink);
    r.Field("pathStart", pathStart);
    r.Field("pathEnd", pathEnd);
    r.Field("releaseStrength", releaseStrength);
    r.Field("topAnchor", topAnchor);
}

int RopeBuilder::get_SegmentCount() const { return transform()->childCount(); }

Ref<Rigidbody> RopeBuilder::GetSegmentBody(int index) const {
    if (index < 0 || index >= get_SegmentCount()) return nullptr;
    const Ref<Transform> segment = transform()->GetChild(index);
    return segment ? segment->GetComponent<Rigidbody>() : nullptr;
}

float RopeBuilder::WeightAt(const Vector3& point) const {
    if (const Ref<BezierPathLink> link = pathLink)
        if (const Ref<BezierPath> path = link->get_Path()) return path->ProjectToNormalizedDistance(true, point);
    if (!pathStart || !pathEnd) return 0.0f;
    const Vector3 a = pathStart->position();
    const Vector3 ab = pathEnd->position() - a;
    const float length2 = Vector3::Dot(ab, ab);
    return length2 > 0.0f ? Mathf::Clamp01(Vector3::Dot(point - a, ab) / length2) : 0.0f;
}

bool RopeBuilder::AttachClimber(const Ref<RopeBodyLink>& link) {
    if (!link || link->get_AttachedRope()) return false;
    link->set_AttachedRope(Ref<RopeBuilder>(this));
    link->SetKinematic(true);
    link->set_PathLink(pathLink);
    link->set_Weight(WeightAt(link->GetCurrentPosition()));
    climbers_.push_back(link);
    if (link->HasAnimation())
        if (const Ref<CharacterAnimBase> animation = link->GetAnimation(); animation && animation->EnsureAnimator())
            animation->SetBool(kOnRopeParameter, true);
    return true;
}

void RopeBuilder::ReleaseClimber(const Ref<RopeBodyLink>& link) {
    if (link && link->get_AttachedRope() == this) {
        link->set_AttachedRope(nullptr);
        link->SetKinematic(false);
        link->ApplyReleaseForce(releaseStrength);
        link->SetWeightOn(false);
        link->set_PathLink(nullptr);
        if (link->HasAnimation())
            if (const Ref<CharacterAnimBase> animation = link->GetAnimation(); animation && animation->EnsureAnimator())
                animation->SetBool(kOnRopeParameter, false);
    }
    climbers_.erase(std::remove_if(climbers_.begin(), climbers_.end(),
                                   [&](const Ref<RopeBodyLink>& c) { return c.SameHandle(link) || !c; }),
                    climbers_.end());
}

}  // namespace game
