/*
 * Runs BaseAI on live game objects, stepping frames by hand, and checks what shows from outside:
 * the current state, the destination and move input, the controller's flags, the spawner's list
 * and the events sent on the bus. Tests of the AI alone use a bare object; those that need a
 * controller use a Walker. Where order matters, event handlers and ListeningState write strings
 * into one shared log, which is then compared as a whole. An AI is inactive after its awake, so
 * tests that count lifetimes or delays call set_IsActive(true) first.
 */
#include "game/ai/BaseAI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "game/ai/AISpawner.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ai/navigation/NavNode.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/core/EventManager.h"
#include "support/RootServices.h"

namespace {

using namespace chartest;

// Writes what reaches it into the shared log.
class ListeningState : public AIState {
public:
    ListeningState(int id, const Ref<GameObject>& owner, std::vector<std::string>& log) : AIState(id, owner), log_(log) {}
    void Update() override { log_.push_back("update " + std::to_string(Id)); }
    void HandleAnimationEvent(const std::string& payload) override { log_.push_back("animation " + payload); }
    void OnMoveEnded(bool arrived) override { log_.push_back(arrived ? "state: arrived" : "state: not arrived"); }

private:
    // Held by reference, so the states of one AI write into the fixture's single vector and their
    // entries keep the order in which they happened.
    std::vector<std::string>& log_;
};

// The controller tests' level (a game root with a game manager, so the bus carries events).
class BaseAITest : public ControllerTest {
protected:
    Ref<BaseAI> MakeAI(const std::string& name = "AI") {
        const Ref<BaseAI> ai = GameObject::Create(name)->AddComponent<BaseAI>();
        Step();
        return ai;
    }
    // A character whose BaseAI awoke after its controller.
    struct Walker {
        Character c;
        Ref<BaseAI> ai;
    };
    // The callback runs inside MakeCharacter and stores the AI in the local w, so w.ai is set by
    // the time the frame is stepped.
    Walker MakeWalker(float x = 0.0f, bool facingRight = true) {
        Walker w;
        w.c = MakeCharacter(Vector3(x, kRadius * 0.1f, 0), facingRight,
                            [&](TestCharacter& t) { w.ai = t.gameObject()->AddComponent<BaseAI>(); });
        Step();
        return w;
    }
    void AddStates(const Ref<BaseAI>& ai, std::initializer_list<int> ids) {
        // The id is given twice, as the key the AI looks up and as the state's own Id, and the two
        // must agree. Ownership of the state passes to the AI.
        for (int id : ids) ai->AddState(id, std::make_unique<ListeningState>(id, ai->gameObject(), log));
    }
    // An AI spawner and the prefab it spawns (an AI with that lifetime).
    Ref<AISpawner> MakeSpawner(float aiLifetime) {
        const Ref<GameObject> prefab = GameObject::Create("CreaturePrefab");
        // The prefab is itself a live object in the level, so it is put far below the place where
        // the characters stand.
        prefab->transform()->set_position(Vector3(0, -50, 0));
        prefab->AddComponent<BaseAI>()->lifetime = aiLifetime;
        const Ref<AISpawner> spawner = GameObject::Create("Spawner")->AddComponent<AISpawner>();
        WeightedSpawnEntry entry;
        entry.prefab = prefab;
        // With a single entry, SpawnEntry(0) picks this prefab without any chance involved.
        spawner->entries.push_back(entry);
        return spawner;
    }

