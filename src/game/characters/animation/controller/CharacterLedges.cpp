// The controller's ledge hang and climb (see CharacterLedges.h).
#include <cmath>

#include "game/characters/animation/controller/CharacterLedges.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/ai/BaseAI.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/triggers/LedgeTrigger.h"

namespace game {

namespace {
using Base = CharacterAnimBase;

// Lerps only x and y, keeping z.
Vector3 LerpXY(const Vector3& from, const Vector3& to, float t) {
    return Vector3(Mathf::Lerp(from.x, to.x, t), Mathf::Lerp(from.y, to.y, t), from.z);
}

// A character without an input provider counts as a player, so it takes the player's path in
// HandleClimbLedge.
bool IsAI(CharacterAnimBase& c) {
    IPlayableCharacter* source = c.get_InputProvider();
    return source != nullptr && source->IsAIControlled();
}
}  // namespace

// ---- the ledge volume's report -----------------------------------------------------------

void CharacterLedges::Report(const Ref<LedgeTrigger>& ledge, bool accepted) {
    // A report that comes in during an action or an alignment is dropped whole; CurrentLedge keeps
    // whatever it held.
    if (!ledge || c_.IsActionActive() || c_.IsAlignActive() || !c_.ledgesEnabled) return;
    // An overridden motor goes to the grab path even when the ledge did not accept the character;
    // TryGrabLedge then applies its own input test.
    if (accepted || c_.IsMotorOverridden)
        TryGrabLedge(ledge);
    else
        HandleClimbLedge(ledge);
}

void CharacterLedges::Exit(const Ref<LedgeTrigger>& ledge) {
    // The handle is compared because volumes can overlap: leaving a second ledge must not drop the
    // one in use. HangPoint and the hanging parameter stay as they are.
    if (CurrentLedge.SameHandle(ledge)) CurrentLedge = nullptr;
}

// The steps run from refusals to the special below-only grab, then the ledge action, then the
// plain hang. Most refusals end in fallBack, which also lets go of a hang in progress.
void CharacterLedges::TryGrabLedge(const Ref<LedgeTrigger>& ledge) {
    // 1. One ledge at a time.
    if (CurrentLedge && !CurrentLedge.SameHandle(ledge)) return;
    // Set before the tests because IsLedgeUnderWater in step 4 reads it. It also stays set after a
    // refusal, so that the catch tests further down can still take this ledge later.
    CurrentLedge = ledge;
    // Releases with takePoint false: the hanging parameter goes down, while HangPoint and the
    // climb and drop permissions survive.
    auto fallBack = [&] { c_.SetLedgeHang(ledge, false, true, false); };
    // 2.
    if (ledge->SlideGrabOnly && !c_.isSliding) return fallBack();
    // 3.
    bool permission = true;
    // With the motor overridden, a grab has to be asked for by pushing up by more than 0.1, and is
    // refused under water.
    if (c_.IsMotorOverridden) permission = !c_.IsUnderwater() && c_.InputY > 0.1f;
    if (c_.isOnLedge) climbUpAllowed = ledge->AllowClimbUp;
    // 4.
    if (!permission || c_.IsBusy || c_.hangLock || c_.isOnLedge || c_.hangBlocked || c_.FastHangFollow ||
        c_.climbBlocked || c_.IsInStateH22() || IsLedgeUnderWater())
        return fallBack();
    // 5.
    if (usesReachAnimation) c_.SetBool(Base::kReachParameter, false);
    const Ref<Transform> grab = ledge->GrabPoint;
    if (!grab) return fallBack();
    // 6.
    const float reachY = c_.GetGrabPointPosition().y;
    const Vector3 grabPosition = grab->position();
    // The variant stays true until the apex is passed. After it, the reach point must be more than
    // HeightMargin below the grab point: with the grab point at 5 and a margin of 0.5, a reach
    // point at 4.4 keeps it true and one at 4.6 makes it false.
    bool variant = true;
    if (c_.pastApex) variant = reachY < grabPosition.y - ledge->HeightMargin;
    // 7.
    Vector3 direction = OffsetToLedge(ledge);
    // Depth is removed before normalizing, so a ledge set back in z does not weaken the facing
    // test.
    direction.z = 0.0f;
    direction = direction.normalized();
    const bool facing = Vector3::Dot(direction, c_.transform()->forward()) > 0.0f || c_.IsMotorOverridden;
    // 8.
    if (ledge->GrabBelowOnly && c_.hangFlag && !LastDroppedLedge.SameHandle(ledge)) {
        // Each way through this branch returns, so a below-only ledge met with hangFlag set never
        // gets to the ledge action or the reach test, unless it is the one last dropped from.
        if (ledge->NoDirectGrab) return fallBack();
        if (c_.transform()->position().y < grabPosition.y - ledge->HeightMargin)
            return c_.SetLedgeHang(ledge, true, variant, true);
        return fallBack();
    }
    // 9.
    if (c_.jumpFlag && c_.Wind().motionVariant) return;
    if (facing && c_.CanBeginLedgeAction(false)) {
        // The hang point is in place before the action begins, so whatever the action starts can
        // already read it.
        SetHangPoint(grab);
        c_.groundBelowFlag = false;
        c_.BeginLedgeAction(ledge);
        return;
    }
    // 10.
    if (!ledge->NoDirectGrab) {
        // An overridden motor grabs without any distance test.
        bool grabs = c_.IsMotorOverridden;
        if (!grabs) {
            const float dy = grabPosition.y - reachY;
            const float dx = std::fabs(grabPosition.x - c_.transform()->position().x);
            const float reach = ledgeReachY * (c_.jumpFlag ? ledgeReachYScale : 1.0f);
            // Facing the ledge, only the height difference counts; facing away, the ledge must
            // also be close in x and above the reach point. With ledgeReachY 1 and
            // ledgeReachYScale 1.5, a facing character 1.2 below the grab point grabs with
            // jumpFlag set (1.2 < 1.5) but not without it.
            grabs = (facing || (dx < ledgeReachX && dy > 0.0f)) && std::fabs(dy) < reach;
        }
        if (grabs) return c_.SetLedgeHang(ledge, true, variant, true);
        // A character with its back to the ledge returns here without fallBack, so the hanging
        // parameter is left as it was.
        if (!facing && usesReachAnimation) {
            c_.SetFlagBool(true);
            return;
        }
    }
    fallBack();
}

void CharacterLedges::HandleClimbLedge(const Ref<LedgeTrigger>& ledge) {
    // SetLedgeHang can have effects that destroy the character, so this handle is checked before
    // c_ is used again.
    const Ref<CharacterAnimBase> alive(&c_);
    // 1.
    c_.SetLedgeHang(ledge, false, true, false);
    const Ref<Transform> grab = ledge->GrabPoint;
    if (!alive || !grab) return;
    // 2.
    const bool facing = Vector3::Dot(c_.transform()->forward(), OffsetToLedge(ledge).normalized()) > 0.0f && !c_.IsBusy;
    // Height above which the character counts as being at the top: a grab point at 10 with a
    // margin of 0.5 gives 9.5.
    const float edge = grab->position().y - ledge->HeightMargin;
    const float y = c_.transform()->position().y;
    CharacterMotor& m = c_.Motor();
    // 3. The AI's path.
    if (IsAI(c_)) {
        // The AI does not keep the ledge as current while it decides. Only the jump grab sets it
        // again; StartLedgeClimb works from the ledge passed to it.
        CurrentLedge = nullptr;
        const Ref<BaseAI> ai = c_.GetComponent<BaseAI>();
        const Ref<Transform> frame = ledge->transform();
        // Both heights are taken in the ledge's own frame, so a rotated or scaled ledge is
        // compared along its own up axis. The margin is therefore in local units here, unlike in
        // edge.
        const float localY = frame->InverseTransformPoint(c_.transform()->position()).y;
        const float grabLocalY = frame->InverseTransformPoint(grab->position()).y;
        if (jumpGrabEnabled && c_.jumpGrabOption && facing && c_.jumpFlag) {
            CurrentLedge = ledge;
            c_.SetLedgeHang(ledge, true, false, true);
            return;
        }
        if (ledge->AiClimbable && ai && !c_.airborneFlag && !c_.GetBool(Base::kClimbParameter) && m.IsGroundedFree() &&
            localY > grabLocalY - ledge->HeightMargin) {
            // An AI without a CompanionAI has nobody to ask and goes ahead.
            bool follows = true;
            if (const Ref<CompanionAI> companion = c_.GetComponent<CompanionAI>()) {
                // The force flag is raised only around the ShouldFollow query, which has to be
                // read between the two calls. It is false afterwards, whatever it was before.
                companion->SetForceFollow(ledge->AiAlwaysFollows || companion->WouldClimb(grabLocalY - localY));
                follows = companion->ShouldFollow();
                companion->SetForceFollow(false);
            }
            if (follows) {
                c_.speedOverride = ledge->AiClimbSpeed;
                c_.secondarySpeedOverride = ledge->HangSecondarySpeed;
                // The jump press that sends it up, and the AI's delay before it responds.
                c_.queuedJump = true;
                ai->StartResponseDelay();
                return;
            }
        }
        // Also reached by a companion that chose not to follow: at the top of the ledge it may
        // still start the climb.
        if (y > edge) StartLedgeClimb(ledge);
        return;
    }
    // 4. The player's path.
    if (c_.IsInStateH8()) {
        c_.SetFlagBool(true);
        c_.SetLedgeHang(ledge, true, false, true);
        dropAllowed = ledge->AllowDrop;
        return;
    }
    // 5.
    if (jumpGrabEnabled && c_.jumpGrabOption && facing && c_.jumpFlag && y > edge) {
        CurrentLedge = ledge;
        c_.SetLedgeHang(ledge, true, false, true);
        return;
    }
    // 6.
    const bool reaches = usesReachAnimation && ledge->AllowDrop && !ledge->NoReachAnimation;
    // A ledge that supports the reach animation goes on even with climbing disabled;
    // StartLedgeClimb then returns at its own check and only the reach parameter has an effect.
    if (!reaches && !ledgeClimbEnabled) return;
    CurrentLedge = ledge;
    if (!c_.WindDropFlag && y > edge && m.IsGroundedFree()) {
        if (usesReachAnimation && !ledge->NoReachAnimation) c_.SetBool(Base::kReachParameter, true);
        StartLedgeClimb(ledge);
        // Set here as well because StartLedgeClimb can return before it stores the point and the
        // permissions.
        SetHangPoint(grab);
        climbUpAllowed = ledge->AllowClimbUp;
        dropAllowed = ledge->AllowDrop;
    } else {
        // Too low, not grounded or in a wind drop: the ledge taken just above is given up, so the
        // catch tests do not act on it.
        CurrentLedge = nullptr;
    }
}

// Needs one of three openings: standing still with a small slide drive, moving slowly for long
// enough, or already being in the climb-ready state. The last one also skips the distance test in
// step 5.
void CharacterLedges::StartLedgeClimb(const Ref<LedgeTrigger>& ledge) {
    // 1.
    if (!ledgeClimbEnabled || !c_.IsInLedgeState() || c_.IsBusy || !ledge || !ledge->GrabPoint) return;
    const bool ai = IsAI(c_);
    // 2.
    const bool standing = c_.IsInBaseLocomotionState() && std::fabs(c_.InputX) < 0.1f && c_.SlideDrive().forwardSpeed > 0.01f &&
                          c_.SlideDrive().forwardSpeed < climbDriveSpeedMax;
    // 3.
    const float threshold = c_.ledgeReadyFlag ? 1.0f : ai ? climbMoveThresholdAi : climbMoveThreshold;
    // An AI at full horizontal input is not counted as moving, so it runs on instead of stopping
    // to climb.
    const bool moving = c_.MoveMagnitude > 0.1f && (!ai || std::fabs(c_.InputX) < 1.0f);
    // The AI is measured by its move magnitude, the player by horizontal input alone. With a
    // threshold of 0.5, a player holding 0.4 for longer than climbHoldTime passes and one holding
    // 0.8 does not, unless ledgeReadyFlag raises the threshold to 1.
    const bool slow =
        moving && (ai ? c_.MoveMagnitude : std::fabs(c_.InputX)) <= threshold && c_.approachTime > climbHoldTime;
    // 4.
    if (!standing && !slow && !c_.IsInClimbReadyState()) return;
    // 5.
    const Vector3 front = ledge->GrabPoint->position() - c_.transform()->forward() * reachDistance;
    // Only x is compared. Facing right with the grab point at x 10 and reachDistance 0.5, front is
    // at 9.5: a reach point at 9.2 is 0.3 off and passes, one at 8.9 is 0.6 off and fails.
    const float dx = (c_.GetReachPoint() - front).x;
    if (dx * dx >= reachDistance * reachDistance && !c_.IsInClimbReadyState()) return;
    // 6.
    CharacterMotor& m = c_.Motor();
    m.set_VerticalSpeed(0.0f);
    m.set_GroundProbeEnabled(false);
    c_.groundBelowFlag = false;
    c_.SetBool(Base::kClimbParameter, true);
    SetHangPoint(ledge->GrabPoint);
    climbUpAllowed = ledge->AllowClimbUp;
    dropAllowed = ledge->AllowDrop;
}

// Without a grab point this is the world origin, not the character's position.
Vector3 CharacterLedges::GetGrabPointPosition() const { return GrabPoint ? GrabPoint->position() : Vector3::zero; }

// An empty ledge clears everything, a hang during the cooldown changes nothing, an allowed hang
// sets the parameters, and all other calls release. takePoint decides whether the hang point and
// the permissions change along with the hang.
void CharacterLedges::SetLedgeHang(const Ref<LedgeTrigger>& ledge, bool hang, bool variant, bool takePoint) {
    // 1. The regrab cooldown refuses new hangs only: a release while it runs must still let go,
    // or the character would stay hanging from a ledge it has left.
    const bool cooling = c_.motorFlagTimer_.IsRunning() && !c_.motorFlagTimer_.HasElapsed(c_.motorFlagResetDelay);
    // 2.
    if (!ledge) {
        // With no ledge to ask, both permissions go back to true, so the last ledge's limits do
        // not carry over to the next one.
        HangPoint = nullptr;
        c_.SetBool(Base::kHangingParameter, false);
        climbUpAllowed = dropAllowed = true;
        return;
    }
    // 3.
    if (hang && cooling) return;
    const bool dropSettled = !dropTimer_.IsRunning() || dropTimer_.HasElapsed(0.5f);
    // A hang refused here by a lock, a fast follow or a recent drop does not return: it falls
    // through to step 4 and is treated as a release. Only the cooldown above leaves the present
    // state alone.
    if (hang && !c_.hangLock && !c_.FastHangFollow && dropSettled) {
        c_.SetBool(Base::kHangingParameter, true);
        c_.SetBool(Base::kHangVariantParameter, variant);
        c_.secondarySpeedOverride = ledge->HangSecondarySpeed;
        HangVariant = variant;
        if (takePoint) {
            SetHangPoint(ledge->GrabPoint);
            climbUpAllowed = ledge->AllowClimbUp;
            dropAllowed = ledge->AllowDrop;
            // Only falling speed is cancelled; a character still rising keeps its upward speed.
            if (c_.hangFlag && c_.Motor().get_VerticalSpeed() < 0.0f) c_.SetVerticalSpeed(0.0f);
        }
        return;
    }
    // 4.
    c_.SetBool(Base::kHangingParameter, false);
    if (usesReachAnimation) c_.SetBool(Base::kReachParameter, false);
    if (takePoint) {
        HangPoint = nullptr;
        climbUpAllowed = dropAllowed = true;
    }
}

// Passes an empty ledge, so the release works even when no ledge is known. CurrentLedge stays set,
// unlike in LeaveLedge.
void CharacterLedges::ReleaseLedgeHang() {
    c_.SetLedgeHang(Ref<LedgeTrigger>(), false, false, true);
    ProbeBelowHang = false;
}

// lastHangPoint ignores empty points, so ChooseHangPoint still has a place to offer after
// HangPoint is cleared.
void CharacterLedges::SetHangPoint(const Ref<Transform>& point) {
    HangPoint = point;
    if (point) lastHangPoint = point;
}

// ---- the catch tests -----------------------------------------------------------------------

namespace {
// The tracked velocity does not carry the character away from its facing faster than the
// tolerance.
bool VelocityAllowsCatch(CharacterAnimBase& c) {
    const float vx = c.GetTrackedVelocity().x;
    const float tolerance = c.Ledges().catchVelocityTolerance;
    // With a tolerance of 0.2 and facing right, a velocity of -0.1 still catches and -0.3 does
    // not; facing left mirrors this.
    return c.IsFacingRight() ? vx > -tolerance : vx < tolerance;
}
}  // namespace

// Not a pure query: success also stores the ledge's grab point as the hang point, as in most of
// the tests below. Call it only when the result will be acted on.
bool CharacterLedges::CanGrabLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->Accepts(Ref<CharacterAnimBase>(&c_)) || c_.ledgeCatchBlocked) return false;
    auto take = [&] {
        SetHangPoint(ledge->GrabPoint);
        return true;
    };
    if (ledge->AnySideGrab) {
        const bool behind = Vector3::Dot(OffsetToLedge(ledge).normalized(), c_.transform()->forward()) <= 0.0f;
        // A ledge behind a character that needs to face it is not refused yet; it can still
        // qualify through the backward edge slide below.
        if (!grabNeedsFacing || !behind) return take();
    }
    const CharacterMotor& m = c_.Motor();
    if (c_.pastApex && m.get_IsAirborne() && m.get_IsEdgeSliding() && !m.get_EdgeSlideForward() && !ledge->NoCatch &&
        VelocityAllowsCatch(c_))
        return take();
    return false;
}

