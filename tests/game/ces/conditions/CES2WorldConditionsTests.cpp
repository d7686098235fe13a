/*
 * Loads one condition node into a small physical level, changes something in that level, steps a
 * few frames and compares the node's Completed flag with the expected answer. The table of cases
 * does this for many condition types through one test body; the tests after it cover what needs
 * time or several changes, such as waits, delays and a choice made at Init. Arranging always comes
 * after loading, because the objects are looked up by name and exist only once the graph's level
 * is there. The assets directory, the wind, the tags and the layers are static, so the fixture
 * sets or resets them around each test.
 */
#include "game/ces/conditions/CES2WorldConditions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CESSceneSupport.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/wind/WindManager.h"

namespace cestest {
namespace {

// The level around the graph: ground, the shipped girl and fox standing on it (to the left of
// the plain objects), two plain objects A and B, a wall, a girl-only volume that tracks its
// occupants, a dynamic and a kinematic body, and an object in a zone that is not loaded.
const char* const kLevel = R"(,
    {"id": 2, "name": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"m_Size": [80, 1, 20]}}]},
    {"id": 3, "name": "Girl", "prefab": "prefabs/Girl", "transform": {"position": [-20, 0, 0]}},
    {"id": 4, "name": "Fox", "prefab": "prefabs/Fox", "transform": {"position": [-18.5, 0, 0]}},
    {"id": 10, "name": "A", "transform": {"position": [0, 1, 0]}},
    {"id": 11, "name": "B", "transform": {"position": [0, 1, 0]}},
    {"id": 12, "name": "Wall", "transform": {"position": [2, 1, 10]},
     "components": [{"type": "BoxCollider", "fields": {"m_Size": [0.2, 2, 2]}}]},
    {"id": 13, "name": "Plate", "layer": "Zones", "transform": {"position": [-10, 0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"m_IsTrigger": true, "m_Size": [2, 1, 2]}},
                    {"type": "TriggerBase", "fields": {"trackOccupants": true, "options": 32}}]},
    {"id": 14, "name": "Ball", "transform": {"position": [10, 3, 0]},
     "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"m_UseGravity": false}}]},
    {"id": 15, "name": "Crate", "transform": {"position": [14, 3, 0]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"m_IsKinematic": true}}]},
    {"id": 16, "name": "Unloaded zone", "active": false, "transform": {"position": [0, 1, 0]}},
    {"id": 17, "name": "Far", "parent": 16, "transform": {"position": [1.5, 1, 0]}})";

// Both helpers use the object found without checking it, so the name must be one from the level
// and the graph must be loaded. Characters go through PlaceCharacter instead.
void Place(const char* name, const Vector3& at) { GameObject::Find(name)->transform()->set_position(at); }
void Turn(const char* name, const Vector3& euler) { GameObject::Find(name)->transform()->set_eulerAngles(euler); }
// Through the motor, which moves its body and the transform together.
void PlaceCharacter(int id, const Vector3& at) {
    CharacterLookup::GetCharacterObject(id)->GetComponent<CharacterMotor>()->SetPosition(at);
}

class WorldConditionTest : public SceneGraphTest {
public:
    // One condition node of the type, its component fields inline and the node's own fields.
    CES2Condition* LoadCondition(int type, const std::string& fields, const std::string& node = "") {
        // As the pieces are simply joined, `node` begins with a comma and `fields` does not.
        // kLevel also begins with one, since it continues the list of objects after the graph's
        // own.
        LoadGraph(R"("conditions": [{"Id": 1, "Name": "c", "ConditionType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]",
                  kLevel);
        return system->GetConditions().front().get();
    }

protected:
    void SetUp() override {
        // Set before the base fixture starts and before any level loads: the girl and the fox come
        // from prefabs under this directory.
        engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        SceneGraphTest::SetUp();
        WindManager::SetWind(0.0f);
    }
    void TearDown() override {
        WindManager::SetWind(0.0f);
        // The base takes the scene down first, while the tags and layers its objects use are still
        // registered; those are reset last.
        SceneGraphTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
};

