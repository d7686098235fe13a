/*
 * Rebuilds the panel on every GUI pass from the names, kinds and values GameStateVariables gives
 * at that moment. The filter text and scroll position carry over: each goes into its widget and is
 * replaced by what the widget returns.
 */
#include "game/state/GameStateDebugDisplay.h"

#include <vector>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/state/GameStateVariables.h"

namespace game {

// Flag 1: the developer switches it from the console.
GameStateDebugDisplay::GameStateDebugDisplay() : switch_(std::make_unique<ConsoleVariable>(kSwitchVariable, 0, 1)) {}

void GameStateDebugDisplay::OnDrawGui() {
    ManagerBase::OnDrawGui();
    if (!get_IsShown()) return;
    const GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (variables == nullptr) return;
    const std::vector<std::string> names = variables->GetNames();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // The lower 35 percent of the screen and half its width: at 1920 by 1080 it starts at y 702
    // and measures 960 by 378.
    const Rect panel(5.0f, 0.65f * h, 0.5f * w, 0.35f * h);
    // Twice, for a darker backdrop.
    GUI::Box(panel, GUIContent::none);
    GUI::Box(panel, GUIContent::none);
    filter_ = GUI::TextField(Rect(panel.x + 5.0f, panel.y + 2.0f, panel.width - 10.0f, 20.0f), filter_);
    const Rect list(panel.x, panel.y + 25.0f, panel.width, panel.height - 25.0f);
    // The content height counts all names, filtered or not: 50 variables make 1000 units.
    scrollPosition_ = GUI::BeginScrollView(list, scrollPosition_,
                                           Rect(0.0f, 0.0f, 0.5f * w, kRowHeight * static_cast<float>(names.size())));
    int row = 0;
    for (const std::string& name : names) {
        if (!filter_.empty() && name.find(filter_) == std::string::npos) continue;
        // The row advances for drawn names only, so matches close up: the third match sits at y 40
        // wherever it stands in the table.
        const float y = kRowHeight * static_cast<float>(row++);
        GUI::Label(Rect(5.0f, y, 0.25f * w - 5.0f, 25.0f), GUIContent(name));
        GUI::Label(Rect(0.25f * w, y, 0.25f * w - 5.0f, 25.0f), GUIContent(GameVariableKindName(variables->GetKind(name))));
        GUI::Label(Rect(0.375f * w, y, 0.125f * w - 5.0f, 25.0f), GUIContent(variables->GetString(name)));
    }
    GUI::EndScrollView();
}

}  // namespace game