// Relies on the motor's rear ground probe and looks at neither facing nor velocity.
bool CharacterLedges::CanCatchLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge) return false;
    const CharacterMotor& m = c_.Motor();
    if (!m.get_IsAirborne() || !m.get_NoGroundRearOuter() || ledge->NoCatch ||
        !ledge->Accepts(Ref<CharacterAnimBase>(&c_)))
        return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

bool CharacterLedges::CanStepUpToLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledgeClimbEnabled || !c_.pastApex) return false;
    const CharacterMotor& m = c_.Motor();
    // The ledge must not accept the character here, the reverse of CanGrabLedge, so the two cannot
    // both succeed for the same answer from Accepts.
    if (!m.get_IsEdgeSliding() || !m.get_EdgeSlideForward() || ledge->Accepts(Ref<CharacterAnimBase>(&c_)))
        return false;
    // With the character at height 2 and stepUpMargin 0.3, a topHeight of 2.5 passes and 2.2 does
    // not.
    if (c_.topHeight <= c_.transform()->position().y + stepUpMargin) return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

bool CharacterLedges::CanClimbOverLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->GrabPoint || !c_.Motor().get_NoGroundFrontOuter()) return false;
    // The character has to be level with the grab point or above it, and again not accepted by the
    // ledge.
    if (c_.transform()->position().y < ledge->GrabPoint->position().y || ledge->Accepts(Ref<CharacterAnimBase>(&c_)))
        return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

