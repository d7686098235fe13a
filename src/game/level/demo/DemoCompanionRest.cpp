/*
 * On every spawn, links girl and fox as each other's partner and has each AI look for its leader.
 */
#include "game/level/demo/DemoCompanionRest.h"

#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void DemoCompanionRest::OnCharacterSpawned(int /*characterId*/) {
    for (const int id : {CharacterLookup::kGirl, CharacterLookup::kFox}) {
        const Ref<CompanionAI> ai = CharacterLookup::GetCharacterComponent<CompanionAI>(id);
        const Ref<GameObject> other = CharacterLookup::GetCharacterObject(id == CharacterLookup::kGirl ? CharacterLookup::kFox : CharacterLookup::kGirl);
        // Without its AI or its partner a character is passed over; the next spawn tries both
        // again.
        if (!ai || !other) continue;
        ai->SetOtherCharacter(other);
        ai->AcquireLeader();
    }
}

}  // namespace game
