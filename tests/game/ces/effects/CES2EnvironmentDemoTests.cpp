// The demo level's gate environment: once gate.open is set, Lantern B's light brightens after
// 3.5 s and a gust blows after 5.0 s.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Lighting.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/level/DemoLevelSupport.h"
#include "game/level/wind/WindManager.h"
#include "game/state/GameStateVariables.h"

namespace {

using namespace engine;

class DemoGateEnvironmentTest : public demotest::DemoLevelTest {};

TEST_F(DemoGateEnvironmentTest, TheOpenGateBrightensLanternBAndThenAGustBlows) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(30);
    // Lantern B starts hidden (it fades in when the gate opens), so its light is found among all objects.
    Ref<GameObject> lightObject;
    for (const Ref<GameObject>& o : Resources::FindObjectsOfTypeAll<GameObject>())
        if (o && o->name() == "Lantern B Light") lightObject = o;
    ASSERT_TRUE(lightObject);
    const Ref<Light> light = lightObject->GetComponent<Light>();
    ASSERT_TRUE(light);
    EXPECT_EQ(lightObject->transform()->parent()->gameObject()->name(), "Lantern B");
    const float dim = light->intensity();
    Step(120);
    EXPECT_EQ(light->intensity(), dim) << "nothing before the gate opens";

    game::GameStateVariables* variables = game::GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    variables->SetInt("gate.open", 1, false);
    const float opened = Time::time();
    float brightenedAt = -1.0f, gustAt = -1.0f, strongest = 0.0f;
    while (Time::time() < opened + 9.0f) {
        Step();
        if (brightenedAt < 0.0f && light->intensity() > dim) brightenedAt = Time::time() - opened;
        const float strength = game::WindManager::GetWindStrength();
        if (gustAt < 0.0f && strength > 0.0f) gustAt = Time::time() - opened;
        strongest = std::max(strongest, strength);
    }
    EXPECT_NEAR(brightenedAt, 3.5f, 0.1f);
    EXPECT_FLOAT_EQ(light->intensity(), 2.5f);
    EXPECT_NEAR(gustAt, 5.0f, 0.1f);
    // The gust rises to 0.3: strength 3 (the empty gust stretches add nothing to it).
    EXPECT_NEAR(strongest, 3.0f, 0.2f);
    EXPECT_LT(game::WindManager::GetWindStrength(), 0.1f) << "the gust has died down";
}

}  // namespace
