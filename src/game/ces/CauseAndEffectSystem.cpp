/*
 * Runs one graph of nodes through its life. Awake gives the nodes their system and components and
 * registers with the scheduler, Start builds the timers, and Update waits for the auto start, then
 * counts frames and ticks the nodes when the interval is reached. Begin links and begins the
 * nodes, either from the auto start or from SetRunning, and destruction tears them down. Three
 * flags steer this: running can be switched on and off, stopped blocks both the ticks and
 * SetRunning, and begun keeps Begin from running twice in a row.
 */
#include "game/ces/CauseAndEffectSystem.h"

#include "engine/math/Format.h"
#include "engine/object/Transform.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/state/SaveGameManager.h"

namespace game {

void CauseAndEffectSystem::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("triggers", triggers);
    r.Field("conditions", conditions);
    r.Field("effects", effects);
    r.Field("systemControls", systemControls);
    r.Field("groups", groups);
    r.Field("values", values);
    r.Field("compoundValues", compoundValues);
    r.Field("nextNodeId", nextNodeId);
    r.Field("timerNames", timerNames);
    r.Field("layoutMode", layoutMode);
    r.Field("autoStart", autoStart);
    r.Field("startWithoutCharacters", startWithoutCharacters);
    r.Field("editorSwitchA", editorSwitchA);
    r.Field("editorSwitchB", editorSwitchB);
    r.Field("editorValue", editorValue);
    r.Field("editorSetting", editorSetting);
    r.Field("updateRateIndex", updateRateIndex);
    r.Field("rebuildOnRestore", rebuildOnRestore);
    r.Field("keepStateAcrossRestore", keepStateAcrossRestore);
    r.Field("applyCapturedGroupStates", applyCapturedGroupStates);
    // Of the run-time flags only the hard stop is content: a level may ship a graph stopped.
    r.Field("stopped", stopped);
    r.Field("stoppedAtCheckpoint", stoppedAtCheckpoint);
    r.Field("holder", holder);
}

// ---- Engine messages ----

void CauseAndEffectSystem::Awake() {
    AdoptNodes();
    // The scheduler only presets frameCounter. Without one the system still ticks at its interval,
    // just not spread against the others.
    if (auto* scheduler = GameRoot::Find<CESUpdateScheduler>()) scheduler->Register(this);
}

void CauseAndEffectSystem::Start() {
    runStateCause = 4;
    timers.clear();
    // One timer per name at the same index; TimerIndex relies on this pairing. Before Start the
    // list is empty and named timers cannot be found.
    for (size_t i = 0; i < timerNames.size(); ++i) timers.push_back(std::make_unique<GameTimer>());
    needsFixedUpdate = false;
    // One effect that asks for fixed updates is enough to switch them on for the system;
    // FixedUpdate then calls every effect, not just that one.
    for (const auto& effect : effects) {
        if (!effect->Component.IsSet()) continue;
        if (effect->NeedsFixedUpdate()) {
            needsFixedUpdate = true;
            break;
        }
    }
}

void CauseAndEffectSystem::Update() {
    // While the interface shows an insight video no system updates at all.
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find(); ui && ui->IsInsightOpen()) return;
    if (autoStart && !autoStartDone) {
        // Unset, the character lookup answers: a graph waiting for the pair must start once
        // the level has spawned them.
        const bool charactersReady =
            startWithoutCharacters || (CharacterPairQuery ? CharacterPairQuery() : CharacterLookup::BothCharactersPresent());
        if (charactersReady) {
            // When the characters are ready but the graph is stopped, the auto start is used up
            // without starting anything. Clearing the stop later is not enough then;
            // SetRunning(true) has to start the graph.
            if (!stopped) {
                running = true;
                // SetRunning may have begun the graph already while the auto start was still
                // waiting.
                if (!begun) {
                    Begin();
                    begun = true;
                }
            }
            autoStartDone = true;
        }
    }
    if (!running || stopped) return;
    // Counts only frames on which the system runs, so a pause holds the count. At interval 3 with
    // a preset of 1, the next frame makes 2, the one after makes 3 and ticks, and the count
    // restarts at 0.
    ++frameCounter;
    if (frameCounter % CESUpdateScheduler::GetInterval(updateRateIndex) != 0) return;
    frameCounter = 0;
    ForEachInTickOrder([](CES2Object& node) { node.Update(); });
}

void CauseAndEffectSystem::FixedUpdate() {
    // Fixed ticks ignore frameCounter: the update rate slows Update only.
    if (!running || stopped || !needsFixedUpdate) return;
    for (size_t i = 0; i < effects.size(); ++i) effects[i]->FixedTick();
}

void CauseAndEffectSystem::OnEnable() {
    if (const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered()) saves->AddTrackedObject(Ref<Component>(this));
}

