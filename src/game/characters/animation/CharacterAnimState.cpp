#include "game/characters/animation/CharacterAnimState.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

CharacterAnimState::CharacterAnimState(Ref<GameObject> owner) : AnimStateBase(std::move(owner)) {
    if (Owner) Controller = Owner->GetComponent<CharacterAnimBase>();
}

}  // namespace game
