/*
 * Answers condition nodes about a character's gameplay state, mostly by polling: Init stores a
 * component and Evaluate reads its present value. Two conditions work differently. The
 * offered-action one listens to its controller and reports the flag it remembered, so its answer
 * depends on past events and on Attach and Detach staying paired. The playable-character one keeps
 * both characters' controllers and chooses between them by the node's character id at each
 * evaluation. The switching condition holds no reference and asks CharacterLookup directly.
 */
#include "game/ces/conditions/CES2CharacterStateConditions.h"

#include "game/ai/BaseAI.h"
#include "game/ces/CES2References.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/interaction/CharacterAttachPoint.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Endurance.h"
#include "game/characters/vitals/Health.h"
#include "game/triggers/CharacterFlagZoneTrigger.h"
#include "game/level/ropes/RopeBuilder.h"

namespace game {

namespace {

constexpr CES2NodeKind kKind = CES2NodeKind::Condition;

// A playable character's action permission, through its controller's input source: an AI's
// source has it (the one the player drives does not); no controller or source, none.
bool AllowsAction(const Ref<CharacterAnimBase>& controller) {
    // An empty controller is accepted and gives no source, so callers may pass a reference they
    // have not tested.
    IPlayableCharacter* source = controller ? controller->get_InputProvider() : nullptr;
    return source != nullptr && source->IsAIControlled();
}

}  // namespace

// ---- 6: flag zone ----

void CES2FlagZoneCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("zone", zone);
}

void CES2FlagZoneCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    // The zone is held as a game object, not as its trigger component, hence the object collector;
    // Evaluate compares game objects for the same reason.
    CES2CollectObject(node, list, kKind, "zone", zone);
}

void CES2FlagZoneCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2FlagZoneCondition::Evaluate() {
    if (ReportFalseIfMissing(controller_)) return;
    const bool inZone = controller_->inFlagZone;
    // Without a chosen zone, standing in whichever flag zone is enough.
    if (!zone.IsSet()) return Report(inZone);
    const Ref<CharacterFlagZoneTrigger> current = controller_->get_CurrentFlagZone();
    // The controller names its zone by the trigger component, so the comparison goes through that
    // component's game object. Standing in zone A while `zone` is B reports false, as does a
    // raised flag with no current trigger.
    Report(inZone && current && current->gameObject().get() == zone.get());
}

// ---- 10: endurance state ----

void CES2EnduranceStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("state", state);
}

void CES2EnduranceStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2EnduranceStateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, endurance_, target);
}

void CES2EnduranceStateCondition::Evaluate() {
    if (ReportFalseIfMissing(endurance_)) return;
    // An exact match, not a threshold: a `state` of 1 (low) is not met by critical endurance,
    // which is 2.
    Report(static_cast<int>(endurance_->GetState()) == state);
}

// ---- 11: the fox's concealment ----

void CES2FoxFlagCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expected", expected);
}

void CES2FoxFlagCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2FoxFlagCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, attachPoint_, target);
}

void CES2FoxFlagCondition::Evaluate() {
    if (ReportFalseIfMissing(attachPoint_)) return;
    // The resolved target is only the attach point; the fox controller is looked up beside it at
    // each evaluation. An attach point on an object without one reports false, even with
    // `expected` false.
    const Ref<FoxAnimController> fox = attachPoint_->GetComponent<FoxAnimController>();
    if (ReportFalseIfMissing(fox)) return;
    Report(fox->IsConcealed() == expected);
}

// ---- 18: the controller's last flag ----

void CES2CharacterAnimEventCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // Only the girl (1) and the fox (2) are listened to. For another id the subscription of an
    // earlier Init is dropped, so its events no longer change the flag.
    if (node->CharacterId != 1 && node->CharacterId != 2) {
        // latched_ is left alone, so Evaluate goes on reporting the last flag it heard.
        subscription_.Detach();
        controller_ = {};
        return;
    }
    if (const Ref<GameObject> character = CharacterLookup::GetCharacter(node->CharacterId))
        controller_ = character->GetComponent<CharacterAnimBase>();
    // Attach replaces the subscription of an earlier Init: a graph begun again without a
    // teardown still hears each event once.
    subscription_.Attach(controller_, &CharacterAnimBase::OfferedActionChanged,
                         CES2LiveHandler<CharacterAnimHandler01>(this, &CES2CharacterAnimEventCondition::OnControllerEvent));
}

void CES2CharacterAnimEventCondition::OnTeardown() {
    CES2ConditionBehaviour::OnTeardown();
    // The handler is bound to this object, so the subscription must not outlast the teardown.
    subscription_.Detach();
}

void CES2CharacterAnimEventCondition::OnControllerEvent(CharacterAnimBase* sender, BehaviorEventArgs* args) {
    // Events from a controller other than the stored one are ignored. The flag follows the latest
    // event in both directions: an Active of true and then one of false leaves it false.
    if (args && sender && sender == controller_.get()) latched_ = args->Active;
}

// Reports the remembered flag and not the controller's present state; until a first event arrives
// that is false.
void CES2CharacterAnimEventCondition::Evaluate() { Report(latched_); }

// ---- 25: the AI's signal flag ----

void CES2ComponentStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expected", expected);
}

