// The demo's non-player humanoids on the square east of the glide field (each stands in its ground state with
// its AI as its input source, one wearing its prop, one with its paired objects hidden) and the
// second scene, in which the girl variant sways in place while idle.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Resources.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/PairedPropNpcAI.h"
#include "game/ai/PropNpcAI.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/characters/girl/HumanoidPropControllers.h"

using namespace engine;
using namespace game;

namespace {

class DemoHumanoidsTest : public demotest::DemoLevelTest {
protected:
    template <class C>
    static Ref<C> Find(const char* name) {
        const Ref<GameObject> go = GameObject::Find(name);
        return go ? go->GetComponent<C>() : Ref<C>();
    }
    template <class C>
    void ExpectStandsWithItsAI(const Ref<C>& c, const char* entry) {
        ASSERT_TRUE(c);
        ASSERT_NE(c->get_InputProvider(), nullptr);
        EXPECT_TRUE(c->get_InputProvider()->IsAIControlled());
        EXPECT_EQ(c->GetCurrentStateHash(), Animator::StringToHash(entry));
        EXPECT_NEAR(c->transform()->position().y, -0.5f, 0.1f);
    }
};

}  // namespace

TEST_F(DemoHumanoidsTest, TheHumanoidsStandOnTheirSquareDrivenByTheirAIs) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(120);
    const Ref<HumanoidPropAnimController> prop = Find<HumanoidPropAnimController>("Prop Npc");
    ExpectStandsWithItsAI(prop, "Idle");
    EXPECT_TRUE(prop->PropAi);
    ASSERT_EQ(prop->PropVariants.size(), 2u);
    EXPECT_TRUE(prop->PropVariants[0]->activeSelf());
    EXPECT_FALSE(prop->PropVariants[1]->activeSelf());
    EXPECT_EQ(prop->get_LayerMaps()[0]->get_StateCount(), 50u);

    const Ref<HumanoidPairedPropAnimController> paired = Find<HumanoidPairedPropAnimController>("Paired Npc");
    ExpectStandsWithItsAI(paired, "Locomotion");
    EXPECT_TRUE(paired->PairedPropAi);
    ASSERT_TRUE(paired->PairedObjectA && paired->PairedObjectB);
    EXPECT_FALSE(paired->PairedObjectA->gameObject()->activeSelf());
    EXPECT_FALSE(paired->PairedObjectB->gameObject()->activeSelf());
    // Its two named states and its own 29 on layer 0.
    EXPECT_EQ(paired->get_LayerMaps()[0]->get_StateCount(), 31u);
}

TEST_F(DemoHumanoidsTest, TheGirlVariantSwaysInPlaceWhileIdle) {
    const int level = BuildSettings::IndexOf("VariantSway");
    ASSERT_GE(level, 0);
    ASSERT_TRUE(SceneManager::LoadLevelNow(level));
    Step(30);
    const Ref<GirlVariantAnimController> v = Find<GirlVariantAnimController>("Girl Variant");
    ASSERT_TRUE(v);
    // Her AI (the game manager is in companion mode) drives her, and stands.
    ASSERT_NE(v->get_InputProvider(), nullptr);
    EXPECT_TRUE(v->get_InputProvider()->IsAIControlled());
    EXPECT_EQ(v->GetCurrentStateHash(), CharacterAnimBase::StateHash(30));
    // One sway cycle (6 s): she goes a quarter to either side of where it began and comes back.
    const float startX = v->transform()->position().x;
    float least = startX, most = startX;
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        const float x = v->transform()->position().x;
        least = std::min(least, x);
        most = std::max(most, x);
    }
    EXPECT_EQ(v->GetCurrentStateHash(), CharacterAnimBase::StateHash(30));
    EXPECT_GT(most - startX, 0.15f);
    EXPECT_GT(startX - least, 0.15f);
    EXPECT_LT(most - least, 0.6f);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << testsupport::LoggedText(LogType::Warning);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

// What the character base and the non-player AIs write to every controller is declared by each
// controller of the level: a character's action reset (which ends a held breath too, swimmer or
// not) and an AI's idle signal find their bools, and nothing warns of a missing parameter.
TEST_F(DemoHumanoidsTest, TheCharactersResetAndTheAIsIdleSignalFindTheirBools) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(120);
    Debug::ClearEntries();
    size_t characters = 0, ais = 0;
    for (const Ref<CharacterAnimBase>& c : Resources::FindObjectsOfTypeAll<CharacterAnimBase>()) {
        if (Prefabs::IsTemplateObject(c->gameObject().get()) || !c->gameObject()->activeInHierarchy()) continue;
        c->ResetActions();
        ++characters;
        EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << c->gameObject()->name() << ": " << testsupport::LoggedText(LogType::Warning);
        Debug::ClearEntries();
    }
    for (const Ref<HumanoidNpcAIBase>& ai : Resources::FindObjectsOfTypeAll<HumanoidNpcAIBase>()) {
        if (Prefabs::IsTemplateObject(ai->gameObject().get()) || !ai->gameObject()->activeInHierarchy()) continue;
        const Ref<CharacterAnimBase> c = ai->get_Controller();
        if (!c) continue;
        ai->SetTriggered(false);
        ai->SignalIdle();
        ++ais;
        EXPECT_EQ(Debug::CountOf(LogType::Warning), 0) << ai->gameObject()->name() << ": " << testsupport::LoggedText(LogType::Warning);
        EXPECT_TRUE(c->GetBool(HumanoidNpcAIBase::kIdleBool)) << ai->gameObject()->name();
        Debug::ClearEntries();
    }
    EXPECT_GE(characters, 10u) << "the pair and the square's humanoids and creatures";
    EXPECT_GE(ais, 8u);
}
