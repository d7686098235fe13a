/*
 * Passes trigger events on to the game's managers, its stored variables, the prompt interface or
 * the entering object's health. Each handler looks up its target when the event arrives instead of
 * keeping a reference, and a missing one ends the work early or is skipped. Only the insight
 * volume carries state from enter to exit, to know whether it has a prompt to close.
 */
#include "game/triggers/GameStateTriggers.h"

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/core/SetupFault.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "kits/audio/AudioController.h"

namespace game {

// ---- GameStateAdvanceTrigger ----

void GameStateAdvanceTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>()) manager->TryBeginExitFromPlaying();
    else SetupFault::Report(*this, "no game manager to advance");
}

// ---- GameVariableTrigger ----

void GameVariableTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("variableName", variableName);
}

void GameVariableTrigger::ApplyProgress(float progress) {
    if (variableName.empty()) {
        SetupFault::Report(*this, "GameVariableTrigger without a variable name");
        return;
    }
    GameStateVariables* variables = GameRoot::Find<GameStateVariables>();
    if (!variables) {
        DebugLog::Log("GameVariableTrigger " + gameObject()->name() + ": no game-state variables");
        return;
    }
    // The progress is stored exactly as received, without clamping, and each call overwrites the
    // previous value.
    variables->SetFloat(variableName, false, progress);
}

// ---- InsightUnlockTrigger ----

void InsightUnlockTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("insightId", insightId);
    r.Field("promptFlag", promptFlag);
}

void InsightUnlockTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    // While the prompt is up, further objects entering do not unlock or show it again.
    if (!other || shown) return;
    if (insightId.empty()) {
        SetupFault::Report(*this, "InsightUnlockTrigger without an insight id");
        return;
    }
    const Ref<SaveGameManager> saves = GameRoot::Find<SaveGameManager>();
    // A false result ends here with shown still false, so there is no prompt or sound and the
    // later exit closes nothing.
    if (!saves || !saves->UnlockInsight(insightId, false, false)) return;
    // This test follows the unlock on purpose of order: in this debug mode the insight is still
    // unlocked, but silently.
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>(); manager && manager->IsDebugModeOne()) return;
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowPrompt(insightId, promptFlag);
    // Set even when no interface was found; the exit then simply clears it.
    shown = true;
    kits::audio::AudioController::PlayById(kUnlockSound);
}

void InsightUnlockTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    // Without this test, leaving would close a prompt that this volume had not opened.
    if (!other || !shown) return;
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ClosePrompt();
    shown = false;
}

// ---- DamageOverTimeTrigger ----

void DamageOverTimeTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("damagePerSecond", damagePerSecond);
    r.Field("damageOnEnter", damageOnEnter);
}

void DamageOverTimeTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!other) return;
    const Ref<Health> health = other->GetComponent<Health>();
    if (!health) return;
    auto record = std::make_shared<DamageInfo>(kRecordName);
    record->Type = kDamageType;
    // The record and the call below carry the same one-off amount.
    record->set_Amount(damageOnEnter);
    health->TakeDamage(gameObject(), record, damageOnEnter);
}

void DamageOverTimeTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    if (!other) return;
    const Ref<Health> health = other->GetComponent<Health>();
    if (!health) return;
    // A new record every step: the receiver takes one record at most once a frame.
    auto record = std::make_shared<DamageInfo>(kRecordName);
    record->Type = kDamageType;
    // The record holds the rate per second, while the call below passes only this step's share.
    record->SecondValue = damagePerSecond;
    // Scaling by the fixed step keeps the rate independent of the step length: 10 per second at a
    // step of 0.02 is 0.2 a step, or 10 over fifty steps if each is taken.
    health->TakeDamage(gameObject(), record, damagePerSecond * Time::fixedDeltaTime());
}

}  // namespace game
