/*
 * Builds, edits and stores a graph of nodes joined by links. The nodes sit in a map ordered by id,
 * a link is the other node's id in a node's own list, and the edges are worked out from those
 * lists on demand. Loading merges the stored nodes into those present, so Clear comes first for a
 * fresh graph. The next id, the selection and the pending link carry over from one editing call to
 * the next.
 */
#include "game/state/ZoneGraph.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "game/core/StringUtils.h"
#include "game/data/JsonDataFile.h"

namespace game {

namespace {

// ToJson and FromJson share these keys; changing one makes the field in files already saved fall
// back to its default.
constexpr const char* kId = "id";
constexpr const char* kNumber = "number";
constexpr const char* kRect = "rect";
constexpr const char* kLinks = "links";

// Id 3 gives "Zone 3".
std::string NameFor(int id) {
    return std::string(ZoneGraphNode::kBaseName) + ZoneGraphNode::kNameSeparator + std::to_string(id);
}

}  // namespace

ZoneGraphNode::ZoneGraphNode(int id, Rect rect) : name(NameFor(id)), rect(rect), id(id) {}

void ZoneGraphNode::AddLink(int other) {
    if (other == id || std::find(links.begin(), links.end(), other) != links.end()) return;
    links.push_back(other);
}

void ZoneGraphNode::RemoveLink(int other) { links.erase(std::remove(links.begin(), links.end(), other), links.end()); }

bool ZoneGraphNode::GetLinks(std::vector<int>& out) const {
    out = links;
    return !links.empty();
}

void ZoneGraphNode::ToJson(JSONObject& parent) const {
    std::unique_ptr<JSONObject> entry = JSONObject::CreateObject();
    entry->AddField(kId, id);
    // The number goes out as text, and FromJson parses it back from text, with -1 when it can't be
    // read.
    entry->AddField(kNumber, std::to_string(number));
    std::unique_ptr<JSONObject> box = JSONObject::CreateArray();
    for (float v : {rect.x, rect.y, rect.width, rect.height}) box->Add(v);
    entry->AddField(kRect, std::move(box));
    std::unique_ptr<JSONObject> linked = JSONObject::CreateArray();
    for (int link : links) linked->Add(link);
    entry->AddField(kLinks, std::move(linked));
    parent.AddField(ZoneGraph::kNodeKey, std::move(entry));
}

void ZoneGraphNode::FromJson(const JSONObject& entry) {
    id = JsonDataFile::GetInt(&entry, kId, 0);
    name = NameFor(id);
    text.clear();
    number = StringUtils::ParseIntOrDefault(JsonDataFile::GetString(&entry, kNumber, ""), -1);
    rect = Rect();
    const JSONObject* box = entry.GetField(kRect);
    if (box && box->IsArray()) {
        float v[4] = {0, 0, 0, 0};
        // Elements that are missing or not numbers stay 0 and extra ones are ignored: [10, 25]
        // gives a box at 10, 25 with no size.
        for (int i = 0; i < 4 && i < box->Count(); ++i)
            if (const JSONObject* n = (*box)[size_t(i)]; n && n->IsNumber()) v[i] = n->n;
        rect = Rect(v[0], v[1], v[2], v[3]);
    }
    links.clear();
    const JSONObject* linked = entry.GetField(kLinks);
    if (linked && linked->IsArray())
        for (const std::unique_ptr<JSONObject>& n : linked->list)
            if (n && n->IsNumber()) links.push_back(n->AsInt());
}

bool ZoneGraph::Load(const std::string& path) {
    const std::string text = JsonDataFile::LoadText(path);
    if (text.empty()) return true;
    const std::unique_ptr<JSONObject> root = JSONObject::Parse(text);
    if (!root || !root->IsObject()) {
        Debug::Log("Zone graph: " + path + " holds no JSON object; not loaded");
        return false;
    }
    // Goes through the values without looking at their keys, since Save writes all nodes under the
    // same one.
    for (const std::unique_ptr<JSONObject>& entry : root->list) {
        if (!entry || !entry->IsObject()) continue;
        ZoneGraphNode node = NewNode();
        node.FromJson(*entry);
        AddNode(node);
        // Keeps the next id above every id loaded. From an empty graph, ids 5 and 2 give 6 after
        // the first node and 7 after the second; gaps are harmless, a reused id would replace a
        // node.
        if (node.id >= nextId) nextId = node.id + 1;
    }
    return true;
}

bool ZoneGraph::Save(const std::string& path) const {
    Debug::Log("Zone graph: saving " + path);
    JsonDataFile file;
    for (const auto& entry : nodes) entry.second.ToJson(file.get_Root());
    return file.Save(path);
}

void ZoneGraph::Clear() {
    nodes.clear();
    pendingLinkId = -1;
    nextId = 0;
    selectedId = -1;
}

ZoneGraphNode ZoneGraph::NewNode() const { return ZoneGraphNode(nextId, Rect(10.0f, 25.0f, 100.0f, 100.0f)); }

void ZoneGraph::AddNode(const ZoneGraphNode& node) {
    nodes[node.id] = node;
    ++nextId;
}

ZoneGraphNode* ZoneGraph::CreateNode() {
    const ZoneGraphNode node = NewNode();
    AddNode(node);
    selectedId = node.id;
    return &nodes[node.id];
}

// The pointer leads into the map: it survives the adding of other nodes, but not the removal of
// this one or Clear.
bool ZoneGraph::TryGetNode(int id, ZoneGraphNode*& node) {
    const auto it = nodes.find(id);
    node = it == nodes.end() ? nullptr : &it->second;
    return node != nullptr;
}

bool ZoneGraph::FindNodeByNumber(int number, ZoneGraphNode*& node) {
    node = nullptr;
    for (auto& entry : nodes)
        if (entry.second.number == number) {
            node = &entry.second;
            return true;
        }
    return false;
}

void ZoneGraph::RemoveNode(ZoneGraphNode& node) {
    node.ClearLinks();
    const int id = node.id;  // the node may live in the map
    nodes.erase(id);
    selectedId = -1;
}

bool ZoneGraph::TryGetSelected(ZoneGraphNode*& node) {
    if (selectedId < 0) {
        node = nullptr;
        return false;
    }
    // A selected id whose node is gone gives false and null here.
    return TryGetNode(selectedId, node);
}

// Each end is looked up by itself, so with one node missing the other still gets its link.
void ZoneGraph::Link(int a, int b) {
    ZoneGraphNode* node = nullptr;
    if (TryGetNode(a, node)) node->AddLink(b);
    if (TryGetNode(b, node)) node->AddLink(a);
}

// A negative pending id means none is remembered: LinkPending(4) stores 4, then LinkPending(7)
// links 4 and 7 both ways and resets it.
void ZoneGraph::LinkPending(int a) {
    if (pendingLinkId < 0) {
        pendingLinkId = a;
        return;
    }
    Link(pendingLinkId, a);
    pendingLinkId = -1;
}

void ZoneGraph::Unlink(int a, int b) {
    ZoneGraphNode* node = nullptr;
    if (TryGetNode(b, node)) node->RemoveLink(a);
}

void ZoneGraph::RemoveLinksTo(int a) {
    for (auto& entry : nodes) entry.second.RemoveLink(a);
}

void ZoneGraph::RebuildEdges() {
    edges.clear();
    for (const auto& entry : nodes)
        for (int link : entry.second.links) {
            const int id = entry.second.id;
            // An edge has no direction. With 1 and 2 linked both ways, node 1 adds (1, 2) and node
            // 2 finds it through Matches, so the pair is listed once.
            const bool listed = std::any_of(edges.begin(), edges.end(), [&](const ZoneGraphEdge& e) { return e.Matches(id, link); });
            if (!listed) edges.emplace_back(id, link);
        }
}

void ZoneGraph::GetEdges(std::vector<ZoneGraphEdge>& out) {
    RebuildEdges();
    out = edges;
}

void ZoneGraph::GetNodes(std::vector<ZoneGraphNode>& out) const {
    out.clear();
    for (const auto& entry : nodes) out.push_back(entry.second);
}

}  // namespace game
