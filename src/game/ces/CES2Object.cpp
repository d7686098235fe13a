/*
 * Runs the shared behaviour of graph nodes. Link turns stored input ids into node pointers and
 * subscribes to their fired events, Begin resets the run state, and Update then calls Evaluate,
 * which polls the inputs, obeys stop and re-enable links, and either fires or starts the delay
 * timer. Firing arms the followers, but they count this node as active once it is completed, or
 * while it is stopped and forwarding. InputIds, InputKinds and InputNodes belong together by
 * index. The remaining code edits those links, keeps string parameters and scene references,
 * answers group questions and manages the objects that carry node components.
 */
#include "game/ces/CES2Object.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Behaviour.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/fx/UniqueObjectId.h"

namespace game {

// The parameter lists have to exist from the start, because Reflect and the parameter methods
// dereference them without a null test.
CES2Object::CES2Object()
    : ParameterKeys(std::make_shared<std::vector<std::string>>()),
      ParameterValues(std::make_shared<std::vector<std::string>>()) {}

CES2Object::CES2Object(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object() {
    Name = name;
    System = std::move(system);
    Id = 0;
    Note.clear();
    GroupId = -1;
    LayoutMode = System ? System->layoutMode : 0;
    // GetDefaultWidth/Height are virtual, but a node under construction answers the base's
    // sizes; the kinds that differ set their rectangle again in their own constructors.
    Rect = ::engine::Rect(0.0f, 0.0f, GetDefaultWidth(), GetDefaultHeight());
    AuxFlag = false;
    Marked = false;
    AuxObject.reset();
    DelayTimer = std::make_unique<GameTimer>();
    ActivityTimer = std::make_unique<GameTimer>();
    Fired = false;  // set_Fired (false) would raise nothing on a fresh node
    Completed = false;
}

// Parameter lists are shared with the source through their shared pointers, so SetParameter on one
// node shows in the other. InputNodes still names the source's inputs, without any subscription,
// until Link rebuilds it. A delay that is running in the source does not continue in the copy.
CES2Object::CES2Object(const CES2Object& s)
    : Name(s.Name),
      Rect(s.Rect),
      Id(s.Id),
      Stopped(s.Stopped),
      ForwardWhenStopped(s.ForwardWhenStopped),
      RequireAllInputs(s.RequireAllInputs),
      InputDelay(s.InputDelay),
      FireDelay(s.FireDelay),
      InputDelaySpread(s.InputDelaySpread),
      FireDelaySpread(s.FireDelaySpread),
      Note(s.Note),
      LayoutMode(s.LayoutMode),
      StopMode(s.StopMode),
      // A copy has timers of its own: sharing one would let a duplicate's delay run its source.
      DelayTimer(s.DelayTimer ? std::make_unique<GameTimer>() : nullptr),
      ActivityTimer(s.ActivityTimer ? std::make_unique<GameTimer>() : nullptr),
      System(s.System),
      GroupId(s.GroupId),
      InputIds(s.InputIds),
      InputKinds(s.InputKinds),
      LinkedIds(s.LinkedIds),
      InputNodes(s.InputNodes),
      Fired(s.Fired),
      Completed(s.Completed),
      Armed(s.Armed),
      AllInputsNormal(s.AllInputsNormal),
      EffectiveInputDelay(s.EffectiveInputDelay),
      EffectiveFireDelay(s.EffectiveFireDelay),
      // FiredEvent starts empty: the source's followers subscribed to the source only.
      CharacterId(s.CharacterId),
      ParameterKeys(s.ParameterKeys),
      ParameterValues(s.ParameterValues),
      AuxFlag(s.AuxFlag),
      AuxObject(s.AuxObject),
      Marked(false) {}

CES2Object::~CES2Object() = default;

// System, the timers, InputNodes and the fired and completed flags are left out: they are run-time
// state, which Link and Begin set up again from the ids and settings stored here.
void CES2Object::Reflect(Reflector& r) {
    r.Field("Name", Name);
    r.Field("Rect", Rect);
    r.Field("Id", Id);
    r.Field("Stopped", Stopped);
    r.Field("ForwardWhenStopped", ForwardWhenStopped);
    r.Field("RequireAllInputs", RequireAllInputs);
    r.Field("InputDelay", InputDelay);
    r.Field("FireDelay", FireDelay);
    r.Field("InputDelaySpread", InputDelaySpread);
    r.Field("FireDelaySpread", FireDelaySpread);
    r.Field("Note", Note);
    r.Field("LayoutMode", LayoutMode);
    r.Field("StopMode", StopMode);
    r.Field("GroupId", GroupId);
    r.Field("InputIds", InputIds);
    r.Field("InputKinds", InputKinds);
    r.Field("LinkedIds", LinkedIds);
    r.Field("CharacterId", CharacterId);
    r.Field("ParameterKeys", *ParameterKeys);
    r.Field("ParameterValues", *ParameterValues);
    r.Field("AuxFlag", AuxFlag);
    r.Field("AuxObject", AuxObject);
}

std::vector<::engine::Rect> CES2Object::GetLayoutRects() const {
    return {{4, 18, 150, 18}, {0, 0, 0, 0}, {68, 45, 24, 24}, {6, 42, 32, 32}, {6, 42, 16, 32}, {120, 42, 32, 32}};
}

// ---- Life cycle ----

void CES2Object::Unlink() {
    // A handler bound afresh to the same object and method matches the one Link added, so no
    // handle has to be kept. InputNodes is left filled, which lets Evaluate go on polling after
    // the subscriptions are gone.
    const auto handler = CES2ObjectEventHandler::Bind(this, &CES2Object::OnInputFired);
    for (CES2Object* input : InputNodes)
        if (input) input->FiredEvent -= handler;
}

void CES2Object::Link() {
    AllInputsNormal = true;
    // Without a normal input there may be no event to wait for, so such a node is armed at once.
    Armed = CountNormalInputs() == 0;
    // Has to come before the clear: Unlink finds the old inputs through InputNodes, and an input
    // forgotten first would keep a handler to this node.
    Unlink();
    InputNodes.clear();
    const auto handler = CES2ObjectEventHandler::Bind(this, &CES2Object::OnInputFired);
    for (size_t i = 0; i < InputIds.size(); ++i) {
        CES2Object* input = System ? System->FindNodeById(InputIds[i]) : nullptr;
        // A null is stored for an id that finds no node, so that index i means the same link in
        // InputNodes, InputIds and InputKinds.
        InputNodes.push_back(input);
        if (!input) continue;
        input->FiredEvent += handler;
        const CES2LinkKind kind = i < InputKinds.size() ? InputKinds[i] : CES2LinkKind::Normal;
        if (kind != CES2LinkKind::Normal) AllInputsNormal = false;
    }
}

// The event just opens the gate in Evaluate; which inputs are active is read from their state, so
// the sender does not matter. Evaluate does not disarm the node again.
void CES2Object::OnInputFired(CES2Object*, GameEventArgs*) { Armed = true; }

void CES2Object::Begin() {
    ActivityTimer = std::make_unique<GameTimer>();
    Reset();
}

// Detaches the handlers but keeps Armed and InputNodes, so a node torn down by a stop link can
// still notice a re-enable link.
void CES2Object::Teardown() { Unlink(); }

// Does nothing when a timer exists, so a wait in progress is not replaced. The spreads are limited
// to 0..1 at the moment the timer is made.
void CES2Object::EnsureDelayTimer() {
    if (DelayTimer) return;
    DelayTimer = std::make_unique<GameTimer>();
    InputDelaySpread = Mathf::Clamp01(InputDelaySpread);
    FireDelaySpread = Mathf::Clamp01(FireDelaySpread);
}

void CES2Object::Reset() {
    EnsureDelayTimer();
    DelayTimer->Stop();
    Completed = false;
    // Lowering the flag first turns the firing below into a rising edge, so the followers are
    // notified again on every reset of a node without normal inputs.
    set_Fired(false);
    if (CountNormalInputs() == 0 && !IsValueKind() && System && System->IsRunning()) set_Fired(true);
}

// Having fired is not enough: an input still in its fire delay is inactive until Completed. The
// exception is a stopped node with ForwardWhenStopped, which passes the signal on as soon as it
// fires.
bool CES2Object::InputActive(const CES2Object* n) const {
    return n && (n->Completed || (n->get_Fired() && n->Stopped && n->ForwardWhenStopped));
}

void CES2Object::Evaluate() {
    // A fired node whose links are all normal has nothing left to decide. With a special link it
    // keeps evaluating, since a stop may still arrive after it has fired.
    if (IsValueKind() || !Armed || (AllInputsNormal && get_Fired())) return;
    int count = 0;
    for (size_t i = 0; i < InputNodes.size(); ++i) {
        if (!InputActive(InputNodes[i])) continue;
        const CES2LinkKind kind = i < InputKinds.size() ? InputKinds[i] : CES2LinkKind::Normal;
        switch (kind) {
            case CES2LinkKind::Reenable:
                if (IsStopped()) {
                    Stopped = false;
                    // Begin clears the fired and completed flags, so the tests after the loop can
                    // fire the node again in this same pass.
                    Begin();
                }
                break;
            case CES2LinkKind::Stop:
                if (!Stopped) {
                    if (get_Fired()) Teardown();
                    if (DelayTimer) DelayTimer->Stop();
                    // With forwarding, the flag is lowered so that the stopped node can fire anew
                    // and pass the signal on. Without it a fired node stays fired, and the test
                    // after the loop keeps it from firing again.
                    if (ForwardWhenStopped) set_Fired(false);
                    Completed = false;
                    Stopped = true;
                    // Leaves before the firing test, so normal inputs that are active in the same
                    // pass cannot fire the node just stopped.
                    return;
                }
                break;
            case CES2LinkKind::Normal:
                ++count;
                break;
            case CES2LinkKind::AbortRunning:
                break;
        }
    }
    if (get_Fired() || Completed || IsDelaying()) return;
    // With three normal inputs and one active, the node goes on if RequireAllInputs is false and
    // waits for count 3 if it is true. With none, 0 == 0 is satisfied. An id that found no node
    // still counts towards the number required.
    const bool satisfied = count == CountNormalInputs() || (count >= 1 && !RequireAllInputs);
    if (!satisfied || IsBlocked()) return;
    // A stopped node skips its input delay, because Update returns early for it and would not see
    // the timer elapse.
    if (Stopped || InputDelay <= 0.0f || !UsesInputDelay()) {
        set_Fired(true);
        return;
    }
    EnsureDelayTimer();
    // The random length is drawn once per wait and stored; drawing it in Update would move the end
    // of the wait every frame.
    EffectiveInputDelay = RandomisedDelay(InputDelay, InputDelaySpread);
    DelayTimer->Start();
}

void CES2Object::Update() {
    Evaluate();
    if (Stopped || !DelayTimer) return;
    // One timer serves both waits, and the fired flag tells which is meant: before firing it
    // measures the input delay, afterwards the fire delay. The return leaves completion to a later
    // Update.
    if (!get_Fired() && DelayTimer->HasElapsed(EffectiveInputDelay)) {
        DelayTimer->Stop();
        set_Fired(true);
        return;
    }
    if (get_Fired() && !Completed && DelayTimer->HasElapsed(EffectiveFireDelay)) {
        DelayTimer->Stop();
        Completed = true;
    }
}

void CES2Object::set_Fired(bool value) {
    const bool rising = !Fired && value;
    // Stored before the event is raised, so a handler that asks this node already sees it as
    // fired. Setting true twice raises one event; setting false raises none.
    Fired = value;
    if (rising) FiredEvent(this, nullptr);
}

void CES2Object::CollectReferences(std::vector<CES2TargetRef>& list) {
    if (Ref<CES2Behaviour> component = GetBehaviour()) component->CollectReferences(this, list);
}

// ---- Queries ----

bool CES2Object::IsValueKind() const {
    const CES2NodeKind kind = GetNodeKind();
    return kind == CES2NodeKind::Value || kind == CES2NodeKind::CompoundValue;
}

// Elapsed share of the current wait: 1.5 seconds into a delay of 2 gives 0.75. The result is not
// capped, so it can pass 1 until Update stops the timer.
float CES2Object::DelayProgress() const {
    if (!DelayTimer) return 0.0f;
    const float total = get_Fired() ? EffectiveFireDelay : EffectiveInputDelay;
    // A wait of no length is over as soon as it runs.
    if (total <= 0.0f) return IsDelaying() ? 1.0f : 0.0f;
    return DelayTimer->get_Elapsed() / total;
}

void CES2Object::StopActivityTimerIfElapsed(float seconds) {
    if (ActivityTimer && ActivityTimer->IsRunning() && ActivityTimer->get_Elapsed() >= seconds) ActivityTimer->Stop();
}

// Returns -1 for a timer that is absent or not running, which keeps it apart from 0, a timer just
// started.
float CES2Object::ActivityElapsed() const {
    return ActivityTimer && ActivityTimer->IsRunning() ? ActivityTimer->get_Elapsed() : -1.0f;
}

// Needs a System; unlike Reset, it does not test for one.
bool CES2Object::IsSystemRunning() const { return System->IsRunning(); }

// ---- Input links ----

int CES2Object::CountNormalInputs() const {
    // Per input, as Link and Evaluate read them: an input without a kind is a normal one, a
    // kind without an input is none.
    int count = 0;
    for (size_t i = 0; i < InputIds.size(); ++i)
        if (i >= InputKinds.size() || InputKinds[i] == CES2LinkKind::Normal) ++count;
    return count;
}

// An id already present is left alone together with its kind, so an input is linked once.
void CES2Object::AddInput(int id) {
    if (std::find(InputIds.begin(), InputIds.end(), id) != InputIds.end()) return;
    InputIds.push_back(id);
    InputKinds.push_back(CES2LinkKind::Normal);
}

void CES2Object::AddInput(int id, CES2LinkKind kind) {
    AddInput(id);
    // Brings both lists to one length first, so the index found in InputIds is valid in
    // InputKinds. For an id already linked, the call just changes its kind.
    NormaliseInputKinds();
    const auto it = std::find(InputIds.begin(), InputIds.end(), id);
    InputKinds[static_cast<size_t>(it - InputIds.begin())] = kind;
}

void CES2Object::RemoveInput(int id) {
    const auto it = std::find(InputIds.begin(), InputIds.end(), id);
    if (it == InputIds.end()) return;
    RemoveInputAt(static_cast<int>(it - InputIds.begin()));
}

void CES2Object::RemoveInputAt(int index) {
    if (index < 0 || index >= InputCount()) return;
    InputIds.erase(InputIds.begin() + index);
    // InputKinds may be shorter than InputIds; a missing kind means normal, so there is then
    // nothing to erase.
    if (index < static_cast<int>(InputKinds.size())) InputKinds.erase(InputKinds.begin() + index);
}

void CES2Object::ClearInputs() {
    InputIds.clear();
    InputKinds.clear();
}

void CES2Object::SetInputIdAt(int index, int id) {
    if (index >= 0 && index < InputCount()) InputIds[static_cast<size_t>(index)] = id;
}

void CES2Object::NormaliseInputKinds() {
    // Unequal lengths reset every kind instead of padding: three ids with the single kind Stop
    // become three normal links. CheckStoredLinks, in contrast, keeps the kinds given and pads the
    // rest.
    if (InputKinds.size() != InputIds.size()) InputKinds.assign(InputIds.size(), CES2LinkKind::Normal);
}

void CES2Object::CheckStoredLinks() {
    // Too many kinds are refused because the surplus belongs to no input. Too few are accepted:
    // ids {4, 7} with kinds {Stop} end as {Stop, Normal}.
    if (InputKinds.size() > InputIds.size())
        throw ArgumentException(DescribeForErrors() + ": " + std::to_string(InputKinds.size()) + " InputKinds for " +
                                std::to_string(InputIds.size()) + " InputIds");
    for (size_t i = 0; i < InputKinds.size(); ++i) {
        const int kind = static_cast<int>(InputKinds[i]);
        if (kind < static_cast<int>(CES2LinkKind::Normal) || kind > static_cast<int>(CES2LinkKind::Reenable))
            throw ArgumentException(DescribeForErrors() + ": input kind " + std::to_string(kind) + " of input " +
                                    std::to_string(InputIds[i]) +
                                    " is unknown (0 normal, 1 abort running, 2 stop, 3 re-enable)");
    }
    InputKinds.resize(InputIds.size(), CES2LinkKind::Normal);
}

std::string CES2Object::DescribeForErrors() const { return "node " + std::to_string(Id) + " '" + Name + "'"; }

void CES2Object::AddLinkedId(int id) {
    if (!AcceptsLinkedIds()) return;
    if (std::find(LinkedIds.begin(), LinkedIds.end(), id) != LinkedIds.end()) return;
    LinkedIds.push_back(id);
}

void CES2Object::RemoveLinkedId(int id) {
    const auto it = std::find(LinkedIds.begin(), LinkedIds.end(), id);
    if (it != LinkedIds.end()) LinkedIds.erase(it);
}

void CES2Object::RemoveLinkedIdAt(int index) {
    if (index >= 0 && index < LinkedIdCount()) LinkedIds.erase(LinkedIds.begin() + index);
}

void CES2Object::SetLinkedIdAt(int index, int id) {
    if (index >= 0 && index < LinkedIdCount()) LinkedIds[static_cast<size_t>(index)] = id;
}

// ---- Parameter map and scene references ----

const std::string* CES2Object::GetParameter(const std::string& key) const {
    const auto& keys = *ParameterKeys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return i < ParameterValues->size() ? &(*ParameterValues)[i] : nullptr;
    return nullptr;
}

bool CES2Object::HasParameter(const std::string& key) const {
    return std::find(ParameterKeys->begin(), ParameterKeys->end(), key) != ParameterKeys->end();
}

void CES2Object::SetParameter(const std::string& key, const std::string& value) {
    auto& keys = *ParameterKeys;
    auto& values = *ParameterValues;
    // Keys and values stay parallel even when stored data left them of unequal length.
    if (values.size() < keys.size()) values.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            values[i] = value;
            return;
        }
    }
    keys.push_back(key);
    // Cuts surplus values so the new one lands beside its key: with keys {a} and values {1, 2},
    // adding b = 3 leaves values {1, 3}.
    values.resize(keys.size() - 1);
    values.push_back(value);
}

