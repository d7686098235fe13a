// Spawned effects: what they are made of, how long they stay, how intensity and stopping reach
// their particles and sounds, and the pool that pooled presets come from, read off the picture
// where a player sees it.
#include "game/fx/effects/FxInstance.h"

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/fx/FxPreset.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/ObjectPool.h"
#include "game/fx/effects/FxTestSupport.h"

using namespace engine;
using namespace game;
using kits::audio::AudioController;
using kits::audio::AudioItemLoop;
using kits::audio::ObjectPoolController;
using kits::audio::PoolableObject;

namespace {

// The category volume of 0.5 halves what its items play at. The lengths and loop modes set the
// lifetimes expected below, and "odd" is a separate item because one test overwrites its loop
// mode.
constexpr const char* kSounds = R"({
  "categories": [
    { "name": "Fx", "volume": 0.5, "items": [
      { "id": "chime", "loop": 0, "subItems": [ { "length": 0.5 } ] },
      { "id": "odd", "loop": 0, "subItems": [ { "length": 0.5 } ] },
      { "id": "hum", "loop": 1, "subItems": [ { "length": 1.0 } ] } ] } ] })";

class FxInstanceTest : public testsupport::FxPictureTest {
protected:
    void SetUp() override {
        FxPictureTest::SetUp();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so a broken table shows its
        // parse error instead of later failures.
        ASSERT_TRUE(AudioController::LoadConfigText(kSounds, &error)) << error;
    }
    // Reads the emission rate of the first particle part. at(0) throws when the list is empty, so
    // call it only while a part is still tracked.
    static float Rate(const Ref<FxInstance>& fx) {
        return fx->get_ParticleEntries().at(0).get_Component()->emissionRate();
    }
};

}  // namespace

TEST_F(FxInstanceTest, AnEffectWithNothingToPlayIsGoneOnItsFirstUpdate) {
    const Ref<FxInstance> bare = Preset(Ref<GameObject>())->SpawnAtOrigin();
    const Ref<FxPreset> onlyObject = Preset(Ref<GameObject>());
    const Ref<GameObject> stone = GameObject::CreatePrimitive(PrimitiveType::Quad);
    // Under the inactive holder the original is not drawn, so the probe can see nothing but the
    // spawned copy.
    stone->transform()->SetParent(prefabs->transform(), false);
    onlyObject->ObjectSet = SetOf(stone);
    // An object alone gives the effect no lifetime: with neither particles nor sound it ends as
    // quickly as the bare one.
    const Ref<FxInstance> shown = onlyObject->SpawnAtOrigin();
    ASSERT_TRUE(bare && shown);
    Step();
    EXPECT_FALSE(bare);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Brightness(Probe(0, 0)), 0) << "the object went with its effect";
}

TEST_F(FxInstanceTest, ALoopingEffectShowsUntilStoppedThenStaysSilentWhileItsParticlesLive) {
    const Ref<FxInstance> fx = Preset(Sparks(true, 1.0f, 2.0f))->Spawn(Ref<Transform>(), {2, 0, 0}, Quaternion::identity);
    EXPECT_EQ(Brightness(Probe(2, 0)), 0);
    Step(300);  // 5 s: a looping effect has no end
    ASSERT_TRUE(fx);
    EXPECT_GT(Brightness(Probe(2, 0)), 600);
    // With no fade the intensity, and with it the emission rate, falls to 0 immediately. The
    // endless lifetime becomes the 2 s that the youngest particle may still live.
    fx->Stop(0.0f);
    EXPECT_EQ(fx->get_Intensity(), 0.0f);
    EXPECT_EQ(Rate(fx), 0.0f);
    EXPECT_FLOAT_EQ(fx->get_RemainingLifetime(), 2.0f);
    Step(110);  // 1.83 s: the last particles still show
    ASSERT_TRUE(fx);
    EXPECT_GT(Brightness(Probe(2, 0)), 600);
    // 122 frames after the stop make 2.03 s, just past the 2 s left.
    Step(12);
    EXPECT_FALSE(fx);
    EXPECT_EQ(Brightness(Probe(2, 0)), 0);
}

