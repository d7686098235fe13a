/*
 * Exercises the input diagnostics in a booted game: the recorder hotkeys, the on-screen overlay, a
 * component that moves along a smoothed axis and a tester that logs actions. Scripted keys and
 * joysticks go in, Step() lets the game's own components update, and the results are read from the
 * recorders, the drawn texts or the debug log. Most tests first call Join(), because a controller
 * comes into being through a button press. Where drawing is checked, two steps are run before the
 * texts are read.
 */
#include "game/input/InputDiagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/EngineFixture.h"
#include "../data/TestTempFolder.h"
#include "engine/gui/GUI.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "game/core/Boot.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"

using engine::KeyCode;
using engine::ScriptedInput;
using namespace game;

namespace {

// Debug lines last one frame: this counts the yellow ones after the frame's updates.
class YellowLineCounter : public engine::MonoBehaviour {
    ENGINE_COMPONENT(YellowLineCounter, engine::MonoBehaviour)
public:
    // Holds the count of the latest frame, not a running total, because LateUpdate() starts again
    // from zero.
    size_t count = 0;

protected:
    // Runs after the Update() calls of the frame, so lines added by another component in the same
    // frame are already in the list.
    void LateUpdate() override {
        count = 0;
        for (const engine::DebugLine& line : engine::Debug::Lines()) count += line.color == Color::yellow;
    }
};

class InputDiagnosticsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data directory is redirected before Boot(), so whatever the boot reads or writes
        // there stays in the temporary folder.
        engine::Application::SetDataDirectory(folder.path());
        input = &ScriptedInput::Install();
        // Joysticks are detected only in a play state, so without this hook Join() would create no
        // controller.
        InputHooks::Get().gameState = [] { return std::optional<PlayState>(PlayState::Playing); };
        game::Boot();
    }
    void TearDown() override {
        // The base class takes the game apart first, while the data directory still points at the
        // temporary folder.
        EngineTest::TearDown();
        engine::Application::SetDataDirectory("");
    }
    // The first step creates the controller from the press. The release gets a step of its own, so
    // no button is still held when the test goes on.
    void Join(int joystick) {
        input->ConnectJoystick(joystick, "Pad " + std::to_string(joystick));
        input->PressJoystickButton(joystick, 0);
        Step();
        input->ReleaseJoystickButton(joystick, 0);
        Step();
    }
    // There is no null check, so the index must belong to a controller that has joined.
    static InputRecorder& Recorder(int index) { return InputWrapper::GetControllerAt(index)->get_Recorder(); }
    // Matches a fragment anywhere in a drawn text, so callers need not know the full label.
    static bool Drawn(const std::string& fragment) {
        const std::vector<std::string> texts = GUI::DrawnTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
    }

    testsupport::TempFolder folder;
    ScriptedInput* input = nullptr;
};

}  // namespace

TEST_F(InputDiagnosticsTest, OnlyTheFirstHotkeyDownActsAndMissingControllersAreSkipped) {
    Join(1);
    ASSERT_EQ(InputWrapper::GetControllerCount(), 1);
    // Both keys go down in one frame. F1 is handled first and starts recording; F2, which would
    // start playback, is passed over.
    input->Tap(KeyCode::F1);
    input->Tap(KeyCode::F2);
    Step();
    EXPECT_TRUE(Recorder(0).IsRecording());
    // Hotkeys for an absent controller must do nothing, and above all must not fall back to
    // controller 0, which goes on recording.
    input->Tap(KeyCode::F3);  // controller 1 does not exist
    input->Tap(KeyCode::F4);
    Step();
    EXPECT_TRUE(Recorder(0).IsRecording());
    input->Tap(KeyCode::F5);  // every controller
    Step();
    EXPECT_TRUE(Recorder(0).IsIdle());
    // The recording that F5 just ended is what F2 now plays.
    input->Tap(KeyCode::F2);
    Step();
    EXPECT_TRUE(Recorder(0).IsPlaying());
    input->Tap(KeyCode::F1);  // playing: recording does not start
    Step();
    EXPECT_TRUE(Recorder(0).IsPlaying());
    // F6 ends the playback, and the recorder is idle again.
    input->Tap(KeyCode::F6);
    Step();
    EXPECT_TRUE(Recorder(0).IsIdle());
}