    std::vector<std::string> log;
};

TEST_F(BaseAITest, ALockedStateIgnoresChanges) {
    const Ref<BaseAI> ai = MakeAI();
    AddStates(ai, {2, 4});
    ai->ChangeState(2);
    ai->SetStateLocked(true);
    // The same request is made again after unlocking and then succeeds, so the refusal here comes
    // from the lock and not from a missing state 4.
    ai->ChangeState(4);
    EXPECT_TRUE(ai->IsInState(2));
    EXPECT_TRUE(ai->IsStateLocked());
    ai->SetStateLocked(false);
    ai->ChangeState(4);
    EXPECT_TRUE(ai->IsInState(4));
    EXPECT_EQ(ai->CurrentStateId(), 4);
}

TEST_F(BaseAITest, BeforeItsAwakeTheStateMachineAnswersNothing) {
    const Ref<GameObject> go = GameObject::Create("Sleeping");
    // Deactivating the object before the component is added holds back its awake. The calls that
    // follow, including one that adds a null state, must then pass without effect.
    go->SetActive(false);
    const Ref<BaseAI> ai = go->AddComponent<BaseAI>();
    ai->AddState(1, nullptr);
    ai->ChangeState(1);
    ai->SetStateLocked(true);
    ai->ResetTargets();
    EXPECT_FALSE(ai->IsInState(1));
    EXPECT_FALSE(ai->IsStateLocked());
    // 0 is also an id that another test gives to a real state, so this answer alone does not tell
    // whether a state is current.
    EXPECT_EQ(ai->CurrentStateId(), 0);
    EXPECT_TRUE(ai->get_IsActive()) << "active on construction";
    go->SetActive(true);
    EXPECT_FALSE(ai->get_IsActive()) << "inactive after its awake";
}

TEST_F(BaseAITest, OrdersSetAndClearTheDestination) {
    const Ref<BaseAI> ai = MakeAI();
    ai->set_enabled(false);
    ai->GoToPosition(nullptr, Vector3(3, 0, 0));
    EXPECT_TRUE(ai->enabled()) << "an order switches the AI on";
    ASSERT_TRUE(ai->get_HasDestination());
    EXPECT_FLOAT_EQ(ai->get_Destination().x, 3.0f);
    ai->Signal(1);
    EXPECT_FALSE(ai->get_HasDestination()) << "a signal (a move's end) clears the targets";

    ai->MoveTo(false, Vector3(4, 0, 0));
    ai->gameObject()->SetActive(false);
    ai->StopMoving();
    // The surviving destination is needed further down: it gives SetPaused(true) something to
    // clear.
    EXPECT_TRUE(ai->get_HasDestination()) << "an inactive object is left as it is";
    ai->gameObject()->SetActive(true);
    // A nonzero input, so that the zero read after pausing proves a reset.
    ai->set_MoveInputX(0.5f);
    ai->SetPaused(true);
    EXPECT_FALSE(ai->get_IsActive());
    EXPECT_FALSE(ai->get_HasDestination());
    EXPECT_EQ(ai->get_MoveInputX(), 0.0f);
    ai->SetPaused(false);
    EXPECT_TRUE(ai->get_IsActive());
}

TEST_F(BaseAITest, SuspendingEntersTheLockedStateWithTheLockAsked) {
    Ref<GameObject> go = GameObject::Create("Companion");
    const Ref<CompanionAI> ai = go->AddComponent<CompanionAI>();
    Step();
    EXPECT_TRUE(ai->IsInState(CompanionAI::kFreeState)) << "its start state";
    ai->set_IsActive(true);
    // Being in kLockedState and having the state lock set are separate things. The second argument
    // asks for the lock, and with false the state is entered while IsStateLocked stays false.
    ai->Suspend(true, false);
    EXPECT_TRUE(ai->get_SuspendedB());
    EXPECT_TRUE(ai->IsInState(CompanionAI::kLockedState));
    EXPECT_FALSE(ai->IsStateLocked());
    // Without a character controller there is nothing to park or to resume.
    ai->ForceState(2);
    // No lock is set at this point, so the lock cannot be the reason the state stays as it was.
    EXPECT_TRUE(ai->IsInState(CompanionAI::kLockedState));
    // Sets a lock that ResumeDefaultState could release. It is still set afterwards, which shows
    // that the call did nothing.
    ai->SetStateLocked(true);
    ai->ResumeDefaultState();
    EXPECT_TRUE(ai->IsStateLocked());
    EXPECT_EQ(ai->GetStateNames().size(), size_t(CompanionAI::kStateCount));
}

TEST_F(BaseAITest, AGraphFindsItsChildNodesByIdAndNodesTheirLinks) {
    Ref<GameObject> graphObject = GameObject::Create("Graph");
    const Ref<NavNodeGraph> graph = graphObject->AddComponent<NavNodeGraph>();
    // The ids differ from the positions 0 and 1 in Nodes, so a lookup that took the id for an
    // index would fail.
    for (int id : {4, 7}) {
        Ref<GameObject> child = GameObject::Create("Node");
        child->transform()->SetParent(graphObject->transform(), false);
        const Ref<NavNode> node = child->AddComponent<NavNode>();
        node->Index = id;
        // The links are mutual: node 4 links to 7 and node 7 links to 4. Neither links to itself,
        // which is why FindLinkTo(4) on node 4 gives null.
        node->Links.push_back(NavLink{id == 4 ? 7 : 4, true});
        graph->Nodes.push_back(node);
    }
    ASSERT_TRUE(graph->FindNode(7));
    EXPECT_EQ(graph->FindNode(7)->get_Id(), 7);
    EXPECT_FALSE(graph->FindNode(5));
    EXPECT_NE(graph->FindNode(4)->FindLinkTo(7), nullptr);
    EXPECT_EQ(graph->FindNode(4)->FindLinkTo(4), nullptr);
}

// ---- lifetime ----

struct LifetimeRow {
    const char* name;
    float lifetime;
    // A row with true here must have a lifetime of 5 seconds, because the test compares against
    // the literal 5.0 and not against the row's value.
    bool ends;
};
// BaseAITest already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class LifetimeTest : public BaseAITest, public ::testing::WithParamInterface<LifetimeRow> {};

TEST_P(LifetimeTest, TheAIDespawnsInItsFirstUpdateAtOrAfterItsLifetimeTellingItsSpawner) {
    const Ref<AISpawner> spawner = MakeSpawner(GetParam().lifetime);
    Step();
    spawner->SpawnEntry(0);
    ASSERT_EQ(spawner->get_Spawned().size(), 1u);
    const Ref<GameObject> creature = spawner->get_Spawned()[0];
    const Ref<BaseAI> ai = creature->GetComponent<BaseAI>();
    EXPECT_TRUE(ai->get_Spawner().SameHandle(spawner)) << "the spawner's announcement reached its new AI";
    ai->set_IsActive(true);
    const float born = Time::time();
    float diedAt = -1.0f;
    // Runs for up to 480 frames, well past the five seconds, and stops at the first frame in which
    // the creature is gone. If it never goes, diedAt keeps its -1.
    for (int frame = 0; frame < 8 * 60 && diedAt < 0.0f; ++frame) {
        Step();
        // A Ref tests false once its object is destroyed, even though the variable still holds the
        // handle.
        if (!creature) {
            diedAt = Time::time() - born;
            EXPECT_TRUE(spawner->get_Spawned().empty()) << "the spawner was told in the same update";
        }
    }
    if (GetParam().ends) {
        EXPECT_GE(diedAt, 5.0f - 1e-4f);
        // The end may come at most one step after the lifetime, since it is only noticed in an
        // update. The 1e-4 absorbs float rounding in the summed time.
        EXPECT_LT(diedAt, 5.0f + motortest::kDt + 1e-4f);
    } else {
        EXPECT_LT(diedAt, 0.0f) << "no lifetime: it never despawns";
        EXPECT_EQ(spawner->get_Spawned().size(), 1u);
    }
}
// The names become part of the test names, so GoogleTest needs them to be unique and free of
// spaces and punctuation.
const LifetimeRow kLifetimeRows[] = {{"MinusOneNeverEnds", -1.0f, false}, {"FiveSeconds", 5.0f, true}};
INSTANTIATE_TEST_SUITE_P(Rows, LifetimeTest, ::testing::ValuesIn(kLifetimeRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseAITest, ASuspendedLifetimeNeverEndsAndLeavesTheSpawner) {
    const Ref<AISpawner> spawner = MakeSpawner(0.5f);
    Step();
    spawner->SpawnEntry(0);
    // A copy of the reference, taken because SuspendLifetime empties the list it is read from.
    const Ref<GameObject> creature = spawner->get_Spawned()[0];
    const Ref<BaseAI> ai = creature->GetComponent<BaseAI>();
    ai->set_IsActive(true);
    ai->SuspendLifetime();
    EXPECT_TRUE(spawner->get_Spawned().empty());
    EXPECT_FALSE(ai->get_HasSpawner());
    // Sixty frames are about twice the half-second lifetime, so a countdown that was still running
    // would have ended by now.
    Step(60);
    EXPECT_TRUE(creature);
}

TEST_F(BaseAITest, DespawningLeavesTheMarkerRegistry) {
    const Ref<GameObject> go = GameObject::Create("Marked");
    const Ref<AiAreaMarker> marker = go->AddComponent<AiAreaMarker>();
    const Ref<BaseAI> ai = go->AddComponent<BaseAI>();
    AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->get_Markers().size(), 1u);
    ai->Despawn();
    // Checked before the next step, while the object may still exist: Despawn itself takes the
    // marker out, without waiting for the destruction that the step completes.
    EXPECT_TRUE(registry->get_Markers().empty());
    Step();
    EXPECT_FALSE(go);
}

// ---- the response delay ----

TEST_F(BaseAITest, TheControllerSeesTheReadyFlagForTheOneFrameTheDelayEnds) {
    Walker w = MakeWalker();
    w.ai->set_IsActive(true);
    // Set by hand with no delay running. One update clears it, so a flag seen later in this test
    // must come from the delay's end.
    w.c.controller->set_ResponseReady(true);
    Step();
    EXPECT_FALSE(w.c.controller->get_ResponseReady()) << "cleared while no delay runs";
    w.c.controller->ResponseTime = 0.2f;
    // Must be set before the delay starts, because the length is worked out at the start:
    // ResponseTime 0.2 times the override 0.5 gives 0.1 seconds, about six frames.
    w.c.controller->set_SecondarySpeedOverride(0.5f);
    w.ai->StartResponseDelay();
    EXPECT_TRUE(w.c.controller->get_AwaitingResponse());
    EXPECT_FLOAT_EQ(w.ai->get_ResponseDelay(), 0.1f);
    std::vector<int> readyFrames;
    for (int frame = 1; frame <= 30; ++frame) {
        Step();
        // Each frame that shows the flag is recorded, so a size of one proves that it was neither
        // missed nor left standing for a second frame.
        if (w.c.controller->get_ResponseReady()) readyFrames.push_back(frame);
    }
    ASSERT_EQ(readyFrames.size(), 1u);
    EXPECT_NEAR(readyFrames[0], 6, 1);
    // The end of the delay also uses up the override. It falls back to -1, a value with which
    // StartResponseDelay starts no delay.
    EXPECT_EQ(w.c.controller->get_SecondarySpeedOverride(), -1.0f);
    EXPECT_FALSE(w.ai->IsResponseDelayRunning());
}

TEST_F(BaseAITest, ASecondaryOverrideOutsideZeroToOneOnlySetsTheAwaitingFlag) {
    Walker w = MakeWalker();
    // One value above the range, one on its lower edge and one below it. 0 counts as outside, as
    // it would give a delay of no length.
    for (const float v : {1.5f, 0.0f, -1.0f}) {
        // Without this reset, the flag set in the first round would satisfy the check in the later
        // ones.
        w.c.controller->set_AwaitingResponse(false);
        w.c.controller->set_SecondarySpeedOverride(v);
        w.ai->StartResponseDelay();
        EXPECT_TRUE(w.c.controller->get_AwaitingResponse()) << v;
        EXPECT_FALSE(w.ai->IsResponseDelayRunning()) << v;
        EXPECT_EQ(w.ai->get_ResponseDelay(), 0.0f) << v;
    }
}

TEST_F(BaseAITest, AwakeAndActivationHandTheControllerItsTimerInterval) {
    Walker w = MakeWalker();
    EXPECT_FLOAT_EQ(w.c.controller->get_AITimerInterval(), 0.5f);
    // Writing the field does not reach the controller, and neither does deactivating. The value is
    // handed over when the AI is activated, so a change made while it runs waits for the next
    // activation.
    w.ai->controllerTimerInterval = 0.25f;
    w.ai->set_IsActive(false);
    EXPECT_FLOAT_EQ(w.c.controller->get_AITimerInterval(), 0.5f);
    w.ai->set_IsActive(true);
    EXPECT_FLOAT_EQ(w.c.controller->get_AITimerInterval(), 0.25f);
}

// ---- events ----

TEST_F(BaseAITest, ASpawnEventForAnotherObjectChangesNothingAndForThisOneReplacesTheGraph) {
    const Ref<BaseAI> ai = MakeAI();
    const Ref<NavNodeGraph> first = GameObject::Create("First graph")->AddComponent<NavNodeGraph>();
    const Ref<NavNodeGraph> second = GameObject::Create("Second graph")->AddComponent<NavNodeGraph>();
    const Ref<AISpawner> spawner = GameObject::Create("AI spawner")->AddComponent<AISpawner>();
    const Ref<WeightedRandomSpawner> plain = GameObject::Create("Plain spawner")->AddComponent<WeightedRandomSpawner>();
    ai->SetWaypointNetwork(first);
    const auto send = [&](const Ref<GameObject>& subject, const Ref<Component>& source, const Ref<GameObject>& other, float range) {
        // The arguments live on the stack for the length of the dispatch. Listeners run before
        // Dispatch returns, which is why the expectations can follow at once, and they must not
        // keep the pointer.
        SpawnEventArgs args(subject, source, other, range);
        testsupport::Bus()->Dispatch(GameEventId::ObjectSpawned, source->gameObject(), &args);
    };

    send(GameObject::Create("Someone else"), spawner, second->gameObject(), 7.0f);
    EXPECT_TRUE(ai->get_WaypointNetwork().SameHandle(first));
    EXPECT_FALSE(ai->get_Spawner().IsSet());
    EXPECT_EQ(ai->spawnRange, 0.0f);

    send(ai->gameObject(), spawner, second->gameObject(), 7.0f);
    EXPECT_TRUE(ai->get_WaypointNetwork().SameHandle(second));
    EXPECT_TRUE(ai->get_Spawner().SameHandle(spawner));
    EXPECT_EQ(ai->spawnRange, 7.0f);

    // The graph, the spawner and the range are decided separately: this one event clears the graph
    // and leaves the other two as they were.
    send(ai->gameObject(), plain, Ref<GameObject>(), 0.0f);
    EXPECT_FALSE(ai->get_WaypointNetwork().IsSet()) << "replaced, by none too";
    EXPECT_TRUE(ai->get_Spawner().SameHandle(spawner)) << "a spawner of another kind is not taken";
    EXPECT_EQ(ai->spawnRange, 7.0f) << "a range of 0 is not taken";

    const Ref<GameObject> go = ai->gameObject();
    Object::Destroy(go);
    Step();
    // No expectation follows. The test passes if the dispatch does not call into the destroyed AI.
    send(GameObject::Create("After"), spawner, Ref<GameObject>(), 1.0f);  // the listener left with the AI
}

TEST_F(BaseAITest, TheAlertedFlagIsToldOnTheBus) {
    const Ref<BaseAI> ai = MakeAI();
    std::vector<int> values;
    Ref<GameObject> sender;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject> from, GameEventArgs* args) {
                                         values.push_back(dynamic_cast<AIStateEventArgs*>(args)->get_Value());
                                         sender = from;
                                     }),
                                     GameEventId::AIStateChanged);
    ai->SetAlerted(true);
    // set_SignalFlag writes the same flag as SetAlerted and announces it too: true arrives as 1
    // and false as 0.
    ai->set_SignalFlag(false);
    EXPECT_EQ(values, (std::vector<int>{1, 0}));
    EXPECT_TRUE(sender.SameHandle(ai->gameObject()));
    EXPECT_FALSE(ai->get_IsAlerted());
}

