/*
 * Runs effects that push, twist, resize, freeze and relayer physics objects, or switch a
 * character's motor, and checks the resulting body, collider or motor state. LoadEffect builds the
 * level and one effect node; a node without inputs executes as part of loading, so many tests read
 * the result straight away. LoadBound instead ties the node to a trigger and a value node, and
 * then Go has to follow. Time is stepped at 0.02 seconds a frame where the physics outcome
 * matters, so that a frame carries one fixed step. Characters are placed before the graph that
 * refers to them.
 */
#include "game/ces/effects/CES2PhysicsEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/Layers.h"
#include "engine/scene/Time.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/characters/motor/CharacterMotor.h"

namespace cestest {
namespace {

// Has to equal the eventId inside kGoTrigger, or Go would dispatch an event that no trigger
// listens to.
constexpr int kGo = 90;
constexpr const char* kGoTrigger = R"({"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}})";

// A floating ball (no gravity, mass 1, its rotation locked), a box, and a plain object.
const char* const kLevel = R"(,
    {"id": 10, "name": "Ball", "transform": {"position": [0, 5, 0]},
     "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"m_UseGravity": false, "m_Constraints": 112}}]},
    {"id": 11, "name": "Crate", "transform": {"position": [4, 5, 0]},
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
    {"id": 12, "name": "Plain"})";

class PhysicsEffectTest : public CharacterSceneTest {
protected:
    // The time scale is static and outlives a test. Resetting it here covers a test that ends
    // early while paused, which would otherwise freeze game time for the next one.
    void TearDown() override {
        Time::set_timeScale(1.0f);
        CharacterSceneTest::TearDown();
    }
    // One effect node; `node` adds node fields, `more` more node lists.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& more = "") {
        // Here node comes straight after the effect type and more after the effects list, so both
        // need a leading comma. Scene objects are created anew with each load, which is why tests
        // look them up again after unloading.
        LoadGraph(R"("effects": [{"Id": 2, "Name": "e", "EffectType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + more,
                  kLevel);
        return FirstEffect();
    }
    // Run on the go event, with a value node 9 of the value bound to `input` by `operation`.
    CES2Effect* LoadBound(int type, const std::string& fields, const char* input, int operation, float value) {
        // The input id makes the node wait for the trigger, so nothing is pushed or resized until
        // Go. The link and the value node share id 9 and have to change together.
        return LoadEffect(type, fields,
                          R"(, "InputIds": [1], "ValueLinks": [{"ParameterName": ")" + std::string(input) +
                              R"(", "ValueNodeId": 9, "Operation": )" + std::to_string(operation) + "}]",
                          std::string(R"(, "triggers": [)") + kGoTrigger + R"(], "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": )" +
                              std::to_string(value) + "}]");
    }
    void Go() {
        Dispatch(kGo);
        Step(2);
    }
    static Ref<Rigidbody> Body(const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); }
    // Game seconds at 50 frames a second (one fixed step a frame).
    void Seconds(float s) { Step(static_cast<int>(s * 50.0f + 0.5f), 0.02f); }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- 27, 61 ----

TEST_F(PhysicsEffectTest, AnImpulseIsVariedWithinItsFraction) {
    // The variation is random, so several runs are sampled. A fraction of 0.5 on a force of 10
    // allows 5 to 15, while x has neither force nor variation and must stay exactly 0.
    for (int run = 0; run < 6; ++run) {
        CES2Effect* e = LoadEffect(27, R"("target": {"ref": 10}, "force": [0, 10, 0], "variation": [0, 0.5, 0])");
        EXPECT_TRUE(e->Completed) << "completes at once";
        // The effect completes on load, but the impulse shows in the velocity only after a physics
        // step. With mass 1 the velocity gained equals the impulse.
        Step(1, 0.02f);
        const Vector3 v = Body("Ball")->velocity();
        EXPECT_GE(v.y, 5.0f);
        EXPECT_LE(v.y, 15.0f);
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_NEAR(Comp<CES2AddForceEffect>(e)->get_Current().y, v.y, 1e-3f) << "one impulse, mass 1";
        UnloadGraph();
    }
}

