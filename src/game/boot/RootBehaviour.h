#pragma once
// Placed in every level scene: when the level starts (and a game manager is there) it resets the
// level's quest state and rereads the game-state variables, so each level begins from the
// variables file, with the player's input on. The quest file is read the first time a level starts, and the quest log's
// completion rule hears every change of the variables from then on.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

struct VariableChange;

class RootBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(RootBehaviour, MonoBehaviour)
public:
    // The quest log's completion rule as the variables' change handler. It finds the log when
    // it is called, so a log made anew is the one that hears.
    static void ReportToQuestLog(const VariableChange& change);

protected:
    void Start() override;
};

}  // namespace game
