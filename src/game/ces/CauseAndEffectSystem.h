#pragma once
// The scene component that owns one cause-and-effect graph: its node lists by kind, the
// hidden holder object the node components live on, the throttled tick the update scheduler
// staggers, the run controls (run, pause, stop, rebuild, tear down), named stopwatches, and
// the editing operations of the graph tools.
//
// Compound value members live only in their compound's own list (stored inline with it), not
// in the values list: the compound begins, ticks and tears them down, so no member is begun
// or ticked twice. The operations that reach "every inner value" go through the compounds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2Group.h"
#include "game/ces/CES2NodeStorage.h"
#include "game/ces/CES2SystemControl.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/CES2Value.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

template <class T>
using CES2NodeList = std::vector<std::unique_ptr<T>>;

// A system's stored update rate: an index into the scheduler's intervals (0 every 10th frame,
// 1 every 3rd, 2 every frame). Loading refuses any other value, naming the file and the
// system's object, since such a system could never be scheduled.
struct CES2UpdateRateIndex {
    int value = 0;
    constexpr CES2UpdateRateIndex(int v = 0) : value(v) {}
    constexpr operator int() const { return value; }
    static constexpr bool IsValid(int v) { return v >= 0 && v < CESUpdateScheduler::kRateCount; }
};

class CauseAndEffectSystem : public MonoBehaviour {
    ENGINE_COMPONENT(CauseAndEffectSystem, MonoBehaviour)
public:
    // A copy of a system's stopped flag, for the editor's undo.
    struct RunStateSnapshot {
        bool stopped = false;
        void Restore(CauseAndEffectSystem& system) const { system.SetStopped(stopped); }
    };
    static RunStateSnapshot CaptureRunState(const CauseAndEffectSystem& system) { return {system.IsStopped()}; }

    void Reflect(Reflector& r) override;

    // ---- Seams to subsystems built later ----
    // Whether the level's playable characters are present; unset, the character lookup
    // answers (both characters registered with the game manager). The automatic start of a
    // graph that does not start without characters waits for it.
    static inline std::function<bool()> CharacterPairQuery;

