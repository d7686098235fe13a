#include "game/characters/girl/GirlAnimController.h"

#include "game/characters/animation/PlayableCharacterStates.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void GirlAnimController::Start() {
    const Ref<GirlAnimController> alive(this);
    HumanoidAnimController::Start();
    if (alive) CharacterLookup::RegisterPlacedCharacter(kCharacterId, gameObject());
}

void GirlAnimController::BuildStates() { RegisterPlayableCharacterStates(*this); }

void GirlAnimController::OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    HumanoidAnimController::OnGameEvent(id, sender, args);
    TakeScreenEdgeEvent(id, args);
}

}  // namespace game
