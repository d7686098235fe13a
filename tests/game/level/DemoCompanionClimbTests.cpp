// The demo level's obstacles, crossed by the one played and then by its follower under its
// AI: where the ground rises more than a character steps (the far wall, the east walk's step, and
// in the west the step and the gap's west wall),
// the level's ledge volumes there make the follower jump up after the leader, as the played one
// does, instead of standing at the face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "DemoPairSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/GameManager.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kSwitchButton = 3;  // pad Y

struct Obstacle {
    const char* name;
    bool foxLeads;
    // Where the leader and its follower are set down (at rest, on the ground there), where the
    // leader walks to, where the follower is past the obstacle and the lowest height it stands at
    // there.
    float leaderX, followerX, y, toX, pastX, overY;
};

std::ostream& operator<<(std::ostream& os, const Obstacle& o) { return os << o.name; }

class DemoCompanionClimbTest : public demotest::DemoPairTest, public ::testing::WithParamInterface<Obstacle> {
protected:
    static float X(const Ref<CharacterAnimBase>& c) { return c->transform()->position().x; }
    static Vector3 Pos(const Ref<CharacterAnimBase>& c) { return c->transform()->position(); }
    static int State(const Ref<CharacterAnimBase>& c) {
        for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i)
            if (c->GetCurrentStateHash() == CharacterAnimBase::StateHash(i)) return i;
        return -1;
    }
};

TEST_P(DemoCompanionClimbTest, TheFollowerJumpsOverTheObstacleAfterTheLeader) {
    const Obstacle& o = GetParam();
    if (o.foxLeads) {
        TapPadButton(kSwitchButton);
        Step();
        ASSERT_EQ(GameManager::get_Instance()->get_ActiveCharacterKind(), CharacterId::Fox);
    }
    const Ref<CharacterAnimBase> leader = o.foxLeads ? Ref<CharacterAnimBase>(fox) : Ref<CharacterAnimBase>(girl);
    const Ref<CharacterAnimBase> follower = o.foxLeads ? Ref<CharacterAnimBase>(girl) : Ref<CharacterAnimBase>(fox);
    const float way = o.toX > o.leaderX ? 1.0f : -1.0f;
    Step(180);  // the conveyor's crates come to rest before the far wall
    PlaceCharacter(leader->gameObject(), Vector3(o.leaderX, o.y, 0.0f));
    PlaceCharacter(follower->gameObject(), Vector3(o.followerX, o.y, 0.0f));
    leader->SetFacing(way > 0.0f ? 0 : 1);
    follower->SetFacing(way > 0.0f ? 0 : 1);
    Step(30);
    ASSERT_TRUE(follower->get_InputProvider()->IsAIControlled());
    leader->GetComponent<CompanionAI>()->StoreReferencePosition();
    ASSERT_TRUE(WalkJumpingTo(leader, o.toX, 60 * 8, [] { return true; })) << "the leader got only to " << X(leader);
    // The follower comes after it and stands past the obstacle. Its trail, for a failure: x, y,
    // its AI's state, ^ while the AI asks to climb, L in a ledge volume, its animator state, a in
    // the air.
    std::string trail;
    int frames = 0;
    const Ref<CompanionAI> ai = follower->GetComponent<CompanionAI>();
    const bool over = StepUntil(
        [&] {
            if (trail.size() < 2000 && ++frames % 10 == 0)
                trail += std::to_string(X(follower)).substr(0, 5) + "," + std::to_string(Pos(follower).y).substr(0, 5) +
                         "/" + std::to_string(ai->CurrentStateId()) + (ai->get_LedgeRequested() ? "^" : "") +
                         (follower->get_CurrentLedge() ? "L" : "") + "s" + std::to_string(State(follower)) +
                         (follower->airborneFlag ? "a" : "") + " ";
            return (X(follower) - o.pastX) * way > 0.0f && Pos(follower).y > o.overY && !follower->airborneFlag;
        },
        60 * 10);
    EXPECT_TRUE(over) << "the follower stays behind at " << X(follower) << ", " << Pos(follower).y << ": " << trail;
    EXPECT_NEAR(Pos(follower).z, 0.0f, 0.2f) << "on its play plane";
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

// The obstacles of the level's east that a walk over it meets, east and west, with either one
// leading. (Going west over the far wall after the girl the fox comes to rest on the wall's top
// corner; that way is not held here.)
INSTANTIATE_TEST_SUITE_P(Obstacles, DemoCompanionClimbTest,
                         ::testing::Values(Obstacle{"TheFarWallEastGirlLeads", false, 34.6f, 34.0f, 0.55f, 40.0f, 37.5f, 0.4f},
                                           Obstacle{"TheFarWallEastFoxLeads", true, 34.6f, 34.0f, 0.55f, 40.0f, 37.5f, 0.4f},
                                           Obstacle{"TheFarWallWestFoxLeads", true, 38.5f, 39.3f, 0.55f, 33.6f, 36.4f, 0.4f},
                                           Obstacle{"TheEastWalkStepWestGirlLeads", false, 43.5f, 44.3f, -0.47f, 39.5f, 41.0f, 0.4f},
                                           Obstacle{"TheEastWalkStepWestFoxLeads", true, 43.5f, 44.3f, -0.47f, 39.5f, 41.0f, 0.4f},
                                           Obstacle{"TheStepEastGirlLeads", false, -2.6f, -3.4f, -0.47f, 1.5f, -1.3f, -0.3f},
                                           Obstacle{"TheStepEastFoxLeads", true, -2.6f, -3.4f, -0.47f, 1.5f, -1.3f, -0.3f},
                                           Obstacle{"TheStepWestGirlLeads", false, 1.5f, 2.3f, -0.47f, -2.5f, 0.3f, -0.3f},
                                           Obstacle{"TheStepWestFoxLeads", true, 1.5f, 2.3f, -0.47f, -2.5f, 0.3f, -0.3f},
                                           Obstacle{"TheGapWestWallWestGirlLeads", false, 4.4f, 5.2f, -0.82f, 1.5f, 3.3f, -0.6f},
                                           Obstacle{"TheGapWestWallWestFoxLeads", true, 4.4f, 5.2f, -0.82f, 1.5f, 3.3f, -0.6f},
                                           Obstacle{"TheGapEastWallEastGirlLeads", false, 5.0f, 4.2f, -0.82f, 8.6f, 6.1f, -0.6f},
                                           Obstacle{"TheRampSlideAndTheGapWestFoxLeads", true, 8.6f, 9.3f, 0.52f, 1.5f, 3.3f, -0.6f}),
                         [](const ::testing::TestParamInfo<Obstacle>& info) { return std::string(info.param.name); });

}  // namespace
