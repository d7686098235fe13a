// Effects started and stopped by animations: state changes as the bindings read them, the
// triggers, the filters that skip matches, the stop fade, the attach pose, callbacks called by
// name, and bindings with bad settings left out alone; read off the picture where it shows.
#include "game/fx/AnimEventFxDispatcher.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/fx/effects/FxTestSupport.h"
#include "game/fx/effects/SurfaceTypeMap.h"
#include "../../characters/animation/AnimationTestSupport.h"

using namespace engine;
using namespace game;

namespace {

class AnimEventFxTest : public testsupport::FxPictureTest {
protected:
    void SetUp() override {
        FxPictureTest::SetUp();
        actor = GameObject::Create("Actor");
        // The actor stays off until Wake has filled the dispatcher's bindings, since the
        // dispatcher prepares them when it wakes.
        actor->SetActive(false);
        looping = Preset(Sparks(true, 1.0f, 1.0f));
    }
    // Gives a binding that is valid as it stands, attached to the actor and with a looping effect.
    // Tests change single fields, so a binding that does not fire or is refused has just that
    // change as its reason.
    AnimEventFxBinding Binding(const std::string& name) {
        AnimEventFxBinding b;
        b.Name = name;
        b.Attach = actor->transform();
        b.SpawnMode = AnimEventFxBinding::Attached;
        b.Preset = looping;
        return b;
    }
    // The order matters: the component is added while the actor is off, then gets its bindings,
    // and only then wakes. Each call adds another dispatcher, so a test calls it once.
    Ref<AnimEventFxDispatcher> Wake(std::vector<AnimEventFxBinding> bindings) {
        const Ref<AnimEventFxDispatcher> d = actor->AddComponent<AnimEventFxDispatcher>();
        d->Bindings = std::move(bindings);
        actor->SetActive(true);
        return d;
    }
    // The arguments the animation relay gives for a change from one state to another: the
    // entered state first for kinds 0 and 1, the left one first for kinds 2 and 3.
    static AnimStateChangeEventArgs Relay(const char* from, const char* to, int kind) {
        // From A to B, kind 0 gives B, A and kind 2 gives A, B. Other kinds take the second form
        // and pass through unchanged, which the test of an unknown kind relies on.
        const int a = Animator::StringToHash(from), b = Animator::StringToHash(to);
        return kind == 0 || kind == 1 ? AnimStateChangeEventArgs{b, a, kind} : AnimStateChangeEventArgs{a, b, kind};
    }
    // Counts the instances the binding still keeps track of, not those in the scene. A stopped
    // effect leaves this list at once although its object is still fading out.
    static size_t Live(const Ref<AnimEventFxDispatcher>& d, size_t i) { return d->Bindings[i].get_LiveInstances().size(); }

    Ref<GameObject> actor;
    Ref<FxPreset> looping;
};

}  // namespace

TEST_F(AnimEventFxTest, ARelaysKindTellsWhichEndOfTheChangeIsFirstAndWhetherItCompleted) {
    struct Case {
        int kind;
        bool toFirst, completed;
    };
    // Kinds 0 and 1 name the entered state first, 2 and 3 the left one. Within each pair the odd
    // kind is the completed change.
    for (const Case& k : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{3, false, true}}) {
        const AnimStateChange c = AnimStateChange::FromRelayArgs(Relay("A", "B", k.kind));
        EXPECT_EQ(c.First, Animator::StringToHash(k.toFirst ? "B" : "A")) << k.kind;
        EXPECT_EQ(c.Second, Animator::StringToHash(k.toFirst ? "A" : "B")) << k.kind;
        EXPECT_EQ(c.Completed, k.completed) << k.kind;
    }
    EXPECT_THROW(AnimStateChange::FromRelayArgs(Relay("A", "B", 4)), NotImplementedException);
}

