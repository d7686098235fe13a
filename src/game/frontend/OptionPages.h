#pragma once
// The options pages of the front-end menus. What the save game manager asks of them when a
// save storage has been loaded: each page reloads its settings from the storage (class-wide).
// What a menu panel asks of the page on it: whether its entries differ from the stored
// settings, to apply them (commit) and, for the two pages that preview live, to put the stored
// ones back (revert). The pages' own settings come with the menus: until then none has changes
// and committing or reverting changes nothing; the player's options are the game root's
// options manager's, which reads the storage through its settings hook.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/frontend/options/ControllerSettingsPage.h"
#include "game/frontend/options/ControlsPage.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/frontend/options/OptionsPage.h"

namespace game {

class MenuPanel;

class DisplayOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(DisplayOptionsPage, OptionsPage)
public:
    static void LoadSettings() {}
    // Written every frame by the in-game UI manager from its developer variable; not stored.
    static void SetOverlayFlag(bool on) { overlayFlag_ = on; }
    static bool get_OverlayFlag() { return overlayFlag_; }

private:
    static inline bool overlayFlag_ = false;
};

class GraphicsOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(GraphicsOptionsPage, OptionsPage)
public:
    static void LoadSettings() {}
    // Whether the wind tilts particles and pushes cloths (its seventh setting); on until the
    // page comes.
    static bool WindParticles() { return windParticles_; }
    static bool get_Setting7() { return WindParticles(); }
    static void set_Setting7(bool on) { windParticles_ = on; }
    // Edge smoothing (its third setting) and the vignette's blurred border (its fifth); on
    // until the page comes.
    static bool get_Setting3() { return setting3_; }
    static void set_Setting3(bool on) { setting3_ = on; }
    static bool get_Setting5() { return setting5_; }
    static void set_Setting5(bool on) { setting5_ = on; }

private:
    static inline bool windParticles_ = true;
    static inline bool setting3_ = true;
    static inline bool setting5_ = true;
};

// Its sliders set the volumes while they move: closing without a commit puts the stored ones
// back.
class AudioOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(AudioOptionsPage, OptionsPage)
public:
    static void LoadAndApply() {}
    virtual void Revert() {}
    virtual void ResetToDefaults() {}
};

}  // namespace game
