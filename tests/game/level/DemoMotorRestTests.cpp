// The demo played twice on the same scripted pad, once with the motors resting while they stand
// and once with every step a full one: resting changes nothing in the game. And what a standing
// frame costs in physics queries, with and without rest.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"

using namespace engine;
using game::CharacterAnimBase;
using game::CharacterMotor;

namespace {

constexpr int kFrames = 600;
constexpr int kSeed = 20262;
constexpr int kJumpButton = 0;
constexpr int kSwitchButton = 3;

// What a frame leaves of one motor: where it is, how it stands, what it probed.
struct MotorFrame {
    Vector3 position;
    Quaternion rotation;
    int state = 0;
    bool grounded = false, edgeSliding = false;
    float verticalSpeed = 0.0f;
    int flatCount = 0;
    Vector3 groundRay, frontOuterRay, ledgeRay, groundPoint, groundNormal;

    bool operator==(const MotorFrame& o) const {
        // To the bit: both runs take the same steps.
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0 && state == o.state &&
               grounded == o.grounded && edgeSliding == o.edgeSliding &&
               std::memcmp(&verticalSpeed, &o.verticalSpeed, sizeof verticalSpeed) == 0 && flatCount == o.flatCount &&
               std::memcmp(&groundRay, &o.groundRay, sizeof groundRay) == 0 &&
               std::memcmp(&frontOuterRay, &o.frontOuterRay, sizeof frontOuterRay) == 0 &&
               std::memcmp(&ledgeRay, &o.ledgeRay, sizeof ledgeRay) == 0 &&
               std::memcmp(&groundPoint, &o.groundPoint, sizeof groundPoint) == 0 &&
               std::memcmp(&groundNormal, &o.groundNormal, sizeof groundNormal) == 0;
    }
};

std::ostream& operator<<(std::ostream& out, const MotorFrame& f) {
    return out << "at " << f.position.ToString() << " state " << f.state << (f.grounded ? " grounded" : " in the air")
               << " vertical speed " << f.verticalSpeed << " flat " << f.flatCount << " ground ray "
               << f.groundRay.ToString();
}

MotorFrame Sample(const Ref<CharacterMotor>& motor) {
    MotorFrame f;
    if (!motor) return f;
    f.position = motor->transform()->position();
    f.rotation = motor->transform()->rotation();
    if (const Ref<CharacterAnimBase> c = motor->GetComponent<CharacterAnimBase>()) f.state = c->GetCurrentStateHash();
    f.grounded = motor->get_IsGrounded();
    f.edgeSliding = motor->get_IsEdgeSliding();
    f.verticalSpeed = motor->get_VerticalSpeed();
    f.flatCount = motor->get_FlatCount();
    f.groundRay = motor->GetGroundRay().origin();
    f.frontOuterRay = motor->GetFrontOuterRay().origin();
    f.ledgeRay = motor->GetLedgeRay().origin();
    f.groundPoint = motor->GetGroundHit().point;
    f.groundNormal = motor->GetGroundHit().normal;
    return f;
}

class DemoMotorRestTest : public demotest::DemoLevelTest {
protected:
    void TearDown() override {
        CharacterMotor::set_RestEnabled(true);
        DemoLevelTest::TearDown();
    }

    struct Run {
        std::vector<std::vector<MotorFrame>> frames;  // per frame, every motor of the level
        int resting = 0;                              // motor steps kept at rest
    };

    // The girl stands, walks east over the step and back, jumps, stands again, then the pad
    // goes to the fox, which walks and jumps while the girl follows, and both stand at the end.
    Run Play(bool rest) {
        CharacterMotor::set_RestEnabled(rest);
        Run run;
        LoadDemoWithPad(kSeed);
        const auto girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        const auto fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        if (!girl || !fox) {
            ADD_FAILURE() << "the demo's characters";
            return run;
        }
        const std::vector<Ref<CharacterMotor>> motors = Object::FindObjectsOfType<CharacterMotor>();
        using demotest::PadCue;
        static constexpr PadCue cues[] = {
            {60, PadCue::Stick, 1.0f},  {200, PadCue::Stick, -1.0f}, {260, PadCue::Press, 0, kJumpButton},
            {280, PadCue::Release, 0, kJumpButton}, {320, PadCue::Stick, 0.0f}, {380, PadCue::Press, 0, kSwitchButton},
            {382, PadCue::Release, 0, kSwitchButton}, {400, PadCue::Stick, 1.0f}, {470, PadCue::Press, 0, kJumpButton},
            {490, PadCue::Release, 0, kJumpButton}, {520, PadCue::Stick, 0.0f}};
        PlayCues(cues, kFrames, 60, 200, [&] {
            std::vector<MotorFrame> sample;
            for (const Ref<CharacterMotor>& m : motors) sample.push_back(Sample(m));
            run.frames.push_back(std::move(sample));
        });
        for (const Ref<CharacterMotor>& m : motors)
            if (m) run.resting += m->get_RestingSteps();
        return run;
    }

    // The physics queries of one standing frame, on average over a second.
    double StandingQueries(bool rest) {
        CharacterMotor::set_RestEnabled(rest);
        LoadDemoWithPad(kSeed);
        Step(120);
        const uint64_t before = Physics::queryCount();
        Step(60);
        return double(Physics::queryCount() - before) / 60.0;
    }
};

TEST_F(DemoMotorRestTest, RestingMotorsChangeNoMotorsPlaceStateOrProbes) {
    const Random::State before = Random::get_state();
    const Run resting = Play(true);
    TearDown();
    SetUp();
    const Run stepped = Play(false);
    Random::set_state(before);
    ASSERT_EQ(resting.frames.size(), size_t(kFrames));
    ASSERT_EQ(stepped.frames.size(), size_t(kFrames));
    EXPECT_GT(resting.resting, kFrames) << "motors rested";
    EXPECT_EQ(stepped.resting, 0);
    ASSERT_GE(resting.frames[0].size(), 2u) << "the level's motors";
    for (int frame = 0; frame < kFrames; ++frame) {
        ASSERT_EQ(resting.frames[size_t(frame)].size(), stepped.frames[size_t(frame)].size());
        for (size_t m = 0; m < resting.frames[size_t(frame)].size(); ++m)
            ASSERT_EQ(resting.frames[size_t(frame)][m], stepped.frames[size_t(frame)][m])
                << "motor " << m << ", frame " << frame;
    }
}

TEST_F(DemoMotorRestTest, AStandingFrameMakesFewerPhysicsQueriesAtRest) {
    const Random::State before = Random::get_state();
    const double stepped = StandingQueries(false);
    TearDown();
    SetUp();
    const double resting = StandingQueries(true);
    Random::set_state(before);
    std::cout << "physics queries per standing demo frame: " << stepped << " with every step a full one, " << resting
              << " with the motors resting\n";
    RecordProperty("QueriesStepped", std::to_string(stepped));
    RecordProperty("QueriesResting", std::to_string(resting));
    EXPECT_LT(resting, stepped * 0.5);
}

}  // namespace
