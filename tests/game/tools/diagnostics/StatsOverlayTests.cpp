/*
 * Drives the overlay with steps of known length and a fake memory source, then checks its
 * measurements and the draw commands left in the GUI. MakeOverlay installs the source, boots the
 * services and adds the component; after that the manager's flag, a console variable or the stats
 * command decides what is measured and shown. The source is a static shared by all overlays, so
 * the fixture puts the saved one back after a test. The colour thresholds are checked separately
 * and need no booted services.
 */
#include "game/tools/diagnostics/StatsOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/GUI.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"

namespace {

using engine::Color;
using engine::GUI;
using engine::GuiDrawCommand;
using game::StatsOverlay;

class StatsOverlayTest : public gametest::DiagnosticsTest {
protected:
    void TearDown() override {
        // The source is static and would outlast the test, leaving later overlays with this test's
        // fixed figure.
        StatsOverlay::memorySource() = saved;
        gametest::DiagnosticsTest::TearDown();
    }
    engine::Ref<StatsOverlay> MakeOverlay(double megabytes) {
        // The source reports bytes while the overlay reports megabytes, hence the factor: 600.0
        // here should be read back as 600 MB.
        StatsOverlay::memorySource() = [megabytes] { return megabytes * 1048576.0; };
        BootWithSampler();
        auto go = engine::GameObject::Create("stats");
        return go->AddComponent<StatsOverlay>();
    }
    // rfind with position 0 matches only at the start of the text, so "FPS" does not find the "min
    // FPS" line. The pointer refers to an entry in the GUI's commands; look it up again after a
    // step.
    static const GuiDrawCommand* Text(const std::string& prefix) {
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.text.rfind(prefix, 0) == 0) return &c;
        return nullptr;
    }
    // Initialised when the fixture is constructed, before MakeOverlay can replace the source.
    std::function<double()> saved = StatsOverlay::memorySource();
};

TEST(StatsOverlayColourTest, ColoursByFrameRateAndMemory) {
    const struct {
        float fps;
        Color colour;
    } fps[] = {{60.0f, Color::green}, {59.9f, Color::yellow}, {30.0f, Color::yellow}, {29.9f, Color::red}};
    // Both frame rate limits belong to the better colour: exactly 60 is still green and exactly 30
    // still yellow.
    for (const auto& c : fps) EXPECT_EQ(StatsOverlay::FpsColour(c.fps), c.colour) << c.fps;
    EXPECT_EQ(Color::yellow, Color(1.0f, 0.92156863f, 0.015686275f, 1.0f));
    const struct {
        float mb;
        Color colour;
    } memory[] = {{511.9f, Color::green}, {512.0f, Color::yellow}, {921.5f, Color::yellow}, {921.6f, Color::red}};
    // Memory works the other way round: reaching a limit already gives the worse colour, so 512.0
    // is yellow and 921.6 red.
    for (const auto& c : memory) EXPECT_EQ(StatsOverlay::MemoryColour(c.mb), c.colour) << c.mb;
}