// Requires an object. Its own id component is preferred, then the one its checkpoint clone
// supplies; a new one is added just when it has neither.
void CES2Object::StoreReference(const std::string& key, const Ref<GameObject>& object) {
    Ref<UniqueObjectId> id = object->GetComponent<UniqueObjectId>();
    if (!id) {
        if (Ref<CheckpointRestoreClone> clone = object->GetComponent<CheckpointRestoreClone>())
            id = clone->GetIdComponent();
        else
            id = object->AddComponent<UniqueObjectId>();
    }
    // The id has to exist before the component is registered and its text is stored, since
    // LookupReference later searches by that text.
    id->EnsureId();
    CheckpointRestoreClone::Register(id);
    SetParameter(key, id->get_Id());
}

Ref<GameObject> CES2Object::LookupReference(const std::string& key) const {
    const std::string* id = GetParameter(key);
    // A key that was never stored is an ordinary case and stays silent; an empty or unregistered
    // id is logged.
    if (!id) return Ref<GameObject>();
    const std::string systemName = System ? System->gameObject()->name() : std::string("<no system>");
    if (id->empty()) {
        Debug::LogWarning("Reference '" + key + "' of node '" + Name + "' in " + systemName + " has an empty id");
        return Ref<GameObject>();
    }
    Ref<GameObject> found = CheckpointRestoreClone::FindById(*id);
    if (!found.IsSet())
        Debug::LogWarning("No object registered under id '" + *id + "' (node '" + Name + "' in " + systemName + ")");
    return found;
}

