// The turning creature: the guard's chase, leash and return home (none to the origin), the
// watched points (the second list first, the cooldown), the angle unwrapping across 0/360 and the
// pose alternation.
#include "game/ai/TurningNpcAI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NpcAIFixture.h"
#include "game/ai/navigation/AiAreaMarker.h"

namespace {

using namespace npctest;
using Ai = TurningNpcAI;

// Records every marker-at-point hook with its flag.
class RecordingTurningAI : public TurningNpcAI {
    ENGINE_COMPONENT(RecordingTurningAI, TurningNpcAI)
public:
    // The base handler runs first, so the recording adds to its behaviour and does not replace it.
    // One entry is stored per call, so an empty list means that no hook has fired since the last
    // clear.
    void OnMarkerAtPoint(const Ref<AiAreaMarker>& marker, bool flag) override {
        TurningNpcAI::OnMarkerAtPoint(marker, flag);
        flags.push_back(flag);
    }
    std::vector<bool> flags;
};

class TurningNpcAITest : public NpcAITest {
protected:
    void SetUp() override {
        NpcAITest::SetUp();
        // The girl is created by the base SetUp, so this has to come after it. The chased marker
        // and the marker hooks checked below both depend on her carrying one.
        girl.go->AddComponent<AiAreaMarker>();
    }
    Ref<RecordingTurningAI> MakeGuard(float x, float y = 0.0f) {
        const Ref<RecordingTurningAI> ai = MakeNpc<RecordingTurningAI>(x, y, [](RecordingTurningAI& a) { a.mode = Ai::kGuardMode; });
        ai->set_IsActive(true);
        return ai;
    }
};

TEST_F(TurningNpcAITest, AGuardWithoutADetectionLimitChasesAtOnceGivesUpAtTheLeashAndSwimsHome) {
    // Home is where the guard is placed. It must not be the origin here, since a guard does not
    // set out for that.
    const Ref<RecordingTurningAI> ai = MakeGuard(1.0f, 1.0f);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Observing);
    Place(girl, 60.0f, 1.0f);
    Frames(2);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Chasing);
    EXPECT_TRUE(ai->get_ChasedMarker().IsSet());
    const Vector3 home = ai->get_Home();
    // It chases until it is more than the leash from home, then turns back.
    int frames = 0;
    while (ai->CurrentStateId() == Ai::Chasing && frames++ < 200) Frames(1);
    // The loop also ends at its cap of 200 frames, so this tells a real give-up from a chase that
    // ran out of frames.
    ASSERT_EQ(ai->CurrentStateId(), Ai::Returning);
    EXPECT_GT((ai->transform()->position() - home).magnitude(), ai->leashDistance);
    EXPECT_FALSE(ai->GetTargetObject().IsSet());
    // The girl far beyond the leash of home is not taken again; home within its radius ends it.
    frames = 0;
    while (ai->CurrentStateId() == Ai::Returning && frames++ < 400) Frames(1);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Observing);
    // The position is seen at whole frames, so one frame's travel is allowed on top of the radius.
    EXPECT_LT((ai->transform()->position() - home).magnitude(), ai->homeRadius + ai->moveSpeed * kDt);
}

TEST_F(TurningNpcAITest, AGuardWhoseHomeIsTheOriginNeverSetsOutForIt) {
    const Ref<RecordingTurningAI> ai = MakeGuard(0.0f);
    ai->ChangeState(Ai::Returning);
    Frames(10);
    EXPECT_EQ(ai->CurrentStateId(), Ai::Returning);
    // The comparison is exact, so even a tiny step toward home during the ten frames would show.
    EXPECT_EQ(ai->transform()->position(), Vector3::zero);
}