    // ---- Run control ----
    // The throttled node tick the engine calls every frame; a checkpoint calls it once more on
    // the systems it pulses.
    void Update() override;
    bool IsRunning() const { return running; }
    // Ignored while stopped. true: begins the graph unless begun. false: pauses, unfiring
    // triggers, conditions, system controls and the effects flagged ResetOnPause.
    void SetRunning(bool value);
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value) { stopped = value; }
    // Pause, then hard stop, in that order, so the pause still unfires the triggers (stopping
    // first would make the pause a no-op). For checkpoint stop lists, restores and level changes.
    void PauseAndStop() {
        SetRunning(false);
        SetStopped(true);
    }
    // Refreshes references (unless stopped), links inputs and begins every node.
    void Begin();
    void Rebuild();
    void ResetAll();
    void RefreshReferences();
    void Teardown();
    void ClearBegun() { begun = false; }
    bool IsBegun() const { return begun; }
    bool IsInitialised() const { return initialised; }
    int GetFrameCounter() const { return frameCounter; }
    void SetFrameCounter(int v) { frameCounter = v; }
    bool GetStoppedAtCheckpoint() const { return stoppedAtCheckpoint; }
    void SetStoppedAtCheckpoint(bool v) { stoppedAtCheckpoint = v; }
    int GetRunStateCause() const { return runStateCause; }
    void SetRunStateCause(int v) { runStateCause = v; }
    bool NeedsFixedUpdate() const { return needsFixedUpdate; }
    bool IsAutoStartDone() const { return autoStartDone; }
    int GetUpdateRateIndex() const { return updateRateIndex; }
    // The rate is fixed once the system has awoken; a change moves it between the scheduler's
    // buckets so that none keeps a stale entry. An index outside 0..2 throws
    // ArgumentOutOfRangeException and changes nothing.
    void SetUpdateRateIndex(int index);

    // ---- Node lists ----
    const CES2NodeList<CES2Trigger>& GetTriggers() const { return triggers; }
    const CES2NodeList<CES2Condition>& GetConditions() const { return conditions; }
    const CES2NodeList<CES2Effect>& GetEffects() const { return effects; }
    const CES2NodeList<CES2SystemControl>& GetSystemControls() const { return systemControls; }
    const CES2NodeList<CES2Group>& GetGroups() const { return groups; }
    const CES2NodeList<CES2Value>& GetValues() const { return values; }
    const CES2NodeList<CES2CompoundValue>& GetCompoundValues() const { return compoundValues; }
    CES2Group* GetRootGroup() const { return rootGroup.get(); }

    // Add (node): sets the node's system and appends it to the kind's list.
    CES2Trigger* AddTrigger(std::unique_ptr<CES2Trigger> node);
    CES2Condition* AddCondition(std::unique_ptr<CES2Condition> node);
    CES2Effect* AddEffect(std::unique_ptr<CES2Effect> node);
    CES2SystemControl* AddSystemControl(std::unique_ptr<CES2SystemControl> node);
    CES2Group* AddGroup(std::unique_ptr<CES2Group> node);
    CES2Value* AddValue(std::unique_ptr<CES2Value> node);
    CES2CompoundValue* AddCompoundValue(std::unique_ptr<CES2CompoundValue> node);

    // ---- Lookup ----
    // Triggers, effects, conditions, system controls, values, compound values, groups: the
    // first node with the id; null when none.
    CES2Object* FindNodeById(int id) const;
    CES2Value* FindValueNodeById(int id) const;
    CES2CompoundValue* FindCompoundValueById(int id) const;
    CES2CompoundValue* FindCompoundValueNode(int id) const { return FindCompoundValueById(id); }

    // ---- Named timers ----
    void StartNamedTimer(const std::string& name);
    void StopNamedTimer(const std::string& name);
    bool NamedTimerElapsed(const std::string& name, float seconds) const;
    bool IsNamedTimerRunning(const std::string& name) const;
    GameTimer* GetNamedTimer(const std::string& name) const;
    std::string GetNamedTimerText(const std::string& name) const;
    const std::vector<std::string>& GetTimerNames() const { return timerNames; }
    void AddTimerName(const std::string& name) { timerNames.push_back(name); }
    std::string GetTimerName(int index) const;
    static constexpr const char* kStoppedTimerText = "stopped";

    // ---- Component objects ----
    // Parents a node component's object under the hidden holder (made when missing).
    void AttachComponentObject(const Ref<GameObject>& object);
    void AttachAllComponentObjects();
    Ref<GameObject> GetComponentHolder();
    Ref<GameObject> CreateHolderObject();
    void RelinkComponents();
    void ToggleComponentObjectsHidden();
    static constexpr const char* kHolderName = "CES2 Components";

    // ---- Graph editing ----
    int GetMaxNodeId() const;
    int GetNextNodeId();
    void SetNextNodeId(int v) { nextNodeId = v; }
    CES2Trigger* DuplicateTrigger(CES2Trigger& node);
    CES2Condition* DuplicateCondition(CES2Condition& node);
    CES2Effect* DuplicateEffect(CES2Effect& node);
    CES2SystemControl* DuplicateSystemControl(CES2SystemControl& node);
    CES2Group* DuplicateGroup(CES2Group& node);
    // Within one duplicate walk (see CES2Group::DuplicateMembers): a group already walked is
    // copied without its members.
    CES2Group* DuplicateGroup(CES2Group& node, std::vector<const CES2Group*>& walked);
    CES2Value* DuplicateValue(CES2Value& node);
    CES2CompoundValue* DuplicateCompoundValue(CES2CompoundValue& node);
    CES2Object* DuplicateNode(CES2Object* node);
    // The Remove operations free the node: pointers to it are dangling afterwards.
    void RemoveTrigger(CES2Trigger* node);
    void RemoveCondition(CES2Condition* node);
    void RemoveEffect(CES2Effect* node);
    void RemoveSystemControl(CES2SystemControl* node);
    void RemoveGroup(CES2Group* node, bool deleteMembers);
    void RemoveValue(CES2Value* node);
    void RemoveCompoundValue(CES2CompoundValue* node);
    void RemoveNode(CES2Object* node, bool deleteMembers);
    void UnlinkInputId(int id);
    void UnlinkValueId(int id);

    void CollectGroupMembers(int groupId, std::vector<CES2Object*>& list) const;
    void SetGroupStopped(int groupId, bool value);
    void ValidateGroupIds();
    void RebuildGroupTree();
    void UngroupAll();
    void ApplyCapturedGroupStates(const Ref<CauseAndEffectSystem>& other);

    void SortNodeLists();
    template <class T>
    static CES2NodeList<T> SortByInputs(CES2NodeList<T>& list);
    void NormaliseAllInputKinds();
    void CopyFrom(const CauseAndEffectSystem& source);

    void FindNodesByName(const std::string& text, std::vector<CES2Object*>& list) const;
    void FindNodesReferencing(const Ref<GameObject>& object, std::vector<CES2Object*>& list) const;
    void CollectEffectsOfType(int typeId, std::vector<CES2Effect*>& list) const;
    void CollectTriggersOfType(int typeId, std::vector<CES2Trigger*>& list) const;
    void CollectConditionsOfType(int typeId, std::vector<CES2Condition*>& list) const;
    void CollectValuesOfType(int typeId, std::vector<CES2Value*>& list) const;
    std::vector<CES2Effect*> FindEffectsByComponentType(const TypeInfo& type) const;

    bool IsNameUnique(const std::string& name, const CES2Object* except) const;
    std::string MakeUniqueName(const std::string& name, const CES2Object* except) const;
    static std::string FormatNumberedLabel(int number, const std::string& text);
    Vector2 GetGraphExtent() const;
    static constexpr const char* kUniqueNameSeparator = "_";
    static constexpr const char* kNumberedLabelSeparator = " #";
    static constexpr const char* kRootGroupName = "Root";

    // ---- Stored fields ----
    int nextNodeId = 0;
    std::vector<std::string> timerNames;
    int layoutMode = 0;
    bool autoStart = false;
    bool startWithoutCharacters = false;
    bool editorSwitchA = false;
    bool editorSwitchB = false;
    int editorValue = 0;
    int editorSetting = 25;
    CES2UpdateRateIndex updateRateIndex = 0;
    bool rebuildOnRestore = false;
    bool keepStateAcrossRestore = false;
    bool applyCapturedGroupStates = true;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // The save game manager keeps the objects of the enabled systems (its checkpoint snapshot
    // walks them).
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Every node gets this system; nodes without a component get the one of their type id.
    void AdoptNodes();
    // Calls fn on every node in tick order (list walked by index, so nodes appended during
    // the walk are reached too).
    template <class Fn>
    void ForEachInTickOrder(Fn&& fn);
    template <class Fn>
    void ForEachComponentNode(Fn&& fn) const;
    int TimerIndex(const std::string& name) const;
    int AllocateNodeId();
    template <class T>
    T* AppendNode(CES2NodeList<T>& list, std::unique_ptr<T> node) {
        node->SetSystem(Ref<CauseAndEffectSystem>(this));
        list.push_back(std::move(node));
        return list.back().get();
    }
    template <class T>
    void RemoveNodeObject(T* node, CES2NodeList<T>& list);
    // Every node of the seven lists.
    void ForEachNode(const std::function<void(CES2Object&)>& fn) const;
    template <class T>
    T* FinishDuplicate(std::unique_ptr<CES2Object> copy, CES2NodeList<T>& list);

    CES2NodeList<CES2Trigger> triggers;
    CES2NodeList<CES2Condition> conditions;
    CES2NodeList<CES2Effect> effects;
    CES2NodeList<CES2SystemControl> systemControls;
    CES2NodeList<CES2Group> groups;
    CES2NodeList<CES2Value> values;
    CES2NodeList<CES2CompoundValue> compoundValues;
    bool initialised = false;
    bool running = false;
    bool stopped = false;
    bool begun = false;
    bool stoppedAtCheckpoint = false;
    bool needsFixedUpdate = false;
    std::vector<std::unique_ptr<GameTimer>> timers;
    Ref<GameObject> holder;
    std::unique_ptr<CES2Group> rootGroup;
    bool autoStartDone = false;
    int frameCounter = 0;
    int runStateCause = 0;
};

