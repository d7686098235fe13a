// CharacterAnimBase: ledge hang and climb. The ledge volume reports itself every physics step
// while the character is inside; the controller decides whether the character grabs it, hangs,
// climbs, is sent up by its AI, or ignores it. The hanging and climbing states then call the
// catch tests and the moves below.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/IPlayableCharacter.h"

namespace game {

namespace {
// Lerps only x and y, keeping z.
Vector3 LerpXY(const Vector3& from, const Vector3& to, float t) {
    return Vector3(Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t), from.z);
}

// With no input provider the character counts as not AI-driven, so HandleClimbLedge takes the
// player's path for it.
bool IsAI(CharacterAnimBase& c) {
    IPlayableCharacter* source = c.get_InputProvider();
    return source != nullptr && source->IsAIControlled();
}
}  // namespace

// Each string is the name the reflector receives for the field beside it. It is independent of the
// C++ member name, so renaming a member does not rename the field, and changing a string does.
void CharacterAnimBase::ReflectLedgeAndSwimFields(Reflector& r) {
    r.Field("GrabPoint", GrabPoint);
    r.Field("usesReachAnimation", usesReachAnimation);
    r.Field("jumpGrabEnabled", jumpGrabEnabled);
    r.Field("measureFromMotor", measureFromMotor);
    r.Field("grabNeedsFacing", grabNeedsFacing);
    r.Field("alignOnHang", alignOnHang);
    r.Field("ledgeReachX", ledgeReachX);
    r.Field("ledgeReachYScale", ledgeReachYScale);
    r.Field("catchBelowTolerance", catchBelowTolerance);
    r.Field("catchAboveTolerance", catchAboveTolerance);
    r.Field("catchVelocityTolerance", catchVelocityTolerance);
    r.Field("stepUpMargin", stepUpMargin);
    r.Field("climbMoveThreshold", climbMoveThreshold);
    r.Field("climbMoveThresholdAi", climbMoveThresholdAi);
    r.Field("climbHoldTime", climbHoldTime);
    r.Field("reachDistance", reachDistance);
    r.Field("climbDriveSpeedMax", climbDriveSpeedMax);
    r.Field("reachTolerance", reachTolerance);
    r.Field("hangMoveSpeed", hangMoveSpeed);
    r.Field("hangFollowRate", hangFollowRate);
    r.Field("hangFollowRateFast", hangFollowRateFast);
    r.Field("hangSlideRate", hangSlideRate);
    r.Field("ledgeAheadDistance", ledgeAheadDistance);
    r.Field("ledgeAheadRate", ledgeAheadRate);
    r.Field("edgeProbeShift", edgeProbeShift);
    r.Field("edgeProbeLength", edgeProbeLength);
    r.Field("windDropHeight", windDropHeight);
    r.Field("windPushSpeed", windPushSpeed);
    r.Field("hangVariantMoveScale", hangVariantMoveScale);
    r.Field("climbUpDelay", climbUpDelay);
    r.Field("dropSpeedScale", dropSpeedScale);
    r.Field("hangTurnFraction", hangTurnFraction);
    r.Field("hangStopsSlide", hangStopsSlide);
    r.Field("surfaceUprightScale", surfaceUprightScale);
    r.Field("surfaceExitUprightScale", surfaceExitUprightScale);
    r.Field("jumpOutUprightScale", jumpOutUprightScale);
    r.Field("climbOutInputMin", climbOutInputMin);
    r.Field("climbOutMaxAngle", climbOutMaxAngle);
    r.Field("floatPoint", floatPoint);
    r.Field("dryOnlyObject", dryOnlyObject);
    r.Field("surfaceFollowRate", surfaceFollowRate);
    r.Field("surfaceDriftScale", surfaceDriftScale);
    r.Field("surfaceDipDurationMin", surfaceDipDurationMin);
    r.Field("surfaceDipDurationMax", surfaceDipDurationMax);
    r.Field("surfaceDipDepthMin", surfaceDipDepthMin);
    r.Field("surfaceDipDepthMax", surfaceDipDepthMax);
    r.Field("surfaceDipHeightRange", surfaceDipHeightRange);
    r.Field("surfaceDipCurve", surfaceDipCurve);
    r.Field("breathTime", breathTime);
    r.Field("swimTurnRate", swimTurnRate);
    r.Field("swimTurnRateFast", swimTurnRateFast);
    r.Field("swimTurnFloatRange", swimTurnFloatRange);
    r.Field("swimTurnFloatRate", swimTurnFloatRate);
    r.Field("swimWallAvoidance", swimWallAvoidance);
    r.Field("swimWallProbeScale", swimWallProbeScale);
    r.Field("swimWallBlendRate", swimWallBlendRate);
    r.Field("swimWallMaxAngle", swimWallMaxAngle);
    r.Field("swimWallPush", swimWallPush);
    r.Field("swimBlockedPushBack", swimBlockedPushBack);
    r.Field("swimAnimatorSpeedScale", swimAnimatorSpeedScale);
    r.Field("swimAccelRate", swimAccelRate);
    r.Field("swimDecelRate", swimDecelRate);
    r.Field("swimBaseSpeed", swimBaseSpeed);
}

