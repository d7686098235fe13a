#pragma once
// The shared states the girl and the fox register until their own derived states exist, from
// one table: the locomotion (#0) and idle (#1) bases extended as the characters' own ground
// states will be (they take the jump request, face the input, which starts a half turn, and
// tilt the body along the ground), the turn (#2, #3), jump (#4), airborne (#5), landing (#6),
// slide (#8), drop (#22), recover (#23), fall watch (#27) and the plain state (#35).
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

class CharacterAnimBase;

template <class GroundBase>
class PlayableGroundState : public GroundBase {
public:
    using GroundBase::GroundBase;
    void EnterComplete() override;
    bool EnsureEntered() override;
};

using PlayableLocomotionState = PlayableGroundState<CharacterAnimStateLocomotion>;
using PlayableIdleState = PlayableGroundState<CharacterAnimStateIdle>;

extern template class PlayableGroundState<CharacterAnimStateLocomotion>;
extern template class PlayableGroundState<CharacterAnimStateIdle>;

// Registers the table on layer 0 (from the controller's BuildStates).
void RegisterPlayableCharacterStates(CharacterAnimBase& controller);

// The girl's and the fox's shared ledge, wind-stagger, water and rule-action members, each from
// its own table; until their own ledge, surface and stagger states come, both also take the
// ledge hang (#16), the hold (#17), the surface-swim base (#28) and the stagger base (#39, #40).
// Then the character's listed states (CharacterParamDriver), when it has any.
void RegisterGirlLedgeWaterStates(CharacterAnimBase& controller);
void RegisterFoxLedgeWaterStates(CharacterAnimBase& controller);

}  // namespace game
