/*
 * Turns events raised by a character's controller, its animation or an AI into firings of the
 * trigger's node. Init resolves the source component and hands CES2EventSubscription a live
 * handler; when the event comes, the handler checks CanFire, the arguments and the reflected
 * fields, then calls FireNode. The resolved target_ or fox_ is shared between Init and the
 * handler, which compares the sender with it where the event carries a sender worth testing.
 * OnTeardown runs the base teardown and then detaches. The static at the end registers the classes
 * in the trigger family.
 */
#include "game/ces/triggers/CES2CharacterTriggers.h"

#include "engine/animation/Animator.h"
#include "game/ces/CES2References.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

// ---- 1: animation event ----

void CES2AnimationEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("animation", animation);
    r.Field("eventName", eventName);
}

void CES2AnimationEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "animation", animation);
}

void CES2AnimationEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The resolved component goes into target_ and leaves the reflected animation field as it was,
    // so a later Init resolves from the same setting again.
    ResolveByCharacter(target_, animation);
    subscription_.Attach(target_, &BasicAnimation::AnimationEvent,
                         CES2LiveHandler<BasicAnimationEventHandler>(this, &CES2AnimationEventTrigger::OnAnimationEvent));
}

void CES2AnimationEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    // Detach may run with nothing attached: its source is then empty, so there is no handler to
    // remove.
    subscription_.Detach();
}

void CES2AnimationEventTrigger::OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) {
    // The sender is compared with target_, the component subscribed to, because the animation
    // field may name a different one. The args test must stay ahead of args->Name, and the name
    // must match exactly, case included.
    if (CanFire() && args && sender == target_.get() && args->Name == eventName) FireNode();
}

// ---- 6: the girl passed her target ----

void CES2GirlTargetPassedTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // No reference is reflected here: the girl's controller is looked up by character id at each
    // Init. The result is held by the subscription alone, and an empty one just drops the earlier
    // subscription.
    subscription_.Attach(CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl),
                         &GirlAnimController::TargetReached,
                         CES2LiveHandler<GirlTargetReachedHandler>(this, &CES2GirlTargetPassedTrigger::OnPassed));
}

void CES2GirlTargetPassedTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2GirlTargetPassedTrigger::OnPassed(GirlAnimController*, GameEventArgs*) {
    // Neither parameter is read. The handler sits on one controller, so the sender needs no test,
    // and a null args still fires.
    if (CanFire()) FireNode();
}

// ---- 7: humanoid align and action modes ----

void CES2HumanoidActionTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("humanoid", humanoid);
    r.Field("useSecondEvent", useSecondEvent);
    r.Field("actionKind", actionKind);
    r.Field("actionTarget", actionTarget);
}

void CES2HumanoidActionTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "humanoid", humanoid);
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "actionTarget", actionTarget);
}

void CES2HumanoidActionTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, humanoid);
    // The event is chosen once, at Init; both members share the ActionEvent type, so one
    // subscription serves either. The subscription remembers which member it used, so changing
    // useSecondEvent later does not upset the detach and takes effect at the next Init.
    subscription_.Attach(target_, useSecondEvent ? &HumanoidAnimController::ActionChanged : &HumanoidAnimController::AlignChanged,
                         CES2LiveHandler<HumanoidAnimController::ActionEvent>(this, &CES2HumanoidActionTrigger::OnAction));
}

void CES2HumanoidActionTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2HumanoidActionTrigger::OnAction(HumanoidAnimController* sender, HumanoidActionEventArgs* args) {
    // The null test on args precedes the read of Kind. A report with another kind ends here,
    // whatever its target: with actionKind 2, a Kind of 1 is dropped even if the target matches.
    if (!CanFire() || !args || sender != target_.get() || args->Kind != actionKind) return;
    // The target is an optional filter: an unset actionTarget takes the report for whichever
    // target, while one that was set and then destroyed takes none.
    if (CES2AcceptsOptional(actionTarget, args->Target)) FireNode();
}

// ---- 8: the character's offered action ----

void CES2CharacterAnimEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("eventCode", eventCode);
}

void CES2CharacterAnimEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // Ids 1 and 2 are the girl and the fox. Another id leaves character empty, and Attach then
    // drops an earlier subscription without making a new one, so a node whose id was changed stops
    // hearing its old character after Init.
    const bool playable = node->CharacterId == 1 || node->CharacterId == 2;
    const Ref<GameObject> character = playable ? NodeCharacter() : Ref<GameObject>();
    subscription_.Attach(character ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>(),
                         &CharacterAnimBase::OfferedActionChanged,
                         CES2LiveHandler<CharacterAnimHandler01>(this, &CES2CharacterAnimEventTrigger::OnEvent));
}

void CES2CharacterAnimEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2CharacterAnimEventTrigger::OnEvent(CharacterAnimBase*, BehaviorEventArgs* args) {
    // Active is turned into an int to be compared with the reflected code. With eventCode 0, the
    // default, this fires when the action is withdrawn; with 1, when it is offered.
    if (CanFire() && args && int(args->Active) == eventCode) FireNode();
}