// While the object exists its id is stored afresh; once it is gone, the id stored earlier is what
// finds the object now registered under it. A clone in the middle of resetting does not overwrite
// the stored id.
Ref<GameObject> CES2Object::ResolveReference(const std::string& key, const Ref<GameObject>& current) {
    if (current) {
        Ref<CheckpointRestoreClone> clone = current->GetComponent<CheckpointRestoreClone>();
        if (!clone || !clone->get_IsResetting()) StoreReference(key, current);
    }
    return LookupReference(key);
}

// ---- Copying, layout, categories ----

std::unique_ptr<CES2Object> CES2Object::Clone() {
    // CloneNode gives a copy of the derived type. The source's Id travels with the copy
    // constructor and is not changed here, and the mark is cleared on both nodes.
    std::unique_ptr<CES2Object> copy = CloneNode();
    copy->Name = Name + kCloneSuffix;
    copy->Marked = false;
    Marked = false;
    return copy;
}

// For a rectangle at (10, 20) sized 100 by 40, layout mode 0 gives (60, 20) for the input and (60,
// 60) for the output; other modes give (10, 40) and (110, 40).
Vector2 CES2Object::GetLinkPoint(bool inputSide) const {
    const ::engine::Rect r = GetRect();
    if (LayoutMode != 0) return Vector2(r.x + (inputSide ? 0.0f : r.width), r.y + r.height * 0.5f);
    return Vector2(r.x + r.width * 0.5f, r.y + (inputSide ? 0.0f : r.height));
}

