/*
 * Turns value strips into options and back. Awake checks the references and finds the game
 * options, and Start jumps the strips to the stored values. When a strip changes, its handler
 * reads the value tag of the current page and hands it to the matching setter; a strip that jumped
 * there is ignored, which keeps a refresh from writing options back. The two destructive actions
 * run from the confirmation of a pushed dialog. The paged base screen turns its own page strip
 * from the controller, and the value row does the same for one strip.
 */
#include "game/frontend/options/GameOptionsPage.h"

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/state/InsightVideoFile.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/frontend/options/LanguagePicker.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/widgets/SmallWidgets.h"

namespace game {

// ---- PagedListScreen -----------------------------------------------------------------------

void PagedListScreen::Reflect(Reflector& r) {
    StackScreen::Reflect(r);
    r.Field("pages", pages);
    r.Field("ownerScreen", ownerScreen);
}

void PagedListScreen::Awake() {
    if (!pages) throw MissingReferenceException("PagedListScreen: the page strip is not assigned");
    if (!ownerScreen) throw MissingReferenceException("PagedListScreen: the owner screen is not assigned");
}

void PagedListScreen::Update() {
    if (!ownerScreen || !ownerScreen->get_enabled() || !pages) return;
    InputController* controller = InputWrapper::GetCurrentController();
    // A turn starts from an idle strip, so an axis held during a scroll does not pile up further
    // page turns.
    if (controller == nullptr || pages->State() != ScrollState::Idle) return;
    const int step = controller->GetAxisStep(kPageAxis);
    if (step < 0) pages->PreviousPage();
    else if (step > 0) pages->NextPage();
}

// Counts the shown page items that stand before the child. With page items A shown, B hidden and C
// shown, A is page 0, C is page 1 and B gives -1. Siblings without a SnapPageItem are passed over,
// and a missing child or one without a parent also gives -1.
int PagedListScreen::PageIndexOf(const Ref<Transform>& child) const {
    if (!child || !child->gameObject()->activeSelf()) return -1;
    const Ref<Transform> content = child->parent();
    int index = 0;
    for (int i = 0; content && i < content->childCount(); ++i) {
        const Ref<Transform> sibling = content->GetChild(i);
        if (sibling == child) return index;
        if (sibling->gameObject()->activeSelf() && sibling->gameObject()->GetComponent<SnapPageItem>()) ++index;
    }
    return -1;
}

void PagedListScreen::StopScrolling() {
    if (const Ref<ScrollRect> view = GetComponentInChildren<ScrollRect>()) view->StopMovement();
}

// ---- GameOptionsPage -----------------------------------------------------------------------

void GameOptionsPage::Reflect(Reflector& r) {
    PagedListScreen::Reflect(r);
    r.Field("switchAStrip", switchAStrip);
    r.Field("switchBStrip", switchBStrip);
    r.Field("switchCStrip", switchCStrip);
    r.Field("volumeAStrip", volumeAStrip);
    r.Field("volumeBStrip", volumeBStrip);
    r.Field("volumeCStrip", volumeCStrip);
    r.Field("touchValueStrip", touchValueStrip);
    r.Field("touchLayoutStrip", touchLayoutStrip);
    r.Field("deleteVideosDialogPrefab", deleteVideosDialogPrefab);
    r.Field("resetProgressDialogPrefab", resetProgressDialogPrefab);
    r.Method("RefreshFromOptions", &GameOptionsPage::RefreshFromOptions);
    r.Method("OnSwitchAChanged", &GameOptionsPage::OnSwitchAChanged);
    r.Method("OnSwitchBChanged", &GameOptionsPage::OnSwitchBChanged);
    r.Method("OnSwitchCChanged", &GameOptionsPage::OnSwitchCChanged);
    r.Method("OnVolumeAChanged", &GameOptionsPage::OnVolumeAChanged);
    r.Method("OnVolumeBChanged", &GameOptionsPage::OnVolumeBChanged);
    r.Method("OnVolumeCChanged", &GameOptionsPage::OnVolumeCChanged);
    r.Method("OnTouchValueChanged", &GameOptionsPage::OnTouchValueChanged);
    r.Method("OnTouchLayoutChanged", &GameOptionsPage::OnTouchLayoutChanged);
    r.Method("OnLanguageItemSelected", &GameOptionsPage::OnLanguageItemSelected);
    r.Method("SetLanguageIfChanged", &GameOptionsPage::SetLanguageIfChanged);
    r.Method("AskDeleteVideos", &GameOptionsPage::AskDeleteVideos);
    r.Method("AskResetProgress", &GameOptionsPage::AskResetProgress);
    r.Method("DeleteVideoCache", &GameOptionsPage::DeleteVideoCache);
    r.Method("ResetSaveData", &GameOptionsPage::ResetSaveData);
}

// RefreshFromOptions uses the eight strips without testing them, so a missing one has to stop the
// page here.
void GameOptionsPage::Awake() {
    PagedListScreen::Awake();
    options = GameRoot::Find<GameOptions>();
    if (options == nullptr) throw InvalidOperationException("GameOptionsPage: no game options");
    const std::pair<const Ref<SnappingScrollRect>*, const char*> strips[] = {
        {&switchAStrip, "GameOptionsPage: the switch A strip is not assigned"},
        {&switchBStrip, "GameOptionsPage: the switch B strip is not assigned"},
        {&switchCStrip, "GameOptionsPage: the switch C strip is not assigned"},
        {&volumeAStrip, "GameOptionsPage: the volume A strip is not assigned"},
        {&volumeBStrip, "GameOptionsPage: the volume B strip is not assigned"},
        {&volumeCStrip, "GameOptionsPage: the volume C strip is not assigned"},
        {&touchValueStrip, "GameOptionsPage: the touch layout strip is not assigned"},
        {&touchLayoutStrip, "GameOptionsPage: the touch setting strip is not assigned"},
    };
    for (const auto& [strip, message] : strips)
        if (!*strip) throw MissingReferenceException(message);
}

void GameOptionsPage::Start() { RefreshFromOptions(); }

void GameOptionsPage::RefreshFromOptions() {
    if (options == nullptr) return;
    // Page 0 stands for off and page 1 for on. OnSwitchChanged reads the tag and not the index, so
    // the page at index 1 must carry the value 1.
    switchAStrip->JumpToPage(options->get_BoolOptionA() ? 1 : 0);
    switchBStrip->JumpToPage(options->get_BoolOptionB() ? 1 : 0);
    switchCStrip->JumpToPage(options->get_BoolOptionC() ? 1 : 0);
    // A volume from 0 to 1 maps to pages 0 to 10: 0.7 gives page 7. OnVolumeChanged divides by the
    // page count less one, so the two directions agree for a strip of eleven pages.
    volumeAStrip->JumpToPage(Mathf::RoundToInt(options->get_VolumeA() * 10.0f));
    volumeBStrip->JumpToPage(Mathf::RoundToInt(options->get_VolumeB() * 10.0f));
    volumeCStrip->JumpToPage(Mathf::RoundToInt(options->get_VolumeC() * 10.0f));
    // Mind the names: touchValueStrip holds the touch layout and touchLayoutStrip the touch
    // setting. Their pages are found by tag value, so the values need not follow the page order.
    touchValueStrip->JumpToPage(FindPageByValue(touchValueStrip, options->get_TouchLayout()));
    touchLayoutStrip->JumpToPage(FindPageByValue(touchLayoutStrip, options->get_TouchSetting()));
}

// A missing strip or content gives 0 as well. Children without a tag cannot match but still count
// in the index.
int GameOptionsPage::FindPageByValue(const Ref<SnappingScrollRect>& strip, int value) {
    if (!strip || !strip->content()) return 0;
    const Ref<Transform> content = strip->content()->transform();
    for (int i = 0; i < content->childCount(); ++i) {
        const Ref<IntTag> tag = content->GetChild(i)->gameObject()->GetComponent<IntTag>();
        if (tag && tag->value == value) return i;
    }
    return 0;
}

std::optional<int> GameOptionsPage::CurrentValue(const Ref<SnappingScrollRect>& strip) {
    // A strip that came to rest without scrolling jumped there (the page's own refresh): no
    // choice of the player, so nothing is written; a volume of 0.25 stays 0.25 on page 2.
    if (!strip || strip->animDuration <= 0.0f) return std::nullopt;
    // The cast fails for a page that carries no number, and the callers then leave the option
    // alone.
    const Ref<IntTag> tag = strip->CurrentPageItem().As<IntTag>();
    if (!tag) return std::nullopt;
    return tag->value;
}

// The setter comes in as a member pointer, so the three switches share one path. Tag 1 means on,
// another value off.
void GameOptionsPage::OnSwitchChanged(const Ref<SnappingScrollRect>& strip, void (GameOptions::*setter)(bool)) {
    const std::optional<int> value = CurrentValue(strip);
    if (!value || options == nullptr) return;
    (options->*setter)(*value == 1);
}

void GameOptionsPage::OnVolumeChanged(const Ref<SnappingScrollRect>& strip, void (GameOptions::*setter)(float)) {
    const std::optional<int> value = CurrentValue(strip);
    if (!value || options == nullptr) return;
    const int n = strip->PageCount();
    // A single page would make the divisor 0. With 11 pages, tag 7 gives 7 / 10 = 0.7.
    if (n < 2) return;
    (options->*setter)(float(*value) / float(n - 1));
}

void GameOptionsPage::OnSwitchAChanged() { OnSwitchChanged(switchAStrip, &GameOptions::SetBoolOption); }
void GameOptionsPage::OnSwitchBChanged() { OnSwitchChanged(switchBStrip, &GameOptions::SetBoolOptionB); }
void GameOptionsPage::OnSwitchCChanged() { OnSwitchChanged(switchCStrip, &GameOptions::SetBoolOptionC); }
void GameOptionsPage::OnVolumeAChanged() { OnVolumeChanged(volumeAStrip, &GameOptions::SetVolumeA); }
void GameOptionsPage::OnVolumeBChanged() { OnVolumeChanged(volumeBStrip, &GameOptions::SetVolumeB); }
void GameOptionsPage::OnVolumeCChanged() { OnVolumeChanged(volumeCStrip, &GameOptions::SetVolumeC); }

void GameOptionsPage::OnTouchValueChanged() {
    if (const std::optional<int> value = CurrentValue(touchValueStrip); value && options) options->SetTouchLayout(*value);
}

void GameOptionsPage::OnTouchLayoutChanged() {
    if (const std::optional<int> value = CurrentValue(touchLayoutStrip); value && options) options->SetTouchSetting(*value);
}

void GameOptionsPage::OnLanguageItemSelected(Ref<SnapPageItem> item) {
    const Ref<LanguageOptionItem> language = item.As<LanguageOptionItem>();
    // The jump rule of CurrentValue holds here too: a language strip that came to rest without
    // scrolling is no choice. An item without a scroll view passes.
    if (!language || (language->scrollView && language->scrollView->animDuration <= 0.0f)) return;
    SetLanguageIfChanged(language->Language());
}

void GameOptionsPage::SetLanguageIfChanged(std::optional<LanguageInfo> language) {
    if (!language || options == nullptr) return;
    // Choosing the current language again ends here; while no language is set, the choice goes
    // through.
    if (options->get_Language() && *options->get_Language() == *language) return;
    options->SetLanguage(*language);
}

// Opens a dialog and ties its confirmation to one action. The dialog is kept in openDialog_
// because the listener takes no arguments and Confirmed needs to know what to close. When no
// dialog comes back, the action does not run.
void GameOptionsPage::Ask(const Ref<GameObject>& prefab, void (GameOptionsPage::*onConfirmed)()) {
    const Ref<ConfirmDialog> dialog = PushInterfacePage<ConfirmDialog>(prefab, PanelAnimation::In);
    if (!dialog) return;
    openDialog_ = dialog;
    dialog->confirmed.AddListener(Delegate<void()>::Bind(this, onConfirmed));
}

// Runs the action while the dialog is still open, then closes and forgets it. A cancelled dialog
// does not come through here; its reference stays until the next Ask replaces it.
void GameOptionsPage::Confirmed(void (GameOptionsPage::*action)()) {
    (this->*action)();
    // The dialog leaves its confirmation to its listener: close it, as its cancel would.
    if (const Ref<StackScreen> dialog = openDialog_) dialog->ClosePanel();
    openDialog_ = {};
}

// The question is asked here and in AskResetProgress alone: DeleteVideoCache and ResetSaveData,
// which are registered by name too, act at once when called directly.
void GameOptionsPage::AskDeleteVideos() { Ask(deleteVideosDialogPrefab, &GameOptionsPage::DeleteVideoCacheConfirmed); }
void GameOptionsPage::AskResetProgress() { Ask(resetProgressDialogPrefab, &GameOptionsPage::ResetSaveDataConfirmed); }

void GameOptionsPage::DeleteVideoCache() { InsightVideoFile::DeleteCacheFolder(); }

void GameOptionsPage::ResetSaveData() {
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) save->ClearStorage();
}

void GameOptionsPage::OnRevealed(bool animate) { StackScreen::OnRevealed(animate); }

void GameOptionsPage::OnCovered(bool animate) {
    StopScrolling();
    StackScreen::OnCovered(animate);
}

// ---- PagedValueRow -------------------------------------------------------------------------

void PagedValueRow::Reflect(Reflector& r) {
    MenuRowBase::Reflect(r);
    r.Field("strip", strip);
    r.Field("arrows", arrows);
}

void PagedValueRow::Select() {
    MenuRowBase::Select();
    if (arrows) arrows->SetActive(true);
}

void PagedValueRow::Deselect() {
    MenuRowBase::Deselect();
    if (arrows) arrows->SetActive(false);
}

// The idle test limits a held button to one page per finished scroll. The row just turns the strip
// and writes no option itself.
void PagedValueRow::OnPreviousHeld() {
    if (strip && strip->State() == ScrollState::Idle) strip->PreviousPage();
}

void PagedValueRow::OnNextHeld() {
    if (strip && strip->State() == ScrollState::Idle) strip->NextPage();
}

}  // namespace game
