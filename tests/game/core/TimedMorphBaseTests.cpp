/*
 * Checks an animation that turns its progress into a curve value and applies it to its target
 * morphs once per frame. The progress comes from a running timer or is set by hand, and targets
 * are called again only when it has changed since it was last applied to them all. Probe
 * components record each value they receive, so the tests read both the values and the number of
 * calls from those lists. Time moves only through the fixture's frame steps.
 */
#include "game/core/TimedMorphBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/scene/SceneFile.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Records every value it is given; can be told to throw or to run a hook first.
class MorphProbe : public TimedMorphBase {
    ENGINE_COMPONENT(MorphProbe, TimedMorphBase)
public:
    // The hook runs first and the value is recorded last, so an application that throws leaves no
    // entry.
    void Apply(float value) override {
        if (onApply) onApply();
        if (throws) throw InvalidOperationException("morph target gone");
        values.push_back(value);
    }
    std::vector<float> values;
    bool throws = false;
    // Lets a test change the scene or the target list in the middle of an update.
    std::function<void()> onApply;
};

class CurveTimerAnimationTest : public testsupport::EngineTest {
protected:
    // curve(t) = 10 t on [0, 1], clamped outside.
    Ref<CurveTimerAnimation> MakeAnimation(bool playOnStart, float duration, int targets = 1) {
        const Ref<GameObject> go = GameObject::Create("animated");
        const Ref<CurveTimerAnimation> animation = go->AddComponent<CurveTimerAnimation>();
        animation->Curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
        animation->PlayOnStart = playOnStart;
        animation->Duration = duration;
        for (int i = 0; i < targets; ++i) {
            // Each probe gets its own game object, so one target can be destroyed without the
            // others. The typed reference is kept because the values cannot be read through the
            // base class.
            probes.push_back(GameObject::Create("morph")->AddComponent<MorphProbe>());
            animation->Targets.push_back(probes.back());
        }
        return animation;
    }
    std::vector<Ref<MorphProbe>> probes;
};

TEST_F(CurveTimerAnimationTest, PlaysFromCurveAtZeroOnItsFirstFrameToCurveAtOneOnItsLast) {
    const Ref<CurveTimerAnimation> animation = MakeAnimation(true, 1.0f);
    Step(1, 0.3f);
    ASSERT_EQ(probes[0]->values, std::vector<float>{0.0f}) << "the first frame applies curve(0)";
    Step(3, 0.3f);  // elapsed 0.3, 0.6, 0.9
    Step(1, 0.3f);  // elapsed 1.2 passes the duration
    ASSERT_EQ(probes[0]->values.size(), 5u);
    // Elapsed time is a sum of float steps, hence the tolerance; the last value is exact because
    // the progress is clamped to 1.
    EXPECT_NEAR(probes[0]->values[1], 3.0f, 1e-4f);
    EXPECT_NEAR(probes[0]->values[3], 9.0f, 1e-4f);
    EXPECT_EQ(probes[0]->values[4], 10.0f) << "the end applies curve(1) exactly";
    EXPECT_EQ(animation->get_Progress(), 1.0f);
    EXPECT_TRUE(animation->get_Timer().IsStopped());
    Step(5, 0.3f);
    EXPECT_EQ(probes[0]->values.size(), 5u) << "finished: nothing more is applied";
}

TEST_F(CurveTimerAnimationTest, WithoutPlayOnStartOnlyTheProgressSetByHandMoves) {
    const Ref<CurveTimerAnimation> animation = MakeAnimation(false, 1.0f);
    Step(3);
    // Nothing has been applied yet on the first frame, so even an untouched progress of 0 goes out
    // once.
    EXPECT_EQ(probes[0]->values, std::vector<float>{0.0f}) << "applied once, then unchanged";
    EXPECT_TRUE(animation->get_Timer().IsStopped());

    struct Case {
        float set;
        float stored;
        size_t calls;  // the total after the next frame
    };
    // The totals include that first application. Setting 0 changes nothing (1), 0.5 adds a call
    // (2), 0.5 again does not (2), 1.5 is clamped to 1 (3) and -2 to 0 (4).
    const Case cases[] = {{0.0f, 0.0f, 1}, {0.5f, 0.5f, 2}, {0.5f, 0.5f, 2}, {1.5f, 1.0f, 3}, {-2.0f, 0.0f, 4}};
    for (const Case& c : cases) {
        animation->set_Progress(c.set);
        EXPECT_EQ(animation->get_Progress(), c.stored) << c.set;
        Step();
        ASSERT_EQ(probes[0]->values.size(), c.calls) << c.set;
        EXPECT_EQ(probes[0]->values.back(), 10.0f * c.stored) << c.set;
    }
}