TEST_F(WorldConditionTest, TheShippedPairStandsInTheLevel) {
    // Type 5 is always true and serves here only to get the level loaded.
    LoadCondition(5, "");
    ASSERT_TRUE(CharacterLookup::GetCharacterObject(game::CharacterId::Girl));
    ASSERT_TRUE(CharacterLookup::GetCharacterObject(game::CharacterId::Fox));
    // The fox was placed 1.5 to the right of the girl. If the two bodies pushed each other apart
    // on loading, the cases that rely on their distance would fail for a reason hard to see, so
    // the place is checked to within 0.05.
    EXPECT_NEAR(CharacterLookup::GetCharacterObject(game::CharacterId::Fox)->transform()->position().x, -18.5f, 0.05f);
}

// One arrangement of the level and what the condition answers in it.
struct Case {
    const char* name;
    int type;
    // A plain pointer: the text it points to must live as long as the table, which is why the
    // composed strings further down are constants at namespace scope and not temporaries.
    const char* fields;
    const char* node;
    // Called after the level has loaded, so it may look objects up by name.
    std::function<void()> arrange;
    bool expected;
};

class WorldConditionCases : public WorldConditionTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WorldConditionCases, AnswerInTheArrangedLevel) {
    const Case& c = GetParam();
    CES2Condition* node = LoadCondition(c.type, c.fields, c.node);
    // Checked first and with an ASSERT, as the next line uses the component. The type id then
    // confirms that the number in the row made the class the row is meant for.
    ASSERT_TRUE(node->get_Component()) << "the class of the type";
    EXPECT_EQ(node->get_Component()->GetTypeId(), c.type);
    c.arrange();
    // More than one frame, so that moved bodies, trigger occupants and the node's own evaluation
    // have all caught up with the arrangement.
    Step(3);
    EXPECT_EQ(node->Completed, c.expected);
}

// Operator codes are 2 for less and 1 for greater, written as node fields with their leading
// comma. Rows that leave the operator out compare for equality, as the proximity row at exactly
// 2.0 shows.
constexpr const char* kLess = R"(, "compareOp": 2)";
constexpr const char* kGreater = R"(, "compareOp": 1)";
constexpr const char* kAB = R"("fromTarget": {"ref": 10}, "toTarget": {"ref": 11})";
const auto kNothing = [] {};

std::string Fields(const std::string& more) { return std::string(kAB) + ", " + more; }

// A body's velocity along x, set once the level has started.
std::function<void()> Velocity(const char* name, float vx) {
    // The velocity is set when the row runs, not when the table is built. The name is captured as
    // a pointer, so it has to be a string literal or something else that lasts.
    return [name, vx] { GameObject::Find(name)->GetComponent<Rigidbody>()->set_velocity(Vector3(vx, 0, 0)); };
}

// kCases keeps the c_str() of these strings. They must stay above it, because constants in one
// source file are initialised from top to bottom and the table would otherwise read strings not
// yet built.
const std::string kNear = Fields(R"("distance": 2.0)");
// Axis 1 is the height. With B at (6, 2.5, 0) and A at height 1 only the 1.5 between them counts,
// which is under 2.0 although B is more than 6 away; at 3.5 the difference is 2.5 and fails.
const std::string kHeight = Fields(R"("distance": 2.0, "singleAxis": true, "axis": 1)");
// The same place for B, 5 away along z, is used with and without depth: ignored, the distance is 0
// and under 0.1; counted, it is 5.
const std::string kDepth = Fields(R"("distance": 0.1, "ignoreDepth": true)");
const std::string kDepthCounted = Fields(R"("distance": 0.1)");
const std::string kCone60 = Fields(R"("angle": 60)");
// An angle of 0 does not mean an empty cone: it accepts anything in front. B at (5, 1, 0.1) is
// nearly 89 degrees off A's forward axis and still passes, while z = -0.1 puts it just behind and
// fails.
const std::string kCone0 = Fields(R"("angle": 0)");
const std::string kSight = Fields(R"("toOffset": [0, 0, 0])");

