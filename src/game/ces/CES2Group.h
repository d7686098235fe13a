#pragma once
// A named, nested group of nodes. Membership lives in each node's GroupId (-1 = top level);
// the member list is a cache rebuilt from those ids. A group takes no part in evaluation: at
// run time it only stops its members as a whole; in the editor it is the unit of deletion,
// release and duplication.
#include <memory>
#include <string>
#include <vector>

#include "game/ces/CES2NodeStorage.h"
#include "game/ces/CES2Object.h"

namespace game {

class CES2Group : public CES2Object {
public:
    CES2Group();
    CES2Group(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Group; }
    ::engine::Rect GetRect() const override { return GetDisplayRect(); }
    ::engine::Rect GetDisplayRect() const { return ShowFrame ? FrameRect : Rect; }
    Color GetNodeColor() const override;
    std::string GetDisplayText() const override { return "Group"; }
    float GetDefaultWidth() const override { return 180.0f; }
    float GetDefaultHeight() const override { return 120.0f; }
    std::vector<::engine::Rect> GetLayoutRects() const override;

    void AddMember(CES2Object* node) { Members.push_back(node); }
    void ClearMembers() { Members.clear(); }
    const std::vector<CES2Object*>& GetMembers() const { return Members; }

    // Sets Stopped on every direct member and, depth first, on the members of member groups.
    // A group is visited once per call, so ids that loop end the walk.
    void SetMembersStopped(bool value);
    // Removes every direct member through the system (nested groups with their members).
    // The nodes to remove are gathered first, each group once, so ids that loop end the walk.
    void DeleteMembers();
    // Moves the direct members one level up, to this group's own group.
    void ReleaseMembers();
    // Run on the source group after its copy joined the system: copies the direct members into
    // the group `newGroupId`, pointing links among the copies at the copies.
    void DuplicateMembers(int newGroupId);
    // The same within one duplicate walk: `walked` holds the groups whose members are copied
    // already; a member group met again is copied without its members, so ids that loop end.
    void DuplicateMembers(int newGroupId, std::vector<const CES2Group*>& walked);

    // The ids of a list of groups that loop (a group inside itself, or groups inside each
    // other), as text for an error ("node 5 'A' -> node 6 'B' -> node 5 'A'"); empty when
    // they form a tree.
    static std::string DescribeIdLoop(const std::vector<std::unique_ptr<CES2Group>>& groups);

    bool GetStoppedAtCheckpoint() const { return StoppedAtCheckpoint; }
    void SetStoppedAtCheckpoint(bool v) { StoppedAtCheckpoint = v; }
    bool get_Highlighted() const { return Highlighted; }
    void set_Highlighted(bool v) { Highlighted = v; }
    bool get_ShowFrame() const { return ShowFrame; }
    void set_ShowFrame(bool v) { ShowFrame = v; }
    std::vector<CES2LayoutRecord>& GetRecords() { return Records; }
    void AddRecord(const CES2LayoutRecord& record) { Records.push_back(record); }
    void ClearRecords() { Records.clear(); }

    ::engine::Rect FrameRect = ::engine::Rect(200.0f, 200.0f, 0.0f, 0.0f);
    std::vector<CES2Object*> Members;  // not stored: rebuilt by the system's RebuildGroupTree
    std::vector<CES2LayoutRecord> Records;
    bool StoppedAtCheckpoint = false;
    bool Highlighted = false;
    bool ShowFrame = false;

protected:
    CES2Group(const CES2Group&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;

private:
    std::vector<CES2Object*> DirectMembers() const;
    void SetMembersStopped(bool value, std::vector<const CES2Group*>& visited);
    // Every node below this group, members of member groups before the member group itself.
    void CollectSubtree(std::vector<CES2Object*>& nodes, std::vector<const CES2Group*>& walked) const;
};

}  // namespace game

namespace engine {
// A system's group list: loaded as any node list, then refused when its ids loop, since
// every walk of the group tree (stop, delete, duplicate) would have no end.
template <>
struct FieldTraits<std::vector<std::unique_ptr<game::CES2Group>>> {
    using List = std::vector<std::unique_ptr<game::CES2Group>>;
    using Node = FieldTraits<std::unique_ptr<game::CES2Group>>;
    static std::string Name() { return "List<node>"; }
    static Json Save(const List& v, const SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& g : v) a.push_back(Node::Save(g, ctx));
        return a;
    }
    static void Load(List& v, const Json& j, const LoadContext& ctx) {
        if (!j.is_null() && !j.is_array()) detail::ThrowFieldMismatch(Name(), j);
        List loaded(j.is_null() ? 0 : j.size());
        for (size_t i = 0; i < loaded.size(); ++i) Node::Load(loaded[i], j[i], ctx);
        const std::string loop = game::CES2Group::DescribeIdLoop(loaded);
        if (!loop.empty()) throw ArgumentException("group ids loop: " + loop + " (groups must form a tree)");
        v = std::move(loaded);
    }
    static void Copy(List& d, const List& s, const CloneContext& ctx) {
        d.clear();
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Node::Copy(d[i], s[i], ctx);
    }
};
}  // namespace engine
