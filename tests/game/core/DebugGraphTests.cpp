/*
 * Checks a scrolling bar graph by the rectangles it draws, then line shapes and failing assertions
 * by what they leave in the engine's debug records. The graph draws only in a GUI pass, so a small
 * component holds a pointer to it and a helper steps one frame, removes the component and returns
 * the texture rectangles. Those come in a fixed order, background, four frame lines, then bars
 * from oldest to newest, and the tests index into it. The assertion test boots the game first,
 * because a failure also pauses it.
 */
#include "game/core/DebugGraph.h"

#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/object/Component.h"
#include "game/core/GameRoot.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"

namespace gametest {

// Draws one graph in the GUI pass.
class GraphDrawer : public engine::MonoBehaviour {
    ENGINE_COMPONENT(GraphDrawer, MonoBehaviour)
public:
    // Not owned: the graph must outlive the frame in which it is drawn. Null draws nothing.
    game::DebugGraph* graph = nullptr;

protected:
    void OnGUI() override {
        if (graph != nullptr) graph->Draw();
    }
};

}  // namespace gametest

namespace {

using engine::Color;
using engine::GUI;
using engine::GuiDrawCommand;
using engine::Rect;
using engine::Vector3;
using game::DebugDraw;
using game::DebugGraph;

class DebugGraphTest : public gametest::DiagnosticsTest {
protected:
    // The texture rects of the last GUI pass, in drawing order.
    std::vector<Rect> DrawnRects(DebugGraph& graph) {
        auto go = engine::GameObject::Create("drawer");
        go->AddComponent<gametest::GraphDrawer>()->graph = &graph;
        Step();
        // Removed at once so that a second call in the same test does not draw the graph twice.
        // The recorded commands outlive the drawer and are read afterwards.
        engine::Object::DestroyImmediate(go);
        std::vector<Rect> rects;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Texture) rects.push_back(c.rect);
        return rects;
    }
};

TEST_F(DebugGraphTest, TheRingOverwritesTheOldestAndDrawsItFirst) {
    DebugGraph graph(150, Color::green, Color::black);
    // One sample more than the 150 slots: the last one wraps round to slot 0 and leaves the write
    // index at 1.
    for (int i = 1; i <= 151; ++i) graph.AddSample(static_cast<float>(i % 40));
    EXPECT_EQ(graph.get_WriteIndex(), 1);
    EXPECT_EQ(graph.get_Samples()[0], 151 % 40);
    graph.SetScreenPosition(100.0f, 200.0f);
    const std::vector<Rect> rects = DrawnRects(graph);
    // Background over the outer rect, then the frame's four lines, then the bars.
    ASSERT_GE(rects.size(), 5u);
    // The position is the corner of the bar area. One pixel of frame on each side makes the outer
    // rect start at 99 and measure 150 + 2 wide.
    EXPECT_EQ(rects[0], Rect(99.0f, 200.0f, 152.0f, 50.0f));
    EXPECT_EQ(rects[1], Rect(99.0f, 200.0f, 152.0f, 1.0f));
    EXPECT_EQ(rects[2], Rect(99.0f, 200.0f, 1.0f, 50.0f));
    // The right line occupies the last column, 99 + 152 - 1 = 250; likewise the bottom line below
    // sits at 200 + 50 - 1 = 249.
    EXPECT_EQ(rects[3], Rect(250.0f, 200.0f, 1.0f, 50.0f));
    EXPECT_EQ(rects[4], Rect(99.0f, 249.0f, 152.0f, 1.0f));
    // The last bar is sample 151 (151 % 40 = 31), at the right end, standing on the frame.
    EXPECT_EQ(rects.back(), Rect(100.0f + 149.0f, 200.0f + (50.0f - 1.0f - 31.0f), 1.0f, 31.0f));
}