// A force of 1 on mass 1 adds 1 unit of speed per second, so the velocity reads as the seconds
// pushed: about 1 after one second and 2 after the full duration.
TEST_F(PhysicsEffectTest, AContinuousForcePushesForItsDurationOfGameTimeOnly) {
    CES2Effect* e = LoadEffect(27, R"("target": {"ref": 10}, "force": [1, 0, 0], "continuous": true, "duration": 2)");
    ASSERT_TRUE(system->NeedsFixedUpdate());
    Seconds(1.0f);
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(Comp<CES2AddForceEffect>(e)->IsRunning());
    const float atOne = Body("Ball")->velocity().x;
    EXPECT_NEAR(atOne, 1.0f, 0.1f);
    Time::set_timeScale(0.0f);
    // These 60 frames are 1.2 seconds of unscaled time, more than the 1 second left to run. A
    // timer that ignored the time scale would complete here.
    Step(60, 0.02f);
    EXPECT_EQ(Body("Ball")->velocity().x, atOne) << "no push while paused";
    EXPECT_FALSE(e->Completed);
    Time::set_timeScale(1.0f);
    // Slightly more than the remaining second, so that rounding in the summed steps cannot leave
    // the effect just short of its end.
    Seconds(1.1f);
    EXPECT_TRUE(e->Completed);
    EXPECT_NEAR(Body("Ball")->velocity().x, 2.0f, 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(Body("Ball")->velocity().x, 2.0f, 0.1f) << "no push after completion";
}

// The only input is of the stop kind, so the force starts on load and Go serves as the stop. Three
// seconds at 1 unit per second squared give a speed of about 3, beyond which nothing but the stop
// ends the push.
TEST_F(PhysicsEffectTest, AnEndlessForceRunsUntilAStopLinkStopsIt) {
    CES2Effect* e = LoadEffect(27, R"("target": {"ref": 10}, "force": [1, 0, 0], "continuous": true, "endless": true)",
                               R"(, "InputIds": [1], "InputKinds": [1], "StopMode": 2)", std::string(R"(, "triggers": [)") + kGoTrigger + "]");
    Seconds(3.0f);
    EXPECT_FALSE(e->Completed);
    EXPECT_NEAR(Body("Ball")->velocity().x, 3.0f, 0.15f);
    Go();
    EXPECT_TRUE(e->Completed) << "the stop hook completes it";
    const float stopped = Body("Ball")->velocity().x;
    Seconds(1.0f);
    EXPECT_NEAR(Body("Ball")->velocity().x, stopped, 1e-4f);
}

// Pairs a link operation with the force expected from an authored [0, 10, 0] and an input value of
// 3.
struct ForceInputCase {
    int operation;
    Vector3 force;
};

TEST_F(PhysicsEffectTest, TheForceInputSetsAllThreeAxes) {
    // Set, Multiply and Add from the force at Init; Approach leaves it.
    const ForceInputCase cases[] = {{0, {3, 3, 3}}, {1, {0, 30, 0}}, {2, {3, 13, 3}}, {3, {0, 10, 0}}};
    // The single input value works on each axis separately. Multiply gives 0 x 3 and 10 x 3, so
    // the zero axes stay zero, while Add gives 0 + 3 and 10 + 3, which brings in a push on x and
    // z.
    for (const ForceInputCase& c : cases) {
        CES2Effect* e = LoadBound(27, R"("target": {"ref": 10}, "force": [0, 10, 0])", CES2AddForceEffect::kForceInput, c.operation, 3.0f);
        Go();
        ASSERT_TRUE(e->Completed) << c.operation;
        ExpectNear(Comp<CES2AddForceEffect>(e)->get_Current(), c.force, "the pushed force");
        UnloadGraph();
    }
    CES2Effect* t = LoadBound(61, R"("target": {"ref": 10}, "force": [0, 10, 0])", CES2AddTorqueEffect::kTorqueInput, 0, 3.0f);
    Go();
    ExpectNear(Comp<CES2AddTorqueEffect>(t)->get_Current(), {3, 3, 3}, "the torque input");
}

TEST_F(PhysicsEffectTest, ATorqueOnACharacterLiftsItsRotationLocksFirst) {
    PlaceCharacters();
    const Ref<Rigidbody> body = OfGirl<Rigidbody>();
    // Set before loading, since the effect runs during the load. Position Z is frozen as well to
    // show that only the rotation locks are lifted and the other flags survive.
    body->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
    CES2Effect* e = LoadEffect(61, R"("force": [0, 0, 1])", kGirlNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionZ);
    UnloadGraph();
    LoadEffect(61, R"("target": {"ref": 10}, "force": [0, 0, 1])");
    // The ball starts with constraints 112, the same flags as FreezeRotation, so the lock is still
    // exactly as authored.
    EXPECT_EQ(Body("Ball")->constraints(), RigidbodyConstraints::FreezeRotation) << "not touched without a character";
}

// With no target and no character there is no body to push, and the effect stays uncompleted
// instead of passing as done.
TEST_F(PhysicsEffectTest, APushWithoutBodyDoesNothing) {
    CES2Effect* e = LoadEffect(27, R"("force": [1, 0, 0])");
    Step(3);
    EXPECT_FALSE(e->Completed);
}

// ---- 86 ----

TEST_F(PhysicsEffectTest, ABoxReversingGrowsAndShrinksWithoutCompleting) {
    // The curve runs from 0 to 1 with tangents of 1, which makes it a straight line. Width
    // therefore goes from 1 to 3 at 2 units a second: 2 at 0.5 s, 3 at 1 s, back to 1 at 2 s and 2
    // again at 2.5 s.
    CES2Effect* e = LoadEffect(86, R"("box": {"ref": 11}, "targetSize": [3, 1, 1], "duration": 1, "endMode": 2, "changeSize": true,
                                      "curve": [[0, 0, 1, 1], [1, 1, 1, 1]])");
    const Ref<BoxCollider> box = GameObject::Find("Crate")->GetComponent<BoxCollider>();
    Seconds(0.5f);
    EXPECT_NEAR(box->size().x, 2.0f, 0.1f);
    Seconds(0.5f);
    EXPECT_NEAR(box->size().x, 3.0f, 0.1f);
    Seconds(1.0f);
    EXPECT_NEAR(box->size().x, 1.0f, 0.1f) << "back";
    Seconds(0.5f);
    EXPECT_NEAR(box->size().x, 2.0f, 0.1f) << "and growing again";
    EXPECT_FALSE(e->Completed);
    EXPECT_EQ(box->center(), Vector3::zero) << "the centre is not flagged";
}

// A target size is given but changeSize is not, so the size has to stay at one. Without a duration
// the flagged centre is set in full during loading.
TEST_F(PhysicsEffectTest, ABoxWithoutDurationChangesOnlyWhatIsFlaggedAndCompletes) {
    CES2Effect* e = LoadEffect(86, R"("box": {"ref": 11}, "targetSize": [3, 1, 1], "changeCenter": true, "targetCenter": [0, 2, 0])");
    const Ref<BoxCollider> box = GameObject::Find("Crate")->GetComponent<BoxCollider>();
    EXPECT_TRUE(e->Completed);
    EXPECT_EQ(box->size(), Vector3::one);
    EXPECT_EQ(box->center(), Vector3(0, 2, 0));
}

// The operation numbers act differently here than on the force input above: with 3 authored and 2
// bound, operations 0 and 2 give 3 x 2 = 6, and only 1 gives the plain 2. Moving this input onto
// the shared rule would change the results.
TEST_F(PhysicsEffectTest, TheBoxDurationInputKeepsItsOwnRule) {
    // Multiply takes the value as the duration; Set (and the others) scale the authored 3.
    const struct {
        int operation;
        float duration;
    } cases[] = {{0, 6.0f}, {1, 2.0f}, {2, 6.0f}};
    for (const auto& c : cases) {
        CES2Effect* e = LoadBound(86, R"("box": {"ref": 11}, "duration": 3, "changeSize": true, "curve": [[0, 0], [1, 1]])",
                                  CES2BoxColliderResizeEffect::kDurationInput, c.operation, 2.0f);
        Go();
        // The bound value is written into the component's own duration field, so the authored 3 is
        // gone from it after the run.
        EXPECT_FLOAT_EQ(Comp<CES2BoxColliderResizeEffect>(e)->duration, c.duration) << c.operation;
        UnloadGraph();
    }
}

// ---- 14 ----

TEST_F(PhysicsEffectTest, AStoppedBodyIsReleasedAfterATenthOfASecond) {
    CES2Effect* e = LoadEffect(14, R"("target": {"ref": 11}, "stayKinematic": false)");
    const Ref<Rigidbody> body = Body("Crate");
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(e->Completed);
    // Two frames are 0.04 seconds, still inside the tenth of a second. The four after them bring
    // it to 0.12, just past it.
    Step(2, 0.02f);
    EXPECT_TRUE(body->isKinematic());
    Step(4, 0.02f);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(e->Completed);
    // The crate, unlike the ball, falls under gravity, so a downward speed proves that the body is
    // simulated again.
    EXPECT_LT(body->velocity().y, 0.0f);
    UnloadGraph();
    e = LoadEffect(14, R"("target": {"ref": 11})");
    EXPECT_TRUE(e->Completed);
    Step(10, 0.02f);
    EXPECT_TRUE(Body("Crate")->isKinematic()) << "stays";
}

// ---- 94 ----

TEST_F(PhysicsEffectTest, SetLayerMovesToANamedLayerAndKeepsAnUnknownOne) {
    CES2Effect* e = LoadEffect(94, R"("target": {"ref": 12}, "layerName": "Zones")");
    EXPECT_TRUE(e->Completed);
    EXPECT_EQ(GameObject::Find("Plain")->layer(), LayerMask::NameToLayer("Zones"));
    UnloadGraph();
    // The reload gives a new object on layer 0, so the final check cannot be met by the layer set
    // in the first half.
    e = LoadEffect(94, R"("target": {"ref": 12}, "layerName": "No Such Layer")");
    EXPECT_TRUE(e->Completed) << "completes all the same";
    EXPECT_EQ(GameObject::Find("Plain")->layer(), 0);
}

// ---- 90, 98 ----

TEST_F(PhysicsEffectTest, TheMotorEffectsSwitchTheGirlsMotor) {
    PlaceCharacters();
    // Fetched once and read again after later loads, because the characters stay in place when the
    // graph is unloaded.
    const Ref<CharacterMotor> motor = OfGirl<CharacterMotor>();
    CES2Effect* e = LoadEffect(90, R"("physicsDriven": true)", kGirlNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(motor->get_IsPhysicsDriven());
    EXPECT_FALSE(OfGirl<Rigidbody>()->isKinematic());
    UnloadGraph();
    e = LoadEffect(98, R"("active": true, "gravity": false)", kGirlNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(motor->get_IsActiveMode());
    EXPECT_FALSE(motor->get_GravityActive());
    UnloadGraph();
    e = LoadEffect(98, R"("active": true)", kFoxNode);
    EXPECT_TRUE(e->Completed) << "the fox is there too";
    UnloadGraph();
    // No character node this time, so no motor is found and the effect must not report completion.
    e = LoadEffect(90, R"("physicsDriven": true)");
    EXPECT_FALSE(e->Completed) << "no motor";
}

}  // namespace
}  // namespace cestest
