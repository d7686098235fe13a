/*
 * Stores copies of input states with their time since the start of the recording, and while
 * playing steps a cursor through them by elapsed real time.
 */
#include "game/input/InputRecorder.h"

#include "engine/scene/Time.h"

namespace game {

float InputRecorder::Now() { return Time::realtimeSinceStartup(); }

void InputRecorder::StartRecording() {
    if (mode_ != Idle) return;
    recordStart_ = Now();
    frames_.clear();
    mode_ = Recording;
}

void InputRecorder::StopRecording() {
    recordStop_ = Now();
    recordDuration_ = recordStop_ - recordStart_;
    mode_ = Idle;
}

void InputRecorder::StartPlayback() {
    if (mode_ != Idle || frames_.empty()) return;
    playStart_ = Now();
    mode_ = Playing;
    playCursor_ = 0;
}

void InputRecorder::RecordFrame(const VirtualInputState& state) {
    RecordedFrame frame;
    frame.state.CopyFrom(state);
    frame.time = Now() - recordStart_;
    frames_.push_back(frame);
}

VirtualInputState InputRecorder::NextFrame() {
    if (frames_.size() < 2) return VirtualInputState();
    const float now = Now();
    float t = now - playStart_;
    // Past the recorded length, playback restarts at frame 0 with a fresh start time.
    if (t > recordDuration_) {
        playStart_ = now;
        playCursor_ = 0;
        t = 0.0f;
    }
    const int last = static_cast<int>(frames_.size()) - 1;
    // Keeps cursor + 1 a valid index for the next line: with 3 frames last is 2, so a cursor of 2
    // returns to 0.
    if (playCursor_ > last - 1) playCursor_ = 0;
    if (t >= frames_[static_cast<std::size_t>(playCursor_) + 1].time) ++playCursor_;
    return frames_[static_cast<std::size_t>(playCursor_)].state;
}

}  // namespace game
