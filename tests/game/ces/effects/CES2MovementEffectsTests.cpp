/*
 * Loads a small scene and effect graph from JSON for each test, then checks how effects that move,
 * turn, aim and fade a path weight start, advance, complete and stop. A test calls LoadEffect
 * first, then Go to fire the start event, Step to run frames of 1/60 second and StopIt to fire the
 * stop event. Go already includes one update, so a run is one frame further on than the Step calls
 * after it suggest. The fixture keeps the loaded node in a member that the next load replaces, and
 * tests that loop over cases unload the graph after each pass.
 */
#include "game/ces/effects/CES2MovementEffects.h"

#include <gtest/gtest.h>

#include "game/ces/CES2Value.h"
#include "game/ces/CESSceneSupport.h"
#include "game/ces/effects/EffectRunSupport.h"
#include "game/level/paths/PathConstraint.h"

namespace cestest {
namespace {

// One effect node started by bus event 90 and stopped (stop mode 2) by event 91, on a box at
// the origin facing +z, a goal 10 units along +x and whatever a test adds.
class MovementEffectTest : public SceneGraphTest {
protected:
    // The string arguments are raw JSON spliced into fixed places: fields into the component's
    // field object, node into the effect node, graph after the effects list and objects after the
    // two scene objects. All but fields follow existing entries, so they must bring their own
    // leading comma. Inputs 1 and 2 pair with kinds 0 and 1, which makes the first trigger start
    // the node and the second stop it.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& graph = "",
                           const std::string& objects = "") {
        LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                                  {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
                     "effects": [{"Id": 3, "Name": "e", "EffectType": )" +
                      std::to_string(type) + R"(, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2)" + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + graph,
                  R"(, {"id": 10, "name": "Box"}, {"id": 11, "name": "Goal", "transform": {"position": [10, 0, 0]}})" + objects);
        effect = FirstEffect();
        return effect;
    }
    // The frame whose update executes the effect (and gives it its first update).
    void Go() {
        Dispatch(90);
        Step();
    }
    void StopIt() {
        Dispatch(91);
        Step();
    }
    static Ref<Transform> Box() { return GameObject::Find("Box")->transform(); }
    // Call Go first: the count covers only the frames stepped here, not the update Go has already
    // made. Callers take a result that is not above 0 as a failure to complete within the limit.
    int FramesUntilCompleted(int limit) {
        return effecttest::FramesUntilCompleted(effect, [this] { Step(); }, limit);
    }

    CES2Effect* effect = nullptr;
};

// Meant for the graph argument of LoadEffect. Id 9 is the one Binding refers to, and tests look it
// up to change Offset in the middle of a run.
std::string ValueNode(float value) {
    return R"(, "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": )" + std::to_string(value) + "}]";
}
// Meant for the node argument, together with ValueNode, since the link names node 9. Operation 0
// makes the input take the node's value as it is.
std::string Binding(const char* name, int operation) {
    return R"(, "ValueLinks": [{"ParameterName": ")" + std::string(name) + R"(", "ValueNodeId": 9, "Operation": )" +
           std::to_string(operation) + "}]";
}

// ---- 7 ----

TEST_F(MovementEffectTest, InstantMovesPlaceAndCompleteInTheirExecute) {
    // The direction only gives a heading: [0, 2, 0] with distance 3 ends at y = 3, not 6. With
    // neither destination nor direction the box stays put, yet the effect still completes.
    struct Case {
        const char* fields;
        Vector3 expected;
    } cases[] = {
        {R"("target": {"ref": 10}, "destination": {"ref": 11})", Vector3(10, 0, 0)},
        {R"("target": {"ref": 10})", Vector3(0, 0, 0)},
        {R"("target": {"ref": 10}, "direction": [0, 2, 0], "distance": 3)", Vector3(0, 3, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LoadEffect(7, c.fields);
        Go();
        EXPECT_TRUE(effect->Completed);
        EXPECT_TRUE(Box()->position() == c.expected) << Box()->position().x << ", " << Box()->position().y;
        UnloadGraph();
    }
}

// With Go's update included, the checks fall after 61, 122, 182 and 242 updates, or about 1.02,
// 2.03, 3.03 and 4.03 seconds. Each leg lasts 2 seconds, so these are just past half way out, the
// turn, half way back and the start. The box covers about 0.083 units a frame, which the
// tolerances have to absorb.
TEST_F(MovementEffectTest, TimedMoveIsHalfWayAtHalfTimeAndReverseComesBackUncompleted) {
    LoadEffect(7, R"("target": {"ref": 10}, "destination": {"ref": 11}, "duration": 2.0, "endMode": 2)");
    Go();
    Step(60);
    EXPECT_NEAR(Box()->position().x, 5.0f, 0.1f);
    EXPECT_NEAR(Comp<CES2MoveObjectEffect>(effect)->GetProgress(), 0.5f, 0.01f);
    EXPECT_TRUE(Comp<CES2MoveObjectEffect>(effect)->IsRunning());
    Step(61);
    EXPECT_TRUE(Comp<CES2MoveObjectEffect>(effect)->get_Returning());
    Step(60);
    EXPECT_NEAR(Box()->position().x, 5.0f, 0.2f) << "half way back";
    Step(60);
    EXPECT_NEAR(Box()->position().x, 0.0f, 0.2f);
    EXPECT_FALSE(effect->Completed) << "a reversing run never completes by itself";
}

TEST_F(MovementEffectTest, SpeedRunCompletesWithinReachWithoutSnapping) {
    LoadEffect(7, R"("target": {"ref": 10}, "destination": {"ref": 11}, "speed": 4.0)");
    Go();
    const int frames = FramesUntilCompleted(200);
    ASSERT_GT(frames, 0);
    const float x = Box()->position().x;
    EXPECT_LT(10.0f - x, CES2MoveObjectEffect::kArrivalDistance);
    EXPECT_GT(10.0f - x, 0.0f) << "not snapped onto the destination";
    // The added 1 is the update made inside Go. At speed 4 a frame moves the box 4 / 60, about
    // 0.067 units.
    EXPECT_NEAR(x, (frames + 1) * 4.0f / 60.0f, 1e-3f) << "every update moved by speed x frame time";
}

TEST_F(MovementEffectTest, FreeRunOverADistanceCompletesWithoutItsLastStep) {
    LoadEffect(7, R"("target": {"ref": 10}, "direction": [1, 0, 0], "distance": 5.0, "speed": 1.0)");
    Go();
    float before = Box()->position().x;
    // Remembers the position before each frame, so that after the loop it can be compared with the
    // one the completing frame left. The bound of 6 ends the loop if the run overshoots, and the
    // assertion below then fails.
    while (!effect->Completed && before < 6.0f) {
        before = Box()->position().x;
        Step();
    }
    ASSERT_TRUE(effect->Completed);
    EXPECT_FLOAT_EQ(Box()->position().x, before) << "the completing update applied no step";
    EXPECT_LT(before, 5.0f);
    EXPECT_GT(before, 4.9f);
}

// A duration a value input drives to 0 during a run ends the run: at its end, completed,
// whatever the end mode.
TEST_F(MovementEffectTest, DurationDrivenToZeroEndsTheRun) {
    // The run is about a quarter through (31 of 120 updates) when the duration drops to 0, so only
    // the new duration can end it. End mode 2, which otherwise reverses without completing, is
    // held to the same result.
    for (const int endMode : {0, 1, 2}) {
        SCOPED_TRACE(endMode);
        LoadEffect(7, R"("target": {"ref": 10}, "destination": {"ref": 11}, "duration": 2.0, "endMode": )" + std::to_string(endMode),
                   Binding(kCES2DurationInput, 0), ValueNode(2.0f));
        Go();
        Step(30);
        EXPECT_FALSE(effect->Completed);
        system->FindValueNodeById(9)->Offset = 0.0f;
        Step();
        EXPECT_TRUE(effect->Completed);
        EXPECT_TRUE(Box()->position() == Vector3(10, 0, 0));
        EXPECT_FALSE(Comp<CES2MoveObjectEffect>(effect)->IsRunning());
        UnloadGraph();
    }
}

// The position is distance times bound value: 4 x 0.25 = 1, then 4 x 0.75 = 3. The 120 frames are
// twice the duration of 1 second, so a timer still in charge would have finished the run.
TEST_F(MovementEffectTest, BoundProgressDrivesAFreeRunAndNeverCompletes) {
    LoadEffect(7, R"("target": {"ref": 10}, "direction": [1, 0, 0], "distance": 4.0, "duration": 1.0)",
               Binding(CES2EffectBehaviour::kProgressName, 0), ValueNode(0.25f));
    Go();
    Step();
    EXPECT_NEAR(Box()->position().x, 1.0f, 1e-4f);
    system->FindValueNodeById(9)->Offset = 0.75f;
    Step(120);
    EXPECT_NEAR(Box()->position().x, 3.0f, 1e-4f) << "the bound value, not the timer, drives it";
    EXPECT_FALSE(effect->Completed);
}

TEST_F(MovementEffectTest, StopCompletesAMoveWithoutTarget) {
    LoadEffect(7, R"("destination": {"ref": 11}, "duration": 1.0)");
    Go();
    // One and a half times the duration, so a running timer would have completed it by now.
    Step(90);
    EXPECT_FALSE(effect->Completed) << "no target: nothing done";
    StopIt();
    EXPECT_TRUE(effect->Completed);
}

// ---- 56 ----

TEST_F(MovementEffectTest, TimedTurnEndsExactlyOnItsEndRotation) {
    LoadEffect(56, R"("target": {"ref": 10}, "axis": 1, "angle": 90, "duration": 1.0)");
    // Set after loading, because the box exists only then, and before Go, because the turn has to
    // begin from this rotation. The expected value multiplies the turn on the right, which makes
    // it a turn about the box's own tilted axis.
    Box()->set_localRotation(Quaternion::Euler(10, 0, 0));
    const Quaternion expected = Box()->localRotation() * Quaternion::AngleAxis(90, Vector3(0, 1, 0));
    Go();
    ASSERT_GT(FramesUntilCompleted(90), 0);
    const Quaternion q = Box()->localRotation();
    // Compared part by part, so the sign counts too: the negated quaternion is the same rotation
    // but would fail.
    EXPECT_FLOAT_EQ(q.x, expected.x);
    EXPECT_FLOAT_EQ(q.y, expected.y);
    EXPECT_FLOAT_EQ(q.z, expected.z);
    EXPECT_FLOAT_EQ(q.w, expected.w);
}

TEST_F(MovementEffectTest, TurnWithoutDurationTurnsOnceAndCompletes) {
    LoadEffect(56, R"("target": {"ref": 10}, "axis": 2, "angle": 45, "local": false)");
    Go();
    EXPECT_TRUE(effect->Completed);
    EXPECT_NEAR(Box()->eulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(MovementEffectTest, StopCompletesATurnWithoutTarget) {
    LoadEffect(56, R"("axis": 1, "angle": 90, "duration": 1.0)");
    Go();
    Step(3);
    EXPECT_FALSE(effect->Completed);
    StopIt();
    EXPECT_TRUE(effect->Completed);
}

// Needs no graph: the axis is set directly on a component. An index outside 0 to 2 must give the
// zero vector rather than fall back to some axis.
TEST(RotateEffectAxis, ThreeAxesAndZeroForAnyOther) {
    engine::Player player;
    const Ref<CES2RotateEffect> c = GameObject::Create("e")->AddComponent<CES2RotateEffect>();
    const std::pair<int, Vector3> cases[] = {{0, {1, 0, 0}}, {1, {0, 1, 0}}, {2, {0, 0, 1}}, {3, {0, 0, 0}}, {-1, {0, 0, 0}}};
    for (const auto& [axis, vector] : cases) {
        c->axis = axis;
        EXPECT_TRUE(c->AxisVector() == vector) << axis;
    }
}

// ---- 17 ----

TEST_F(MovementEffectTest, LookAtBehindTurnsHalfRoundThenAimsPitched) {
    // The point is behind the box and 2 units up, so the turn has a level part and a pitch. The
    // level part is timed; the pitch shows only on completion, when forward becomes (0, 2, -5)
    // normalized, about (0, 0.37, -0.93).
    LoadEffect(17, R"("target": {"ref": 10}, "lookTarget": {"ref": 12}, "duration": 1.0)", "", "",
               R"(, {"id": 12, "name": "Behind", "transform": {"position": [0, 2, -5]}})");
    Go();
    const auto* c = Comp<CES2LookAtEffect>(effect);
    EXPECT_FLOAT_EQ(c->get_TurnAngle(), 180.0f) << "straight behind: the cross product is zero, its sign +1";
    Step(30);
    EXPECT_NEAR(Box()->forward().y, 0.0f, 1e-4f) << "the timed turn is about the up axis only";
    ASSERT_GT(FramesUntilCompleted(60), 0);
    const Vector3 expected = Vector3(0, 2, -5).normalized();
    EXPECT_NEAR(Vector3::Distance(Box()->forward(), expected), 0.0f, 1e-4f) << "aimed, pitched toward the point";
}

// Unlike the move and the rotation above, a stop here leaves the effect uncompleted. The 120
// frames afterwards are twice the duration, enough to expose a turn that kept going.
TEST_F(MovementEffectTest, LookAtStoppedDoesNotComplete) {
    LoadEffect(17, R"("target": {"ref": 10}, "point": [5, 0, 0], "duration": 1.0)");
    Go();
    Step(10);
    StopIt();
    const Quaternion stoppedAt = Box()->rotation();
    Step(120);
    EXPECT_FALSE(effect->Completed);
    EXPECT_TRUE(Box()->rotation() == stoppedAt) << "the turn stopped with the timer";
}

// ---- 41 ----

class LookAtControllerEffectTest : public MovementEffectTest {
protected:
    // At speed 2 the weight changes by 2 / 60 a frame, so a full fade takes 30 frames. Extra
    // fields follow the speed and need a leading comma.
    CES2Effect* LoadController(int pathMode, const std::string& fields = "") {
        return LoadEffect(41, R"("controller": {"ref": 12}, "path": {"ref": 13}, "speed": 2.0)" + fields, "", "",
                          R"(, {"id": 12, "name": "Follower", "components": [{"type": "PathConstraint", "fields": {"pathMode": )" +
                              std::to_string(pathMode) + R"(}}]}, {"id": 13, "name": "Path", "components": [{"type": "BezierPathLink"}]})");
    }
    static Ref<PathConstraint> Controller() { return GameObject::Find("Follower")->GetComponent<PathConstraint>(); }
};

TEST_F(LookAtControllerEffectTest, TheRunEndCountsOnlyInPathModeOne) {
    struct Case {
        int pathMode;
        bool completes;
    } cases[] = {{0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathMode);
        LoadController(c.pathMode);
        Go();
        EXPECT_TRUE(Controller()->get_PathLink() == GameObject::Find("Path")->GetComponent<BezierPathLink>());
        Step(15);
        // Go's update plus 15 steps make 16 x 2 / 60, about 0.533. After 30 more the sum would be
        // 1.533, so the next check also shows that the weight is held at 1.
        EXPECT_NEAR(Controller()->get_Weight(), 16 * 2.0f / 60.0f, 1e-4f);
        Step(30);
        EXPECT_FLOAT_EQ(Controller()->get_Weight(), 1.0f);
        EXPECT_EQ(effect->Completed, c.completes);
        StopIt();
        EXPECT_TRUE(effect->Completed) << "a stop completes it";
        UnloadGraph();
    }
}

TEST_F(LookAtControllerEffectTest, FadeOutStartsAtFullWeightBeforeActivation) {
    LoadController(1, R"(, "fadeOut": true)");
    // Read before Go: loading alone must already have put the weight at 1, or the fade would have
    // nothing to run down from.
    EXPECT_FLOAT_EQ(Controller()->get_Weight(), 1.0f);
    Go();
    ASSERT_GT(FramesUntilCompleted(40), 0);
    EXPECT_FLOAT_EQ(Controller()->get_Weight(), 0.0f);
}

// Uses path mode 1, the mode in which a finished run does complete the effect.
TEST_F(LookAtControllerEffectTest, WithoutPathNothingRuns) {
    LoadEffect(41, R"("controller": {"ref": 12})", "", "",
               R"(, {"id": 12, "name": "Follower", "components": [{"type": "PathConstraint", "fields": {"pathMode": 1}}]})");
    Go();
    Step(60);
    EXPECT_FALSE(effect->Completed);
    EXPECT_FLOAT_EQ(Controller()->get_Weight(), 0.0f);
}

}  // namespace
}  // namespace cestest
