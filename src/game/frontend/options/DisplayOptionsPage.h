#pragma once
// The display page of the options menu. It records the screen resolution the game runs at
// (it applies none) and keeps three integer display settings, two of them chosen on the page's
// rows; it offers the platform's resolutions, filtered by a smallest size and padded to at
// least two entries. A row change saves at once.
#include <vector>

#include "engine/io/Device.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/OptionsPage.h"

namespace game {

class OptionsMenu;

class DisplayOptionsPage : public OptionsPage {
    ENGINE_COMPONENT(DisplayOptionsPage, OptionsPage)
public:
    int get_PanelRank() const override { return 0; }
    // The store keys: width, height, the unshown value, the two rows' choices.
    static constexpr const char* kWidthKey = "display_width";
    static constexpr const char* kHeightKey = "display_height";
    static constexpr const char* kValue2Key = "display_value2";
    static constexpr const char* kChoice3Key = "display_choice3";
    static constexpr const char* kChoice4Key = "display_choice4";

    // Class-wide values (they live for the run).
    static inline Resolution storedResolution{};
    static inline int DisplayValue2 = 0;
    static inline int DisplayChoice3 = 0;
    static inline int DisplayChoice4 = 0;
    static inline int MinWidth = 0;
    static inline int MinHeight = 0;
    // Asks the page for its re-fit (the menu back to the parent panel, the interface woken
    // again, the zone's overlays fitted to the camera); nothing sets it yet.
    static inline bool PendingRefit = false;

    // The platform's resolutions at least MinWidth x MinHeight, padded with its first one to
    // two entries while it offers any.
    static void GetResolutions(std::vector<Resolution>& list);
    static void FilterResolutions(const std::vector<Resolution>& platform, std::vector<Resolution>& list);
    static void LoadSettings();
    static void Save();
    static bool IsChoice3Zero() { return DisplayChoice3 == 0; }
    static bool Choice4ZeroOrFlagged() { return DisplayChoice4 == 0 || overlayFlag_; }
    // Written every frame by the in-game UI manager from its developer variable; not stored.
    static void SetOverlayFlag(bool on) { overlayFlag_ = on; }
    static bool get_OverlayFlag() { return overlayFlag_; }
    static void ResetForTests();

    void Reflect(Reflector& r) override;

    // The panel's shown callback: records the screen's resolution and shows the two choices.
    void Refresh(Ref<MenuPanel> shownPanel);
    void OnOptionChanged(Ref<OptionsMenu> row);
    bool HasChanges(MenuPanel& panel) override;
    void Apply(MenuPanel& panel) override;
    void Refit();

    Ref<MenuPanel> panel;
    // The row numbers: a panel selection s belongs to row s + 2; the selectors of row2 and
    // row3 are the panel's entries row2 - 2 and row3 - 2.
    int row0 = 0, row1 = 1, row2 = 2, row3 = 3;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<OptionsMenu> Selector(int row) const;
    static inline bool overlayFlag_ = false;
};

}  // namespace game
