#pragma once
// The developer menu panel that lists the frame-rate statistics collected per level and
// checkpoint as colour-coded rows, with a last row for the running total.
#include <string>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "game/core/Prelude.h"
#include "game/tools/diagnostics/AnalyticsReporter.h"
#include "game/ui/panels/MenuPanel.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"

namespace game {

class PlayStatsRow : public MonoBehaviour {
    ENGINE_COMPONENT(PlayStatsRow, MonoBehaviour)
public:
    static constexpr const char* kTitleSeparator = " / ";
    static constexpr const char* kCountCaption = "frames ";
    static constexpr const char* kAtLeast30Caption = ">=30: ";
    static constexpr const char* kAtLeast20Caption = ">=20: ";
    static constexpr const char* kAtLeast12Caption = ">=12: ";
    static constexpr const char* kBelow12Caption = "<12: ";
    static constexpr const char* kValueFormat = "F2";

    void Reflect(Reflector& r) override;

    // An empty title becomes "level / object".
    void Fill(const PlayStats& record, const std::string& title);
    static std::string DefaultTitle(const PlayStats& record);

    // The value labels' colours: 30 and above green from 0.99 on; 20 and above yellow, and the
    // two slowest buckets red, from 0.0001 on; white otherwise.
    static Color AtLeast30Colour(float fraction);
    static Color AtLeast20Colour(float fraction);
    static Color SlowColour(float fraction);

    Ref<kits::widgets::UILabel> titleLabel;
    Ref<kits::widgets::UILabel> countLabel;
    Ref<kits::widgets::UILabel> atLeast30Label;
    Ref<kits::widgets::UILabel> atLeast20Label;
    Ref<kits::widgets::UILabel> atLeast12Label;
    Ref<kits::widgets::UILabel> below12Label;
};

class PlayStatsPanel : public MenuPanel {
    ENGINE_COMPONENT(PlayStatsPanel, MenuPanel)
public:
    static constexpr const char* kRowNameSeparator = " ";
    static constexpr const char* kTotalRowName = "Total";
    static constexpr const char* kTotalRowTitle = "All levels";
    static constexpr const char* kNoRecorderWarning = "PlayStatsPanel: no frame-rate statistics recorder";

    void Reflect(Reflector& r) override;

    // Rebuilds the rows from the statistics recorder, sorted by level and object, then the
    // total; without a recorder the panel stays empty.
    void Refresh();
    // Clears the recorder's records and the rows (the button's action).
    void ResetStats();
    void ClearRows();
    // A clone of the row template under the grid, named and filled; null when the template
    // is missing or is no row.
    Ref<PlayStatsRow> AddRow(const PlayStats& record, const std::string& name, const std::string& title);

    Ref<PlayStatsRow> rowTemplate;
    Ref<kits::widgets::UIGrid> grid;

protected:
    void OnShowContent(bool rebuild) override;
    void BuildEntries() override {}

private:
    // Waits a frame for the grid's layout, then centres the scroll view on the row.
    Coroutine CentreOn(Ref<Transform> row);
};

}  // namespace game
