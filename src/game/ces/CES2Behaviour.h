#pragma once
// The bases of the node components. Each effect, condition, trigger and value node does its
// work through one component on a hidden, inactive object, so the engine sends these no frame
// messages: the node calls the hooks below on its own update cadence.
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/ces/CES2References.h"
#include "game/ces/CES2Types.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class CES2Object;
class CES2Effect;
class CES2Condition;
class CES2Trigger;
class CES2Value;

class CES2Behaviour : public MonoBehaviour {
    ENGINE_COMPONENT(CES2Behaviour, MonoBehaviour)
public:
    void Reflect(Reflector& r) override { MonoBehaviour::Reflect(r); }

    // While the node is active (effects: fired and running; triggers: fired; values: always,
    // not while stopped).
    virtual void OnUpdate() {}
    // From the node's Teardown; components unsubscribe from what they listen to.
    virtual void OnTeardown() {}
    virtual std::string GetDisplayName() const { return {}; }
    virtual int GetTypeId() const { return 0; }
    // Category name, separator, type name (see JoinMenuPath).
    virtual std::string GetMenuPath() const { return {}; }
    // Timed effects: still under way, and their progress from 0 to 1.
    virtual bool IsRunning() const { return false; }
    virtual float GetProgress() const { return 0.0f; }
    // Refreshes the component's scene references through the node's parameter map and
    // appends one entry per live reference.
    virtual void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list);
    virtual std::string Describe() const { return {}; }
    // Conditions after every set_Fired; effects after Reset.
    virtual void OnFiredChanged() {}
    // Effects: the rising edge of Fired, after the chance draw.
    virtual void Execute() {}
    virtual Color GetNodeColor() const { return Color(1.0f, 1.0f, 1.0f, 1.0f); }

    static std::string JoinMenuPath(CES2Category category, const std::string& typeName);
    static constexpr const char* kMenuSeparator = "/";
};

// Implemented by the random-chance condition: the effect it picked among those it feeds and
// the sum of their chances. An effect it has marked may fire only when picked.
class ICES2RandomChance {
public:
    virtual ~ICES2RandomChance() = default;
    virtual const CES2Effect* GetChosenEffect() const = 0;
    virtual float GetTotalWeight() const = 0;
};

class CES2EffectBehaviour : public CES2Behaviour {
    ENGINE_COMPONENT(CES2EffectBehaviour, CES2Behaviour)
public:
    void Reflect(Reflector& r) override;

    // Binds the node, marks it initialised and notes whether a value drives the progress.
    // A null node throws ArgumentNullException.
    virtual void Init(CES2Effect* node);
    // From the node's FixedTick while the effect runs.
    virtual void OnFixedUpdate() {}
    // Ends the component's work early, for an AbortRunning input.
    virtual void Abort() {}
    // Appends the component's named value inputs to the node's Callbacks.
    virtual void RegisterCallbacks() {}
    // True makes the owning system run the fixed-step ticks.
    virtual bool NeedsFixedUpdate() const { return false; }

    void SetNode(CES2Effect* node) { Node = node; }

    // Adds the shared progress input: the incoming value goes to ProgressValue.
    void RegisterProgressCallback();

    bool ShowsChance() const;
    bool HasRandomSource() const;
    std::string ChanceText(bool playing) const;

    // The value-link name that drives progress, the same for every effect class.
    static constexpr const char* kProgressName = "Progress";

    CES2Effect* Node = nullptr;
    float ProgressValue = 0.0f;
    bool HasProgressLink = false;

private:
    void OnProgressValue(float value, CES2ValueOperation operation);
};

class CES2ConditionBehaviour : public CES2Behaviour {
    ENGINE_COMPONENT(CES2ConditionBehaviour, CES2Behaviour)
public:
    // Binds the node; classes resolve their targets and managers after it. A null node throws
    // ArgumentNullException.
    virtual void Init(CES2Condition* node);
    // The test, on every update of the node while it is fired: reports the current answer
    // through Report, level-triggered (the same answer again each time, not only changes). A
    // class may report nothing in a case it does not handle: the node's state stays as it was.
    // The family base reports nothing, so a class still without its test leaves its node unmet.
    virtual void Evaluate() {}
    void SetNode(CES2Condition* node) { Node = node; }
    Color GetNodeColor() const override { return Color(0.0f, 0.0f, 0.0f, 1.0f); }

