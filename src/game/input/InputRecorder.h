#pragma once
// A developer tool of every controller: records the built input states frame by frame with
// real-time stamps and plays them back in a loop in place of live input. Real time keeps the
// timing independent of pausing and of the time scale.
#include <vector>

#include "game/core/Prelude.h"
#include "game/input/VirtualInputState.h"

namespace game {

struct RecordedFrame {
    VirtualInputState state;
    float time = 0.0f;  // seconds since the recording started
};

class InputRecorder {
public:
    enum Mode : int { Idle = 0, Recording = 1, Playing = 2 };

    void StartRecording();
    void StopRecording();
    void StartPlayback();
    void StopPlayback() { mode_ = Idle; }

    bool IsIdle() const { return mode_ == Idle; }
    bool IsRecording() const { return mode_ == Recording; }
    bool IsPlaying() const { return mode_ == Playing; }

    void RecordFrame(const VirtualInputState& state);
    // The state to play this frame; advances at most one recorded frame per call.
    VirtualInputState NextFrame();

    const std::vector<RecordedFrame>& get_Frames() const { return frames_; }
    float get_RecordDuration() const { return recordDuration_; }

private:
    static float Now();

    int mode_ = Idle;
    float recordStart_ = 0.0f;
    float recordStop_ = 0.0f;
    float recordDuration_ = 0.0f;
    float playStart_ = 0.0f;
    int playCursor_ = 0;
    std::vector<RecordedFrame> frames_;
};

}  // namespace game