// ---- the ledge volume's report -----------------------------------------------------------

void CharacterAnimBase::OnLedgeTrigger(const Ref<LedgeTrigger>& ledge, bool accepted) {
    // While an action or an alignment runs, the report is dropped before CurrentLedge or an
    // animator bool is touched, so that movement keeps the ledge it began with.
    if (!ledge || IsActionActive() || IsAlignActive() || !ledgesEnabled) return;
    if (accepted || IsMotorOverridden)
        TryGrabLedge(ledge);
    else
        HandleClimbLedge(ledge);
}

void CharacterAnimBase::TryGrabLedge(const Ref<LedgeTrigger>& ledge) {
    // 1. One ledge at a time.
    if (CurrentLedge && !CurrentLedge.SameHandle(ledge)) return;
    // Stored before the refusals below, so a ledge that cannot be grabbed now is still remembered.
    // The catch tests further down read CurrentLedge on their own.
    CurrentLedge = ledge;
    // The common refusal: it clears the hanging bool, but because takePoint is false it leaves
    // HangPoint and the climb and drop permissions as they are.
    auto fallBack = [&] { SetLedgeHang(ledge, false, true, false); };
    // 2.
    if (ledge->SlideGrabOnly && !isSliding) return fallBack();
    // 3.
    bool permission = true;
    // With an overridden motor the grab has to be asked for by pushing up past 0.1, out of the
    // water. Otherwise permission stays true and the checks below decide.
    if (IsMotorOverridden) permission = !IsUnderwater() && InputY > 0.1f;
    // This must come before step 4, because isOnLedge makes that step leave the method, and a
    // hanging character would then never get the ledge's current climb permission.
    if (isOnLedge) climbUpAllowed = ledge->AllowClimbUp;
    // 4.
    if (!permission || IsBusy || hangLock || isOnLedge || hangBlocked || FastHangFollow || climbBlocked ||
        IsInStateH22() || IsLedgeUnderWater())
        return fallBack();
    // 5.
    if (usesReachAnimation) SetBool(kReachParameter, false);
    const Ref<Transform> grab = ledge->GrabPoint;
    if (!grab) return fallBack();
    // 6.
    const float reachY = GetGrabPointPosition().y;
    // The variant is true until the apex. After it, the hands must be more than HeightMargin below
    // the point: with the point at 5 and a margin of 0.5, hands at 4.2 give true and hands at 4.7
    // give false.
    const Vector3 grabPosition = grab->position();
    bool variant = true;
    if (pastApex) variant = reachY < grabPosition.y - ledge->HeightMargin;
    // 7.
    Vector3 direction = OffsetToLedge(ledge);
    direction.z = 0.0f;
    direction = direction.normalized();
    const bool facing = Vector3::Dot(direction, transform()->forward()) > 0.0f || IsMotorOverridden;
    // 8.
    if (ledge->GrabBelowOnly && hangFlag && !LastDroppedLedge.SameHandle(ledge)) {
        // For this kind of ledge each outcome returns here, so neither the ledge action nor the
        // distance test of step 10 is reached. Only a character more than HeightMargin below the
        // grab point gets to hang.
        if (ledge->NoDirectGrab) return fallBack();
        if (transform()->position().y < grabPosition.y - ledge->HeightMargin) return SetLedgeHang(ledge, true, variant, true);
        return fallBack();
    }
    // 9.
    if (jumpFlag && wind_.motionVariant) return;
    if (facing && CanBeginLedgeAction(false)) {
        SetHangPoint(grab);
        groundBelowFlag = false;
        BeginLedgeAction(ledge);
        return;
    }
    // 10.
    if (!ledge->NoDirectGrab) {
        // An overridden motor grabs at any distance. Otherwise the hands must be within the
        // vertical reach, which is scaled during a jump: a reach of 0.5 with a scale of 2 lets a
        // gap of 0.8 pass in a jump but not outside one. A character facing away also needs the
        // point above its hands and closer than ledgeReachX.
        bool grabs = IsMotorOverridden;
        if (!grabs) {
            const float dy = grabPosition.y - reachY;
            const float dx = std::fabs(grabPosition.x - transform()->position().x);
            const float reach = ledgeReachY * (jumpFlag ? ledgeReachYScale : 1.0f);
            grabs = (facing || (dx < ledgeReachX && dy > 0.0f)) && std::fabs(dy) < reach;
        }
        if (grabs) return SetLedgeHang(ledge, true, variant, true);
        // Returning here skips fallBack, so the hanging bool keeps its value while the flag bool
        // is raised.
        if (!facing && usesReachAnimation) {
            SetFlagBool(true);
            return;
        }
    }
    fallBack();
}

