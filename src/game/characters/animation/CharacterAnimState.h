#pragma once
// The base of the character states shared by the girl, the fox, the humanoids and the creatures:
// a state object that works on the character controller of its owner.
#include "game/characters/animation/AnimStateBase.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class CharacterAnimState : public AnimStateBase {
public:
    // Looks the owner's CharacterAnimBase up and keeps it.
    explicit CharacterAnimState(Ref<GameObject> owner);

    Ref<CharacterAnimBase> Controller;
};

}  // namespace game
