#pragma once
// The condition node components not written out yet, one class per type id, each filed under
// its menu category. They answer their type id, display name and menu path and leave the work
// to the family base (which reports nothing), so that every stored graph finds its component
// class; a class grows by leaving this list for its family's file (CES2LogicConditions.h).
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_CONDITION_SHELLS(X) \
    X(CES2SpiritStateCondition, 0, 6) \
    X(CES2CharacterAnimFlagCondition, 1, 1) \
    X(CES2ChildSwitchCondition, 2, 6) \
    X(CES2HasInventoryItemCondition, 3, 6) \
    X(CES2FlagZoneCondition, 6, 6) \
    X(CES2SpawnerCondition, 8, 0) \
    X(CES2IsDaytimeCondition, 9, 6) \
    X(CES2EnduranceStateCondition, 10, 6) \
    X(CES2FoxFlagCondition, 11, 6) \
    X(CES2BehaviourActiveCondition, 14, 6) \
    X(CES2PushPullCondition, 15, 6) \
    X(CES2LiftCarryCondition, 16, 6) \
    X(CES2CurrentQuestCondition, 17, 6) \
    X(CES2CharacterAnimEventCondition, 18, 6) \
    X(CES2ActivateCondition, 21, 6) \
    X(CES2WindGrabCondition, 22, 6) \
    X(CES2ComponentStateCondition, 25, 6) \
    X(CES2MotorOverrideCondition, 26, 6) \
    X(CES2AIStateCondition, 27, 0) \
    X(CES2PlayableCharacterCondition, 29, 6) \
    X(CES2FloatCompareCondition, 33, 6) \
    X(CES2LightTransitionCondition, 34, 6) \
    X(CES2AnimatorStateCondition, 36, 1) \
    X(CES2AnimationIntCondition, 38, 1) \
    X(CES2AIQueryCondition, 40, 0) \
    X(CES2AnimationTimeCondition, 41, 1) \
    X(CES2AnimationPlayingCondition, 42, 1) \
    X(CES2ActiveCharacterCondition, 43, 6) \
    X(CES2SpiritAnchorCondition, 47, 6) \
    X(CES2HumanoidStateCondition, 49, 6) \
    X(CES2PushVolumeHasBodyCondition, 52, 6) \
    X(CES2CompanionAICondition, 53, 0)

CES2_CONDITION_SHELLS(CES2_DECLARE_CONDITION_SHELL)

}  // namespace game
