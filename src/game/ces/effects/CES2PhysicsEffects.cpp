/*
 * Runs effects on physics bodies, box colliders, character motors and object layers for the nodes
 * that own them. Execute either acts at once and calls Fire(true), which completes the node, or
 * starts a timer and leaves completion to a later update. Timed pushes end in OnFixedUpdate, while
 * the kinematic hold and the box resize end in OnUpdate. Init must come first: it clears the
 * timers and records the base values from which the value inputs are worked out. Those inputs
 * arrive through Node->DispatchValues, which calls the handlers added in RegisterCallbacks.
 */
#include "game/ces/effects/CES2PhysicsEffects.h"

#include "engine/math/LayerMask.h"
#include "engine/object/GameObject.h"
#include "game/ces/CES2References.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GeometryMath.h"

namespace game {

namespace {

// A node that is null, has not fired, has completed or is still in its delay counts as inactive.
bool IsActiveNode(const CES2Effect* node) { return node && node->get_Fired() && !node->IsCompletedOrDelaying(); }

// A stopped timer reads as 0, so progress falls back to 0 once a run ends instead of staying at 1.
float RatioOf(const GameTimer& timer, float duration) { return timer.IsRunning() ? timer.Ratio(duration) : 0.0f; }

}  // namespace

// ---- 14 ----

void CES2RigidbodyStopEffect::Reflect(Reflector& r) {
    // The timer and the resolved body are left out because Init sets both afresh.
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("stayKinematic", stayKinematic);
}

void CES2RigidbodyStopEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2RigidbodyStopEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    // From here on the effect works on the resolved body, so a change to target takes effect only
    // at the next Init.
    CES2ResolveTarget(node, resolvedBody_, target);
}

// Without a body it returns before Fire, so the node is not completed here. With stayKinematic the
// node completes in this same call and the timer never starts; otherwise the body is held until
// OnUpdate releases it.
void CES2RigidbodyStopEffect::Execute() {
    if (!resolvedBody_) return;
    resolvedBody_->set_isKinematic(true);
    if (stayKinematic) {
        Node->Fire(true);
        return;
    }
    timer_.Start();
}

void CES2RigidbodyStopEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!timer_.HasElapsed(kReleaseDelay)) return;
    timer_.Stop();
    // A body destroyed meanwhile has nothing to release; the hold is over all the same.
    if (resolvedBody_) {
        // The order matters: a kinematic body does not respond to forces, so the impulse has to
        // follow the release.
        resolvedBody_->set_isKinematic(false);
        resolvedBody_->AddForce(Vector3::down * 0.001f, ForceMode::Impulse);
    }
    Node->Fire(true);
}

// ---- 27, 61 ----

void CES2BodyPushEffectBase::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("force", force);
    r.Field("variation", variation);
    r.Field("continuous", continuous);
    r.Field("endless", endless);
    r.Field("duration", duration);
}

void CES2BodyPushEffectBase::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2BodyPushEffectBase::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    CES2ResolveTarget(node, resolvedBody_, target);
    // Taken before any input can change force, so Multiply and Add have a fixed starting point.
    forceBase_ = force;
}

// Working from forceBase_ keeps repeated dispatches from compounding. With a base of (1, 2, 0) and
// a value of 3, Set gives (3, 3, 3), Multiply gives (3, 6, 0) and Add gives (4, 5, 3). Other
// operations leave the force alone.
void CES2BodyPushEffectBase::OnForce(float v, CES2ValueOperation op) {
    switch (op) {
        case CES2ValueOperation::Set: force = Vector3(v, v, v); break;
        case CES2ValueOperation::Multiply: force = forceBase_ * v; break;
        case CES2ValueOperation::Add: force = forceBase_ + Vector3(v, v, v); break;
        default: break;
    }
}

