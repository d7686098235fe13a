/*
 * Lists the levels as pages, starts the chosen one and restarts the running one from its
 * checkpoint. The screen shows or hides entries and their page dots by what the save has unlocked,
 * then jumps to the page of the level in the save slot. The current entry reads the buttons:
 * confirm leads through Activate to StartLevel, and restart goes up to the screen's
 * RequestRestart. Either action can first pass through a confirm dialog, whose confirmed event
 * calls the same method as the direct path. Entries also keep a row of icons for the insights
 * found.
 */
#include "game/frontend/menus/LevelListScreen.h"

#include <algorithm>

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/widgets/PageControls.h"
#include "kits/audio/AudioController.h"

namespace game {

// Walks the unlocked ids and counts those belonging to the level. For level ids a, b, c and
// unlocked ids b, x, c the result is 2. An id listed twice in unlocked counts twice, so that list
// is expected to hold no duplicates.
int CountFoundInsights(const std::vector<std::string>& levelIds, const std::vector<std::string>& unlocked) {
    return int(std::count_if(unlocked.begin(), unlocked.end(), [&](const std::string& id) {
        return std::find(levelIds.begin(), levelIds.end(), id) != levelIds.end();
    }));
}

// ---- CollectableIcon -----------------------------------------------------------------------

void CollectableIcon::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("image", image);
    r.Field("collectedSprite", collectedSprite);
    r.Field("emptySprite", emptySprite);
    r.Field("isOn", isOn);
}

void CollectableIcon::Awake() {
    if (!image) throw MissingReferenceException("CollectableIcon: the image is not assigned");
    if (!collectedSprite) throw MissingReferenceException("CollectableIcon: the collected sprite is not assigned");
    if (!emptySprite) throw MissingReferenceException("CollectableIcon: the empty sprite is not assigned");
    // The empty sprite is the base picture, and the collected one is only laid over it by SetOn.
    image->set_sprite(emptySprite);
    // Off, unless the entry that made it already switched it on (a copy made while its entry
    // wakes is woken after that).
    SetOn(isOn);
}

void CollectableIcon::SetOn(bool on) {
    // The state is stored even without an image, so that a call made before Awake is not lost:
    // Awake applies isOn again. Switching off clears the override, which brings the base sprite
    // back.
    isOn = on;
    if (image) image->set_overrideSprite(on ? collectedSprite : Ref<Sprite>());
}

// ---- LevelEntryItem ------------------------------------------------------------------------

void LevelEntryItem::Reflect(Reflector& r) {
    MenuItemBase::Reflect(r);
    r.Field("buildIndex", buildIndex);
    r.Field("levelId", levelId);
    r.Field("alwaysUnlocked", alwaysUnlocked);
    r.Field("confirmDialogPrefab", confirmDialogPrefab);
    r.Field("requireConfirmation", requireConfirmation);
    r.Field("activateSoundId", activateSoundId);
    r.Field("confirmButtonId", confirmButtonId);
    r.Field("restartButtonId", restartButtonId);
    r.Field("currentMarker", currentMarker);
    r.Field("iconParent", iconParent);
    r.Field("iconPrefab", iconPrefab);
    r.Method("Activate", &LevelEntryItem::Activate);
    r.Method("StartLevel", &LevelEntryItem::StartLevel);
}

void LevelEntryItem::Start() {
    MenuItemBase::Start();
    // The dialog prefab is required only when a confirmation is asked for; the marker and the icon
    // parent are required in every case.
    if (requireConfirmation && !confirmDialogPrefab)
        throw MissingReferenceException("LevelEntryItem '" + gameObject()->name() + "': the confirm dialog prefab is not assigned");
    if (!currentMarker)
        throw MissingReferenceException("LevelEntryItem '" + gameObject()->name() + "': the current marker is not assigned");
    if (!iconParent) throw MissingReferenceException("LevelEntryItem '" + gameObject()->name() + "': the icon parent is not assigned");
}

// The level name comes from the build index, and the save is asked by that name. A missing manager
// or an unknown index means locked, unless alwaysUnlocked is set.
bool LevelEntryItem::IsUnlocked() const {
    if (alwaysUnlocked) return true;
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    ZoneManager* zones = ZoneManager::Get();
    if (!save || zones == nullptr) return false;
    const std::string* name = zones->GetLevelNameByBuildIndex(buildIndex);
    return name != nullptr && save->IsLevelUnlocked(*name);
}

// Without a zone manager nothing counts as loading.
static bool LevelLoading() {
    const ZoneManager* zones = ZoneManager::Get();
    return zones != nullptr && zones->get_IsLoading();
}

