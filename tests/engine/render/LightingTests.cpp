// Scene render state: lights, fog and ambient, lightmaps and the GL switches.
#include "engine/object/Reflection.h"
#include "engine/render/Lighting.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Covers render state that lives in statics and light components filled by field name. The first
// test sets fog, ambient light, lightmaps and GL switches away from their defaults, then replaces
// the fixture's player and reads the same getters again. The second writes through Reflection and
// reads back through the typed accessors, then goes the other way with a lens flare.
class LightingTest : public testsupport::EngineTest {};

TEST_F(LightingTest, RenderStateResetsWithThePlayer) {
    RenderSettings::set_fog(true);
    RenderSettings::set_fogMode(FogMode::Linear);
    RenderSettings::set_fogStartDistance(5);
    RenderSettings::set_fogEndDistance(50);
    RenderSettings::set_ambientLight(Color::red);
    LightmapSettings::set_lightmaps({{Object::CreateObject<Texture2D>(4, 4), {}}});
    LightmapSettings::set_lightmapsMode(LightmapsMode::Dual);
    GL::set_wireframe(true);
    GL::SetRevertBackfacing(true);
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(LightmapSettings::lightmaps().size(), 1u);
    EXPECT_TRUE(LightmapSettings::lightmaps()[0].lightmapFar.IsSet());
    EXPECT_TRUE(GL::invertCulling());

    // Destroy first, then create: assigning make_unique straight over the old pointer would
    // construct the new player while the old one still lived, and the old destructor would run
    // last.
    player.reset();
    player = std::make_unique<Player>();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_TRUE(LightmapSettings::lightmaps().empty());
    EXPECT_EQ(LightmapSettings::lightmapsMode(), LightmapsMode::Single);
    EXPECT_FALSE(GL::wireframe());
    EXPECT_FALSE(GL::revertBackfacing());
}

TEST_F(LightingTest, LightFieldsLoadByName) {
    Ref<Light> light = GameObject::Create("Sun")->AddComponent<Light>();
    EXPECT_EQ(light->type(), LightType::Point);
    // The enum goes in as its number: 1 turns the default Point light into a Directional one.
    Reflection::SetField(*light, "type", 1);
    Reflection::SetField(*light, "intensity", 0.5);
    Reflection::SetField(*light, "color", Json::array({1, 0.5, 0, 1}));
    EXPECT_EQ(light->type(), LightType::Directional);
    EXPECT_FLOAT_EQ(light->intensity(), 0.5f);
    EXPECT_EQ(light->color(), Color(1, 0.5f, 0, 1));
    light->set_enabled(false);
    EXPECT_FALSE(light->isActiveAndEnabled());
    Ref<LensFlare> flare = light->gameObject()->AddComponent<LensFlare>();
    flare->set_brightness(0.25f);
    EXPECT_FLOAT_EQ(Reflection::GetField(*flare, "brightness").get<float>(), 0.25f);
}

}  // namespace