void CES2BodyPushEffectBase::Execute() {
    if (!resolvedBody_) return;
    Node->DispatchValues();
    // Only position z stays locked: the character's body may turn.
    if (UnlocksRotation() && Node->CharacterId != 0) resolvedBody_->set_constraints(RigidbodyConstraints::FreezePositionZ);
    // The variation is drawn once per run, after the inputs have set the force, so a continuous
    // push stays constant from step to step. A force of 10 with a variation of 0.2 lands between 8
    // and 12 on that axis.
    current_ = force;
    for (int a = 0; a < 3; ++a) current_[a] = GeometryMath::Vary(current_[a], variation[a]);
    if (!continuous) {
        Push(resolvedBody_, current_, ForceMode::Impulse);
        Node->Fire(true);
        return;
    }
    // An endless push leaves the timer stopped; OnFixedUpdate recognises it by its two flags
    // instead.
    if (!endless) timer_.Start();
}

// A single impulse starts no timer and so goes no further than the first check. If the body is
// destroyed during a timed run, the pushes stop but the timer still runs out and completes the
// node.
void CES2BodyPushEffectBase::OnFixedUpdate() {
    CES2EffectBehaviour::OnFixedUpdate();
    if (!timer_.IsRunning() && !(continuous && endless)) return;
    // The inputs steer the force of the next run; this one keeps its push.
    Node->DispatchValues();
    if (continuous && resolvedBody_) Push(resolvedBody_, current_, ForceMode::Force);
    if (!timer_.HasElapsed(duration)) return;
    timer_.Stop();
    Node->Fire(true);
}

// Stopping early also completes the node, just as running to the end does.
void CES2BodyPushEffectBase::Abort() {
    timer_.Stop();
    Node->Fire(true);
}

bool CES2BodyPushEffectBase::IsRunning() const { return IsActiveNode(Node) && duration > 0.0f; }

float CES2BodyPushEffectBase::GetProgress() const { return RatioOf(timer_, duration); }

// OnForce is a protected member of the base, so it has to be named through the derived class, yet
// the resulting pointer has the base's type. The cast gives Bind an object pointer of that same
// type.
void CES2AddForceEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kForceInput, CES2CallbackHandler::Bind(static_cast<CES2BodyPushEffectBase*>(this),
                                                                           &CES2AddForceEffect::OnForce)});
}

void CES2AddTorqueEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kTorqueInput, CES2CallbackHandler::Bind(static_cast<CES2BodyPushEffectBase*>(this),
                                                                            &CES2AddTorqueEffect::OnForce)});
}

// ---- 86 ----

void CES2BoxColliderResizeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("box", box);
    r.Field("targetSize", targetSize);
    r.Field("curve", curve);
    r.Field("duration", duration);
    r.Field("endMode", endMode);
    r.Field("changeSize", changeSize);
    r.Field("changeCenter", changeCenter);
    r.Field("targetCenter", targetCenter);
}

void CES2BoxColliderResizeEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "box", box);
}

void CES2BoxColliderResizeEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    run_.Reset();
    // The start pose is taken here and not in Execute, so each run within one Init begins from the
    // same size and centre.
    if (box) {
        startSize_ = box->size();
        startCenter_ = box->center();
    }
    // Slots 0 to 2 hold the size and 3 to 5 the centre, the layout OnSize and OnCenter index by;
    // centre y is slot 4.
    for (int a = 0; a < 3; ++a) {
        bases_[a] = targetSize[a];
        bases_[3 + a] = targetCenter[a];
    }
    durationBase_ = duration;
}

void CES2BoxColliderResizeEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"SizeX", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnSizeX)});
    callbacks.push_back({"SizeY", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnSizeY)});
    callbacks.push_back({"SizeZ", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnSizeZ)});
    callbacks.push_back({"CenterX", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnCenterX)});
    callbacks.push_back({"CenterY", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnCenterY)});
    callbacks.push_back({"CenterZ", CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnCenterZ)});
    callbacks.push_back({kDurationInput, CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnDuration)});
    callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2BoxColliderResizeEffect::OnProgress)});
}

// With a duration of 2 at Init and a value of 3, Multiply gives 3 and Set gives 6.
void CES2BoxColliderResizeEffect::OnDuration(float v, CES2ValueOperation op) {
    duration = op == CES2ValueOperation::Multiply ? v : durationBase_ * v;
}

