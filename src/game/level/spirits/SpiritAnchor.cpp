/*
 * Decides which spirit may hold a character's anchor and steers that spirit's pose toward it.
 * Spirits register as occupants; a permission check requires the owner's top action and a near
 * occupant, and may raise the owner's action event. SpiritAnchorMath builds on that check: it
 * settles rival claims through CurrentSpirit, then feeds the offset from the reach origin into
 * animator floats. The attach point is cached between updates, so the tests share one position
 * until Update clears it.
 */
#include "game/level/spirits/SpiritAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/DebugGraph.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

void SpiritAnchor::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alwaysDrawGizmo", alwaysDrawGizmo);
    r.Field("checkOwner", checkOwner);
    r.Field("radius", radius);
    r.Field("attachEffect", attachEffect);
}

void SpiritAnchor::Awake() { ResolveOwner(); }

void SpiritAnchor::ResolveOwner() {
    // Fills only empty references, so repeated calls from CanAttachImpl are cheap once both are
    // found and pick up an owner that was missing at Awake.
    if (!motor) motor = GetComponentInParent<CharacterMotor>();
    if (!owner) owner = GetComponentInParent<CharacterAnimBase>();
}

void SpiritAnchor::Update() {
    // The claim lasts only while the owner's flag holds; once it drops, another spirit can claim
    // without the distance contest.
    if (!GetOwnerState()) CurrentSpirit = Ref<SpiritObject>();
    cachedAttachPoint = Vector3::zero;
    // Walking backwards keeps the remaining indices valid when an entry is erased.
    for (size_t i = Occupants.size(); i-- > 0;) {
        const Ref<SpiritObject>& s = Occupants[i];
        if (!s || !s->gameObject()->activeInHierarchy()) Occupants.erase(Occupants.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Vector3 SpiritAnchor::GetAttachPoint() {
    // Zero doubles as "not cached yet"; a real attach point at exactly zero is simply computed
    // again on each call.
    if (cachedAttachPoint != Vector3::zero) return cachedAttachPoint;
    cachedAttachPoint = motor ? motor->GetCapsuleMidpointWorld() : transform()->position();
    return cachedAttachPoint;
}

bool SpiritAnchor::GetOwnerState() const {
    // Being const, this looks the owner up without storing it.
    const Ref<CharacterAnimBase> o = owner ? owner : GetComponentInParent<CharacterAnimBase>();
    return o && o->get_FlagR();
}

bool SpiritAnchor::CanAttach() { return CanAttachImpl(true); }

bool SpiritAnchor::CanAttachQuery() { return CanAttachImpl(false); }

bool SpiritAnchor::CanAttachImpl(bool resetCounter) {
    // Without the owner check the anchor accepts at once, even with no occupants and without
    // touching the counter.
    if (!checkOwner) return true;
    ResolveOwner();
    IPlayableCharacter* source = owner ? owner->get_InputProvider() : nullptr;
    if (source == nullptr || Occupants.empty()) return false;
    // By index: the owner's event may change the list.
    for (size_t i = 0; i < Occupants.size(); ++i) {
        const Ref<SpiritObject> spirit = Occupants[i];
        if (!spirit || !source->IsTopAction(kSpiritQueryIndex) || !IsOccupantNear(spirit)) continue;
        // The counter is zeroed before the event is raised, so a further check finds 0 and does
        // not raise it again until something increases the counter.
        if (resetCounter && owner->get_Animator() && owner->GetInteger(kCallCounterParameter) > 0) {
            owner->SetInteger(kCallCounterParameter, 0);
            if (owner->OfferedActionChanged.IsSet()) {
                BehaviorEventArgs args(spirit->gameObject(), false);
                owner->OfferedActionChanged(owner.get(), &args);
            }
        }
        return true;
    }
    return false;
}

bool SpiritAnchor::IsOccupantNear(const Ref<SpiritObject>& spirit) {
    if (!spirit) return false;
    const Vector3 point = GetAttachPoint();
    // Without call points the two radii add up: an AttachRadius of 1 and a radius of 0.5 compare
    // the squared distance with 2.25. With call points, only callPointRadius counts and one point
    // in range is enough.
    if (spirit->callPoints.empty()) {
        const float reach = spirit->AttachRadius + radius;
        return SpiritAnchorMath::PlanarSqr(point, spirit->get_Position()) < reach * reach;
    }
    const float r2 = spirit->callPointRadius * spirit->callPointRadius;
    for (const Ref<Transform>& call : spirit->callPoints)
        if (call && SpiritAnchorMath::PlanarSqr(point, call->position()) < r2) return true;
    return false;
}

void SpiritAnchor::AddOccupant(const Ref<SpiritObject>& spirit) {
    if (!spirit) return;
    for (const Ref<SpiritObject>& s : Occupants)
        if (s.SameHandle(spirit)) return;
    Occupants.push_back(spirit);
}

void SpiritAnchor::RemoveOccupant(const Ref<SpiritObject>& spirit) {
    // Also sweeps out entries whose spirit no longer exists.
    Occupants.erase(std::remove_if(Occupants.begin(), Occupants.end(), [&](const Ref<SpiritObject>& s) { return !s || s.SameHandle(spirit); }),
                    Occupants.end());
}

void SpiritAnchor::PlayAttachEffect() {
    if (!attachEffect) return;
    if (!attachEffect->gameObject()->activeSelf()) attachEffect->gameObject()->SetActive(true);
    // Tested again because activating the object can run code that destroys the effect.
    if (attachEffect) attachEffect->Play();
}

void SpiritAnchor::OnDrawGizmos() {
    if (!alwaysDrawGizmo) return;
    // Gizmos change nothing: the colour comes from the query that leaves the owner alone.
    SpiritAnchorMath::DrawCircle(cachedAttachPoint, radius, CanAttachQuery() ? Color::green : Color::red);
}

// ---- SpiritAnchorMath ----

float SpiritAnchorMath::PlanarSqr(const Vector3& a, const Vector3& b) {
    // Depth is ignored, so a spirit on another z still counts as near.
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool SpiritAnchorMath::CanReachAnchor(const Ref<SpiritObject>& spirit, const Ref<SpiritAnchor>& anchor, const Ref<Transform>& origin,
                                      float range) {
    // Not a pure query: CanAttach may reset the owner's counter and raise its event, and success
    // below claims the anchor.
    if (!spirit || !anchor || !origin || !anchor->CanAttach()) return false;
    const Vector3 point = anchor->GetAttachPoint();
    const Ref<SpiritObject> current = anchor->CurrentSpirit;
    // The present holder skips the contest. A challenger at 2 loses to a holder at 1.5, while a
    // tie goes to the challenger.
    if (current && !current.SameHandle(spirit)) {
        const float a = Vector3::Distance(point, current->get_Position());
        const float b = Vector3::Distance(point, spirit->get_Position());
        // The closer spirit keeps the anchor.
        if (a < b) return false;
    }
    // Tested before the claim, so a spirit out of range never takes the anchor from its holder.
    if (PlanarSqr(point, origin->position()) >= range * range) return false;
    anchor->CurrentSpirit = spirit;
    return true;
}

void SpiritAnchorMath::ComputeAttachPose(const Ref<SpiritAnchor>& anchor, const Ref<Transform>& origin, const AnimationCurve& curve,
                                         BasicAnimation& animation, const char* floatX, const char* floatY, float radius,
                                         float innerRange, float range, float rate, float limitX, float limitY) {
    if (!anchor || !origin || !animation.get_Animator()) return;
    const Vector3 attach = anchor->GetAttachPoint();
    const Vector3 from = origin->position();
    const float g = animation.GetFloat(floatX);
    const float h = animation.GetFloat(floatY);
    const float l = std::sqrt(PlanarSqr(attach, from));
    float m = 1.0f;
    // With an inner range of 1 and a range of 2, a distance of 1.5 evaluates the curve at 0.5.
    // When the range does not exceed the inner one, the curve's value at 1 is used, avoiding a
    // division by zero.
    if (l > innerRange) m = curve.Evaluate(range > innerRange ? (l - innerRange) / (range - innerRange) : 1.0f);
    const float t = m * Time::deltaTime() * rate;
    // A zero radius would divide by zero, so the offset is then taken unscaled.
    const float r = radius != 0.0f ? radius : 1.0f;
    // The float accumulates from its present value rather than heading for a fixed target: from
    // 0.2, with an offset of 1, r of 2 and t of 0.1, it becomes 0.25. It keeps growing while the
    // offset lasts, so the clamp is what bounds it; the limits must not be negative.
    animation.SetFloat(floatX, Mathf::Clamp(Mathf::Lerp(g, g + (attach.x - from.x) / r, t), -limitX, limitX));
    animation.SetFloat(floatY, Mathf::Clamp(Mathf::Lerp(h, h + (attach.y - from.y) / r, t), -limitY, limitY));
}

void SpiritAnchorMath::DrawCircle(const Vector3& centre, float radius, const Color& colour) {
    DebugDraw::DrawCircleC(SpiritAnchor::kGizmoSegments, centre, radius, colour);
}

void SpiritAnchorMath::DrawRanges(const Ref<Transform>& origin, float innerRange, float range) {
    if (!origin) return;
    DrawCircle(origin->position(), innerRange, Color::magenta);
    DrawCircle(origin->position(), range, Color::cyan);
}

}  // namespace game
