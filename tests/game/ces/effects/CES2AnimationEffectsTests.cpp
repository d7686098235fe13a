// The animation effects on the shipped girl and fox (and a legacy-animated prop), stepped frame
// by frame: each graph runs its effect from bus event 90 and stops it from event 91.
#include "game/ces/effects/CES2AnimationEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"

namespace cestest {
namespace {

// The graph text in LoadEffect repeats 90 and 91 as literals, so a change to either constant has
// to be made there too or the dispatched event reaches no trigger.
constexpr int kGo = 90;
constexpr int kStop = 91;

// Each test loads a graph with one effect, drives it through Run and StopEffect, and reads the
// outcome from the effect's flags and from the girl's, fox's or prop's animation. Loading does not
// start the effect, so a test can still set fields or character state between LoadEffect and Run.
class AnimationEffectTest : public CharacterSceneTest {
protected:
    void SetUp() override {
        CharacterSceneTest::SetUp();
        PlaceCharacters();
    }
    // One effect node of the type with inline component fields; `node` adds node fields and
    // `extra` more node lists of the graph (each starting with a comma).
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& extra = "",
                           const std::string& objects = "") {
        // InputKinds pairs with InputIds by position: trigger 1 has kind 0 and starts the effect,
        // trigger 2 has kind 1 and stops it. The `node` text lands inside the effect node before
        // its Component, while `extra` lands after the closed effects list, which is why both must
        // bring their own leading comma.
        LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}},
                                 {"Id": 2, "Name": "stop", "TriggerType": 36, "Component": {"fields": {"eventId": 91}}}],
                    "effects": [{"Id": 3, "Name": "e", "EffectType": )" +
                      std::to_string(type) + R"(, "InputIds": [1, 2], "InputKinds": [0, 1], "StopMode": 2)" + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + extra,
                  objects);
        // This is a plain pointer into the loaded graph, so it must not be used after UnloadGraph;
        // each later LoadEffect sets it anew.
        effect = FirstEffect();
        return effect;
    }
    void Run(int frames = 1) {
        // The event is dispatched before stepping, so the first of the `frames` updates is the one
        // in which the effect starts. Time within a run is therefore about one frame behind the
        // frame count.
        Dispatch(kGo);
        Step(frames);
    }
    void StopEffect(int frames = 1) {
        Dispatch(kStop);
        Step(frames);
    }
    template <class T>
    T* Effect() const {
        return Comp<T>(effect);
    }
    // The state change the animator wrapper publishes, raised as its layer map would.
    static void RaiseStateChange(const Ref<BasicAnimation>& on, const char* state, int kind) {
        // The state is passed as its name hash, as the animator identifies states. In the rows
        // below kind 2 is an exit, 0 an entry and 3 a finished transition.
        AnimStateChangeEventArgs args{Animator::StringToHash(state), 0, kind};
        on->StateChanged(on.get(), &args);
    }
    // Gives a type-55 effect the girl's animation and initialises it again.
    void BindGirl() {
        // The reference can only be filled in once the graph exists, and by then the effect has
        // already initialised without it. Pausing and resuming makes it initialise again and
        // subscribe to the girl.
        Effect<CES2PlayCharacterAnimationEffect>()->targetAnimation = OfGirl<BasicAnimation>();
        PauseAndResume();
    }
    // The girl at yaw 0 with her controller switched off: her own turning toward her facing
    // would write the rotation too.
    void HoldStill() {
        OfGirl<CharacterAnimBase>()->set_enabled(false);
        girl->transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, 0.0f));
    }
    static float Yaw(const Ref<GameObject>& go) { return go->transform()->rotation().eulerAngles().y; }

    CES2Effect* effect = nullptr;
};

// A linear key: [time, value, in tangent, out tangent].
const char* const kFallingCurve = R"("curve": [[0, 1, -1, -1], [1, 0, -1, -1]])";

// ---- 2 ----

