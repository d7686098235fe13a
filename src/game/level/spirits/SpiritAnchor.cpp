#include "game/level/spirits/SpiritAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

bool SpiritAnchor::GetOwnerState() const {
    const Ref<CharacterAnimBase> owner = GetComponentInParent<CharacterAnimBase>();
    return owner && owner->get_FlagR();
}

void SpiritAnchor::AddOccupant(const Ref<SpiritObject>& spirit) {
    if (!spirit) return;
    for (const Ref<SpiritObject>& s : Occupants)
        if (s.SameHandle(spirit)) return;
    Occupants.push_back(spirit);
}

void SpiritAnchor::RemoveOccupant(const Ref<SpiritObject>& spirit) {
    Occupants.erase(std::remove_if(Occupants.begin(), Occupants.end(), [&](const Ref<SpiritObject>& s) { return !s || s.SameHandle(spirit); }),
                    Occupants.end());
}

namespace {
float DistanceXY(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

bool SpiritAnchorMath::CanReachAnchor(const Ref<SpiritObject>& spirit, const Ref<SpiritAnchor>& anchor, const Ref<Transform>& point,
                                      float range) {
    if (!spirit || !anchor || !point || !anchor->CanAttach()) return false;
    const float d = DistanceXY(point->position(), anchor->transform()->position());
    if (anchor->Claimant && !anchor->Claimant.SameHandle(spirit) && anchor->ClaimDistance < d) return false;
    if (d > range) return false;
    anchor->Claimant = spirit;
    anchor->ClaimDistance = d;
    return true;
}

void SpiritAnchorMath::ComputeAttachPose(const Ref<SpiritAnchor>& anchor, const Ref<Transform>& point, const AnimationCurve& curve,
                                         BasicAnimation& animation, const char* floatX, const char* floatY, float radius,
                                         float innerRange, float range, float rate, float limitX, float limitY) {
    if (!anchor || !point || !animation.get_Animator()) return;
    const Vector3 offset = anchor->transform()->position() - point->position();
    const float d = std::hypot(offset.x, offset.y);
    // Full weight inside the inner range, the curve's between it and the range.
    float weight = 1.0f;
    if (d > innerRange) weight = range > innerRange ? Mathf::Clamp01(curve.Evaluate((d - innerRange) / (range - innerRange))) : 0.0f;
    const float r = radius > 0.0f ? radius : 1.0f;
    const float step = rate * Time::deltaTime();
    const float x = animation.GetFloat(floatX);
    const float y = animation.GetFloat(floatY);
    animation.SetFloat(floatX, Mathf::Clamp(Mathf::MoveTowards(x, offset.x / r * weight, step), -limitX, limitX));
    animation.SetFloat(floatY, Mathf::Clamp(Mathf::MoveTowards(y, offset.y / r * weight, step), -limitY, limitY));
}

void SpiritAnchorMath::DrawRanges(const Ref<Transform>& point, float innerRange, float range) {
    if (!point) return;
    Gizmos::DrawWireSphere(point->position(), innerRange);
    Gizmos::DrawWireSphere(point->position(), range);
}

}  // namespace game
