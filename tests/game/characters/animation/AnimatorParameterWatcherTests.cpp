#include "game/characters/animation/AnimatorParameterWatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "game/characters/animation/BasicAnimation.h"
#include "support/EngineFixture.h"

namespace gametest {

// A controller as the characters write theirs: base Update, then UpdateAnimation; it records the
// curve events with the loop time they came at.
class CurveEventRecorder : public game::BasicAnimation {
    ENGINE_COMPONENT(CurveEventRecorder, game::BasicAnimation)
public:
    struct Raised {
        std::string name;
        int frame;
        float loopTime;
    };
    std::vector<Raised> raised;
    void RaiseEvent(const std::string& name) override {
        raised.push_back({name, engine::Time::frameCount(), GetNormalizedTimeLoop()});
    }

protected:
    void Update() override {
        BasicAnimation::Update();
        UpdateAnimation();
    }
};

}  // namespace gametest

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Ref;
using gametest::CurveEventRecorder;

// "Hold" stands still wherever it is played; "Stride" runs a 1 s loop whose curve takes Foot
// from 1 down to -1, crossing zero half-way. Hand is set by hand (a curve's parameter is not).
const char* kController = R"({
  "parameters": [{"name": "Foot", "type": "Float"}, {"name": "Hand", "type": "Float"}],
  "layers": [{"name": "Base Layer", "defaultState": "Hold", "states": [
    {"name": "Hold", "length": 1, "speed": 0, "loop": true},
    {"name": "Stride", "length": 1, "loop": true, "curves": {"Foot": [[0, 1, -2, -2], [1, -1, -2, -2]]}}
  ]}]
})";

class AnimatorParameterWatcherTest : public testsupport::EngineTest {
protected:
    Ref<CurveEventRecorder> Make(const char* state, float normalizedTime) {
        Ref<GameObject> go = GameObject::Create("Fox");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(kController, "fox.controller"));
        Ref<CurveEventRecorder> recorder = go->AddComponent<CurveEventRecorder>();
        animator->Play(state, 0, normalizedTime);
        Step();  // Start, and the animator takes the state
        return recorder;
    }
    Ref<Animator> animator;
};

TEST_F(AnimatorParameterWatcherTest, RaisesOnASignChangeAfterTheStartOfTheLoop) {
    struct Case {
        std::vector<float> values;
        float loopTime;
        std::vector<int> raisedAt;  // indices into values
    };
    const Case cases[] = {
        {{0.2f, 0.1f, -0.1f}, 0.5f, {2}},
        {{0.2f, 0.1f, -0.1f}, 0.03f, {}},    // within the first 5 per cent of the loop
        {{0.2f, -0.2f}, 0.05f, {}},          // at exactly 5 per cent too
        {{0.2f, -0.2f, 0.3f}, 1.5f, {1, 2}},  // loops are counted off
        {{0.0f, 0.3f, -0.3f}, 0.5f, {2}},    // 0 is no reading yet: the 0.3 is taken first
        {{-0.2f, 0.0f}, 0.5f, {1}},          // 0 counts as positive
        {{0.4f, 0.4f, 0.1f}, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.values) + " at " + std::to_string(c.loopTime));
        player.reset();
        player = std::make_unique<engine::Player>();
        const Ref<CurveEventRecorder> recorder = Make("Hold", c.loopTime);
        recorder->AddCurveEvent("Hand");
        const int first = engine::Time::frameCount() + 1;
        for (float v : c.values) {
            animator->SetFloat("Hand", v);
            Step();
        }
        std::vector<int> raisedAt;
        for (const auto& r : recorder->raised) {
            EXPECT_EQ(r.name, "Hand");
            raisedAt.push_back(r.frame - first);
        }
        EXPECT_EQ(raisedAt, c.raisedAt);
    }
}

TEST_F(AnimatorParameterWatcherTest, KeepsNoReadingWhileTheParameterReadsZero) {
    const Ref<CurveEventRecorder> recorder = Make("Hold", 0.5f);
    recorder->AddCurveEvent("Hand");
    const game::AnimatorParameterWatcher& watcher = *recorder->get_CurveWatchers().at(0);
    EXPECT_EQ(watcher.get_ParameterName(), "Hand");
    Step();
    EXPECT_EQ(watcher.get_PreviousValue(), 0.0f);
    animator->SetFloat("Hand", 0.3f);
    Step();
    EXPECT_EQ(watcher.get_PreviousValue(), 0.3f);
    EXPECT_EQ(watcher.get_CurrentValue(), 0.3f);
}

TEST_F(AnimatorParameterWatcherTest, ACurveCrossingZeroRaisesOncePerLoopAndNotWhereItStartsOver) {
    const Ref<CurveEventRecorder> recorder = Make("Stride", 0.0f);
    recorder->AddCurveEvent("Foot");
    recorder->AddCurveEvent("Hand");  // never moves: never raises
    Step(3 * 64, 1.0f / 64.0f);
    ASSERT_EQ(recorder->raised.size(), 3u);
    for (const auto& r : recorder->raised) {
        EXPECT_EQ(r.name, "Foot");
        EXPECT_GT(r.loopTime, 0.5f);
        EXPECT_LT(r.loopTime, 0.53f);
    }
}

TEST_F(AnimatorParameterWatcherTest, CurveEventsNeedStartAndAnAnimator) {
    Ref<GameObject> go = GameObject::Create("Prop");
    const Ref<CurveEventRecorder> recorder = go->AddComponent<CurveEventRecorder>();
    EXPECT_THROW(recorder->AddCurveEvent("Foot"), engine::InvalidOperationException);
    Step();
    EXPECT_FALSE(recorder->EnsureAnimator());
    recorder->AddCurveEvent("Foot");
    Step(3);  // nothing to read: the watchers are not stepped
    EXPECT_TRUE(recorder->raised.empty());
    EXPECT_EQ(recorder->GetNormalizedTimeLoop(), 0.0f);
}

}  // namespace
