/*
 * Builds a menu from descriptors each time its content is shown: sizes are computed first, the
 * entries of the last show are destroyed, then the title and the entries are set up again. Each
 * descriptor's order value picks a button, a slider, an option or a generated list, and the lists
 * make their rows through AddButton. Sizes reach the entries through the grid's cell size and
 * layoutScale, so ComputeSizes has to run before anything is created. Game state decides twice in
 * AddButton: before creation it can leave an entry out, afterwards it can mark or lock it.
 */
#include "game/frontend/menus/MenuListPanel.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/LocalisationManager.h"
#include "game/state/Insight.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/MenuSliderItem.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::UIGrid;
using kits::widgets::UILabel;
using kits::widgets::UIWidget;
using kits::widgets::WidgetTools;

namespace {

bool Playing() { return Application::isPlaying(); }

// The search includes inactive children. With addWhenMissing false the result can be null, so such
// callers have to test it.
Ref<LocalizedLabel> KeyComponent(const Ref<GameObject>& go, bool addWhenMissing) {
    Ref<LocalizedLabel> key = go->GetComponentInChildren<LocalizedLabel>(true);
    if (!key && addWhenMissing) key = go->AddComponent<LocalizedLabel>();
    return key;
}

std::string Localised(const std::string& key) {
    const LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    return localisation ? localisation->GetString(key) : key;
}

}  // namespace

void MenuListPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("maxItemHeight", maxItemHeight);
}

// Looked up on each call and null without an item root or grid; the cell getters then give 0 and
// the setters do nothing.
Ref<UIGrid> MenuListPanel::Grid() const { return itemRoot ? itemRoot->GetComponent<UIGrid>() : Ref<UIGrid>(); }
float MenuListPanel::get_CellWidth() const { return Grid() ? Grid()->cellWidth : 0.0f; }
void MenuListPanel::set_CellWidth(float value) {
    if (const Ref<UIGrid> grid = Grid()) grid->cellWidth = value;
}
float MenuListPanel::get_CellHeight() const { return Grid() ? Grid()->cellHeight : 0.0f; }
void MenuListPanel::set_CellHeight(float value) {
    if (const Ref<UIGrid> grid = Grid()) grid->cellHeight = value;
}

void MenuListPanel::BuildEntries() {
    if (!itemRoot) return;
    for (int i = itemRoot->childCount() - 1; i >= 0; --i)
        if (const Ref<Transform> child = itemRoot->GetChild(i)) WidgetTools::Destroy(child->gameObject());
}

void MenuListPanel::OnShowContent(bool rebuild) {
    ComputeSizes();
    // The previous build's entries go (their descriptors too); the configured ones stay.
    if (itemRoot)
        for (int i = itemRoot->childCount() - 1; i >= 0; --i)
            if (const Ref<Transform> child = itemRoot->GetChild(i)) {
                child->gameObject()->SetActive(false);
                WidgetTools::Destroy(child->gameObject());
            }
    items.clear();
    itemInfos.clear();
    CreateTitle(rebuild);
    CreateEntries();
}

void MenuListPanel::ComputeSizes() {
    // A twentieth of the screen height, capped at maxItemHeight: with the default 50, a 720 px
    // screen gives 36 and a 1080 px one 54, cut to 50.
    itemHeight_ = std::min(maxItemHeight, float(Screen::height()) / float(kItemsPerScreen));
    // The horizontal case is an integer division, so 1080 gives 135 and 900 gives 112; layoutScale
    // still takes the item height, not this cell height.
    set_CellHeight(horizontal ? float(Screen::height() / kHorizontalCellDivisor) : itemHeight_);
    layoutScale = itemHeight_;
}

// Ties the left and right edges to the item root's full width and clears the top and bottom
// anchors, which leaves the height free to be set afterwards with SetEntryHeight. Does nothing
// without a widget or item root.
void MenuListPanel::AnchorAcross(const Ref<GameObject>& go) const {
    const Ref<UIWidget> widget = go ? go->GetComponent<UIWidget>() : Ref<UIWidget>();
    if (!widget || !itemRoot) return;
    widget->leftAnchor.Set(itemRoot, 0.0f, 0.0f);
    widget->rightAnchor.Set(itemRoot, 1.0f, 1.0f);
    widget->bottomAnchor = {};
    widget->topAnchor = {};
    widget->ResetAnchors();
    widget->UpdateAnchors();
}

void MenuListPanel::SetEntryHeight(const Ref<GameObject>& go, float height) const {
    if (const Ref<UIWidget> widget = go ? go->GetComponent<UIWidget>() : Ref<UIWidget>()) widget->set_height(int(height));
}

