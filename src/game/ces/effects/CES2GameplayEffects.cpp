/*
 * Implements the bodies of a set of effect nodes that act on the girl, the fox, spirits, lights
 * and volumes. Reflect exposes the authored fields, CollectReferences lists the scene references
 * among them, and Init looks up or resolves targets where the effect keeps them. Execute then
 * checks its target, makes the change and calls Node->Fire(true), which marks the node complete.
 * Returning early without that call is how an effect holds back the nodes behind it. The light
 * curve is the exception: Execute only starts a timer, and OnUpdate does the work and fires at the
 * end.
 */
#include "game/ces/effects/CES2GameplayEffects.h"

#include "engine/object/GameObject.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/creatures/ChildComponentSwitcher.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/interaction/PickUpBehavior.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Endurance.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/level/paths/PathConstraint.h"
#include "game/level/spirits/AnimatedSpiritObject.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "game/triggers/TriggerVolumeGizmo.h"

namespace game {

namespace {

// The component of a fixed character (5 the girl, 6 the fox), or null.
template <class T>
Ref<T> CharacterComponent(int characterId) {
    return CharacterLookup::GetCharacterComponent<T>(characterId);
}

}  // namespace

// ---- 5 ----

void CES2InteractInputEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("character", character);
    r.Field("press", press);
}

// Reports the authored field, not resolvedTarget_, which is derived from it in Init.
void CES2InteractInputEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "character", character);
}

void CES2InteractInputEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The result goes into its own member, so the authored reference stays as it was and
    // CollectReferences can still report it.
    CES2ResolveTarget(node, resolvedTarget_, character);
}

void CES2InteractInputEffect::Execute() {
    if (!resolvedTarget_) return;
    // One run queues either a press or a release, not both. A full tap therefore takes two runs,
    // one with press true and one with press false.
    if (press) resolvedTarget_->set_queuedInteractPress(true);
    else resolvedTarget_->set_queuedInteractRelease(true);
    Node->Fire(true);
}

// ---- 9 ----

void CES2InventoryItemEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("action", action);
    r.Field("item", item);
}

void CES2InventoryItemEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "item", item);
}

void CES2InventoryItemEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Only the girl's object is kept here. Her components are fetched in Apply, so a change of
    // variant does not leave this effect with an old one.
    girl_ = CharacterLookup::GetCharacterObject(CharacterId::Girl);
}

void CES2InventoryItemEffect::Execute() {
    // The order of the two tests matters: Apply uses girl_ without checking it, so it must not run
    // when the girl was not found.
    if (girl_ && Apply()) Node->Fire(true);
}

bool CES2InventoryItemEffect::Apply() {
    // Looked up at each run: the girl's behaviours may come and go with her variants.
    const Ref<PickUpBehavior> pickUp = girl_->GetComponent<PickUpBehavior>();
    // A refused action changes nothing and returns false, so the node does not complete. For
    // example, kTake while the girl already holds something leaves her item in place, and an
    // action of 3 ends in the default case.
    switch (action) {
        case kTake:
            if (!item || !pickUp || pickUp->HasItem()) return false;
            pickUp->TakeItem(item);
            return true;
        // Works through the Inventory rather than the PickUpBehavior, so unlike the other two
        // actions it can succeed when pickUp is null.
        case kRemove: {
            const Ref<Inventory> inventory = girl_->GetComponent<Inventory>();
            if (!inventory || !inventory->HasItem()) return false;
            inventory->RemoveItem(true);
            return true;
        }
        case kDrop:
            if (!pickUp || !pickUp->HasItem()) return false;
            pickUp->DropItem();
            return true;
        default: return false;
    }
}

// ---- 12 ----

void CES2ChildSwitchEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("variantIndex", variantIndex);
}

void CES2ChildSwitchEffect::Execute() {
    // Found anew at each run, so nothing has to be prepared in Init. Without a switcher the node
    // does not complete.
    const Ref<ChildComponentSwitcher> switcher = CharacterComponent<ChildComponentSwitcher>(CharacterId::Girl);
    if (!switcher) return;
    switcher->Activate(variantIndex);
    Node->Fire(true);
}

// ---- 36 ----

void CES2TargetPassThroughEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("endurance", endurance);
}

void CES2TargetPassThroughEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "endurance", endurance);
}

void CES2TargetPassThroughEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, resolvedTarget_, endurance);
}

void CES2TargetPassThroughEffect::Execute() {
    // The endurance is only tested for presence; its value is neither read nor changed.
    if (resolvedTarget_) Node->Fire(true);
}

// ---- 53 ----

void CES2ApplyDamageEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("damageId", damageId);
}

