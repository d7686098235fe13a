/*
 * Runs an alpha fade frame by frame and checks the alpha shown on the material, the reports sent
 * through Ended and, in the last test, the rendered picture. The fixture builds one object whose
 * curve is a straight line, so the fade value and the alpha are the same number, and a fade takes
 * one second. Most tests call FadeIn or FadeOut and then step by 0.02 seconds, which moves the
 * alpha by 0.02 a frame. The handler notes the alpha at the moment of each report, which lets a
 * test prove that the end value is shown before the report goes out.
 */
#include "game/fx/TimedAlphaMorpher.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Material.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/OrthoPictureSupport.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace game;

class TimedAlphaMorpherTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The hook runs after the engine is up but before the morpher exists, so a derived fixture
        // can put the game's root objects in place for the morpher to find.
        BeforeMorpher();
        Ref<GameObject> go = GameObject::Create("Ghost");
        renderer = go->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        morpher = go->AddComponent<TimedAlphaMorpher>();
        // Two keys with tangents of 1 make a straight line from 0 to 1, so a value of 0.3 shows as
        // an alpha of 0.3.
        morpher->AlphaCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
        morpher->Ended += TimedAlphaMorpherHandler::Handler([this](TimedAlphaMorpher*, const TimedAlphaMorpherEventArgs& a) {
            events.push_back(a);
            alphaAtEvents.push_back(Alpha());
        });
        // Past the first second: a mirrored timer never starts before the clock's 0.
        Step(60);
    }
    virtual void BeforeMorpher() {}
    float Alpha() const { return renderer->material()->color().a; }
    // Fades in to the end.
    void CompleteFadeIn() {
        morpher->FadeIn();
        // 55 steps of 0.02 are 1.1 seconds, a little past the end of the fade. The report of this
        // run is cleared below so that tests count only their own. A failed ASSERT leaves this
        // helper but not the calling test.
        Step(55, 0.02f);
        ASSERT_FALSE(morpher->IsRunning());
        ASSERT_FLOAT_EQ(Alpha(), 1.0f);
        events.clear();
        alphaAtEvents.clear();
    }

    Ref<MeshRenderer> renderer;
    Ref<TimedAlphaMorpher> morpher;
    std::vector<TimedAlphaMorpherEventArgs> events;
    std::vector<float> alphaAtEvents;
};

TEST_F(TimedAlphaMorpherTest, AFadeInEndsAtFullAlphaWithOneCompletedReport) {
    morpher->FadeIn();
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f) << "the first value shows at once";
    Step(30, 0.02f);
    // 30 steps of 0.02 are 0.6 seconds. The tolerance of 0.03 is one and a half frames of fading.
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
    // Turning round at 0.3 leaves 0.3 seconds to go down, as though the fade out had begun 0.7
    // seconds ago. The interrupted fade in is reported within this call, with Completed false, so
    // one event is already there before the next step.
    morpher->FadeOut();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].WasFadingIn);
    EXPECT_FALSE(events[0].Completed);
    Step(1, 0.02f);
    EXPECT_NEAR(Alpha(), before - 0.02f, 0.03f);
    // Only about 15 frames are needed from 0.3 down to 0; the rest show that the finished fade is
    // reported once.
    Step(30, 0.02f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].WasFadingIn);
    EXPECT_TRUE(events[1].Completed);
}

TEST_F(TimedAlphaMorpherTest, AFadeInAfterACompletedOneStartsAgainFromNothingInItsOwnFrame) {
    CompleteFadeIn();
    morpher->FadeIn();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the object disappears at once and fades in again";
    EXPECT_TRUE(morpher->IsFadingIn());
    Step(10, 0.02f);
    EXPECT_NEAR(Alpha(), 0.2f, 0.03f);
    EXPECT_TRUE(events.empty()) << "starting from idle reports nothing";
}