void MenuListPanel::CreateTitle(bool rebuild) {
    Ref<GameObject> titleObject;
    if (const Ref<GameObject> reference = extraReference2.As<GameObject>()) {
        // A reference without a parent is taken as a prefab and instantiated; one with a parent
        // already sits in a hierarchy and is used in place, keeping its own width and anchors.
        const bool isPrefab = !reference->transform()->parent();
        titleObject = reference;
        if (isPrefab) {
            if (createdTitle_) WidgetTools::Destroy(createdTitle_);
            titleObject = WidgetTools::AddChild(itemRoot ? itemRoot->gameObject() : gameObject(), reference);
            createdTitle_ = titleObject;
        }
        if (!titleObject) return;
        titleObject->set_name(kTitlePrefix + titleObject->name());
        titleLabel = titleObject->GetComponent<UILabel>();
        if (titleLabel) titleLabel->set_text(UpperCaseEntryText(title));
        if (isPrefab) {
            if (const Ref<UIWidget> widget = titleObject->GetComponent<UIWidget>()) {
                widget->set_width(int(get_CellWidth()));
                widget->set_height(int(get_CellHeight()));
            }
            AnchorAcross(titleObject);
        }
    } else {
        // Without a title reference the first label below the panel serves as the title, inactive
        // ones included; it gets the text as written, not upper-cased.
        titleLabel = GetComponentInChildren<UILabel>(true);
        if (!titleLabel) return;
        titleObject = titleLabel->gameObject();
        titleLabel->set_text(title);
        if (rebuild) titleLabel->set_depth(nextDepth++);
    }
    if (const Ref<LocalizedLabel> key = KeyComponent(titleObject, false)) key->set_Key(titleText);
    // A label anchored at the top or bottom keeps its height; only a free one is given the item
    // height plus 2, such as 52 for 50.
    if (titleLabel && !titleLabel->topAnchor.IsSet() && !titleLabel->bottomAnchor.IsSet())
        titleLabel->set_height(int(itemHeight_ + 2.0f));
}

void MenuListPanel::CreateEntries() {
    for (size_t i = 0; i < configuredInfos.size(); ++i) {
        const MenuItemInfo info = configuredInfos[i];
        // An index into configuredInfos, recorded before the exclusion test: a Back descriptor
        // third in line gives 2 even when an earlier one is left out.
        if (info.command == MenuCommand::Back) backEntryIndex = int(i);
        // The zone-restricted entries follow the current zone's first flag (none is set here).
        if (info.IsExcluded()) continue;
        switch (info.order) {
            case 0: AddButton(info, false); break;
            case 1: AddSlider(info); break;
            case 2: AddOption(info); break;
            // Order 3 makes no entry of its own but expands into a list: command 11 the insights,
            // 4 the levels; other commands are only logged.
            case 3:
                if (int(info.command) == 11) BuildInsightList();
                else if (int(info.command) == 4) BuildLevelList();
                else Debug::Log("MenuListPanel: no generated list for command " + std::to_string(int(info.command)));
                break;
            default: break;
        }
    }
    if (const Ref<UIGrid> grid = Grid()) {
        grid->sorting = kits::widgets::GridSorting::Alphabetic;
        grid->Reposition();
    }
}

