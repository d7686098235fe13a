// The game-wide wind value, its fold, the per-object weights and the zone registration; the
// sound layers, the particle tilt, the cloth push and the controller feedback.
#include "game/level/wind/WindManager.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/physics/Cloth.h"
#include "game/frontend/OptionPages.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/level/wind/ParticleEmissionDriver.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "kits/audio/AudioController.h"

using namespace motortest;

namespace {

// Checks the one wind value that the managers share, and what a zone's manager does with it.
// Samples and the smoothed strength go in through static calls, and the next step folds them into
// a signed value from which strength, direction, tilt, cloth push and controller feedback follow;
// the sound layers follow the smoothed strength. The order of setup matters: a manager that starts
// while a zone is current becomes that zone's wind, so the zone is usually entered first. Settings
// of a manager are made before the step in which it starts.
class WindManagerTest : public MotorTest {};

}  // namespace

TEST_F(WindManagerTest, TheFirstManagerOfAFrameFoldsItsSamplesAndAQuietFrameKeepsTheWind) {
    // Two managers run in the same frame. The one that comes second finds no samples left and must
    // not overwrite the result of the first.
    GameObject::Create("Wind A")->AddComponent<WindManager>();
    GameObject::Create("Wind B")->AddComponent<WindManager>();
    Step();
    // The samples are averaged: (0.2 + 0.6) / 2 = 0.4.
    for (float sample : {0.2f, 0.6f}) {
        WindManager::AddWindSample(sample);
        WindManager::UpdateSmoothedStrength(1.0f);
    }
    Step();
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.4f, 1e-6f);
    EXPECT_NEAR(WindManager::get_SmoothedStrength(), 1.0f, 1e-6f);
    EXPECT_EQ(WindManager::get_PendingSampleCount(), 0);
    // Frames without samples keep the last wind at 0.4 instead of letting it fall to zero.
    Step(3);
    EXPECT_NEAR(WindManager::get_GlobalWindScalar(), 0.4f, 1e-6f);
    // Setting the wind acts at once, without a step.
    WindManager::SetWind(0.0f);
    EXPECT_EQ(WindManager::get_GlobalWindScalar(), 0.0f);
}

TEST_F(WindManagerTest, StrengthVectorAndSideFollowTheSignedValue) {
    struct Case {
        float value, strength;
        Vector3 vector;
        bool positive;
    };
    // Strength is ten times the size of the value and the vector is ten times the signed value
    // along x: -0.3 gives 3 and (-3, 0, 0). Zero counts as blowing to the positive side.
    for (const Case& k : {Case{-0.3f, 3.0f, Vector3(-3, 0, 0), false}, Case{0.0f, 0.0f, Vector3::zero, true},
                          Case{0.25f, 2.5f, Vector3(2.5f, 0, 0), true}}) {
        WindManager::SetWind(k.value);
        EXPECT_NEAR(WindManager::GetWindStrength(), k.strength, 1e-5f) << k.value;
        EXPECT_EQ(WindManager::GetWindVector(), k.vector) << k.value;
        EXPECT_EQ(WindManager::IsBlowingPositive(), k.positive) << k.value;
    }
}

TEST_F(WindManagerTest, AWeightIsTheFirstEntrysMinusATenThousandthAndAnUnlistedObjectHasNone) {
    const Ref<WindManager> wind = GameObject::Create("Wind")->AddComponent<WindManager>();
    const Ref<GameObject> flag = GameObject::Create("Flag");
    const Ref<GameObject> still = GameObject::Create("Still");
    // Objects and weights are matched by position. The flag is listed twice, at -0.5 and 2.0, and
    // the first entry wins.
    wind->affectedObjects = {flag, still, flag};
    wind->set_Weights({-0.5f, 0.0f, 2.0f});
    // The sign is dropped before the small amount is taken off: 0.5 - 0.0001 = 0.4999.
    EXPECT_NEAR(wind->GetWeightFor(flag), 0.4999f, 1e-6f);
    // A listed object with weight 0 therefore comes out slightly below zero, whereas an unlisted
    // one gives exactly 0. Code that uses the weight has to allow for a negative value.
    EXPECT_NEAR(wind->GetWeightFor(still), -0.0001f, 1e-7f);
    EXPECT_EQ(wind->GetWeightFor(GameObject::Create("Other")), 0.0f);
    wind->SetWeight(still, 0.7f);
    EXPECT_NEAR(wind->GetWeightFor(still), 0.6999f, 1e-6f);
}