// ---- Group membership ----

namespace {
bool Seen(const std::vector<const CES2Group*>& seen, const CES2Group* group) {
    return std::find(seen.begin(), seen.end(), group) != seen.end();
}

bool InsideGroup(const CES2Object* node, const CES2Group* group, std::vector<const CES2Group*>& seen) {
    // One list serves the whole search, so groups that contain each other end the recursion, and a
    // group reached by two paths is searched once.
    if (Seen(seen, group)) return false;
    seen.push_back(group);
    for (const CES2Object* member : group->GetMembers()) {
        if (member == node) return true;
        if (member && member->IsGroupKind() && InsideGroup(node, static_cast<const CES2Group*>(member), seen)) return true;
    }
    return false;
}
}  // namespace

bool CES2Object::IsInsideGroup(const CES2Object* node, const CES2Group* group) {
    if (!group) throw ArgumentNullException("IsInsideGroup: no group to search");
    std::vector<const CES2Group*> seen;
    return InsideGroup(node, group, seen);
}

// Climbs from this node's group to the top level and looks for the other node among the direct
// members at each step. For a node in group 5, itself inside group 2, that means 5, then 2, then
// the top level. A node without a group answers false.
bool CES2Object::SharesGroupChainWith(const CES2Object* node) const {
    if (GroupId < 0 || !System) return false;
    if (!System->GetRootGroup()) System->RebuildGroupTree();
    const CES2Group* root = System->GetRootGroup();
    // The group a GroupId names; the top level when it names no group.
    auto groupOf = [this, root](int id) -> const CES2Group* {
        const CES2Object* g = id < 0 ? nullptr : System->FindNodeById(id);
        return g && g->IsGroupKind() ? static_cast<const CES2Group*>(g) : root;
    };
    std::vector<const CES2Group*> seen;
    for (const CES2Group* current = groupOf(GroupId);;) {
        const std::vector<CES2Object*>& members = current->GetMembers();
        if (std::find(members.begin(), members.end(), node) != members.end()) return true;
        if (current == root) return false;
        seen.push_back(current);
        const CES2Group* next = groupOf(current->GroupId);
        // Ids that loop: the top level is the last level to test.
        current = Seen(seen, next) ? root : next;
    }
}