void CharacterAnimBase::HandleClimbLedge(const Ref<LedgeTrigger>& ledge) {
    // SetLedgeHang may end this object's life through what it sets off. The handle is tested after
    // that call and before members are used again.
    const Ref<CharacterAnimBase> alive(this);
    // 1.
    SetLedgeHang(ledge, false, true, false);
    const Ref<Transform> grab = ledge->GrabPoint;
    if (!alive || !grab) return;
    // 2.
    const bool facing = Vector3::Dot(transform()->forward(), OffsetToLedge(ledge).normalized()) > 0.0f && !IsBusy;
    // The height the character has to be above to climb or to grab from a jump: a grab point at 3
    // with a margin of 0.5 gives 2.5.
    const float edge = grab->position().y - ledge->HeightMargin;
    const float y = transform()->position().y;
    CharacterMotor& m = Motor();
    // 3. The AI's path.
    if (IsAI(*this)) {
        // The AI path starts without a current ledge, and only the jump grab just below sets it
        // again. StartLedgeClimb works from the ledge passed to it, so it does not need this
        // field.
        CurrentLedge = nullptr;
        const Ref<BaseAI> ai = GetComponent<BaseAI>();
        const Ref<Transform> frame = ledge->transform();
        // Both heights are taken in the ledge's own frame, so the comparison with HeightMargin
        // also holds for a ledge that is turned or moved.
        const float localY = frame->InverseTransformPoint(transform()->position()).y;
        const float grabLocalY = frame->InverseTransformPoint(grab->position()).y;
        if (jumpGrabEnabled && jumpGrabOption && facing && jumpFlag) {
            CurrentLedge = ledge;
            SetLedgeHang(ledge, true, false, true);
            return;
        }
        if (ledge->AiClimbable && ai && !airborneFlag && !GetBool(kClimbParameter) && m.IsGroundedFree() &&
            localY > grabLocalY - ledge->HeightMargin) {
            bool follows = true;
            if (const Ref<CompanionAI> companion = GetComponent<CompanionAI>()) {
                // The force is raised only around the ShouldFollow question and is then set to
                // false, so it does not outlast this report.
                companion->SetForceFollow(ledge->AiAlwaysFollows || companion->WouldClimb(grabLocalY - localY));
                follows = companion->ShouldFollow();
                companion->SetForceFollow(false);
            }
            if (follows) {
                // speedOverride replaces the stick in UpdateInputDirection and walks the AI the
                // way it faces. The secondary override raises the launch in LaunchJump when it is
                // above 1.
                speedOverride = ledge->AiClimbSpeed;
                secondarySpeedOverride = ledge->HangSecondarySpeed;
                // The jump press that sends it up, and the AI's delay before it responds.
                queuedJump = true;
                ai->StartResponseDelay();
                return;
            }
        }
        if (y > edge) StartLedgeClimb(ledge);
        return;
    }
    // 4. The player's path.
    if (IsInStateH8()) {
        SetFlagBool(true);
        SetLedgeHang(ledge, true, false, true);
        // Set once more because SetLedgeHang returns without touching it during the regrab
        // cooldown, and sets it to true when it refuses the hang for another reason.
        dropAllowed = ledge->AllowDrop;
        return;
    }
    // 5.
    if (jumpGrabEnabled && jumpGrabOption && facing && jumpFlag && y > edge) {
        // Unlike the AI's jump grab, the player's also requires the character to be above the edge
        // height.
        CurrentLedge = ledge;
        SetLedgeHang(ledge, true, false, true);
        return;
    }
    // 6.
    const bool reaches = usesReachAnimation && ledge->AllowDrop && !ledge->NoReachAnimation;
    if (!reaches && !ledgeClimbEnabled) return;
    // The ledge is kept only if the character stands free on the ground above the edge height and
    // no wind drop is under way. In the other cases the else branch lets it go again.
    CurrentLedge = ledge;
    if (!WindDropFlag && y > edge && m.IsGroundedFree()) {
        if (usesReachAnimation && !ledge->NoReachAnimation) SetBool(kReachParameter, true);
        StartLedgeClimb(ledge);
        // StartLedgeClimb can return before it stores anything, so the point and the permissions
        // are written here as well. The reach animation therefore has its target even when the
        // climb does not start.
        SetHangPoint(grab);
        climbUpAllowed = ledge->AllowClimbUp;
        dropAllowed = ledge->AllowDrop;
    } else {
        CurrentLedge = nullptr;
    }
}

