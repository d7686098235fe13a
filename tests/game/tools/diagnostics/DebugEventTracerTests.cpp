/*
 * Checks an in-game event log from recording to display. Console variables switch tracing and its
 * window, Trace drops entries by subject and kind before they are stored, and the window draws the
 * stored list with its filter panel. The tests look at the list directly, and at the GUI's
 * recorded draw commands for what a frame showed. Since input and drawing take effect when a frame
 * runs, a Step has to come between changing a switch or clicking and looking at the result.
 */
#include "game/tools/diagnostics/DebugEventTracer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/ces/CES2Object.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"

namespace {

using engine::GameObject;
using engine::GUI;
using engine::GuiDrawCommand;
using engine::Ref;
using game::DebugEventTracer;
using game::TraceEntry;
using game::TraceKind;

class DebugEventTracerTest : public gametest::DiagnosticsTest {
protected:
    // A root whose game manager knows the girl and the fox; tracing on unless told otherwise.
    DebugEventTracer& Boot(int traceValue = 1) {
        // Booting comes first because the later lines need what it creates: the manager that takes
        // the characters and the console that holds the trace variable.
        BootWithSampler();
        girl = gametest::MakeGirlObject("GirlObject");
        fox = GameObject::Create("FoxObject");
        Manager().SetCharacter(game::CharacterId::Girl, girl);
        Manager().SetCharacter(game::CharacterId::Fox, fox);
        SetVariable(DebugEventTracer::kTraceVariable, traceValue);
        Step(1);  // the tracer finds the characters
        return *DebugEventTracer::get_Instance();
    }
    static void SetVariable(const char* name, int value) {
        std::shared_ptr<game::GameVariable> variable;
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on with
        // the variable unchanged.
        ASSERT_TRUE(game::DevConsole::get_Instance()->TryGetVariable(name, variable));
        variable->SetInt(value);
    }
    static std::vector<std::string> Texts() { return GUI::DrawnTexts(); }
    // Finds the first text command that matches exactly, or null if the text wasn't drawn. The
    // pointer leads into the GUI's own list, so look it up again after another Step.
    static const GuiDrawCommand* TextCommand(const std::string& text) {
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Text && c.text == text) return &c;
        return nullptr;
    }
    // A click at the centre of a rectangle in GUI coordinates, run by the next frame.
    void Click(const engine::Rect& r) {
        const float x = r.x + r.width / 2.0f;
        const float y = r.y + r.height / 2.0f;
        // Press and release are both queued before the one Step, so a single frame sees the whole
        // click.
        engine::GuiInput::PushMouse(engine::EventType::MouseDown, x, y);
        engine::GuiInput::PushMouse(engine::EventType::MouseUp, x, y);
        Step(1);
    }
    // Repeats the window's expected layout: 700 wide with a 10 unit gap to the right edge, and
    // from y = 10 down to the bottom of the screen. A screen 1024 wide puts x at 314. Button
    // positions in the tests are offsets from this rectangle.
    static engine::Rect WindowRect() {
        return engine::Rect(static_cast<float>(engine::Screen::width()) - 710.0f, 10.0f, 700.0f,
                            static_cast<float>(engine::Screen::height()) - 10.0f);
    }
    Ref<GameObject> girl, fox;
};

