/*
 * Edits the graphics settings on the panel's selector rows and commits them in Apply. Showing the
 * panel writes the shared settings to the rows; a changed row may move other rows but leaves the
 * settings alone. HasChanges compares the rows with the settings, and Apply copies the rows over
 * them, raises an event and saves. The settings are one shared object behind settings(), so the
 * static load, save and preset methods work without a page.
 */
#include "game/frontend/options/GraphicsOptionsPage.h"

#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/EventManager.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/core/AsyncSaveWriter.h"

namespace game {
namespace {

// The settings by key order, and which of them are on/off rows.
constexpr int kPreset = 0, kFlag1 = 1, kLevel2 = 2, kAntiAliasing = 3, kFlag4 = 4, kVignetteBlur = 5, kFlag6 = 6,
              kWindParticles = 7, kLevel8 = 8;
// PutPreset walks this list, while loading, saving and the rows ask IsOnOff, so a new on/off
// setting has to fit both.
constexpr int kOnOffRows[] = {kFlag1, kAntiAliasing, kFlag4, kVignetteBlur, kFlag6, kWindParticles};
constexpr int kLowLevel2 = 2;

// Returns a reference, so one lookup serves reading and writing. An index without a case falls to
// windParticles, so pass one that IsOnOff accepts.
bool& OnOff(GraphicsSettings& s, int setting) {
    switch (setting) {
        case kFlag1: return s.flag1;
        case kAntiAliasing: return s.antiAliasing;
        case kFlag4: return s.flag4;
        case kVignetteBlur: return s.vignetteBlur;
        case kFlag6: return s.flag6;
        default: return s.windParticles;
    }
}

int& Level(GraphicsSettings& s, int setting) {
    switch (setting) {
        case kPreset: return s.preset;
        case kLevel2: return s.level2;
        default: return s.level8;
    }
}

bool IsOnOff(int setting) { return setting != kPreset && setting != kLevel2 && setting != kLevel8; }

// The preset's values on the rows it sets (the last level row is no part of a preset).
void PutPreset(GraphicsSettings& s, int preset) {
    // High switches the listed settings on and sets level2 to 0; another value switches them off
    // and sets level2 to 2. The preset field itself is left to the caller.
    const bool on = preset == GraphicsOptionsPage::kHigh;
    for (int setting : kOnOffRows) OnOff(s, setting) = on;
    s.level2 = on ? 0 : kLowLevel2;
}

// Puts the preset on a copy and compares the two. Fields that no preset sets, such as level8, are
// equal in both and cannot break the match.
bool Matches(GraphicsSettings s, int preset) {
    GraphicsSettings expected = s;
    PutPreset(expected, preset);
    return expected == s;
}

const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { GraphicsOptionsPage::ResetForTests(); });
    return true;
}();

}  // namespace

GraphicsSettings& GraphicsOptionsPage::settings() { return OptionSettings::Graphics(); }

void GraphicsOptionsPage::ResetForTests() { settings() = GraphicsSettings(); }

void GraphicsOptionsPage::SetPreset(int preset) {
    if (preset != kHigh && preset != kLow) return;
    settings().preset = preset;
    ApplyPreset();
}

void GraphicsOptionsPage::ApplyPreset() {
    GraphicsSettings& s = settings();
    if (s.preset != kHigh && s.preset != kLow) return;
    // High is quality level 1 and Low is level 0; the level is set just when it differs.
    const int level = s.preset == kHigh ? 1 : 0;
    if (QualitySettings::GetQualityLevel() != level) QualitySettings::SetQualityLevel(level, true);
    PutPreset(s, s.preset);
}

void GraphicsOptionsPage::LoadSettings() {
    AsyncSaveWriter* store = SettingsStore("GraphicsOptionsPage");
    if (store == nullptr) return;
    GraphicsSettings& s = settings();
    for (int setting = 0; setting < kRowCount; ++setting) {
        const char* key = kKeys[size_t(setting)];
        // An absent key keeps the value in memory. The types read below must match those SaveTo
        // writes: bool for on/off settings, int for levels.
        if (!store->HasKey(key)) continue;
        if (IsOnOff(setting)) OnOff(s, setting) = store->GetBool(key);
        else Level(s, setting) = store->GetInt(key);
    }
    if (store->HasKey(OptionSettings::kLowPerformanceKey))
        OptionSettings::LowPerformanceMode() = store->GetBool(OptionSettings::kLowPerformanceKey);
    // The quality level stays the quality manager's until a preset is set.
    DebugLog::Log("GraphicsOptionsPage: settings loaded");
}

