#pragma once
// The audio page of the options menu: four volume sliders. Moving a slider plays its volume at
// once; the stored volumes change only when the page is applied, and leaving without applying
// puts them back. The first three volumes are the game options' volumes A, B and C (their
// store keys and audio categories); the fourth and its category are the page's own. The
// stored volumes are applied as soon as the settings store is ready, page opened or not.
#include <array>

#include "game/core/GameOptions.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/OptionsPage.h"
#include "kits/widgets/UIProgressBar.h"

namespace game {

class AudioOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(AudioOptionsPage, OptionsPage)
public:
    int get_PanelRank() const override { return 4; }
    void DiscardChanges(MenuPanel& /*panel*/) override { Revert(); }
    void RestoreDefaults(MenuPanel& /*panel*/) override { ResetToDefaults(); }
    static constexpr int kVolumeCount = 4;
    // The store keys of the four volumes.
    static constexpr std::array<const char*, kVolumeCount> kKeys = {
        GameOptions::KeyText(OptionKey::VolumeMusic), GameOptions::KeyText(OptionKey::VolumeEffects),
        GameOptions::KeyText(OptionKey::VolumeVoice), "opt_volume_cinematics"};
    // The fourth volume's audio category.
    static constexpr const char* kVolume3Category = "Cinematics";
    // Sent to each slider's object around a reset (true before, false after).
    static constexpr const char* kResetMessage = "OnVolumeReset";

    // The stored volumes (class-wide, they live for the run).
    static std::array<float, kVolumeCount>& volumes();
    // Reads the stored volumes (a missing key keeps the value) and applies them.
    static void LoadAndApply();
    // Every category of the stored volumes, in the kit's fixed order.
    static void ApplyVolumes();
    // Writes the four volumes and flushes the store.
    static void Save();
    // The categories of one volume set to a value (a preview; nothing is stored).
    static void SetVolumeCategories(int volume, float value);
    static void ResetForTests();

    void Reflect(Reflector& r) override;

    // The panel's shown callback: reload, re-apply and put the sliders on the stored volumes.
    void Refresh(Ref<MenuPanel> shownPanel);
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;
    virtual void Revert();
    virtual void ResetToDefaults();

    // Positions of the four sliders in the panel's entries (scene data).
    std::array<int, kVolumeCount> sliderItems{};
    std::array<Ref<kits::widgets::UISlider>, kVolumeCount> sliders;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSlider0Changed() { OnSliderChanged(0); }
    void OnSlider1Changed() { OnSliderChanged(1); }
    void OnSlider2Changed() { OnSliderChanged(2); }
    void OnSlider3Changed() { OnSliderChanged(3); }
    void OnSliderChanged(int volume);
    kits::widgets::EventDelegate SliderHandler(int volume);
    float SliderValue(int volume) const;
};

}  // namespace game
