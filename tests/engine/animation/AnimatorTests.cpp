// The animator's state machine, followed frame by frame as the game's state maps read it.
#include "engine/animation/Animator.h"

#include <zlib.h>

#include "engine/object/Reflection.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The length of one frame in seconds. Ten frames make one loop of Idle, so expected times can be
// counted in tenths.
constexpr float kDt = 0.1f;

// Idle (loops, 1 s) -> Walk by bool, Walk -> Jump by trigger, Jump -> Idle at exit time.
const char* kController = R"({
  "parameters": [
    {"name": "Walking", "type": "Bool"},
    {"name": "Jump", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 1},
    {"name": "Wave", "type": "Float"},
    {"name": "Count", "type": "Int", "default": 2}
  ],
  "humanBones": {"Head": "Body/Head", "LeftHand": "LeftHand"},
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle", "ikPass": true, "states": [
      {"name": "Idle", "tag": "Calm", "length": 1, "loop": true,
       "curves": {"Wave": [[0, 0, 1, 1], [1, 1, 1, 1]]},
       "events": [{"time": 0.45, "function": "Step", "int": 3}],
       "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walking", "mode": "If"}],
                        "duration": 0.3, "hasFixedDuration": true}]},
      {"name": "Walk", "length": 2, "loop": true, "speedParameter": "Speed",
       "rootVelocity": [0, 0, 1], "rootAngularVelocity": [0, 90, 0],
       "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}], "duration": 0}]},
      {"name": "Jump", "length": 0.5,
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]}
    ]},
    {"name": "Upper", "weight": 0.5, "ikPass": true, "states": [{"name": "Arms", "loop": true}]},
    {"name": "Face", "weight": 1, "states": [{"name": "Blink", "loop": true}]}
  ]
})";

// Records the events and IK calls it receives, and writes IK goals from inside the callback as a
// game script would.
class AnimEventRecorder : public MonoBehaviour {
    ENGINE_COMPONENT(AnimEventRecorder, MonoBehaviour)
public:
    std::vector<int> steps;
    std::vector<int> ikLayers;
    int moves = 0;
    bool handleMove = false;
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // An event in the controller names its function as text, so the method must be registered
        // under that very name to be found.
        r.Method("Step", &AnimEventRecorder::Step);
    }
    void Step(int n) { steps.push_back(n); }
    // Called once for each layer with an IK pass, so the recorded indexes show both which layers
    // ran and in what order.
    void OnAnimatorIK(int layer) override {
        ikLayers.push_back(layer);
        auto a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::RightHand, Vector3(1, 2, 3));
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 0.75f);
        a->SetLookAtPosition(Vector3(0, 5, 0));
        a->SetLookAtWeight(0.4f);
    }
};

// Merely having this handler on the object stops the animator from moving the transform itself.
class RootMoveHandler : public MonoBehaviour {
    ENGINE_COMPONENT(RootMoveHandler, MonoBehaviour)
public:
    Vector3 received;
    int calls = 0;
    void OnAnimatorMove() override {
        ++calls;
        // The frame's motion is read inside the callback, the moment at which a handler would
        // apply it.
        received = GetComponent<Animator>()->deltaPosition();
    }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Hero");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(kController, "hero.controller"));
    }
    // States are compared by the hash of their short name, without the layer.
    int Current(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer).shortNameHash; }
    // Gives 0 while no transition runs, so 0 stands for no next state.
    int Next(int layer = 0) { return animator->GetNextAnimatorStateInfo(layer).shortNameHash; }
    static int H(const char* n) { return Animator::StringToHash(n); }

    Ref<GameObject> go;
    Ref<Animator> animator;
};

}  // namespace

TEST(AnimatorHash, IsCrc32OfTheName) {
    const std::string name = "Base Layer.Idle";
    // The first call, with no data, gives the starting value that zlib asks for. The name is
    // hashed by its length, without the closing zero.
    uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name.data()), uInt(name.size()));
    // The checksum goes through uint32_t first because uLong can be 64 bits wide; the conversion
    // to int then keeps the bits, so a hash may be negative.
    EXPECT_EQ(Animator::StringToHash(name), int(uint32_t(crc)));
    // The empty name shares its hash with "no state", the 0 seen in empty state infos.
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

