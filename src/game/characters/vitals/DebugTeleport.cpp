/*
 * Moves the girl and then the fox to a destination, after switching on the activation volumes
 * around it. For each of them the order is position, velocity tracker, controller, because the
 * last two start again from the new place.
 */
#include "game/characters/vitals/DebugTeleport.h"

#include <array>

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/level/culling/ActivationVolume.h"

namespace game {

DebugTeleportLinks& DebugTeleport::links() {
    // Made on the first call and handed out by reference, so a replaced step stays in force for
    // later teleports.
    static DebugTeleportLinks value;
    return value;
}

void SettleCharacterController(const Ref<GameObject>& character) {
    const Ref<CharacterAnimBase> controller = character ? character->GetComponent<CharacterAnimBase>() : nullptr;
    if (!controller) return;
    controller->SetVerticalSpeed(0.0f);
    // The controller is tested again before each call, since the call before may have destroyed
    // it.
    if (controller) controller->SetHorizontalSpeed(0.0f);
    if (controller) controller->CachePositionY();
}

void DebugTeleport::TeleportCharactersTo(const Ref<Transform>& destination) {
    if (const Ref<CullingRegistry> registry = Object::FindObjectOfType<CullingRegistry>(); registry && destination)
        registry->ActivateVolumesContaining(destination, kVolumeSeconds);
    // Looked up after the volumes came on: their handlers may have replaced anything.
    const std::array<Ref<GameObject>, 2> characters = {CharacterLookup::GetCharacterObject(CharacterId::Girl),
                                                       CharacterLookup::GetCharacterObject(CharacterId::Fox)};
    for (const Ref<GameObject>& character : characters) {
        // Asked for each character, because settling the first may have destroyed the destination.
        if (!destination) return;
        if (!character) continue;
        // A destination at height 10 puts both characters at 12, on the same spot.
        character->transform()->set_position(destination->position() + Vector3(0.0f, kHeightAbove, 0.0f));
        if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Reset();
        const DebugTeleportLinks& l = links();
        if (character && l.settleController) l.settleController(character);
    }
}

}  // namespace game
