/*
 * Runs the cinematic nodes of the graph: Execute does a node's work and Node->Fire(true) completes
 * it. The hook and timeline effects make one call on a referenced object and complete without
 * waiting for it. The anchor hold is the one that spans updates: Execute switches the characters'
 * systems off, OnUpdate keeps placing them until the timer runs out, and the release must come
 * from OnUpdate, Abort or OnTeardown. The reset effect shares no state with the hold; it puts both
 * characters back to play whatever switched them off.
 */
#include "game/ces/effects/CES2CinematicEffects.h"

#include <cmath>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ces/CES2References.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/VelocityTracker.h"
#include "game/level/LookAtController.h"

namespace game {

namespace {

void CollectTimeline(CES2Object* node, std::vector<CES2TargetRef>& list, Ref<CinematicTimelineObject>& timeline) {
    // The key is the same string as the field name in ReflectTimeline, and the seek, play and stop
    // effects all go through this pair, so a rename has to change both.
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "timeline", timeline);
}

void ReflectTimeline(Reflector& r, Ref<CinematicTimelineObject>& timeline) { r.Field("timeline", timeline); }

}  // namespace

// ---- 10 ----

void CES2CameraHookEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("cameraHook", cameraHook);
}

void CES2CameraHookEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "cameraHook", cameraHook);
}

void CES2CameraHookEffect::Execute() {
    // With no hook set this returns before Fire, so the node is not completed from here. The
    // timeline effects treat an unset timeline the same way.
    if (!cameraHook) return;
    cameraHook->Activate();
    Node->Fire(true);
}

// ---- 63 ----

void CES2TimelineSeekEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    ReflectTimeline(r, timeline);
    r.Field("entryName", entryName);
}

void CES2TimelineSeekEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CollectTimeline(node, list, timeline);
}

void CES2TimelineSeekEffect::Execute() {
    if (!timeline) return;
    timeline->TriggerTrack(entryName);
    Node->Fire(true);
}

// ---- 74 ----

void CES2PlayTimelineEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    ReflectTimeline(r, timeline);
}

void CES2PlayTimelineEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CollectTimeline(node, list, timeline);
}

void CES2PlayTimelineEffect::Execute() {
    if (!timeline) return;
    timeline->Play();
    Node->Fire(true);
}

// ---- 103 ----

void CES2StopTimelineEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    ReflectTimeline(r, timeline);
}

void CES2StopTimelineEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CollectTimeline(node, list, timeline);
}

void CES2StopTimelineEffect::Execute() {
    if (!timeline) return;
    timeline->Stop();
    Node->Fire(true);
}

// ---- 85 ----

void CES2HoldCharactersAtAnchorEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("anchor", anchor);
    r.Field("includeGirl", includeGirl);
    r.Field("includeFox", includeFox);
    r.Field("others", others);
    r.Field("duration", duration);
    r.Field("disableLookAt", disableLookAt);
    r.Field("disableMotor", disableMotor);
    r.Field("suspendAI", suspendAI);
}

void CES2HoldCharactersAtAnchorEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "anchor", anchor);
    // Visits only the entries the vector already has and never grows it. With two entries the keys
    // are others0 and others1, so reordering the list changes which key an entry answers to.
    for (size_t i = 0; i < others.size(); ++i) {
        const std::string key = kOthersKeyPrefix + std::to_string(i);
        CES2CollectComponent(node, list, CES2NodeKind::Effect, key.c_str(), others[i]);
    }
}

void CES2HoldCharactersAtAnchorEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The slots are looked up here and kept, not searched for at each placement. A character
    // absent from the level at this point leaves its Ref unset, and HeldSet then passes over it.
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl))
        girlSlots_ = girl->GetComponent<AttachmentSlots>();
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox))
        foxSlots_ = fox->GetComponent<AttachmentSlots>();
    timer_ = GameTimer();
}

