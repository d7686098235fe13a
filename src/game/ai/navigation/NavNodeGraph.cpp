/*
 * Builds the links between a graph's nodes and searches routes over them for the AIs. BuildLinks
 * joins nodes that see each other, thins the result and gives each link its kind, which sets its
 * price. QueryPath moves two temporary nodes to the AI and the goal, links them into the graph,
 * searches from node to node through Relax and hands the end node to the AI. A grid of cells
 * speeds up linking the temporary nodes; it is checked against the scene before use and rebuilt
 * when something has changed. Search state lives in the nodes, so one query must end before the
 * next begins.
 */
#include "game/ai/navigation/NavNodeGraph.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "engine/math/Random.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNode.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/core/DebugTracePort.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PriorityQueue.h"
#include "game/core/DebugGraph.h"
#include "game/core/DebugLog.h"
#include "game/triggers/AlignZoneTrigger.h"
#include "game/triggers/CharacterFlagZoneTrigger.h"
#include "game/triggers/CharacterTrigger.h"
#include "game/triggers/GravityOverrideTrigger.h"
#include "game/triggers/HumanoidActionZone.h"

namespace game {

namespace {

Vector3 PositionOf(const Ref<NavNode>& node) { return node->transform()->position(); }

// Kinds outside the table (a hand-edited scene) price as plain walking.
float Multiplier(int kind) {
    if (kind < 0 || kind >= NavNodeGraph::kLinkKindCount) return 1.0f;
    return NavNodeGraph::kCostMultipliers[static_cast<size_t>(kind)];
}

// A negative mask asks for the default, so -1 cannot be used here to mean all layers.
int ResolveMask(int mask) { return mask < 0 ? PhysicsLayerMasks::get_DefaultCollisionMask() : mask; }

// Bit for bit: the node index asks whether anything changed at all, not whether it is close.
template <class T>
bool SameBits(const T& a, const T& b) {
    // Unlike ==, this counts 0.0 and -0.0 as different and a NaN as equal to its own copy, so an
    // unchanged NaN does not force a rebuild.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Cells are a little wider than the reach, so that rounding cannot put a node within reach two
// cells away; places beyond the cell range are looked at with every scan.
constexpr float kCellSlack = 1.0625f;
// Cell numbers stay below 65536 in size, and the offset of 2^20 makes them positive. Even with a
// neighbour's step of one added, the sum stays under 2^21, the room each axis has in the key.
constexpr float kCellLimit = 65536.0f;
constexpr int64_t kCellOffset = int64_t(1) << 20;

// Gives the cell on each axis, rounding down: with size 8.5, x = 20 lies in cell 2 and x = -1 in
// cell -1. On false the cell array may be partly filled and must not be used.
bool CellOf(const Vector3& p, float size, int64_t cell[3]) {
    const float axes[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
        const float q = std::floor(axes[a] / size);
        // Written as a negated test so that NaN and infinity are refused too, before the cast to
        // an integer.
        if (!(std::fabs(q) < kCellLimit)) return false;
        cell[a] = int64_t(q);
    }
    return true;
}

// Packs three 21-bit fields side by side, so different cells within the limit get different keys.
// Cell (1, 0, -1) packs 1048577, 1048576 and 1048575.
uint64_t CellKey(int64_t x, int64_t y, int64_t z) {
    return (uint64_t(x + kCellOffset) << 42) | (uint64_t(y + kCellOffset) << 21) | uint64_t(z + kCellOffset);
}

}  // namespace

void NavNodeGraph::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Nodes", Nodes);
    r.Field("nodeCounter", nodeCounter);
    r.Field("drawLinks", drawLinks);
    r.Field("drawLinkMidpoints", drawLinkMidpoints);
    r.Field("pruneAngle", pruneAngle);
    r.Field("probeRadius", probeRadius);
    r.Field("facingWeight", facingWeight);
    r.Field("oneWayLinkColor", oneWayLinkColor);
    r.Field("twoWayLinkColor", twoWayLinkColor);
    r.Field("verticalLinkMaxOffset", verticalLinkMaxOffset);
    r.Field("verticalLinkMinRise", verticalLinkMinRise);
    r.Field("maxLinkDistance", maxLinkDistance);
}

// Builds the map from index to node, then makes the two temporary nodes that queries move about.
// Those stay out of Nodes and of the map, so no link target resolves to them and tag or
// nearest-node scans pass them by.
void NavNodeGraph::Awake() {
    indexLookup_.clear();
    for (const Ref<NavNode>& node : Nodes) {
        if (!node) continue;
        // The first node keeps the index; the scene is wrong, but the graph still works.
        if (!indexLookup_.emplace(node->Index, node).second)
            Debug::LogError(std::string(kDuplicateIndexError) + std::to_string(node->Index) + " (" +
                            gameObject()->name() + ", " + node->gameObject()->name() + ")");
    }
    hasLookup_ = true;
    ForgetNodeIndex();
    const auto makeNode = [&](const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(transform(), false);
        go->transform()->set_localPosition(Vector3::zero);
        return go->AddComponent<NavNode>();
    };
    startNode_ = makeNode(kStartNodeName);
    goalNode_ = makeNode(kGoalNodeName);
}

void NavNodeGraph::OnDestroy() {
    if (startNode_) Object::Destroy(startNode_->gameObject());
    if (goalNode_) Object::Destroy(goalNode_->gameObject());
}

Ref<NavNode> NavNodeGraph::GetNode(int index) const {
    // Before Awake there is no map and the list is scanned. Afterwards the map answers first, and
    // an entry whose node is gone falls through to the scan.
    if (!hasLookup_) return FindNodeByIndex(index);
    const auto it = indexLookup_.find(index);
    if (it != indexLookup_.end() && it->second) return it->second;
    // A node put in the list by hand after waking is still found.
    return FindNodeByIndex(index);
}

// Takes the first match in list order, the same choice Awake makes when two nodes share an index.
Ref<NavNode> NavNodeGraph::FindNodeByIndex(int index) const {
    for (const Ref<NavNode>& node : Nodes)
        if (node && node->Index == index) return node;
    return Ref<NavNode>();
}

// ---- authoring ----

Ref<NavNode> NavNodeGraph::CreateNode() {
    const Ref<GameObject> go = GameObject::Create(kNodeNamePrefix + std::to_string(nodeCounter));
    go->transform()->SetParent(transform(), false);
    const Ref<NavNode> node = go->AddComponent<NavNode>();
    // The counter only moves up here, so removing a node does not free its index: after nodes 0, 1
    // and 2, removing 1 still makes the next node 3.
    node->Index = nodeCounter++;
    const Ref<NavNode> last = Nodes.empty() ? Ref<NavNode>() : Nodes.back();
    // A new node starts on top of the last listed one, or at the graph's own place when the list
    // is empty or that last node is gone.
    go->transform()->set_position(last ? PositionOf(last) : transform()->position());
    Nodes.push_back(node);
    // Nodes made after waking are found by index like the others.
    if (hasLookup_) indexLookup_.emplace(node->Index, node);
    ForgetNodeIndex();
    return node;
}

void NavNodeGraph::RemoveNode(const Ref<NavNode>& node) {
    if (!node) return;
    RemoveNodeByIndex(node->Index);
}

void NavNodeGraph::RemoveNodeByIndex(int index) {
    const Ref<NavNode> node = FindNodeByIndex(index);
    if (!node) return;
    // Links into the node are removed while its index still means something; a link left behind
    // would name a target that no longer exists.
    for (const Ref<NavNode>& other : Nodes)
        if (other && !other.SameHandle(node)) other->RemoveLink(index);
    Nodes.erase(std::remove_if(Nodes.begin(), Nodes.end(), [&](const Ref<NavNode>& n) { return n.SameHandle(node); }),
                Nodes.end());
    if (hasLookup_) indexLookup_.erase(index);
    ForgetNodeIndex();
    Object::DestroyImmediate(node->gameObject());
}

// The order matters: pruning needs the full set of links to compare, and classifying last spends
// its zone tests just on links that survive. Passing a candidate list makes LinkNode go through
// all nodes, so links that have become blocked or too long are dropped as well.
void NavNodeGraph::BuildLinks() {
    const std::vector<Ref<NavNode>> nodes = Nodes;
    for (const Ref<NavNode>& node : nodes)
        if (node) LinkNode(node, &nodes, PhysicsLayerMasks::get_DefaultCollisionMask(), probeRadius);
    PruneLinks();
    ClassifyLinks();
}

void NavNodeGraph::LinkNode(const Ref<NavNode>& node, const std::vector<Ref<NavNode>>* candidates, int mask,
                            float radius) {
    if (!node) return;
    // Resolved once here, so each sight test below gets a ready mask.
    mask = ResolveMask(mask);
    // Squared to match sqrMagnitude: a maxLinkDistance of 10 gives 100, and a node exactly 10 away
    // is still within reach.
    const float reach = maxLinkDistance * maxLinkDistance;
    const Vector3 at = PositionOf(node);
    // Nothing here runs game code (the visibility tests are physics queries), so the lists are
    // read in place.
    const auto consider = [&](const Ref<NavNode>& c) {
        if (!c || c.SameHandle(node)) return;
        if ((PositionOf(c) - at).sqrMagnitude() > reach || !IsLinkClear(node, c, mask, radius)) {
            // Only the link from this node is touched; the opposite one is settled when the other
            // node has its turn. A link that is still valid is left alone and keeps its kind and
            // enabled flag.
            node->RemoveLink(c->Index);
        } else if (!node->FindLink(c->Index)) {
            node->AddLink(c->Index);
        }
    };
    // A node without links has none to lose to the nodes out of reach (unless one of them
    // shares its index with a node within reach, which the index tells): only the nodes near it
    // matter, and the index yields them in list order.
    if (!candidates && node->Links.empty() && UseNodeIndex(at)) {
        ForEachNodeNear(at, [&](int i) { consider(Nodes[size_t(i)]); });
        return;
    }
    // Null candidates mean the whole list. This slower way is also the one that can remove old
    // links, because it visits nodes beyond reach.
    for (const Ref<NavNode>& c : candidates ? *candidates : Nodes) consider(c);
}

bool NavNodeGraph::IsLinkClear(const Ref<NavNode>& from, const Ref<NavNode>& to, int mask, float radius) {
    const Vector3 start = PositionOf(from);
    const Vector3 v = PositionOf(to) - start;
    const float d = v.magnitude();
    // Nodes this close count as linked without a physics test, which also keeps the division below
    // away from zero.
    if (d < kClearDistance) return true;
    const Vector3 direction = v / d;
    mask = ResolveMask(mask);
    // Without a radius a thin ray is enough; otherwise a sphere is swept along the line.
    if (radius <= 0.0f) return !Physics::Raycast(start, direction, d, mask);
    // Both ends are tested on their own, so a node whose sphere already touches an obstacle gets
    // no link, whatever the sweep reports.
    if (Physics::CheckSphere(start, radius, mask) || Physics::CheckSphere(PositionOf(to), radius, mask)) return false;
    RaycastHit hit;
    return !Physics::SphereCast(start, radius, direction, hit, d, mask);
}

// Drops a longer link that runs in nearly the same direction as a shorter one from the same node,
// since the route can go by way of the nearer node. With pruneAngle 10 the limit is about 0.985;
// from (0, 0), links to (2, 0) and (5, 0.1) have a dot product of about 0.9998, so the second
// goes.
void NavNodeGraph::PruneLinks() {
    const float limit = std::cos(pruneAngle * Mathf::Deg2Rad);
    const std::vector<Ref<NavNode>> nodes = Nodes;
    for (const Ref<NavNode>& r : nodes) {
        if (!r) continue;
        const Vector3 at = PositionOf(r);
        // Followed by target, not by list position: pruning shifts the list under the loop.
        std::vector<int> targets;
        for (const NavLink& link : r->Links) targets.push_back(link.targetIndex);
        for (const int target : targets) {
            // An earlier round of this loop may have pruned this target, and a pruned link must
            // not remove others.
            if (!r->FindLink(target)) continue;
            const Ref<NavNode> closer = FindNodeByIndex(target);
            if (!closer) continue;
            const Vector3 dj = (PositionOf(closer) - at).normalized();
            const float lj = (PositionOf(closer) - at).sqrMagnitude();
            for (size_t k = 0; k < r->Links.size();) {
                const int other = r->Links[k].targetIndex;
                const Ref<NavNode> farther = other == target ? Ref<NavNode>() : FindNodeByIndex(other);
                if (farther) {
                    const Vector3 dk = (PositionOf(farther) - at).normalized();
                    const float lk = (PositionOf(farther) - at).sqrMagnitude();
                    // Strictly longer, so of two links with equal length neither removes the
                    // other.
                    if (lk > lj && Vector3::Dot(dj, dk) > limit) {
                        r->RemoveLink(farther->Index);
                        // The way back goes too, so a pruned pair is not left linked in one
                        // direction.
                        farther->RemoveLink(r->Index);
                        // Removal shifts the next link into position k, so k must not advance.
                        continue;
                    }
                }
                ++k;
            }
        }
    }
}

bool NavNodeGraph::VolumeContains(const TriggerBase& volume, const Vector3& point) {
    Ref<Collider> c = volume.get_Collider();
    if (!c) c = volume.GetComponent<Collider>();
    // A volume without a collider, or with one that is disabled or inactive, contains nothing.
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return false;
    // The point counts as inside when the collider's closest point to it is the point itself,
    // compared without an added tolerance.
    return c->ClosestPoint(point) == point;
}

// The zone groups are applied in turn and the last match wins: a midpoint inside both an engage
// zone and a middle action zone of stage 0 ends as kind 6. A link that matches no zone keeps the
// kind it had, so running this again does not reset it.
void NavNodeGraph::ClassifyLinks() {
    const auto flagZones = Object::FindObjectsOfType<CharacterFlagZoneTrigger>();
    const auto probeZones = Object::FindObjectsOfType<CharacterProbeTrigger>();
    const auto stanceZones = Object::FindObjectsOfType<CharacterTimedFlagTrigger>();
    const auto climbZones = Object::FindObjectsOfType<GravityOverrideTrigger>();
    const auto ropeZones = Object::FindObjectsOfType<HumanoidActionZone>();
    const std::vector<Ref<NavNode>> nodes = Nodes;
    for (const Ref<NavNode>& d : nodes) {
        if (!d) continue;
        for (NavLink& link : d->Links) {
            const Ref<NavNode> h = FindNodeByIndex(link.targetIndex);
            if (!h) continue;
            const Vector3 s = PositionOf(d), e = PositionOf(h), m = (s + e) * 0.5f;
            const bool up = e.y > s.y;
            // Only steep links qualify. With a minimum rise of 1 and a maximum offset of 0.5, a
            // link from (0, 0) to (0.2, 3) passes and gets kind 1 in a flag zone, while the link
            // back gets kind 2. Start, middle or end inside the zone is enough here; the groups
            // below look at the middle alone.
            if (std::fabs(e.y - s.y) > verticalLinkMinRise && std::fabs(e.x - s.x) < verticalLinkMaxOffset) {
                for (const auto& zone : flagZones)
                    if (zone && (VolumeContains(*zone, s) || VolumeContains(*zone, m) || VolumeContains(*zone, e)))
                        link.kind = up ? 1 : 2;
            }
            for (const auto& zone : probeZones)
                if (zone && VolumeContains(*zone, m)) link.kind = up ? 7 : 0;
            // A zone with another stance writes 0 and so overrides a kind set by the groups above.
            for (const auto& zone : stanceZones)
                if (zone && VolumeContains(*zone, m)) link.kind = zone->insideStance == 1 ? 8 : 0;
            for (const auto& zone : climbZones)
                if (zone && zone->zoneRole == AlignZoneTrigger::kEngageZone && VolumeContains(*zone, m))
                    link.kind = up ? 3 : 4;
            for (const auto& zone : ropeZones)
                if (zone && zone->actionKind == HumanoidActionZone::kMiddle && VolumeContains(*zone, m))
                    link.kind = zone->actionStage == 0 ? 6 : 5;
        }
    }
}

// ---- the route query ----

float NavNodeGraph::Cost(const Ref<NavNode>& a, const Ref<NavNode>& b) const {
    // Distance times the multiplier of the first link from a to b, or the bare distance when no
    // link joins them. Relax uses it both for the step to a neighbour and for the estimate to the
    // goal.
    if (!a || !b) return kNoCost;
    const float d = Vector3::Distance(PositionOf(a), PositionOf(b));
    // No link leads to a temporary node: they are neither listed nor looked up.
    if (b.SameHandle(startNode_) || b.SameHandle(goalNode_)) return d;
    for (const NavLink& link : a->Links)
        if (GetNode(link.targetIndex).SameHandle(b)) return d * Multiplier(link.kind);
    return d;
}

// Prices the very link it is given, whereas Cost looks up the first link to the same target.
float NavNodeGraph::LinkCost(const Ref<NavNode>& node, const NavLink& link) const {
    const Ref<NavNode> target = GetNode(link.targetIndex);
    if (!node || !target) return kNoCost;
    return Vector3::Distance(PositionOf(node), PositionOf(target)) * Multiplier(link.kind);
}

// Makes nodes behind the AI dearer. With facingWeight 0.5 a node straight behind has t = -1 and
// factor 1.5, while one to the side has t = 0 and factor 1, so there is no jump between the two
// cases. The direction is taken from where the AI stands, not from the node being expanded.
float NavNodeGraph::DirectionFactor(const BaseAI& ai, const Ref<NavNode>& node) const {
    if (facingWeight == 0.0f) return 1.0f;
    const float t = Vector3::Dot(ai.GetForward(), (PositionOf(node) - ai.GetPosition()).normalized());
    return t > 0.0f ? 1.0f : 1.0f - t * facingWeight;
}

// Cuts the links down to the one with the nearest target. The survivor is added anew and is
// therefore enabled and of kind 0. If no target resolves, the links stay as they are.
void NavNodeGraph::KeepNearestLink(const Ref<NavNode>& node) {
    if (!node) return;
    Ref<NavNode> nearest;
    float best = 0.0f;
    for (const NavLink& link : node->Links) {
        const Ref<NavNode> target = GetNode(link.targetIndex);
        if (!target) continue;
        const float d = Vector3::Distance(PositionOf(node), PositionOf(target));
        // Strictly nearer, so on a tie the earlier link is kept.
        if (!nearest || d < best) {
            nearest = target;
            best = d;
        }
    }
    if (!nearest) return;
    node->ClearLinks();
    node->AddLink(nearest->Index);
}

void NavNodeGraph::FilterLinksByFacing(const Ref<NavNode>& node, const Ref<BaseAI>& ai) {
    if (!node || !ai) return;
    const Vector3 facing = ai->GetForward();
    const Vector3 from = ai->GetPosition();
    // Targets exactly to the side have a dot product of 0 and stay.
    std::erase_if(node->Links, [&](const NavLink& link) {
        const Ref<NavNode> target = GetNode(link.targetIndex);
        return target && Vector3::Dot(facing, (PositionOf(target) - from).normalized()) < 0.0f;
    });
    // When everything visible lies behind, the AI still needs a way in: the links are made again
    // from the whole graph and the nearest is kept.
    if (!node->Links.empty()) return;
    LinkNode(node, nullptr, ai->ObstacleMask(), probeRadius);
    KeepNearestLink(node);
}

// Run after a search and on its early exits once linking has begun. It leaves the temporary nodes
// without links, which LinkNode requires before it takes the quick way through the cells.
void NavNodeGraph::ClearQueryLinks() {
    if (startNode_) startNode_->ClearLinks();
    if (goalNode_) goalNode_->ClearLinks();
}

// Returns the end node's f, or -1 when there is no route. The route itself is not returned: the AI
// receives its last graph node through SetRoute, and the way back to the start is read from the
// parent of each node, valid until the next query. Null candidate lists let the ends link to the
// whole graph.
float NavNodeGraph::QueryPath(const Ref<BaseAI>& ai, bool capsule, const std::vector<Ref<NavNode>>* startCandidates,
                              const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
    if (DebugTracePort* tracer = GameRoot::Find<DebugTracePort>())
        tracer->Trace(TraceKind::AI, ai ? ai->gameObject() : Ref<GameObject>(), "QueryPath");
    if (!GameManager::get_ExistingInstance() || !ai) return -1.0f;

    // The search width is the AI's own capsule when asked for and a motor exists, else the radius
    // the graph was built with.
    float radius = probeRadius;
    if (capsule)
        if (const Ref<CharacterMotor> motor = ai->GetComponent<CharacterMotor>()) radius = motor->GetCapsuleRadius();
    const Vector3 p = ai->GetPosition();
    const int mask = ai->ObstacleMask();

    // Every node starts the search reset: only those the last query wrote are not.
    for (const Ref<NavNode>& written : searched_) {
        NavNode* node = written.get();
        if (!node) continue;
        node->open = node->closed = false;
        node->parent = Ref<NavNode>();
        node->g = node->f = 0.0f;
    }
    searched_.clear();
    // Node pointers in the queue live only for this call: nothing in the search runs game code.
    queue_.Clear();

    if (!startNode_) {
        DebugLog::Log(kNoStartNodeLog);
        return -1.0f;
    }
    const Ref<NavNode> start = startNode_;
    // The change count is read just before the move, so NoteQueryMove can tell this move from
    // changes made earlier by others.
    uint64_t before = Transform::changeCount_();
    start->transform()->set_position(p);
    NoteQueryMove(before);
    start->open = true;
    start->closed = false;
    start->g = 0.0f;
    start->parent = Ref<NavNode>();
    LinkNode(start, startCandidates, mask, radius);
    // With a facing weight the start keeps several links ahead of the AI and the search chooses
    // among them; without one it enters through the nearest visible node alone.
    if (facingWeight > 0.0f) FilterLinksByFacing(start, ai);
    else KeepNearestLink(start);

    if (!goalNode_) {
        DebugLog::Log(kNoGoalNodeLog);
        ClearQueryLinks();
        return -1.0f;
    }
    const Ref<NavNode> goalNode = goalNode_;
    before = Transform::changeCount_();
    goalNode->transform()->set_position(goal);
    NoteQueryMove(before);
    goalNode->open = goalNode->closed = false;
    goalNode->parent = Ref<NavNode>();
    goalNode->g = goalNode->f = 0.0f;
    LinkNode(goalNode, goalCandidates, mask, radius);
    KeepNearestLink(goalNode);
    // The search ends at the graph node nearest to the goal among those that see it. The goal's
    // own links are used just to find that node and are then dropped.
    const Ref<NavNode> target = goalNode->Links.empty() ? goalNode : GetNode(goalNode->Links.front().targetIndex);
    goalNode->ClearLinks();
    // A goal that no node sees cannot be reached: a link "to" it by index would lead to the
    // graph's node of index 0 instead.
    if (!target || target.SameHandle(goalNode)) {
        ClearQueryLinks();
        return -1.0f;
    }

    // Needs the goal node already in place, because the estimate is measured to it.
    start->f = Cost(start, goalNode);
    queue_.Enqueue(start.get(), start->f);
    while (!queue_.IsEmpty()) {
        NavNode* b = queue_.DequeueValue();
        // The route is accepted when the end node leaves the queue, not when it is first reached,
        // so a cheaper way found in between can still replace its parent.
        if (b == target.get()) {
            goalNode->parent = target;
            ai->SetRoute(target);
            ClearQueryLinks();
            return target->f;
        }
        const Ref<NavNode> bRef(b);
        // A direct link to the end node is tried ahead of the others. The loop below meets it
        // again, and Relax turns it down because the price is no better.
        if (b->HasEnabledLink(target->Index)) Relax(b, bRef, target, *ai);
        // By position, one link at a time: relaxing does not touch the links, but no reference
        // into the list is held across it.
        for (size_t i = 0; i < b->Links.size(); ++i) {
            const NavLink link = b->Links[i];
            if (!link.enabled) continue;
            const Ref<NavNode> e = GetNode(link.targetIndex);
            if (!e || e.get() == b) continue;
            Relax(b, bRef, e, *ai);
        }
        b->closed = true;
    }
    ClearQueryLinks();
    return -1.0f;
}

// Offers e a way through b and takes it if it is new or cheaper. With g = 4 at b, a distance of 3,
// multiplier 1 and direction factor 1.5, the new g is 8.5; with the goal 5 away, f is 13.5, which
// loses to a stored 13.
void NavNodeGraph::Relax(NavNode* b, const Ref<NavNode>& bRef, const Ref<NavNode>& e, const BaseAI& ai) {
    // Stepping straight back to the node b came from cannot help, so it is skipped.
    if (!e || e.SameHandle(b->parent)) return;
    const float newG = b->g + Cost(bRef, e) * DirectionFactor(ai, e);
    const float newF = newG + Cost(e, goalNode_);
    if ((e->open || e->closed) && newF >= e->f) return;
    // Written for the first time in this query (a written node stays open): the next one resets it.
    if (!e->open && !e->closed) searched_.push_back(e);
    // A node already expanded is opened again when a cheaper way turns up, so its neighbours are
    // priced anew.
    e->closed = false;
    e->parent = bRef;
    e->g = newG;
    // The queue entry is identified by its old f, so it must go before f is overwritten: a node
    // improved from 12 to 9 is removed as 12 and queued again as 9.
    if (e->open) queue_.Remove({e->f, e.get()});
    e->f = newF;
    e->open = true;
    queue_.Enqueue(e.get(), newF);
}

// ---- the node index ----

void NavNodeGraph::NoteQueryMove(uint64_t before) {
    // A temporary node carries no graph node with it (it has no children): when the index was
    // current before the move, it still is.
    if (nodeIndexBuilt_ && indexedChanges_ == before && (!startNode_ || startNode_->transform()->childCount() == 0) &&
        (!goalNode_ || goalNode_->transform()->childCount() == 0))
        indexedChanges_ = Transform::changeCount_();
}

bool NavNodeGraph::NodeIndexCurrent() const {
    // The cheap signs come first: another length, another storage address or another reach means
    // the cells no longer match the list.
    if (!nodeIndexBuilt_ || Nodes.size() != indexedCount_ || static_cast<const void*>(Nodes.data()) != indexedData_ ||
        !SameBits(maxLinkDistance, indexedReach_))
        return false;
    // No transform has changed since the last check, so the walk over the nodes can be spared.
    if (Transform::changeCount_() == indexedChanges_) return true;
    // Something moved somewhere: the graph and each node must still stand where they stood.
    if (!SameBits(transform()->localToWorldMatrix(), indexedGraphMatrix_)) return false;
    const Transform* graphTransform = owner_()->transformPtr_();
    for (size_t i = 0; i < Nodes.size(); ++i) {
        const NodeSlot& slot = slots_[i];
        if (!Nodes[i].SameHandle(slot.node)) return false;
        const NavNode* node = Nodes[i].get();
        if (!node) continue;  // gone since, or already then: scans pass over it either way
        if (node->Index != slot.index) return false;
        const Transform* t = node->owner_()->transformPtr_();
        if (t->parentPtr_() != slot.parent) return false;
        // For a direct child of the graph the local position is enough, as the graph's matrix was
        // compared above; under another parent the world position has to be compared.
        if (slot.parent == graphTransform ? !SameBits(t->localPosition(), slot.local) : !SameBits(t->position(), slot.world))
            return false;
    }
    return true;
}

// Sorts the list positions into cells and records what NodeIndexCurrent later compares: handles,
// parents, positions, indices, the graph's matrix, the reach and the change count.
void NavNodeGraph::RebuildNodeIndex() {
    slots_.assign(Nodes.size(), NodeSlot{});
    cells_.clear();
    strayNodes_.clear();
    duplicateIndex_ = false;
    const float reach = std::fabs(maxLinkDistance);
    // A reach of 8 gives cells of 8.5. A reach that is zero or not finite gives size 0, which
    // sends every live node to the strays and makes UseNodeIndex refuse.
    cellSize_ = std::isfinite(reach * kCellSlack) && reach > 0.0f ? reach * kCellSlack : 0.0f;
    std::unordered_set<int> indices;
    for (size_t i = 0; i < Nodes.size(); ++i) {
        NodeSlot& slot = slots_[i];
        slot.node = Nodes[i];
        const NavNode* node = Nodes[i].get();
        if (!node) continue;
        const Transform* t = node->owner_()->transformPtr_();
        slot.parent = t->parentPtr_();
        slot.local = t->localPosition();
        slot.world = t->position();
        slot.index = node->Index;
        if (!indices.insert(node->Index).second) duplicateIndex_ = true;
        int64_t cell[3];
        // Positions are added in rising order, so each cell's list is sorted; the merge in
        // ForEachNodeNear depends on that.
        if (cellSize_ > 0.0f && CellOf(slot.world, cellSize_, cell)) cells_[CellKey(cell[0], cell[1], cell[2])].push_back(int(i));
        else strayNodes_.push_back(int(i));
    }
    indexedGraphMatrix_ = transform()->localToWorldMatrix();
    indexedReach_ = maxLinkDistance;
    indexedCount_ = Nodes.size();
    indexedData_ = Nodes.data();
    indexedChanges_ = Transform::changeCount_();
    nodeIndexBuilt_ = true;
}

// Brings the cells up to date and tells whether they can serve a search around this place. On
// false, LinkNode scans the whole list instead.
bool NavNodeGraph::UseNodeIndex(const Vector3& at) {
    if (!NodeIndexCurrent()) RebuildNodeIndex();
    // Checked: nothing to check again until something moves.
    indexedChanges_ = Transform::changeCount_();
    int64_t cell[3];
    return cellSize_ > 0.0f && !duplicateIndex_ && CellOf(at, cellSize_, cell);
}

template <class F>
void NavNodeGraph::ForEachNodeNear(const Vector3& at, F&& visit) {
    int64_t cell[3];
    // The result is not looked at: UseNodeIndex must have returned true for the same place just
    // before.
    CellOf(at, cellSize_, cell);
    nearCells_.clear();
    // Looks at the cell and its 26 neighbours. As a cell is wider than the reach, a node within
    // reach lies in one of them or among the strays.
    for (int64_t x = cell[0] - 1; x <= cell[0] + 1; ++x)
        for (int64_t y = cell[1] - 1; y <= cell[1] + 1; ++y)
            for (int64_t z = cell[2] - 1; z <= cell[2] + 1; ++z) {
                const auto it = cells_.find(CellKey(x, y, z));
                if (it != cells_.end()) nearCells_.push_back(&it->second);
            }
    if (!strayNodes_.empty()) nearCells_.push_back(&strayNodes_);
    nearHeads_.assign(nearCells_.size(), 0);
    // Each cell lists its nodes in list order: merged, so are the nodes visited.
    for (;;) {
        // Picks the smallest position at the head of the lists: {1, 5} and {2} are visited as 1,
        // 2, 5. When from keeps its starting value, all lists are used up.
        int next = INT_MAX;
        size_t from = nearCells_.size();
        for (size_t k = 0; k < nearCells_.size(); ++k) {
            const std::vector<int>& list = *nearCells_[k];
            if (nearHeads_[k] < list.size() && list[nearHeads_[k]] < next) {
                next = list[nearHeads_[k]];
                from = k;
            }
        }
        if (from == nearCells_.size()) return;
        ++nearHeads_[from];
        // The visitor must not rebuild the cells, because nearCells_ points into them.
        visit(next);
    }
}

// Goes by straight distance without a sight test. On a tie the earlier node wins, and a graph
// without live nodes gives null.
Ref<NavNode> NavNodeGraph::NearestNode(const Vector3& position) const {
    Ref<NavNode> nearest;
    float best = 0.0f;
    for (const Ref<NavNode>& node : Nodes) {
        if (!node) continue;
        const float d = Vector3::Distance(PositionOf(node), position);
        if (!nearest || d < best) {
            nearest = node;
            best = d;
        }
    }
    return nearest;
}

Ref<NavNode> NavNodeGraph::NearestNode(const Ref<Transform>& t) const {
    return t ? NearestNode(t->position()) : Ref<NavNode>();
}

Ref<NavNode> NavNodeGraph::PickRandomNode(const Ref<Transform>& t, bool nearestLinks, bool excludeNearest,
                                          bool reachableOnly) {
    if (!t) return Ref<NavNode>();
    const Ref<NavNode> nearest = NearestNode(t);
    // In this mode the pick comes from the nearest node's links, and the other two flags have no
    // effect.
    if (nearestLinks) {
        if (!nearest || nearest->Links.empty()) return Ref<NavNode>();
        // The upper bound is the list's size, so Range has to leave it out for the position to be
        // valid; the guard above keeps the list from being empty.
        const NavLink& link = nearest->Links[static_cast<size_t>(Random::Range(0, static_cast<int>(nearest->Links.size())))];
        // A link names its target by index, an id: after a removal it is no list position.
        return GetNode(link.targetIndex);
    }
    // Without a BaseAI on the object the reach test is left out and every other candidate counts.
    const Ref<BaseAI> ai = reachableOnly ? t->GetComponent<BaseAI>() : Ref<BaseAI>();
    // Each query resets the search state of every node; the list is a snapshot of the nodes.
    const std::vector<Ref<NavNode>> nodes = Nodes;
    std::vector<Ref<NavNode>> picks;
    for (const Ref<NavNode>& node : nodes) {
        if (!node) continue;
        if (excludeNearest && node.SameHandle(nearest)) continue;
        // A negative result means no route. Each query that succeeds also calls SetRoute on the AI
        // for the node under test, before the pick is made.
        if (ai && QueryPath(ai, false, nullptr, nullptr, PositionOf(node)) < 0.0f) continue;
        picks.push_back(node);
    }
    if (picks.empty()) return Ref<NavNode>();
    return picks[static_cast<size_t>(Random::Range(0, static_cast<int>(picks.size())))];
}

// Appends to the list without clearing it, so several tags can be collected in a row.
void NavNodeGraph::CollectNodesWithTag(const std::string& tag, std::vector<Ref<NavNode>>& list) const {
    for (const Ref<NavNode>& node : Nodes)
        if (node && node->gameObject()->CompareTag(tag)) list.push_back(node);
}

// ---- drawing ----

void NavNodeGraph::OnDrawGizmos() {
    for (const Ref<NavNode>& node : Nodes) {
        if (!node) continue;
        Gizmos::DrawIcon(PositionOf(node), node->gameObject()->CompareTag(kRefugeTag) ? kRefugeIcon : kNodeIcon);
        if (!drawLinks) continue;
        for (const NavLink& link : node->Links) {
            if (!link.enabled) continue;
            const Ref<NavNode> target = GetNode(link.targetIndex);
            if (!target) continue;
            // The colour depends on an enabled link leading back. A pair linked both ways is drawn
            // once from each end, in the same colour.
            const Color colour = target->HasEnabledLink(node->Index) ? twoWayLinkColor : oneWayLinkColor;
            Gizmos::set_color(colour);
            Gizmos::DrawLine(PositionOf(node), PositionOf(target));
            if (drawLinkMidpoints)
                DebugDraw::DrawCircleC(kMidpointSegments, (PositionOf(node) + PositionOf(target)) * 0.5f,
                                       kMidpointRadius, colour);
        }
    }
}

}  // namespace game
