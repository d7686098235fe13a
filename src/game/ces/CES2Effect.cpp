/*
 * Runs an effect node from firing to completion. A false-to-true change of Fired draws against
 * Chance and, if that passes, executes the component; Update then handles repeats and abort inputs
 * before it lets the component work, until Completed is set. Separately, DispatchValues feeds
 * linked value nodes into callbacks that the component registered by name, and the ApplyValue
 * functions combine a value with its target. Begin comes first, since it initialises the component
 * and fills the callback list.
 */
#include "game/ces/CES2Effect.h"

#include <cmath>

#include "engine/math/Format.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/scene/Time.h"
#include "game/ces/CES2TypeTable.h"
#include "game/ces/CES2Value.h"
#include "game/ces/CauseAndEffectSystem.h"

namespace game {

CES2Effect::CES2Effect(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {
    CreateComponent();
}

void CES2Effect::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("EffectType", EffectType);
    r.Field("ResetOnPause", ResetOnPause);
    r.Field("Repeat", Repeat);
    r.Field("Chance", Chance);
    r.Field("ApproachTime", ApproachTime);
    r.Field("ValueLinks", ValueLinks);
    r.Field("Component", Component);
}

std::unique_ptr<CES2Object> CES2Effect::CloneNode() const { return std::unique_ptr<CES2Object>(new CES2Effect(*this)); }

void CES2Effect::Begin() {
    // Cleared before the base call, because a firing during it would make set_Fired run Init
    // itself; the test below then avoids a second Init.
    ComponentInitialised = false;
    CES2Object::Begin();
    if (Component && !ComponentInitialised) Component->Init(this);
    ResetCallbacks();
    // Until a random-chance condition marks the effect again, IsBlocked answers false and Chance
    // alone decides.
    RandomChanceCondition.reset();
}

void CES2Effect::Reset() {
    // A re-arm marked before this reset would unfire the fresh start on the next update.
    ResetPending = false;
    CES2Object::Reset();
    if (Component) Component->OnFiredChanged();
}

void CES2Effect::Teardown() {
    CES2Object::Teardown();
    if (Component) Component->OnTeardown();
}

void CES2Effect::set_Fired(bool value) {
    // Saved before the base setter can overwrite it; without it a repeated true could not be told
    // from a rising edge and would draw and execute again.
    const bool old = Fired;
    CES2Object::set_Fired(value);
    if (Stopped || old || !value) return;
    // The rising edge has already armed the followers; a failed draw only keeps this one idle.
    if (Random::value() > Chance) {
        // With Chance 0.25 a draw of 0.4 ends here and 0.2 goes on; at Chance 1 a draw of exactly
        // 1 still passes. The field is written directly, so set_Fired does not run again, and the
        // next true counts as a new edge with a new draw.
        Fired = false;
        return;
    }
    if (!Component) return;
    if (!ComponentInitialised) Component->Init(this);
    Trace(Component);
    Component->Execute();
}

void CES2Effect::Fire(bool value) {
    if (Stopped) return;
    if (FireDelay > 0.0f) {
        EnsureDelayTimer();
        EffectiveFireDelay = RandomisedDelay(FireDelay, FireDelaySpread);
        DelayTimer->Start();
        return;
    }
    Completed = value;
}

void CES2Effect::Update() {
    if (ResetPending) {
        // A repeat needs Fired to fall as well as Completed to clear: set_Fired executes the
        // component only on a rising edge, so a node left fired could not run again.
        set_Fired(false);
        Completed = false;
        ResetPending = false;
    }
    if (Repeat && Completed) ResetPending = true;
    CES2Object::Update();
    if (Stopped) return;
    CheckAbortInputs();
    if (get_Fired() && !IsCompletedOrDelaying() && Component) Component->OnUpdate();
}

void CES2Effect::FixedTick() {
    if (get_Fired() && !Stopped && !Completed && !IsDelaying() && Component) Component->OnFixedUpdate();
}

void CES2Effect::CheckAbortInputs() {
    // An unfired node that is delaying is in its input delay, a fired one in its fire delay. Both
    // can be aborted; a fired node that has completed cannot.
    const bool inProgress = (get_Fired() && !Completed) || (!get_Fired() && IsDelaying());
    if (!inProgress) return;
    for (size_t i = 0; i < InputNodes.size(); ++i) {
        // InputKinds may be shorter than InputNodes; an input without a kind counts as Normal and
        // cannot abort.
        const CES2LinkKind kind = i < InputKinds.size() ? InputKinds[i] : CES2LinkKind::Normal;
        if (kind != CES2LinkKind::AbortRunning || !InputNodes[i] || !InputNodes[i]->Completed) continue;
        const bool delaying = IsDelaying();
        if (delaying && (((StopMode & CancelInputDelay) && !get_Fired()) || ((StopMode & FinishFireDelay) && get_Fired()))) {
            DelayTimer->Stop();
            // Cutting the fire delay short completes the node at once, while a cancelled input
            // delay leaves it unfired.
            if (get_Fired()) Completed = true;
        } else if ((StopMode & AbortComponent) && !delaying && Component) {
            Component->Abort();
        }
        // The first completed abort input settles the matter, even when StopMode has no bit for
        // the present phase.
        return;
    }
}

const ICES2RandomChance* CES2Effect::ChanceSource() const {
    return dynamic_cast<const ICES2RandomChance*>(RandomChanceCondition.get());
}

bool CES2Effect::IsBlocked() const {
    const ICES2RandomChance* source = ChanceSource();
    // An effect without a source is never blocked; a marked one is blocked also while the source
    // has chosen nothing.
    return source && source->GetChosenEffect() != this;
}

void CES2Effect::DispatchValues() {
    // Links run in list order, so of two Set links with the same name the later one wins. A link
    // to a missing value node is skipped.
    for (const CES2ValueLink& link : ValueLinks) {
        CES2Value* value = System ? System->FindValueNodeById(link.ValueNodeId) : nullptr;
        if (!value) continue;
        for (const CES2NamedCallback& callback : Callbacks) {
            if (callback.Name != link.ParameterName) continue;
            callback.Handler(value->GetValue(), link.Operation);
            break;
        }
    }
}

namespace {
// The approach factor of one update; a zero approach time jumps straight to the value (frame
// time over zero time would otherwise give NaN on a frame without time).
float ApproachFactor(float approachTime) {
    if (approachTime <= 0.0f) return 1.0f;
    // A frame of 0.02 with an approach time of 0.1 gives 0.2, so 10 heading for 20 becomes 12,
    // then 13.6: each update covers a share of what is left. The clamp keeps a frame longer than
    // the approach time from overshooting.
    return Mathf::Clamp01(Time::deltaTime() / approachTime);
}
}  // namespace

// Multiply and Add start from base, so repeating them does not build up: base 10 with Add 2 gives
// 12 each time. Approach moves on from the current target instead.
void CES2Effect::ApplyValue(float& target, CES2ValueOperation operation, float base, float incoming) const {
    switch (operation) {
        case CES2ValueOperation::Set: target = incoming; break;
        case CES2ValueOperation::Multiply: target = base * incoming; break;
        case CES2ValueOperation::Add: target = base + incoming; break;
        case CES2ValueOperation::Approach: target = Mathf::Lerp(target, incoming, ApproachFactor(ApproachTime)); break;
    }
}

void CES2Effect::ApplyValue(int& target, CES2ValueOperation operation, int base, float incoming) const {
    // Goes through the float version and rounds back: base 3 multiplied by 1.4 is 4.2, stored as
    // 4.
    float f = static_cast<float>(target);
    ApplyValue(f, operation, static_cast<float>(base), incoming);
    target = Mathf::RoundToInt(f);
}

void CES2Effect::ApplyValueMapped(float& target, CES2ValueOperation operation, float incoming) const {
    if (operation == CES2ValueOperation::Set) target = incoming;
    else if (operation == CES2ValueOperation::Approach) target = Mathf::Lerp(target, incoming, ApproachFactor(ApproachTime));
}

void CES2Effect::ResetCallbacks() {
    Callbacks.clear();
    if (Component) Component->RegisterCallbacks();
}

void CES2Effect::RemoveValueLinkAt(int index) {
    if (index >= 0 && index < ValueLinkCount()) ValueLinks.erase(ValueLinks.begin() + index);
}

void CES2Effect::RemoveValueLinksTo(int valueNodeId) {
    std::erase_if(ValueLinks, [valueNodeId](const CES2ValueLink& l) { return l.ValueNodeId == valueNodeId; });
    CES2Object::RemoveLinkedId(valueNodeId);
}

void CES2Effect::ClearAllLinks() {
    ClearLinkedIds();
    ClearValueLinks();
}

std::string CES2Effect::Describe() const { return Component ? Component->Describe() : std::string(); }

bool CES2Effect::NeedsFixedUpdate() const { return Component && Component->NeedsFixedUpdate(); }

std::string CES2Effect::GetChanceText(bool playing) const {
    if (!playing) return FormatFloat(Chance, "F2");
    // Chances act as weights while a source is set: 0.5 of a total of 2 shows as 25%. A zero total
    // skips the division and shows the plain chance.
    float p = Chance;
    if (const ICES2RandomChance* source = ChanceSource(); source && source->GetTotalWeight() != 0.0f)
        p /= source->GetTotalWeight();
    return std::to_string(Mathf::RoundToInt(p * 100.0f)) + "%";
}

std::string CES2Effect::GetTypeName(int typeId) { return CES2TypeTable::GetTypeName(CES2Family::Effect, typeId); }

void CES2Effect::CreateComponent() {
    constexpr int kNoClassType = 30;
    const TypeInfo* type = CES2TypeTable::Find(CES2Family::Effect, EffectType);
    // A type without a class is logged and passed on as null; the methods above test Component
    // before they use it, so the node can go without one.
    if (EffectType == kNoClassType || EffectType < 0 || EffectType >= CES2TypeTable::Count(CES2Family::Effect)) {
        Debug::LogWarning("Effect type " + std::to_string(EffectType) + " has no component class");
        type = nullptr;
    }
    Component = CreateComponentObject(Component, "CES2 Effect", type).As<CES2EffectBehaviour>();
    if (Component) Component->SetNode(this);
}

Ref<CES2EffectBehaviour> CES2Effect::InstantiateComponent(const Ref<CES2EffectBehaviour>& source) {
    Component = CopyComponentObject(source).As<CES2EffectBehaviour>();
    if (Component) Component->SetNode(this);
    return Component;
}

}  // namespace game
