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
class HumanoidAnimController::AlignStateBase : public HumanoidState {
public:
    using HumanoidState::HumanoidState;
};
#define TANDEM_HUMANOID_STATE(Name, Base)          \
    class HumanoidAnimController::Name : public Base { \
    public:                                        \
        using Base::Base;                          \
    };
TANDEM_HUMANOID_STATE(StateHumanoidHash0, AlignStateBase)
TANDEM_HUMANOID_STATE(StateHumanoidHash1, AlignStateBase)
TANDEM_HUMANOID_STATE(StateHumanoidHash2, AlignStateBase)
TANDEM_HUMANOID_STATE(StateHumanoidHash4, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash5, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash6, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash7, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash8, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash9, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash10, HumanoidState)
// ---- rope states ----
TANDEM_HUMANOID_STATE(StateHumanoidHash13, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash14, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash15, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash16, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash17, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash18, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash20, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash22, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash23, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash24, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash25, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash26, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash28, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash29, HumanoidState)
// ---- light states and capsule-curve states ----
TANDEM_HUMANOID_STATE(StateHumanoidHash30, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash31, HumanoidState)
TANDEM_HUMANOID_STATE(StateHumanoidHash32, HumanoidState)
TANDEM_HUMANOID_STATE(StateGirlHash37, HumanoidState)
TANDEM_HUMANOID_STATE(StateGirlHash38, HumanoidState)
#undef TANDEM_HUMANOID_STATE

}  // namespace game
