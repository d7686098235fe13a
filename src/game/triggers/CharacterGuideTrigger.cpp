/*
 * Two volumes that act on whatever stays inside them and undo the link on exit. The guide volume
 * registers itself with a character's controller, which can then query it: GetGuideDirection sorts
 * the points by distance into sortedPoints, and GetGuideVelocity reads that order, so the
 * direction has to be asked first. The path volume hands its link and a distance-dependent blend
 * to a trail follower's look-at controller.
 */
#include "game/triggers/CharacterGuideTrigger.h"

#include <algorithm>

#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/VelocityTracker.h"
#include "game/core/SetupFault.h"
#include "game/level/LookAtController.h"
#include "game/level/TrailFollower.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

void CharacterGuideTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("guidePoints", guidePoints);
    r.Field("normalMode", normalMode);
    r.Field("normalSide", normalSide);
}

namespace {
// Parents the child before placing it, so that the position is measured from the parent.
Ref<GameObject> MakeChild(const Ref<Transform>& parent, const char* name, const Vector3& local) {
    const Ref<GameObject> child = GameObject::Create(name);
    child->transform()->SetParent(parent, false);
    child->transform()->set_localPosition(local);
    return child;
}
}  // namespace

void CharacterGuideTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(1.0f, 0.3f, 0.4f, 0.6f);
    const std::pair<const char*, Vector3> points[] = {{"Guide Start", Vector3::zero}, {"Guide End", Vector3::right}};
    for (const auto& [name, local] : points) {
        const Ref<GameObject> point = MakeChild(transform(), name, local);
        point->AddComponent<VelocityTracker>();
        guidePoints.push_back(point->transform());
    }
}

void CharacterGuideTrigger::OnDrawGizmos() {
    TriggerBase::OnDrawGizmos();
    Gizmos::set_color(Color::white);
    for (size_t i = 0; i < guidePoints.size(); ++i) {
        if (!guidePoints[i]) continue;
        Gizmos::DrawSphere(guidePoints[i]->position(), 0.15f);
        // Lines join neighbours in list order; an empty entry leaves a gap instead of joining the
        // points around it.
        if (i > 0 && guidePoints[i - 1]) Gizmos::DrawLine(guidePoints[i]->position(), guidePoints[i - 1]->position());
    }
}

void CharacterGuideTrigger::Awake() {
    TriggerBase::Awake();
    // The pairs are built only here: a point put into guidePoints later has no tracker entry and
    // counts as standing still in GetGuideVelocity.
    pointTrackers.clear();
    for (const Ref<Transform>& point : guidePoints) {
        if (!point) continue;
        Ref<VelocityTracker> tracker = point->GetComponent<VelocityTracker>();
        // Points made by ResetDefaults already carry a tracker; this serves points that were
        // assigned without one.
        if (!tracker) tracker = point->gameObject()->AddComponent<VelocityTracker>();
        pointTrackers.emplace_back(point, tracker);
    }
}

void CharacterGuideTrigger::SetGuideOf(int whenAccepted) {
    if (!other) return;
    if (const Ref<CharacterAnimBase> controller = other->GetComponent<CharacterAnimBase>())
        controller->set_GuideVolume(whenAccepted ? Ref<CharacterGuideTrigger>(this) : Ref<CharacterGuideTrigger>());
}

// Registering on every stay, not just on entry, lets a volume that is still occupied set itself
// again after another volume's exit has cleared the guide.
void CharacterGuideTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) { SetGuideOf(1); }

void CharacterGuideTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) { SetGuideOf(0); }

