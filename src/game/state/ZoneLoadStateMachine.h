#pragma once
// Watches a held zone-scene load of the zone manager and lets it activate once it is ready.
#include "game/core/EnumStateMachine.h"
#include "game/core/Prelude.h"

namespace game {

class ZoneManager;

enum class ZoneLoadStateId : int { Idle = 0, Activating = 1 };

class ZoneLoadState : public FsmState {
public:
    // The state the machine should be in next.
    virtual ZoneLoadStateId NextState(ZoneManager& owner);
};

class ZoneIdleState : public ZoneLoadState {
public:
    // Activating once a pending zone load exists.
    ZoneLoadStateId NextState(ZoneManager& owner) override;
};

class ZoneActivatingState : public ZoneLoadState {
public:
    // Back to idle without a pending load, or once the pending load is ready (it is then
    // allowed to activate and forgotten).
    ZoneLoadStateId NextState(ZoneManager& owner) override;
};

class ZoneLoadStateMachine : public EnumStateMachine<ZoneLoadStateId> {
public:
    explicit ZoneLoadStateMachine(ZoneManager& owner);
    // Once a frame, from the zone manager's update.
    void Update() override;

private:
    ZoneManager& owner_;
};

}  // namespace game
