// The demo's helper yard: the door puts both characters at its two spawners after the timed
// transition, the fox waits at the help spot until the girl is near, and the two plates hold the
// companions while the characters stand on different ones.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"
#include "game/state/CharacterSpawner.h"
#include "game/triggers/CompanionHelpTrigger.h"
#include "game/triggers/FlagControlTriggers.h"

using namespace engine;
using namespace game;

namespace {

class DemoHelperYardTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        ASSERT_TRUE(girl);
        ASSERT_TRUE(fox);
    }
    // Teleports a character and clears its tracked velocity, both speeds and its cached height, so
    // motion from the old spot does not carry over to the new one. Either component may be absent
    // and is then skipped. No frame is stepped here, so triggers get to respond only once the
    // caller steps.
    static void Place(const Ref<GameObject>& character, const Vector3& at) {
        character->transform()->set_position(at);
        if (const Ref<VelocityTracker> tracker = character->GetComponent<VelocityTracker>()) tracker->Reset();
        if (const Ref<CharacterAnimBase> c = character->GetComponent<CharacterAnimBase>()) {
            c->SetVerticalSpeed(0.0f);
            c->SetHorizontalSpeed(0.0f);
            c->CachePositionY();
        }
    }
    // Gives a null Ref both when no object has the name and when the object lacks the component,
    // so the tests assert the result before using it.
    template <class T>
    static Ref<T> Named(const char* name) {
        const Ref<GameObject> go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : Ref<T>();
    }
    // A place in the yard, by its name there.
    static Vector3 Yard(const char* name) { return demotest::Place(std::string("Helper Yard Area/") + name); }
    Ref<GameObject> girl, fox;
};

TEST_F(DemoHelperYardTest, TheDoorPutsBothCharactersAtItsSpawnersAfterTheTransition) {
    const Ref<SpawnPlacementTrigger> door = Named<SpawnPlacementTrigger>("Yard Door");
    ASSERT_TRUE(door);
    ASSERT_TRUE(door->girlSpawner);
    ASSERT_TRUE(door->foxSpawner);
    Place(girl, Yard("Door Threshold"));
    Place(fox, Yard("Beside The Door"));
    // Lets both characters spend a few frames at the door before the placement starts.
    Step(5);
    door->BeginPlacement();  // as a press of up inside does
    // The end of waiting alone does not prove a placement, so the positions are compared as well,
    // along x only and within 0.3.
    ASSERT_TRUE(StepUntil([&] { return !door->get_Waiting(); }, 120));
    EXPECT_NEAR(girl->transform()->position().x, Yard("Door Girl Spot").x, 0.3f);
    EXPECT_NEAR(fox->transform()->position().x, Yard("Door Fox Spot").x, 0.3f);
}

TEST_F(DemoHelperYardTest, TheFoxWaitsAtTheHelpSpotUntilTheGirlIsNear) {
    const Ref<CompanionHelpTrigger> spot = Named<CompanionHelpTrigger>("Yard Help Spot");
    ASSERT_TRUE(spot);
    const Ref<CompanionAI> ai = fox->GetComponent<CompanionAI>();
    ASSERT_TRUE(ai);
    Place(girl, Yard("Between The Plates"));
    Place(fox, Yard("Help Spot Stand"));
    // Switched on after both characters are placed, so the companion starts from the final layout,
    // with the girl already far off.
    ai->set_IsActive(true);
    ASSERT_TRUE(StepUntil([&] { return ai->IsInWaitState(); }, 60)) << "the fox takes the spot";
    // Thirty more frames show that the wait is held and not merely passed through.
    Step(30);
    EXPECT_TRUE(ai->IsInWaitState()) << "the girl is far";
    EXPECT_FALSE(spot->get_Ready());
    // Only the girl moves here, so the fox leaving its wait can be put down to her coming near.
    Place(girl, Yard("Near The Help Spot"));
    EXPECT_TRUE(StepUntil([&] { return !ai->IsInWaitState(); }, 60));
}

TEST_F(DemoHelperYardTest, ThePlatesHoldTheCompanionsWhileTheCharactersStandApart) {
    const Ref<OccupancyGroupTrigger> a = Named<OccupancyGroupTrigger>("Plate A");
    const Ref<OccupancyGroupTrigger> b = Named<OccupancyGroupTrigger>("Plate B");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    const Ref<BaseAI> girlAI = girl->GetComponent<BaseAI>();
    const Ref<BaseAI> foxAI = fox->GetComponent<BaseAI>();
    Place(girl, Yard("On Plate A"));
    Place(fox, Yard("On Plate B"));
    // Either plate reporting the group is enough, so the test does not depend on which of the two
    // does so. The ten frames after it give both locks time to appear.
    ASSERT_TRUE(StepUntil([&] { return a->get_GroupEntered() || b->get_GroupEntered(); }, 30));
    Step(10);
    EXPECT_TRUE(foxAI->IsStateLocked());
    EXPECT_TRUE(girlAI->IsStateLocked());
    // With the fox moved over, both characters stand on plate A and plate B is empty, which no
    // longer meets the condition of standing on different plates. Both companions have to be free
    // in the same frame for the wait to succeed.
    Place(fox, Yard("On Plate A"));
    EXPECT_TRUE(StepUntil([&] { return !foxAI->IsStateLocked() && !girlAI->IsStateLocked(); }, 30));
}

}  // namespace
