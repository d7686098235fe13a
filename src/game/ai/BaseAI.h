#pragma once
// The root of every AI (the companion AIs and the non-player creatures). So far it holds what
// the character services set and ask: the active flag (while it is clear the AI does not drive
// its character) and the navigation graph its route queries use.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class NavNodeGraph;

class BaseAI : public MonoBehaviour {
    ENGINE_COMPONENT(BaseAI, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    virtual bool get_IsActive() const { return isActive_; }
    virtual void set_IsActive(bool active) { isActive_ = active; }
    void SetWaypointNetwork(const Ref<NavNodeGraph>& network) { waypointNetwork_ = network; }
    Ref<NavNodeGraph> get_WaypointNetwork() const { return waypointNetwork_; }

protected:
    BaseAI() = default;
    // An AI starts inactive: whoever places the character decides which one leads.
    void Awake() override { isActive_ = false; }

private:
    Ref<NavNodeGraph> waypointNetwork_;
    bool isActive_ = true;
};

}  // namespace game
