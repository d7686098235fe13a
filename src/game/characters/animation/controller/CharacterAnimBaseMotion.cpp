// CharacterAnimBase: the input read, facing and screen edges; the ground drive and the small
// animation floats that go with it; the jump launch, the jump hold, air control and the
// start of a fall.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/triggers/CharacterGuideTrigger.h"

namespace game {

namespace {
// Lower end of the MoveMagnitude range in UpdateSlideBalance, used both as the gate and as the
// start of the interval blend, so the blend begins at 0.
constexpr float kFidgetLowMagnitude = 0.65f;
}  // namespace

// ---- the input read ----------------------------------------------------------------------

void CharacterAnimBase::UpdateInputDirection() {
    IPlayableCharacter* source = InputProvider.get();
    if (source == nullptr) return;
    const Ref<CharacterAnimBase> alive(this);
    // Kept so the end of the method can tell a fresh push from a held one.
    const float previousX = InputX;
    const float previousY = InputY;
    // Zero is a valid override and holds the character still; a negative value hands control back
    // to the source. The input ramp does not apply to an override.
    if (speedOverride >= 0.0f) {
        InputX = speedOverride * GetFacingSign();
    } else {
        InputX = source->GetMoveX();
        ApplyInputRamp();
    }
    if (std::fabs(InputX) > kInputDeadZone) {
        if (!approachTimer_.IsRunning()) {
            approachTimer_.Start();
            approachTime = 0.0f;
        } else {
            approachTime = approachTimer_.get_Elapsed();
        }
    } else {
        approachTimer_.Stop();
    }
    InputY = source->GetMoveY();
    // Runs before the dead-zone comparisons, so direction events follow the input as the screen
    // edges leave it.
    OnInputRead();
    if (!alive || InputProvider.get() != source) return;
    // A source that declares it sends no direction events (the player's) is respected.
    if (source->SuppressesDirectionEvents()) return;
    // An event needs a start inside the dead zone. A jump from -1 straight to 1 between two reads
    // raises none.
    if (std::fabs(previousX) <= kInputDeadZone && std::fabs(InputX) > kInputDeadZone) {
        RaiseDirectionEvent(true, InputX > 0.0f);
        if (!alive) return;
    }
    if (std::fabs(previousY) <= kInputDeadZone && std::fabs(InputY) > kInputDeadZone) RaiseDirectionEvent(false, InputY > 0.0f);
}

void CharacterAnimBase::RaiseDirectionEvent(bool horizontal, bool positive) {
    if (!InputDirectionChanged.IsSet()) return;
    // The arguments live on the stack, so a handler must not keep the pointer after it returns.
    InputDirectionEventArgs args{horizontal, positive};
    InputDirectionChanged(this, &args);
}

void CharacterAnimBase::StartInputRamp(const AnimationCurve& curve, float duration) {
    inputRampCurve = curve;
    inputRampDuration = duration;
    rampTimer_.Start();
}

void CharacterAnimBase::ApplyInputRamp() {
    if (!rampTimer_.IsRunning()) return;
    if (rampTimer_.HasElapsed(inputRampDuration)) {
        rampTimer_.Stop();
        return;
    }
    const float c = inputRampCurve.Evaluate(rampTimer_.get_Elapsed() / inputRampDuration);
    // The curve limits the input and does not scale it: at a curve value of 0.4, an input of 1
    // becomes 0.4, -1 becomes -0.4 and 0.2 stays.
    InputX = InputX < 0.0f ? Mathf::Clamp(InputX, -c, 0.0f) : Mathf::Clamp(InputX, 0.0f, c);
}

void CharacterAnimBase::StartTurnLockForAI() {
    if (InputProvider && InputProvider->IsAIControlled()) turnLockTimer_.Start();
}

bool CharacterAnimBase::UpdateFacingFromInput(bool setTurnBool) {
    // The lock holds for as long as the timer runs. No elapsed time is checked here, so it ends
    // only when the timer is stopped.
    if (turnLockTimer_.IsRunning()) return false;
    if (InputX > kInputDeadZone) FacingLeft = 0;
    else if (InputX < -kInputDeadZone) FacingLeft = 1;
    // PreviousFacingLeft is not updated here, so repeated calls keep answering true until it
    // catches up.
    const bool changed = FacingLeft != PreviousFacingLeft;
    if (changed && setTurnBool) SetBool(kTurnParameter, true);
    return changed;
}

// ---- screen edges ------------------------------------------------------------------------

void CharacterAnimBase::OnInputRead() {
    // The edges are refreshed first, so the limit does not work from the last frame's state.
    RefreshScreenEdges();
    screenEdges_.LimitInput();
}

void CharacterAnimBase::TakeScreenEdgeEvent(GameEventId id, GameEventArgs* args) {
    if (id != GameEventId::ScreenEdgeLockChanged) return;
    if (const auto* edge = dynamic_cast<const ScreenEdgeEventArgs*>(args)) OnScreenEdgeArgs(*edge);
}

// ---- the ground drive --------------------------------------------------------------------

void CharacterAnimBase::StartTurnTimer() {
    // Only the first call takes the direction and starts the timer. Later calls change nothing
    // until the lock is cleared.
    if (!slideDrive_.slideDirectionLocked) {
        turnTimer_.Start();
        slideDrive_.forwardDirection = transform()->forward();
    }
    slideDrive_.slideDirectionLocked = true;
}

// Switches the balance float between 0 and 1 while the character moves fast enough and the slide
// float is low, then smooths it. Each phase draws its next length as it ends, for the next time it
// comes round.
void CharacterAnimBase::UpdateSlideBalance() {
    float target = 0.0f;
    if (MoveMagnitude > kFidgetLowMagnitude && GetSlideFloat() < fidgetBackThreshold) {
        if (!balanceTimer_.IsRunning()) {
            balancePhase = false;
            balanceIntervalB = fidgetHoldTime;
            balanceTimer_.Start();
        } else if (balanceTimer_.HasElapsed(balancePhase ? balanceIntervalA : balanceIntervalB)) {
            if (balancePhase) {
                // Stronger movement shortens the interval: a magnitude of 0.825 is halfway, so
                // limits of 4 and 2 give 3, and the random part adds up to 1 more.
                balanceIntervalA = Mathf::Lerp(fidgetMaxInterval, fidgetMinInterval,
                                               (MoveMagnitude - kFidgetLowMagnitude) / (1.0f - kFidgetLowMagnitude));
                balanceIntervalA += Random::value() * (balanceIntervalA - fidgetMinInterval);
            } else {
                balanceIntervalB = fidgetHoldTime + Random::value() * fidgetHoldTime * 0.25f;
            }
            balancePhase = !balancePhase;
            balanceTimer_.Start();
        }
        target = balancePhase ? 1.0f : 0.0f;
    } else {
        balanceTimer_.Stop();
        balancePhase = false;
    }
    const float current = GetFloat(kSlideBalanceParameter);
    SetFloat(kSlideBalanceParameter, Mathf::SmoothDamp(current, target, balanceSmoothVelocity_, fidgetSmoothTime,
                                                       Mathf::Infinity, Time::deltaTime()));
}

void CharacterAnimBase::UpdateSpeedCurve() {
    if (!(GetFloat(kSpeedCurveTriggerParameter) > 0.0f) || !(MoveMagnitude > speedCurveThreshold)) return;
    if (speedCurveTrigger) {
        speedCurveTrigger = false;
        speedCurveTimer_.Start();
    }
    if (!speedCurveTimer_.IsRunning()) return;
    // Written before the timer is stopped, so the last write samples the end of the curve.
    SetFloat(kSpeedCurveParameter, speedCurve.Evaluate(speedCurveTimer_.get_Elapsed() / speedCurveDuration));
    if (speedCurveTimer_.HasElapsed(speedCurveDuration)) speedCurveTimer_.Stop();
}

void CharacterAnimBase::UpdateGuideCarry() {
    if (!currentGuide) return;
    const Vector3 d = currentGuide->GetGuideDirection(transform()->position());
    const Vector3 v = currentGuide->GetGuideVelocity();
    // Adds movement only when the guide moves along its own direction, and then with its full
    // speed: 2 units per second over 0.02 s gives 0.04.
    if (Vector3::Dot(d, v.normalized()) > 0.0f) externalOffset += d * (v.magnitude() * Time::deltaTime());
}

void CharacterAnimBase::UpdateRuleLayerBlend() {
    if (!HasRules() || !layerBlendTimer_.IsRunning()) return;
    const float p = Mathf::Clamp01(layerBlendTimer_.Ratio(layerBlendDuration));
    // Clamped and written before the timer stops, so the weight ends exactly at 1 or 0.
    SetLayerWeight(1, layerBlendUp ? p : 1.0f - p);
    if (layerBlendTimer_.HasElapsed(layerBlendDuration)) layerBlendTimer_.Stop();
}

// ---- jump launch, hold, air control ------------------------------------------------------

void CharacterAnimBase::SetHorizontalSpeed(float speed) {
    normalizedMoveSpeed = speedOverride > 0.0f ? speedOverride : MoveMagnitude;
    if (normalizedMoveSpeed < 0.1f) normalizedMoveSpeed = 0.0f;
    const Vector3 platform = ground_.CurrentPlatform ? ground_.CurrentPlatform->PlatformVelocityXZ() : Vector3::zero;
    // The platform's speed as one signed number, with the sign of its x motion.
    const float carried = platform.magnitude() * Mathf::Sign(platform.x);
    if (counterPlatformSpeed && ground_.CurrentPlatform) {
        // A level effect asks the character to stand still against the platform's motion.
        horizontalSpeed = targetAirSpeedX = launchSpeedX = -carried;
        platformSpeedX = 0.0f;
        return;
    }
    horizontalSpeed = targetAirSpeedX = launchSpeedX = speed;
    platformSpeedX = ground_.CurrentPlatform ? carried : 0.0f;
    if (isSliding) {
        normalizedMoveSpeed = 1.0f;
        // Keeps slide speed above the normal air speed. Facing +x at 10 on a platform moving at 2
        // with an air speed of 6, the excess of 2 makes platformSpeedX 4, so full steering in
        // UpdateAirControl reaches 10 again.
        platformSpeedX += std::max(std::fabs(horizontalSpeed) - std::fabs(platformSpeedX) - GetAirSpeed(), 0.0f) *
                          GetFacingSign();
    }
    if (climbBlocked) normalizedMoveSpeed = 1.0f;
}

void CharacterAnimBase::SetVerticalSpeed(float speed) {
    // On a platform that carries its riders up and down, the speed is taken relative to it.
    if (ground_.CurrentPlatform && ground_.CurrentPlatform->verticalFollow) speed -= ground_.CurrentPlatform->PlatformVelocity().y;
    // The field, the hook and the motor get the same relative value: 5 asked for on a platform
    // rising at 2 is stored as 3.
    verticalSpeed = speed;
    OnVerticalSpeedSet(speed);
    Motor().set_VerticalSpeed(speed);
}

float CharacterAnimBase::GetAirSpeed() {
    if (!slideDrive_.resetSlideFloats) return airSpeed;
    const float s = GetSlideFloat();
    // Between -0.1 and 0.1 the slide float has no effect. At 0.5 with a jumpForwardScale of 1.4
    // the speed is 1.2 times airSpeed.
    if (s > 0.1f) return airSpeed * Mathf::Lerp(1.0f, jumpForwardScale, s);
    if (s < -0.1f) return airSpeed * Mathf::Lerp(1.0f, jumpBackwardScale, std::fabs(s));
    return airSpeed;
}

void CharacterAnimBase::LaunchJump() {
    const float s = Mathf::Sign(GetTrackedVelocity().x);
    const float f = GetFacingSign();
    IPlayableCharacter* source = InputProvider.get();
    float e = 0.0f;
    if (source != nullptr && source->IsAIControlled() && speedOverride > 0.0f) {
        e = speedOverride * (isSliding ? GetTrackedSpeedXZ() : GetAirSpeed()) * f;
    } else if (fixedJumpSpeedX > 0.0f && MoveMagnitude > 0.1f) {
        e = s * fixedJumpSpeedX;
    } else {
        float g = GetTrackedSpeedXZ();
        if (launchSpeedOverride >= 0.0f) {
            g = launchSpeedOverride;
            // The speed saved by StartLaunchWindow serves one launch. Resetting it to -1 makes the
            // next jump measure its own speed.
            launchSpeedOverride = -1.0f;
        }
        e = s * g;
        // A jump off a hang against the facing direction is scaled separately.
        if (hangLock && s != f) e *= hangBackJumpScale;
    }
    SetHorizontalSpeed(e);
    jumpHoldMaxReached = false;

    const float vy = slideEntryFlag ? GetTrackedInstantVelocity().y : GetTrackedVelocityY();
    const float gravity = Motor().GetGravity().y;
    jumpApexTime = vy / -gravity;
    float h = jumpHeight;
    if (secondarySpeedOverride > 1.0f) h += h * (secondarySpeedOverride - 1.0f);
    // Gravity is negative, so this equals h times its strength plus the present vertical speed.
    // jumpHeight thus works as a time of rise: 0.6 under a gravity of -10 from rest gives 6, and
    // an upward speed of 2 makes it 8.
    float w = -(h + jumpApexTime) * gravity;
    if (slideDrive_.resetSlideFloats) {
        const float slide = GetSlideFloat();
        if (slide > 0.1f) w *= Mathf::Lerp(1.0f, jumpForwardScale, slide);
        else if (slide < -0.1f) w *= Mathf::Lerp(1.0f, jumpBackwardScale, std::fabs(slide));
    }
    SetVerticalSpeed(w);
    UpdateTrajectoryDebug();
}

// Returns true while the hold goes on. A start requested earlier is taken up first, so the hold
// begins with this call.
bool CharacterAnimBase::UpdateJumpHold() {
    if (jumpStartPending) {
        StartJumpHold();
        jumpStartPending = false;
    }
    if (!jumpHoldTimer_.IsRunning()) return false;
    const bool released = InputProvider && InputProvider->WasJumpReleased();
    const bool reached = jumpHoldTimer_.HasElapsed(jumpHoldMax);
    jumpHoldReachedMax = reached;
    // Reaching the maximum ends the hold without the heavier gravity, which comes only from
    // letting go.
    if (!released && !reached) return true;
    // Released early: the rest of the rise is heavier.
    if (released) Motor().set_GravityScaleOverride(jumpReleaseGravityScale);
    TraceJumpHoldEnded(jumpHoldTimer_.get_Elapsed());
    jumpHoldTimer_.Stop();
    jumpHoldMaxReached = reached;
    return false;
}

void CharacterAnimBase::UpdateAirControl(bool inputDriven) {
    const Ref<CharacterAnimBase> alive(this);
    // Comes first because the apex test below waits until the hold timer has stopped.
    UpdateJumpHold();
    if (!alive) return;
    CharacterMotor& m = Motor();
    const Ref<Transform> t = transform();
    const float height = t->position().y;
    // 2. The apex.
    if (!jumpHoldTimer_.IsRunning() && m.get_VerticalSpeed() < 0.0f) {
        if (!pastApex && height > topHeight) {
            topHeight = height;
            // -1 drops the override, so the heavier gravity of an early release ends at the apex.
            m.set_GravityScaleOverride(-1.0f);
        }
        pastApex = true;
    }
    if (pastApex) m.set_SlopeLimitEnabled(true);
    // 3. Ground contacts count again above the start (or once falling).
    if (!m.get_GroundContactAllowed() &&
        (height > jumpStartPosition.y + m.GetSlopeRise() * 0.5f + apexMargin || m.get_VerticalSpeed() < 0.0f))
        m.set_GroundContactAllowed(true);
    // 4 to 6. Steering toward the air curves' speed.
    const float f = GetFacingSign();
    if (m.get_IsEdgeSliding()) {
        targetAirSpeedX = horizontalSpeed = 0.0f;
    } else {
        const float x = inputDriven ? MoveValue * f : 1.0f;
        // Maps input from -1..1, with forward positive, to 0..1 on the curves: full back reads 0,
        // neutral 0.5 and full forward 1.
        const float along = x * 0.5f + 0.5f;
        float u = airControlDisabled ? 0.0f
                                     : Mathf::Lerp(airCurveBackward.Evaluate(along), airCurveForward.Evaluate(along),
                                                   airCurveBlend.Evaluate(normalizedMoveSpeed));
        if (isSliding) u = std::max(airMinSpeed, u);
        // Without input driving, the sign turns the push against the facing direction.
        targetAirSpeedX = platformSpeedX + (inputDriven ? 1.0f : -1.0f) * u * GetAirSpeed() * f;
        if (inputDriven) targetAirSpeedX += GetWindAirSpeed();
        const int edgeSideX = screenEdges_.edgeSideX;
        // Side 1 is the left edge and side 0 the right one. Only steering into the edge is held to
        // the platform's speed; steering away stays free.
        const bool intoEdge = (edgeSideX == 1 && targetAirSpeedX < 0.0f) || (edgeSideX == 0 && targetAirSpeedX > 0.0f);
        if (screenEdges_.edgeBlockX && UpdateEdgeModes() && intoEdge && screenEdges_.edgeBlocksAir)
            horizontalSpeed = platformSpeedX;
        else
            horizontalSpeed = Mathf::SmoothDamp(horizontalSpeed, targetAirSpeedX, airSpeedSmoothVelocity,
                                                airSpeedSmoothTime, Mathf::Infinity, Time::deltaTime());
    }
    // 7. The step.
    const float dt = Time::deltaTime();
    const Vector3 step(horizontalSpeed * dt, 0.0f, 0.0f);
    if (m.get_IsActiveMode()) {
        Vector3 p = t->position() + step;
        // Gravity is applied as a steady speed, not an acceleration: -10 over 0.02 s lowers the
        // character by 0.2. In the other mode the step goes into externalOffset.
        if (m.get_GravityApplies()) p.y += m.GetGravity().y * dt;
        t->set_position(p);
    } else {
        externalOffset += step;
    }
    // 8.
    TraceAirStep();
}

// ---- falling -----------------------------------------------------------------------------

void CharacterAnimBase::CheckLongFall() {
    // With a top height of 6 and a fallAnimDrop of 2, the fall bool is set below 4.
    if (transform()->position().y < topHeight - fallAnimDrop) SetBool(kFallParameter, true);
}

bool CharacterAnimBase::HasGapBelow() {
    const CharacterMotor& m = Motor();
    // Both distances must exceed the gap, so ground close under either one is enough to prevent a
    // fall.
    return m.IsGroundedFree() && m.GetGroundClearance() > fallGapDistance && m.GetOuterGroundDistance() > fallGapDistance;
}

bool CharacterAnimBase::TryStartFall() {
    if (!fallCheckEnabled) return false;
    CharacterMotor& m = Motor();
    if (!m.enabled() || m.get_IsActiveMode() || !m.get_GravityApplies()) return false;
    // Standing on ground ends the check here, unless the character slides off an edge or has a gap
    // below.
    if (!m.get_IsEdgeSliding() && m.IsGroundedFree() && !HasGapBelow()) return false;
    if (slope_.IsRealigning || BlocksFall() || IsInStateH4OrNext() || GetBool(kFallParameter) || locomotionSuspended)
        return false;
    if ((jumpFlag && jumpOption) || fallDirect) {
        SetBool(kFallParameter, true);
    } else {
        SetBool(kReleaseParameter, true);
        SetFlagBool(true);
    }
    return true;
}

// ---- landing -----------------------------------------------------------------------------

void CharacterAnimBase::Land() {
    // Removes any gravity override left from the air before the landing state starts.
    Motor().set_GravityScaleOverride(-1.0f);
    UpdateProbeScale(true);
    if (IsInStateH22()) {
        SetBool(kFallParameter, false);
        SetBool(kLandFromSlideParameter, true);
    } else {
        SetBool(kLandParameter, true);
    }
}

void CharacterAnimBase::RestoreGroundMovement() {
    airborneFlag = queuedJump = isSliding = slideEntryFlag = false;
    // Back on the ground no jump is past its apex: a jump landed from its take-off state (which
    // does not clear the flag as the airborne state's exit does) would otherwise keep refusing
    // interactions and hide the next jump's apex from the long-fall test.
    pastApex = false;
    secondarySpeedOverride = -1.0f;
    CharacterMotor& m = Motor();
    // UpdateAirControl switches the slope limit and contacts back on only under its own
    // conditions, so a short jump can land with them still off. All are restored here regardless.
    m.set_GroundingEnabled(true);
    m.set_SlopeLimitEnabled(true);
    m.set_GroundContactAllowed(true);
    StopJumpHold();
}

}  // namespace game
