#include "game/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/EngineFixture.h"
#include "engine/scene/Time.h"

using game::InputRecorder;
using game::VirtualInputState;

namespace {

class InputRecorderTest : public testsupport::EngineTest {
protected:
    static VirtualInputState WithAction(int id) {
        VirtualInputState s;
        s.Press(id, 1.0f);
        return s;
    }
};

}  // namespace

TEST_F(InputRecorderTest, EmptyRecordingCannotBePlayed) {
    InputRecorder r;
    r.StartPlayback();
    EXPECT_TRUE(r.IsIdle());
    r.StartRecording();
    r.StopRecording();
    r.StartPlayback();
    EXPECT_TRUE(r.IsIdle());
}

TEST_F(InputRecorderTest, OneFrameRecordingPlaysClearedStates) {
    InputRecorder r;
    r.StartRecording();
    r.RecordFrame(WithAction(1));
    Step();
    r.StopRecording();
    r.StartPlayback();
    ASSERT_TRUE(r.IsPlaying());
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_FALSE(r.NextFrame().AnyPressed());
    }
}

TEST_F(InputRecorderTest, PlaysInOrderAndLoopsOnRealTimeWhilePaused) {
    InputRecorder r;
    r.StartRecording();
    // Two seconds: action 1 for the first, action 2 for the second, ten frames each.
    for (int i = 0; i < 20; ++i) {
        r.RecordFrame(WithAction(i < 10 ? 1 : 2));
        Step(1, 0.1f);
    }
    r.StopRecording();
    EXPECT_NEAR(r.get_RecordDuration(), 2.0f, 1e-4f);

    engine::Time::set_timeScale(0.0f);  // real time still runs
    r.StartPlayback();
    std::vector<int> played;
    for (int i = 0; i < 26; ++i) {
        Step(1, 0.1f);
        const VirtualInputState s = r.NextFrame();
        played.push_back(s.IsPressed(game::InputAction::Jump) ? 1 : s.IsPressed(game::InputAction::Action) ? 2 : 0);
    }
    engine::Time::set_timeScale(1.0f);
    // Advancing one recorded frame per call, action 2 comes in the second half and, past two
    // seconds, the loop starts again from action 1.
    EXPECT_EQ(played.front(), 1);
    const auto firstTwo = std::find(played.begin(), played.end(), 2);
    ASSERT_NE(firstTwo, played.end());
    // Frame times and the real clock sit on the same 0.1 s grid; rounding decides the edge.
    EXPECT_GE(firstTwo - played.begin(), 9);
    EXPECT_LE(firstTwo - played.begin(), 10);
    EXPECT_EQ(played[20], 1) << "restarted after more than two seconds";
}

TEST_F(InputRecorderTest, RecordingWhilePlayingDoesNothing) {
    InputRecorder r;
    r.StartRecording();
    r.RecordFrame(WithAction(3));
    r.RecordFrame(WithAction(4));
    r.StopRecording();
    r.StartPlayback();
    r.StartRecording();
    EXPECT_TRUE(r.IsPlaying());
    EXPECT_EQ(r.get_Frames().size(), 2u);
    r.StopPlayback();
    EXPECT_TRUE(r.IsIdle());
}
