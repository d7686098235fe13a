/*
 * Drives the menu panels: it builds a panel's entries from the children of its item root, moves a
 * selection over them and runs the selected entry's command. Opening a child or a dialog pushes
 * the covered panel on the class-wide openPanels stack; closing the child or answering the dialog
 * pops it again. Update polls the controllers behind a row of guards, and both presses and clicks
 * end in ActivateSelected, which asks a confirm dialog, answers an open one or calls RunCommand.
 * items and itemInfos are parallel lists under one index, so they must be cleared and filled
 * together.
 */
#include "game/ui/panels/MenuPanel.h"
#include "game/input/InputHooks.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/TransformExtensions.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/data/LocalisationManager.h"
#include "game/ui/panels/OptionsPage.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "game/ui/panels/MenuPanelHooks.h"
#include "game/ui/panels/OptionsPageTag.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchInputController.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/MenuSliderItem.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UIScrollView.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::EventDelegate;
using kits::widgets::UIButton;
using kits::widgets::UIGrid;
using kits::widgets::UILabel;
using kits::widgets::UIRect;
using kits::widgets::UITweener;
using kits::widgets::UIWidget;
using kits::widgets::WidgetTools;

namespace {

// Storage for the two flags that ConfirmPending and ManagerDialogOpen return by reference while no
// interface is found; ResetClassState clears both.
bool ownConfirmPending = false;
bool ownDialogOpen = false;

// The in-game interface the panels ask for their menus, HUD switch, dim and overlay.
InterfaceRef<InterfacePort> Ui() { return InterfacePort::Find(); }
Ref<GameManager> Game() { return GameRoot::Find<GameManager>(); }
bool ManagerExists() { return static_cast<bool>(Ui()); }
void CloseInterfaceMenus() {
    if (const InterfaceRef<InterfacePort> ui = Ui()) ui->CloseMenus();
}
// The panel's options stop waiting for the answer to their question.
void ClearAwaitingAnswers(const Ref<MenuPanel>& panel) {
    for (const InterfaceRef<IMenuPanelHooks>& hooks : TransformExtensions::GetInterfaces<IMenuPanelHooks>(Ref<Component>(panel)))
        if (hooks) hooks->ClearAwaitingAnswer();
}

// The save game manager reports progress (several levels unlocked).
bool HasProgress() {
    // No registered save manager counts as no progress: questions asked only with progress are
    // skipped, and OnPendingChangesQuery answers that there are no changes.
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    return save && save->get_HasSeveralUnlockedLevels();
}

std::string Localised(const std::string& key) {
    // Without a localisation manager the key itself is returned, so a dialog still gets some text.
    const LocalisationManager* loc = GameRoot::Find<LocalisationManager>();
    return loc ? loc->GetString(key) : key;
}

// A named engine input that content does not set up counts as not pressed.
bool NamedDown(const char* name) {
    try {
        return InputWrapper::GetButtonDownIfEnabled(name, false);
    } catch (const ArgumentException&) {
        return false;
    }
}

// The option pages in the order a panel asks and settles them.
// (the first page of each kind; an absent kind is asked as null).
template <class F>
void ForEachPage(GameObject& go, F&& f) {
    // Sorting by rank makes the order independent of how the components sit on the object. A
    // second page of the same rank is ignored, as is a rank outside 0 to kPanelRanks - 1. The
    // callback runs once per rank and has to accept a null page.
    std::array<Ref<OptionsPage>, OptionsPage::kPanelRanks> pages;
    for (const Ref<OptionsPage>& page : go.GetComponents<OptionsPage>()) {
        const int rank = page->get_PanelRank();
        if (rank >= 0 && rank < OptionsPage::kPanelRanks && !pages[rank]) pages[rank] = page;
    }
    for (const Ref<OptionsPage>& page : pages) f(page);
}

}  // namespace

MenuPanel::MenuPanel() = default;

void MenuPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("configuredInfos", configuredInfos);
    r.Field("layoutScale", layoutScale);
    r.Field("childPanel", childPanel);
    r.Field("itemInfos", itemInfos);
    r.Field("title", title);
    r.Field("titleText", titleText);
    r.Field("extraReference1", extraReference1);
    r.Field("itemRoot", itemRoot);
    r.Field("extraReference2", extraReference2);
    r.Field("bodyLabel", bodyLabel);
    r.Field("titleLabel", titleLabel);
    r.Field("itemPrefab", itemPrefab);
    r.Field("extraReference3", extraReference3);
    r.Field("extraReference4", extraReference4);
    r.Field("horizontal", horizontal);
    r.Field("wrapAround", wrapAround);
    r.Field("locked", locked);
    r.Field("selectedIndex", selectedIndex);
    r.Field("activeButton", activeButton);
    r.Field("baseDepth", baseDepth);
    r.Field("nextDepth", nextDepth);
    r.Field("ready", ready);
    r.Field("insight", insight);
    r.Field("insightOverlay", insightOverlay);
    r.Field("activeWhenUnpaused", activeWhenUnpaused);
    r.Field("items", items);
    r.Field("insightClosedDelay", insightClosedDelay);
    r.Field("commitOnClose", commitOnClose);
    r.Field("forSecondPlayer", forSecondPlayer);
    r.Field("backEntryIndex", backEntryIndex);
    r.Field("localizedLabels", localizedLabels);
    r.Field("insightMinSeconds", insightMinSeconds);
    r.Field("defaultSelection", defaultSelection);
    r.Method("ActivateSelected", &MenuPanel::ActivateSelected);
    r.Method("DestroyDialog", &MenuPanel::DestroyDialog);
}

// Returned by reference to a function-local static, so assigning to it replaces how cues are
// played for all panels at once. The default hands the cue to WidgetTools.
std::function<void(const std::string&)>& MenuPanel::cuePlayer() {
    static std::function<void(const std::string&)> player = [](const std::string& cue) { WidgetTools::PlaySound(cue); };
    return player;
}

// Covers the state shared by all panels, which no single panel's destruction clears. A new
// class-wide field needs a line here too, or it carries over into the next run.
void MenuPanel::ResetClassState() {
    openPanels.clear();
    currentPanel = {};
    currentDialog = {};
    dialogItem = {};
    dialogOpen = false;
    inputLocked = false;
    backInProgress = false;
    backFrame = -1;
    ownConfirmPending = false;
    ownDialogOpen = false;
}

// backFrame is the frame of the last close to a parent or dialog answer, and -1 before any. A
// child closed in frame 100 still counts as open in frames 100 and 101, and no longer in 102. The
// test for a negative value matters in frame 0, where 0 - (-1) is 1 and would pass as a recent
// close.
bool MenuPanel::IsChildOrDialogOpen() {
    // Only a live panel under a child counts: a menu torn down with its panels leaves none.
    const bool covered = std::any_of(openPanels.begin(), openPanels.end(), [](const Ref<MenuPanel>& p) { return Alive(p); });
    // The controllers report a press a frame after the named inputs: that frame counts too.
    return covered || (backFrame >= 0 && Time::frameCount() - backFrame <= 1);
}

namespace {
// A fresh run starts without the last run's open panels and dialog.
const bool resetHook = [] {
    // The constant's initialiser registers the hook once, during static initialisation.
    Runtime::AddStaticHook(FramePhase::Reset, [] { MenuPanel::ResetClassState(); });
    return true;
}();
}  // namespace

