/*
 * Feeds scripted key, mouse and scroll events to the immediate-mode GUI and checks the values its
 * controls return and the draw commands it records. A test puts GUI calls into a probe component,
 * queues events and steps one frame, during which the probe's body runs once for each event.
 * Events have to be queued before the step that should see them. Locals captured by a body carry a
 * control's value from one pass to the next, and the draw commands are read after the step.
 */
#include "engine/gui/GUI.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/io/Device.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs whatever the test puts in `body` on every GUI event, counting the events by type.
class GuiProbe : public MonoBehaviour {
    ENGINE_COMPONENT(GuiProbe, MonoBehaviour)
public:
    // May be empty, as it is during set-up, and can be swapped between steps. Bodies often capture
    // a test's locals by reference, so the last step must run while those are alive.
    std::function<void()> body;
    std::vector<EventType> seen;

protected:
    void OnGUI() override {
        // Noted before the body runs, so the type is kept even if the body throws.
        seen.push_back(Event::current()->type);
        if (body) body();
    }
};

class GUITest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        probe = GameObject::Create("gui")->AddComponent<GuiProbe>();
        // Runs the probe's first frame and then drops what it recorded, so that a test sees only
        // the events of its own steps.
        Step();
        probe->seen.clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The profile is set through a static call, so it is put back here for the tests that
        // follow.
        SystemInfo::ResetForTests();
    }
    // Returns copies in the order of recording, so the result stays usable after another step. For
    // painting order use GUI::SortedDrawCommands().
    static std::vector<GuiDrawCommand> OfKind(GuiDrawCommand::Kind kind) {
        std::vector<GuiDrawCommand> out;
        for (const auto& c : GUI::DrawCommands())
            if (c.kind == kind) out.push_back(c);
        return out;
    }
    Ref<GuiProbe> probe;
};

TEST_F(GUITest, EachFedEventComesAfterALayoutAndTheFrameEndsWithRepaint) {
    GuiInput::PushKey(GuiKey::A, true, U'a');
    GuiInput::PushMouse(EventType::MouseDown, 5, 5);
    Step();
    // Two fed events give two pairs of Layout and event, and the closing Layout and Repaint make
    // six. All of it happens in one step, in the order of pushing.
    const std::vector<EventType> expected = {EventType::Layout, EventType::KeyDown, EventType::Layout,
                                             EventType::MouseDown, EventType::Layout, EventType::Repaint};
    EXPECT_EQ(probe->seen, expected);
    EXPECT_EQ(Event::current(), nullptr);  // nothing current outside the pass
}

TEST_F(GUITest, KeyStateFollowsThePushedEventsPerFrame) {
    GuiInput::PushKey(GuiKey::LeftControl, true);
    GuiInput::PushKey(GuiKey::BackQuote, true, U'`');
    Step();
    EXPECT_TRUE(GuiInput::GetKey(GuiKey::LeftControl));
    EXPECT_TRUE(GuiInput::GetKeyDown(GuiKey::BackQuote));
    Step();
    // No event was pushed for this frame; a key stays held until its release arrives.
    EXPECT_TRUE(GuiInput::GetKey(GuiKey::LeftControl));
    EXPECT_FALSE(GuiInput::GetKeyDown(GuiKey::BackQuote));  // only the frame it went down
    GuiInput::PushKey(GuiKey::LeftControl, false);
    Step();
    EXPECT_FALSE(GuiInput::GetKey(GuiKey::LeftControl));
    EXPECT_TRUE(GuiInput::GetKeyUp(GuiKey::LeftControl));
}

TEST_F(GUITest, ModifiersHeldWhenAKeyIsPushedAreOnItsEvent) {
    bool sawControl = false;
    probe->body = [&] {
        const Event* e = Event::current();
        // The body also runs for Layout, Repaint and the control key's own event, so both type and
        // key are checked before the modifiers are read.
        if (e->type == EventType::KeyDown && e->keyCode == GuiKey::C) sawControl = e->control && !e->alt;
    };
    // Must be pushed before C: an event carries the modifiers held at that point in the queue.
    GuiInput::PushKey(GuiKey::LeftControl, true);
    GuiInput::PushKey(GuiKey::C, true);
    Step();
    EXPECT_TRUE(sawControl);
}

TEST_F(GUITest, LabelsRecordTextWithColourAndDepthOnlyOnRepaint) {
    probe->body = [] {
        GUI::set_color(Color(1, 0, 0, 1));
        GUI::set_depth(3);
        GUI::Label(Rect(10, 20, 100, 20), GUIContent("hello"));
    };
    GuiInput::PushKey(GuiKey::A, true, U'a');  // extra events must not draw twice
    Step();
    // The body ran four times in this frame, for two Layouts, the key and the Repaint, yet one
    // text was recorded.
    const auto texts = OfKind(GuiDrawCommand::Kind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "hello");
    EXPECT_EQ(texts[0].rect, Rect(10, 20, 100, 20));
    // Green tells the tint from the default white, whose green is 1, as the second half of the
    // test shows.
    EXPECT_FLOAT_EQ(texts[0].color.g, 0.0f);
    EXPECT_EQ(texts[0].depth, 3);
    // -1 marks content drawn outside any window.
    EXPECT_EQ(texts[0].windowId, -1);
    // Colour and depth start afresh at every event.
    probe->body = [] { GUI::Label(Rect(0, 0, 10, 10), GUIContent("x")); };
    Step();
    EXPECT_FLOAT_EQ(GUI::DrawCommands().back().color.g, 1.0f);
    EXPECT_EQ(GUI::DrawCommands().back().depth, 0);
}

