// The demo's creatures in the far-west meadow: each stands in its entry state with its AI as its
// input source, and the walking spirit links itself to the spirit anchor the fox carries.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/BaseAI.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/fox/AnimalCreatureAnimController.h"
#include "game/characters/fox/AnimalNpcAnimController.h"
#include "game/characters/fox/AnimalVariantAnimController.h"
#include "game/characters/fox/SimpleStateAnimations.h"
#include "game/characters/fox/SixStateCreatureAnimController.h"
#include "game/characters/fox/TargetCreatureAnimation.h"
#include "game/characters/fox/WalkingSpiritObject.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/GameManager.h"
#include "game/level/spirits/SpiritAnchor.h"

using namespace engine;
using namespace game;

namespace {

class DemoCreaturesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(120);
    }
    template <class C>
    Ref<C> Creature(const char* name) {
        const Ref<GameObject> go = GameObject::Find(name);
        return go ? go->GetComponent<C>() : Ref<C>();
    }
    // Driven by its active AI and standing in the entry state of its animator.
    template <class C>
    void ExpectStandsWithItsAI(const char* name, const char* entry) {
        const Ref<C> c = Creature<C>(name);
        ASSERT_TRUE(c) << name;
        const Ref<BaseAI> ai = c->template GetComponent<BaseAI>();
        ASSERT_TRUE(ai) << name;
        EXPECT_TRUE(ai->get_IsActive()) << name;
        ASSERT_NE(c->get_InputProvider(), nullptr) << name;
        EXPECT_TRUE(c->get_InputProvider()->IsAIControlled()) << name;
        EXPECT_EQ(c->GetCurrentStateHash(), Animator::StringToHash(entry)) << name;
    }
};

}  // namespace

TEST_F(DemoCreaturesTest, EachCreatureStandsInItsEntryStateDrivenByItsAI) {
    ExpectStandsWithItsAI<AnimalCreatureAnimController>("Animal Creature", "Locomotion");
    ExpectStandsWithItsAI<AnimalNpcAnimController>("Animal Npc", "Locomotion");
    ExpectStandsWithItsAI<AnimalVariantAnimController>("Animal Variant", "Locomotion");
    ExpectStandsWithItsAI<ToggleCreatureAnimation>("Toggle Creature", "SimpleRest");
    ExpectStandsWithItsAI<TargetCreatureAnimation>("Target Creature", "TargetRest");
    ExpectStandsWithItsAI<SixStateCreatureAnimController>("Six-State Creature", "Locomotion");
    // They stand on the meadow.
    const Ref<AnimalCreatureAnimController> c = Creature<AnimalCreatureAnimController>("Animal Creature");
    EXPECT_NEAR(c->transform()->position().y, -0.5f, 0.1f);
    EXPECT_NEAR(c->transform()->position().x, -44.0f, 0.1f);
    EXPECT_EQ(c->get_LayerMaps()[0]->get_StateCount(), 53u);
    EXPECT_EQ(c->get_LayerMaps()[1]->get_StateCount(), 3u);
    // Their motors find everything a character carries: no frame of theirs failed.
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoCreaturesTest, TheWalkingSpiritLinksItselfToTheFoxsAnchor) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(fox);
    const Ref<SpiritAnchor> anchor = fox->GetComponentInChildren<SpiritAnchor>();
    ASSERT_TRUE(anchor);
    const Ref<WalkingSpiritObject> spirit = Creature<WalkingSpiritObject>("Walking Spirit");
    ASSERT_TRUE(spirit);
    EXPECT_TRUE(spirit->LinkedAnchor.SameHandle(anchor));
    EXPECT_TRUE(anchor->get_AttachedSpirit().SameHandle(Ref<SpiritObject>(spirit)));
    EXPECT_EQ(anchor->get_Occupants().size(), 1u);
    EXPECT_EQ(spirit->ReleaseCheckCount, 1);
    // Far from the fox nothing reaches: point B stands for it and the floats rest.
    EXPECT_EQ(spirit->get_Position(), spirit->AttachPointB->position());
    EXPECT_EQ(spirit->GetFloat(WalkingSpiritObject::kReachAX), 0.0f);
}

TEST_F(DemoCreaturesTest, TheSixStateCreatureRestsUntilTheFoxComesNearThenStaysOnItsGuard) {
    const Ref<SixStateCreatureAI> ai = Creature<SixStateCreatureAI>("Six-State Creature");
    ASSERT_TRUE(ai);
    EXPECT_EQ(ai->CurrentStateId(), SixStateCreatureAI::Rest);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(fox);
    // Behind it, within its flight range: it takes flight, finds no refuge about and turns wary.
    fox->transform()->set_position(ai->transform()->position() + Vector3(-1.5f, 0.1f, 0));
    Step(3);
    EXPECT_TRUE(ai->NoNode());
    EXPECT_EQ(ai->CurrentStateId(), SixStateCreatureAI::Wary);
}

TEST_F(DemoCreaturesTest, TheSixStateCreatureTakesFlightFromTheFoxComingFromTheEastToItsRefuge) {
    const Ref<SixStateCreatureAI> ai = Creature<SixStateCreatureAI>("Six-State Creature");
    ASSERT_TRUE(ai);
    ASSERT_EQ(ai->CurrentStateId(), SixStateCreatureAI::Rest);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    ASSERT_TRUE(fox && girl);
    const float start = ai->transform()->position().x;
    // In front of it (it faces east), within twice its flight range; the girl further east, out
    // of its ranges, so that the camera frames the meadow and the creature may run within it.
    PlaceCharacter(girl, ai->transform()->position() + Vector3(7.0f, 0.05f, 0));
    fox->transform()->set_position(ai->transform()->position() + Vector3(3.0f, 0.1f, 0));
    Step(3);
    EXPECT_EQ(ai->CurrentStateId(), SixStateCreatureAI::Flee);
    EXPECT_FALSE(ai->NoNode());
    ASSERT_TRUE(ai->get_HasDestination());
    // The meadow's refuge, stopping short of it on its own side.
    EXPECT_NEAR(ai->get_Destination().x, -56.5f, 0.01f);
    // It turns and runs west, away from the fox.
    Step(150);
    EXPECT_EQ(ai->CurrentStateId(), SixStateCreatureAI::Flee);
    EXPECT_FALSE(ai->GetComponent<CharacterAnimBase>()->IsFacingRight());
    EXPECT_LT(ai->transform()->position().x, start - 0.5f);
}
