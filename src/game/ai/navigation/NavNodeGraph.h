#pragma once
// The navigation graph of a level: a component on the parent of its NavNodes. The level author
// places the nodes and builds their links once (BuildLinks: every node to the nodes it sees,
// nearly collinear links pruned, each link given a kind from the volumes it crosses); the links
// are stored with the scene. At run time the graph answers route queries: two temporary nodes
// stand in for the AI's position and the goal, are linked in for the query only, and a
// best-first search over the accumulated cost finds the cheapest chain of nodes, which the AI
// receives as its route.
//
// Link kinds (each with its cost multiplier): 0 plain walking; 1 and 2 a vertical link up or down
// through a character-flag zone; 3 and 4 up or down through an engage climb zone; 5 and 6 through
// a rope's catch zone (6 for a one-step take); 7 up through a slide zone; 8 through a stance
// volume that asks for stance 1.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/core/PriorityQueue.h"

namespace game {

class BaseAI;
class NavNode;
struct NavLink;
class TriggerBase;

class NavNodeGraph : public MonoBehaviour {
    ENGINE_COMPONENT(NavNodeGraph, MonoBehaviour)
public:
    static constexpr int kLinkKindCount = 9;
    // Walking first: a plain link costs its length.
    static constexpr std::array<float, kLinkKindCount> kCostMultipliers = {1.0f, 3.0f, 1.5f, 2.0f, 1.5f,
                                                                           2.5f, 3.0f, 3.0f, 1.5f};
    static constexpr float kNoCost = std::numeric_limits<float>::max();
    // Closer than this the link needs no visibility test.
    static constexpr float kClearDistance = 0.01f;
    static constexpr float kMidpointRadius = 0.1f;
    static constexpr int kMidpointSegments = 24;
    static constexpr const char* kNodeNamePrefix = "NavNode ";
    static constexpr const char* kStartNodeName = "NavQueryStart";
    static constexpr const char* kGoalNodeName = "NavQueryGoal";
    static constexpr const char* kNodeIcon = "NavNode";
    static constexpr const char* kRefugeIcon = "NavNodeRefuge";
    static constexpr const char* kSelectedIcon = "NavNodeSelected";
    // The nodes the animals and the node seekers run to.
    static constexpr const char* kRefugeTag = "Refuge";
    static constexpr const char* kNoStartNodeLog = "NavNodeGraph: no temporary start node";
    static constexpr const char* kNoGoalNodeLog = "NavNodeGraph: no temporary goal node";
    static constexpr const char* kDuplicateIndexError = "NavNodeGraph: a second node has the index ";

    NavNodeGraph() = default;
    void Reflect(Reflector& r) override;

    std::vector<Ref<NavNode>>& get_Nodes() { return Nodes; }
    // Through the index lookup once the graph has woken (FindNodeByIndex before, and for a
    // node the lookup lacks); none when no node has the index.
    Ref<NavNode> GetNode(int index) const;
    // A linear search of Nodes.
    Ref<NavNode> FindNodeByIndex(int index) const;
    // The name level logic written earlier calls it by.
    Ref<NavNode> FindNode(int index) const { return FindNodeByIndex(index); }

    // ---- authoring ----
    // A new child node with the next index, placed where the last node stands (at the graph
    // without nodes).
    Ref<NavNode> CreateNode();
    void RemoveNode(const Ref<NavNode>& node);
    // Removes the links that lead to the node, then the node; nothing when no node has the index.
    void RemoveNodeByIndex(int index);
    void BuildLinks();
    // Links the node to every candidate (all nodes without a list) within the maximum link
    // distance that it sees, and drops its links to the others; a kept link keeps its flag and
    // kind. A negative mask is the default collision mask.
    void LinkNode(const Ref<NavNode>& node, const std::vector<Ref<NavNode>>* candidates, int mask, float radius);
    // A ray (radius 0) or a sphere cast from one node to the other that meets nothing of the
    // mask; a sphere that overlaps something at either end is not clear.
    static bool IsLinkClear(const Ref<NavNode>& from, const Ref<NavNode>& to, int mask, float radius);
    // Of two links of a node within the prune angle of each other, the longer goes, both ways.
    void PruneLinks();
    // Gives each link its kind from the volumes of the scene it crosses.
    void ClassifyLinks();

