#pragma once
// The controller of a four-legged creature that its AI drives: its own forty state hashes and
// the largest four-legged state table (53 states on layer 0, 3 on layer 1), the AI as its input
// source, the action timer and the 30-second long-wait timer, random idle and fall variants,
// the reach toward a trigger's target, and the half turns on the spot that the half-turn curve
// event starts (#34 toward -x, #33 back). Most of its own states lower, on entry, the bool with
// which the AI sent the animator there.
#include <array>
#include <string>

#include "engine/animation/AnimatorParameterId.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/GameTimer.h"

namespace game {

class AnimalCreatureAnimController;
class BaseAI;

// The base of the creature's own states: the controller kept as the creature's.
class AnimalCreatureState : public CharacterAnimState {
public:
    explicit AnimalCreatureState(Ref<GameObject> owner);

    Ref<AnimalCreatureAnimController> Creature;
};

// A creature state built on a four-legged or shared state keeps the creature the same way.
template <class Base>
class CreatureStateOn : public Base {
public:
    explicit CreatureStateOn(Ref<GameObject> owner);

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
    static constexpr engine::AnimatorParameterId kWaitParameter{"Wait"};
    static constexpr engine::AnimatorParameterId kPreWaitParameter{"PreWait"};
    // Raised by the creature's AI at random.
    static constexpr engine::AnimatorParameterId kIdleActionParameter{"IdleAction"};
    static constexpr engine::AnimatorParameterId kTurnResetParameter{"TurnReset"};
    // Read before a random variant is picked.
    static constexpr engine::AnimatorParameterId kVariantGateParameter{"VariantGate"};
    static constexpr engine::AnimatorParameterId kHalfTurnParameter{"HalfTurnRequest"};
    // The AI's picks and what the creature's states read and lower.
    static constexpr engine::AnimatorParameterId kVariantParameter{"Variant"};
    static constexpr engine::AnimatorParameterId kIdleVariantParameter{"IdleVariant"};
    static constexpr engine::AnimatorParameterId kFallVariantParameter{"FallVariant"};
    static constexpr engine::AnimatorParameterId kReachParameter{"Reach"};
    static constexpr engine::AnimatorParameterId kSpeedParameter{"CreatureSpeed"};
    static constexpr engine::AnimatorParameterId kLongWaitParameter{"LongWait"};
    // The action bools with which the AI sends the animator into a state (A to E; F, G, H, I,
    // J and K are the idle-action, turn-reset, pre-wait, wait, variant-gate and half-turn bools).
    static constexpr engine::AnimatorParameterId kActionAParameter{"CreatureActionA"};
    static constexpr engine::AnimatorParameterId kActionBParameter{"CreatureActionB"};
    static constexpr engine::AnimatorParameterId kActionCParameter{"CreatureActionC"};
    static constexpr engine::AnimatorParameterId kActionDParameter{"CreatureRide"};
    static constexpr engine::AnimatorParameterId kActionEParameter{"CreatureRideEnd"};
    // The bools the single-purpose states lower (#20, #21, #22 (two), #25, #27, #35, #37, #38).
    static const std::array<const char*, 10>& OwnActionParameters();
    // The seven curve events; the last one starts the half turns.
    static const std::array<const char*, 7>& CurveEventNames();
    // The four-legged start registers them.
    const std::array<const char*, 7>& GetCurveEventNames() const override { return CurveEventNames(); }
    static constexpr const char* kHalfTurnEvent = "CreatureHalfTurn";

    AnimalCreatureAnimController() = default;
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;
    // The AI becomes the input source while there is none, then the four-legged frame.
    void UpdateAnimation() override;
    void EnsureInputSource();
    // A player takes the creature: its AI (when it has one) stops driving it.
    void SetInputSource(int player) override;
    // The base hands the creature back after an action: its AI (when it has one) resumes.
    void ResetActionState() override;
    // The four-legged step, then the fall variant.
    void PushLocomotion() override;
    float get_VerticalBlendScale() const override { return AnimalAnimController::get_VerticalBlendScale(); }
    // Setting the blend scale again lets the next fall pick a new variant.
    void set_VerticalBlendScale(float v) override;
    // The four-legged test without its own flag and ground-height conditions.
    bool CanUseTriggerTarget() override;

    // ---- what the AI calls ----
    void PickRandomVariant();
    void PickRandomIdleVariant();
    // The horizontal distance from the second probe ray's origin to the trigger's target, over
    // ReachNormaliser (nothing outside a trigger).
    void SetReachParameter();

    void StartActionTimer() { ActionTimer.Start(); }
    bool IsActionTimerElapsed() const { return ActionTimer.HasElapsed(ActionDuration); }
    void StopActionTimer() { ActionTimer.Stop(); }
    bool IsActionTimerRunning() const { return ActionTimer.IsRunning(); }
    // The wait pair's names of the action timer and its settings.
    void StartWaitTimer() { StartActionTimer(); }
    bool HasWaitElapsed() const { return IsActionTimerElapsed(); }
    void StopWaitTimer() { StopActionTimer(); }
    float get_waitDuration() const { return ActionDuration; }
    void set_waitDuration(float seconds) { ActionDuration = seconds; }
    float get_halfTurnFraction() const { return TurnFraction; }
    void set_halfTurnFraction(float fraction) { TurnFraction = fraction; }

