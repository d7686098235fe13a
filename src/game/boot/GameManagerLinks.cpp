// The default answers of the game manager's links (core/GameManager.h), which call the
// subsystems above the game manager: written on the boot floor, which may name them all.
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/ActiveCharacterWatcher.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"
#include "game/state/QuestLog.h"

namespace game {

namespace InputLinks {
bool HasControllerFor(int playerId) { return InputWrapper::GetControllerForPlayer(playerId) != nullptr; }
void RefreshControllers() { InputWrapper::RefreshControllerStates(); }
}  // namespace InputLinks

namespace CharacterLinks {
bool BothCharactersPresent() { return CharacterLookup::BothCharactersPresent(); }
void RefreshAvatars() {
    if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get()) avatars->RefreshIfMainSet();
}
bool IsAnyCompanionActive() { return CharacterLookup::IsAnyCompanionActive(); }
bool AreActiveCompanionsSuspended() { return CharacterLookup::AreActiveCompanionsSuspended(); }
void HandControlTo(int id) { CharacterLookup::AssignPlayers(id); }
bool CheckCharacterComponents(int id, const Ref<GameObject>& character) {
    return CharacterLookup::CheckCharacterComponents(id, character);
}
bool ControllerAllowsSwitch(const Ref<GameObject>& active, int /*id*/) {
    // In its first shared state, by its own switch query, or with its motor overridden.
    const Ref<CharacterAnimBase> controller =
        active.IsSet() && active ? active->GetComponent<CharacterAnimBase>() : Ref<CharacterAnimBase>();
    return controller.IsSet() && controller &&
           (controller->IsInStateH1() || controller->IsSwitchAllowed() || controller->get_IsMotorOverridden());
}
void SetWatcherFlag(bool enabled) { ActiveCharacterWatcher::set_SwitchSoundEnabled(enabled); }
}  // namespace CharacterLinks

namespace QuestLinks {
void CreateQuestLog() { QuestLog::get_Instance(); }
}  // namespace QuestLinks

}  // namespace game
