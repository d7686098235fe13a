/*
 * Carries out the animation effects of a scripted node graph by writing to animators, legacy
 * animations and character controllers. Init binds a behaviour to its node and settles which
 * object it acts on, so it has to run before Execute, which does the immediate work. Effects that
 * take time go on in OnUpdate, where a GameTimer ends them, or wait for a state change of their
 * target. Completion is reported with Node->Fire(true), and a path that returns before that call
 * leaves the node open. Linked values come in through callbacks around Node->DispatchValues(), so
 * that call stands before the field it may change is read.
 */
#include "game/ces/effects/CES2AnimationEffects.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "game/ces/CES2References.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/DebugLog.h"

namespace game {

namespace {

// The kind of a state change whose first hash names the state beginning its exit.
constexpr int kExitBeginKind = 2;

// Elapsed seconds over `duration`, unclamped (the curves clamp outside their keys). A run of no
// duration is over at once: its end, not a division by zero that would write NaN into a pose
// or a weight.
float TimeRatio(const GameTimer& timer, float duration) { return duration > 0.0f ? timer.get_Elapsed() / duration : 1.0f; }

// Id 0 means that the node names no character; callers then fall back on a serialised reference or
// leave their target alone.
bool HasCharacterIndex(const CES2Object* node) { return node->CharacterId != 0; }

// The node's character's T when the node names one (kept as it was while it is absent); else
// nothing.
template <class T>
void ResolveCharacterOnly(const CES2Object* node, Ref<T>& target) {
    if (!HasCharacterIndex(node)) return;
    // Only a character that is present replaces the target, and then with whatever GetComponent
    // gives for it. A failed lookup leaves the reference of an earlier Init in place.
    if (const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId))
        target = character->GetComponent<T>();
}

// Under way: active, not completed and not waiting out a fire delay.
bool IsUnderWay(const CES2Effect* node) { return node && node->get_Fired() && !node->IsCompletedOrDelaying(); }

}  // namespace

bool CES2IsStateExitOf(const CES2Effect* node, const Ref<BasicAnimation>& target, const BasicAnimation* sender,
                       const AnimStateChangeEventArgs* args, const std::string& stateName) {
    // The null checks come first because the later operands read through node and args. An empty
    // target is refused before the sender is compared, so a null sender cannot match it.
    return node && args && node->IsSystemRunning() && node->get_Fired() && target && sender == target.get() &&
           args->Kind == kExitBeginKind && args->StateHash == Animator::StringToHash(stateName);
}

// ---- the effects on one controller ----

void CES2CharacterTargetEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetCharacter", targetCharacter);
}

void CES2CharacterTargetEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetCharacter", targetCharacter);
}

// Fills target_, the one reference the derived Execute methods work on; they return without
// completing the node when it is empty. A derived Init has to call this one before it relies on
// target_.
void CES2CharacterTargetEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, target_, targetCharacter);
}

// ---- 2 ----

void CES2AnimatorParameterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAnimation", targetAnimation);
    r.Field("parameterName", parameterName);
    r.Field("isTrigger", isTrigger);
    r.Field("isBool", isBool);
    r.Field("boolValue", boolValue);
    r.Field("waitForState", waitForState);
    r.Field("floatValue", floatValue);
    r.Field("duration", duration);
    r.Field("stateName", stateName);
    r.Field("useCurve", useCurve);
    r.Field("fromCurrent", fromCurrent);
    r.Field("curve", curve);
}

void CES2AnimatorParameterEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAnimation", targetAnimation);
}

void CES2AnimatorParameterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A new timer drops whatever an earlier run of the graph left in the old one.
    timer_ = GameTimer();
    CES2ResolveTarget(node, target_, targetAnimation);
    // Has to follow the resolve above, because the subscription is made on target_ as it stands
    // now.
    wait_.Attach(target_, &BasicAnimation::StateChanged,
                 CES2LiveHandler<AnimStateChangeHandler>(this, &CES2AnimatorParameterEffect::OnAnimStateChange));
    // A trigger takes precedence over isBool, and only the float case is timed. With both flags
    // false, timed_ becomes true and the present floatValue is kept as the base for values that
    // arrive later.
    if (isTrigger) {
        timed_ = false;
    } else {
        timed_ = !isBool;
        if (!isBool) baseValue_ = floatValue;
    }
}

