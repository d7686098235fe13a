// The controller base: parameters, layers, speed, curve events, input direction, facing, the
// cached state records, and a controller described in a content file.
#include "game/characters/animation/BasicAnimation.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/SceneFile.h"
#include "game/characters/animation/AnimationTestSupport.h"
#include "game/level/LookAtController.h"

using namespace animtest;
using Lines = std::vector<std::string>;

namespace {

class BasicAnimationTest : public AnimationTest {
protected:
    void Started(std::vector<std::string> curveEvents = {}) {
        AddProbe();
        probe->curveEvents = std::move(curveEvents);
        probe->AnimationEvent += [this](BasicAnimation*, game::BasicAnimationEventArgs* e) {
            log.Add("event " + e->Name);
        };
        probe->InputDirectionChanged += [this](BasicAnimation*, game::InputDirectionEventArgs* e) {
            log.Add(std::string(e->IsHorizontal ? "H" : "V") + (e->IsPositive ? "+" : "-"));
        };
        Frames();
        log.Take();
    }
};

TEST_F(BasicAnimationTest, EveryLayerGetsAMapFullWeightAndNoTarget) {
    Started();
    ASSERT_EQ(probe->get_LayerMaps().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(probe->get_LayerMaps()[size_t(i)]->get_Layer(), i);
        EXPECT_FLOAT_EQ(probe->GetLayerWeightTarget(i), -1.0f);
    }
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);  // authored 0.5
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1.0f);  // authored 0.25
    EXPECT_EQ(probe->GetLayerName(2), "Face");
    EXPECT_EQ(probe->GetLayerName(3), BasicAnimation::kNoLayerName);
    EXPECT_EQ(probe->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(probe->GetLayerIndex("Legs"), -1);
}

TEST_F(BasicAnimationTest, LayerWeightTargetsApplyOnlyWithinZeroToOne) {
    Started();
    struct Case {
        int layer;
        float target;
        float storedTarget;  // what GetLayerWeightTarget answers afterwards
        float weight;        // the layer's weight afterwards
    };
    const Case cases[] = {
        {1, -1.0f, -1.0f, 1.0f},  // none: stored, weight untouched
        {1, 0.5f, 0.5f, 0.5f},
        {1, 0.0f, 0.0f, 0.0f},
        {2, 1.5f, 1.5f, 1.0f},  // out of range: stored only
        {3, 0.5f, -1.0f, 0.0f},  // no such layer: nothing (3 has no weight)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        probe->SetLayerWeightTarget(c.layer, c.target);
        EXPECT_FLOAT_EQ(probe->GetLayerWeightTarget(c.layer), c.storedTarget);
        EXPECT_FLOAT_EQ(probe->GetLayerWeight(c.layer), c.weight);
    }
}

