#pragma once
// The family of character states shared by the girl, the fox, the humanoids and the creatures:
// state objects that work on the character controller of their owner and keep all their memory
// there. The controllers register them on layer 0 under the class-wide state hashes; derived
// states of the girl, the fox and the creatures extend the idle, locomotion, stand-turn, crouch
// and stand-still bases.
//
// Every override runs the base hook first (the airborne and fall-watch per-frame hooks and the
// recover state's event hook do not). EnsureEntered answers whether a derived state may go on
// with its own per-frame work: false once the shared state has started a change (a fall) or the
// owner is gone.
#include <string>

#include "game/characters/animation/AnimStateBase.h"
#include "game/characters/animation/StateRegistration.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CharacterMotor;

class CharacterAnimState : public AnimStateBase {
public:
    // Looks the owner's CharacterAnimBase up and keeps it.
    explicit CharacterAnimState(Ref<GameObject> owner);

    Ref<CharacterAnimBase> Controller;

protected:
    // The controller and its motor; a missing one is the null-reference fault of the hook.
    CharacterAnimBase& Character() const;
    CharacterMotor& Motor() const;
    // The controller is still there (a callout may have destroyed the character).
    bool Alive() const { return static_cast<bool>(Controller); }
    // The jump start point: the transform's position now.
    void StoreJumpStart() const;
};

// ---- ground bases (derived states only) ----

// Standing: takes a jump asked for while turning or hanging, plays the character rules.
class CharacterAnimStateIdle : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// Walking and running.
class CharacterAnimStateLocomotion : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    // The motor's ledge and overlap messages: back to where the frame started.
    void OnOwnerMessage() override;
};

class CharacterAnimStateStandTurn : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};

class CharacterAnimStateCrouch : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

class CharacterAnimStateStandStill : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
};

// ---- the registered members ----

// #2 and #3: a half turn on the spot over the state's length; a jump asked for meanwhile is
// taken by the next ground state.
class CharacterAnimStateH2 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #24: pushing against a wall ahead; the push action ends when the input stops pushing.
class CharacterAnimStateH24 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
};

// #4: take-off and rise: the motor's grounding off, the jump launched, steered in the air.
class CharacterAnimStateH4 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

// #5: in the air after a jump or a walk off an edge, until a ground contact lands it (or slides
// it, on a slide zone); a character stuck in the air lands after airStuckTime.
class CharacterAnimStateH5 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
    void OnOwnerMessage() override;
};

// #6: touch-down and ground control after a landing; announces the landing on the bus (event 1).
class CharacterAnimStateH6 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #7: the non-player characters' slide down a slide zone.
class CharacterAnimStateH7 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #8: the player characters' slide, the body tilted along the ground.
class CharacterAnimStateH8 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
};

// #22: dropping (from a ledge, or at the end of a long fall) until the ground is reached.
class CharacterAnimStateH22 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

// #23: getting up after a landing or a drop; its clip event lets the character turn with the
// input from then on.
class CharacterAnimStateH23 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    void EnterComplete() override;
    bool EnsureEntered() override;
    void ExitBegin() override;
    void Exit() override;
    void OnAnimationEvent(const std::string& name) override;
};

// Shared[36]: the shared state's base for the characters' own versions; no hooks of its own.
class CharacterAnimStateShared36 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
};

// #27: watches for a fall; its per-frame hook answers whether none started.
class CharacterAnimStateH27 : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

}  // namespace game
