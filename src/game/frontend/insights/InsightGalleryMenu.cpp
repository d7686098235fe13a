/*
 * Builds one button per gallery item and loads them through a coroutine, keeping each busy until
 * the last has loaded. Afterwards the menu is driven by four bus events the entries send, which
 * lead to a dialog, to switching the buttons off, or to PlayEntry. Playing may have to wait for
 * the list to centre, so the entry is parked in centredEntry_ until the centring callback picks it
 * up. The bus subscription lasts while the panel is enabled. The flag loading_ outlives a disabled
 * panel and tells OnEnable to start the loading again.
 */
#include "game/frontend/insights/InsightGalleryMenu.h"

#include <limits>

#include "engine/object/Reflection.h"
#include "engine/scene/Resources.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/state/InsightGallery.h"
#include "game/ui/services/WebRequestService.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

void InsightGalleryMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("listBehaviour", listBehaviour);
    r.Field("spring", spring);
    r.Field("grid", grid);
    r.Field("centerOnChild", centerOnChild);
    r.Field("errorDialogPrefab", errorDialogPrefab);
    r.Field("buttonPrefab", buttonPrefab);
    r.Field("isBuilt", isBuilt);
}

// Steps outward by distance c, taking the right neighbour before the left one, and stops once both
// sides are past the ends. With selected 2 and count 5 the result is 2, 3, 1, 4, 0; with selected
// 0 and count 3 it is 0, 1, 2. At c = 0 both sides name the same index, so the inequality test
// keeps it from being added twice. A count of 0 gives an empty order.
std::vector<int> InsightGalleryMenu::OutwardOrder(int selected, int count) {
    std::vector<int> order;
    for (int c = 0;; ++c) {
        if (selected - c < 0 && selected + c >= count) break;
        if (selected + c < count) order.push_back(selected + c);
        if (selected - c >= 0 && selected - c != selected + c) order.push_back(selected - c);
    }
    return order;
}

void InsightGalleryMenu::BuildEntries() {
    Build();
    if (gameObject()->activeInHierarchy()) StartCoroutine(LoadEntries());
}

// The isBuilt flag makes this a one-time step, so a repeated BuildEntries keeps the existing
// buttons and only starts the loading again.
void InsightGalleryMenu::Build() {
    if (isBuilt) return;
    isBuilt = true;
    if (centerOnChild) centerOnChild->Recenter();
    if (!defaultThumbnail) defaultThumbnail = Resources::Load<Texture>(kDefaultThumbnailPath);
    if (!lockedThumbnail) lockedThumbnail = Resources::Load<Texture>(kLockedThumbnailPath);
    InsightGallery* gallery = GameRoot::Find<InsightGallery>();
    if (gallery == nullptr || !buttonPrefab) return;
    gallery->BuildGallery();
    buttons.clear();
    const Ref<Transform> parent = grid ? grid->transform() : itemRoot;
    for (const InsightGalleryItem& item : gallery->get_Items()) {
        const Ref<GameObject> clone = Object::Instantiate(buttonPrefab->gameObject());
        if (!clone) continue;
        const Ref<InsightEntryButton> button = clone->GetComponent<InsightEntryButton>();
        button->Setup(item.record, item, defaultThumbnail, lockedThumbnail);
        // Set before UpdateState so that the entry's first refresh already sees it as busy;
        // LoadEntries clears the flag once all entries are loaded.
        button->busy = true;
        button->UpdateState();
        if (parent) clone->transform()->SetParent(parent, false);
        clone->transform()->set_localScale(Vector3(1, 1, 1));
        buttons.push_back(button);
    }
    if (grid) grid->Reposition();
    RebuildItems(true);
}

void InsightGalleryMenu::SetListActive(bool on) {
    if (listBehaviour) listBehaviour->set_enabled(on);
    if (centerOnChild) centerOnChild->set_enabled(on);
}

