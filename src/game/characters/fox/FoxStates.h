/*
 * Gives the fox's animation states typed access to their controller and declares which hooks each
 * one refines. FoxStateOn<Base> sits between a state and the class it extends: it lets the base
 * find the controller, then keeps it as a FoxAnimController. States of the fox's own extend
 * FoxState, while refinements wrap a shared or four-legged state, so that state's behaviour stays
 * underneath. The classes are nested in FoxAnimController and only completed here, so a new one
 * must first be declared inside that class. A state used as a base must also stand above the
 * states that derive from it.
 */
#pragma once
// The fox's state classes: its own (the leap, the turn-around jump, the climb-up, the action,
// one-shot and effect states, the floating state, the layer-2 poses, the paired actions the
// companion AI starts) and its refinements of shared and four-legged states. Each override runs
// its base hook first (the climb-up's update runs it last).
#include <string>

#include "game/characters/fox/FoxAnimController.h"

namespace game {

// The fox kept as a fox (none when the owner is another controller).
template <class Base>
class FoxStateOn : public Base {
public:
    // The base constructor has to run first, because it fills Controller. The dynamic_cast gives
    // null for another kind of controller, so FoxOwner is then empty and construction still
    // succeeds; the failure shows only when F() is called.
    explicit FoxStateOn(Ref<GameObject> owner) : Base(owner) {
        if (this->Controller) FoxOwner = Ref<FoxAnimController>(dynamic_cast<FoxAnimController*>(this->Controller.get()));
    }
    Ref<FoxAnimController> FoxOwner;

protected:
    // Turns an empty FoxOwner into an exception instead of a null dereference. The result is a
    // plain reference that does not keep the fox alive, so fetch it again after a call that may
    // destroy the fox rather than holding on to it.
    FoxAnimController& F() const {
        if (!FoxOwner) throw NullReferenceException("FoxState: the owner is not a fox");
        return *FoxOwner;
    }
    // The test that does not throw. Use it before F() where an empty owner is a normal case, for
    // example after a base hook during which the fox may have gone away.
    bool FoxAlive() const { return static_cast<bool>(FoxOwner); }
};

using FoxState = FoxStateOn<CharacterAnimState>;

// ---- the fox's own states ----

class FoxAnimController::StateFoxHash0 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
};
// Besides the enter and exit hooks, this state listens to animation events and motor collisions.
// Both can arrive between the other hooks, so what Enter sets up has to be ready for them.
class FoxAnimController::StateFoxHash1 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};
class FoxAnimController::StateFoxHash2 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};
class FoxAnimController::StateFoxHash3 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    // StateFoxHash4 inherits this handler unchanged, so an edit here changes how both states
    // answer animation events.
    void OnAnimationEvent(const std::string& name) override;
};
// Derives from StateFoxHash3 rather than FoxState, so entering runs FoxState's hook, then
// StateFoxHash3's, then its own. A dynamic_cast to StateFoxHash3 also matches this state.
class FoxAnimController::StateFoxHash4 : public FoxAnimController::StateFoxHash3 {
public:
    using StateFoxHash3::StateFoxHash3;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};
