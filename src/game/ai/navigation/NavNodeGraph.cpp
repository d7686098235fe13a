#include "game/ai/navigation/NavNodeGraph.h"

#include <algorithm>
#include <cmath>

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
#include "game/core/GameManager.h"
#include "game/core/PriorityQueue.h"
#include "game/data/diagnostics/DebugEventTracer.h"
#include "game/data/diagnostics/DebugGraph.h"
#include "game/data/diagnostics/DebugLog.h"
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

int ResolveMask(int mask) { return mask < 0 ? PhysicsLayerMasks::get_DefaultCollisionMask() : mask; }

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
    if (!hasLookup_) return FindNodeByIndex(index);
    const auto it = indexLookup_.find(index);
    if (it != indexLookup_.end() && it->second) return it->second;
    // A node put in the list by hand after waking is still found.
    return FindNodeByIndex(index);
}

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
    node->Index = nodeCounter++;
    const Ref<NavNode> last = Nodes.empty() ? Ref<NavNode>() : Nodes.back();
    go->transform()->set_position(last ? PositionOf(last) : transform()->position());
    Nodes.push_back(node);
    // Nodes made after waking are found by index like the others.
    if (hasLookup_) indexLookup_.emplace(node->Index, node);
    return node;
}

void NavNodeGraph::RemoveNode(const Ref<NavNode>& node) {
    if (!node) return;
    RemoveNodeByIndex(node->Index);
}

void NavNodeGraph::RemoveNodeByIndex(int index) {
    const Ref<NavNode> node = FindNodeByIndex(index);
    if (!node) return;
    for (const Ref<NavNode>& other : Nodes)
        if (other && !other.SameHandle(node)) other->RemoveLink(index);
    Nodes.erase(std::remove_if(Nodes.begin(), Nodes.end(), [&](const Ref<NavNode>& n) { return n.SameHandle(node); }),
                Nodes.end());
    if (hasLookup_) indexLookup_.erase(index);
    Object::DestroyImmediate(node->gameObject());
}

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
    mask = ResolveMask(mask);
    const std::vector<Ref<NavNode>> list = candidates ? *candidates : Nodes;
    const float reach = maxLinkDistance * maxLinkDistance;
    for (const Ref<NavNode>& c : list) {
        if (!c || c.SameHandle(node)) continue;
        if ((PositionOf(c) - PositionOf(node)).sqrMagnitude() > reach || !IsLinkClear(node, c, mask, radius)) {
            node->RemoveLink(c->Index);
        } else if (!node->FindLink(c->Index)) {
            node->AddLink(c->Index);
        }
    }
}

bool NavNodeGraph::IsLinkClear(const Ref<NavNode>& from, const Ref<NavNode>& to, int mask, float radius) {
    const Vector3 start = PositionOf(from);
    const Vector3 v = PositionOf(to) - start;
    const float d = v.magnitude();
    if (d < kClearDistance) return true;
    const Vector3 direction = v / d;
    mask = ResolveMask(mask);
    if (radius <= 0.0f) return !Physics::Raycast(start, direction, d, mask);
    if (Physics::CheckSphere(start, radius, mask) || Physics::CheckSphere(PositionOf(to), radius, mask)) return false;
    RaycastHit hit;
    return !Physics::SphereCast(start, radius, direction, hit, d, mask);
}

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
                    if (lk > lj && Vector3::Dot(dj, dk) > limit) {
                        r->RemoveLink(farther->Index);
                        farther->RemoveLink(r->Index);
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
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return false;
    return c->ClosestPoint(point) == point;
}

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
            if (std::fabs(e.y - s.y) > verticalLinkMinRise && std::fabs(e.x - s.x) < verticalLinkMaxOffset) {
                for (const auto& zone : flagZones)
                    if (zone && (VolumeContains(*zone, s) || VolumeContains(*zone, m) || VolumeContains(*zone, e)))
                        link.kind = up ? 1 : 2;
            }
            for (const auto& zone : probeZones)
                if (zone && VolumeContains(*zone, m)) link.kind = up ? 7 : 0;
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
    if (!a || !b) return kNoCost;
    const float d = Vector3::Distance(PositionOf(a), PositionOf(b));
    for (const NavLink& link : a->Links)
        if (GetNode(link.targetIndex).SameHandle(b)) return d * Multiplier(link.kind);
    return d;
}

float NavNodeGraph::LinkCost(const Ref<NavNode>& node, const NavLink& link) const {
    const Ref<NavNode> target = GetNode(link.targetIndex);
    if (!node || !target) return kNoCost;
    return Vector3::Distance(PositionOf(node), PositionOf(target)) * Multiplier(link.kind);
}

float NavNodeGraph::DirectionFactor(const BaseAI& ai, const Ref<NavNode>& node) const {
    if (facingWeight == 0.0f) return 1.0f;
    const float t = Vector3::Dot(ai.GetForward(), (PositionOf(node) - ai.GetPosition()).normalized());
    return t > 0.0f ? 1.0f : 1.0f - t * facingWeight;
}