// Unlike the tests before it, this one leaves the hang point alone.
bool CharacterLedges::CanPullUpOnLedge() {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledgeClimbEnabled || std::fabs(c_.InputX) >= 0.1f) return false;
    const CharacterMotor& m = c_.Motor();
    return m.get_IsEdgeSliding() && m.get_EdgeSlideForward() && !ledge->Accepts(Ref<CharacterAnimBase>(&c_));
}

bool CharacterLedges::IsLedgeReachable(bool ignoreBelow) {
    const Ref<LedgeTrigger> ledge = CurrentLedge;
    if (!ledge || !ledge->GrabPoint || ledge->NoCatch || c_.IsInStateH7OrH8() || c_.ledgeCatchBlocked) return false;
    const float y = c_.transform()->position().y;
    const float grabY = ledge->GrabPoint->position().y;
    // Together with the next test this forms an open window around the grab height: with the grab
    // point at 10, catchBelowTolerance 0.25 and catchAboveTolerance 1, the character must be
    // between 9 and 10.25. ignoreBelow lifts the upper limit only.
    if (!ignoreBelow && y >= grabY + catchBelowTolerance) return false;
    if (y <= grabY - catchAboveTolerance || !VelocityAllowsCatch(c_)) return false;
    SetHangPoint(ledge->GrabPoint);
    return true;
}