TEST_F(CurveTimerAnimationTest, AZeroDurationLeavesTheProgressToTheHand) {
    const Ref<CurveTimerAnimation> animation = MakeAnimation(true, 0.0f);
    Step(4, 0.5f);
    // Two seconds have passed and the timer still runs: with no duration it neither ends nor
    // drives the progress.
    EXPECT_TRUE(animation->get_Timer().IsRunning());
    EXPECT_EQ(animation->get_Progress(), 0.0f);
    EXPECT_EQ(probes[0]->values, std::vector<float>{0.0f});
    animation->set_Progress(0.25f);
    Step();
    EXPECT_EQ(probes[0]->values.back(), 2.5f);
}

TEST_F(CurveTimerAnimationTest, DestroyedTargetsAreSkippedAndTheOthersStillMorph) {
    const Ref<CurveTimerAnimation> animation = MakeAnimation(false, 1.0f, 3);
    // The list still holds the dead reference, so the update meets it first and has to pass over
    // it.
    Object::DestroyImmediate(probes[0]->gameObject());
    // A target that destroys the next one and empties the list while being applied.
    probes[1]->onApply = [&] {
        Object::DestroyImmediate(probes[2]->gameObject());
        // Empties the list while the update is going through it, so the update must not depend on
        // the list keeping its size.
        animation->Targets.clear();
    };
    Step();
    EXPECT_EQ(probes[1]->values, std::vector<float>{0.0f});
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

TEST_F(CurveTimerAnimationTest, ATargetFaultEndsTheFrameAndTheValueIsAppliedAgainLater) {
    const Ref<CurveTimerAnimation> animation = MakeAnimation(false, 1.0f, 2);
    probes[0]->throws = true;
    Step(2);
    // A value counts as applied only after all targets have taken it, so each frame that throws is
    // followed by another try and another logged exception.
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 2) << "each frame tries again";
    EXPECT_TRUE(probes[1]->values.empty()) << "the fault ends the update before later targets";
    probes[0]->throws = false;
    // Two frames but one value each: once the retry succeeds, the unchanged progress is not sent
    // again.
    Step(2);
    EXPECT_EQ(probes[0]->values, std::vector<float>{0.0f});
    EXPECT_EQ(probes[1]->values, std::vector<float>{0.0f});
}

TEST_F(CurveTimerAnimationTest, LoadsFromASceneWithItsCurveAndTargets) {
    // Both curve keys have the value 2, so the expected result does not depend on the progress.
    // The targets point to objects listed later, one by object alone and one naming the component,
    // and both must resolve to the probe.
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Door", "components": [{"type": "CurveTimerAnimation", "fields": {
        "Curve": [[0, 2, 0, 0], [1, 2, 0, 0]], "PlayOnStart": true, "Duration": 0.5,
        "Targets": [{"ref": 2}, {"ref": 3, "component": "MorphProbe"}]}}]},
      {"id": 2, "name": "Panel", "components": [{"type": "MorphProbe"}]},
      {"id": 3, "name": "Glow", "components": [{"type": "MorphProbe"}]}]})";
    const engine::BuiltContent built = engine::SceneFile::Load(text, "morph.scene.json");
    const Ref<CurveTimerAnimation> animation = built.objects[0].object->GetComponent<CurveTimerAnimation>();
    ASSERT_EQ(animation->Targets.size(), 2u);
    EXPECT_EQ(animation->Duration, 0.5f);
    Step();
    EXPECT_EQ(animation->Targets[0].As<MorphProbe>()->values, std::vector<float>{2.0f});
    EXPECT_EQ(animation->Targets[1].As<MorphProbe>()->values, std::vector<float>{2.0f});
    EXPECT_TRUE(animation->get_Timer().IsRunning());
}

}  // namespace