void NavNodeGraph::KeepNearestLink(const Ref<NavNode>& node) {
    if (!node) return;
    Ref<NavNode> nearest;
    float best = 0.0f;
    for (const NavLink& link : node->Links) {
        const Ref<NavNode> target = GetNode(link.targetIndex);
        if (!target) continue;
        const float d = Vector3::Distance(PositionOf(node), PositionOf(target));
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
    std::erase_if(node->Links, [&](const NavLink& link) {
        const Ref<NavNode> target = GetNode(link.targetIndex);
        return target && Vector3::Dot(facing, (PositionOf(target) - from).normalized()) < 0.0f;
    });
    if (!node->Links.empty()) return;
    LinkNode(node, nullptr, ai->ObstacleMask(), probeRadius);
    KeepNearestLink(node);
}

void NavNodeGraph::ClearQueryLinks() {
    if (startNode_) startNode_->ClearLinks();
    if (goalNode_) goalNode_->ClearLinks();
}

float NavNodeGraph::QueryPath(const Ref<BaseAI>& ai, bool capsule, const std::vector<Ref<NavNode>>* startCandidates,
                              const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal) {
    if (DebugEventTracer* tracer = DebugEventTracer::get_Instance())
        tracer->Trace(TraceKind::AI, ai ? ai->gameObject() : Ref<GameObject>(), "QueryPath");
    if (!GameManager::get_ExistingInstance() || !ai) return -1.0f;

    float radius = probeRadius;
    if (capsule)
        if (const Ref<CharacterMotor> motor = ai->GetComponent<CharacterMotor>()) radius = motor->GetCapsuleRadius();
    const Vector3 p = ai->GetPosition();
    const int mask = ai->ObstacleMask();

    // Node pointers live only for this call: nothing in the search runs game code.
    PriorityQueue<float, NavNode*> queue;
    for (const Ref<NavNode>& node : Nodes) {
        if (!node) continue;
        node->open = node->closed = false;
        node->parent = Ref<NavNode>();
        node->g = node->f = 0.0f;
    }

    if (!startNode_) {
        DebugLog::Log(kNoStartNodeLog);
        return -1.0f;
    }
    const Ref<NavNode> start = startNode_;
    start->transform()->set_position(p);
    start->open = true;
    start->closed = false;
    start->g = 0.0f;
    start->parent = Ref<NavNode>();
    LinkNode(start, startCandidates, mask, radius);
    if (facingWeight > 0.0f) FilterLinksByFacing(start, ai);
    else KeepNearestLink(start);

    if (!goalNode_) {
        DebugLog::Log(kNoGoalNodeLog);
        ClearQueryLinks();
        return -1.0f;
    }
    const Ref<NavNode> goalNode = goalNode_;
    goalNode->transform()->set_position(goal);
    goalNode->open = goalNode->closed = false;
    goalNode->parent = Ref<NavNode>();
    goalNode->g = goalNode->f = 0.0f;
    LinkNode(goalNode, goalCandidates, mask, radius);
    KeepNearestLink(goalNode);
    const Ref<NavNode> target = goalNode->Links.empty() ? goalNode : GetNode(goalNode->Links.front().targetIndex);
    goalNode->ClearLinks();
    // A goal that no node sees cannot be reached: a link "to" it by index would lead to the
    // graph's node of index 0 instead.
    if (!target || target.SameHandle(goalNode)) {
        ClearQueryLinks();
        return -1.0f;
    }

    start->f = Cost(start, goalNode);
    queue.Enqueue(start.get(), start->f);
    while (!queue.IsEmpty()) {
        NavNode* b = queue.DequeueValue();
        if (b == target.get()) {
            goalNode->parent = target;
            ai->SetRoute(target);
            ClearQueryLinks();
            return target->f;
        }
        const Ref<NavNode> bRef(b);
        const auto relax = [&](const Ref<NavNode>& e) {
            if (!e || e.SameHandle(b->parent)) return;
            const float newG = b->g + Cost(bRef, e) * DirectionFactor(*ai, e);
            const float newF = newG + Cost(e, goalNode);
            if ((e->open || e->closed) && newF >= e->f) return;
            e->closed = false;
            e->parent = bRef;
            e->g = newG;
            if (e->open) queue.Remove({e->f, e.get()});
            e->f = newF;
            e->open = true;
            queue.Enqueue(e.get(), newF);
        };
        if (b->HasEnabledLink(target->Index)) relax(target);
        // By value: relaxing does not touch the links, but the list must not be held across it.
        const std::vector<NavLink> links = b->Links;
        for (const NavLink& link : links) {
            if (!link.enabled) continue;
            const Ref<NavNode> e = GetNode(link.targetIndex);
            if (!e || e.get() == b) continue;
            relax(e);
        }
        b->closed = true;
    }
    ClearQueryLinks();
    return -1.0f;
}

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
    if (nearestLinks) {
        if (!nearest || nearest->Links.empty()) return Ref<NavNode>();
        const NavLink& link = nearest->Links[static_cast<size_t>(Random::Range(0, static_cast<int>(nearest->Links.size())))];
        // A link names its target by index, an id: after a removal it is no list position.
        return GetNode(link.targetIndex);
    }
    const Ref<BaseAI> ai = reachableOnly ? t->GetComponent<BaseAI>() : Ref<BaseAI>();
    // Each query resets the search state of every node; the list is a snapshot of the nodes.
    const std::vector<Ref<NavNode>> nodes = Nodes;
    std::vector<Ref<NavNode>> picks;
    for (const Ref<NavNode>& node : nodes) {
        if (!node) continue;
        if (excludeNearest && node.SameHandle(nearest)) continue;
        if (ai && QueryPath(ai, false, nullptr, nullptr, PositionOf(node)) < 0.0f) continue;
        picks.push_back(node);
    }
    if (picks.empty()) return Ref<NavNode>();
    return picks[static_cast<size_t>(Random::Range(0, static_cast<int>(picks.size())))];
}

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
