/*
 * Holds the per-frame and per-physics-step logic of several independent prop and marker
 * components. The physics ones read the transform or rigidbody and write back drag, force,
 * position or the body itself, while the others pass news on to the game manager, the attractor
 * registry, a captured character or a forwarding target. They share no state with each other.
 * Within a component, an early callback often prepares what a later one uses: an impact saves
 * settings for Update, and Start measures the height that Update tests against.
 */
#include "game/characters/motor/RigidbodyComponents.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/AttachmentSlots.h"

namespace game {

// ---- RigidbodySettingsRestorer -----------------------------------------------------------

void RigidbodySettingsRestorer::Awake() { timer_ = GameTimer(); }

// The speed test is negated, so a NaN speed counts as too slow, as does one of exactly
// kImpactSpeed.
void RigidbodySettingsRestorer::OnCollisionEnter(const Collision& collision) {
    // The body is already on its way out: later contacts of the same step change nothing.
    if (timer_.IsRunning() || !(collision.relativeVelocity.magnitude() > kImpactSpeed)) return;
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    if (!body) return;
    // Saved before the body goes: Update adds a new component and has only these three values to
    // copy onto it.
    constraints_ = body->constraints();
    interpolation_ = body->interpolation();
    collisionDetection_ = body->collisionDetectionMode();
    Object::Destroy(body);
    timer_.Start();
}

void RigidbodySettingsRestorer::Update() {
    if (timer_.HasElapsed(kRestoreDelay)) {
        // Stopping the timer makes the restore happen once and lets OnCollisionEnter react to the
        // next impact.
        timer_.Stop();
        const Ref<Rigidbody> body = gameObject()->AddComponent<Rigidbody>();
        body->set_constraints(constraints_);
        body->set_interpolation(interpolation_);
        body->set_collisionDetectionMode(collisionDetection_);
    }
    RescueIfUnderLevel();
}

// Runs every frame, also while the rigidbody is away. The prop counts as under the level when
// nothing lies within 1000 units below it except, at most, its own collider.
void RigidbodySettingsRestorer::RescueIfUnderLevel() {
    const Vector3 p = transform()->position();
    // Starting one unit higher keeps ground level with the object's origin in the ray's path; from
    // the origin itself it could be missed.
    const std::vector<RaycastHit> below = Physics::RaycastAll(p + Vector3::up, Vector3::down, 1000.0f);
    const bool onlyItself = below.size() == 1 && below[0].collider && below[0].collider->gameObject().SameHandle(gameObject());
    if (!below.empty() && !onlyItself) return;
    RaycastHit hit;
    // Only x and z are kept. Ground above height 100 is not found from here, and without a hit the
    // prop stays where it is.
    if (Physics::Raycast(Vector3(p.x, 100.0f, p.z), Vector3::down, hit)) transform()->set_position(hit.point);
}

// ---- HeightDragBody ----------------------------------------------------------------------

void HeightDragBody::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("BaseDrag", BaseDrag);
    r.Field("DepthDragFactor", DepthDragFactor);
    r.Field("DepthRange", DepthRange);
    r.Field("SettledDrag", SettledDrag);
    r.Field("ThresholdHeight", ThresholdHeight);
}

void HeightDragBody::Awake() { body = GetComponent<Rigidbody>(); }

bool HeightDragBody::IsBelowHeight() const { return transform()->position().y < ThresholdHeight; }

void HeightDragBody::FixedUpdate() {
    // A rising body keeps the drag it last got, and a settled one keeps SettledDrag because this
    // step no longer touches it.
    if (!body || body->isKinematic() || body->velocity().y > 0.0f || !IsBelowHeight() || Settled) return;
    const float d = std::fabs(transform()->position().y - ThresholdHeight);
    // With the default factors and a threshold of 10, a body at height 7 has d = 3 and gets 1 +
    // 0.07 * 9 = 1.63. From DepthRange on, the last computed value stays in force.
    if (d < DepthRange) CurrentDrag = BaseDrag + DepthDragFactor * d * d;
    body->set_drag(CurrentDrag);
}

// Above the height line this does nothing, so a caller that comes too early has to call again once
// the body is below it.
void HeightDragBody::Settle() {
    if (!IsBelowHeight()) return;
    Settled = true;
    if (body) body->set_drag(SettledDrag);
}

// ---- FloatingBody ------------------------------------------------------------------------

void FloatingBody::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SurfaceHeight", SurfaceHeight);
    r.Field("FloatDepth", FloatDepth);
    r.Field("FloatPointOffset", FloatPointOffset);
    r.Field("FloatDamping", FloatDamping);
}

// The offset turns with the object but is not scaled by it.
Vector3 FloatingBody::GetFloatPoint() const { return transform()->position() + transform()->rotation() * FloatPointOffset; }