TEST_F(StatsOverlayTest, MeasuresOncePerPeriodAndDrawsWhileTheFlagIsOn) {
    auto overlay = MakeOverlay(600.0);
    Manager().set_StatisticsOverlayEnabled(true);
    Step(1, 1.0f / 50.0f);  // starts: the first frame has nothing to measure against
    Step(24, 1.0f / 50.0f);
    EXPECT_EQ(overlay->get_Fps(), 0.0f);  // 0.48 s: the period is not over
    // The 25th measured frame brings the time to 0.5 s and closes the period: 25 frames / 0.5 s =
    // 50.
    Step(1, 1.0f / 50.0f);
    EXPECT_NEAR(overlay->get_Fps(), 50.0f, 0.01f);
    EXPECT_NEAR(overlay->get_MemoryMB(), 600.0f, 0.01f);
    EXPECT_NEAR(overlay->get_MinFps(), 50.0f, 0.01f);
    EXPECT_TRUE(overlay->get_Host());

    const GuiDrawCommand* fpsLine = Text("FPS");
    ASSERT_NE(fpsLine, nullptr);
    EXPECT_EQ(fpsLine->color, Color::yellow);
    EXPECT_EQ(fpsLine->rect, engine::Rect(10, 10, 500, 25));
    const GuiDrawCommand* memoryLine = Text("Memory");
    ASSERT_NE(memoryLine, nullptr);
    EXPECT_EQ(memoryLine->color, Color::yellow);
    EXPECT_EQ(memoryLine->rect, engine::Rect(10, 30, 500, 25));
    // The minimum and maximum are measured already, but their lines stay hidden until they are
    // switched on.
    EXPECT_EQ(Text("min FPS"), nullptr);

    // A stall longer than a second is not counted.
    const int frames = overlay->get_Frames();
    Step(1, 1.5f);
    EXPECT_EQ(overlay->get_Frames(), frames);

    // Switched off: nothing drawn, the host goes, the extremes start afresh.
    auto host = overlay->get_Host();
    Manager().set_StatisticsOverlayEnabled(false);
    Step(2, 1.0f / 50.0f);
    // The copied handle tests false once the host is destroyed, so this checks more than the
    // overlay dropping its own reference.
    EXPECT_FALSE(host);
    EXPECT_EQ(Text("FPS"), nullptr);
    EXPECT_TRUE(std::isinf(overlay->get_MinFps()));
    EXPECT_TRUE(std::isinf(overlay->get_MaxMemory()));
}

TEST_F(StatsOverlayTest, TheAlwaysVariableMeasuresTheFrameRateWithoutTheFlag) {
    auto overlay = MakeOverlay(100.0);
    Step(1, 0.01f);
    Manager().set_StatisticsOverlayEnabled(false);  // a debug build's game manager starts with it on
    std::shared_ptr<game::GameVariable> variable;
    ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(StatsOverlay::kFpsWithoutFlagVariable, variable));
    variable->SetInt(1);
    // 60 frames of 0.01 s make 0.6 s, enough for one full half-second period.
    Step(60, 0.01f);
    EXPECT_NEAR(overlay->get_Fps(), 100.0f, 0.1f);
    EXPECT_EQ(overlay->get_MemoryMB(), 0.0f);  // memory only with the flag
    EXPECT_TRUE(std::isinf(overlay->get_MinMemory()));
    EXPECT_FALSE(overlay->get_Host());
}

TEST_F(StatsOverlayTest, TheCommandSwitchesTheMinimumAndMaximumLines) {
    auto overlay = MakeOverlay(100.0);
    Manager().set_StatisticsOverlayEnabled(true);
    Step(1);
    const struct {
        std::vector<std::string> words;
        bool showMinMax;
    } cases[] = {
        {{"stats", "minmax", "1"}, true}, {{"stats"}, true},           {{"stats", "minmax"}, true},
        {{"stats", "other", "0"}, true},  {{"stats", "minmax", "x"}, false}, {{"stats", "minmax", "7"}, true},
        {{"stats", "minmax", "-2"}, false},
    };
    // One overlay goes through the rows in order, so their order matters: the incomplete and
    // unknown commands expect the true left by the first row.
    for (const auto& c : cases) {
        overlay->OnCommand(c.words);
        EXPECT_EQ(overlay->get_ShowMinMax(), c.showMinMax) << c.words.size();
    }
    // The last row left the lines off, so a true here must have come through the console's own
    // command lookup.
    game::DevConsole::get_Instance()->ExecuteLine("stats minmax 1");
    EXPECT_TRUE(overlay->get_ShowMinMax());
    // 40 frames at 1/70 s last about 0.57 s, which completes a period; 70 frames a second lies in
    // the green range.
    Step(40, 1.0f / 70.0f);
    ASSERT_NE(Text("min FPS"), nullptr);
    EXPECT_EQ(Text("min FPS")->rect, engine::Rect(10, 35, 200, 25));
    EXPECT_EQ(Text("max FPS")->color, Color::green);
}

}  // namespace