TEST_F(GUITest, ButtonClicksOnMouseUpInsideOnly) {
    int clicks = 0;
    probe->body = [&] {
        // Called on every pass of the frame, so a click has to return true on exactly one of them.
        if (GUI::Button(Rect(10, 10, 50, 20), GUIContent("ok"))) ++clicks;
    };
    struct Case {
        Vector2 down, up;
        int clicks;
    };
    // The button spans x from 10 to 60, so 200 is outside. Pressing and releasing inside clicks;
    // leaving before the release or entering after the press does not. The third case also shows
    // that the press of the second is not remembered.
    const Case cases[] = {{{20, 15}, {25, 15}, 1}, {{20, 15}, {200, 15}, 0}, {{200, 15}, {20, 15}, 0}};
    for (const Case& c : cases) {
        clicks = 0;
        GuiInput::PushMouse(EventType::MouseDown, c.down.x, c.down.y);
        GuiInput::PushMouse(EventType::MouseUp, c.up.x, c.up.y);
        Step();
        EXPECT_EQ(clicks, c.clicks) << c.down.x << "->" << c.up.x;
    }
    // Three frames were drawn, yet the text is listed once: the list covers the latest frame.
    EXPECT_EQ(GUI::DrawnTexts(), std::vector<std::string>{"ok"});
}

TEST_F(GUITest, ToggleFlipsOnClick) {
    bool on = false;
    // The value goes in and comes back on each of the frame's six passes, so it must flip on one
    // of them only.
    probe->body = [&] { on = GUI::Toggle(Rect(0, 0, 100, 20), on, GUIContent("flag")); };
    GuiInput::PushMouse(EventType::MouseDown, 5, 5);
    GuiInput::PushMouse(EventType::MouseUp, 5, 5);
    Step();
    EXPECT_TRUE(on);
}

TEST_F(GUITest, TextFieldTakesTypedTextOnceFocusedAndNamed) {
    std::string text = "ab";
    std::string area;
    probe->body = [&] {
        // Applies to the next control alone. The text area below stays unnamed, which the check
        // for an empty focused name relies on.
        GUI::SetNextControlName("name");
        text = GUI::TextField(Rect(0, 0, 100, 20), text, 4);
        area = GUI::TextArea(Rect(0, 30, 100, 60), area);
    };
    GuiInput::PushText("x");  // not focused yet
    Step();
    EXPECT_EQ(text, "ab");
    // Called between frames; the focus is in place when the text queued next is handled.
    GUI::FocusControl("name");
    GuiInput::PushText("cdé");  // the limit of 4 code points stops at "abcd"
    Step();
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(GUI::GetNameOfFocusedControl(), "name");
    GuiInput::PushKey(GuiKey::Backspace, true);
    Step();
    EXPECT_EQ(text, "abc");
    // Clicking the area moves the focus; Return makes a new line there.
    GuiInput::PushMouse(EventType::MouseDown, 5, 40);
    // The click at (5, 40) lies in the area, which covers y from 30 to 90. Events are handled in
    // order, so this text already goes there and not to the field.
    GuiInput::PushText("q");
    GuiInput::PushKey(GuiKey::Return, true);
    GuiInput::PushText("é");
    Step();
    EXPECT_EQ(area, "q\né");
    EXPECT_EQ(GUI::GetNameOfFocusedControl(), "");
    GuiInput::PushKey(GuiKey::Backspace, true);  // removes the whole two-byte character
    Step();
    EXPECT_EQ(area, "q\n");
}

