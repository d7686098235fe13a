/*
 * Runs a row of menu tabs: it keeps the toggles, their pages and the highlight in step and turns
 * controller input into tab changes and actions. Awake collects the toggles and listens to them,
 * and the index-based methods work on that list until Unsubscribe empties it. Clicks arrive
 * through OnToggleChanged, while steps and direct selections go through SelectIndex, which raises
 * selecting_ so the listener can tell them apart. A click on a tab that only acts is stored in
 * chosen_ and carried out by the next Update.
 */
#include "game/frontend/ingame/FlagSelector.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/input/InputController.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/stack/StackScreen.h"
#include "kits/audio/AudioController.h"

namespace game {

void MenuTab::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Id", Id);
    r.Field("page", page);
    r.Field("onChosen", onChosen);
    r.Field("keepsSelection", keepsSelection);
}

// The first call shows the sprite and counts no time; later calls add unscaled time, so a paused
// game clock does not hold the flash up. With a duration of 0.15 and frames of 0.06 s, elapsed
// runs 0, 0.06, 0.12, 0.18 and the fourth call ends it. A button without an image is still timed.
bool ButtonPressFlash::Step() {
    if (step_ == -1) return true;
    const Ref<Image> image = button_ ? button_->image() : Ref<Image>();
    if (step_ == 0) {
        elapsed = 0.0f;
        if (image) image->set_overrideSprite(button_->spriteState().pressedSprite);
        step_ = 1;
    } else {
        elapsed += Time::unscaledDeltaTime();
    }
    // The owner is a plain pointer; it stays valid because the owner itself holds the flash in
    // runningFlash.
    if (elapsed < owner_->flashDuration) return false;
    if (image) image->set_overrideSprite(Ref<Sprite>());
    step_ = -1;
    return true;
}

FlagSelector::~FlagSelector() = default;

void FlagSelector::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ownerScreen", ownerScreen);
    r.Field("cancelButtonA", cancelButtonA);
    r.Field("cancelButtonB", cancelButtonB);
    r.Field("highlight", highlight);
    r.Field("lastArrowButton", lastArrowButton);
    r.Field("firstArrowButton", firstArrowButton);
    r.Field("flashDuration", flashDuration);
    r.Method("Select", &FlagSelector::Select);
    r.Method("SelectIndex", &FlagSelector::SelectIndex);
    r.Method("OpenAchievements", &FlagSelector::OpenAchievements);
    // ResumeGame is static, so content reaches it under that name through the member wrapper.
    r.Method("ResumeGame", &FlagSelector::ResumeGameAction);
    r.Method("OpenQuitPanel", &FlagSelector::OpenQuitPanel);
}

