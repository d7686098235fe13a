/*
 * Keeps the display values in class-wide fields and moves them between the settings store and two
 * selectors of a panel. LoadSettings fills the fields from the store; each showing of the panel
 * records the mode that fits the screen and puts the two choices on their selectors. A changed row
 * is copied back and saved at once, while Apply reads both selectors again before it saves. Update
 * picks up a pending re-fit.
 */
#include "game/frontend/options/DisplayOptionsPage.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/core/LanguageDetector.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/frontend/ingame/InGameUIManager.h"

namespace game {
namespace {

// The initialiser registers the reset at static initialisation, so the class-wide values return to
// their defaults without needing a page object.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { DisplayOptionsPage::ResetForTests(); });
    return true;
}();

}  // namespace

void DisplayOptionsPage::ResetForTests() {
    storedResolution = Resolution{};
    DisplayValue2 = DisplayChoice3 = DisplayChoice4 = 0;
    MinWidth = MinHeight = 0;
    PendingRefit = false;
    overlayFlag_ = false;
}

// Appends without clearing, so pass an empty list. The padding takes the platform's first mode
// even when it is below the minimum: a single mode of 1920 x 1080 ends up in the list twice. An
// empty platform list has no first mode to take and adds nothing.
void DisplayOptionsPage::FilterResolutions(const std::vector<Resolution>& platform, std::vector<Resolution>& list) {
    for (const Resolution& mode : platform)
        if (mode.height >= MinHeight && mode.width >= MinWidth) list.push_back(mode);
    while (list.size() <= 1 && !platform.empty()) list.push_back(platform.front());
}

void DisplayOptionsPage::GetResolutions(std::vector<Resolution>& list) {
    FilterResolutions(PlatformDisplayInfo::GetResolutions(), list);
}

void DisplayOptionsPage::LoadSettings() {
    AsyncSaveWriter* store = SettingsStore("DisplayOptionsPage");
    if (store == nullptr) return;
    // The stored resolution is asked for but not read back: the page records, it applies none.
    (void)store->HasKey(kWidthKey);
    (void)store->HasKey(kHeightKey);
    // A key the store lacks leaves the value as it is; the last choice gets a computed default
    // instead.
    if (store->HasKey(kValue2Key)) DisplayValue2 = store->GetInt(kValue2Key);
    if (store->HasKey(kChoice3Key)) DisplayChoice3 = store->GetInt(kChoice3Key);
    // Without a stored choice this becomes 1 when the detected language name is the default one
    // and the switch is off, otherwise 0.
    if (store->HasKey(kChoice4Key)) DisplayChoice4 = store->GetInt(kChoice4Key);
    else DisplayChoice4 = LanguageDetector::GetLanguageName() == LanguageDetector::kDefaultName && !FeatureQuery::IsSwitchOn() ? 1 : 0;
}

void DisplayOptionsPage::Save() {
    AsyncSaveWriter* store = SettingsStore("DisplayOptionsPage");
    if (store == nullptr) return;
    // A zero width or height means that no mode has been recorded yet, so the current screen
    // resolution is written in its place.
    if (storedResolution.height == 0 || storedResolution.width == 0) storedResolution = Screen::currentResolution();
    store->SetValue(kHeightKey, storedResolution.height);
    store->SetValue(kWidthKey, storedResolution.width);
    store->SetValue(kValue2Key, DisplayValue2);
    store->SetValue(kChoice3Key, DisplayChoice3);
    store->SetValue(kChoice4Key, DisplayChoice4);
    store->Save();
    if (PlatformInfo::IsNotPlatform9()) PlayerPrefs::Save();
}

void DisplayOptionsPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panel", panel);
    r.Field("row0", row0);
    r.Field("row1", row1);
    r.Field("row2", row2);
    r.Field("row3", row3);
    r.Method(OptionsMenu::kPreviousMessage, &DisplayOptionsPage::OnOptionChanged);
    r.Method(OptionsMenu::kNextMessage, &DisplayOptionsPage::OnOptionChanged);
}

void DisplayOptionsPage::OnEnable() {
    if (!panel) panel = GetComponent<MenuPanel>();
    // Unbound in OnDisable with the same object and method, so that enabling the page again does
    // not leave two callbacks.
    if (panel) panel->onShown += MenuPanelHandler::Bind(this, &DisplayOptionsPage::Refresh);
}

void DisplayOptionsPage::OnDisable() {
    if (panel) panel->onShown -= MenuPanelHandler::Bind(this, &DisplayOptionsPage::Refresh);
}

void DisplayOptionsPage::Update() {
    if (PendingRefit) Refit();
}

Ref<OptionsMenu> DisplayOptionsPage::Selector(int row) const {
    return panel ? panel->GetItemComponent<OptionsMenu>(row - 2) : Ref<OptionsMenu>();
}

void DisplayOptionsPage::Refresh(Ref<MenuPanel> /*shownPanel*/) {
    std::vector<Resolution> list;
    GetResolutions(list);
    // When several modes share the screen's size, the last one is kept; with no match the earlier
    // record stays.
    for (const Resolution& mode : list)
        if (mode.width == Screen::width() && mode.height == Screen::height()) storedResolution = mode;
    if (const Ref<OptionsMenu> third = Selector(row2)) third->Setup(DisplayChoice3);
    if (const Ref<OptionsMenu> fourth = Selector(row3)) fourth->Setup(DisplayChoice4);
}

void DisplayOptionsPage::OnOptionChanged(Ref<OptionsMenu> row) {
    // With the default row numbers, selection 0 gives 2, which is row2, and selection 1 gives
    // row3. Without a panel the sum is -1 + 2 = 1, which is row1: no choice is copied, but the
    // save still runs.
    const int s = (panel ? panel->GetSelectionIndex() : -1) + 2;
    if (s != row0 && s != row1 && row) {
        if (s == row2) DisplayChoice3 = row->selectedValue;
        else if (s == row3) DisplayChoice4 = row->selectedValue;
    }
    Save();
}

bool DisplayOptionsPage::HasChanges(MenuPanel& /*panel*/) {
    const Ref<OptionsMenu> third = Selector(row2);
    const Ref<OptionsMenu> fourth = Selector(row3);
    return (third && third->selectedValue != DisplayChoice3) || (fourth && fourth->selectedValue != DisplayChoice4);
}

void DisplayOptionsPage::Apply(MenuPanel& /*panel*/) {
    if (const Ref<OptionsMenu> third = Selector(row2)) DisplayChoice3 = third->selectedValue;
    if (const Ref<OptionsMenu> fourth = Selector(row3)) DisplayChoice4 = fourth->selectedValue;
    Save();
    if (AsyncSaveWriter* store = SettingsStore("DisplayOptionsPage")) store->Save();
}

void DisplayOptionsPage::Refit() {
    // Cleared first, so that one request runs one re-fit and Update does not start it again in the
    // next frame.
    PendingRefit = false;
    MenuPanel::BackToParent();
    if (const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>()) {
        const Ref<GameObject> go = ui->gameObject();
        go->SetActive(false);
        go->SetActive(true);
    }
    ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones != nullptr ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (!zone) return;
    for (const Ref<CinematicBars>& bars : zone->GetComponentsInChildren<CinematicBars>(true)) bars->FitToCamera();
    for (const Ref<OverlayQuad>& quad : zone->GetComponentsInChildren<OverlayQuad>(true)) quad->FitToCamera();
}

}  // namespace game