// Runs over several frames and can be started again from the top: the load order is cleared and
// the entries are marked busy anew. The list and its centring stay switched off until the frame
// after the entries are released, so scrolling cannot compete with the loading.
Coroutine InsightGalleryMenu::LoadEntries() {
    loading_ = true;
    loadOrder_.clear();
    InsightGallery* gallery = GameRoot::Find<InsightGallery>();
    SetListActive(false);
    int selected = 0;
    // The newest insight is found by comparing its name with the button's object name. Without a
    // match the selection stays at index 0, the first entry.
    if (gallery != nullptr && gallery->get_Newest() != nullptr)
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] && buttons[i]->gameObject()->name() == gallery->get_Newest()->Name) {
                selected = int(i);
                break;
            }
    for (const Ref<InsightEntryButton>& button : buttons) {
        if (!button) continue;
        button->busy = true;
        button->UpdateState();
    }
    if (titleLabel && gallery != nullptr) {
        std::string title = std::to_string(gallery->get_UnlockedCount()) + kTitleSeparator + std::to_string(gallery->get_TotalCount());
        if (const LocalisationManager* localisation = GameRoot::Find<LocalisationManager>())
            title += " " + localisation->GetString(kTitleKey);
        titleLabel->set_text(title);
    }
    co_await WaitForEndOfFrame();
    // The bounds test also covers an empty list, where selected is still 0 but there is no button
    // to centre on.
    if (selected < int(buttons.size()) && buttons[size_t(selected)] && centerOnChild)
        centerOnChild->CenterOn(buttons[size_t(selected)]->transform());
    if (spring) spring->strength = std::numeric_limits<float>::max();
    for (int index : OutwardOrder(selected, int(buttons.size()))) {
        const Ref<InsightEntryButton> button = buttons[size_t(index)];
        if (!button) continue;
        loadOrder_.push_back(index);
        // Waits for this entry to finish before the next one starts, so entries near the selected
        // one get their content first.
        co_await button->LoadEntry();
    }
    // Entries are released together, after the whole loop, rather than one by one as they load.
    for (const Ref<InsightEntryButton>& button : buttons) {
        if (!button) continue;
        button->busy = false;
        button->UpdateState();
    }
    co_await NextFrame();
    if (listBehaviour) listBehaviour->set_enabled(true);
    if (centerOnChild) centerOnChild->set_enabled(true);
    // Cleared only at the very end. If the coroutine is cut short, the flag stays true, and that
    // is what OnEnable checks.
    loading_ = false;
}

// Switches the panel's ready state together with the entries, in opposite sense: disabling the
// buttons makes the panel not ready.
void InsightGalleryMenu::SetButtonsDisabled(bool value) {
    SetReady(!value);
    for (const Ref<InsightEntryButton>& button : buttons)
        if (button) button->SetDisabled(value);
}

// Ends in one of three ways. An entry that is not Ready just gets the buttons switched back on;
// one that is already centred, or a menu without a centring component, plays at once; any other is
// centred first and played from OnCentredForPlay.
void InsightGalleryMenu::PlayEntry(const Ref<InsightEntryButton>& entry) {
    if (!entry) return;
    if (entry->GetState() != InsightEntryButtonState::Ready) {
        SetButtonsDisabled(false);
        return;
    }
    if (!centerOnChild || centerOnChild->centeredObject() == entry->gameObject()) {
        SetButtonsDisabled(false);
        entry->PlayIfUnlocked();
        return;
    }
    // Played once the list has come to rest on it.
    centredEntry_ = entry;
    // Created once and kept as a member, because the same handler object is needed later to take
    // it off onFinished.
    if (!centredHandler_) {
        const Ref<InsightGalleryMenu> self(this);
        centredHandler_ = Delegate<void()>::Handler([self] {
            if (InsightGalleryMenu* live = self.get()) live->OnCentredForPlay();
        });
    }
    // Removed before it is added, so a second request during a running centring leaves one
    // registration, not two. The later entry then replaces the earlier one in centredEntry_.
    centerOnChild->onFinished -= centredHandler_;
    centerOnChild->onFinished += centredHandler_;
    centerOnChild->CenterOn(entry->transform());
}

