/*
 * A null object yields a null reference that callers must test for; otherwise repeated lookups on
 * one object share a single component, and with it one hit flag and timer.
 */
#include "game/characters/vitals/CharacterHitReaction.h"

#include "engine/object/GameObject.h"

namespace game {

Ref<CharacterHitReaction> CharacterHitReaction::For(const Ref<GameObject>& object) {
    if (!object) return Ref<CharacterHitReaction>();
    if (const Ref<CharacterHitReaction> found = object->GetComponent<CharacterHitReaction>()) return found;
    return object->AddComponent<CharacterHitReaction>();
}

}  // namespace game
