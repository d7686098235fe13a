// The fox's companion AI: its prey among the spawned creatures, its catch-up parameter, the
// state it takes in front of the girl, its look while carried, the jump press its input gives
// and its hunt without a registry.
#include "game/ai/companion/FoxCompanionAI.h"

#include <gtest/gtest.h>

#include <memory>

#include "../../characters/animation/controller/CharacterTestSupport.h"
#include "game/ai/AISpawner.h"
#include "game/level/LookAtController.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/paths/PathConstraint.h"
#include "support/EngineFixture.h"

using namespace chartest;

namespace {

class FoxCompanionAITest : public ControllerTest {
protected:
    // The fox at 0 facing +x, with its AI and its look-at driver.
    void SetUp() override {
        ControllerTest::SetUp();
        fox = MakeCharacter(Vector3(0, kRadius * 0.1f, 0), true,
                            [&](TestCharacter& t) {
                                t.gameObject()->AddComponent<PathConstraint>();
                                ai = t.gameObject()->AddComponent<FoxCompanionAI>();
                            },
                            "Fox");
        leader = GameObject::Create("Leader");
        ai->SetOtherCharacter(leader);
        Step();
    }
    void PlaceLeader(float x) { leader->transform()->set_position(Vector3(x, fox.Position().y, 0)); }
    // A spawner that released plain creatures at those x.
    std::vector<Ref<GameObject>> Release(std::initializer_list<float> xs) {
        const Ref<GameObject> prefab = GameObject::Create("Creature");
        prefab->transform()->set_position(Vector3(0, -50, 0));
        const Ref<AISpawner> spawner = GameObject::Create("Spawner")->AddComponent<AISpawner>();
        WeightedSpawnEntry entry;
        entry.prefab = prefab;
        spawner->entries.push_back(entry);
        Step();
        std::vector<Ref<GameObject>> made;
        for (float x : xs) {
            spawner->SpawnEntry(0);
            made.push_back(spawner->get_Spawned().back());
            made.back()->transform()->set_position(Vector3(x, 0, 0));
        }
        return made;
    }

    Character fox;
    Ref<FoxCompanionAI> ai;
    Ref<GameObject> leader;
};

}  // namespace

TEST_F(FoxCompanionAITest, ThePreyIsTheNearestCreatureWithinRangeAndALivePreyStays) {
    const std::vector<Ref<GameObject>> far = Release({5.01f, -6.0f});
    EXPECT_FALSE(ai->FindPrey()) << "5.01 away is out of range";
    const std::vector<Ref<GameObject>> near = Release({-5.0f, 3.0f});
    EXPECT_TRUE(ai->FindPrey());
    EXPECT_TRUE(ai->get_Prey().SameHandle(near[1])) << "the horizontally nearest";
    // A nearer one does not take over from a live prey; once it is gone the nearest is taken.
    const std::vector<Ref<GameObject>> nearer = Release({1.0f});
    EXPECT_TRUE(ai->FindPrey());
    EXPECT_TRUE(ai->get_Prey().SameHandle(near[1]));
    Object::Destroy(near[1]);
    Step();
    EXPECT_TRUE(ai->FindPrey());
    EXPECT_TRUE(ai->get_Prey().SameHandle(nearer[0]));
    // 5.0 exactly is in range.
    Object::Destroy(nearer[0]);
    Step();
    EXPECT_TRUE(ai->FindPrey());
    EXPECT_TRUE(ai->get_Prey().SameHandle(near[0]));
}

TEST_F(FoxCompanionAITest, TheCatchUpRisesOnlyWithTheLeaderBehindBeyondItsStart) {
    struct Case {
        float leaderX, expected;
    };
    for (const Case& k : {Case{-1.0f, 0.25f / 0.75f}, Case{-0.5f, 0.0f}, Case{-2.25f, 2.0f}, Case{1.0f, 0.0f}, Case{6.0f, 0.0f}}) {
        PlaceLeader(k.leaderX);
        EXPECT_NEAR(ai->ComputeCatchUp(ai->catchUpStart, ai->catchUpFull), k.expected, 1e-4f) << k.leaderX;
    }
}

TEST_F(FoxCompanionAITest, InFrontOfTheGirlTheStateEndsAtOnceWithinItsOffset) {
    ai->AcquireLeader();
    struct Case {
        float leaderX;
        int stateAfter;
    };
    for (const Case& k : {Case{0.4f, CompanionAI::kFreeState}, Case{3.0f, FoxCompanionAI::kAheadOfLeaderState}}) {
        PlaceLeader(k.leaderX);
        ai->ResumeDefaultState();
        ai->ChangeState(FoxCompanionAI::kAheadOfLeaderState);
        ASSERT_TRUE(ai->IsInState(FoxCompanionAI::kAheadOfLeaderState));
        Step();
        EXPECT_EQ(ai->CurrentStateId(), k.stateAfter) << k.leaderX;
    }
    // A call from another character than the leader changes nothing.
    Character stranger = Standing(8.0f, true);
    ai->ResumeDefaultState();
    ai->OnLeaderCalled(stranger.controller.get(), nullptr);
    EXPECT_TRUE(ai->IsInState(CompanionAI::kFreeState));
}

TEST_F(FoxCompanionAITest, PutDownTheFoxLooksWhereItLookedBeforeBeingCarried) {
    const Ref<PathConstraint> look = fox.go->GetComponent<PathConstraint>();
    const Ref<BezierPathLink> own = GameObject::Create("Own look")->AddComponent<BezierPathLink>();
    for (const Ref<BezierPathLink>& before : {own, Ref<BezierPathLink>()}) {
        look->set_PathLink(before);
        ai->SetCarried(true);
        EXPECT_TRUE(ai->get_IsCarried());
        EXPECT_FALSE(look->get_PathLink().SameHandle(own)) << "carried, it looks where the girl looks";
        ai->SetCarried(false);
        EXPECT_TRUE(look->get_PathLink().SameHandle(before));
        EXPECT_EQ(look->get_PathLink().IsSet(), before.IsSet());
    }
}

TEST_F(FoxCompanionAITest, TheJumpPressTheControllerQueuedIsPressedOnceAndOnlyWhileTheAIDrives) {
    const std::unique_ptr<IPlayableCharacter> input = ai->MakeInputSource();
    ASSERT_TRUE(ai->get_IsActive());
    // The ledge code's press for a climb it sends the fox up: pressed, then spent.
    fox.controller->get_queuedJump() = true;
    EXPECT_TRUE(input->WasJumpPressed());
    EXPECT_FALSE(fox.controller->get_queuedJump());
    EXPECT_FALSE(input->WasJumpPressed());
    // Switched off, the AI presses nothing and leaves the press for whoever drives next.
    ai->set_IsActive(false);
    fox.controller->get_queuedJump() = true;
    EXPECT_FALSE(input->WasJumpPressed());
    EXPECT_TRUE(fox.controller->get_queuedJump());
}

namespace {
class FoxCompanionAIWithoutRootTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(FoxCompanionAIWithoutRootTest, WithoutARegistryTheHuntFallsBackToFollowing) {
    const Ref<FoxCompanionAI> ai = GameObject::Create("Fox")->AddComponent<FoxCompanionAI>();
    Step();
    EXPECT_TRUE(ai->get_IsActive()) << "the fox's AI is active from its awake";
    ai->ChangeState(FoxCompanionAI::kHuntState);
    ASSERT_TRUE(ai->IsInState(FoxCompanionAI::kHuntState));
    Step();
    EXPECT_TRUE(ai->IsInState(CompanionAI::kFreeState));
}