// Some rows worked through. Velocities are squared with their sign kept: -3 against -2 compares -9
// with -4 and is less. Wind of 0.05 gives strength 0.5 and 0.2 gives 2, so only the second passes
// 1.0. B at 0.9 plus the offset 0.25 is 1.15, above A's 1, so "greater" fails although A is above
// the plain value 0.5. A yaw of 10 fails "over 90" but passes "under 30", enough with combineMode
// 1. A volume row without a character is false even when `expected` is false.
const Case kCases[] = {
    // Proximity, distance 2.0, Less: nearer than 2 only, by the squared distance.
    {"ProximityAt1_5", 19, kNear.c_str(), kLess, [] { Place("B", Vector3(1.5f, 1, 0)); }, true},
    {"ProximityAt2_5", 19, kNear.c_str(), kLess, [] { Place("B", Vector3(2.5f, 1, 0)); }, false},
    {"ProximityEqualOnlyAtTheDistance", 19, kNear.c_str(), "", [] { Place("B", Vector3(2.0f, 1, 0)); }, true},
    {"ProximityHeightOnly", 19, kHeight.c_str(), kLess, [] { Place("B", Vector3(6, 2.5f, 0)); }, true},
    {"ProximityHeightTooFar", 19, kHeight.c_str(), kLess, [] { Place("B", Vector3(0, 3.5f, 0)); }, false},
    {"ProximityWithoutDepth", 19, kDepth.c_str(), kLess, [] { Place("B", Vector3(0, 1, 5)); }, true},
    {"ProximityDepthCounts", 19, kDepthCounted.c_str(), kLess, [] { Place("B", Vector3(0, 1, 5)); }, false},
    {"ProximityToAnUnloadedZone", 19, R"("fromTarget": {"ref": 10}, "toTarget": {"ref": 17}, "distance": 2.0)", kLess,
     kNothing, false},
    {"ProximityGirlToFox", 19, R"("toCharacterIndex": 2, "distance": 2.0)", R"(, "compareOp": 2, "CharacterId": 1)",
     kNothing, true},
    // Facing, angle 60: a cone of 60 degrees either side of A's forward axis (+z).
    {"FacingAt45", 20, kCone60.c_str(), "", [] { Place("B", Vector3(std::sin(0.785398f), 1, std::cos(0.785398f))); }, true},
    {"FacingAt70", 20, kCone60.c_str(), "", [] { Place("B", Vector3(std::sin(1.22173f), 1, std::cos(1.22173f))); }, false},
    {"FacingAngle0AcceptsTheFrontHalf", 20, kCone0.c_str(), "", [] { Place("B", Vector3(5, 1, 0.1f)); }, true},
    {"FacingAngle0NotBehind", 20, kCone0.c_str(), "", [] { Place("B", Vector3(5, 1, -0.1f)); }, false},
    {"FacingGirlTowardTheFox", 20, R"("toCharacterIndex": 2, "angle": 60)", R"(, "CharacterId": 1)", kNothing, true},
    // Line of sight over the default mask.
    {"SightBlockedByAWall", 13, kSight.c_str(), "",
     [] {
         // The wall starts at z = 10, clear of the line of sight. Here it is put halfway between A
         // at x = 0 and B at x = 4.
         Place("B", Vector3(4, 1, 0));
         Place("Wall", Vector3(2, 1, 0));
     },
     false},
    {"SightPastAWallOffTheMask", 13, kSight.c_str(), "",
     [] {
         Place("B", Vector3(4, 1, 0));
         // The wall ends up exactly where it blocked the view in the row before, so the layer is
         // the only thing that can change the answer.
         GameObject::Find("Wall")->set_layer(8);  // characters: not in the default collision mask
         Place("Wall", Vector3(2, 1, 0));
     },
     true},
    {"SightWithoutAWall", 13, kSight.c_str(), "", [] { Place("B", Vector3(4, 1, 0)); }, true},
    {"SightBetweenCoincidingPoints", 13, kSight.c_str(), "", kNothing, true},
    // Axis angle: A's up axis against the world's, Less 10.
    {"AxisTiltedBy5", 24, R"("fromTarget": {"ref": 10}, "fromAxis": 1, "toAxis": 1, "angle": 10)", kLess,
     [] { Turn("A", Vector3(0, 0, 5)); }, true},
    {"AxisTiltedBy15", 24, R"("fromTarget": {"ref": 10}, "fromAxis": 1, "toAxis": 1, "angle": 10)", kLess,
     [] { Turn("A", Vector3(15, 0, 0)); }, false},
    {"AxisAgainstAnUnknownAxisIs90", 24, R"("fromTarget": {"ref": 10}, "fromAxis": 1, "toAxis": 7, "angle": 89.9)", kGreater,
     kNothing, true},
    // Position axis: height against the value, or against B's height plus the offset.
    {"HeightAboveTheValue", 23, R"("fromTarget": {"ref": 10}, "axis": 1, "value": 0.5)", kGreater, kNothing, true},
    {"HeightBelowTheOtherPlusOffset", 23,
     R"("fromTarget": {"ref": 10}, "axis": 1, "value": 0.5, "toTarget": {"ref": 11}, "offset": 0.25)", kGreater,
     [] { Place("B", Vector3(3, 0.9f, 0)); }, false},
    // Velocity, signed, Greater 2.0: -9 is not above 4.
    {"VelocityTowardMinusX", 32, R"("targetObject": {"ref": 14}, "threshold": 2.0)", kGreater, Velocity("Ball", -3.0f), false},
    {"VelocityTowardPlusX", 32, R"("targetObject": {"ref": 14}, "threshold": 2.0)", kGreater, Velocity("Ball", 3.0f), true},
    {"VelocityNegativeThreshold", 32, R"("targetObject": {"ref": 14}, "threshold": -2.0)", kLess, Velocity("Ball", -3.0f), true},
    {"VelocitySpeedOnly", 32, R"("targetObject": {"ref": 14}, "threshold": 2.0, "speedOnly": true)", kGreater,
     Velocity("Ball", -3.0f), true},
    {"VelocityOfAKinematicBodyWithoutTracker", 32, R"("targetObject": {"ref": 15}, "threshold": -1.0)", kGreater, kNothing,
     false},
    {"VelocityOfTheStandingGirlByHerTracker", 32, R"("threshold": 0.5, "speedOnly": true)", R"(, "compareOp": 2, "CharacterId": 1)",
     kNothing, true},
    {"VelocityAgainstTheOther", 32,
     R"("targetObject": {"ref": 14}, "compareWithOther": true, "otherCharacterIndex": 1, "speedOnly": true)", kGreater,
     Velocity("Ball", 1.0f), true},
    // Wind, threshold 1.0.
    {"WindStrength0_5", 39, "", "", [] { WindManager::SetWind(0.05f); }, false},
    {"WindStrength2", 39, "", "", [] { WindManager::SetWind(0.2f); }, true},
    {"WindStrengthOfAWestWind", 39, "", "", [] { WindManager::SetWind(-0.2f); }, true},
    {"WindTowardMinusX", 39, R"("directional": true, "positive": false)", "", [] { WindManager::SetWind(-0.2f); }, true},
    {"WindTowardPlusXNotMinus", 39, R"("directional": true, "positive": false)", "", [] { WindManager::SetWind(0.2f); }, false},
    {"WindTowardPlusX", 39, R"("directional": true)", "", [] { WindManager::SetWind(0.2f); }, true},
    // Transform compare: a yaw between 90 and 180.
    {"YawBetween", 48,
     R"("target": {"ref": 10}, "property": 1, "axis": 1, "value": 90, "useSecond": true, "secondValue": 180, "secondOp": 2)",
     kGreater, [] { Turn("A", Vector3(0, 120, 0)); }, true},
    {"YawPastTheSecond", 48,
     R"("target": {"ref": 10}, "property": 1, "axis": 1, "value": 90, "useSecond": true, "secondValue": 180, "secondOp": 2)",
     kGreater, [] { Turn("A", Vector3(0, -100, 0)); }, false},
    {"YawBelowTheFirst", 48,
     R"("target": {"ref": 10}, "property": 1, "axis": 1, "value": 90, "useSecond": true, "secondValue": 180, "secondOp": 2)",
     kGreater, [] { Turn("A", Vector3(0, 60, 0)); }, false},
    {"YawEitherByOr", 48,
     R"("target": {"ref": 10}, "property": 1, "axis": 1, "value": 90, "useSecond": true, "secondValue": 30, "secondOp": 2, "combineMode": 1)",
     kGreater, [] { Turn("A", Vector3(0, 10, 0)); }, true},
    // Rigidbody state.
    {"SleepingKinematicBody", 51, R"("body": {"ref": 15}, "mode": 3)", "", kNothing, false},
    {"KinematicBody", 51, R"("body": {"ref": 15}, "mode": 0)", "", kNothing, true},
    {"AwakeDynamicBody", 51, R"("body": {"ref": 14}, "mode": 2)", "", Velocity("Ball", 1.0f), true},
    // Active in zone.
    {"InTheLoadedZone", 28, R"("targetObject": {"ref": 10})", "", kNothing, true},
    {"InAnUnloadedZone", 28, R"("targetObject": {"ref": 17})", "", kNothing, false},
    {"InAnUnloadedZoneExpectedOut", 28, R"("targetObject": {"ref": 17}, "expected": false)", "", kNothing, true},
    // Motor state of the girl's motor.
    {"GirlMovingFreely", 37, "", R"(, "CharacterId": 1)", kNothing, false},
    {"GirlInActiveMode", 37, "", R"(, "CharacterId": 1)",
     [] { CharacterLookup::GetCharacterObject(game::CharacterId::Girl)->GetComponent<CharacterMotor>()->SetActiveMode(true); }, true},
    {"FoxPhysicsDriven", 37, "", R"(, "CharacterId": 2)",
     [] { CharacterLookup::GetCharacterObject(game::CharacterId::Fox)->GetComponent<CharacterMotor>()->SetPhysicsDriven(true); }, true},
    // A volume's occupants, expected false.
    {"GirlOutsideThePlate", 4, R"("volume": {"ref": 13}, "expected": false)", R"(, "CharacterId": 1)", kNothing, true},
    {"GirlOnThePlate", 4, R"("volume": {"ref": 13}, "expected": false)", R"(, "CharacterId": 1)",
     [] { PlaceCharacter(game::CharacterId::Girl, Vector3(-10, 0, 0)); }, false},
    {"FoxIsNotLetOnThePlate", 4, R"("volume": {"ref": 13})", R"(, "CharacterId": 2)",
     [] { PlaceCharacter(game::CharacterId::Fox, Vector3(-10, 0, 0)); }, false},
    {"VolumeWithoutItsObject", 4, R"("volume": {"ref": 13}, "expected": false)", "", kNothing, false},
};