// No frame has run here: setting the controller is enough to bind it and enter the default states.
TEST_F(AnimatorTest, StartsInTheEntryStatesWithTheirInfo) {
    EXPECT_EQ(animator->layerCount(), 3);
    EXPECT_EQ(animator->GetLayerName(1), "Upper");
    EXPECT_EQ(animator->GetLayerIndex("Face"), 2);
    EXPECT_EQ(animator->GetLayerIndex("None"), -1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, H("Idle"));
    EXPECT_EQ(info.nameHash, H("Idle"));
    EXPECT_EQ(info.fullPathHash, H("Base Layer.Idle"));
    // IsName takes either the short name or the full path with the layer.
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_TRUE(info.IsTag("Calm"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_EQ(Next(), 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->parameterCount(), 5);
    EXPECT_EQ(animator->GetInteger("Count"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndSpeedZeroHolds) {
    Step(25, kDt);  // 2.5 s of a 1 s loop
    // The time is not wrapped at the loop: the whole part counts finished loops and the fraction
    // is the place in the present one.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4f);
    animator->set_speed(0.0f);
    Step(5, kDt);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, ConditionTransitionWithDurationIsFollowedFrameByFrame) {
    Step(2, kDt);
    animator->SetBool("Walking", true);
    Step(1, kDt);  // the transition starts at the end of this frame's animation pass
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), H("Idle"));
    EXPECT_EQ(Next(), H("Walk"));
    // The next state is entered at its start and gets no time in the frame that begins the
    // transition.
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);
    float idleBefore = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(1, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, idleBefore);
    EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-4f);  // 0.1 s of 2 s
    // One frame of 0.1 s out of the fixed duration of 0.3 s.
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 1.0f / 3.0f, 1e-4f);
    // A transition's name is made from the short names of its two states.
    EXPECT_EQ(animator->GetAnimatorTransitionInfo(0).nameHash, H("Idle -> Walk"));
    Step(1, kDt);
    EXPECT_TRUE(animator->IsInTransition(0));
    Step(1, kDt);  // 0.3 s done
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(Current(), H("Walk"));
    EXPECT_EQ(Next(), 0);
    // Walk has run since the transition began, 0.3 s of its 2 s, and keeps that time when it
    // becomes the current state.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.15f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndExitTimeReturns) {
    animator->SetBool("Walking", true);
    // One frame starts the transition and three more finish its 0.3 s, so after five frames Walk
    // is surely current.
    Step(5, kDt);
    ASSERT_EQ(Current(), H("Walk"));
    animator->SetTrigger("Jump");
    Step(1, kDt);
    // A zero-duration transition is never seen in progress.
    EXPECT_EQ(Current(), H("Jump"));
    EXPECT_FALSE(animator->IsInTransition(0));
    // Taking the transition clears the trigger, so it can't be used by a second one.
    EXPECT_FALSE(animator->GetBool("Jump"));
    // Otherwise Idle would leave for Walk again as soon as Jump returned to it, and the checks
    // below would fail.
    animator->SetBool("Walking", false);
    Step(6, kDt);  // past 0.5 s: Jump reaches its exit time
    EXPECT_EQ(Current(), H("Idle"));
    Step(3, kDt);
    EXPECT_EQ(Current(), H("Idle"));  // the trigger did not fire a second time
}