void CES2BoxColliderResizeEffect::OnProgress(float v, CES2ValueOperation op) {
    Node->ApplyValueMapped(ProgressValue, op, v);
    // Execute may start the timer after its own dispatch; the next dispatch in OnUpdate stops it
    // again through here.
    run_.timer.Stop();
}

void CES2BoxColliderResizeEffect::Execute() {
    // Comes before the duration test because an input can decide it: Multiply with 2 turns an
    // instant resize into a timed one.
    Node->DispatchValues();
    // A timed run starts without the box too; it waits for one in OnUpdate.
    if (duration > 0.0f) {
        run_.timer.Start();
        return;
    }
    if (!box) return;
    if (changeSize) box->set_size(targetSize);
    if (changeCenter) box->set_center(targetCenter);
    Node->Fire(true);
}

void CES2BoxColliderResizeEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!box) return;
    // A bound progress drives the run; the timer has no say then.
    if (!HasProgressLink) ProgressValue = run_.Share(duration);
    // Dispatched after the timer's share is stored, so a progress handler has the last word on the
    // value the curve reads.
    Node->DispatchValues();
    const float c = curve.Evaluate(ProgressValue);
    // Read before Advance, so this frame's pose uses the direction its progress was measured in.
    // With the curve at 0.25, a size going from 1 to 5 is 2 on the way out and 4 on the way back.
    const bool back = run_.reversing;
    if (changeSize) box->set_size(back ? Vector3::Lerp(targetSize, startSize_, c) : Vector3::Lerp(startSize_, targetSize, c));
    if (changeCenter)
        box->set_center(back ? Vector3::Lerp(targetCenter, startCenter_, c) : Vector3::Lerp(startCenter_, targetCenter, c));
    // Advancing after the pose is written lets the last frame's size and centre reach the box
    // before the node completes.
    switch (run_.Advance(duration, endMode)) {
        case CES2TimedRun::Step::Finished: Node->Fire(true); break;
        case CES2TimedRun::Step::Restarted:
            // A new run from the start, both size and centre, whatever is flagged.
            box->set_size(startSize_);
            box->set_center(startCenter_);
            break;
        default: break;
    }
}

void CES2BoxColliderResizeEffect::Abort() {
    run_.timer.Stop();
    Node->Fire(true);
}

bool CES2BoxColliderResizeEffect::IsRunning() const { return IsActiveNode(Node) && duration > 0.0f; }

float CES2BoxColliderResizeEffect::GetProgress() const { return run_.Progress(duration); }

// ---- 90 ----

void CES2MotorPhysicsEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("physicsDriven", physicsDriven);
}

void CES2MotorPhysicsEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2MotorPhysicsEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, resolvedMotor_, target);
}

void CES2MotorPhysicsEffect::Execute() {
    if (!resolvedMotor_) return;
    resolvedMotor_->SetPhysicsDriven(physicsDriven);
    Node->Fire(true);
}

// ---- 94 ----

void CES2SetLayerEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("layerName", layerName);
}

void CES2SetLayerEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "target", target);
}

// Uses target directly, with no Init step, and looks the layer name up on each run.
void CES2SetLayerEffect::Execute() {
    if (!target) return;
    target->set_layer(LayerMask::NameToLayer(layerName));
    Node->Fire(true);
}

// ---- 98 ----

void CES2MotorModeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("active", active);
    r.Field("gravity", gravity);
}

void CES2MotorModeEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2MotorModeEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, resolvedMotor_, target);
}

void CES2MotorModeEffect::Execute() {
    if (!resolvedMotor_) return;
    resolvedMotor_->SetActiveMode(active);
    // Set after the mode, so the gravity flag has the last word whatever the mode switch does.
    resolvedMotor_->set_GravityActive(gravity);
    Node->Fire(true);
}

namespace {
// The constant exists for its initialiser, which registers the classes during static
// initialisation. A new effect class here must join the list; CES2BodyPushEffectBase stays out
// because it is abstract.
const bool registered = CES2RegisterClasses<CES2RigidbodyStopEffect, CES2AddForceEffect, CES2AddTorqueEffect,
                                             CES2BoxColliderResizeEffect, CES2MotorPhysicsEffect, CES2SetLayerEffect,
                                             CES2MotorModeEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
