#include "game/core/DelayedCallScheduler.h"

#include <exception>
#include <string>
#include <utility>

#include "game/core/DebugLog.h"

namespace game {

DelayedCall::DelayedCall(ActionHandler callback, float delay) : delay_(delay), callback_(std::move(callback)) {
    timer_.Start();
}

DelayedCall::DelayedCall(GameEventArgsHandler callback, std::shared_ptr<GameEventArgs> argument, float delay)
    : delay_(delay), argumentCallback_(std::move(callback)), argument_(std::move(argument)) {
    timer_.Start();
}

// The timer always runs, so the test is the elapsed comparison alone.
bool DelayedCall::IsDue() const { return timer_.HasElapsedAny(delay_); }

bool DelayedCall::TryFire() {
    if (!IsDue()) return false;
    if (argumentCallback_) argumentCallback_(argument_.get());
    else if (callback_) callback_();
    return true;
}

void DelayedCallScheduler::Schedule(ActionHandler callback, float delay) {
    pending_.push_back(std::make_unique<DelayedCall>(std::move(callback), delay));
}

void DelayedCallScheduler::ScheduleWithArgument(GameEventArgsHandler callback, std::shared_ptr<GameEventArgs> argument,
                                                float delay) {
    pending_.push_back(std::make_unique<DelayedCall>(std::move(callback), std::move(argument), delay));
}

void DelayedCallScheduler::OnUpdate() {
    ManagerBase::OnUpdate();
    Update();
}

void DelayedCallScheduler::Update() {
    // Calls scheduled by a callback are appended beyond the indices of this pass, so they are
    // first tested on the next one, even with delay 0.
    const int n = static_cast<int>(pending_.size());
    for (int i = n - 1; i >= 0; --i) {
        if (!pending_[static_cast<std::size_t>(i)]->IsDue()) continue;
        std::unique_ptr<DelayedCall> call = std::move(pending_[static_cast<std::size_t>(i)]);
        pending_.erase(pending_.begin() + i);
        try {
            call->TryFire();
        } catch (const std::exception& e) {
            DebugLog::Log("DelayedCallScheduler: " + std::string(e.what()));
        } catch (...) {
            DebugLog::Log("DelayedCallScheduler: unknown exception");
        }
    }
}

}  // namespace game
