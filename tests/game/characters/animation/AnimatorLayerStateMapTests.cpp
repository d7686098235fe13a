// Layer state maps followed frame by frame against the engine's animator: which hooks run, in
// which order, which changes are published, and what survives game code tearing things down
// from inside a hook.
#include "game/characters/animation/AnimatorLayerStateMap.h"

#include "game/characters/animation/AnimationTestSupport.h"

using namespace animtest;
using Lines = std::vector<std::string>;

namespace {

// Follows the probe's maps through the log: a test changes what the animator plays, steps frames
// of 0.1 s and compares the lines that came out.
class StateMapTest : public AnimationTest {
protected:
    // The probe started: the start-up frame has run and its lines are forgotten.
    void Started(std::vector<ProbeController::Registration> regs = {{0, "A"}, {0, "B"}, {0, "C"}}) {
        // The registrations have to be in place before the first frame, because the controller
        // builds its states when it starts.
        AddProbe(std::move(regs));
        Frames();
        log.Take();
    }
    // Needs a live probe. A layer without a map makes at() throw, and so does a negative number,
    // which the cast turns into a huge index.
    const game::AnimatorLayerStateMap& Map(int layer = 0) { return *probe->get_LayerMaps().at(size_t(layer)); }
};

TEST_F(StateMapTest, StartUpCompletesTheEntryTwice) {
    AddProbe();
    Frames();
    // Kind 0 from Start; the first tick completes A, and its per-frame hook, finding it never
    // entered, enters and completes it again.
    EXPECT_EQ(log.Take(true), (Lines{"kind0 A 0", "A.EnterComplete", "kind1 A 0", "A.Enter", "A.EnterComplete",
                                     "A.LateTick"}));
    EXPECT_EQ(S("A").Flags(), "EC-");
    EXPECT_EQ(Map().get_CurrentHash(), H("A"));
    EXPECT_TRUE(Map().get_CurrentEntered());
    EXPECT_TRUE(Map().get_HasTicked());
}

TEST_F(StateMapTest, NormalTransitionFrameByFrame) {
    Started();
    // EnsureEntered is logged only with this flag set, and LateTick lines only survive Take(true),
    // so both are needed to see the calls made on every frame.
    S("A").recordTicks = S("B").recordTicks = true;
    animator->CrossFade("B", 0.25f, 0);  // a quarter of A's second: three frames of 0.1 s

    Frames();  // the animator starts the transition after this frame's tick
    // The tick runs before the animator moves on and the late tick after it. That is why B already
    // gets a LateTick in a frame whose tick knew only A.
    EXPECT_EQ(log.Take(true), (Lines{"A.EnsureEntered", "A.LateTick", "B.LateTick"}));

    Frames();
    // The state being left hears of the change first, then the target enters, and each published
    // change follows the hook it belongs to. The per-frame calls come last, current state before
    // target.
    EXPECT_EQ(log.Take(true), (Lines{"A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A", "A.EnsureEntered",
                                     "B.EnsureEntered", "A.LateTick", "B.LateTick"}));
    // During the transition A stays the current state. B is entered but does not become current
    // until the transition is over.
    EXPECT_EQ(S("A").Flags(), "ECT");
    EXPECT_EQ(S("B").Flags(), "E-T");
    EXPECT_EQ(Map().get_NextHash(), H("B"));
    EXPECT_TRUE(Map().get_NextEntered());

    Frames();  // the transition ends in this frame's animation pass: the late pass sees B alone
    EXPECT_EQ(log.Take(true), (Lines{"A.EnsureEntered", "B.EnsureEntered", "B.LateTick"}));
    // The map still holds A, since its tick ran before the animator finished. Three frames make
    // 0.3 s, past the 0.25 s of the cross-fade, and the next tick is the first to notice.
    EXPECT_EQ(Map().get_CurrentHash(), H("A"));

    Frames();
    EXPECT_EQ(log.Take(true), (Lines{"A.Exit", "kind3 A B", "B.EnterComplete", "kind1 B A", "B.EnsureEntered",
                                     "B.LateTick"}));
    EXPECT_EQ(S("A").Flags(), "--T");  // Exit leaves InTransition
    EXPECT_EQ(S("B").Flags(), "EC-");
    EXPECT_EQ(Map().get_CurrentHash(), H("B"));
    EXPECT_EQ(Map().get_NextHash(), 0);
    EXPECT_FALSE(Map().get_NextEntered());
    EXPECT_TRUE(Map().get_CurrentEntered());
}

TEST_F(StateMapTest, RedirectedTransitionAbandonsItsFirstTarget) {
    Started();
    // Half of A's second is 0.5 s, so after two frames the transition is still running when C is
    // asked for.
    animator->CrossFade("B", 0.5f, 0);
    Frames(2);
    EXPECT_EQ(log.Take(), (Lines{"A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A"}));
    animator->CrossFade("C", 0.25f, 0);  // while A is still current
    Frames(2);
    // B was entered but never completed, so it gets a bare Exit, with no ExitBegin and no kind 3.
    // A is told to begin its exit a second time, now towards C.
    EXPECT_EQ(log.Take(), (Lines{"B.Exit", "A.ExitBegin", "kind2 A C", "C.Enter", "kind0 C A"}));
    EXPECT_EQ(Map().get_NextHash(), H("C"));
    // The cross-fade to C takes 0.25 s and ends in its third frame. The fourth tick completes it,
    // within the five frames stepped since the call.
    Frames(3);
    EXPECT_EQ(log.Take(), (Lines{"A.Exit", "kind3 A C", "C.EnterComplete", "kind1 C A"}));
    EXPECT_EQ(S("B").Flags(), "--T");
    EXPECT_EQ(S("C").Flags(), "EC-");
}

TEST_F(StateMapTest, AChangeNotSeenInTransitionCompletesTheNewStateAndExitsTheOld) {
    struct Case {
        const char* name;
        std::function<void(Animator&)> change;
    };
    // Neither change is ever visible to a tick as a transition: Play has none, and 0.05 s is over
    // within one frame of 0.1 s.
    const Case cases[] = {
        {"Play", [](Animator& a) { a.Play("B", 0); }},
        {"CrossFade shorter than a frame", [](Animator& a) { a.CrossFadeInFixedTime("B", 0.05f, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already run once for the test, so each case tears that down and starts with a
        // new object and an empty log. The last case is left to the normal TearDown.
        TearDown();
        SetUp();
        Started();
        c.change(*animator);
        Frames(2);
        // The tick finds another current state with no transition seen before it, so B completes
        // first and A is then taken through both exit hooks. B's Enter and second EnterComplete
        // come from the per-frame EnsureEntered, which finds it was never entered. Kinds 0, 2 and
        // 3 are not published.
        EXPECT_EQ(log.Take(), (Lines{"B.EnterComplete", "kind1 B A", "A.ExitBegin", "A.Exit", "B.Enter",
                                     "B.EnterComplete"}));
        EXPECT_EQ(S("A").Flags(), "--T");
        EXPECT_EQ(S("B").Flags(), "EC-");
    }
}

TEST_F(StateMapTest, FirstTickDuringATransitionAdoptsTheCurrentStateWithoutCompletingIt) {
    // The animator runs without a controller at first, so that the probe's very first tick can
    // fall into a running transition.
    Frames();
    animator->CrossFade("B", 0.45f, 0);
    Frames();
    // Stops the test if the transition is not running, because the expected lines below would then
    // mean nothing.
    ASSERT_TRUE(animator->IsInTransition(0));
    AddProbe();
    Frames();
    // A is adopted as current without a kind 1, as it is already being left. Its Enter comes only
    // from the per-frame EnsureEntered, after the transition to B has been handled.
    EXPECT_EQ(log.Take(), (Lines{"kind0 A 0", "A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A", "A.Enter",
                                 "A.EnterComplete"}));
    EXPECT_EQ(Map().get_CurrentHash(), H("A"));
    // The fade of 0.45 s ends in its fifth frame and is seen by the sixth tick. Two frames had
    // passed before these four.
    Frames(4);
    EXPECT_EQ(log.Take(), (Lines{"A.Exit", "kind3 A B", "B.EnterComplete", "kind1 B A"}));
}

TEST_F(StateMapTest, UnregisteredStatesAreSkippedAndTheRestStillRuns) {
    // Layer 1 knows only a state its animator does not have: its changes call nothing.
    Started({{0, "A"}, {0, "B"}, {1, "Elsewhere"}});
    animator->CrossFade("U2", 0.25f, 1);
    Frames(5);
    // A is still late ticked on layer 0 in these frames. Take drops those lines, so an empty
    // result means no other hook ran and no change was published.
    EXPECT_TRUE(log.Take().empty());

    // Into a state without an object: A hears nothing, not even its exit.
    animator->Play("D", 0);
    Frames(2);
    EXPECT_TRUE(log.Take().empty());
    // The map follows the animator's hash even when it has no object for that state, or the way
    // out of D could not be reported.
    EXPECT_EQ(Map().get_CurrentHash(), H("D"));
    // Out of it: the target is entered, but without an object for D there is no kind 3.
    animator->CrossFade("A", 0.25f, 0);
    Frames(2);
    // Changes are published by hash, so kind 2 names D although no object heard an ExitBegin.
    EXPECT_EQ(log.Take(), (Lines{"kind2 D A", "A.Enter", "kind0 A D"}));
    Frames(3);
    EXPECT_EQ(log.Take(), (Lines{"A.EnterComplete", "kind1 A D"}));
    EXPECT_EQ(S("A").Flags(), "EC-");
}

TEST_F(StateMapTest, ForwardedCallsReachTheCurrentStateThenTheTarget) {
    Started();
    probe->AnimationEvent += [this](BasicAnimation*, game::BasicAnimationEventArgs* e) { log.Add("event " + e->Name); };
    probe->RaiseEvent("Ping");
    // Listeners of the event hear it before the states do.
    EXPECT_EQ(log.Take(), (Lines{"event Ping", "A.Event Ping"}));
    animator->CrossFade("B", 0.5f, 0);
    Frames(2);
    log.Take();
    probe->RaiseEvent("Ping");
    // The message goes straight to the map, which is why no "event" line stands before it.
    probe->get_LayerMaps()[0]->ForwardOwnerMessage();
    EXPECT_EQ(log.Take(), (Lines{"event Ping", "A.Event Ping", "B.Event Ping", "A.Message", "B.Message"}));
}

TEST_F(StateMapTest, DuplicateRegistrationFailsAndKeepsTheFirst) {
    Started();
    // The map owns its state objects and the probe keeps raw pointers to them. Replacing a
    // registered state would leave such a pointer dangling.
    game::AnimStateBase* first = Map().Find(H("A"));
    EXPECT_THROW(probe->RegisterState(0, H("A"), std::make_unique<RecordingState>(go, "A2", &log)), ArgumentException);
    EXPECT_EQ(Map().Find(H("A")), first);
    // Layers the animator does not have are ignored.
    EXPECT_EQ(probe->RegisterState(3, H("A"), std::make_unique<RecordingState>(go, "A3", &log)), nullptr);
    // The animator has layers 0 to 2, so 3 is one past the end and -1 is before the start. The
    // null result is what BuildStates checks for before it stores a pointer.
    EXPECT_EQ(probe->RegisterState(-1, H("A"), std::make_unique<RecordingState>(go, "A4", &log)), nullptr);
}

TEST_F(StateMapTest, WithoutAnAnimatorTheMapIsInert) {
    auto bare = GameObject::Create("Bare");
    game::AnimatorLayerStateMap map(bare, 2);
    // Layer 2 is asked for, but without an animator to have such a layer the map reports 0. States
    // can still be registered, they are just never called.
    EXPECT_EQ(map.get_Layer(), 0);
    map.Register(H("A"), std::make_unique<RecordingState>(bare, "A", &log));
    EXPECT_TRUE(map.HasStates());
    map.Tick();
    map.LateTick();
    map.ForwardAnimationEvent("Ping");
    map.ForwardOwnerMessage();
    // Take(true) keeps the LateTick lines, so the empty log covers the late pass as well.
    EXPECT_TRUE(log.Take(true).empty());
    EXPECT_EQ(map.GetCurrentStateName(), game::AnimatorLayerStateMap::kNoStateName);
}

TEST_F(StateMapTest, DebugNamesAreTheStateClasses) {
    Started();
    // The name is that of the C++ class, so every state of this probe shows the same one, whatever
    // it was registered as.
    EXPECT_EQ(Map().GetCurrentStateName(), "RecordingState");
    EXPECT_EQ(Map().GetNextStateName(), game::AnimatorLayerStateMap::kNoStateName);  // not in transition
    animator->CrossFade("D", 0.5f, 0);
    Frames();
    EXPECT_EQ(Map().GetNextStateName(), game::AnimatorLayerStateMap::kNoStateName);  // D has no object
    animator->Play("D", 0);
    Frames();
    EXPECT_EQ(Map().GetCurrentStateName(), game::AnimatorLayerStateMap::kNoStateName);
}

TEST_F(StateMapTest, BaseHooksTraceWithTheStateClass) {
    std::vector<std::string> traces;
    // The hook is static and captures locals of this test by reference. TearDown clears it before
    // the objects are destroyed, so no later trace can reach the dead vector.
    AnimStateBase::TraceHook = [&](int kind, Ref<GameObject> subject, const std::string& text) {
        EXPECT_EQ(kind, 6);
        EXPECT_TRUE(subject == go);
        traces.push_back(text);
    };
    // Starting after the hook is set lets it catch the start-up frame, where A is completed, then
    // entered and completed again.
    Started();
    EXPECT_EQ(traces, (Lines{"EnterComplete RecordingState", "Enter RecordingState", "EnterComplete RecordingState"}));
}

// ---- game code tearing things down from inside the map's calls --------------------------

enum class Do { DestroyObjectNow, DestroyObject, Deactivate, DestroyControllerNow, DestroyAnimatorNow };

TEST_F(StateMapTest, HooksAndListenersMayDestroyOrDeactivateTheCharacter) {
    struct Case {
        const char* name;
        const char* when;  // the log line after which it happens
        Do what;
        Lines expected;  // every line of the transition A -> B
    };
    // The full run for a transition that nothing interrupts. The other cases expect a beginning of
    // it, cut where the tick stops or where no later frame calls the map.
    const Lines whole{"A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A",
                      "A.Exit",      "kind3 A B", "B.EnterComplete", "kind1 B A"};
    const Case cases[] = {
        {"destroying the object at once in Enter stops the tick", "B.Enter", Do::DestroyObjectNow,
         {"A.ExitBegin", "kind2 A B", "B.Enter"}},
        {"a change listener destroying the object stops the tick", "kind2 A B", Do::DestroyObjectNow,
         {"A.ExitBegin", "kind2 A B"}},
        {"destroying the controller at once in ExitBegin", "A.ExitBegin", Do::DestroyControllerNow, {"A.ExitBegin"}},
        {"a destruction at the end of the frame lets the tick finish", "B.Enter", Do::DestroyObject,
         {"A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A"}},
        {"deactivating in Enter lets the tick finish", "B.Enter", Do::Deactivate,
         {"A.ExitBegin", "kind2 A B", "B.Enter", "kind0 B A"}},
        {"deactivating in Exit lets the tick finish", "A.Exit", Do::Deactivate, whole},
        {"destroying the animator in Exit: the tick finishes on what it read", "A.Exit", Do::DestroyAnimatorNow,
         whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Started();
        // The action runs inside Log::Add, so the hook, the listener and the map's tick are still
        // on the call stack when the object goes away.
        log.actions[c.when] = [this, what = c.what] {
            switch (what) {
                // DestroyImmediate takes effect inside the call, so the tick must notice it and
                // stop. Destroy waits for the end of the frame, so that tick still publishes
                // "kind0 B A".
                case Do::DestroyObjectNow: Object::DestroyImmediate(go); break;
                case Do::DestroyObject: Object::Destroy(go); break;
                case Do::Deactivate: go->SetActive(false); break;
                case Do::DestroyControllerNow: Object::DestroyImmediate(probe); break;
                case Do::DestroyAnimatorNow: Object::DestroyImmediate(animator); break;
            }
        };
        animator->CrossFade("B", 0.25f, 0);
        // An undisturbed transition is complete by the fourth frame. The two extra ones would show
        // hooks still being called on a character that is gone or inactive.
        Frames(6);
        EXPECT_EQ(log.Take(), c.expected);
        // After six frames the delayed Destroy has happened too. Losing only the controller or the
        // animator leaves the object alive.
        EXPECT_EQ(bool(go), c.what != Do::DestroyObjectNow && c.what != Do::DestroyObject);
    }
}

TEST_F(StateMapTest, ACharacterDeactivatedFromAHookResumesWhenActivatedAgain) {
    Started();
    log.actions["B.Enter"] = [this] { go->SetActive(false); };
    animator->CrossFade("B", 0.25f, 0);
    // B is entered on the second frame, so the character goes inactive in mid-transition and the
    // third frame passes without it.
    Frames(3);
    log.Take();
    go->SetActive(true);  // the animator starts afresh in A
    Frames(2);
    EXPECT_EQ(S("A").Flags(), "EC-");
    EXPECT_EQ(Map().get_CurrentHash(), H("A"));
    // The interrupted transition must be forgotten, or the map would go on waiting for a B that
    // the restarted animator is not heading for.
    EXPECT_EQ(Map().get_NextHash(), 0);
    // The probe's JSON gives this layer a weight of 0.5, so a 1 cannot be the animator's own
    // starting value.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);  // put back by the controller's OnEnable
}

TEST_F(StateMapTest, AnimationEventHandlersMayDestroyTheCharacter) {
    struct Case {
        const char* name;
        const char* when;
        Lines expected;
    };
    // Each case cuts the chain listener, current state, target at a different link, and nothing
    // after that link may be called.
    const Case cases[] = {
        {"a listener of the event", "event Ping", {"event Ping"}},
        {"the current state", "A.Event Ping", {"event Ping", "A.Event Ping"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Started();
        probe->AnimationEvent += [this](BasicAnimation*, game::BasicAnimationEventArgs* e) {
            log.Add("event " + e->Name);
        };
        animator->CrossFade("B", 0.5f, 0);
        // Two frames put the character in mid-transition, so B would hear the event as well if
        // forwarding went on after the destruction.
        Frames(2);
        log.Take();
        // Set only after the transition lines are taken, so that the destruction happens within
        // RaiseEvent and not in a tick.
        log.actions[c.when] = [this] { Object::DestroyImmediate(go); };
        probe->RaiseEvent("Ping");
        EXPECT_EQ(log.Take(), c.expected);
        EXPECT_FALSE(go);
        // Steps on with the character gone, so that a call still registered for it would have its
        // chance to run.
        Frames(2);
    }
}

}  // namespace