// Built afresh on each call from the current flags and Refs. The hold and its release each call
// it, so changing includeGirl, includeFox or others in between would release a different set from
// the one held. Duplicates are kept; placing a character twice gives the same position.
std::vector<Ref<AttachmentSlots>> CES2HoldCharactersAtAnchorEffect::HeldSet() const {
    std::vector<Ref<AttachmentSlots>> set;
    if (includeGirl && girlSlots_) set.push_back(girlSlots_);
    if (includeFox && foxSlots_) set.push_back(foxSlots_);
    for (const Ref<AttachmentSlots>& other : others)
        if (other) set.push_back(other);
    return set;
}

// Moves the character's root so that its slot, not the root, lands on the anchor. With the
// character at (2, 0, 0), the slot at (2, 1, 0) and the anchor at (5, 3, 0), the offset is (0, 1,
// 0) and the character goes to (5, 2, 0). Rotation is left alone. The anchor is not tested here;
// PlaceAll does that first.
void CES2HoldCharactersAtAnchorEffect::Place(const Ref<AttachmentSlots>& slots) {
    if (!slots) return;
    const Ref<Transform> slot = slots->GetSlot(kAnchorSlot);
    if (!slot) return;
    const Ref<Transform> character = slots->transform();
    const Vector3 offset = slot->position() - character->position();
    character->set_position(anchor->position() - offset);
}

void CES2HoldCharactersAtAnchorEffect::PlaceAll() {
    if (!anchor) {
        Debug::Log("Hold characters at anchor " + Node->DescribeForErrors() + ": no anchor");
        return;
    }
    for (const Ref<AttachmentSlots>& slots : HeldSet()) Place(slots);
}

// One routine for both directions, so each switch made on hold has its opposite on release. The
// three disable flags are read both times and must not change during a hold.
void CES2HoldCharactersAtAnchorEffect::SetHeld(const Ref<AttachmentSlots>& slots, bool hold) {
    if (!slots) return;
    const Ref<GameObject> character = slots->gameObject();
    if (disableLookAt)
        if (const Ref<LookAtController> look = character->GetComponent<LookAtController>()) {
            look->set_Enabled(!hold);
            look->SetLookActive(!hold);
        }
    if (disableMotor && character)
        if (const Ref<CharacterMotor> motor = character->GetComponent<CharacterMotor>()) {
            motor->SetActiveMode(hold);
            motor->set_GravityActive(!hold);
        }
    // From here on only the AI and player control are handled, so without suspendAI a release
    // reassigns no player.
    if (!suspendAI || !character) return;
    const Ref<CompanionAI> ai = character->GetComponent<CompanionAI>();
    if (!ai) return;
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    if (hold) {
        ai->Suspend(false, true);
        if (controller) controller->OnControlReleased(1);
        if (controller) controller->CancelInteraction();
        return;
    }
    ai->ResumeDefaultState();
    // The AI was not driving it when the hold began: the player had it, and gets it back.
    if (!controller || !ai || ai->get_SuspendedB()) return;
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    CharacterLookup::AssignPlayers(girl.SameHandle(character) ? CharacterId::Girl : CharacterId::Fox);
    if (controller) controller->ResetInteractionInput();
}

void CES2HoldCharactersAtAnchorEffect::SetHeldAll(bool hold) {
    // Set for both directions so that OnTeardown can tell whether a release is still owed.
    holding_ = hold;
    for (const Ref<AttachmentSlots>& slots : HeldSet()) SetHeld(slots, hold);
}

void CES2HoldCharactersAtAnchorEffect::Execute() {
    SetHeldAll(true);
    // A timed hold gets its first placement from OnUpdate. A duration of zero or less places once
    // and completes at once, leaving holding_ true and the characters held.
    if (duration > 0.0f) {
        timer_.Start();
        return;
    }
    PlaceAll();
    Node->Fire(true);
}

void CES2HoldCharactersAtAnchorEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // Placed before the time check, so a moving anchor is followed up to and including the last
    // update.
    PlaceAll();
    if (!timer_.HasElapsed(duration)) return;
    timer_.Stop();
    // Released before Fire, so whatever the completion starts finds the characters already given
    // back.
    SetHeldAll(false);
    Node->Fire(true);
}

void CES2HoldCharactersAtAnchorEffect::Abort() {
    SetHeldAll(false);
    timer_.Stop();
    Node->Fire(true);
}

// Releases only what this run holds: a graph torn down before (or long after) a hold hands
// nobody's control around.
void CES2HoldCharactersAtAnchorEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    // A hold with duration 0 has completed but still has holding_ set, so this is where it ends
    // unless Abort came first.
    if (holding_) SetHeldAll(false);
    timer_.Stop();
}

bool CES2HoldCharactersAtAnchorEffect::IsRunning() const {
    // An infinite duration does not count as running, although the characters stay held.
    return Node && Node->get_Fired() && !Node->IsCompletedOrDelaying() && duration > 0.0f && !std::isinf(duration);
}

float CES2HoldCharactersAtAnchorEffect::GetProgress() const { return timer_.Ratio(duration); }

// ---- 93 ----

void CES2ImmediateFireEffect::Execute() { Node->Fire(true); }

// ---- 102 ----

void CES2ResetCharactersEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("spawnPoint", spawnPoint);
}

void CES2ResetCharactersEffect::Execute() {
    // A missing character only logs a warning; the other is still reset and the node still
    // completes.
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl)) ResetCharacter(girl);
    else Debug::LogWarning(kNoGirlWarning);
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox)) ResetCharacter(fox);
    else Debug::LogWarning(kNoFoxWarning);
    Node->Fire(true);
}

void CES2ResetCharactersEffect::ResetCharacter(const Ref<GameObject>& character) {
    if (const Ref<LookAtController> look = character->GetComponent<LookAtController>()) {
        look->set_Enabled(true);
        look->SetLookActive(true);
    }
    if (const Ref<CharacterMotor> motor = character->GetComponent<CharacterMotor>()) {
        motor->SetActiveMode(false);
        motor->set_GravityActive(true);
    }
    const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>();
    if (const Ref<CompanionAI> ai = character->GetComponent<CompanionAI>()) {
        ai->ResumeDefaultState();
        // The Refs are tested again after each call in case the call before took the component
        // away.
        if (ai) ai->ResetTargets();
        if (ai) ai->StoreReferencePosition();
        if (controller && ai && ai->get_SuspendedB()) {
            controller->OnControlReleased(0);
            if (controller) controller->ResetInteractionInput();
        }
    }
    if (controller) controller->SetBool(CharacterAnimBase::kActionExitParameter, true);
    // Without a spawn point the character keeps its place and its speeds; the steps above have
    // already applied.
    if (!spawnPoint || !character) return;
    // Both characters get this same point: a spawn height of 2 stands each at 2.1.
    character->transform()->set_position(spawnPoint->position() + Vector3(0.0f, kStandHeight, 0.0f));
    if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Sample();
    if (!controller) return;
    controller->SetVerticalSpeed(0.0f);
    controller->SetHorizontalSpeed(0.0f);
    // The cached heights have to be taken after the move, or they would still describe the old
    // place.
    controller->CachePositionY2();
    controller->InvalidateJumpStart();
    controller->CachePositionY();
}

}  // namespace game

namespace game {
namespace {
// Registration happens as a side effect of initialising this constant at start-up. A new effect
// class in this family has to be added to the list to be registered here.
const bool registered =
    CES2RegisterClasses<CES2CameraHookEffect, CES2TimelineSeekEffect, CES2PlayTimelineEffect, CES2StopTimelineEffect,
                        CES2HoldCharactersAtAnchorEffect, CES2ImmediateFireEffect, CES2ResetCharactersEffect>(CES2Family::Effect);
}  // namespace
}  // namespace game