TEST_F(BasicAnimationTest, SpeedOverrideReplacesEverySpeedUntilItIsOneAgain) {
    AddProbe();
    probe->SetAnimatorSpeedOverride(0.3f);
    Frames();
    EXPECT_FLOAT_EQ(probe->GetAnimatorSpeedOverride(), 1.0f);  // Start forgets it
    probe->SetAnimatorSpeed(2.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
    probe->SetAnimatorSpeedOverride(0.5f);
    EXPECT_FLOAT_EQ(animator->speed(), 0.5f);
    probe->SetAnimatorSpeed(2.0f);
    EXPECT_FLOAT_EQ(probe->GetAnimatorSpeed(), 0.5f);
    probe->SetAnimatorSpeedOverride(1.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    probe->SetAnimatorSpeed(2.0f);
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f);
}

TEST_F(BasicAnimationTest, CurveEventsFireOnASignChangePastTheStartOfTheLoop) {
    struct Case {
        const char* name;
        float loopTime;
        std::vector<float> values;  // one a frame
        Lines expected;             // per frame: "" or "event Cue"
    };
    const Case cases[] = {
        {"early in the loop", 0.04f, {0.3f, -0.2f}, {"", ""}},
        {"at the threshold", 0.05f, {0.3f, -0.2f}, {"", ""}},
        {"half way", 0.5f, {0.3f, -0.2f}, {"", "event Cue"}},
        {"from zero: the first value is only taken", 0.5f, {0.0f, -0.2f, -0.3f}, {"", "", ""}},
        {"negative to zero counts (zero is positive)", 0.5f, {-0.2f, 0.0f}, {"", "event Cue"}},
        {"on the frame of the change only", 0.5f, {0.2f, 0.1f, -0.1f, -0.2f}, {"", "", "event Cue", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Started({"Cue"});
        probe->SetAnimatorSpeed(0.0f);
        probe->Play(c.loopTime);
        Frames();
        log.Take();
        for (size_t i = 0; i < c.values.size(); ++i) {
            animator->SetFloat("Cue", c.values[i]);
            Frames();
            Lines got = log.Take();
            EXPECT_EQ(got.empty() ? std::string() : got.front(), c.expected[i]) << "frame " << i;
        }
        EXPECT_EQ(probe->get_CurveEventCount(), 1u);
    }
}

TEST_F(BasicAnimationTest, CurveEventsReachTheStateObjectsLikeNamedEvents) {
    Started({"Cue"});
    probe->SetAnimatorSpeed(0.0f);
    probe->Play(0.5f);
    animator->SetFloat("Cue", 1.0f);
    Frames(2);
    animator->SetFloat("Cue", -1.0f);
    Frames();
    EXPECT_EQ(log.Take(), (Lines{"event Cue", "A.Event Cue"}));
}

TEST_F(BasicAnimationTest, DirectionEventsWhenAnAxisLeavesItsDeadZone) {
    Started();
    StubInput& input = probe->Input();
    struct Case {
        float x, y;
        Lines expected;
    };
    const Case cases[] = {
        {0.05f, 0.0f, {}},                // inside the horizontal dead zone
        {0.3f, 0.0f, {"H+"}},             // leaves it
        {0.3f, 0.0f, {}},                 // stays out
        {0.0f, 0.0f, {}},                 // back in: nothing
        {-0.5f, 0.4f, {"H-"}},            // 0.4 is still inside the vertical one
        {0.0f, 0.6f, {"V+"}},
        {0.0f, 0.0f, {}},
        {0.2f, -0.7f, {"H+", "V-"}},      // both on one frame: horizontal first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        input.x = c.x;
        input.y = c.y;
        probe->UpdateInputDirection();
        EXPECT_EQ(log.Take(), c.expected);
        EXPECT_FLOAT_EQ(probe->get_InputX(), c.x);
        EXPECT_FLOAT_EQ(probe->get_InputY(), c.y);
    }
    // A source that suppresses the events still gives its axes.
    input.suppress = true;
    input.x = 0.0f;
    probe->UpdateInputDirection();
    input.x = 0.9f;
    probe->UpdateInputDirection();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FLOAT_EQ(probe->get_InputX(), 0.9f);
}

TEST_F(BasicAnimationTest, FacingTurnsTheBodyOnlyWhenSetAsAWhole) {
    Started();
    Ref<Transform> t = go->transform();
    probe->SetFacing(1);
    EXPECT_NEAR(t->forward().x, -1.0f, 1e-5f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, t->eulerAngles().y), -90.0f, 1e-3f);
    EXPECT_FALSE(probe->IsFacingRight());
    EXPECT_EQ(probe->get_PreviousFacingLeft(), 1);
    probe->SetFacing(0);
    EXPECT_NEAR(t->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-5f);

    probe->ToggleFacing();  // the flag only
    EXPECT_EQ(probe->get_FacingLeft(), 1);
    EXPECT_NEAR(t->forward().x, 1.0f, 1e-5f);
    probe->Turn180();  // the body only
    EXPECT_NEAR(t->forward().x, -1.0f, 1e-5f);
    EXPECT_EQ(probe->get_FacingLeft(), 1);
    probe->SetFacingRight(true);
    EXPECT_EQ(probe->get_FacingLeft(), 0);
    EXPECT_NEAR(t->forward().x, -1.0f, 1e-5f);
}

TEST_F(BasicAnimationTest, LocomotionIsPushedEveryFrame) {
    Started();
    go->transform()->set_position(Vector3(2, 1, 0));
    probe->set_MoveValue(-0.4f);
    probe->set_FacingLeft(1);
    Frames();
    EXPECT_FLOAT_EQ(probe->get_MoveMagnitude(), 0.4f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Move"), -0.4f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveMagnitude"), 0.4f);
    EXPECT_FALSE(animator->GetBool("FacingRight"));
    EXPECT_EQ(probe->get_PreviousFacingLeft(), 1);
    EXPECT_TRUE(probe->get_LastPosition() == Vector3(2, 1, 0));
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
}

TEST_F(BasicAnimationTest, TimesComeFromTheRecordsOfTheLastUpdate) {
    Started();
    probe->SetAnimatorSpeed(0.0f);
    animator->Play("C", 0, 1.25f);  // C lasts 2 s
    Frames();
    EXPECT_EQ(probe->GetCurrentStateHash(), H("A"));  // read before the animator took the request
    Frames();
    EXPECT_EQ(probe->GetCurrentStateHash(), H("C"));
    EXPECT_FLOAT_EQ(probe->GetNormalizedTimeLoop(), 0.25f);
    EXPECT_FLOAT_EQ(probe->GetCurrentStateLength(), 2.0f);
    EXPECT_FLOAT_EQ(probe->GetLoopTime(), 0.5f);
    EXPECT_FLOAT_EQ(probe->GetStateTime(), 2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("NormalizedTime"), 0.25f);
}

TEST_F(BasicAnimationTest, NextStateHashIsZeroOutsideATransitionWhateverTheRecordHolds) {
    Started();
    animator->CrossFade("B", 0.25f, 0);
    Frames(2);
    EXPECT_EQ(probe->GetNextStateHash(), H("B"));
    Frames();  // the record was taken in transition; the animator has finished it since
    EXPECT_EQ(probe->get_NextStateInfo().nameHash, H("B"));
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(probe->GetNextStateHash(), 0);
}

TEST_F(BasicAnimationTest, WithoutAnAnimatorReadsAreNeutralAndWritesFault) {
    auto bare = GameObject::Create("Bare");
    auto p = bare->AddComponent<ProbeController>();
    p->registrations = {{0, "A"}};
    Frames();
    EXPECT_TRUE(p->get_LayerMaps().empty());
    EXPECT_FALSE(p->GetBool("FacingRight"));
    EXPECT_FLOAT_EQ(p->GetFloat("Move"), 0.0f);
    EXPECT_EQ(p->GetInteger("Count"), 0);
    EXPECT_EQ(p->GetLayerCount(), 0);
    EXPECT_EQ(p->GetLayerIndex("Base Layer"), -1);
    EXPECT_EQ(p->GetLayerName(0), BasicAnimation::kNoLayerName);
    EXPECT_FLOAT_EQ(p->GetLayerWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(p->GetLayerWeightTarget(0), -1.0f);
    EXPECT_FLOAT_EQ(p->GetAnimatorSpeed(), 0.0f);
    EXPECT_FALSE(p->IsInTransition(0));
    EXPECT_FALSE(p->IsParameterControlledByCurve("Cue"));
    EXPECT_EQ(p->RegisterState(0, H("A"), std::make_unique<RecordingState>(bare, "A", &log)), nullptr);
    p->SetAnimatorSpeed(2.0f);
    p->Play(0.5f);
    p->SetLookEnabled(true);
    try {
        p->SetBool("FacingRight", true);
        ADD_FAILURE() << "no fault";
    } catch (const NullReferenceException& e) {
        EXPECT_NE(std::string(e.what()).find("'Bare'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(p->SetFloat("Move", 1.0f), NullReferenceException);
    EXPECT_THROW(p->SetInteger("Count", 1), NullReferenceException);
    EXPECT_THROW(p->SetTrigger("Go"), NullReferenceException);
    // The failed lookup is final: an animator added later is not used.
    bare->AddComponent<Animator>()->set_runtimeAnimatorController(
        AnimatorController::FromJson(kProbeController, "probe.controller"));
    EXPECT_EQ(p->GetLayerCount(), 0);
    Frames();
}

TEST_F(BasicAnimationTest, LookAtSwitchesPassThrough) {
    auto look = go->AddComponent<game::LookAtController>();
    look->projectionMode = 1;
    Started();
    ASSERT_TRUE(probe->get_LookAt() == look);
    probe->SetLookEnabled(false);
    EXPECT_FALSE(look->get_Enabled());
    EXPECT_TRUE(look->enabled());  // the constraint's own switch, not the component's
    probe->SetLookActive(false);
    EXPECT_FALSE(look->IsLooking());
    probe->SetLookActive(false);  // a second switch-off keeps what was kept aside
    probe->SetLookActive(true);
    EXPECT_TRUE(look->IsLooking());
    EXPECT_EQ(look->projectionMode, 1);
}

// ---- a controller described in a content file -------------------------------------------

class ControllerContentTest : public AnimationTest {
protected:
    void SetUp() override {
        Application::SetAssetsDirectory(std::string(TANDEM_FIXTURES_DIR) + "/characters/assets");
        testsupport::EngineTest::SetUp();
        log = Log{};
        for (const char* n : {"Idle", "Walk", "Jump"}) log.names[H(n)] = n;
        log.names[0] = "0";
    }
    void TearDown() override {
        AnimationTest::TearDown();
        Application::SetAssetsDirectory("");
    }
    // The fox of the scene file, with its controller's states registered.
    void LoadFox() {
        SceneFile::Load(R"({"objects": [{"id": 1, "name": "Fox", "components": [
            {"type": "Animator", "fields": {"m_Controller": {"asset": "controllers/Probe"}}},
            {"type": "ProbeController", "fields": {"MoveSmoothTime": 0.1, "FacingLeft": 1}}]}]})",
                        "fox.scene.json");
        go = GameObject::Find("Fox");
        ASSERT_TRUE(go);
        animator = go->GetComponent<Animator>();
        probe = go->GetComponent<ProbeController>();
        ASSERT_TRUE(probe);
        probe->registrations = {{0, "Idle"}, {0, "Walk"}, {0, "Jump"}};
        probe->curveEvents = {"Footstep"};
        probe->log = &log;
        probe->AnimationEvent += [this](BasicAnimation*, game::BasicAnimationEventArgs* e) {
            log.Add("event " + e->Name);
        };
    }
    int Count(const Lines& lines, const std::string& line) { return int(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(ControllerContentTest, StatesParametersCurvesAndEventsComeFromTheFile) {
    LoadFox();
    Frames();
    EXPECT_EQ(log.Take(), (Lines{"Idle.EnterComplete", "Idle.Enter", "Idle.EnterComplete"}));
    EXPECT_FALSE(animator->GetBool("FacingRight"));  // the file's FacingLeft
    EXPECT_TRUE(probe->IsParameterControlledByCurve("Footstep"));
    EXPECT_FLOAT_EQ(probe->MoveSmoothTime, 0.1f);

    probe->set_MoveValue(1.0f);  // pushed as MoveMagnitude: Idle -> Walk
    Frames(4);
    EXPECT_EQ(log.Take(), (Lines{"Idle.ExitBegin", "Walk.Enter", "Idle.Exit", "Walk.EnterComplete"}));

    Frames(20);  // two loops of the 1 s walk
    Lines walking = log.Take();
    // The curve goes down at about a quarter and up at about three quarters of each loop.
    EXPECT_EQ(Count(walking, "event Footstep"), 4);
    EXPECT_EQ(Count(walking, "Walk.Event Footstep"), 4);
    // The clip's own events, at half of each loop.
    EXPECT_EQ(Count(walking, "event Blink"), 2);
    EXPECT_EQ(Count(walking, "Walk.Event Wink"), 2);

    probe->SetTrigger("Jump");
    Frames(2);
    Lines jumping = log.Take();
    // The walk's next step down falls on the first of these frames.
    EXPECT_EQ(Count(jumping, "Walk.Event Footstep"), 1);
    std::erase_if(jumping, [](const std::string& l) { return l.find("Footstep") != std::string::npos; });
    EXPECT_EQ(jumping,
              (Lines{"Jump.EnterComplete", "Walk.ExitBegin", "Walk.Exit", "Jump.Enter", "Jump.EnterComplete"}));
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(ControllerContentTest, AClipEventThatDestroysTheCharacterEndsTheEventsOfThatStep) {
    LoadFox();
    probe->set_MoveValue(1.0f);
    Frames(6);
    log.Take();
    log.actions["Walk.Event Blink"] = [this] { Object::DestroyImmediate(go); };
    Frames(15);
    Lines lines = log.Take();
    EXPECT_EQ(Count(lines, "Walk.Event Blink"), 1);
    EXPECT_EQ(Count(lines, "event Wink"), 0);  // the second event at the same moment
    EXPECT_FALSE(go);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
