#pragma once
// The zone graph of the level tools: zones as nodes with a box on an editing canvas and links
// between zones, kept in their own JSON file (one entry per node, all under one key).
#include <map>
#include <string>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/math/Geometry.h"
#include "game/core/Prelude.h"

namespace game {

class ZoneGraphNode {
public:
    // The name of an unnumbered node and the start of a numbered one's.
    static constexpr const char* kBaseName = "Zone";
    static constexpr const char* kNameSeparator = " ";

    ZoneGraphNode() : name(kBaseName) {}
    ZoneGraphNode(int id, Rect rect);

    // Neither a link already held nor one to the node itself.
    void AddLink(int id);
    void RemoveLink(int id);
    void ClearLinks() { links.clear(); }
    // False with an empty list when the node has no links.
    bool GetLinks(std::vector<int>& out) const;
    void ToJson(JSONObject& parent) const;
    // Reads id, number, box and links; the name follows the id, the text is left empty.
    void FromJson(const JSONObject& entry);

    const std::string& get_Name() const { return name; }
    void set_Name(std::string value) { name = std::move(value); }
    const std::string& get_Text() const { return text; }
    void set_Text(std::string value) { text = std::move(value); }
    int get_Id() const { return id; }
    void set_Id(int value) { id = value; }
    int get_Number() const { return number; }
    void set_Number(int value) { number = value; }
    const Rect& get_Rect() const { return rect; }
    void set_Rect(const Rect& value) { rect = value; }

    std::string name;
    Rect rect;
    int id = 0;
    std::string text;
    std::vector<int> links;
    int number = -1;
};

struct ZoneGraphEdge {
    ZoneGraphEdge(int first, int second) : first(first), second(second) {}
    bool Matches(int a, int b) const { return (first == a && second == b) || (first == b && second == a); }

    int first = 0;
    int second = 0;
};

class ZoneGraph {
public:
    // The key every node's entry is written under.
    static constexpr const char* kNodeKey = "zone";

    ZoneGraph() = default;
    explicit ZoneGraph(const std::string& path) { Load(path); }

    // An empty file leaves the graph as it is; a root that is no object is refused (logged).
    bool Load(const std::string& path);
    // Written beside the file and renamed over it; false when the write failed.
    bool Save(const std::string& path) const;
    void Clear();

    // A node with the next id and the default box, not added yet.
    ZoneGraphNode NewNode() const;
    void AddNode(const ZoneGraphNode& node);
    // NewNode, AddNode, and the node becomes the selected one.
    ZoneGraphNode* CreateNode();
    bool TryGetNode(int id, ZoneGraphNode*& node);
    bool FindNodeByNumber(int number, ZoneGraphNode*& node);
    // Clears the node's links, removes it and clears the selection.
    void RemoveNode(ZoneGraphNode& node);

    int get_SelectedId() const { return selectedId; }
    void set_SelectedId(int id) { selectedId = id; }
    bool TryGetSelected(ZoneGraphNode*& node);

    // Each existing end gets the other in its links.
    void Link(int a, int b);
    // The first call remembers a; the second links it with the remembered node.
    void LinkPending(int a);
    // Takes a out of b's links only.
    void Unlink(int a, int b);
    void RemoveLinksTo(int a);

    void RebuildEdges();
    void GetEdges(std::vector<ZoneGraphEdge>& out);
    void GetNodes(std::vector<ZoneGraphNode>& out) const;

    std::map<int, ZoneGraphNode> nodes;
    int pendingLinkId = -1;
    int nextId = 0;
    int selectedId = -1;
    std::vector<ZoneGraphEdge> edges;
};

}  // namespace game
