#pragma once
// The game's stopwatch for delays, cooldowns and progress. It reads its clock through one
// virtual call: scaled game time by default (so it stands still while the game is paused),
// the fixed-step clock or unscaled real time in the variants.
//
// A timer is stopped (start time -1), running, or paused. Pausing a stopped timer does nothing
// and a stopped timer stays stopped until it is started, so pausing and resuming every timer
// of an owner never starts one that was not running. A pause taken when the clock reads 0 (the
// first frame) is a real pause.
#include "game/core/Prelude.h"

namespace game {

class GameTimer {
public:
    GameTimer() = default;
    virtual ~GameTimer() = default;
    GameTimer(const GameTimer&) = default;
    GameTimer& operator=(const GameTimer&) = default;

    // The clock this timer counts on.
    virtual float GetTime() const;

    void Start();
    // Counts from a moment d seconds in the future (elapsed is -d at once).
    void StartDelayed(float d);
    // As if d seconds had already passed (never before clock 0); a pause in force stays.
    void StartElapsed(float d);
    void Stop();
    // Freezes the elapsed time; a second pause moves the mark to the later moment.
    void Pause();
    // Continues from the frozen elapsed time.
    void Resume();
    // Moves the start later by d (a running or paused timer only).
    void Delay(float d);

    float get_Elapsed() const;
    bool IsPaused() const { return paused_; }
    bool IsRunning() const { return startTime_ >= 0.0f && !paused_; }
    bool IsStopped() const { return startTime_ < 0.0f; }
    // False unless running; a NaN elapsed or duration gives false.
    bool HasElapsed(float d) const;
    // The elapsed test without the running test.
    bool HasElapsedAny(float d) const;
    // False unless running; then true while d - offset has not elapsed (NaN: true).
    bool IsRunningAndNotElapsed(float d) const;
    // Elapsed / d, unclamped and without the offset; 0 when d <= 0.
    float Ratio(float d) const;

    float get_Offset() const { return offset_; }
    void set_Offset(float offset) { offset_ = offset; }

private:
    bool Reached(float d) const { return get_Elapsed() >= d - offset_; }

    float startTime_ = -1.0f;
    float pauseMark_ = 0.0f;  // the clock reading when paused; meaningful while paused_
    float offset_ = 0.0f;
    bool paused_ = false;
};

// Counts on unscaled real time: keeps counting while the game is paused.
class RealtimeGameTimer : public GameTimer {
public:
    float GetTime() const override;
};

// Counts on the clock of the current fixed physics step.
class FixedGameTimer : public GameTimer {
public:
    float GetTime() const override;
};

}  // namespace game