TEST_F(TimedAlphaMorpherTest, AFadeOutShowsItsFirstValueOneFrameLaterAndEndsExactlyAtNothing) {
    // Setting Value does not have to show by itself; Reapply puts it on the material. The fade out
    // then starts from an object that is already invisible.
    morpher->Value = 0.0f;
    morpher->Reapply();
    morpher->FadeOut();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "nothing changes in the frame of the call";
    Step(1, 0.02f);
    EXPECT_NEAR(Alpha(), 0.98f, 0.03f) << "from 1, whatever was shown";
    Step(60, 0.02f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].WasFadingIn);
    EXPECT_TRUE(events[0].Completed);
    // The comparison is exact on purpose. The last step lands past the full second, so the value
    // has to be held at the end of the curve and not be left slightly off it.
    EXPECT_EQ(alphaAtEvents[0], 0.0f) << "the exact end is shown before the report";
}

TEST_F(TimedAlphaMorpherTest, ACompletedFadeInReportsOnceAfterShowingExactlyOne) {
    morpher->FadeIn();
    // 80 steps are 1.6 seconds, so about 30 frames pass after the end in which a second report
    // would show up.
    Step(80, 0.02f);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(alphaAtEvents[0], 1.0f);
}

TEST_F(TimedAlphaMorpherTest, AResetAtNothingAppliesNothingAndReportsNothing) {
    morpher->Value = 0.0f;
    morpher->Reapply();
    // Someone else has tinted the material meanwhile: a reset at 0 leaves it alone.
    Color c = renderer->material()->color();
    c.a = 0.7f;
    renderer->material()->set_color(c);
    morpher->ResetFade();
    EXPECT_FLOAT_EQ(Alpha(), 0.7f);
    // Mid-fade it stops the fade and shows the curve at 0.
    morpher->FadeIn();
    // 20 steps bring the alpha to about 0.4, so the 0 expected below can only come from the reset.
    // Unlike a turn from fading in to fading out, a reset sends no report for the fade it cuts
    // short.
    Step(20, 0.02f);
    morpher->ResetFade();
    EXPECT_FALSE(morpher->IsRunning());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TimedAlphaMorpherTest, ToggleModeDrawsFromTheThresholdOn) {
    const Ref<GameObject> go = GameObject::Create("Toggled");
    const Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
    const Ref<AlphaMorpher> toggle = go->AddComponent<AlphaMorpher>();
    toggle->ToggleRenderers = true;
    toggle->AlphaCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
    struct Case {
        float value;
        bool drawn;
    } cases[] = {{0.5f, true}, {0.49f, false}, {1.0f, true}, {0.0f, false}};
    for (const Case& k : cases) {
        toggle->Apply(k.value);
        EXPECT_EQ(r->enabled(), k.drawn) << k.value;
    }
    // Reading the shared material avoids asking the renderer for a private copy just to look at
    // it.
    EXPECT_EQ(r->sharedMaterial()->color().a, 1.0f) << "toggle mode leaves the alpha alone";
}

TEST_F(TimedAlphaMorpherTest, ReleasedMaterialInstancesAreDestroyed) {
    morpher->FadeIn();
    const Ref<Material> instance = renderer->material();
    ASSERT_TRUE(instance);
    Object::Destroy(morpher);
    // Destruction takes effect with the frame, so a step is needed before the handle reads as
    // empty. The handle was checked as valid beforehand, which gives the later false its meaning.
    Step(1);
    EXPECT_FALSE(instance) << "the private copy went with the morpher";
}

// The set-active effect switches an object on and fades it in at once, before the morpher has
// started: the first value shows in that frame, not the material's own alpha.
TEST_F(TimedAlphaMorpherTest, AFadeInBeforeTheStartShowsNothingAtOnce) {
    const Ref<GameObject> go = GameObject::Create("Sign");
    // The object is off while its components are added, so the morpher has not started when the
    // object is switched on. FadeIn follows without a step between and must work on its own.
    go->SetActive(false);
    const Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
    const Ref<TimedAlphaMorpher> fade = go->AddComponent<TimedAlphaMorpher>();
    fade->AlphaCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
    go->SetActive(true);
    fade->FadeIn();
    EXPECT_FLOAT_EQ(r->material()->color().a, 0.0f);
    Step(10, 0.02f);
    EXPECT_NEAR(r->material()->color().a, 0.2f, 0.03f);
}

