#include "game/frontend/OptionPages.h"

#include "game/state/OptionSettings.h"

namespace game {
namespace {

// The save game manager reloads the pages' settings through this hook when a storage has
// loaded, in the order it has always reloaded them.
const bool reloadHooks = [] {
    OptionSettings::reloaders().all = [] {
        DisplayOptionsPage::LoadSettings();
        GraphicsOptionsPage::LoadSettings();
        AudioOptionsPage::LoadAndApply();
        LanguagePage::LoadSettings();
        ControlsPage::LoadSettings();
        ControllerSettingsPage::LoadSettings();
    };
    OptionSettings::reloaders().controllers = [] { ControllerSettingsPage::LoadSettings(); };
    return true;
}();

}  // namespace
}  // namespace game
