#pragma once
// The controller of a four-legged creature that its AI drives. So far: its own forty state
// hashes, the action timer, the half-turn flag, and the states of its wait pair (#13, #14), a
// plain state (#15), a turn toward +x (#19), the capsule-shaping pair (#31, #32) and the two
// half turns on the spot that the half-turn curve event starts (#34 toward -x, #33 back), with
// the shared turn, airborne and fall-watch states. Its AI, its idle and fall variants and its
// other states come with the creatures.
#include <array>
#include <string>

#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/GameTimer.h"

namespace game {

class AnimalCreatureAnimController;

// The base of the creature's own states: the controller kept as the creature's.
class AnimalCreatureState : public CharacterAnimState {
public:
    explicit AnimalCreatureState(Ref<GameObject> owner);

    Ref<AnimalCreatureAnimController> Creature;
};

class AnimalCreatureAnimController : public AnimalAnimController {
    ENGINE_COMPONENT(AnimalCreatureAnimController, AnimalAnimController)
public:
    static constexpr int kCreatureHashCount = 40;
    // The creature's animator state names behind its hashes, by number.
    static const std::array<const char*, kCreatureHashCount>& CreatureStateNames();
    // Animator::StringToHash of CreatureStateNames()[index].
    static int CreatureHash(int index);

    // Animator bools of the creature's animator controller.
    static constexpr const char* kWaitParameter = "Wait";
    static constexpr const char* kPreWaitParameter = "PreWait";
    // Raised by the creature's AI at random.
    static constexpr const char* kIdleActionParameter = "IdleAction";
    static constexpr const char* kTurnResetParameter = "TurnReset";
    // Read before a random variant is picked.
    static constexpr const char* kVariantGateParameter = "VariantGate";
    static constexpr const char* kHalfTurnParameter = "HalfTurnRequest";
    // The seven curve events; the last one starts the half turns.
    static const std::array<const char*, 7>& CurveEventNames();
    // The four-legged start registers them.
    const std::array<const char*, 7>& GetCurveEventNames() const override { return CurveEventNames(); }
    static constexpr const char* kHalfTurnEvent = "CreatureHalfTurn";

    AnimalCreatureAnimController() = default;
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;

    void StartActionTimer() { actionTimer_.Start(); }
    bool IsActionTimerElapsed() const { return actionTimer_.HasElapsed(ActionDuration); }
    void StopActionTimer() { actionTimer_.Stop(); }
    bool IsActionTimerRunning() const { return actionTimer_.IsRunning(); }
    // The half turn of #33 and #34 is running (the creature's own flag, not the seize request).
    bool get_FlagB() const { return halfTurnRunning_; }
    void set_FlagB(bool value) { halfTurnRunning_ = value; }

    // Seconds the wait (#14) lasts.
    float ActionDuration = 3.0f;
    // The share of the state's length over which a half turn turns 180 degrees.
    float TurnFraction = 0.55f;

    // #13: the wait begins.
    class StateCreatureHash13 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
    };
    // #14: waits ActionDuration, then lowers the wait bool (leaving early keeps it raised).
    class StateCreatureHash14 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        bool EnsureEntered() override;
    };
    // #15: no hooks of its own.
    class StateCreatureHash15 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
    };
    // #19: the turn toward +x.
    class StateCreatureHash19 : public AnimalAnimController::StateBaseHash2 {
    public:
        explicit StateCreatureHash19(Ref<GameObject> owner);
        void Enter() override;

        Ref<AnimalCreatureAnimController> Creature;
    };
    // #31 and #32: the capsule's height and centre follow the capsule floats; the posture flag
    // is on and the head's target ignored while the state is left.
    class StateCreatureHash31 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    // #34: once the half-turn event arrives, turns 180 degrees (positive sense) over
    // TurnFraction of the state, facing -x from its entry.
    class StateCreatureHash34 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void OnAnimationEvent(const std::string& name) override;

    protected:
        // One frame of the half turn, once it runs.
        void TurnStep(bool direction);
    };
    // #33: the half turn the other way (negative sense), facing +x again when it is left.
    class StateCreatureHash33 : public StateCreatureHash34 {
    public:
        using StateCreatureHash34::StateCreatureHash34;
        void Enter() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
    };

private:
    GameTimer actionTimer_;
    bool halfTurnRunning_ = false;
};

}  // namespace game
