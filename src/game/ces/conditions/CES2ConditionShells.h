#pragma once
// The 54 condition node components, one class per type id, each filed under its menu
// category. They answer their type id, display name and menu path and leave the work to the
// family base for now, so that every stored graph finds its component class; the classes grow
// their parameters and behaviour in place.
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_CONDITION_SHELLS(X) \
    X(CES2TriggerVolumeCondition, 4, 9) \
    X(CES2AlwaysTrueCondition, 5, 8) \
    X(CES2RandomChanceCondition, 7, 8) \
    X(CES2GameVariableCondition, 12, 8) \
    X(CES2LineOfSightCondition, 13, 9) \
    X(CES2ProximityCondition, 19, 9) \
    X(CES2FacingCondition, 20, 9) \
    X(CES2PositionAxisCondition, 23, 9) \
    X(CES2AxisAngleCondition, 24, 9) \
    X(CES2ActiveInZoneCondition, 28, 9) \
    X(CES2SystemTimerCondition, 30, 8) \
    X(CES2InputDirectionCondition, 31, 7) \
    X(CES2RigidbodyVelocityCondition, 32, 10) \
    X(CES2GameVariablesCondition, 35, 8) \
    X(CES2MotorStateCondition, 37, 10) \
    X(CES2WindCondition, 39, 5) \
    X(CES2SoundPlayingCondition, 44, 2) \
    X(CES2DistanceTimerCondition, 45, 9) \
    X(CES2InsightUnlockedCondition, 46, 8) \
    X(CES2TransformCompareCondition, 48, 9) \
    X(CES2InputDeviceCondition, 50, 7) \
    X(CES2RigidbodySleepingCondition, 51, 10)

CES2_CONDITION_SHELLS(CES2_DECLARE_CONDITION_SHELL)

}  // namespace game