void CharacterAnimBase::StartLedgeClimb(const Ref<LedgeTrigger>& ledge) {
    // 1.
    if (!ledgeClimbEnabled || !IsInLedgeState() || IsBusy || !ledge || !ledge->GrabPoint) return;
    // The AI flag picks both the threshold and the input that is measured: the whole move
    // magnitude for an AI, the horizontal input alone for a player.
    const bool ai = IsAI(*this);
    // 2.
    const bool standing = IsInBaseLocomotionState() && std::fabs(InputX) < 0.1f && SlideDrive().forwardSpeed > 0.01f &&
                          SlideDrive().forwardSpeed < climbDriveSpeedMax;
    // 3.
    const float threshold = ledgeReadyFlag ? 1.0f : ai ? climbMoveThresholdAi : climbMoveThreshold;
    const bool moving = MoveMagnitude > 0.1f && (!ai || std::fabs(InputX) < 1.0f);
    // A slow, steady push starts the climb. With a threshold of 0.5, a player holding 0.4 for
    // longer than climbHoldTime passes and one holding 0.8 does not. ledgeReadyFlag raises the
    // threshold to 1. approachTime is counted by UpdateInputDirection while the input is past the
    // dead zone.
    const bool slow = moving && (ai ? MoveMagnitude : std::fabs(InputX)) <= threshold && approachTime > climbHoldTime;
    // 4.
    if (!standing && !slow && !IsInClimbReadyState()) return;
    // 5.
    const Vector3 front = ledge->GrabPoint->position() - transform()->forward() * reachDistance;
    // Only x counts, and squaring avoids the sign. Facing +x with the grab point at 10 and a
    // reachDistance of 1, front lies at 9 and the reach point must be between 8 and 10.
    const float dx = (GetReachPoint() - front).x;
    if (dx * dx >= reachDistance * reachDistance && !IsInClimbReadyState()) return;
    // 6.
    CharacterMotor& m = Motor();
    // Vertical speed and the motor's ground probe are switched off before the climb bool is set,
    // so the climb does not start with leftover fall speed.
    m.set_VerticalSpeed(0.0f);
    m.set_GroundProbeEnabled(false);
    groundBelowFlag = false;
    SetBool(kClimbParameter, true);
    SetHangPoint(ledge->GrabPoint);
    climbUpAllowed = ledge->AllowClimbUp;
    dropAllowed = ledge->AllowDrop;
}

// Refuses in every case. With this version TryGrabLedge goes on to its distance test.
bool CharacterAnimBase::CanBeginLedgeAction(bool /*ignoreBelow*/) { return false; }

// Does nothing here. TryGrabLedge calls it last, after the hang point is set and groundBelowFlag
// is cleared, so a version with content can rely on both.
void CharacterAnimBase::BeginLedgeAction(const Ref<LedgeTrigger>& /*ledge*/) {}

// Without a GrabPoint the answer is the world origin, not the character's position.
Vector3 CharacterAnimBase::GetGrabPointPosition() { return GrabPoint ? GrabPoint->position() : Vector3::zero; }

