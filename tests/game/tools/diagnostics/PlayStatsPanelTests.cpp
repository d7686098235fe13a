/*
 * Fills the statistics panel from recorded frame counts and reads the result back through its
 * grid: label texts and colours, row order, the total row, resetting and centring. In the refresh
 * test, stepped frames go through the sampler into a recorder under a level and an object, and
 * Refresh then lists the records and the running total. Rows are compared right after Refresh,
 * before another frame, so a stale row still under the grid would show.
 */
#include "game/tools/diagnostics/PlayStatsPanel.h"

#include <gtest/gtest.h>

#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIScrollView.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using game::FrameRateStatsRecorder;
using game::PlayStats;
using game::PlayStatsPanel;
using game::PlayStatsRow;
using kits::widgets::UILabel;

const Color kWhite(1, 1, 1, 1);
const Color kGreen(0, 1, 0, 1);
const Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const Color kRed(1, 0, 0, 1);

// The bucket counts do not overlap: a30 counts frames from 30 up to 60. The total is passed in,
// not summed, so a case must make them agree, as 70 + 29 + 1 = 100 does.
PlayStats Record(const std::string& level, const std::string& object, int total, int a60, int a30, int a20, int a12,
                 int b12) {
    return gametest::StatsRecord(level, object, total, a60, a30, a20, a12, b12);
}

class PlayStatsPanelTest : public gametest::DiagnosticsTest {
protected:
    // A row with its six labels as children.
    static Ref<PlayStatsRow> MakeRow(const std::string& name) {
        auto go = GameObject::Create(name);
        auto row = go->AddComponent<PlayStatsRow>();
        // Addresses of the row's fields, so that one loop can create a label and store it in each.
        // The at-least-60 bucket has no label of its own; its frames are part of the >=30 text.
        Ref<UILabel>* labels[] = {&row->titleLabel,     &row->countLabel,     &row->atLeast30Label,
                                  &row->atLeast20Label, &row->atLeast12Label, &row->below12Label};
        for (Ref<UILabel>* label : labels) {
            auto child = GameObject::Create("label");
            child->transform()->SetParent(go->transform());
            *label = child->AddComponent<UILabel>();
        }
        return row;
    }
    // A panel with a grid child, a row template and a centring component.
    Ref<PlayStatsPanel> MakePanel() {
        auto go = GameObject::Create("Stats");
        // Kept inactive until grid and rowTemplate are set, so whatever the panel does on becoming
        // active finds both in place.
        go->SetActive(false);
        auto panel = go->AddComponent<PlayStatsPanel>();
        auto gridObject = GameObject::Create("Grid");
        gridObject->transform()->SetParent(go->transform());
        gridObject->set_layer(5);
        panel->grid = gridObject->AddComponent<kits::widgets::UIGrid>();
        panel->rowTemplate = MakeRow("Template");
        go->SetActive(true);
        return panel;
    }
    static std::vector<std::string> RowNames(const Ref<PlayStatsPanel>& panel) {
        std::vector<std::string> names;
        const Ref<engine::Transform> grid = panel->grid->transform();
        for (int i = 0; i < grid->childCount(); ++i) names.push_back(grid->GetChild(i)->gameObject()->name());
        return names;
    }
    // Plays some frames into the sampler and records them for a level and object.
    void Played(FrameRateStatsRecorder& recorder, const std::string& level, const std::string& object) {
        // The sampler counts frames only while the manager is playing. The state is left that way,
        // so frames stepped after the last record still go into the running total.
        Manager().set_StateDirect(game::PlayState::Playing);
        Step(4, 1.0f / 60.0f);
        recorder.Record(level, object);
    }
};

