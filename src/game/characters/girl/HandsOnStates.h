#pragma once
// The girl's states around her hands-on interactions, registered on layer 0 under her own
// animator states (docs/CONTENT.md names them):
// - the two hands-on states (picking up, gripping a handle) hold HandsEngaged while they play;
//   leaving one hands the character back to normal motor handling (collision resolution on,
//   overlaps reverted, slope projection on), unless a push and pull still holds her hands;
// - pushing and pulling holds HandsEngaged in the same way (its grip started it);
// - carrying: her carry flag is on (the lift that led here is over), she faces the input;
// - the three release states (put down, throw forward, throw toward -z) set her release kind;
//   the carry flag goes off when one ends, which finishes the put-down.
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

class GirlAnimController;

class HandsOnState : public CharacterAnimState {
public:
    // startBool: the animator bool that started the state, cleared on entry (none: nothing).
    HandsOnState(Ref<GameObject> owner, const char* startBool)
        : CharacterAnimState(std::move(owner)), startBool_(startBool) {}
    void Enter() override;
    void Exit() override;

private:
    const char* startBool_;
};

class CarryState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void Enter() override;
    bool EnsureEntered() override;
};

class ReleaseState : public CharacterAnimState {
public:
    ReleaseState(Ref<GameObject> owner, int kind) : CharacterAnimState(std::move(owner)), kind_(kind) {}
    void Enter() override;
    void Exit() override;

private:
    int kind_;
};

// Holding on in the wind: once she has settled into the hold her wind-turn block is clear again
// (a swing sets it), and while she holds her input along her facing is the animator's wind
// input, which starts a swing when it pulls back.
class WindHoldState : public CharacterAnimState {
public:
    using CharacterAnimState::CharacterAnimState;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

// Registers them (from the girl's BuildStates).
void RegisterHandsOnStates(GirlAnimController& girl);

}  // namespace game
