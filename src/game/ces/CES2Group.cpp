/*
 * Carries out the work a group does on its members: stopping, deleting, releasing and duplicating
 * them. Members are asked from the system each time, and a group without a system has none. Walks
 * into nested groups carry a list of the groups already met, which ends them when ids loop.
 * Duplication hands nested groups back to the system along with that list. The loop check stands
 * apart and works on a bare list of groups.
 */
#include "game/ces/CES2Group.h"

#include <algorithm>

#include "game/ces/CauseAndEffectSystem.h"

namespace game {

CES2Group::CES2Group() = default;

CES2Group::CES2Group(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {
    // Virtual calls made while the base constructor runs cannot reach this class, so the group's
    // own size of 180 by 120 is applied here; the position is kept.
    Rect = ::engine::Rect(Rect.x, Rect.y, GetDefaultWidth(), GetDefaultHeight());
    FrameRect = ::engine::Rect(200.0f, 200.0f, 0.0f, 0.0f);
    ShowFrame = false;
}

void CES2Group::Reflect(Reflector& r) {
    CES2Object::Reflect(r);
    r.Field("FrameRect", FrameRect);
    r.Field("StoppedAtCheckpoint", StoppedAtCheckpoint);
    r.Field("Highlighted", Highlighted);
    r.Field("ShowFrame", ShowFrame);
}

// The copy constructor is protected, which rules out make_unique. The copy starts with the same
// Members pointers as its source.
std::unique_ptr<CES2Object> CES2Group::CloneNode() const { return std::unique_ptr<CES2Object>(new CES2Group(*this)); }

Color CES2Group::GetNodeColor() const {
    return Highlighted ? Color(1.0f, 0.0f, 1.0f, 1.0f) : Color(0.65f, 0.3f, 0.5f, 1.0f);
}

std::vector<::engine::Rect> CES2Group::GetLayoutRects() const {
    return {{14, 25, 150, 18}, {14, 55, 150, 18}, {78, 85, 24, 24}, {6, 82, 32, 32}, {4, 18, 150, 18}, {68, 45, 24, 24}};
}

std::vector<CES2Object*> CES2Group::DirectMembers() const {
    std::vector<CES2Object*> members;
    if (System) System->CollectGroupMembers(Id, members);
    return members;
}

void CES2Group::SetMembersStopped(bool value) {
    std::vector<const CES2Group*> visited;
    SetMembersStopped(value, visited);
}

void CES2Group::SetMembersStopped(bool value, std::vector<const CES2Group*>& visited) {
    // With groups 5 and 6 inside each other, a call on 5 stops 6, then 6 stops 5, and the second
    // entry into 5 returns here. Without a loop, the starting group's own Stopped is not touched.
    if (std::find(visited.begin(), visited.end(), this) != visited.end()) return;
    visited.push_back(this);
    for (CES2Object* member : DirectMembers()) {
        member->Stopped = value;
        if (member->IsGroupKind()) static_cast<CES2Group*>(member)->SetMembersStopped(value, visited);
    }
}

void CES2Group::CollectSubtree(std::vector<CES2Object*>& nodes, std::vector<const CES2Group*>& walked) const {
    for (CES2Object* member : DirectMembers()) {
        if (member->IsGroupKind()) {
            const auto* group = static_cast<const CES2Group*>(member);
            // A group met before is skipped entirely, so it is listed once. If group 5 holds node
            // 7 and group 6, and 6 holds node 8, the result is 7, 8, 6.
            if (std::find(walked.begin(), walked.end(), group) != walked.end()) continue;
            walked.push_back(group);
            group->CollectSubtree(nodes, walked);
        }
        nodes.push_back(member);
    }
}

void CES2Group::DeleteMembers() {
    if (!System) return;
    std::vector<CES2Object*> doomed;
    // Starting with this group in the list keeps it out of the removal even when ids loop.
    std::vector<const CES2Group*> walked{this};
    CollectSubtree(doomed, walked);
    // Each node once, members before their group; the subtree is removed already, so no
    // group has members left to delete or release.
    for (CES2Object* node : doomed) System->RemoveNode(node, false);
}

void CES2Group::ReleaseMembers() {
    // Only the ids change: members of group 6 inside group 5 move to 5, and those of a top-level
    // group get -1. The Members lists are not updated here.
    for (CES2Object* member : DirectMembers()) member->GroupId = GroupId;
}

void CES2Group::DuplicateMembers(int newGroupId) {
    std::vector<const CES2Group*> walked{this};
    DuplicateMembers(newGroupId, walked);
}

void CES2Group::DuplicateMembers(int newGroupId, std::vector<const CES2Group*>& walked) {
    if (!System) return;
    std::vector<CES2Object*> copies;
    std::vector<CES2IdPair> pairs;
    for (CES2Object* member : DirectMembers()) {
        CES2Object* copy = member->IsGroupKind() ? System->DuplicateGroup(static_cast<CES2Group&>(*member), walked)
                                                 : System->DuplicateNode(member);
        if (!copy) continue;
        copy->GroupId = newGroupId;
        copies.push_back(copy);
        pairs.emplace_back(member->Id, copy->Id);
    }
    // Links are redirected in a second pass because an input may name a member copied later. If 7
    // and 8 became 20 and 21, an input 7 on node 21 turns into 20, while an input from a node
    // without a pair stays as it was.
    for (CES2Object* copy : copies) {
        for (int i = 0; i < copy->InputCount(); ++i) {
            const int input = copy->InputIds[static_cast<size_t>(i)];
            const auto pair = std::find_if(pairs.begin(), pairs.end(), [input](const CES2IdPair& p) { return p.OldId == input; });
            if (pair != pairs.end()) copy->SetInputIdAt(i, pair->NewId);
        }
    }
}

std::string CES2Group::DescribeIdLoop(const std::vector<std::unique_ptr<CES2Group>>& groups) {
    auto byId = [&groups](int id) -> const CES2Group* {
        for (const auto& g : groups)
            if (g && g->Id == id) return g.get();
        return nullptr;
    };
    for (const auto& start : groups) {
        if (!start) continue;
        std::vector<const CES2Group*> chain;
        // Follows the parents upward until a negative or unknown id ends the chain. If 4 lies in
        // 5, 5 in 6 and 6 in 5, the chain 4, 5, 6 meets 5 again, and the text starts at 5, leaving
        // out 4, which only leads into the loop.
        for (const CES2Group* g = start.get(); g != nullptr; g = g->GroupId < 0 ? nullptr : byId(g->GroupId)) {
            const auto again = std::find(chain.begin(), chain.end(), g);
            if (again == chain.end()) {
                chain.push_back(g);
                continue;
            }
            std::string text;
            for (auto it = again; it != chain.end(); ++it) text += (*it)->DescribeForErrors() + " -> ";
            return text + g->DescribeForErrors();
        }
    }
    return {};
}

}  // namespace game
