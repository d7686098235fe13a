#pragma once
// The controller's water and swimming. Water volumes hand the character over through Enter,
// which applies the entry rules (a busy, hanging or traversing character, or one parented by
// its motor, is not taken) and registers the volume in one of the two slots; the part then
// floats the character at the surface, dips it on a fall into the water, lets it dive and hold
// its breath (drowning once the breath runs out), and steers it under water in the side view's
// plane: the input becomes a target orientation, the body turns toward it around the motor's
// position, slides along walls and moves along its swim axis.
//
// The controller keeps the operations its states and subclasses call as forwards, and the
// overridable swim hooks (the swim axis, the speed, the steps): the part calls those through
// the controller.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class WaterEntryTrigger;
using SwimZoneTrigger = WaterEntryTrigger;

class CharacterWater {
public:
    explicit CharacterWater(CharacterAnimBase& owner) : c_(owner) {}
    CharacterWater(const CharacterWater&) = delete;
    CharacterWater& operator=(const CharacterWater&) = delete;

    // ---- what water volumes call ----
    // A volume takes the character (first: on entering it, which stops its fall).
    struct Entry {
        Ref<SwimZoneTrigger> volume;
        bool first = false;
    };
    void Enter(const Entry& entry);
    // The character left a volume: its swim blend float (when it has one) goes back to 0.
    void Exit();

    // ---- the frame: surfacing, and the end of the latched input ----
    void Update();

    // ---- what the controller forwards ----
    void SetInWater(bool entering, bool toggleRenderers, float surfaceHeight);
    void SetSurfaceHeight(float height) { waterSurfaceHeight = floatSurfaceHeight = height; }
    bool IsInWater() const { return waterEntered || IsSwimming; }
    // The primary volume, else the secondary.
    Ref<SwimZoneTrigger> ActiveVolume() const;
    Vector3 AngleToSwimEuler(float angle, float x, float y);
    void UpdateSwimMotion(float speed);
    void TryJumpFromWater();
    void FloatAtSurface(bool drift);
    float GetFloatPointOffset();
    void StartSurfaceDip();
    void UpdateSurfaceDip();
    void EndSurfaceDip();
    void Dive(float surfaceHeight);
    void UpdateBreath();
    void StopHoldBreath();
    bool IsHoldingBreath() const { return breathTimer_.IsRunning(); }
    void ToggleWetRenderers(bool force);
    void EnterSwimPose();
    void BeginSwimming();
    void LatchSwimInput();
    void SwimSteer(bool fast);
    float SwimTurnToward(float x, float y, float extra, float rate);
    float SwimTurnUpright(bool flag, float scale);
    float SwimRotate(bool flag, bool flag2, const Vector3& euler, const Vector3& direction, float rate);
    void SwimWallCheck(float& x, float& y);
    bool DeflectAlongWall(float& x, float& y, const Vector3& normal);
    Vector3 ClampToScreenEdges(Vector3 direction) const;
    void ResetSwimSpeed() { swimSpeed = 0.0f; }
    void UpdateSwimDirectionFloat();
    void UpdateSwimInputFloat();

    // ---- fields ----
    bool swimEnabled = false;
    Ref<SwimZoneTrigger> PrimaryWaterVolume;
    Ref<SwimZoneTrigger> SecondaryWaterVolume;
    float waterSurfaceHeight = 0.0f;
    float floatSurfaceHeight = 0.0f;
    // Surfacing: the swim pose ends once this point is at the surface.
    Ref<Transform> surfacingPoint;
    Ref<Transform> floatPoint;
    Ref<GameObject> dryOnlyObject;
    float surfaceFollowRate = 6.0f;
    float surfaceDriftScale = 1.0f;
    bool waterEntered = false;
    bool IsSwimming = false;
    bool lastSwimRight = false;
    float surfaceDipDurationMin = 0.5f;
    float surfaceDipDurationMax = 3.5f;
    float surfaceDipDepthMin = 0.5f;
    float surfaceDipDepthMax = 1.5f;
    float surfaceDipHeightRange = 7.25f;
    AnimationCurve surfaceDipCurve;
    float surfaceDipAmount = 0.0f;
    float breathTime = 1.0f;
    float swimTurnRate = 3.0f;
    float swimTurnRateFast = 6.0f;
    float swimTurnFloatRange = 3.0f;
    float swimTurnFloatRate = 2.0f;
    bool swimWallAvoidance = false;
    float swimWallProbeScale = 1.5f;
    float swimWallBlendRate = 6.0f;
    float swimWallMaxAngle = 135.0f;
    float swimWallPush = 0.5f;
    float swimBlockedPushBack = 3.25f;
    bool swimAnimatorDrive = false;
    float swimAnimatorSpeedScale = 8.0f;
    float swimAccelRate = 1.5f;
    float swimDecelRate = 1.5f;
    float swimBaseSpeed = 2.0f;
    float swimSpeed = 0.0f;
    Vector3 SwimDirection;
    float swimTurnValue = 0.0f;
    Vector3 wallSlideDirection;
    bool isWallSliding = false;
    bool isSwimTurning = false;
    // The input kept for the first moments of a dive.
    float latchedInputX = 0.0f;
    float latchedInputY = 0.0f;
    float swimLatchDuration = 1.0f;
    // The controller's under-water answer while no subclass overrides it.
    bool swimModeOn = false;

private:
    CharacterAnimBase& c_;
    GameTimer swimLatchTimer_;
    GameTimer dipTimer_;
    GameTimer breathTimer_;
};

}  // namespace game