// Works on CurrentLedge, so callers have to ask before they clear it. Without swimming, a water
// volume or a grab point the answer is false.
bool CharacterLedges::IsLedgeUnderWater() {
    const CharacterWater& water = c_.Water();
    if (!water.swimEnabled || !c_.GetActiveWaterVolume() || !CurrentLedge || !CurrentLedge->GrabPoint) return false;
    return CurrentLedge->GrabPoint->position().y < water.waterSurfaceHeight;
}

// ---- hang movement -------------------------------------------------------------------------

Vector3 CharacterLedges::GetGrabOffset() {
    const Vector3 here = c_.transform()->position();
    const Vector3 grab = c_.GetGrabPointPosition();
    // Only x and y are differences; z is the character's own. The hang movers therefore put the
    // character's z back after using this offset.
    return Vector3(grab.x - here.x, grab.y - here.y, here.z);
}

Vector3 CharacterLedges::OffsetToLedge(const Ref<LedgeTrigger>& ledge) {
    if (!ledge || !ledge->GrabPoint) return Vector3::zero;
    const Vector3 from = measureFromMotor && c_.motor ? c_.GetMotorPosition() : c_.transform()->position();
    return ledge->GrabPoint->position() - from;
}

void CharacterLedges::StartHangMove() {
    HangMoveStart = c_.transform()->position();
    hangMoveTimer_.Start();
    // Time is distance over speed: 2 units at speed 4 take 0.5. Without a hang point the duration
    // is 0, and UpdateHangMove arrives on its first step.
    hangMoveDuration =
        HangPoint ? Vector3::Distance(HangPoint->position(), c_.GetGrabPointPosition()) / c_.GetHangMoveSpeed() : 0.0f;
}

