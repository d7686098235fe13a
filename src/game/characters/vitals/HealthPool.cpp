/*
 * Runs the shared health as a small state machine stepped from Update. Character hits and the
 * pool's own regeneration both enter through HealthPool::ApplyDamage, which tells them apart by
 * the record's type. Damage only lowers the value and notes the frame; the death decision waits
 * for the alive state's next check, which compares that frame with the last hit stored on each
 * character. Handles to the pool are taken before calls that may destroy it and tested again
 * afterwards.
 */
#include "game/characters/vitals/HealthPool.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/gui/GUI.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterDeathRelay.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Health.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"

namespace game {

namespace {

// Every record of this type heals, whoever sends it, so a harmful record needs another type.
constexpr int kRegenerationType = 1;

// One character's part in a death check: whether it took a hit in the frame of the pool's last
// damage, and with what.
struct Candidate {
    Ref<GameObject> character;
    Ref<CharacterDeathRelay> relay;
    HealthHit hit;
    bool wasHit = false;
};

// Leaves relay empty; CheckDeath fills it once somebody is known to have been hit. Without a
// character or a Health component, wasHit stays false.
Candidate ReadCandidate(int id, int damageFrame) {
    Candidate c;
    c.character = CharacterLookup::GetCharacterObject(id);
    const Ref<Health> health = c.character ? c.character->GetComponent<Health>() : Ref<Health>();
    if (!health) return c;
    c.hit = health->GetLastDamage();
    // Frame 0 means no hit yet, and the pool's damage frame also starts at 0, so without the first
    // test two unset frames would match. The record is tested because CheckDeath dereferences it.
    c.wasHit = c.hit.frame != 0 && c.hit.damage && c.hit.frame == damageFrame;
    return c;
}

}  // namespace

// ---- states ---------------------------------------------------------------------------------

HealthPoolState AliveState::NextState(HealthPool& owner) {
    // Death is decided first, on the value the hits left. The timer is ticked after Regenerate, so
    // healing starts one update after the delay has run out.
    if (owner.CheckDeath()) return HealthPoolState::Dying;
    owner.Regenerate();
    owner.TickTimers();
    return HealthPoolState::Alive;
}

void DeadState::Enter() {
    // The restart may destroy the pool, which owns the machine and this state with it. The handle
    // lives on the stack, so it can still be tested afterwards.
    const Ref<HealthPool> pool(&owner_);
    if (GameRoot::get_HasInstance())
        if (const Ref<SaveGameManager> saves = GameRoot::Find<SaveGameManager>()) saves->RestartFromCheckpoint();
    if (!pool) return;
    EventManager::Raise(GameEventId::CharacterDied);
}

void HealthStateMachine::Update() {
    const Ref<HealthPool> pool(&owner_);
    EnumStateMachine::Update();
    // A state's hook (the restart) may have taken the pool with it.
    if (!pool) return;
    auto* state = dynamic_cast<HealthStateBase*>(FindState(get_Current()));
    if (state == nullptr) return;
    const HealthPoolState next = state->NextState(owner_);
    // NextState can run the death check, whose relays may destroy the pool, so the handle is
    // tested before the machine is read again.
    if (pool && next != get_Current()) RequestState(next);
}

// ---- the pool -------------------------------------------------------------------------------

void HealthPool::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("value", value);
    r.Field("regenRate", regenRate);
    r.Field("barBackground", barBackground);
    r.Field("barFill", barFill);
    r.Field("regenDelay", regenDelay);
    r.Field("enabled", changesEnabled);
    r.Method("Reset", &HealthPool::Reset);
}

void HealthPool::Awake() {
    keepFullSwitch = std::make_unique<ConsoleVariable>(kKeepFullSwitch, 0);
    barSwitch = std::make_unique<ConsoleVariable>(kBarSwitch, 0);
    stateMachine = std::make_unique<HealthStateMachine>(*this);
    stateMachine->AddState(HealthPoolState::Alive, std::make_unique<AliveState>());
    stateMachine->AddState(HealthPoolState::Dying, std::make_unique<DyingState>());
    stateMachine->AddState(HealthPoolState::Dead, std::make_unique<DeadState>(*this));
    stateMachine->RequestState(HealthPoolState::Alive);
    // Filled in while still mutable, then kept as a pointer to const and reused for every healing
    // step. SecondValue copies regenRate as it is now; a later change alters the healing but not
    // this record.
    auto regeneration = std::make_shared<DamageInfo>(kRegenerationName);
    regeneration->Type = kRegenerationType;
    regeneration->SecondValue = regenRate;
    regenDamage = std::move(regeneration);
}

void HealthPool::Update() {
    if (stateMachine) stateMachine->Update();
}

HealthPoolState HealthPool::get_State() const {
    // Before Awake has built the machine the pool counts as alive, so ApplyDamage does not refuse
    // hits on that ground.
    return stateMachine ? stateMachine->get_Current() : HealthPoolState::Alive;
}

bool HealthPool::KeepFull() const {
    // A cheat: development builds only.
    return Debug::isDebugBuild() && keepFullSwitch && keepFullSwitch->get_IntValue() > 0;
}

