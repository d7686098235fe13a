/*
 * Drives a velocity tracker through engine frames and compares its current and smoothed velocities
 * with values worked out by hand. Two helper components supply the motion: one moves the
 * transform, the other reports a position of its own. Most setups go through scene text, so field
 * loading is exercised along with sampling. The step of 0.125 s turns a velocity of 10 into 1.25
 * units a sample, which keeps the expected numbers simple.
 */
#include "game/core/VelocityTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/object/Component.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "support/EngineFixture.h"

namespace gametest {

// Moves its object at a constant velocity, in the frame or in the fixed step.
class TrackedMover : public engine::MonoBehaviour {
    ENGINE_COMPONENT(TrackedMover, MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // These names are the keys that the scene text in the tests uses, so renaming one here
        // means changing the JSON strings too.
        r.Field("velocity", velocity);
        r.Field("inFixedStep", inFixedStep);
    }
    engine::Vector3 velocity = engine::Vector3::zero;
    bool inFixedStep = false;

protected:
    void Update() override {
        if (!inFixedStep) Move();
    }
    void FixedUpdate() override {
        if (inFixedStep) Move();
    }

private:
    void Move() {
        auto t = transform();
        // The fixed-clock case relies on deltaTime() giving the fixed interval inside FixedUpdate.
        // With the frame's 0.0625 s the object would cover half the distance per fixed step and
        // the tracker would read 5 instead of 10.
        t->set_position(t->position() + velocity * engine::Time::deltaTime());
    }
};

// Says where its object is, in place of the transform.
class TrackedPoint : public engine::MonoBehaviour, public game::IPositionSource {
    ENGINE_COMPONENT(TrackedPoint, MonoBehaviour)
public:
    engine::Vector3 point = engine::Vector3::zero;
    engine::Vector3 GetPosition() override { return point; }
};

}  // namespace gametest

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using game::VelocityTracker;
using gametest::TrackedMover;

constexpr float kDt = 0.125f;  // exact in binary, so intervals are exact

class VelocityTrackerTest : public testsupport::EngineTest {
protected:
    // A moving object with a tracker, built from scene text as a level would have it.
    Ref<VelocityTracker> Load(const std::string& trackerFields, const std::string& moverFields = "{}") {
        // Both arguments are pasted in as raw JSON, so each must be a complete object; "{}" keeps
        // the component's defaults, which for the mover means standing still.
        const std::string text = R"({"objects": [{"id": 1, "name": "Walker", "components": [
            {"type": "TrackedMover", "fields": )" + moverFields + R"(},
            {"type": "VelocityTracker", "fields": )" + trackerFields + "}]}]}";
        engine::BuiltContent built = engine::SceneFile::Load(text, "tracker.scene.json");
        return built.objects.at(0).object->GetComponent<VelocityTracker>();
    }
    // The smoothed x velocity after each of `samples` sampling steps, `framesPerSample` frames apart.
    std::vector<float> SmoothedX(const Ref<VelocityTracker>& tracker, int samples, int framesPerSample = 1,
                                 float dt = kDt) {
        std::vector<float> out;
        for (int i = 0; i < samples; ++i) {
            // One value is recorded per group of frames, so a fixed step that spans two frames
            // still gives one entry.
            Step(framesPerSample, dt);
            out.push_back(tracker->get_Velocity().x);
        }
        return out;
    }
    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
        // A failed ASSERT leaves this helper but not the calling test. It comes first so that the
        // loop can't index past the end of expected.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "sample " << i;
    }
};

