/*
 * Keeps one endurance value in a shared pool and shows it through a component on each character. A
 * drain passes from Endurance to the pool, which lowers the value and only marks itself exhausted;
 * the pool's next Update does the respawn, and the Update after that refills it. The flags set
 * between updates are how Drain speaks to Update. Each Endurance copies the pool's value in its
 * own Update, and Classify turns a change of state into events.
 */
#include "game/characters/vitals/Endurance.h"

#include <algorithm>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/WindGrabBehavior.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/fx/FrostEffect.h"
#include "game/state/SaveGameManager.h"

namespace game {

namespace {

const char* StateName(EnduranceState s) {
    switch (s) {
        case EnduranceState::Normal: return "Normal";
        case EnduranceState::Low: return "Low";
        case EnduranceState::Critical: return "Critical";
    }
    // Reached by a number outside the enum, which is possible because the event arguments carry
    // the state as a plain int.
    return "?";
}

}  // namespace

// ---- the pool -------------------------------------------------------------------------------

void EndurancePool::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("respawnReason", respawnReason);
    r.Field("maximum", maximum);
    r.Field("frostCurve", frostCurve);
    r.Field("barBackground", barBackground);
    r.Field("barFill", barFill);
    r.Field("value", value);
    r.Field("regenDelay", regenDelay);
    r.Field("regenRate", regenRate);
    r.Field("drainDisabled", drainDisabled);
    r.Field("drainHeld", drainHeld);
    r.Method("Refill", &EndurancePool::Refill);
    r.Method("MarkExhausted", &EndurancePool::MarkExhausted);
}

void EndurancePool::Awake() {
    // A pool that is not accepted as the instance gets no console variable, which is why KeepFull
    // tests the pointer.
    if (!RegisterInstance(Ref<EndurancePool>(this), Ref<EndurancePool>(this))) return;
    keepFullSwitch = std::make_unique<ConsoleVariable>(kKeepFullSwitch, 0);
}

// Replaces whatever value was set on the component, so the pool starts full at its configured
// maximum.
void EndurancePool::Start() { value = static_cast<float>(maximum); }

bool EndurancePool::KeepFull() const {
    // A cheat: development builds only.
    return Debug::isDebugBuild() && keepFullSwitch && keepFullSwitch->get_IntValue() >= 1;
}

void EndurancePool::Set(float v) { value = std::clamp(v, 0.0f, static_cast<float>(maximum)); }

void EndurancePool::Add(float amount) { value = std::min(value + amount, static_cast<float>(maximum)); }

float EndurancePool::Drain(float amount) {
    // Unlike a held drain, a disabled one leaves no mark, so the pool goes on regenerating.
    if (amount == 0.0f || drainDisabled) return value;
    if (drainHeld) {
        // Update skips regeneration when it sees this mark. It is set only when a drain is
        // actually asked for: a hold alone does not stop the pool from regenerating.
        drainBlockedThisFrame = true;
        return value;
    }
    // An empty pool refuses negative drains too, so a gain made this way cannot lift it out of
    // exhaustion before the respawn.
    if (value <= 0.0f) return 0.0f;
    // A negative drain gives endurance back, never past the maximum.
    value = std::min(value - amount, static_cast<float>(maximum));
    // Only a real drain makes the regeneration wait afresh.
    if (amount > 0.0f) regenDelayTimer.Stop();
    // The value may fall below zero, as 3 drained by 5 gives -2, so the test cannot be for exactly
    // zero. The respawn is left to Update, and the caller does not have the characters moved in
    // the middle of its call.
    if (value <= 0.0f) {
        if (const Ref<FrostEffect> frost = Object::FindObjectOfType<FrostEffect>()) frost->SetSuppressed(false);
        exhausted = true;
    }
    return value;
}