void CauseAndEffectSystem::OnDisable() {
    if (const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered())
        saves->RemoveTrackedObject(Ref<Component>(this));
}

void CauseAndEffectSystem::OnDestroy() { Teardown(); }

// ---- Run control ----

template <class Fn>
void CauseAndEffectSystem::ForEachInTickOrder(Fn&& fn) {
    // The loops go by index and read the size on each pass, so a list may grow while fn runs, and
    // the added nodes are visited too. Values come after triggers, conditions and effects, so a
    // value read by one of those during a tick has not had its own update for that tick. Groups
    // are not visited, and compound members are reached through their compound.
    for (size_t i = 0; i < triggers.size(); ++i) fn(*triggers[i]);
    for (size_t i = 0; i < conditions.size(); ++i) fn(*conditions[i]);
    for (size_t i = 0; i < effects.size(); ++i) fn(*effects[i]);
    for (size_t i = 0; i < values.size(); ++i) fn(*values[i]);
    for (size_t i = 0; i < compoundValues.size(); ++i) fn(*compoundValues[i]);
    for (size_t i = 0; i < systemControls.size(); ++i) fn(*systemControls[i]);
}

void CauseAndEffectSystem::SetRunning(bool value) {
    // A stopped system ignores both requests, to run and to pause.
    if (stopped) return;
    running = value;
    if (value) {
        if (!begun) {
            Begin();
            begun = true;
        }
        return;
    }
    // The next SetRunning(true) therefore goes through Begin again and begins all nodes anew
    // instead of just resuming.
    begun = false;
    for (size_t i = 0; i < effects.size(); ++i) {
        // Effects without ResetOnPause keep Fired and Completed through the pause. Triggers,
        // system controls and conditions below lose their fired state in any case, and values are
        // not touched.
        if (!effects[i]->ResetOnPause) continue;
        effects[i]->set_Fired(false);
        effects[i]->Completed = false;
    }
    for (size_t i = 0; i < triggers.size(); ++i) triggers[i]->set_Fired(false);
    for (size_t i = 0; i < systemControls.size(); ++i) systemControls[i]->set_Fired(false);
    for (size_t i = 0; i < conditions.size(); ++i) conditions[i]->set_Fired(false);
}

void CauseAndEffectSystem::Begin() {
    RefreshReferences();
    // All links are made in a pass of their own before the first node begins, so no node begins
    // while another still waits for its Link.
    for (size_t i = 0; i < triggers.size(); ++i) triggers[i]->Link();
    for (size_t i = 0; i < conditions.size(); ++i) conditions[i]->Link();
    for (size_t i = 0; i < effects.size(); ++i) effects[i]->Link();
    for (size_t i = 0; i < systemControls.size(); ++i) systemControls[i]->Link();
    ForEachInTickOrder([](CES2Object& node) { node.Begin(); });
    // Lets Teardown reach the nodes. Pausing does not clear it, so a paused graph is still torn
    // down.
    initialised = true;
}

void CauseAndEffectSystem::Rebuild() {
    // The reset also happens on a stopped system; only the refresh after it is skipped then.
    ResetAll();
    RefreshReferences();
}

void CauseAndEffectSystem::ResetAll() {
    ForEachInTickOrder([](CES2Object& node) { node.Reset(); });
}

void CauseAndEffectSystem::RefreshReferences() {
    if (stopped) return;
    // The nodes need a list to fill, but it is dropped on return. System controls and groups are
    // not asked.
    std::vector<CES2TargetRef> scratch;
    for (const auto& n : triggers) n->CollectReferences(scratch);
    for (const auto& n : conditions) n->CollectReferences(scratch);
    for (const auto& n : effects) n->CollectReferences(scratch);
    for (const auto& n : values) n->CollectReferences(scratch);
    for (const auto& n : compoundValues) n->CollectReferences(scratch);
}

void CauseAndEffectSystem::Teardown() {
    // Leaving the scheduler comes before the initialised test because Awake registers systems that
    // may never begin. The instance test avoids looking for a scheduler when there is no game
    // root.
    if (GameRoot::get_HasInstance())
        if (auto* scheduler = GameRoot::Find<CESUpdateScheduler>()) scheduler->Unregister(this);
    if (!initialised) return;
    ForEachInTickOrder([](CES2Object& node) { node.Teardown(); });
}

void CauseAndEffectSystem::SetUpdateRateIndex(int index) {
    if (!CES2UpdateRateIndex::IsValid(index))
        throw ArgumentOutOfRangeException("No update rate " + std::to_string(index) + " for the system on " +
                                          gameObject()->name() + " (rates are 0 to 2)");
    // The index is checked first, so a bad one leaves the registration alone. Register picks the
    // bucket from the stored index, so it has to come after the assignment. An unregistered system
    // just stores the index, which Awake uses when it registers.
    CESUpdateScheduler* scheduler = GameRoot::Find<CESUpdateScheduler>();
    const bool registered = scheduler && scheduler->IsRegistered(this);
    if (registered) scheduler->Unregister(this);
    updateRateIndex = index;
    if (registered) scheduler->Register(this);
}

