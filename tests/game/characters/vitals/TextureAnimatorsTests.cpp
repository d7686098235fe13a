// The texture animators: the scroller's constant drift and the layer animator's world
// compensation, its three drift modes and its writes to the shared material.
#include "game/characters/vitals/TextureAnimators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "../motor/MotorTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace motortest;

namespace {

// Sets up a textured object whose numbers are easy to follow: the mesh is 2 units wide, so a move
// of 1 unit is half a texture. The renderer and material members refer to the object made last, so
// a test that calls MakeWater() in a loop sees those of its current pass.
class TextureAnimatorTest : public MotorTest {
protected:
    // A 2 x 2 x 2 mesh with one shared material; the animator's layers set before its start.
    Ref<TextureLayerAnimator> MakeWater(std::array<TextureLayerSettings, 4> layers = {}) {
        Ref<GameObject> go = GameObject::Create("Water");
        go->transform()->set_position(Vector3(0, 60, 0));
        Ref<Mesh> mesh = Object::CreateObject<Mesh>();
        mesh->set_bounds(Bounds(Vector3::zero, Vector3(2, 2, 2)));
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
        renderer = go->AddComponent<MeshRenderer>();
        material = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        renderer->set_sharedMaterial(material);
        Ref<TextureLayerAnimator> a = go->AddComponent<TextureLayerAnimator>();
        a->layers = layers;
        return a;
    }
    // Reads what was really written to the material, as opposed to the animator's own offsets. The
    // first four property names belong to the layers' textures, so layer runs from 0 to 3.
    static Vector2 Offset(const Ref<Material>& m, int layer) {
        return m->GetTextureOffset(TextureLayerAnimator::PropertyNames()[std::size_t(layer)]);
    }
    Ref<MeshRenderer> renderer;
    Ref<Material> material;
};

}  // namespace

TEST_F(TextureAnimatorTest, WithTheDefaultsTheLayersOnlyCompensateTheMotion) {
    Ref<TextureLayerAnimator> a = MakeWater();
    Step();
    // The starting x may lie anywhere from 0 to 1, so the tests compare against a recorded start
    // instead of fixed values.
    std::array<Vector2, 4> start = a->offsets;
    for (const Vector2& o : start) {
        EXPECT_GE(o.x, 0.0f);
        EXPECT_LE(o.x, 1.0f);
        EXPECT_EQ(o.y, 0.0f);
    }
    // The offset moves against the object by the distance divided by its size: 1 / 2 gives -0.5 in
    // x and 0.5 / 2 gives -0.25 in y. The texture thus keeps its place in the world while the
    // object moves.
    a->transform()->set_position(Vector3(1, 60.5f, 0));
    Step();
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a->offsets[std::size_t(k)].x, start[std::size_t(k)].x - 0.5f, 1e-5f) << k;
        EXPECT_NEAR(a->offsets[std::size_t(k)].y, -0.25f, 1e-5f) << k;
        EXPECT_EQ(Offset(material, k), a->offsets[std::size_t(k)]) << k;
    }
}

TEST_F(TextureAnimatorTest, TheDriftModesFollowTheirAngleAndTheWind) {
    struct Case {
        const char* name;
        int mode;
        float windX;
        float globalWind;
        float perSecondX;  // with angle A 90 and speed A 0.5 (speed B 0.5 too)
    };
    // An angle of 90 points wholly along x, so a speed of 0.5 gives 0.5 a second in x and nothing
    // in y. In modes 1 and 2 a positive wind turns the x direction round. Angle and speed A equal
    // B, so blending between them cannot alter these results.
    const Case cases[] = {
        {"fixed", 0, 0.0f, 0.0f, 0.5f},
        {"wind side, wind toward +x", 2, 1.0f, 0.1f, -0.5f},
        {"wind side, wind toward -x", 2, -1.0f, -0.1f, 0.5f},
        {"wind drift, positive wind", 1, 1.0f, 0.1f, -0.5f},
        {"wind drift, negative wind", 1, -1.0f, -0.1f, 0.5f},
        {"wind drift, no wind", 1, 0.0f, 0.0f, 0.5f},
    };
    for (const Case& k : cases) {
        TextureLayerSettings s;
        s.mode = k.mode;
        s.speedA = s.speedB = 0.5f;
        s.angleA = s.angleB = 90.0f;
        Ref<TextureLayerAnimator> a = MakeWater({s, s, s, s});
        Step();
        // No zone is current in this test, so the wind values set by hand are not replaced by
        // sampled ones during the steps that follow.
        a->windX = k.windX;
        a->globalWind = k.globalWind;
        const Vector2 before = a->offsets[0];
        // Sixty frames make one second, so the difference can be compared with the rate per second
        // directly.
        Step(60);
        EXPECT_NEAR(a->offsets[0].x - before.x, k.perSecondX, 1e-3f) << k.name;
        EXPECT_NEAR(a->offsets[0].y - before.y, 0.0f, 1e-5f) << k.name;
        // The Step() completes the destruction before the next row builds its own water object.
        Object::Destroy(a->gameObject());
        Step();
    }
}