INSTANTIATE_TEST_SUITE_P(Classes, WorldConditionCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the distance timer ----

class DistanceTimerTest : public WorldConditionTest {
protected:
    // Steps until the node is met; the seconds that took (a frame is 1/60 s).
    float SecondsUntilMet(CES2Condition* node, int maxFrames = 400) {
        // Counts from 1 because the node is read after the step: met on the first step means one
        // frame. If it is never met the result is -1, which no comparison below accepts, and the
        // default of 400 frames is over 6 seconds against waits of 2.5 at the longest.
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (node->Completed) return float(i) / 60.0f;
        }
        return -1.0f;
    }
    CES2Condition* Load(const std::string& node = "") {
        // A may drift up to 1.0 from where its wait began, and has to do so for 2.0 seconds.
        return LoadCondition(45, R"("target": {"ref": 10}, "distance": 1.0, "time": 2.0)", node);
    }
};

TEST_F(DistanceTimerTest, AnObjectStandingStillIsMetTwoSecondsAfterTheFirstEvaluation) {
    // The graph's two starting frames evaluated once each: the wait began at the first.
    CES2Condition* node = Load();
    EXPECT_FALSE(node->Completed);
    // The two starting frames belong to the wait but were not counted by the helper, so they are
    // added. The tolerance is two and a half frames.
    EXPECT_NEAR(SecondsUntilMet(node) + 2.0f / 60.0f, 2.0f, 2.5f / 60.0f);
}

