#pragma once
// The run of a timed object effect (scale to bounds, box resize): its game-time timer, its
// direction, and what the effect's end mode does when a run has taken its duration.
#include "game/ces/CES2Types.h"
#include "game/core/GameTimer.h"

namespace game {

struct CES2TimedRun {
    enum class Step { Running, Finished, Restarted };

    // A new run for a new start of the graph: a restart abandons the one under way.
    void Reset() {
        timer = GameTimer();
        reversing = false;
    }
    // Elapsed / duration, unclamped; 1 without a duration.
    float Share(float duration) const { return duration > 0.0f ? timer.get_Elapsed() / duration : 1.0f; }
    // Once the run has taken its duration: Finish stops the timer (the effect completes);
    // Reverse turns round and Restart starts over (the effect puts its start back), both on a
    // new run of the timer.
    Step Advance(float duration, CES2EndMode mode) {
        if (!timer.HasElapsed(duration)) return Step::Running;
        if (mode == CES2EndMode::Finish) {
            timer.Stop();
            return Step::Finished;
        }
        if (mode == CES2EndMode::Reverse) reversing = !reversing;
        timer.Start();
        return mode == CES2EndMode::Reverse ? Step::Running : Step::Restarted;
    }
    // The timer's ratio over the duration; 0 while no timer runs.
    float Progress(float duration) const { return timer.IsRunning() ? timer.Ratio(duration) : 0.0f; }

    GameTimer timer;
    bool reversing = false;
};

}  // namespace game
