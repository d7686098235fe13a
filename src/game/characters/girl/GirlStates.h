#pragma once
// The girl's state classes. Every one keeps the owner's controller as the girl (`girl`, none for
// another controller); those on a humanoid or shared state add the same field through GirlPart.
// - the glide: take-off (Girl[15]), the repeat (Girl[13]) and its end (Girl[14]), the landing
//   (Girl[16], Girl[17]);
// - her idle (Base[0]) and move (Base[1]) states and her versions of the character base's
//   states (Base[4] .. Base[40]);
// - her own base-layer states (carry, use, grip, the wind hold, the segment states) and her
//   action-layer states (the four companion events). The hands-on states keep the hands engaged
//   while they play (HandsOnStates.h).
#include <string>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/HumanoidStates.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace game {

// The girl reference beside a state class of another family.
template <class Base>
class GirlPart : public Base {
public:
    explicit GirlPart(Ref<GameObject> owner) : Base(owner) {
        if (this->Controller.IsSet()) girl = this->Controller.template As<GirlAnimController>();
    }
    Ref<GirlAnimController> girl;
};

class GirlState : public GirlPart<CharacterAnimState> {
public:
    using GirlPart::GirlPart;
};

// The character framework's action state (layer 1) under the name the girl's states use.
using CharacterAnimStateH47 = CharacterAnimStateRuleAction;

// ---- the glide ----

class GirlAnimController::StateGirlHash15 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
    bool get_Launched() const { return launched; }

private:
    bool launched = false;
};

class GirlAnimController::StateGirlHash13 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
    void OnAnimationEvent(const std::string& name) override;
};

