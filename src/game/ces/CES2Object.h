#pragma once
// The node of a cause-and-effect graph: a plain record stored with the scene (name, editor
// rectangle, input links with their all/any rule, delays, a string parameter map) plus the
// run-time flags that carry the signal through the graph.
//
// Every node runs Link, Begin, then Update once per system update until Teardown. `Fired`
// means the node is active (an effect runs, a condition polls, a trigger listens);
// `Completed` is its output, the flag the nodes it feeds look at.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ces/CES2Types.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

class CauseAndEffectSystem;
class CES2Behaviour;
class CES2Group;
class CES2Object;

// Raised by a node when `Fired` turns true; the args are always null.
using CES2ObjectEventHandler = Delegate<void(CES2Object*, GameEventArgs*)>;

class CES2Object {
public:
    CES2Object();
    CES2Object(const std::string& name, Ref<CauseAndEffectSystem> system);
    virtual ~CES2Object();
    CES2Object& operator=(const CES2Object&) = delete;

    // Stored fields, in declared order (run-time state is rebuilt by Link, Begin and Reset).
    virtual void Reflect(Reflector& r);

    // ---- Virtual operations ----
    virtual CES2NodeKind GetNodeKind() const = 0;
    // Whether Evaluate starts the input delay.
    virtual bool UsesInputDelay() const { return false; }
    // Whether the kind uses the fire delay (editor only).
    virtual bool UsesFireDelay() const { return false; }
    virtual Color GetNodeColor() const { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    virtual std::string GetDisplayText() const { return {}; }
    virtual float GetDefaultWidth() const { return 160.0f; }
    virtual float GetDefaultHeight() const { return 80.0f; }
    // The editor's layout rectangles of the kind.
    virtual std::vector<::engine::Rect> GetLayoutRects() const;
    // The gate of AddLinkedId.
    virtual bool AcceptsLinkedIds() const { return false; }
    virtual void RemoveLinkedId(int id);
    virtual ::engine::Rect GetRect() const { return Rect; }
    virtual void Begin();
    virtual void Teardown();
    virtual void Reset();
    virtual void Update();
    // Fixed-step hook; the system calls it on effect nodes.
    virtual void FixedTick() {}
    // Kinds with a component forward to it; the others collect nothing.
    virtual void CollectReferences(std::vector<CES2TargetRef>& list);
    virtual bool IsBlocked() const { return false; }
    virtual bool IsStopped() const { return Stopped; }
    virtual bool get_Fired() const { return Fired; }
    // Stores the value; on a change from false to true raises FiredEvent after storing.
    virtual void set_Fired(bool value);
    // The node's component (none for the kinds without one).
    virtual Ref<CES2Behaviour> GetBehaviour() const { return Ref<CES2Behaviour>(); }

    // ---- Life cycle ----
    // Resolves the inputs and subscribes to their FiredEvent. Relinking first drops the
    // earlier subscriptions, so a graph begun again after a pause does not pile them up.
    void Link();
    void OnInputFired(CES2Object* sender, GameEventArgs* args);
    // The input evaluation that decides when the node fires (the start of every Update).
    void Evaluate();

    // ---- Queries ----
    bool get_Completed() const { return Completed; }
    void set_Completed(bool value) { Completed = value; }
    bool IsArmed() const { return Armed; }
    bool HasInputDelay() const { return InputDelay > 0.0f; }
    bool HasFireDelay() const { return FireDelay > 0.0f; }
    bool HasCharacter() const { return CharacterId != 0; }
    bool IsValueKind() const;
    bool IsGroupKind() const { return GetNodeKind() == CES2NodeKind::Group; }
    bool IsCompoundKind() const { return GetNodeKind() == CES2NodeKind::CompoundValue; }
    bool IsDelaying() const { return DelayTimer && DelayTimer->IsRunning(); }
    // The share of the current wait that has run (the fire delay once fired, else the input
    // delay); 0 without a timer. A wait of no length answers 1 while its timer runs, else 0.
    float DelayProgress() const;
    void StopActivityTimerIfElapsed(float seconds);
    float ActivityElapsed() const;
    Ref<CauseAndEffectSystem> GetSystem() const { return System; }
    void SetSystem(Ref<CauseAndEffectSystem> system) { System = std::move(system); }
    // The owning system's running flag; a node without a system faults.
    bool IsSystemRunning() const;
    int GetGroupId() const { return GroupId; }
    void SetGroupId(int id) { GroupId = id; }

    // ---- Input links ----
    int CountNormalInputs() const;
    std::vector<int>& GetInputLinks() { return InputIds; }
    std::vector<CES2LinkKind>& GetInputKinds() { return InputKinds; }
    void SetInputIds(const std::vector<int>& ids) { InputIds = ids; }
    void SetInputKinds(const std::vector<CES2LinkKind>& kinds) { InputKinds = kinds; }
    int InputCount() const { return static_cast<int>(InputIds.size()); }
    void AddInput(int id);
    // Adds an input of the given kind (or changes the kind of an existing one).
    void AddInput(int id, CES2LinkKind kind);
    void RemoveInput(int id);
    void RemoveInputAt(int index);
    void ClearInputs();
    void SetInputIdAt(int index, int id);
    void NormaliseInputKinds();
    // After a stored record is read: a missing or short InputKinds list is padded with Normal
    // (hand-written graphs may leave the kinds out); a kind that is none of the four, or more
    // kinds than inputs, throws ArgumentException naming the node.
    void CheckStoredLinks();
    const std::vector<CES2Object*>& GetInputNodes() const { return InputNodes; }

    // ---- Linked ids (value-side links) ----
    std::vector<int>& GetLinkedIds() { return LinkedIds; }
    void SetLinkedIds(const std::vector<int>& ids) { LinkedIds = ids; }
    int LinkedIdCount() const { return static_cast<int>(LinkedIds.size()); }
    void AddLinkedId(int id);
    void RemoveLinkedIdAt(int index);
    void SetLinkedIdAt(int index, int id);
    void ClearLinkedIds() { LinkedIds.clear(); }

    // ---- Parameter map and scene references ----
    // The value of the first equal key; null when absent.
    const std::string* GetParameter(const std::string& key) const;
    bool HasParameter(const std::string& key) const;
    void SetParameter(const std::string& key, const std::string& value);
    const std::vector<std::string>& GetParameterKeys() const { return *ParameterKeys; }
    const std::vector<std::string>& GetParameterValues() const { return *ParameterValues; }
    // Records the object's unique id under the key (giving it one and registering it).
    void StoreReference(const std::string& key, const Ref<GameObject>& object);
    // The registered object for the id stored under the key; null when the key is absent, its
    // id is empty (a warning: an id lost in the scene data is no reference) or unregistered.
    Ref<GameObject> LookupReference(const std::string& key) const;
    // Stores `current` (unless it is being replaced by a restore), then looks the key up.
    Ref<GameObject> ResolveReference(const std::string& key, const Ref<GameObject>& current);
    // Typed form for component fields: the found object's T, or `current` when nothing live
    // is found.
    template <class T>
    Ref<T> Reference(const std::string& key, const Ref<T>& current);

    // A copy of the node of its actual kind: its own input and linked-id lists, its own
    // timers and an empty FiredEvent; the parameter map, system and component stay shared
    // with the source (the graph editor's copies rely on that). The name gets kCloneSuffix.
    std::unique_ptr<CES2Object> Clone();
    static constexpr const char* kCloneSuffix = " (copy)";

    // Where links attach: the input side or the output side of the node's rectangle.
    Vector2 GetLinkPoint(bool inputSide) const;

    // ---- Group membership ----
    // Whether the node is a member of the group or, searched depth first, of a group inside
    // it (the groups' member lists, as the system last rebuilt them). A group met twice ends
    // its branch, so ids that loop cannot recurse for ever. A null group throws.
    static bool IsInsideGroup(const CES2Object* node, const CES2Group* group);
    // Whether the node is a direct member of this node's group or of any group enclosing it,
    // up to and including the top level. False when this node is in no group. The walk up
    // stops at a group met twice.
    bool SharesGroupChainWith(const CES2Object* node) const;
    // "node 3 'Open the door'", for messages.
    std::string DescribeForErrors() const;

    // Display name of a menu category; an index outside 0..11 throws IndexOutOfRangeException.
    static std::string GetCategoryName(int index);

    // A delay with a relative spread: d * (1 + s * (2r - 1)), r drawn once from the engine
    // generator.
    static float RandomisedDelay(float delay, float spread);

    // Where fired nodes report to the event tracer, when one is installed:
    // (trace kind, the system's game object, the component's class name).
    static inline std::function<void(int, Ref<GameObject>, const std::string&)> EventTraceHook;
    static constexpr int kTraceKindNode = 8;

    bool get_AuxFlag() const { return AuxFlag; }
    void set_AuxFlag(bool v) { AuxFlag = v; }
    Ref<Object> get_AuxObject() const { return AuxObject; }
    void set_AuxObject(Ref<Object> v) { AuxObject = std::move(v); }
    bool get_Marked() const { return Marked; }
    void set_Marked(bool v) { Marked = v; }

    // ---- Fields ----
    std::string Name;
    ::engine::Rect Rect;
    int Id = 0;
    bool Stopped = false;
    bool ForwardWhenStopped = false;
    bool RequireAllInputs = true;
    float InputDelay = 0.0f;
    float FireDelay = 0.0f;
    float InputDelaySpread = 0.0f;
    float FireDelaySpread = 0.0f;
    std::string Note;
    int LayoutMode = 0;
    int StopMode = AllStopModes;
    std::unique_ptr<GameTimer> DelayTimer;
    std::unique_ptr<GameTimer> ActivityTimer;
    Ref<CauseAndEffectSystem> System;
    int GroupId = -1;
    std::vector<int> InputIds;
    std::vector<CES2LinkKind> InputKinds;
    std::vector<int> LinkedIds;
    std::vector<CES2Object*> InputNodes;  // resolved by Link, parallel to InputIds; null = missing
    bool Fired = false;
    bool Completed = false;
    bool Armed = false;
    bool AllInputsNormal = false;
    float EffectiveInputDelay = 0.0f;
    float EffectiveFireDelay = 0.0f;
    CES2ObjectEventHandler FiredEvent;
    int CharacterId = 0;
    std::shared_ptr<std::vector<std::string>> ParameterKeys;
    std::shared_ptr<std::vector<std::string>> ParameterValues;
    bool AuxFlag = false;
    Ref<Object> AuxObject;
    bool Marked = false;

protected:
    // The field-by-field copy behind Clone (see Clone for what is shared).
    CES2Object(const CES2Object& source);
    virtual std::unique_ptr<CES2Object> CloneNode() const = 0;
    // Creates DelayTimer when missing (the spreads are clamped to [0, 1] then).
    void EnsureDelayTimer();
    // Removes this node's handler from every resolved input.
    void Unlink();
    // The owning system's game object, for traces (unset without a system).
    Ref<GameObject> SystemObject() const;
    void Trace(const Ref<CES2Behaviour>& component) const;
    // Shared by the factories of the kinds: a hidden, inactive object under the system's
    // component holder carrying the component class of `type` (null type: no component).
    Ref<CES2Behaviour> CreateComponentObject(const Ref<CES2Behaviour>& current, const char* objectName,
                                             const TypeInfo* type);
    // A hidden, inactive copy of another node's component object, placed under the holder.
    Ref<CES2Behaviour> CopyComponentObject(const Ref<CES2Behaviour>& source);

private:
    bool InputActive(const CES2Object* input) const;
};

template <class T>
Ref<T> CES2Object::Reference(const std::string& key, const Ref<T>& current) {
    if (current) {
        Ref<GameObject> object = current->gameObject();
        Ref<CheckpointRestoreClone> clone = object->template GetComponent<CheckpointRestoreClone>();
        if (!clone || !clone->get_IsResetting()) StoreReference(key, object);
    }
    Ref<GameObject> found = LookupReference(key);
    if (!found) return current;
    return found->template GetComponent<T>();
}

}  // namespace game