// Ties the input name to OnValue, which combines an incoming value with baseValue_ and stores the
// result in floatValue, the field that Execute and OnUpdate read.
void CES2AnimatorParameterEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kValueInput, CES2CallbackHandler::Bind(this, &CES2AnimatorParameterEffect::OnValue)});
}

void CES2AnimatorParameterEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    wait_.Detach();
}

void CES2AnimatorParameterEffect::Execute() {
    if (!target_) return;
    // The node stays active: a later activation of the object does not run it again by itself.
    if (!target_->gameObject()->activeInHierarchy()) {
        DebugLog::Log("Animator parameter effect on an inactive object: " + Node->Name);
        return;
    }
    // Comes before the parameter is written, so that a linked value already counts in the first
    // write.
    Node->DispatchValues();
    if (isTrigger) {
        target_->SetTrigger(parameterName);
    } else if (isBool) {
        target_->SetBool(parameterName, boolValue);
    } else {
        // The animator's present value replaces floatValue, even one that was just dispatched, and
        // becomes the amount the curve scales in OnUpdate. With a present value of 2 and a curve
        // reading of 0.5, the update writes 1.
        if (fromCurrent) floatValue = target_->GetFloat(parameterName);
        target_->SetFloat(parameterName, floatValue);
        if (duration > 0.0f) timer_.Start();
    }
    // Decides who completes the node. A trigger or bool completes here unless it waits for a
    // state, and a float with no duration completes here even if waitForState is set. A float with
    // a duration of 0.5 is left to OnUpdate, and a waiting trigger or bool to OnAnimStateChange.
    if ((!timed_ && !waitForState) || (timed_ && duration <= 0.0f)) Node->Fire(true);
}

void CES2AnimatorParameterEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // While the target's object is inactive, the parameter is not written and the node is not
    // completed; both resume with the first update after it is active again.
    if (!target_ || !timed_ || !target_->gameObject()->activeInHierarchy()) return;
    Node->DispatchValues();
    // The curve scales a copy, so the factors do not pile up in floatValue. With floatValue 4,
    // curve readings of 0.25 and then 0.5 write 1 and then 2; scaling the field itself would give
    // 0.5 the second time.
    float x = floatValue;
    if (useCurve) x *= curve.Evaluate(timer_.Ratio(duration));
    target_->SetFloat(parameterName, x);
    // Tested after the write, so the update that completes the node has already written the value
    // for the end of the run.
    if (timer_.HasElapsed(duration)) {
        Node->Fire(true);
        timer_.Stop();
    }
}

void CES2AnimatorParameterEffect::OnAnimStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args) {
    if (CES2IsStateExitOf(Node, target_, sender, args, stateName)) Node->Fire(true);
}

// Reports only the wait for a state exit. A timed float without waitForState does not count as
// running here, and GetProgress accordingly follows the target's animation and not timer_.
bool CES2AnimatorParameterEffect::IsRunning() const { return IsUnderWay(Node) && waitForState; }

float CES2AnimatorParameterEffect::GetProgress() const { return target_ ? target_->GetNormalizedTimeLoop() : 0.0f; }

// ---- 4 ----

void CES2CharacterAnimBoolEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("mode", mode);
}

void CES2CharacterAnimBoolEffect::Execute() {
    if (!target_) return;
    // The locomotion states take the request and switch to the other mode themselves.
    if (mode != target_->CharacterMode) target_->SetBool(CharacterAnimBase::kModeSwitchParameter, true);
    // Completes whether or not a switch was requested. Completion means that the request is
    // placed, not that the controller has reached the other mode.
    Node->Fire(true);
}

// ---- 11 ----

void CES2PlayAnimationEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("legacyAnimation", legacyAnimation);
    r.Field("clip", clip);
    r.Field("fadeTime", fadeTime);
    r.Field("startTime", startTime);
}

void CES2PlayAnimationEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "legacyAnimation", legacyAnimation);
}

