// The scenery that answers the zone's clock and wind: the rotator, the emission driver, the
// light blender, the fade-out and the object switch's pushes.
#include "game/level/wind/EnvironmentReactions.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/fx/timeofday/ObjectSwitchReaction.h"
#include "game/level/wind/ParticleEmissionDriver.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace motortest;

namespace {

// A current zone with a stopped clock; `withWind` gives it a wind manager too.
class EnvironmentTest : public MotorTest {
protected:
    // Builds the zone in the order the effects rely on: the clock sits on the zone's own object,
    // the zone is made current by a direct call, and the wind manager is created after that so
    // that it starts inside a current zone. The closing step lets the new components start.
    void MakeZone(bool withWind) {
        const Ref<GameObject> zoneObject = GameObject::Create("Zone");
        clock = zoneObject->AddComponent<TimeOfDayClock>();
        // A stopped clock keeps the hour a test assigns, so the expected values do not drift while
        // steps run.
        clock->running = false;
        zone = zoneObject->AddComponent<ZoneTrigger>();
        ZoneManager::Get()->OnZoneEnter(zone);
        if (withWind) GameObject::Create("Zone wind")->AddComponent<WindManager>();
        Step();
    }
    // The rate is set before the driver is added, so it is the base rate the driver works from.
    // The object has no emission curve yet; tests set one before stepping.
    Ref<ParticleEmissionDriver> MakeEmitter(float rate) {
        const Ref<GameObject> go = GameObject::Create("Emitter");
        go->AddComponent<ParticleSystem>()->set_emissionRate(rate);
        return go->AddComponent<ParticleEmissionDriver>();
    }
    Ref<ZoneTrigger> zone;
    Ref<TimeOfDayClock> clock;
};

}  // namespace

TEST_F(EnvironmentTest, TheRotatorTurnsOnceADayWithTheZoneClock) {
    MakeZone(false);
    const Ref<GameObject> dial = GameObject::Create("Dial");
    // The rotator sits on another object and turns its target, so the dial itself needs no
    // component.
    GameObject::Create("Rotator")->AddComponent<TimeOfDayRotator>()->target = dial;
    struct Case {
        float hour, angle;
    };
    // A day is one full turn, 15 degrees an hour: 6 gives 90 and 12 gives 180. Hour 24 comes round
    // to the same rotation as hour 0.
    for (const Case& k : {Case{6.0f, 90.0f}, Case{12.0f, 180.0f}, Case{0.0f, 0.0f}, Case{24.0f, 0.0f}}) {
        clock->hour = k.hour;
        Step();
        const Quaternion expected = Quaternion::Euler(0, 0, k.angle);
        // Compares the angle between the two rotations instead of Euler numbers, since 0 and 360
        // degrees are the same pose.
        EXPECT_NEAR(Quaternion::Angle(dial->transform()->localRotation(), expected), 0.0f, 1e-2f) << k.hour;
    }
}

TEST_F(EnvironmentTest, TheEmitterFollowsItsCurveScaledBySizeAndWaitsForAWind) {
    MakeZone(true);
    struct Case {
        const char* what;
        AnimationCurve curve;
        bool scaleWithSize;
        float expected;
    };
    // Flat over the whole day, so the hour of the clock has no part in the result.
    const AnimationCurve half = AnimationCurve::Constant(0, 24, 0.5f);
    // Base rate 20 times curve 0.5 gives 10. With size scaling, the object scale 2 and the
    // multiplier 3 make it 60. A curve without keys leaves the rate at 20, even with scaling on.
    for (const Case& k : {Case{"curve", half, false, 0.5f * 20.0f}, Case{"scaled", half, true, 2.0f * 3.0f * 0.5f * 20.0f},
                          Case{"no keys", AnimationCurve(), true, 20.0f}}) {
        // A new emitter for each case, so that a rate already changed by one case is not the base
        // of the next.
        const Ref<ParticleEmissionDriver> driver = MakeEmitter(20.0f);
        driver->emissionCurve = k.curve;
        driver->scaleWithSize = k.scaleWithSize;
        driver->sizeMultiplier = 3.0f;
        driver->transform()->set_localScale(Vector3(2, 2, 2));
        Step(2);
        EXPECT_TRUE(driver->get_Initialised()) << k.what;
        EXPECT_NEAR(driver->get_ParticleSystem()->emissionRate(), k.expected, 1e-4f) << k.what;
    }
}

TEST_F(EnvironmentTest, AnEmitterInAZoneWithoutWindStaysUninitialisedWhateverItsSource) {
    MakeZone(false);
    for (int source : {0, 1, 2, 3, 7}) {
        const Ref<ParticleEmissionDriver> driver = MakeEmitter(20.0f);
        driver->source = source;
        // With a working driver this curve would bring the rate down to 10, so an unchanged 20
        // shows that nothing was written.
        driver->emissionCurve = AnimationCurve::Constant(0, 24, 0.5f);
        Step(3);
        EXPECT_FALSE(driver->get_Initialised()) << source;
        EXPECT_EQ(driver->get_ParticleSystem()->emissionRate(), 20.0f) << source;
    }
}