// The single place where a hang starts or ends. hang asks for one, variant picks the animation,
// and takePoint says whether HangPoint and the two permissions change along with the bools.
void CharacterAnimBase::SetLedgeHang(const Ref<LedgeTrigger>& ledge, bool hang, bool variant, bool takePoint) {
    // 1. The regrab cooldown refuses new hangs only: a release while it runs must still let go,
    // or the character would stay hanging from a ledge it has left.
    const bool cooling = motorFlagTimer_.IsRunning() && !motorFlagTimer_.HasElapsed(motorFlagResetDelay);
    // 2.
    if (!ledge) {
        // A null ledge means letting go completely: it ignores the cooldown and takePoint, and
        // puts both permissions back to true.
        HangPoint = nullptr;
        SetBool(kHangingParameter, false);
        climbUpAllowed = dropAllowed = true;
        return;
    }
    // 3.
    if (hang && cooling) return;
    // For half a second after a drop a new hang is refused, so 0.3 s is too early and 0.5 s is
    // enough. This refusal runs on into step 4 and clears the hanging bool, while the cooldown
    // above returns and leaves everything alone.
    const bool dropSettled = !dropTimer_.IsRunning() || dropTimer_.HasElapsed(0.5f);
    if (hang && !hangLock && !FastHangFollow && dropSettled) {
        SetBool(kHangingParameter, true);
        SetBool(kHangVariantParameter, variant);
        secondarySpeedOverride = ledge->HangSecondarySpeed;
        HangVariant = variant;
        if (takePoint) {
            SetHangPoint(ledge->GrabPoint);
            climbUpAllowed = ledge->AllowClimbUp;
            dropAllowed = ledge->AllowDrop;
            // Only downward speed is removed, so a character still rising keeps its rise.
            if (hangFlag && Motor().get_VerticalSpeed() < 0.0f) SetVerticalSpeed(0.0f);
        }
        return;
    }
    // 4.
    SetBool(kHangingParameter, false);
    if (usesReachAnimation) SetBool(kReachParameter, false);
    // A release with takePoint false, as fallBack uses, keeps the point for a move that is still
    // heading there.
    if (takePoint) {
        HangPoint = nullptr;
        climbUpAllowed = dropAllowed = true;
    }
}

// The null ledge selects the full release in SetLedgeHang. CurrentLedge and lastHangPoint survive
// it, so ChooseHangPoint can still find a point afterwards.
void CharacterAnimBase::ReleaseLedgeHang() {
    SetLedgeHang(Ref<LedgeTrigger>(), false, false, true);
    ProbeBelowHang = false;
}

void CharacterAnimBase::SetHangPoint(const Ref<Transform>& point) {
    HangPoint = point;
    // Only a real point replaces the last one, so clearing HangPoint leaves ChooseHangPoint its
    // final fallback.
    if (point) lastHangPoint = point;
}

// ---- the catch tests -----------------------------------------------------------------------

namespace {
// The tracked velocity does not carry the character away from its facing faster than the
// tolerance.
bool VelocityAllowsCatch(CharacterAnimBase& c) {
    // With a tolerance of 0.5 and facing right, a vx of -0.3 still allows the catch and -0.8 does
    // not. Facing left mirrors this.
    const float vx = c.GetTrackedVelocity().x;
    return c.IsFacingRight() ? vx > -c.catchVelocityTolerance : vx < c.catchVelocityTolerance;
}
}  // namespace

bool CharacterAnimBase::CanGrabLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->Accepts(Ref<CharacterAnimBase>(this)) || ledgeCatchBlocked) return false;
    // Success has a side effect: the hang point is stored together with the answer. This holds for
    // the other catch tests too, except CanPullUpOnLedge.
    auto take = [&] {
        SetHangPoint(ledge->GrabPoint);
        return true;
    };
    if (ledge->AnySideGrab) {
        // Being behind matters only when grabNeedsFacing is set. A refusal here is not final, as
        // the edge-slide test below may still accept.
        const bool behind = Vector3::Dot(OffsetToLedge(ledge).normalized(), transform()->forward()) <= 0.0f;
        if (!grabNeedsFacing || !behind) return take();
    }
    const CharacterMotor& m = Motor();
    if (pastApex && m.get_IsAirborne() && m.get_IsEdgeSliding() && !m.get_EdgeSlideForward() && !ledge->NoCatch &&
        VelocityAllowsCatch(*this))
        return take();
    return false;
}

// Asks neither for facing nor for speed. What counts is being airborne with no ground under the
// rear outer probe, on a ledge that accepts the character.
bool CharacterAnimBase::CanCatchLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge) return false;
    const CharacterMotor& m = Motor();
    if (!m.get_IsAirborne() || !m.get_NoGroundRearOuter() || ledge->NoCatch || !ledge->Accepts(Ref<CharacterAnimBase>(this)))
        return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

// Here the ledge must not accept the character, the reverse of CanGrabLedge and CanCatchLedge, so
// one ledge cannot pass both kinds of test at the same moment.
bool CharacterAnimBase::CanStepUpToLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledgeClimbEnabled || !pastApex) return false;
    const CharacterMotor& m = Motor();
    if (!m.get_IsEdgeSliding() || !m.get_EdgeSlideForward() || ledge->Accepts(Ref<CharacterAnimBase>(this))) return false;
    // The character must have sunk more than stepUpMargin below its highest point: from a top of 3
    // with a margin of 0.5, a height of 2.4 passes and 2.5 does not.
    if (topHeight <= transform()->position().y + stepUpMargin) return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

