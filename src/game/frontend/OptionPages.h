#pragma once
// The options pages of the front-end menus. What the save game manager asks of them when a
// save storage has been loaded: each page reloads its settings from the storage (class-wide).
// What a menu panel asks of the page on it: whether its entries differ from the stored
// settings, to apply them (commit) and, for the two pages that preview live, to put the stored
// ones back (revert). The language, audio, graphics and display pages live in options/; the
// shells below have no settings of their own yet: none has changes and committing or
// reverting changes nothing.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/frontend/options/AudioOptionsPage.h"
#include "game/frontend/options/DisplayOptionsPage.h"
#include "game/frontend/options/GraphicsOptionsPage.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/frontend/options/OptionsPage.h"

namespace game {

class MenuPanel;

class ControlsPage : public OptionsPage {
    ENGINE_COMPONENT(ControlsPage, OptionsPage)
public:
    static void LoadSettings() {}
};

class ControllerSettingsPage : public OptionsPage {
    ENGINE_COMPONENT(ControllerSettingsPage, OptionsPage)
public:
    static void LoadSettings() {}
};

// Its bindings change on the device at once: closing without a commit puts the snapshot back.
class ButtonRemapPage : public OptionsPage {
    ENGINE_COMPONENT(ButtonRemapPage, OptionsPage)
public:
    virtual void Discard(MenuPanel& /*panel*/) {}
    virtual void ResetToDefaults(MenuPanel& /*panel*/) {}
};

}  // namespace game
