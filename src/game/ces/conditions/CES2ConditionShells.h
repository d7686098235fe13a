#pragma once
// The condition node components not written out yet, one class per type id, each filed under
// its menu category. They answer their type id, display name and menu path and leave the work
// to the family base (which reports nothing), so that every stored graph finds its component
// class; a class grows by leaving this list for its family's file (CES2LogicConditions.h).
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_CONDITION_SHELLS(X) \
    X(CES2TriggerVolumeCondition, 4, 9) \
    X(CES2LineOfSightCondition, 13, 9) \
    X(CES2ProximityCondition, 19, 9) \
    X(CES2FacingCondition, 20, 9) \
    X(CES2PositionAxisCondition, 23, 9) \
    X(CES2AxisAngleCondition, 24, 9) \
    X(CES2ActiveInZoneCondition, 28, 9) \
    X(CES2RigidbodyVelocityCondition, 32, 10) \
    X(CES2MotorStateCondition, 37, 10) \
    X(CES2WindCondition, 39, 5) \
    X(CES2DistanceTimerCondition, 45, 9) \
    X(CES2TransformCompareCondition, 48, 9) \
    X(CES2RigidbodySleepingCondition, 51, 10)

CES2_CONDITION_SHELLS(CES2_DECLARE_CONDITION_SHELL)

}  // namespace game
