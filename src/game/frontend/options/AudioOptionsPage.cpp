/*
 * Keeps four volumes in one static array shared by all instances of the page, and passes them
 * between the settings store, the sliders and the audio kit. Showing the panel reloads the stored
 * values, applies them and sets the sliders. Moving a slider changes only the kit, as a preview,
 * while the array keeps the accepted values. HasChanges can therefore compare the two, Apply
 * copies the sliders into the array and saves, and Revert applies the array again.
 */
#include "game/frontend/options/AudioOptionsPage.h"

#include <cmath>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/core/AsyncSaveWriter.h"
#include "kits/audio/AudioController.h"

namespace game {
namespace {

using kits::widgets::EventDelegate;
using kits::widgets::UIProgressBar;
using kits::widgets::UISlider;

// The kit's categories of each volume.
constexpr std::array<const char*, 3> kCategories0 = GameOptions::kVolumeACategories;
constexpr std::array<const char*, 4> kCategories1 = GameOptions::kVolumeBCategories;

// The order every category is set in when all volumes are applied.
constexpr std::pair<int, const char*> kApplyOrder[] = {
    {0, kCategories0[0]}, {1, kCategories1[0]}, {1, kCategories1[1]}, {1, kCategories1[2]}, {0, kCategories0[1]},
    {2, GameOptions::kVolumeCCategories[0]}, {0, kCategories0[2]}, {1, kCategories1[3]},
    {3, AudioOptionsPage::kVolume3Category},
};

// A slider counts as moved past this.
constexpr float kChangeTolerance = 0.01f;

// The initialiser runs for its side effect, registering the reset before the page is used; the
// bool merely gives it something to initialise.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { AudioOptionsPage::ResetForTests(); });
    return true;
}();

}  // namespace

std::array<float, AudioOptionsPage::kVolumeCount>& AudioOptionsPage::volumes() {
    // A function-local static is built on the first call, so the array is ready even when that
    // call comes from another static initialiser.
    static std::array<float, kVolumeCount> stored{1.0f, 1.0f, 1.0f, 1.0f};
    return stored;
}

void AudioOptionsPage::ResetForTests() { volumes() = {1.0f, 1.0f, 1.0f, 1.0f}; }

void AudioOptionsPage::LoadAndApply() {
    AsyncSaveWriter* store = SettingsStore("AudioOptionsPage");
    if (store == nullptr) return;
    // A key the store lacks leaves the value in memory untouched, which is 1.0 if nothing has
    // changed it before.
    for (int i = 0; i < kVolumeCount; ++i)
        if (store->HasKey(kKeys[size_t(i)])) volumes()[size_t(i)] = store->GetFloat(kKeys[size_t(i)]);
    ApplyVolumes();
}

void AudioOptionsPage::ApplyVolumes() {
    for (const auto& [volume, category] : kApplyOrder)
        kits::audio::AudioController::SetCategoryVolume(category, volumes()[size_t(volume)]);
}

void AudioOptionsPage::Save() {
    AsyncSaveWriter* store = SettingsStore("AudioOptionsPage");
    // Without a store the game options are not updated either, so the two do not drift apart.
    if (store == nullptr) return;
    for (int i = 0; i < kVolumeCount; ++i) store->SetValue(kKeys[size_t(i)], volumes()[size_t(i)]);
    store->Save();
    // The game options keep the first three under the same keys.
    if (GameOptions* options = GameRoot::Find<GameOptions>())
        options->KeepVolumes(volumes()[0], volumes()[1], volumes()[2]);
}

void AudioOptionsPage::SetVolumeCategories(int volume, float value) {
    for (const auto& [owner, category] : kApplyOrder)
        if (owner == volume) kits::audio::AudioController::SetCategoryVolume(category, value);
}

void AudioOptionsPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("sliderItem0", sliderItems[0]);
    r.Field("sliderItem1", sliderItems[1]);
    r.Field("sliderItem2", sliderItems[2]);
    r.Field("sliderItem3", sliderItems[3]);
    r.Method("Revert", &AudioOptionsPage::Revert);
    r.Method("ResetToDefaults", &AudioOptionsPage::ResetToDefaults);
}

