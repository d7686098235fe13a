// The touch controls' reads of the playable characters (declared on the input floor).
#include "game/input/touch/TouchCharacterReads.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/core/GameManager.h"

namespace game::TouchCharacterReads {

// Each lookup depends on the one before, so a missing game manager, girl or controller gives the
// same default state, without the leading true that marks a successful read.
TouchGirlState Girl() {
    const GameManager* game = GameManager::get_ExistingInstance();
    const Ref<GameObject> girl = game ? game->GetCharacter(CharacterId::Girl) : Ref<GameObject>();
    const Ref<GirlAnimController> controller = girl ? girl->GetComponent<GirlAnimController>() : Ref<GirlAnimController>();
    if (!controller) return {};
    return {true, controller->get_FlagF(), controller->get_FlagG(), controller->get_FlagH(), controller->IsMotorOverridden};
}

// Works through the shared CharacterAnimBase, so it answers for whichever character is active.
TouchActiveState Active() {
    const GameManager* game = GameManager::get_ExistingInstance();
    const Ref<GameObject> active = game ? game->GetActiveCharacter() : Ref<GameObject>();
    const Ref<CharacterAnimBase> animation = active ? active->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    if (!animation) return {};
    // The variant's controller wants the stick at all times; any other character wants it only
    // while its motor is overridden.
    const bool wantsStick = animation.As<GirlVariantAnimController>() || animation->IsMotorOverridden;
    return {true, wantsStick, animation->button2Flag, animation->button3Flag};
}

}  // namespace game::TouchCharacterReads
