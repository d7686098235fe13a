#pragma once
// The game manager: the scene component of the game manager root prefab that holds the play
// state. It is the class-wide instance from its awake on; the event bus delivers nothing
// while no game manager exists.
#include "game/core/Prelude.h"
#include "game/core/Singleton.h"

namespace game {

class GameManager;
using GameManagerBase = Singleton<GameManager>;

class GameManager : public GameManagerBase {
    ENGINE_COMPONENT(GameManager, GameManagerBase)
protected:
    void Awake() override;
};

}  // namespace game
