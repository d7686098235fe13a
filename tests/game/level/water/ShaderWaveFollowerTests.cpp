// The Gerstner waves on the processor: the displacement and normal sums, the surface point
// under a position read from the water material, and a follower riding the waves.
#include "game/level/water/ShaderWaveFollower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// Checks the wave sums against values worked out by hand, then the same waves read from a
// material, then an object floating on them. OneWave gives the simplest wave set, whose
// displacement is the cosine of the phase along x and its sine upwards. WaterObject copies a wave
// set into a material and keeps that material, so a test can change the water after it has been
// built. The last test moves from still water to waves in this way while the buoy is running.
constexpr float kPi = 3.14159265f;

// Each vector holds one value per wave, so filling x alone leaves a single wave. In directionAB
// the first two numbers are that wave's direction, here along x. With frequency 1 the phase is x +
// speed * time.
GerstnerWaveSet OneWave(float speed = 0.0f) {
    GerstnerWaveSet w;
    w.steepness = Vector4(1, 0, 0, 0);
    w.amplitude = Vector4(1, 0, 0, 0);
    w.frequency = Vector4(1, 0, 0, 0);
    w.speed = Vector4(speed, 0, 0, 0);
    w.directionAB = Vector4(1, 0, 0, 0);
    return w;
}

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

class WaveTest : public testsupport::EngineTest {
protected:
    // A water object whose material carries the waves.
    Ref<GameObject> WaterObject(const GerstnerWaveSet& w) {
        const Ref<GameObject> go = GameObject::Create("Water");
        const Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
        // Set as the shared material, so the renderer reads this very object and a later change to
        // it reaches the water. A second call would point the member at the newer water's
        // material.
        material = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        material->SetVector(ShaderWaveFollower::kSteepnessProperty, w.steepness);
        material->SetVector(ShaderWaveFollower::kAmplitudeProperty, w.amplitude);
        material->SetVector(ShaderWaveFollower::kFrequencyProperty, w.frequency);
        material->SetVector(ShaderWaveFollower::kSpeedProperty, w.speed);
        material->SetVector(ShaderWaveFollower::kDirectionABProperty, w.directionAB);
        material->SetVector(ShaderWaveFollower::kDirectionCDProperty, w.directionCD);
        renderer->set_sharedMaterial(material);
        return go;
    }
    Ref<Material> material;
};

}  // namespace

TEST_F(WaveTest, OneWaveDisplacesAlongItsDirectionAndUp) {
    const GerstnerWaveSet w = OneWave();
    // Phase 0: the cosine is 1 and the sine 0, so the point is pushed one unit along the wave and
    // not lifted. A quarter turn later it is the reverse.
    ExpectNear(ShaderWaveFollower::GerstnerOffset(0.0f, 0.0f, w, 0.0f), Vector3(1, 0, 0), "x 0");
    ExpectNear(ShaderWaveFollower::GerstnerOffset(kPi / 2.0f, 0.0f, w, 0.0f), Vector3(0, 1, 0), "x pi/2");
    ExpectNear(ShaderWaveFollower::GerstnerOffset(0.0f, 0.0f, OneWave(1.0f), kPi / 2.0f), Vector3(0, 1, 0),
               "the speed moves the phase with time");
    // The normal leans against the slope: at x 0 the crest is ahead.
    const Vector3 n = ShaderWaveFollower::GerstnerNormal(0.0f, 0.0f, w, 0.0f);
    // The tilt is amplitude * frequency * cos(phase) = 1 against the direction, beside a fixed
    // upward part of 2 before normalising.
    ExpectNear(n, Vector3(-1, 2, 0).normalized(), "normal at x 0");
}

