/*
 * Scripts a fake input device and checks what the engine's input queries report for keys, axes,
 * buttons, joysticks, mouse, touches and sensors. Calls on the script queue changes that the next
 * step samples, after which the queries answer for that one frame, so a test changes the script,
 * steps and then asks. Edge states such as key down and per-frame values such as mouse movement
 * are gone after one further step. The axis and button tests depend on a settings table that can
 * be replaced from JSON text or from a file.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Files.h"
#include "engine/object/Exception.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

namespace {

using namespace engine;

class InputTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The base set-up comes first, so that the script is installed into the engine it has
        // prepared.
        script = &ScriptedInput::Install();
    }
    // Not owned: it points at the object Install() returned and is set anew for each test.
    ScriptedInput* script = nullptr;
};

struct Edges {
    // A press frame reads held and down, later frames held alone, and the release frame up alone.
    bool held, down, up;
};

Edges KeyEdges(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, KeyDownAndUpLastExactlyOneFrame) {
    Step();
    script->Press(KeyCode::Space);
    Step();
    Edges e = KeyEdges(KeyCode::Space);
    EXPECT_TRUE(e.held && e.down && !e.up);
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // Two more frames without a new press: the down edge has passed while the key stays held.
    Step(2);
    e = KeyEdges(KeyCode::Space);
    EXPECT_TRUE(e.held && !e.down && !e.up);
    EXPECT_FALSE(Input::anyKeyDown());
    script->Release(KeyCode::Space);
    Step();
    e = KeyEdges(KeyCode::Space);
    EXPECT_TRUE(!e.held && !e.down && e.up);
    Step();
    e = KeyEdges(KeyCode::Space);
    EXPECT_TRUE(!e.held && !e.down && !e.up);
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TapHoldsForOneFrameAndScheduleRunsOnItsFrame) {
    // The callback is tied to frame 3 and runs as part of that step, so its tap is already visible
    // to the queries of frame 3.
    script->At(3, [](ScriptedInput& s) { s.Tap(KeyCode::A); });
    std::vector<int> downFrames, upFrames;
    for (int i = 0; i < 6; ++i) {
        Step();
        if (Input::GetKeyDown(KeyCode::A)) downFrames.push_back(Time::frameCount());
        if (Input::GetKeyUp(KeyCode::A)) upFrames.push_back(Time::frameCount());
    }
    // Comparing whole lists also proves that each edge appeared once in the six frames, with the
    // release one frame after the press.
    EXPECT_EQ(downFrames, std::vector<int>{3});
    EXPECT_EQ(upFrames, std::vector<int>{4});
}

// Reads the jump key from both the fixed step and the frame step, as a character motor does.
class JumpReader : public MonoBehaviour {
    ENGINE_COMPONENT(JumpReader, MonoBehaviour)
public:
    std::vector<int> fixedDown, updateDown;
    // Runs in the fixed step, where the key must show the same edge and frame number as in Update.
    void FixedUpdate() override {
        if (Input::GetKeyDown(KeyCode::Space)) fixedDown.push_back(Time::frameCount());
    }
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Space)) updateDown.push_back(Time::frameCount());
    }
};

TEST_F(InputTest, FixedUpdateAndUpdateSeeAKeyOnTheFrameItWentDown) {
    // Equal to the frame time passed to Step below, so that each frame has one fixed step and the
    // key is listed once.
    Time::set_fixedDeltaTime(0.02f);
    auto reader = GameObject::Create("motor")->AddComponent<JumpReader>();
    script->At(3, [](ScriptedInput& s) { s.Tap(KeyCode::Space); });
    for (int i = 0; i < 5; ++i) Step(1, 0.02f);  // one fixed step per frame
    EXPECT_EQ(reader->fixedDown, std::vector<int>{3});
    EXPECT_EQ(reader->updateDown, std::vector<int>{3});
}

TEST_F(InputTest, KeysByName) {
    script->Press(KeyCode::LeftShift);
    script->Press(KeyCode::Keypad5);
    // Joysticks are numbered from 1 and their buttons from 0.
    script->ConnectJoystick(2, "Pad");
    script->PressJoystickButton(2, 3);
    Step();
    EXPECT_TRUE(Input::GetKey("left shift"));
    EXPECT_TRUE(Input::GetKeyDown("[5]"));
    EXPECT_TRUE(Input::GetKey("joystick 2 button 3"));
    EXPECT_TRUE(Input::GetKey("joystick button 3"));  // any joystick
    EXPECT_FALSE(Input::GetKey("joystick 1 button 3"));
    EXPECT_TRUE(Input::GetKey(KeyCode(375 - 2)));     // 350 + 20 * (2 - 1) + 3
    // A known key that is up gives false; an unknown name throws instead, so a misspelt key does
    // not pass for an unpressed one.
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_THROW(Input::GetKey("no such key"), ArgumentException);
}

// Uses no fixture, because the name functions work without a running player.
TEST(KeyCodeNames, MembersAndInputNamesRoundTrip) {
    struct Case {
        KeyCode key;
        // The enumerator's own name; the field below it is the text that Input::GetKey accepts.
        const char* member;
        const char* input;
    };
    // The numbered joystick key follows from 350 + 20 * (4 - 1) + 19 = 429, the last button of the
    // fourth joystick.
    const Case cases[] = {
        {KeyCode::Space, "Space", "space"},
        {KeyCode::Alpha7, "Alpha7", "7"},
        {KeyCode::RightArrow, "RightArrow", "right"},
        {KeyCode::LeftCommand, "LeftCommand", "left cmd"},
        {KeyCode::Mouse2, "Mouse2", "mouse 2"},
        {KeyCode::JoystickButton19, "JoystickButton19", "joystick button 19"},
        {KeyCode(429), "Joystick4Button19", "joystick 4 button 19"},
        {KeyCode::F12, "F12", "f12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyCodeName(c.key), c.member);
        EXPECT_EQ(KeyInputName(c.key), c.input);
        EXPECT_EQ(ParseKeyCodeName(c.member), c.key);
        KeyCode parsed;
        ASSERT_TRUE(TryParseKeyInputName(c.input, parsed)) << c.input;
        EXPECT_EQ(parsed, c.key);
    }
    EXPECT_EQ(ParseKeyCodeName("joystick1button0"), KeyCode::Joystick1Button0);  // case ignored
    // An alias works in one direction only: it parses to LeftCommand, but that key's name is given
    // as "LeftCommand".
    EXPECT_EQ(ParseKeyCodeName("LeftApple"), KeyCode::LeftCommand);
    // An unknown member name yields None and does not throw, unlike an unknown name passed to
    // Input::GetKey.
    EXPECT_EQ(ParseKeyCodeName("Nope"), KeyCode::None);
}

TEST_F(InputTest, KeyAxisFollowsSensitivityGravityAndSnap) {
    // Horizontal: sensitivity 3, gravity 3, snap; at 0.1 s per frame the value moves 0.3 a frame.
    script->Press(KeyCode::D);
    Step(1, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    // The raw value ignores sensitivity and is at its full size on the first frame.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Six frames at 0.3 would add up to 1.8; the value stops at 1.
    Step(5, 0.1f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    script->Release(KeyCode::D);
    // Gravity draws the value back to zero by 3 * 0.1 after the release: 1 - 0.3 = 0.7.
    Step(1, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Snap: pressing the opposite direction jumps through zero first.
    script->Press(KeyCode::LeftArrow);
    // The value stands at 0.7. Without snap it would only fall to 0.4; with it the value restarts
    // at zero and moves to -0.3.
    Step(1, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    EXPECT_THROW(Input::GetAxis("Nope"), ArgumentException);
}

TEST_F(InputTest, JoystickAxesUseDeadZoneInvertAndStrongestEntry) {
    script->ConnectJoystick(1, "Pad A");
    script->ConnectJoystick(2, "Pad B");
    script->SetJoystickAxis(1, 0, 0.1f);   // inside the default dead zone 0.19
    script->SetJoystickAxis(2, 1, 0.5f);   // Vertical is inverted
    script->SetJoystickAxis(2, 3, -0.25f);
    // A single frame is enough, because stick values are not built up over time as key axes are.
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // 0.5 turns into exactly -0.5: the dead zone drops small values but does not rescale larger
    // ones. The value comes from the second pad, so the default axes listen to all of them.
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("joystick 2 axis 3"), -0.25f);
    EXPECT_EQ(Input::GetAxis("joystick 1 axis 3"), 0.0f);
    // Without a joystick number the strongest pad counts: 0.1 from the first against 0 from the
    // second.
    EXPECT_FLOAT_EQ(Input::GetAxis("joystick axis 0"), 0.1f);  // no dead zone on the raw axes
}

TEST_F(InputTest, ThePadsDPadDrivesTheDefaultAxes) {
    // Buttons 11 up, 12 down, 13 left, 14 right: what canvas navigation reads without settings.
    script->ConnectJoystick(1, "Pad");
    struct Case {
        int button;
        float horizontal, vertical;
    };
    for (const Case c : {Case{11, 0, 1}, Case{12, 0, -1}, Case{13, -1, 0}, Case{14, 1, 0}}) {
        script->PressJoystickButton(1, c.button);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal) << "button " << c.button;
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << "button " << c.button;
        // A smoothed key axis with sensitivity 3 would reach only 3 / 60 = 0.05 in this frame.
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << "a d-pad press is a full step at once";
        // Released and stepped before the next case, so that each direction starts from a centred
        // axis.
        script->ReleaseJoystickButton(1, c.button);
        Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    }
}

TEST_F(InputTest, ButtonsFromTheSettingsTable) {
    script->ConnectJoystick(1, "Pad");
    // One physical button may serve several named ones: button 0 answers for both Fire1 and
    // Submit, but not for Jump.
    script->PressJoystickButton(1, 0);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_FALSE(Input::GetButton("Jump"));
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    script->ReleaseJoystickButton(1, 0);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_THROW(Input::GetButton("Nope"), ArgumentException);
}

TEST_F(InputTest, SettingsReplacedFromJsonAndBadTextRefused) {
    std::string error;
    // A load replaces the table rather than adding to it, which is why Horizontal throws
    // afterwards.
    ASSERT_TRUE(Input::settings().LoadText(
        R"({"axes":[{"name":"Walk","positiveButton":"w","sensitivity":1000,"gravity":1000,"type":"key"}]})", &error))
        << error;
    script->Press(KeyCode::W);
    Step();
    // Sensitivity 1000 over 1/60 s would give more than 16, held at 1, so the axis is full after
    // one frame.
    EXPECT_EQ(Input::GetAxis("Walk"), 1.0f);
    EXPECT_THROW(Input::GetAxis("Horizontal"), ArgumentException);
    EXPECT_FALSE(Input::settings().LoadText(R"({"axes":[{"name":"X","type":"laser"}]})", &error));
    // The message quotes the rejected type, so whoever edits the settings can find the entry.
    EXPECT_NE(error.find("laser"), std::string::npos);
    EXPECT_FALSE(Input::settings().LoadText("{ not json", &error));
    // W is still held and no step has run since, so the value could change only if a refused load
    // had touched the table.
    EXPECT_EQ(Input::GetAxis("Walk"), 1.0f);  // unchanged after a refused load
}

TEST_F(InputTest, JoystickNamesOnConnectAndDisconnect) {
    Step();
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    script->ConnectJoystick(1, "Pad A");
    script->ConnectJoystick(2, "Pad B");
    Step();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad A", "Pad B"}));
    // Held when the pad goes away, so that the disconnect itself has to produce the release.
    script->PressJoystickButton(1, 4);
    Step();
    script->DisconnectJoystick(1);
    Step();
    // The slot stays, with an empty name; its buttons read released.
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"", "Pad B"}));
    // 354 is 350 + 20 * (1 - 1) + 4, button 4 of the first joystick.
    EXPECT_FALSE(Input::GetKey(KeyCode(354)));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode(354)));
}

TEST_F(InputTest, MouseButtonsPositionAxesAndText) {
    script->MoveMouse({100, 50});
    // Settles the starting position in a frame of its own; otherwise the jump to (100, 50) would
    // be part of the movement measured next.
    Step();
    script->MoveMouseBy({10, -20});
    script->Press(KeyCode::Mouse1);
    script->Scroll({0, 2});
    script->TypeText("hi");
    Step();
    // 100 + 10 and 50 - 20.
    EXPECT_EQ(Input::mousePosition(), Vector3(110, 30, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);   // 10 px x 0.1
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    // The wheel axis is scaled by 0.1 as well, while mouseScrollDelta below gives the unscaled 2.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_EQ(Input::inputString(), "hi");
    Step();
    // Movement and typed text belong to one frame and are empty again without new input.
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    script->BeginTouch(7, {10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // The argument is an index into the current touches; the finger's own number, 7 here, is a
    // separate field.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));  // simulated from the first touch
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 10, 0));
    Step();
    // The finger is still down but did not move in this frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    script->MoveTouch(7, {15, 12});
    script->BeginTouch(8, {50, 50});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Movement since the previous frame: 15 - 10 and 12 - 10.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 2));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    script->EndTouch(7);
    script->CancelTouch(8);
    Step();
    // A finished touch is still listed for the frame that reports its end, so the count drops one
    // step later.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    // The simulated mouse button follows the first finger, up as well as down.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), ArgumentException);
}

TEST_F(InputTest, TouchBeganAndEndedInOneFrameIsSeenInBoth) {
    script->BeginTouch(1, {5, 5});
    script->EndTouch(1);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    // The end is held back by one frame, so code that looks once per frame does not miss a quick
    // touch.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirst) {
    Input::set_multiTouchEnabled(false);
    script->BeginTouch(1, {5, 5});
    script->BeginTouch(2, {6, 6});
    Step();
    // The second finger is left out while the first is still reported.
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::multiTouchEnabled());
}

// The phase of the one touch there is ("none" without one, "several" with more).
std::string OnlyTouch() {
    if (Input::touchCount() != 1) return Input::touchCount() == 0 ? "none" : "several";
    // Indexed by the value of the phase, so the order here has to follow TouchPhase.
    static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    return names[int(Input::GetTouch(0).phase)];
}

TEST_F(InputTest, MouseStandsInForAFingerOnlyWhenAskedAndWithoutRealFingers) {
    script->MoveMouse({40, 30});
    script->Press(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(OnlyTouch(), "none") << "off by default";

    // Lets go of the button before the feature is turned on, so that the press after it is a fresh
    // one and its touch starts with "began".
    script->Release(KeyCode::Mouse0);
    Step();
    Input::set_touchesFromMouse(true);
    script->Press(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(OnlyTouch(), "began");
    // The touch made from the mouse carries finger number 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, 30));
    script->MoveMouse({60, 30});
    Step();
    EXPECT_EQ(OnlyTouch(), "moved");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));
    script->Release(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(OnlyTouch(), "ended");
    Step();
    EXPECT_EQ(OnlyTouch(), "none");

    // A click between two samples is a touch that begins and then ends.
    script->Tap(KeyCode::Mouse0);
    Step();
    // Press and release fell into the same sample, and they are spread over two frames just as for
    // a real finger.
    EXPECT_EQ(OnlyTouch(), "began");
    Step();
    EXPECT_EQ(OnlyTouch(), "ended");

    // The device's own fingers win over the mouse.
    script->Press(KeyCode::Mouse0);
    script->BeginTouch(3, {5, 5});
    Step();
    EXPECT_EQ(OnlyTouch(), "began");
    // Number 3 shows that the one touch is the finger's. The mouse button pressed in the same
    // frame adds none.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

// Builds its own player in an inner block, because the check has to run after that player is gone.
TEST(InputTouchesFromMouse, ResetWithThePlayer) {
    {
        Player player;
        // A static setting, so without the reset it would carry over into the next player.
        Input::set_touchesFromMouse(true);
    }
    EXPECT_FALSE(Input::touchesFromMouse());
}

TEST_F(InputTest, SensorsPassThrough) {
    script->SetAcceleration({0, -1, 0});
    script->SetDeviceOrientation(DeviceOrientation::LandscapeLeft);
    Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    EXPECT_EQ(Input::deviceOrientation(), DeviceOrientation::LandscapeLeft);
}

}  // namespace

namespace {

TEST(InputSettingsFile, SurvivesPlayerResets) {
    const std::string path = testsupport::TestFolder() + "/InputManager.json";
    // The file holds a bare array, where the text loaded in the earlier test wraps it in an object
    // with "axes"; both forms are accepted.
    engine::File::WriteAllText(path, R"([{"name":"Dash","positiveButton":"x","sensitivity":1000,"gravity":1000}])");
    {
        engine::Player player;
        std::string error;
        ASSERT_TRUE(engine::Input::UseSettingsFile(path, &error)) << error;
        // A missing file is refused and the earlier one stays in force: the second player below
        // still knows Dash.
        EXPECT_FALSE(engine::Input::UseSettingsFile(path + ".missing", &error));
    }
    engine::Player player;  // the reset reads the file again
    // Installed after the player is created, in the same order as in the fixture.
    engine::ScriptedInput::Install().Press(engine::KeyCode::X);
    player.Step(1.0f / 60);
    // The second player never names the file, so the axis can exist only if the chosen path
    // outlived the first player.
    EXPECT_EQ(engine::Input::GetAxis("Dash"), 1.0f);
    engine::Input::UseSettingsFile("");
    // Horizontal is not in the file's table, so finding it shows that this table is no longer in
    // use.
    EXPECT_NO_THROW(engine::Input::GetAxis("Horizontal"));
}

}  // namespace