template <class T>
CES2NodeList<T> CauseAndEffectSystem::SortByInputs(CES2NodeList<T>& list) {
    CES2NodeList<T> result;
    for (auto& node : list) {
        int position = -1;
        for (int id : node->InputIds) {
            for (size_t k = 0; k < result.size(); ++k)
                if (result[k]->Id == id && static_cast<int>(k) > position) position = static_cast<int>(k);
        }
        if (position < 0) result.push_back(std::move(node));
        else result.insert(result.begin() + position + 1, std::move(node));
    }
    return result;
}

}  // namespace game

namespace engine {
template <>
struct FieldTraits<game::CES2UpdateRateIndex> : PlainCopy<game::CES2UpdateRateIndex> {
    static std::string Name() { return "update rate index"; }
    static Json Save(const game::CES2UpdateRateIndex& v, const SaveContext&) { return v.value; }
    static void Load(game::CES2UpdateRateIndex& v, const Json& j, const LoadContext& ctx) {
        int index = 0;
        FieldTraits<int>::Load(index, j, ctx);
        if (!game::CES2UpdateRateIndex::IsValid(index))
            throw ArgumentException("update rate index " + std::to_string(index) +
                                    " is none of 0 (every 10th frame), 1 (every 3rd frame), 2 (every frame)");
        v.value = index;
    }
};
}  // namespace engine