void CharacterLedges::UpdateHangMove() {
    if (!c_.hangFlag) return;
    Ref<Transform> point = ChooseHangPoint();
    if (!point) return;
    // Happens only when ChooseHangPoint fell back to lastHangPoint; the point is then fixed for
    // the rest of the hang.
    if (!HangPoint && !(CurrentLedge && CurrentLedge->GrabPoint)) HangPoint = point;
    LinkToLedgeBody();
    // Where the character must be for its grab point to meet the hang point. With the hang point
    // at x 10, the character at 8 and its grab point at 8.6, the target is 9.4. It is worked out
    // anew on each call, so a moving ledge or a changing pose is followed.
    const Vector3 target = point->position() - GetGrabOffset();
    const Vector3 here = c_.transform()->position();
    // A start at the origin was never set.
    if (std::fabs(HangMoveStart.x) < 0.00001f && std::fabs(HangMoveStart.y) < 0.00001f) HangMoveStart = here;
    float progress = 1.0f;
    if (hangMoveDuration > 0.0f) progress = Mathf::Clamp01(hangMoveTimer_.get_Elapsed() / hangMoveDuration);
    const Vector3 p = LerpXY(HangMoveStart, target, progress);
    c_.transform()->set_position(Vector3(p.x, p.y, here.z));
    if (progress >= 1.0f) {
        hangArrivalOffset = point->position() - GetGrabOffset();
        hangMoveTimer_.Stop();
        c_.SetBool(Base::kArrivedParameter, true);
    }
}

