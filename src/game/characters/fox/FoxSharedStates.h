#pragma once
// The shared character states the fox registers, named as its registration table names them,
// and the shared hash table.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/characters/animation/CharacterAnimState.h"

namespace game {

using SharedState0 = CharacterAnimState;
using SharedState4 = CharacterAnimState;
using SharedState8 = CharacterAnimState;
using SharedState9 = CharacterAnimState;
using SharedState11 = CharacterAnimState;
using SharedState12 = CharacterAnimState;
using SharedState13 = CharacterAnimState;
using SharedState14 = CharacterAnimState;
using SharedState16 = CharacterAnimState;
using SharedState17 = CharacterAnimState;
using SharedState18 = CharacterAnimState;
using SharedState20 = CharacterAnimState;
using SharedState21 = CharacterAnimState;
using SharedState22 = CharacterAnimState;
using SharedState37 = CharacterAnimState;
using SharedState38 = CharacterAnimState;
using SharedState39 = CharacterAnimState;
using SharedState40 = CharacterAnimState;

inline std::string SharedStateName(int index) { return "Shared_" + std::to_string(index); }
inline int FoxSharedHash(int index) { return Animator::StringToHash(SharedStateName(index)); }

// One row of the fox's registration table: its layer and state hash (the content test reads it).
struct FoxStateRow {
    int layer;
    int hash;
};
std::vector<FoxStateRow> FoxStateTable();

}  // namespace game