TEST_F(DistanceTimerTest, MovingFartherThanTheDistanceStartsTheWaitAgain) {
    CES2Condition* node = Load();
    // 58 steps and the two starting frames make 60, half of the wait.
    Step(60 - 2);  // 1.0 s after the first evaluation
    // From x = 0 to 1.5 is more than the 1.0 allowed, so the second already waited is lost.
    Place("A", Vector3(1.5f, 1, 0));
    Step();
    EXPECT_FALSE(node->Completed);
    // Small moves within 1.0 of the new place do not restart it.
    Place("A", Vector3(2.2f, 1, 0));
    // The full 2.0 seconds are needed again, counted from the step just after the move; that step
    // is the one frame added here.
    EXPECT_NEAR(SecondsUntilMet(node) + 1.0f / 60.0f, 2.0f, 2.5f / 60.0f);
}

TEST_F(DistanceTimerTest, ANodeDelayCompletesOnTopOfTheWait) {
    // One report per evaluation: a delay is not started anew at each one.
    CES2Condition* node = Load(R"(, "FireDelay": 0.5)");
    // 2.0 s of standing still and then 0.5 s of delay. If the delay began with the wait instead,
    // the node would be met after about 2.0 s, far outside the three frames of tolerance.
    EXPECT_NEAR(SecondsUntilMet(node), 2.5f, 3.0f / 60.0f);
}