void LevelEntryItem::Activate() {
    // A second press while a level loads is dropped before the sound is played.
    if (!isCurrent || LevelLoading()) return;
    kits::audio::AudioController::PlayById(activateSoundId);
    if (!requireConfirmation) {
        StartLevel();
        return;
    }
    // If the dialog cannot be opened, the level is not started; there is no fallback to a start
    // without confirmation.
    if (const Ref<ConfirmDialog> dialog = PushInterfacePage<ConfirmDialog>(confirmDialogPrefab, PanelAnimation::In))
        dialog->confirmed.AddListener(Delegate<void()>::Bind(this, &LevelEntryItem::StartLevel));
}

void LevelEntryItem::StartLevel() {
    // Tested again here because the call may come from the dialog, well after Activate made its
    // own test.
    if (LevelLoading()) return;
    if (const Ref<InGameUIManager> ui = FrontEndInterface()) ui->ResumeGame();
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->Stop();
    // The variables are reloaded and the last checkpoint id is cleared before the load is
    // requested, so the new level does not begin with those of the one being left.
    if (GameStateVariables* variables = GameStateVariables::FindInRoot()) variables->Reload();
    Checkpoint::ClearLastCheckpointId();
    if (ZoneManager* zones = ZoneManager::Get()) zones->LoadLevel(buildIndex);
    InputWrapper::SetInputBlocked(true);
}

void LevelEntryItem::OnClicked() {
    MenuItemBase::OnClicked();
    // isCurrent is read after the base class has handled the click, so its value at that point
    // decides.
    if (isCurrent) Activate();
}

// The marker shows that this entry is the level being played, and Update accepts the restart
// button only while it is active. It is left unchanged when the current zone has no level record,
// the level does not count for progress, the default level is running or the overlay is shown.
void LevelEntryItem::OnBecameCurrent() {
    MenuItemBase::OnBecameCurrent();
    ZoneManager* zones = ZoneManager::Get();
    const GameManager* game = GameManager::get_ExistingInstance();
    if (zones == nullptr || game == nullptr || !currentMarker) return;
    const LevelRecord* level = zones->FindLevelByZoneId(zones->get_CurrentZoneId());
    if (level == nullptr || !level->countsForProgress || zones->IsOnDefaultLevel() || game->get_OverlayShown()) return;
    currentMarker->SetActive(levelId == zones->get_CurrentZoneId());
}

void LevelEntryItem::OnLostCurrent() {
    MenuItemBase::OnLostCurrent();
    // Hiding the marker also switches off the restart button for this entry.
    if (currentMarker) currentMarker->SetActive(false);
}

void LevelEntryItem::OnEnable() { RefreshCollectables(); }

// The icons show how many insights were found, not which ones: with 5 ids and 2 found, icons 0 and
// 1 are on and 2 to 4 are off. A level without ids leaves the icons untouched.
void LevelEntryItem::RefreshCollectables() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save) return;
    const std::optional<std::vector<std::string>> ids = save->GetLevelItemIds(buildIndex);
    if (!ids || ids->empty()) return;
    // Only the missing icons are made, so enabling the entry again reuses those it has.
    while (icons.size() < ids->size() && iconPrefab && iconParent) {
        const Ref<CollectableIcon> icon = Object::Instantiate(iconPrefab, iconParent->transform(), false);
        // Without this break a failed copy would repeat the loop forever, as icons would not grow.
        if (!icon) break;
        icons.push_back(icon);
    }
    const size_t found = size_t(CountFoundInsights(*ids, save->GetUnlockedInsightIds()));
    for (size_t i = 0; i < icons.size(); ++i)
        if (icons[i]) icons[i]->SetOn(i < found);
}

void LevelEntryItem::Update() {
    if (!isCurrent || !IsInteractable()) return;
    InputController* controller = MenuInputController();
    if (controller == nullptr) return;
    // Confirm is tested first and wins when both buttons go down in the same frame.
    if (controller->GetButtonDown(confirmButtonId)) {
        Activate();
    } else if (controller->GetButtonDown(restartButtonId) && currentMarker && currentMarker->activeSelf()) {
        if (const Ref<LevelListScreen> list = GetComponentInParent<LevelListScreen>()) list->RequestRestart();
    }
}

// ---- LevelListScreen -----------------------------------------------------------------------

void LevelListScreen::Reflect(Reflector& r) {
    PagedListScreen::Reflect(r);
    r.Field("confirmDialogPrefab", confirmDialogPrefab);
    r.Field("requireRestartConfirmation", requireRestartConfirmation);
    r.Field("pageDots", pageDots);
    r.Method("RequestRestart", &LevelListScreen::RequestRestart);
    r.Method("RestartFromCheckpoint", &LevelListScreen::RestartFromCheckpoint);
}