// The reference lets callers read and set the flag in one expression. Fetch it anew on each use:
// which storage answers depends on whether the interface is found at that moment.
bool& MenuPanel::ConfirmPending() {
    const InterfaceRef<InterfacePort> ui = Ui();
    return ui ? ui->ConfirmPendingFlag() : ownConfirmPending;
}
bool& MenuPanel::ManagerDialogOpen() {
    const InterfaceRef<InterfacePort> ui = Ui();
    return ui ? ui->DialogOpenFlag() : ownDialogOpen;
}

// ---- lifecycle ----

void MenuPanel::Awake() {
    // The flag keeps the handler from being added twice. A panel without a tween hooks nothing;
    // Reveal and Hide then call OnShowTweenFinished themselves.
    if (tweenHooked_) return;
    if (const Ref<UITweener> tween = GetComponent<UITweener>()) {
        tween->AddOnFinished(EventDelegate(this, &MenuPanel::OnShowTweenFinished));
        tweenHooked_ = true;
    }
}

void MenuPanel::OnEnable() {
    // A held handler means the panel already listens, so repeated enables do not register twice.
    // Without a game root or an event manager the panel still works, but it does not answer
    // PanelChangesQuery until a later enable finds them.
    if (queryHandler_ || !GameRoot::get_HasInstance()) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    // Held by value: the bus may outlive the panel.
    const Ref<MenuPanel> self(this);
    queryHandler_ = GameEventHandler::Handler([self](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
        if (MenuPanel* live = self.get()) live->OnPendingChangesQuery(id, sender, args);
    });
    bus->AddListener(queryHandler_, GameEventId::PanelChangesQuery);
}

void MenuPanel::OnDisable() { StopListening(); }

void MenuPanel::OnDestroy() {
    StopListening();
    MonoBehaviour::OnDestroy();
}

// Called on disable and on destroy; clearing the handler makes the second call do nothing and lets
// a later OnEnable register again. The handler is kept as a member because RemoveListener is given
// the same one that was added.
void MenuPanel::StopListening() {
    if (!queryHandler_) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) bus->RemoveListener(queryHandler_, GameEventId::PanelChangesQuery);
    queryHandler_ = {};
}

// Only the current panel answers, so one query gets at most one answer. The result also stays in
// ConfirmPending, where OnDialogEntry reads it to choose between leaving the menus and activating
// the caller's entry again.
void MenuPanel::OnPendingChangesQuery(GameEventId, Ref<GameObject>, GameEventArgs*) {
    if (!IsCurrentPanel()) return;
    const bool changes = HasProgress() && HasPendingChanges();
    ConfirmPending() = changes;
    MenuPanelEventArgs args(Ref<MenuPanel>(this), changes);
    EventManager::Raise(GameEventId::PanelChangesAnswer, gameObject(), &args);
}

// The root has to be found first, because ShowContent logs an error and stops without one. Reveal
// comes last, so that entries and texts are in place before the panel fades in.
void MenuPanel::Setup() {
    FindItemRoot();
    ShowContent(false);
    Reveal();
}

// An assigned itemRoot wins; otherwise the first UIGrid found in the panel's hierarchy, inactive
// ones included, becomes the root. With neither, the entry lists stay as they are.
void MenuPanel::FindItemRoot() {
    if (!itemRoot) {
        if (const auto grid = GetComponentInChildren<UIGrid>(true)) itemRoot = grid->transform();
    }
    if (!itemRoot) return;
    BuildEntries();
}

void MenuPanel::ShowContent(bool rebuild) {
    if (!itemRoot) {
        Debug::LogError("MenuPanel: no item root on " + gameObject()->name());
        return;
    }
    // The entries come first, so that RefreshLabels also reaches their labels, and onShown is
    // called with both in place. The rebuild flag goes no further than OnShowContent, whose
    // implementation here rebuilds whatever its value.
    OnShowContent(rebuild);
    RefreshLabels();
    if (onShown) onShown(Ref<MenuPanel>(this));
    for (const Ref<LocalizedLabel>& label : localizedLabels)
        if (label) label->Refresh();
}

void MenuPanel::OnShowContent(bool) { RebuildItems(true); }

void MenuPanel::BuildEntries() {
    if (itemRoot) RebuildItems(true);
}

// The labels keyed by the game's key component take the key's text with the prompt tokens
// replaced, and the key component switches off (the text stays as set).
void MenuPanel::RefreshLabels() {
    for (const Ref<UILabel>& label : GetComponentsInChildren<UILabel>(false)) ControlPromptText::SetLabelText(label, false);
}

void MenuPanel::Reveal() {
    // ready stays false until OnShowTweenFinished finds the panel faded in, so Update takes no
    // input during the tween. The panel is already current from here on, though.
    ready = false;
    currentPanel = Ref<MenuPanel>(this);
    gameObject()->SetActive(true);
    if (const Ref<UITweener> tween = GetComponent<UITweener>()) {
        tween->PlayForward();
        return;
    }
    // Without a tween the panel is shown at once.
    if (const Ref<UIRect> rect = GetComponent<UIRect>()) rect->set_alpha(1.0f);
    OnShowTweenFinished();
}

// With a tween the fade runs backwards and OnShowTweenFinished switches the object off at its end;
// without one the alpha drops to 0 and the same handler runs at once. destroyWhenHidden adds
// OnHiddenForGood, which destroys the object. currentPanel is left alone: it changes when another
// panel is revealed.
void MenuPanel::Hide(bool destroyWhenHidden) {
    ready = false;
    const Ref<UITweener> tween = GetComponent<UITweener>();
    if (!tween) {
        if (const Ref<UIRect> rect = GetComponent<UIRect>()) rect->set_alpha(0.0f);
        OnShowTweenFinished();
        if (destroyWhenHidden) OnHiddenForGood();
        return;
    }
    if (destroyWhenHidden) tween->AddOnFinished(EventDelegate(this, &MenuPanel::OnHiddenForGood));
    tween->PlayReverse();
}

void MenuPanel::OnShowTweenFinished() {
    // One handler serves both directions of the tween and tells them apart by alpha: above 0.5 the
    // panel has faded in, otherwise it has faded out.
    const Ref<UIRect> rect = GetComponent<UIRect>();
    const float alpha = rect ? rect->alpha() : 1.0f;
    if (alpha > 0.5f) {
        ready = true;
        // The touch controls take the shown panel to their interface camera; the panel then goes
        // back under its own parent (where its children and dialogs are made), keeping its place.
        const Ref<Transform> parent = transform()->parent();
        TouchControlsController::AttachToUiCamera(gameObject());
        transform()->SetParent(parent, true);
        return;
    }
    // Faded out under an insight it plays, the panel stays active: it hears the cancel and
    // carries the insight.
    if (insight) return;
    ready = false;
    FindItemRoot();
    gameObject()->SetActive(false);
}