TEST_F(BaseAITest, AMoveEndResetsTheTargetsThenTellsTheListenersThenTheState) {
    const Ref<BaseAI> ai = MakeAI();
    AddStates(ai, {1});
    ai->ChangeState(1);
    // The AI stands at x = 1 and is sent to x = 6, so the 1 expected in the event shows that it
    // carries the AI's own position and not the destination.
    ai->transform()->set_position(Vector3(1, 2, 0));
    ai->MoveTo(true, Vector3(6, 2, 0));
    ai->AIEvent += [&](BaseAI* sender, BaseAIEventArgs* args) {
        EXPECT_EQ(sender, ai.get());
        EXPECT_FALSE(ai->get_HasDestination()) << "reset before the event";
        EXPECT_FLOAT_EQ(args->Position.x, 1.0f);
        log.push_back(args->Arrived ? "event: arrived" : "event: not arrived");
    };
    ai->OnMoveEnded(true);
    // By now the destination is already gone, yet the event and the state are told again.
    ai->OnMoveEnded(false);
    EXPECT_EQ(log, (std::vector<std::string>{"event: arrived", "state: arrived", "event: not arrived", "state: not arrived"}));
}

TEST_F(BaseAITest, TheCharactersAnimationEventsReachTheCurrentState) {
    Walker w = MakeWalker();
    AddStates(w.ai, {0});
    // State 0 is added but not yet entered, so this payload must leave no trace in the log.
    w.c.controller->RaiseEvent("Before");
    w.ai->ChangeState(0);
    w.c.controller->RaiseEvent("Step");
    EXPECT_EQ(log, (std::vector<std::string>{"animation Step"}));
    // Destroys only the component. The character and its controller live on and can still raise
    // events.
    Object::Destroy(w.ai);
    Step();
    w.c.controller->RaiseEvent("After");  // the destroyed AI left the controller's event
    EXPECT_EQ(log.size(), 1u);
}