void GraphicsOptionsPage::SaveTo(AsyncSaveWriter& store) {
    GraphicsSettings& s = settings();
    for (int setting = 0; setting < kRowCount; ++setting) {
        const char* key = kKeys[size_t(setting)];
        if (IsOnOff(setting)) store.SetValue(key, OnOff(s, setting));
        else store.SetValue(key, Level(s, setting));
    }
}

void GraphicsOptionsPage::SaveAll() {
    AsyncSaveWriter* store = SettingsStore("GraphicsOptionsPage");
    if (store == nullptr) return;
    SaveTo(*store);
    store->Save();
}

void GraphicsOptionsPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    // The names stand in setting order, since rows is indexed by the setting numbers.
    static constexpr const char* kRowNames[kRowCount] = {"presetRow", "flag1Row", "level2Row",
                                                         "antiAliasingRow", "flag4Row", "vignetteBlurRow",
                                                         "flag6Row", "windParticlesRow", "level8Row"};
    for (int i = 0; i < kRowCount; ++i) r.Field(kRowNames[i], rows[size_t(i)]);
    r.Method(OptionsMenu::kPreviousMessage, &GraphicsOptionsPage::OnOptionChanged);
    r.Method(OptionsMenu::kNextMessage, &GraphicsOptionsPage::OnOptionChanged);
}

void GraphicsOptionsPage::OnEnable() {
    if (!panel) panel = GetComponent<MenuPanel>();
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &GraphicsOptionsPage::Refresh);
}

void GraphicsOptionsPage::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &GraphicsOptionsPage::Refresh);
    SetBackgroundFade(kHiddenFade);
}

void GraphicsOptionsPage::SetBackgroundFade(float amount) {
    // A fade at 0.1 or below (no menu dim) is left as it is.
    InterfacePort::SetMenuDim(amount);
}

Ref<OptionsMenu> GraphicsOptionsPage::Row(int setting) const {
    return panel ? panel->GetItemComponent<OptionsMenu>(rows[size_t(setting)]) : Ref<OptionsMenu>();
}

GraphicsSettings GraphicsOptionsPage::ReadRows() const {
    // Starts from the current settings, so a setting whose row is not found keeps its value and
    // does not count as a change. On/off selectors run backwards: choice 0 is on and choice 1 is
    // off, and WriteRows uses the same order.
    GraphicsSettings shown = settings();
    for (int setting = 0; setting < kRowCount; ++setting) {
        const Ref<OptionsMenu> row = Row(setting);
        if (!row) continue;
        if (IsOnOff(setting)) OnOff(shown, setting) = row->selectedValue == 0;
        else Level(shown, setting) = row->selectedValue;
    }
    return shown;
}

void GraphicsOptionsPage::WriteRows(const GraphicsSettings& values) {
    GraphicsSettings v = values;
    for (int setting = 0; setting < kRowCount; ++setting)
        if (const Ref<OptionsMenu> row = Row(setting)) row->Setup(IsOnOff(setting) ? (OnOff(v, setting) ? 0 : 1) : Level(v, setting));
}

// Choices that were not applied before the panel closed are overwritten here.
void GraphicsOptionsPage::Refresh(Ref<MenuPanel> /*shownPanel*/) {
    SetBackgroundFade(kShownFade);
    WriteRows(settings());
}

// Choosing High or Low rewrites the rows, and Custom leaves them alone. Another row that departs
// from the preset turns the preset row to Custom: with High shown, switching flag4 off does so,
// while changing level8 does not.
void GraphicsOptionsPage::OnOptionChanged(Ref<OptionsMenu> changed) {
    const Ref<OptionsMenu> presetRow = Row(kPreset);
    if (!presetRow || !changed) return;
    GraphicsSettings shown = ReadRows();
    if (changed == presetRow) {
        if (shown.preset == kCustom) return;
        PutPreset(shown, shown.preset);
        WriteRows(shown);
        return;
    }
    // Custom stays custom even when the rows come to match a preset.
    if ((shown.preset == kHigh || shown.preset == kLow) && !Matches(shown, shown.preset)) presetRow->Setup(kCustom);
}

bool GraphicsOptionsPage::HasChanges(MenuPanel& /*panel*/) { return !(ReadRows() == settings()); }

void GraphicsOptionsPage::Apply(MenuPanel& /*panel*/) {
    // Replaced before the event goes out, so that a listener reading the settings finds the new
    // values.
    settings() = ReadRows();
    EventManager::Raise(GameEventId::GraphicsOptionsApplied);
    SaveAll();
}

}  // namespace game