Ref<ThumbnailWidget> MenuListPanel::AddButton(const MenuItemInfo& info, bool wide) {
    // These tests depend on game state, so outside play no flag leaves a button out. A missing
    // service counts against the entry for flags 8 and 13, and for flag 3 unless this is a debug
    // build, but not for flag 4, where no interface means no open popup.
    if (Playing()) {
        const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
        const Ref<GameManager> game = GameRoot::Find<GameManager>();
        const bool severalLevels = save && save->get_HasSeveralUnlockedLevels();
        if (info.Flag(3) && !severalLevels && !PlatformTraits::get_IsDebugBuild()) return {};
        const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
        if (info.Flag(4) && ui && ui->IsPopupMenuOpen()) return {};
        if (info.Flag(8) && !(game && game->GetActiveCharacter())) return {};
        if (info.IsExcluded()) return {};
        if (info.Flag(13) && !(ui && ui->HudReady())) return {};
    }
    const Ref<ThumbnailWidget> entry = AddItem<ThumbnailWidget>(itemPrefab, info);
    if (!entry) return {};
    const Ref<GameObject> go = entry->gameObject();
    if (entry->titleLabel) entry->titleLabel->set_text(info.textKey);
    entry->command = int(info.command);
    entry->childPanelPrefab = info.reference3.As<GameObject>();
    entry->confirmDialog = info.dialogPrefab;
    if (info.Flag(13)) entry->SetAvailable(true);
    KeyComponent(go, true)->set_Key(info.textKey.empty() ? info.text : info.textKey);
    const Ref<UILabel> label = go->GetComponentInChildren<UILabel>(true);
    if (label) label->set_depth(baseDepth);
    const int command = int(info.command);
    // Commands 22 to 24 show a statistic instead of a caption: 22 insight completion, 23 level
    // completion, 24 play time. Percentages are cut, not rounded: 0.456 gives 45%. Without a save
    // manager the number is 0.
    if (label && command >= 22 && command <= 24) {
        const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
        std::string text;
        if (command == 23) text = kLevelStatPrefix + std::to_string(int((save ? save->GetLevelCompletion() : 0.0f) * 100.0f)) + kPercentSuffix;
        if (command == 22) text = kInsightStatPrefix + std::to_string(int((save ? save->GetInsightCompletion() : 0.0f) * 100.0f)) + kPercentSuffix;
        if (command == 24) {
            if (save) save->AccumulatePlayTime();
            text = kPlayTimePrefix + std::to_string(int(save ? save->GetPlayTime() : 0.0f)) + kPlayTimeSuffix;
        }
        // The statistic stays as written: the key component is switched off.
        if (const Ref<LocalizedLabel> key = KeyComponent(go, false)) key->set_enabled(false);
        label->set_text(text);
    }
    if (const Ref<UIWidget> widget = go->GetComponent<UIWidget>()) {
        // The lists call SetListCellWidth before adding rows, as the width is read here: a 1920 px
        // screen gives cells of 548.57, cut to 548, and entries of 448.
        if (wide) widget->set_width(int(get_CellWidth()) - kWideEntryMargin);
        widget->set_height(int(get_CellHeight()));
        widget->set_height(int(layoutScale));
    }
    // Unlike the tests before creation, these keep the entry in the menu: it is marked available
    // while insights are unviewed (flag 1), or locked while the overlay is shown (flag 2) or no
    // second controller exists (flag 14).
    if (Playing()) {
        const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
        const Ref<GameManager> game = GameRoot::Find<GameManager>();
        if (info.Flag(1) && save && save->HasUnviewedInsights()) entry->SetAvailable(true);
        if (info.Flag(2) && game && game->get_OverlayShown()) entry->locked = true;
        if (info.Flag(14) && InputWrapper::GetSecondPlayerController() == nullptr) entry->locked = true;
    }
    return entry;
}

void MenuListPanel::AddSlider(const MenuItemInfo& info) {
    const Ref<MenuSliderItem> slider = AddItem<MenuSliderItem>(extraReference3.As<GameObject>(), info);
    if (!slider) return;
    const Ref<GameObject> go = slider->gameObject();
    if (const Ref<UILabel> label = go->GetComponentInChildren<UILabel>(true)) label->set_text(UpperCaseEntryText(info.text));
    if (const Ref<LocalizedLabel> key = KeyComponent(go, false)) key->set_Key(info.textKey);
    AnchorAcross(go);
    SetEntryHeight(go, get_CellHeight());
}

void MenuListPanel::AddOption(const MenuItemInfo& info) {
    const Ref<OptionsMenu> option = AddItem<OptionsMenu>(extraReference4.As<GameObject>(), info);
    if (!option) return;
    const Ref<GameObject> go = option->gameObject();
    if (option->captionLabel) option->captionLabel->set_text(UpperCaseEntryText(info.text));
    if (const Ref<LocalizedLabel> key = KeyComponent(go, false)) key->set_Key(info.textKey);
    option->info = info;
    option->Configure(info.optionId, layoutScale);
    AnchorAcross(go);
    SetEntryHeight(go, get_CellHeight());
    option->confirmDialog = info.dialogPrefab;
}

void MenuListPanel::SetListCellWidth() {
    // Exactly 1000 px still counts as narrow: 1000 / 2.5 gives 400, while 1200 / 3.5 gives about
    // 343.
    set_CellWidth(float(Screen::width()) / (Screen::width() > kWideScreenWidth ? kWideCellDivisor : kNarrowCellDivisor));
}

void MenuListPanel::ShowListTitle(const char* key) {
    // Without a localisation manager the title is left as it is, because Localised would return
    // the bare key.
    if (GameRoot::Find<LocalisationManager>() == nullptr) return;
    if (const Ref<GameObject> title = extraReference2.As<GameObject>())
        if (const Ref<UILabel> label = title->GetComponent<UILabel>()) label->set_text(Localised(key));
}

