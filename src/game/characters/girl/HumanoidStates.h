#pragma once
// The humanoid states: the state classes that need the humanoid controller (its align and
// action mechanisms, its carried light, the flags the touch controls read). HumanoidState is
// their base; the StateBaseHash classes are the humanoid versions of the character base's
// shared states and add what a humanoid does on their hooks: leave the climb and the rope,
// switch FlagG and FlagH, keep AlignAllowed and ActionAllowed current.
//
// Every override runs its base class's hook first; every per-frame hook answers true.
// The align, rope, light and capsule-curve states are declared under their final names and
// do nothing of their own yet.
#include <string>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/girl/HumanoidAnimController.h"

namespace game {

// Finds the owner's controller as a HumanoidAnimController (none for any other controller).
Ref<HumanoidAnimController> FindHumanoid(const Ref<CharacterAnimBase>& controller);

class HumanoidState : public CharacterAnimState {
public:
    explicit HumanoidState(Ref<GameObject> owner);
    // Set once by the constructor.
    Ref<HumanoidAnimController> Humanoid;
};

// Mixes the Humanoid field into a shared state of the character base.
template <class SharedBase>
class HumanoidSharedState : public SharedBase {
public:
    explicit HumanoidSharedState(Ref<GameObject> owner)
        : SharedBase(std::move(owner)), Humanoid(FindHumanoid(this->Controller)) {}
    Ref<HumanoidAnimController> Humanoid;

protected:
    // The state allows starting a climb or a rope from the ground only while settled.
    void UpdateAllowedFlags();
    // Out of both mechanisms without notice, their engaged bools cleared.
    void LeaveModesQuietly();
};

// The ordinary ground state.
class HumanoidAnimController::StateBaseHash0 : public HumanoidSharedState<CharacterAnimStateLocomotion> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

// Standing.
class HumanoidAnimController::StateBaseHash1 : public HumanoidSharedState<CharacterAnimStateIdle> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

// Turning: nothing may start a climb or a rope, and both mechanisms' bools are cleared.
class HumanoidAnimController::StateBaseHash2 : public HumanoidSharedState<CharacterAnimStateH2> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    bool EnsureEntered() override;
};

class HumanoidAnimController::StateBaseHash24 : public HumanoidSharedState<CharacterAnimStateH24> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    bool EnsureEntered() override;
};

// In the air: leaving it re-arms the middle zones.
class HumanoidAnimController::StateBaseHash5 : public HumanoidSharedState<CharacterAnimStateH5> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    void Exit() override;
};

// Dropping: out of the climb and off the rope (with notice); a rope drop stops dead.
class HumanoidAnimController::StateBaseHash22 : public HumanoidSharedState<CharacterAnimStateH22> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    void Enter() override;
    void Exit() override;
};

class HumanoidAnimController::StateBaseHash38 : public HumanoidSharedState<CharacterAnimStateH38> {
public:
    using HumanoidSharedState::HumanoidSharedState;
    // E14 and E15 are this state's; nothing is done with them.
    void OnAnimationEvent(const std::string& name) override;
};

// The timed snap move to the character base's move target.
class HumanoidAnimController::StateBaseHash20 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// ---- align states ----
// Getting on: off the rope, the climb bools cleared, the motor active, the mode on; while
// settled she is drawn onto the target line.
class HumanoidAnimController::AlignStateBase : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;

protected:
    // Button 3 let go (consumed) with the alternate exit enabled.
    bool AltExitAsked();
};
// Getting on, first variant: the target stays locked while it plays; the alternate exit records
// where it was asked for, so that the way back continues the mirrored clip.
class HumanoidAnimController::StateHumanoidHash0 : public AlignStateBase {
public:
    using AlignStateBase::AlignStateBase;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};
// Backing out of the first variant from the mirrored point.
class HumanoidAnimController::StateHumanoidHash1 : public AlignStateBase {
public:
    using AlignStateBase::AlignStateBase;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};
// Getting on, second variant.
class HumanoidAnimController::StateHumanoidHash2 : public AlignStateBase {
public:
    using AlignStateBase::AlignStateBase;
    bool EnsureEntered() override;
};
// Getting off at an end zone (a lower end lets her drop).
class HumanoidAnimController::StateHumanoidHash4 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;

protected:
    bool AtLowerEnd() const;
};
// Climbing up (and, mirrored, down): the clip plays only while she moves.
class HumanoidAnimController::StateHumanoidHash5 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;

protected:
    virtual bool Up() const { return true; }
};
class HumanoidAnimController::StateHumanoidHash6 : public StateHumanoidHash5 {
public:
    using StateHumanoidHash5::StateHumanoidHash5;

protected:
    bool Up() const override { return false; }
};
// The fast slide down.
class HumanoidAnimController::StateHumanoidHash7 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    bool EnsureEntered() override;
};
// A state of the alternate exit.
class HumanoidAnimController::StateHumanoidHash8 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    bool EnsureEntered() override;
    void Exit() override;
};
// The jump off the structure with a half turn in the air: the first E4 starts the turn, the
// second ends it and hands her back.
class HumanoidAnimController::StateHumanoidHash9 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void OnAnimationEvent(const std::string& name) override;
};
// Holding in place while button 2 is held.
class HumanoidAnimController::StateHumanoidHash10 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};
// ---- rope states ----
// The hooks a rope state overrides, declared once.
#define TANDEM_ROPE_STATE(Name, Base, ...)             \
    class HumanoidAnimController::Name : public Base { \
    public:                                            \
        using Base::Base;                              \
        __VA_ARGS__                                    \
    };
