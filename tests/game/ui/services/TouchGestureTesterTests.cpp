/*
 * Plays the gesture tester's touch sequences and compares what reaches the touch controls with the
 * expected order, times and points. Two recorders write to one shared call list: a component under
 * the controls that takes the press and release messages, and a controls state that takes the
 * screen touches and layout hooks. A test starts a sequence as a coroutine or by clicking its
 * painted button, then steps frames until the tester is no longer busy. Sequences run on game
 * time, so the frame length given to Step decides how finely a swipe is sampled.
 */
#include "game/ui/services/TouchGestureTester.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/input/touch/TouchControlState.h"
#include "game/input/touch/TouchControlsController.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// One recorded call, stamped with the game time in seconds. The button is -1 for touches and
// hooks, and the point carries a position just for the screen touches.
struct Call {
    std::string what;  // "press", "release", "began", "moved", "ended", "hookA", "hookB"
    float time = 0.0f;
    int button = -1;
    Vector2 point;
};

// Both recorders share this list, which keeps the order between button messages and touches. It
// outlives a test, so the fixture empties it.
std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

// Stands in for the touch buttons: answers their press and release messages.
class ButtonProbe : public MonoBehaviour {
    ENGINE_COMPONENT(ButtonProbe, MonoBehaviour)
public:
    // Registers the two methods under their names, so that a message sent by name can find them.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Method("PressById", &ButtonProbe::PressById);
        r.Method("ReleaseById", &ButtonProbe::ReleaseById);
    }
    void PressById(int id) { Calls().push_back({"press", Time::time(), id, {}}); }
    void ReleaseById(int id) { Calls().push_back({"release", Time::time(), id, {}}); }
};

// The touch controls' current state, writing down what reaches it.
class RecordingTouchState : public TouchControlState {
public:
    using TouchControlState::TouchControlState;
    const char* Name() const override { return "RecordingTouchState"; }
    void Enter() override {}
    void OnGuidedTouchStart() override { Calls().push_back({"hookA", Time::time(), -1, {}}); }
    void OnGuidedTouchHold() override { Calls().push_back({"hookB", Time::time(), -1, {}}); }
    void OnScreenTouchBegan(Vector2 p) override { Calls().push_back({"began", Time::time(), -1, p}); }
    void OnScreenTouchMoved(Vector2 p) override { Calls().push_back({"moved", Time::time(), -1, p}); }
    void OnScreenTouchEnded(Vector2 p) override { Calls().push_back({"ended", Time::time(), -1, p}); }
};

class TouchGestureTesterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        // The swipe and tap points are fractions of the screen, so a fixed size lets the tests
        // state them as plain numbers.
        Screen::SetResolution(2048, 1536, false);
        const Ref<GameObject> controls = GameObject::Create("TouchControls");
        const Ref<TouchControlsController> controller = controls->AddComponent<TouchControlsController>();
        const Ref<GameObject> button = GameObject::Create("Button");
        button->transform()->SetParent(controls->transform(), false);
        button->AddComponent<ButtonProbe>();
        tester = GameObject::Create("Tester")->AddComponent<TouchGestureTester>();
        Step();
        controller->ChangeState(std::make_unique<RecordingTouchState>(*controller.get()));
        // Drops anything logged during set-up, so that the first entry a test sees belongs to its
        // sequence.
        Calls().clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SystemInfo::ResetForTests();
    }
    // Picks the button boxes out of the last painted frame; other draw commands do not count.
    static std::vector<Rect> PaintedButtons() {
        std::vector<Rect> rects;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Rect && c.style == "button") rects.push_back(c.rect);
        return rects;
    }
    // Runs until the sequence is over (or a limit), at `dt` a frame.
    void RunOut(float dt, int limit = 1000) {
        // The limit keeps a sequence that never finishes from hanging the run, so callers check
        // Busy afterwards. The default allows 1000 * 0.02 = 20 s, about twice the longest timeline
        // below.
        for (int i = 0; i < limit && tester->Busy; ++i) Step(1, dt);
    }
    static std::vector<Call> Of(const std::string& what) {
        std::vector<Call> out;
        for (const Call& c : Calls())
            if (c.what == what) out.push_back(c);
        return out;
    }

    Ref<TouchGestureTester> tester;
};

