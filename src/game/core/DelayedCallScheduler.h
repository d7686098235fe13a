#pragma once
// Runs a callback once, a number of seconds of game time after it was scheduled. Calls stand
// still while the game is paused, and calls due on the same pass fire newest first.
#include <memory>
#include <vector>

#include "game/core/Callbacks.h"
#include "game/core/GameTimer.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class DelayedCall {
public:
    DelayedCall(ActionHandler callback, float delay);
    DelayedCall(GameEventArgsHandler callback, std::shared_ptr<GameEventArgs> argument, float delay);

    // Fires the call when its delay has passed; answers whether it was due.
    bool TryFire();
    // Whether the delay has passed.
    bool IsDue() const;

private:
    float delay_;
    ActionHandler callback_;
    GameEventArgsHandler argumentCallback_;
    GameTimer timer_;
    std::shared_ptr<GameEventArgs> argument_;
};

class DelayedCallScheduler : public ManagerBase {
public:
    DelayedCallScheduler() = default;

    void Schedule(ActionHandler callback, float delay);
    void ScheduleWithArgument(GameEventArgsHandler callback, std::shared_ptr<GameEventArgs> argument, float delay);

    void OnUpdate() override;
    // One pass: every due call fires, newest first. A call is dropped before it runs, so a
    // callback that throws fires once (its fault is logged) and the other due calls still fire.
    void Update();

    int get_PendingCount() const { return static_cast<int>(pending_.size()); }

private:
    std::vector<std::unique_ptr<DelayedCall>> pending_;
};

}  // namespace game
