#pragma once
// The on-screen list of game-state variables (editor and desktop only): name, kind and value of
// every variable of the active table whose name contains the filter, in a scrolling panel at the
// lower left. Drawn in the managers' GUI pass while its console switch is 1.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class GameStateDebugDisplay : public ManagerBase {
public:
    static constexpr const char* kSwitchVariable = "state_vars";
    static constexpr float kRowHeight = 20.0f;

    GameStateDebugDisplay();

    void OnDrawGui() override;

    bool get_IsShown() const { return switch_ && switch_->get_IntValue() == 1; }
    const std::string& get_Filter() const { return filter_; }
    void set_Filter(const std::string& filter) { filter_ = filter; }
    Vector2 get_ScrollPosition() const { return scrollPosition_; }

private:
    std::unique_ptr<ConsoleVariable> switch_;
    Vector2 scrollPosition_;
    std::string filter_;
};

}  // namespace game
