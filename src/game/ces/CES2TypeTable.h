#pragma once
// The type ids of the four node families: their display names and the component class each
// id selects. A node stores only its type id; its factory asks this table for the class.
// Component classes enter the table from a static initialiser in their own source file.
#include <string>

#include "engine/object/Type.h"
#include "game/ces/CES2Types.h"
#include "game/core/Prelude.h"

namespace game {

// The families that own components, by the node kind that owns them.
enum class CES2Family : int { Trigger = 0, Condition = 1, Effect = 2, Value = 5 };

class CES2TypeTable {
public:
    // Number of type ids of the family (ids run from 0).
    static int Count(CES2Family family);
    // Display name of a type id; an id outside the family throws IndexOutOfRangeException.
    static std::string GetTypeName(CES2Family family, int typeId);
    // Binds a component class to a type id; a later binding is in force until it is
    // unregistered, when the earlier one applies again.
    // Returns true, so that it can initialise a static.
    static bool Register(CES2Family family, int typeId, const TypeInfo& componentType);
    // The class for the id, or null when the id has none.
    static const TypeInfo* Find(CES2Family family, int typeId);
    // Drops the latest binding of the id.
    static void Unregister(CES2Family family, int typeId);
};

}  // namespace game
