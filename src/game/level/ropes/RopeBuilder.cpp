/*
 * Hangs bodies on a path and moves them along it, and lays the trigger volumes that cover it.
 * AttachClimber ties a link to this rope and lists it, Update walks that list each frame, and
 * ReleaseClimber undoes the tie and drops the entry. Where the list and a link's own attached-rope
 * reference differ, the frame step goes by the reference. Climbers advance only once Start has
 * turned the path's length into a rate. Build stands apart from climbing: it reads the path and
 * replaces child objects.
 */
#include "game/level/ropes/RopeBuilder.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/level/paths/BezierPath.h"
#include "game/triggers/RopeSegmentTrigger.h"

namespace game {

namespace {

// EnsureAnimator comes before the write and a false result skips it, so a body without a usable
// animator attaches and releases like the others, just without the bool.
void SetOnRope(const Ref<RopeBodyLink>& link, bool on) {
    if (!link->HasAnimation()) return;
    if (const Ref<CharacterAnimBase> animation = link->GetAnimation(); animation && animation->EnsureAnimator())
        animation->SetBool(RopeBuilder::kOnRopeParameter, on);
}

}  // namespace

void RopeBuilder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("pathLink", pathLink);
    r.Field("segmentCount", segmentCount);
    r.Field("lengthFactor", lengthFactor);
    r.Field("radius", radius);
    r.Field("speedFactor", speedFactor);
    r.Field("pathStart", pathStart);
    r.Field("pathEnd", pathEnd);
    r.Field("releaseStrength", releaseStrength);
    r.Field("topAnchor", topAnchor);
}

Ref<BezierPath> RopeBuilder::Path() const {
    const Ref<BezierPathLink> link = pathLink;
    return link ? link->get_Path() : Ref<BezierPath>();
}

// The rate is fixed here, so a later change to speedFactor or the path's shape does not reach it.
// With speedFactor 1, a rope speed of 4 and a length of 8 it is 0.5, the whole rope in two
// seconds.
void RopeBuilder::Start() {
    climbRate_ = 0.0f;
    const Ref<BezierPath> path = Path();
    if (!path) return;
    const float length = path->ComputeLength();
    if (length <= 0.0f) return;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const float ropeSpeed = manager.IsSet() ? manager->ropeSpeed : GameManager::kDefaultRopeSpeed;
    climbRate_ = speedFactor * ropeSpeed / length;
}

void RopeBuilder::Update() {
    const Ref<BezierPath> path = Path();
    if (!path) return;
    // A snapshot: a character's controller may let go of the rope from inside the step.
    const std::vector<Ref<RopeBodyLink>> climbers = climbers_;
    for (const Ref<RopeBodyLink>& link : climbers) {
        // The snapshot may still hold a link that was released earlier in this same pass; the
        // reference test keeps it from being moved on.
        if (!link || link->get_AttachedRope() != this) continue;
        link->AddWeight(climbRate_ * Time::deltaTime());
        Vector3 tangent;
        // The tangent is looked up by the body's x coordinate, not by its weight. Where the path
        // has none, zero replaces the direction of the frame before.
        const Vector3 direction = path->TryGetTangentAtX(tangent, link->GetCurrentPosition().x) ? tangent : Vector3::zero;
        link->set_ReleaseDirection(direction);
        if (!link->HasAnimation()) continue;
        if (const Ref<CharacterAnimBase> animation = link->GetAnimation())
            animation->ComputeInputAngle(direction, animation->get_InputAngle());
    }
}

void RopeBuilder::OnDisable() { ReleaseAll(); }

// Counts children of any kind, so an extra child without a segment trigger shifts the indices
// GetSegmentBody takes.
int RopeBuilder::get_SegmentCount() const { return transform()->childCount(); }

Ref<Rigidbody> RopeBuilder::GetSegmentBody(int index) const {
    if (index < 0 || index >= get_SegmentCount()) return nullptr;
    const Ref<Transform> segment = transform()->GetChild(index);
    return segment ? segment->GetComponent<Rigidbody>() : nullptr;
}

