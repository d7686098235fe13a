// Wind grab: the hold and its events, the swing round the hold object (its threshold, its
// speed, the turn block that the girl's hold state clears), a release during a swing, and the
// endurance pool's drain held while the girl holds on.
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "game/characters/vitals/Endurance.h"

using namespace interacttest;

namespace {

class WindGrabBehaviorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        girl = MakeActor<GirlAnimController>(0.0f, true, [](const Ref<GameObject>& go) { go->AddComponent<Endurance>(); },
                                             "Girl");
        grab = girl.Get<WindGrabBehavior>();
        controller = girl.controller.As<GirlAnimController>();
        grab->Grabbed += WindGrabBehaviorHandler::Handler([this](WindGrabBehavior*, BehaviorFlagEventArgs* args) {
            grabbed.push_back({args->Flag, args->Active});
        });
        post = MakeInteractable("Post", Vector3(0.6f, 1.0f, 0), 7, false, Vector3(0.2f, 2.0f, 0.2f), Vector3(2, 2, 2),
                                [](InteractionZone&) {});
        post.zone->windGrabTarget = post.go;
    }

    // Holds on and waits until her hold state has cleared the turn block that the grip set.
    void Hold() {
        girl.In().held = true;
        Step();
        Start(girl, post);
        ASSERT_TRUE(grab->get_IsActive());
        ASSERT_TRUE(StepUntil([&] { return !controller->get_ScriptFlag(); }, 10));
    }

    float Heading() const { return girl.go->transform()->eulerAngles().y; }

    struct Grabbed {
        bool flag, active;
        bool operator==(const Grabbed& o) const { return flag == o.flag && active == o.active; }
    };

    Actor girl;
    Ref<WindGrabBehavior> grab;
    Ref<GirlAnimController> controller;
    Interactable post;
    std::vector<Grabbed> grabbed;
};

TEST_F(WindGrabBehaviorTest, TheGripHoldsTheObjectAndReportsItsStartAndItsEnd) {
    girl.In().held = true;
    Step();
    Start(girl, post);
    EXPECT_EQ(grabbed, (std::vector<Grabbed>{{true, true}}));
    EXPECT_TRUE(controller->GetBool(GirlAnimController::kWindHoldParameter));
    EXPECT_EQ(controller->get_HeldObject(), post.go);
    EXPECT_TRUE(controller->get_ScriptFlag());
    EXPECT_TRUE(Endurance::IsDrainHeld());
    // Her hold state clears the block once she has settled.
    EXPECT_TRUE(StepUntil([&] { return !controller->get_ScriptFlag(); }, 10));
    girl.In().released = true;
    Step();
    EXPECT_FALSE(grab->get_IsActive());
    EXPECT_FALSE(grab->enabled());
    EXPECT_EQ(grabbed, (std::vector<Grabbed>{{true, true}, {true, false}}));
    EXPECT_FALSE(controller->GetBool(GirlAnimController::kWindHoldParameter));
    EXPECT_FALSE(controller->get_HeldObject());
    EXPECT_FALSE(Endurance::IsDrainHeld());
}

TEST_F(WindGrabBehaviorTest, OnlyAPullBeyondTheThresholdSwingsAndTheNextSwingWaitsForTheTurnBlock) {
    Hold();
    girl.In().x = -0.79f;
    Step(10);
    EXPECT_FALSE(grab->IsSwinging());
    girl.In().x = -0.81f;
    EXPECT_TRUE(StepUntil([&] { return grab->IsSwinging(); }, 3));
    EXPECT_TRUE(controller->get_ScriptFlag());
    EXPECT_TRUE(StepUntil([&] { return !grab->IsSwinging(); }, 30));
    EXPECT_FALSE(controller->IsFacingRight());
    // Facing -x now, a pull is toward +x. She settles (her hold state clears the block); with
    // the block set again no pull swings her until her hold state clears it once more, after
    // the swing state that the pull starts (0.3 s).
    girl.In().x = 0.0f;
    ASSERT_TRUE(StepUntil([&] { return !controller->get_ScriptFlag(); }, 30));
    Step(2);
    controller->set_ScriptFlag(true);
    girl.In().x = 0.9f;
    const int frames = FramesUntil([&] { return grab->IsSwinging(); }, 60);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 25);
}

TEST_F(WindGrabBehaviorTest, EachFrameOfTheSwingTurnsTwelveDegreesAtSixtyFramesASecond) {
    Hold();
    girl.In().x = -0.9f;
    ASSERT_TRUE(StepUntil([&] { return grab->IsSwinging(); }, 3));
    const Vector3 post0 = post.go->transform()->position();
    const float radius = Vector3::Distance(Vector3(girl.Position().x, 0, girl.Position().z), Vector3(post0.x, 0, post0.z));
    for (int i = 0; i < 5; ++i) {
        const float before = Heading();
        Step();
        ASSERT_TRUE(grab->IsSwinging());
        // Facing +x she swings clockwise seen from above (negative about world up).
        EXPECT_NEAR(Mathf::DeltaAngle(before, Heading()), -12.0f, 0.05f) << "frame " << i;
        const Vector3 p = girl.Position();
        EXPECT_NEAR(Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(post0.x, 0, post0.z)), radius, 1e-3f);
    }
}

TEST_F(WindGrabBehaviorTest, AReleaseDuringASwingEndsAtOnceAndKeepsTheFacing) {
    Hold();
    girl.In().x = -0.9f;
    ASSERT_TRUE(StepUntil([&] { return grab->IsSwinging(); }, 3));
    Step(3);
    girl.In().released = true;
    Step();
    EXPECT_FALSE(grab->get_IsActive());
    EXPECT_FALSE(grab->IsSwinging());
    EXPECT_TRUE(controller->IsFacingRight());
    EXPECT_TRUE(girl.lookAt->get_Enabled());
    EXPECT_EQ(grabbed.back(), (Grabbed{true, false}));
}

TEST_F(WindGrabBehaviorTest, AnotherCharacterOnlyReportsAndWaitsForTheRelease) {
    Actor other = MakeActor<chartest::TestCharacter>(-4.0f, true, nullptr, "Other");
    const Ref<WindGrabBehavior> otherGrab = other.Get<WindGrabBehavior>();
    int events = 0;
    otherGrab->Grabbed += WindGrabBehaviorHandler::Handler([&](WindGrabBehavior*, BehaviorFlagEventArgs*) { ++events; });
    Interactable pole = MakeInteractable("Pole", Vector3(-3.4f, 1.0f, 0), 7);
    other.In().held = true;
    Step();
    Start(other, pole);
    ASSERT_TRUE(otherGrab->get_IsActive());
    other.In().x = -1.0f;
    Step(20);
    EXPECT_FALSE(otherGrab->IsSwinging());
    EXPECT_TRUE(otherGrab->get_IsActive());
    other.In().released = true;
    Step();
    EXPECT_FALSE(otherGrab->get_IsActive());
    EXPECT_EQ(events, 2);
}

}  // namespace