void CES2ComponentStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2ComponentStateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, ai_, target);
}

void CES2ComponentStateCondition::Evaluate() {
    if (ReportFalseIfMissing(ai_)) return;
    Report(ai_->get_IsAlerted() == expected);
}

// ---- 26: motor override ----

void CES2MotorOverrideCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("expectOverridden", expectOverridden);
    r.Field("expectSpecial", expectSpecial);
}

void CES2MotorOverrideCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2MotorOverrideCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2MotorOverrideCondition::Evaluate() {
    if (ReportFalseIfMissing(controller_)) return;
    // Both parts must match, and neither can be left out. With the default expectations, an
    // overridden motor without special locomotion reports false.
    Report(controller_->get_IsMotorOverridden() == expectOverridden &&
           controller_->IsSpecialLocomotion() == expectSpecial);
}

// ---- 29: the playable character ----

void CES2PlayableCharacterCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("withOther", withOther);
}

void CES2PlayableCharacterCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // Both characters are looked up whichever one the node names, because Evaluate needs one as
    // itself and the other for `withOther`.
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    // A character that is not found gives an empty reference, which also replaces the one from an
    // earlier Init.
    girlController_ = girl ? girl->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    foxController_ = fox ? fox->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

void CES2PlayableCharacterCondition::Evaluate() {
    // Read at evaluation time, not stored by Init. Without a node the id becomes 0, which the next
    // line answers with false.
    const int c = Node ? Node->CharacterId : 0;
    if (c != 1 && c != 2) return Report(false);
    // For id 1 the girl is `self` and the fox `other`; for id 2 it is the reverse.
    const Ref<CharacterAnimBase>& self = c == 1 ? girlController_ : foxController_;
    const Ref<CharacterAnimBase>& other = c == 1 ? foxController_ : girlController_;
    // Must precede the AllowsAction test: that returns false for an empty controller, which would
    // count here as a character the AI does not drive.
    if (ReportFalseIfMissing(self)) return;
    // Permission belongs to AI-driven characters, so having it means the player does not drive
    // this one.
    if (AllowsAction(self)) return Report(false);
    // Without `withOther` the answer is already true. With it, a missing other character gives
    // false, since AllowsAction refuses an empty controller.
    Report(!withOther || AllowsAction(other));
}

// ---- 33: health fraction ----

void CES2FloatCompareCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("value", value);
}

void CES2FloatCompareCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
}

void CES2FloatCompareCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, health_, target);
}

void CES2FloatCompareCondition::Evaluate() {
    if (ReportFalseIfMissing(health_)) return;
    // `value` is a fraction: 0.25 means a quarter of full health, not 25 points. When the
    // comparison gives no answer, nothing is reported.
    if (const std::optional<bool> met = CompareByNode(health_->GetRatio(), value)) Report(*met);
}

// ---- 43: switching blocked ----

void CES2ActiveCharacterCondition::Evaluate() { Report(CharacterLookup::IsSwitchingBlocked()); }

// ---- 49: humanoid align and action ----

void CES2HumanoidStateCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("mode", mode);
    r.Field("alignTarget", alignTarget);
    r.Field("actionAnchor", actionAnchor);
}

void CES2HumanoidStateCondition::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, kKind, "target", target);
    CES2CollectComponent(node, list, kKind, "alignTarget", alignTarget);
    CES2CollectObject(node, list, kKind, "actionAnchor", actionAnchor);
}

void CES2HumanoidStateCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    CES2ResolveTarget(node, controller_, target);
}

void CES2HumanoidStateCondition::Evaluate() {
    if (ReportFalseIfMissing(controller_)) return;
    if (mode == kAlignMode) {
        // Comes before the target test, so an empty alignTarget means aligning to whatever target,
        // not standing idle.
        if (!controller_->IsAligning()) return Report(false);
        // Compares identity: it must be the very same transform, not merely one at the same place.
        Report(!alignTarget.IsSet() || controller_->get_AlignTarget().get() == alignTarget.get());
    } else if (mode == kActionMode) {
        if (!controller_->IsInAction()) return Report(false);
        const Ref<RopeBuilder> anchor = controller_->get_ActionAnchor();
        // The controller gives its anchor as a RopeBuilder while the node stores a game object, so
        // the owners are compared. An action without an anchor is met only when actionAnchor is
        // not set.
        Report(!actionAnchor.IsSet() || (anchor && anchor->gameObject().get() == actionAnchor.get()));
    } else {
        // Another mode, such as 2, still gets an answer, so the node is not left with an old one.
        Report(false);
    }
}

}  // namespace game

namespace game {
namespace {
// Registration happens as this constant is initialised at static initialisation. A class left out
// of the list is not registered here, even though it compiles.
const bool registered =
    CES2RegisterClasses<CES2FlagZoneCondition, CES2EnduranceStateCondition, CES2FoxFlagCondition,
                           CES2CharacterAnimEventCondition, CES2ComponentStateCondition, CES2MotorOverrideCondition,
                           CES2PlayableCharacterCondition, CES2FloatCompareCondition, CES2ActiveCharacterCondition,
                           CES2HumanoidStateCondition>(CES2Family::Condition);
}  // namespace
}  // namespace game