TEST_F(VelocityTrackerTest, SmoothsOverTheHistoryOnTheFrameOrTheFixedClock) {
    struct Case {
        const char* name;
        std::string tracker;
        std::string mover;
        float frameDt;
        float fixedDt;
        int framesPerSample;
    };
    // In the frame-clock case fixed steps of 0.02 s also run, about six to a frame of 0.125 s, and
    // they must not add samples. In the fixed-clock case it is the other way round: frames of
    // 0.0625 s run between the samples.
    const Case cases[] = {
        {"frame clock", R"({"UseFixedTime": false})", R"({"velocity": [10, 0, 0]})", kDt, 0.02f, 1},
        // Two frames per fixed step: only the fixed step samples.
        {"fixed clock", R"({"UseFixedTime": true})", R"({"velocity": [10, 0, 0], "inFixedStep": true})", kDt / 2,
         kDt, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroys the old player before the new one is built. The assignment alone would
        // construct the second while the first still existed.
        player.reset();
        player = std::make_unique<engine::Player>();
        engine::Time::set_fixedDeltaTime(c.fixedDt);
        const Ref<VelocityTracker> tracker = Load(c.tracker, c.mover);
        EXPECT_EQ(tracker->SampleCount, 5);
        // The first sampling step only takes the position and the time.
        ExpectNear(SmoothedX(tracker, 1, c.framesPerSample, c.frameDt), {0});
        EXPECT_EQ(tracker->get_CurrentVelocity(), Vector3::zero);
        // Each step measures 1.25 / 0.125 = 10. The average divides by all five slots, with
        // unfilled ones counting as zero: 10 / 5 = 2, then 20 / 5 = 4, up to 50 / 5 = 10. The
        // sixth sample replaces an equal one, so the value stays at 10.
        ExpectNear(SmoothedX(tracker, 6, c.framesPerSample, c.frameDt), {2, 4, 6, 8, 10, 10});
        EXPECT_NEAR(tracker->get_CurrentVelocity().x, 10.0f, 1e-4f);
    }
}

TEST_F(VelocityTrackerTest, ResetForgetsAJumpAndRampsUpAgain) {
    const Ref<VelocityTracker> tracker = Load("{}", R"({"velocity": [10, 0, 0]})");
    // One step for the starting position, five to fill the history and two to spare.
    Step(8, kDt);
    ASSERT_NEAR(tracker->get_Velocity().x, 10.0f, 1e-4f);
    auto t = tracker->transform();
    // Without the Reset below, the next sample would read 101.25 / 0.125 = 810 and lift the
    // average to (4 * 10 + 810) / 5 = 170.
    t->set_position(t->position() + Vector3(100, 0, 0));
    tracker->Reset();
    EXPECT_EQ(tracker->get_Velocity(), Vector3::zero);
    EXPECT_EQ(tracker->get_CurrentVelocity(), Vector3::zero);
    // Unlike a newly loaded tracker, one that was reset needs no extra step to take a starting
    // position: Reset has already taken the moved position and the time, so this step measures
    // 1.25 / 0.125 = 10.
    Step(1, kDt);
    EXPECT_NEAR(tracker->get_CurrentVelocity().x, 10.0f, 1e-4f);  // the current velocity is right at once
    ExpectNear({tracker->get_Velocity().x}, {2});
    ExpectNear(SmoothedX(tracker, 5), {4, 6, 8, 10, 10});
}

TEST_F(VelocityTrackerTest, ASampleCountBelowOneActsAsOne) {
    const Ref<VelocityTracker> tracker = Load(R"({"SampleCount": 0})", R"({"velocity": [0, 0, 4]})");
    // The field itself is raised to 1 by the time loading ends, so the average has no division by
    // zero to deal with.
    EXPECT_EQ(tracker->SampleCount, 1);
    Step(3, kDt);
    EXPECT_NEAR(tracker->get_CurrentVelocity().z, 4.0f, 1e-4f);
    // With a history of one, the average is the latest sample itself, so the two are compared
    // without a tolerance.
    EXPECT_EQ(tracker->get_Velocity(), tracker->get_CurrentVelocity());
}

TEST_F(VelocityTrackerTest, ASecondSampleAtTheSameTimeOnlyTakesThePosition) {
    const Ref<VelocityTracker> tracker = Load("{}", R"({"velocity": [10, 0, 0]})");
    Step(8, kDt);
    const Vector3 current = tracker->get_CurrentVelocity();
    const Vector3 smoothed = tracker->get_Velocity();
    auto t = tracker->transform();
    t->set_position(t->position() + Vector3(5, 0, 0));
    // No time has passed since the last sample, so there is no interval to divide by. Both
    // velocities stay as they were and only the stored position changes.
    tracker->Sample();  // the frame already sampled at this time
    EXPECT_EQ(tracker->get_CurrentVelocity(), current);
    EXPECT_EQ(tracker->get_Velocity(), smoothed);
    // Had the extra sample not stored the position, this step would read (5 + 1.25) / 0.125 = 50.
    Step(1, kDt);  // measured from where the object was moved to: no spike
    EXPECT_NEAR(tracker->get_CurrentVelocity().x, 10.0f, 1e-4f);
}

TEST_F(VelocityTrackerTest, SplitsTheSmoothedVelocityIntoGroundAndHeight) {
    const Ref<VelocityTracker> falling = Load("{}", R"({"velocity": [0, -8, 0]})");
    const Ref<VelocityTracker> running = Load("{}", R"({"velocity": [3, 1, -4]})");
    Step(7, kDt);
    EXPECT_EQ(falling->get_VelocityXZ(), Vector3::zero);
    EXPECT_NEAR(falling->get_VelocityY(), -8.0f, 1e-4f);
    EXPECT_NEAR(falling->get_SpeedXZ(), 0.0f, 1e-6f);
    EXPECT_EQ(running->get_VelocityXZ(), Vector3(3, 0, -4));
    // The height is left out: sqrt(3 * 3 + 4 * 4) = 5, while counting y = 1 as well would give
    // about 5.1.
    EXPECT_NEAR(running->get_SpeedXZ(), 5.0f, 1e-4f);
}

TEST_F(VelocityTrackerTest, FollowsAPositionSourceWhileItLives) {
    Ref<GameObject> go = GameObject::Create("Spirit");
    const Ref<gametest::TrackedPoint> source = go->AddComponent<gametest::TrackedPoint>();
    const Ref<VelocityTracker> tracker = go->AddComponent<VelocityTracker>();
    // Takes the starting position, so that the six moves below are six measured samples, one more
    // than the history holds.
    Step(1, kDt);
    for (int i = 0; i < 6; ++i) {
        source->point += Vector3(0, 1, 0);  // 8 units a second, while the transform stays
        Step(1, kDt);
    }
    EXPECT_NEAR(tracker->get_Velocity().y, 8.0f, 1e-4f);
    EXPECT_EQ(tracker->GetPosition(), source->point);

    // The tracker must notice that its source is gone and go back to the transform, not keep using
    // the destroyed component.
    engine::Object::DestroyImmediate(source);
    EXPECT_EQ(tracker->GetPosition(), go->transform()->position());
    Step(2, kDt);  // the jump back to the transform is one sample, then it stands
    // Only the current velocity is checked, because the smoothed one still has the jump in its
    // history.
    EXPECT_EQ(tracker->get_CurrentVelocity(), Vector3::zero);
}

TEST_F(VelocityTrackerTest, DrawsItsGraphsOnlyWhileShown) {
    const Ref<VelocityTracker> hidden = Load(R"({"ShowGraphs": false})", R"({"velocity": [4, 0, 0]})");
    Step(4, kDt);
    // The graphs don't exist until they are first shown, so a tracker that stays hidden has none
    // to offer.
    EXPECT_EQ(hidden->get_CurrentGraphs(), nullptr);
    EXPECT_TRUE(engine::GUI::DrawCommands().empty());

    hidden->ShowGraphs = true;
    Step(6, kDt);
    const game::VectorGraphSet* current = hidden->get_CurrentGraphs();
    ASSERT_NE(current, nullptr);
    const std::vector<float>& magnitude = current->get_Magnitude().get_Samples();
    // The write index is one past the newest entry. Only a few of the 150 slots are filled by now,
    // so it has not wrapped to 0 and subtracting 1 stays in range.
    EXPECT_NEAR(magnitude[static_cast<size_t>(current->get_Magnitude().get_WriteIndex() - 1)], 4.0f, 1e-4f);
    // The object moves along x alone, so the y graph holds 150 zeros whether a slot was written or
    // not.
    EXPECT_EQ(current->get_Y().get_Samples(), std::vector<float>(150, 0.0f));

    // Only textured rectangles are collected, since backgrounds and bars are drawn that way; other
    // kinds of command are skipped.
    std::vector<engine::Rect> rects;
    for (const auto& c : engine::GUI::DrawCommands())
        if (c.kind == engine::GuiDrawCommand::Kind::Texture) rects.push_back(c.rect);
    // Rectangles must match exactly. A background is 152 wide: 150 one-pixel bars and a pixel of
    // border on either side. The newest bar is therefore at x = 15 + 149 = 164. A magnitude of 4
    // gives a height of 4 * 5 = 20, and with its foot at 10 + 50 - 1 = 59 the bar starts at y =
    // 39.
    auto drawn = [&](const engine::Rect& r) { return std::find(rects.begin(), rects.end(), r) != rects.end(); };
    // Backgrounds of the two rows of four, 160 pixels apart.
    for (float y : {10.0f, 90.0f})
        for (float x : {14.0f, 174.0f, 334.0f, 494.0f}) EXPECT_TRUE(drawn(engine::Rect(x, y, 152, 50))) << x << ", " << y;
    // The newest bar of the current magnitude, at 5 pixels per unit.
    EXPECT_TRUE(drawn(engine::Rect(15 + 149, 10 + 50 - 1 - 20, 1, 20)));

    hidden->ShowGraphs = false;
    // A frame has to run before the list is looked at, because it still holds what the last shown
    // frame drew.
    Step(1, kDt);
    EXPECT_TRUE(engine::GUI::DrawCommands().empty());
}

TEST_F(VelocityTrackerTest, ACopyKeepsTheSettings) {
    const Ref<VelocityTracker> tracker = Load(R"({"ShowGraphs": true, "SampleCount": 3, "UseFixedTime": true})");
    const auto copy = engine::Object::Instantiate(tracker);
    EXPECT_TRUE(copy->ShowGraphs);
    EXPECT_EQ(copy->SampleCount, 3);
    EXPECT_TRUE(copy->UseFixedTime);
    // A misspelt field name makes loading fail instead of being ignored, which would leave the
    // default in place unnoticed.
    EXPECT_THROW(Load(R"({"SampleCont": 3})"), engine::FormatException);
}

}  // namespace
