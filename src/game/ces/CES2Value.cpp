/*
 * Supplies the graph with numbers. A plain value asks its component for a raw number and runs it
 * through Transform; a compound value leaves its own component out of this, asks the member picked
 * by its first linked id, and applies its own Transform to the answer. A node needs a component
 * from CreateComponent or InstantiateComponent before a plain value can answer anything but 0.
 * Begin, Update and Teardown are passed on to the components, and a compound does the same for its
 * members.
 */
#include "game/ces/CES2Value.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Exception.h"
#include "game/ces/CES2TypeTable.h"
#include "game/ces/CauseAndEffectSystem.h"

namespace game {

CES2Value::CES2Value(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {
    // Runs while ValueType still has its default of 0, so this makes a component of type 0. After
    // setting another ValueType, CreateComponent has to be called again.
    CreateComponent();
}

// ComponentInitialised is left out: it belongs to the current run, and Begin clears it.
void CES2Value::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("ValueType", ValueType);
    r.Field("Abs", Abs);
    r.Field("Reciprocal", Reciprocal);
    r.Field("Negate", Negate);
    r.Field("Power", Power);
    r.Field("Scale", Scale);
    r.Field("Offset", Offset);
    r.Field("Function", Function);
    r.Field("Clamp", Clamp);
    r.Field("Min", Min);
    r.Field("Max", Max);
    r.Field("UseCurve", UseCurve);
    r.Field("Sign", Sign);
    r.Field("Curve", Curve);
    r.Field("CompoundId", CompoundId);
    r.Field("Component", Component);
}

std::unique_ptr<CES2Object> CES2Value::CloneNode() const { return std::unique_ptr<CES2Object>(new CES2Value(*this)); }

float CES2Value::GetValue() {
    if (!Component || Stopped) return 0.0f;
    return Transform(Component->GetValue());
}

// The order of the steps is fixed and changes the result. With Abs, Reciprocal, Negate, Power 2,
// Scale 2 and Offset 1, an input of -4 becomes 4, 0.25, -0.25, 0.0625 and finally 1.125.
float CES2Value::Transform(float x) const {
    // The tangent's poles as single-precision values: passed through unchanged.
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kThreeHalfPi = 4.712389f;
    if (Abs) x = std::fabs(x);
    // Close to zero the input is kept instead of growing without bound: 0.0005 stays 0.0005, while
    // 0.002 becomes 500.
    if (Reciprocal && std::fabs(x) > 0.001f) x = 1.0f / x;
    if (Negate) x = -x;
    // Powers below 2, zero and negative ones included, leave x as it is.
    if (Power >= 2) x = std::pow(x, static_cast<float>(Power));
    x = x * Scale + Offset;
    switch (Function) {
        case 1: x = std::sin(x); break;
        case 2: x = std::cos(x); break;
        case 3:
            if (x != kHalfPi && x != kThreeHalfPi) x = std::tan(x);
            break;
        // asin and acos give NaN outside -1 to 1, so Scale and Offset have to bring the input into
        // that range first.
        case 4: x = std::asin(x); break;
        case 5: x = std::acos(x); break;
        case 6: x = std::atan(x); break;
        default: break;
    }
    if (Sign) x = x >= 0.0f ? 1.0f : -1.0f;
    if (Clamp) {
        if (x < Min) x = Min;
        else if (x > Max) x = Max;
        // The curve is reached only with Clamp on and is read at the position inside the range:
        // with Min 2 and Max 6, an x of 5 is read at 0.75. Equal bounds skip it, since the
        // division would be by zero.
        if (UseCurve && Min != Max) return Curve.Evaluate((x - Min) / (Max - Min));
    }
    return x;
}

void CES2Value::Begin() {
    // Cleared before the base call and tested after it, so a component marked as initialised
    // during that call does not get a second Init.
    ComponentInitialised = false;
    CES2Object::Begin();
    if (Component && !ComponentInitialised) Component->Init(this);
    set_Fired(true);
}

void CES2Value::Update() {
    CES2Object::Update();
    if (!Stopped && Component) Component->OnUpdate();
}

void CES2Value::Teardown() {
    if (Component) Component->OnTeardown();
}

std::string CES2Value::Describe() const { return Component ? Component->Describe() : std::string(); }

std::string CES2Value::GetTypeName(int typeId) { return CES2TypeTable::GetTypeName(CES2Family::Value, typeId); }

void CES2Value::CreateComponent() {
    const TypeInfo* type = CES2TypeTable::Find(CES2Family::Value, ValueType);
    Component = CreateComponentObject(Component, "CES2 Value", type).As<CES2ValueBehaviour>();
    if (Component) Component->SetNode(this);
}

Ref<CES2ValueBehaviour> CES2Value::InstantiateComponent(const Ref<CES2ValueBehaviour>& source) {
    Component = CopyComponentObject(source).As<CES2ValueBehaviour>();
    if (Component) Component->SetNode(this);
    return Component;
}

// ---- Compound value ----

CES2CompoundValue::CES2CompoundValue() : Members(std::make_shared<CES2ValueMembers>()) {}

CES2CompoundValue::CES2CompoundValue(const std::string& name, Ref<CauseAndEffectSystem> system)
    : CES2Value(name, std::move(system)), Members(std::make_shared<CES2ValueMembers>()) {
    ExpandedRect = ::engine::Rect(200.0f, 500.0f, 0.0f, 0.0f);
    NextLocalId = 0;
    Expanded = false;
}

void CES2CompoundValue::Reflect(Reflector& r) {
    CES2Value::Reflect(r);
    r.Field("ExpandedRect", ExpandedRect);
    // Reflects the list itself, not the pointer, so Members must not be null; both constructors
    // allocate it.
    r.Field("Members", *Members);
    r.Field("NextLocalId", NextLocalId);
    r.Field("Expanded", Expanded);
}

std::unique_ptr<CES2Object> CES2CompoundValue::CloneNode() const {
    // The copy constructor copies the Members pointer, so a member added through either compound
    // shows up in both until one of them calls ClearMembers.
    return std::unique_ptr<CES2Object>(new CES2CompoundValue(*this));
}

std::vector<::engine::Rect> CES2CompoundValue::GetLayoutRects() const {
    return {{4, 45, 150, 18}, {68, 75, 24, 24}, {6, 72, 32, 32}, {120, 72, 32, 32},
            {4, 18, 70, 18},  {83, 18, 70, 18}, {43, 30, 70, 18}, {68, 45, 24, 24}};
}

float CES2CompoundValue::GetValue() {
    if (Stopped) return 0.0f;
    CES2Value* member = FindMember(SelectedLocalId());
    // A member that answers 0 still passes through the compound's settings: with Offset 3 and the
    // rest at their defaults the result is 3. Without a member it is a plain 0.
    return member ? Transform(member->GetValue()) : 0.0f;
}

CES2Value* CES2CompoundValue::FindMember(int localId) const {
    // SelectedLocalId gives -1 when nothing is linked; this keeps it from matching a member whose
    // Id is negative.
    if (localId < 0) return nullptr;
    for (const auto& m : *Members)
        if (m && m->Id == localId) return m.get();
    return nullptr;
}

void CES2CompoundValue::RemoveMember(const CES2Value* member) {
    auto& list = *Members;
    const auto it = std::find_if(list.begin(), list.end(), [member](const auto& m) { return m.get() == member; });
    if (it != list.end()) list.erase(it);
}

void CES2CompoundValue::Begin() {
    CES2Value::Begin();
    for (const auto& m : *Members)
        if (m) m->Begin();
    set_Fired(true);
}

void CES2CompoundValue::Update() {
    CES2Value::Update();
    if (Stopped) return;
    for (const auto& m : *Members)
        if (m && m->Component) m->Component->OnUpdate();
}

void CES2CompoundValue::Teardown() {
    CES2Value::Teardown();
    for (const auto& m : *Members)
        if (m) m->Teardown();
}

void CES2CompoundValue::CollectReferences(std::vector<CES2TargetRef>& list) {
    CES2Value::CollectReferences(list);
    for (const auto& m : *Members)
        if (m) m->CollectReferences(list);
}

CES2Value* CES2CompoundValue::AddMemberCopy(CES2Value& source, bool assignLocalId) {
    std::unique_ptr<CES2Object> cloned = source.Clone();
    std::shared_ptr<CES2Value> copy(static_cast<CES2Value*>(cloned.release()));
    if (assignLocalId) {
        // With NextLocalId at 3 this copy gets 3 and the next one 4.
        copy->Id = NextLocalId++;
        copy->Rect.x += 50.0f;
        copy->Rect.y += 50.0f;
    }
    if (source.Component) copy->InstantiateComponent(source.Component);
    Members->push_back(copy);
    return copy.get();
}

void CES2CompoundValue::RelinkMembers() {
    for (const auto& m : *Members)
        if (m && m->Component) m->Component->SetNode(m.get());
}

}  // namespace game
