// The graph-editing operations of CauseAndEffectSystem: ids, duplicates, removals, the group
// tree, ordering, copying and queries.
#include <algorithm>
#include <cctype>
#include <functional>

#include "game/ces/CauseAndEffectSystem.h"

namespace game {

namespace {
// Hands each node to fn by mutable reference even from a const list, because a const unique_ptr
// does not make its node const; that is how the const queries below can return plain pointers. fn
// must not add to or remove from the list being walked, since that would invalidate the iterators.
template <class T, class Fn>
void Each(const CES2NodeList<T>& list, Fn&& fn) {
    for (const auto& n : list) fn(*n);
}

// Lower-cases copies of both strings byte by byte. An empty needle is found at position 0, so it
// matches every haystack.
bool ContainsIgnoringCase(const std::string& haystack, const std::string& needle) {
    auto lower = [](std::string s) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be, hence the cast to unsigned char.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

// Takes the node out of its list; returns it (null when it is not in the list).
template <class T>
std::unique_ptr<T> Take(CES2NodeList<T>& list, const T* node) {
    // Matches by address rather than by id, so another node carrying the same id cannot be taken
    // instead.
    const auto it = std::find_if(list.begin(), list.end(), [node](const auto& n) { return n.get() == node; });
    if (it == list.end()) return nullptr;
    // Ownership moves out before the erase; erasing first would destroy the node.
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// Destroys the whole object that carries the component, not just the component. Does nothing for a
// null reference.
void DestroyComponentObject(const Ref<CES2Behaviour>& component) {
    if (component) Object::DestroyImmediate(component->gameObject());
}
}  // namespace

// ---- Ids ----

int CauseAndEffectSystem::GetMaxNodeId() const {
    // The flag lets the first node set the maximum even when its id is negative: ids -5 and -3
    // give -3, not 0. With no nodes the result is 0. Compound members are not in the seven lists,
    // so only the compound's own id counts.
    int largest = 0;
    bool any = false;
    auto visit = [&](const CES2Object& n) {
        largest = any ? std::max(largest, n.Id) : n.Id;
        any = true;
    };
    Each(triggers, visit);
    Each(conditions, visit);
    Each(effects, visit);
    Each(systemControls, visit);
    Each(groups, visit);
    Each(values, visit);
    Each(compoundValues, visit);
    return any ? largest : 0;
}

// Moves the counter past the largest id in use but does not consume the result: two calls with no
// node added between them return the same id. AllocateNodeId is the variant that consumes it.
int CauseAndEffectSystem::GetNextNodeId() {
    const int largest = GetMaxNodeId();
    if (largest >= nextNodeId) nextNodeId = largest + 1;
    return nextNodeId;
}

// Takes the counter or the largest id plus one, whichever is higher, then steps the counter past
// it. With nextNodeId 5 and largest id 9 it returns 10 and stores 11; with nextNodeId 12 it
// returns 12 and stores 13, so the gap left by removed nodes is not refilled.
int CauseAndEffectSystem::AllocateNodeId() {
    const int largest = GetMaxNodeId();
    int id = nextNodeId;
    if (largest >= id) id = largest + 1;
    nextNodeId = id + 1;
    return id;
}

// ---- Duplicates ----

template <class T>
T* CauseAndEffectSystem::FinishDuplicate(std::unique_ptr<CES2Object> copy, CES2NodeList<T>& list) {
    // Allocated while the copy is still outside the lists, so whatever id it carries so far does
    // not enter the maximum.
    copy->Id = AllocateNodeId();
    // The offset on both axes keeps the copy from lying exactly over its source in the graph.
    copy->Rect.x += 50.0f;
    copy->Rect.y += 50.0f;
    // The copy's resolved inputs are the source's; it links afresh when the graph begins.
    std::unique_ptr<T> typed(static_cast<T*>(copy.release()));
    // The cast trusts the caller to pair the copy with the list of its own kind. AppendNode also
    // points the copy at this system.
    return AppendNode(list, std::move(typed));
}

namespace {
// A node copy with a component object of its own, when the source's is alive.
template <class T>
std::unique_ptr<CES2Object> CloneWithComponent(T& source) {
    // Removing a node destroys its component's object, so a copy still tied to the source's
    // component would take that down with it. Instantiating a separate one keeps the two nodes
    // independent.
    std::unique_ptr<CES2Object> copy = source.Clone();
    if (source.Component) static_cast<T*>(copy.get())->InstantiateComponent(source.Component);
    return copy;
}
}  // namespace

CES2Trigger* CauseAndEffectSystem::DuplicateTrigger(CES2Trigger& node) {
    return FinishDuplicate(CloneWithComponent(node), triggers);
}
CES2Condition* CauseAndEffectSystem::DuplicateCondition(CES2Condition& node) {
    return FinishDuplicate(CloneWithComponent(node), conditions);
}
CES2Effect* CauseAndEffectSystem::DuplicateEffect(CES2Effect& node) {
    return FinishDuplicate(CloneWithComponent(node), effects);
}
CES2Value* CauseAndEffectSystem::DuplicateValue(CES2Value& node) {
    return FinishDuplicate(CloneWithComponent(node), values);
}
CES2SystemControl* CauseAndEffectSystem::DuplicateSystemControl(CES2SystemControl& node) {
    // System controls are cloned plainly; unlike the kinds above, no component is instantiated for
    // the copy.
    return FinishDuplicate(node.Clone(), systemControls);
}
CES2CompoundValue* CauseAndEffectSystem::DuplicateCompoundValue(CES2CompoundValue& node) {
    // A clone shares the members and the component with its source; a duplicate that shared
    // them would take the source's components with it when it is removed.
    std::unique_ptr<CES2Object> copy = CloneWithComponent(node);
    auto& compound = static_cast<CES2CompoundValue&>(*copy);
    // Empties the copy's list of the shared members before its own are added, so the two sets
    // never mix. The source's members are then read from node, not from the copy.
    compound.ClearMembers();
    for (const auto& member : node.GetMembers()) {
        // Empty member slots are skipped, so the copy can hold fewer entries than the source.
        if (!member) continue;
        CES2Value* own = compound.AddMemberCopy(*member, false);
        own->Name = member->Name;  // the compound is the copy; its members keep their names
    }
    return FinishDuplicate(std::move(copy), compoundValues);
}
// Each outside call starts with an empty walk record; the nested calls share it through the other
// overload.
CES2Group* CauseAndEffectSystem::DuplicateGroup(CES2Group& node) {
    std::vector<const CES2Group*> walked;
    return DuplicateGroup(node, walked);
}

CES2Group* CauseAndEffectSystem::DuplicateGroup(CES2Group& node, std::vector<const CES2Group*>& walked) {
    // Appending to groups may reallocate the list, but that moves only the owning pointers, so the
    // reference to node stays valid. The copy's id, needed for its members below, is assigned
    // here.
    CES2Group* copy = FinishDuplicate(node.Clone(), groups);
    copy->ClearMembers();
    // Group ids can form a loop, such as group 3 inside group 4 and group 4 inside group 3. The
    // second visit to a group ends here with an empty copy; otherwise the recursion would not end.
    if (std::find(walked.begin(), walked.end(), &node) != walked.end()) return copy;
    // Recorded before descending, so that a loop leading back to this group is recognised.
    walked.push_back(&node);
    node.DuplicateMembers(copy->Id, walked);
    return copy;
}

// Picks the duplicate operation by node kind; the casts rely on GetNodeKind agreeing with the
// node's real class. Null and unlisted kinds give null.
CES2Object* CauseAndEffectSystem::DuplicateNode(CES2Object* node) {
    if (!node) return nullptr;
    switch (node->GetNodeKind()) {
        case CES2NodeKind::Trigger: return DuplicateTrigger(static_cast<CES2Trigger&>(*node));
        case CES2NodeKind::Condition: return DuplicateCondition(static_cast<CES2Condition&>(*node));
        case CES2NodeKind::Effect: return DuplicateEffect(static_cast<CES2Effect&>(*node));
        case CES2NodeKind::SystemControl: return DuplicateSystemControl(static_cast<CES2SystemControl&>(*node));
        case CES2NodeKind::Group: return DuplicateGroup(static_cast<CES2Group&>(*node));
        case CES2NodeKind::Value: return DuplicateValue(static_cast<CES2Value&>(*node));
        case CES2NodeKind::CompoundValue: return DuplicateCompoundValue(static_cast<CES2CompoundValue&>(*node));
        default: return nullptr;
    }
}

// ---- Removal ----

void CauseAndEffectSystem::UnlinkInputId(int id) {
    auto unlink = [id](CES2Object& n) {
        const auto it = std::find(n.InputIds.begin(), n.InputIds.end(), id);
        if (it == n.InputIds.end()) return;
        // The resolved inputs run parallel to the ids: drop the same position from both.
        const size_t index = static_cast<size_t>(it - n.InputIds.begin());
        // The resolved list can be shorter than the id list, for instance after CopyFrom has
        // emptied it, hence the bounds check. With ids {4, 7, 9} and id 7 the index is 1, and
        // InputNodes[1] goes. This happens before RemoveInput because the index was taken from the
        // unchanged id list.
        if (index < n.InputNodes.size()) n.InputNodes.erase(n.InputNodes.begin() + static_cast<long>(index));
        n.RemoveInput(id);
    };
    Each(triggers, unlink);
    Each(conditions, unlink);
    Each(effects, unlink);
    Each(systemControls, unlink);
}

// Effects refer to values through linked ids, which are separate from the input ids that
// UnlinkInputId handles.
void CauseAndEffectSystem::UnlinkValueId(int id) {
    Each(effects, [id](CES2Effect& e) { e.RemoveLinkedId(id); });
}

void CauseAndEffectSystem::RemoveTrigger(CES2Trigger* node) {
    // The id must be read and unlinked first, because RemoveNodeObject frees the node. The other
    // Remove operations follow the same order.
    UnlinkInputId(node->Id);
    RemoveNodeObject(node, triggers);
}
void CauseAndEffectSystem::RemoveCondition(CES2Condition* node) {
    UnlinkInputId(node->Id);
    RemoveNodeObject(node, conditions);
}
void CauseAndEffectSystem::RemoveEffect(CES2Effect* node) {
    UnlinkInputId(node->Id);
    RemoveNodeObject(node, effects);
}
void CauseAndEffectSystem::RemoveSystemControl(CES2SystemControl* node) {
    UnlinkInputId(node->Id);
    RemoveNodeObject(node, systemControls);
}
void CauseAndEffectSystem::RemoveValue(CES2Value* node) {
    UnlinkValueId(node->Id);
    RemoveNodeObject(node, values);
}
void CauseAndEffectSystem::RemoveCompoundValue(CES2CompoundValue* node) {
    UnlinkValueId(node->Id);
    // RemoveNodeObject destroys only the compound's own component object, so the members' objects
    // are destroyed here, while the compound still exists to list them.
    for (const auto& m : node->GetMembers())
        if (m) DestroyComponentObject(m->Component);
    RemoveNodeObject(node, compoundValues);
}
void CauseAndEffectSystem::RemoveGroup(CES2Group* node, bool deleteMembers) {
    // Both branches reach the members through the group, so they have to run before the group
    // itself is freed.
    if (deleteMembers) node->DeleteMembers();
    else node->ReleaseMembers();
    RemoveNodeObject(node, groups);
}

template <class T>
void CauseAndEffectSystem::RemoveNodeObject(T* node, CES2NodeList<T>& list) {
    // Kept in a local reference, so the final destroy does not depend on what the node still holds
    // after its teardown.
    const Ref<CES2Behaviour> component = node->GetBehaviour();
    // Taken out of the list first, so neither the sweep over the remaining nodes nor the group
    // tree rebuild meets it again. The node itself lives until this function returns.
    std::unique_ptr<T> taken = Take(list, node);
    if (taken) {
        // No node may keep a resolved pointer to the freed node, nor the freed node a
        // subscription to its inputs.
        if (initialised) taken->Teardown();
        CES2Object* gone = taken.get();
        // Entries are nulled rather than erased, so that the remaining positions still line up
        // with the input ids.
        ForEachNode([gone](CES2Object& n) { std::replace(n.InputNodes.begin(), n.InputNodes.end(), gone, static_cast<CES2Object*>(nullptr)); });
        // Groups hold plain pointers to their members. A rebuild refills them from the lists,
        // which no longer contain the node; without a root there is no tree to refill, so clearing
        // the lists is enough to drop the pointer.
        if (rootGroup) RebuildGroupTree();
        else
            for (const auto& g : groups) g->ClearMembers();
    }
    DestroyComponentObject(component);
}

// Compound members are not visited themselves, only the compound that owns them. fn must not
// change the lists.
void CauseAndEffectSystem::ForEachNode(const std::function<void(CES2Object&)>& fn) const {
    Each(triggers, fn);
    Each(conditions, fn);
    Each(effects, fn);
    Each(systemControls, fn);
    Each(values, fn);
    Each(compoundValues, fn);
    Each(groups, fn);
}

// deleteMembers matters only for groups; the other kinds ignore it. The pointer is dangling once
// this returns for a node of this system.
void CauseAndEffectSystem::RemoveNode(CES2Object* node, bool deleteMembers) {
    if (!node) return;
    switch (node->GetNodeKind()) {
        case CES2NodeKind::Trigger: RemoveTrigger(static_cast<CES2Trigger*>(node)); break;
        case CES2NodeKind::Condition: RemoveCondition(static_cast<CES2Condition*>(node)); break;
        case CES2NodeKind::Effect: RemoveEffect(static_cast<CES2Effect*>(node)); break;
        case CES2NodeKind::SystemControl: RemoveSystemControl(static_cast<CES2SystemControl*>(node)); break;
        case CES2NodeKind::Group: RemoveGroup(static_cast<CES2Group*>(node), deleteMembers); break;
        case CES2NodeKind::Value: RemoveValue(static_cast<CES2Value*>(node)); break;
        case CES2NodeKind::CompoundValue: RemoveCompoundValue(static_cast<CES2CompoundValue*>(node)); break;
        default: break;
    }
}

// ---- Groups ----

void CauseAndEffectSystem::CollectGroupMembers(int groupId, std::vector<CES2Object*>& list) const {
    // Ungrouped nodes carry -1, so without this check a query for -1 would return all of them as
    // members.
    if (groupId < 0) return;
    // Appends direct members only: a nested group is listed itself, but its contents are not.
    // Entries already in the list stay.
    auto add = [groupId, &list](CES2Object& n) {
        if (n.GroupId == groupId) list.push_back(&n);
    };
    Each(triggers, add);
    Each(conditions, add);
    Each(effects, add);
    Each(systemControls, add);
    Each(values, add);
    Each(compoundValues, add);
    Each(groups, add);
}

void CauseAndEffectSystem::SetGroupStopped(int groupId, bool value) {
    CES2Object* node = FindNodeById(groupId);
    // The lookup covers all kinds, so the id may belong to another sort of node; the check must
    // come before the cast to a group.
    if (!node || !node->IsGroupKind()) return;
    auto* group = static_cast<CES2Group*>(node);
    group->Stopped = value;
    group->SetMembersStopped(value);
}

void CauseAndEffectSystem::ValidateGroupIds() {
    bool anyValid = false;
    auto validate = [this, &anyValid](CES2Object& n) {
        // An ungrouped node counts as valid too, so one is enough to trigger the rebuild at the
        // end.
        if (n.GroupId < 0) {
            anyValid = true;
            return;
        }
        CES2Object* g = FindNodeById(n.GroupId);
        // An id that leads to a node of another kind is treated like one that leads nowhere: the
        // node becomes ungrouped.
        if (g && g->IsGroupKind()) anyValid = true;
        else n.GroupId = -1;
    };
    Each(triggers, validate);
    Each(conditions, validate);
    Each(effects, validate);
    Each(systemControls, validate);
    if (anyValid) RebuildGroupTree();
}

void CauseAndEffectSystem::RebuildGroupTree() {
    rootGroup = std::make_unique<CES2Group>(kRootGroupName, Ref<CauseAndEffectSystem>(this));
    // All groups are emptied before any node is placed, because placing adds to existing member
    // lists; otherwise a second rebuild would list nodes twice.
    for (const auto& g : groups) g->ClearMembers();
    auto place = [this](CES2Object& n) {
        // Only -1 leads to the root. A node whose id names no group is added to no member list at
        // all.
        if (n.GroupId == -1) {
            rootGroup->AddMember(&n);
            return;
        }
        CES2Object* g = FindNodeById(n.GroupId);
        if (g && g->IsGroupKind()) static_cast<CES2Group*>(g)->AddMember(&n);
    };
    Each(triggers, place);
    Each(conditions, place);
    Each(effects, place);
    Each(systemControls, place);
    Each(values, place);
    Each(compoundValues, place);
    // Groups are placed like other nodes, which is what nests one group inside another.
    Each(groups, place);
}

void CauseAndEffectSystem::UngroupAll() {
    // Changes the ids only; the member lists and the root follow at the next RebuildGroupTree.
    ForEachNode([](CES2Object& n) { n.GroupId = -1; });
}

// Matches groups across the two systems by id and only ever stops members: a group not flagged in
// the other system is left as it is.
void CauseAndEffectSystem::ApplyCapturedGroupStates(const Ref<CauseAndEffectSystem>& other) {
    if (!applyCapturedGroupStates || !other) return;
    for (const auto& g : other->groups) {
        if (!g->GetStoppedAtCheckpoint()) continue;
        CES2Object* mine = FindNodeById(g->Id);
        if (mine && mine->IsGroupKind()) static_cast<CES2Group*>(mine)->SetMembersStopped(true);
    }
}

// ---- Order and consistency ----

void CauseAndEffectSystem::SortNodeLists() {
    // SortByInputs moves each node directly behind the last of its inputs already placed: ids 1,
    // 2, 3, where 3 takes input 1, become 1, 3, 2. Only inputs of the same kind count. It empties
    // the list it is given, so the result must be assigned back. Nodes keep their addresses, so
    // resolved pointers stay valid.
    triggers = SortByInputs(triggers);
    conditions = SortByInputs(conditions);
    effects = SortByInputs(effects);
    systemControls = SortByInputs(systemControls);
    values = SortByInputs(values);
    compoundValues = SortByInputs(compoundValues);
    groups = SortByInputs(groups);
}

void CauseAndEffectSystem::NormaliseAllInputKinds() {
    auto normalise = [](CES2Object& n) { n.NormaliseInputKinds(); };
    Each(triggers, normalise);
    Each(conditions, normalise);
    Each(effects, normalise);
    Each(systemControls, normalise);
}

// Replaces nodes only; stored fields such as nextNodeId and the timer names keep their values, and
// AllocateNodeId steps past the largest copied id by itself. The source must be a different
// system, as this one's lists are emptied before the source is read.
void CauseAndEffectSystem::CopyFrom(const CauseAndEffectSystem& source) {
    // The old nodes go; in C++ they must first let go of the inputs they subscribed to.
    if (initialised) ForEachNode([](CES2Object& node) { node.Teardown(); });
    triggers.clear();
    conditions.clear();
    effects.clear();
    systemControls.clear();
    groups.clear();
    values.clear();
    compoundValues.clear();
    // The root would otherwise keep pointers to the freed nodes. It stays null until the tree is
    // rebuilt.
    rootGroup.reset();
    auto copyList = [this](const auto& from, auto& to) {
        using T = typename std::decay_t<decltype(from)>::value_type::element_type;
        // The element type comes from the source list, so one lambda serves all seven kinds.
        // Unlike a duplicate, a copied node is given neither a new id nor an offset.
        for (const auto& n : from) {
            std::unique_ptr<CES2Object> copy = n->Clone();
            copy->InputNodes.clear();  // resolved into the source graph
            AppendNode(to, std::unique_ptr<T>(static_cast<T*>(copy.release())));
        }
    };
    copyList(source.triggers, triggers);
    copyList(source.effects, effects);
    copyList(source.conditions, conditions);
    copyList(source.systemControls, systemControls);
    copyList(source.values, values);
    copyList(source.compoundValues, compoundValues);
    copyList(source.groups, groups);
}

// ---- Queries ----

void CauseAndEffectSystem::FindNodesByName(const std::string& text, std::vector<CES2Object*>& list) const {
    // Adds to the list without clearing it; an empty text matches every node.
    auto match = [&](CES2Object& n) {
        if (ContainsIgnoringCase(n.Name, text)) list.push_back(&n);
    };
    Each(triggers, match);
    Each(effects, match);
    Each(conditions, match);
    Each(systemControls, match);
    Each(values, match);
    Each(compoundValues, match);
    Each(groups, match);
}

void CauseAndEffectSystem::FindNodesReferencing(const Ref<GameObject>& object, std::vector<CES2Object*>& list) const {
    auto test = [&](CES2Object& n) {
        std::vector<CES2TargetRef> refs;
        n.CollectReferences(refs);  // a compound's members report through it
        for (const CES2TargetRef& r : refs) {
            // The null check means that a search for a null object finds nothing, even where a
            // node has unset targets.
            if (r.Target && r.Target == object) {
                list.push_back(&n);
                // Leaves the lambda for this node only, so a node with several references to the
                // object is listed once.
                return;
            }
        }
    };
    Each(triggers, test);
    Each(effects, test);
    Each(conditions, test);
    Each(values, test);
    Each(compoundValues, test);
}

void CauseAndEffectSystem::CollectEffectsOfType(int typeId, std::vector<CES2Effect*>& list) const {
    Each(effects, [&](CES2Effect& n) {
        if (n.EffectType == typeId) list.push_back(&n);
    });
}
void CauseAndEffectSystem::CollectTriggersOfType(int typeId, std::vector<CES2Trigger*>& list) const {
    Each(triggers, [&](CES2Trigger& n) {
        if (n.TriggerType == typeId) list.push_back(&n);
    });
}
void CauseAndEffectSystem::CollectConditionsOfType(int typeId, std::vector<CES2Condition*>& list) const {
    Each(conditions, [&](CES2Condition& n) {
        if (n.ConditionType == typeId) list.push_back(&n);
    });
}
void CauseAndEffectSystem::CollectValuesOfType(int typeId, std::vector<CES2Value*>& list) const {
    // Walks the values list alone, so values held inside a compound are not reported.
    Each(values, [&](CES2Value& n) {
        if (n.ValueType == typeId) list.push_back(&n);
    });
}

std::vector<CES2Effect*> CauseAndEffectSystem::FindEffectsByComponentType(const TypeInfo& type) const {
    std::vector<CES2Effect*> found;
    Each(effects, [&](CES2Effect& n) {
        // Compares the addresses of the type records, so only the exact type matches; a component
        // of a derived type is not found.
        if (n.Component && &n.Component->GetType() == &type) found.push_back(&n);
    });
    return found;
}

// ---- Names and layout ----

bool CauseAndEffectSystem::IsNameUnique(const std::string& name, const CES2Object* except) const {
    bool unique = true;
    ForEachNode([&](CES2Object& n) {
        // The excepted node may keep its own name during a rename; null excepts none. The
        // comparison is exact and case-sensitive, unlike FindNodesByName.
        if (&n != except && n.Name == name) unique = false;
    });
    return unique;
}

std::string CauseAndEffectSystem::MakeUniqueName(const std::string& name, const CES2Object* except) const {
    if (IsNameUnique(name, except)) return name;
    // If "Door" is taken it tries "Door_0", then "Door_1", and so on; the node count is finite, so
    // a free name turns up. The name is not reserved, so it must be assigned before the next
    // request.
    for (int i = 0;; ++i) {
        std::string candidate = name + kUniqueNameSeparator + std::to_string(i);
        if (IsNameUnique(candidate, except)) return candidate;
    }
}

std::string CauseAndEffectSystem::FormatNumberedLabel(int number, const std::string& text) {
    // The number 3 with the text "Wave" gives "Wave #3".
    return text + kNumberedLabelSeparator + std::to_string(number);
}

Vector2 CauseAndEffectSystem::GetGraphExtent() const {
    // Starting from zero, an empty graph yields (0, 0) and nodes at negative positions cannot pull
    // the extent below it. A node at x 100 with width 80 raises the extent's x to 180.
    Vector2 extent(0.0f, 0.0f);
    ForEachNode([&extent](CES2Object& n) {
        const ::engine::Rect r = n.GetRect();
        extent.x = std::max(extent.x, r.x + r.width);
        extent.y = std::max(extent.y, r.y + r.height);
    });
    return extent;
}

}  // namespace game
