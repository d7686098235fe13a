// Effects driven by motion, sampled at a fixed rate whatever the frame rate, and effects kept at
// a spawn point while it is enabled; read off the picture where they show.
#include "game/fx/effects/MotionFx.h"

#include <gtest/gtest.h>

#include "game/fx/effects/FxTestSupport.h"
#include "game/state/CheckpointRestoreClone.h"

using namespace engine;
using namespace game;

namespace {

class MotionFxTest : public testsupport::FxPictureTest {
protected:
    // Returns the mover still inactive, so a test can change rates, windows or position before
    // activating it.
    Ref<MotionDrivenFx> Mover(Vector3 at, bool linear = true, bool angular = false) {
        const Ref<GameObject> go = GameObject::Create("Mover");
        go->SetActive(false);
        go->transform()->set_position(at);
        const Ref<MotionDrivenFx> fx = go->AddComponent<MotionDrivenFx>();
        if (linear) fx->LinearPreset = Preset(Sparks(true, 1.0f, 0.3f, 30.0f));
        if (angular) fx->AngularPreset = Preset(Sparks(true, 1.0f, 0.3f, 30.0f));
        return fx;
    }
    // Moves and turns the object before each step, so every frame sees exactly one displacement.
    // The frames advance the whole scene, not just this mover.
    void Move(const Ref<MotionDrivenFx>& fx, Vector3 perFrame, float degreesPerFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            const Ref<Transform> t = fx->transform();
            t->set_position(t->position() + perFrame);
            // Multiplying from the left turns the object about the world's z axis, whatever its
            // rotation already is.
            t->set_rotation(Quaternion::Euler(0, 0, degreesPerFrame) * t->rotation());
            Step();
        }
    }
};

}  // namespace

TEST_F(MotionFxTest, AFrameOfThreeStepsTakesThreeSamplesWithTheWholeDisplacementInTheFirst) {
    const Ref<MotionDrivenFx> fx = Mover({0, 0, 0});
    fx->gameObject()->SetActive(true);
    Step();
    // The window has its full size after one frame, so the average is over ten samples from the
    // start, the early ones being zero.
    ASSERT_EQ(fx->get_LinearSamples().size(), 10u) << "half a second at 20 a second";
    fx->transform()->set_position({0.3f, 0, 0});
    // 0.15 s holds three steps of 0.05 s. The first takes the whole 0.3 units, giving 6 units a
    // second, and the other two find no movement left.
    Step(1, 0.15f);
    const std::vector<float> samples = fx->get_LinearSamples().InOrder();
    EXPECT_NEAR(samples[7], 6.0f, 1e-3f) << "0.3 units over one 0.05 s step";
    EXPECT_EQ(samples[8], 0.0f);
    EXPECT_EQ(samples[9], 0.0f);
    // The ten samples add up to 6, so the average speed is 0.6, and with a top speed of 1 that is
    // the intensity.
    EXPECT_NEAR(fx->get_LinearInstance()->get_Intensity(), 0.6f, 1e-3f);
    Step(1, 0.01f);
    EXPECT_EQ(fx->get_LinearSamples().InOrder(), samples) << "a short frame takes none";
}

TEST_F(MotionFxTest, SteadySpeedsSettleAtTheirShareOfTheTopSpeed) {
    // The three movers start far apart so that the trail of one cannot light the probe of another.
    const Ref<MotionDrivenFx> slow = Mover({-3, 2, 0});
    const Ref<MotionDrivenFx> fast = Mover({-3, -2, 0});
    const Ref<MotionDrivenFx> turning = Mover({3, 0, 0}, false, true);
    for (const auto& fx : {slow, fast, turning}) fx->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(Brightness(Probe(-3, 2)), 0) << "still: no effect shows";
    // 60 frames are one second, twice the sampling window, so the zeros from standing still have
    // left the average.
    for (int i = 0; i < 60; ++i) {
        slow->transform()->set_position(slow->transform()->position() + Vector3(0.5f / 60.0f, 0, 0));
        fast->transform()->set_position(fast->transform()->position() + Vector3(1.0f / 60.0f, 0, 0));
        // This call also steps the frame for the two moved above. A separate Step in the loop
        // would halve their speeds. 3 degrees a frame make 180 a second, half of the top speed.
        Move(turning, {}, 3.0f, 1);  // half a turn a second
    }
    EXPECT_NEAR(slow->get_LinearInstance()->get_Intensity(), 0.5f, 0.01f);
    EXPECT_NEAR(fast->get_LinearInstance()->get_Intensity(), 1.0f, 0.01f);
    EXPECT_NEAR(turning->get_AngularSamples().Average(), 180.0f, 2.0f);
    EXPECT_NEAR(turning->get_AngularInstance()->get_Intensity(), 0.5f, 0.01f);
    EXPECT_FALSE(turning->get_LinearInstance());
    // The slow mover went from x = -3 to -2.5, so this probe lies just behind it.
    EXPECT_GT(Brightness(Probe(-2.55f, 2)), 600) << "the slow one's trail";
}