TEST_F(DistanceTimerTest, AMissingTargetIsFalse) {
    // With `time` 0 no wait could hold the condition back, so the false that gets inverted comes
    // from the missing target.
    CES2Condition* node = LoadCondition(45, R"("distance": 1.0, "time": 0.0)", R"(, "Invert": true)");
    Step();
    EXPECT_TRUE(node->Completed) << "false, inverted";
}

// ---- the trigger volume with a node delay ----

TEST_F(WorldConditionTest, AVolumeConditionWithADelayCompletesWhileTheGirlStaysOnThePlate) {
    CES2Condition* node = LoadCondition(4, R"("volume": {"ref": 13})", R"(, "CharacterId": 1, "FireDelay": 0.5)");
    PlaceCharacter(game::CharacterId::Girl, Vector3(-10, 0, 0));
    // 20 frames are about 0.33 s and leave the 0.5 s delay running. The next 30 bring it to about
    // 0.83 s, which also covers the frames the plate needs to notice her.
    Step(20);
    EXPECT_FALSE(node->Completed) << "waiting out the delay";
    Step(30);
    EXPECT_TRUE(node->Completed);
    // Leaving clears it at once.
    PlaceCharacter(game::CharacterId::Girl, Vector3(-20, 0, 0));
    // The delay applies to becoming true only: three frames are far less than 0.5 s, yet the node
    // is already cleared.
    Step(3);
    EXPECT_FALSE(node->Completed);
}

// ---- descriptions and the operator codes outside 0..2 ----

TEST_F(WorldConditionTest, WindDescribesItsStrength) {
    CES2Condition* node = LoadCondition(39, "");
    WindManager::SetWind(-0.2f);
    // No step is needed, as the text is made from the wind at the time of the call. The sign is
    // dropped: -0.2 shows as 2.00, ten times its size.
    EXPECT_EQ(node->Describe(), "2.00");
}

TEST_F(WorldConditionTest, VelocityDescribesTheSpeed) {
    CES2Condition* node = LoadCondition(32, R"("targetObject": {"ref": 14})");
    // Moving along z and toward the negative side, the ball has no velocity along x at all, so
    // 1.50 can only be its speed.
    GameObject::Find("Ball")->GetComponent<Rigidbody>()->set_velocity(Vector3(0, 0, -1.5f));
    EXPECT_EQ(node->Describe(), "1.50");
}

TEST_F(WorldConditionTest, AnOperatorCodeAboveTwoLeavesTheVelocityNodeAsItWas) {
    CES2Condition* node = LoadCondition(32, R"("targetObject": {"ref": 14}, "threshold": 1.0)", R"(, "compareOp": 1)");
    GameObject::Find("Ball")->GetComponent<Rigidbody>()->set_velocity(Vector3(3, 0, 0));
    Step(2);
    // The node must be met before the operator changes. Otherwise a state left alone could not be
    // told from one reported as true.
    ASSERT_TRUE(node->Completed);
    node->compareOp = static_cast<CES2CompareOp>(5);
    // Standing still would fail "greater than 1.0" under the old operator, so the true that
    // remains is the earlier state.
    GameObject::Find("Ball")->GetComponent<Rigidbody>()->set_velocity(Vector3::zero);
    Step(2);
    EXPECT_TRUE(node->Completed) << "nothing reported";
}

TEST_F(WorldConditionTest, TheVelocityChoiceIsMadeAtInit) {
    // Kinematic at Init: false, even once the body is dynamic, until the next Init.
    CES2Condition* node = LoadCondition(32, R"("targetObject": {"ref": 15}, "threshold": -1.0)", kGreater);
    // Against a threshold of -1.0 a velocity of 0 is enough, so the node would turn true here if
    // the kind of body were looked at in each evaluation.
    GameObject::Find("Crate")->GetComponent<Rigidbody>()->set_isKinematic(false);
    Step(2);
    EXPECT_FALSE(node->Completed);
    // Resuming begins the graph again and runs Init, which now finds a dynamic body and reads its
    // velocity.
    PauseAndResume();
    Step(2);
    EXPECT_TRUE(node->Completed);
}

}  // namespace
}  // namespace cestest