    // The long wait counts across entries of the idle-variant states until #8 stops it.
    void StartLongTimer();
    void StopLongTimer() { LongTimer.Stop(); }
    void CheckLongTimer();
    bool IsLongTimerRunning() const { return LongTimer.IsRunning(); }

    // The half turn of #33 and #34 is running (the creature's own flag; it hides the four-legged
    // seize request, which stays reachable as AnimalAnimController::get_FlagB).
    bool get_FlagB() const { return halfTurnRunning_; }
    void set_FlagB(bool value) { halfTurnRunning_ = value; }
    bool get_FallVariantChosen() const { return FallVariantChosen; }
    Ref<BaseAI> get_CreatureAI() const { return CreatureAI; }

    // The entry's released body (#28, #1, #3, #24): the motor overridden, no grounding, no
    // gravity, no root motion; false gives it all back.
    void ReleaseBody(bool released);

    // ---- scene data ----
    float FallBlendThreshold = -0.6f;
    float FallVariantMax = 0.5f;
    float ReachNormaliser = 2.5f;
    // Seconds the wait (#14) lasts.
    float ActionDuration = 3.0f;
    float LongWaitDuration = 30.0f;
    // The share of the state's length over which a half turn turns 180 degrees.
    float TurnFraction = 0.55f;

    // ---- run-time state ----
    Ref<BaseAI> CreatureAI;
    GameTimer ActionTimer;
    GameTimer LongTimer;
    bool FallVariantChosen = false;

    class StateBaseHash0 : public CreatureStateOn<AnimalAnimController::StateBaseHash0> {
    public:
        using CreatureStateOn::CreatureStateOn;
        bool EnsureEntered() override;
    };
    class StateBaseHash1 : public CreatureStateOn<AnimalAnimController::StateBaseHash1> {
    public:
        using CreatureStateOn::CreatureStateOn;
        bool EnsureEntered() override;
    };
    class StateBaseHash4 : public CreatureStateOn<AnimalAnimController::StateBaseHash4> {
    public:
        using CreatureStateOn::CreatureStateOn;
        void Enter() override;
    };
    class StateBaseHash18 : public BoolResetState<CreatureStateOn<CharacterAnimStateH18>> {
    public:
        explicit StateBaseHash18(Ref<GameObject> owner) : BoolResetState(std::move(owner), kActionAParameter) {}
    };
    class StateBaseHash19 : public CreatureStateOn<CharacterAnimStateH19> {
    public:
        using CreatureStateOn::CreatureStateOn;
        void Enter() override;
        bool EnsureEntered() override;
    };
    // #28 and Creature[0]: carried along the ground with the body released.
    class StateBaseHash28 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        void EnterComplete() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
        void Exit() override;
    };
    class StateCreatureHash1 : public CreatureStateOn<CharacterAnimStateH2> {
    public:
        using CreatureStateOn::CreatureStateOn;
        void Enter() override;
    };
    class StateCreatureHash3 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
    };
    // The ride states: their bool lowered on entry and exit.
    class StateCreatureHash28 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        void Exit() override;
    };
    class StateCreatureHash24 : public StateCreatureHash28 {
    public:
        using StateCreatureHash28::StateCreatureHash28;
        void Enter() override;
    };
    class StateCreatureHash39 : public BoolResetState<StateCreatureHash28> {
    public:
        explicit StateCreatureHash39(Ref<GameObject> owner) : BoolResetState(std::move(owner), kActionEParameter) {}
    };
    // The idle variants: the long wait runs and the head's target is ignored meanwhile.
    class StateCreatureHash4 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
        void Enter() override;
        bool EnsureEntered() override;
        void ExitBegin() override;
    };
    // #8: the turn toward -x; it ends the long wait.
    class StateCreatureHash8 : public CreatureStateOn<AnimalAnimController::StateBaseHash2> {
    public:
        using CreatureStateOn::CreatureStateOn;
        void Enter() override;
    };
    class StateCreatureHash12 : public BoolResetState<AnimalCreatureState> {
    public:
        explicit StateCreatureHash12(Ref<GameObject> owner) : BoolResetState(std::move(owner), kLongWaitParameter) {}
    };
    // A state whose entry lowers the bools that sent the animator there (#20 .. #38).
    class StateClearingBools : public BoolResetState<AnimalCreatureState> {
    public:
        using BoolResetState::BoolResetState;
    };
    // #27: the motor in active mode while it plays.
    class StateCreatureHash27 : public StateClearingBools {
    public:
        explicit StateCreatureHash27(Ref<GameObject> owner);
        void Enter() override;
        void Exit() override;
    };
    // Layer 1's plain states (#16, #17, #18).
    class StateCreatureHash16 : public AnimalCreatureState {
    public:
        using AnimalCreatureState::AnimalCreatureState;
    };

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
    class StateCreatureHash19 : public CreatureStateOn<AnimalAnimController::StateBaseHash2> {
    public:
        using CreatureStateOn::CreatureStateOn;
        void Enter() override;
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
    bool halfTurnRunning_ = false;
};

template <class Base>
CreatureStateOn<Base>::CreatureStateOn(Ref<GameObject> owner) : Base(std::move(owner)) {
    if (this->Owner) Creature = this->Owner->template GetComponent<AnimalCreatureAnimController>();
}

}  // namespace game