TEST_F(FxInstanceTest, AStopFadeTakesAtMostTheTimeLeftAndALaterStopFadesAgainFromNearlyFull) {
    // Lives duration + start lifetime: 0.3 s left after the first frame.
    const Ref<FxInstance> fx = Preset(Sparks(false, 0.2f, 0.1f + 1.0f / 60.0f))->SpawnAtOrigin();
    Step();
    ASSERT_NEAR(fx->get_RemainingLifetime(), 0.3f, 1e-4f);
    // A fade of 0.5 s does not fit into the 0.3 s left, so it is shortened and the end does not
    // move.
    fx->Stop(0.5f);
    EXPECT_NEAR(fx->get_RemainingLifetime(), 0.3f, 1e-4f);
    EXPECT_NEAR(fx->get_FadeDuration(), 0.3f, 1e-4f);
    // Six frames take 0.1 s, leaving 0.2 of the 0.3 s fade: intensity 0.667 and a rate of 6.67
    // from the base of 10.
    Step(6);
    EXPECT_NEAR(fx->get_Intensity(), 0.2f / 0.3f, 1e-3f);
    EXPECT_NEAR(Rate(fx), 10.0f * 0.2f / 0.3f, 1e-2f);
    // The new fade is measured over the 0.2 s now left, so the intensity rises from 0.667 to 0.917
    // on the next frame instead of continuing downwards.
    fx->Stop(1.0f);
    EXPECT_NEAR(fx->get_RemainingLifetime(), 0.2f, 1e-4f);
    EXPECT_NEAR(fx->get_FadeDuration(), 0.2f, 1e-4f);
    Step();
    EXPECT_NEAR(fx->get_Intensity(), (0.2f - 1.0f / 60.0f) / 0.2f, 1e-3f);
    // 0.183 s remain here, and twelve frames take 0.2 s.
    Step(12);
    EXPECT_FALSE(fx);
}

TEST_F(FxInstanceTest, IntensityIsClampedAndScalesTheBasesOfThePartsStillActive) {
    const Ref<FxInstance> fx = Preset(Sparks(true, 1.0f, 1.0f), "chime")->SpawnAtOrigin();
    Step();
    ASSERT_EQ(fx->get_AudioEntries().size(), 1u);
    const auto sound = fx->get_AudioEntries()[0].get_Component();
    EXPECT_NEAR(fx->get_AudioEntries()[0].get_BaseValue(), 0.5f, 1e-4f) << "volume x category volume";
    struct Case {
        float set, stored;
    };
    // The order matters: 0.4 follows 0, and the rate must come back to 4. That works only if it is
    // computed from the stored base of 10, since multiplying the current rate would stay at 0.
    for (const Case& k : {Case{1.7f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.4f, 0.4f}}) {
        fx->SetIntensity(k.set);
        EXPECT_EQ(fx->get_Intensity(), k.stored) << k.set;
        EXPECT_NEAR(Rate(fx), 10.0f * k.stored, 1e-4f) << k.set;
        EXPECT_NEAR(sound->effectiveVolume(), 0.5f * k.stored, 1e-4f) << k.set;
    }
    // A part switched off is dropped and not taken back when it comes on again.
    fx->SetIntensity(0.5f);
    // The reference is kept because the entry disappears from the list, and the part itself has to
    // be checked afterwards.
    const Ref<ParticleSystem> part = fx->get_ParticleEntries()[0].get_Component();
    part->gameObject()->SetActive(false);
    fx->SetIntensity(1.0f);
    part->gameObject()->SetActive(true);
    fx->SetIntensity(0.2f);
    EXPECT_TRUE(fx->get_ParticleEntries().empty());
    // 5 is 10 x 0.5, the last value set before the part was switched off. Had it been taken back,
    // 0.2 would have made it 2.
    EXPECT_EQ(part->emissionRate(), 5.0f);
}