// Refresh adds and OnDisable removes through this one mapping, so both name the same method for a
// volume. Index 3 falls under default, as would any other number.
EventDelegate AudioOptionsPage::SliderHandler(int volume) {
    switch (volume) {
        case 0: return EventDelegate(this, &AudioOptionsPage::OnSlider0Changed);
        case 1: return EventDelegate(this, &AudioOptionsPage::OnSlider1Changed);
        case 2: return EventDelegate(this, &AudioOptionsPage::OnSlider2Changed);
        default: return EventDelegate(this, &AudioOptionsPage::OnSlider3Changed);
    }
}

void AudioOptionsPage::OnEnable() {
    // The sliders are filled when the panel reports that it is shown, not on enable.
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown += MenuPanelHandler::Bind(this, &AudioOptionsPage::Refresh);
}

void AudioOptionsPage::OnDisable() {
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>())
        panel->onShown -= MenuPanelHandler::Bind(this, &AudioOptionsPage::Refresh);
    for (int i = 0; i < kVolumeCount; ++i)
        if (sliders[size_t(i)]) sliders[size_t(i)]->onChange.Remove(SliderHandler(i));
}

void AudioOptionsPage::Refresh(Ref<MenuPanel> /*shownPanel*/) {
    // Loading comes first, so the sliders below start from the stored values and an unsaved
    // preview is overwritten in the kit.
    LoadAndApply();
    const Ref<MenuPanel> panel = GetComponent<MenuPanel>();
    for (int i = 0; i < kVolumeCount; ++i) {
        Ref<UISlider>& slider = sliders[size_t(i)];
        // Looked up anew at every showing. Without a panel or item the slot becomes empty, and
        // SliderValue then falls back to the stored volume.
        slider = panel ? panel->GetItemComponent<UISlider>(sliderItems[size_t(i)]) : Ref<UISlider>();
        if (!slider) continue;
        // Not notified: putting the slider back previews nothing.
        slider->Set(volumes()[size_t(i)], false);
        slider->onChange.Add(SliderHandler(i));
    }
}

void AudioOptionsPage::OnSliderChanged(int volume) {
    // The callback carries no sender, so the reporting widget is read from the kit's current().
    // When that is empty there is no value to preview.
    const Ref<UIProgressBar> reporting = UIProgressBar::current();
    if (!reporting) return;
    SetVolumeCategories(volume, reporting->value());
}

float AudioOptionsPage::SliderValue(int volume) const {
    const Ref<UISlider>& slider = sliders[size_t(volume)];
    return slider ? slider->value() : volumes()[size_t(volume)];
}

bool AudioOptionsPage::HasChanges(MenuPanel& /*panel*/) {
    // The order affects only which difference is found first, not the result. With 0.50 stored, a
    // slider at 0.505 is within the tolerance, while 0.52 counts as a change. A missing slider
    // compares its volume with itself and so never does.
    for (int volume : {1, 3, 0, 2})
        if (std::fabs(SliderValue(volume) - volumes()[size_t(volume)]) > kChangeTolerance) return true;
    return false;
}

void AudioOptionsPage::Apply(MenuPanel& /*panel*/) {
    // The previews have already reached the kit as the sliders moved, so accepting them only means
    // copying and saving the values.
    for (int i = 0; i < kVolumeCount; ++i) volumes()[size_t(i)] = SliderValue(i);
    Save();
}

// Previews leave volumes() alone, so applying it again brings back the last accepted sound. The
// sliders themselves are not moved here.
void AudioOptionsPage::Revert() { ApplyVolumes(); }

void AudioOptionsPage::ResetToDefaults() {
    for (const Ref<UISlider>& slider : sliders) {
        if (!slider) continue;
        slider->gameObject()->SendMessage(kResetMessage, true, SendMessageOptions::DontRequireReceiver);
        slider->set_value(1.0f);
    }
    // A second loop, so the message with false goes out only after every slider present has
    // received true and its new value.
    for (const Ref<UISlider>& slider : sliders)
        if (slider) slider->gameObject()->SendMessage(kResetMessage, false, SendMessageOptions::DontRequireReceiver);
    Save();
}

}  // namespace game
