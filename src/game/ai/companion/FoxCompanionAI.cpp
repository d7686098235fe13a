#include "game/ai/companion/FoxCompanionAI.h"

#include "engine/object/Reflection.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace game {

void FoxCompanionAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("carryBlocked", carryBlocked);
    r.Field("AttachPoint", AttachPoint);
}

void FoxCompanionAI::EndCarry() {
    if (const Ref<LiftCarryBehavior> carry = CharacterLookup::GetCharacterComponent<LiftCarryBehavior>(CharacterLookup::kGirl))
        carry->ReleaseNow();
}

}  // namespace game