TEST_F(TurningNpcAITest, APointOfTheSecondListWinsAndTheCooldownBlocksHooksAndTheSearch) {
    const Ref<Transform> point = Point(20.0f);
    const Ref<RecordingTurningAI> ai = MakeNpc<RecordingTurningAI>(1.0f, 1.0f, [&](RecordingTurningAI& a) {
        a.points1.push_back(point);
        a.points2.push_back(point);
    });
    Place(girl, 20.2f);
    Frames(1);
    // The point is in both lists, yet one entry is expected: the second list answers with true and
    // the first adds no call of its own.
    EXPECT_EQ(ai->flags, std::vector<bool>{true}) << "also while inactive";
    ai->flags.clear();
    ai->mode = Ai::kGuardMode;
    ai->set_IsActive(true);
    // The chase is entered by hand so that GiveUpTarget has one to end, which starts the cooldown.
    ai->ChangeState(Ai::Chasing);
    ai->GiveUpTarget();
    ASSERT_EQ(ai->CurrentStateId(), Ai::Returning);
    // Within the leash of home, but the cooldown runs.
    Place(girl, 3.0f, 1.0f);
    ai->points2.clear();
    ai->points1.clear();
    // The watched point is now the girl's own transform, so she is at distance zero from it
    // wherever she stands and distance cannot be what keeps the hooks silent.
    ai->points1.push_back(girl.go->transform());
    const float start = Time::time();
    // The loop stops a frame short: a pass that begins below cooldown - kDt ends below the
    // cooldown, so each checked frame still lies inside it. The two frames after the loop then
    // carry the time past its end.
    while (Time::time() - start < ai->cooldown - kDt) {
        Frames(1);
        ASSERT_TRUE(ai->flags.empty()) << Time::time() - start;
        ASSERT_NE(ai->CurrentStateId(), Ai::Chasing) << Time::time() - start;
    }
    Frames(2);
    EXPECT_FALSE(ai->flags.empty());
}

TEST_F(TurningNpcAITest, TurnsAcrossZeroTheShortWayAndKeepsItsYAngle) {
    const Ref<Ai> ai = MakeNpc<Ai>(1.0f, 1.0f);
    Frames(1);
    struct Case {
        float z, target, unwrapped;
    };
    // From 350 to 10 the plain difference is -340, so the target becomes 370, 20 ahead. From 10 to
    // 350 it becomes -10, 20 back. From 100 to 200 is less than half a turn and stays as it is.
    for (const Case& k : {Case{350, 10, 370}, Case{10, 350, -10}, Case{100, 200, 200}}) {
        ai->transform()->set_localEulerAngles(Vector3(0, 180, k.z));
        EXPECT_NEAR(ai->UnwrapAngle(k.target), k.unwrapped, 1e-3f) << k.z << " to " << k.target;
    }
    // A goal 10 degrees below the +x axis: from 350 the step turns forward past 360.
    ai->transform()->set_localEulerAngles(Vector3(0, 180, 350));
    const Vector3 p = ai->transform()->position();
    const float r = 10.0f * Mathf::Deg2Rad;
    const Vector3 goal = p + Vector3(std::cos(r), -std::sin(r), 0) * 5.0f;
    ai->TurnAndMove(goal.x, goal.y, goal.z);
    const Vector3 e = ai->transform()->localEulerAngles();
    // An angle past 360 may be read back as a small one, so both sides of zero are accepted. A
    // step the long way round would give a value just below 350 and fail.
    EXPECT_TRUE(e.z > 350.0f || e.z < 10.0f) << e.z;
    EXPECT_NE(e.z, 350.0f);
    EXPECT_NEAR(e.y, 180.0f, 1e-3f);
}

TEST_F(TurningNpcAITest, WithBothPoseTimesZeroThePoseAlternatesEveryUpdate) {
    const Ref<Ai> ai = MakeNpc<Ai>(1.0f, 1.0f, [](Ai& a) {
        a.mode = 1;
        a.poseTimeSet = 0.0f;
        a.poseTimeClear = 0.0f;
    });
    ai->set_IsActive(true);
    ai->ChangeState(Ai::Posing);
    // Read before a frame has run: entering the state has already set the flag, so the list holds
    // the entry value and then one value for each of the four frames.
    std::vector<bool> flags{ai->get_PoseFlag()};
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        flags.push_back(ai->get_PoseFlag());
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, true}));
}

}  // namespace
