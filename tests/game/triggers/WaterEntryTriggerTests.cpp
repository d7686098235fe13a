// The water volume's own work: a refused wind-blown prop floats (wind off, no gravity, its body
// at a ninth of its speed and child bodies at a third of that) while an accepted one and a body
// without a rigidbody are left alone; a climbing character gets only the bookkeeping; with waves
// the surface handed to a staying character follows them; a drag body learns the still level.
#include "game/triggers/WaterEntryTrigger.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "engine/render/Material.h"
#include "engine/scene/Time.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/level/water/ShaderWaveFollower.h"
#include "VolumeTestSupport.h"

using namespace chartest;

namespace {

class WaterEntryTest : public ControllerTest {
protected:
    // Builds a pond 2 high whose surface object sits 0.5 above its centre, and so 0.5 below its
    // top. The options decide whether a body is accepted or refused. The surface is attached after
    // the volume has woken.
    Ref<WaterEntryTrigger> Water(const Vector3& centre, int options) {
        const Ref<WaterEntryTrigger> water = volumetest::MakeVolume<WaterEntryTrigger>("Pond", centre, Vector3(4, 2, 4),
                                                                                      [](const Ref<WaterEntryTrigger>&) {}, options);
        const Ref<GameObject> surface = GameObject::Create("Surface");
        surface->transform()->SetParent(water->transform(), false);
        surface->transform()->set_localPosition(Vector3(0, 0.5f, 0));
        water->surface = surface->transform();
        return water;
    }
    // A falling prop with one child body, refused or accepted by the volume's options.
    static Ref<WindBlownProp> Prop(const Vector3& velocity) {
        const Ref<GameObject> go = GameObject::Create("Leaf");
        // Inactive until the stem and both bodies are in place, so the prop wakes as a whole.
        go->SetActive(false);
        go->transform()->set_position(Vector3(30, 0, 0));
        go->AddComponent<BoxCollider>()->set_size(Vector3(0.2f, 0.2f, 0.2f));
        const Ref<Rigidbody> body = go->AddComponent<Rigidbody>();
        body->set_isKinematic(true);
        const Ref<WindBlownProp> prop = go->AddComponent<WindBlownProp>();
        const Ref<GameObject> stem = GameObject::Create("Stem");
        stem->transform()->SetParent(go->transform(), false);
        // The stem stays kinematic and is given no velocity, so what a test reads from it later
        // comes from the splash.
        stem->AddComponent<Rigidbody>()->set_isKinematic(true);
        go->SetActive(true);
        body->set_isKinematic(false);
        body->set_velocity(velocity);
        return prop;
    }
};

TEST_F(WaterEntryTest, ARefusedWindBlownPropFloatsAndAnAcceptedOneIsNotSplashed) {
    const Vector3 falling(0, -9, 0);
    struct Case {
        const char* name;
        int options;
        bool splashed;
    };
    // AcceptGirl does not let the prop in, and the refusal is what makes it float; kExcludeLayer
    // lets it in and leaves it as it was.
    for (const Case& c : {Case{"refused", TriggerOptions::AcceptGirl, true}, Case{"accepted", TriggerBase::kExcludeLayer, false}}) {
        SCOPED_TRACE(c.name);
        const Ref<WaterEntryTrigger> water = Water(Vector3(30, 0, 0), c.options);
        const Ref<WindBlownProp> prop = Prop(falling);
        const Ref<Rigidbody> body = prop->GetComponent<Rigidbody>();
        const Ref<Rigidbody> stem = prop->transform()->GetChild(0)->GetComponent<Rigidbody>();
        // Called by hand with no step since the velocity was set, so gravity has not added to it:
        // -9 / 9 = -1 for the body, then -1 / 3 for the stem.
        water->OnTriggerEnter(prop->GetComponent<Collider>());
        EXPECT_EQ(!prop->windAffected, c.splashed);
        EXPECT_EQ(!body->useGravity(), c.splashed);
        if (c.splashed) {
            EXPECT_NEAR(body->velocity().y, -1.0f, 1e-5f) << "a ninth of its entry speed";
            EXPECT_NEAR(stem->velocity().y, -1.0f / 3.0f, 1e-5f) << "a third of that";
            EXPECT_FALSE(stem->isKinematic());
            EXPECT_FALSE(stem->useGravity());
        } else {
            EXPECT_NEAR(body->velocity().y, -9.0f, 1e-5f);
            EXPECT_TRUE(stem->isKinematic());
        }
        Object::Destroy(water->gameObject());
        Object::Destroy(prop->gameObject());
        // The step lets the destruction take effect before the next pond is built in the same
        // place.
        Step();
    }
    // Refused, but without a rigidbody: nothing to float.
    const Ref<WaterEntryTrigger> water = Water(Vector3(30, 0, 0), TriggerOptions::AcceptGirl);
    // It stands at the origin, outside the pond at x = 30; the direct call needs no overlap.
    const Ref<GameObject> stone = GameObject::Create("Stone");
    stone->AddComponent<BoxCollider>();
    const Ref<WindBlownProp> prop = stone->AddComponent<WindBlownProp>();
    water->OnTriggerEnter(stone->GetComponent<Collider>());
    EXPECT_TRUE(prop->windAffected);
}

TEST_F(WaterEntryTest, AClimbingCharacterGetsOnlyTheBookkeeping) {
    // Swimming is enabled so that the missing registration below can be put down to the ledge.
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Water().swimEnabled = true; });
    c.controller->isOnLedge = true;
    // The volume reaches from 0.5 below the character's position to 1.5 above it, with the surface
    // 1 above.
    const Ref<WaterEntryTrigger> water = Water(c.Position() + Vector3(0, 0.5f, 0), TriggerBase::kExcludeLayer);
    water->trackOccupants = true;
    const Ref<Collider> collider = c.go->GetComponent<Collider>();
    water->OnTriggerEnter(collider);
    water->OnTriggerStay(collider);
    EXPECT_TRUE(water->Contains(c.go)) << "listed";
    EXPECT_FALSE(c.controller->Water().PrimaryWaterVolume) << "not registered";
    EXPECT_FALSE(c.controller->Water().waterEntered);
}