bool CharacterAnimBase::CanClimbOverLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->GrabPoint || !Motor().get_NoGroundFrontOuter()) return false;
    if (transform()->position().y < ledge->GrabPoint->position().y || ledge->Accepts(Ref<CharacterAnimBase>(this))) return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

// Answers without storing a hang point, unlike its neighbours. The stick must be nearly at rest,
// under 0.1.
bool CharacterAnimBase::CanPullUpOnLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledgeClimbEnabled || std::fabs(InputX) >= 0.1f) return false;
    const CharacterMotor& m = Motor();
    return m.get_IsEdgeSliding() && m.get_EdgeSlideForward() && !ledge->Accepts(Ref<CharacterAnimBase>(this));
}

// The character's height must lie in a window around the grab point. With the point at 5,
// catchBelowTolerance 0.3 and catchAboveTolerance 1, heights between 4 and 5.3 pass, both ends
// excluded. ignoreBelow lifts the upper limit only.
bool CharacterAnimBase::IsLedgeReachable(bool ignoreBelow) {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->GrabPoint || ledge->NoCatch || IsInStateH7OrH8() || ledgeCatchBlocked) return false;
    const float y = transform()->position().y;
    const float grabY = ledge->GrabPoint->position().y;
    if (!ignoreBelow && y >= grabY + catchBelowTolerance) return false;
    if (y <= grabY - catchAboveTolerance || !VelocityAllowsCatch(*this)) return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

// Reads CurrentLedge, so callers have to ask before they clear it, as LeaveLedge does.
bool CharacterAnimBase::IsLedgeUnderWater() {
    if (!swimEnabled || !GetActiveWaterVolume() || !CurrentLedge || !CurrentLedge->GrabPoint) return false;
    return CurrentLedge->GrabPoint->position().y < waterSurfaceHeight;
}

// ---- hang movement -------------------------------------------------------------------------

Vector3 CharacterAnimBase::GetGrabOffset() {
    const Vector3 here = transform()->position();
    const Vector3 grab = GetGrabPointPosition();
    // Only x and y are an offset. z carries the character's own z, and the movers below keep the
    // depth themselves.
    return Vector3(grab.x - here.x, grab.y - here.y, here.z);
}

Vector3 CharacterAnimBase::OffsetToLedge(const Ref<LedgeTrigger>& ledge) {
    // A zero offset gives a dot product of zero, which the facing tests read as not facing.
    if (!ledge || !ledge->GrabPoint) return Vector3::zero;
    const Vector3 from = measureFromMotor && motor ? GetMotorPosition() : transform()->position();
    return ledge->GrabPoint->position() - from;
}

void CharacterAnimBase::StartHangMove() {
    HangMoveStart = transform()->position();
    hangMoveTimer_.Start();
    // Distance over speed: hands 1.5 away at a speed of 3 take 0.5 s. Without a hang point the
    // duration is 0, which UpdateHangMove treats as arriving at once.
    hangMoveDuration = HangPoint ? Vector3::Distance(HangPoint->position(), GetGrabPointPosition()) / GetHangMoveSpeed() : 0.0f;
}

void CharacterAnimBase::UpdateHangMove() {
    if (!hangFlag) return;
    Ref<Transform> point = ChooseHangPoint();
    if (!point) return;
    if (!HangPoint && !(CurrentLedge && CurrentLedge->GrabPoint)) HangPoint = point;
    LinkToLedgeBody();
    // Worked out anew on each call, so a moving point or moving hands stay matched. A point at
    // height 5 with the hands 1.8 above the character's position puts the target height at 3.2.
    const Vector3 target = point->position() - GetGrabOffset();
    const Vector3 here = transform()->position();
    // A start at the origin was never set.
    if (std::fabs(HangMoveStart.x) < 0.00001f && std::fabs(HangMoveStart.y) < 0.00001f) HangMoveStart = here;
    float progress = 1.0f;
    if (hangMoveDuration > 0.0f) progress = Mathf::Clamp01(hangMoveTimer_.get_Elapsed() / hangMoveDuration);
    const Vector3 p = LerpXY(HangMoveStart, target, progress);
    transform()->set_position(Vector3(p.x, p.y, here.z));
    if (progress >= 1.0f) {
        // Measured after the position was written, so it reflects the pose on arrival.
        hangArrivalOffset = point->position() - GetGrabOffset();
        hangMoveTimer_.Stop();
        SetBool(kArrivedParameter, true);
    }
}