TEST_F(GUITest, WindowContentIsPlacedInsideTheWindowAndFocusedWindowPaintsLast) {
    int calledWith = -1;
    probe->body = [&] {
        GUI::Label(Rect(0, 0, 10, 10), GUIContent("under"));
        GUI::Window(7, Rect(100, 50, 200, 100), [&](int id) {
            calledWith = id;
            GUI::Label(Rect(5, 25, 50, 20), GUIContent("inside"));
        }, GUIContent("Seven"));
        GUI::Window(8, Rect(0, 0, 50, 50), [](int) { GUI::Label(Rect(0, 0, 5, 5), GUIContent("eight")); },
                    GUIContent());
        // Called on each pass after both windows. It makes window 7 paint over window 8, although
        // 8 is declared later.
        GUI::FocusWindow(7);
    };
    Step();
    EXPECT_EQ(calledWith, 7);
    const auto texts = OfKind(GuiDrawCommand::Kind::Text);
    const auto inside = std::find_if(texts.begin(), texts.end(), [](auto& c) { return c.text == "inside"; });
    ASSERT_NE(inside, texts.end());
    // The label's own position plus the window's corner: 100 + 5 and 50 + 25.
    EXPECT_EQ(inside->rect, Rect(105, 75, 50, 20));
    EXPECT_EQ(inside->windowId, 7);
    EXPECT_EQ(inside->clip, Rect(100, 50, 200, 100));
    std::vector<std::string> order;
    for (const auto& c : GUI::SortedDrawCommands())
        if (c.kind == GuiDrawCommand::Kind::Text) order.push_back(c.text);
    // Content outside windows comes first, then the unfocused window, then the focused one with
    // its title before its content. Window 8 has no title and adds only its label.
    EXPECT_EQ(order, (std::vector<std::string>{"under", "eight", "Seven", "inside"}));
}

TEST_F(GUITest, DeeperContentPaintsFirstOutsideWindows) {
    probe->body = [] {
        GUI::set_depth(-1);
        GUI::Label(Rect(0, 0, 1, 1), GUIContent("front"));
        GUI::set_depth(5);
        GUI::Label(Rect(0, 0, 1, 1), GUIContent("back"));
    };
    Step();
    const auto sorted = GUI::SortedDrawCommands();
    ASSERT_EQ(sorted.size(), 2u);
    // Recorded second but sorted first, because depth 5 lies behind depth -1.
    EXPECT_EQ(sorted[0].text, "back");
}

TEST_F(GUITest, ScrollViewMovesAndClipsItsContentAndTheWheelScrolls) {
    Vector2 scroll(0, 0);
    probe->body = [&] {
        // The offset is handed back in on each pass; without storing the result the view would not
        // scroll.
        scroll = GUI::BeginScrollView(Rect(10, 10, 100, 50), scroll, Rect(0, 0, 100, 200));
        GUI::Label(Rect(0, 100, 50, 20), GUIContent("row"));
        GUI::EndScrollView();
        GUI::Label(Rect(0, 0, 5, 5), GUIContent("after"));
    };
    // Places the pointer over the view, which spans (10, 10) to (110, 60), so that the wheel acts
    // on it.
    GuiInput::PushMouse(EventType::MouseMove, 20, 20);
    GuiInput::PushScroll(3);
    Step();
    // One wheel unit scrolls 20, so 3 give 60.
    EXPECT_FLOAT_EQ(scroll.y, 60.0f);
    const auto texts = OfKind(GuiDrawCommand::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // 10 for the view's top, plus 100 in the content, minus 60 scrolled, gives y 50. The row
    // reaches to 70, past the view's end at 60: the rectangle is kept whole and the clip does the
    // cutting.
    EXPECT_EQ(texts[0].rect, Rect(10, 50, 50, 20));
    EXPECT_EQ(texts[0].clip, Rect(10, 10, 100, 50));
    EXPECT_EQ(texts[1].rect, Rect(0, 0, 5, 5));  // End restored the screen frame
    GuiInput::PushScroll(100);
    Step();
    // 100 units would ask for 2000 more; the limit is 200 - 50 = 150.
    EXPECT_FLOAT_EQ(scroll.y, 150.0f);  // clamped to content height - view height
}

TEST_F(GUITest, BoxesAndTexturesRecordFillsAndImages) {
    probe->body = [] {
        GUI::Box(Rect(0, 0, 40, 40), GUIContent("box"));
        // The texture parameter takes any engine object, so the probe's own GameObject serves as
        // the image.
        GUI::DrawTexture(Rect(1, 2, 3, 4), Ref<Object>(GameObject::Find("gui").get()));
    };
    Step();
    EXPECT_EQ(OfKind(GuiDrawCommand::Kind::Rect).size(), 1u);
    const auto images = OfKind(GuiDrawCommand::Kind::Texture);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].rect, Rect(1, 2, 3, 4));
    EXPECT_TRUE(images[0].texture.IsSet());
}

TEST_F(GUITest, AThrowingWindowFunctionLeavesTheGuiUsable) {
    probe->body = [] {
        GUI::Window(1, Rect(50, 50, 10, 10), [](int) {
            // The throw skips the end of both the group and the window, so the GUI itself has to
            // unwind them. The exception does not come out of Step().
            GUI::BeginGroup(Rect(1, 1, 5, 5));
            throw std::runtime_error("boom");
        }, GUIContent());
    };
    Step();
    probe->body = [] { GUI::Label(Rect(1, 1, 1, 1), GUIContent("ok")); };
    Step();
    ASSERT_FALSE(GUI::DrawCommands().empty());
    // If the offsets of the broken frame had stayed, 50 from the window and 1 from the group, this
    // label would be at (52, 52).
    EXPECT_EQ(GUI::DrawCommands().back().rect, Rect(1, 1, 1, 1));
    EXPECT_EQ(GUI::DrawCommands().back().windowId, -1);
}

}  // namespace
