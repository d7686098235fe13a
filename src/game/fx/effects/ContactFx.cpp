/*
 * Places impact and slide effects where objects touch and scales slides by speed. CollisionSlideFx
 * works from collision messages: entering spawns an impact and a slide per collider, staying moves
 * that slide, and leaving stops it. KinematicSlideFx needs no contacts; it keeps a single slide at
 * its own position while its rigidbody is kinematic. Both take the intensity from a velocity
 * tracker in Update and remove their slides before a template copy.
 */
#include "game/fx/effects/ContactFx.h"

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/VelocityTracker.h"
#include "game/core/DebugGraph.h"
#include "game/core/DebugLog.h"
#include "game/fx/effects/FxInstance.h"

namespace game {

namespace {

// Maps speed to 0 to 1: 3 at a maximum of 4 gives 0.75, and 6 gives 1. Without a tracker the speed
// counts as 0. maxSpeed has to be above zero.
float SpeedShare(const Ref<VelocityTracker>& tracker, float maxSpeed) {
    return Mathf::Clamp01((tracker ? tracker->get_Velocity().magnitude() : 0.0f) / maxSpeed);
}

}  // namespace

// ---- ContactInfo ----

CollisionSlideFx::ContactInfo CollisionSlideFx::ContactInfo::FromContact(const ContactPoint& c) {
    return {c.thisCollider, c.otherCollider, c.point, c.normal};
}

// The list must not be empty, which callers check first. Points are averaged and normals summed,
// then normalised; the colliders are those of the first contact.
CollisionSlideFx::ContactInfo CollisionSlideFx::ContactInfo::AverageContact(const std::vector<ContactPoint>& contacts) {
    ContactInfo result = FromContact(contacts.front());
    for (size_t i = 1; i < contacts.size(); ++i) {
        result.Point += contacts[i].point;
        result.Normal += contacts[i].normal;
    }
    result.Point = result.Point / float(contacts.size());
    result.Normal = result.Normal.normalized();
    return result;
}

// ---- CollisionSlideFx ----

void CollisionSlideFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ImpactTable", ImpactTable);
    r.Field("SlideTable", SlideTable);
    r.Field("MaxSpeed", MaxSpeed);
}

void CollisionSlideFx::Awake() {
    DebugDraw::AssertWithMessage(bool(ImpactTable), "CollisionSlideFx on " + gameObject()->name() + " has no impact table");
    DebugDraw::AssertWithMessage(bool(SlideTable), "CollisionSlideFx on " + gameObject()->name() + " has no slide table");
    slides_.clear();
}

void CollisionSlideFx::OnEnable() {
    own_ = transform();
    tracker_ = GetComponent<VelocityTracker>();
}

// Clearing the cached transform is also what makes OnCollisionEnter ignore messages while
// disabled.
void CollisionSlideFx::OnDisable() {
    own_ = Ref<Transform>();
    tracker_ = Ref<VelocityTracker>();
}

void CollisionSlideFx::OnDestroy() {
    PruneSlides();
    for (auto& [collider, fx] : slides_)
        if (fx) fx->Stop(0.0f);
    slides_.clear();
}

// Drops a pair once either half has gone. If only the collider went, its effect is still running
// and is stopped here, without waiting for an exit message.
void CollisionSlideFx::PruneSlides() {
    for (size_t i = slides_.size(); i-- > 0;) {
        auto& [collider, fx] = slides_[i];
        if (collider && fx) continue;
        if (fx) fx->Stop(0.0f);
        slides_.erase(slides_.begin() + std::ptrdiff_t(i));
    }
}

CollisionSlideFx::SlideList::iterator CollisionSlideFx::Find(const Ref<Collider>& collider) {
    for (auto it = slides_.begin(); it != slides_.end(); ++it)
        if (it->first.SameHandle(collider)) return it;
    return slides_.end();
}

// An up hint parallel to the viewing direction fixes no rotation, so the object's up axis replaces
// a forward axis that coincides with inward. The limit on the squared length corresponds to a
// difference of 0.00001.
Vector3 CollisionSlideFx::UpHintFor(const Vector3& inward) const {
    const Vector3 forward = own_->forward();
    return (forward - inward).sqrMagnitude() >= 1e-10f ? forward : own_->up();
}

void CollisionSlideFx::Update() {
    PruneSlides();
    const float t = SpeedShare(tracker_, MaxSpeed);
    for (auto& [collider, fx] : slides_)
        if (fx) fx->SetIntensity(t);
}

