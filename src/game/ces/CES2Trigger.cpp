/*
 * Turns an event reported by a component into the node's Completed output, at once or by way of
 * the fire delay timer. The component is polled from Update while the node is fired and not
 * stopped, and reports back through Fire.
 */
#include "game/ces/CES2Trigger.h"

#include "game/ces/CES2TypeTable.h"

namespace game {

// TriggerType is still 0 here, so the component is the class bound to id 0; another type needs
// TriggerType set and CreateComponent called again.
CES2Trigger::CES2Trigger(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {
    CreateComponent();
}

void CES2Trigger::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("Repeat", Repeat);
    r.Field("TriggerType", TriggerType);
    r.Field("Component", Component);
}

std::unique_ptr<CES2Object> CES2Trigger::CloneNode() const { return std::unique_ptr<CES2Object>(new CES2Trigger(*this)); }

void CES2Trigger::Fire(bool value) {
    if (Stopped || !value) return;
    Trace(Component);
    if (FireDelay > 0.0f) {
        // A second event during the delay starts it afresh, with a new draw.
        EnsureDelayTimer();
        // With a delay of 2 and a spread of 0.25 the draw lies between 1.5 and 2.5.
        EffectiveFireDelay = RandomisedDelay(FireDelay, FireDelaySpread);
        DelayTimer->Start();
        return;
    }
    Completed = true;
}

// With Repeat, an update that finds Completed on only marks it, and the next one clears it first.
// The output thus lasts from one update to the next, and nodes updated before or after this one
// both get to see it.
void CES2Trigger::Update() {
    if (ResetPending) {
        Completed = false;
        ResetPending = false;
    }
    if (!Stopped && get_Fired() && Component) Component->OnUpdate();
    if (Repeat && Completed) ResetPending = true;
    CES2Object::Update();
}

void CES2Trigger::Begin() {
    CES2Object::Begin();
    ResetPending = false;
    if (Component) Component->Init(this);
}

void CES2Trigger::Teardown() {
    CES2Object::Teardown();
    if (Component) Component->OnTeardown();
}

std::string CES2Trigger::Describe() const { return Component ? Component->Describe() : std::string(); }

std::string CES2Trigger::GetTypeName(int typeId) { return CES2TypeTable::GetTypeName(CES2Family::Trigger, typeId); }

void CES2Trigger::CreateComponent() {
    const TypeInfo* type = CES2TypeTable::Find(CES2Family::Trigger, TriggerType);
    Component = CreateComponentObject(Component, "CES2 Trigger", type).As<CES2TriggerBehaviour>();
    if (Component) Component->SetNode(this);
}

// The class comes from the source object; TriggerType is neither read nor changed.
Ref<CES2TriggerBehaviour> CES2Trigger::InstantiateComponent(const Ref<CES2TriggerBehaviour>& source) {
    Component = CopyComponentObject(source).As<CES2TriggerBehaviour>();
    if (Component) Component->SetNode(this);
    return Component;
}

}  // namespace game
