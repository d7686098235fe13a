#pragma once
// The effect node components not written out yet, one class per type id, each filed under its
// menu category. They answer their type id, display name and menu path and leave the work to
// the family base for now, so that every stored graph finds its component class; a class grows
// by leaving this list for its family's file (CES2LogicEffects.h, CES2StoryEffects.h, CES2AudioEffects.h,
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_EFFECT_SHELLS(X) \
    X(CES2AIEventEffect, 1, 0) \
    X(CES2GirlControllerSettingEffect, 6, 0) \
    X(CES2NavNodeEffect, 8, 0) \
    X(CES2AIActivateEffect, 20, 0) \
    X(CES2CharacterSpeedOverrideEffect, 22, 0) \
    X(CES2AILockStateEffect, 24, 0) \
    X(CES2AISpeedScaleEffect, 25, 0) \
    X(CES2AnimalFlagEffect, 26, 0) \
    X(CES2SpawnerEffect, 34, 0) \
    X(CES2SwitchCharacterEffect, 44, 0) \
    X(CES2AttachToCharacterEffect, 45, 0) \
    X(CES2AIChangeStateEffect, 48, 0) \
    X(CES2CompanionAIValueEffect, 51, 0) \
    X(CES2AISetTargetEffect, 67, 0) \
    X(CES2AISetWaypointsEffect, 73, 0) \
    X(CES2CompanionAIFlagEffect, 77, 0) \
    X(CES2AIResetEffect, 83, 0) \
    X(CES2SelectCharacterEffect, 106, 0) \
    X(CES2TouchButton2FlagEffect, 128, 6) \
    X(CES2TouchButton3FlagEffect, 129, 6)

CES2_EFFECT_SHELLS(CES2_DECLARE_EFFECT_SHELL)

}  // namespace game
