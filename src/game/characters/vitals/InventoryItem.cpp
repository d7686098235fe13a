#include "game/characters/vitals/InventoryItem.h"
