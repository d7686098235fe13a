#include "game/level/DemoCompanionRest.h"

#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void DemoCompanionRest::OnCharacterSpawned(int characterId) {
    if (const Ref<CompanionAI> ai = CharacterLookup::GetCharacterComponent<CompanionAI>(characterId)) ai->Suspend(true, false);
}

}  // namespace game
