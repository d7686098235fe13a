#pragma once
// The shared states that hang a character on a ledge and take it up, down or away from it,
// carry it through a wind stagger, float and swim it, play the animations its rules pick, and
// the small states that only reset animator parameters. Like the ground and air states they keep
// nothing of their own: all state lives in the character's controller.
//
// The ledge events come in pairs: the controller's LedgeEvent and bus event 14, both only when
// LedgeEvent has a subscriber and a current ledge exists (a drop sends event 14 alone).
#include <string>

#include "game/characters/animation/CharacterAnimState.h"

namespace game {

// Animation-event names and the small members' own bools (literals of the animator controllers).
struct SharedStateNames {
    static constexpr const char* kHangTurnEvent = "HangTurn";
    static constexpr const char* kHangProbeEvent = "HangProbe";
    static constexpr const char* kGrabSlideEvent = "GrabSlide";
    static constexpr const char* kWindGrabEvent = "WindGrab";
    static constexpr const char* kSwimExitEvent = "SwimExit";
    static constexpr const char* kRuleLockEvent = "RuleLock";
    static constexpr const char* kRuleUnlockEvent = "RuleUnlock";
    static constexpr const char* kResetABool = "ResetA";
    static constexpr const char* kResetBBool = "ResetB";
    static constexpr const char* kResetC1Bool = "ResetC1";
    static constexpr const char* kResetC2Bool = "ResetC2";
};

// #15: the move to the hang point.
class CharacterAnimStateH15 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

// #16: hanging; a climb-up is taken once the hang loop has passed climbUpDelay.
class CharacterAnimStateH16 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

// Hanging while the body turns to the other side; the clip's hang-turn events start and end it.
class CharacterAnimStateHangTurn : public CharacterAnimStateH16 {
public:
    using CharacterAnimStateH16::CharacterAnimStateH16;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void OnAnimationEvent(const std::string& name) override;
};

// #17: holding the edge: climb up, drop, or let go under water.
class CharacterAnimStateH17 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #18: hanging while the hands follow a moving grab point fast.
class CharacterAnimStateH18 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};

// #19: hanging from the grab point.
class CharacterAnimStateH19 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// #21: sliding to the grab point.
class CharacterAnimStateH21 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};

// Thrown by the wind and landing again (derived states only).
class CharacterAnimStateWindStagger : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};

// Floating at the water surface (derived states only, #28). Takes the motor over on entry and
// gives it back on exit unless the character dives on, is dead or the AI-state flag holds it.
class CharacterAnimStateSurfaceSwim : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #29 swim start, #30 swim (second entry), #31 swim, #32 swim with jump held.
class CharacterAnimStateH29 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

class CharacterAnimStateH30 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

class CharacterAnimStateH31 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

class CharacterAnimStateH32 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// #33 AI-state reset, #34 pulse reset.
class CharacterAnimStateH33 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void Exit() override;
};

class CharacterAnimStateH34 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Exit() override;
};

// #36 jump out of the water, #37 sink, #38 float and breathe.
class CharacterAnimStateH36 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    bool EnsureEntered() override;
};

class CharacterAnimStateH37 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
};

class CharacterAnimStateH38 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// #47 and up: the animation the character rules picked.
class CharacterAnimStateRuleAction : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};

// #25: no hooks of its own; it keeps the map's tracking for its state.
class CharacterAnimStateH25 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
};

// #26: clears its own bool on entry.
class CharacterAnimStateH26 : public BoolResetState<CharacterAnimState, WithoutController::Fault> {
public:
    explicit CharacterAnimStateH26(Ref<GameObject> owner);
};

// Clears its own bool on entry; the base of the listed states.
class CharacterAnimStateParamReset : public BoolResetState<CharacterAnimState, WithoutController::Fault> {
public:
    explicit CharacterAnimStateParamReset(Ref<GameObject> owner);
};

// #42 to #44: clears its two own bools on entry.
class CharacterAnimStateH42 : public BoolResetState<CharacterAnimState, WithoutController::Fault> {
public:
    explicit CharacterAnimStateH42(Ref<GameObject> owner);
};

// #46: the motor in active mode while current.
class CharacterAnimStateH46 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void Exit() override;
};

// The climb-out request of the swim states (tested alone).
bool WantsClimbOutOfWater(CharacterAnimBase& c);

}  // namespace game