TEST_F(InputDiagnosticsTest, WithTheSwitchOffOnlyTheRecorderLabelsAreDrawn) {
    Join(1);
    Step();
    // The overlay is not made in advance: with the switch off and the recorder idle there is
    // nothing to draw.
    EXPECT_FALSE(InputWrapper::Instance()->get_Overlay().IsSet());
    input->Tap(KeyCode::F1);
    Step(2);
    ASSERT_TRUE(InputWrapper::Instance()->get_Overlay());
    EXPECT_TRUE(Drawn("controller 0 recording"));
    // The pad's name belongs to the full overlay, so its absence shows that the recorder label was
    // drawn on its own.
    EXPECT_FALSE(Drawn("Pad 1"));
    // F1 toggles: while controller 0 records, the same key ends the recording, and the overlay
    // loses its reason to exist.
    input->Tap(KeyCode::F1);
    Step(2);
    EXPECT_FALSE(InputWrapper::Instance()->get_Overlay());  // idle again and switched off
}

TEST_F(InputDiagnosticsTest, TheFullOverlayShowsAColumnPerController) {
    ConsoleVariable overlay(InputWrapper::kOverlaySwitchName);
    // Turning the switch on brings up the overlay even with no controller, and it then says so.
    overlay.SetInt(1);
    Step(2);
    EXPECT_TRUE(Drawn("no controllers"));
    Join(1);
    input->PressJoystickButton(1, 3);
    Step(2);
    EXPECT_TRUE(Drawn("Pad 1 (id 1"));
    // The button is listed under its generic name, without the joystick's number.
    EXPECT_TRUE(Drawn("JoystickButton3"));
    const auto& commands = GUI::DrawCommands();
    // The draw command itself is needed for its colour and position. Comparing with 0 demands that
    // the text begins with the name, which picks the heading.
    const auto heading = std::find_if(commands.begin(), commands.end(),
                                      [](const GuiDrawCommand& c) { return c.text.find("Pad 1 (id 1") == 0; });
    ASSERT_NE(heading, commands.end());
    EXPECT_EQ(heading->color, Color::yellow);  // the active controller
    EXPECT_FLOAT_EQ(heading->rect.y, 45.0f);
}

TEST_F(InputDiagnosticsTest, TheAxisMoverEasesAlongItsForwardAxis) {
    input->ConnectJoystick(1, "Pad 1");
    const Ref<AxisMover> mover = GameObject::Create("Mover")->AddComponent<AxisMover>();
    const Ref<YellowLineCounter> lines = mover->gameObject()->AddComponent<YellowLineCounter>();
    struct Case {
        float reading;
        bool moves;
    };
    for (const Case& c : std::vector<Case>{{0.01f, false}, {-0.01f, false}, {1.0f, true}}) {
        SCOPED_TRACE(c.reading);
        // One mover serves all cases, so position, smoothed motion and log are cleared each time;
        // otherwise an earlier case could carry over into the next.
        mover->transform()->set_position(Vector3::zero);
        mover->ResetMotion();
        engine::Debug::ClearEntries();
        input->SetJoystickAxis(1, 0, c.reading);  // "Horizontal" reads every joystick's axis 0
        Step(2);
        EXPECT_EQ(mover->transform()->position().z > 0.0f, c.moves);
        // Readings of 0.01 in either direction are treated as rest and stored as exactly 0, while
        // a full reading is stored unchanged.
        EXPECT_EQ(mover->input, c.moves ? c.reading : 0.0f);
        EXPECT_EQ(lines->count, 8u);  // the velocity marker, moving or not
    }
}

TEST_F(InputDiagnosticsTest, TheInputTesterRunsItsOwnManagerAndLogsActions) {
    input->ConnectJoystick(1, "Pad 1");
    const Ref<InputTester> tester = GameObject::Create("Tester")->AddComponent<InputTester>();
    ASSERT_NE(tester->get_Manager(), nullptr);
    // The tester's manager is separate from the game's, so bindings and controllers added to it do
    // not reach the game.
    EXPECT_NE(tester->get_Manager(), InputWrapper::get_InputManager());
    input->PressJoystickButton(1, 0);
    Step(2);
    ASSERT_EQ(tester->get_Manager()->Count(), 1);
    // The binding is added after the controller joined and still takes effect. Button 7 is used
    // because button 0, which made the controller, has not been released and could give no new
    // down edge.
    tester->get_Manager()->get_Device().AddButtonBinding(0, 1, static_cast<int>(KeyCode::JoystickButton7), 1.0f);
    input->PressJoystickButton(1, 7);
    Step();
    EXPECT_TRUE(engine::Debug::Contains("input tester: Jump down"));
    input->ReleaseJoystickButton(1, 7);
    Step();
    EXPECT_TRUE(engine::Debug::Contains("input tester: Jump up"));
}
