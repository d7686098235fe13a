#pragma once
// The member pattern shared by every node component class: its type id, a display name and
// a menu path (category, separator, type name), declared by one line per class. Each family's
// list of classes is an X-macro (class, type id, category) expanded once into the class
// declarations and once into the factory registrations.
#include <string>

#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2TypeTable.h"

// The pattern's members, for the classes written out in full too.
#define CES2_NODE_MEMBERS(Family, Id, Category)                                              \
public:                                                                                      \
    static constexpr int kTypeId = Id;                                                       \
    static constexpr CES2Category kCategory = static_cast<CES2Category>(Category);           \
    int GetTypeId() const override { return kTypeId; }                                       \
    std::string GetDisplayName() const override {                                            \
        return ::game::CES2TypeTable::GetTypeName(Family, kTypeId);                          \
    }                                                                                        \
    std::string GetMenuPath() const override { return JoinMenuPath(kCategory, GetDisplayName()); }

#define CES2_TRIGGER_MEMBERS(Id, Category) CES2_NODE_MEMBERS(CES2Family::Trigger, Id, Category)
#define CES2_EFFECT_MEMBERS(Id, Category) CES2_NODE_MEMBERS(CES2Family::Effect, Id, Category)
#define CES2_CONDITION_MEMBERS(Id, Category) CES2_NODE_MEMBERS(CES2Family::Condition, Id, Category)
#define CES2_VALUE_MEMBERS(Id, Category) CES2_NODE_MEMBERS(CES2Family::Value, Id, Category)

#define CES2_DECLARE_NODE_SHELL(Class, FamilyBase, Family, Id, Category) \
    class Class : public FamilyBase {                                    \
        ENGINE_COMPONENT(Class, FamilyBase)                              \
        CES2_NODE_MEMBERS(Family, Id, Category)                          \
    };

#define CES2_REGISTER_NODE_SHELL(Class, Family) \
    ::game::CES2TypeTable::Register(Family, Class::kTypeId, Class::StaticType());

#define CES2_DECLARE_EFFECT_SHELL(Class, Id, Category) \
    CES2_DECLARE_NODE_SHELL(Class, CES2EffectBehaviour, CES2Family::Effect, Id, Category)

#define CES2_REGISTER_EFFECT_SHELL(Class, Id, Category) CES2_REGISTER_NODE_SHELL(Class, CES2Family::Effect)

namespace game {
// Registers a file's written-out classes under their type ids, once, from a static initialiser:
// `const bool registered = CES2RegisterClasses<A, B>(CES2Family::Condition);`
template <class... T>
bool CES2RegisterClasses(CES2Family family) {
    (CES2TypeTable::Register(family, T::kTypeId, T::StaticType()), ...);
    return true;
}
}  // namespace game