std::string CES2Object::GetCategoryName(int index) {
    // The position is the category index. Keep the number of names equal to kCES2CategoryCount: a
    // missing name would leave a null pointer, which cannot become a string.
    static const char* const kNames[kCES2CategoryCount] = {
        "AI and characters", "Animation", "Audio",    "Camera",  "Game",                  "Environment",
        "Gameplay",          "Input",     "Logic and data", "Objects and transforms", "Physics", "Cinematics and UI"};
    if (index < 0 || index >= kCES2CategoryCount)
        throw IndexOutOfRangeException("No node category " + std::to_string(index));
    return kNames[index];
}

float CES2Object::RandomisedDelay(float delay, float spread) {
    const float r = Random::value();
    // Spreads the delay evenly to both sides: delay 2 with spread 0.25 gives 1.5 for r = 0, 2 for
    // r = 0.5 and 2.5 for r = 1. A spread of at most 1 keeps the result from going negative.
    return delay + delay * (r * spread * 2.0f - spread);
}

// ---- Components ----

Ref<GameObject> CES2Object::SystemObject() const { return System ? System->gameObject() : Ref<GameObject>(); }

void CES2Object::Trace(const Ref<CES2Behaviour>& component) const {
    if (!EventTraceHook) return;
    static const std::string unnamed;  // the type's own name, not a copy: traces run every frame
    EventTraceHook(kTraceKindNode, SystemObject(), component ? component->GetType().name : unnamed);
}