void CES2PlayAnimationEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The state is looked up once by the clip's name and kept for Execute, OnUpdate and Abort.
    // Without both references, clipName_ and state_ are not touched.
    if (legacyAnimation && clip) {
        clipName_ = clip->name();
        state_ = legacyAnimation->get_Item(clipName_);
    }
    // Keeps the start time as the base that OnStartTime hands to ApplyValue, since startTime
    // itself is overwritten by the result.
    baseStartTime_ = startTime;
}

void CES2PlayAnimationEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kStartTimeInput, CES2CallbackHandler::Bind(this, &CES2PlayAnimationEffect::OnStartTime)});
    // Adds the common progress input beside the start time; OnUpdate reads its result as
    // ProgressValue.
    RegisterProgressCallback();
}

void CES2PlayAnimationEffect::Execute() {
    if (!legacyAnimation || !clip) return;
    if (fadeTime > 0.0f) legacyAnimation->CrossFade(clipName_, fadeTime);
    else legacyAnimation->Play(clipName_);
    Node->DispatchValues();
    // Applied after the clip has been started and after linked values have come in. A startTime of
    // 0.25 moves the state to a quarter of the clip, while 0 leaves the position that the start
    // gave it.
    if (startTime > 0.0f && state_) state_->set_normalizedTime(startTime);
    // A node driven by a value completes only when stopped (its completion is still clear:
    // nothing to write, and no fire delay to start for a completion that is not one).
    if (!HasProgressLink) Node->Fire(true);
}

void CES2PlayAnimationEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // Without a progress link the clip runs by its own clock, and setting its time here would hold
    // it in place.
    if (!state_ || !HasProgressLink || !legacyAnimation) return;
    Node->DispatchValues();
    state_->set_normalizedTime(ProgressValue);
    // Poses the object from the time just set, so the pose follows the linked value in this same
    // update.
    legacyAnimation->Sample();
}

void CES2PlayAnimationEffect::Abort() {
    CES2EffectBehaviour::Abort();
    if (!legacyAnimation) return;
    // Sampled before Stop, so the last pose applied from here is the one for the latest
    // ProgressValue.
    if (state_) {
        state_->set_normalizedTime(ProgressValue);
        legacyAnimation->Sample();
    }
    legacyAnimation->Stop();
    // This is where a node with a progress link completes, because Execute leaves it open.
    Node->Fire(true);
}

// ---- 15 ----

void CES2GirlAnimParameterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("pointA", pointA);
    r.Field("pointB", pointB);
    r.Field("duration", duration);
    r.Field("weightCurve", weightCurve);
}

void CES2GirlAnimParameterEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "pointA", pointA);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "pointB", pointB);
}

void CES2GirlAnimParameterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    // Looks the girl up directly and does not consult the node's character id. Each Init replaces
    // girl_, and an absent girl clears it instead of keeping the earlier reference.
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    girl_ = girl ? girl->GetComponent<GirlAnimController>() : Ref<GirlAnimController>();
}

void CES2GirlAnimParameterEffect::Execute() {
    // Only starts the clock; the points and weights are first written in OnUpdate. Without the
    // girl the timer stays still and OnUpdate returns early.
    if (girl_) timer_.Start();
}

void CES2GirlAnimParameterEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!timer_.IsRunning() || !girl_) return;
    girl_->set_SidePointsActive(true);
    // The curve is read at the elapsed share of the run and its result is held between 0 and 1.
    // With a duration of 2 and 0.5 seconds elapsed it is read at 0.25, and a reading of 1.3 there
    // counts as 1.
    const float w = Mathf::Clamp(weightCurve.Evaluate(TimeRatio(timer_, duration)), 0.0f, 1.0f);
    // Either point may be left out; its side then keeps its position and value. Positions are read
    // on each update, so a moving transform is followed, and both sides share one weight.
    if (pointA) {
        girl_->set_SidePointA(pointA->position());
        girl_->set_SideValueA(w);
    }
    if (pointB) {
        girl_->set_SidePointB(pointB->position());
        girl_->set_SideValueB(w);
    }
    // Comes after the writes, so the weight for the end of the curve is in place before the node
    // completes. The side points stay as last written, and only the attention hold is let go.
    if (timer_.HasElapsed(duration)) {
        timer_.Stop();
        girl_->set_AttentionHold(false);
        Node->Fire(true);
    }
}