TEST_F(AnimatorTest, CrossFadeAndInterruptionKeepTheCurrentState) {
    // CrossFade measures its duration as a share of the current state's length, while
    // CrossFadeInFixedTime below takes seconds.
    animator->CrossFade("Walk", 0.5f);  // half of Idle's 1 s
    EXPECT_EQ(Next(), 0);                // taken at the next step
    Step(1, kDt);
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_EQ(Next(), H("Walk"));
    // Asked for while the fade to Walk is running. Only the destination is replaced: Idle stays
    // current, and Walk is dropped without ever having been it.
    animator->CrossFadeInFixedTime("Jump", 0.2f);
    Step(1, kDt);
    EXPECT_EQ(Current(), H("Idle"));
    EXPECT_EQ(Next(), H("Jump"));
    // The new fade of 0.2 s started in the last frame, so two more frames of 0.1 s complete it.
    Step(2, kDt);
    EXPECT_EQ(Current(), H("Jump"));
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, PlayScrubsAndHashZeroMeansTheCurrentState) {
    // With the speed at 0 no frame adds time, so the state stays exactly where Play puts it and
    // can be compared without drift.
    animator->set_speed(0.0f);
    animator->Play("Walk", 0, 0.25f);
    Step(1, kDt);
    EXPECT_EQ(Current(), H("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // A state hash of 0 names no state but means the current one, so only its time changes.
    animator->Play(0, 0, 0.75f);
    Step(1, kDt);
    EXPECT_EQ(Current(), H("Walk"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
    Debug::ClearEntries();
    animator->Play("Nowhere");
    // An unknown state is reported by the call itself; no frame has to run first.
    EXPECT_TRUE(Debug::Contains("state could not be found"));
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingIncludingLoops) {
    auto rec = go->AddComponent<AnimEventRecorder>();
    Step(4, kDt);  // 0.4
    EXPECT_TRUE(rec->steps.empty());
    Step(1, kDt);  // 0.5: passes 0.45
    // The 3 is the event's "int" value from the controller, passed as the argument.
    EXPECT_EQ(rec->steps, std::vector<int>({3}));
    Step(5, kDt);  // up to 1.0
    // Reaching the end of the loop at 1.0 must not raise the event at 0.45 again.
    EXPECT_EQ(rec->steps.size(), 1u);
    Step(5, kDt);  // 1.5: passes 1.45 on the second loop
    EXPECT_EQ(rec->steps.size(), 2u);
    animator->set_fireEvents(false);
    // From 1.5 to 2.5 the event's time is crossed once more, at 2.45, but nothing is called while
    // events are off.
    Step(10, kDt);
    EXPECT_EQ(rec->steps.size(), 2u);
}

TEST_F(AnimatorTest, EventsDuringATransitionReachBothStatesCurrentFirst) {
    auto rec = go->AddComponent<AnimEventRecorder>();
    // The last argument is where the next state starts. Both sides are Idle and hold the same
    // event at 0.45, so the count tells which of them has passed it.
    animator->CrossFade("Idle", 0.9f, 0, 0.4f);  // Idle into a second Idle at 0.4
    Step(2, kDt);  // current 0.0 -> 0.2, next 0.4 -> 0.6
    // Only the next state, started at 0.4, has crossed 0.45 yet; the current one is still before
    // it.
    EXPECT_EQ(rec->steps, std::vector<int>({3}));
    Step(3, kDt);  // current passes 0.45
    // The fade of 0.9 s is still running, and the next state would have to reach 1.45 to raise its
    // event again. The second call is thus the current state's.
    EXPECT_EQ(rec->steps.size(), 2u);
}

TEST_F(AnimatorTest, CurvesDriveTheirParameters) {
    EXPECT_TRUE(animator->IsParameterControlledByCurve("Wave"));
    EXPECT_FALSE(animator->IsParameterControlledByCurve("Speed"));
    Step(3, kDt);
    // The curve rises in a straight line from 0 to 1 over the loop, so its value equals the
    // normalised time.
    EXPECT_NEAR(animator->GetFloat("Wave"), 0.3f, 1e-3f);
    animator->SetFloat("Wave", 9.0f);  // refused: the curve owns it
    EXPECT_NEAR(animator->GetFloat("Wave"), 0.3f, 1e-3f);
    // Nine more frames make 1.2 loops, and the curve is read at the fraction, 0.2.
    Step(9, kDt);  // 1.2: the loop wraps
    EXPECT_NEAR(animator->GetFloat("Wave"), 0.2f, 1e-3f);
}

TEST_F(AnimatorTest, RootMotionMovesTheTransformOnlyWhenAskedAndNobodyHandlesIt) {
    animator->Play("Walk", 0, 0.0f);
    Step(1, kDt);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);  // applyRootMotion off
    // The motion is worked out even while it isn't applied: 1 unit per second for 0.1 s.
    EXPECT_NEAR(animator->deltaPosition().z, 0.1f, 1e-5f);
    animator->set_applyRootMotion(true);
    animator->SetFloat("Speed", 2.0f);  // the speed parameter doubles the motion
    Step(1, kDt);
    // At speed 2 the frame covers 0.1 s x 2 x 1 = 0.2 units. The turn is doubled as well: 90
    // degrees x 0.1 s x 2 = 18.
    EXPECT_NEAR(go->transform()->position().z, 0.2f, 1e-4f);
    EXPECT_NEAR(go->transform()->eulerAngles().y, 18.0f, 1e-2f);

    auto handler = go->AddComponent<RootMoveHandler>();
    Vector3 before = go->transform()->position();
    Step(1, kDt);
    EXPECT_EQ(handler->calls, 1);
    // The length is compared and not z, because the object has turned and its step may point
    // elsewhere.
    EXPECT_GT(handler->received.magnitude(), 0.1f);
    EXPECT_EQ(go->transform()->position(), before);  // the handler took it over
}

TEST_F(AnimatorTest, IKPassesRunPerLayerAndGoalsStay) {
    auto body = GameObject::Create("Body");
    body->transform()->SetParent(go->transform());
    auto head = GameObject::Create("Head");
    head->transform()->SetParent(body->transform());
    auto hand = GameObject::Create("LeftHand");
    // The controller maps the hand by its bare name, not by a path as it does the head.
    hand->transform()->SetParent(head->transform());  // found by name anywhere below
    hand->transform()->set_position(Vector3(4, 0, 0));
    auto rec = go->AddComponent<AnimEventRecorder>();
    Step(1, kDt);
    EXPECT_EQ(rec->ikLayers, std::vector<int>({0, 1}));  // layer 2 has no IK pass
    // The goal was written during the IK pass and is still there after the frame has ended.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.75f);
    EXPECT_EQ(animator->lookAtPosition(), Vector3(0, 5, 0));
    EXPECT_FLOAT_EQ(animator->lookAtWeight(), 0.4f);
    // No goal was ever set for the left hand, so the answer is the position of its bone.
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(4, 0, 0));  // the bone
    EXPECT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head) == head->transform());
    // The controller maps no hips, so the reference comes back empty.
    EXPECT_FALSE(animator->GetBoneTransform(HumanBodyBones::Hips).IsSet());
    EXPECT_TRUE(animator->isHuman());
}