void HealthPool::ApplyDamage(const std::shared_ptr<const DamageInfo>& damage, float amount) {
    // Regeneration passes the same gate, so a pool that is switched off does not heal. A refused
    // hit leaves the damage frame and the delay as they were.
    if (KeepFull() || !changesEnabled || !damage || Mathf::Approximately(amount, 0.0f) || get_State() != HealthPoolState::Alive)
        return;
    if (damage->Type == kRegenerationType) {
        // Returns before the timer and the frame are touched: healing neither restarts its own
        // delay nor counts as damage in the death check.
        value = std::clamp(value + amount, 0.0f, kFull);
        return;
    }
    regenDelayTimer.Start();
    // Clamping makes an overlarge hit end at exactly 0: 30 minus 45 is stored as 0.
    value = std::clamp(value - amount, 0.0f, kFull);
    // PlayerHealth calls this in the same frame in which it stamps its own hit, so the two numbers
    // agree. Hits on both characters in one frame make both of them candidates.
    lastDamageFrame = Time::frameCount();
}

void HealthPool::Reset() {
    // The value is full at once, but the state only changes by request; until it does, ApplyDamage
    // keeps refusing.
    value = kFull;
    if (stateMachine && stateMachine->get_Count() > 0) stateMachine->RequestState(HealthPoolState::Alive);
}

void HealthPool::Regenerate() {
    // Negating the comparison makes a NaN value return here too, as a full pool does.
    if (regenDelayTimer.IsRunning() || !(kFull - value > std::numeric_limits<float>::min())) return;
    // At a rate of 2, a frame of 0.02 seconds adds 0.04, and the way from 50 to 100 takes 25
    // seconds.
    ApplyDamage(regenDamage, Time::deltaTime() * regenRate);
}

void HealthPool::TickTimers() {
    // Regenerate waits for the timer to stop running, and this is where a finished delay is
    // stopped.
    if (regenDelayTimer.IsRunning() && regenDelayTimer.HasElapsed(regenDelay)) regenDelayTimer.Stop();
}

// More than a query: a true answer has already blocked input and called the relays. The value
// stays at 0, so a second call before the state changes would do it all again; the alive state
// avoids that by moving to dying.
bool HealthPool::CheckDeath() {
    if (value > 0.0f) return false;
    Candidate girl = ReadCandidate(CharacterId::Girl, lastDamageFrame);
    Candidate fox = ReadCandidate(CharacterId::Fox, lastDamageFrame);
    const int hitCount = (girl.wasHit ? 1 : 0) + (fox.wasHit ? 1 : 0);
    // Nobody was hit when the value ran out: no death; the value stays until regeneration.
    if (hitCount == 0) return false;

    InputWrapper::SetInputBlocked(true);
    girl.relay = CharacterLookup::GetCharacterComponent<CharacterDeathRelay>(CharacterId::Girl);
    fox.relay = CharacterLookup::GetCharacterComponent<CharacterDeathRelay>(CharacterId::Fox);
    bool girlDies = girl.wasHit, foxDies = fox.wasHit;
    if (girl.wasHit && fox.wasHit) {
        // Who dies of a hit both took: a free girl struck down dies; the fox dies unless the girl
        // is struck down while it is not (a harmless hit, no relay or an overridden motor).
        const bool girlStruck = girl.hit.damage->FlagB && girl.relay && !girl.relay->IsMotorOverridden();
        const bool foxSpared = !fox.hit.damage->FlagB || !fox.relay || fox.relay->IsMotorOverridden();
        // Struck and not spared: both die. Struck and spared: only the girl. Not struck and not
        // spared: only the fox. Not struck but spared: both again. So at least one of them dies in
        // each case.
        girlDies = girlStruck || foxSpared;
        foxDies = !(girlStruck && foxSpared);
    }

    // Each relay's handlers may destroy anything; a gone relay's part is skipped.
    if (girlDies && foxDies) {
        if (girl.relay && fox.relay) {
            girl.relay->DieTogether(girl.hit.source, fox.character, girl.hit.damage);
            if (fox.relay) fox.relay->DieTogether(fox.hit.source, girl.character, fox.hit.damage);
            EventManager::Raise(GameEventId::EnduranceLow);
        }
    } else {
        // Exactly one of the two flags is true here, so whoever is not the victim is the partner,
        // hit or not.
        Candidate& victim = girlDies ? girl : fox;
        Candidate& partner = girlDies ? fox : girl;
        if (victim.relay) victim.relay->Kill(victim.hit.source, victim.hit.damage);
        if (partner.relay) partner.relay->OtherCharacterReacts(victim.character, victim.character, victim.hit.damage);
    }
    // The pool moves on to dying even if no relay was there to act.
    return true;
}

void HealthPool::DrawBar(float x, float y, float width, float height) const {
    if (!barSwitch || barSwitch->get_IntValue() < 1) return;
    DrawVitalsBar(barBackground, barFill, value / kFull, x, y, width, height);
}

void DrawVitalsBar(const Ref<Texture>& background, const Ref<Texture>& fill, float ratio, float x, float y,
                   float width, float height) {
    if (!background || !fill) return;
    GUI::DrawTexture(Rect(x, y, width, height), background);
    // The clamp keeps the fill inside its frame. With a width of 104 and a ratio of 0.5, it is 50
    // wide and starts 2 in from the left.
    GUI::DrawTexture(Rect(x + 2.0f, y + 2.0f, Mathf::Clamp01(ratio) * (width - 4.0f), height - 4.0f), fill);
}

}  // namespace game