// The point taken for this hang comes first, then the current ledge's, then the last one used. The
// result is empty if no point was ever set.
Ref<Transform> CharacterLedges::ChooseHangPoint() const {
    if (HangPoint) return HangPoint;
    if (CurrentLedge && CurrentLedge->GrabPoint) return CurrentLedge->GrabPoint;
    return lastHangPoint;
}

void CharacterLedges::FollowHangPoint() {
    MoveHandsToHangPoint(ProbeBelowHang, c_.FastHangFollow ? hangFollowRateFast : hangFollowRate);
}

void CharacterLedges::SlideHangToPoint() { MoveHandsToHangPoint(false, hangSlideRate); }

// Closes a share of the remaining gap each frame, so it slows as it nears: at rate 10 and a frame
// of 0.02, a fifth of the gap. It does not raise the arrived parameter as UpdateHangMove does.
void CharacterLedges::MoveHandsToHangPoint(bool probe, float rate) {
    const Ref<Transform> point = ChooseHangPoint();
    if (!point) return;
    LinkToLedgeBody();
    float lift = 0.0f;
    if (probe) {
        // Starts one unit above the motor's front ray to find a surface higher than the hang
        // point. The character is either aligned to it or lifted: a hit at 3.2 over a hang point
        // at 3.0 lifts by 0.2.
        const Ray front = c_.Motor().GetFrontRay();
        RaycastHit hit;
        if (Physics::Raycast(front.origin() + Vector3::up, front.direction(), hit,
                             2.0f * c_.Motor().GetCapsuleHalfHeight(), PhysicsLayerMasks::get_DefaultCollisionMask())) {
            if (alignOnHang)
                c_.AlignToSurface(hit.normal);
            else if (hit.point.y > point->position().y)
                lift = hit.point.y - point->position().y;
        }
    }
    const Vector3 here = c_.transform()->position();
    Vector3 target = point->position() + Vector3::up * lift - GetGrabOffset();
    target.z = here.z;
    c_.transform()->set_position(Vector3::Lerp(here, target, Time::deltaTime() * rate));
}