Ref<CES2Behaviour> CES2Object::CreateComponentObject(const Ref<CES2Behaviour>& current, const char* objectName,
                                                     const TypeInfo* type) {
    Ref<GameObject> object;
    if (!current) {
        object = GameObject::Create(objectName);
        if (System) System->AttachComponentObject(object);
        object->set_hideFlags(HideFlags::HideInHierarchy);
        // Made inactive before the component is added, so the component does not start running on
        // creation.
        object->SetActive(false);
    } else {
        // The game object is fetched before its component is destroyed, because `current` is the
        // only way to it here. The object is reused, and the old component is gone before the new
        // one is added.
        object = current->gameObject();
        Object::DestroyImmediate(current);
    }
    // Without a type the object remains, but it carries no component and the caller gets null.
    if (!object || !type) return Ref<CES2Behaviour>();
    return object->AddComponent(*type).As<CES2Behaviour>();
}

Ref<CES2Behaviour> CES2Object::CopyComponentObject(const Ref<CES2Behaviour>& source) {
    Ref<GameObject> copy = Object::Instantiate(source->gameObject()).As<GameObject>();
    if (!copy) throw InvalidOperationException("The copy of a node component is not a game object");
    copy->set_hideFlags(HideFlags::HideInHierarchy);
    copy->SetActive(false);
    if (System) System->AttachComponentObject(copy);
    // Looks up the source's run-time type, so the copy's component is of the same derived class.
    // The source must be set.
    return copy->GetComponent(source->GetType()).As<CES2Behaviour>();
}

}  // namespace game
