// The carried light's aim: the sector geometry, the stick's wind-up and flick, the mouse button
// with the vertical axis, and the on-screen aim control's target, each read through the
// humanoid's light parameters as its light states read them.
#include "game/fx/CarriedLightAim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../characters/girl/HumanoidTestSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/fx/LightColorTransition.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchInputController.h"

using namespace humanoidtest;
using H = game::HumanoidAnimController;
using L = game::LightColorTransition;

namespace {

// Puts the light's four Bool parameters and its Float elevation at the front of an animator
// description. Each entry ends in a comma, so the array must already hold at least one parameter
// for the result to stay valid JSON.
std::string WithLightParameters(std::string json) {
    std::string extra;
    for (const char* b : {H::kLightHoldParameter.name, H::kLightHoldUpParameter.name, H::kLightThrowRequestParameter.name,
                          L::kStickNeutralParameter.name})
        extra += std::string(R"({"name": ")") + b + R"(", "type": "Bool"}, )";
    // The elevation is a Float, so the tests read it through GetFloat; Param works for the Bools
    // alone.
    extra += std::string(R"({"name": ")") + L::kAimElevationParameter.name + R"(", "type": "Float"}, )";
    // The marker is 15 characters long, so the text lands just behind the bracket. Its spacing has
    // to match the JSON exactly: a failed find returns npos, and npos + 15 wraps round to 14, a
    // place that has nothing to do with the array.
    json.insert(json.find("\"parameters\": [") + 15, extra);
    return json;
}

// A humanoid whose own locomotion is held, so that the stick the aim reads moves nothing.
class StandingHumanoid : public TestHumanoid {
    ENGINE_COMPONENT(StandingHumanoid, TestHumanoid)
public:
    void Hold() {
        set_LocomotionSuspended(true);
        inputLocked = true;
    }
};

// Builds a humanoid with the light on one game object, then lets a test put the stick somewhere,
// step frames and read the outcome from the animator parameters and the light's getters.
class CarriedLightAimTest : public HumanoidTest {
protected:
    // The order matters: both components are added and the humanoid is set up before the object is
    // activated, two frames then run, and flags F and G come last. A test therefore starts with
    // the light running, the stick untouched and the permission to aim given.
    void SetUp() override {
        HumanoidTest::SetUp();
        const Ref<GameObject> go =
            MakeBody(Vector3(0, kRadius * 0.1f, 0), true, "Humanoid", WithLightParameters(WithHumanoidParameters(kTestController)));
        light = go->AddComponent<LightColorTransition>();
        humanoid = go->AddComponent<StandingHumanoid>();
        humanoid->SetFacing(0);
        humanoid->Input();
        humanoid->Hold();
        go->SetActive(true);
        Step(2);
        humanoid->set_FlagF(true);
        humanoid->set_FlagG(true);
    }
    bool Param(engine::AnimatorParameterId id) { return humanoid->GetBool(id); }
    // Copies x and y and drops z, so the directions handed in have to lie in the picture plane.
    // The value stays until the next call, which is how a test holds the stick over many steps.
    void Stick(const Vector3& v) {
        humanoid->Input().x = v.x;
        humanoid->Input().y = v.y;
    }
    Ref<LightColorTransition> light;
    Ref<StandingHumanoid> humanoid;
};

// The tolerance applies to each axis on its own, not to the distance between the points; the label
// tells which of several calls in a test failed.
void ExpectNear(const Vector3& a, const Vector3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

// The angle is the sector's whole opening, half of it on either side of the axis. With 90 degrees
// round up the edges lie at 45, so (1, 0) projects onto the nearer one: 0.7071 along (0.7071,
// 0.7071), which is (0.5, 0.5).
TEST(CarriedLightAimGeometry, SectorsAndClamps) {
    using namespace game::aim;
    const Vector3 up = Vector3::up;
    struct Case {
        Vector3 p;
        float angle, rIn, rOut;
        bool inside;
        Vector3 clamped;
    };
    // Sine and cosine of 45 degrees: the point (s45, s45) has length 1, so it tests the edge and
    // the outer radius of the 90 degree sector together.
    const float s45 = std::sqrt(0.5f);
    const Case cases[] = {
        {Vector3(0, 0.5f, 0), 120, 0.333f, 1, true, Vector3(0, 0.5f, 0)},
        {Vector3(0, 0.2f, 0), 120, 0.333f, 1, false, Vector3(0, 0.333f, 0)},      // inside the inner radius
        {Vector3(0, 2, 0), 120, 0.333f, 1, false, Vector3(0, 1, 0)},               // beyond the outer one
        {Vector3(1, 0, 0), 90, 0, 1, false, Vector3(0.5f, 0.5f, 0)},               // onto the nearer edge
        {Vector3(-1, 0, 0), 90, 0, 1, false, Vector3(-0.5f, 0.5f, 0)},
        {Vector3(s45, s45, 0), 90, 0, 1, true, Vector3(s45, s45, 0)},              // on the edge is inside
        {Vector3(0, 0, 0), 120, 0, 1, true, Vector3(0, 0, 0)},                     // the origin itself
    };
    // Both functions get the same arguments, so the table also holds them to one another: a point
    // reported inside has to come back from the clamp unmoved.
    for (const Case& c : cases) {
        EXPECT_EQ(InSector(c.p, Vector3::zero, up, c.angle, c.rIn, c.rOut), c.inside) << c.p.x << "," << c.p.y;
        ExpectNear(ClampToSector(c.p, Vector3::zero, up, c.angle, c.rIn, c.rOut), c.clamped, 1e-4f, "clamp");
    }
    // The third argument is the axis that gives the angle its sign: the same quarter turn counts
    // +90 seen about forward and -90 about back.
    EXPECT_NEAR(SignedAngle(Vector3::right, Vector3::up, Vector3::forward), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vector3::right, Vector3::up, Vector3::back), -90.0f, 1e-3f);
    ExpectNear(ClosestPointOnSegment(Vector3(5, 1, 0), Vector3::zero, Vector3::right), Vector3::right, 1e-6f, "segment end");
    // A character facing +x winds up behind and above her.
    const Ref<GameObject> go = GameObject::Create("Facing");
    // A yaw of 90 degrees turns forward from +z to +x. The 200 degree direction is then (cos 200,
    // -sin 200), about (-0.94, 0.34): negative x is behind her, positive y above.
    go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    const Vector3 b = BaseDirection(go->transform(), 200.0f);
    EXPECT_NEAR(b.x, std::cos(200.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(b.y, -std::sin(200.0f * Mathf::Deg2Rad), 1e-4f);
    EXPECT_NEAR(b.z, 0.0f, 1e-4f);
    // The history: a window full of zeros whose pushes drop the oldest.
    game::StickHistory history(3);
    EXPECT_EQ(history.Average(), Vector3::zero);
    history.Push(Vector3(3, 0, 0));
    // One push of 3 into a window of three gives (3 + 0 + 0) / 3 = 1: the divisor is the window's
    // size, not the number of pushes so far.
    EXPECT_NEAR(history.Average().x, 1.0f, 1e-6f);
    history.Fill(Vector3(0, 2, 0));
    EXPECT_NEAR(history.Average().y, 2.0f, 1e-6f);
    // A window of size zero has to give the zero vector instead of dividing by its size.
    EXPECT_EQ(game::StickHistory(0).Average(), Vector3::zero);
}

// Follows one whole throw by stick: held on the wind-up side until the history is full, then moved
// across in a single frame. The test reads the pose, the two points and the aim before and after
// that frame.
TEST_F(CarriedLightAimTest, AHeldWindUpFlickedBeyondTheFlickRadiusThrowsFromTheWindUpPointToTheFlick) {
    ASSERT_EQ(light->get_AimMethod(), LightColorTransition::AimMethod::Stick);
    const Vector3 b = light->BaseDirection();
    Stick(b * 0.9f);
    // At 60 frames a second 50 steps last about 0.83 s. A shorter hold would leave some of the
    // zeros the history starts with, and these pull an average below the held 0.9.
    Step(50);  // more than the 0.75 s window
    EXPECT_TRUE(Param(H::kLightHoldParameter)) << "the aim pose";
    EXPECT_TRUE(Param(H::kLightHoldUpParameter));
    EXPECT_FALSE(Param(H::kLightThrowRequestParameter));
    ExpectNear(light->get_WindUpPoint(), b * 0.9f, 1e-3f, "the wind-up point is the held stick");
    // While the stick is held the aim keeps the stick's length, here 0.9; after the throw it is
    // compared with a normalized vector instead.
    ExpectNear(light->get_AimDirection(), -b * 0.9f, 1e-3f, "aims opposite the wind-up");
    // Flicked past 0.666 to the other side, a little off the straight line.
    const Vector3 flick = (Quaternion::AngleAxis(20.0f, Vector3::forward) * -b) * 0.8f;
    // The flick has length 0.8, past the 0.666 radius, and lies 20 degrees off the opposite
    // direction, well within the 60 degrees the throw sector opens to either side.
    Stick(flick);
    Step();
    EXPECT_TRUE(Param(H::kLightThrowRequestParameter)) << "thrown";
    EXPECT_FALSE(Param(H::kLightHoldUpParameter));
    const Vector3 windUp = light->get_WindUpPoint();
    ExpectNear(light->get_FlickPoint(), flick, 1e-3f, "inside the throw sector the flick point is the stick");
    // The line between the two points counts, not the flick's own angle. From a wind-up of 0.9 to
    // a flick of 0.8 at 20 degrees it runs 1.65 along and 0.27 across, so the throw leaves only
    // about 9 degrees off the straight line.
    ExpectNear(light->get_AimDirection(), (flick - windUp).normalized(), 1e-4f, "from the wind-up point to the flick");
    // Emptied means overwritten with zeros, the same state a new history starts in.
    for (const Vector3& s : light->get_StickHistory().samples()) ASSERT_EQ(s, Vector3::zero) << "the history emptied";
}

// Two separate limits on a flick: too short and it does not count as a throw at all, too far to
// the side and it still throws, but along the sector's edge.
TEST_F(CarriedLightAimTest, AFlickShortOfTheFlickRadiusAndAFlickBeyondTheThrowSectorAreClamped) {
    const Vector3 b = light->BaseDirection();
    Stick(b * 0.9f);
    Step(50);
    Stick(-b * 0.6f);  // opposite, but inside 0.666
    Step();
    EXPECT_FALSE(Param(H::kLightThrowRequestParameter)) << "a short flick does not throw";
    // A flick that falls short does not cancel the aim: the pose goes on, and the player may still
    // throw.
    EXPECT_TRUE(Param(H::kLightHoldParameter));
    // A flick beyond the throw sector's opening throws along its clamped edge.
    Stick(b * 0.9f);
    // Holds for the full window again, so that the samples of the short flick are pushed out
    // before the second attempt.
    Step(50);
    // Turned 80 degrees from the opposite direction, 20 past the edge at 60, yet long enough at
    // 0.9 to count as a flick.
    const Vector3 wide = (Quaternion::AngleAxis(80.0f, Vector3::forward) * -b) * 0.9f;
    Stick(wide);
    Step();
    ASSERT_TRUE(Param(H::kLightThrowRequestParameter));
    const Vector3 c = light->get_FlickPoint();
    // Compares the angle alone, because clamping onto an edge also shortens the vector, as the
    // projected cases of the geometry test show.
    EXPECT_NEAR(Vector3::Angle(c, -b), 60.0f, 0.05f) << "onto the throw sector's edge";
}

// Auto-off has to survive a held stick and go when the stick comes to rest; otherwise a stick that
// is still deflected would start the next aim by itself.
TEST_F(CarriedLightAimTest, TheStickAtRestSetsStickNeutralAndClearsAutoOffInTheSameFrame) {
    light->set_AutoOff(true);
    const Vector3 b = light->BaseDirection();
    Stick(b * 0.9f);
    Step(50);
    EXPECT_FALSE(Param(H::kLightHoldParameter)) << "auto-off blocks a new aim";
    EXPECT_TRUE(light->get_AutoOff());
    EXPECT_FALSE(Param(LightColorTransition::kStickNeutralParameter));
    // Length about 0.22: a small deflection counts as rest, so a stick need not return to exactly
    // zero.
    Stick(Vector3(0.1f, -0.2f, 0));
    Step();
    EXPECT_FALSE(light->get_AutoOff());
    EXPECT_TRUE(Param(LightColorTransition::kStickNeutralParameter));
    // Without the permission (flag G) nothing aims.
    humanoid->set_FlagG(false);
    Stick(b * 0.9f);
    Step(50);
    EXPECT_FALSE(Param(H::kLightHoldParameter));
}

// ---- the mouse and the touch aim: the player's own controller --------------------------

namespace {

// The humanoid under local player 1, whose controller is the keyboard with the mouse or the
// touch screen.
class PlayerAimTest : public CarriedLightAimTest {
protected:
    // The base fixture comes first because it creates the humanoid that gets the new provider. The
    // hook reads playerId each time it is called, so a test changes the player's controller by
    // assigning that field; any index but 0 has no controller and gets -1.
    void SetUp() override {
        CarriedLightAimTest::SetUp();
        input = &ScriptedInput::Install();
        InputHooks::Get().playerIdAt = [this](int index) { return index == 0 ? playerId : -1; };
        ASSERT_NE(InputWrapper::get_InputManager(), nullptr);
        // Ownership of the provider passes to the humanoid, so the fixture keeps no pointer to it.
        humanoid->SetInputProvider(std::make_unique<PlayerInputProvider>(1, humanoid));
        Step();
    }
    ScriptedInput* input = nullptr;
    int playerId = kKeyboardControllerId;
};

}  // namespace

// The mouse aims while its button is down and throws on release. Unlike the stick it needs no
// wind-up: one frame after the press the pose is on.
TEST_F(PlayerAimTest, PressingTheMouseButtonAimsAtTheDefaultAndReleasingItThrows) {
    InputManager* manager = InputWrapper::get_InputManager();
    // Adds the keyboard controller only if none is registered under this id, so the manager does
    // not get a second one.
    if (!manager->HasController(kKeyboardControllerId))
        manager->AddController(InputController::Create<KeyboardMouseController>("Keys", kKeyboardControllerId, &manager->get_Device()));
    Step();
    ASSERT_EQ(light->get_AimMethod(), LightColorTransition::AimMethod::Mouse);
    // A value other than the default, so that the check after the press shows the reset and not a
    // leftover.
    light->aimDirection = Vector3(0, 1, 0);
    input->Press(KeyCode::Mouse0);
    Step();
    EXPECT_TRUE(Param(H::kLightHoldParameter));
    EXPECT_TRUE(Param(H::kLightHoldUpParameter));
    EXPECT_FALSE(Param(H::kLightThrowRequestParameter));
    ExpectNear(light->get_AimDirection(), -light->BaseDirection(), 1e-4f, "reset to the default aim");
    EXPECT_EQ(humanoid->GetFloat(LightColorTransition::kAimElevationParameter), 0.0f);
    // Held with the vertical axis up, the aim rises toward the upper edge of the aim range.
    humanoid->set_FlagH(true);
    input->Press(KeyCode::UpArrow);
    // Two seconds at 60 frames a second, time for the aim to climb from elevation 0 at the default
    // to 1 at the edge. The upper bound leaves 0.0001 for rounding and shows that the climb stops
    // there.
    Step(120);
    const float elevation = humanoid->GetFloat(LightColorTransition::kAimElevationParameter);
    EXPECT_GT(elevation, 0.9f) << "up on the axis aims up to the edge (elevation 1)";
    EXPECT_LE(elevation, 1.0001f);
    input->Release(KeyCode::UpArrow);
    // Both keys go up before the step, so the light sees the release of the button in one frame,
    // and that frame has to end the pose and request the throw.
    input->Release(KeyCode::Mouse0);
    Step();
    EXPECT_FALSE(Param(H::kLightHoldParameter));
    EXPECT_FALSE(Param(H::kLightHoldUpParameter));
    EXPECT_TRUE(Param(H::kLightThrowRequestParameter)) << "released: thrown";
}

// Checks the touch aim twice: first TouchDirection by itself with world targets, then the whole
// path from a screen point through the main camera to the animator parameters.
TEST_F(PlayerAimTest, ATouchTargetBehindByLessThan120DegreesThrowsStraightUpOrDownAndFurtherNotAtAll) {
    InputManager* manager = InputWrapper::get_InputManager();
    manager->AddController(InputController::Create<TouchInputController>());
    // The hook now answers with the touch controller's id; the step after it lets the light change
    // its aim method.
    playerId = kTouchControllerId;
    Step();
    ASSERT_EQ(light->get_AimMethod(), LightColorTransition::AimMethod::Touch);
    const Vector3 hand = humanoid->transform()->position();
    struct Case {
        Vector3 target;
        bool aims;
        Vector3 dir;
    };
    // She faces +x.
    const Case cases[] = {
        {hand + Vector3(2, 2, 0), true, Vector3(std::sqrt(0.5f), std::sqrt(0.5f), 0)},
        {hand + Vector3(-1, 2, 0), true, Vector3(0, 2 / std::sqrt(5.0f), 0)},   // 117 degrees behind: straight up
        {hand + Vector3(-1, -2, 0), true, Vector3(0, -2 / std::sqrt(5.0f), 0)},  // and straight down
        {hand + Vector3(-1, -1.5f, 0), false, Vector3::zero},                    // 124 degrees: none
        {hand + Vector3(-2, 1, 0), false, Vector3::zero},                          // 153 degrees: none
    };
    for (const Case& c : cases) {
        // A copy, because TouchDirection may move the target it is given, and the angle in the
        // failure message needs the one from the table.
        Vector3 target = c.target;
        Vector3 dir = Vector3::zero;
        const bool aims = light->TouchDirection(target, dir, true);
        const float off = Vector3::Angle(Vector3::right, c.target - hand);
        EXPECT_EQ(aims, c.aims) << off << " degrees off the facing";
        if (!c.aims) continue;
        // For (-1, 2) the offset is normalized to (-0.447, 0.894) and then loses its x without
        // being normalized again, so the expected length is 2 / sqrt(5) and not 1.
        ExpectNear(dir, c.dir, 1e-4f, "direction");
        if (c.dir.x == 0.0f) EXPECT_EQ(target.x, hand.x) << "the target moved over the hand";
    }
    // Through the aim control: the held control aims (and clears auto-off), its throw flag throws.
    const Ref<Camera> camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->gameObject()->set_tag("MainCamera");
    // Ten units back along z, looking at the plane she stands in, so that a world point turned
    // into a screen point can be turned back into the same target.
    camera->transform()->set_position(hand + Vector3(0, 0, -10));
    Step();
    const Vector3 screen = camera->WorldToScreenPoint(hand + Vector3(-1, 2, 0));
    // Set on purpose: the held control has to clear it at once, whereas a deflected stick leaves
    // it on.
    light->set_AutoOff(true);
    TouchControlsController::set_ActionActive(true);
    TouchControlsController::SetActionTarget(screen.x, screen.y);
    // The throw flag stays off for the first step, so that the pose can be checked before the
    // throw.
    TouchControlsController::set_ActionTargetSet(false);
    Step();
    EXPECT_FALSE(light->get_AutoOff());
    EXPECT_TRUE(Param(LightColorTransition::kStickNeutralParameter));
    EXPECT_TRUE(Param(H::kLightHoldParameter));
    EXPECT_TRUE(Param(H::kLightHoldUpParameter));
    EXPECT_NEAR(light->get_AimDirection().x, 0.0f, 1e-4f) << "behind her, so straight up";
    EXPECT_GT(light->get_AimDirection().y, 0.0f);
    TouchControlsController::set_ActionTargetSet(true);
    Step();
    EXPECT_TRUE(Param(H::kLightThrowRequestParameter));
    // Far behind: no aim, and the pose ends.
    const Vector3 far = camera->WorldToScreenPoint(hand + Vector3(-2, 1, 0));
    TouchControlsController::SetActionTarget(far.x, far.y);
    Step();
    EXPECT_FALSE(Param(H::kLightHoldParameter));
    // The control's state is static and outlives the fixture, so it is put back for the tests that
    // run later.
    TouchControlsController::set_ActionActive(false);
    TouchControlsController::set_ActionTargetSet(false);
    TouchControlsController::ClearActionTarget();
}