void CharacterLedges::CheckReach() {
    // Once raised, the parameter stays up until ResetActions clears it. Only height is compared,
    // not distance in x.
    if (c_.GetBool(Base::kReachedParameter) || !HangPoint) return;
    if (std::fabs(HangPoint->position().y - c_.GetGrabPointPosition().y) <= reachTolerance)
        c_.SetBool(Base::kReachedParameter, true);
}

void CharacterLedges::LinkToLedgeBody() {
    if (!CurrentLedge || !CurrentLedge->ParentTarget) return;
    // The hang movers call this on every step, so the motor is asked to attach only when the
    // parent really differs.
    if (c_.transform()->parent().SameHandle(CurrentLedge->ParentTarget)) return;
    c_.Motor().AttachToParent(CurrentLedge->ParentTarget);
}

void CharacterLedges::FaceLedge() {
    if (!(c_.isOnLedge || c_.IsInStateH7OrH8()) || !CurrentLedge) return;
    const float fx = c_.transform()->forward().x;
    const int side = CurrentLedge->Side;
    // Side 0 wants the character facing positive x and side 1 negative x; other values never turn
    // it.
    if ((side == 0 && fx < 0.0f) || (side == 1 && fx > 0.0f)) {
        c_.Turn180();
        c_.SetFacing(side);
    }
}

void CharacterLedges::StopWhenMovingAway() {
    if (!CurrentLedge || !c_.GetBool(Base::kHangingParameter)) return;
    c_.ClearSlideDrive();
    Vector3 v = c_.GetTrackedVelocity();
    // Vertical speed is dropped so that falling does not count as moving toward or away from the
    // ledge. A velocity of zero gives a product of 0 and also stops the character.
    v.y = 0.0f;
    if (Vector3::Dot(OffsetToLedge(CurrentLedge), v) <= 0.0f) c_.SetHorizontalSpeed(0.0f);
}

void CharacterLedges::LeaveLedge(const Ref<LedgeTrigger>& ledge) {
    if (!ledge || !CurrentLedge.SameHandle(ledge)) return;
    // Chosen before CurrentLedge is cleared, since IsLedgeUnderWater would otherwise answer false
    // and the under-water release would never be picked.
    c_.SetBool(IsLedgeUnderWater() ? Base::kUnderWaterReleaseParameter : Base::kReleaseParameter, true);
    c_.Motor().RestoreParent();
    CurrentLedge = nullptr;
    HangPoint = nullptr;
}

// ---- ending a ledge action -----------------------------------------------------------------

void CharacterLedges::EndHang() {
    c_.SetBool(Base::kArrivedParameter, false);
    c_.hangLock = c_.hangBlocked = c_.isOnLedge = c_.ClimbFinished = false;
    c_.SetLookActive(true);
    c_.ResetFallHeight();
}

void CharacterLedges::ResetActions() {
    // Ending the action can destroy the character, so the handle is tested before the remaining
    // resets touch c_.
    const Ref<CharacterAnimBase> alive(&c_);
    c_.hangLock = c_.isSliding = false;
    c_.SetAction(false);
    if (!alive) return;
    for (const char* name :
         {Base::kReleaseParameter, Base::kReachedParameter, Base::kLandParameter, Base::kLedgeActionParameter})
        c_.SetBool(name, false);
    c_.SetFloat(Base::kLedgeAheadParameter, 0.0f);
    c_.SetHorizontalSpeed(0.0f);
    c_.SetVerticalSpeed(0.0f);
    c_.secondarySpeedOverride = -1.0f;
    c_.StopHoldBreath();
    c_.SetApplyRootMotion(true);
}

// ---- probes ------------------------------------------------------------------------------

