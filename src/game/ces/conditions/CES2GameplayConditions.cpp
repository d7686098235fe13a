/*
 * Answers graph conditions about interactions, spirits, the inventory, quests and daytime by
 * reading live game objects and handing a boolean to Report. Reflect binds the fields a graph
 * stores, CollectReferences lists scene objects the node points at, and Init, where a class has
 * one, prepares a runtime reference for Evaluate. Those classes need Init before Evaluate, because
 * until then the cached reference is empty and the answer is false. The classes without Init read
 * their target directly or look their subject up at each evaluation.
 */
#include "game/ces/conditions/CES2GameplayConditions.h"

#include "game/ai/creatures/ChildComponentSwitcher.h"
#include "game/ces/CES2References.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/ActivateBehavior.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/interaction/OperatePropBehavior.h"
#include "game/characters/interaction/PushPullBehavior.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/TimedMorphBase.h"
#include "game/fx/LightColorTransition.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/spirits/AnimatedSpiritObject.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/state/QuestLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/RigidbodyPushTrigger.h"

namespace game {

namespace {

constexpr CES2NodeKind kKind = CES2NodeKind::Condition;

// The object an interaction behaviour works on while it runs; none while it is missing, idle
// or its object is gone.
template <class B>
Ref<GameObject> ActiveActor(const Ref<B>& behaviour) {
    // Activity is tested first, so a target still set on an idle behaviour does not count as being
    // worked on.
    if (!behaviour || !behaviour->get_IsActive()) return {};
    Ref<GameObject> actor = behaviour->get_Target();
    // Callers get either a live actor or an empty Ref, so one bool test on the result is enough
    // for them.
    return actor ? actor : Ref<GameObject>();
}

// An empty `object` matches any actor.
bool IsWanted(const Ref<GameObject>& actor, const Ref<GameObject>& object) {
    // IsSet asks whether an object was assigned, not whether it is alive. With the bool test in
    // its place, a wanted object that was destroyed would read as empty and match any actor.
    return !object.IsSet() || actor.get() == object.get();
}

// Two objects are the same, two missing (or destroyed) ones included.
bool SameObject(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    const bool liveA = static_cast<bool>(a), liveB = static_cast<bool>(b);
    // With at least one side missing, the answer is whether both are: none against none is true, a
    // live object against none is false. The pointers are compared only when both objects live.
    if (!liveA || !liveB) return liveA == liveB;
    return a.get() == b.get();
}

}  // namespace

// ---- 0: spirit state ----

void CES2SpiritStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("mode", mode);
}

void CES2SpiritStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2SpiritStateCondition::Evaluate() {
    // Tested before the mode, so a missing spirit reports false even with a mode that neither
    // branch below handles. Mode 2 with a live spirit reports nothing.
    if (ReportFalseIfMissing(target)) return;
    if (mode == kAboardMode) Report(target->HasCharacterAboard());
    else if (mode == kVariantMode) Report(target->GetVariantFlag());
}

// ---- 2: the girl's child switcher ----

void CES2ChildSwitchCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("index", index);
}

void CES2ChildSwitchCondition::Evaluate() {
    // Looked up at each evaluation and not cached, so the answer follows whichever girl object the
    // lookup returns at that moment.
    const Ref<ChildComponentSwitcher> switcher = CharacterLookup::GetCharacterComponent<ChildComponentSwitcher>(CharacterId::Girl);
    if (switcher) Report(switcher->get_ActiveIndex() == index);
}

// ---- 3: the girl's item ----

void CES2HasInventoryItemCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("item", item);
    r.Field("expected", expected);
}

void CES2HasInventoryItemCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "item", item);
}

