/*
 * Tests a selectable list for developer screens, first as plain data and then as it is painted.
 * Selection needs no engine, so its test works on the table alone. The painting test puts a table
 * into a component whose GUI callback draws it, runs a frame and searches the recorded draw
 * commands for the rows.
 */
#include "game/ui/widgets/ImGuiTable.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/object/Component.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// A developer panel that draws its list in every GUI pass.
class TablePanel : public MonoBehaviour {
    ENGINE_COMPONENT(TablePanel, MonoBehaviour)
public:
    // Stays null until a test installs a table, and the GUI callback draws nothing before that.
    std::unique_ptr<ImGuiTable> table;

protected:
    void OnGUI() override {
        if (table) table->Draw();
    }
};

TEST(ImGuiTableTest, SelectionWrapsBothWaysAndAnEmptyListAnswersZero) {
    ImGuiTable table(0, 0, 100, 60);
    EXPECT_EQ(table.SelectNext(), 0);
    EXPECT_EQ(table.SelectPrevious(), 0);
    EXPECT_EQ(table.SelectedLabel(), ImGuiTable::kEmptyLabel);
    // PlainObject is the answer both for an empty list and for a row added without a value, so
    // callers must check the type before casting.
    EXPECT_EQ(table.SelectedValue().type(), typeid(ImGuiTable::PlainObject));
    table.Add("Meadow", 3);
    table.Add("Forest");
    table.Add("Cave", 7);
    EXPECT_EQ(table.SelectPrevious(), 2) << "from row 0 to the last";
    EXPECT_EQ(table.SelectedLabel(), "Cave");
    EXPECT_EQ(std::any_cast<int>(table.SelectedValue()), 7);
    EXPECT_EQ(table.SelectNext(), 0) << "from the last row to 0";
    EXPECT_EQ(table.SelectNext(), 1);
    EXPECT_EQ(table.SelectedValue().type(), typeid(ImGuiTable::PlainObject)) << "a row without a value";
    // Moved off row 0 so that the reset done by Clear can be seen.
    table.selectedIndex = 1;
    table.Clear();
    EXPECT_EQ(table.SelectedIndex(), 0);
    EXPECT_EQ(table.Count(), 0);
    // Set directly to a row that does not exist. On an empty list SelectNext returns 0 without
    // writing it back, so the index stays 4.
    table.selectedIndex = 4;
    EXPECT_EQ(table.SelectNext(), 0);
    EXPECT_EQ(table.SelectedIndex(), 4) << "an empty list keeps its index";
}

class ImGuiTableDrawTest : public testsupport::EngineTest {};

TEST_F(ImGuiTableDrawTest, RowsArePaintedTwentyPixelsApartInsideTheNarrowedAreaUnclipped) {
    GUIStyle selected("selected-row");
    GUIStyle normal("row");
    const Ref<TablePanel> panel = GameObject::Create("Panel")->AddComponent<TablePanel>();
    panel->table = std::make_unique<ImGuiTable>(selected, normal, 10, 50, 200, 30);
    // The area is narrowed by one pixel on each side: x goes from 10 to 11 and the width from 200
    // to 198.
    EXPECT_EQ(panel->table->area.x, 11.0f);
    EXPECT_EQ(panel->table->area.width, 198.0f);
    for (const char* name : {"Girl", "Fox", "Both"}) panel->table->Add(name);
    panel->table->SelectNext();
    Step();
    struct Row {
        const char* text;
        float y;
        const char* style;
    };
    // Rows start at y 50 and are 20 high, giving 50, 70 and 90. The area is 30 high and ends at
    // 80, so the third row lies wholly outside it and is painted all the same.
    for (const Row row : {Row{"Girl", 50, "row"}, Row{"Fox", 70, "selected-row"}, Row{"Both", 90, "row"}}) {
        const GuiDrawCommand* found = nullptr;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.text == row.text) found = &c;
        ASSERT_NE(found, nullptr) << row.text;
        EXPECT_EQ(found->style, row.style) << row.text;
        EXPECT_FLOAT_EQ(found->rect.y, row.y) << row.text;
        EXPECT_FLOAT_EQ(found->rect.x, 11.0f) << row.text;
        EXPECT_FLOAT_EQ(found->rect.width, 198.0f) << row.text;
        EXPECT_FLOAT_EQ(found->rect.height, 20.0f) << row.text;
    }
}

}  // namespace