TEST_F(WaveTest, TheLastTwoWavesTiltTheNormalAlongTheirOwnDirections) {
    GerstnerWaveSet w;
    w.amplitude = Vector4(0, 0, 1, 1);
    w.frequency = Vector4(0, 0, 1, 1);
    w.directionCD = Vector4(0, 1, 0, 1);  // waves 3 and 4 along z
    // Set along x on purpose: a sum that used these directions for waves 3 and 4 would tilt the
    // normal in x, which the first check would catch.
    w.directionAB = Vector4(1, 0, 1, 0);  // ignored by them
    const Vector3 n = ShaderWaveFollower::GerstnerNormal(0.0f, 0.0f, w, 0.0f);
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_LT(n.z, 0.0f);
    // Each of the two waves takes 1 * 1 * cos 0 = 1 from z, giving -2 beside the upward 2.
    ExpectNear(n, Vector3(0, 2, -2).normalized(), "both along z");
    GerstnerWaveSet flat;
    ExpectNear(ShaderWaveFollower::GerstnerNormal(3.0f, 1.0f, flat, 5.0f), Vector3::up, "no waves: upright");
}

TEST_F(WaveTest, TheSurfacePointComesFromTheMaterialOnEveryCall) {
    // Speed 0 keeps the phase free of the clock, so the expected points hold at any time.
    const Ref<GameObject> water = WaterObject(OneWave());
    ExpectNear(ShaderWaveFollower::WaveHeightAt(water, Vector3(kPi / 2.0f, 2.0f, 0.0f)), Vector3(kPi / 2.0f, 3.0f, 0.0f),
               "position plus displacement");
    material->SetVector(ShaderWaveFollower::kAmplitudeProperty, Vector4(2, 0, 0, 0));
    EXPECT_NEAR(ShaderWaveFollower::WaveHeightAt(water, Vector3(kPi / 2.0f, 2.0f, 0.0f)).y, 4.0f, 1e-5f)
        << "a material change shows at once";
    // Without a water object the position comes back unchanged.
    EXPECT_EQ(ShaderWaveFollower::WaveHeightAt(Ref<GameObject>(), Vector3(1, 2, 3)), Vector3(1, 2, 3));
}

TEST_F(WaveTest, AFollowerRidesTheWavesAndSettlesUprightOnStillWater) {
    GerstnerWaveSet still = OneWave();
    // Amplitude 0 removes both displacement and tilt, leaving the offset and the upright pose as
    // the only targets.
    still.amplitude = Vector4(0, 0, 0, 0);
    const Ref<GameObject> water = WaterObject(still);
    const Ref<GameObject> go = GameObject::Create("Buoy");
    // The water, the offset and the starting pose must be in place before the follower wakes,
    // since it floats relative to where it started: 1 + 0.5 = 1.5.
    go->SetActive(false);
    go->transform()->set_position(Vector3(0, 1, 0));
    go->transform()->set_rotation(Quaternion::Euler(0, 0, 40));
    const Ref<ShaderWaveFollower> buoy = go->AddComponent<ShaderWaveFollower>();
    buoy->waterObject = water;
    buoy->offset = Vector3(0, 0.5f, 0);
    buoy->refreshEveryFrame = true;
    go->SetActive(true);
    Step(300);
    EXPECT_NEAR(go->transform()->position().y, 1.5f, 1e-3f) << "rest position plus offset";
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), Quaternion::identity), 0.5f);

    // Waves: it moves with the displacement under it.
    material->SetVector(ShaderWaveFollower::kAmplitudeProperty, Vector4(0.5f, 0, 0, 0));
    material->SetVector(ShaderWaveFollower::kSpeedProperty, Vector4(2, 0, 0, 0));
    // Both start outside any height the buoy can reach, so the first frame replaces them.
    float lowest = 10.0f, highest = -10.0f;
    for (int i = 0; i < 240; ++i) {
        Step();
        lowest = std::min(lowest, go->transform()->position().y);
        highest = std::max(highest, go->transform()->position().y);
    }
    // Amplitude 0.5 puts crest and trough 1.0 apart; asking for 0.2 leaves room for a follower
    // that lags behind the water.
    EXPECT_GT(highest - lowest, 0.2f) << "up and down with the waves";
    EXPECT_NE(buoy->get_LastDisplacement(), Vector3::zero);
}