// One report: false without the girl or her inventory, else the answer. (A false before the
// answer would restart a node delay at every evaluation.)
void CES2HasInventoryItemCondition::Evaluate() {
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    // The girl is tested before her component is asked for. Without her the empty Ref takes the
    // same path as a girl who has no inventory.
    const Ref<Inventory> inventory = girl ? girl->GetComponent<Inventory>() : Ref<Inventory>();
    if (ReportFalseIfMissing(inventory)) return;
    // Comparing with expected turns the question round when expected is off. Holding a different
    // item gives SameObject false, so expected false reports true; empty hands with an empty item
    // give true, so expected false reports false.
    Report(SameObject(inventory->GetItem(), item) == expected);
}

// ---- 9: daytime ----

void CES2IsDaytimeCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("daytime", daytime);
}

void CES2IsDaytimeCondition::Evaluate() {
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    // No current zone ends without a report, while a zone that has no clock reports false below.
    // The two gaps therefore affect the node differently.
    if (!zone) return;
    const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
    if (ReportFalseIfMissing(clock)) return;
    // The flag names the wanted state: at night with daytime off, false equals false and the
    // report is true.
    Report(clock->IsDaytime() == daytime);
}

// ---- 14: the fox's curve drive ----

void CES2BehaviourActiveCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
}

void CES2BehaviourActiveCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2BehaviourActiveCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // The fox is fetched once. One that appears or is replaced after this is not seen until Init
    // runs again, and without a fox behaviour_ stays empty and Evaluate reports false.
    const Ref<GameObject> fox = CharacterLookup::GetCharacter(2);
    behaviour_ = fox ? fox->GetComponent<CurveDriveBehavior>() : Ref<CurveDriveBehavior>();
}

void CES2BehaviourActiveCondition::Evaluate() {
    const Ref<GameObject> actor = ActiveActor(behaviour_);
    // The object being driven must itself carry the curve animation. One without it reports false
    // even when target is empty and would accept any curve.
    const Ref<CurveTimerAnimation> curve = actor ? actor->GetComponent<CurveTimerAnimation>() : Ref<CurveTimerAnimation>();
    Report(curve && (!target.IsSet() || curve.get() == target.get()));
}

// ---- 15: push and pull ----

void CES2PushPullCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("object", object);
    r.Field("checkDirection", checkDirection);
    r.Field("expectPushing", expectPushing);
    r.Field("checkMoving", checkMoving);
}

void CES2PushPullCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "object", object);
}

void CES2PushPullCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // Evaluate reads only behaviour_, so a change to target after this point has no effect until
    // Init runs again.
    CES2ResolveTarget(node, behaviour_, target);
}

void CES2PushPullCondition::Evaluate() {
    const Ref<GameObject> actor = ActiveActor(behaviour_);
    // A live actor also proves that behaviour_ is set, which the two checks below rely on when
    // they use it without a test of their own.
    if (!actor) return Report(false);
    // The options only narrow the answer. With checkDirection on and expectPushing off, a
    // character who pushes gives true against false and fails; with checkDirection off the
    // direction is not read at all.
    if (checkDirection && behaviour_->get_IsPushing() != expectPushing) return Report(false);
    // With checkMoving off, an active push or pull passes even while nothing moves.
    if (checkMoving && !behaviour_->get_IsMoving()) return Report(false);
    Report(IsWanted(actor, object));
}

// ---- 16: lift and carry ----

void CES2LiftCarryCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("object", object);
}

void CES2LiftCarryCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, kKind, "object", object);
}

void CES2LiftCarryCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, behaviour_, target);
}

void CES2LiftCarryCondition::Evaluate() {
    const Ref<GameObject> actor = ActiveActor(behaviour_);
    // The actor test is needed beside IsWanted: with object empty, IsWanted is true even for no
    // actor, so an idle character would pass.
    Report(actor && IsWanted(actor, object));
}

// ---- 17: current quest ----

void CES2CurrentQuestCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("questName", questName);
    r.Field("expectNoQuest", expectNoQuest);
}