TEST_F(DebugEventTracerTest, TracesOnlyWhileSwitchedOnAndFiltersAtRecording) {
    DebugEventTracer& tracer = Boot(0);
    EXPECT_FALSE(tracer.IsEnabled());
    tracer.Trace(TraceKind::Controller, fox, "jump");
    EXPECT_TRUE(tracer.Entries().empty());

    SetVariable(DebugEventTracer::kTraceVariable, 1);
    EXPECT_TRUE(tracer.IsEnabled());
    // Moves the frame count and time on, so the stamps checked below belong to the moment of the
    // Trace call and not to the boot.
    Step(3);
    tracer.Trace(TraceKind::Controller, fox, "jump");
    ASSERT_EQ(tracer.Entries().size(), 1u);
    const TraceEntry& entry = tracer.Entries()[0];
    EXPECT_EQ(entry.kind, 3);
    EXPECT_EQ(entry.text, "jump");
    EXPECT_EQ(entry.frame, engine::Time::frameCount());
    EXPECT_FLOAT_EQ(entry.time, engine::Time::time());

    // Each character has its own filter: with the fox hidden the girl's entry is still stored, and
    // hiding her then drops the next one.
    tracer.set_ShowFox(false);
    tracer.Trace(TraceKind::Controller, fox, "dropped");
    tracer.Trace(TraceKind::Controller, girl, "kept");
    tracer.set_ShowGirl(false);
    tracer.Trace(TraceKind::Controller, girl, "dropped");
    tracer.set_ShowFox(true);
    tracer.set_ShowGirl(true);
    ASSERT_EQ(tracer.Entries().size(), 2u);  // turning the filters back on brings nothing back
    EXPECT_EQ(tracer.Entries()[1].text, "kept");

    // Disabling a kind stops new entries of it; those stored stay.
    tracer.Trace(TraceKind::AI, Ref<GameObject>(), "route");
    // 7 is the number of TraceKind::AI; SetKindEnabled takes the plain index.
    tracer.SetKindEnabled(7, false);
    tracer.Trace(TraceKind::AI, Ref<GameObject>(), "route again");
    tracer.Trace(TraceKind::Motor, Ref<GameObject>(), "landed");
    ASSERT_EQ(tracer.Entries().size(), 4u);
    EXPECT_EQ(tracer.Entries()[2].text, "route");
    EXPECT_EQ(tracer.Entries()[3].text, "landed");

    // A negative switch traces although the tracer does not count as enabled.
    SetVariable(DebugEventTracer::kTraceVariable, -1);
    EXPECT_FALSE(tracer.IsEnabled());
    tracer.Trace(TraceKind::Input, Ref<GameObject>(), "pressed");
    // The four entries so far plus this one.
    EXPECT_EQ(tracer.Entries().size(), 5u);
}