// The delegates pointing at this panel are taken off before the object goes, so that none is left
// to call into it. Detaching from the parent before the destruction means that a walk over the
// parent's children no longer meets this panel.
void MenuPanel::OnHiddenForGood() {
    for (const Ref<UIButton>& button : GetComponentsInChildren<UIButton>(true))
        button->onClick.Remove(EventDelegate(this, &MenuPanel::ActivateSelected));
    if (const Ref<UITweener> tween = GetComponent<UITweener>()) {
        tween->RemoveOnFinished(EventDelegate(this, &MenuPanel::OnShowTweenFinished));
        tween->RemoveOnFinished(EventDelegate(this, &MenuPanel::OnHiddenForGood));
    }
    transform()->SetParent(Ref<Transform>(), true);
    WidgetTools::Destroy(gameObject());
}

bool MenuPanel::IsCurrentPanel() const { return currentPanel.get() == this; }

// Starts the hide, then either resumes the game, when no panel is stacked below, or pops the
// covered panel and shows it again. A panel that is locked or has keepOpen_ set ignores the call,
// whoever makes it.
void MenuPanel::Close(bool silent) {
    if (!ManagerExists() || locked || keepOpen_) return;
    if (!silent) cuePlayer()(kCloseCue);
    // During BackToParent the dim and the option pages are left alone here, so that path neither
    // applies nor discards the pages' values on closing.
    if (!backInProgress) {
        InterfacePort::SetMenuDim(kMenuDimAlpha);
        SettleOptionPages();
    }
    Hide(true);
    if (openPanels.empty()) {
        Unpause();
        InputWrapper::SetInputBlocked(false);
        return;
    }
    const Ref<MenuPanel> parent = openPanels.back();
    openPanels.pop_back();
    backFrame = Time::frameCount();
    // The covered panel is gone, so there is nothing to return to: the rest of the stack is
    // dropped with it and play resumes.
    if (!parent) {
        openPanels.clear();
        CloseInterfaceMenus();
        Unpause();
        return;
    }
    // ShowContent rebuilds the parent's entries but keeps its selectedIndex, so ApplySelection
    // afterwards puts the highlight back on the entry the player left.
    parent->gameObject()->SetActive(true);
    parent->ShowContent(false);
    parent->Reveal();
    parent->ApplySelection();
    for (const InterfaceRef<IMenuPanelHooks>& hooks : TransformExtensions::GetInterfaces<IMenuPanelHooks>(Ref<Component>(this)))
        if (hooks) hooks->OnPanelClosedToParent();
}

namespace {

// The panel's alpha times that of every panel above it: what its widgets are painted with.
float ShownAlpha(const Ref<kits::widgets::UIPanel>& panel) {
    // Alphas multiply up the hierarchy: a panel at 0.5 under another at 0.5 is painted at 0.25. A
    // 0 anywhere ends the walk, since nothing above can make it visible again.
    float alpha = 1.0f;
    for (Ref<Transform> t = panel->transform(); t && alpha > 0.0f; t = t->parent())
        if (const Ref<kits::widgets::UIPanel> above = t->gameObject()->GetComponent<kits::widgets::UIPanel>()) alpha *= above->alpha();
    return alpha;
}

// A child panel lies over every panel still shown where it opens (the pause page's own menu stays
// up under a child that another of its panels opened), so that it paints over them and takes
// every click on its rows: its panels move past the highest shown depth, keeping their order.
void RaiseAboveShownPanels(const Ref<GameObject>& made) {
    const std::vector<Ref<kits::widgets::UIPanel>> own = made->GetComponentsInChildren<kits::widgets::UIPanel>(true);
    if (own.empty()) return;
    int base = own.front()->depth();
    for (const Ref<kits::widgets::UIPanel>& panel : own) base = std::min(base, panel->depth());
    // The flag, not the value of highest, tells whether any panel counted: depths are signed and 0
    // is an ordinary depth.
    bool found = false;
    int highest = 0;
    for (const Ref<kits::widgets::UIPanel>& panel : Object::FindObjectsOfType<kits::widgets::UIPanel>()) {
        // The child's own panels are left out, otherwise it would be raised above itself. The
        // opener can still count here, as its fade has only just started when it has a tween.
        if (!panel || !panel->gameObject()->activeInHierarchy() || panel->transform()->IsChildOf(made->transform())) continue;
        if (ShownAlpha(panel) <= 0.01f) continue;
        highest = found ? std::max(highest, panel->depth()) : panel->depth();
        found = true;
    }
    if (!found || highest < base) return;
    // Own depths 10 and 12 with a highest shown depth of 20 give a base of 10 and a shift of 20 +
    // 1 - 10 = 11, so the panels land at 21 and 23. One shift for all of them keeps their order.
    const int shift = highest + 1 - base;
    for (const Ref<kits::widgets::UIPanel>& panel : own) panel->set_depth(panel->depth() + shift);
}

}  // namespace

// Hides this panel without destroying it, puts it on openPanels and makes the child beside it,
// under the same parent. The child's Close pops that entry and shows this panel again, so each
// push here is matched by one pop there.
void MenuPanel::OpenChild(const Ref<GameObject>& childPrefab) {
    if (locked) return;
    cuePlayer()(kOpenCue);
    if (!childPrefab) {
        Debug::LogError("MenuPanel: no child panel to open from " + gameObject()->name());
        return;
    }
    // Checked before this panel hides, so that a prefab without a panel leaves the menu as it is.
    if (!childPrefab->GetComponent<MenuPanel>()) {
        Debug::LogError("MenuPanel: the child " + childPrefab->name() + " opened from " + gameObject()->name() +
                        " has no menu panel");
        return;
    }
    const Ref<GameObject> parentObject = transform()->parent() ? transform()->parent()->gameObject() : Ref<GameObject>();
    // A panel that keeps its pages' values when it closes keeps them before a child opens too:
    // coming back shows the pages afresh from the stored values, and the child's own commit
    // (the language page's) must not stand beside values this panel only previewed.
    if (commitOnClose) SettleOptionPages();
    openPanels.push_back(Ref<MenuPanel>(this));
    Hide(false);
    // An index outside the list falls back to 0, so that the flag test below and the return to
    // this panel have an entry to work with when there is one.
    if (selectedIndex < 0 || selectedIndex >= int(itemInfos.size())) selectedIndex = 0;
    const Ref<GameObject> made = WidgetTools::AddChild(parentObject, childPrefab);
    const Ref<MenuPanel> child = made ? made->GetComponent<MenuPanel>() : Ref<MenuPanel>();
    if (!child) {
        Debug::LogError("MenuPanel: the child opened from " + gameObject()->name() + " has no menu panel");
        return;
    }
    // Passed on before Setup, so that the child's content is already built with the flag set.
    if (selectedIndex < int(itemInfos.size()) && itemInfos[size_t(selectedIndex)].Flag(MenuItemInfo::kSecondPlayerFlag))
        child->forSecondPlayer = true;
    child->Setup();
    childPanel = child;
    RaiseAboveShownPanels(made);
    AnchorToAncestor(made, child->horizontal);
}

// Anchors to the parent, or with threeLevels to the third ancestor: the target starts at the
// parent and climbs twice more, for levels 1 and 2. If the hierarchy ends before that, no anchor
// is set.
void MenuPanel::AnchorToAncestor(const Ref<GameObject>& go, bool threeLevels) {
    const Ref<UIRect> rect = go->GetComponent<UIRect>();
    if (!rect) return;
    Ref<Transform> target = go->transform()->parent();
    for (int level = 1; level < (threeLevels ? 3 : 1) && target; ++level) target = target->parent();
    if (!target) return;
    rect->SetAnchor(target->gameObject(), 0.0f, 0.0f, 0.0f, 0.0f);
    rect->UpdateAnchors();
}