void MenuListPanel::BuildInsightList() {
    SetListCellWidth();
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    if (!save) {
        Debug::LogError("MenuListPanel: the insight list needs the save game manager");
        return;
    }
    // Has to come before GetUnlockedInsights, so that the two default insights are already in the
    // list read below.
    save->UnlockInsight(SaveGameManager::kDefaultInsightA, false, true);
    save->UnlockInsight(SaveGameManager::kDefaultInsightB, false, true);
    const std::vector<InsightRecord> catalogue = Insight::GetCatalogue();
    const std::vector<UnlockedInsightEntry> unlocked = save->GetUnlockedInsights();
    const std::string newestId = unlocked.empty() ? std::string() : unlocked[size_t(SaveGameManager::FindNewestInsightIndex(unlocked))].Id;
    const size_t first = items.size();
    int unlockedCount = 0;
    for (const InsightRecord& record : catalogue) {
        MenuItemInfo info;
        info.text = record.TitleKey;
        info.textKey = record.TitleKey;
        const auto found = std::find_if(unlocked.begin(), unlocked.end(), [&](const UnlockedInsightEntry& e) { return e.Id == record.Id; });
        const bool isUnlocked = found != unlocked.end();
        // Locked insights get command 20 in place of the entry action; BuildLevelList gives its
        // locked levels the same number.
        info.command = isUnlocked ? MenuCommand::EntryAction : MenuCommand(20);
        const Ref<ThumbnailWidget> entry = AddButton(info, true);
        if (!entry) continue;
        if (isUnlocked) {
            ++unlockedCount;
            entry->SetLocked(false);
            if (entry->subtitleLabel) {
                entry->subtitleLabel->gameObject()->SetActive(true);
                entry->subtitleLabel->set_text("");
            }
            // Marked only while practically unviewed: a progress of 0 marks the entry, 0.5 does
            // not.
            entry->SetAvailable(found->ViewedProgress <= 0.001f);
            // The index is counted from the first row of this list, not from the first item of the
            // menu: with first = 2 and this row being the sixth item, 6 - 1 - 2 gives 3.
            if (!newestId.empty() && record.Id == newestId) defaultSelection = int(items.size() - 1 - first);
        } else {
            entry->SetLocked(true);
        }
        entry->LoadTexture(record.Name);
    }
    if (bodyLabel) {
        std::string counter = std::to_string(unlockedCount) + kCounterSeparator + std::to_string(catalogue.size()) + kCounterClosing;
        if (GameRoot::Find<LocalisationManager>() != nullptr) {
            const std::string word = Localised(kCounterWordKey);
            // A result equal to the key counts as no translation, and the counter keeps its short
            // form, such as 3 / 12; otherwise the word follows it.
            if (word != kCounterWordKey)
                counter = std::to_string(unlockedCount) + kCounterSeparator + std::to_string(catalogue.size()) + kCounterSpacer + word;
        }
        bodyLabel->set_text(counter);
    }
    ShowListTitle(kInsightListTitleKey);
}

void MenuListPanel::BuildLevelList() {
    SetListCellWidth();
    ZoneManager* zones = ZoneManager::Get();
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    if (zones == nullptr) return;
    const std::vector<std::string> unlocked = save ? save->GetUnlockedLevels() : std::vector<std::string>();
    // The count serves as an index into unlocked: 5 levels with 3 completed give index 3, the
    // fourth; 5 completed give min(5, 4), the last.
    const int completed = save ? save->CountFlaggedItems(unlocked) : 0;
    // Every unlocked level completed: the last one is the one to go on with.
    const std::string next = unlocked.empty() ? std::string() : unlocked[size_t(std::min(completed, int(unlocked.size()) - 1))];
    const size_t first = items.size();
    bool firstRecord = true;
    for (LevelRecord& level : zones->get_Levels()) {
        // Taken before the filters below, so that it means the first record of all: if that one is
        // not listed, no later row inherits its exemption from locking.
        const bool isFirst = firstRecord;
        firstRecord = false;
        if (!level.listedInLevelSelect) continue;
        const std::string name = level.get_Name();
        const bool isUnlocked = std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end();
        if (!isUnlocked && !level.extraFlag && !PlatformTraits::get_IsDebugBuild()) continue;
        MenuItemInfo info;
        info.command = MenuCommand::LoadLevelAlt;
        info.text = level.titleText;
        info.textKey = level.titleText;
        const Ref<ThumbnailWidget> entry = AddButton(info, true);
        if (!entry) continue;
        // AddButton took LoadLevelAlt from the descriptor; the entry itself gets LoadLevel with
        // the build index as argument, so this must follow the creation.
        entry->command = int(MenuCommand::LoadLevel);
        entry->argument = level.buildIndex;
        entry->LoadTexture(level.thumbnail);
        if (!isUnlocked && !isFirst) {
            entry->SetLocked(true);
            // Overwrites LoadLevel, so a locked row shown through extraFlag or a debug build no
            // longer carries the load command.
            entry->command = 20;
        }
        if (!next.empty() && name == next) defaultSelection = int(items.size() - 1 - first);
    }
    ShowListTitle(kLevelListTitleKey);
}

}  // namespace game
