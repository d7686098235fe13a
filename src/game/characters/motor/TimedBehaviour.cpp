/*
 * Drives each behaviour as a small state machine made of IsActive and one timer, advanced by Tick.
 * The list ticks its behaviours once per frame.
 */
#include "game/characters/motor/TimedBehaviour.h"

namespace game {

void TimedBehaviour::Tick(const Ref<GameObject>& owner) {
    if (Mode == kToggleMode) {
        if (timer.HasElapsed(CoolDown)) timer.Stop();
        if (!ShouldFire(owner)) return;
        if (!IsActive) {
            Begin();
        } else {
            IsActive = false;
            OnEnd();
        }
    } else if (Mode == kTimedMode) {
        if (ShouldFire(owner)) Begin();
        // Both limits count from Begin, as the timer is not restarted here. With the defaults the
        // action ends after 5 seconds and OnCoolDownOver starts after 7.
        if (IsActive && timer.HasElapsed(ActiveTime)) {
            IsActive = false;
            OnEnd();
        } else if (timer.HasElapsed(ActiveTime + CoolDown)) {
            OnCoolDownOver();
        }
    }
}

bool TimedBehaviour::ShouldFire(const Ref<GameObject>& /*owner*/) { return !IsActive && !timer.IsRunning(); }

void TimedBehaviour::Begin() {
    if (timer.IsRunning()) return;
    timer.Start();
    IsActive = true;
    OnBegin();
}

// Leaves the timer to OnEnd, which also runs if the behaviour was not active.
void TimedBehaviour::Cancel() {
    IsActive = false;
    OnEnd();
}

// Always false, so Tick only stops the timer once CoolDown has passed.
bool ToggleBehaviour::ShouldFire(const Ref<GameObject>& /*owner*/) {
    (void)get_IsActive();
    return false;
}

void TimedBehaviourList::Awake() {
    behaviours_.clear();
    behaviours_.push_back(std::make_shared<ToggleBehaviour>());
}

void TimedBehaviourList::Update() {
    const Ref<GameObject> owner = gameObject();
    // By index on a held copy: a behaviour may add to the list or drop itself from it.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        const std::shared_ptr<TimedBehaviour> b = behaviours_[i];
        if (b) b->Tick(owner);
    }
}

bool TimedBehaviourList::IsActiveById(int id) {
    for (const std::shared_ptr<TimedBehaviour>& b : behaviours_)
        if (b && b->get_Id() == id) return b->get_IsActive();
    return false;
}

}  // namespace game
