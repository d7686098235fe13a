/*
 * Moves game-state variables between their play values and their committed ones:
 * CommitAllVariables sets the point to go back to, and ResetPlayValues returns to it. Without a
 * GameStateVariables in the root both do nothing.
 */
#include "game/state/RestartNeighbours.h"

#include <vector>

#include "game/state/GameStateVariables.h"
#include "game/triggers/TriggerBase.h"

namespace game::RestartNeighbours {

void ResolveTriggerTarget(const Ref<TriggerBase>& /*volume*/) {}

void SnapProgressVolumes(const Ref<GameObject>& /*zone*/, const Ref<Transform>& /*target*/) {}

void ResetPlayValues() {
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (variables == nullptr) return;
    for (const std::string& name : variables->GetNames()) {
        const std::string committed = variables->GetCommittedString(name);
        // The committed value travels as text. An empty text counts as nothing committed, so such
        // a variable keeps its present play value.
        if (!committed.empty()) variables->SetFromText(name, committed, 0);
    }
}

void CommitAllVariables() {
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (variables == nullptr) return;
    for (const std::string& name : variables->GetNames()) variables->CommitValue(name);
}

bool LoadVariablesFromText(const std::string& /*text*/) { return false; }

bool LinkLookPath(const Ref<Component>& /*lookAt*/, const Ref<GameObject>& /*pathObject*/) { return false; }

}  // namespace game::RestartNeighbours