TEST_F(DebugEventTracerTest, ClearAndScrollFollowTheNewestEntry) {
    DebugEventTracer& tracer = Boot();
    for (int i = 0; i < 3; ++i) tracer.Trace(TraceKind::Misc, Ref<GameObject>(), "e");
    // The scroll position grows by one row of 20 units for each entry: 3 * 20 = 60.
    EXPECT_EQ(tracer.get_ScrollPosition().y, 60.0f);
    tracer.Clear();
    EXPECT_TRUE(tracer.Entries().empty());
    EXPECT_EQ(tracer.get_ScrollPosition().y, 0.0f);
    // Valid kinds run from 0 to 8, so 9 and -1 are the nearest values outside. The fault must come
    // before anything is stored, as the empty list below confirms.
    EXPECT_THROW(tracer.Add(TraceEntry(9, Ref<GameObject>(), "bad kind")), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(tracer.Add(TraceEntry(-1, Ref<GameObject>(), "bad kind")), engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(tracer.Entries().empty());
}

TEST_F(DebugEventTracerTest, ALongSessionKeepsOnlyTheNewestEntries) {
    DebugEventTracer& tracer = Boot();
    const std::size_t extra = 5;
    for (std::size_t i = 0; i < DebugEventTracer::kMaxEntries + extra; ++i)
        tracer.Trace(TraceKind::Misc, Ref<GameObject>(), "e" + std::to_string(i));
    ASSERT_EQ(tracer.Entries().size(), DebugEventTracer::kMaxEntries);
    // With 5 entries too many, e0 to e4 are discarded from the front and e5 becomes the oldest.
    EXPECT_EQ(tracer.Entries().front().text, "e" + std::to_string(extra));
    EXPECT_EQ(tracer.Entries().back().text, "e" + std::to_string(DebugEventTracer::kMaxEntries + extra - 1));
    // The scroll position follows the number of entries kept, not the number ever traced, so it
    // stops growing once the list is full.
    EXPECT_EQ(tracer.get_ScrollPosition().y, static_cast<float>(DebugEventTracer::kMaxEntries) * DebugEventTracer::kRowHeight);
}

TEST_F(DebugEventTracerTest, FiredNodesReachTheTracerThroughTheGraphHook) {
    DebugEventTracer& tracer = Boot();
    // Nothing in the test installs the hook; it must already be set after the boot, or calling it
    // below would throw.
    ASSERT_TRUE(static_cast<bool>(game::CES2Object::EventTraceHook));
    auto system = GameObject::Create("Graph");
    game::CES2Object::EventTraceHook(game::CES2Object::kTraceKindNode, system, "CES2TimerTrigger");
    ASSERT_EQ(tracer.Entries().size(), 1u);
    EXPECT_EQ(tracer.Entries()[0].kind, 8);
    EXPECT_EQ(tracer.Entries()[0].subject.get(), system.get());
}

TEST_F(DebugEventTracerTest, TheWindowListsEntriesWithWhoFrameTimeAndDelta) {
    DebugEventTracer& tracer = Boot();
    // The entries get fixed times and frames by hand, and TracePrepared keeps them, where Trace
    // would stamp the current ones. That makes the drawn cells predictable.
    TraceEntry first(7, fox, "first");
    first.time = 12.5f;
    first.frame = 40;
    TraceEntry second(2, Ref<GameObject>(), "second");
    second.time = 13.0f;
    second.frame = 70;
    tracer.TracePrepared(first);
    tracer.TracePrepared(second);
    auto other = GameObject::Create("Crate");
    tracer.Trace(TraceKind::Misc, other, "third");
    EXPECT_EQ(tracer.SubjectText(girl), DebugEventTracer::kGirlText);

    Step(1);
    EXPECT_EQ(TextCommand("first"), nullptr);  // the window switch is off
    game::DevConsole::get_Instance()->ExecuteLine(std::string("set ") + DebugEventTracer::kWindowVariable + " 1");
    Step(1);
    const std::vector<std::string> texts = Texts();
    // Looks for the cells as an unbroken run in the drawn texts, so they must be drawn next to
    // each other and in this order, not merely somewhere in the window.
    const auto row = [&](std::vector<std::string> cells) {
        return std::search(texts.begin(), texts.end(), cells.begin(), cells.end()) != texts.end();
    };
    EXPECT_TRUE(row({DebugEventTracer::kFoxText, "first", "40", "12.50", "0"}));
    // The last cell is the time since the previous entry: 13.0 - 12.5 = 0.5. The first entry has
    // no predecessor and shows 0.
    EXPECT_TRUE(row({DebugEventTracer::kNoSubjectText, "second", "70", "13.00", "0.5"}));
    // Its frame and time come from the running session, so just the first two cells are compared.
    EXPECT_TRUE(row({"Crate", "third"}));
    const GuiDrawCommand* firstCell = TextCommand("first");
    ASSERT_NE(firstCell, nullptr);
    EXPECT_EQ(firstCell->color, DebugEventTracer::KindColour(7));
    // The text is the second column: the window's inset of 10, the width of column 0 and a gap of
    // 10.
    EXPECT_EQ(firstCell->rect.x, WindowRect().x + 10.0f + DebugEventTracer::kColumnWidths[0] + 10.0f);
    EXPECT_EQ(TextCommand("second")->color, engine::Color(0.0f, 0.0f, 1.0f, 1.0f));

    // The window's Clear button.
    const engine::Rect r = WindowRect();
    // The button is 700 - 300 = 400 wide, so the click lands at 350, 50 from the window's corner.
    Click(engine::Rect(r.x + 150.0f, r.y + 40.0f, r.width - 300.0f, 20.0f));
    EXPECT_TRUE(tracer.Entries().empty());
}

TEST_F(DebugEventTracerTest, TheFilterPanelPutsFiveKindsLeftAndFourRight) {
    DebugEventTracer& tracer = Boot();
    SetVariable(DebugEventTracer::kWindowVariable, 1);
    Step(1);
    EXPECT_EQ(TextCommand("AI"), nullptr);
    const engine::Rect r = WindowRect();
    Click(engine::Rect(r.x + 100.0f, r.y + 100.0f, r.width - 200.0f, 20.0f));
    EXPECT_TRUE(tracer.get_ShowFilters());
    // The click's own frame only flips the switch for certain; one more frame draws the panel
    // whose texts are checked below.
    Step(1);
    const engine::Rect panel(r.x + 50.0f, r.y + 120.0f, r.width - 100.0f, 180.0f);
    for (int kind = 0; kind < DebugEventTracer::kKindCount; ++kind) {
        const GuiDrawCommand* name = TextCommand(DebugEventTracer::kKindNames[static_cast<size_t>(kind)]);
        ASSERT_NE(name, nullptr) << kind;
        // Kinds 0 to 4 fill rows 1 to 5 on the left, and kinds 5 to 8 fill rows 1 to 4 on the
        // right. Kind 7, for example, sits on the right in row 7 - 5 + 1 = 3, at panel.y + 60. The
        // extra 20 in x leaves room for the toggle before the name.
        const bool left = kind < 5;
        EXPECT_EQ(name->rect.x, (left ? panel.x + 60.0f : panel.x + panel.width * 0.5f + 10.0f) + 20.0f) << kind;
        EXPECT_EQ(name->rect.y, panel.y + static_cast<float>((left ? kind : kind - 5) + 1) * 20.0f) << kind;
        EXPECT_EQ(name->color, DebugEventTracer::KindColour(kind)) << kind;
    }
    // The toggle beside "AI" switches the kind off.
    Click(engine::Rect(panel.x + panel.width * 0.5f + 10.0f, panel.y + 3.0f * 20.0f, 150.0f, 20.0f));
    EXPECT_FALSE(tracer.IsKindEnabled(7));
    EXPECT_TRUE(tracer.IsKindEnabled(6));
}

TEST_F(DebugEventTracerTest, WithoutCharactersEveryEntryPassesAndShowsTheMissingSubject) {
    BootWithSampler();
    SetVariable(DebugEventTracer::kTraceVariable, 1);
    DebugEventTracer& tracer = *DebugEventTracer::get_Instance();
    Step(1);
    EXPECT_FALSE(tracer.get_GirlObject());
    // Both filters are off, yet they must drop nothing while no character is known. An entry
    // without a subject must not count as the girl's just because she is missing as well.
    tracer.set_ShowGirl(false);
    tracer.set_ShowFox(false);
    auto someone = GameObject::Create("Someone");
    tracer.Trace(TraceKind::Behaviour, someone, "push");
    tracer.Trace(TraceKind::Behaviour, Ref<GameObject>(), "pull");
    ASSERT_EQ(tracer.Entries().size(), 2u);
    EXPECT_EQ(tracer.SubjectText(tracer.Entries()[1].subject), DebugEventTracer::kNoSubjectText);

    // The characters are found once they exist.
    auto girl2 = gametest::MakeGirlObject();
    Manager().SetCharacter(game::CharacterId::Girl, girl2);
    Step(1);
    EXPECT_EQ(tracer.get_GirlObject().get(), girl2.get());
    // ShowGirl is still off from before, so once the tracer has found her the filter applies and
    // the count stays at 2.
    tracer.Trace(TraceKind::Behaviour, girl2, "dropped");
    EXPECT_EQ(tracer.Entries().size(), 2u);
}

}  // namespace
