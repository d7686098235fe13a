/*
 * Runs cause-and-effect graphs on a placed girl and fox and checks what their AI-related effect
 * nodes do to AI components, animation controllers, navigation links and object parents. A typical
 * test places the characters first, loads a graph with one effect node from JSON text, steps
 * frames if the effect needs time, then compares the node's Completed flag with the state of its
 * target. Completed matters as much as the change itself, because a node fed by this one runs once
 * it is set. Families of similar cases are tables of rows fed to one parameterized body, and the
 * row names become the test names. Timings count frames at 60 to the second, so Step(30) is half a
 * second.
 */
#include "game/ces/effects/CES2AIEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/level/props/WeightedRandomSpawner.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// Shared fixture for the tests below. The companion event counters belong to the fixture object,
// and gtest builds a new one for each test, so a count starts at zero.
class AIEffectTest : public CharacterSceneTest {
protected:
    template <class T>
    T* Effect(CES2Effect* e) {
        return Comp<T>(e);
    }
    // Tells who drives a character: the player's number counted from 1, or 0 when its input source
    // is not a player's. The cast gives null for another kind of source, and the + 1 keeps player
    // index 0 distinct from that case.
    static int PlayerOf(const Ref<GameObject>& character) {
        const auto* p = dynamic_cast<const PlayerInputProvider*>(character->GetComponent<CharacterAnimBase>()->get_InputProvider());
        return p ? p->PlayerIndex() + 1 : 0;
    }
    // Counts bus event 80 and remembers its sender.
    void ListenForCompanionEvents() {
        // Events sent before this call are not counted, so where a test calls it decides which
        // announcements it sees.
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs*) {
                                             ++companionEvents;
                                             companionEventSender = sender;
                                         }),
                                         GameEventId::CompanionControlChanged);
    }
    int companionEvents = 0;
    Ref<GameObject> companionEventSender;
};

// Object text to append to a scene's object list, hence the leading comma. Id 20 is what the
// "marker" references in the tests resolve to, and x = 5 is the destination they expect.
const char* const kMarker = R"(, {"id": 20, "name": "Marker", "transform": {"position": [5, 0, 0]}})";

// ---- 1: the go-to order and its answer ----

TEST_F(AIEffectTest, AIEventResendsTheOrderEachIntervalAndHearsOnlyItsAIWhileRunning) {
    // The characters come before the graph, so that the node finds its AI when the load runs it.
    PlaceCharacters();
    const Ref<BaseAI> fox = OfFox<BaseAI>();
    CES2Effect* e = LoadEffect(1, R"("marker": {"ref": 20}, "repeat": true, "interval": 1.0)", kFoxNode, "", kMarker);
    ASSERT_TRUE(fox->get_HasDestination());
    EXPECT_FLOAT_EQ(fox->get_Destination().x, 5.0f);
    EXPECT_FALSE(e->Completed) << "the answer completes it, not the order";

    // The order holds a position, not the marker: moving the marker leaves the destination at 5
    // until the next order is sent.
    GameObject::Find("Marker")->transform()->set_position(Vector3(8, 0, 0));
    Step(30);
    EXPECT_FLOAT_EQ(fox->get_Destination().x, 5.0f) << "half a second: the first order stands";
    // 30 + 32 = 62 frames, just past the interval of 1.0 second, so exactly one more order is due.
    Step(32);
    EXPECT_FLOAT_EQ(fox->get_Destination().x, 8.0f) << "after a second: sent again to where the marker is now";

    // The handler is tied to the node's own AI, here the fox's, so a signal from the girl's must
    // leave the node open.
    OfGirl<BaseAI>()->Signal(1);
    Step();
    EXPECT_FALSE(e->Completed) << "another AI's signal";
    // The handler must ignore signals while the system is paused. The same AI signals before and
    // after the pause ends, so the running state is what makes the difference.
    system->SetRunning(false);
    fox->Signal(1);
    EXPECT_FALSE(e->Completed) << "a paused system";
    system->SetRunning(true);
    Step();
    // There is no step between the signal and the check: the node completes inside the signal
    // call. The values 1, 3, 2 and 0 used in these tests show that the number sent does not
    // matter.
    fox->Signal(3);
    EXPECT_TRUE(e->Completed) << "any signal of its AI";
}

