#pragma once
// Scene components through which an object points at a node of a graph: a system, a node
// id and two object references, with a lookup that returns the node. The authoring tools
// place and read them; they have no run-time behaviour of their own.
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem;
class CES2CompoundValue;
class CES2Object;

class CES2NodeReference : public MonoBehaviour {
    ENGINE_COMPONENT(CES2NodeReference, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The node with the given id (not the stored nodeId) in the referenced system; null
    // without a system.
    virtual CES2Object* FindNode(int id) const;

    Ref<Object> get_Target() const { return target; }
    void set_Target(Ref<Object> v) { target = std::move(v); }
    int get_NodeId() const { return nodeId; }
    void set_NodeId(int v) { nodeId = v; }
    Ref<CauseAndEffectSystem> get_System() const { return system; }
    void set_System(Ref<CauseAndEffectSystem> v) { system = std::move(v); }
    Ref<Object> get_Extra() const { return extra; }
    void set_Extra(Ref<Object> v) { extra = std::move(v); }

    Ref<Object> target;
    int nodeId = 0;
    Ref<CauseAndEffectSystem> system;
    Ref<Object> extra;
};

// Points into a compound value's own member list when a compound is set; the compound is
// named by the system that holds it and its node id.
class CES2CompoundNodeReference : public CES2NodeReference {
    ENGINE_COMPONENT(CES2CompoundNodeReference, CES2NodeReference)
public:
    void Reflect(Reflector& r) override;

    // With a compound: its member of that local id (null when none, no fallback to the
    // system); without: the system's node.
    CES2Object* FindNode(int id) const override;
    bool HasCompound() const { return get_Compound() != nullptr; }
    CES2CompoundValue* get_Compound() const;
    void set_Compound(const CES2CompoundValue* compound);

    // The compound value's node id in `system`; -1 = none.
    int compoundId = -1;
};

// Holders of object references in the layout of a node reference.
#define CES2_REFERENCE_HOLDER(Class)                    \
    class Class : public CES2NodeReference {            \
        ENGINE_COMPONENT(Class, CES2NodeReference)      \
    };
CES2_REFERENCE_HOLDER(CES2ReferenceHolder1)
CES2_REFERENCE_HOLDER(CES2ReferenceHolder2)
CES2_REFERENCE_HOLDER(CES2ReferenceHolder3)
CES2_REFERENCE_HOLDER(CES2ReferenceHolder4)
CES2_REFERENCE_HOLDER(CES2ReferenceHolder5)
CES2_REFERENCE_HOLDER(CES2ReferenceHolder6)
#undef CES2_REFERENCE_HOLDER

class CES2ReferenceHolder7 : public MonoBehaviour {
    ENGINE_COMPONENT(CES2ReferenceHolder7, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("target", target);
    }
    Ref<Object> get_Target() const { return target; }
    void set_Target(Ref<Object> v) { target = std::move(v); }

    Ref<Object> target;
};

}  // namespace game