    // ---- the route query ----
    // The distance, times the multiplier of a's first link to b when it has one (enabled or not).
    float Cost(const Ref<NavNode>& a, const Ref<NavNode>& b) const;
    float LinkCost(const Ref<NavNode>& node, const NavLink& link) const;
    // How much more a node behind the AI costs (1 in front, or with facing weight 0).
    float DirectionFactor(const BaseAI& ai, const Ref<NavNode>& node) const;
    // The cost of the route from the AI to the goal, which the AI receives (SetRoute); -1 without
    // one. The start and the goal are linked to their candidates (all nodes without a list).
    float QueryPath(const Ref<BaseAI>& ai, bool capsule, const std::vector<Ref<NavNode>>* startCandidates,
                    const std::vector<Ref<NavNode>>* goalCandidates, const Vector3& goal);
    // Keeps only the link to the nearest existing target, when there is one.
    void KeepNearestLink(const Ref<NavNode>& node);
    // The start's links to nodes behind the AI go; when none is left, the start links to the
    // nearest node it sees among all.
    void FilterLinksByFacing(const Ref<NavNode>& node, const Ref<BaseAI>& ai);

    // The first node at the smallest distance; none for an empty graph.
    Ref<NavNode> NearestNode(const Vector3& position) const;
    Ref<NavNode> NearestNode(const Ref<Transform>& transform) const;
    // A random node: with nearestLinks one that the node nearest to the transform links to;
    // otherwise any node, not the nearest one with excludeNearest, and only those the
    // transform's AI has a route to with reachableOnly. None without a candidate.
    Ref<NavNode> PickRandomNode(const Ref<Transform>& transform, bool nearestLinks, bool excludeNearest,
                                bool reachableOnly);
    void CollectNodesWithTag(const std::string& tag, std::vector<Ref<NavNode>>& list) const;

    // How far from a point a node may lie to be linked to it: the maximum link distance.
    float NodeRadius() const { return maxLinkDistance; }

    Ref<NavNode> get_StartNode() const { return startNode_; }
    Ref<NavNode> get_GoalNode() const { return goalNode_; }

    std::vector<Ref<NavNode>> Nodes;
    int nodeCounter = 0;
    bool drawLinks = true;
    bool drawLinkMidpoints = false;
    // Degrees.
    float pruneAngle = 5.0f;
    // The visibility test's sphere; 0 is a ray.
    float probeRadius = 0.0f;
    // How much nodes behind the AI cost; 0 switches the facing logic off.
    float facingWeight = 0.0f;
    Color oneWayLinkColor = Color::cyan;
    Color twoWayLinkColor = Color::blue;
    float verticalLinkMaxOffset = 0.25f;
    float verticalLinkMinRise = 1.5f;
    float maxLinkDistance = 20.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

private:
    // Whether the point lies in the volume's collider.
    static bool VolumeContains(const TriggerBase& volume, const Vector3& point);
    void ClearQueryLinks();

    // ---- the node index: Nodes filed by place, for the candidate scans of the route query ----
    // Each list position sits in the cell (a cube a little wider than the maximum link
    // distance) that holds its node, so the nodes within reach of a point lie in the cells
    // around it. The index checks itself against the list, the nodes' places and the reach
    // whenever a transform has moved or the list has changed length since it last looked.
    struct NodeSlot {
        Ref<NavNode> node;
        const Transform* parent = nullptr;
        Vector3 local, world;
        int index = 0;
    };
    // True when the cells may stand in for a scan of the whole list from this point.
    bool UseNodeIndex(const Vector3& at);
    bool NodeIndexCurrent() const;
    void RebuildNodeIndex();
    void ForgetNodeIndex() { nodeIndexBuilt_ = false; }
    // The list positions of the nodes that may lie within reach of the point, in list order.
    template <class F>
    void ForEachNodeNear(const Vector3& at, F&& visit);
    // Takes the query's own moves of its temporary nodes out of what the index must check.
    void NoteQueryMove(uint64_t before);
    // Relaxes the successor e of b (the search's step 9).
    void Relax(NavNode* b, const Ref<NavNode>& bRef, const Ref<NavNode>& e, const BaseAI& ai);

    std::unordered_map<int, Ref<NavNode>> indexLookup_;
    bool hasLookup_ = false;
    Ref<NavNode> startNode_;
    Ref<NavNode> goalNode_;

    std::vector<NodeSlot> slots_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    // Nodes whose place has no cell (not a finite number, or too far out): always looked at.
    std::vector<int> strayNodes_;
    bool nodeIndexBuilt_ = false;
    bool duplicateIndex_ = false;
    float cellSize_ = 0.0f;
    float indexedReach_ = 0.0f;
    Matrix4x4 indexedGraphMatrix_;
    uint64_t indexedChanges_ = 0;
    size_t indexedCount_ = 0;
    const void* indexedData_ = nullptr;
    std::vector<const std::vector<int>*> nearCells_;
    std::vector<size_t> nearHeads_;

    // The search: the nodes the last query wrote, which the next one resets, and its queue.
    std::vector<Ref<NavNode>> searched_;
    PriorityQueue<float, NavNode*> queue_;
};

}  // namespace game
