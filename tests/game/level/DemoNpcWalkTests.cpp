// The demo's walk west of the helper yard: a humanoid paces between its posts, and the creature
// there starts wandering once the girl crosses into the walk.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/creatures/AnimalAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"

using namespace engine;
using namespace game;

namespace {

class DemoNpcWalkTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        // The second test walks the girl with this pad's stick.
        JoinPad();
        LetThePairPart();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    static Ref<GameObject> Named(const char* name) { return GameObject::Find(name); }
    static float X(const Ref<GameObject>& go) { return go->transform()->position().x; }
    Ref<GameObject> girl;
};

TEST_F(DemoNpcWalkTest, TheHumanoidPacesBetweenItsPostsAndStaysOnItsWalk) {
    const Ref<GameObject> pacer = Named("Pacing Npc");
    const Ref<GameObject> a = Named("Pacing Post A");
    const Ref<GameObject> b = Named("Pacing Post B");
    ASSERT_TRUE(pacer && a && b);
    float lowest = X(pacer), highest = X(pacer);
    // Twenty seconds at 60 frames each. The extremes are gathered on the way, since the place
    // where the pacer ends says nothing about the posts it reached.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        lowest = std::min(lowest, X(pacer));
        highest = std::max(highest, X(pacer));
    }
    // Post A is taken to be the western one. Together the four bounds put each turning point
    // within one unit of its post: for a post at x = 10, between 9 and 11.
    EXPECT_LT(lowest, X(a) + 1.0f) << "it reached post A";
    EXPECT_GT(highest, X(b) - 1.0f) << "and post B";
    EXPECT_GT(lowest, X(a) - 1.0f) << "without walking off past them";
    EXPECT_LT(highest, X(b) + 1.0f);
    EXPECT_GT(pacer->transform()->position().y, -1.0f) << "on the walk's ground";
}

TEST_F(DemoNpcWalkTest, TheCreatureWandersOnceTheGirlCrossesIntoTheWalk) {
    const Ref<GameObject> creature = Named("Wandering Creature");
    const Ref<GameObject> entry = Named("Npc Walk Entry");
    ASSERT_TRUE(creature && entry);
    const Ref<AnimalCreatureAI> ai = creature->GetComponent<AnimalCreatureAI>();
    ASSERT_TRUE(ai);
    // Must equal the state number AnimalCreatureAI uses for wandering.
    constexpr int kWandering = 10;
    // Three units east of the entry, so that she crosses it on foot, walking west.
    girl->transform()->set_position(Vector3(X(entry) + 3.0f, -0.45f, 0));
    // Being moved by hand leaves both components with values from her old place, so they are
    // refreshed before the next frame.
    if (const Ref<VelocityTracker> tracker = girl->GetComponent<VelocityTracker>()) tracker->Reset();
    if (const Ref<CharacterAnimBase> c = girl->GetComponent<CharacterAnimBase>()) c->CachePositionY();
    // A second of standing shows that the creature is not wandering already; without it the later
    // check would prove nothing about the crossing.
    Step(60);
    EXPECT_FALSE(ai->IsInState(kWandering)) << "not before she comes";
    input->SetJoystickAxis(1, 0, -1.0f);
    // She has about four units to walk and four seconds to do it, so a pace much below one unit a
    // second runs out of time.
    EXPECT_TRUE(StepUntil([&] { return X(girl) < X(entry) - 1.0f; }, 60 * 4)) << "she walked to " << X(girl);
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_TRUE(StepUntil([&] { return ai->IsInState(kWandering); }, 60)) << "state " << ai->CurrentStateId();
    const float start = X(creature);
    float farthest = 0.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Step();
        // The largest distance is kept, because a wandering creature may be back at its start when
        // the ten seconds end.
        farthest = std::max(farthest, std::abs(X(creature) - start));
    }
    EXPECT_GT(farthest, 0.3f) << "it moves about its centre";
}

}  // namespace