class GirlAnimController::StateGirlHash14 : public GirlState {
public:
    using GirlState::GirlState;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

class GirlAnimController::StateGirlHash16 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// ---- idle, move and Base[12] ----

class GirlAnimController::StateBaseHash0 : public GirlPart<HumanoidAnimController::StateBaseHash0> {
public:
    using GirlPart::GirlPart;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash1 : public GirlPart<HumanoidAnimController::StateBaseHash1> {
public:
    using GirlPart::GirlPart;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash12 : public GirlPart<HumanoidAnimController::StateBaseHash2> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
};

// ---- her versions of the character base's states ----

class GirlAnimController::StateBaseHash7 : public GirlPart<CharacterAnimStateH7> {
public:
    // Only a girl owns it.
    explicit StateBaseHash7(Ref<GameObject> owner);
    bool EnsureEntered() override;
};

class GirlAnimController::StateHumanoidInstanceHash : public GirlAnimController::StateBaseHash7 {
public:
    using StateBaseHash7::StateBaseHash7;
    bool EnsureEntered() override;
};

class GirlAnimController::StateCurveMoveBase : public GirlState {
public:
    using GirlState::GirlState;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash9 : public GirlAnimController::StateCurveMoveBase {
public:
    using StateCurveMoveBase::StateCurveMoveBase;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash14 : public GirlAnimController::StateCurveMoveBase {
public:
    using StateCurveMoveBase::StateCurveMoveBase;
    void Enter() override;
};

class GirlAnimController::StateBaseHash10 : public GirlState {
public:
    using GirlState::GirlState;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash11 : public GirlState {
public:
    using GirlState::GirlState;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash4 : public GirlPart<CharacterAnimStateH4> {
public:
    using GirlPart::GirlPart;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash5 : public GirlPart<HumanoidAnimController::StateBaseHash5> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash16 : public GirlPart<CharacterAnimStateH16> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash17 : public GirlPart<CharacterAnimStateH17> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash18 : public GirlPart<CharacterAnimStateH18> {
public:
    using GirlPart::GirlPart;
    void ExitBegin() override;
};

class GirlAnimController::StateBaseHash19 : public GirlPart<CharacterAnimStateH19> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
    void Exit() override;
};

class GirlAnimController::StateBaseHash21 : public GirlPart<CharacterAnimStateH21> {
public:
    using GirlPart::GirlPart;
    bool EnsureEntered() override;
};

class GirlAnimController::StateBaseHash22 : public GirlPart<HumanoidAnimController::StateBaseHash22> {
public:
    using GirlPart::GirlPart;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

class GirlAnimController::StateBaseHash23 : public GirlPart<CharacterAnimStateH23> {
public:
    using GirlPart::GirlPart;
    void ExitBegin() override;
    void Exit() override;
    bool EnsureEntered() override;
    void OnAnimationEvent(const std::string& name) override;
};

class GirlAnimController::StateBaseHash28 : public GirlPart<CharacterAnimStateSurfaceSwim> {
public:
    using GirlPart::GirlPart;
    void EnterComplete() override;
};

class GirlAnimController::StateLightOutBase : public GirlPart<CharacterAnimStateWindStagger> {
public:
    using GirlPart::GirlPart;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

class GirlAnimController::StateBaseHash39 : public GirlAnimController::StateLightOutBase {
public:
    using StateLightOutBase::StateLightOutBase;
    void EnterComplete() override;
};

class GirlAnimController::StateBaseHash40 : public GirlAnimController::StateLightOutBase {
public:
    using StateLightOutBase::StateLightOutBase;
    void EnterComplete() override;
};

// ---- her own base-layer states ----

// The lift: the lift request is over once it plays.
class GirlAnimController::StateGirlHash0 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    // The hands reach the object: she carries it.
    void OnAnimationEvent(const std::string& name) override;
};

// Letting go of what she carries: the release kind (1 put down, 2 throw forward, 3 throw toward
// -z) is hers while it plays; the carry flag goes off when it ends.
class GirlAnimController::StateGirlHash1 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    // The hands leave the object: she no longer carries it.
    void OnAnimationEvent(const std::string& name) override;

protected:
    virtual int ReleaseKind() const { return 1; }
};

class GirlAnimController::StateGirlHash2 : public GirlAnimController::StateGirlHash1 {
public:
    using StateGirlHash1::StateGirlHash1;

protected:
    int ReleaseKind() const override { return 2; }
};

class GirlAnimController::StateGirlHash3 : public GirlAnimController::StateGirlHash1 {
public:
    using StateGirlHash1::StateGirlHash1;

protected:
    int ReleaseKind() const override { return 3; }
};

// Carrying: the carry flag is on (the lift that led here is over); she faces her input.
class GirlAnimController::StateGirlHash5 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlAnimController::StateGirlHash4 : public GirlAnimController::StateGirlHash5 {
public:
    using StateGirlHash5::StateGirlHash5;
    // On a segment the animator also gets where she stands on it.
    bool EnsureEntered() override;
};

// The grip on a handle: her hands are on it while it plays.
class GirlAnimController::StateGirlHash11 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    void EnterComplete() override;
    // Grip on and grip off.
    void OnAnimationEvent(const std::string& name) override;
    void Exit() override;
};

// Holding on in the wind: once settled her wind-turn block is clear again (a swing sets it);
// meanwhile her input along her facing is the animator's wind input.
class GirlAnimController::StateGirlHash28 : public GirlState {
public:
    using GirlState::GirlState;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

#define GIRL_PLAIN_STATE(Name, Base)                                          \
    class GirlAnimController::Name : public Base {                            \
    public:                                                                   \
        explicit Name(Ref<GameObject> owner) : Base(std::move(owner)) {}      \
    };
// A state class with the hooks it overrides.
#define GIRL_STATE(Name, Base, ...)                                           \
    class GirlAnimController::Name : public Base {                            \
    public:                                                                   \
        explicit Name(Ref<GameObject> owner) : Base(std::move(owner)) {}      \
        __VA_ARGS__                                                           \
    };
// A state that only lowers its request bool on entry.
#define GIRL_BOOL_RESET_STATE(Name, Base, Parameter)                                        \
    class GirlAnimController::Name : public BoolResetState<Base> {                         \
    public:                                                                                \
        explicit Name(Ref<GameObject> owner) : BoolResetState(std::move(owner), Parameter) {} \
    };
#define G_ENTER void Enter() override;
#define G_COMPLETE void EnterComplete() override;
#define G_UPDATE bool EnsureEntered() override;
#define G_LATE void LateTick() override;
#define G_EXIT_BEGIN void ExitBegin() override;
#define G_EXIT void Exit() override;
#define G_EVENT void OnAnimationEvent(const std::string& name) override;
GIRL_STATE(StateGirlHash8, GirlState, G_ENTER G_EXIT)
// The use of an interaction object (Girl[9], Girl[10]).
GIRL_STATE(StateGirlHash9, GirlState, G_ENTER G_UPDATE G_EVENT)
GIRL_BOOL_RESET_STATE(StateGirlHash18, GirlState, kRequest18Parameter)
GIRL_PLAIN_STATE(StateGirlHash19, GirlState)
GIRL_PLAIN_STATE(StateGirlHash20, GirlState)
// The timed move to her snap target.
GIRL_STATE(StateGirlHash23, GirlState, G_COMPLETE G_UPDATE)
GIRL_STATE(StateGirlHash27, GirlState, G_ENTER)
GIRL_STATE(StateGirlHash29, GirlState, G_EXIT)
GIRL_PLAIN_STATE(StateGirlHash30, GirlState)
GIRL_BOOL_RESET_STATE(StateGirlHash32, GirlState, kRequest32Parameter)
GIRL_BOOL_RESET_STATE(StateGirlHash34, GirlState, kRequest34Parameter)
// The traversal states: their per-frame hook replaces the parent's step.
GIRL_STATE(StateGirlHash46, GirlState, G_UPDATE)
GIRL_STATE(StateGirlHash48, GirlState, G_UPDATE)
GIRL_STATE(StateGirlHash50, GirlState, G_UPDATE)
GIRL_STATE(StateGirlHash51, GirlState, G_UPDATE)
GIRL_PLAIN_STATE(StateGirlHash56, GirlState)
GIRL_STATE(StateTraversalHoldBase, GirlState, G_UPDATE)
// Driving the segment she holds: Girl[49] with its first rate, Girl[53] with its second.
GIRL_STATE(StateGirlHash49, GirlAnimController::StateTraversalHoldBase, G_UPDATE)
GIRL_STATE(StateGirlHash53, GirlAnimController::StateTraversalHoldBase, G_UPDATE)
GIRL_STATE(StateHumanoidHash3, GirlPart<HumanoidAnimController::StateHumanoidHash4>, G_ENTER)
GIRL_BOOL_RESET_STATE(StateHumanoidHash11, GirlState, kHumanoid11RequestParameter)
// ---- her action-layer and shared-slot states ----
// Girl[24], Girl[25], Girl[26] are one sequence: the motor suspended and the holding flag on,
// a plain middle, then both back. Girl[24] lowers the action bool in its Exit (bare: the
// action it marked is not ended there); Girl[26] lowers its bools in LateTick, so that its
// parent's Exit ends the action when the sequence ends.
GIRL_STATE(StateGirlHash24, GirlPart<CharacterAnimStateH47>, G_ENTER G_EXIT)
GIRL_STATE(StateGirlHash25, GirlPart<CharacterAnimStateH47>, G_ENTER G_EXIT)
GIRL_STATE(StateGirlHash26, GirlPart<CharacterAnimStateH47>, G_COMPLETE G_LATE)
GIRL_STATE(StateSharedHash29, GirlPart<CharacterAnimStateH47>, G_EXIT)
GIRL_STATE(StateSharedHash31, GirlPart<CharacterAnimStateH47>, G_ENTER)
GIRL_STATE(StateSharedHash32, GirlPart<CharacterAnimStateH47>, G_ENTER G_EXIT_BEGIN)
GIRL_STATE(StateSharedHash33, GirlPart<CharacterAnimStateH47>, G_ENTER)
GIRL_STATE(StateSharedHash34, GirlPart<CharacterAnimStateH47>, G_COMPLETE G_EXIT)
GIRL_STATE(StateSharedHash35, GirlPart<CharacterAnimStateH47>, G_ENTER)
GIRL_STATE(StateSharedHash8, GirlPart<SharedCharacterStates::StateHash8>, G_COMPLETE G_UPDATE)
GIRL_STATE(StateSharedHash9, GirlPart<SharedCharacterStates::StateHash9>, G_UPDATE)
GIRL_STATE(StateSharedHash11, GirlPart<SharedCharacterStates::StateHash11>, G_UPDATE G_EXIT)
#undef G_ENTER
#undef G_COMPLETE
#undef G_UPDATE
#undef G_LATE
#undef G_EXIT_BEGIN
#undef G_EXIT
#undef G_EVENT
#undef GIRL_STATE
#undef GIRL_BOOL_RESET_STATE
#undef GIRL_PLAIN_STATE

}  // namespace game
