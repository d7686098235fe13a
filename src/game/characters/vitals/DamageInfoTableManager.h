#pragma once
// The holder of the damage record table, one of the game root's system objects: damage
// triggers, effect nodes and the AI find it with GameRoot::Find and look records up
// by id.
#include "game/core/Prelude.h"
#include "game/core/RecordTable.h"
#include "game/characters/vitals/DamageInfo.h"

namespace game {

class DamageInfoTableManager : public RecordTableHolder {
public:
    // Loads the table from the damage table path.
    DamageInfoTableManager();
    // The record with the id when it is a damage record; null otherwise.
    std::shared_ptr<DamageInfo> FindDamageInfo(int id) const;
};

}  // namespace game
