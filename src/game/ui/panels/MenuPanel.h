#pragma once
// The widget-kit menu panel every menu screen of the game stands on (the pause menu, the title
// menus, the option pages, the small confirmation dialogs). A panel owns its entries (the
// children of its item root that carry a MenuPanelItem, with one descriptor each), a selection,
// the tween that shows and hides it, and links to the child panel it opened. Class-wide it keeps
// the stack of panels covered by a child or a dialog, the panel shown last, the open dialog and
// the input lock. Each frame the shown panel turns keys, controllers and touches into selection
// moves, value steps, activation and cancel; activation runs the entry's command, through a
// confirmation dialog when the entry has one; closing settles the option pages on the panel.
//
// The in-game interface manager places a menu's first panel and calls Setup; below it panels
// open and close each other here. What the panel asks of the interface goes through its port
// (InterfacePort); without an interface the panel keeps its own flags and closes on its own.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Debug.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/SceneUtilities.h"
#include "game/state/Insight.h"
#include "game/ui/panels/MenuPanelItem.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

class Insight;
class MenuPanel;
class NguiScreenTransition;
class OptionsMenu;
class ThumbnailWidget;
class InputController;

using MenuPanelHandler = Delegate<void(Ref<MenuPanel>)>;

// The answer to the pending-changes query (GameEventId::PanelChangesAnswer): the answering panel and whether it holds changes.
class MenuPanelEventArgs : public GameEventArgs {
public:
    MenuPanelEventArgs(Ref<MenuPanel> panel, bool hasChanges) : panel_(std::move(panel)), hasChanges_(hasChanges) {}
    Ref<MenuPanel> get_Panel() const { return panel_; }
    bool get_HasChanges() const { return hasChanges_; }

private:
    Ref<MenuPanel> panel_;
    bool hasChanges_;
};


class MenuPanel : public MonoBehaviour {
    ENGINE_COMPONENT(MenuPanel, MonoBehaviour)
public:
    // The dim the manager's tween goes back to when a panel closes.
    static constexpr float kMenuDimAlpha = 0.85f;
    // Entry messages (sent by name to the entry objects).
    static constexpr const char* kHighlightMessage = "SetHighlighted";
    static constexpr const char* kDecreaseMessage = "Previous";
    static constexpr const char* kIncreaseMessage = "Next";
    // Messages the panel sends itself for screen-specific handlers on its object.
    static constexpr const char* kDefaultActionMessage = "OnMenuDefaultAction";
    static constexpr const char* kOptionEntryMessage = "OnOptionEntryChosen";
    // Named engine inputs.
    static constexpr const char* kDownInput = "Menu Down";
    static constexpr const char* kUpInput = "Menu Up";
    static constexpr const char* kLeftInput = "Menu Left";
    static constexpr const char* kRightInput = "Menu Right";
    static constexpr const char* kSubmitInput = "Submit";
    static constexpr const char* kCancelInput = "Cancel";
    // Sound cues.
    static constexpr const char* kOpenCue = "menu_open";
    static constexpr const char* kCloseCue = "menu_close";
    static constexpr const char* kMoveCueVertical = "menu_move";
    static constexpr const char* kMoveCueHorizontal = "menu_move_side";
    // Names of added entries: the prefix and the number's width.
    static constexpr const char* kItemNamePrefix = "Item";
    static constexpr const char* kSlotNamePrefix = "Slot";
    // The game manager's state delay a restart at the checkpoint sets (seconds): the hold of
    // the respawn it starts. The level list's restart sets the same.
    static constexpr float kRestartStateDelay = 0.5f;

    MenuPanel();
    void Reflect(Reflector& r) override;

    // Plays a sound cue (the audio kit's; tests listen here).
    static std::function<void(const std::string& cue)>& cuePlayer();
    // Puts the class-wide state back to a fresh program's.
    static void ResetClassState();

    // ---- lifecycle ----
    // Prepares a panel just made: its item root, its content, then its reveal.
    void Setup();
    // Finds the item root when it is unset (the first grid among the children), then builds
    // the entries.
    void FindItemRoot();
    // Without an item root: an error line, nothing else. Otherwise the content hook, the label
    // hook, the shown callback, then every label of localizedLabels.
    void ShowContent(bool rebuild);
    // Becomes the current panel, activates and plays its tween forward (input waits for its end).
    void Reveal();
    // Plays its tween in reverse; destroyed at its end when asked.
    void Hide(bool destroyWhenHidden);
    void Close(bool silent);
    // Opens a new instance of the prefab's panel as this panel's child, covering this one.
    void OpenChild(const Ref<GameObject>& childPrefab);
    void SetReady(bool value) { ready = value; }
    bool IsCurrentPanel() const;