class FoxAnimController::StateFoxHash5 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    void OnAnimationEvent(const std::string& name) override;
};
// Adds no hooks: what differs from a plain FoxState comes from BoolResetState and the parameter
// handed to it.
class FoxAnimController::StateFoxHash6 : public BoolResetState<FoxState> {
public:
    // The parameter is fixed here so that the state can still be built from the owner alone, like
    // its neighbours. Inheriting the base constructor would leave the second argument open.
    explicit StateFoxHash6(Ref<GameObject> owner) : BoolResetState(std::move(owner), FoxNames::kOneShot6) {}
};
class FoxAnimController::StateFoxHash7 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
};
class FoxAnimController::StateFoxHash8 : public FoxState {
public:
    using FoxState::FoxState;
    bool EnsureEntered() override;
};
class FoxAnimController::StateFoxHash9 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
};
class FoxAnimController::StateFoxHash10 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};
// Overrides nothing, so it behaves exactly as FoxState does. It still is a type of its own, which
// keeps it apart from StateFoxHash12 in type checks.
class FoxAnimController::StateFoxHash11 : public FoxState {
public:
    using FoxState::FoxState;
};
class FoxAnimController::StateFoxHash12 : public FoxState {
public:
    using FoxState::FoxState;
};
class FoxAnimController::StateFoxHash16 : public FoxState {
public:
    using FoxState::FoxState;
    bool EnsureEntered() override;
};
// Built like StateFoxHash6 but with another parameter; the two must not share one, or resetting it
// for one state would also reset it for the other.
class FoxAnimController::StateFoxHash17 : public BoolResetState<FoxState> {
public:
    explicit StateFoxHash17(Ref<GameObject> owner) : BoolResetState(std::move(owner), FoxNames::kOneShot17) {}
};
class FoxAnimController::StateSharedHash5 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    bool EnsureEntered() override;
};
// Has no Enter of its own, so entry is entirely FoxState's; the state's own work lies in its
// update and the two exit hooks.
class FoxAnimController::StateSharedHash6 : public FoxState {
public:
    using FoxState::FoxState;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};
class FoxAnimController::StateSharedHash7 : public FoxState {
public:
    using FoxState::FoxState;
    void EnterComplete() override;
    void Exit() override;
};
class FoxAnimController::StateSharedHash29 : public BoolResetState<FoxState> {
public:
    explicit StateSharedHash29(Ref<GameObject> owner) : BoolResetState(std::move(owner), FoxNames::kPairedC) {}
};
class FoxAnimController::StateSharedHash31 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};
class FoxAnimController::StateSharedHash32 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// ---- refinements of the shared states ----

class FoxAnimController::StateBaseHash5 : public FoxStateOn<CharacterAnimStateH5> {
public:
    using FoxStateOn::FoxStateOn;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};
// Inside the class, FoxStateOn without arguments means FoxStateOn<CharacterAnimStateH15>, so the
// using line below inherits the constructor of exactly that base. The same short form serves the
// other refinements.
class FoxAnimController::StateBaseHash15 : public FoxStateOn<CharacterAnimStateH15> {
public:
    using FoxStateOn::FoxStateOn;
    void Enter() override;
};
class FoxAnimController::StateBaseHash16 : public FoxStateOn<CharacterAnimStateH16> {
public:
    using FoxStateOn::FoxStateOn;
    void EnterComplete() override;
};
// The hang on the target of the character trigger the fox stands in.
class FoxAnimController::StateBaseHash17 : public FoxStateOn<CharacterAnimStateH17> {
public:
    using FoxStateOn::FoxStateOn;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
};
// Stands among the refinements but extends FoxState directly, so no specialised shared state runs
// beneath its Enter.
class FoxAnimController::StateSharedHash36 : public FoxState {
public:
    using FoxState::FoxState;
    void Enter() override;
};
class FoxAnimController::StateBaseHash18 : public FoxStateOn<CharacterAnimStateH18> {
public:
    using FoxStateOn::FoxStateOn;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};
// Common layer of StateBaseHash39 and StateBaseHash40 over the wind stagger state. Both replace
// EnterComplete and inherit ExitBegin, so whatever EnterComplete starts in either of them has to
// be something this one ExitBegin can end.
class FoxAnimController::StateVariantBase : public FoxStateOn<CharacterAnimStateWindStagger> {
public:
    using FoxStateOn::FoxStateOn;
    void EnterComplete() override;
    void ExitBegin() override;
};
// Completing the entry goes through three layers in order: CharacterAnimStateWindStagger,
// StateVariantBase, then this class.
class FoxAnimController::StateBaseHash39 : public FoxAnimController::StateVariantBase {
public:
    using StateVariantBase::StateVariantBase;
    void EnterComplete() override;
};
class FoxAnimController::StateBaseHash40 : public FoxAnimController::StateVariantBase {
public:
    using StateVariantBase::StateVariantBase;
    void EnterComplete() override;
};
class FoxAnimController::StateBaseHash22 : public FoxStateOn<CharacterAnimStateH22> {
public:
    using FoxStateOn::FoxStateOn;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};