// ---- 9: an object reported by a shared state ----

void CES2CharacterObjectEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("controller", controller);
    r.Field("eventObject", eventObject);
    r.Field("eventCode", eventCode);
}

void CES2CharacterObjectEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "controller", controller);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "eventObject", eventObject);
}

void CES2CharacterObjectEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The handler compares senders with target_, so it has to be resolved before the subscription
    // is made on it.
    ResolveByCharacter(target_, controller);
    subscription_.Attach(target_, &CharacterAnimBase::LedgeEvent,
                         CES2LiveHandler<CharacterAnimHandler02>(this, &CES2CharacterObjectEventTrigger::OnEvent));
}

void CES2CharacterObjectEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2CharacterObjectEventTrigger::OnEvent(CharacterAnimBase* sender, LedgeEventArgs* args) {
    if (!CanFire() || !args || sender != target_.get()) return;
    // The object filter is exact, unlike the optional one of the humanoid trigger: an unset
    // eventObject matches a report that carries no ledge, not every report. A ledge that matches
    // still needs the right kind.
    if (CES2IsSameObject(eventObject, args->Ledge) && args->Kind == eventCode) FireNode();
}

// ---- 10: the fox's event ----

void CES2FoxEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("eventCode", eventCode);
    r.Field("eventObject", eventObject);
}

void CES2FoxEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "eventObject", eventObject);
}

void CES2FoxEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    // The fox is found by its character id, since the trigger has no reflected controller field.
    // The test on the object comes first because GetComponent is called through it.
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox)) fox_ = fox->GetComponent<FoxAnimController>();
    subscription_.Attach(fox_, &FoxAnimController::FoxEvent,
                         CES2LiveHandler<FoxAnimControllerHandler>(this, &CES2FoxEventTrigger::OnFoxEvent));
}

void CES2FoxEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2FoxEventTrigger::OnFoxEvent(FoxAnimController* sender, FoxEventArgs* args) {
    if (!CanFire() || !args || sender != fox_.get() || args->get_Kind() != eventCode) return;
    // Kind already equals eventCode here, so testing eventCode tells what kind of event this is.
    // With code 2 the object must be the same one, or unset on both sides; with code 1, say,
    // eventObject is ignored.
    if (eventCode == kObjectCode && !CES2IsSameObject(eventObject, args->get_Object())) return;
    FireNode();
}

// ---- 21: AI signal ----

void CES2AIEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("ai", ai);
}

void CES2AIEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "ai", ai);
}

void CES2AIEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, ai);
    subscription_.Attach(target_, &BaseAI::AIEvent, CES2LiveHandler<BaseAIEventHandler>(this, &CES2AIEventTrigger::OnMoveEnded));
}

void CES2AIEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2AIEventTrigger::OnMoveEnded(BaseAI* sender, BaseAIEventArgs* args) {
    // The AI raises this event with a flag for arrival; a report with Arrived false is passed
    // over, so a move that ended otherwise does not fire the node.
    if (CanFire() && args && sender == target_.get() && args->Arrived) FireNode();
}

// ---- 22: wind grab ----

void CES2WindGrabTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("controller", controller);
    r.Field("eventCode", eventCode);
    r.Field("onGrabBehaviour", onGrabBehaviour);
    r.Field("onHoldingEvent", onHoldingEvent);
    r.Field("onStateEvent", onStateEvent);
    r.Field("grabObject", grabObject);
}

void CES2WindGrabTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "controller", controller);
    CES2CollectObject(node, list, CES2NodeKind::Trigger, "grabObject", grabObject);
}

void CES2WindGrabTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, controller);
    // All three sources are attached whatever the on... flags say. The flags are read when an
    // event comes, so switching one while the graph runs needs no new Init.
    holding_.Attach(target_, &CharacterAnimBase::HoldingChanged,
                    CES2LiveHandler<CharacterAnimHandler04>(this, &CES2WindGrabTrigger::OnHolding));
    state_.Attach(target_, &CharacterAnimBase::WindBraceChanged,
                  CES2LiveHandler<CharacterAnimHandler08>(this, &CES2WindGrabTrigger::OnState));
    // The grab behaviour is looked up on the controller's own object. Without a controller there
    // is nothing to ask, and the typed empty Ref makes Attach just clear the previous
    // subscription.
    grab_.Attach(target_ ? target_->GetComponent<WindGrabBehavior>() : Ref<WindGrabBehavior>(), &WindGrabBehavior::Grabbed,
                 CES2LiveHandler<WindGrabBehaviorHandler>(this, &CES2WindGrabTrigger::OnGrab));
}

void CES2WindGrabTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    // Three separate subscriptions need three detaches; one left out would keep its handler on the
    // character after the teardown.
    holding_.Detach();
    state_.Detach();
    grab_.Detach();
}

void CES2WindGrabTrigger::OnHolding(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    // The source's own flag goes along as the first argument, so both controller events share a
    // single test and differ in nothing but their switch.
    OnControllerFlag(onHoldingEvent, sender, args);
}