// ---- targets and facing ----

struct FacingRow {
    const char* name;
    bool facingRight;
    float targetX;
    bool ahead, behind;
    float turnInput;  // the input TurnTowardTargetBehind leaves (0: it answered true)
};
class FacingTest : public BaseAITest, public ::testing::WithParamInterface<FacingRow> {};

TEST_P(FacingTest, AheadAndBehindFollowTheFacing) {
    const FacingRow& row = GetParam();
    Walker w = MakeWalker(0.0f, row.facingRight);
    w.c.controller->moveSpeed = 2.0f;
    const Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(row.targetX, 1.0f, 0));
    w.ai->set_TargetObject(target);
    EXPECT_EQ(w.ai->IsTargetAhead(), row.ahead);
    EXPECT_EQ(w.ai->IsBehind(row.targetX), row.behind);
    EXPECT_TRUE(w.ai->IsTargetAbove());
    // Answers true when the target is already ahead and leaves the input at 0. Otherwise it
    // answers false and steers toward the target: facing right with the target at -3, the input
    // becomes -0.3.
    EXPECT_EQ(w.ai->TurnTowardTargetBehind(), row.ahead);
    EXPECT_NEAR(w.ai->get_MoveInputX(), row.turnInput, 1e-5f);
    EXPECT_NEAR(w.ai->DirectionToTarget().magnitude(), 1.0f, 1e-5f);
}
const FacingRow kFacingRows[] = {
    {"RightTargetRight", true, 3.0f, true, false, 0.0f},
    {"RightTargetLeft", true, -3.0f, false, true, -0.3f},
    {"LeftTargetLeft", false, -3.0f, true, false, 0.0f},
    {"LeftTargetRight", false, 3.0f, false, true, 0.3f},
};
INSTANTIATE_TEST_SUITE_P(Rows, FacingTest, ::testing::ValuesIn(kFacingRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseAITest, WithoutATargetTheTargetPositionIsZeroAndTheSpeedCurveScalesNothingBelowZero) {
    const Ref<BaseAI> ai = MakeAI();
    EXPECT_EQ(ai->TargetPosition(), Vector3::zero);
    EXPECT_EQ(ai->DirectionToTarget(), Vector3::zero);
    EXPECT_FLOAT_EQ(ai->EvaluateSpeedCurve(0.5f), 1.0f) << "no curve";
    // The line runs from 0 to 2 over inputs 0 to 1, so 0.5 gives 1 and 1 gives 2. For -0.5 the
    // answer is 1, neither the 0 of the first key nor the -1 of the line drawn further.
    ai->speedCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(ai->EvaluateSpeedCurve(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ai->EvaluateSpeedCurve(-0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ai->EvaluateSpeedCurve(1.0f), 2.0f);
}

}  // namespace
