/*
 * Any spawn links both characters again, whichever one it was: the first to appear has no partner
 * yet and is skipped, then gets its link when the second one spawns.
 */
#include "demo/DemoCompanionRest.h"

#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void DemoCompanionRest::OnCharacterSpawned(int /*characterId*/) {
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<CompanionAI> ai = CharacterLookup::GetCharacterComponent<CompanionAI>(id);
        const Ref<GameObject> other = CharacterLookup::GetCharacterObject(id == CharacterId::Girl ? CharacterId::Fox : CharacterId::Girl);
        if (!ai || !other) continue;
        ai->SetOtherCharacter(other);
        ai->AcquireLeader();
    }
}

}  // namespace game
