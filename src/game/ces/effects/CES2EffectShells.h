#pragma once
// The effect node components not written out yet, one class per type id, each filed under its
// menu category. They answer their type id, display name and menu path and leave the work to
// the family base for now, so that every stored graph finds its component class; a class grows
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_EFFECT_SHELLS(X) \
    X(CES2TouchButton2FlagEffect, 128, 6) \
    X(CES2TouchButton3FlagEffect, 129, 6)

CES2_EFFECT_SHELLS(CES2_DECLARE_EFFECT_SHELL)

}  // namespace game