void EndurancePool::Update() {
    if (!IsRegisteredInstance()) return;
    // The cheat returns before everything else, so an exhausted pool does not respawn anyone while
    // it is on.
    if (KeepFull()) {
        value = static_cast<float>(maximum);
        return;
    }
    // Set by Respawn during an earlier update. It is handled before the regeneration below, which
    // then finds the pool full.
    if (refillPending) {
        value = static_cast<float>(maximum);
        refillPending = false;
    }
    if (!exhausted) {
        if (value < static_cast<float>(maximum) && !drainBlockedThisFrame) {
            // A real drain stops the timer and the next update starts it again, so steady draining
            // keeps putting the regeneration off. With the default delay and rate of 2, nothing
            // comes back until more than 2 seconds have passed; then a frame of 0.5 seconds adds
            // 1.
            if (!regenDelayTimer.IsRunning()) regenDelayTimer.Start();
            // A timer that still does not run (paused) lets the regeneration go at once.
            if (!regenDelayTimer.IsRunning() || regenDelayTimer.get_Elapsed() > regenDelay) Add(Time::deltaTime() * regenRate);
        }
        DriveFrost();
        // Cleared after the test above has used it, so a blocked drain costs one update of
        // regeneration and must be asked for again to cost another.
        drainBlockedThisFrame = false;
        return;
    }
    Respawn();
}

void EndurancePool::DriveFrost() {
    // The comparison with the maximum also keeps a pool of 0 out of 0 away from the division
    // below.
    if (respawnReason != 1 || frostCurve.length() == 0 || value == static_cast<float>(maximum)) return;
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    const Ref<GameObject> avatar = avatars != nullptr ? avatars->GetMainAvatarObject() : Ref<GameObject>();
    if (!avatar) return;
    // The curve is read at the share that is lost, not the share that is left: 25 of 100 evaluates
    // it at 0.75.
    if (const Ref<FrostEffect> frost = avatar->GetComponentInChildren<FrostEffect>())
        frost->SetAmount(frostCurve.Evaluate(1.0f - value / static_cast<float>(maximum)));
}

void EndurancePool::Respawn() {
    // Placing the characters and raising the event both run other code that may destroy this pool.
    // The reference tells whether the members may still be touched afterwards.
    const Ref<EndurancePool> self(this);
    // With no game root or save manager nobody is moved, but the event is still raised and the
    // pool still refills.
    if (GameRoot::get_HasInstance())
        if (const Ref<SaveGameManager> saves = GameRoot::Find<SaveGameManager>())
            saves->PlaceCharactersAtCheckpoint(kRespawnSelector, respawnReason, true, false);
    if (!self) return;
    EventManager::Raise(GameEventId::CharacterDied, gameObject());
    if (!self) return;
    // Both flags change only after the event, so a handler that marks the pool exhausted again
    // does not cause a second respawn.
    refillPending = true;
    exhausted = false;
}

void EndurancePool::DrawBar(float x, float y, float width, float height) const {
    DrawVitalsBar(barBackground, barFill, maximum == 0 ? 0.0f : value / static_cast<float>(maximum), x, y, width, height);
}

// ---- a character's endurance ----------------------------------------------------------------

void Endurance::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maximum", maximum);
    r.Field("current", current);
    r.Field("addMultiplier", addMultiplier);
    r.Field("normalAbove", normalAbove);
    r.Field("lowAbove", lowAbove);
    r.Field("barBackground", barBackground);
    r.Field("barFill", barFill);
    // Level content reaches these by name.
    r.Method("Drain", &Endurance::Drain);
    r.Method("Add", &Endurance::Add);
    r.Method("Set", &Endurance::Set);
    r.Method("SetRatio", &Endurance::SetRatio);
    r.Method("ResetToMax", &Endurance::ResetToMax);
}

void Endurance::Awake() {
    current = static_cast<float>(maximum);
    StateChanged += EnduranceEventHandler::Bind(this, &Endurance::OnOwnStateChanged);
    // The wind grab holds the drain while it lasts.
    ConnectWindGrab();
}

// Called from Awake and again from Start. The test of windGrab_ keeps the second call from
// subscribing twice, which would deliver each event twice.
void Endurance::ConnectWindGrab() {
    if (windGrab_) return;
    windGrab_ = GetComponent<WindGrabBehavior>();
    if (windGrab_) windGrab_->Grabbed += WindGrabBehaviorHandler::Bind(this, &Endurance::OnWindGrabEvent);
}

void Endurance::OnWindGrabEvent(WindGrabBehavior* /*sender*/, BehaviorFlagEventArgs* args) {
    if (args != nullptr) OnWindGrab(args->Active);
}