TEST_F(MotionFxTest, APartFailingItsChecksGetsNoEffectAndNoSampling) {
    const Ref<MotionDrivenFx> fx = Mover({0, 0, 0}, true, true);
    // Both settings have to be wrong before activation, because the checks run on waking and the
    // errors are read before any frame is stepped.
    fx->LinearSampleRate = -5.0f;
    fx->AngularWindow = 0.01f;  // shorter than one step
    fx->gameObject()->SetActive(true);
    const std::string errors = testsupport::LoggedText(LogType::Error);
    EXPECT_NE(errors.find("linear sample rate"), std::string::npos) << errors;
    EXPECT_NE(errors.find("angular window must be longer"), std::string::npos) << errors;
    // Movement and rotation that would give a working part samples and intensity.
    Move(fx, {0.1f, 0, 0}, 5.0f, 10);
    EXPECT_FALSE(fx->get_LinearInstance());
    EXPECT_FALSE(fx->get_AngularInstance());
    // A refused part has no sample window at all, unlike the ten zeros of one that is standing
    // still.
    EXPECT_EQ(fx->get_LinearSamples().size(), 0u);
    EXPECT_TRUE(Object::FindObjectsOfType<FxInstance>().empty());
}

TEST_F(MotionFxTest, ASpawnPointKeepsItsEffectWhileEnabledAsTheSettingsSay) {
    const Ref<GameObject> torch = GameObject::Create("Torch");
    torch->transform()->set_position({-2, 1, 0});
    torch->SetActive(false);
    const Ref<FxSpawnPoint> flame = torch->AddComponent<FxSpawnPoint>();
    flame->Preset = Preset(Sparks(true, 1.0f, 0.5f, 30.0f));
    // Disabling must then leave the effect alone, and the replacement falls to the next enable.
    flame->DespawnOnDisable = false;
    torch->SetActive(true);
    EXPECT_FALSE(flame->HasInstance()) << "the first spawn waits for start";
    // A third of a second, enough for particles to build up at the spawn point.
    Step(20);
    ASSERT_TRUE(flame->HasInstance());
    EXPECT_GT(Brightness(Probe(-2, 1)), 600) << "the torch burns";
    const Ref<FxInstance> first = flame->get_Instance();
    flame->set_enabled(false);
    Step();
    EXPECT_TRUE(first) << "kept while disabled";
    flame->set_enabled(true);
    Step();
    // The old effect is removed when the new one comes, so switching off and on does not pile up
    // effects.
    EXPECT_FALSE(first) << "the next enable replaced it";
    EXPECT_TRUE(flame->HasInstance());

    const Ref<GameObject> unlit = GameObject::Create("Unlit torch");
    unlit->SetActive(false);
    const Ref<FxSpawnPoint> later = unlit->AddComponent<FxSpawnPoint>();
    later->Preset = flame->Preset;
    later->SpawnOnEnable = false;
    unlit->SetActive(true);
    Step(3);
    EXPECT_FALSE(later->HasInstance());
    // A direct call spawns even though spawning on enable is turned off.
    later->SpawnNow();
    EXPECT_TRUE(later->HasInstance());
    later->Preset = Ref<FxPreset>();
    // A missing preset is reported by an exception that reaches the caller.
    EXPECT_THROW(later->SpawnNow(), ArgumentNullException);
}

TEST_F(MotionFxTest, TemplateCopiesHoldNoMotionOrSpawnPointEffect) {
    const Ref<MotionDrivenFx> fx = Mover({0, 0, 0}, true, true);
    const Ref<GameObject> go = fx->gameObject();
    const Ref<FxSpawnPoint> point = go->AddComponent<FxSpawnPoint>();
    point->Preset = Preset(Sparks(true, 1.0f, 0.5f));
    const Ref<CheckpointRestoreClone> clone = go->AddComponent<CheckpointRestoreClone>();
    go->SetActive(true);
    Step();
    // One effect for linear motion, one for angular motion and one for the spawn point, all
    // children of the mover.
    ASSERT_EQ(go->GetComponentsInChildren<FxInstance>(true).size(), 3u);
    clone->PrepareTemplate();
    // The live object is counted after a frame, which gives removed effects time to go and new
    // ones time to appear.
    Step();
    ASSERT_TRUE(clone->templateCopy);
    EXPECT_TRUE(clone->templateCopy->GetComponentsInChildren<FxInstance>(true).empty());
    // Exactly three again: none was lost, and no old one stayed beside its replacement.
    EXPECT_EQ(go->GetComponentsInChildren<FxInstance>(true).size(), 3u) << "the live object spawned its own again";
    EXPECT_EQ(fx->get_LinearInstance()->get_Intensity(), 0.0f);
}