// ---- class-wide ----

void MenuPanel::OpenChildPanel(const Ref<GameObject>& panelObject) {
    if (!panelObject || !panelObject->GetComponent<MenuPanel>()) {
        Debug::LogError("MenuPanel: the object to open carries no menu panel");
        return;
    }
    // A bad panel object is logged and ignored, but a missing current panel throws, so callers
    // need IsAnyPanelOpen first if they are not sure.
    if (!currentPanel) throw NullReferenceException("MenuPanel: no current panel to open a child from");
    currentPanel->OpenChild(panelObject);
}

// Silently closes the child of the topmost covered panel, then activates that panel's selected
// entry. The panel is held in a local because Close pops it from openPanels. backInProgress stays
// set across both calls, and Close reads it.
void MenuPanel::BackToParent() {
    if (openPanels.empty()) return;
    backInProgress = true;
    const Ref<MenuPanel> top = openPanels.back();
    if (top && top->childPanel) top->childPanel->Close(true);
    if (top) top->ActivateSelected();
    backInProgress = false;
}

void MenuPanel::Unpause() {
    if (const Ref<GameManager> game = Game()) game->SetPaused(false, true);
}

// Clears the way before a level or a save slot is loaded: the pause ends if there is one, a
// running dialogue is stopped and the input block is lifted. Without an interface nothing happens.
void MenuPanel::ResumeGameplay() {
    if (!ManagerExists()) return;
    if (const Ref<GameManager> game = Game(); game && game->IsPaused()) game->SetPaused(false, true);
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->Stop();
    InputWrapper::SetInputBlocked(false);
}

// Reveal sets currentPanel and Hide does not clear it, so a panel that is hidden but not destroyed
// still counts as open.
bool MenuPanel::IsAnyPanelOpen() { return static_cast<bool>(currentPanel); }

bool MenuPanel::IsTopPanelMissing() { return !openPanels.empty() && !openPanels.back(); }

bool MenuPanel::CurrentPanelHasComponent() {
    return currentPanel && static_cast<bool>(currentPanel->GetComponent<OptionsPageTag>());
}

// Only a horizontal child of the topmost covered panel holds the player back. An empty stack, a
// dead entry or a panel without a child can be left.
bool MenuPanel::CanLeaveTopPanel() {
    if (openPanels.empty()) return true;
    const Ref<MenuPanel> top = openPanels.back();
    if (!top || !top->childPanel) return true;
    return !top->childPanel->horizontal;
}

// ---- entries and selection ----

void MenuPanel::RebuildItems(bool clear) {
    // Without clear, the children are appended to what the lists already hold. Children lacking a
    // MenuPanelItem are skipped in both lists, which keeps the indices matched. The descriptors
    // are copied, so a later change to an entry's info is not seen until the next rebuild.
    if (clear) {
        items.clear();
        itemInfos.clear();
    }
    if (!itemRoot) return;
    for (int i = 0; i < itemRoot->childCount(); ++i) {
        const Ref<Transform> child = itemRoot->GetChild(i);
        if (!child) continue;
        const Ref<MenuPanelItem> entry = child->GetComponent<MenuPanelItem>();
        if (!entry) continue;
        items.push_back(child->gameObject());
        itemInfos.push_back(entry->info);
    }
}

void MenuPanel::ClearItems() {
    if (itemRoot) {
        // Taking child 0 each time relies on Destroy removing it from the root at once. The count
        // taken beforehand bounds the loop should a child stay.
        const int count = itemRoot->childCount();
        for (int i = 0; i < count && itemRoot->childCount() > 0; ++i) WidgetTools::Destroy(itemRoot->GetChild(0)->gameObject());
    }
    items.clear();
    itemInfos.clear();
}

void MenuPanel::RefreshLocalizedLabels() {
    for (const Ref<LocalizedLabel>& label : localizedLabels)
        if (label) label->Refresh();
}

// No active controller counts as touch as well, so ApplySelection lights no entry until another
// device is active.
bool MenuPanel::IsTouchInput() {
    const InputManager* manager = InputWrapper::get_InputManager();
    const InputController* active = manager ? manager->GetActiveController() : nullptr;
    return active == nullptr || dynamic_cast<const TouchInputController*>(active) != nullptr;
}

// Puts selectedIndex into effect. All highlights are cleared before one is set, so callers need
// not know which entry was lit before. An index out of range becomes 0. Under touch input the
// entry is selected but gets no highlight.
void MenuPanel::ApplySelection() {
    if (items.empty() || itemInfos.empty()) return;
    for (const Ref<GameObject>& entry : items)
        if (entry) entry->SendMessage(kHighlightMessage, false, SendMessageOptions::DontRequireReceiver);
    if (selectedIndex < 0 || selectedIndex >= int(items.size())) selectedIndex = 0;
    const Ref<GameObject> selected = items[size_t(selectedIndex)];
    if (!selected) return;
    kits::widgets::UICamera::set_selectedObject(selected);
    if (!IsTouchInput()) selected->SendMessage(kHighlightMessage, true, SendMessageOptions::DontRequireReceiver);
    const Ref<kits::widgets::UICenterOnChild> centre = itemRoot ? itemRoot->GetComponentInChildren<kits::widgets::UICenterOnChild>() : Ref<kits::widgets::UICenterOnChild>();
    // What follows is for panels whose item root holds a centring component; without one the hooks
    // are not told about the selection either.
    if (!centre) return;
    centre->CenterOn(selected->transform());
    if (const Ref<ThumbnailWidget> button = selected->GetComponent<ThumbnailWidget>())
        for (const InterfaceRef<IMenuPanelHooks>& hooks : TransformExtensions::GetInterfaces<IMenuPanelHooks>(Ref<Component>(this)))
            if (hooks) hooks->OnPanelCentredOn(button->argument);
}

// Refusing the current index keeps the move cue silent when the selection does not move, for
// example at the end of a list that does not wrap. Missing and inactive entries are refused too.
void MenuPanel::SelectIndex(int target) {
    const int count = int(items.size());
    if (target == selectedIndex || target < 0 || target >= count) return;
    if (!items[size_t(target)] || !items[size_t(target)]->activeSelf()) return;
    cuePlayer()(horizontal ? kMoveCueHorizontal : kMoveCueVertical);
    selectedIndex = target;
    ApplySelection();
}

// A step skips the inactive entries in its direction (so that entries past a hidden one stay
// in reach), wrapping past the end when the panel wraps; with none active it stays.
void MenuPanel::SelectNext() {
    const int count = int(items.size());
    if (count == 0) return;
    int target = selectedIndex;
    // With entry 1 of four hidden and entry 0 selected, the first try gives 1, which is passed
    // over, and the second gives 2, which is selected. The bound of count tries ends the walk when
    // no entry is active; without wrapping, the break ends it at the last entry.
    for (int tries = 0; tries < count; ++tries) {
        const int next = wrapAround ? (target + 1) % count : std::min(target + 1, count - 1);
        if (next == target) break;
        target = next;
        if (items[size_t(target)] && items[size_t(target)]->activeSelf()) {
            SelectIndex(target);
            return;
        }
    }
}

