/*
 * Fills the insight video list from the save game and hosts it in a screen that resumes the game
 * on leaving. Refresh is the centre: pushing or revealing either screen leads to it, and it hands
 * each entry its unlocked and new flags, lights the page dots, starts the size queries and jumps
 * to the newest insight. Failed downloads come back the other way, as an event that the list
 * listens for while it is enabled. VideoScreenHost polls the back buttons in Update, then resumes
 * the game before it closes its panel.
 */
#include "game/frontend/menus/VideoListScreen.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/frontend/menus/VideoDownloadItem.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/widgets/PageControls.h"
#include "kits/audio/AudioController.h"

namespace game {

// ---- VideoListScreen -----------------------------------------------------------------------

void VideoListScreen::Reflect(Reflector& r) {
    PagedListScreen::Reflect(r);
    r.Field("errorPopupPrefab", errorPopupPrefab);
    r.Field("pageDots", pageDots);
}

void VideoListScreen::Awake() {
    PagedListScreen::Awake();
    // Refresh pairs entry i with page dot i, so the order of this list has to match the order of
    // the dots.
    items = ActiveChildren<VideoDownloadItem>();
    if (!errorPopupPrefab) throw MissingReferenceException("VideoListScreen: the error popup prefab is not assigned");
    if (!pageDots) throw MissingReferenceException("VideoListScreen: the page dots are not assigned");
}

void VideoListScreen::OnEnable() { Listen(true); }
void VideoListScreen::OnDisable() { Listen(false); }

void VideoListScreen::Listen(bool on) {
    // Keeps the handler from being added twice or removed without having been added. The flag
    // changes only after the bus was found, so a missing bus is not taken for a subscription.
    if (on == listening_) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    const GameEventHandler handler = GameEventHandler::Bind(this, &VideoListScreen::OnVideoError);
    if (on) bus->AddListener(handler, GameEventId::InsightDownloadFailed);
    else bus->RemoveListener(handler, GameEventId::InsightDownloadFailed);
    listening_ = on;
}

void VideoListScreen::OnPushed(bool animate) {
    StackScreen::OnPushed(animate);
    Refresh();
}

void VideoListScreen::OnRevealed(bool animate) {
    StackScreen::OnRevealed(animate);
    Refresh();
}

void VideoListScreen::Refresh() {
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) {
        // The built-in insights are unlocked before the states are read; otherwise a fresh save
        // would show them locked on this pass.
        save->UnlockInsight(kBuiltInInsightA, false, false);
        save->UnlockInsight(kBuiltInInsightB, false, false);
        const std::map<std::string, UnlockedInsightEntry> states = save->GetInsightStates();
        // Both branches yield one temporary list, and binding it to a const reference keeps it
        // alive to the end of the block. Without pageDots it is empty and the index check below
        // skips the dots.
        const std::vector<Ref<SpriteToggle>>& dots = pageDots ? pageDots->Dots() : std::vector<Ref<SpriteToggle>>();
        for (size_t i = 0; i < items.size(); ++i) {
            const Ref<VideoDownloadItem>& item = items[i];
            if (!item) continue;
            const auto it = states.find(item->IdText());
            const bool unlocked = it != states.end();
            item->SetAvailable(unlocked);
            // The test for unlocked comes first because the iterator may be end(). An unlocked
            // insight with progress 0 gets the badge; after playback has stored 1.0 it does not.
            item->SetNew(unlocked && !(it->second.ViewedProgress > 0.0f));
            if (i < dots.size() && dots[i]) dots[i]->SetOn(unlocked);
            // Has to follow SetAvailable, since QuerySize leaves early for an entry that is not
            // available.
            item->QuerySize();
        }
    }
    SelectNewest();
}

void VideoListScreen::OnCovered(bool animate) {
    StopScrolling();
    StackScreen::OnCovered(animate);
}

void VideoListScreen::SelectNewest() {
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    if (!save || !pages || !pages->content()) return;
    const std::vector<UnlockedInsightEntry> unlocked = save->GetUnlockedInsights();
    // The index search below needs at least one insight to point at.
    if (unlocked.empty()) return;
    const std::string& newest = unlocked[size_t(SaveGameManager::FindNewestInsightIndex(unlocked))].Id;
    const Ref<Transform> content = pages->content()->transform();
    // Walks the children of the scrolled content instead of items, because the page number is
    // worked out from the child's transform. Children without a VideoDownloadItem are passed over.
    for (int i = 0; i < content->childCount(); ++i) {
        const Ref<VideoDownloadItem> item = content->GetChild(i)->gameObject()->GetComponent<VideoDownloadItem>();
        if (item && item->IdText() == newest) {
            // A negative index means the child has no page; the view then stays where it is, and
            // the search still ends.
            if (const int page = PageIndexOf(content->GetChild(i)); page >= 0) pages->JumpToPage(page);
            return;
        }
    }
}

void VideoListScreen::OnVideoError(GameEventId, Ref<GameObject>, GameEventArgs*) {
    PushInterfacePage<MessagePopup>(errorPopupPrefab, PanelAnimation::In);
}

// ---- VideoScreenHost -----------------------------------------------------------------------

void VideoScreenHost::Reflect(Reflector& r) {
    MenuScreenBase::Reflect(r);
    r.Field("backButtonId", backButtonId);
    r.Field("backButtonIdB", backButtonIdB);
    r.Method("ResumeGame", &VideoScreenHost::ResumeGame);
}

void VideoScreenHost::OnPushed(bool animate) {
    MenuScreenBase::OnPushed(animate);
    // The list's OnRevealed, used below, also ends in Refresh, so both ways of showing the host
    // reread the save game.
    if (const Ref<VideoListScreen> list = GetComponentInChildren<VideoListScreen>(true)) list->Refresh();
}

void VideoScreenHost::OnRevealed(bool animate) {
    MenuScreenBase::OnRevealed(animate);
    if (const Ref<VideoListScreen> list = GetComponentInChildren<VideoListScreen>(true)) list->OnRevealed(animate);
}

void VideoScreenHost::ResumeGame() {
    if (!get_enabled()) return;
    const Ref<InGameUIManager> ui = FrontEndInterface();
    if (!ui) return;
    // The popup menu is destroyed before the busy check, so the answer describes the interface
    // without it. If it is still busy, the game stays paused.
    ui->DestroyPopupMenu();
    if (ui->IsBusy()) return;
    if (GameManager* game = GameManager::get_ExistingInstance()) game->SetPaused(false, true);
}

void VideoScreenHost::Update() {
    if (!get_enabled()) return;
    InputController* controller = InputWrapper::GetCurrentController();
    // The second back button is the pause button: it closes the page a frame later, so that the
    // resumed game does not take the same press as a new pause.
    const bool closeNow = closeNextFrame_;
    closeNextFrame_ = false;
    if (!closeNow) {
        if (controller == nullptr) return;
        if (backButtonIdB > 0 && controller->GetButtonDown(backButtonIdB)) closeNextFrame_ = true;
        if (!controller->GetButtonDown(backButtonId)) return;
    }
    kits::audio::AudioController::PlayById(kBackSound);
    ResumeGame();
    ClosePanel();
}

}  // namespace game