TEST_F(AnimatorTest, LayerWeightsAndReenableReset) {
    animator->SetLayerWeight(1, 2.0f);
    // Weights are limited to 1 at the top.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    animator->SetLayerWeight(0, 0.0f);
    // The base layer always counts in full; a write to its weight has no effect.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    animator->SetBool("Walking", true);
    // Enough frames to be in Walk, so that being back in Idle below can only come from the reset.
    Step(5, kDt);
    animator->set_enabled(false);
    Step(5, kDt);
    animator->set_enabled(true);
    // Enabling starts the animator over at once, before any frame: entry states, default
    // parameters and the weights of the file, here 0.5 and not the 1 set above.
    EXPECT_EQ(Current(), H("Idle"));
    EXPECT_FALSE(animator->GetBool("Walking"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, ManualUpdateAndUnscaledMode) {
    animator->set_enabled(false);
    // A manual update moves the time on even though the component is disabled.
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    animator->set_enabled(true);
    animator->set_updateMode(AnimatorUpdateMode::UnscaledTime);
    // Scaled time stands still from here, so any progress below comes from unscaled time.
    Time::set_timeScale(0.0f);
    Step(2, kDt);
    // The time scale is global, so it is put back before the check.
    Time::set_timeScale(1.0f);
    // Two frames of 0.1 s counted from 0: the 0.25 of the manual update was lost when the animator
    // was enabled again.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersWarnAndAnswerNeutral) {
    Debug::ClearEntries();
    EXPECT_FLOAT_EQ(animator->GetFloat("Missing"), 0.0f);
    animator->SetInteger("Walking", 3);  // a bool
    EXPECT_FALSE(animator->GetBool("Walking"));
    // One for the unknown name and one for the wrong type. Reading Walking as a bool is correct
    // and adds none.
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 2);
    // An animator without a controller has no layers, and questions about layer 0 get empty
    // answers.
    auto bare = GameObject::Create("Bare")->AddComponent<Animator>();
    EXPECT_EQ(bare->layerCount(), 0);
    EXPECT_FALSE(bare->IsInTransition(0));
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo(0).nameHash, 0);
    // The frame loop must also get past an animator that has nothing to run.
    Step(1, kDt);
}

TEST_F(AnimatorTest, AParameterMissingFromTheControllerIsNamedWhenGivenByName) {
    Debug::ClearEntries();
    animator->SetFloat("NormalizedTime", 0.5f);
    EXPECT_TRUE(Debug::Contains("Animator.SetFloat: parameter 'NormalizedTime' does not exist"));
    animator->SetBool(H("Facing"), true);
    EXPECT_TRUE(Debug::Contains("Animator.SetBool: parameter with hash " + std::to_string(H("Facing")) +
                                " does not exist"));
    animator->ResetTrigger("Jumped");
    EXPECT_TRUE(Debug::Contains("Animator.ResetTrigger: parameter 'Jumped' does not exist"));
    // One for each of the three calls; the writes that failed logged nothing further.
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 3);
}

TEST_F(AnimatorTest, DampedSetFloatApproaches) {
    animator->SetFloat("Speed", 0.0f);
    // The 0.2 is the damping time and the 0.1 the time since the last call, so one call goes only
    // part of the way to 1.
    animator->SetFloat("Speed", 1.0f, 0.2f, 0.1f);
    float first = animator->GetFloat("Speed");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    // Fifty calls add up to 5 s, many times the damping time, so the value has practically
    // arrived.
    for (int i = 0; i < 50; ++i) animator->SetFloat("Speed", 1.0f, 0.2f, 0.1f);
    EXPECT_NEAR(animator->GetFloat("Speed"), 1.0f, 1e-2f);
}

TEST_F(AnimatorTest, EventsCanBeRaisedDirectly) {
    auto rec = go->AddComponent<AnimEventRecorder>();
    AnimationEvent e;
    e.functionName = "Step";
    e.intParameter = 7;
    // Says which of the event's values is passed to the function; here it is the int set above.
    e.parameter = AnimationEventParameter::Int;
    // Reaches the recorder at once, without a frame and without any state that holds the event.
    animator->FireEvent(e);
    EXPECT_EQ(rec->steps, std::vector<int>({7}));
}