class FoxAnimController::StateBaseHash23 : public FoxStateOn<CharacterAnimStateH23> {
public:
    using FoxStateOn::FoxStateOn;
    void Exit() override;
};
class FoxAnimController::StateBaseHash28 : public FoxStateOn<CharacterAnimStateSurfaceSwim> {
public:
    using FoxStateOn::FoxStateOn;
    void Enter() override;
    bool EnsureEntered() override;
};
class FoxAnimController::StateBaseHash29 : public FoxStateOn<CharacterAnimStateH29> {
public:
    using FoxStateOn::FoxStateOn;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    // The message carries no arguments, so a handler has to read what it needs from the fox or
    // from the state itself.
    void OnOwnerMessage() override;
};

// ---- refinements of the four-legged states ----

// The ground states' shared decisions: trigger targets, the hold, the script action, idling.
class FoxAnimController::StateBaseHash0 : public FoxStateOn<AnimalAnimController::StateBaseHash0> {
public:
    using FoxStateOn::FoxStateOn;
    void EnterComplete() override;
    // HoldStep and FacingStep below are parts of this update, split out and protected so that a
    // deriving state can use them too.
    bool EnsureEntered() override;

protected:
    // Update step 3: the hold bool on a second-button press, when the interaction allows it.
    void HoldStep(IPlayableCharacter* source);
    // Steps 4 (in transition) and 6: the facing follows the input.
    bool FacingStep();
};
// The qualified base name matters: it selects the four-legged state, not the fox class of the same
// name being defined here. This class does not derive from the fox's StateBaseHash0, so HoldStep
// and FacingStep are not available to it.
class FoxAnimController::StateBaseHash1 : public FoxStateOn<AnimalAnimController::StateBaseHash1> {
public:
    using FoxStateOn::FoxStateOn;
    void EnterComplete() override;
    bool EnsureEntered() override;
};
class FoxAnimController::StateBaseHash10 : public FoxStateOn<AnimalAnimController::StateBaseHash10> {
public:
    using FoxStateOn::FoxStateOn;
    bool EnsureEntered() override;
};
class FoxAnimController::StateBaseHash11 : public FoxStateOn<AnimalAnimController::StateBaseHash11> {
public:
    using FoxStateOn::FoxStateOn;
    bool EnsureEntered() override;
};
class FoxAnimController::StateBaseHash4 : public FoxStateOn<AnimalAnimController::StateBaseHash4> {
public:
    using FoxStateOn::FoxStateOn;
    void Enter() override;
};
// Three layers: the four-legged state at the bottom, the fox reference above it, and
// BoolResetState on top with the leap parameter.
class FoxAnimController::StateBaseHash6 : public BoolResetState<FoxStateOn<AnimalAnimController::StateBaseHash6>> {
public:
    explicit StateBaseHash6(Ref<GameObject> owner) : BoolResetState(std::move(owner), FoxNames::kLeap) {}
};
// Extends the fox's own StateBaseHash0, not the four-legged one, so it inherits the ground
// decisions along with HoldStep and FacingStep. Changes to those helpers therefore reach this
// state as well.
class FoxAnimController::StateFoxHash18 : public FoxAnimController::StateBaseHash0 {
public:
    using StateBaseHash0::StateBaseHash0;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

// Registers the fox's 93, 5 and 5 states (by layer count), then its listed states.
void RegisterFoxStates(FoxAnimController& fox);

}  // namespace game