    // The comparison every comparing condition applies: `tested` (the left operand) against
    // `reference` by `op`, floats exactly. Nothing for a code other than Equal, Greater and
    // Less; each class says what it does then.
    template <class N>
    static std::optional<bool> Compare(CES2CompareOp op, N tested, N reference) {
        switch (op) {
            case CES2CompareOp::Equal: return tested == reference;
            case CES2CompareOp::Greater: return tested > reference;
            case CES2CompareOp::Less: return tested < reference;
        }
        return std::nullopt;
    }
    // The same by the node's `compareOp`, read at each call.
    template <class N>
    std::optional<bool> CompareByNode(N tested, N reference) const {
        return Compare(NodeCompareOp(), tested, reference);
    }

    CES2Condition* Node = nullptr;

protected:
    // The answer of this evaluation. Reported more than once in one evaluation, only the last
    // report counts: the node applies one answer per evaluation (its invert, then its delay).
    void Report(bool state);
    // The missing-target rule: when `target` is not a live object, reports false and answers
    // true, so that the class returns at once.
    template <class T>
    bool ReportFalseIfMissing(const Ref<T>& target) {
        if (target) return false;
        Report(false);
        return true;
    }
    // The node's character (index 1 the girl, 2 the fox), or null for index 0 or an absent one.
    Ref<GameObject> NodeCharacter() const;
    CES2CompareOp NodeCompareOp() const;
};

class CES2TriggerBehaviour : public CES2Behaviour {
    ENGINE_COMPONENT(CES2TriggerBehaviour, CES2Behaviour)
public:
    virtual void Init(CES2Trigger* node);
    void SetNode(CES2Trigger* node) { Node = node; }
    // Removes the bus registration of ListenGlobally/ListenFor; overrides call it too.
    void OnTeardown() override;
    void OnDestroy() override;

    CES2Trigger* Node = nullptr;

protected:
    // Bus listening for the event-driven triggers. A registration replaces the earlier one, so
    // a graph begun again without a teardown (set running after a pause) hears each event once.
    void ListenGlobally();
    void ListenFor(GameEventId eventId);
    void StopListening();
    bool IsListening() const { return events_.get_Subscribed(); }
    // What the bus delivers to ListenGlobally and ListenFor.
    virtual void OnGameEvent(GameEventId, Ref<GameObject>, GameEventArgs*) {}
    // The standard tests before a firing: the owning system runs and the node listens.
    bool CanFire() const;
    // The node's character (index 1 the girl, 2 the fox), or null for index 0 or an absent one.
    Ref<GameObject> NodeCharacter() const;
    // The node as the reference owner, or null before it is linked.
    const CES2Object* NodeObject() const;
    // Whether the node names a character (a non-zero index), present or not.
    bool HasCharacterIndex() const;
    // The node's standard target (CES2ResolveTarget): with its character index set, that
    // character's T, kept while the character is absent; with index 0 the serialised reference.
    template <class T>
    void ResolveByCharacter(Ref<T>& target, const std::type_identity_t<Ref<T>>& reference) const {
        if (const CES2Object* node = NodeObject()) CES2ResolveTarget(node, target, reference);
        else target = reference;
    }
    // Fires the node (its fire delay and trace apply).
    void FireNode();

private:
    void OnBusEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) { OnGameEvent(id, std::move(sender), args); }
    EventSubscription events_;
};

class CES2ValueBehaviour : public CES2Behaviour {
    ENGINE_COMPONENT(CES2ValueBehaviour, CES2Behaviour)
public:
    // Binds the node and marks its component initialised.
    virtual void Init(CES2Value* node);
    // The raw value; the node transforms it.
    virtual float GetValue() { return 0.0f; }
    void SetNode(CES2Value* node) { Node = node; }
    // The node's current value as text; empty without a node.
    std::string ValueText() const;
    std::string Describe() const override { return ValueText(); }
    // The description follows the live value.
    bool IsRunning() const override { return true; }

    CES2Value* Node = nullptr;
};

}  // namespace game
