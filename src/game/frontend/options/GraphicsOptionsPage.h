#pragma once
// The graphics page of the options menu: a quality preset (high, low, custom) and eight more
// settings, one option selector row each. Choosing high or low sets the other rows to the
// preset's values; moving a row away from them turns the preset to custom. Applying stores the
// nine values, raises the graphics-changed event and saves. Three settings are read elsewhere:
// the anti-aliasing effect, the vignette's blur pass and the wind's particle updates. The
// presets act through those readers and the event; only SetPreset also sets the engine's
// quality level.
#include <array>

#include "game/core/Prelude.h"
#include "game/ui/panels/OptionsPage.h"
#include "game/state/OptionSettings.h"

namespace game {

class OptionsMenu;

class GraphicsOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(GraphicsOptionsPage, OptionsPage)
public:
    int get_PanelRank() const override { return 6; }
    static constexpr int kHigh = 0;
    static constexpr int kLow = 1;
    static constexpr int kCustom = 2;
    static constexpr int kRowCount = 9;
    // The store keys, in key order.
    static constexpr std::array<const char*, kRowCount> kKeys = {
        "gfx_preset", "gfx_flag1", "gfx_level2", "gfx_anti_aliasing", "gfx_flag4",
        "gfx_vignette_blur", "gfx_flag6", "gfx_wind_particles", "gfx_level8"};
    // The background fade while the page shows, and after it.
    static constexpr float kShownFade = 0.975f;
    static constexpr float kHiddenFade = 0.85f;

    static GraphicsSettings& settings();
    // The readers of the image effects and the wind.
    static bool AntiAliasing() { return OptionSettings::AntiAliasing(); }
    static bool VignetteBlur() { return OptionSettings::VignetteBlur(); }
    static bool WindParticles() { return OptionSettings::WindParticles(); }

    // High or low: keeps it and applies it (the quality level and the rows' settings); custom
    // changes nothing.
    static void SetPreset(int preset);
    // Neither saves nor raises the event.
    static void ApplyPreset();
    static void LoadSettings();
    static void SaveTo(AsyncSaveWriter& store);
    static void SaveAll();
    static void ResetForTests();

    void Reflect(Reflector& r) override;

    // The panel's shown callback: the rows show the stored settings.
    void Refresh(Ref<MenuPanel> shownPanel);
    // The rows' step messages.
    void OnOptionChanged(Ref<OptionsMenu> row);
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;

    Ref<MenuPanel> panel;
    // Positions of the nine rows in the panel's entries, in key order (scene data).
    std::array<int, kRowCount> rows{};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<OptionsMenu> Row(int setting) const;
    // What the rows show, as settings (a missing row keeps the stored value).
    GraphicsSettings ReadRows() const;
    void WriteRows(const GraphicsSettings& values);
    static void SetBackgroundFade(float amount);
};

}  // namespace game