void MenuPanel::SelectPrevious() {
    const int count = int(items.size());
    if (count == 0) return;
    int target = selectedIndex;
    // With five entries and wrapping, entry 3 gives 5 + ((3 - 5) % 5) - 1 = 5 - 2 - 1 = 2, and
    // entry 0 gives 5 + (-5 % 5) - 1 = 5 + 0 - 1 = 4.
    for (int tries = 0; tries < count; ++tries) {
        // The remainder takes the dividend's sign: entry 0 steps to the last entry.
        const int previous = wrapAround ? count + ((target - count) % count) - 1 : std::max(0, target - 1);
        if (previous == target) break;
        target = previous;
        if (items[size_t(target)] && items[size_t(target)]->activeSelf()) {
            SelectIndex(target);
            return;
        }
    }
}

// Moves three entries on and stops at the last: with 8 entries, 6 + 3 = 9 becomes 7. Unlike
// SelectIndex it plays no cue and does not skip inactive entries. An empty list gives -1, which
// Update takes as nothing selected yet.
void MenuPanel::PageForward() {
    const int count = int(items.size());
    selectedIndex += 3;
    if (selectedIndex >= count) selectedIndex = count - 1;
    ApplySelection();
}

void MenuPanel::PageBack() {
    selectedIndex = std::max(0, selectedIndex - 3);
    ApplySelection();
}

namespace {
bool StepsValues(const Ref<GameObject>& entry) {
    return entry && (entry->GetComponent<OptionsMenu>() || entry->GetComponent<MenuSliderItem>());
}
}  // namespace

// The downward value step, which Update sends for left in a vertical panel. StepsValues limits it
// to option and slider entries, so other entries are not sent a message they have no use for.
void MenuPanel::SendItemMessage1() {
    if (selectedIndex < 0 || selectedIndex >= int(items.size())) return;
    const Ref<GameObject> entry = items[size_t(selectedIndex)];
    if (StepsValues(entry)) entry->SendMessage(kDecreaseMessage);
}

// The upward counterpart, sent for right in a vertical panel.
void MenuPanel::SendItemMessage2() {
    if (selectedIndex < 0 || selectedIndex >= int(items.size())) return;
    const Ref<GameObject> entry = items[size_t(selectedIndex)];
    if (StepsValues(entry)) entry->SendMessage(kIncreaseMessage);
}

void MenuPanel::SelectItem(const Ref<GameObject>& entry) {
    const auto it = std::find(items.begin(), items.end(), entry);
    if (!entry || it == items.end()) return;
    selectedIndex = int(it - items.begin());
    ApplySelection();
}

// Unlike SelectItem, it applies the selection only when the index changes, and it reports whether
// the entry belongs to this panel at all. An entry already selected therefore returns true without
// a second highlight pass.
bool MenuPanel::TrySelectItem(const Ref<GameObject>& entry) {
    const auto it = std::find(items.begin(), items.end(), entry);
    if (!entry || it == items.end()) return false;
    const int index = int(it - items.begin());
    if (index != selectedIndex) {
        selectedIndex = index;
        ApplySelection();
    }
    return true;
}

// Selecting first is needed because SendItemMessage1 works on selectedIndex and not on the entry
// passed in. An entry foreign to the panel sends nothing.
void MenuPanel::SelectAndSend1(const Ref<GameObject>& entry) {
    if (TrySelectItem(entry)) SendItemMessage1();
}

void MenuPanel::SelectAndSend2(const Ref<GameObject>& entry) {
    if (TrySelectItem(entry)) SendItemMessage2();
}

void MenuPanel::SelectAndBroadcast(const Ref<GameObject>& entry) {
    const auto it = std::find(items.begin(), items.end(), entry);
    if (!entry || it == items.end()) return;
    selectedIndex = int(it - items.begin());
    ApplySelection();
    // The broadcast also reaches the entry's children, and it goes out under touch input too,
    // where ApplySelection sends no highlight.
    entry->BroadcastMessage(kHighlightMessage, true, SendMessageOptions::DontRequireReceiver);
}

void MenuPanel::SelectItemAndUpdate(const Ref<GameObject>& entry) {
    const auto it = std::find(items.begin(), items.end(), entry);
    if (!entry || it == items.end()) return;
    // The index is set without ApplySelection, so the activation runs without moving the highlight
    // first.
    selectedIndex = int(it - items.begin());
    ActivateSelected();
}

Ref<MenuPanel> MenuPanel::DialogPanel() const {
    if (!currentDialog) return {};
    return currentDialog->GetComponentInChildren<MenuPanel>(true);
}

// Passes a row of guards, then handles at most one kind of press per frame: down, up, left, right,
// submit, cancel and last paging. Each branch returns, so a frame with several presses acts on the
// first in that order.
void MenuPanel::Update() {
    if (inputLocked) return;
    // The press that closed a child or answered a dialog in this frame is not this panel's too.
    if (backFrame == Time::frameCount()) return;
    const Ref<GameManager> game = Game();
    // Without a game manager only activeWhenUnpaused lets the panel run; with one, either the
    // pause or that flag does.
    if (!game ? !activeWhenUnpaused : !(game->IsPaused() || activeWhenUnpaused)) return;
    // A panel without entries still runs while another is stacked below it, so that cancel can
    // lead back.
    if (items.empty() && openPanels.empty()) return;
    if (!ManagerExists() || Ui()->IsDeveloperOverlayShown() || !ready) return;
    // While a dialog exists, and that includes its closing fade, only the dialog's own panel takes
    // input.
    if (currentDialog && DialogPanel().get() != this) return;
    // A negative index means nothing is selected yet; LeaveMenus sets it to -1 to get back to the
    // default here.
    if (selectedIndex < 0) {
        selectedIndex = defaultSelection;
        ApplySelection();
    }

    // The controllers: the first player's, unless a second player with a controller of its own
    // holds the menu.
    InputController* a = InputWrapper::GetCurrentController();
    InputController* b = InputWrapper::GetSecondPlayerController();
    const bool pausingPlayer = game && game->get_PausedWithMenu();
    const LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>();
    const LocalPlayer* second = players ? players->GetPlayer(1) : nullptr;
    // The second controller is consulted only when every condition for it holds: two players
    // registered, neither id of the second being -1, its controller connected and at least two
    // joysticks reported. One failed condition, or pausingPlayer, falls back to the first
    // controller. Exactly one of the two consulted pointers can then be non-null.
    const bool useA = pausingPlayer || players == nullptr || players->get_Count() < 2 || second == nullptr ||
                      second->get_Id() == -1 || second->get_IdB() == -1 || b == nullptr || !b->IsConnected() ||
                      Input::GetJoystickNames().size() < 2;
    InputController* consultA = useA ? a : nullptr;
    InputController* consultB = useA ? nullptr : b;
    // With no deciding controller the cast yields null, so the axes count.
    const InputController* deciding = pausingPlayer ? a : b;
    const bool axesIgnored = dynamic_cast<const KeyboardMouseController*>(deciding) != nullptr;
    // Axis 0 stands for a command without an axis. A stick counts only in a frame where
    // GetButtonDown reports its axis, and its step must match the direction: -1 for down and left,
    // 1 for up and right.
    auto controllerShows = [&](int button, int axis, int step) {
        for (InputController* c : {consultA, consultB}) {
            if (c == nullptr) continue;
            if (c->GetButtonDown(button)) return true;
            if (!axesIgnored && axis != 0 && c->GetButtonDown(axis) && c->GetAxisStep(axis) == step) return true;
        }
        return false;
    };

    if (insight) {
        // An insight playing from the panel takes the input over: only cancel is heard (also
        // when its clip failed to start, so that the panel can come back).
        if (NamedDown(kCancelInput) || controllerShows(ActionId(InputAction::Action), 0, 0)) CloseInsight(false);
        return;
    }
    constexpr int kMoveX = ActionId(InputAction::MoveX), kMoveY = ActionId(InputAction::MoveY);
    // The press is used up whichever way the panel lies: a horizontal panel ignores up and down
    // but still returns.
    if (NamedDown(kDownInput) || controllerShows(ActionId(InputAction::MenuDown), kMoveY, -1)) {
        if (!horizontal) SelectNext();
        return;
    }
    if (NamedDown(kUpInput) || controllerShows(ActionId(InputAction::MenuUp), kMoveY, 1)) {
        if (!horizontal) SelectPrevious();
        return;
    }
    if (NamedDown(kLeftInput) || controllerShows(ActionId(InputAction::MenuLeft), kMoveX, -1)) {
        if (horizontal) SelectPrevious();
        else SendItemMessage1();
        return;
    }
    if (NamedDown(kRightInput) || controllerShows(ActionId(InputAction::MenuRight), kMoveX, 1)) {
        if (horizontal) SelectNext();
        else SendItemMessage2();
        return;
    }
    if (NamedDown(kSubmitInput) || controllerShows(ActionId(InputAction::Jump), 0, 0)) {
        ActivateSelected();
        return;
    }
    if (NamedDown(kCancelInput) || controllerShows(ActionId(InputAction::Action), 0, 0)) {
        Cancel();
        return;
    }
    // Paging works only in horizontal panels and only from the first controller.
    if (consultA != nullptr && horizontal) {
        if (consultA->GetButtonDown(ActionId(InputAction::Restore))) PageForward();
        else if (consultA->GetButtonDown(ActionId(InputAction::Prompt))) PageBack();
    }
}

