#pragma once
// The states the playable characters register until the shared character states exist: walk
// and face the input (hash #0), take off (#4), fly (#5) until the ground is touched, and land
// (#6). They are made of the controller's own operations (facing, jump launch, air control,
// fall start, landing), so the shared states can replace them one by one.
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

class CharacterAnimBase;

// Ground: allows interactions, faces the input, turns the jump request into the jump bool,
// starts falls (take-off and the air take the interactions away).
class StandInGroundState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

// Take-off: switches the motor's grounding off and launches the jump; steers in the air.
class StandInJumpState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

// In the air (after a jump, or walking off an edge): steers until a ground contact lands it.
class StandInAirState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
    void Exit() override;
    void OnMotorCollision(const MotorCollisionInfo& info) override;
};

// Touch-down: ground movement back; faces the input and may jump again.
class StandInLandState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

// Registers the four on layer 0 (from the controller's BuildStates).
void RegisterStandInStates(CharacterAnimBase& controller);

}  // namespace game
