/*
 * Turns accepted entries, stays and exits into settings and commands for the AI, animation or rope
 * components involved. The volumes built on CharacterTrigger run the base handler first, check
 * that they still exist, then look up components on the stored other transform; the rope and
 * scripted-move volumes read the collider itself, and the fox volume looks its characters up by
 * id. A missing component ends the handler quietly. Settings written into an AI or its character
 * are not restored by an exit handler here.
 */
#include "game/triggers/CompanionTriggers.h"

#include <cmath>

#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace game {

namespace {

template <class T>
Ref<T> OtherComponent(const Ref<Transform>& other) {
    return other ? other->GetComponent<T>() : Ref<T>();
}

// A missing character or input provider counts as not AI-driven, so callers need no null check of
// the provider.
bool IsAIDriven(const Ref<CharacterAnimBase>& c) {
    IPlayableCharacter* input = c ? c->get_InputProvider() : nullptr;
    return input != nullptr && input->IsAIControlled();
}

}  // namespace

// ---- tolerances --------------------------------------------------------------------------

void CompanionToleranceTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("toleranceA", toleranceA);
    r.Field("toleranceB", toleranceB);
}

void CompanionToleranceTrigger::ResetDefaults() {
    // The base defaults go first, so that the colour set after them is the one that lasts.
    CharacterTrigger::ResetDefaults();
    gizmoColor = Color(0.65f, 0.3f, 0.1f, 0.4f);
}

void CompanionToleranceTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<CompanionToleranceTrigger> alive(this);
    CharacterTrigger::OnAcceptedEnter(collider);
    // The base handler may end this volume; the handle is tested before members are read again.
    if (!alive) return;
    const Ref<CompanionAI> ai = OtherComponent<CompanionAI>(other);
    const Ref<CharacterAnimBase> c = OtherComponent<CharacterAnimBase>(other);
    if (!ai || !c || !IsAIDriven(c) || !AcceptsOther()) return;
    ai->SetPositionTolerance(toleranceA);
    ai->SetPositionToleranceB(toleranceB);
}

// ---- follow ------------------------------------------------------------------------------

void CompanionFollowTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("speedOverride", speedOverride);
    r.Field("secondarySpeedOverride", secondarySpeedOverride);
    r.Field("forceFollow", forceFollow);
}

void CompanionFollowTrigger::ResetDefaults() {
    CharacterTrigger::ResetDefaults();
    gizmoColor = Color(0.65f, 0.1f, 0.25f, 0.4f);
}

void CompanionFollowTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<CompanionFollowTrigger> alive(this);
    CharacterTrigger::OnAcceptedEnter(collider);
    if (alive) Apply();
}

void CompanionFollowTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    const Ref<CompanionFollowTrigger> alive(this);
    CharacterTrigger::OnAcceptedStay(collider);
    if (alive) Apply();
}

// Shared by entry and stay, so a character turned away on one step, say in the middle of an
// action, is tried again on the next one inside.
void CompanionFollowTrigger::Apply() {
    const Ref<BaseAI> ai = OtherComponent<BaseAI>(other);
    if (!ai || !AcceptsOther()) return;
    const Ref<CharacterAnimBase> c = OtherComponent<CharacterAnimBase>(other);
    if (!c || !IsAIDriven(c) || c->get_StateFlagA() || c->GetBool(CompanionAI::kWaitExitBool)) return;
    if (const Ref<CompanionAI> companion = ai.As<CompanionAI>()) {
        // The flag is up only around the ShouldFollow query, which lets it sway this one answer.
        // It is then set to false whatever it was before. An AI that is no CompanionAI skips this
        // test and goes straight to the action check.
        companion->SetForceFollow(forceFollow);
        const bool follow = companion->ShouldFollow();
        companion->SetForceFollow(false);
        // A companion that should not follow still goes on if its character is in one of these two
        // states.
        if (!follow && !c->IsInStateH7OrH8()) return;
    }
    if (c->IsActionActive() || c->IsAlignActive()) return;
    c->set_SpeedOverride(speedOverride);
    c->set_SecondarySpeedOverride(secondarySpeedOverride);
    ai->StartResponseDelay();
}

// ---- the fox's release -------------------------------------------------------------------

void FoxInteractionReleaseTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.5f, 0.2f, 0.24f, 0.4f);
}

// The fox and the girl are found by id, so it does not matter here which character set the volume
// off. The girl's position is read once, on entry; later movement of hers does not change the
// point passed on.
void FoxInteractionReleaseTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    const Ref<FoxCompanionAI> fox = CharacterLookup::GetCharacterComponent<FoxCompanionAI>(CharacterId::Fox);
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    if (!fox || !girl || fox->get_IsCarried()) return;
    fox->MoveTo(false, girl->transform()->position());
}

void FoxInteractionReleaseTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    const Ref<FoxCompanionAI> fox = CharacterLookup::GetCharacterComponent<FoxCompanionAI>(CharacterId::Fox);
    if (fox && fox->get_IsCarried()) fox->EndCarry();
}

// ---- waypoint network --------------------------------------------------------------------

void AIWaypointTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork);
}

void AIWaypointTrigger::ResetDefaults() {
    CharacterTrigger::ResetDefaults();
    gizmoColor = Color(0.25f, 0.1f, 0.75f, 0.4f);
}

void AIWaypointTrigger::Awake() { CharacterTrigger::Awake(); }

// Neither AI control nor AcceptsOther is asked for, unlike in the tolerance and follow volumes: a
// BaseAI on the other is enough. The network is set before the reset, so the targets are cleared
// with the new one already in place.
void AIWaypointTrigger::OnAcceptedEnter(const Ref<Collider>& collider) {
    const Ref<AIWaypointTrigger> alive(this);
    CharacterTrigger::OnAcceptedEnter(collider);
    if (!alive) return;
    const Ref<BaseAI> ai = OtherComponent<BaseAI>(other);
    if (!ai) return;
    ai->SetWaypointNetwork(waypointNetwork);
    ai->ResetTargets();
}

// ---- rope hand-over ----------------------------------------------------------------------

void RopeInputTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fromRope", fromRope);
    r.Field("toRope", toRope);
    r.Field("upward", upward);
}

void RopeInputTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.5f, 0.0f, 0.25f, 0.4f);
}

void RopeInputTrigger::Awake() {
    TriggerBase::Awake();
    // A rope missing is a level fault that the log would name; the volume then does nothing.
}

void RopeInputTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    const Ref<RopeInputTrigger> alive(this);
    if (!collider) return;
    const Ref<RopeBodyLink> climber = collider->GetComponent<RopeBodyLink>();
    // Only a climber already hanging on a rope goes on, so this volume never puts a free character
    // on toRope.
    if (!climber || !climber->get_AttachedRope() || !climber->HasAnimation()) return;
    const Ref<CharacterAnimBase> animation = climber->GetAnimation();
    IPlayableCharacter* input = animation ? animation->get_InputProvider() : nullptr;
    if (input == nullptr) return;
    const float v = input->GetMoveY();
    // Exactly 0.5 passes. With upward set, 0.7 hands the climber over, while 0.3 and -0.7 do
    // nothing; with upward clear, -0.7 does it.
    if (std::fabs(v) < kInputThreshold) return;
    if (!((v > 0.0f && upward) || (v < 0.0f && !upward))) return;
    // The release acts only on a climber of fromRope; the attach only on one that hangs on none.
    if (fromRope) fromRope->ReleaseClimber(climber);
    // The release may have ended the volume or the climber, so both are tested before toRope is
    // read. If fromRope is unset or is not the climber's rope, the climber still hangs on its own
    // and the attach is skipped.
    if (!alive || !climber) return;
    if (toRope && !climber->get_AttachedRope()) toRope->AttachClimber(climber);
}

// ---- scripted companion move -------------------------------------------------------------

void CompanionScriptedStateTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("scriptTarget", scriptTarget);
    r.Field("watchedObject", watchedObject);
    r.Field("requiredState", requiredState);
}

void CompanionScriptedStateTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    gizmoColor = Color(0.85f, 0.1f, 0.25f, 0.4f);
    const Ref<GameObject> child = GameObject::Create(kTargetName);
    // Parented without keeping its world placement and then set to local zero, the target starts
    // at the volume's own origin and moves along with it.
    child->transform()->SetParent(transform(), false);
    child->transform()->set_localPosition(Vector3::zero);
    scriptTarget = child->transform();
}

void CompanionScriptedStateTrigger::OnAcceptedStay(const Ref<Collider>& collider) {
    if (!collider) return;
    const Ref<CompanionAI> ai = collider->GetComponent<CompanionAI>();
    if (!ai) return;
    int state = 0;
    // The result of ReadWatchedState matters as well as the number: for an object that answers no
    // state, state may still be 0, which would otherwise match a requiredState of 0.
    if (ai->get_IsActive() && watchedObject && ReadWatchedState(watchedObject, state) && state == requiredState) {
        // The target is stored before the move begins, so the move starts with this volume's
        // target. Both calls repeat on each step inside while the condition holds.
        ai->SetScriptedStateTarget(scriptTarget);
        ai->EnterScriptedMove();
    } else if (ai->IsInScriptedMove()) {
        // An inactive companion or an unset watched object also ends up here, so a running
        // scripted move ends in those cases too, not just when the state differs.
        ai->EnterScriptedState();
    }
}

}  // namespace game