TEST_F(PlayStatsPanelTest, RowsAreColouredByTheirBucketFractions) {
    // The >=30 share adds two buckets: (70 + 29) / 100 = 0.99 is green, while 0.98 stays white.
    // For the >=20 label, 1 / 20000 = 0.00005 counts as none and 1 / 10000 = 0.0001 turns it
    // yellow. The last case has a total of zero and must give 0.00 and no colour rather than
    // divide by zero.
    const struct {
        PlayStats record;
        Color atLeast30, atLeast20, atLeast12, below12;
        std::string atLeast30Text;
    } cases[] = {
        {Record("L", "A", 100, 70, 29, 1, 0, 0), kGreen, kYellow, kWhite, kWhite, ">=30: 0.99"},
        {Record("L", "B", 100, 70, 28, 0, 2, 0), kWhite, kWhite, kRed, kWhite, ">=30: 0.98"},
        {Record("L", "C", 20000, 19999, 0, 1, 0, 0), kGreen, kWhite, kWhite, kWhite, ">=30: 1.00"},  // 0.00005
        {Record("L", "D", 10000, 9999, 0, 1, 0, 0), kGreen, kYellow, kWhite, kWhite, ">=30: 1.00"},   // 0.0001
        {Record("L", "E", 10, 0, 0, 0, 0, 10), kWhite, kWhite, kWhite, kRed, ">=30: 0.00"},
        {Record("L", "F", 0, 0, 0, 0, 0, 0), kWhite, kWhite, kWhite, kWhite, ">=30: 0.00"},
    };
    // One row serves all cases, so Fill must also turn labels white again: A leaves >=20 yellow
    // and B expects it white.
    auto row = MakeRow("Row");
    for (const auto& c : cases) {
        row->Fill(c.record, "");
        EXPECT_EQ(row->titleLabel->text(), "L / " + c.record.objectName);
        EXPECT_EQ(row->countLabel->text(), "frames " + std::to_string(c.record.total));
        EXPECT_EQ(row->atLeast30Label->text(), c.atLeast30Text) << c.record.objectName;
        EXPECT_EQ(row->atLeast30Label->color(), c.atLeast30) << c.record.objectName;
        EXPECT_EQ(row->atLeast20Label->color(), c.atLeast20) << c.record.objectName;
        EXPECT_EQ(row->atLeast12Label->color(), c.atLeast12) << c.record.objectName;
        EXPECT_EQ(row->below12Label->color(), c.below12) << c.record.objectName;
    }
    row->Fill(cases[0].record, "Given title");
    EXPECT_EQ(row->titleLabel->text(), "Given title");
}

TEST_F(PlayStatsPanelTest, RefreshListsTheRecordsSortedThenTheTotalAndReplacesOldRows) {
    BootWithSampler();
    FrameRateStatsRecorder* recorder = game::AddRootManager<FrameRateStatsRecorder>();
    ASSERT_NE(recorder, nullptr);
    // The recording order differs from the sorted one both by level and by object, so a list in
    // insertion order would not pass.
    Played(*recorder, "Level2", "Gate");
    Played(*recorder, "Level1", "Well");
    Played(*recorder, "Level1", "Cave");
    Step(3, 1.0f / 60.0f);  // the running total
    auto panel = MakePanel();

    panel->Refresh();
    panel->Refresh();  // the first set of rows goes
    const std::vector<std::string> expected = {"000 Level1 / Cave", "001 Level1 / Well", "002 Level2 / Gate",
                                               PlayStatsPanel::kTotalRowName};
    // No frame has passed since the two refreshes, so the first set must leave the grid during
    // Refresh itself, not only when its objects are destroyed at the frame's end.
    EXPECT_EQ(RowNames(panel), expected);
    const Ref<engine::Transform> grid = panel->grid->transform();
    const Ref<PlayStatsRow> first = grid->GetChild(0)->gameObject()->GetComponent<PlayStatsRow>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel->text(), "Level1 / Cave");
    EXPECT_EQ(first->gameObject()->layer(), 5);
    EXPECT_EQ(first->transform()->localScale(), engine::Vector3::one);
    const Ref<PlayStatsRow> total = grid->GetChild(3)->gameObject()->GetComponent<PlayStatsRow>();
    EXPECT_EQ(total->titleLabel->text(), PlayStatsPanel::kTotalRowTitle);
    EXPECT_EQ(total->countLabel->text(), "frames " + std::to_string(recorder->GetCurrentStats().total));
    Step(1);  // the old rows are gone at the frame's end; the template stays
    EXPECT_EQ(RowNames(panel).size(), 4u);
    EXPECT_TRUE(panel->rowTemplate);

    // Showing the panel's content runs the same refresh.
    panel->FindItemRoot();
    panel->ShowContent(false);
    EXPECT_EQ(RowNames(panel), expected);

    panel->ResetStats();
    EXPECT_EQ(recorder->get_Count(), 0);
    EXPECT_TRUE(RowNames(panel).empty());
}

TEST_F(PlayStatsPanelTest, WithoutARecorderThePanelStaysEmpty) {
    BootWithSampler();
    auto panel = MakePanel();
    panel->Refresh();
    EXPECT_TRUE(RowNames(panel).empty());
    panel->ResetStats();
    EXPECT_TRUE(RowNames(panel).empty());
}

TEST_F(PlayStatsPanelTest, ARefreshCentresTheScrollViewOnTheTotalAFrameLater) {
    BootWithSampler();
    game::AddRootManager<FrameRateStatsRecorder>();
    auto panel = MakePanel();
    panel->gameObject()->AddComponent<kits::widgets::UIPanel>();
    // Added after MakePanel has activated the panel, so a lookup made on activation would miss it.
    auto centre = panel->grid->gameObject()->AddComponent<kits::widgets::UICenterOnChild>();
    panel->Refresh();
    EXPECT_FALSE(centre->centeredObject());
    Step(2);
    ASSERT_TRUE(centre->centeredObject());
    EXPECT_EQ(centre->centeredObject()->name(), PlayStatsPanel::kTotalRowName);
}

}  // namespace