TEST_F(AnimEventFxTest, AStateChangeFiresTheBindingsOfEitherEndAndTheWildcardMatchesAnyOther) {
    auto enterB = Binding("enter B");
    enterB.StartTrigger = AnimEventFxBinding::EnterBegins;
    enterB.StartState = "B";
    enterB.StartOtherStates = {"A"};
    auto exitA = Binding("exit A");
    exitA.StartTrigger = AnimEventFxBinding::ExitBegins;
    exitA.StartState = "A";
    exitA.StartOtherStates = {"B"};
    auto anyToB = Binding("any to B");
    anyToB.StartTrigger = AnimEventFxBinding::EnterBegins;
    anyToB.StartState = "B";
    // C does not match a change that comes from A, so this binding can fire only through the
    // wildcard. The next one lists C alone and shows the difference.
    anyToB.StartOtherStates = {"C", AnimEventFxBinding::kAnyState};
    auto fromC = Binding("from C");
    fromC.StartTrigger = AnimEventFxBinding::EnterBegins;
    fromC.StartState = "B";
    fromC.StartOtherStates = {"C"};
    auto completed = Binding("completed");
    completed.StartTrigger = AnimEventFxBinding::EnterCompleted;
    completed.StartState = "B";
    completed.StartOtherStates = {"A"};
    const Ref<BasicAnimation> relay = actor->AddComponent<BasicAnimation>();
    const Ref<AnimEventFxDispatcher> d = Wake({enterB, exitA, anyToB, fromC, completed});
    // Heard through the object's animation relay while enabled.
    AnimStateChangeEventArgs begin = Relay("A", "B", 0);
    // One event serves both ends. B is entered from A, so the enter binding fires, and A is left
    // towards B, so the exit binding fires from the same arguments. No frame is stepped in this
    // test, so the counts move only with the events.
    relay->StateChanged(relay.get(), &begin);
    EXPECT_EQ(Live(d, 0), 1u);
    EXPECT_EQ(Live(d, 1), 1u);
    EXPECT_EQ(Live(d, 2), 1u);
    EXPECT_EQ(Live(d, 3), 0u);
    EXPECT_EQ(Live(d, 4), 0u) << "not completed yet";
    // This is the same change told a second time from the other end. A dispatcher that also took
    // this kind would start the exit effect twice.
    AnimStateChangeEventArgs exit = Relay("A", "B", 2);
    relay->StateChanged(relay.get(), &exit);
    EXPECT_EQ(Live(d, 1), 1u) << "kinds 2 and 3 are not listened to";
    AnimStateChangeEventArgs current = Relay("A", "B", 1);
    relay->StateChanged(relay.get(), &current);
    EXPECT_EQ(Live(d, 4), 1u);
    d->set_enabled(false);
    // The event is the one that fired before, so the unchanged count shows that the dispatcher no
    // longer listens. Disabling it also leaves the effect that is already live in the list.
    relay->StateChanged(relay.get(), &begin);
    EXPECT_EQ(Live(d, 0), 1u) << "not heard while disabled";
}

TEST_F(AnimEventFxTest, OnTheRelaysOwnChangesEnterBindingsFireOnEnteringAndExitBindingsOnLeaving) {
    // A real animator and its relay: A is current, then a cross-fade to B.
    const Ref<Animator> animator = actor->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(animtest::kProbeController, "probe.controller"));
    animtest::Log log;
    const Ref<animtest::ProbeController> relay = actor->AddComponent<animtest::ProbeController>();
    // Both states are registered with the relay before anything wakes, so their changes are among
    // those it reports.
    relay->registrations = {{0, "A"}, {0, "B"}};
    relay->log = &log;
    struct Case {
        const char* name;
        int trigger;
        const char* state;
        bool onBegin, onComplete;  // fires as the fade begins, once B is current
    };
    const Case cases[] = {{"enter B", AnimEventFxBinding::EnterBegins, "B", true, false},
                          {"enter A", AnimEventFxBinding::EnterBegins, "A", false, false},
                          {"exit A", AnimEventFxBinding::ExitBegins, "A", true, false},
                          {"exit B", AnimEventFxBinding::ExitBegins, "B", false, false},
                          {"B entered", AnimEventFxBinding::EnterCompleted, "B", false, true},
                          {"A left", AnimEventFxBinding::ExitCompleted, "A", false, true}};
    std::vector<AnimEventFxBinding> bindings;
    for (const Case& k : cases) {
        auto b = Binding(k.name);
        b.StartTrigger = k.trigger;
        b.StartState = k.state;
        // The wildcard takes the other state out of the question, so the trigger and the binding's
        // own state alone decide whether it fires.
        b.StartOtherStates = {AnimEventFxBinding::kAnyState};
        bindings.push_back(b);
    }
    const Ref<AnimEventFxDispatcher> d = Wake(bindings);
    // A's own entry as the animator starts is not counted.
    Step(5);
    // Starting the animator may itself fire bindings for A, so the counts are noted here and only
    // the growth is compared. The counts are unsigned, so the difference works only as long as
    // none of them falls; the looping effects see to that.
    std::vector<size_t> before;
    for (size_t i = 0; i < std::size(cases); ++i) before.push_back(Live(d, i));
    const auto fired = [&](size_t i) { return Live(d, i) - before[i]; };
    // The fade starts with the animator's step; the relay reads it the frame after.
    animator->CrossFade("B", 0.25f, 0);
    Step(2);
    ASSERT_TRUE(animator->IsInTransition(0));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(fired(i), cases[i].onBegin ? 1u : 0u) << cases[i].name << " as it begins";
    const auto bCurrent = [&] {
        // The hash alone is not enough: the fade must be over as well, as the completed triggers
        // belong to its end.
        return animator->GetCurrentAnimatorStateInfo(0).shortNameHash == Animator::StringToHash("B") && !animator->IsInTransition(0);
    };
    // The loop waits for the state and not for a fixed number of frames. Its limit of 120 frames
    // makes a fade that never ends fail at the next check and not hang.
    for (int frame = 0; frame < 120 && !bCurrent(); ++frame) Step();
    ASSERT_TRUE(bCurrent());
    // The relay reads the animator one frame behind, so the completed change reaches the bindings
    // only with this extra step.
    Step();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired(i), cases[i].onBegin || cases[i].onComplete ? 1u : 0u) << cases[i].name << " once B is current";
}