// Ends the run early in the same way as the timer does, by releasing the hold and completing, but
// writes no final weight.
void CES2GirlAnimParameterEffect::Abort() {
    timer_.Stop();
    if (!girl_) return;
    girl_->set_AttentionHold(false);
    Node->Fire(true);
}

// A run without duration finishes in its first update and is not reported as running.
bool CES2GirlAnimParameterEffect::IsRunning() const { return IsUnderWay(Node) && duration > 0.0f; }

float CES2GirlAnimParameterEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 23 ----

void CES2SetFacingEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("facing", facing);
    r.Field("animateTurn", animateTurn);
}

void CES2SetFacingEffect::Execute() {
    if (!target_) return;
    // Reduces facing to 0 or 1 so that it can be compared with get_FacingLeft; a facing of 5
    // counts as 1, the left side.
    const int wanted = facing == 0 ? 0 : 1;
    // A character already on the wanted side gets neither the flag nor a turn request, yet the
    // node still completes below.
    if (target_->get_FacingLeft() != wanted) {
        // The flag only: the controller's turn state turns the body.
        target_->SetFacingRight(facing == 0);
        if (animateTurn) {
            target_->set_ScriptedTurnPending(true);
            target_->SetBool(CharacterAnimBase::kTurnParameter, true);
        }
    }
    Node->Fire(true);
}

// ---- 31 ----

void CES2HumanoidLookAtEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("humanoid", humanoid);
    r.Field("lookCharacterIndex", lookCharacterIndex);
    r.Field("lookTarget", lookTarget);
    r.Field("duration", duration);
    r.Field("weightCurve", weightCurve);
}

void CES2HumanoidLookAtEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "lookTarget", lookTarget);
}

void CES2HumanoidLookAtEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    // Id 1 selects the girl and id 0 the serialised humanoid. Any other id leaves humanoid_ as it
    // was, which on a first Init is empty, so Execute does not start the timer.
    if (node->CharacterId == 1) {
        const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        if (girl) humanoid_ = girl->GetComponent<HumanoidAnimController>();
    } else if (node->CharacterId == 0) {
        humanoid_ = humanoid;
    }
    // Index 0 selects the serialised transform. Any other index takes the look point of that
    // character's controller, and if there is no such character or controller, lookTarget_ keeps
    // its earlier value.
    if (lookCharacterIndex == 0) {
        lookTarget_ = lookTarget;
        return;
    }
    const Ref<GameObject> character = CharacterLookup::GetCharacter(lookCharacterIndex);
    const Ref<CharacterAnimBase> controller = character ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    if (controller) lookTarget_ = controller->lookPoint;
}

void CES2HumanoidLookAtEffect::Execute() {
    if (humanoid_) timer_.Start();
}

void CES2HumanoidLookAtEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!timer_.IsRunning() || !lookTarget_ || !humanoid_) return;
    const float w = Mathf::Clamp(weightCurve.Evaluate(TimeRatio(timer_, duration)), 0.0f, 1.0f);
    // Read anew on each update, so the look follows a target that moves during the run.
    const Vector3 p = lookTarget_->position();
    humanoid_->UpdateLookAt(p.x, p.y, p.z, w);
    // Tested after UpdateLookAt, so the humanoid has received the weight for the end of the curve
    // when the node completes.
    if (timer_.HasElapsed(duration)) {
        timer_.Stop();
        Node->Fire(true);
    }
}

void CES2HumanoidLookAtEffect::Abort() {
    timer_.Stop();
    Node->Fire(true);
}

bool CES2HumanoidLookAtEffect::IsRunning() const { return IsUnderWay(Node) && duration > 0.0f; }

float CES2HumanoidLookAtEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 55 and 59 ----

void CES2ActionAnimationBase::InitWithTarget(CES2Effect* node, const Ref<BasicAnimation>& target) {
    CES2EffectBehaviour::Init(node);
    // Set before Attach, which subscribes to it. OnAnimStateChange later compares senders with
    // this same reference, so the two must not drift apart.
    target_ = target;
    wait_.Attach(target_, &BasicAnimation::StateChanged,
                 CES2LiveHandler<AnimStateChangeHandler>(this, &CES2ActionAnimationBase::OnAnimStateChange));
}