TEST_F(WindManagerTest, AManagerStartingInACurrentZoneIsThatZonesWind) {
    // No zone has been entered at this point, so the manager starts without one to belong to.
    const Ref<WindManager> outside = GameObject::Create("Wind before any zone")->AddComponent<WindManager>();
    outside->affectedObjects = {GameObject::Create("Leaf")};
    Step();
    EXPECT_TRUE(outside->get_Weights().empty()) << "unregistered, its weights are not sized";
    const Ref<ZoneTrigger> zone = GameObject::Create("Zone")->AddComponent<ZoneTrigger>();
    // Must come before the second manager is created and stepped, since a manager looks for the
    // current zone when it starts.
    ZoneManager::Get()->OnZoneEnter(zone);
    const Ref<WindManager> inside = GameObject::Create("Zone wind")->AddComponent<WindManager>();
    inside->affectedObjects = {GameObject::Create("Leaf")};
    Step();
    EXPECT_TRUE(zone->get_Wind() == inside);
    // Registration sizes the weights to the affected objects, here one leaf.
    EXPECT_EQ(inside->get_Weights().size(), 1u);
}

TEST_F(WindManagerTest, AZonesOwnManagerTakesTheZoneOnceItIsEntered) {
    const Ref<GameObject> zoneObject = GameObject::Create("Zone");
    const Ref<ZoneTrigger> zone = zoneObject->AddComponent<ZoneTrigger>();
    // This manager shares the zone's object and the stray one does not. Both start before the zone
    // is entered, so the later choice cannot come from the order of starting.
    const Ref<WindManager> own = zoneObject->AddComponent<WindManager>();
    const Ref<WindManager> stray = GameObject::Create("Stray wind")->AddComponent<WindManager>();
    Step();
    EXPECT_FALSE(zone->get_Wind());
    ZoneManager::Get()->OnZoneEnter(zone);
    Step();
    EXPECT_TRUE(zone->get_Wind() == own) << "the zone's own manager, not one elsewhere";
}

// ---- the sound layers, the particles and cloths, the feedback ----

namespace {

// A pad that is always connected; its rumble player keeps the last pulse.
class WindPad : public InputController {
public:
    using InputController::InputController;
    bool IsConnected() const override { return true; }
    // Drives no motor; the tests read the pulse from the rumble player instead.
    void SetMotorSpeeds(float, float) override {}
};

// The first sound has a volume on both the item and its sub-item, so that their product can be
// seen. The second gives neither, and its test compares with the configured volume instead of a
// number.
constexpr const char* kWindSounds = R"({
  "categories": [ { "name": "Ambience", "volume": 1.0, "items": [
    { "id": "test_wind_a", "loop": 1, "volume": 0.8, "subItems": [ { "length": 2.0, "volume": 0.5 } ] },
    { "id": "test_wind_b", "loop": 1, "subItems": [ { "length": 2.0 } ] } ] } ] })";

// A zone made current, whose wind manager the test builds.
class WindZoneTest : public MotorTest {
protected:
    // The base fixture is set up first. The zone is current before any test makes a manager, so
    // that manager registers with it on its first step.
    void SetUp() override {
        MotorTest::SetUp();
        zone = GameObject::Create("Zone")->AddComponent<ZoneTrigger>();
        ZoneManager::Get()->OnZoneEnter(zone);
    }
    void TearDown() override {
        // The graphics settings are shared by the whole program, and one test turns this option
        // off. Restoring it here also covers a test that ends early.
        GraphicsOptionsPage::settings().windParticles = true;
        MotorTest::TearDown();
    }
    Ref<WindManager> MakeWind() {
        // Does not step, so a test can still set curves on the manager before it starts.
        wind = GameObject::Create("Zone wind")->AddComponent<WindManager>();
        return wind;
    }
    // One frame in which the wind effects feed `value` (smoothed `smoothed`).
    void Blow(float value, float smoothed = 1.0f) {
        WindManager::AddWindSample(value);
        WindManager::UpdateSmoothedStrength(smoothed);
        Step();
    }
    Ref<ZoneTrigger> zone;
    Ref<WindManager> wind;
};

}  // namespace