// With nothing stacked below, cancel resumes the game. Otherwise it either closes this panel
// directly or activates its Back entry, which gives that entry's confirm dialog its chance to ask.
void MenuPanel::Cancel() {
    if (openPanels.empty()) {
        // The interface's resume closes the menus and unpauses (over the title it only closes).
        if (const InterfaceRef<InterfacePort> ui = Ui()) {
            ui->ResumeGame();
            return;
        }
        CloseInterfaceMenus();
        Unpause();
        return;
    }
    // The player walks away from any open question, so the options waiting for its answer are
    // released first.
    if (const Ref<MenuPanel> top = openPanels.back()) ClearAwaitingAnswers(top);
    if (const InterfaceRef<InterfacePort> ui = Ui(); ui && ui->IsPopupMenuOpen()) ui->HideDeveloperWidget();
    if (backEntryIndex < 1) {
        Close(false);
        return;
    }
    // backEntryIndex only says that there is a Back entry; its place is looked up by command,
    // because the number itself is not used as an index.
    int back = 0;
    for (size_t i = 0; i < itemInfos.size(); ++i)
        if (itemInfos[i].command == MenuCommand::Back) {
            back = int(i);
            break;
        }
    selectedIndex = back;
    ActivateSelected();
}

// ---- commands and dialogs ----

void MenuPanel::ActivateSelected() {
    // Works through the cases in order, and the first that applies ends the activation: index out
    // of range, a slider, a locked button, the entry's confirm dialog, an answer to an open
    // dialog, an option entry, and last the plain command.
    const int children = itemRoot ? itemRoot->childCount() : 0;
    if (selectedIndex < 0 || selectedIndex >= children) {
        Debug::Log("MenuPanel: no entry " + std::to_string(selectedIndex) + " of " + std::to_string(children) + " on " +
                   gameObject()->name());
        return;
    }
    if (itemInfos.empty() || selectedIndex >= int(itemInfos.size()) || selectedIndex >= int(items.size())) return;
    // A copy and not a reference, because the commands run below can rebuild or clear itemInfos
    // while info is still in use.
    const MenuItemInfo info = itemInfos[size_t(selectedIndex)];
    const Ref<GameObject> entry = items[size_t(selectedIndex)];
    if (!entry || entry->GetComponent<MenuSliderItem>()) return;
    activeButton = entry->GetComponent<ThumbnailWidget>();
    if (!Game() || !ManagerExists()) return;
    if (activeButton && activeButton->locked) return;
    const Ref<MenuPanelItem> item = entry->GetComponent<MenuPanelItem>();
    if (item && item->confirmDialog) {
        if (currentDialog) return;
        // An entry that asks only with progress runs straight away when there is none. A Back
        // entry asks only when the option pages have changes; other commands with a dialog ask
        // regardless of them.
        const bool skip = info.confirmOnlyWithProgress && !HasProgress();
        if (!skip && (info.command != MenuCommand::Back || HasPendingChanges())) {
            // Remembered so that OnDialogEntry can drop its confirmDialog once the player agrees;
            // activating the entry again then passes this block and reaches the command.
            dialogItem = item;
            ShowDialog(Ref<MenuPanel>(this), item->confirmDialog, info.dialogTitleKey, info.dialogTextKey);
            return;
        }
    }
    // dialogOpen separates a dialog waiting for its answer from one already answered that is still
    // fading out; only the first takes the entry as an answer.
    if (currentDialog && dialogOpen) {
        OnDialogEntry(info);
        return;
    }
    if (const Ref<OptionsMenu> option = entry->GetComponent<OptionsMenu>()) {
        OnOptionEntryActivated(option);
        return;
    }
    if (info.Flag(MenuItemInfo::kHudNotReadyFlag))
        if (const InterfaceRef<InterfacePort> ui = Ui()) ui->set_HudReady(false);
    RunCommand(info, entry);
}

void MenuPanel::LeaveMenus() {
    Unpause();
    // Makes Update start from defaultSelection the next time this panel takes input.
    selectedIndex = -1;
    CloseInterfaceMenus();
}

void MenuPanel::LoadLevelCommand(const Ref<ThumbnailWidget>& entry) {
    // The menus are left and the input block is lifted before the entry is looked at, so a null
    // entry or a missing zone manager still returns the player to the game.
    LeaveMenus();
    ResumeGameplay();
    if (!entry) return;
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) return;
    // An entry naming no level of the build is a content fault: the menus are left, nothing loads.
    try {
        zones->LoadLevel(entry->argument);
    } catch (const ArgumentOutOfRangeException& fault) {
        Debug::LogError(std::string("MenuPanel: ") + fault.what());
    }
}

void MenuPanel::StartNewGame(const Ref<ThumbnailWidget>& entry) { LoadLevelCommand(entry); }

void MenuPanel::TriggerEntryAction(const Ref<ThumbnailWidget>& entry) {
    if (!entry) return;
    if (const InterfaceRef<IMenuEntryAction> action = TransformExtensions::GetInterface<IMenuEntryAction>(Ref<Component>(entry))) {
        action->OnClick();
        return;
    }
    Debug::Log("MenuPanel: the entry " + entry->gameObject()->name() + " has no action");
}

