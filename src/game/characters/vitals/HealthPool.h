#pragma once
// The health both playable characters share: a root-prefab component of the game root (found
// with GameRoot::Find), 0 to 100. PlayerHealth passes it every accepted hit; a calm second
// after the last one it regenerates. Its three states: alive, dying (one update), dead.
//
// While alive, each update checks whether the value has reached 0 and, when it has, which
// character took a hit in the frame of the last damage: that character's death relay knocks
// it down (both, when both were hit and may die together: bus event 34). The next update is the
// dying one, the one after it enters the dead state, which starts the restart from the
// checkpoint and dispatches bus event 20 without a sender. Reset (the respawn) brings the value
// back to 100 and the state back to alive at the next update.
//
// Game input is blocked from the death check on until the respawn releases it.
#include <memory>

#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/EnumStateMachine.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class DamageInfo;
class HealthPool;

enum class HealthPoolState : int { Alive = 0, Dying = 1, Dead = 2 };

// A state of the pool; NextState answers the state to move to (asked after every update).
class HealthStateBase : public FsmState {
public:
    virtual HealthPoolState NextState(HealthPool& /*owner*/) { return HealthPoolState::Alive; }
};

class AliveState : public HealthStateBase {
public:
    // Dying when the death check finds a victim; otherwise regenerates and stays alive.
    HealthPoolState NextState(HealthPool& owner) override;
};

class DyingState : public HealthStateBase {
public:
    HealthPoolState NextState(HealthPool& /*owner*/) override { return HealthPoolState::Dead; }
};

class DeadState : public HealthStateBase {
public:
    explicit DeadState(HealthPool& owner) : owner_(owner) {}
    // The restart from the checkpoint, then bus event 20 without a sender.
    void Enter() override;
    HealthPoolState NextState(HealthPool& /*owner*/) override { return HealthPoolState::Dead; }

private:
    HealthPool& owner_;
};

// The pool's machine: after each update the current state's answer is requested (it takes
// effect on the next update).
class HealthStateMachine : public EnumStateMachine<HealthPoolState> {
public:
    explicit HealthStateMachine(HealthPool& owner) : owner_(owner) {}
    void Update() override;

private:
    HealthPool& owner_;
};

class HealthPool : public MonoBehaviour {
    ENGINE_COMPONENT(HealthPool, MonoBehaviour)
public:
    static constexpr float kFull = 100.0f;
    // Shared by name with the endurance pool's; acts only in a development build.
    static constexpr const char* kKeepFullSwitch = "vitals_keep_full";
    static constexpr const char* kBarSwitch = "health_bar";
    static constexpr const char* kRegenerationName = "Regeneration";

    HealthPool() = default;
    void Reflect(Reflector& r) override;

    float GetRatio() const { return value / kFull; }
    float Value() const { return value; }
    int LastDamageFrame() const { return lastDamageFrame; }
    HealthPoolState get_State() const;
    // The state machine is not in its alive state.
    bool IsDown() const { return get_State() != HealthPoolState::Alive; }
    // Not the component's switch: while off, nothing changes the value.
    bool get_Enabled() const { return changesEnabled; }
    void set_Enabled(bool on) { changesEnabled = on; }

    // Ignored while the keep-full switch is on (development builds), while switched off, for an
    // amount of about 0, without a record and while not alive. A record of type 1 heals; any
    // other damages and restarts the regeneration delay.
    void ApplyDamage(const std::shared_ptr<const DamageInfo>& damage, float amount);
    // Full again, and alive from the next update on. (It is also the slot of the engine's editor
    // message of that name, which the engine never sends.)
    void Reset() override;
    // The debug bar, while the bar switch is 1 or more.
    void DrawBar(float x, float y, float width, float height) const;

    // What the alive state runs each update.
    // True when the value is 0 and a character took a hit in the frame of the last damage; the
    // victims' relays then handle their deaths.
    bool CheckDeath();
    // After the regeneration delay, heals by regenRate per second up to 100.
    void Regenerate();
    // Stops the regeneration delay once it has run.
    void TickTimers();

    HealthStateMachine* get_StateMachine() const { return stateMachine.get(); }
    const std::shared_ptr<const DamageInfo>& get_RegenDamage() const { return regenDamage; }
    const GameTimer& get_RegenDelayTimer() const { return regenDelayTimer; }

    float value = kFull;
    float regenRate = 2.0f;
    Ref<Texture> barBackground;
    Ref<Texture> barFill;
    float regenDelay = 1.0f;
    // Serialised as "enabled".
    bool changesEnabled = true;

protected:
    void Awake() override;
    void Update() override;

private:
    bool KeepFull() const;

    int lastDamageFrame = 0;
    GameTimer regenDelayTimer;
    std::unique_ptr<ConsoleVariable> keepFullSwitch;
    std::unique_ptr<ConsoleVariable> barSwitch;
    std::unique_ptr<HealthStateMachine> stateMachine;
    std::shared_ptr<const DamageInfo> regenDamage;
};

// The debug bar of both pools: the background over the rectangle, the fill inset by 2 over the
// ratio's share of it; nothing when either texture is missing.
void DrawVitalsBar(const Ref<Texture>& background, const Ref<Texture>& fill, float ratio, float x, float y,
                   float width, float height);

}  // namespace game