TEST_F(WindZoneTest, TwoLayersAtThreeQuartersPlayTheFirstFullAndTheSecondAtHalf) {
    std::string error;
    // Loaded before the manager starts, because layers are made just for the ids the kit can play.
    ASSERT_TRUE(kits::audio::AudioController::LoadConfigText(kWindSounds, &error)) << error;
    // The unknown id stands in the middle to show that it leaves no gap: the second layer is
    // test_wind_b.
    WindManager::set_SoundIds({"test_wind_a", "no_such_sound", "test_wind_b"});
    MakeWind();
    Step();
    ASSERT_EQ(wind->get_WindSounds().size(), 2u) << "an id the kit cannot play has no layer";
    for (const auto& sound : wind->get_WindSounds()) EXPECT_EQ(sound->volume(), 0.0f) << "they start silent";
    // With two layers each covers half of the strength range. 0.75 x 2 = 1.5, so the first layer
    // is full and the second gets the remaining 0.5.
    WindManager::set_SmoothedStrength(0.75f);
    Step();
    const auto& layers = wind->get_WindSounds();
    EXPECT_NEAR(layers[0]->volume(), layers[0]->GetConfiguredVolume(), 1e-6f);
    EXPECT_NEAR(layers[0]->volume(), 0.4f, 1e-6f) << "item 0.8 x sub-item 0.5";
    EXPECT_NEAR(layers[1]->volume(), 0.5f * layers[1]->GetConfiguredVolume(), 1e-6f);
    EXPECT_EQ(layers[0]->primaryAudioSource()->transform()->parent(), wind->transform()) << "attached to the manager";

    // Stopping keeps an empty list: the manager goes on updating, and a restart plays again.
    const Ref<kits::audio::AudioObject> first = layers[0];
    // The reference taken just before keeps the first layer at hand after the list is emptied, so
    // it can still be asked whether it plays.
    wind->StopSounds();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(wind->get_WindSounds().empty());
    Step(2);
    wind->RestartSounds();
    EXPECT_EQ(wind->get_WindSounds().size(), 2u);
    wind->DestroySounds();
    EXPECT_TRUE(wind->get_WindSounds().empty());
    Step();
}

TEST_F(WindZoneTest, NegativeWindPulsesTheRightSideHarderAtMostEveryTenthOfASecond) {
    InputManager* input = InputWrapper::get_InputManager();
    ASSERT_NE(input, nullptr);
    auto made = InputController::Create<WindPad>("Wind pad", 1, &input->get_Device());
    // The plain pointer has to be fetched before the move below, which hands ownership of the pad
    // to the input manager.
    WindPad* pad = made.get();
    input->AddControllerNotify(std::move(made), false);
    // This curve returns its input, so the pulse strength is simply the wind strength divided by
    // ten.
    MakeWind()->feedbackCurve = AnimationCurve::Linear(0, 0, 1, 1);

    struct Case {
        // The stronger motor gets g and the other one half of it. At -0.3 that is low 0.15 and
        // high 0.3, and at 0.3 the two change places. A value of 0.05 is strength 0.5, which is
        // not above the threshold.
        float value;
        bool pulse;
        float low, high;
    };
    // Strength 3: g = 0.3. Strength exactly 0.5 and wind 0 send nothing.
    for (const Case& k : {Case{-0.3f, true, 0.15f, 0.3f}, Case{0.3f, true, 0.3f, 0.15f}, Case{0.05f, false, 0, 0},
                          Case{0.0f, false, 0, 0}}) {
        pad->StopRumble();
        WindManager::SetWind(k.value);
        // Ends the interval left from the previous case, so that it does not carry over into this
        // one.
        wind->feedbackTimer.Stop();
        int pulses = 0;
        // Negative means no pulse yet, so the first pulse has no gap to measure.
        float lastPulse = -1.0f;
        float shortestGap = 1e9f;
        for (int frame = 0; frame < 60; ++frame) {
            // A pulse lasts 0.1 seconds, about six frames. Clearing it before each step means an
            // active rumble afterwards was sent in this very frame and is not counted twice.
            pad->StopRumble();
            Step();
            if (pad->get_Rumble().get_Active()) {
                ++pulses;
                EXPECT_NEAR(pad->get_Rumble().get_Low(), k.low, 1e-5f) << k.value;
                EXPECT_NEAR(pad->get_Rumble().get_High(), k.high, 1e-5f) << k.value;
                EXPECT_NEAR(pad->get_Rumble().get_Duration(), 0.1f, 1e-6f);
                if (lastPulse >= 0) shortestGap = std::min(shortestGap, Time::time() - lastPulse);
                lastPulse = Time::time();
            }
        }
        if (k.pulse) {
            // The 60 frames are one second, which leaves room for about ten pulses. Five is a
            // loose lower bound, while the gap below is checked closely.
            EXPECT_GE(pulses, 5) << k.value;
            EXPECT_GE(shortestGap, 0.1f - 1e-4f) << k.value;
        } else {
            EXPECT_EQ(pulses, 0) << k.value;
        }
    }
}