float RopeBuilder::WeightAt(const Vector3& point) const {
    if (const Ref<BezierPath> path = Path()) return path->ProjectToNormalizedDistance(true, point);
    if (!pathStart || !pathEnd) return 0.0f;
    // Projects the point onto the straight line between the ends. From (0,0,0) to (0,-10,0), the
    // point (1,-4,0) gives 40 / 100 = 0.4; the sideways part drops out.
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
    SetOnRope(link, true);
    return true;
}

void RopeBuilder::ReleaseClimber(const Ref<RopeBodyLink>& link) {
    if (link && link->get_AttachedRope() == this) {
        // Cleared first, so a second release of the same link from inside the calls below fails
        // the test above and gives no second push.
        link->set_AttachedRope(nullptr);
        // Comes before the push, since a kinematic rigidbody does not respond to forces.
        link->SetKinematic(false);
        link->ApplyReleaseForce(releaseStrength);
        link->SetWeightOn(false);
        link->set_PathLink(nullptr);
        SetOnRope(link, false);
    }
    climbers_.erase(std::remove_if(climbers_.begin(), climbers_.end(),
                                   [&](const Ref<RopeBodyLink>& c) { return c.SameHandle(link) || !c; }),
                    climbers_.end());
}

void RopeBuilder::ReleaseAll() {
    // A release takes the climber off the list; one that cannot be released still leaves it.
    while (!climbers_.empty()) {
        const size_t before = climbers_.size();
        // A copy: the release erases the list's own element.
        const Ref<RopeBodyLink> first = climbers_.front();
        ReleaseClimber(first);
        if (climbers_.size() == before) climbers_.erase(climbers_.begin());
    }
}

bool RopeBuilder::Build() {
    const Ref<BezierPath> path = Path();
    if (segmentCount <= 0 || !path) {
        Debug::LogError("RopeBuilder '" + name() + "': needs a path and at least one segment to build", Ref<RopeBuilder>(this));
        return false;
    }
    // The old volumes go at once, so the children are the new segments from here on.
    std::vector<Ref<GameObject>> old;
    // Collected first and destroyed afterwards, because destroying inside this loop would shift
    // the child indices it runs on.
    for (int i = 0; i < transform()->childCount(); ++i)
        if (const Ref<Transform> child = transform()->GetChild(i); child && child->GetComponent<RopeSegmentTrigger>())
            old.push_back(child->gameObject());
    for (const Ref<GameObject>& go : old) Object::DestroyImmediate(go);

    const float length = path->ComputeLength();
    const int n = segmentCount;
    for (int i = 0; i < n; ++i) {
        const Ref<GameObject> go = GameObject::Create(kSegmentName);
        // Inactive until the owner, flags, body, pose and capsule are set, so the components do
        // not become active half configured.
        go->SetActive(false);
        go->transform()->SetParent(transform(), false);
        const Ref<RopeSegmentTrigger> segment = go->AddComponent<RopeSegmentTrigger>();
        segment->ResetDefaults();
        segment->options = kSegmentOptions;
        segment->set_Owner(Ref<RopeBuilder>(this));
        segment->set_IsLastSegment(i == n - 1);
        // Held still, so a humanoid's hands can take the segment as a piece of the rope.
        const Ref<Rigidbody> body = go->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        body->set_useGravity(false);
        // The middle of segment i as a share of the path: five segments sit at 0.1, 0.3, 0.5, 0.7
        // and 0.9.
        const float d = 0.5f / static_cast<float>(n) + static_cast<float>(i) / static_cast<float>(n);
        go->transform()->set_position(path->EvaluateAtDistance(true, d));
        Vector3 normal;
        if (!path->TryGetNormalAtDistance(true, normal, d)) normal = Vector3::zero;
        go->transform()->set_rotation(Quaternion::LookRotation(normal));
        if (const Ref<CapsuleCollider> capsule = go->GetComponent<CapsuleCollider>()) {
            // A path of 10 in five segments with factor 1.1 gives a height of 2.2 against a
            // spacing of 2, so a body passing between segments meets the next before it leaves the
            // last.
            capsule->set_height(length / static_cast<float>(n) * lengthFactor);
            capsule->set_radius(radius);
        }
        go->SetActive(true);
    }
    return true;
}

}  // namespace game
