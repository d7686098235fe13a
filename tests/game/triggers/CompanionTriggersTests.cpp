// The volumes that steer the companions and AIs: tolerances and follow only for an AI-driven
// character, the force-follow flag left clear, the fox sent to the girl unless carried, the
// waypoint network at any facing, the rope hand-over by the vertical input and the scripted move
// while a watched state holds.
#include "game/triggers/CompanionTriggers.h"

#include <gtest/gtest.h>

#include "CompanionVolumeFixture.h"
#include "game/ai/companion/CompanionHelpStates.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/motor/RopeBodyLink.h"
#include "game/level/ropes/RopeBuilder.h"
#include "game/triggers/CompanionHelpTrigger.h"

namespace {

using namespace companionvolumetest;

// A companion whose scripted move is state 9.
class ScriptedCompanion : public CompanionAI {
    ENGINE_COMPONENT(ScriptedCompanion, CompanionAI)
public:
    static constexpr int kScripted = 9;
    // The base states are built first and the scripted one is added under its own id, so the
    // companion can go back from state 9 to an ordinary state such as the side offset.
    void BuildStates() override {
        CompanionAI::BuildStates();
        AddState(kScripted, std::make_unique<CompanionScriptedMoveState>(kScripted, gameObject()));
    }
    // The trigger test reaches the scripted state through this override; together with the query
    // below it ties the scripted move to state 9.
    void EnterScriptedMove() override { ChangeState(kScripted); }
    bool IsInScriptedMove() const override { return IsInState(kScripted); }
};

// A component that also reports a watched state, so the scripted volume can observe it. The test
// writes the state directly.
class WatchedLever : public MonoBehaviour, public IWatchedState {
    ENGINE_COMPONENT(WatchedLever, MonoBehaviour)
public:
    int GetWatchedState() const override { return state; }
    int state = 0;
};

class CompanionTriggersTest : public CompanionVolumeTest {};

TEST_F(CompanionTriggersTest, OnlyAnAIDrivenCompanionTakesTheTolerancesAndTheFollow) {
    for (const bool byAI : {false, true}) {
        SCOPED_TRACE(byAI ? "AI-driven" : "player-driven");
        // The same character is used in both rounds; only who drives it changes, and with it
        // whether the volumes may act.
        DriveByAI(girl, byAI);
        // Written anew in each round, so the player-driven round has known values to keep and the
        // AI round visible ones to lose.
        girlAI->followDistanceMoving = 0.5f;
        girlAI->followDistanceIdle = 1.0f;
        const Ref<CompanionToleranceTrigger> tolerance = MakeVolume<CompanionToleranceTrigger>("Tolerance");
        tolerance->facingMode = 2;
        // toleranceA ends up as the follow distance while moving and toleranceB as the one while
        // idle; unequal values would expose a swap.
        tolerance->toleranceA = 2.5f;
        tolerance->toleranceB = 0.25f;
        tolerance->OnTriggerEnter(ColliderOf(girl.go));
        EXPECT_EQ(girlAI->followDistanceMoving, byAI ? 2.5f : 0.5f);
        EXPECT_EQ(girlAI->followDistanceIdle, byAI ? 0.25f : 1.0f);

        // -1 is the starting value that must survive when the player drives; 0.6 replaces it only
        // for the AI.
        girl.controller->set_SpeedOverride(-1.0f);
        const Ref<CompanionFollowTrigger> follow = MakeVolume<CompanionFollowTrigger>("Follow");
        follow->facingMode = 2;
        follow->forceFollow = true;
        follow->speedOverride = 0.6f;
        follow->OnTriggerEnter(ColliderOf(girl.go));
        EXPECT_EQ(girl.controller->get_SpeedOverride(), byAI ? 0.6f : -1.0f);
        EXPECT_EQ(girlAI->IsResponseDelayRunning(), byAI);
        // The volume asks for a forced follow, but the flag must not remain set on the companion
        // once the handler returns, or it would go on following by force after the volume.
        EXPECT_FALSE(girlAI->get_ForceFollow()) << "forced for the test only";
    }
}

TEST_F(CompanionTriggersTest, TheFollowVolumeLeavesACompanionThatNeedNotFollowAlone) {
    DriveByAI(girl, true);
    girl.controller->set_SpeedOverride(-1.0f);
    const Ref<CompanionFollowTrigger> follow = MakeVolume<CompanionFollowTrigger>("Follow");
    follow->facingMode = 2;
    // Nothing forces the follow yet, so the Stay leaves the speed override alone even though an AI
    // drives the character.
    follow->OnTriggerStay(ColliderOf(girl.go));
    EXPECT_EQ(girl.controller->get_SpeedOverride(), -1.0f);
    // Now the follow is forced, and the state flag alone has to hold the volume back.
    girl.controller->set_StateFlagA(true);
    follow->forceFollow = true;
    follow->OnTriggerStay(ColliderOf(girl.go));
    EXPECT_EQ(girl.controller->get_SpeedOverride(), -1.0f) << "not while its state flag A is set";
}

TEST_F(CompanionTriggersTest, TheReleaseVolumeSendsTheFoxToTheGirlUnlessItIsCarried) {
    // Placed away from the origin so that a destination at x = 6 can only have come from her
    // position.
    girl.go->transform()->set_position(Vector3(6, 0, 0));
    // The volume reacts to a plain box: neither the fox nor the girl has to touch it to send the
    // fox off.
    const Ref<GameObject> crate = GameObject::Create("Crate");
    crate->AddComponent<BoxCollider>();
    const Ref<FoxInteractionReleaseTrigger> volume = MakeVolume<FoxInteractionReleaseTrigger>("Release");
    foxAI->SetCarried(true);
    volume->OnTriggerEnter(ColliderOf(crate));
    EXPECT_FALSE(foxAI->get_HasDestination()) << "a carried fox is not moved";
    // Pairs with the entry above, so that the second entry comes from an object that was outside.
    volume->OnTriggerExit(ColliderOf(crate));
    foxAI->SetCarried(false);
    volume->OnTriggerEnter(ColliderOf(crate));
    EXPECT_TRUE(foxAI->get_HasDestination());
    EXPECT_EQ(foxAI->get_Destination().x, 6.0f);
    volume->OnTriggerExit(ColliderOf(crate));
}

TEST_F(CompanionTriggersTest, TheWaypointVolumeHandsItsNetworkAtAnyFacing) {
    const Ref<NavNodeGraph> graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    const Ref<AIWaypointTrigger> volume = MakeVolume<AIWaypointTrigger>("Network");
    // Mode 0 refuses a character facing left in the plain facing filter, and the fox is turned
    // left below; the network must be handed over all the same.
    volume->facingMode = 0;
    volume->waypointNetwork = graph;
    fox.controller->set_FacingLeft(1);
    // Gives the fox a destination to lose, without which the last check would hold even if nothing
    // were reset.
    foxAI->MoveTo(true, Vector3(20, 0, 0));
    volume->OnTriggerEnter(ColliderOf(fox.go));
    EXPECT_TRUE(foxAI->get_WaypointNetwork().SameHandle(graph));
    EXPECT_FALSE(foxAI->get_HasDestination()) << "its targets reset";
}

TEST_F(CompanionTriggersTest, TheRopeHandOverNeedsHalfAnInputTheConfiguredWay) {
    const Ref<CharacterRopeBodyLink> climber = girl.go->AddComponent<CharacterRopeBodyLink>();
    const Ref<RopeBuilder> from = GameObject::Create("Rope A")->AddComponent<RopeBuilder>();
    const Ref<RopeBuilder> to = GameObject::Create("Rope B")->AddComponent<RopeBuilder>();
    const Ref<RopeInputTrigger> volume = MakeVolume<RopeInputTrigger>("Hand-over");
    volume->fromRope = from;
    volume->toRope = to;
    // Half an input is enough, bounds included: 0.5 passes upward and -0.5 downward, while 0.49
    // and -0.49 fall short. The sign has to fit the direction, so even 0.8 does nothing in a
    // volume set to downward.
    const struct {
        float v;
        bool upward;
        bool handedOver;
    } cases[] = {{0.5f, true, true}, {0.49f, true, false}, {-0.5f, true, false}, {-0.5f, false, true},
                 {-0.49f, false, false}, {0.8f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.v << (c.upward ? " upward" : " downward"));
        // A row that handed over leaves the climber on the second rope. It is taken off there
        // first, so each row begins on the first rope.
        to->ReleaseClimber(climber);
        ASSERT_TRUE(from->AttachClimber(climber));
        volume->upward = c.upward;
        // The girl is player-driven here, and the row's value is her vertical input.
        DriveByAI(girl, false, c.v);
        volume->OnTriggerStay(ColliderOf(girl.go));
        EXPECT_TRUE(climber->get_AttachedRope().SameHandle(c.handedOver ? to : from));
        from->ReleaseClimber(climber);
    }
    // A climber already on the second rope stays there.
    ASSERT_TRUE(to->AttachClimber(climber));
    // Full input the right way still changes nothing, because the hand-over moves a climber from
    // the first rope to the second only.
    volume->upward = true;
    DriveByAI(girl, false, 1.0f);
    volume->OnTriggerStay(ColliderOf(girl.go));
    EXPECT_TRUE(climber->get_AttachedRope().SameHandle(to));
}

TEST_F(CompanionTriggersTest, TheScriptedMoveHoldsWhileTheWatchedStateMatches) {
    const Ref<GameObject> go = GameObject::Create("Companion");
    go->AddComponent<CapsuleCollider>();
    go->AddComponent<vitalstest::StillController>();
    const Ref<ScriptedCompanion> ai = go->AddComponent<ScriptedCompanion>();
    ai->set_IsActive(true);
    const Ref<WatchedLever> lever = GameObject::Create("Lever")->AddComponent<WatchedLever>();
    const Ref<CompanionScriptedStateTrigger> volume = MakeVolume<CompanionScriptedStateTrigger>("Scripted");
    volume->ResetDefaults();
    // The defaults must have supplied the target, since the later comparison with the companion's
    // scripted target would mean little if both were empty.
    ASSERT_TRUE(volume->scriptTarget);
    volume->watchedObject = lever;
    volume->requiredState = 2;
    // The state to which the volume has to send the companion back, both times.
    ai->ChangeState(CompanionAI::kSideOffsetState);

    volume->OnTriggerStay(ColliderOf(go));
    EXPECT_FALSE(ai->IsInScriptedMove()) << "the lever is not in the state";
    lever->state = 2;
    // Repeated on purpose: if each Stay entered the move afresh, the scripted state itself could
    // be remembered as the state before, and the return below would fail.
    for (int step = 0; step < 3; ++step) volume->OnTriggerStay(ColliderOf(go));
    EXPECT_TRUE(ai->IsInScriptedMove());
    EXPECT_TRUE(ai->get_ScriptedTarget().SameHandle(volume->scriptTarget));
    // The match is exact: 3 ends the move that 2 started, so the required state is no lower bound.
    lever->state = 3;
    volume->OnTriggerStay(ColliderOf(go));
    EXPECT_EQ(ai->CurrentStateId(), CompanionAI::kSideOffsetState) << "back to the state before";
    // An inactive companion is sent back too.
    lever->state = 2;
    // The same volume can take the companion again after sending it back, here from a single Stay.
    volume->OnTriggerStay(ColliderOf(go));
    ASSERT_TRUE(ai->IsInScriptedMove());
    // The lever still matches, so the companion's inactivity is the only reason for this return.
    ai->set_IsActive(false);
    volume->OnTriggerStay(ColliderOf(go));
    EXPECT_EQ(ai->CurrentStateId(), CompanionAI::kSideOffsetState);
}

}  // namespace