void CES2WindGrabTrigger::OnState(CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    OnControllerFlag(onStateEvent, sender, args);
}

void CES2WindGrabTrigger::OnControllerFlag(bool enabled, CharacterAnimBase* sender, BehaviorFlagEventArgs* args) {
    if (!CanFire() || !enabled || !args || sender != target_.get()) return;
    // Fires when the flag is clear, the opposite of OnGrab. With eventCode 3, a report of Active 3
    // with Flag false fires, and the same report with Flag true does not. The int casts put the
    // byte-sized code and Active on the same type.
    if (!args->Flag && int(args->Active) == int(eventCode)) FireNode();
}

void CES2WindGrabTrigger::OnGrab(WindGrabBehavior* sender, BehaviorFlagEventArgs* args) {
    if (!CanFire() || !onGrabBehaviour || !args || !sender || !target_) return;
    // The sender is the grab behaviour and target_ the controller, two different components, so
    // their pointers could not be equal; the game object they sit on is compared instead.
    if (sender->gameObject().get() != target_->gameObject().get()) return;
    // Here the flag must be set, as the grab is taking hold. grabObject is optional: unset, a grab
    // of whichever object fires the node.
    if (args->Flag && int(args->Active) == int(eventCode) && CES2AcceptsOptional(grabObject, args->Target)) FireNode();
}

// ---- 27: the character's water event ----

void CES2CharacterStateEventTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("controller", controller);
    r.Field("eventCode", eventCode);
}

void CES2CharacterStateEventTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "controller", controller);
}

void CES2CharacterStateEventTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, controller);
    subscription_.Attach(target_, &CharacterAnimBase::WaterChanged,
                         CES2LiveHandler<CharacterAnimHandler06>(this, &CES2CharacterStateEventTrigger::OnEvent));
}

void CES2CharacterStateEventTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2CharacterStateEventTrigger::OnEvent(CharacterAnimBase* sender, WaterEventArgs* args) {
    // Entering as an int is the code, so the default eventCode 0 fires on leaving the water and 1
    // on entering it.
    if (CanFire() && args && sender == target_.get() && int(args->Entering) == eventCode) FireNode();
}

// ---- 30: animator state ----

void CES2AnimatorStateTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("animation", animation);
    r.Field("stateName", stateName);
    r.Field("changeKind", changeKind);
}

void CES2AnimatorStateTrigger::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Trigger, "animation", animation);
}

void CES2AnimatorStateTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, animation);
    subscription_.Attach(target_, &BasicAnimation::StateChanged,
                         CES2LiveHandler<AnimStateChangeHandler>(this, &CES2AnimatorStateTrigger::OnStateChange));
}

void CES2AnimatorStateTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2AnimatorStateTrigger::OnStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args) {
    if (!CanFire() || !args || sender != target_.get()) return;
    // Hashed at each event: the name may be changed while the graph runs.
    if (args->StateHash == Animator::StringToHash(stateName) && args->Kind == changeKind) FireNode();
}

// ---- 33: AI state ----

void CES2AIStateChangedTrigger::Reflect(Reflector& r) {
    CES2TriggerBehaviour::Reflect(r);
    r.Field("ai", ai);
    r.Field("stateId", stateId);
    r.Field("entering", entering);
}

void CES2AIStateChangedTrigger::Init(CES2Trigger* node) {
    CES2TriggerBehaviour::Init(node);
    ResolveByCharacter(target_, ai);
    subscription_.Attach(target_, &BaseAI::StateChanged,
                         CES2LiveHandler<BaseAIStateChangedHandler>(this, &CES2AIStateChangedTrigger::OnStateChanged));
}

void CES2AIStateChangedTrigger::OnTeardown() {
    CES2TriggerBehaviour::OnTeardown();
    subscription_.Detach();
}

void CES2AIStateChangedTrigger::OnStateChanged(BaseAI* sender, BaseAIStateChangedEventArgs* args) {
    // The state and the direction are matched together: stateId 3 with entering false fires when
    // the AI leaves state 3, not when it enters 3 or leaves 4.
    if (CanFire() && args && sender == target_.get() && args->StateId == stateId && args->Entered == entering) FireNode();
}

}  // namespace game

namespace game {
namespace {
// The initialiser runs during static initialisation and is there for its side effect, the
// registration. A trigger class added above must be added to this list too. The unnamed namespace
// lets other source files have their own variable of this name.
const bool registered =
    CES2RegisterClasses<CES2AnimationEventTrigger, CES2GirlTargetPassedTrigger, CES2HumanoidActionTrigger,
                     CES2CharacterAnimEventTrigger, CES2CharacterObjectEventTrigger, CES2FoxEventTrigger, CES2AIEventTrigger,
                     CES2WindGrabTrigger, CES2CharacterStateEventTrigger, CES2AnimatorStateTrigger,
                     CES2AIStateChangedTrigger>(CES2Family::Trigger);
}  // namespace
}  // namespace game
