#pragma once
// The girl variant's state classes. Each keeps the owner's controller as the variant (`variant`,
// none for another controller). Her standing and moving states (Base[30], Base[31], their spirit
// versions Variant[3] and Variant[2]) relay button 2, push her out of the ground she overlaps
// and sway her; the spirit flag is on exactly in the spirit versions. The rest follow her AI's
// requests (Variant[0], Variant[1]), the level logic's action (Variant[4]) and the linked object
// (Shared[35]), or replace a shared state's step with the unstick push.
#include <string>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/animation/CharacterAnimStateLedgeWater.h"
#include "game/characters/girl/GirlStates.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace game {

// The variant reference beside a state class of another family.
template <class Base>
class VariantPart : public Base {
public:
    explicit VariantPart(Ref<GameObject> owner) : Base(owner) {
        if (this->Controller.IsSet()) variant = this->Controller.template As<GirlVariantAnimController>();
    }
    Ref<GirlVariantAnimController> variant;

protected:
    // In transition the push stops; otherwise one unstick step. Answers whether she is pushed.
    bool StepUnstick() {
        if (this->InTransition) variant->set_Unsticking(false);
        else variant->UnstickStep();
        return variant->get_Unsticking();
    }
};

// The base of her own states.
class GirlVariantState : public VariantPart<GirlState> {
public:
    using VariantPart::VariantPart;
};

class GirlVariantAnimController::StateBaseHash0 : public VariantPart<GirlAnimController::StateBaseHash0> {
public:
    using VariantPart::VariantPart;
    // Sideways on every entry, whatever startSideways says.
    void Enter() override;
};

class GirlVariantAnimController::StateHash30Base : public VariantPart<CharacterAnimStateH30> {
public:
    using VariantPart::VariantPart;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

class GirlVariantAnimController::StateBaseHash30 : public GirlVariantAnimController::StateHash30Base {
public:
    using StateHash30Base::StateHash30Base;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

class GirlVariantAnimController::StateVariantHash3 : public GirlVariantAnimController::StateHash30Base {
public:
    using StateHash30Base::StateHash30Base;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateHash31Base : public VariantPart<CharacterAnimStateH31> {
public:
    using VariantPart::VariantPart;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateBaseHash31 : public GirlVariantAnimController::StateHash31Base {
public:
    using StateHash31Base::StateHash31Base;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateVariantHash2 : public GirlVariantAnimController::StateHash31Base {
public:
    using StateHash31Base::StateHash31Base;
    void Enter() override;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateBaseHash32 : public VariantPart<CharacterAnimStateH32> {
public:
    using VariantPart::VariantPart;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateBaseHash36 : public VariantPart<CharacterAnimStateH36> {
public:
    using VariantPart::VariantPart;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

class GirlVariantAnimController::StateSharedHash18 : public VariantPart<SharedCharacterStates::StateHash18> {
public:
    using VariantPart::VariantPart;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateSharedHash20 : public VariantPart<SharedCharacterStates::StateHash20> {
public:
    using VariantPart::VariantPart;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

class GirlVariantAnimController::StateSharedHash21 : public VariantPart<SharedCharacterStates::StateHash21> {
public:
    using VariantPart::VariantPart;
    bool EnsureEntered() override;
};

// The shared screen-edge end without its own step.
class GirlVariantAnimController::StateSharedHash22 : public VariantPart<SharedCharacterStates::StateHash22> {
public:
    using VariantPart::VariantPart;
    bool EnsureEntered() override {
        AnimStateBase::EnsureEntered();
        return true;
    }
};

class GirlVariantAnimController::StateVariantHash0 : public GirlVariantState {
public:
    using GirlVariantState::GirlVariantState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
};

class GirlVariantAnimController::StateVariantHash1 : public GirlVariantState {
public:
    using GirlVariantState::GirlVariantState;
    void Enter() override;
    void Exit() override;
};

class GirlVariantAnimController::StateVariantHash4 : public GirlVariantState {
public:
    using GirlVariantState::GirlVariantState;
    void Enter() override;
    void Exit() override;
};

class GirlVariantAnimController::StateSharedHash35 : public GirlVariantState {
public:
    using GirlVariantState::GirlVariantState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

}  // namespace game
