#pragma once
// The non-player variant's states: its seven own states (the requests they answer, the two
// turns about in place) and its versions of the ground and idle states (the jump rule).
#include <string>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/girl/HumanoidNpcAnimController.h"
#include "game/characters/girl/HumanoidStates.h"

namespace game {

// The owner as the non-player variant beside a state class of another family.
template <class Base>
class NpcVariantPart : public Base {
public:
    explicit NpcVariantPart(Ref<GameObject> owner) : Base(owner) {
        if (this->Controller.IsSet()) Variant = this->Controller.template As<HumanoidNpcVariantAnimController>();
    }
    Ref<HumanoidNpcVariantAnimController> Variant;

protected:
    void ClearRequests(bool a, bool b) {
        if (a) Variant->SetBool(HumanoidNpcVariantAnimController::kRequestAParameter, false);
        if (b) Variant->SetBool(HumanoidNpcVariantAnimController::kRequestBParameter, false);
    }
    // A jump asked for sets the jump bool.
    void JumpRule() {
        if (Variant->WantsJump()) Variant->SetBool(CharacterAnimBase::kJumpParameter, true);
    }
};

using HumanoidNpcVariantState = NpcVariantPart<CharacterAnimState>;

class HumanoidNpcVariantAnimController::StateVariantHash0 : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
    void Enter() override;
};
class HumanoidNpcVariantAnimController::StateVariantHash1 : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
};
class HumanoidNpcVariantAnimController::StateVariantHash4 : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
};
class HumanoidNpcVariantAnimController::StateVariantHash5 : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
    void Enter() override;
};
class HumanoidNpcVariantAnimController::StateVariantHash6 : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
};

// A turn about in place: the first V0 event starts it, the second ends it with a facing flip;
// the turn itself goes 180 degrees over its share of the clip.
class HumanoidNpcVariantAnimController::TurnStateBase : public HumanoidNpcVariantState {
public:
    using HumanoidNpcVariantState::HumanoidNpcVariantState;
    void Enter() override;
    void OnAnimationEvent(const std::string& name) override;
    bool EnsureEntered() override;
    void Exit() override;

protected:
    virtual float Fraction() const { return Variant->TurnFractionB; }
};

class HumanoidNpcVariantAnimController::StateVariantHash2 : public HumanoidNpcVariantAnimController::TurnStateBase {
public:
    using TurnStateBase::TurnStateBase;
    void Enter() override;
};

class HumanoidNpcVariantAnimController::TurnStateBaseA : public HumanoidNpcVariantAnimController::TurnStateBase {
public:
    using TurnStateBase::TurnStateBase;
    void Enter() override;

protected:
    float Fraction() const override { return Variant->TurnFractionA; }
};

class HumanoidNpcVariantAnimController::StateVariantHash3 : public HumanoidNpcVariantAnimController::TurnStateBaseA {
public:
    using TurnStateBaseA::TurnStateBaseA;
    void Enter() override;
};

class HumanoidNpcVariantAnimController::StateBaseHash0 : public NpcVariantPart<HumanoidState> {
public:
    using NpcVariantPart::NpcVariantPart;
    bool EnsureEntered() override;
};

class HumanoidNpcVariantAnimController::StateBaseHash1 : public NpcVariantPart<HumanoidAnimController::StateBaseHash1> {
public:
    using NpcVariantPart::NpcVariantPart;
    bool EnsureEntered() override;
};

}  // namespace game