TEST_F(AIEffectTest, AIEventStoppedBeforeTheAnswerStopsTheAIAndCompletes) {
    PlaceCharacters();
    const Ref<BaseAI> fox = OfFox<BaseAI>();
    CES2Effect* e = LoadEffect(1, R"("marker": {"ref": 20})", kFoxNode, "", kMarker);
    ASSERT_TRUE(fox->get_HasDestination());
    // Aborting an unanswered order has to do both things: take the destination from the AI, so
    // that it does not go on walking, and complete the node.
    e->Component->Abort();
    EXPECT_FALSE(fox->get_HasDestination());
    EXPECT_TRUE(e->Completed);
}

// The order and the listening are independent: with no marker there is no destination, yet the
// node still waits for a signal and completes on it.
TEST_F(AIEffectTest, AIEventWithoutAMarkerSendsNothingButStillHearsItsAI) {
    PlaceCharacters();
    CES2Effect* e = LoadEffect(1, "", kFoxNode);
    EXPECT_FALSE(OfFox<BaseAI>()->get_HasDestination());
    EXPECT_FALSE(e->Completed);
    OfFox<BaseAI>()->Signal(0);
    EXPECT_TRUE(e->Completed);
}

// Resumes (an Init without a teardown) and restores leave one handler on the AI, and none
// after a teardown: one signal completes the node once.
TEST_F(AIEffectTest, AIEventKeepsOneRegistrationThroughResumesAndRestores) {
    PlaceCharacters();
    const Ref<BaseAI> fox = OfFox<BaseAI>();
    // The baseline is taken before the load and the checks are relative to it, so handlers others
    // have on the AI do not disturb them.
    const size_t before = fox->AIEvent.Count();
    CES2Effect* e = LoadEffect(1, R"("marker": {"ref": 20})", kFoxNode, "", kMarker);
    EXPECT_EQ(fox->AIEvent.Count(), before + 1);
    // Each resume runs Init again with no teardown between. An Init that added a handler without
    // regard to the one already there would give before + 3 after two resumes.
    PauseAndResume();
    PauseAndResume();
    EXPECT_EQ(fox->AIEvent.Count(), before + 1) << "after two resumes";
    system->Teardown();
    EXPECT_EQ(fox->AIEvent.Count(), before) << "the teardown removed it";
    // Teardown has to leave the effect able to register again: a new beginning brings the count
    // back to before + 1, and the signal still gets through.
    system->Begin();
    Step();
    EXPECT_EQ(fox->AIEvent.Count(), before + 1) << "begun again";
    fox->Signal(2);
    EXPECT_TRUE(e->Completed);
}

// ---- 25: the speed scale ----

TEST_F(AIEffectTest, SpeedScaleWithoutDurationIsSetAtOnce) {
    PlaceCharacters();
    // The node gives no scale, so the expected 0.75 is the effect's default. A duration of 0 skips
    // the curve and completes during the load.
    CES2Effect* e = LoadEffect(25, R"("duration": 0)", kFoxNode);
    EXPECT_FLOAT_EQ(OfFox<BaseAI>()->get_SpeedScale(), 0.75f);
    EXPECT_TRUE(e->Completed);
}

TEST_F(AIEffectTest, SpeedScaleRisesAlongItsCurveAndCompletesAtTheEnd) {
    PlaceCharacters();
    const Ref<BaseAI> fox = OfFox<BaseAI>();
    // The curve is a straight line from 0 to 1 over normalized time, and its value multiplies the
    // scale: halfway, 0.5 * 0.75 = 0.375.
    CES2Effect* e = LoadEffect(25, R"("duration": 2.0, "scale": 0.75, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]])", kFoxNode);
    auto* c = Effect<CES2AISpeedScaleEffect>(e);
    EXPECT_TRUE(c->IsRunning());
    Step(58);  // one second after the start
    EXPECT_NEAR(fox->get_SpeedScale(), 0.375f, 0.02f);
    EXPECT_NEAR(c->GetProgress(), 0.5f, 0.02f);
    EXPECT_FALSE(e->Completed);
    // 58 + 56 = 114 steps, about 1.9 seconds, so the effect must still be running. The six steps
    // after that carry it past the two seconds.
    Step(56);
    EXPECT_FALSE(e->Completed) << "just short of two seconds";
    Step(6);
    EXPECT_TRUE(e->Completed);
    EXPECT_FLOAT_EQ(fox->get_SpeedScale(), 0.75f) << "the curve's end, kept";
    EXPECT_FALSE(c->IsRunning());
}

