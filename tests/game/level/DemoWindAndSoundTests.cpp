// The demo level's wind and sound: over the far ground the zone's wind fades its sound layers in,
// tilts the leaves and rumbles the pad; around the lanterns a hum repeats at the volume's point
// nearest the listener, with a reverb that follows it, until the listener leaves; the
// listener's dynamics processor is ready.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoPairSupport.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/audio/AudioDynamicsProcessor.h"
#include "game/presentation/audio/AudioZones.h"
#include "game/state/ZoneTrigger.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kFarGroundTop = 0.5f;

class DemoWindAndSoundTest : public demotest::DemoPairTest {
protected:
    static Ref<GameObject> Find(const char* name) { return GameObject::Find(name); }
};

}  // namespace

TEST_F(DemoWindAndSoundTest, TheZonesWindFadesItsLayersInTiltsTheLeavesAndRumblesThePad) {
    const Ref<GameObject> zoneObject = Find("Zone 1");
    ASSERT_TRUE(zoneObject);
    const Ref<WindManager> wind = zoneObject->GetComponent<WindManager>();
    ASSERT_TRUE(wind);
    EXPECT_TRUE(zoneObject->GetComponent<ZoneTrigger>()->get_Wind() == wind) << "the zone's own manager took it";
    ASSERT_EQ(wind->get_WindSounds().size(), 3u);
    for (const auto& layer : wind->get_WindSounds()) EXPECT_EQ(layer->volume(), 0.0f) << "calm: silent";
    const Ref<GameObject> leaves = Find("Wind Leaves");
    ASSERT_TRUE(leaves);
    ASSERT_EQ(wind->get_ParticleEntries().size(), 1u);

    // The girl in the far ground's gust: the wind blows toward +x.
    const Vector3 gust = Find("Wind Gust")->transform()->position();
    PlaceCharacter(girl->gameObject(), Vector3(gust.x, kFarGroundTop + 0.05f, 0));
    InputController* pad = InputWrapper::GetControllerForPlayer(1);
    ASSERT_NE(pad, nullptr);
    int rumbled = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        if (pad->get_Rumble().get_Active()) ++rumbled;
    }
    ASSERT_GT(WindManager::get_GlobalWindScalar(), 0.3f);
    const auto& layers = wind->get_WindSounds();
    EXPECT_GT(layers[0]->volume(), 0.5f * layers[0]->GetConfiguredVolume()) << "the low layer is in";
    EXPECT_EQ(layers[2]->volume(), 0.0f) << "the high layer waits for a stronger wind";
    EXPECT_GT(leaves->transform()->localEulerAngles().z, 5.0f) << "tilted toward the way it blows";
    EXPECT_LT(leaves->transform()->localEulerAngles().z, 40.0f);
    EXPECT_GT(rumbled, 0) << "the pad felt the wind";

    // Away from it the wind drops and the layers fade out.
    PlaceCharacter(girl->gameObject(), Vector3(8.0f, kFarGroundTop + 0.05f, 0));
    Step(30);
    EXPECT_EQ(layers[0]->volume(), 0.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

TEST_F(DemoWindAndSoundTest, AroundTheLanternsAHumRepeatsNearestTheListenerWithItsReverb) {
    const Ref<GameObject> listener = Find("Audio Listener");
    ASSERT_TRUE(listener);
    EXPECT_TRUE(AudioListener::current() == listener->GetComponent<AudioListener>());
    EXPECT_TRUE(listener->GetComponent<AudioDynamicsProcessor>()->get_Chain().IsReady());
    const Ref<GameObject> zone = Find("Lantern Sound Zone");
    ASSERT_TRUE(zone);
    const Ref<AmbientSoundEmitter> emitter = zone->GetComponent<AmbientSoundEmitter>();
    const Ref<ReverbZoneVolume> reverb = zone->GetComponent<ReverbZoneVolume>();
    ASSERT_TRUE(emitter && reverb && reverb->get_ReverbInstance());

    // The level starts with the camera, and the listener with it, inside the lanterns' volume.
    ASSERT_TRUE(StepUntil([&] { return bool(emitter->get_Listener()); }, 60)) << "the listener is in";
    ASSERT_TRUE(StepUntil([&] { return bool(emitter->get_PlayingSound()); }, 60));
    Step();
    const Vector3 ear = listener->transform()->position();
    const Vector3 hum = emitter->get_PlayingSound()->transform()->position();
    // The volume (16 x 6 x 4 about (-1, 2, 0)) shrunk by the hum's reach of 3: x from -6 to 4, y
    // and z collapsed onto the centre.
    EXPECT_NEAR(hum.x, std::clamp(ear.x, -6.0f, 4.0f), 1e-3f);
    EXPECT_NEAR(hum.y, 2.0f, 1e-4f);
    EXPECT_NEAR(hum.z, 0.0f, 1e-4f);
    const Vector3 room = reverb->get_ReverbInstance()->transform()->position();
    EXPECT_NEAR(room.x, std::clamp(ear.x, -7.0f, 5.0f), 1e-3f);
    EXPECT_NEAR(room.y, std::clamp(ear.y, 1.0f, 3.0f), 1e-3f);

    // The hum repeats, spaced by the emitter, while the listener stays.
    const int before = emitter->repetitionsLeft;
    Step(60 * 8);
    // Rounds of 1 s of sound and 1 to 2 s of quiet.
    EXPECT_GE(before - emitter->repetitionsLeft, 3);
    EXPECT_TRUE(emitter->get_PlayingSound());

    // The pair far to the east: the camera and the listener follow them out, and the hum stops.
    LetThePairPart();
    const Vector3 shore = demotest::Place("Pond Area/Shore");
    PlaceCharacter(girl->gameObject(), shore + Vector3(0, 0.05f, 0));
    PlaceCharacter(fox->gameObject(), shore + Vector3(-0.6f, 0.05f, 0));
    ASSERT_TRUE(StepUntil([&] { return !emitter->get_Listener(); }, 600)) << "the listener left";
    EXPECT_FALSE(emitter->get_PlayingSound());
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}
