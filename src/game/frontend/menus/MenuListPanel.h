#pragma once
// The menu panel built from descriptors (the pause menu, option menus, extras): from its
// configured descriptors it builds the title and one entry per descriptor under its item root,
// sized to the screen, leaves out what the game's state rules out, dims what cannot be used
// now, and expands two kinds of descriptor into lists: every insight of the catalogue and every
// listed level. The configured descriptors stay as they are, so every show builds the same
// menu again; the entries' descriptors are one per entry.
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"
#include "kits/widgets/UIGrid.h"

namespace game {

class MenuListPanel : public MenuPanel {
    ENGINE_COMPONENT(MenuListPanel, MenuPanel)
public:
    // A screen this many pixels high gets the item height of maxItemHeight; lower ones less.
    static constexpr int kItemsPerScreen = 20;
    // Horizontal panels: cells of a screen height divided by this.
    static constexpr int kHorizontalCellDivisor = 8;
    // Generated lists: cells of the screen width divided by these (wide screens above 1000 px).
    static constexpr int kWideScreenWidth = 1000;
    static constexpr float kWideCellDivisor = 3.5f;
    static constexpr float kNarrowCellDivisor = 2.5f;
    static constexpr int kWideEntryMargin = 100;
    static constexpr const char* kTitlePrefix = "Title_";
    // Statistic entries: prefix, number, suffix.
    static constexpr const char* kPercentSuffix = "%";
    static constexpr const char* kInsightStatPrefix = "";
    static constexpr const char* kLevelStatPrefix = "";
    static constexpr const char* kPlayTimePrefix = "";
    static constexpr const char* kPlayTimeSuffix = " s";
    // The insight list's counter: "unlocked / total" and the localised word.
    static constexpr const char* kCounterSeparator = " / ";
    static constexpr const char* kCounterClosing = "";
    static constexpr const char* kCounterSpacer = " ";
    static constexpr const char* kCounterWordKey = "insight_counter_word";
    static constexpr const char* kInsightListTitleKey = "insight_list_title";
    static constexpr const char* kLevelListTitleKey = "level_list_title";

    void Reflect(Reflector& r) override;

    float get_CellWidth() const;
    void set_CellWidth(float value);
    float get_CellHeight() const;
    void set_CellHeight(float value);
    float get_ItemHeight() const { return itemHeight_; }

    float maxItemHeight = 50.0f;

protected:
    void OnShowContent(bool rebuild) override;
    void BuildEntries() override;

private:
    Ref<kits::widgets::UIGrid> Grid() const;
    void ComputeSizes();
    void CreateTitle(bool rebuild);
    void CreateEntries();
    // Null when the descriptor's conditions leave it out.
    Ref<ThumbnailWidget> AddButton(const MenuItemInfo& info, bool wide);
    void AddSlider(const MenuItemInfo& info);
    void AddOption(const MenuItemInfo& info);
    void SetListCellWidth();
    void ShowListTitle(const char* key);
    void BuildInsightList();
    void BuildLevelList();
    void AnchorAcross(const Ref<GameObject>& go) const;
    void SetEntryHeight(const Ref<GameObject>& go, float height) const;

    float itemHeight_ = 0.0f;
    Ref<GameObject> createdTitle_;
};

}  // namespace game
