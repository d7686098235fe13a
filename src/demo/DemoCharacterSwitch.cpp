/*
 * Each frame the button is read from whichever character is active at that moment, so it follows
 * the switch it causes; with no active character, controller or input source, nothing happens.
 */
#include "demo/DemoCharacterSwitch.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameManager.h"

namespace game {

void DemoCharacterSwitch::Update() {
    if (!GameManager::get_HasInstance()) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<GameObject> active = manager->GetActiveCharacter();
    const Ref<CharacterAnimBase> controller = active ? active->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    IPlayableCharacter* source = controller ? controller->get_InputProvider() : nullptr;
    if (source != nullptr && source->WasButton5Pressed()) manager->SwitchCharacter(false);
}

}  // namespace game
