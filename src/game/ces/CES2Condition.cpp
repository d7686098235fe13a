/*
 * Drives a condition node through its life: Begin initialises the component, Update asks it for an
 * answer while the node is fired, and ApplyState turns that answer into Completed or a running
 * delay. Answers given during an evaluation wait in PendingState, others take effect directly.
 * ResetPending carries an unfire request from one update to the next, and Latched bars a Once node
 * from firing again until Begin or Reset.
 */
#include "game/ces/CES2Condition.h"

#include "game/ces/CES2TypeTable.h"

namespace game {

CES2Condition::CES2Condition(const std::string& name, Ref<CauseAndEffectSystem> system)
    : CES2Object(name, std::move(system)) {
    CreateComponent();
}

void CES2Condition::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("ConditionType", ConditionType);
    r.Field("AutoReset", AutoReset);
    r.Field("Invert", Invert);
    r.Field("Once", Once);
    r.Field("Component", Component);
    r.Field("compareOp", compareOp);
}

std::unique_ptr<CES2Object> CES2Condition::CloneNode() const {
    return std::unique_ptr<CES2Object>(new CES2Condition(*this));
}

Color CES2Condition::GetNodeColor() const {
    if (Latched) return Color(0.4f, 0.25f, 0.25f, 1.0f);
    if (Once) return Color(0.85f, 0.5f, 0.0f, 1.0f);
    if (Invert) return Color(0.75f, 0.85f, 0.35f, 1.0f);
    return Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
}

void CES2Condition::SetState(bool state) {
    if (Stopped) return;
    if (Evaluating) {
        PendingState = state;
        return;
    }
    ApplyState(state);
}

void CES2Condition::EvaluateComponent() {
    if (!Component) return;
    // An exception from Evaluate skips the reset at the end, so a leftover answer is dropped here.
    PendingState.reset();
    {
        // Cleared on every way out, so that a later direct SetState applies at once.
        const CES2FlagScope scope(Evaluating);
        Component->Evaluate();
    }
    // The component may have stopped its own node, or reported nothing.
    if (PendingState && !Stopped) ApplyState(*PendingState);
    PendingState.reset();
}

void CES2Condition::ApplyState(bool state) {
    // Passes when the answer, after inversion, is true: with Invert set, a false answer gets in
    // and a true one clears the node.
    if (state != Invert) {
        if (FireDelay <= 0.0f) {
            Completed = true;
        } else if (!IsDelaying()) {
            EnsureDelayTimer();
            EffectiveFireDelay = RandomisedDelay(FireDelay, FireDelaySpread);
            DelayTimer->Start();
        }
        return;
    }
    Completed = false;
    if (IsDelaying()) DelayTimer->Stop();
}

void CES2Condition::Update() {
    // The old mark is handled before a new one is made, which keeps Completed visible for a full
    // update. With AutoReset and no fire delay: update 1 completes, update 2 sets the mark, update
    // 3 unfires.
    if (ResetPending) {
        set_Fired(false);
        Completed = false;
        ResetPending = false;
    }
    if (AutoReset && Completed) ResetPending = true;
    if (Latched) ResetPending = true;
    CES2Object::Update();
    if (Stopped || !get_Fired()) return;
    EvaluateComponent();
}

void CES2Condition::set_Fired(bool value) {
    // Only true is refused: the pending reset must still be able to unfire a latched node.
    if (Latched && value) return;
    CES2Object::set_Fired(value);
    if (Component) Component->OnFiredChanged();
    if (Fired && Once) Latched = true;
}

void CES2Condition::Begin() {
    Latched = false;
    CES2Object::Begin();
    if (Component) Component->Init(this);
}

void CES2Condition::Reset() {
    Latched = false;
    // A reset marked before this one would unfire the fresh start on the next update.
    ResetPending = false;
    CES2Object::Reset();
}

void CES2Condition::Teardown() {
    CES2Object::Teardown();
    if (Component) Component->OnTeardown();
}

std::string CES2Condition::Describe() const { return Component ? Component->Describe() : std::string(); }

std::string CES2Condition::GetTypeName(int typeId) {
    return CES2TypeTable::GetTypeName(CES2Family::Condition, typeId);
}

void CES2Condition::CreateComponent() {
    const TypeInfo* type = CES2TypeTable::Find(CES2Family::Condition, ConditionType);
    Component = CreateComponentObject(Component, "CES2 Condition", type).As<CES2ConditionBehaviour>();
    // Gives the component its node only; Init waits for Begin.
    if (Component) Component->SetNode(this);
}

Ref<CES2ConditionBehaviour> CES2Condition::InstantiateComponent(const Ref<CES2ConditionBehaviour>& source) {
    Component = CopyComponentObject(source).As<CES2ConditionBehaviour>();
    // Links the copy to this node instead of the one the source belongs to.
    if (Component) Component->SetNode(this);
    return Component;
}

}  // namespace game
