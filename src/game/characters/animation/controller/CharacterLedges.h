#pragma once
// The controller's ledge hang and climb. The ledge volume reports itself every physics step
// while the character is inside (Report); the part decides whether the character grabs it,
// hangs, climbs, is sent up by its AI, or ignores it, and forgets it when the character leaves
// it (Exit). The hanging and climbing states then call the catch tests and the moves below
// through the controller's forwards.
//
// The controller's mode flags that the ledges read and the states set (isOnLedge, hangFlag,
// hangLock, ledgesEnabled, ...) stay on the controller, as do the overridable hooks
// (SetLedgeHang, CanGrabLedge, LeaveLedge, GetGrabPointPosition, ...): the part calls those
// through the controller.
#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class HeightTargetZoneTrigger;
using LedgeTrigger = HeightTargetZoneTrigger;

class CharacterLedges {
public:
    explicit CharacterLedges(CharacterAnimBase& owner) : c_(owner) {}
    CharacterLedges(const CharacterLedges&) = delete;
    CharacterLedges& operator=(const CharacterLedges&) = delete;

    // ---- what ledge volumes call ----
    // On enter and every stay, with the volume's filter answer.
    void Report(const Ref<LedgeTrigger>& ledge, bool accepted);
    // The character left the volume: it is no longer the current ledge.
    void Exit(const Ref<LedgeTrigger>& ledge);

    // ---- what the controller forwards ----
    void TryGrabLedge(const Ref<LedgeTrigger>& ledge);
    void HandleClimbLedge(const Ref<LedgeTrigger>& ledge);
    void StartLedgeClimb(const Ref<LedgeTrigger>& ledge);
    Vector3 GetGrabPointPosition() const;
    void SetLedgeHang(const Ref<LedgeTrigger>& ledge, bool hang, bool variant, bool takePoint);
    void ReleaseLedgeHang();
    void SetHangPoint(const Ref<Transform>& point);
    bool CanGrabLedge();
    bool CanCatchLedge();
    bool CanStepUpToLedge();
    bool CanClimbOverLedge();
    bool CanPullUpOnLedge();
    bool IsLedgeReachable(bool ignoreBelow);
    bool IsLedgeUnderWater();
    Vector3 GetGrabOffset();
    Vector3 OffsetToLedge(const Ref<LedgeTrigger>& ledge);
    void StartHangMove();
    void UpdateHangMove();
    Ref<Transform> ChooseHangPoint() const;
    void FollowHangPoint();
    void SlideHangToPoint();
    void MoveHandsToHangPoint(bool probe, float rate);
    void CheckReach();
    void LinkToLedgeBody();
    void FaceLedge();
    void StopWhenMovingAway();
    void LeaveLedge(const Ref<LedgeTrigger>& ledge);
    void EndHang();
    void ResetActions();
    void UpdateLedgeAhead();
    void StopAtEdge();
    void WindDropCheck();
    void WindPushBack();
    void SuppressOverlapRevert();
    void StartDropTimer() { dropTimer_.Start(); }
    bool IsHangMoveRunning() const { return hangMoveTimer_.IsRunning(); }

    // ---- fields ----
    Ref<LedgeTrigger> CurrentLedge;
    Ref<LedgeTrigger> LastDroppedLedge;
    Ref<Transform> HangPoint;
    Ref<Transform> lastHangPoint;
    // The character's hands.
    Ref<Transform> GrabPoint;
    bool ProbeBelowHang = false;
    bool ledgeClimbEnabled = false;
    bool usesReachAnimation = false;
    bool jumpGrabEnabled = false;
    bool measureFromMotor = true;
    bool grabNeedsFacing = false;
    bool alignOnHang = false;
    bool HangVariant = false;
    // Copies of the current ledge's AllowClimbUp and AllowDrop.
    bool climbUpAllowed = true;
    bool dropAllowed = true;
    float ledgeReachX = 0.0f;
    float ledgeReachY = 1.5f;
    float ledgeReachYScale = 1.5f;
    float catchBelowTolerance = 0.1f;
    float catchAboveTolerance = 0.0f;
    float catchVelocityTolerance = 1.0f;
    float stepUpMargin = 0.25f;
    float climbMoveThreshold = 0.5f;
    float climbMoveThresholdAi = 0.8f;
    float climbHoldTime = 0.25f;
    float reachDistance = 0.1f;
    float climbDriveSpeedMax = 1.5f;
    float reachTolerance = 0.05f;
    float hangMoveSpeed = 1.0f;
    float hangFollowRate = 15.0f;
    float hangFollowRateFast = 50.0f;
    float hangSlideRate = 8.0f;
    float ledgeAheadDistance = 4.0f;
    float ledgeAheadRate = 3.0f;
    float edgeProbeShift = 0.25f;
    float edgeProbeLength = 1.0f;
    float windDropHeight = 0.25f;
    float windPushSpeed = 1.0f;
    Vector3 HangMoveStart;
    float hangMoveDuration = 0.0f;
    Vector3 hangArrivalOffset;
    float ledgeAheadValue = 0.0f;

private:
    CharacterAnimBase& c_;
    GameTimer hangMoveTimer_;
    GameTimer dropTimer_;
};

}  // namespace game