TEST_F(DebugGraphTest, BarHeightsAreScaledAndClamped) {
    // Bar height is sample times scale, so 10 at scale 2 gives 20. It is capped at 48, the 50
    // pixel height less the top and bottom frame lines. Negative and tiny values draw nothing:
    // 0.005 is dropped while 0.02 still gets a bar.
    const struct {
        float sample;
        float scale;
        float bar;  // 0: no bar
    } cases[] = {{100.0f, 1.0f, 48.0f}, {0.005f, 1.0f, 0.0f}, {10.0f, 2.0f, 20.0f}, {-3.0f, 1.0f, 0.0f}, {0.02f, 1.0f, 0.02f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        DebugGraph graph(1, Color::white, Color::black);
        graph.set_Scale(c.scale);
        graph.AddSample(c.sample);
        const std::vector<Rect> rects = DrawnRects(graph);
        if (c.bar == 0.0f) {
            // Five rects are the background and the four frame lines, so no bar was drawn.
            EXPECT_EQ(rects.size(), 5u);
        } else {
            ASSERT_EQ(rects.size(), 6u);
            EXPECT_FLOAT_EQ(rects.back().height, c.bar);
            // The y axis points down, so a bar is placed by its top edge: a height of 20 puts it
            // at 50 - 1 - 20 = 29, resting on the bottom line.
            EXPECT_FLOAT_EQ(rects.back().y, 50.0f - 1.0f - c.bar);
        }
    }
}

TEST_F(DebugGraphTest, AutoScaleUsesTheLargestSample) {
    DebugGraph graph(4, Color::white, Color::black);
    graph.set_AutoScale(true);
    for (float s : {0.0f, 0.0f, 0.0f, 0.0f}) graph.AddSample(s);
    graph.UpdateMax();
    EXPECT_EQ(graph.get_MaxValue(), 0.0f);
    EXPECT_EQ(DrawnRects(graph).size(), 5u);  // a zero maximum draws no bars

    // Four samples fill the four slots, so none of the earlier zeros remain.
    for (float s : {-4.0f, 2.0f, 1.0f, 4.0f}) graph.AddSample(s);
    graph.UpdateMax();
    EXPECT_EQ(graph.get_MaxValue(), 4.0f);
    const std::vector<Rect> rects = DrawnRects(graph);
    ASSERT_EQ(rects.size(), 5u + 3u);  // the negative sample has no bar
    EXPECT_FLOAT_EQ(rects.back().height, 48.0f);  // 50 x 4 / 4, clamped to 48
    // Bars start at index 5 and the oldest sample, -4, has none, so the first bar belongs to the
    // sample 2.
    EXPECT_FLOAT_EQ(rects[5].height, 25.0f);      // 50 x 2 / 4
}

TEST_F(DebugGraphTest, TexturesAreMadeOnceAndAgainWhenDestroyed) {
    DebugGraph graph(3, Color::red, Color::blue);
    DrawnRects(graph);
    // Fetched after a draw, since drawing is what makes the textures.
    auto bar = graph.get_BarTexture();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetPixel(1, 1), Color::red);
    EXPECT_EQ(graph.get_FrameTexture()->GetPixel(0, 0), Color::blue);
    auto background = graph.get_BackgroundTexture();
    // An 8-bit channel cannot hold 0.5 exactly, hence the tolerance of one step.
    EXPECT_NEAR(background->GetPixel(1, 0).r, 0.5f, 1.0f / 255.0f);  // lower row grey (8-bit)
    EXPECT_EQ(background->GetPixel(0, 1), Color::black);                  // upper row black
    EXPECT_EQ(background->filterMode(), engine::FilterMode::Point);
    DrawnRects(graph);
    EXPECT_EQ(graph.get_BarTexture(), bar);
    // The graph still holds a handle to the destroyed texture, so the next draw must notice that
    // it is dead and make a new one.
    engine::Object::DestroyImmediate(bar);
    DrawnRects(graph);
    EXPECT_TRUE(graph.get_BarTexture());
    EXPECT_NE(graph.get_BarTexture(), bar);
}