void CES2ActionAnimationBase::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    wait_.Detach();
}

void CES2ActionAnimationBase::Execute() {
    if (!target_) return;
    // The integer is one above the serialised index, so actionIndex 0 writes 1 and actionIndex 3
    // writes 4. It is written before the bool, so that the index is in place when the action is
    // switched on.
    target_->SetInteger(CharacterAnimBase::kActionIndexParameter, actionIndex + 1);
    target_->SetBool(CharacterAnimBase::kActionParameter, true);
    if (clip) {
        // The legacy clip is an extra: it plays only if the target's own object carries an
        // Animation, and it has no say in when the node completes.
        if (const Ref<Animation> legacy = target_->gameObject()->GetComponent<Animation>()) {
            if (fadeTime > 0.0f) legacy->CrossFade(clip->name(), fadeTime);
            else legacy->Play(clip->name());
        }
    }
    // With waitForState set the node stays open, and OnAnimStateChange completes it when stateName
    // begins its exit.
    if (!waitForState) Node->Fire(true);
}

void CES2ActionAnimationBase::Abort() {
    CES2EffectBehaviour::Abort();
    // Only the animator ends the action: the node completes when the state begins its exit.
    if (target_) target_->SetBool(CharacterAnimBase::kActionExitParameter, true);
}

void CES2ActionAnimationBase::OnAnimStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args) {
    if (CES2IsStateExitOf(Node, target_, sender, args, stateName)) Node->Fire(true);
}

bool CES2ActionAnimationBase::IsRunning() const { return IsUnderWay(Node) && waitForState; }

float CES2ActionAnimationBase::GetProgress() const { return target_ ? target_->GetNormalizedTimeLoop() : 0.0f; }

void CES2PlayCharacterAnimationEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("waitForState", waitForState);
    r.Field("stateName", stateName);
    r.Field("targetAnimation", targetAnimation);
    r.Field("actionIndex", actionIndex);
    r.Field("clip", clip);
    r.Field("fadeTime", fadeTime);
}

void CES2PlayCharacterAnimationEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAnimation", targetAnimation);
}

// Takes the serialised animation as it is; unlike type 59, it does not look at the node's
// character.
void CES2PlayCharacterAnimationEffect::Init(CES2Effect* node) { InitWithTarget(node, targetAnimation); }

void CES2CharacterActionAnimationEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetCharacter", targetCharacter);
    r.Field("waitForState", waitForState);
    r.Field("stateName", stateName);
    r.Field("actionIndex", actionIndex);
    r.Field("clip", clip);
    r.Field("fadeTime", fadeTime);
}

void CES2CharacterActionAnimationEffect::Init(CES2Effect* node) {
    // Starts from the target already held, because the resolve keeps its argument while the
    // character is absent. An empty local would then wipe out the earlier target in
    // InitWithTarget.
    Ref<CharacterAnimBase> target = get_Target().As<CharacterAnimBase>();
    CES2ResolveTarget(node, target, targetCharacter);
    InitWithTarget(node, target);
}

// ---- 58 ----

void CES2AttentionHoldEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("release", release);
}

void CES2AttentionHoldEffect::Execute() {
    if (!target_) return;
    target_->set_AttentionHold(!release);
    Node->Fire(true);
}

// ---- 76 ----

void CES2WindPushEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("push", push);
    r.Field("noSlowdown", noSlowdown);
}

void CES2WindPushEffect::Execute() {
    if (!target_) return;
    target_->Wind().SetPushActive(push);
    // The slowdown is on only when both flags are false. Push on its own, noSlowdown on its own or
    // both together switch it off, so the push and the slowdown are not active together through
    // this effect.
    target_->Wind().SetSlowsWalk(!push && !noSlowdown);
    Node->Fire(true);
}

// ---- 78 ----

void CES2RotateToEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("duration", duration);
}

void CES2RotateToEffect::Init(CES2Effect* node) {
    CES2CharacterTargetEffect::Init(node);
    timer_ = GameTimer();
}