void LevelListScreen::Awake() {
    PagedListScreen::Awake();
    // The list is taken once, before RefreshEntries hides locked entries. It keeps them after
    // that, so an entry can be shown again when its level is unlocked later.
    entries = ActiveChildren<LevelEntryItem>();
    if (requireRestartConfirmation && !confirmDialogPrefab)
        throw MissingReferenceException("LevelListScreen: the confirm dialog prefab is not assigned");
    if (!pageDots) throw MissingReferenceException("LevelListScreen: the page dots are not assigned");
    SelectCurrent();
}

void LevelListScreen::Start() {
    PagedListScreen::Start();
    RefreshEntries();
    // Hidden entries are no pages: the slot's entry is found again among the shown ones.
    SelectCurrent();
}

void LevelListScreen::OnRevealed(bool animate) {
    StackScreen::OnRevealed(animate);
    // Levels may have been unlocked while the screen was covered, so the entries are refreshed
    // first and the page is looked up among those now shown.
    RefreshEntries();
    SelectCurrent();
}

void LevelListScreen::OnCovered(bool animate) {
    // Scrolling ends before the base class covers the screen.
    StopScrolling();
    StackScreen::OnCovered(animate);
}

void LevelListScreen::RefreshEntries() {
    // The conditional yields a temporary vector, which the const reference keeps alive to the end
    // of the method. The refs in it still lead to the real dots.
    const std::vector<Ref<SpriteToggle>>& dots = pageDots ? pageDots->Dots() : std::vector<Ref<SpriteToggle>>();
    int shown = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        const bool unlocked = entries[i]->IsUnlocked();
        entries[i]->gameObject()->SetActive(unlocked);
        // Entry i belongs to dot i, so the dots must be in the same order as the entries. An entry
        // beyond the last dot is still shown or hidden but not counted.
        if (i < dots.size() && dots[i]) {
            dots[i]->gameObject()->SetActive(unlocked);
            if (unlocked) ++shown;
        }
    }
    // The highest value is the last page's index counted from zero: 4 shown dots give 3.
    if (pageDots) pageDots->set_maxValue(float(shown - 1));
}

// Looks through the page content for the entry whose level id equals the one saved in the slot.
// Without a save, pages or slot data the page stays where it is.
void LevelListScreen::SelectCurrent() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save || !pages || !pages->content()) return;
    const std::optional<SaveSlotInfo> slot = save->ReadSlotInfo(1);
    if (!slot) return;
    const Ref<Transform> content = pages->content()->transform();
    for (int i = 0; i < content->childCount(); ++i) {
        const Ref<LevelEntryItem> entry = content->GetChild(i)->gameObject()->GetComponent<LevelEntryItem>();
        if (entry && entry->levelId == slot->levelId) {
            // A negative index means the entry is not a page at present, and no jump is made. The
            // search ends at the first match either way.
            if (const int page = PageIndexOf(content->GetChild(i)); page >= 0) pages->JumpToPage(page);
            return;
        }
    }
}

// Reached from the current entry's restart button. With confirmation required, the restart happens
// only through the dialog's confirmed event.
void LevelListScreen::RequestRestart() {
    if (!requireRestartConfirmation) {
        RestartFromCheckpoint();
        return;
    }
    if (const Ref<ConfirmDialog> dialog = PushInterfacePage<ConfirmDialog>(confirmDialogPrefab, PanelAnimation::In))
        dialog->confirmed.AddListener(Delegate<void()>::Bind(this, &LevelListScreen::RestartFromCheckpoint));
}

// The panels are closed and the pause lifted before the characters are moved, and the event is
// raised only after that, so its listeners find them already at the checkpoint.
void LevelListScreen::RestartFromCheckpoint() {
    CloseAllPanels();
    if (GameManager* game = GameManager::get_ExistingInstance()) game->SetPaused(false, true);
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) save->PlaceCharactersAtCheckpoint(0, 0, false, false);
    // The arguments live on this method's stack, so a listener must not keep their address.
    GameEventArgs args;
    EventManager::Raise(GameEventId::RestartFromCheckpoint, Ref<GameObject>(), &args);
    // The game manager is looked up anew, since the event's listeners have run since the first
    // lookup.
    if (GameManager* game = GameManager::get_ExistingInstance()) game->SetStateDelay(MenuPanel::kRestartStateDelay);
    if (const Ref<InGameUIManager> ui = FrontEndInterface()) ui->DestroyPopupMenu();
}

}  // namespace game