// The order matters: a chosen point wins over the current ledge, and the last known point is used
// only when both are gone.
Ref<Transform> CharacterAnimBase::ChooseHangPoint() const {
    if (HangPoint) return HangPoint;
    if (CurrentLedge && CurrentLedge->GrabPoint) return CurrentLedge->GrabPoint;
    return lastHangPoint;
}

void CharacterAnimBase::FollowHangPoint() { MoveHandsToHangPoint(ProbeBelowHang, FastHangFollow ? hangFollowRateFast : hangFollowRate); }

void CharacterAnimBase::SlideHangToPoint() { MoveHandsToHangPoint(false, hangSlideRate); }

void CharacterAnimBase::MoveHandsToHangPoint(bool probe, float rate) {
    const Ref<Transform> point = ChooseHangPoint();
    if (!point) return;
    LinkToLedgeBody();
    float lift = 0.0f;
    if (probe) {
        const Ray front = Motor().GetFrontRay();
        RaycastHit hit;
        // The ray starts one unit above the front ray and is as long as the whole capsule is high.
        if (Physics::Raycast(front.origin() + Vector3::up, front.direction(), hit, 2.0f * Motor().GetCapsuleHalfHeight(),
                             PhysicsLayerMasks::get_DefaultCollisionMask())) {
            // The wall either turns the character or lifts it, not both. A hit at 5.3 over a point
            // at 5 raises the target by 0.3.
            if (alignOnHang)
                AlignToSurface(hit.normal);
            else if (hit.point.y > point->position().y)
                lift = hit.point.y - point->position().y;
        }
    }
    const Vector3 here = transform()->position();
    Vector3 target = point->position() + Vector3::up * lift - GetGrabOffset();
    target.z = here.z;
    // Covers a share of the remaining way each frame, a fifth at a rate of 10 and a step of 0.02
    // s. The hands approach without a fixed end, which is why CheckReach works with a tolerance.
    transform()->set_position(Vector3::Lerp(here, target, Time::deltaTime() * rate));
}

void CharacterAnimBase::CheckReach() {
    if (GetBool(kReachedParameter) || !HangPoint) return;
    if (std::fabs(HangPoint->position().y - GetGrabPointPosition().y) <= reachTolerance) SetBool(kReachedParameter, true);
}

void CharacterAnimBase::LinkToLedgeBody() {
    if (!CurrentLedge || !CurrentLedge->ParentTarget) return;
    // Skipping an existing link keeps the repeated calls from the hang movers from attaching again
    // each time. LeaveLedge undoes the link with RestoreParent.
    if (transform()->parent().SameHandle(CurrentLedge->ParentTarget)) return;
    Motor().AttachToParent(CurrentLedge->ParentTarget);
}

void CharacterAnimBase::FaceLedge() {
    if (!(isOnLedge || IsInStateH7OrH8()) || !CurrentLedge) return;
    const float fx = transform()->forward().x;
    const int side = CurrentLedge->Side;
    // Side 0 belongs to facing +x and side 1 to facing -x, the same coding as FacingLeft. Only a
    // character facing the wrong way is turned.
    if ((side == 0 && fx < 0.0f) || (side == 1 && fx > 0.0f)) {
        Turn180();
        SetFacing(side);
    }
}

void CharacterAnimBase::StopWhenMovingAway() {
    if (!CurrentLedge || !GetBool(kHangingParameter)) return;
    ClearSlideDrive();
    Vector3 v = GetTrackedVelocity();
    // Height is left out so that falling does not count as moving toward the ledge. Standing still
    // gives zero and is stopped as well.
    v.y = 0.0f;
    if (Vector3::Dot(OffsetToLedge(CurrentLedge), v) <= 0.0f) SetHorizontalSpeed(0.0f);
}

// A report from a ledge other than the current one is ignored, so leaving an old volume cannot
// undo a new grab.
void CharacterAnimBase::LeaveLedge(const Ref<LedgeTrigger>& ledge) {
    if (!ledge || !CurrentLedge.SameHandle(ledge)) return;
    SetBool(IsLedgeUnderWater() ? kUnderWaterReleaseParameter : kReleaseParameter, true);
    Motor().RestoreParent();
    CurrentLedge = nullptr;
    HangPoint = nullptr;
}

// ---- ending a ledge action -----------------------------------------------------------------

void CharacterAnimBase::EndHang() {
    SetBool(kArrivedParameter, false);
    hangLock = hangBlocked = isOnLedge = ClimbFinished = false;
    SetLookActive(true);
    ResetFallHeight();
}

