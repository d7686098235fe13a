#pragma once
// The members every node component class shares: its type id, its display name and its menu
// path (category, separator, type name), given by one macro line inside the class; and the
// helper with which each file registers its classes under their type ids.
#include <string>

#include "game/ces/CES2Behaviour.h"
#include "game/ces/CES2TypeTable.h"

// Placed at the top of a node class body (it opens a public section).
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

namespace game {
// Registers a file's classes under their type ids, once, from a static initialiser:
// `const bool registered = CES2RegisterClasses<A, B>(CES2Family::Condition);`
template <class... T>
bool CES2RegisterClasses(CES2Family family) {
    (CES2TypeTable::Register(family, T::kTypeId, T::StaticType()), ...);
    return true;
}
}  // namespace game