TEST_F(AnimEventFxTest, TheNthFiltersCountMatchesOnly) {
    struct Case {
        int filter;
        float value;
        std::vector<int> fired;  // of matches 1..9
    };
    // With 3, SkipEveryNth drops matches 3, 6 and 9, and OnlyEveryNth keeps just those. With 1
    // every match is an nth one, so the first drops all and the second keeps all. The 2.9 is cut
    // to 2 and not rounded to 3, so matches 2, 4, 6 and 8 are dropped. A skip chance of 0 drops
    // nothing.
    const Case cases[] = {
        {AnimEventFxBinding::SkipEveryNth, 3.0f, {1, 2, 4, 5, 7, 8}},
        {AnimEventFxBinding::OnlyEveryNth, 3.0f, {3, 6, 9}},
        {AnimEventFxBinding::SkipEveryNth, 1.0f, {}},
        {AnimEventFxBinding::OnlyEveryNth, 1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {AnimEventFxBinding::SkipEveryNth, 2.9f, {1, 3, 5, 7, 9}},
        {AnimEventFxBinding::SkipChance, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    std::vector<AnimEventFxBinding> bindings;
    for (const Case& k : cases) {
        auto b = Binding("step");
        b.StartTrigger = AnimEventFxBinding::AnimationEvent;
        b.StartEventName = "step";
        b.StartFilter = k.filter;
        b.StartFilterValue = k.value;
        bindings.push_back(b);
    }
    const Ref<AnimEventFxDispatcher> d = Wake(bindings);
    std::vector<std::vector<int>> fired(std::size(cases));
    for (int match = 1; match <= 9; ++match) {
        std::vector<size_t> before;
        for (size_t i = 0; i < std::size(cases); ++i) before.push_back(Live(d, i));
        // If this event advanced the counters, the nth match would come too early and the lists
        // above would shift.
        d->OnFxEvent("other");  // no match: counts nothing
        d->OnFxEvent("step");
        // A fired binding has one more live instance than before. No frame passes within the loop,
        // so no instance can end and hide a start.
        for (size_t i = 0; i < std::size(cases); ++i)
            if (Live(d, i) > before[i]) fired[i].push_back(match);
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fired[i], cases[i].fired) << "filter " << cases[i].filter << " value " << cases[i].value;
}

TEST_F(AnimEventFxTest, StartAndStopOnOneEventFadeEverythingLiveTheNewOneTooWithinAShortTime) {
    auto dust = Binding("dust");
    // Start and stop share one event. The start is handled first and the stop then takes in the
    // instance just made, so a single event leaves nothing in the live list.
    dust.StartTrigger = dust.StopTrigger = AnimEventFxBinding::AnimationEvent;
    dust.StartEventName = dust.StopEventName = "step";
    auto puff = Binding("puff");
    // The two times add up to 0.1 seconds and one frame. The step after the start uses up that
    // frame and leaves 0.1 seconds, which is shorter than the stop fade.
    puff.Preset = Preset(Sparks(false, 0.05f, 0.05f + 1.0f / 60.0f));
    puff.StartTrigger = puff.StopTrigger = AnimEventFxBinding::AnimationEvent;
    puff.StartEventName = "go";
    puff.StopEventName = "step";
    const Ref<AnimEventFxDispatcher> d = Wake({dust, puff});
    d->OnFxEvent("go");
    Step();
    const Ref<FxInstance> shortOne = d->Bindings[1].get_LiveInstances().at(0);
    ASSERT_NEAR(shortOne->get_RemainingLifetime(), 0.1f, 1e-4f);
    // The clip's call by name.
    actor->SendMessage(AnimEventFxDispatcher::kReceiver, std::string("step"));
    EXPECT_EQ(Live(d, 0), 0u);
    EXPECT_EQ(Live(d, 1), 0u);
    EXPECT_NEAR(shortOne->get_RemainingLifetime(), 0.1f, 1e-4f) << "less than the fade: kept";
    // Both live lists are empty by now, so the fading instances can only be found by searching the
    // scene.
    const std::vector<Ref<FxInstance>> all = Object::FindObjectsOfType<FxInstance>();
    int fading = 0;
    for (const Ref<FxInstance>& fx : all)
        if (fx && fx != shortOne && fx->get_FadeDuration() > 0.0f) {
            ++fading;
            EXPECT_NEAR(fx->get_RemainingLifetime(), AnimEventFxBinding::kStopFade, 1e-5f);
        }
    EXPECT_EQ(fading, 1) << "the new one";
    // Ten frames are a sixth of a second, enough for both the short effect and the stop fade to
    // end and for their objects to be gone.
    Step(10);
    EXPECT_FALSE(shortOne);
    EXPECT_TRUE(Object::FindObjectsOfType<FxInstance>().empty());
}

TEST_F(AnimEventFxTest, AnAttachOffsetIsInTheParentsScaleNotTheAttachTransformsOwn) {
    const Ref<GameObject> body = GameObject::Create("Body");
    body->transform()->set_position({-3, 0, 0});
    actor->transform()->SetParent(body->transform(), false);
    actor->transform()->set_localScale({2, 2, 2});
    auto b = Binding("glow");
    // The parent stands at -3 with scale 1, so an offset of 1 leads to -2. Counted in the actor's
    // own doubled scale it would lead to -1, which is why the picture is also checked for darkness
    // there. The effect still becomes a child of the actor.
    b.PositionOffset = {1, 0, 0};
    const Ref<AnimEventFxDispatcher> d = Wake({b});
    EXPECT_TRUE(d->DispatchByName("glow"));
    const Ref<FxInstance> fx = d->Bindings[0].get_LiveInstances().at(0);
    EXPECT_TRUE(Vector3::Distance(fx->transform()->position(), {-2, 0, 0}) < 1e-4f);
    EXPECT_TRUE(fx->transform()->parent() == actor->transform());
    Step(20);
    EXPECT_GT(Brightness(Probe(-2, 0)), 600);
    EXPECT_EQ(Brightness(Probe(-1, -0.8f)), 0) << "not two units off";
    // A name without a binding is ignored and leaves the other bindings' effects running.
    d->StopByName("no such binding");
    EXPECT_EQ(Live(d, 0), 1u);
    d->StopByName("glow");
    Step(10);
    EXPECT_EQ(Brightness(Probe(-2, 0)), 0);
}

TEST_F(AnimEventFxTest, ABindingWithBadSettingsIsLeftOutAloneWithItsError) {
    auto noAttach = Binding("no attach");
    noAttach.Attach = Ref<Transform>();
    auto badFilter = Binding("bad filter");
    // Only the stop side is wrong here, yet the whole binding is refused, so it cannot start an
    // effect that it could not stop properly.
    badFilter.StopFilter = 7;
    auto lowCount = Binding("low count");
    lowCount.StartFilter = AnimEventFxBinding::SkipEveryNth;
    // A counting filter needs at least 1: 0.5 cut to a whole number would be 0, and there is no
    // zeroth match.
    lowCount.StartFilterValue = 0.5f;
    auto noTable = Binding("no table");
    noTable.SpawnMode = AnimEventFxBinding::Surface;
    auto badMode = Binding("bad mode");
    badMode.SpawnMode = 3;
    // Callbacks are only methods offered by name: an unknown one fails its binding alone.
    const Ref<GameObject> bellObject = GameObject::Create("Bell");
    bellObject->transform()->set_position({2, 2, 0});
    bellObject->AddComponent<ParticleSystemRenderer>();
    const Ref<ParticleSystem> bell = bellObject->AddComponent<ParticleSystem>();
    // The bell does not play by itself, so finding it playing later proves that the callback ran.
    bell->set_playOnAwake(false);
    bell->set_startSpeed(0.0f);
    bell->set_emissionRate(30.0f);
    auto unknownMethod = Binding("ring");
    unknownMethod.CallbackTarget = bell;
    unknownMethod.CallbackMethod = "Explode";
    // Two bindings share this name on purpose. The refused one must not keep the good one from
    // being found by name.
    auto good = Binding("ring");
    good.CallbackTarget = bell;
    good.CallbackMethod = "Play";
    const Ref<AnimEventFxDispatcher> d = Wake({noAttach, badFilter, lowCount, noTable, badMode, unknownMethod, good});
    const std::string errors = testsupport::LoggedText(LogType::Error);
    // The errors are found by the binding's name, except for the unknown method: its binding
    // shares a name with the good one, so the method's name is looked for.
    for (const char* name : {"no attach", "bad filter", "low count", "no table", "bad mode", "Explode"})
        EXPECT_NE(errors.find(name), std::string::npos) << name << "\n" << errors;
    // The loop stops before the last entry because that one, at index 6, is the good binding.
    for (size_t i = 0; i + 1 < d->Bindings.size(); ++i) EXPECT_FALSE(d->IsBindingReady(i)) << d->Bindings[i].Name;
    EXPECT_TRUE(d->IsBindingReady(6));
    EXPECT_FALSE(d->DispatchByName("no attach"));
    EXPECT_TRUE(d->DispatchByName("ring"));
    EXPECT_EQ(Live(d, 5), 0u);
    EXPECT_EQ(Live(d, 6), 1u);
    Step(20);
    EXPECT_TRUE(bell->isPlaying()) << "its callback ran";
    EXPECT_GT(Brightness(Probe(2, 2)), 600);
    Step(5);
    // A refused binding must stay out of the per-frame work too; otherwise its missing parts would
    // raise exceptions during the steps above.
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "") << "nothing fails each frame";
}

TEST_F(AnimEventFxTest, ASurfaceBindingPlacesTheGroundsEffectBelowTheAttachPoint) {
    const Ref<GameObject> ground = GameObject::CreatePrimitive(PrimitiveType::Cube);
    ground->transform()->set_position({0, -1.5f, 0});
    ground->transform()->set_localScale({6, 1, 1});
    // The ground is only made invisible. Its collider stays and can still be hit, while the
    // picture shows nothing but the sparks.
    ground->GetComponent<Renderer>()->set_enabled(false);
    ground->AddComponent<SurfaceTypeMap>()->FixedType = 4;
    const Ref<NamedSlotTable> table = ScriptableObject::CreateInstance<NamedSlotTable>();
    // The effect is chosen by number: the ground reports surface type 4, and slot 4 of the table
    // holds the preset.
    table->slots[4] = Preset(Sparks(false, 0.2f, 0.5f, 60.0f));
    auto step = Binding("step");
    step.SpawnMode = AnimEventFxBinding::Surface;
    step.SurfaceTable = table;
    // A quarter turn about x points the forward axis straight down, towards the ground below the
    // attach point.
    step.RotationOffset = {90, 0, 0};  // looking down
    step.StartTrigger = AnimEventFxBinding::AnimationEvent;
    step.StartEventName = "foot";
    // The cube is 1 high around -1.5, so its top lies at -1, half a unit below this point. The
    // picture is probed at -1.05, just under that edge.
    actor->transform()->set_position({1, -0.5f, 0});
    const Ref<AnimEventFxDispatcher> d = Wake({step});
    d->OnFxEvent("foot");
    ASSERT_EQ(Live(d, 0), 1u);
    // The effect belongs to the surface that was hit and not to the actor, so it stays with the
    // ground when the actor moves on.
    EXPECT_TRUE(d->Bindings[0].get_LiveInstances()[0]->transform()->parent() == ground->transform());
    Step(6);
    EXPECT_GT(Brightness(Probe(1, -1.05f)), 600) << "on the ground's top";
    // The preset's 0.2 and 0.5 seconds make 42 frames. With the 6 before, 66 have passed, so the
    // effect has ended by itself without a stop and has dropped out of the live list.
    Step(60);
    EXPECT_EQ(Live(d, 0), 0u) << "pruned once gone";
    EXPECT_EQ(Brightness(Probe(1, -1.05f)), 0);
}
