#pragma once
// The effect node components not written out yet, one class per type id, each filed under its
// menu category. They answer their type id, display name and menu path and leave the work to
// the family base for now, so that every stored graph finds its component class; a class grows
// by leaving this list for its family's file (CES2LogicEffects.h, CES2StoryEffects.h, CES2AudioEffects.h,
// CES2CameraEffects.h).
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_EFFECT_SHELLS(X) \
    X(CES2AIEventEffect, 1, 0) \
    X(CES2AnimatorParameterEffect, 2, 1) \
    X(CES2CharacterAnimBoolEffect, 4, 1) \
    X(CES2GirlControllerSettingEffect, 6, 0) \
    X(CES2NavNodeEffect, 8, 0) \
    X(CES2PlayAnimationEffect, 11, 1) \
    X(CES2GirlAnimParameterEffect, 15, 1) \
    X(CES2AIActivateEffect, 20, 0) \
    X(CES2CharacterSpeedOverrideEffect, 22, 0) \
    X(CES2SetFacingEffect, 23, 1) \
    X(CES2AILockStateEffect, 24, 0) \
    X(CES2AISpeedScaleEffect, 25, 0) \
    X(CES2AnimalFlagEffect, 26, 0) \
    X(CES2HumanoidLookAtEffect, 31, 1) \
    X(CES2SpawnerEffect, 34, 0) \
    X(CES2SwitchCharacterEffect, 44, 0) \
    X(CES2AttachToCharacterEffect, 45, 0) \
    X(CES2AIChangeStateEffect, 48, 0) \
    X(CES2CompanionAIValueEffect, 51, 0) \
    X(CES2PlayCharacterAnimationEffect, 55, 1) \
    X(CES2AttentionHoldEffect, 58, 1) \
    X(CES2CharacterActionAnimationEffect, 59, 1) \
    X(CES2AISetTargetEffect, 67, 0) \
    X(CES2AISetWaypointsEffect, 73, 0) \
    X(CES2WindPushEffect, 76, 1) \
    X(CES2CompanionAIFlagEffect, 77, 0) \
    X(CES2RotateToEffect, 78, 1) \
    X(CES2AnimationSpeedEffect, 82, 1) \
    X(CES2AIResetEffect, 83, 0) \
    X(CES2PlatformCounterMotionEffect, 95, 1) \
    X(CES2SampleAnimationEffect, 100, 1) \
    X(CES2WindReactionEffect, 101, 1) \
    X(CES2AnimLayerWeightEffect, 105, 1) \
    X(CES2SelectCharacterEffect, 106, 0) \
    X(CES2MotionCurveEffect, 109, 1) \
    X(CES2TouchButton2FlagEffect, 128, 6) \
    X(CES2TouchButton3FlagEffect, 129, 6)

CES2_EFFECT_SHELLS(CES2_DECLARE_EFFECT_SHELL)

}  // namespace game
