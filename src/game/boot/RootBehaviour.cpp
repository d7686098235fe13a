#include "game/boot/RootBehaviour.h"

#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"
#include "game/state/GameStateVariables.h"
#include "game/state/QuestLog.h"

namespace game {

void RootBehaviour::ReportToQuestLog(const VariableChange& change) {
    if (QuestLog::get_HasInstance()) QuestLog::get_Instance()->OnVariableChanged(change);
}

void RootBehaviour::Start() {
    if (!GameManager::get_HasInstance()) return;
    // The menu that started the level (a new game from the title) switched the game's input off.
    InputWrapper::SetInputEnabled(true);
    QuestLog* quests = QuestLog::get_Instance();
    quests->LoadFileOnce();
    quests->SetCurrentQuest(-1);
    quests->StoreCheckpointState();
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (variables == nullptr) return;
    variables->Reload();
    // Once, however many levels start.
    variables->VariableChanged -= &RootBehaviour::ReportToQuestLog;
    variables->VariableChanged += &RootBehaviour::ReportToQuestLog;
}

}  // namespace game