void CES2ApplyDamageEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // An index of 0 means the node has no character. companionAI_ then stays empty and Execute
    // stops at its first check, as it also does for a character without a CompanionAI.
    if (node->CharacterId != 0)
        if (const Ref<GameObject> c = CharacterLookup::GetCharacter(node->CharacterId)) companionAI_ = c->GetComponent<CompanionAI>();
    // The record is looked up once, so a damageId changed after Init has no effect until Init runs
    // again.
    if (const DamageInfoTableManager* table = GameRoot::Find<DamageInfoTableManager>())
        damageInfo_ = table->FindDamageInfo(damageId);
}

void CES2ApplyDamageEffect::Execute() {
    if (!companionAI_ || !damageInfo_) return;
    const Ref<CauseAndEffectSystem> system = Node->GetSystem();
    // Health is taken from the AI's object at each run. If it has none, no damage is dealt but the
    // node still completes. The amount is the record's own, and the source is an empty reference
    // when the node has no system.
    if (const Ref<Health> health = companionAI_->GetComponent<Health>())
        health->ApplyDamage(system ? system->gameObject() : Ref<GameObject>(), damageInfo_, damageInfo_->get_Amount());
    Node->Fire(true);
}

// ---- 62 ----

void CES2TargetFloatCurveEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("value", value);
    r.Field("duration", duration);
    r.Field("curve", curve);
}

void CES2TargetFloatCurveEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2TargetFloatCurveEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Keeps the authored value, because OnValue may overwrite value and passes this base to
    // ApplyValue along with the input.
    baseValue_ = value;
    // Clears any earlier run, so OnUpdate writes nothing until Execute starts the timer.
    timer_.Stop();
}

void CES2TargetFloatCurveEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kValueInput, CES2CallbackHandler::Bind(this, &CES2TargetFloatCurveEffect::OnValue)});
}

// With a positive duration this only starts the timer: the light is first written by the next
// OnUpdate, and the node completes there. With a duration of 0 or less the curve is not used and
// value is written directly.
void CES2TargetFloatCurveEffect::Execute() {
    if (!target) return;
    if (duration > 0.0f) {
        timer_.Start();
        return;
    }
    target->set_intensity(value);
    Node->Fire(true);
}

// Example: with duration 2, value 4 and 0.5 seconds elapsed, progress is 0.25; if the curve gives
// 0.5 there, the intensity becomes 2. The division needs no guard of its own, since Execute starts
// the timer only for a duration above 0.
void CES2TargetFloatCurveEffect::OnUpdate() {
    if (!target || !timer_.IsRunning()) return;
    // The progress is read while the timer still runs: a stopped timer's elapsed time is not
    // the run's, and the run's last write is at its end.
    float progress = timer_.get_Elapsed() / duration;
    // The frame that ends the run usually lands past the duration, for example 2.1 of 2 seconds,
    // which would give 1.05. Setting 1 makes the last write use the curve's end. The timer stops
    // before Fire, so a restart made during that call would not be cancelled.
    if (timer_.HasElapsed(duration)) {
        progress = 1.0f;
        timer_.Stop();
        Node->Fire(true);
    }
    // Dispatching before the write lets an input that reaches OnValue count in this same update.
    Node->DispatchValues();
    // The target is tested again because Fire and DispatchValues have run other code since the
    // first check.
    if (target) target->set_intensity(value * curve.Evaluate(progress));
}

// With the timer stopped, the next OnUpdate returns at once and the light is not written again.
// Firing here lets the graph go on after a run that was cut short.
void CES2TargetFloatCurveEffect::Abort() {
    timer_.Stop();
    Node->Fire(true);
}

// Gives 0 before a run and again after it, because the end of the run stops the timer. A reader
// cannot tell a finished run from one not started by this value alone. The duration test comes
// first and also rules out a division by zero.
float CES2TargetFloatCurveEffect::GetProgress() const {
    if (duration <= 0.0f || !timer_.IsRunning()) return 0.0f;
    return timer_.get_Elapsed() / duration;
}

// Judged by the node's state, not by the timer. An effect without a positive duration is never
// reported as running, since it finishes within Execute. The Node test allows a call while no node
// is set.
bool CES2TargetFloatCurveEffect::IsRunning() const {
    return Node && Node->get_Fired() && !Node->IsCompletedOrDelaying() && duration > 0.0f;
}

// ---- 64 ----

void CES2HumanoidEventEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enable", enable);
}

void CES2HumanoidEventEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The controller is looked up once, and only if the girl exists at that moment. If she does
    // not, humanoid_ stays empty and Execute does nothing.
    if (CharacterLookup::GetCharacterObject(CharacterId::Girl))
        humanoid_ = CharacterComponent<HumanoidAnimController>(CharacterId::Girl);
}