// Detaches first, so a later centring, such as the one OnDownloadStarted begins, does not start a
// video. The parked entry is copied and cleared before playing, so it cannot be played a second
// time from here.
void InsightGalleryMenu::OnCentredForPlay() {
    if (centerOnChild) centerOnChild->onFinished -= centredHandler_;
    const Ref<InsightEntryButton> entry = centredEntry_;
    centredEntry_ = {};
    if (entry) entry->PlayIfUnlocked();
    SetButtonsDisabled(false);
}

// When another panel is in front, the failure opens no dialog over it.
void InsightGalleryMenu::OnDownloadFailed(GameEventId, Ref<GameObject>, GameEventArgs*) {
    if (IsCurrentPanel()) OpenChild(errorDialogPrefab);
}

// Brings the downloading entry to the centre before the buttons go off. PlayEntry can then usually
// play it without a second centring when the download ends.
void InsightGalleryMenu::OnDownloadStarted(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    if (centerOnChild && sender && centerOnChild->centeredObject() != sender) centerOnChild->CenterOn(sender->transform());
    SetButtonsDisabled(true);
}

// A missing sender becomes an empty reference, which PlayEntry ignores.
void InsightGalleryMenu::OnDownloadEnded(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    PlayEntry(sender ? sender->GetComponent<InsightEntryButton>() : Ref<InsightEntryButton>());
}

void InsightGalleryMenu::OnPlayRequested(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    PlayEntry(sender ? sender->GetComponent<InsightEntryButton>() : Ref<InsightEntryButton>());
}

// Does nothing while a subscription exists, so repeated calls do not make an event arrive twice.
// Each table row pairs an event with a member function, and the loop wraps it in a handler that
// checks the gallery reference before calling.
void InsightGalleryMenu::Subscribe() {
    if (events_.get_Subscribed()) return;
    // Held by value: the bus may outlive the gallery.
    const Ref<InsightGalleryMenu> self(this);
    using Method = void (InsightGalleryMenu::*)(GameEventId, Ref<GameObject>, GameEventArgs*);
    const std::pair<GameEventId, Method> table[] = {{GameEventId::InsightDownloadFailed, &InsightGalleryMenu::OnDownloadFailed},
                                                    {GameEventId::InsightDownloadStarted, &InsightGalleryMenu::OnDownloadStarted},
                                                    {GameEventId::InsightDownloadEnded, &InsightGalleryMenu::OnDownloadEnded},
                                                    {GameEventId::InsightPlayRequested, &InsightGalleryMenu::OnPlayRequested}};
    std::vector<EventSubscription::Entry> entries;
    for (const auto& entry : table) {
        const Method method = entry.second;
        // The method pointer is captured by value because the table is local and gone when an
        // event arrives.
        entries.emplace_back(entry.first, GameEventHandler::Handler([self, method](GameEventId event, Ref<GameObject> sender, GameEventArgs* args) {
                                 if (InsightGalleryMenu* live = self.get()) (live->*method)(event, sender, args);
                             }));
    }
    events_.Subscribe(std::move(entries));
}

void InsightGalleryMenu::OnEnable() {
    MenuPanel::OnEnable();
    Subscribe();
    WebRequestService::CheckConnection();
    SetButtonsDisabled(false);
    // Hidden behind a dialog while it loaded, the gallery finishes loading when shown again.
    if (isBuilt && loading_) StartCoroutine(LoadEntries());
}

void InsightGalleryMenu::OnDisable() {
    events_.Unsubscribe();
    MenuPanel::OnDisable();
}

// Unsubscribes again in case OnDisable has not done so. The two textures were loaded by Build and
// shared with the entries through Setup, so they are released here with the gallery and not by a
// single entry.
void InsightGalleryMenu::OnDestroy() {
    events_.Unsubscribe();
    if (defaultThumbnail) Resources::UnloadAsset(defaultThumbnail);
    if (lockedThumbnail) Resources::UnloadAsset(lockedThumbnail);
    defaultThumbnail = {};
    lockedThumbnail = {};
    MenuPanel::OnDestroy();
}

}  // namespace game
