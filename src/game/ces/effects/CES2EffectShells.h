#pragma once
// The effect node components not written out yet, one class per type id, each filed under its
// menu category. They answer their type id, display name and menu path and leave the work to
// the family base for now, so that every stored graph finds its component class; a class grows
// by leaving this list for its family's file (CES2LogicEffects.h, CES2StoryEffects.h, CES2AudioEffects.h, CES2AIEffects.h).
#include "game/ces/CES2NodeShell.h"

namespace game {

// (class, type id, menu category)
#define CES2_EFFECT_SHELLS(X) \
    X(CES2AnimatorParameterEffect, 2, 1) \
    X(CES2SetActiveEffect, 3, 9) \
    X(CES2CharacterAnimBoolEffect, 4, 1) \
    X(CES2InteractInputEffect, 5, 6) \
    X(CES2MoveObjectEffect, 7, 9) \
    X(CES2InventoryItemEffect, 9, 6) \
    X(CES2CameraHookEffect, 10, 11) \
    X(CES2PlayAnimationEffect, 11, 1) \
    X(CES2ChildSwitchEffect, 12, 6) \
    X(CES2RigidbodyStopEffect, 14, 10) \
    X(CES2GirlAnimParameterEffect, 15, 1) \
    X(CES2PlaceCharacterEffect, 16, 9) \
    X(CES2LookAtEffect, 17, 9) \
    X(CES2SetFacingEffect, 23, 1) \
    X(CES2AddForceEffect, 27, 10) \
    X(CES2EmitParticlesEffect, 28, 5) \
    X(CES2CurveProgressEffect, 29, 5) \
    X(CES2HumanoidLookAtEffect, 31, 1) \
    X(CES2SetParentEffect, 32, 9) \
    X(CES2AttachObjectEffect, 33, 9) \
    X(CES2SetTimeOfDayEffect, 35, 5) \
    X(CES2TargetPassThroughEffect, 36, 6) \
    X(CES2LightTransitionEffect, 37, 5) \
    X(CES2TimeOfDayReactionsEffect, 38, 5) \
    X(CES2LookAtControllerEffect, 41, 9) \
    X(CES2WindEffect, 43, 5) \
    X(CES2ScreenOverlayEffect, 49, 3) \
    X(CES2CameraShakeEffect, 52, 3) \
    X(CES2ApplyDamageEffect, 53, 6) \
    X(CES2CameraValueCurveEffect, 54, 3) \
    X(CES2PlayCharacterAnimationEffect, 55, 1) \
    X(CES2RotateEffect, 56, 9) \
    X(CES2DestroyObjectEffect, 57, 9) \
    X(CES2AttentionHoldEffect, 58, 1) \
    X(CES2CharacterActionAnimationEffect, 59, 1) \
    X(CES2ScaleToBoundsEffect, 60, 9) \
    X(CES2AddTorqueEffect, 61, 10) \
    X(CES2TargetFloatCurveEffect, 62, 6) \
    X(CES2TimelineSeekEffect, 63, 11) \
    X(CES2HumanoidEventEffect, 64, 6) \
    X(CES2FoxControllerEffect, 65, 6) \
    X(CES2MotorSettingEffect, 66, 6) \
    X(CES2FullScreenOverlayEffect, 68, 3) \
    X(CES2PlayCameraShotEffect, 69, 3) \
    X(CES2FollowCameraShotEffect, 70, 3) \
    X(CES2ReturnCameraShotEffect, 71, 3) \
    X(CES2FrameObjectEffect, 72, 3) \
    X(CES2PlayTimelineEffect, 74, 11) \
    X(CES2WindPushEffect, 76, 1) \
    X(CES2RotateToEffect, 78, 1) \
    X(CES2SpiritObjectEffect, 80, 6) \
    X(CES2AnimationSpeedEffect, 82, 1) \
    X(CES2TimeScaleEffect, 84, 5) \
    X(CES2HoldCharactersAtAnchorEffect, 85, 11) \
    X(CES2BoxColliderResizeEffect, 86, 10) \
    X(CES2DamageEnabledEffect, 87, 6) \
    X(CES2FrameCharacterEffect, 88, 3) \
    X(CES2MotorPhysicsEffect, 90, 10) \
    X(CES2ImmediateFireEffect, 93, 11) \
    X(CES2SetLayerEffect, 94, 10) \
    X(CES2PlatformCounterMotionEffect, 95, 1) \
    X(CES2MotorModeEffect, 98, 10) \
    X(CES2SampleAnimationEffect, 100, 1) \
    X(CES2WindReactionEffect, 101, 1) \
    X(CES2ResetCharactersEffect, 102, 11) \
    X(CES2StopTimelineEffect, 103, 11) \
    X(CES2ShowControlPromptEffect, 104, 6) \
    X(CES2AnimLayerWeightEffect, 105, 1) \
    X(CES2ScreenEdgeLockEffect, 107, 3) \
    X(CES2MaterialPropertyEffect, 108, 5) \
    X(CES2MotionCurveEffect, 109, 1) \
    X(CES2PassThroughEffect, 110, 3) \
    X(CES2DualCurveEffect, 114, 5) \
    X(CES2ZoneColorEffect, 115, 5) \
    X(CES2GirlProbeEffect, 116, 6) \
    X(CES2ShowSwitchPromptEffect, 118, 6) \
    X(CES2TriggerVolumeGizmoEffect, 120, 6) \
    X(CES2PushVolumeEffect, 121, 6) \
    X(CES2TargetBoolSettingEffect, 122, 6) \
    X(CES2ProgressCounterEffect, 123, 6) \
    X(CES2ShowTrackedWidgetEffect, 125, 6) \
    X(CES2FlagZoneResponseEffect, 126, 6) \
    X(CES2TargetFloatSettingEffect, 127, 6) \
    X(CES2TouchButton2FlagEffect, 128, 6) \
    X(CES2TouchButton3FlagEffect, 129, 6)

CES2_EFFECT_SHELLS(CES2_DECLARE_EFFECT_SHELL)

}  // namespace game