TEST_F(TextureAnimatorTest, TheSharedMaterialGetsTheWindParameters) {
    TextureLayerSettings fixed, wind, side;
    fixed.mode = 0;
    side.mode = 2;
    TextureLayerSettings none;
    // A mode outside the handled ones, to show that its layer's value is left alone.
    none.mode = 5;
    Ref<TextureLayerAnimator> a = MakeWater({fixed, wind, side, none});
    // The curve doubles its input, so a global wind of 0.25 becomes 0.5 for the layer in mode 2.
    a->paramCurve = AnimationCurve::Linear(0, 0, 1, 2);
    Step();
    a->windX = -0.75f;
    a->globalWind = 0.25f;
    a->zoneValue = 0.3f;
    Step();
    const auto& names = TextureLayerAnimator::PropertyNames();
    // Names 4 to 7 hold the first value of the four layers, and names from 8 on the second. Mode 0
    // gets the zone value and 0, the default mode the zone value and the size of windX without its
    // sign, so -0.75 becomes 0.75. Mode 2 gets the curve's value in place of the zone value.
    EXPECT_FLOAT_EQ(material->GetFloat(names[4]), 0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[8]), 0.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[5]), 0.3f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[9]), 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[6]), 0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[10]), 0.75f);
    EXPECT_FLOAT_EQ(material->GetFloat(names[7]), 0.0f);
}

TEST_F(TextureAnimatorTest, ADisabledRendererGetsTheAccumulatedOffsetsWhenEnabled) {
    TextureLayerSettings s;
    s.mode = 0;
    s.speedA = 1.0f;
    s.angleA = 0.0f;
    Ref<TextureLayerAnimator> a = MakeWater({s, s, s, s});
    Step();
    renderer->set_enabled(false);
    const Vector2 written = Offset(material, 0);
    Step(30);
    EXPECT_EQ(Offset(material, 0), written);
    renderer->set_enabled(true);
    Step();
    // The drift goes on while the renderer is off; just the writing stops. The first frame after
    // enabling writes the whole sum: 30 hidden frames and this one, at speed 1, make 31 / 60.
    // Angle 0 points along y, which is why y is compared.
    EXPECT_NEAR(Offset(material, 0).y, written.y + 31.0f / 60.0f, 1e-4f);
}

TEST_F(TextureAnimatorTest, AMaterialIndexOutsideTheRendererEndsTheUpdate) {
    Ref<TextureLayerAnimator> a = MakeWater();
    // The renderer has one material, so 0 is the only valid index. The exception does not reach
    // the test: it ends up in the log, where the check looks for it.
    a->materialIndex = 3;
    Step();
    EXPECT_NE(testsupport::LoggedText(LogType::Exception).find("IndexOutOfRangeException"), std::string::npos);
}

TEST_F(TextureAnimatorTest, TheScrollerWritesItsOwnMaterialWhileVisible) {
    Ref<GameObject> go = GameObject::Create("Scroll");
    go->AddComponent<MeshFilter>();
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    Ref<Material> shared = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    r->set_sharedMaterial(shared);
    Ref<TextureOffsetScroller> s = go->AddComponent<TextureOffsetScroller>();
    s->speed = Vector2(0.5f, 0);
    Step(60);
    // The scroller's own offset grows by 0.5 a second whether or not anything is written.
    EXPECT_NEAR(s->offset.x, 0.5f, 1e-4f);
    // Headless, no camera sees it: nothing is written, and never to the shared material.
    EXPECT_EQ(shared->GetTextureOffset(TextureOffsetScroller::kDefaultProperty), Vector2(0, 0));
}

TEST_F(TextureAnimatorTest, TheWindIsSampledFromTheCurrentZonesManager) {
    Ref<TextureLayerAnimator> a = MakeWater();
    Step();
    // The global wind is static. Setting it does not reach the animator by itself, since the value
    // is taken by way of the current zone's manager.
    WindManager::SetWind(0.2f);
    Step(2);
    EXPECT_EQ(a->globalWind, 0.0f) << "no current zone: nothing changes";
    Ref<GameObject> zoneObject = GameObject::Create("Zone");
    Ref<ZoneTrigger> zone = zoneObject->AddComponent<ZoneTrigger>();
    Ref<WindManager> wind = zoneObject->AddComponent<WindManager>();
    // The two lists belong together by index: the weight 0.5 is that of the water object.
    wind->affectedObjects = {a->gameObject()};
    wind->weights = {0.5f};
    a->paramCurve = AnimationCurve::Linear(0, 0, 1, 2);
    // Entering makes the zone current, which is what lets the same wind of 0.2 through this time.
    ZoneManager::Get()->OnZoneEnter(zone);
    Step(2);
    EXPECT_FLOAT_EQ(a->globalWind, 0.2f);
    EXPECT_FLOAT_EQ(a->windX, 2.0f);
    EXPECT_NEAR(a->zoneValue, 1.0f, 1e-3f);
    // Static state again: left at 0.2, the wind would carry over into later tests.
    WindManager::SetWind(0.0f);
}