void Endurance::OnDestroy() {
    // Removal has to name the same object and method as the subscription in ConnectWindGrab.
    if (windGrab_) windGrab_->Grabbed -= WindGrabBehaviorHandler::Bind(this, &Endurance::OnWindGrabEvent);
    windGrab_ = nullptr;
}

void Endurance::OnOwnStateChanged(Endurance* /*sender*/, EnduranceEventArgs* args) {
    DebugLog::Log(name() + " endurance: " + StateName(static_cast<EnduranceState>(args->state)));
}

void Endurance::Update() {
    // The copy is overwritten on every update, so what Set, SetRatio or ResetToMax put there lasts
    // only until the next one. Lasting changes go through Drain and Add, which reach the pool.
    current = EndurancePool::get_Instance()->Value();
    Classify(true);
}

// Both limits belong to the lower state: with the defaults, exactly 5.0 is Low and exactly 1.5 is
// Critical. The order of the tests relies on normalAbove not being below lowAbove.
EnduranceState Endurance::GetState() const {
    if (current > normalAbove) return EnduranceState::Normal;
    if (current > lowAbove) return EnduranceState::Low;
    return EnduranceState::Critical;
}

void Endurance::Classify(bool withEvents) {
    const EnduranceState next = GetState();
    if (next == state) return;
    // Stored before the events go out, so a handler that causes another classification of the same
    // value finds no change. It is stored without events too: after Set(1) a pool that also stands
    // at 1 raises nothing at the next update.
    state = next;
    if (!withEvents) return;
    const Ref<Endurance> self(this);
    // Lives on the stack for this one call, so handlers must not keep the pointer.
    EnduranceEventArgs args(static_cast<int>(next));
    if (StateChanged) StateChanged(this, &args);
    if (!self) return;
    // The state is used as the index, so kStateEvents has to follow the order of the enum. The
    // test before it covers a StateChanged handler that destroyed this component.
    EventManager::Raise(kStateEvents[static_cast<int>(next)], gameObject());
}

void Endurance::Set(float v) {
    current = std::clamp(v, 0.0f, static_cast<float>(maximum));
    Classify(false);
}

// A maximum below 1 reads as full here, whereas DrawBar draws an empty bar for a maximum of 0.
float Endurance::GetRatio() const { return maximum < 1 ? 1.0f : current / static_cast<float>(maximum); }

void Endurance::SetRatio(float ratio) { current = Mathf::Clamp01(ratio) * static_cast<float>(maximum); }

void Endurance::Drain(float amount) {
    // Asked before get_Instance, so that draining or adding does not bring a pool into being.
    if (!EndurancePool::get_HasInstance()) return;
    EndurancePool* pool = EndurancePool::get_Instance().get();
    if (pool == nullptr || pool->Value() <= 0.0f) return;
    const int frame = Time::frameCount();
    // The first drain of a frame wins: 3 followed by 5 lowers the pool by 3. The frame is
    // remembered per component, so the girl and the fox can each drain once in the same frame.
    if (lastDrainFrame == frame) return;
    lastDrainFrame = frame;
    pool->Drain(amount);
}

void Endurance::Add(float amount) {
    if (!EndurancePool::get_HasInstance()) return;
    // The multiplier belongs to this character, and gains have no limit per frame.
    if (EndurancePool* pool = EndurancePool::get_Instance().get()) pool->Add(addMultiplier * amount);
}

void Endurance::DrawBar(float x, float y, float width, float height) const {
    DrawVitalsBar(barBackground, barFill, maximum == 0 ? 0.0f : current / static_cast<float>(maximum), x, y, width, height);
}

// These four act on the shared pool, so a hold or a disabled drain applies to both characters,
// whichever one asked for it.
void Endurance::SetDrainDisabled(bool disabled) { EndurancePool::get_Instance()->set_DrainDisabled(disabled); }
bool Endurance::IsDrainDisabled() { return EndurancePool::get_Instance()->get_DrainDisabled(); }
void Endurance::SetDrainHeld(bool held) { EndurancePool::get_Instance()->set_DrainHeld(held); }
bool Endurance::IsDrainHeld() { return EndurancePool::get_Instance()->get_DrainHeld(); }

}  // namespace game
