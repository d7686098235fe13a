/*
 * Measures elapsed time as the clock reading minus a stored start time, where a negative start
 * means stopped. Pausing freezes the reading, and resuming or delaying shifts the start.
 */
#include "game/core/GameTimer.h"

#include <algorithm>

#include "engine/scene/Time.h"

namespace game {

float GameTimer::GetTime() const { return Time::time(); }
float RealtimeGameTimer::GetTime() const { return Time::realtimeSinceStartup(); }
float FixedGameTimer::GetTime() const { return Time::fixedTime(); }

void GameTimer::Start() {
    startTime_ = GetTime();
    pauseMark_ = 0.0f;
    paused_ = false;
}

void GameTimer::StartDelayed(float d) {
    startTime_ = GetTime() + d;
    pauseMark_ = 0.0f;
    paused_ = false;
}

// The floor at 0 keeps the start from going negative, which would read as stopped: at clock 2 with
// d = 5 the start is 0 and elapsed is 2.
void GameTimer::StartElapsed(float d) { startTime_ = std::max(0.0f, GetTime() - d); }

void GameTimer::Stop() {
    startTime_ = -1.0f;
    pauseMark_ = 0.0f;
    paused_ = false;
}

void GameTimer::Pause() {
    if (IsStopped()) return;
    pauseMark_ = GetTime();
    paused_ = true;
}

void GameTimer::Resume() {
    if (!paused_) return;
    // Moves the start by the length of the pause: started at 10, paused at 14 and resumed at 20,
    // it becomes 16, so elapsed is still 4.
    startTime_ += GetTime() - pauseMark_;
    pauseMark_ = 0.0f;
    paused_ = false;
}

void GameTimer::Delay(float d) {
    if (IsStopped()) return;
    startTime_ += d;
}

float GameTimer::get_Elapsed() const { return (paused_ ? pauseMark_ : GetTime()) - startTime_; }

// The elapsed tests ask "reached?" and negate it, so that NaN never counts as reached.
bool GameTimer::HasElapsed(float d) const { return IsRunning() && Reached(d); }

bool GameTimer::HasElapsedAny(float d) const { return Reached(d); }

bool GameTimer::IsRunningAndNotElapsed(float d) const { return IsRunning() && !Reached(d); }

float GameTimer::Ratio(float d) const {
    if (!(d > 0.0f)) return 0.0f;
    return get_Elapsed() / d;
}

}  // namespace game
