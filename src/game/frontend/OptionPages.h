#pragma once
// The options pages of the front-end menus. What the save game manager asks of them when a
// save storage has been loaded: each page reloads its settings from the storage (class-wide).
// What a menu panel asks of the page on it: whether its entries differ from the stored
// settings, to apply them (commit) and, for the two pages that preview live, to put the stored
// ones back (revert). Every page lives in options/; this header gathers them.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/frontend/options/AudioOptionsPage.h"
#include "game/frontend/options/ControllerSettingsPage.h"
#include "game/frontend/options/ControlsPage.h"
#include "game/frontend/options/DisplayOptionsPage.h"
#include "game/frontend/options/GraphicsOptionsPage.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/ui/panels/OptionsPage.h"