#define TANDEM_ENTER void Enter() override;
#define TANDEM_COMPLETE void EnterComplete() override;
#define TANDEM_UPDATE bool EnsureEntered() override;
#define TANDEM_LATE void LateTick() override;
#define TANDEM_EXIT_BEGIN void ExitBegin() override;
#define TANDEM_EXIT void Exit() override;
#define TANDEM_EVENT void OnAnimationEvent(const std::string& name) override;
// Taking the rope at an end zone, first variant (button 3 let go backs out, 14).
TANDEM_ROPE_STATE(StateHumanoidHash13, HumanoidState, TANDEM_ENTER TANDEM_UPDATE TANDEM_EXIT_BEGIN TANDEM_EVENT)
TANDEM_ROPE_STATE(StateHumanoidHash14, HumanoidState, TANDEM_ENTER TANDEM_UPDATE TANDEM_EXIT TANDEM_EVENT)
// Hand over hand toward +x (15) and -x (16).
class HumanoidAnimController::StateHumanoidHash15 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;

protected:
    virtual float Direction() const { return 1.0f; }
};
class HumanoidAnimController::StateHumanoidHash16 : public StateHumanoidHash15 {
public:
    using StateHumanoidHash15::StateHumanoidHash15;

protected:
    float Direction() const override { return -1.0f; }
};
// Leaving the rope where an end zone set its first entry bool.
TANDEM_ROPE_STATE(StateHumanoidHash17, HumanoidState, TANDEM_ENTER TANDEM_UPDATE TANDEM_EXIT TANDEM_EVENT)
// Hanging by one hand.
TANDEM_ROPE_STATE(StateHumanoidHash18, HumanoidState, TANDEM_ENTER TANDEM_UPDATE)
// Turning about on the rope.
TANDEM_ROPE_STATE(StateHumanoidHash20, HumanoidState, TANDEM_ENTER TANDEM_UPDATE)
// Taking the rope, second and third variants; it also ends a climb.
TANDEM_ROPE_STATE(StateHumanoidHash22, HumanoidState, TANDEM_ENTER TANDEM_COMPLETE TANDEM_UPDATE TANDEM_EVENT)
TANDEM_ROPE_STATE(StateHumanoidHash23, HumanoidState, TANDEM_EXIT)
// Hanging and climbing up (24) and down (25): the checks run turn, jump, swing, climb.
class HumanoidAnimController::StateHumanoidHash24 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;
    void OnAnimationEvent(const std::string& name) override;

protected:
    virtual bool Up() const { return true; }
};
class HumanoidAnimController::StateHumanoidHash25 : public StateHumanoidHash24 {
public:
    using StateHumanoidHash24::StateHumanoidHash24;
    void Enter() override;

protected:
    bool Up() const override { return false; }
};
// Leaving the rope at an end zone (a lower end lets her fall).
TANDEM_ROPE_STATE(StateHumanoidHash26, HumanoidState, TANDEM_ENTER TANDEM_COMPLETE TANDEM_UPDATE TANDEM_EXIT TANDEM_EVENT)
// Jumping off the rope: the only source of kind 4.
TANDEM_ROPE_STATE(StateHumanoidHash28, HumanoidState, TANDEM_ENTER TANDEM_COMPLETE TANDEM_UPDATE TANDEM_EXIT TANDEM_EVENT)
// Swinging.
TANDEM_ROPE_STATE(StateHumanoidHash29, HumanoidState, TANDEM_ENTER TANDEM_COMPLETE TANDEM_UPDATE TANDEM_LATE TANDEM_EXIT)
#undef TANDEM_ENTER
#undef TANDEM_COMPLETE
#undef TANDEM_UPDATE
#undef TANDEM_LATE
#undef TANDEM_EXIT_BEGIN
#undef TANDEM_EXIT
#undef TANDEM_EVENT
#undef TANDEM_ROPE_STATE
#define TANDEM_HUMANOID_STATE(Name, Base)          \
    class HumanoidAnimController::Name : public Base { \
    public:                                        \
        using Base::Base;                          \
    };
// ---- light states and capsule-curve states ----
// The light states answer false from their per-frame hook on the frame a fall starts.
// Lighting the light.
class HumanoidAnimController::StateHumanoidHash30 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;

protected:
    // In transition: true; otherwise the fall check (FlagH off and false when she falls).
    bool FallCheckWhenSettled();
};
// Holding the light up: pushing sideways lets it go out by itself unless it is kept lit.
class HumanoidAnimController::StateHumanoidHash31 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};
// Throwing the light (at E16).
class HumanoidAnimController::StateHumanoidHash32 : public StateHumanoidHash30 {
public:
    using StateHumanoidHash30::StateHumanoidHash30;
    void Enter() override;
    // The bookkeeping only: lighting and putting out are the first state's.
    void EnterComplete() override { HumanoidState::EnterComplete(); }
    void Exit() override { HumanoidState::Exit(); }
    void OnAnimationEvent(const std::string& name) override;
};
// The capsule follows the animator's curves; the hands hold while it plays and the motor is
// restored on exit unless they still do. The first also steps back from what is ahead while
// the animator leaves it.
class HumanoidAnimController::StateGirlHash37 : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};
class HumanoidAnimController::StateGirlHash38 : public StateGirlHash37 {
public:
    using StateGirlHash37::StateGirlHash37;
    // Only the capsule: no per-frame hook of the base, so no late entry.
    bool EnsureEntered() override;
};

}  // namespace game