// ---- Node lists ----

namespace {
template <class T>
T* FindIn(const CES2NodeList<T>& list, int id) {
    // Returns the first match and dereferences every entry on the way, so these lists must hold no
    // null nodes.
    for (const auto& node : list)
        if (node->Id == id) return node.get();
    return nullptr;
}
}  // namespace

// This and the other Add methods take over ownership; the caller is left with a plain pointer that
// must not be deleted.
CES2Trigger* CauseAndEffectSystem::AddTrigger(std::unique_ptr<CES2Trigger> node) {
    return AppendNode(triggers, std::move(node));
}
CES2Condition* CauseAndEffectSystem::AddCondition(std::unique_ptr<CES2Condition> node) {
    return AppendNode(conditions, std::move(node));
}
CES2Effect* CauseAndEffectSystem::AddEffect(std::unique_ptr<CES2Effect> node) {
    return AppendNode(effects, std::move(node));
}
CES2SystemControl* CauseAndEffectSystem::AddSystemControl(std::unique_ptr<CES2SystemControl> node) {
    return AppendNode(systemControls, std::move(node));
}
CES2Group* CauseAndEffectSystem::AddGroup(std::unique_ptr<CES2Group> node) { return AppendNode(groups, std::move(node)); }
CES2Value* CauseAndEffectSystem::AddValue(std::unique_ptr<CES2Value> node) { return AppendNode(values, std::move(node)); }
CES2CompoundValue* CauseAndEffectSystem::AddCompoundValue(std::unique_ptr<CES2CompoundValue> node) {
    return AppendNode(compoundValues, std::move(node));
}

// If two lists held the same id, the earlier list in this order would win. Compound members are
// not searched: their ids are local, count from 0 in each compound and could equal ids used here.
CES2Object* CauseAndEffectSystem::FindNodeById(int id) const {
    if (CES2Object* n = FindIn(triggers, id)) return n;
    if (CES2Object* n = FindIn(effects, id)) return n;
    if (CES2Object* n = FindIn(conditions, id)) return n;
    if (CES2Object* n = FindIn(systemControls, id)) return n;
    if (CES2Object* n = FindIn(values, id)) return n;
    if (CES2Object* n = FindIn(compoundValues, id)) return n;
    return FindIn(groups, id);
}

CES2Value* CauseAndEffectSystem::FindValueNodeById(int id) const { return FindIn(values, id); }

CES2CompoundValue* CauseAndEffectSystem::FindCompoundValueById(int id) const { return FindIn(compoundValues, id); }

// ---- Named timers ----

int CauseAndEffectSystem::TimerIndex(const std::string& name) const {
    // The first matching name decides, so a second timer of the same name cannot be reached. A
    // name without a timer at its index counts as not found.
    for (size_t i = 0; i < timerNames.size(); ++i)
        if (timerNames[i] == name) return i < timers.size() ? static_cast<int>(i) : -1;
    return -1;
}

GameTimer* CauseAndEffectSystem::GetNamedTimer(const std::string& name) const {
    const int i = TimerIndex(name);
    // Null for an unknown name. The methods below turn that into doing nothing, false or an empty
    // text, so a misspelt name raises no error.
    return i < 0 ? nullptr : timers[static_cast<size_t>(i)].get();
}

void CauseAndEffectSystem::StartNamedTimer(const std::string& name) {
    if (GameTimer* t = GetNamedTimer(name)) t->Start();
}

void CauseAndEffectSystem::StopNamedTimer(const std::string& name) {
    if (GameTimer* t = GetNamedTimer(name)) t->Stop();
}

bool CauseAndEffectSystem::NamedTimerElapsed(const std::string& name, float seconds) const {
    const GameTimer* t = GetNamedTimer(name);
    return t && t->HasElapsed(seconds);
}

bool CauseAndEffectSystem::IsNamedTimerRunning(const std::string& name) const {
    const GameTimer* t = GetNamedTimer(name);
    return t && t->IsRunning();
}

std::string CauseAndEffectSystem::GetNamedTimerText(const std::string& name) const {
    const GameTimer* t = GetNamedTimer(name);
    // An empty text means no such timer, which keeps it apart from the text for a stopped one. A
    // running timer at 1.5 seconds reads "1.50 s".
    if (!t) return {};
    if (t->IsStopped()) return kStoppedTimerText;
    return FormatFloat(t->get_Elapsed(), "F2") + " s";
}