void CollisionSlideFx::OnCollisionEnter(const Collision& collision) {
    // Messages come while disabled too; without the cached parts there is nothing to place by.
    if (!own_) return;
    if (collision.contacts.empty()) {
        DebugLog::Log(gameObject()->name() + ": a collision without contacts");
        return;
    }
    const ContactInfo c = ContactInfo::AverageContact(collision.contacts);
    const Vector3 inward = -c.Normal;
    const Vector3 upHint = UpHintFor(inward);
    // Starts half a unit off the surface on the normal's side, so that looking inward meets the
    // surface: a floor contact at height 0 gives an origin at height 0.5.
    const Vector3 origin = c.Point + 0.5f * c.Normal;
    if (ImpactTable) SpawnOnSurface(ImpactTable, origin, inward, upHint);
    // A collider that already has a slide keeps it; the impact above is spawned regardless.
    if (!SlideTable || Find(collision.collider) != slides_.end()) return;
    const Ref<FxInstance> slide = SpawnOnSurface(SlideTable, origin, inward, upHint);
    if (slide) slides_.emplace_back(c.OtherCollider, slide);
}

void CollisionSlideFx::OnCollisionStay(const Collision& collision) {
    const auto it = Find(collision.collider);
    if (it == slides_.end()) return;
    if (!it->second) {
        DebugLog::Log(gameObject()->name() + ": a slide effect went away");
        slides_.erase(it);
        return;
    }
    if (collision.contacts.empty()) {
        DebugLog::Log(gameObject()->name() + ": a collision without contacts");
        return;
    }
    const ContactInfo c = ContactInfo::AverageContact(collision.contacts);
    const Ref<Transform> t = it->second->transform();
    t->set_position(c.Point);
    // Keeps the slide's current forward direction and turns its up side towards the contact
    // normal.
    t->set_rotation(Quaternion::LookRotation(t->forward(), c.Normal));
}

void CollisionSlideFx::OnCollisionExit(const Collision& collision) {
    const auto it = Find(collision.collider);
    if (it == slides_.end()) return;
    // Copied out first, because the erase invalidates the iterator.
    const Ref<FxInstance> fx = it->second;
    slides_.erase(it);
    if (fx) fx->Stop(0.0f);
    else DebugLog::Log(gameObject()->name() + ": a slide effect went away");
}

void CollisionSlideFx::OnBeforeTemplateCopy() {
    PruneSlides();
    for (auto& [collider, fx] : slides_) FxInstance::DestroyNow(fx);
    // With the list empty, a later stay or exit message for the same collider finds no entry and
    // returns.
    slides_.clear();
}

// ---- KinematicSlideFx ----

void KinematicSlideFx::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SurfaceTable", SurfaceTable);
    r.Field("MaxSpeed", MaxSpeed);
}

// Does its work once, whichever caller comes first. The flag is set before the check, so a missing
// table throws only the first time; SpawnSlide tests the table again for later calls.
void KinematicSlideFx::InitOnce() {
    if (initialised_) return;
    initialised_ = true;
    if (!SurfaceTable) throw ArgumentNullException("KinematicSlideFx on " + gameObject()->name() + " needs a surface table");
    probe_ = transform();
    body_ = GetComponent<Rigidbody>();
    tracker_ = GetComponent<VelocityTracker>();
    wasKinematic_ = body_ && body_->isKinematic();
}

void KinematicSlideFx::SpawnSlide() {
    if (!SurfaceTable) return;
    slide_ = SpawnOnSurface(SurfaceTable, transform()->position(), Vector3::down, Vector3::right);
    // Starts silent; Update raises the intensity from the measured speed.
    if (slide_) slide_->SetIntensity(0.0f);
}

void KinematicSlideFx::DestroySlide() {
    // Through the engine, not the pool: the slide is the surface's child, not a pooled copy.
    if (slide_) Object::Destroy(slide_->gameObject());
    slide_ = Ref<FxInstance>();
}

void KinematicSlideFx::OnEnable() {
    if (wasKinematic_) SpawnSlide();
}

void KinematicSlideFx::Update() {
    if (!body_) throw NullReferenceException("KinematicSlideFx on " + gameObject()->name() + " needs a rigidbody");
    const bool k = body_->isKinematic();
    // Acts only when the kinematic state flips: turning kinematic spawns a slide, turning dynamic
    // leaves none.
    if (k != wasKinematic_) {
        wasKinematic_ = k;
        DestroySlide();
        if (k) SpawnSlide();
    }
    if (wasKinematic_ && slide_) {
        slide_->transform()->set_position(transform()->position());
        slide_->SetIntensity(SpeedShare(tracker_, MaxSpeed));
    }
}

void KinematicSlideFx::OnBeforeTemplateCopy() {
    InitOnce();
    DestroySlide();
}

// Restores the slide removed before the copy, but only if the body was last seen kinematic.
void KinematicSlideFx::OnAfterTemplateCopy() {
    InitOnce();
    if (wasKinematic_) SpawnSlide();
}

}  // namespace game