void CES2RotateToEffect::Execute() {
    if (!target_) return;
    timer_.Start();
    // The start is captured once, so that every update blends from the same rotation; blending
    // from the current one would compound the steps. From yaw 0 with a duration of 2, the yaw
    // after 0.5 seconds is 22.5. A pitch or roll at the start fades out on the way, since the goal
    // has neither.
    startRotation_ = target_->transform()->rotation();
}

void CES2RotateToEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!target_) return;
    // Slerp clamps its factor, so the rotation rests at the yaw until the node completes.
    target_->transform()->set_rotation(
        Quaternion::Slerp(startRotation_, Quaternion::Euler(0.0f, kTargetYaw, 0.0f), TimeRatio(timer_, duration)));
    // The rotation is written first, so the completing update has set the full yaw. With no
    // duration TimeRatio gives 1, and the first update goes straight to the goal.
    if (timer_.HasElapsed(duration)) Node->Fire(true);
}

// Stops where the character stands: the rotation is not moved on to the target yaw.
void CES2RotateToEffect::Abort() {
    timer_.Stop();
    Node->Fire(true);
}

bool CES2RotateToEffect::IsRunning() const { return IsUnderWay(Node) && duration > 0.0f; }

float CES2RotateToEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 82 ----

void CES2AnimationSpeedEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAnimation", targetAnimation);
    r.Field("legacyAnimation", legacyAnimation);
    r.Field("useLegacy", useLegacy);
    r.Field("speed", speed);
}

void CES2AnimationSpeedEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAnimation", targetAnimation);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "legacyAnimation", legacyAnimation);
}

void CES2AnimationSpeedEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A character named by the node comes before useLegacy and the serialised references.
    if (HasCharacterIndex(node)) {
        ResolveCharacterOnly(node, animation_);
    } else if (useLegacy) {
        legacy_ = legacyAnimation;
        // The list is copied here, and ApplySpeed walks this copy. A state added to the animation
        // afterwards is not covered until the next Init.
        if (legacy_) states_ = legacy_->states();
    } else {
        animation_ = targetAnimation;
    }
    // Kept apart from speed, which OnSpeed overwrites, so that each incoming value is combined
    // with the same base.
    baseSpeed_ = speed;
}

void CES2AnimationSpeedEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kSpeedInput, CES2CallbackHandler::Bind(this, &CES2AnimationSpeedEffect::OnSpeed)});
}

void CES2AnimationSpeedEffect::OnSpeed(float v, CES2ValueOperation op) {
    Node->ApplyValue(speed, op, baseSpeed_, v);
    // Marks the node as fed by a value. Nothing in this class clears the mark, so from the first
    // value on Execute no longer completes the node.
    driven_ = true;
}

void CES2AnimationSpeedEffect::ApplySpeed() {
    if (useLegacy) {
        if (!legacy_) return;
        // Enabled is tested at each call. Because OnUpdate applies the speed again even without a
        // new value, a state that is enabled during the run takes the speed at the next update.
        for (const Ref<AnimationState>& state : states_)
            if (state && state->enabled()) state->set_speed(speed);
    } else if (animation_) {
        animation_->SetAnimatorSpeedOverride(speed);
    }
}

void CES2AnimationSpeedEffect::Execute() {
    if (useLegacy ? !legacy_ : !animation_) return;
    Node->DispatchValues();
    ApplySpeed();
    // Has to come after DispatchValues, during which a linked value can set driven_. Tested
    // earlier, a driven node would complete on its first run.
    if (!driven_) Node->Fire(true);
}

void CES2AnimationSpeedEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    Node->DispatchValues();
    ApplySpeed();
}

// Completes a node that follows a value. The speed stays as last applied; the earlier one is not
// restored.
void CES2AnimationSpeedEffect::Abort() {
    CES2EffectBehaviour::Abort();
    Node->Fire(true);
}

// ---- 95 ----

void CES2PlatformCounterMotionEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("enabled", enabled);
}

void CES2PlatformCounterMotionEffect::Execute() {
    if (!target_) return;
    target_->set_CounterPlatformMotion(enabled);
    Node->Fire(true);
}

// ---- 100 ----

