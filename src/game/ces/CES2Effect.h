#pragma once
// The node kind that does things. Its component (chosen by EffectType) runs when the node
// fires and reports the end of its work through Fire. The node adds the chance of running,
// re-arming after completion, what an AbortRunning input does, and value links that feed
// numbers from value nodes into named callbacks of the component.
#include <string>
#include <vector>

#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2Object.h"

namespace game {

// A value input of an effect: the value node `ValueNodeId` feeds the callback named
// `ParameterName` with `Operation`.
struct CES2ValueLink {
    CES2ValueLink() = default;
    CES2ValueLink(std::string name, int valueNodeId, CES2ValueOperation operation)
        : ParameterName(std::move(name)), ValueNodeId(valueNodeId), Operation(operation) {}
    void Reflect(Reflector& r) {
        r.Field("ParameterName", ParameterName);
        r.Field("ValueNodeId", ValueNodeId);
        r.Field("Operation", Operation);
    }
    std::string ParameterName;
    int ValueNodeId = 0;
    CES2ValueOperation Operation = CES2ValueOperation::Set;
};

using CES2CallbackHandler = Delegate<void(float, CES2ValueOperation)>;

// A named value input registered by an effect component.
struct CES2NamedCallback {
    std::string Name;
    CES2CallbackHandler Handler;
};

class CES2Effect : public CES2Object {
public:
    CES2Effect() = default;
    CES2Effect(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Effect; }
    bool UsesInputDelay() const override { return true; }
    bool UsesFireDelay() const override { return true; }
    bool AcceptsLinkedIds() const override { return true; }
    Color GetNodeColor() const override { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    // Drops the value links to that node as well (RemoveValueLinksTo).
    void RemoveLinkedId(int id) override { RemoveValueLinksTo(id); }
    void Begin() override;
    void Reset() override;
    void Update() override;
    void FixedTick() override;
    void Teardown() override;
    bool IsBlocked() const override;
    void set_Fired(bool value) override;
    Ref<CES2Behaviour> GetBehaviour() const override { return Component; }

    // The component's completion signal: Completed at once, or after the fire delay.
    void Fire(bool value);
    bool IsCompletedOrDelaying() const { return Completed || IsDelaying(); }
    void CheckAbortInputs();
    // Feeds each value link's node value into the first callback of its name.
    void DispatchValues();
    // target := incoming (Set), base * incoming, base + incoming, or approached toward incoming
    // by frame time / ApproachTime; any other operation leaves it.
    void ApplyValue(float& target, CES2ValueOperation operation, float base, float incoming) const;
    // For integer targets: combined as floats and rounded back, halves to even.
    void ApplyValue(int& target, CES2ValueOperation operation, int base, float incoming) const;
    // For targets without a base: Set and Approach only.
    void ApplyValueMapped(float& target, CES2ValueOperation operation, float incoming) const;

    std::vector<CES2NamedCallback>& GetCallbacks() { return Callbacks; }
    int CallbackCount() const { return static_cast<int>(Callbacks.size()); }
    void ResetCallbacks();
    std::vector<CES2ValueLink>& GetValueLinks() { return ValueLinks; }
    int ValueLinkCount() const { return static_cast<int>(ValueLinks.size()); }
    void SetValueLinks(const std::vector<CES2ValueLink>& links) { ValueLinks = links; }
    void AddValueLink(const CES2ValueLink& link) { ValueLinks.push_back(link); }
    void RemoveValueLinkAt(int index);
    void ClearValueLinks() { ValueLinks.clear(); }
    void RemoveValueLinksTo(int valueNodeId);
    void ClearAllLinks();
    std::string Describe() const;
    bool NeedsFixedUpdate() const;
    std::string GetChanceText(bool playing) const;
    static std::string GetTypeName(int typeId);

    Ref<CES2EffectBehaviour> get_Component() const { return Component; }
    void set_Component(Ref<CES2EffectBehaviour> c) { Component = std::move(c); }
    bool get_ComponentInitialised() const { return ComponentInitialised; }
    void set_ComponentInitialised(bool v) { ComponentInitialised = v; }
    Ref<CES2ConditionBehaviour> get_RandomChanceCondition() const { return RandomChanceCondition; }
    void set_RandomChanceCondition(Ref<CES2ConditionBehaviour> c) { RandomChanceCondition = std::move(c); }
    bool get_Repeat() const { return Repeat; }

    // The factory: the component class registered for EffectType (none for unknown ids).
    void CreateComponent();
    Ref<CES2EffectBehaviour> InstantiateComponent(const Ref<CES2EffectBehaviour>& source);

    int EffectType = 0;
    bool ResetOnPause = false;
    bool Repeat = false;
    float Chance = 1.0f;
    float ApproachTime = 1.0f;
    std::vector<CES2ValueLink> ValueLinks;
    std::vector<CES2NamedCallback> Callbacks;
    Ref<CES2EffectBehaviour> Component;
    bool ResetPending = false;
    bool ComponentInitialised = false;
    // Set by a random-chance condition (an ICES2RandomChance) when it evaluates.
    Ref<CES2ConditionBehaviour> RandomChanceCondition;

protected:
    CES2Effect(const CES2Effect&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;

private:
    const ICES2RandomChance* ChanceSource() const;
};

}  // namespace game