TEST_F(DebugGraphTest, LineShapesIssueTheirSegments) {
    // The line record keeps growing during the test, so counts are taken as differences and
    // segments are indexed from a remembered start.
    const size_t before = engine::Debug::Lines().size();
    DebugDraw::DrawWireSphere(12, Vector3(1, 2, 3), 2.0f, Color::red);
    // A wire sphere is three circles of 12 segments each.
    EXPECT_EQ(engine::Debug::Lines().size() - before, 36u);
    // A segment count of zero or less draws nothing, so the total stays at 36.
    DebugDraw::DrawCircle(0, Vector3(), 1.0f, Color::red);
    DebugDraw::DrawCircleC(-3, Vector3(), 1.0f, Color::red);
    EXPECT_EQ(engine::Debug::Lines().size() - before, 36u);

    const size_t start = engine::Debug::Lines().size();
    DebugDraw::DrawCircleYZ(4, Vector3(0, 0, 0), 1.0f, Color::red);
    const auto& lines = engine::Debug::Lines();
    // Four segments are quarter turns: the first goes from +Z to +Y. The small tolerance absorbs
    // rounding in the computed points.
    EXPECT_LT((lines[start].start - Vector3(0, 0, 1)).magnitude(), 1e-5f);
    EXPECT_LT((lines[start].end - Vector3(0, 1, 0)).magnitude(), 1e-5f);

    const size_t rect = engine::Debug::Lines().size();
    // The position is the centre: size (2, 4) around (1, 1) spans x from 0 to 2 and y from -1 to
    // 3, with z kept at 5. The four lines run clockwise from the top left and close there.
    DebugDraw::DrawRect(Vector3(1, 1, 5), engine::Vector2(2, 4), Color::green);
    const auto& r = engine::Debug::Lines();
    ASSERT_EQ(r.size() - rect, 4u);
    EXPECT_EQ(r[rect].start, Vector3(0, 3, 5));      // top left
    EXPECT_EQ(r[rect].end, Vector3(2, 3, 5));        // top right
    EXPECT_EQ(r[rect + 1].end, Vector3(2, -1, 5));   // bottom right
    EXPECT_EQ(r[rect + 2].end, Vector3(0, -1, 5));   // bottom left
    EXPECT_EQ(r[rect + 3].end, Vector3(0, 3, 5));
}

TEST_F(DebugGraphTest, AssertionsLogAnErrorAndPauseTheGame) {
    BootWithSampler();
    // Play in a level: no zone volume here makes a zone current, which would count as the front end.
    game::GameManager::links().isOnDefaultLevel = [] { return false; };
    Manager().set_StateDirect(game::PlayState::Playing);
    // Assertions that hold must neither log nor pause.
    DebugDraw::Assert(true);
    DebugDraw::AssertWithMessage(true, "fine");
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0);
    EXPECT_FALSE(Manager().IsPaused());

    const struct {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers.
        void (*fail)();
        const char* logged;
    } cases[] = {
        {"Assert", [] { DebugDraw::Assert(false); }, DebugDraw::kAssertMessage},
        {"AssertWithMessage", [] { DebugDraw::AssertWithMessage(false, "door stuck"); }, "Assertion failed: door stuck"},
        {"Fail", [] { DebugDraw::Fail("no exit"); }, "Failure: no exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure leaves an error logged, the game paused and time stopped. All three are
        // reset so that the checks below see only the current case.
        engine::Debug::ClearEntries();
        Manager().SetPaused(false, false);
        engine::Time::set_timeScale(1.0f);
        ASSERT_FALSE(Manager().IsPaused());
        c.fail();
        ASSERT_EQ(engine::Debug::CountOf(engine::LogType::Error), 1);
        EXPECT_EQ(engine::Debug::Entries().back().message, c.logged);
        EXPECT_TRUE(Manager().IsPaused());
        EXPECT_TRUE(Manager().get_PausedWithMenu());
        // The pause stops game time as well as setting the paused state.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

}  // namespace
