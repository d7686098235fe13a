#pragma once
// The shared character states the fox registers, named as its registration table names them,
// and the shared hash table.
#include <string>
#include <vector>

#include "game/characters/animation/CharacterAnimState.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace game {

using SharedState0 = SharedCharacterStates::StateHash0;
using SharedState4 = SharedCharacterStates::StateHash4;
using SharedState8 = SharedCharacterStates::StateHash8;
using SharedState9 = SharedCharacterStates::StateHash9;
using SharedState11 = SharedCharacterStates::StateHash11;
using SharedState12 = SharedCharacterStates::StateHash12;
using SharedState13 = SharedCharacterStates::StateHash13;
using SharedState14 = SharedCharacterStates::StateHash14;
using SharedState16 = SharedCharacterStates::StateHash16;
using SharedState17 = SharedCharacterStates::StateHash17;
using SharedState18 = SharedCharacterStates::StateHash18;
using SharedState20 = SharedCharacterStates::StateHash20;
using SharedState21 = SharedCharacterStates::StateHash21;
using SharedState22 = SharedCharacterStates::StateHash22;
using SharedState37 = SharedCharacterStates::StateHash37;
using SharedState38 = SharedCharacterStates::StateHash38;
using SharedState39 = SharedCharacterStates::StateHash39;
using SharedState40 = SharedCharacterStates::StateHash40;

inline int FoxSharedHash(int index) { return SharedCharacterStates::StateHash(index); }

// One row of the fox's registration table: its layer and state hash (the content test reads it).
struct FoxStateRow {
    int layer;
    int hash;
};
std::vector<FoxStateRow> FoxStateTable();

}  // namespace game