TEST_F(AIEffectTest, SpeedScaleStoppedHalfWayKeepsHalfTheScale) {
    PlaceCharacters();
    CES2Effect* e = LoadEffect(25, R"("duration": 2.0, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]])", kFoxNode);
    Step(58);
    e->Component->Abort();
    EXPECT_TRUE(e->Completed);
    // These steps show that nothing is written after the abort. A curve still running would be at
    // about 0.75 * 0.75 = 0.56 by now, well outside the tolerance.
    Step(30);
    EXPECT_NEAR(OfFox<BaseAI>()->get_SpeedScale(), 0.375f, 0.02f);
}

// ---- 22: the speed override ----

TEST_F(AIEffectTest, SpeedOverrideHoldsForItsDurationThenClears) {
    PlaceCharacters();
    const Ref<CharacterAnimBase> girl = OfGirl<CharacterAnimBase>();
    CES2Effect* e = LoadEffect(22, R"("speed": 3.0, "duration": 1.0)", kGirlNode);
    Step();
    // Starts at 1 for the step already made. The limit of 120 in the loop ends the test when the
    // effect never completes, and the check after it then fails.
    int frames = 1;
    while (!e->Completed && frames < 120) {
        EXPECT_FLOAT_EQ(girl->get_SpeedOverride(), 3.0f) << "frame " << frames;
        // Written after the check and before the step, so the next pass sees 3.0 only if the
        // effect writes its value again on every update.
        girl->set_SpeedOverride(0.5f);  // another writer meanwhile loses at the next update
        Step();
        ++frames;
    }
    EXPECT_TRUE(e->Completed);
    EXPECT_NEAR(frames, 60, 2);
    // -1 stands for no override. It also replaces the 0.5 written just before the last step, so
    // the effect clears the value whoever wrote it last.
    EXPECT_FLOAT_EQ(girl->get_SpeedOverride(), -1.0f);
}

// ---- 8: one link of a navigation node ----

struct NavRow {
    // Used as the test's name, so it must be unique in the table and made of letters, digits or
    // underscores.
    const char* name;
    // Position in node 1's list of links, not the index of a node: 0 is the link to node 2 and 1
    // the link to node 3.
    int linkIndex;
    bool bothWays;
    // Whether the node is expected to complete.
    bool fires;
    // The links after the effect: node 1 to 2, node 1 to 3, node 2 back to 1.
    bool oneToTwo, oneToThree, twoToOne;
};

class NavNodeEffectTest : public AIEffectTest, public ::testing::WithParamInterface<NavRow> {};

TEST_P(NavNodeEffectTest, SwitchesTheLinkAndTheLinkBackWhenThereIsOne) {
    const NavRow& row = GetParam();
    // Node 1 links to 2 and 3, node 2 links back to 1, and node 3 has no links. This gives one
    // link with a way back and one without. The nodes are children of the graph object, which also
    // lists them.
    const std::string objects = R"(, {"id": 40, "name": "Graph", "components": [{"type": "NavNodeGraph", "fields": {"Nodes": [{"ref": 51}, {"ref": 52}, {"ref": 53}]}}]},
        {"id": 41, "name": "N1", "parent": 40, "components": [{"type": "NavNode", "id": 51, "fields": {"Index": 1, "Links": [{"targetIndex": 2}, {"targetIndex": 3}]}}]},
        {"id": 42, "name": "N2", "parent": 40, "components": [{"type": "NavNode", "id": 52, "fields": {"Index": 2, "Links": [{"targetIndex": 1}]}}]},
        {"id": 43, "name": "N3", "parent": 40, "components": [{"type": "NavNode", "id": 53, "fields": {"Index": 3, "Links": []}}]})";
    // The effect switches links off, and untouched links stay on, so a false in the row marks
    // exactly the links it reached.
    CES2Effect* e = LoadEffect(8,
                               R"("navNode": {"ref": 51}, "enabled": false, "linkIndex": )" + std::to_string(row.linkIndex) +
                                   R"(, "bothWays": )" + (row.bothWays ? "true" : "false"),
                               "", "", objects);
    const Ref<NavNode> one = GameObject::Find("N1")->GetComponent<NavNode>();
    const Ref<NavNode> two = GameObject::Find("N2")->GetComponent<NavNode>();
    EXPECT_EQ(e->Completed, row.fires);
    EXPECT_EQ(one->get_Links()[0].enabled, row.oneToTwo);
    EXPECT_EQ(one->get_Links()[1].enabled, row.oneToThree);
    EXPECT_EQ(two->get_Links()[0].enabled, row.twoToOne);
}