namespace {
// Checks each object from t upward, leaving out top itself, so a toggle sitting on top counts as
// active.
bool ActiveBelow(Ref<Transform> t, const Ref<Transform>& top) {
    for (; t && t != top; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}
}  // namespace

void FlagSelector::Awake() {
    // Active below this object: while the page wakes, its children may not count as active
    // in the hierarchy yet, so the objects' own flags decide.
    toggles.clear();
    // Inactive children are asked for too, and ActiveBelow then sorts out those switched off by
    // their own flag or by a parent's below this object.
    for (const Ref<Toggle>& toggle : gameObject()->GetComponentsInChildren<Toggle>(true))
        if (ActiveBelow(toggle->transform(), transform())) toggles.push_back(toggle);
    toggleGroup = GetComponent<ToggleGroup>();
    if (!ownerScreen.IsSet()) throw MissingReferenceException("FlagSelector: the owner screen is not assigned");
    if (!highlight.IsSet()) throw MissingReferenceException("FlagSelector: the highlight is not assigned");
    for (const Ref<Toggle>& toggle : toggles)
        toggle->onValueChanged().AddListener(Delegate<void(bool)>::Bind(this, &FlagSelector::OnToggleChanged));
    // The tab that is on at the start is the one to return to if an acting tab is clicked first.
    // Highlight and pages are set by hand here, since no toggle change has been heard yet.
    keptIndex_ = SelectedIndex();
    if (keptIndex_ >= 0) MoveHighlightTo(toggles[size_t(keptIndex_)]);
    ShowPages();
}

void FlagSelector::ShowPages() {
    for (const Ref<Toggle>& toggle : toggles) {
        const Ref<MenuTab> tab = toggle ? toggle->GetComponent<MenuTab>() : Ref<MenuTab>();
        if (tab && tab->page) tab->page->SetActive(toggle->isOn());
    }
}

void FlagSelector::OnDestroy() { Unsubscribe(); }

// The delegate must be bound to the same object and method as in Awake to match the listener added
// there. After the list is cleared SelectedIndex gives -1, so Step does nothing.
void FlagSelector::Unsubscribe() {
    for (const Ref<Toggle>& toggle : toggles)
        if (toggle) toggle->onValueChanged().RemoveListener(Delegate<void(bool)>::Bind(this, &FlagSelector::OnToggleChanged));
    toggles.clear();
}

// An id that no tab carries leaves the selection as it was.
void FlagSelector::Select(int id) {
    for (int i = 0; i < int(toggles.size()); ++i) {
        const Ref<MenuTab> tab = toggles[size_t(i)] ? toggles[size_t(i)]->GetComponent<MenuTab>() : Ref<MenuTab>();
        if (tab && tab->Id == id) SelectIndex(i);
    }
}

void FlagSelector::SelectIndex(int index) {
    if (index < 0 || index >= int(toggles.size())) return;
    const Ref<Toggle> toggle = toggles[size_t(index)];
    if (!toggle) return;
    // Covers both calls that can set off OnToggleChanged; without it, stepping onto an acting tab
    // would count as a click and run its action at once.
    selecting_ = true;
    toggle->set_isOn(true);
    if (toggleGroup) toggleGroup->NotifyToggleOn(toggle);
    selecting_ = false;
    // Moved here as well as in the listener, so the highlight is right even if the toggle was
    // already on and reported no change.
    MoveHighlightTo(toggle);
}

int FlagSelector::SelectedIndex() const {
    int selected = -1;
    for (int i = 0; i < int(toggles.size()); ++i)
        if (toggles[size_t(i)] && toggles[size_t(i)]->isOn()) selected = i;
    return selected;
}

// The listener is not told which toggle changed, so it looks the selection up again. Pages are
// refreshed for a toggle going off too, or the old tab's page would stay open.
void FlagSelector::OnToggleChanged(bool on) {
    ShowPages();
    if (!on) return;
    const int index = SelectedIndex();
    if (index < 0) return;
    MoveHighlightTo(toggles[size_t(index)]);
    const Ref<MenuTab> tab = toggles[size_t(index)]->GetComponent<MenuTab>();
    // A toggle without a MenuTab counts as keeping the selection. An acting tab leaves keptIndex_
    // alone, so it still names the tab to go back to.
    if (!tab || tab->keepsSelection) keptIndex_ = index;
    else if (!selecting_) chosen_ = tab;
}

void FlagSelector::RunChosenAction() {
    const Ref<MenuTab> tab = chosen_;
    // Cleared before anything else runs, so the action is carried out once per click even if it
    // changes the selection. With tab 0 kept and an acting tab 3 clicked, tab 0 comes back on
    // first, then tab 3's action runs.
    chosen_ = {};
    if (!tab) return;
    if (keptIndex_ >= 0) SelectIndex(keptIndex_);
    tab->onChosen.Invoke();
}

void FlagSelector::MoveHighlightTo(const Ref<Toggle>& toggle) {
    if (!highlight || !toggle) return;
    highlight->SetParent(toggle->transform(), true);
    // The tab's first child: painted over the tab's own image and under its label.
    highlight->SetAsFirstSibling();
    // Set after the change of parent, because the position is relative to the new tab.
    highlight->set_localPosition(Vector3());
}

// Moves from the tab that is on and stops at the ends. With four tabs, +1 from index 3 gives 4,
// which is cut back to 3 while the last arrow button is pressed; -1 from index 0 does the same
// with the first arrow button.
void FlagSelector::Step(int delta) {
    const int count = int(toggles.size());
    const int index = SelectedIndex();
    if (index == -1 || count == 0) return;
    int next = index + delta;
    if (next < 0) {
        if (firstArrowButton) PressButton(firstArrowButton);
        next = 0;
    } else if (next >= count) {
        next = count - 1;
        if (lastArrowButton) PressButton(lastArrowButton);
    }
    SelectIndex(next);
}

// The click runs the button's own handlers at once; the flash only starts here and is advanced by
// Update. A new press replaces a flash still running.
void FlagSelector::PressButton(const Ref<Selectable>& button) {
    if (!button) return;
    PointerEventData click(EventSystem::current());
    ExecuteEvents::Execute(button->gameObject(), click, ExecuteEvents::pointerClickHandler);
    StopAllCoroutines();
    runningFlash = std::make_unique<ButtonPressFlash>(button, this);
}

void FlagSelector::OpenAchievements() {
    EventManager::Raise(GameEventId::ShowAchievementsRequested, gameObject());
}

void FlagSelector::OpenQuitPanel() {
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    if (!ui) throw NullReferenceException("FlagSelector: no in-game interface to quit through");
    ui->OpenQuitPanel();
}

// Looks the interface up at each call and throws when there is none, so in Update a failed resume
// leaves the owner page open.
void FlagSelector::ResumeGame() {
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    if (!ui) throw NullReferenceException("FlagSelector: no in-game interface to resume through");
    ui->ResumeGame();
}

void FlagSelector::CloseOwner() {
    if (!ownerScreen) return;
    const Ref<MenuPanelStack> stack = ownerScreen->GetComponentInParent<MenuPanelStack>();
    if (!stack || stack->Count() == 0) return;
    // Compares object identity, so a different panel that has come to the top is not closed by
    // mistake.
    if (stack->Top().component().get() != static_cast<Component*>(ownerScreen.get())) return;
    ownerScreen->ClosePanel();
}

void FlagSelector::Update() {
    // A tab chosen by a click is acted on even when its action's page then covers this one.
    if (chosen_) RunChosenAction();
    if (!ownerScreen || !ownerScreen->enabled()) return;
    // A child panel or a dialog over the page's menu panel has the keys: its Back returns to
    // the panel that opened it.
    if (MenuPanel::IsChildOrDialogOpen()) return;
    if (runningFlash && runningFlash->Step()) runningFlash.reset();
    // A modal popup over the page has the keys until it is answered, and the key that answered
    // it is not heard again by the page while it fades.
    if (MenuFlowController::IsPopupOpen() || MenuFlowController::IsPopupClosing()) return;
    const InputController* controller = MenuScreenBase::CurrentButtonController();
    if (controller == nullptr) return;
    float x = 0.0f;
    // Read only on the frame the direction is pressed, so holding it makes one step. The sign is
    // turned round: an axis value of 1 gives x = -1 and steps to the previous tab.
    if (controller->GetButtonDown(kStepAxis)) x = -controller->GetAxis(kStepAxis);
    if (controller->GetButtonDown(kPreviousButton) || x < 0.0f) Step(-1);
    else if (x > 0.0f || controller->GetButtonDown(kNextButton)) Step(+1);
    // Comes after the step, so when both fall in one frame the action belongs to the tab just
    // reached.
    if (controller->GetButtonDown(kConfirmButton)) {
        const int index = SelectedIndex();
        const Ref<MenuTab> tab = index >= 0 ? toggles[size_t(index)]->GetComponent<MenuTab>() : Ref<MenuTab>();
        // Taken before the action so that the check after it can tell whether this object is still
        // there.
        const Ref<FlagSelector> self(this);
        if (tab) tab->onChosen.Invoke();
        // The action may have resumed and closed the page.
        if (!self || !ownerScreen || !ownerScreen->enabled()) return;
    }
    // A popup the confirm button opened keeps the game paused until it is answered.
    if (MenuFlowController::IsPopupOpen()) return;
    if (controller->GetButtonDown(cancelButtonA) || controller->GetButtonDown(cancelButtonB)) {
        kits::audio::AudioController::PlayById(kBackSoundId);
        // Resuming comes first and may already close the page, which is why CloseOwner checks the
        // stack again.
        ResumeGame();
        CloseOwner();
    }
}

}  // namespace game