void FloatingBody::FixedUpdate() {
    const Ref<Rigidbody> body = GetComponent<Rigidbody>();
    // Without a depth the push would be infinite: such a body does not float.
    if (!body || !(FloatDepth > 0.0f)) return;
    // Adding a force would wake the body, so a sleeping one is left alone until the surface moves.
    // The exact comparison works because pushedSurface_ is a plain copy of SurfaceHeight.
    if (SurfaceHeight == pushedSurface_ && body->IsSleeping()) return;
    pushedSurface_ = SurfaceHeight;
    const Vector3 p = GetFloatPoint();
    // With a surface at 5 and a FloatDepth of 2, a float point at height 7 gives 0, at 5 gives 1
    // and at 3 gives 2. There is no upper limit, so the push keeps growing with depth.
    const float x = 1.0f - (p.y - SurfaceHeight) / FloatDepth;
    // Damping takes from the push while the body rises and adds to it while the body sinks.
    if (x > 0.0f) body->AddForceAtPosition(-Physics::gravity() * (x - body->velocity().y * FloatDamping), p);
}

// ---- FallHeightGuard ---------------------------------------------------------------------

void FallHeightGuard::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ProbeDistance", ProbeDistance);
    r.Field("ProbeSpacing", ProbeSpacing);
    r.Field("KillHeightMargin", KillHeightMargin);
    r.Field("KillHeight", KillHeight);
}

// Casts three rays down, from one unit above the object and from ProbeSpacing to either side along
// world x. Hits at heights 4, 3.5 and 4.2 with a margin of 0.1 give a KillHeight of 3.4.
void FallHeightGuard::Start() {
    slots_ = GetComponent<AttachmentSlots>();
    const Vector3 origin = transform()->position() + Vector3::up;
    bool found = false;
    float lowest = 0.0f;
    for (const Vector3& from : {origin, origin + Vector3::right * ProbeSpacing, origin - Vector3::right * ProbeSpacing}) {
        RaycastHit hit;
        if (!Physics::Raycast(from, Vector3::down, hit, ProbeDistance, PhysicsLayerMasks::get_CharacterProbeMask())) continue;
        // The first hit must replace the initial 0, or ground above height 0 would never lower the
        // minimum.
        lowest = found ? std::min(lowest, hit.point.y) : hit.point.y;
        found = true;
    }
    // Without a hit KillHeight keeps the value it was set up with.
    if (found) KillHeight = lowest - KillHeightMargin;
}

void FallHeightGuard::Update() {
    if (!slots_) return;
    GameManager* manager = GameManager::get_ExistingInstance();
    for (int i = 0; i < slots_->get_Count(); ++i) {
        const Ref<Transform> slot = slots_->GetSlot(i);
        // A slot under the level ends the game manager's wait at once.
        if (slot && slot->position().y < KillHeight && manager != nullptr) manager->set_CurrentRespawnHold(0.0f);
    }
}

// ---- CharacterAttractorPoint -------------------------------------------------------------

void CharacterAttractorPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SpeedFactor", SpeedFactor);
    r.Field("AttractX", AttractX);
    r.Field("AttractY", AttractY);
}

void CharacterAttractorPoint::OnEnable() {
    if (!GameRoot::get_HasInstance()) return;
    if (CharacterAttractorRegistry* registry = GameRoot::Find<CharacterAttractorRegistry>())
        registry->Register(Ref<TargetPoint>(this));
}

// The captured character is told of the release even when the game root is already gone, since
// that part needs no registry.
void CharacterAttractorPoint::OnDisable() {
    if (GameRoot::get_HasInstance())
        if (CharacterAttractorRegistry* registry = GameRoot::Find<CharacterAttractorRegistry>())
            registry->Unregister(Ref<TargetPoint>(this));
    const Ref<GameObject> captured = CapturedCharacter;
    if (!captured) return;
    if (const Ref<CharacterAnimBase> controller = captured->GetComponent<CharacterAnimBase>()) controller->OnAttractorReleased();
}

void CharacterAttractorPoint::OnDrawGizmos() {
    DrawGizmos();
    Gizmos::set_color(Color::yellow);
    Gizmos::DrawWireSphere(GetPosition(), 0.1f);
}

// ---- CallForwarder -----------------------------------------------------------------------

void CallForwarder::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Method("ForwardFirst", &CallForwarder::ForwardFirst);
    r.Method("ForwardSecond", &CallForwarder::ForwardSecond);
}

// Looks the receiver up anew for each call, so no pointer outlives a component that was removed.
// The first component in the object's order that implements the interface wins.
IForwardedCalls* CallForwarder::Target() const {
    if (!target) return nullptr;
    for (const Ref<Component>& c : target->GetComponents<Component>())
        if (auto* calls = dynamic_cast<IForwardedCalls*>(c.get())) return calls;
    return nullptr;
}

void CallForwarder::ForwardFirst(std::string argument) {
    if (IForwardedCalls* calls = Target()) calls->OnFirstCall(argument);
}

void CallForwarder::ForwardSecond(std::string argument) {
    if (IForwardedCalls* calls = Target()) calls->OnSecondCall(argument);
}

}  // namespace game