TEST_F(TouchGestureTesterTest, FourButtonsArePaintedWhileIdleAndAClickStartsItsSequence) {
    Step();
    std::vector<Rect> buttons = PaintedButtons();
    ASSERT_EQ(buttons.size(), 4u);
    // Buttons are 250 wide with a gap of 10, so each starts 260 after the one before. The last
    // spans 790 to 1040 and takes the click at x = 900; x = 100 lies where the first one was
    // painted.
    const float xs[] = {10, 270, 530, 790};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i].x, xs[i]);
        EXPECT_EQ(buttons[i].y, 10.0f);
        EXPECT_EQ(buttons[i].width, 250.0f);
        EXPECT_EQ(buttons[i].height, 100.0f);
    }
    // The fourth button: the slow swipe.
    GuiInput::PushMouse(engine::EventType::MouseDown, 900, 60);
    // Down and up are queued together, so a single frame sees the whole click.
    GuiInput::PushMouse(engine::EventType::MouseUp, 900, 60);
    Step();
    EXPECT_TRUE(tester->Busy);
    EXPECT_TRUE(PaintedButtons().empty()) << "nothing to click while a sequence runs";
    GuiInput::PushMouse(engine::EventType::MouseDown, 100, 60);
    GuiInput::PushMouse(engine::EventType::MouseUp, 100, 60);
    Step();
    ASSERT_EQ(Of("press").size(), 1u) << "only the slow swipe has started (its held button)";
    RunOut(0.02f);
    EXPECT_FALSE(tester->Busy);
    Step();
    EXPECT_EQ(PaintedButtons().size(), 4u);
}

TEST_F(TouchGestureTesterTest, EachSequenceRunsItsTimelineOnGameTime) {
    struct Case {
        const char* name;
        Coroutine (TouchGestureTester::*run)();
        // The calls in order with their time after the first one (seconds).
        std::vector<std::pair<std::string, float>> timeline;
    };
    // Traced for the slow swipe: button 9 goes down at 0, button 12 is tapped from 1.0 to 1.1, and
    // after a second the swipe runs 3 s, from 2.1 to 5.1. Its half falls at 2.1 + 1.5 = 3.6, where
    // button 9 is let go. After 3 s of rest button 9 is held once more, from 8.1 to 10.1.
    const std::vector<Case> cases = {
        {"hold, tap, swipe", &TouchGestureTester::RunHoldTapSwipe,
         {{"press9", 0.0f}, {"press12", 1.0f}, {"release12", 1.1f}, {"began", 2.1f}, {"ended", 3.1f}, {"release9", 5.1f}}},
        {"tap, swipe, press", &TouchGestureTester::RunTapSwipePress,
         {{"press9", 0.0f}, {"release9", 1.0f}, {"press12", 1.0f}, {"release12", 1.1f}, {"began", 2.1f}, {"ended", 3.1f},
          {"press9", 3.4f}, {"release9", 5.4f}}},
        {"hold, tap, slow swipe", &TouchGestureTester::RunHoldTapSlowSwipe,
         {{"press9", 0.0f}, {"press12", 1.0f}, {"release12", 1.1f}, {"began", 2.1f}, {"release9", 3.6f}, {"ended", 5.1f},
          {"press9", 8.1f}, {"release9", 10.1f}}},
    };
    const float dt = 0.02f;
    for (const Case& c : cases) {
        Calls().clear();
        tester->StartCoroutine((tester.get()->*c.run)());
        RunOut(dt);
        std::vector<std::pair<std::string, float>> seen;
        for (const Call& call : Calls()) {
            // The number of moves depends on the frame length, so they have no place in a fixed
            // timeline.
            if (call.what == "moved") continue;
            // Joins name and button, as in "press" and 9 giving "press9"; touches have button -1
            // and keep the bare name.
            seen.emplace_back(call.button >= 0 ? call.what + std::to_string(call.button) : call.what, call.time);
        }
        ASSERT_EQ(seen.size(), c.timeline.size()) << c.name;
        // The tolerance grows from 0.02 s for the first call to 0.16 s for the eighth, more than
        // the 0.1 s a tap lasts. Comparing the names in order is what catches two close calls that
        // swapped places.
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, c.timeline[i].first) << c.name << " #" << i;
            // Each wait ends on a frame boundary: a frame late at most per wait so far.
            EXPECT_NEAR(seen[i].second - seen[0].second, c.timeline[i].second, dt * static_cast<float>(i + 1))
                << c.name << " " << seen[i].first;
        }
        EXPECT_FALSE(tester->Busy) << c.name;
    }
}

