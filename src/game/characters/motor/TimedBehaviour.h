#pragma once
// Timed behaviours: plain objects that watch a condition every frame and, when it fires, run an
// action for a fixed time and then rest for a cool-down before they may fire again (mode 0), or
// toggle the action with each firing (mode 1). Game code that owns them ticks them, or a
// TimedBehaviourList ticks all of its behaviours with its own object as the owner.
//
// In mode 0 the timer keeps running after the cool-down, so the base condition stays false and
// OnCoolDownOver comes every frame from then on: a behaviour that wants to fire again stops the
// timer there (StopTimer).
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class TimedBehaviour {
public:
    static constexpr int kTimedMode = 0;
    static constexpr int kToggleMode = 1;

    TimedBehaviour() = default;
    virtual ~TimedBehaviour() = default;

    // ---- overridable, in slot order ----
    virtual void Tick(const Ref<GameObject>& owner);
    virtual bool get_IsActive() { return IsActive; }
    // Not active and the timer stopped.
    virtual bool ShouldFire(const Ref<GameObject>& owner);
    virtual void OnBegin() {}
    virtual void OnEnd() {}
    virtual void OnCoolDownOver() {}
    virtual int get_Id() { return 0; }

    // Only while the timer is stopped: start it and begin the action.
    void Begin();
    void Cancel();
    void StopTimer() { timer.Stop(); }
    bool IsTimerRunning() const { return timer.IsRunning(); }

    bool IsActive = false;
    float ActiveTime = 5.0f;
    float CoolDown = 2.0f;
    int Mode = kTimedMode;

protected:
    GameTimer timer;
};

// A toggle that never fires by itself: its owner begins and ends it; the timer runs from each
// change until the cool-down is over.
class ToggleBehaviour : public TimedBehaviour {
public:
    ToggleBehaviour() { Mode = kToggleMode; }
    void Tick(const Ref<GameObject>& owner) override { TimedBehaviour::Tick(owner); }
    bool ShouldFire(const Ref<GameObject>& owner) override;
    void OnBegin() override { timer.Start(); }
    void OnEnd() override { timer.Start(); }
    void OnCoolDownOver() override { StopTimer(); }
    int get_Id() override { return 0; }
    // The cool-down since the last change is over.
    bool IsTimerStopped() const { return !timer.IsRunning(); }
};

class TimedBehaviourList : public MonoBehaviour {
    ENGINE_COMPONENT(TimedBehaviourList, MonoBehaviour)
public:
    void Add(std::shared_ptr<TimedBehaviour> behaviour) { behaviours_.push_back(std::move(behaviour)); }
    const std::vector<std::shared_ptr<TimedBehaviour>>& get_Behaviours() const { return behaviours_; }
    // The first behaviour with that id answers; false without one.
    bool IsActiveById(int id);

protected:
    // The list starts with one toggle.
    void Awake() override;
    // Each behaviour in order; a behaviour's fault ends the pass and goes on to the caller.
    void Update() override;

private:
    std::vector<std::shared_ptr<TimedBehaviour>> behaviours_;
};

}  // namespace game
