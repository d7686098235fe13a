/*
 * Checks the on-screen list of game variables by reading back what the GUI drew. The fixture
 * writes a variables file and only then makes the root, because the store reads the file when it
 * is made. A test changes the console switch, a value or the filter and runs a frame before it
 * looks at the draw commands, since they describe the last pass only.
 */
#include "game/state/GameStateDebugDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace {

using engine::GUI;
using engine::GuiDrawCommand;
using game::GameStateDebugDisplay;

class GameStateDebugDisplayTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        std::filesystem::create_directories(game::PlatformPaths::get_DataFolder());
        // The format repeats the "variable" key for each entry. The stream is a temporary that
        // closes at the end of the statement, so the text is on disk before the root is made.
        std::ofstream(game::PlatformPaths::GetGameStateVariablesPath())
            << R"({"variable": {"name": "door", "value": "1", "kind": "int"},
                  "variable": {"name": "light", "value": "0.25", "kind": "float"},
                  "variable": {"name": "word", "value": "open", "kind": "string"}})";
        MakeRoot();
        display = testsupport::RootManager<GameStateDebugDisplay>();
        ASSERT_NE(display, nullptr);
    }
    static void Switch(int value) {
        std::shared_ptr<game::GameVariable> variable;
        // A fatal assertion leaves only this helper, not the calling test, and needs a function
        // that returns void.
        ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(GameStateDebugDisplay::kSwitchVariable, variable));
        variable->SetInt(value);
    }
    // The texts drawn as labels in the last GUI pass, in drawing order.
    static std::vector<std::string> Labels() {
        std::vector<std::string> texts;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.style == "label") texts.push_back(c.text);
        return texts;
    }
    // Gives the first label with exactly this text, or null if there is none. The pointer refers
    // to the last pass, so look it up again after a step.
    static const GuiDrawCommand* Label(const std::string& text) {
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.style == "label" && c.text == text) return &c;
        return nullptr;
    }
    GameStateDebugDisplay* display = nullptr;
};

TEST_F(GameStateDebugDisplayTest, ListsNameKindAndValueWhileTheSwitchIsOne) {
    Step();
    EXPECT_TRUE(Labels().empty()) << "off by default";
    Switch(2);
    Step();
    EXPECT_TRUE(Labels().empty()) << "only 1 shows it";

    Switch(1);
    // The file holds 0.25, so a row showing 0.5 proves that the list reads the play value.
    game::GameStateVariables::FindInRoot()->SetFromText("light", "0.5", false);
    Step();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"door", "Int", "1", "light", "Float", "0.5", "word", "String", "open"}))
        << "the play values, in table order";
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const GuiDrawCommand* light = Label("light");
    ASSERT_NE(light, nullptr);
    // Second row of the list, which starts 25 below the panel's top at 0.65 of the height.
    EXPECT_FLOAT_EQ(light->rect.y, 0.65f * h + 25.0f + 20.0f);
    EXPECT_FLOAT_EQ(light->rect.x, 5.0f + 5.0f);
    EXPECT_FLOAT_EQ(Label("Float")->rect.x, 5.0f + 0.25f * w);
    // The columns start at fixed shares of the width: at 800 wide, the kind is at 205 and the
    // value at 305.
    EXPECT_FLOAT_EQ(Label("0.5")->rect.x, 5.0f + 0.375f * w);

    // Only names are matched: the "light" row goes although its kind, "Float", contains an "o".
    display->set_Filter("o");
    Step();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"door", "Int", "1", "word", "String", "open"}));
    EXPECT_FLOAT_EQ(Label("word")->rect.y, 0.65f * h + 25.0f + 20.0f) << "rows count the shown names only";
}

}  // namespace