class TimedAlphaMorpherInsightTest : public TimedAlphaMorpherTest {
protected:
    void BeforeMorpher() override {
        // The instantiator is shared static state, so the old one is kept here and put back in
        // TearDown; otherwise later tests would build this fixture's manager.
        savedInstantiator_ = GameRoot::prefabInstantiator();
        GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
            Ref<GameObject> go = GameObject::Create("GameManager(Clone)");
            go->AddComponent<GameManager>();
            go->AddComponent<InGameUIManager>();
            return go;
        };
        Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        // The root object stays off until its prefab list is filled, so that it already finds the
        // entry when switching it on wakes it.
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("GameManagerPrefab"));
        rootObject->SetActive(true);
        ui = testsupport::RootComponent<InGameUIManager>();
    }
    void TearDown() override {
        TimedAlphaMorpherTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
    }
    Ref<InGameUIManager> ui;
    GameRoot::PrefabInstantiator savedInstantiator_;
};

TEST_F(TimedAlphaMorpherInsightTest, AnOpenInsightHoldsTheFadeEvenPastItsEnd) {
    ASSERT_TRUE(ui);
    morpher->FadeIn();
    Step(10, 0.02f);
    const float before = Alpha();
    ui->set_IsInsightOpen(true);
    // Before this the fade stood at 0.2. The clock goes on while the insight is open: 0.2 and 1.2
    // seconds are past the end, yet neither the alpha nor the report comes through.
    Step(60, 0.02f);
    EXPECT_EQ(Alpha(), before) << "nothing applied while the insight is open";
    EXPECT_TRUE(events.empty()) << "nor reported, though the time ran out";
    ui->set_IsInsightOpen(false);
    Step(1, 0.02f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the fade that ran out meanwhile completes on the next step";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].Completed);
}

// What the player sees: a white prop fading in over black, read from the picture.
class TimedAlphaMorpherPictureTest : public testsupport::OrthoPictureTest {};

TEST_F(TimedAlphaMorpherPictureTest, AFadingPropBrightensInThePictureAndTurnsBackDown) {
    const Ref<GameObject> prop = Quad("Prop", MaterialOf("Sprites/Default", Color::white), {0, 0, 0}, 4);
    const Ref<TimedAlphaMorpher> fade = prop->AddComponent<TimedAlphaMorpher>();
    fade->AlphaCurve = AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
    Step(60);
    EXPECT_EQ(Probe(0, 0), Color32(0, 0, 0, 255)) << "value 0 at start: not seen";
    fade->FadeIn();
    // 25 steps bring the alpha to 0.5, and white over black then reads 0.5 * 255, about 128. After
    // the turn, 10 steps leave 0.3, about 77. One frame is worth about 5 levels, so the tolerance
    // of 8 covers one frame of lag.
    Step(25, 0.02f);
    const Color32 half = Probe(0, 0);
    EXPECT_NEAR(half.r, 128, 8);
    EXPECT_EQ(half.r, half.b) << "white, only dimmed";
    fade->FadeOut();
    Step(10, 0.02f);
    EXPECT_NEAR(Probe(0, 0).r, 77, 8) << "down from where it was, no jump";
    Step(40, 0.02f);
    EXPECT_EQ(Probe(0, 0), Color32(0, 0, 0, 255));
    // The quad is 4 wide around the origin and ends at 2, so a point at 3, 3 shows the background.
    EXPECT_EQ(Probe(3, 3), Color32(0, 0, 0, 255)) << "outside the prop";
}

}  // namespace