std::string CauseAndEffectSystem::GetTimerName(int index) const {
    if (index < 0 || index >= static_cast<int>(timerNames.size())) return {};
    return timerNames[static_cast<size_t>(index)];
}

// ---- Component objects ----

template <class Fn>
void CauseAndEffectSystem::ForEachComponentNode(Fn&& fn) const {
    // Visits the nodes that carry a component, which leaves out system controls and groups. Each
    // compound comes before its members, and empty member slots are skipped.
    for (const auto& n : triggers) fn(*n);
    for (const auto& n : conditions) fn(*n);
    for (const auto& n : effects) fn(*n);
    for (const auto& n : values) fn(*n);
    for (const auto& c : compoundValues) {
        fn(*c);
        for (const auto& m : c->GetMembers())
            if (m) fn(*m);
    }
}

void CauseAndEffectSystem::AdoptNodes() {
    const Ref<CauseAndEffectSystem> self(this);
    for (const auto& n : systemControls) n->SetSystem(self);
    for (const auto& n : groups) n->SetSystem(self);
    // Stored graphs may name their components ({"ref": id}) or leave them to the type ids.
    auto adopt = [this, &self](auto& node) {
        node.SetSystem(self);
        // Only a reference that was never set gets a new component. One that is set but whose
        // object is gone is left as it is, and nothing is made in its place.
        if (!node.Component.IsSet()) node.CreateComponent();
        else if (node.Component) {
            // A component that came with the graph is moved under the holder, hidden and switched
            // off.
            const Ref<GameObject> object = node.Component->gameObject();
            AttachComponentObject(object);
            object->set_hideFlags(HideFlags::HideInHierarchy);
            object->SetActive(false);
        }
    };
    for (const auto& n : triggers) adopt(*n);
    for (const auto& n : conditions) adopt(*n);
    for (const auto& n : effects) adopt(*n);
    for (const auto& n : values) adopt(*n);
    for (const auto& c : compoundValues) {
        adopt(*c);
        for (const auto& m : c->GetMembers())
            if (m) adopt(*m);
    }
    // Components that came with the graph have not been through CreateComponent, so this is where
    // they learn which node they belong to.
    RelinkComponents();
}

Ref<GameObject> CauseAndEffectSystem::CreateHolderObject() {
    Ref<GameObject> made = GameObject::Create(kHolderName);
    made->set_hideFlags(HideFlags::HideInHierarchy);
    made->SetActive(false);
    made->transform()->SetParent(transform(), false);
    return made;
}

Ref<GameObject> CauseAndEffectSystem::GetComponentHolder() {
    // The stored reference comes first, then a child with the holder's name, and only then a new
    // object. The search by name keeps a lost reference from leading to a second holder.
    if (holder) return holder;
    for (Transform* child : transform()->children_()) {
        if (child->gameObject()->name() == kHolderName) {
            holder = child->gameObject();
            return holder;
        }
    }
    holder = CreateHolderObject();
    return holder;
}

void CauseAndEffectSystem::AttachComponentObject(const Ref<GameObject>& object) {
    // May create the holder as a side effect, but not for a null object, which is ignored.
    if (object) object->transform()->SetParent(GetComponentHolder()->transform(), false);
}

void CauseAndEffectSystem::AttachAllComponentObjects() {
    ForEachComponentNode([this](CES2Object& node) {
        if (Ref<CES2Behaviour> c = node.GetBehaviour()) AttachComponentObject(c->gameObject());
    });
}

void CauseAndEffectSystem::RelinkComponents() {
    // Each component keeps a link back to its node, and it has to be set again whenever components
    // and nodes were paired by other means than CreateComponent or InstantiateComponent.
    for (const auto& n : triggers)
        if (n->Component) n->Component->SetNode(n.get());
    for (const auto& n : conditions)
        if (n->Component) n->Component->SetNode(n.get());
    for (const auto& n : effects)
        if (n->Component) n->Component->SetNode(n.get());
    for (const auto& n : values)
        if (n->Component) n->Component->SetNode(n.get());
    for (const auto& c : compoundValues) {
        if (c->Component) c->Component->SetNode(c.get());
        c->RelinkMembers();
    }
}

void CauseAndEffectSystem::ToggleComponentObjectsHidden() {
    // Without a holder there is nothing to toggle, and none is created for it.
    if (!holder) return;
    // The holder's state alone decides. All component objects then get the same flag, so objects
    // that had drifted apart end up alike.
    const HideFlags flag = holder->hideFlags() == HideFlags::HideInHierarchy ? HideFlags::None : HideFlags::HideInHierarchy;
    holder->set_hideFlags(flag);
    ForEachComponentNode([flag](CES2Object& node) {
        if (Ref<CES2Behaviour> c = node.GetBehaviour()) c->gameObject()->set_hideFlags(flag);
    });
}

}  // namespace game