void CES2SampleAnimationEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAnimation", targetAnimation);
    r.Field("legacyAnimation", legacyAnimation);
    r.Field("useLegacy", useLegacy);
    r.Field("normalizedTime", normalizedTime);
}

void CES2SampleAnimationEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAnimation", targetAnimation);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "legacyAnimation", legacyAnimation);
}

void CES2SampleAnimationEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    if (HasCharacterIndex(node)) ResolveCharacterOnly(node, animation_);
    else if (useLegacy) legacy_ = legacyAnimation;
    else animation_ = targetAnimation;
    // The base for OnTime, kept because normalizedTime is overwritten by each combined value.
    baseTime_ = normalizedTime;
}

void CES2SampleAnimationEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kValueInput, CES2CallbackHandler::Bind(this, &CES2SampleAnimationEffect::OnTime)});
}

void CES2SampleAnimationEffect::Execute() {
    if (useLegacy ? !legacy_ : !animation_) return;
    // The linked value is taken in once per run. This effect has no update of its own, so a value
    // that changes afterwards shows only when the node runs again.
    Node->DispatchValues();
    if (useLegacy) {
        // The time is set only while the animation is playing, and only on the first enabled
        // state, where the loop stops. Sample below runs in either case and poses the object from
        // the states as they are.
        if (legacy_->isPlaying()) {
            for (const Ref<AnimationState>& state : legacy_->states()) {
                if (!state || !state->enabled()) continue;
                state->set_normalizedTime(normalizedTime);
                break;
            }
        }
        legacy_->Sample();
    } else {
        animation_->Play(normalizedTime);
    }
    Node->Fire(true);
}

// ---- 101 ----

void CES2WindReactionEffect::Reflect(Reflector& r) {
    CES2CharacterTargetEffect::Reflect(r);
    r.Field("enabled", enabled);
}

void CES2WindReactionEffect::Execute() {
    if (!target_) return;
    target_->Wind().SetStaggerAllowed(enabled);
    Node->Fire(true);
}

// ---- 105 ----

void CES2AnimLayerWeightEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("targetAnimation", targetAnimation);
    r.Field("layerName", layerName);
    r.Field("weight", weight);
}

void CES2AnimLayerWeightEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "targetAnimation", targetAnimation);
}

void CES2AnimLayerWeightEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, target_, targetAnimation);
}

void CES2AnimLayerWeightEffect::Execute() {
    if (!target_) return;
    const int index = target_->GetLayerIndex(layerName);
    // The base layer always counts fully; an unknown name has nothing to weight.
    if (index < 1) return;
    // Hands over a target weight only; the node completes right away and does not wait for the
    // layer to reach it.
    target_->SetLayerWeightTarget(index, weight);
    Node->Fire(true);
}

// ---- 109 ----

void CES2MotionCurveEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // There is no serialised fallback. With id 0 or an absent character target_ keeps its earlier
    // value, and Execute copes with an empty one.
    ResolveCharacterOnly(node, target_);
}

void CES2MotionCurveEffect::Execute() {
    if (target_) target_->set_MotionCurvePending(true);
    Node->Fire(true);
}

}  // namespace game

namespace game {
namespace {
// Registers the classes while static objects are initialised, through the initialiser of a
// constant. A new effect class has to be added to this list; the shared bases
// CES2CharacterTargetEffect and CES2ActionAnimationBase are left out because they have no type
// number of their own.
const bool registered =
    CES2RegisterClasses<CES2AnimatorParameterEffect, CES2CharacterAnimBoolEffect, CES2PlayAnimationEffect,
                        CES2GirlAnimParameterEffect, CES2SetFacingEffect, CES2HumanoidLookAtEffect,
                        CES2PlayCharacterAnimationEffect, CES2AttentionHoldEffect, CES2CharacterActionAnimationEffect,
                        CES2WindPushEffect, CES2RotateToEffect, CES2AnimationSpeedEffect, CES2PlatformCounterMotionEffect,
                        CES2SampleAnimationEffect, CES2WindReactionEffect, CES2AnimLayerWeightEffect,
                        CES2MotionCurveEffect>(CES2Family::Effect);
}  // namespace
}  // namespace game
