// The material fader: its fades, which one wins, the pulse, the child faders, and the prop in
// the picture.
#include "game/fx/morph/MaterialFader.h"

#include <gtest/gtest.h>

#include "support/OrthoPictureSupport.h"

namespace {

using namespace game;

// Fades a white quad over a black background and compares the fader's value and timers with the
// pixels. Each fader gets a straight curve, so its output equals its value unless a test swaps the
// curve. Fade requests are made between frames and take effect in the next step, whose length the
// tests choose so that the fractions come out even.
class MaterialFaderTest : public testsupport::OrthoPictureTest {
protected:
    Ref<MaterialFader> Fader(const char* name, Vector3 at = {0, 0, 0}) {
        const Ref<GameObject> go = Quad(name, MaterialOf("Sprites/Default", Color::white), at, 4);
        const Ref<MaterialFader> f = go->AddComponent<MaterialFader>();
        f->Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        return f;
    }
};

TEST_F(MaterialFaderTest, AFadeOutInTheSameFrameAsAFadeInWinsAndLeavesTheObjectOff) {
    const Ref<MaterialFader> f = Fader("Sign");
    Step();
    f->FadeOut();
    f->FadeIn();
    // The fade in was asked for last and still loses: the step starts the fade out alone.
    Step(1, 0.05f);
    EXPECT_FALSE(f->FadeInTimer.IsRunning());
    EXPECT_TRUE(f->FadeOutTimer.IsRunning());
    EXPECT_LT(f->Value, 1.0f);
    // Together with the step above this makes 0.35 s, enough to finish the fade.
    Step(6, 0.05f);
    EXPECT_EQ(f->Value, 0.0f);
    EXPECT_FALSE(f->gameObject()->activeSelf()) << "a completed fade out switches the object off";
}

TEST_F(MaterialFaderTest, AFadeInAfterACompletedFadeOutSwitchesOnAndTakesAQuarterSecond) {
    const Ref<MaterialFader> f = Fader("Sign", {1, 1, 0});
    Step();
    f->FadeOut();
    Step(8, 0.05f);
    ASSERT_FALSE(f->gameObject()->activeSelf());
    EXPECT_EQ(Probe(1, 1), Color32(0, 0, 0, 255)) << "gone from the picture";
    f->FadeIn();
    // The object comes on inside the call, before a step; an inactive object would get no updates
    // to run the fade.
    EXPECT_TRUE(f->gameObject()->activeSelf());
    // The renderer follows the value the frame found: off still in the first frame.
    Step(1, 0.0625f);
    EXPECT_FALSE(f->GetComponent<Renderer>()->enabled());
    Step(1, 0.0625f);
    const Color32 half = Probe(1, 1);
    // Two steps of 0.0625 s make 0.125 s of the 0.25 s fade.
    EXPECT_NEAR(f->Value, 0.5f, 0.01f) << "from 0, half way after 0.125 s";
    EXPECT_NEAR(half.r, 128, 6) << "half seen";
    Step(1, 0.125f);
    EXPECT_EQ(f->Value, 1.0f);
    EXPECT_FALSE(f->FadeInTimer.IsRunning());
    EXPECT_EQ(Probe(1, 1), Color32(255, 255, 255, 255));
}

TEST_F(MaterialFaderTest, ThePulseIsHalfAtTimeZero) {
    const Ref<MaterialFader> f = Fader("Beacon");
    f->Pulse = true;
    f->PulseFrequency = 3.0f;
    Step(1, 0.0f);  // a first frame that takes no time: the clock reads 0
    EXPECT_EQ(Time::time(), 0.0f);
    // The pulse is (sin(time * frequency) + 1) / 2, which keeps it between 0 and 1. At time 0 that
    // is (0 + 1) / 2 = 0.5.
    EXPECT_FLOAT_EQ(f->Value, 0.5f);
    Step(1, 0.25f);
    EXPECT_NEAR(f->Value, (std::sin(Time::time() * 3.0f) + 1.0f) * 0.5f, 1e-5f);
}

TEST_F(MaterialFaderTest, ToggleModeAndChildFadersTakeTheParentsCurveOutput) {
    const Ref<MaterialFader> parent = Fader("Parent");
    parent->IncludeChildFaders = true;
    parent->ToggleRenderer = true;
    parent->Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    const Ref<MaterialFader> child = Fader("Child", {3, 3, 0});
    child->transform()->SetParent(parent->transform());
    // A value unlike the expected one, so the check shows that the parent overwrote it.
    child->Value = 0.9f;
    Step();
    ASSERT_EQ(parent->ChildFaders.size(), 2u) << "the own fader included";
    EXPECT_FLOAT_EQ(child->Value, 0.5f);
    // The parent is in its own list, so it takes the output too: its value of 1 gives 0.5 on this
    // curve, which then replaces the 1.
    EXPECT_FLOAT_EQ(parent->Value, 0.5f);
    EXPECT_TRUE(parent->GetComponent<Renderer>()->enabled()) << "0.5 reaches the threshold";
}

}  // namespace
