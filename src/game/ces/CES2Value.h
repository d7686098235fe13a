#pragma once
// Value nodes supply numbers to effects: the component's raw value passes through a fixed
// transform chain. A compound value owns a private set of member value nodes and answers with
// the one its first linked id selects, transformed again by its own settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2NodeStorage.h"
#include "game/ces/CES2Object.h"

namespace game {

class CES2Value : public CES2Object {
public:
    CES2Value() = default;
    CES2Value(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::Value; }
    // Only the value type that reads another value node links to it.
    bool AcceptsLinkedIds() const override { return ValueType == kReadValueType; }
    Color GetNodeColor() const override { return Color(0.05f, 0.6f, 0.3f, 1.0f); }
    void Begin() override;
    void Update() override;
    void Teardown() override;
    Ref<CES2Behaviour> GetBehaviour() const override { return Component; }

    // 0 without a component or while stopped; else the transformed raw value.
    virtual float GetValue();
    // Abs, reciprocal, negate, power, scale and offset, function, sign, clamp, curve.
    float Transform(float x) const;
    std::string Describe() const;
    static std::string GetTypeName(int typeId);

    int get_CompoundId() const { return CompoundId; }
    void set_CompoundId(int id) { CompoundId = id; }
    bool get_ComponentInitialised() const { return ComponentInitialised; }
    void set_ComponentInitialised(bool v) { ComponentInitialised = v; }
    Ref<CES2ValueBehaviour> get_Component() const { return Component; }
    void set_Component(Ref<CES2ValueBehaviour> c) { Component = std::move(c); }

    void CreateComponent();
    Ref<CES2ValueBehaviour> InstantiateComponent(const Ref<CES2ValueBehaviour>& source);

    static constexpr int kReadValueType = 5;
    static inline const Color kSharedColor = Color(0.1f, 0.5f, 0.25f, 1.0f);

    int ValueType = 0;
    bool Abs = false;
    bool Reciprocal = false;
    bool Negate = false;
    int Power = 1;
    float Scale = 1.0f;
    float Offset = 0.0f;
    int Function = 0;  // 0 none, 1 sin, 2 cos, 3 tan, 4 asin, 5 acos, 6 atan (radians)
    bool Clamp = false;
    float Min = 0.0f;
    float Max = 0.0f;
    bool UseCurve = false;
    bool Sign = false;
    AnimationCurve Curve;
    int CompoundId = -1;
    Ref<CES2ValueBehaviour> Component;
    bool ComponentInitialised = false;

protected:
    CES2Value(const CES2Value&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;
};

using CES2ValueMembers = std::vector<std::shared_ptr<CES2Value>>;

class CES2CompoundValue : public CES2Value {
public:
    CES2CompoundValue();
    CES2CompoundValue(const std::string& name, Ref<CauseAndEffectSystem> system);

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::CompoundValue; }
    bool AcceptsLinkedIds() const override { return true; }
    std::vector<::engine::Rect> GetLayoutRects() const override;
    ::engine::Rect GetRect() const override { return Expanded ? ExpandedRect : Rect; }
    // Begins its own component and every member; all of them stay fired.
    void Begin() override;
    // Its own update, then the per-update hook of every member's component.
    void Update() override;
    // Its own teardown, then every member's: the members are in no list of the system.
    void Teardown() override;
    // Its own references, then every member's.
    void CollectReferences(std::vector<CES2TargetRef>& list) override;
    // The selected member's value through the compound's own transform; 0 when nothing is
    // selected, the selection names no member, or the compound is stopped.
    float GetValue() override;

    int SelectedLocalId() const { return LinkedIds.empty() ? -1 : LinkedIds.front(); }
    // The first member whose Id is the local id.
    CES2Value* FindMember(int localId) const;
    // The name the node components use for FindMember.
    CES2Value* FindValueNodeById(int localId) const { return FindMember(localId); }

    CES2ValueMembers& GetMembers() { return *Members; }
    int MemberCount() const { return static_cast<int>(Members->size()); }
    void AddMember(std::shared_ptr<CES2Value> member) { Members->push_back(std::move(member)); }
    void RemoveMember(const CES2Value* member);
    // A new empty list (a copy that shared the old one keeps it).
    void ClearMembers() { Members = std::make_shared<CES2ValueMembers>(); }
    int get_NextLocalId() const { return NextLocalId; }
    void set_NextLocalId(int v) { NextLocalId = v; }
    bool get_Expanded() const { return Expanded; }
    void set_Expanded(bool v) { Expanded = v; }

    // Appends a copy of a value node, with a component of its own; with `assignLocalId` the
    // copy takes the next local id and moves by (50, 50).
    CES2Value* AddMemberCopy(CES2Value& source, bool assignLocalId);
    // Points every member's component back to its member (after copying).
    void RelinkMembers();

    ::engine::Rect ExpandedRect;
    // Shared with a Clone, as the copy's other references are.
    std::shared_ptr<CES2ValueMembers> Members;
    int NextLocalId = 0;
    bool Expanded = false;

protected:
    CES2CompoundValue(const CES2CompoundValue&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override;
};

}  // namespace game

namespace engine {
// Compound members are stored inline, as the value nodes they are.
template <>
struct FieldTraits<std::shared_ptr<game::CES2Value>> {
    static std::string Name() { return "CES2Value"; }
    static Json Save(const std::shared_ptr<game::CES2Value>& v, const SaveContext& ctx) {
        return v ? FieldTraits<game::CES2Value>::Save(*v, ctx) : Json();
    }
    static void Load(std::shared_ptr<game::CES2Value>& v, const Json& j, const LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto member = std::make_shared<game::CES2Value>();
        game::detail::LoadNodeRecord(*member, j, ctx);
        v = std::move(member);
    }
    static void Copy(std::shared_ptr<game::CES2Value>& d, const std::shared_ptr<game::CES2Value>& s,
                     const CloneContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        d = std::make_shared<game::CES2Value>();
        FieldTraits<game::CES2Value>::Copy(*d, *s, ctx);
    }
};
}  // namespace engine