void CharacterLedges::UpdateLedgeAhead() {
    float target = 0.0f;
    // When a condition fails the target stays 0, so the value eases back down instead of dropping
    // at once.
    if (GrabPoint && c_.pastApex && c_.horizontalSpeed >= 0.1f) {
        const Vector3 hands = GrabPoint->position();
        const Ref<CharacterAnimBase> self(&c_);
        RaycastHitBuffer hits;
        Physics::RaycastNonAlloc(hands, c_.GetTrackedVelocity().normalized(), hits.items(), ledgeAheadDistance,
                                 PhysicsLayerMasks::get_Layer22Mask());
        for (const RaycastHit& hit : hits) {
            if (!hit.collider) continue;
            const Ref<LedgeTrigger> ledge = hit.collider->GetComponent<LedgeTrigger>();
            if (!ledge || !ledge->GrabPoint || ledge->NoCatch) continue;
            if (!ledge->FilterGameObject(c_.gameObject()) || !ledge->Accepts(self)) continue;
            // Only a ledge below the hands counts, and one such ledge is enough.
            if (ledge->GrabPoint->position().y < hands.y) {
                target = 1.0f;
                break;
            }
        }
    }
    // With a rate of 5 and a frame of 0.02, a tenth of the gap closes per step: 0, 0.1, 0.19.
    ledgeAheadValue = Mathf::Lerp(ledgeAheadValue, target, ledgeAheadRate * Time::deltaTime());
    c_.SetFloat(Base::kLedgeAheadParameter, ledgeAheadValue);
}

void CharacterLedges::StopAtEdge() {
    const Ray ray = c_.Motor().GetFrontOuterRay();
    const Vector3 origin = ray.origin() + c_.transform()->forward() * edgeProbeShift;
    if (Physics::Raycast(origin, ray.direction(), edgeProbeLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
        return;
    // Held input lets the character walk off the edge; only leftover movement after the input is
    // released is stopped.
    if (std::fabs(c_.InputX) >= 0.1f) return;
    c_.MoveValue = c_.MoveMagnitude = 0.0f;
    c_.SetFloat(Base::kMoveParameter, 0.0f);
    c_.SetFloat(Base::kMoveMagnitudeParameter, 0.0f);
}

void CharacterLedges::WindDropCheck() {
    if (c_.GetEffectiveWindStrength() <= 0.0f || !CurrentLedge || !CurrentLedge->GrabPoint) return;
    const Vector3 wind = Base::IsWindPositive() ? Vector3::right : Vector3::left;
    // Only wind blowing against the character's facing counts; wind from behind or without a
    // horizontal share along the facing does nothing.
    if (Vector3::Dot(wind, c_.transform()->forward()) >= 0.0f) return;
    // A ledge below the character gives a negative difference and so also passes. The flag raised
    // next keeps HandleClimbLedge from starting a climb and lets WindPushBack act.
    if (CurrentLedge->GrabPoint->position().y - c_.transform()->position().y >= windDropHeight) return;
    c_.WindDropFlag = true;
    c_.jumpOption = false;
    c_.SetBool(Base::kWindDropParameter, true);
}

void CharacterLedges::WindPushBack() {
    if (!c_.WindDropFlag || !CurrentLedge || !CurrentLedge->GrabPoint) return;
    CharacterMotor& m = c_.Motor();
    const Vector3 grab = CurrentLedge->GrabPoint->position();
    const Vector3 forward = c_.transform()->forward();
    // Negative while the motor is past the grab point: facing right with the grab point at x 10
    // and the motor at 10.4, the product is -0.4 and the wind pushes left. From x 10 on, the other
    // branch turns grounding back on.
    if (Vector3::Dot(grab - c_.GetMotorPosition(), forward) < 0.0f) {
        const Vector3 here = c_.transform()->position();
        // Raised to the grab height first, so the character is not pushed back into the ledge from
        // below its top.
        if (here.y < grab.y) c_.transform()->set_position(Vector3(here.x, grab.y, here.z));
        c_.externalOffset += -forward * windPushSpeed * Time::deltaTime();
        m.set_VerticalSpeed(0.0f);
    } else if (!m.get_GroundingEnabled()) {
        m.set_GroundingEnabled(true);
    }
}

void CharacterLedges::SuppressOverlapRevert() {
    // SetLedgeHang reads this same timer as its cooldown, so new hangs are also refused until
    // motorFlagResetDelay has passed.
    c_.motorFlagTimer_.Start();
    c_.Motor().set_NoOverlapRevert(true);
}

}  // namespace game
