#pragma once
// The level object that removes itself is the spawned critter (SpawnedCritter).
#include "game/level/props/SpawnedCritter.h"
