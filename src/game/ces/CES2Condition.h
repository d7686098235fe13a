#pragma once
// The node kind that watches a state of the game. Once fired it asks its component on every
// update; the component answers through SetState, and Completed follows the (possibly
// inverted) answer: on after the fire delay, off at once.
#include <optional>
#include <string>

#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2Object.h"

namespace game {

class CES2Condition : public CES2Object {
public:
    CES2Condition() = default;
    CES2Condition(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Condition; }
    bool UsesFireDelay() const override { return true; }
    Color GetNodeColor() const override;
    void Begin() override;
    void Reset() override;
    void Update() override;
    void Teardown() override;
    bool IsBlocked() const override { return Stopped || (Once && Latched); }
    void set_Fired(bool value) override;
    Ref<CES2Behaviour> GetBehaviour() const override { return Component; }

    // The component's answer, combined with Invert; a true result completes the node (after
    // the fire delay), a false one clears it and stops the delay. During an evaluation only
    // the last answer counts, applied when the evaluation ends: an early provisional answer
    // must not restart the delay at every update.
    void SetState(bool state);
    // Asks the component for its answer (the node's update does, while fired).
    void EvaluateComponent();
    bool IsEvaluating() const { return Evaluating; }
    std::string Describe() const;
    static std::string GetTypeName(int typeId);

    bool get_Invert() const { return Invert; }
    bool get_Once() const { return Once; }
    bool get_AutoReset() const { return AutoReset; }
    bool IsOnceInverted() const { return Once && Invert; }
    Ref<CES2ConditionBehaviour> get_Component() const { return Component; }
    void set_Component(Ref<CES2ConditionBehaviour> c) { Component = std::move(c); }

    void CreateComponent();
    Ref<CES2ConditionBehaviour> InstantiateComponent(const Ref<CES2ConditionBehaviour>& source);

    static constexpr int kAlwaysTrueType = 5;
    static constexpr int kRandomChanceType = 7;

    int ConditionType = kAlwaysTrueType;
    bool AutoReset = false;
    bool Invert = false;
    bool Once = false;
    Ref<CES2ConditionBehaviour> Component;
    bool ResetPending = false;
    bool Latched = false;
    // The comparison the comparing condition components apply (set by the level designer).
    CES2CompareOp compareOp = CES2CompareOp::Equal;
    bool Evaluating = false;
    std::optional<bool> PendingState;

protected:
    CES2Condition(const CES2Condition&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;

private:
    void ApplyState(bool state);
};

}  // namespace game