Vector3 CharacterGuideTrigger::GetGuideDirection(const Vector3& point) {
    // Refilled on each call. With fewer than two points left, GetGuideVelocity returns zero as
    // well.
    sortedPoints.clear();
    for (const Ref<Transform>& p : guidePoints)
        if (p) sortedPoints.push_back(p);
    if (sortedPoints.size() < 2) return Vector3::zero;
    // Squared distances give the same order without a root, and the stable sort keeps list order
    // between equally near points.
    std::stable_sort(sortedPoints.begin(), sortedPoints.end(), [&](const Ref<Transform>& a, const Ref<Transform>& b) {
        return (a->position() - point).sqrMagnitude() < (b->position() - point).sqrMagnitude();
    });
    // The direction of s depends on which point is nearer, and the sign test evens that out. With
    // points at x 0 and 1 on a level line and the defaults, a query nearer 0 gives s = (-1, 0, 0)
    // and n = (0, 1, 0), which is negated; one nearer 1 gives n = (0, -1, 0), which is kept. Both
    // answers point down.
    const Vector3 s = (sortedPoints[0]->position() - sortedPoints[1]->position()).normalized();
    const Vector3 n = Vector3::Cross(s, Vector3::forward).normalized();
    const bool test = normalMode == 1 ? n.y > 0.0f : n.x > 0.0f;
    return test == normalSide ? n : -n;
}

Vector3 CharacterGuideTrigger::GetGuideVelocity() const {
    if (sortedPoints.size() < 2) return Vector3::zero;
    const auto velocityOf = [&](const Ref<Transform>& point) {
        for (const auto& [p, tracker] : pointTrackers)
            if (p.SameHandle(point)) return tracker ? tracker->get_Velocity() : Vector3::zero;
        return Vector3::zero;
    };
    const Vector3 va = velocityOf(sortedPoints[0]);
    const Vector3 vb = velocityOf(sortedPoints[1]);
    // Takes one point's whole velocity, never a blend: (0, 2, 0) against (1, 0, 0) compares 4 with
    // 1 and returns the first.
    return va.sqrMagnitude() > vb.sqrMagnitude() ? va : vb;
}

// ---- the path volume ------------------------------------------------------------------------

void BezierPathTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathLink", pathLink);
    r.Field("lookFactor", lookFactor);
    r.Field("endFalloff", endFalloff);
}

void BezierPathTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.1f, 0.7f, 0.4f, 0.4f);
    const Ref<GameObject> child = MakeChild(transform(), kPathName, Vector3::zero);
    const Ref<BezierPath> path = child->AddComponent<BezierPath>();
    // Set before the segment is appended, so that the spacing is already in place for it.
    path->nodeSpacing = 2.0f;
    path->AppendSegment();
    pathLink = child->AddComponent<BezierPathLink>();
    pathLink->set_Path(path);
}

float BezierPathTrigger::LookBlendAt(const Vector3& point) const {
    const Ref<BezierPath> path = pathLink ? pathLink->get_Path() : Ref<BezierPath>();
    if (!path) return lookFactor;
    const float l = (point - path->get_FirstNodePosition()).sqrMagnitude();
    const float m = (point - path->get_LastNodePosition()).sqrMagnitude();
    const float r = endFalloff * endFalloff;
    // The blend grows with the square of the distance to the nearer end: with lookFactor 3 and
    // endFalloff 2, a point 1 away gets 1 * 3 / 4 = 0.75, and at distance 2 it meets the full 3
    // without a jump. An endFalloff of 0 skips this branch and its division.
    if (r > 0.0f && (l < r || m < r)) return std::min(l, m) * lookFactor / r;
    return lookFactor;
}

namespace {
// The look-at controller of a trail follower inside the volume; none (with a log line) when the
// follower has none.
Ref<LookAtController> FollowerLook(const Ref<Transform>& other) {
    // Objects that are not trail followers are passed over without a report.
    if (!other || !other->GetComponent<TrailFollower>()) return nullptr;
    const Ref<LookAtController> look = other->GetComponent<LookAtController>();
    if (!look) SetupFault::Report(*other, "TrailFollower without a LookAtController");
    return look;
}
}  // namespace

void BezierPathTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    const Ref<LookAtController> look = FollowerLook(other);
    if (!look) return;
    look->set_PathLink(pathLink);
    // Without a path the follower keeps the followSpeed it had, though the link is still handed
    // over.
    if (pathLink && pathLink->get_Path()) look->followSpeed = LookBlendAt(other->position());
}

void BezierPathTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    // Only the link is withdrawn; followSpeed keeps the last blend written during the stay.
    if (const Ref<LookAtController> look = FollowerLook(other)) look->set_PathLink(nullptr);
}

}  // namespace game