void MenuPanel::RestoreDefaults() {
    ForEachPage(*gameObject(), [this](const Ref<OptionsPage>& page) {
        if (page) page->RestoreDefaults(*this);
    });
}

// Takes the commands RunCommand has no case for. The action on the activated entry comes first;
// without one, a message goes to the panel's own object, where a component beside the panel can
// handle it.
void MenuPanel::DefaultAction() {
    if (activeButton)
        if (const InterfaceRef<IMenuEntryAction> action = TransformExtensions::GetInterface<IMenuEntryAction>(Ref<Component>(activeButton))) {
            action->OnClick();
            return;
        }
    gameObject()->SendMessage(kDefaultActionMessage);
}

void MenuPanel::RunCommand(const MenuItemInfo& info, const Ref<GameObject>& entry) {
    const Ref<ThumbnailWidget> button = entry->GetComponent<ThumbnailWidget>();
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    auto back = [this] { Close(false); };
    auto resumeGame = [] {
        if (const InterfaceRef<InterfacePort> ui = Ui()) ui->ResumeGame();
        else Unpause();
    };
    switch (static_cast<int>(info.command)) {
        case 0:
            StartNewGame(button);
            return;
        case 1: {
            // When there is no save manager or slot 1 cannot be continued, the panel's first
            // NewGame entry is started instead. Its own button is passed on, because the argument
            // on it names the level to load.
            if (save && save->ContinueFromSlot(1)) {
                Unpause();
                return;
            }
            for (size_t i = 0; i < itemInfos.size() && i < items.size(); ++i)
                if (itemInfos[i].command == MenuCommand::NewGame && items[i]) {
                    StartNewGame(items[i]->GetComponent<ThumbnailWidget>());
                    return;
                }
            Debug::LogWarning("MenuPanel: nothing to continue and no new game entry on " + gameObject()->name());
            return;
        }
        case 2:
            // The characters are placed before the event is raised, so that its listeners find
            // them at the checkpoint already.
            Unpause();
            if (save) save->PlaceCharactersAtCheckpoint(0, 0, false, false);
            {
                GameEventArgs args;
                EventManager::Raise(GameEventId::RestartFromCheckpoint, Ref<GameObject>(), &args);
            }
            if (const Ref<GameManager> game = Game()) game->SetStateDelay(kRestartStateDelay);
            if (const InterfaceRef<InterfacePort> ui = Ui()) ui->DestroyPopupMenu();
            return;
        case 3:
            resumeGame();
            return;
        case 4:
        case 15:
            LoadLevelCommand(button);
            return;
        case 5:
            if (FeatureQuery::IsSwitchOn())
                if (LocalPlayerManager* players = GameRoot::Find<LocalPlayerManager>()) players->RemoveAllButFirst();
            resumeGame();
            if (ZoneManager* zones = ZoneManager::Get()) zones->LoadLevelAsync(1, false, true);
            return;
        case 6:
            resumeGame();
            if (const Ref<GameManager> game = Game()) game->Quit();
            return;
        case 7:
            if (button) OpenChild(button->childPanelPrefab);
            return;
        case 8:
            back();
            return;
        case 11:
            TriggerEntryAction(button);
            return;
        case 12:
            RestoreDefaults();
            return;
        case 13:
            if (!button) return;
            Debug::Log("MenuPanel: loading save slot " + std::to_string(button->argument));
            // The pause and the input block are lifted before the slot is continued, and this
            // happens even without a save manager.
            ResumeGameplay();
            if (save) save->ContinueFromSlot(button->argument);
            return;
        // This and the next four commands change stored data when there is a save manager, and
        // close the panel either way.
        case 14:
            if (save) save->DeleteAllSlots();
            back();
            return;
        case 16:
            if (save) save->DeleteViewedInsightKeys();
            back();
            return;
        case 17:
            if (save) save->UnlockAllInsights();
            back();
            return;
        case 18:
            if (save) save->LockAllLevels();
            back();
            return;
        case 19:
            if (save) save->UnlockAllLevels();
            back();
            return;
        case 25:
        case 26:
            EventManager::Raise(GameEventId::ShowAchievementsRequested, gameObject());
            return;
        case 29:
            // The first option found in the panel's hierarchy is offered to each page in rank
            // order. Closing comes afterwards, so the choice is made before Close settles the
            // pages.
            if (const Ref<OptionsMenu> option = GetComponentInChildren<OptionsMenu>())
                ForEachPage(*gameObject(), [&option](const Ref<OptionsPage>& page) {
                    if (page) page->ChooseOption(*option);
                });
            back();
            return;
        default:
            DefaultAction();
            return;
    }
}

void MenuPanel::ShowDialog(const Ref<MenuPanel>& callerPanel, const Ref<GameObject>& dialogPrefab,
                           const std::string& titleKey, const std::string& textKey) {
    // The dialog is made beside the caller, under the same parent, and the caller goes on
    // openPanels although it stays visible; OnDialogEntry pops it. The prefab is checked before
    // anything is made, so a refused one leaves no flag set and nothing on the stack.
    if (!callerPanel || !dialogPrefab) return;
    const Ref<MenuPanel> prefabPanel = dialogPrefab->GetComponent<MenuPanel>();
    if (!prefabPanel || !prefabPanel->titleLabel) {
        Debug::LogError("MenuPanel: the dialog " + dialogPrefab->name() + " has no menu panel with a title label");
        return;
    }
    const Ref<Transform> parent = callerPanel->transform()->parent();
    const Ref<GameObject> dialog = WidgetTools::AddChild(parent ? parent->gameObject() : Ref<GameObject>(), dialogPrefab);
    if (!dialog) return;
    dialog->SetActive(true);
    currentDialog = dialog;
    const Ref<MenuPanel> panel = dialog->GetComponent<MenuPanel>();
    ManagerDialogOpen() = true;
    panel->title = Localised(titleKey);
    panel->titleText = panel->title;
    if (!textKey.empty() && panel->bodyLabel) {
        const std::string body = Localised(textKey);
        if (const Ref<LocalizedLabel> key = panel->bodyLabel->GetComponent<LocalizedLabel>()) key->set_Key(body);
        panel->bodyLabel->set_text(body);
    }
    AnchorToAncestor(dialog, panel->horizontal);
    const Ref<MenuPanel> inner = dialog->GetComponentInChildren<MenuPanel>(true);
    inner->FindItemRoot();
    inner->ShowContent(true);
    // The title is written after ShowContent, whose label refresh would otherwise run after it.
    // Key component and label get the same words.
    const std::string shownTitle = Localised(panel->title);
    inner->titleLabel->set_text(shownTitle);
    if (const Ref<LocalizedLabel> key = inner->titleLabel->GetComponent<LocalizedLabel>()) key->set_Key(shownTitle);
    // The tween is played directly and not through Reveal, so currentPanel stays with the caller
    // while the dialog is up.
    if (const Ref<UITweener> tween = dialog->GetComponent<UITweener>()) tween->PlayForward();
    else if (const Ref<UIRect> rect = dialog->GetComponent<UIRect>()) rect->set_alpha(1.0f);
    // Set once the dialog is complete; from here ActivateSelected takes an entry as the answer.
    dialogOpen = true;
    openPanels.push_back(callerPanel);
    if (const Ref<UIRect> rect = dialog->GetComponent<UIRect>()) rect->UpdateAnchors();
}