TEST_F(WaterEntryTest, WithWavesTheSurfaceFollowsEveryStepWhileTheCharacterStays) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Water().swimEnabled = true; });
    const Ref<WaterEntryTrigger> water = Water(c.Position() + Vector3(0, 0.5f, 0), TriggerBase::kExcludeLayer);
    const Ref<GameObject> mesh = GameObject::Create("Water mesh");
    const Ref<MeshRenderer> renderer = mesh->AddComponent<MeshRenderer>();
    const Ref<Material> material = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    // Two waves along x: the volume's height is their sum under the character.
    material->SetVector(ShaderWaveFollower::kAmplitudeProperty, Vector4(0.3f, 0.1f, 0, 0));
    material->SetVector(ShaderWaveFollower::kFrequencyProperty, Vector4(1.5f, 3.0f, 0, 0));
    material->SetVector(ShaderWaveFollower::kSpeedProperty, Vector4(2.0f, 1.0f, 0, 0));
    // Steepness is set but has no term in the height sum below.
    material->SetVector(ShaderWaveFollower::kSteepnessProperty, Vector4(0.5f, 0.5f, 0, 0));
    // Packs two directions, x and y for the first wave, z and w for the second. Both are (1, 0),
    // so the character's z position drops out of the sum.
    material->SetVector(ShaderWaveFollower::kDirectionABProperty, Vector4(1, 0, 1, 0));
    renderer->set_sharedMaterial(material);
    water->waveRenderer = renderer;
    water->useWaves = true;
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        Step();
        heights.push_back(c.controller->get_WaterSurfaceHeight());
        const Vector3 at = c.Position();
        // The still level, lifted by the waves under the character.
        const float still = water->surface ? water->surface->position().y : water->surfaceHeight;
        // The character is handed a level 0.45 under the waves. They are sampled at its own x and
        // z, and at the time of the step just run.
        const float expected = ShaderWaveFollower::WaveHeightAt(renderer, Vector3(at.x, still, at.z)).y - 0.45f;
        EXPECT_NEAR(heights.back(), expected, 1e-4f) << "step " << i;
        const float t = Time::time();
        // The same height written out by hand, so that an error shared by the volume and
        // ShaderWaveFollower would show. At x = 0 and t = 0.1 the sum is 0.3 * sin(0.2) + 0.1 *
        // sin(0.1), about 0.07.
        const float sum = 0.3f * std::sin(1.5f * at.x + 2.0f * t) + 0.1f * std::sin(3.0f * at.x + t);
        EXPECT_NEAR(heights.back(), still + sum - 0.45f, 1e-4f) << "the Gerstner sum, step " << i;
    }
    // The loop compares heights within one step; this adds that the level differs between the
    // first step and the sixth.
    EXPECT_NE(heights.front(), heights.back()) << "the waves move";
}

TEST_F(WaterEntryTest, ADragBodyLearnsTheStillLevel) {
    const Ref<WaterEntryTrigger> water = Water(Vector3(30, 0, 0), TriggerBase::kExcludeLayer);
    const Ref<GameObject> log = volumetest::MakeBody("Log", Vector3(60, 0, 0));
    const Ref<HeightDragBody> drag = log->AddComponent<HeightDragBody>();
    water->OnTriggerEnter(log->GetComponent<Collider>());
    // The pond's centre at y = 0 plus the surface's 0.5. The body gets the level of the surface
    // object itself, without the 0.45 taken off for a character.
    EXPECT_FLOAT_EQ(drag->get_ThresholdHeight(), 0.5f);
}

}  // namespace