TEST_F(TouchGestureTesterTest, TheSlowSwipeLetsGoOfTheHeldButtonOnceAtItsHalf) {
    tester->StartCoroutine(tester->RunHoldTapSlowSwipe());
    RunOut(0.02f);
    const Vector2 start = TouchGestureTester::SwipeStart(), end = TouchGestureTester::SwipeEnd();
    // With the fixture's screen this is (1505.28 + 3010.56) / 2 = 2257.92.
    const float half = (start.y + end.y) * 0.5f;
    int releasesDuringSwipe = 0;
    bool swiping = false;
    // Points into the call list. That holds because no frame runs, and so nothing is appended,
    // during the walk.
    const Call* lastMove = nullptr;
    for (size_t i = 0; i < Calls().size(); ++i) {
        const Call& c = Calls()[i];
        if (c.what == "began") swiping = true;
        if (c.what == "ended") swiping = false;
        if (c.what == "moved") lastMove = &c;
        // Leaves just the releases of button 9 between "began" and "ended". The release that
        // closes the sequence comes after the swipe and is skipped here.
        if (!swiping || c.what != "release" || c.button != 9) continue;
        ++releasesDuringSwipe;
        ASSERT_NE(lastMove, nullptr);
        EXPECT_LE(lastMove->point.y, half + 1e-2f) << "no move past the half before the release";
        // Guards the look at the following entry, since a release at the very end would have none.
        ASSERT_LT(i + 1, Calls().size());
        EXPECT_EQ(Calls()[i + 1].what, "moved");
        EXPECT_GT(Calls()[i + 1].point.y, half) << "the release comes with the first step past the half";
    }
    EXPECT_EQ(releasesDuringSwipe, 1);
}

TEST_F(TouchGestureTesterTest, AFrameLongerThanTheSwipeEndsItAfterOneMoveAtTheStart) {
    // Both start coordinates are 0.98 of the screen: 0.98 * 2048 = 2007.04 and 0.98 * 1536 =
    // 1505.28. The end keeps x and doubles y, which lies beyond the screen's height.
    EXPECT_NEAR(TouchGestureTester::SwipeStart().x, 2007.04f, 1e-2f);
    EXPECT_NEAR(TouchGestureTester::SwipeStart().y, 1505.28f, 1e-2f);
    EXPECT_NEAR(TouchGestureTester::SwipeEnd().x, 2007.04f, 1e-2f);
    EXPECT_NEAR(TouchGestureTester::SwipeEnd().y, 3010.56f, 1e-2f);
    // Frames of 2 s, longer than the 1 s swipe (the engine caps a frame at a third by default).
    const float savedCap = Time::maximumDeltaTime();
    // Under the default cap a 2 s frame would be cut short, and the swipe would be sampled several
    // times instead of once.
    Time::set_maximumDeltaTime(5.0f);
    tester->StartCoroutine(tester->RunHoldTapSwipeAway());
    RunOut(2.0f, 20);
    // Put back before the first ASSERT, because a failing one leaves the test at once and the
    // raised cap would carry over to later tests.
    Time::set_maximumDeltaTime(savedCap);
    ASSERT_FALSE(tester->Busy);
    const std::vector<Call> moves = Of("moved"), began = Of("began"), ended = Of("ended");
    // The swipe's first frame moves at time 0; the next is already 2 s in, past the 1 s length, so
    // it ends without a second move.
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(began[0].point.x, 2007.04f, 1e-2f);
    EXPECT_NEAR(began[0].point.y, 1505.28f, 1e-2f);
    EXPECT_EQ(moves[0].point, began[0].point);
    EXPECT_EQ(ended[0].point, Vector2(0.0f, 0.5f)) << "the away swipe ends off to the side";
}

TEST_F(TouchGestureTesterTest, TheTapRunsTheLayoutHooksAroundATouchAtTheTapPoint) {
    tester->StartCoroutine(tester->RunTap());
    RunOut(1.0f / 60.0f, 10);
    std::vector<std::string> order;
    for (const Call& c : Calls()) order.push_back(c.what);
    // No "moved" appears: a tap begins and ends at one point, here (0.95 * 2048, 0.5 * 1536) =
    // (1945.6, 768).
    EXPECT_EQ(order, (std::vector<std::string>{"hookA", "began", "hookB", "ended"}));
    EXPECT_EQ(Of("began").at(0).point, Vector2(0.95f * 2048.0f, 0.5f * 1536.0f));
    EXPECT_EQ(Of("ended").at(0).point, Of("began").at(0).point);
}

}  // namespace
