#include "game/level/spirits/AnimatedSpiritObject.h"

#include "engine/object/GameObject.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void AnimatedSpiritObject::RecountCharacters() {
    const int before = characterCount_;
    // Its own object is no child of itself.
    int count = 0;
    for (const Ref<CharacterAnimBase>& c : gameObject()->GetComponentsInChildren<CharacterAnimBase>(true))
        if (c && c->gameObject().get() != gameObject().get()) ++count;
    characterCount_ = count;
    if (before == 0 && count > 0) OnCharacterBoarded();
    else if (before > 0 && count == 0) OnCharactersLeft();
}

void AnimatedSpiritObject::OnUpdate() {
    const Ref<AnimatedSpiritObject> alive(this);
    RecountCharacters();
    if (alive) SpiritObject::OnUpdate();
}

}  // namespace game