void CES2HumanoidEventEffect::Execute() {
    if (!humanoid_) return;
    humanoid_->DispatchEvent(enable);
    Node->Fire(true);
}

// ---- 65 ----

void CES2FoxControllerEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enable", enable);
}

void CES2FoxControllerEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Same pattern as for the girl's controller above: found once in Init, and left empty when
    // there is no fox.
    if (CharacterLookup::GetCharacterObject(CharacterId::Fox))
        fox_ = CharacterComponent<FoxAnimController>(CharacterId::Fox);
}

void CES2FoxControllerEffect::Execute() {
    if (!fox_) return;
    fox_->set_ScriptFlag(enable);
    Node->Fire(true);
}

// ---- 66 ----

void CES2MotorSettingEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("character", character);
    r.Field("heightReference", heightReference);
    r.Field("enterMotorMode", enterMotorMode);
}

void CES2MotorSettingEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "character", character);
}

void CES2MotorSettingEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, resolvedTarget_, character);
}

void CES2MotorSettingEffect::Execute() {
    if (!resolvedTarget_ || !heightReference) return;
    const Ref<CharacterAnimBase> target = resolvedTarget_;
    // Only the height of the reference counts: a transform at (3, 1.5, 7) puts the surface at 1.5.
    target->SetInWater(true, true, heightReference->position().y);
    // Entering the water runs code outside this effect, so the character is tested again before
    // further use. If it is gone, the node does not complete.
    if (!target) return;
    if (enterMotorMode) {
        // The motor is optional; without one the two animation parameters below are still set.
        if (const Ref<CharacterMotor> motor = target->get_Motor()) motor->set_SlideOnHit(true);
        target->SetBool(CharacterAnimBase::kSwimPoseParameter, true);
        // Must come after SetInWater, which turns this parameter on. Cleared any earlier, it would
        // be set again and the swim pose would not stand alone.
        target->SetBool(CharacterAnimBase::kInWaterParameter, false);
    }
    Node->Fire(true);
}

// ---- 80 ----

void CES2SpiritObjectEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("spirit", spirit);
    r.Field("command", command);
    r.Field("forceFree", forceFree);
}

void CES2SpiritObjectEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "spirit", spirit);
}

void CES2SpiritObjectEffect::Execute() {
    if (!spirit) return;
    Send();
    Node->Fire(true);
}

// Works in two stages. Commands 3, 7, 8 and 9 exist on any spirit and return at once; the others
// need the animated kind, so the cast is made only for them. For example, command 4 on a plain
// spirit passes the first switch, fails the cast and returns with nothing sent.
void CES2SpiritObjectEffect::Send() {
    switch (command) {
        case 3: spirit->ForceDetach(); return;
        case 7: spirit->ForceAttach(); return;
        // The only command that reads forceFree; for the others the field has no effect.
        case 8: spirit->set_ForceFree(forceFree); return;
        case 9: spirit->ApplyVisibility(); return;
        default: break;
    }
    const Ref<AnimatedSpiritObject> animated = spirit.As<AnimatedSpiritObject>();
    if (!animated) return;
    switch (command) {
        case 0: animated->OnForward(); break;
        case 1: animated->OnBackward(); break;
        case 2: animated->OnStop(); break;
        case 4: animated->OnActionA(); break;
        case 5: animated->OnActionB(); break;
        case 6: animated->OnActionC(); break;
        default: break;
    }
}

// ---- 87 ----

void CES2DamageEnabledEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enable", enable);
}

void CES2DamageEnabledEffect::Execute() {
    // The pool is fetched at each run, so the setting goes to the one present at that time. Only
    // this step depends on it; completion does not.
    if (const Ref<HealthPool> pool = CharacterLookup::GetHealthPool()) pool->set_Enabled(enable);
    Node->Fire(true);
}

// ---- 116 ----

void CES2GirlProbeEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    if (CharacterLookup::GetCharacterObject(CharacterId::Fox))
        girlVariant_ = CharacterComponent<GirlVariantAnimController>(CharacterId::Fox);
}

// Fires right after the request and does not check here whether the action began, so later nodes
// cannot take it as proof that it did.
void CES2GirlProbeEffect::Execute() {
    if (!girlVariant_) return;
    girlVariant_->TryStartAction();
    Node->Fire(true);
}

// ---- 120 ----

void CES2TriggerVolumeGizmoEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("gizmo", gizmo);
    r.Field("direction", direction);
}

void CES2TriggerVolumeGizmoEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "gizmo", gizmo);
}