TEST_F(AnimationEffectTest, AFloatFallsAlongTheCurveAndFiresOnTheFirstUpdateAfterItsDuration) {
    // The curve runs from 1 to 0 and scales floatValue, so the parameter should go 2.0, then 1.0
    // at half a second, then 0.
    LoadEffect(2, std::string(R"("parameterName": "CarryHeight", "isBool": false, "floatValue": 2.0, "duration": 1.0, "useCurve": true, )") +
                      kFallingCurve,
               kGirlNode);
    const Ref<BasicAnimation> girlAnimation = OfGirl<BasicAnimation>();
    Run();
    EXPECT_NEAR(girlAnimation->GetFloat("CarryHeight"), 2.0f, 1e-4f);
    EXPECT_FALSE(effect->Completed);
    Step(30);
    // One frame moves the value by 2.0 / 60, about 0.033, so the 0.04 tolerance forgives being a
    // single frame early or late.
    EXPECT_NEAR(girlAnimation->GetFloat("CarryHeight"), 1.0f, 0.04f) << "half way down";
    EXPECT_TRUE(Effect<CES2AnimatorParameterEffect>()->IsRunning() == false) << "running means waiting for a state";
    // This makes 60 updates, but the first was at time zero, so 59/60 of a second has passed and
    // the effect must still be open. Two more updates carry it past the full second.
    Step(29);
    EXPECT_FALSE(effect->Completed);
    Step(2);
    EXPECT_TRUE(effect->Completed);
    EXPECT_NEAR(girlAnimation->GetFloat("CarryHeight"), 0.0f, 1e-4f);
}

// With a duration of 0 the curve has no time to run over: the parameter gets the full 2.0 and not
// the curve's end value of 0.
TEST_F(AnimationEffectTest, AFloatWithoutDurationIsSetAndFiresAtOnce) {
    LoadEffect(2, std::string(R"("parameterName": "CarryHeight", "isBool": false, "floatValue": 2.0, "duration": 0, "useCurve": true, )") +
                      kFallingCurve,
               kGirlNode);
    Run();
    EXPECT_FLOAT_EQ(OfGirl<BasicAnimation>()->GetFloat("CarryHeight"), 2.0f);
    EXPECT_TRUE(effect->Completed);
}

// A trigger parameter waiting for a state: only the named state's exit on the target fires it.
struct StateChangeRow {
    const char* name;
    bool onFox;
    const char* state;
    int kind;
    bool fires;
};

// Each row raises one state change on the girl or the fox while the effect waits on the girl for
// "Hold".
class WaitForStateExit : public AnimationEffectTest, public ::testing::WithParamInterface<StateChangeRow> {};

TEST_P(WaitForStateExit, FiresOnlyOnTheNamedStatesExit) {
    const StateChangeRow& row = GetParam();
    // Setting the trigger parameter would normally finish the effect in the same update;
    // waitForState holds the completion back until the state change arrives.
    LoadEffect(2, R"("parameterName": "ClimbUp", "isTrigger": true, "waitForState": true, "stateName": "Hold")", kGirlNode);
    Run();
    ASSERT_FALSE(effect->Completed) << "waits";
    EXPECT_TRUE(Effect<CES2AnimatorParameterEffect>()->IsRunning());
    // The event is raised by hand, so the result does not depend on whether the girl's animator
    // really passes through the state.
    RaiseStateChange(row.onFox ? OfFox<BasicAnimation>() : OfGirl<BasicAnimation>(), row.state, row.kind);
    EXPECT_EQ(effect->Completed, row.fires);
}

