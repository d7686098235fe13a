#pragma once
// The node kind that waits for an event of the game. Fired means listening; the component
// reports the event through Fire, and Completed turns on after the fire delay.
#include <string>

#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2Object.h"

namespace game {

class CES2Trigger : public CES2Object {
public:
    CES2Trigger() = default;
    CES2Trigger(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Trigger; }
    bool UsesFireDelay() const override { return true; }
    Color GetNodeColor() const override { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    void Begin() override;
    void Update() override;
    void Teardown() override;
    Ref<CES2Behaviour> GetBehaviour() const override { return Component; }

    // The component reports its event; ignored while stopped and for false.
    void Fire(bool value);
    // Components ignore events while a firing is pending or shown.
    bool IsCompletedOrDelaying() const { return Completed || IsDelaying(); }
    std::string Describe() const;
    static std::string GetTypeName(int typeId);

    bool get_Repeat() const { return Repeat; }
    Ref<CES2TriggerBehaviour> get_Component() const { return Component; }
    void set_Component(Ref<CES2TriggerBehaviour> c) { Component = std::move(c); }

    void CreateComponent();
    Ref<CES2TriggerBehaviour> InstantiateComponent(const Ref<CES2TriggerBehaviour>& source);

    bool Repeat = false;
    int TriggerType = 0;
    bool ResetPending = false;
    Ref<CES2TriggerBehaviour> Component;

protected:
    CES2Trigger(const CES2Trigger&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;
};

}  // namespace game
