#include "game/fx/TimedAlphaMorpher.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class TimedAlphaMorpherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ref<GameObject> go = GameObject::Create("Ghost");
        renderer = go->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        morpher = go->AddComponent<TimedAlphaMorpher>();
        morpher->AlphaCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
        morpher->Ended += TimedAlphaMorpherHandler::Handler(
            [this](TimedAlphaMorpher*, const TimedAlphaMorpherEventArgs& a) { events.push_back(a); });
        // Past the first second: a mirrored timer never starts before the clock's 0.
        Step(60);
    }
    float Alpha() const { return renderer->material()->color().a; }

    Ref<MeshRenderer> renderer;
    Ref<TimedAlphaMorpher> morpher;
    std::vector<TimedAlphaMorpherEventArgs> events;
};

TEST_F(TimedAlphaMorpherTest, AFadeInEndsAtFullAlphaWithOneCompletedReport) {
    morpher->FadeIn();
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f) << "the first value shows at once";
    Step(30, 0.02f);
    EXPECT_NEAR(Alpha(), 0.6f, 0.03f);
    EXPECT_TRUE(events.empty());
    Step(30, 0.02f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].WasFadingIn);
    EXPECT_TRUE(events[0].Completed);
    EXPECT_FALSE(morpher->IsRunning());
}

TEST_F(TimedAlphaMorpherTest, TurningAFadeInRoundContinuesDownWithoutAJump) {
    morpher->FadeIn();
    Step(15, 0.02f);
    const float before = Alpha();
    morpher->FadeOut();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].WasFadingIn);
    EXPECT_FALSE(events[0].Completed);
    Step(1, 0.02f);
    EXPECT_NEAR(Alpha(), before - 0.02f, 0.03f);
    Step(30, 0.02f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].WasFadingIn);
    EXPECT_TRUE(events[1].Completed);
}

}  // namespace