    // While set, a close request leaves the panel open (an in-game widget that ends itself).
    bool get_KeepOpen() const { return keepOpen_; }
    void set_KeepOpen(bool keep) { keepOpen_ = keep; }

    // ---- entries and selection ----
    void ApplySelection();
    void SelectIndex(int target);
    void SelectNext();
    void SelectPrevious();
    void PageForward();
    void PageBack();
    // The decrease and increase messages to the selected entry when it is a value selector or
    // a slider.
    void SendItemMessage1();
    void SendItemMessage2();
    void SelectItem(const Ref<GameObject>& entry);
    bool TrySelectItem(const Ref<GameObject>& entry);
    void SelectAndSend1(const Ref<GameObject>& entry);
    void SelectAndSend2(const Ref<GameObject>& entry);
    void SelectAndBroadcast(const Ref<GameObject>& entry);
    void SelectItemAndUpdate(const Ref<GameObject>& entry);
    int GetSelectionIndex() const { return selectedIndex; }
    static bool IsTouchInput();
    template <class T>
    Ref<T> GetItemComponent(int index) const;
    template <class T>
    Ref<T> AddItem(const Ref<GameObject>& prefab, const MenuItemInfo& info);
    void RebuildItems(bool clear);
    void ClearItems();
    void RefreshLocalizedLabels();

    // ---- commands and dialogs ----
    void ActivateSelected();
    // Opens a confirmation dialog above the caller: only its panel takes input until answered.
    static void ShowDialog(const Ref<MenuPanel>& callerPanel, const Ref<GameObject>& dialogPrefab,
                           const std::string& titleKey, const std::string& textKey);
    void OnDialogEntry(const MenuItemInfo& answer);
    void DestroyDialog();
    bool HasPendingChanges();
    void SettleOptionPages();
    void StartNewGame(const Ref<ThumbnailWidget>& entry);
    void TriggerEntryAction(const Ref<ThumbnailWidget>& entry);
    void RestoreDefaults();
    void OnOptionEntryActivated(const Ref<OptionsMenu>& option);
    // One button entry per save slot (command 13, the slot as argument); their number.
    int BuildSaveSlotEntries(int tag);

    // ---- insight playback ----
    // Plays the insight over the panel, which fades out; nothing while one plays.
    void ShowInsight(const Ref<Insight>& shown);
    // Ends the playback and marks the insight viewed; refused before insightMinSeconds unless
    // forced.
    void CloseInsight(bool force);
    void OnInsightFinished(Ref<Insight> finished);
    void TearDownInsight();
    bool HasInsight() const { return insight.IsSet(); }
    static bool IsInsightPlaying(const MenuPanel& panel);
    // Closes the current panel's insight when one plays (not before its minimum time).
    static void CloseInsightIfOpen();
    // The name of the object that carries an insight made from a menu entry.
    static constexpr const char* kInsightObjectPrefix = "Insight_";
    static constexpr const char* kInsightMediaPath = "Insights/";
    // Makes an insight for the option entry's current value (an insight record) and shows it.
    void PlayInsightEntry(const Ref<OptionsMenu>& option);

    // ---- class-wide ----
    static void OpenChildPanel(const Ref<GameObject>& panelObject);
    // Closes the child of the top covered panel and activates that panel's selected entry.
    static void BackToParent();
    // Unpauses, stops the current voice line and turns input back on.
    static void ResumeGameplay();
    // The panel revealed last is alive (a destroyed one is not).
    static bool IsAnyPanelOpen();
    static bool IsTopPanelMissing();
    static void ClearOpenPanels() { openPanels.clear(); }
    // A child panel or a dialog covers a menu panel, or one went back to the panel under it in
    // this frame or the last: the Back that did it is not the pause page's, nor the pause
    // button's.
    static bool IsChildOrDialogOpen();
    // The panel shown last is an options page.
    static bool CurrentPanelHasComponent();
    static bool CanLeaveTopPanel();
    // The manager's flags (or the panels' own while the manager holds none).
    static bool& ConfirmPending();
    static bool& ManagerDialogOpen();