TEST_F(FxInstanceTest, ASoundBoundsTheLifetimeByItsLoopModeAndAnUnknownModeIsAnError) {
    const Ref<FxInstance> once = Preset(Ref<GameObject>(), "chime")->SpawnAtOrigin();
    const Ref<FxInstance> looping = Preset(Ref<GameObject>(), "hum")->SpawnAtOrigin();
    Step();
    // The sound lasts 0.5 s and one frame has passed.
    EXPECT_NEAR(once->get_RemainingLifetime(), 0.5f - 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(looping->get_RemainingLifetime(), Mathf::Infinity);

    // The mode is changed in the loaded table, so the spawn below meets a value that the config
    // text does not use.
    AudioController::GetAudioItem("odd")->loop = AudioItemLoop(3);
    // Empties the log so that the text searched below comes from this spawn.
    Debug::ClearEntries();
    const Ref<FxInstance> odd = Preset(Ref<GameObject>(), "odd")->SpawnAtOrigin();
    Step();
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("loop mode 3"), std::string::npos)
        << testsupport::LoggedText(LogType::Exception);
    // The failure is logged and leaves the instance in place.
    EXPECT_TRUE(odd);
}

TEST_F(FxInstanceTest, APooledPresetReusesItsCopyAndItsOwnSoundIsNeitherScaledNorWaitedFor) {
    const Ref<GameObject> prefab = GameObject::Create("Pooled puff");
    prefab->transform()->SetParent(prefabs->transform(), false);
    const Ref<PoolableObject> poolable = prefab->AddComponent<PoolableObject>();
    // The prefab brings its own FxInstance, and the same component is found again when the copy is
    // reused.
    prefab->AddComponent<FxInstance>();
    Sparks(false, 0.1f, 0.1f)->transform()->SetParent(prefab->transform(), false);
    const Ref<FxPreset> preset = Preset(Ref<GameObject>(), "chime");
    preset->PooledPrefab = poolable;

    const Ref<FxInstance> first = preset->Spawn(Ref<Transform>(), {1, 1, 0}, Quaternion::identity);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject()->GetComponent<PoolableObject>()->IsPooledInstance());
    EXPECT_TRUE(first->get_AudioEntries().empty()) << "the sound started after the collection";
    EXPECT_EQ(first->get_ParticleEntries().size(), 1u);
    Step(6);
    EXPECT_GT(Brightness(Probe(1, 1)), 0);
    Step(12);  // 0.3 s: past the particles' 0.2 s, though the sound plays 0.5 s
    ASSERT_TRUE(first) << "handed back, not destroyed";
    // Handing back deactivates the copy, so the reference stays valid while nothing is drawn.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(ObjectPoolController::PooledCount(prefab), 1);
    EXPECT_EQ(Brightness(Probe(1, 1)), 0);

    // Reuse has to reset what the first run left behind: the position is the new one and the
    // intensity is full again. The pooled count falls to 0 because the copy is out.
    const Ref<FxInstance> second = preset->Spawn(Ref<Transform>(), {-1, 0, 0}, Quaternion::identity);
    EXPECT_TRUE(second == first);
    EXPECT_EQ(ObjectPoolController::PooledCount(prefab), 0);
    EXPECT_EQ(second->transform()->position(), Vector3(-1, 0, 0));
    EXPECT_EQ(second->get_Intensity(), 1.0f);
    Step(6);
    EXPECT_GT(Brightness(Probe(-1, 0)), 0);

    // What no pool gave is destroyed when handed back.
    const Ref<GameObject> plain = GameObject::Create("Plain");
    ObjectPoolController::Destroy(plain);
    Step();
    EXPECT_FALSE(plain);
}

TEST_F(FxInstanceTest, AParticlePrefabWithoutAParticleSystemIsAnInvalidCastAndLeavesNothing) {
    const Ref<GameObject> notParticles = GameObject::Create("Stone");
    notParticles->transform()->SetParent(prefabs->transform(), false);
    const Ref<FxPreset> preset = Preset(notParticles);
    EXPECT_THROW(preset->SpawnAtOrigin(), InvalidCastException);
    Step();
    // A copy carries the "(Clone)" suffix, so this name finds a leftover of the failed spawn and
    // not the prefab.
    EXPECT_FALSE(GameObject::Find("Stone(Clone)"));
}