TEST_F(EnvironmentTest, TheLightBlenderMixesItsPairAndPushesKeepTheLastColour) {
    MakeZone(false);
    const Ref<GameObject> go = GameObject::Create("Lamp");
    const Ref<Light> light = go->AddComponent<Light>();
    const Ref<ZoneLightBlender> blender = go->AddComponent<ZoneLightBlender>();
    // Two flat anchors, midnight and the next midnight: one segment over the day.
    blender->Curve = AnimationCurve({Keyframe(0, 0, 0, 0), Keyframe(24, 1, 0, 0)});
    blender->Values = {Color::black, Color::white};
    blender->Wrap = false;
    // Rises from 0 to 2 over the day, so hour 6 gives 0.5.
    blender->intensityCurve = AnimationCurve::Linear(0, 0, 24, 2);
    Step();
    // Pushing B hands the old B on to A. After two pushes red fills both places, whatever colours
    // were there before.
    blender->PushColourB(Color::red);
    blender->PushColourB(Color::red);
    EXPECT_EQ(blender->colourA, Color::red);
    EXPECT_EQ(blender->colourB, Color::red);
    blender->colourA = Color::black;
    blender->colourB = Color::white;
    // A quarter of the day, t = 0.25. Flat keys ease it to 3 x 0.0625 - 2 x 0.015625 = 0.15625,
    // which is the red part expected below.
    clock->hour = 6.0f;
    Step(2);
    EXPECT_NEAR(light->color().r, 0.15625f, 1e-5f) << "a quarter of the day, from black toward white, eased by the flat keys";
    EXPECT_NEAR(light->intensity(), 0.5f, 1e-5f);
    // The mirror of the other push: the old A, black, moves to B, and the white that was in B is
    // dropped.
    blender->PushColourA(Color::blue);
    EXPECT_EQ(blender->colourA, Color::blue);
    EXPECT_EQ(blender->colourB, Color::black);
}

TEST_F(EnvironmentTest, TheLightFadeHoldsTenSecondsFadesTenSecondsThenGoes) {
    const Ref<GameObject> go = GameObject::Create("Flare");
    const Ref<Light> light = go->AddComponent<Light>();
    light->set_intensity(2.0f);
    const Ref<GameObject> linked = GameObject::Create("Flare glow");
    const Ref<TimedLightFadeOut> fade = go->AddComponent<TimedLightFadeOut>();
    fade->mainLight = light;
    fade->linkedObject = linked->transform();
    // Lets the fade start before the seconds are counted.
    Step();
    // Turns seconds into steps at 60 a second, rounded to the nearest: 9.5 becomes 570.
    const auto seconds = [](float s) { return int(s * 60.0f + 0.5f); };
    Step(seconds(9.5f));
    EXPECT_NEAR(light->intensity(), 2.0f, 1e-5f) << "held";
    // Now at 15 seconds, 5 into the fade of 10, so half of the intensity of 2 is left.
    Step(seconds(5.5f));
    EXPECT_NEAR(light->intensity(), 1.0f, 0.05f) << "half way through the fade";
    // At 19 seconds a tenth is left, about 0.2, and the object must still exist.
    Step(seconds(4.0f));
    EXPECT_LT(light->intensity(), 0.25f);
    EXPECT_TRUE(go);
    // Reaches 20 seconds, with two spare steps for the removal to happen.
    Step(seconds(1.0f) + 2);
    // The test still holds its reference, but a reference to a destroyed object reads as false.
    EXPECT_FALSE(go) << "gone after the fade";
    EXPECT_FALSE(linked);
}

TEST_F(EnvironmentTest, TheObjectSwitchHandsItsObjectsOnForwardAndBack) {
    const Ref<ObjectSwitchReaction> reaction = GameObject::Create("Switch")->AddComponent<ObjectSwitchReaction>();
    const Ref<GameObject> a = GameObject::Create("A"), b = GameObject::Create("B"), c = GameObject::Create("C");
    // The first object pushed enters at the end; the second moves it to the start.
    reaction->PushForward(a);
    reaction->PushForward(b);
    EXPECT_TRUE(reaction->get_StartObject() == a);
    EXPECT_TRUE(reaction->get_EndObject() == b);
    // B moves from end to start, C becomes the end and A, pushed out, is switched off.
    reaction->PushForward(c);
    EXPECT_FALSE(a->activeSelf()) << "the old start goes";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    // The same shift the other way: B goes back to the end, C is pushed out, and A is switched on
    // again as the start.
    reaction->PushBackward(a);
    EXPECT_TRUE(reaction->get_StartObject() == a);
    EXPECT_TRUE(reaction->get_EndObject() == b);
    EXPECT_FALSE(c->activeSelf()) << "the old end goes";
    EXPECT_TRUE(a->activeSelf());
}