// Uses the authored volume directly, with no resolving in Init, so the node's character plays no
// part.
void CES2TriggerVolumeGizmoEffect::Execute() {
    if (gizmo) gizmo->set_Direction(direction);
    Node->Fire(true);
}

// ---- 121 ----

void CES2PushVolumeEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("pushVolume", pushVolume);
}

void CES2PushVolumeEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "pushVolume", pushVolume);
}

// Completes in the same call as the launch and does not wait for the thrown body. Without a volume
// the node stays incomplete.
void CES2PushVolumeEffect::Execute() {
    if (!pushVolume) return;
    pushVolume->Launch();
    Node->Fire(true);
}

// ---- 122 ----

void CES2TargetBoolSettingEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("value", value);
}

void CES2TargetBoolSettingEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2TargetBoolSettingEffect::Execute() {
    if (!target) return;
    target->set_Enabled(value);
    Node->Fire(true);
}

// ---- 126 ----

void CES2FlagZoneResponseEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("character", character);
    r.Field("value", value);
}

void CES2FlagZoneResponseEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "character", character);
}

void CES2FlagZoneResponseEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    CES2ResolveTarget(node, resolvedTarget_, character);
}

// Acts on the character resolved in Init, so a later change to the authored field is not seen
// until Init runs again.
void CES2FlagZoneResponseEffect::Execute() {
    if (!resolvedTarget_) return;
    resolvedTarget_->set_FlagZoneResponse(value);
    Node->Fire(true);
}

// ---- 127 ----

void CES2TargetFloatSettingEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("firstTarget", firstTarget);
    r.Field("secondTarget", secondTarget);
    r.Field("value", value);
}

// Reports both references, although Execute writes to only one of them.
void CES2TargetFloatSettingEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "firstTarget", firstTarget);
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "secondTarget", secondTarget);
}

void CES2TargetFloatSettingEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The base for later value inputs, taken before OnValue can alter value.
    baseValue_ = value;
}

void CES2TargetFloatSettingEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kValueInput, CES2CallbackHandler::Bind(this, &CES2TargetFloatSettingEffect::OnValue)});
}

void CES2TargetFloatSettingEffect::Execute() {
    if (!firstTarget && !secondTarget) return;
    // Must come before the write below, so that an input arriving through OnValue changes the
    // value written in this run.
    Node->DispatchValues();
    if (firstTarget) firstTarget->set_intensity(value);
    else if (secondTarget) secondTarget->set_Weight(value);
    Node->Fire(true);
}

// ---- 128, 129 ----

void CES2TouchButtonFlagEffectBase::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enable", enable);
}

void CES2TouchButtonFlagEffectBase::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // No serialised target: only the node's character (none with index 0).
    CES2ResolveTarget(node, resolvedTarget_, Ref<CharacterAnimBase>());
}

// The member pointer selects which of the character's flags to write, so both button types share
// one body. The flag and the event must belong together, as in the two Execute methods below.
void CES2TouchButtonFlagEffectBase::SetFlag(bool CharacterAnimBase::*flag, GameEventId eventId) {
    if (!resolvedTarget_) return;
    (resolvedTarget_.get()->*flag) = enable;
    // Raised after the flag is written, because listeners read the flags when they rebuild their
    // buttons. The object passed is the effect's own, not the character's. The event goes out even
    // if the flag already had this value.
    EventManager::Raise(eventId, gameObject());
    Node->Fire(true);
}

void CES2TouchButton2FlagEffect::Execute() { SetFlag(&CharacterAnimBase::button2Flag, GameEventId::TouchButton2FlagChanged); }

void CES2TouchButton3FlagEffect::Execute() { SetFlag(&CharacterAnimBase::button3Flag, GameEventId::TouchButton3FlagChanged); }

namespace {
// The variable exists for its initialiser, which registers the classes during static
// initialisation. A new effect in this file has to be added to the list. The shared touch-button
// base is left out, since it has no type number and only its two subclasses serve as nodes.
const bool registered =
    CES2RegisterClasses<CES2InteractInputEffect, CES2InventoryItemEffect, CES2ChildSwitchEffect, CES2TargetPassThroughEffect,
                        CES2ApplyDamageEffect, CES2TargetFloatCurveEffect, CES2HumanoidEventEffect, CES2FoxControllerEffect,
                        CES2MotorSettingEffect, CES2SpiritObjectEffect, CES2DamageEnabledEffect, CES2GirlProbeEffect,
                        CES2TriggerVolumeGizmoEffect, CES2PushVolumeEffect, CES2TargetBoolSettingEffect,
                        CES2FlagZoneResponseEffect, CES2TargetFloatSettingEffect, CES2TouchButton2FlagEffect,
                        CES2TouchButton3FlagEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