// The water scroller is the layer animator under its other name: its numbers hold there.
TEST_F(TextureAnimatorTest, TheScrollAnimatorsNumbersHoldOnTheLayerAnimator) {
    // Checked when compiling: if the two names ever stood for different types, the build would
    // stop here.
    static_assert(std::is_same_v<TextureScrollAnimator, TextureLayerAnimator>);
    TextureScrollLayer fixed;
    fixed.mode = TextureScrollLayer::kFixedDrift;
    fixed.speedA = 1.0f;
    fixed.angleA = 90.0f;
    Ref<TextureScrollAnimator> a = MakeWater({fixed, fixed, fixed, fixed});
    Step();
    const std::array<Vector2, 4> first = a->offsets;
    Step(60);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(a->offsets[std::size_t(k)].x - first[std::size_t(k)].x, 1.0f, 1e-3f) << "x +1 a second, layer " << k;
        EXPECT_NEAR(a->offsets[std::size_t(k)].y, 0.0f, 1e-4f) << "y unchanged, layer " << k;
    }
    // Moving by its own world size (2) along x shifts every layer by -1 beside the drift.
    const std::array<Vector2, 4> before = a->offsets;
    // The move of 2 over a size of 2 gives -1, and the frame that applies it also drifts by 1 /
    // 60, so the expected change is about -0.983.
    a->transform()->set_position(a->transform()->position() + Vector3(2, 0, 0));
    Step();
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(a->offsets[std::size_t(k)].x - before[std::size_t(k)].x, -1.0f + 1.0f / 60.0f, 1e-4f) << k;
}

TEST_F(TextureAnimatorTest, TheScrollAnimatorsDriveBlendsModeOneAndModeThreeWritesNothing) {
    // Mode 1 from angle 90 at speed 1 (A) to angle 270 at speed 3 (B).
    TextureScrollLayer blended;
    // The drive blends angle and speed together. At 0.25 the angle is 90 + 0.25 * 180 = 135 and
    // the speed 1 + 0.25 * 2 = 1.5. The x part is sin(135) * 1.5, about 1.06, and turns negative
    // because the wind is positive.
    blended.mode = TextureScrollLayer::kWindDrift;
    blended.speedA = 1.0f;
    blended.speedB = 3.0f;
    blended.angleA = 90.0f;
    blended.angleB = 270.0f;
    struct Case {
        float drive, perSecondX;
    } cases[] = {
        {0.0f, 1.0f},                 // blend 0: angle A, speed A, x the positive way
        {0.5f, 0.0f},   // the midpoints: angle 180 (no x at all), speed 2
        {0.25f, -std::sin(135.0f * Mathf::Deg2Rad) * 1.5f},
    };
    for (const Case& c : cases) {
        Ref<TextureScrollAnimator> a = MakeWater({blended, blended, blended, blended});
        Step();
        a->globalWind = c.drive;
        const float x0 = a->offsets[0].x, y0 = a->offsets[0].y;
        Step(60);
        EXPECT_NEAR(a->offsets[0].x - x0, c.perSecondX, 1e-3f) << c.drive;
        const float t = c.drive;  // the default blend curve is the identity
        const float angle = Mathf::Lerp(90.0f, 270.0f, t) * Mathf::Deg2Rad;
        // The y part is the cosine times the speed and does not change sign with the wind. At
        // drive 0.5 it is cos(180) * 2 = -2.
        EXPECT_NEAR(a->offsets[0].y - y0, std::cos(angle) * Mathf::Lerp(1.0f, 3.0f, t), 1e-3f) << c.drive;
        Object::Destroy(a->gameObject());
        Step();
    }

    // The material values by mode; mode 3 leaves them alone.
    const Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    struct Values {
        int mode;
        float first, second;
    } values[] = {{0, 0.3f, 0.0f}, {1, 0.3f, 0.7f}, {2, 0.9f, 0.7f}, {3, -5.0f, -5.0f}};
    for (const Values& v : values) {
        // Both values go back to -5 on each pass. No mode writes that number, so finding it after
        // mode 3 proves that nothing was written.
        m->SetFloat("_First", -5.0f);
        m->SetFloat("_Second", -5.0f);
        TextureScrollAnimator::SetLayerValues(m, v.mode, "_First", "_Second", 0.3f, 0.9f, -0.7f);
        EXPECT_FLOAT_EQ(m->GetFloat("_First"), v.first) << v.mode;
        EXPECT_FLOAT_EQ(m->GetFloat("_Second"), v.second) << v.mode;
    }
}
