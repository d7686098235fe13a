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
};

// Letting go of what she carries: the release kind (1 put down, 2 throw forward, 3 throw toward
// -z) is hers while it plays; the carry flag goes off when it ends.
class GirlAnimController::StateGirlHash1 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;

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
};

// The grip on a handle: her hands are on it while it plays.
class GirlAnimController::StateGirlHash11 : public GirlState {
public:
    using GirlState::GirlState;
    void Enter() override;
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

GIRL_PLAIN_STATE(StateGirlHash8, GirlState)
GIRL_PLAIN_STATE(StateGirlHash9, GirlState)
GIRL_PLAIN_STATE(StateGirlHash18, GirlState)
GIRL_PLAIN_STATE(StateGirlHash19, GirlState)
GIRL_PLAIN_STATE(StateGirlHash20, GirlState)
GIRL_PLAIN_STATE(StateGirlHash23, GirlState)
GIRL_PLAIN_STATE(StateGirlHash27, GirlState)
GIRL_PLAIN_STATE(StateGirlHash29, GirlState)
GIRL_PLAIN_STATE(StateGirlHash30, GirlState)
GIRL_PLAIN_STATE(StateGirlHash32, GirlState)
GIRL_PLAIN_STATE(StateGirlHash34, GirlState)
GIRL_PLAIN_STATE(StateGirlHash46, GirlState)
GIRL_PLAIN_STATE(StateGirlHash48, GirlState)
GIRL_PLAIN_STATE(StateGirlHash50, GirlState)
GIRL_PLAIN_STATE(StateGirlHash51, GirlState)
GIRL_PLAIN_STATE(StateGirlHash56, GirlState)
GIRL_PLAIN_STATE(StateTraversalHoldBase, GirlState)
GIRL_PLAIN_STATE(StateGirlHash49, GirlAnimController::StateTraversalHoldBase)
GIRL_PLAIN_STATE(StateGirlHash53, GirlAnimController::StateTraversalHoldBase)
GIRL_PLAIN_STATE(StateHumanoidHash3, GirlPart<HumanoidAnimController::StateHumanoidHash4>)
GIRL_PLAIN_STATE(StateHumanoidHash11, GirlState)

// ---- her action-layer and shared-slot states ----

GIRL_PLAIN_STATE(StateGirlHash24, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateGirlHash25, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateGirlHash26, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash29, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash31, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash32, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash33, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash34, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash35, GirlPart<CharacterAnimStateH47>)
GIRL_PLAIN_STATE(StateSharedHash8, GirlPart<SharedCharacterStates::StateHash8>)
GIRL_PLAIN_STATE(StateSharedHash9, GirlPart<SharedCharacterStates::StateHash9>)
GIRL_PLAIN_STATE(StateSharedHash11, GirlPart<SharedCharacterStates::StateHash11>)

#undef GIRL_PLAIN_STATE

}  // namespace game