// An index of 2 equals the number of links and -1 lies below the range: both change nothing and
// leave the node open. In BothWaysWithoutALinkBack, index 1 leads to node 3, which has no link to
// switch, so the forward link alone goes off and the node still completes.
const NavRow kNavRows[] = {
    {"IndexEqualToTheCount", 2, true, false, true, true, true},
    {"ForwardOnly", 0, false, true, false, true, true},
    {"BothWays", 0, true, true, false, true, false},
    {"BothWaysWithoutALinkBack", 1, true, true, true, false, true},
    {"NegativeIndex", -1, false, false, true, true, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, NavNodeEffectTest, ::testing::ValuesIn(kNavRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The node has a valid link but no graph above it. The effect then leaves the link alone and does
// not complete, even though the link itself belongs to the node.
TEST_F(AIEffectTest, NavNodeOutsideAGraphDoesNothing) {
    const std::string objects = R"(, {"id": 41, "name": "Loose", "components": [{"type": "NavNode", "id": 51, "fields": {"Index": 1, "Links": [{"targetIndex": 2}]}}]})";
    CES2Effect* e = LoadEffect(8, R"("navNode": {"ref": 51}, "enabled": false)", "", "", objects);
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(GameObject::Find("Loose")->GetComponent<NavNode>()->get_Links()[0].enabled);
}

// ---- 24, 77, 51: the node's character's companion AI ----

TEST_F(AIEffectTest, LockStateWithoutACharacterIndexDoesNothing) {
    PlaceCharacters();
    CES2Effect* e = LoadEffect(24, R"("lock": true, "animationValue": 3)");
    EXPECT_FALSE(e->Completed);
    EXPECT_FALSE(OfFox<BaseAI>()->IsStateLocked());
    EXPECT_FALSE(OfGirl<BaseAI>()->IsStateLocked());
}

TEST_F(AIEffectTest, LockStateParksTheCompanionAndReleasesIt) {
    PlaceCharacters();
    const Ref<CompanionAI> fox = OfFox<CompanionAI>();
    CES2Effect* e = LoadEffect(24, R"("lock": true, "animationValue": 3)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(fox->IsInState(CompanionAI::kAnimatedWaitState));
    EXPECT_TRUE(fox->IsStateLocked());
    EXPECT_EQ(fox->get_AnimatedWaitValue(), 3);
    // A locked AI ignores the request without an error, so the state must be checked to learn
    // whether a change took place.
    fox->ChangeState(5);
    EXPECT_TRUE(fox->IsInState(CompanionAI::kAnimatedWaitState)) << "locked";
    // The first graph has to go before the second is loaded, so that one Logic object and one
    // effect are left to act on the fox.
    UnloadGraph();
    LoadEffect(24, R"("lock": false)", kFoxNode);
    EXPECT_FALSE(fox->IsStateLocked());
    EXPECT_TRUE(fox->IsInState(CompanionAI::kFreeState));
}

// The same two effects take another branch when the character's motor is overridden: unlocking
// leads to kOverriddenMotorState instead of kFreeState, and the tolerance goes to
// freeFollowDistance.
TEST_F(AIEffectTest, WithTheMotorOverriddenTheCompanionResumesToStateThreeAndTakesTheOtherTolerance) {
    PlaceCharacters();
    const Ref<CompanionAI> ai = OfFox<CompanionAI>();
    OfFox<CharacterAnimBase>()->set_IsMotorOverridden(true);
    // Remembered to prove that followDistanceMoving, the field written in the ordinary case, stays
    // as it was.
    const float freeTolerance = ai->followDistanceMoving;
    LoadGraph(R"("effects": [
        {"Id": 1, "Name": "unlock", "EffectType": 24, "CharacterId": 2, "Component": {"fields": {"lock": false}}},
        {"Id": 2, "Name": "tolerance", "EffectType": 51, "CharacterId": 2, "Component": {"fields": {"tolerance": 2.5}}}])");
    EXPECT_TRUE(ai->IsInState(CompanionAI::kOverriddenMotorState));
    EXPECT_FLOAT_EQ(ai->freeFollowDistance, 2.5f);
    EXPECT_FLOAT_EQ(ai->followDistanceMoving, freeTolerance);
}

struct SideRow {
    const char* name;
    int side;
    // Expected x of the companion relative to the leader; its sign also selects which check the
    // test makes.
    float offset;
};
class CompanionSideTest : public AIEffectTest, public ::testing::WithParamInterface<SideRow> {};

TEST_P(CompanionSideTest, TheCompanionWalksBesideTheLeader) {
    PlaceCharacters();
    const Ref<CompanionAI> fox = OfFox<CompanionAI>();
    CES2Effect* e = LoadEffect(77, R"("side": )" + std::to_string(GetParam().side), kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(fox->IsInState(CompanionAI::kSideOffsetState));
    // The fox stands 3 to her right: there it has arrived; for her left it heads 3 to her left.
    Step(2);
    // With the positive offset the fox already stands at its place, so there may be no destination
    // to look at and the arrival flag is checked instead.
    if (GetParam().offset > 0.0f) {
        EXPECT_TRUE(fox->get_OffsetReached());
        return;
    }
    ASSERT_TRUE(fox->get_HasDestination());
    EXPECT_FLOAT_EQ(fox->get_Destination().x, girl->transform()->position().x + GetParam().offset);
}
// Side 0 alone means the positive offset. The row with -4 shows that other values are not rejected
// but count as the negative side.
const SideRow kSideRows[] = {{"SideZeroPositive", 0, 3.0f}, {"SideOneNegative", 1, -3.0f}, {"AnyOtherNegative", -4, -3.0f}};
INSTANTIATE_TEST_SUITE_P(Rows, CompanionSideTest, ::testing::ValuesIn(kSideRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the lock effect, this one completes even when its node names no character, so a graph is
// not held up by it.
TEST_F(AIEffectTest, CompanionFlagCompletesWithoutAnAI) {
    PlaceCharacters();
    EXPECT_TRUE(LoadEffect(77, R"("side": 1)")->Completed);
}

TEST_F(AIEffectTest, CompanionValuesWithoutAValueNodeAreWrittenOnceAndComplete) {
    PlaceCharacters();
    const Ref<CompanionAI> fox = OfFox<CompanionAI>();
    CES2Effect* e = LoadEffect(51, R"("tolerance": 2.5, "toleranceB": 3.5)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_FLOAT_EQ(fox->followDistanceMoving, 2.5f);
    EXPECT_FLOAT_EQ(fox->followDistanceIdle, 3.5f);
}

TEST_F(AIEffectTest, CompanionValuesFedByAValueNodeFollowItUntilStopped) {
    PlaceCharacters();
    const Ref<CompanionAI> fox = OfFox<CompanionAI>();
    // Run by a node before it: a node without inputs runs while its graph begins, before the
    // value inputs are registered.
    LoadGraph(R"("effects": [
        {"Id": 1, "Name": "e", "EffectType": 51, "CharacterId": 2, "InputIds": [2],
         "ValueLinks": [{"ParameterName": "Tolerance", "ValueNodeId": 9, "Operation": 0}],
         "Component": {"fields": {"tolerance": 2.5, "toleranceB": 3.5}}},
        {"Id": 2, "Name": "start", "EffectType": 130}],
        "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": 4.0}])");
    CES2Effect* e = FirstEffect();
    ASSERT_TRUE(e->get_Fired());
    EXPECT_FALSE(e->Completed);
    // The linked value, 4.0, wins over the field's 2.5, while toleranceB has no link and keeps its
    // 3.5. A fed node goes on running, which is why it has fired but is not completed.
    EXPECT_FLOAT_EQ(fox->followDistanceMoving, 4.0f);
    EXPECT_FLOAT_EQ(fox->followDistanceIdle, 3.5f);
    system->GetValues()[0]->Offset = 6.0f;
    Step();
    EXPECT_FLOAT_EQ(fox->followDistanceMoving, 6.0f) << "tracked on every update";
    EXPECT_FALSE(e->Completed);
    // With a value link the effect does not complete by itself; stopping it is what completes the
    // node.
    e->Component->Abort();
    EXPECT_TRUE(e->Completed);
}

// ---- 44: suspending and resuming the companion ----

struct ResumeRow {
    const char* name;
    // Whether the companion's AI was active at the moment it was suspended. The resume goes by
    // this when it decides who controls the character.
    bool activeWhenSuspended;
    int foxPlayer;  // 0: no player's source, its AI drives it
};
class SwitchCharacterTest : public AIEffectTest, public ::testing::WithParamInterface<ResumeRow> {};

TEST_P(SwitchCharacterTest, ResumingHandsControlToTheNodesCharacterAndTellsTheBus) {
    PlaceCharacters();
    const Ref<CompanionAI> ai = OfFox<CompanionAI>();
    // Gives player 1 to the girl, so that a later 1 on the fox can only mean that control was
    // handed over.
    CharacterLookup::AssignPlayers(game::CharacterId::Girl);
    ASSERT_EQ(PlayerOf(girl), 1);
    ai->set_IsActive(GetParam().activeWhenSuspended);
    ai->Suspend(false, true);
    ASSERT_TRUE(ai->IsInState(CompanionAI::kLockedState));
    // Listening starts after the suspension, so the single event expected below comes from the
    // resume.
    ListenForCompanionEvents();
    CES2Effect* e = LoadEffect(44, R"("suspend": false, "handleControl": true, "useSwitchRequest": false)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(ai->IsStateLocked());
    EXPECT_TRUE(ai->IsInState(CompanionAI::kFreeState));
    EXPECT_EQ(PlayerOf(this->fox), GetParam().foxPlayer);
    EXPECT_EQ(companionEvents, 1);
    EXPECT_TRUE(companionEventSender.SameHandle(ai->gameObject()));
}
// A companion that was inactive gets player 1 on resuming. One that was active goes back to its
// AI, so the fox has no player's source and the value is 0.
const ResumeRow kResumeRows[] = {{"ToTheFox", false, 1}, {"KeptWhileItWasActive", true, 0}};
INSTANTIATE_TEST_SUITE_P(Rows, SwitchCharacterTest, ::testing::ValuesIn(kResumeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AIEffectTest, SuspendingLocksTheCompanionAndReleasesItsCharacter) {
    PlaceCharacters();
    const Ref<CompanionAI> fox = OfFox<CompanionAI>();
    ListenForCompanionEvents();
    CES2Effect* e = LoadEffect(44, R"("suspend": true, "markSuspended": true, "handleControl": true)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(fox->get_Suspended());
    EXPECT_TRUE(fox->IsInState(CompanionAI::kLockedState));
    EXPECT_TRUE(fox->IsStateLocked());
    // One event and no more: the effect must not add an announcement to the one the AI makes.
    EXPECT_EQ(companionEvents, 1) << "the AI's own announcement";
}

TEST_F(AIEffectTest, SwitchCharacterWithoutACompanionDoesNotComplete) {
    PlaceCharacters();
    EXPECT_FALSE(LoadEffect(44, R"("suspend": false)")->Completed);
}

// ---- 106, 45, 73 ----

TEST_F(AIEffectTest, SelectCharacterWithOneCharacterCompletesWithoutASwitch) {
    // The girl is placed without the fox, so there is nobody to switch to. The effect still
    // completes, and the active character stays the same.
    PlaceCharacters(true, false);
    const int before = manager->get_ActiveCharacterKind();
    EXPECT_TRUE(LoadEffect(106, "")->Completed);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), before);
}

TEST_F(AIEffectTest, DetachingPutsTheObjectUnderTheObjectRootKeepingItsWorldPose) {
    PlaceCharacters();
    // Detaching moves an object under the manager's ContainerA, which the end of this test
    // compares with.
    manager->RebuildContainers();
    const Ref<GameObject> point = GameObject::Create("AttachPoint");
    point->transform()->SetParent(fox->transform(), false);
    point->transform()->set_localPosition(Vector3(0.2f, 0.6f, 0));
    OfFox<FoxCompanionAI>()->AttachPoint = point->transform();
    // The node names no character, yet the lamp goes to the fox's attach point. The position and
    // angles in the fields are local to that point.
    CES2Effect* e = LoadEffect(45, R"("attachedObject": {"ref": 60}, "localPosition": [0, 1, 0], "localEulerAngles": [0, 0, 30])", "", "",
                               R"(, {"id": 60, "name": "Lamp"})");
    const Ref<Transform> lamp = GameObject::Find("Lamp")->transform();
    ASSERT_TRUE(e->Completed);
    ASSERT_TRUE(lamp->parent().SameHandle(point->transform()));
    EXPECT_NEAR(lamp->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(lamp->localEulerAngles().z, 30.0f, 1e-3f);

    // Taken off again: the same node with `attach` off.
    const Vector3 position = lamp->position();
    const Quaternion rotation = lamp->rotation();
    Effect<CES2AttachToCharacterEffect>(e)->attach = false;
    // Cleared by hand because the attaching already set it; otherwise the check after Execute
    // would pass without the second run doing anything.
    e->Completed = false;
    e->Component->Execute();
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(lamp->parent().SameHandle(manager->get_ContainerA()->transform()));
    // The parent changes but the world pose must not, so the local values have to be worked out
    // anew for the new parent.
    EXPECT_NEAR((lamp->position() - position).magnitude(), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(lamp->rotation(), rotation)), 1.0f, 1e-5f);
}

// The fox is there but its AttachPoint is not set, so the lamp has nowhere to go and the node
// stays open.
TEST_F(AIEffectTest, AttachWithoutAnAttachPointDoesNotComplete) {
    PlaceCharacters();
    EXPECT_FALSE(LoadEffect(45, R"("attachedObject": {"ref": 60})", "", "", R"(, {"id": 60, "name": "Lamp"})")->Completed);
}

// Setting the waypoints completes, so the graph after it runs.
TEST_F(AIEffectTest, SetWaypointsGivesTheGraphClearsTheTargetsAndCompletes) {
    PlaceCharacters();
    const Ref<BaseAI> fox = OfFox<BaseAI>();
    // Gives the AI a destination beforehand, so that finding none afterwards proves the effect
    // cleared it.
    fox->MoveTo(false, Vector3(9, 0, 0));
    LoadGraph(R"("effects": [
        {"Id": 1, "Name": "waypoints", "EffectType": 73, "CharacterId": 2, "Component": {"fields": {"waypointGraph": {"ref": 70}}}},
        {"Id": 2, "Name": "after", "EffectType": 130, "InputIds": [1]}])",
              R"(, {"id": 71, "name": "Graph", "components": [{"type": "NavNodeGraph", "id": 70, "fields": {}}]})");
    EXPECT_TRUE(fox->get_WaypointNetwork().SameHandle(GameObject::Find("Graph")->GetComponent<NavNodeGraph>()));
    EXPECT_FALSE(fox->get_HasDestination());
    EXPECT_TRUE(system->GetEffects()[0]->Completed);
    EXPECT_TRUE(system->GetEffects()[1]->Completed) << "the node after it ran";
}

// ---- The instant classes: their order, and no completion without their target ----

struct InstantRow {
    const char* name;
    int type;
    const char* fields;
    // Extra text for the effect node, such as its character. Empty means a node without a
    // character, which several rows use to take the target away.
    const char* node;
    bool fires;
    // Checks the world after the effect. It gets the fixture, so that it can reach the characters;
    // rows that expect no completion use it to show that nothing changed, or return true when
    // there is nothing to look at.
    std::function<bool(AIEffectTest&)> done;
    const char* objects = "";
    bool withGirl = true;
    bool lockFox = false;
};
class InstantAIEffectTest : public AIEffectTest, public ::testing::WithParamInterface<InstantRow> {};

TEST_P(InstantAIEffectTest, ActsAndCompletesOnlyWithItsTarget) {
    const InstantRow& row = GetParam();
    PlaceCharacters(row.withGirl, true);
    // The fox starts active and on its way to x = 9. Rows that stop the AI then have something to
    // undo, and rows without a target can show that both are still as they were.
    OfFox<BaseAI>()->set_IsActive(true);
    OfFox<BaseAI>()->MoveTo(false, Vector3(9, 0, 0));
    OfFox<BaseAI>()->SetStateLocked(row.lockFox);
    CES2Effect* e = LoadEffect(row.type, row.fields, row.node, "", row.objects);
    EXPECT_EQ(e->Completed, row.fires);
    EXPECT_TRUE(row.done(*this));
}

const char* const kPassObject = R"(, {"id": 30, "name": "Pass"})";
const char* const kHumanoid = R"(, {"id": 31, "name": "Npc", "components": [{"type": "HumanoidNpcAIBase", "id": 32, "fields": {}}]})";
// Looks the object up at each call, because the rows are built before any scene is loaded and
// cannot hold a reference to it.
Ref<HumanoidNpcAIBase> Npc() { return GameObject::Find("Npc")->GetComponent<HumanoidNpcAIBase>(); }

// Completion does not mean that something changed: a state change refused by a lock and a spawner
// entry of -1 both complete. A missing target, in contrast, leaves the node open. The FoxTimedFlag
// row names the girl in its node, but the flag is set on the fox.
const InstantRow kInstantRows[] = {
    {"PassTargetOnTheGirl", 6, R"("passTarget": {"ref": 30})", "", true,
     [](AIEffectTest& t) {
         return t.OfGirl<GirlAnimController>()->get_PassTarget().SameHandle(GameObject::Find("Pass")->transform());
     },
     kPassObject},
    {"PassTargetWithoutTheGirl", 6, R"("passTarget": {"ref": 30})", "", false, [](AIEffectTest&) { return true; },
     kPassObject, false},
    {"DeactivateStopsTheAI", 20, R"("deactivate": true)", kFoxNode, true,
     [](AIEffectTest& t) { return !t.OfFox<BaseAI>()->get_IsActive() && !t.OfFox<BaseAI>()->get_HasDestination(); }},
    {"ActivateWithoutAnAI", 20, R"("deactivate": true)", "", false, [](AIEffectTest& t) { return t.OfFox<BaseAI>()->get_IsActive(); }},
    {"FoxTimedFlag", 26, R"("enabled": true)", kGirlNode, true,
     [](AIEffectTest& t) { return t.OfFox<AnimalAnimController>()->get_TimedFlag(); }},
    {"ChangeState", 48, R"("stateId": 4)", kFoxNode, true, [](AIEffectTest& t) { return t.OfFox<BaseAI>()->IsInState(4); }},
    {"ChangeStateWhileLockedStillCompletes", 48, R"("stateId": 4)", kFoxNode, true,
     [](AIEffectTest& t) { return !t.OfFox<BaseAI>()->IsInState(4); }, "", true, true},
    {"ResetStopsTheAI", 83, "", kFoxNode, true, [](AIEffectTest& t) { return !t.OfFox<BaseAI>()->get_HasDestination(); }},
    {"ResetWithoutAnAI", 83, "", "", false, [](AIEffectTest& t) { return t.OfFox<BaseAI>()->get_HasDestination(); }},
    {"SpawnerOutsideItsEntries", 34, R"("spawner": {"ref": 34}, "entryIndex": -1)", "", true,
     [](AIEffectTest&) { return !GameObject::Find("Spawner")->GetComponent<WeightedRandomSpawner>()->get_HasSpawned(); },
     R"(, {"id": 33, "name": "Spawner", "components": [{"type": "WeightedRandomSpawner", "id": 34, "fields": {}}]})"},
    {"HumanoidTargetByCharacter", 67, R"("targetAI": {"ref": 32}, "targetCharacterIndex": 2)", "", true,
     [](AIEffectTest& t) { return Npc()->TargetOverride.SameHandle(t.fox); }, kHumanoid},
    {"HumanoidTargetObject", 67, R"("targetAI": {"ref": 32}, "targetObject": {"ref": 30})", "", true,
     [](AIEffectTest&) { return Npc()->GetTargetObject().SameHandle(GameObject::Find("Pass")); },
     R"(, {"id": 30, "name": "Pass"}, {"id": 31, "name": "Npc", "components": [{"type": "HumanoidNpcAIBase", "id": 32, "fields": {}}]})"},
    {"HumanoidWithoutAnAI", 67, R"("targetCharacterIndex": 2)", "", false, [](AIEffectTest&) { return true; }},
};
INSTANTIATE_TEST_SUITE_P(Rows, InstantAIEffectTest, ::testing::ValuesIn(kInstantRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cestest
