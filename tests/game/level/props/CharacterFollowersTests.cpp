// The followers of a character, frame by frame: the bound mover stopped short of a wall, the
// watcher's downward cone, and the trail follower's time-delayed point on the trail.
#include "game/level/props/CharacterFollowers.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/GameManager.h"
#include "game/characters/AttachmentSlots.h"
#include "game/level/TrailFollower.h"
#include "game/level/props/CharacterBoundMover.h"

using namespace motortest;

namespace {

class FollowerTest : public MotorTest {
protected:
    Ref<GameObject> Girl(Vector3 at) {
        const Ref<GameObject> go = GameObject::Create("Girl");
        go->AddComponent<AttachmentSlots>();
        go->AddComponent<Inventory>();
        go->transform()->set_position(at);
        GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Girl, go);
        return go;
    }
};

}  // namespace

TEST_F(FollowerTest, TheWallCheckStopsTheBoundMoverWhereItsProbeTouchesTheWall) {
    const Ref<GameObject> girl = Girl(Vector3(0, 1, 0));
    girl->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // facing +x
    MakeBox("Wall", Vector3(1.0f, 1, 0), Vector3(1, 4, 4), 10);
    const Ref<CharacterBoundMover> mover = GameObject::Create("Kite")->AddComponent<CharacterBoundMover>();
    mover->characterKind = CharacterId::Girl;
    mover->forwardOffset = 2.0f;
    mover->wallCheck = true;
    mover->followRate = 1000.0f;
    Step(2);
    EXPECT_NEAR(mover->transform()->position().x, 0.4f, 0.02f) << "the probe of radius 0.1 touches the face at 0.5";
    mover->wallCheck = false;
    Step();
    EXPECT_NEAR(mover->transform()->position().x, 2.0f, 1e-3f) << "without the check: 2 ahead";
    // Kind 4 follows nobody unless given a transform.
    const Ref<CharacterBoundMover> idle = GameObject::Create("Idle")->AddComponent<CharacterBoundMover>();
    idle->characterKind = CharacterBoundMover::kNoCharacter;
    idle->followRate = 1000.0f;
    Step();
    EXPECT_EQ(idle->transform()->position(), Vector3::zero);
}

TEST_F(FollowerTest, TheWatcherTurnsOnlyTowardACharacterWithinItsDownwardCone) {
    const Ref<GameObject> girl = Girl(Vector3(0, -10, 0));
    const Ref<CharacterWatcher> watcher = GameObject::Create("Watcher")->AddComponent<CharacterWatcher>();
    watcher->characterKind = CharacterId::Girl;
    watcher->follow = false;
    watcher->look = true;
    Step();
    const Vector3 own = watcher->transform()->position();
    const auto at = [&](float degreesOffDown) {
        const float r = degreesOffDown * Mathf::Deg2Rad;
        return own + Vector3(std::sin(r), -std::cos(r), 0) * 10.0f;
    };
    EXPECT_EQ(watcher->TurnFactor(at(26.0f)), 0.0f) << "over 25 degrees off straight down";
    EXPECT_EQ(watcher->TurnFactor(at(-30.0f)), 0.0f);
    EXPECT_NEAR(watcher->TurnFactor(at(24.99f)), 50.0f * 0.05f * kDt, 0.01f * 50.0f * 0.05f * kDt) << "at the cone's edge";
    EXPECT_GT(watcher->TurnFactor(at(0.0f)), watcher->TurnFactor(at(20.0f))) << "faster toward straight down";
    girl->transform()->set_position(at(30.0f));
    const Quaternion before = watcher->transform()->rotation();
    Step(10);
    EXPECT_EQ(watcher->transform()->rotation(), before) << "no turn outside the cone";
    girl->transform()->set_position(at(10.0f));
    Step(10);
    EXPECT_FALSE(watcher->transform()->rotation() == before) << "turns within it";
}

TEST_F(FollowerTest, InTimeModeTheTrailFollowerHeadsHalfwayBetweenTheSamplesPointThreeAndPointTwoOld) {
    const Ref<GameObject> walker = GameObject::Create("Walker");
    const Ref<GameObject> go = GameObject::Create("Follower");
    go->SetActive(false);
    const Ref<TrailFollower> f = go->AddComponent<TrailFollower>();
    f->explicitTarget = walker->transform();
    f->mode = SpiritTrailFollower::kTimeMode;
    go->SetActive(true);
    // The walker moves 2 units a second: the trail point 0.25 s old, between the samples 0.3 and
    // 0.2 s old (halfway when they are exactly that old), lies 0.5 behind its newest place.
    int checked = 0;
    for (int frame = 0; frame < 90; ++frame) {
        const float placedAt = Time::time();
        walker->transform()->set_position(Vector3(placedAt * 2.0f, 0, 0));
        Step();
        if (f->get_Trail().size() < 5) continue;
        // A sample is stamped with the step's time, one frame after the walker was placed.
        EXPECT_NEAR(f->lastGoal.x, 2.0f * (placedAt - 0.25f), 0.02f) << "frame " << frame;
        ++checked;
    }
    EXPECT_GT(checked, 30);
    EXPECT_EQ(f->Capacity(), 20);
    EXPECT_LT(go->transform()->position().x, walker->transform()->position().x) << "it follows behind";
}
