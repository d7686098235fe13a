#include "game/core/GameManager.h"

#include "engine/object/Reflection.h"

namespace game {

void GameManager::Awake() { set_Instance(Ref<GameManager>(this)); }

}  // namespace game