// Every row after the first differs from it in a single respect (state, kind or animator), so a
// failing row names the check that was lost.
INSTANTIATE_TEST_SUITE_P(Rows, WaitForStateExit,
                         ::testing::Values(StateChangeRow{"TheExit", false, "Hold", 2, true},
                                           StateChangeRow{"AnotherState", false, "Carry", 2, false},
                                           StateChangeRow{"EnteredNotLeft", false, "Hold", 0, false},
                                           StateChangeRow{"TransitionFinished", false, "Hold", 3, false},
                                           StateChangeRow{"AnotherAnimator", true, "Hold", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fired and Completed part ways here: the effect has been started, but with its target inactive it
// neither writes the parameter nor finishes.
TEST_F(AnimationEffectTest, AnInactiveTargetIsLeftAloneAndTheNodeStaysActive) {
    LoadEffect(2, R"("parameterName": "CarryHeight", "isBool": false, "floatValue": 2.0, "duration": 0)", kGirlNode);
    girl->SetActive(false);
    Run();
    EXPECT_TRUE(effect->get_Fired());
    EXPECT_FALSE(effect->Completed);
    girl->SetActive(true);
    // The parameter still reads 0, so the 2.0 was not written late when the girl came back.
    EXPECT_FLOAT_EQ(OfGirl<BasicAnimation>()->GetFloat("CarryHeight"), 0.0f);
}

// ---- one subscription per component (2, 55, 59) ----

struct SubscriberRow {
    const char* name;
    int type;
    const char* fields;
    const char* node;
    // Type 55 acts on its serialised animation: the girl's, given after the load.
    bool bindGirl = false;
};

// The three effect types that can wait for a state exit share one contract: one listener while
// begun, none after a teardown, and a working one after a restart.
class StateExitSubscription : public AnimationEffectTest, public ::testing::WithParamInterface<SubscriberRow> {};

TEST_P(StateExitSubscription, OneRegistrationThroughResumesTeardownAndRestore) {
    const SubscriberRow& row = GetParam();
    const Ref<BasicAnimation> target = OfGirl<BasicAnimation>();
    // The girl's animation may have listeners of its own, so the counts below are compared with
    // this starting number and not with zero. It has to be read before the graph loads, because
    // loading already subscribes.
    const std::size_t before = target->StateChanged.Count();
    LoadEffect(row.type, row.fields, row.node);
    // For type 55 the subscription first appears here; the other two find the girl through their
    // node during the load.
    if (row.bindGirl) BindGirl();
    EXPECT_EQ(target->StateChanged.Count(), before + 1);
    PauseAndResume();
    // Two resumes in a row would show a count of before + 3 if each initialisation added a
    // listener without dropping the last.
    PauseAndResume();
    EXPECT_EQ(target->StateChanged.Count(), before + 1) << "an Init without a teardown replaces the subscription";
    system->Teardown();
    EXPECT_EQ(target->StateChanged.Count(), before) << "the teardown removed it";
    // The same graph is begun again without a reload, so the effect must be able to subscribe anew
    // from the fields it kept.
    system->Begin();
    EXPECT_EQ(target->StateChanged.Count(), before + 1) << "begun again";
    Run();
    ASSERT_FALSE(effect->Completed);
    RaiseStateChange(target, "Hold", 2);
    EXPECT_TRUE(effect->Completed);
    system->Teardown();
    // The flags are put back by hand to those of a started, waiting effect. Without this the exit
    // could be ignored because the effect is not active, and a listener left behind would go
    // unnoticed.
    effect->Completed = false;
    effect->Fired = true;
    RaiseStateChange(target, "Hold", 2);
    EXPECT_FALSE(effect->Completed) << "nothing heard after the teardown";
}

// All three rows wait for "Hold", the state that the test body raises by name, so a new row must
// use it too.
INSTANTIATE_TEST_SUITE_P(
    Rows, StateExitSubscription,
    ::testing::Values(SubscriberRow{"AnimatorParameter", 2, R"("parameterName": "ClimbUp", "isTrigger": true, "waitForState": true, "stateName": "Hold")", kGirlNode},
                      SubscriberRow{"PlayCharacterAnimation", 55, R"("waitForState": true, "stateName": "Hold")", "", true},
                      SubscriberRow{"CharacterActionAnimation", 59, R"("waitForState": true, "stateName": "Hold")", kGirlNode}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- 23 ----

struct FacingRow {
    const char* name;
    int startFacing;  // the fox's facing value: 0 toward +x, 1 toward -x
    int facing;       // the effect's
    bool animateTurn;
    bool turns;       // its facing value changes
    bool turnAsked;   // the turn bool and the scripted-turn flag are set
};

// Rows combine the fox's starting side with the side asked for and with whether a turn animation
// is wanted.
class SetFacing : public AnimationEffectTest, public ::testing::WithParamInterface<FacingRow> {};

// Completion is expected in all rows, even when the fox already faces the right way. The facing
// value and the request for an animated turn are checked apart, because the first can change
// without the second.
TEST_P(SetFacing, TurnsWhenTheSideDiffersAndFiresEitherWay) {
    const FacingRow& row = GetParam();
    LoadEffect(23, R"("facing": )" + std::to_string(row.facing) + R"(, "animateTurn": )" + (row.animateTurn ? "true" : "false"),
               kFoxNode);
    const Ref<CharacterAnimBase> c = OfFox<CharacterAnimBase>();
    c->SetFacing(row.startFacing);
    // Cleared after the starting side is set, so a true value read below can only come from the
    // effect.
    c->SetBool(CharacterAnimBase::kTurnParameter, false);
    // Read right after the effect's update, before the fox's turn state takes the bool.
    Dispatch(kGo);
    // The effect is updated directly instead of through Step, which would also run the fox's
    // controller.
    effect->Update();
    const bool turnBool = c->GetBool(CharacterAnimBase::kTurnParameter);
    EXPECT_TRUE(effect->Completed);
    // Any value other than 0 means the -x side: the row with facing 3 expects a stored value of 1.
    const int wanted = row.facing == 0 ? 0 : 1;
    EXPECT_EQ(c->get_FacingLeft(), row.turns ? wanted : row.startFacing);
    EXPECT_EQ(turnBool, row.turnAsked);
    EXPECT_EQ(c->get_ScriptedTurnPending(), row.turnAsked);
}

// "WithoutTheTurn" is the row that separates the two results: the side flips from 1 to 0, but
// neither the turn bool nor the scripted-turn flag is set.
INSTANTIATE_TEST_SUITE_P(Rows, SetFacing,
                         ::testing::Values(FacingRow{"TowardPlusXFromMinusX", 1, 0, true, true, true},
                                           FacingRow{"TowardMinusXFromPlusX", 0, 3, true, true, true},
                                           FacingRow{"AlreadyThere", 0, 0, true, false, false},
                                           FacingRow{"WithoutTheTurn", 1, 0, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- 78 ----

TEST_F(AnimationEffectTest, RotateToIsHalfWayAfterHalfItsDurationAndAtYawNinetyAtTheEnd) {
    // No target angle is given, so the effect's own default of 90 degrees applies.
    LoadEffect(78, R"("duration": 2.0)", kGirlNode);
    HoldStill();
    Run();
    // Sixty frames are about one of the two seconds, so half of 90 degrees is due. One frame turns
    // her by 0.75 degrees, which the tolerance of 1 covers.
    Step(59);
    EXPECT_NEAR(Yaw(girl), 45.0f, 1.0f) << "half way by slerp";
    EXPECT_NEAR(Effect<CES2RotateToEffect>()->GetProgress(), 0.5f, 0.01f);
    EXPECT_FALSE(effect->Completed);
    // The total is now 122 frames, just past the 120 that two seconds take.
    Step(62);
    EXPECT_TRUE(effect->Completed);
    EXPECT_NEAR(Yaw(girl), 90.0f, 0.01f);
}

// A stop completes the effect without jumping to the end angle. After 30 of 120 frames she is near
// 22.5 degrees, so staying below 30 rules out a snap to 90.
TEST_F(AnimationEffectTest, RotateToStoppedFiresWhereItIs) {
    LoadEffect(78, R"("duration": 2.0)", kGirlNode);
    HoldStill();
    Run(30);
    StopEffect();
    EXPECT_TRUE(effect->Completed);
    EXPECT_LT(Yaw(girl), 30.0f);
}

// ---- 105 ----

struct LayerRow {
    const char* name;
    const char* layer;
    bool fires;
};

// The rows cover the three results of a layer lookup: a layer above the base, the base itself, and
// a name that is not there.
class LayerWeight : public AnimationEffectTest, public ::testing::WithParamInterface<LayerRow> {};

// A refused layer shows in two ways: the effect does not complete, and the weight target of an
// existing layer stays as it was.
TEST_P(LayerWeight, OnlyALayerAboveTheBaseIsWeighted) {
    const LayerRow& row = GetParam();
    LoadEffect(105, R"("layerName": ")" + std::string(row.layer) + R"(", "weight": 0.25)", kGirlNode);
    const Ref<BasicAnimation> a = OfGirl<BasicAnimation>();
    const int index = a->GetLayerIndex(row.layer);
    // A missing layer has a negative index and must not be queried; its 0.0 is a filler that no
    // check reads.
    const float before = index >= 0 ? a->GetLayerWeightTarget(index) : 0.0f;
    Run();
    EXPECT_EQ(effect->Completed, row.fires);
    if (row.fires) {
        EXPECT_FLOAT_EQ(a->GetLayerWeightTarget(index), 0.25f);
    } else if (index >= 0) {
        EXPECT_FLOAT_EQ(a->GetLayerWeightTarget(index), before);
    }
}

// "Base Layer" exists but is still refused, while "Nowhere" has no index, so its row checks the
// completion flag alone.
INSTANTIATE_TEST_SUITE_P(Rows, LayerWeight,
                         ::testing::Values(LayerRow{"ActionLayer", "Action Layer", true}, LayerRow{"BaseLayer", "Base Layer", false},
                                           LayerRow{"NoSuchLayer", "Nowhere", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- legacy animation: 100, 82, 11 ----

class LegacyAnimationEffectTest : public AnimationEffectTest {
protected:
    void SetUp() override {
        AnimationEffectTest::SetUp();
        prop = GameObject::Create("Prop");
        animation = prop->AddComponent<Animation>();
        // Nothing plays until a test asks for it, so the states each test finds enabled are the
        // ones it started.
        animation->set_playAutomatically(false);
        // The keys are linear, so the prop's x is four times the clip's normalized time: 0.25
        // gives 1, 0.5 gives 2 and 0.75 gives 3. The tests read the playback position back from
        // X() this way.
        slide = AnimationClip::FromJson(R"({"name": "Slide", "length": 1.0, "wrapMode": "Loop",
            "curves": [{"property": "localPosition.x", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]})", "slide.json");
        // Lift moves y instead of x, so blending it in does not disturb the position that Slide
        // produces.
        lift = AnimationClip::FromJson(R"({"name": "Lift", "length": 1.0, "wrapMode": "Loop",
            "curves": [{"property": "localPosition.y", "keys": [[0, 0, 4, 4], [1, 4, 4, 4]]}]})", "lift.json");
        animation->AddClip(slide, "Slide");
        animation->AddClip(lift, "Lift");
    }
    // The effect takes the prop's animation (and a clip) and initialises again.
    template <class T>
    T* Bind(const Ref<AnimationClip>& clip = {}) {
        // T must match the loaded effect type, since the component is looked up by it.
        T* c = Effect<T>();
        c->legacyAnimation = animation;
        // Effect types without a `clip` member compile as well; for them the argument is ignored.
        if constexpr (requires { c->clip; }) c->clip = clip;
        PauseAndResume();
        return c;
    }
    float X() const { return prop->transform()->localPosition().x; }
    float Y() const { return prop->transform()->localPosition().y; }

    Ref<GameObject> prop;
    Ref<Animation> animation;
    Ref<AnimationClip> slide, lift;
};

// Two states are enabled at once and the test tells them apart by their times: the first jumps to
// 0.5, the second merely advances by a frame.
TEST_F(LegacyAnimationEffectTest, SampleGivesOnlyTheFirstEnabledStateTheTime) {
    LoadEffect(100, R"("useLegacy": true, "normalizedTime": 0.5)");
    Bind<CES2SampleAnimationEffect>();
    animation->Play("Slide");
    // Blend enables Lift beside Slide, where a second Play would have replaced it.
    animation->Blend("Lift", 1.0f, 0.0f);
    Step();
    // Taken before the effect runs, because the frame inside Run moves Lift on by 1/60 of its
    // one-second length.
    const float liftTime = animation->get_Item("Lift")->normalizedTime();
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_NEAR(animation->get_Item("Slide")->normalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(animation->get_Item("Lift")->normalizedTime(), liftTime + 1.0f / 60.0f, 0.02f) << "the second is not touched";
    EXPECT_NEAR(X(), 2.0f, 0.1f) << "sampled at once";
}

// The prop's animation is bound just as in the test before, yet the character on the node rules it
// out, so the effect finds nothing to sample and does not complete.
TEST_F(LegacyAnimationEffectTest, SampleOnANodeWithACharacterHasNoLegacyAnimation) {
    LoadEffect(100, R"("useLegacy": true, "normalizedTime": 0.5)", kGirlNode);
    Bind<CES2SampleAnimationEffect>();
    animation->Play("Slide");
    Run();
    EXPECT_FALSE(effect->Completed);
}

// A value node (type 9 hands on its offset) bound under `name`.
std::string ValueBound(const char* name, float value) {
    // One value needs text in two places of the graph: a link inside the effect node and the value
    // node in a list of its own. Both come back in one string with '|' between them, and the
    // link's ValueNodeId must equal the value's Id.
    return R"(, "ValueLinks": [{"ParameterName": ")" + std::string(name) + R"(", "ValueNodeId": 9, "Operation": 0}])" +
           std::string("|") + R"(, "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": )" + std::to_string(value) + "}]";
}
// The split is at the first '|', so a parameter name containing that character would break both
// parts.
std::string NodePart(const std::string& both) { return both.substr(0, both.find('|')); }
std::string GraphPart(const std::string& both) { return both.substr(both.find('|') + 1); }

TEST_F(LegacyAnimationEffectTest, SpeedFollowsItsValueUntilStopped) {
    const std::string bound = ValueBound(CES2AnimationSpeedEffect::kSpeedInput, 2.0f);
    // The field says 1.0 and the bound value 2.0; the result of 2.0 below shows that the bound
    // value wins.
    LoadEffect(82, R"("useLegacy": true, "speed": 1.0)", NodePart(bound), GraphPart(bound));
    // Slide has to be playing before the run, because the speed goes to enabled states and Lift,
    // which is idle, keeps 1.0.
    animation->Play("Slide");
    Bind<CES2AnimationSpeedEffect>();
    Run();
    EXPECT_FLOAT_EQ(animation->get_Item("Slide")->speed(), 2.0f);
    EXPECT_FLOAT_EQ(animation->get_Item("Lift")->speed(), 1.0f) << "not playing, not enabled";
    EXPECT_FALSE(effect->Completed) << "driven";
    // Changing the source while the effect is active shows that the speed is read again and not
    // kept from the start.
    system->GetValues()[0]->Offset = 3.0f;
    Step(2);
    EXPECT_FLOAT_EQ(animation->get_Item("Slide")->speed(), 3.0f) << "on every update";
    StopEffect();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FLOAT_EQ(animation->get_Item("Slide")->speed(), 3.0f) << "the last speed stays";
}

TEST_F(LegacyAnimationEffectTest, SpeedWithoutAValueIsSetOnceAndFires) {
    // Without useLegacy and with the fox on the node, the speed goes to the fox's animator; the
    // prop plays no part.
    LoadEffect(82, R"("speed": 0.5)", kFoxNode);
    Run();
    EXPECT_TRUE(effect->Completed);
    // Both the wrapper's stored override and the animator's actual speed are checked, so a value
    // that was stored but not passed on would fail.
    EXPECT_FLOAT_EQ(OfFox<BasicAnimation>()->GetAnimatorSpeedOverride(), 0.5f);
    EXPECT_FLOAT_EQ(OfFox<BasicAnimation>()->get_Animator()->speed(), 0.5f);
}

// A value bound to the progress turns playing into scrubbing: the clip's position comes from the
// value, and the effect stays open until its stop event.
TEST_F(LegacyAnimationEffectTest, PlayDrivenByProgressScrubsTheClipUntilStopped) {
    const std::string bound = ValueBound(CES2EffectBehaviour::kProgressName, 0.25f);
    LoadEffect(11, R"("fadeTime": 0)", NodePart(bound), GraphPart(bound));
    Bind<CES2PlayAnimationEffect>(slide);
    Run();
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_FALSE(effect->Completed) << "driven";
    // Sampled at the progress, then played on for the frame.
    EXPECT_NEAR(X(), 1.0f, 0.1f);
    system->GetValues()[0]->Offset = 0.75f;
    Step(2);
    EXPECT_NEAR(X(), 3.0f, 0.1f) << "scrubbed on every update";
    system->GetValues()[0]->Offset = 0.5f;
    StopEffect();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(animation->isPlaying()) << "stopped";
}

// With no bound progress the effect just starts the clip and completes, while the clip plays on.
// Slide is one second long, so 0.5 is the same point in seconds and as a fraction.
TEST_F(LegacyAnimationEffectTest, PlayWithoutAValuePlaysFromItsStartTimeAndFires) {
    LoadEffect(11, R"("fadeTime": 0, "startTime": 0.5)");
    Bind<CES2PlayAnimationEffect>(slide);
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_TRUE(animation->IsPlaying("Slide"));
    EXPECT_NEAR(animation->get_Item("Slide")->normalizedTime(), 0.5f, 0.05f);
}

// ---- 55 and 59 ----

TEST_F(AnimationEffectTest, PlayCharacterAnimationStoppedWhileWaitingSetsTheExitBoolAndDoesNotFire) {
    // The stop does not end the wait. It asks the animator to leave the action through the exit
    // bool, and completion still depends on the state change.
    LoadEffect(55, R"("waitForState": true, "stateName": "Hold", "actionIndex": 2)");
    BindGirl();
    const Ref<BasicAnimation> a = Effect<CES2PlayCharacterAnimationEffect>()->get_Target();
    ASSERT_TRUE(a);
    Run();
    // The animator parameter is the effect's actionIndex plus one: 2 is sent as 3, and in the next
    // test 0 is sent as 1.
    EXPECT_EQ(a->GetInteger(CharacterAnimBase::kActionIndexParameter), 3);
    EXPECT_TRUE(a->GetBool(CharacterAnimBase::kActionParameter));
    EXPECT_TRUE(Effect<CES2PlayCharacterAnimationEffect>()->IsRunning());
    StopEffect();
    EXPECT_TRUE(a->GetBool(CharacterAnimBase::kActionExitParameter));
    EXPECT_FALSE(effect->Completed);
    Step(5);
    EXPECT_FALSE(effect->Completed) << "only the state's exit completes it";
}

TEST_F(AnimationEffectTest, CharacterActionWithoutWaitingFiresAtOnce) {
    LoadEffect(59, R"("actionIndex": 0)", kGirlNode);
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_EQ(OfGirl<BasicAnimation>()->GetInteger(CharacterAnimBase::kActionIndexParameter), 1);
}

// ---- 109, 31 ----

TEST_F(AnimationEffectTest, MotionCurveWithoutACharacterSetsNothingAndFires) {
    // No node text means no character. The effect still completes, so a graph does not hang on it,
    // and neither controller is left with a request.
    LoadEffect(109, "");
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(OfGirl<CharacterAnimBase>()->get_MotionCurvePending());
    EXPECT_FALSE(OfFox<CharacterAnimBase>()->get_MotionCurvePending());
}

// Completion means that the request was handed over: the pending flag is still set on the fox's
// controller when the effect is done.
TEST_F(AnimationEffectTest, MotionCurveOnTheFoxAsksItsController) {
    LoadEffect(109, "", kFoxNode);
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_TRUE(OfFox<CharacterAnimBase>()->get_MotionCurvePending());
}

TEST_F(AnimationEffectTest, LookAtOnTheFoxsIndexHasNoHumanoidAndNeverFires) {
    // The reference 30 points at the "Spot" object appended to the scene, so the look target is
    // valid and the missing humanoid is the one thing that keeps the effect open.
    LoadEffect(31, R"("lookTarget": {"ref": 30}, "duration": 0.5)", kFoxNode, "",
               R"(, {"id": 30, "name": "Spot", "transform": {"position": [2, 1, 0]}})");
    Run();
    // One second is twice the duration, so a timer running without a humanoid would have completed
    // the effect by now.
    Step(60);
    EXPECT_FALSE(effect->Completed);
    EXPECT_FALSE(Effect<CES2HumanoidLookAtEffect>()->get_Humanoid().IsSet());
    StopEffect();
    EXPECT_TRUE(effect->Completed) << "only a stop ends it";
}

TEST_F(AnimationEffectTest, LookAtOnTheGirlWeighsHerLookAndFiresAtTheEnd) {
    LoadEffect(31, R"("lookTarget": {"ref": 30}, "duration": 0.5, "weightCurve": [[0, 1, 0, 0], [1, 1, 0, 0]])", kGirlNode, "",
               R"(, {"id": 30, "name": "Spot", "transform": {"position": [2, 1, 0]}})");
    Run();
    // Sixteen frames are about half of the 0.5 s run, and the flat curve keeps the weight up
    // throughout.
    Step(15);
    EXPECT_TRUE(Effect<CES2HumanoidLookAtEffect>()->IsRunning());
    EXPECT_GT(OfGirl<HumanoidAnimController>()->GetLookAtWeight(), 0.0f);
    // At 36 frames, 0.6 s, the duration has passed.
    Step(20);
    EXPECT_TRUE(effect->Completed);
}

// ---- 15 ----

TEST_F(AnimationEffectTest, TheGirlsSidePointsFollowTheirTransformsAndHerHoldEndsWithTheRun) {
    // No character is named on the node, yet the effect acts on the girl. The weight curve rises
    // in a straight line from 0 to 1 over the half second.
    LoadEffect(15, R"("pointA": {"ref": 30}, "pointB": {"ref": 31}, "duration": 0.5, "weightCurve": [[0, 0, 1, 1], [1, 1, 1, 1]])",
               "", "",
               R"(, {"id": 30, "name": "A", "transform": {"position": [1, 1, 0]}},
                  {"id": 31, "name": "B", "transform": {"position": [2, 1, 0]}})");
    const Ref<GirlAnimController> g = OfGirl<GirlAnimController>();
    // The hold is set by hand before the run, so its release at the end is the effect's doing.
    g->set_AttentionHold(true);
    Run(15);
    EXPECT_TRUE(g->get_SidePointsActive());
    // Fifteen frames are about 0.25 s of 0.5 s. One frame is worth 1/30 of the weight, which the
    // 0.04 tolerance allows for.
    EXPECT_NEAR(g->get_SideValueA(), 0.5f, 0.04f) << "along the curve";
    EXPECT_FLOAT_EQ(g->get_SideValueB(), g->get_SideValueA());
    // Moving the object mid-run tells a point followed on every update from one copied at the
    // start.
    GameObject::Find("B")->transform()->set_position(Vector3(3, 1, 0));
    Step();
    EXPECT_EQ(g->get_SidePointB(), Vector3(3, 1, 0)) << "followed";
    EXPECT_TRUE(g->get_AttentionHold());
    // This makes 32 frames, or 0.53 s, just beyond the duration.
    Step(16);
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(g->get_AttentionHold()) << "released at the end";
}

// ---- the controller switches: 4, 58, 76, 95, 101 ----

struct SwitchRow {
    const char* name;
    int type;
    const char* fields;
    // Evaluated on the fox's controller after the run; it must hold for the row to pass.
    std::function<bool(const CharacterAnimBase&)> expected;
};

// These effects each set a flag on the character's controller and finish at once, so one test body
// serves them all.
class ControllerSwitch : public AnimationEffectTest, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(ControllerSwitch, SetsItsSwitchAndFires) {
    const SwitchRow& row = GetParam();
    LoadEffect(row.type, row.fields, kFoxNode);
    Run();
    EXPECT_TRUE(effect->Completed);
    EXPECT_TRUE(row.expected(*OfFox<CharacterAnimBase>()));
}

// The three wind rows with "push" cover the two flags apart from each other. The first leaves
// noSlowdown out and still expects the walk not to be slowed.
INSTANTIATE_TEST_SUITE_P(
    Rows, ControllerSwitch,
    ::testing::Values(
        SwitchRow{"AttentionHold", 58, R"("release": false)", [](const CharacterAnimBase& c) { return c.get_AttentionHold(); }},
        SwitchRow{"WindPushOnSlowdownOff", 76, R"("push": true)",
                  [](const CharacterAnimBase& c) { return c.Wind().windPushActive && !c.Wind().windSlowsWalk; }},
        SwitchRow{"WindPushOffSlowdownOn", 76, R"("push": false, "noSlowdown": false)",
                  [](const CharacterAnimBase& c) { return !c.Wind().windPushActive && c.Wind().windSlowsWalk; }},
        SwitchRow{"WindBothOff", 76, R"("push": false, "noSlowdown": true)",
                  [](const CharacterAnimBase& c) { return !c.Wind().windPushActive && !c.Wind().windSlowsWalk; }},
        SwitchRow{"CounterPlatformMotion", 95, R"("enabled": true)", [](const CharacterAnimBase& c) { return c.counterPlatformSpeed; }},
        SwitchRow{"WindReactionOff", 101, R"("enabled": false)", [](const CharacterAnimBase& c) { return !c.Wind().windStaggerAllowed; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Both modes are tried, so one pass asks for the mode the fox already has and the other for a
// different one. The effect completes in both.
TEST_F(AnimationEffectTest, LocomotionModeIsAskedForOnlyWhenItDiffers) {
    const Ref<CharacterAnimBase> c = OfFox<CharacterAnimBase>();
    for (const int mode : {0, 1}) {
        LoadEffect(4, R"("mode": )" + std::to_string(mode), kFoxNode);
        // Cleared on each pass, otherwise a request left from the first would count as one from
        // the second.
        c->SetBool(CharacterAnimBase::kModeSwitchParameter, false);
        const int current = c->CharacterMode;
        Dispatch(kGo);
        // Updated directly, so the bool is read before the fox's controller can act on it.
        effect->Update();
        EXPECT_TRUE(effect->Completed);
        EXPECT_EQ(c->GetBool(CharacterAnimBase::kModeSwitchParameter), mode != current) << "mode " << mode;
        // The graph goes so that the next pass can load its own; `effect` is not valid again until
        // then.
        UnloadGraph();
    }
}

}  // namespace
}  // namespace cestest