// Closes the dialog, takes the caller back off the stack and acts on the answer there. An answer
// other than Cancel, Commit or Back only closes the dialog.
void MenuPanel::OnDialogEntry(const MenuItemInfo& answer) {
    if (!ManagerExists()) return;
    // Cleared first, because currentDialog lives on until the closing tween ends: otherwise the
    // caller's ActivateSelected below would be taken for another answer and come back here.
    dialogOpen = false;
    backFrame = Time::frameCount();
    if (currentDialog) {
        const Ref<MenuPanel> dialogPanel = currentDialog->GetComponent<MenuPanel>();
        const Ref<UITweener> tween = currentDialog->GetComponent<UITweener>();
        if (tween && dialogPanel) {
            tween->AddOnFinished(EventDelegate(dialogPanel.get(), &MenuPanel::DestroyDialog));
            tween->PlayReverse();
        } else if (dialogPanel) {
            dialogPanel->DestroyDialog();
        }
    }
    if (openPanels.empty()) return;
    const Ref<MenuPanel> caller = openPanels.back();
    openPanels.pop_back();
    if (!caller) return;
    caller->ApplySelection();
    switch (answer.command) {
        case MenuCommand::Cancel:
            // Nothing is applied or discarded; the caller carries on, and only its waiting options
            // are released.
            ClearAwaitingAnswers(caller);
            return;
        case MenuCommand::Commit:
            // Dropping the dialog keeps the activation below from asking the same question again.
            // commitOnClose is raised just around the settling, so that the pages apply their
            // values now and a later close does not do so through this flag.
            if (dialogItem) dialogItem->confirmDialog = {};
            caller->commitOnClose = true;
            caller->SettleOptionPages();
            caller->commitOnClose = false;
            // The flag is set when the panel reported changes to a PanelChangesQuery: the answer
            // then ends in leaving the menus. Otherwise the entry that asked is activated again
            // and now runs its command.
            if (ConfirmPending()) {
                ConfirmPending() = false;
                Unpause();
                CloseInterfaceMenus();
            } else {
                caller->ActivateSelected();
            }
            return;
        case MenuCommand::Back:
            if (dialogItem) dialogItem->confirmDialog = {};
            // Unlike for Commit, the flag stays raised: the activation below can end in Close,
            // whose settling then applies the pages' values instead of discarding them.
            caller->commitOnClose = true;
            if (ConfirmPending()) {
                ConfirmPending() = false;
                caller->SettleOptionPages();
                Unpause();
                CloseInterfaceMenus();
            } else {
                caller->ActivateSelected();
            }
            return;
        default:
            return;
    }
}

// Runs when the closing tween ends, or at once for a dialog without a tween. Until then the dialog
// still counts as current, so ActivateSelected opens no second one and Update gives the caller no
// input.
void MenuPanel::DestroyDialog() {
    if (currentDialog) {
        currentDialog->transform()->SetParent(Ref<Transform>(), true);
        WidgetTools::Destroy(currentDialog);
    }
    currentDialog = {};
    ManagerDialogOpen() = false;
}

// The first page present in rank order answers for the whole panel; without option pages there are
// no changes.
bool MenuPanel::HasPendingChanges() {
    bool answer = false;
    bool asked = false;
    ForEachPage(*gameObject(), [&](const Ref<OptionsPage>& page) {
        if (asked || !page) return;
        asked = true;
        answer = page->HasChanges(*this);
    });
    return answer;
}

// commitOnClose decides for all pages together: set, each applies its values; clear, each discards
// what it only previewed.
void MenuPanel::SettleOptionPages() {
    if (commitOnClose) {
        ForEachPage(*gameObject(), [&](const Ref<OptionsPage>& page) {
            if (page) page->Apply(*this);
        });
        return;
    }
    ForEachPage(*gameObject(), [this](const Ref<OptionsPage>& page) {
        if (page) page->DiscardChanges(*this);
    });
}

void MenuPanel::OnOptionEntryActivated(const Ref<OptionsMenu>& option) {
    if (!Game() || !ManagerExists() || !option) return;
    cuePlayer()(kOpenCue);
    switch (option->kind) {
        case OptionsMenu::kLevels:
            LeaveMenus();
            return;
        case OptionsMenu::kSaveSlots: {
            const OptionValue& value = option->GetCurrentValue();
            // The pointer form of any_cast gives null instead of throwing when the record holds
            // another type. A null record or slot 0 leaves the menus open.
            const SaveSlotInfo* slot = std::any_cast<SaveSlotInfo>(&value.record);
            if (slot != nullptr && slot->slot != 0) LeaveMenus();
            return;
        }
        case OptionsMenu::kInsights:
            PlayInsightEntry(option);
            return;
        default:
            // Kinds without a case go to a component on the panel's own object, with the option as
            // the message's argument.
            gameObject()->SendMessage(kOptionEntryMessage, Ref<Component>(option.get()));
            return;
    }
}

// Appends one entry per slot to whatever items and itemInfos hold; call ClearItems first for a
// fresh list. Returns 0 without a save manager, an item root or an entry prefab.
int MenuPanel::BuildSaveSlotEntries(int tag) {
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    if (!save || !itemRoot || !itemPrefab) return 0;
    const Ref<UIGrid> grid = itemRoot->GetComponent<UIGrid>();
    int count = 0;
    for (const SaveSlotInfo& slot : save->ListSlots()) {
        ++count;
        const Ref<GameObject> go = WidgetTools::AddChild(itemRoot->gameObject(), itemPrefab);
        if (!go) break;
        if (const Ref<UIButton> button = go->GetComponent<UIButton>())
            button->onClick.Add(EventDelegate(this, &MenuPanel::ActivateSelected));
        // For tag 2 the third slot's entry is named with the prefix followed by 2_3.
        go->set_name(std::string(kSlotNamePrefix) + std::to_string(tag) + "_" + std::to_string(count));
        if (const Ref<UIWidget> widget = go->GetComponent<UIWidget>(); widget && grid) widget->set_height(int(grid->cellHeight));
        items.push_back(go);
        // The activation reads the command from the descriptors: each slot entry gets one.
        MenuItemInfo info;
        info.command = MenuCommand::LoadSaveSlot;
        info.text = UpperCaseEntryText(slot.displayText);
        itemInfos.push_back(info);
        // Both places have to be filled: ActivateSelected takes the command from itemInfos, while
        // RunCommand reads the slot number from the widget's argument.
        if (const Ref<ThumbnailWidget> entry = go->GetComponent<ThumbnailWidget>()) {
            entry->info = info;
            if (entry->titleLabel) entry->titleLabel->set_text(info.text);
            entry->command = static_cast<int>(MenuCommand::LoadSaveSlot);
            entry->argument = slot.slot;
        }
    }
    return count;
}

// The input hooks' answer for an open panel (declared with the hooks).
bool InputHookDefaults::AnyMenuPanelOpen() { return MenuPanel::IsAnyPanelOpen(); }

}  // namespace game
