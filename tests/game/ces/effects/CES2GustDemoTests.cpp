// The demo level's Gust Logic: once the gate is open, Lantern B fades in after 3.5 s and the
// gust pushes the crate by the west wall after 5 s.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2PlacementEffects.h"
#include "game/core/GameRoot.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/level/DemoLevelSupport.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace {

using namespace engine;

class GustDemoTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        logic = GameObject::Find("Gust Logic")->GetComponent<game::CauseAndEffectSystem>();
        // Hidden, so found through the effect that shows it.
        lantern = logic->GetEffects()[0]->GetBehaviour().As<game::CES2SetActiveEffect>()->targetObject;
        crate = GameObject::Find("Crate");
        Step(180);  // the crate settles on the ground
    }
    // The graph waits for this variable, so both the lantern's and the gust's delay count from
    // this call.
    static void OpenTheGate() { testsupport::RootManager<game::GameStateVariables>()->SetInt("gate.open", 1, false); }
    // Adding a half rounds to the nearest frame instead of cutting off: 3.3 s gives 198.5 and so
    // 198 frames.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    Ref<game::CauseAndEffectSystem> logic;
    Ref<GameObject> lantern;
    Ref<GameObject> crate;
};

TEST_F(GustDemoTest, TheOpenGateBringsTheLanternAndThenTheGust) {
    ASSERT_TRUE(lantern.IsSet());
    EXPECT_EQ(lantern->name(), "Lantern B");
    ASSERT_TRUE(crate);
    EXPECT_FALSE(lantern->activeSelf()) << "hidden at the start";
    Seconds(2.0f);
    EXPECT_FALSE(lantern->activeSelf()) << "nothing before the gate opens";
    // Measured once the crate has settled, so that later movement in x can be put down to the
    // gust.
    const float restX = crate->transform()->position().x;

    OpenTheGate();
    Seconds(3.3f);
    EXPECT_FALSE(lantern->activeSelf());
    // Now 3.3 + 0.4 = 3.7 s after the gate: 0.2 s past the lantern's delay, so the fade has begun
    // but is still below half.
    Seconds(0.4f);
    ASSERT_TRUE(lantern->activeSelf()) << "fading in after 3.5 s";
    const Ref<game::TimedAlphaMorpher> fade = lantern->GetComponent<game::TimedAlphaMorpher>();
    EXPECT_LT(fade->Value, 0.5f);
    EXPECT_NEAR(crate->transform()->position().x, restX, 0.02f) << "no gust yet";
    // Now 5.2 s after the gate, just past the gust's delay. The speed shows at once, while the
    // distance of 0.2 is checked a second later, when the crate has had time to move.
    Seconds(1.5f);
    EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().x, 0.5f) << "pushed away from the wall after 5 s";
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(fade->Value, 1.0f) << "faded in";
    EXPECT_GT(crate->transform()->position().x, restX + 0.2f);
    EXPECT_TRUE(logic->GetEffects()[0]->Completed);
    EXPECT_TRUE(logic->GetEffects()[1]->Completed);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

}  // namespace