    // ---- fields, in declared order ----
    std::vector<MenuItemInfo> configuredInfos;
    float layoutScale = 0.0f;
    Ref<MenuPanel> childPanel;
    std::vector<MenuItemInfo> itemInfos;
    std::string title;
    std::string titleText;
    Ref<Object> extraReference1;
    Ref<Transform> itemRoot;
    Ref<Object> extraReference2;
    Ref<kits::widgets::UILabel> bodyLabel;
    Ref<kits::widgets::UILabel> titleLabel;
    Ref<GameObject> itemPrefab;
    Ref<Object> extraReference3;
    Ref<Object> extraReference4;
    bool horizontal = false;
    bool wrapAround = false;
    bool locked = false;
    int selectedIndex = -1;
    Ref<ThumbnailWidget> activeButton;
    int baseDepth = 100;
    int nextDepth = 50000000;
    bool ready = true;
    Ref<Insight> insight;
    Ref<NguiScreenTransition> insightOverlay;
    bool activeWhenUnpaused = false;
    std::vector<Ref<GameObject>> items;
    MenuPanelHandler onShown;
    RealtimeGameTimer insightClosedTimer;
    float insightClosedDelay = 1.0f;
    bool commitOnClose = false;
    bool forSecondPlayer = false;
    int backEntryIndex = 0;
    std::vector<Ref<LocalizedLabel>> localizedLabels;
    RealtimeGameTimer insightTimer;
    float insightMinSeconds = 1.0f;
    int defaultSelection = 0;

    // ---- class-wide state ----
    static inline std::vector<Ref<MenuPanel>> openPanels;  // the top is the back
    static inline Ref<MenuPanel> currentPanel;
    static inline Ref<GameObject> currentDialog;
    static inline Ref<MenuPanelItem> dialogItem;
    static inline bool dialogOpen = false;
    // While set, no panel handles input: the popup controller holds it while a popup shows.
    static inline bool inputLocked = false;
    static inline bool backInProgress = false;
    // The frame in which a child panel or a dialog last gave the menu back (-1 none).
    static inline int backFrame = -1;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    virtual void RefreshLabels();
    virtual void OnShowContent(bool rebuild);
    virtual void BuildEntries();

private:
    void OnShowTweenFinished();
    void OnHiddenForGood();
    void OnPendingChangesQuery(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void Cancel();
    void RunCommand(const MenuItemInfo& info, const Ref<GameObject>& entry);
    void DefaultAction();
    void LoadLevelCommand(const Ref<ThumbnailWidget>& entry);
    // Unpauses the game, drops the selection and closes every menu.
    void LeaveMenus();
    Ref<MenuPanel> DialogPanel() const;
    static void Unpause();
    static void AnchorToAncestor(const Ref<GameObject>& go, bool threeLevels);
    static bool Alive(const Ref<MenuPanel>& panel) { return static_cast<bool>(panel); }

    bool keepOpen_ = false;
    bool tweenHooked_ = false;
    InsightHandler::Handler insightFinishedHandler_;
    EventSubscription queryEvents_;
};

template <class T>
Ref<T> MenuPanel::GetItemComponent(int index) const {
    if (index >= 0 && index < int(items.size()) && items[size_t(index)])
        if (Ref<T> c = items[size_t(index)]->GetComponent<T>()) return c;
    Debug::LogError("MenuPanel: entry " + std::to_string(index) + " has no " + T::StaticType().name);
    return {};
}

template <class T>
Ref<T> MenuPanel::AddItem(const Ref<GameObject>& prefab, const MenuItemInfo& info) {
    const Ref<GameObject> go = kits::widgets::WidgetTools::AddChild(itemRoot ? itemRoot->gameObject() : Ref<GameObject>(), prefab);
    if (!go) return {};
    char number[16];
    std::snprintf(number, sizeof number, "%03d", int(itemInfos.size()));
    go->set_name(std::string(kItemNamePrefix) + number);
    items.push_back(go);
    itemInfos.push_back(info);
    const Ref<T> entry = go->GetComponent<T>();
    if (entry) entry->info = info;
    return entry;
}

}  // namespace game