void CharacterAnimBase::ResetActions() {
    const Ref<CharacterAnimBase> alive(this);
    hangLock = isSliding = false;
    SetAction(false);
    // SetAction can lead to this object's end, so nothing below may run before this test.
    if (!alive) return;
    for (const char* name : {kReleaseParameter, kReachedParameter, kLandParameter, kLedgeActionParameter})
        SetBool(name, false);
    SetFloat(kLedgeAheadParameter, 0.0f);
    SetHorizontalSpeed(0.0f);
    SetVerticalSpeed(0.0f);
    // -1 means no override; LaunchJump uses the value only above 1.
    secondarySpeedOverride = -1.0f;
    StopHoldBreath();
    SetApplyRootMotion(true);
}

// ---- probes ------------------------------------------------------------------------------

void CharacterAnimBase::UpdateLedgeAhead() {
    float target = 0.0f;
    if (GrabPoint && pastApex && horizontalSpeed >= 0.1f) {
        const Vector3 hands = GrabPoint->position();
        const Ref<CharacterAnimBase> self(this);
        for (const RaycastHit& hit : Physics::RaycastAll(hands, GetTrackedVelocity().normalized(), ledgeAheadDistance,
                                                         PhysicsLayerMasks::get_Layer22Mask())) {
            if (!hit.collider) continue;
            const Ref<LedgeTrigger> ledge = hit.collider->GetComponent<LedgeTrigger>();
            if (!ledge || !ledge->GrabPoint || ledge->NoCatch) continue;
            if (!ledge->FilterGameObject(gameObject()) || !ledge->Accepts(self)) continue;
            // Only points below the hands count. One match is enough, because the target is either
            // 0 or 1.
            if (ledge->GrabPoint->position().y < hands.y) {
                target = 1.0f;
                break;
            }
        }
    }
    ledgeAheadValue = Mathf::Lerp(ledgeAheadValue, target, ledgeAheadRate * Time::deltaTime());
    SetFloat(kLedgeAheadParameter, ledgeAheadValue);
}

void CharacterAnimBase::StopAtEdge() {
    const Ray ray = Motor().GetFrontOuterRay();
    const Vector3 origin = ray.origin() + transform()->forward() * edgeProbeShift;
    if (Physics::Raycast(origin, ray.direction(), edgeProbeLength, PhysicsLayerMasks::get_DefaultCollisionMask())) return;
    // A held stick keeps its movement even with no ground ahead; only a character coasting without
    // input is stopped.
    if (std::fabs(InputX) >= 0.1f) return;
    MoveValue = MoveMagnitude = 0.0f;
    SetFloat(kMoveParameter, 0.0f);
    SetFloat(kMoveMagnitudeParameter, 0.0f);
}

void CharacterAnimBase::WindDropCheck() {
    if (GetEffectiveWindStrength() <= 0.0f || !CurrentLedge || !CurrentLedge->GrabPoint) return;
    const Vector3 wind = IsWindPositive() ? Vector3::right : Vector3::left;
    // Wind from behind or across does nothing; it has to blow against the facing.
    if (Vector3::Dot(wind, transform()->forward()) >= 0.0f) return;
    if (CurrentLedge->GrabPoint->position().y - transform()->position().y >= windDropHeight) return;
    // The flag keeps HandleClimbLedge from starting a climb and lets WindPushBack work.
    WindDropFlag = true;
    jumpOption = false;
    SetBool(kWindDropParameter, true);
}

void CharacterAnimBase::WindPushBack() {
    if (!WindDropFlag || !CurrentLedge || !CurrentLedge->GrabPoint) return;
    CharacterMotor& m = Motor();
    const Vector3 grab = CurrentLedge->GrabPoint->position();
    const Vector3 forward = transform()->forward();
    // While the grab point is behind the character, it is held at least at the point's height and
    // pushed backwards, so it clears the edge before falling. Once past, grounding is switched on
    // again.
    if (Vector3::Dot(grab - GetMotorPosition(), forward) < 0.0f) {
        const Vector3 here = transform()->position();
        if (here.y < grab.y) transform()->set_position(Vector3(here.x, grab.y, here.z));
        externalOffset += -forward * windPushSpeed * Time::deltaTime();
        m.set_VerticalSpeed(0.0f);
    } else if (!m.get_GroundingEnabled()) {
        m.set_GroundingEnabled(true);
    }
}

void CharacterAnimBase::SuppressOverlapRevert() {
    // SetLedgeHang reads this same timer as its regrab cooldown, so this call also holds off new
    // hangs until motorFlagResetDelay has passed.
    motorFlagTimer_.Start();
    Motor().set_NoOverlapRevert(true);
}

}  // namespace game
