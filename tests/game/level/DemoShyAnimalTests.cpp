// The demo's shy animal on its range past the east end's wall: it wanders between the range's
// nodes of the navigation graph, watches a character that comes near and then runs to the
// refuge behind it; and the girl's idle rule actions with the fox.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/animation/Animator.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/CharacterRuleScheduler.h"
#include "game/ai/creatures/AnimalAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"

using namespace engine;
using namespace game;

namespace {

class DemoShyAnimalTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        Random::InitState(11);
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(5);
        const Ref<GameObject> go = GameObject::Find("Shy Animal");
        ASSERT_TRUE(go);
        animal = go->GetComponent<ShyAnimalAI>();
        ASSERT_TRUE(animal);
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }
    static bool IsRangeNode(const Ref<NavNode>& n) { return n && n->transform()->position().x > 80.0f; }

    Ref<ShyAnimalAI> animal;
    Ref<GameObject> girl, fox;
};

}  // namespace

TEST_F(DemoShyAnimalTest, ItWandersBetweenTheRangesNodesAndWalksThere) {
    EXPECT_EQ(animal->CurrentStateId(), AnimalAI::Wander);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsRangeNode(animal->get_WanderNodes()[i])) << i;
    ASSERT_TRUE(IsRangeNode(animal->get_CurrentWanderNode()));
    // The two end nodes of the range are the graph's refuges.
    std::vector<Ref<NavNode>> refuges;
    animal->get_WaypointNetwork()->CollectNodesWithTag(NavNodeGraph::kRefugeTag, refuges);
    ASSERT_EQ(refuges.size(), 2u);
    EXPECT_FLOAT_EQ(refuges[0]->transform()->position().x, 82.0f);
    EXPECT_FLOAT_EQ(refuges[1]->transform()->position().x, 94.0f);
    // Its body walks toward the node it picked.
    const float start = animal->transform()->position().x;
    const float goal = animal->get_Destination().x;
    ASSERT_GT(std::fabs(goal - start), 1.0f);
    Step(100);
    const float now = animal->transform()->position().x;
    EXPECT_GT((now - start) * (goal - start), 0.0f) << start << " -> " << now << " toward " << goal;
}

TEST_F(DemoShyAnimalTest, ACharacterComingNearIsWatchedThenTheAnimalRunsToTheRefugeBehindIt) {
    demotest::DemoLevelTest::LetThePairPart();
    const float at = animal->transform()->position().x;
    // The girl ahead of it (it faces +x) and the fox with her, within its notice range.
    PlaceCharacter(girl, Vector3(at + 2.0f, -0.47f, 0));
    PlaceCharacter(fox, Vector3(at + 2.6f, -0.47f, 0));
    ASSERT_TRUE(StepUntil([&] { return animal->CurrentStateId() == AnimalAI::Watch; }, 20));
    ASSERT_TRUE(StepUntil([&] { return animal->CurrentStateId() == AnimalAI::Chase; }, 200)) << "its watch runs out";
    ASSERT_TRUE(animal->get_HasDestination());
    // The refuge behind it, away from the characters: the west end of the range.
    EXPECT_NEAR(animal->get_Destination().x, 82.0f, 0.01f);
    const float before = animal->transform()->position().x;
    Step(150);
    EXPECT_LT(animal->transform()->position().x, before - 0.3f) << "it runs west, away from them";
    EXPECT_EQ(animal->CurrentStateId(), AnimalAI::Chase) << "no attack: it keeps running";
}

TEST_F(DemoShyAnimalTest, TheGirlStandingIdleBesideTheFoxPlaysARuleActionWithIt) {
    const Ref<CharacterRuleScheduler> rules = girl->GetComponent<CharacterRuleScheduler>();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->get_RuleCount(), 3);
    // Between 6 and 14 s apart.
    EXPECT_NEAR(rules->interval * (1.0f - rules->spread), 6.0f, 1e-4f);
    EXPECT_NEAR(rules->interval * (1.0f + rules->spread), 14.0f, 1e-4f);
    Step(60);
    ASSERT_TRUE(rules->get_OtherController());
    EXPECT_EQ(rules->get_OtherController()->gameObject(), fox) << "the rules are played with the fox";
    // Her idle state asks the rules: standing still with nothing asked of her she rests there
    // after her rest delay. Sooner for the test.
    rules->interval = 0.5f;
    rules->spread = 0.0f;
    const Ref<Animator> animator = girl->GetComponent<Animator>();
    const Ref<GirlAnimController> controller = girl->GetComponent<GirlAnimController>();
    ASSERT_TRUE(StepUntil([&] { return controller->IsInStateH1(); }, 300)) << "still for " << controller->get_StillTime();
    EXPECT_GE(controller->get_StillTime(), controller->restDelay);
    bool played = false;
    ASSERT_TRUE(StepUntil([&] {
        const int layer = animator->GetLayerIndex("Action Layer");
        played |= animator->GetCurrentAnimatorStateInfo(layer).IsName("RuleAction1") ||
                  animator->GetCurrentAnimatorStateInfo(layer).IsName("RuleAction2") ||
                  animator->GetCurrentAnimatorStateInfo(layer).IsName("RuleAction3");
        return played;
    }, 120)) << "distance to the fox " << (fox->transform()->position() - girl->transform()->position()).magnitude();
}