TEST_F(WindZoneTest, ParticlesTiltWithTheWindAndClothsArePushedOnlyWhileTheOptionIsOn) {
    MakeWind();
    // A flat curve of 1 over the wind range from -1 to 1, so the tilt depends on the wind value
    // alone.
    wind->tiltCurve = AnimationCurve::Constant(-1, 1, 1);
    const Ref<GameObject> holder = GameObject::Create("Leaves holder");
    const Ref<GameObject> leaves = GameObject::Create("Leaves");
    // The tilt is written to the parent of the particles, so the leaves need a holder whose angle
    // can be read.
    leaves->transform()->SetParent(holder->transform(), false);
    const Ref<ParticleSystem> system = leaves->AddComponent<ParticleSystem>();
    system->Play();
    leaves->AddComponent<InteractiveCloth>();
    const Ref<ParticleEmissionDriver> driver = leaves->AddComponent<ParticleEmissionDriver>();
    // Goes into the cloth push and not into the tilt.
    driver->windForceMultiplier = 2.0f;
    Step();
    ASSERT_EQ(wind->get_ParticleEntries().size(), 1u) << "registered with the zone's manager";

    WindManager::SetWind(0.5f);
    Step();
    // (0.5 x 1 + 1) / 2 = 0.75 of the way from -70 to 70.
    EXPECT_NEAR(holder->transform()->localEulerAngles().z, 35.0f, 1e-3f);
    const auto& forces = leaves->GetComponent<InteractiveCloth>()->get_Forces();
    ASSERT_EQ(forces.size(), 1u);
    // Wind 0.5 is strength 5, and the driver's multiplier of 2 makes the push 10.
    EXPECT_NEAR(forces[0].force.x, 2.0f * 5.0f, 1e-5f);
    EXPECT_EQ(forces[0].radius, 1000.0f);

    GraphicsOptionsPage::settings().windParticles = false;
    // The earlier tilt of 35 degrees is wiped by hand, so an angle that stays at zero shows that
    // nothing wrote it again.
    holder->transform()->set_localEulerAngles(Vector3::zero);
    // Remembers the frame of the last push. The list of forces alone could not tell an old push
    // from a new equal one.
    const int pushedFrame = leaves->GetComponent<InteractiveCloth>()->get_ForceFrame();
    Step(3);
    EXPECT_NEAR(holder->transform()->localEulerAngles().z, 0.0f, 1e-4f) << "no tilt with the option off";
    EXPECT_EQ(leaves->GetComponent<InteractiveCloth>()->get_ForceFrame(), pushedFrame) << "no push either";

    // A negative limit becomes 0 and reaches the particle system registered with the manager.
    wind->SetMaxParticles(-5);
    EXPECT_EQ(system->maxParticles(), 0);
}