void CES2CurrentQuestCondition::Evaluate() {
    const QuestRecord* quest = QuestLog::get_Instance()->GetCurrentQuest();
    // Returns for both outcomes, since falling through would report a second time while a quest is
    // current. questName plays no part in this mode.
    if (expectNoQuest) return Report(quest == nullptr);
    if (quest) Report(quest->Name == questName);
}

// ---- 21: activate ----

void CES2ActivateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("object", object);
}

void CES2ActivateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    CES2CollectObject(node, list, kKind, "object", object);
}

void CES2ActivateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, behaviour_, target);
}

void CES2ActivateCondition::Evaluate() {
    const Ref<GameObject> actor = ActiveActor(behaviour_);
    // An idle behaviour fails on the actor test before object matters, so an empty object means
    // any object in use, not no object.
    Report(actor && IsWanted(actor, object));
}

// ---- 22: wind grab ----

void CES2WindGrabCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("useFirstFlag", useFirstFlag);
    r.Field("useWindGrab", useWindGrab);
    r.Field("useSecondFlag", useSecondFlag);
}

void CES2WindGrabCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2WindGrabCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2WindGrabCondition::Evaluate() {
    // The controller is required even when only the wind grab option is on, because the grab
    // behaviour is found through it.
    if (ReportFalseIfMissing(controller_)) return;
    // The grab is fetched at each evaluation, not in Init. If it is absent, idle or has no live
    // target, the check moves on to the flags and does not fail here. Each hit returns at once,
    // which keeps it to one report.
    if (useWindGrab && ActiveActor(controller_->GetComponent<WindGrabBehavior>())) return Report(true);
    // The controller's two hold flags: the hold states' and the ledge hang's.
    if (useFirstFlag && controller_->get_HoldActive()) return Report(true);
    // This last line also delivers the final false: with all three options off, nothing above
    // returns and the report is false.
    Report(useSecondFlag && controller_->hangFlag);
}

// ---- 34: light transition ----

void CES2LightTransitionCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("testOverride", testOverride);
}

void CES2LightTransitionCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2LightTransitionCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, transition_, target);
}

void CES2LightTransitionCondition::Evaluate() {
    if (ReportFalseIfMissing(transition_)) return;
    // The option picks which state is read, and the other has no say. With testOverride off, an
    // overridden light is still judged by get_IsLit alone.
    Report(testOverride ? transition_->get_IsOverridden() : transition_->get_IsLit());
}

// ---- 47: spirit anchor ----

void CES2SpiritAnchorCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
}

void CES2SpiritAnchorCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2SpiritAnchorCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, anchor_, target);
}

void CES2SpiritAnchorCondition::Evaluate() {
    if (ReportFalseIfMissing(anchor_)) return;
    // Only the reference is cached. Whether the anchor can take a spirit is asked anew each time,
    // so the answer can change between evaluations.
    Report(anchor_->CanAttach());
}

// ---- 52: push volume ----

void CES2PushVolumeHasBodyCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
}

void CES2PushVolumeHasBodyCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2PushVolumeHasBodyCondition::Evaluate() {
    // The stored target is used as it is, with no CES2ResolveTarget step, so the node's character
    // has no influence on which volume is tested.
    if (ReportFalseIfMissing(target)) return;
    Report(target->HasBody());
}

}  // namespace game

namespace game {
namespace {
// The initialiser exists for its side effect, the registration call. A class added to this file
// must join the list to be registered by it. The unnamed namespace lets sibling files use the same
// variable name without a clash.
const bool registered =
    CES2RegisterClasses<CES2SpiritStateCondition, CES2ChildSwitchCondition, CES2HasInventoryItemCondition,
                           CES2IsDaytimeCondition, CES2BehaviourActiveCondition, CES2PushPullCondition,
                           CES2LiftCarryCondition, CES2CurrentQuestCondition, CES2ActivateCondition,
                           CES2WindGrabCondition, CES2LightTransitionCondition, CES2SpiritAnchorCondition,
                           CES2PushVolumeHasBodyCondition>(CES2Family::Condition);
}  // namespace
}  // namespace game
