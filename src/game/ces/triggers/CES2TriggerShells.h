#pragma once
// The trigger node components not written out yet, one class per type id, each filed under its
// menu category. They answer their type id, display name and menu path and leave the work to
// the family base for now, so that every stored graph finds its component class; a class grows
// by leaving this list for its family's file (CES2GameEventTriggers.h).
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_TRIGGER_SHELLS(X) \
    X(CES2TriggerVolumeTrigger, 0, 9) \
    X(CES2AnimationEventTrigger, 1, 1) \
    X(CES2SpiritObjectTrigger, 2, 6) \
    X(CES2ActivateBehaviourTrigger, 3, 6) \
    X(CES2InventoryTrigger, 5, 6) \
    X(CES2GirlTargetPassedTrigger, 6, 0) \
    X(CES2HumanoidActionTrigger, 7, 6) \
    X(CES2CharacterAnimEventTrigger, 8, 6) \
    X(CES2CharacterObjectEventTrigger, 9, 1) \
    X(CES2FoxEventTrigger, 10, 6) \
    X(CES2PushPullTrigger, 11, 6) \
    X(CES2EnduranceTrigger, 14, 6) \
    X(CES2CollisionTrigger, 18, 10) \
    X(CES2ConsumeTrigger, 20, 6) \
    X(CES2AIEventTrigger, 21, 0) \
    X(CES2WindGrabTrigger, 22, 6) \
    X(CES2CharacterStateEventTrigger, 27, 6) \
    X(CES2AnimatorStateTrigger, 30, 1) \
    X(CES2AIStateChangedTrigger, 33, 0) \
    X(CES2PlayerHealthTrigger, 35, 6)

CES2_TRIGGER_SHELLS(CES2_DECLARE_TRIGGER_SHELL)

}  // namespace game
