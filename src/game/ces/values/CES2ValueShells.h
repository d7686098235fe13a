#pragma once
// The 14 value node components, one class per type id, each filed under its menu
// category. They answer their type id, display name and menu path and leave the work to the
// family base for now, so that every stored graph finds its component class; the classes grow
// their parameters and behaviour in place.
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_VALUE_SHELLS(X) \
    X(CES2PositionValue, 0, 9) \
    X(CES2RigidbodyVelocityValue, 1, 10) \
    X(CES2HealthValue, 2, 6) \
    X(CES2InputDirectionValue, 3, 7) \
    X(CES2DistanceValue, 4, 9) \
    X(CES2CombineValue, 5, 8) \
    X(CES2RandomValue, 6, 8) \
    X(CES2WindVectorValue, 7, 5) \
    X(CES2AnimationTimeValue, 8, 1) \
    X(CES2ConstantValue, 9, 8) \
    X(CES2AttachmentSlotValue, 10, 1) \
    X(CES2AnimatorFloatValue, 11, 1) \
    X(CES2AxisAngleValue, 12, 9) \
    X(CES2GameVariableValue, 13, 8)

CES2_VALUE_SHELLS(CES2_DECLARE_VALUE_SHELL)

}  // namespace game
