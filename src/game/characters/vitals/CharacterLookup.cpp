#include "game/characters/vitals/CharacterLookup.h"

#include "game/core/GameManager.h"

namespace game {

Ref<GameObject> CharacterLookup::GetCharacterObject(int id) {
    if (id != GameManager::kGirl && id != GameManager::kFox) return Ref<GameObject>();
    if (!Singleton<GameManager>::get_HasInstance()) return Ref<GameObject>();
    const Ref<GameManager> manager = Singleton<GameManager>::get_Instance();
    return manager ? manager->GetCharacter(id) : Ref<GameObject>();
}

}  // namespace game
