#include "game/characters/vitals/CharacterLookup.h"

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace CharacterLinks {
void HandControlTo(int id) { CharacterLookup::AssignPlayers(id); }
}  // namespace CharacterLinks

namespace {
constexpr int kGirl = GameManager::kGirl;
constexpr int kFox = GameManager::kFox;

Ref<CharacterAnimBase> ControllerOf(const GameManager& manager, int id) {
    const Ref<GameObject> character = manager.GetCharacter(id);
    return character ? character->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
}

void TakeControl(const Ref<CharacterAnimBase>& c, int player) {
    if (!c) return;
    c->SetInputSource(player);
    if (c) c->ResetInteractionInput();
}

void ReleaseControl(const Ref<CharacterAnimBase>& c) {
    if (!c) return;
    c->SetInputSource(2);
    if (c) c->OnControlReleased(1);
    if (c) c->CancelInteraction();
}
}  // namespace

void CharacterLookup::AssignPlayers(int id) {
    if (id != kGirl && id != kFox) return;
    if (!GameManager::get_HasInstance() || InputWrapper::get_InputManager() == nullptr) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    const Ref<CharacterAnimBase> girl = ControllerOf(*manager, kGirl);
    const Ref<CharacterAnimBase> fox = ControllerOf(*manager, kFox);
    if (!manager->get_SharedControl()) {
        TakeControl(girl, 1);
        TakeControl(fox, 2);
        return;
    }
    const Ref<CharacterAnimBase>& active = id == kGirl ? girl : fox;
    const Ref<CharacterAnimBase>& other = id == kGirl ? fox : girl;
    ReleaseControl(other);
    TakeControl(active, 1);
}

void CharacterLookup::RegisterPlacedCharacter(int id, const Ref<GameObject>& character) {
    if (!GameManager::get_HasInstance() || !character) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    if (manager->GetCharacter(id)) return;
    manager->SetCharacter(id, character);
    if (manager->GetCharacter(kGirl) && manager->GetCharacter(kFox)) manager->ApplyActiveCharacter();
    else AssignPlayers(manager->get_ActiveCharacterKind());
}

Ref<GameObject> CharacterLookup::GetCharacterObject(int id) {
    if (id != GameManager::kGirl && id != GameManager::kFox) return Ref<GameObject>();
    if (!Singleton<GameManager>::get_HasInstance()) return Ref<GameObject>();
    const Ref<GameManager> manager = Singleton<GameManager>::get_Instance();
    return manager ? manager->GetCharacter(id) : Ref<GameObject>();
}

}  // namespace game
