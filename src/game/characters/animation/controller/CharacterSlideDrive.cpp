// The controller's slide drive: the ground drive with its stand-start, and the slides down
// slide zones.
#include "game/characters/animation/controller/CharacterSlideDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

namespace {
// Bounds for the move magnitude in mode 0. With the default scales (3 and 1) the drive factor runs
// from 0.3 at rest to 1.95.
constexpr float kDriveBlendMin = 0.1f;
constexpr float kDriveBlendMax = 0.65f;
// In this mode the animation and the slope add nothing to the target speed; only the wind can.
constexpr int kStandingDriveMode = 5;
// Of the turn timer's run, the part during which the drive keeps the direction it had.
constexpr float kTurnHoldFraction = 0.75f;
// The accelerated slide never stops completely.
constexpr float kSlideFloorSpeed = 0.1f;
}  // namespace

// ---- the drive ---------------------------------------------------------------------------

void CharacterSlideDrive::Update() {
    // Builds a target speed from the slide float, the mode, the slope and the wind, eases
    // forwardSpeed toward it, then moves the body along its flattened direction.
    CharacterAnimBase& c = owner_;
    CharacterMotor& m = c.Motor();
    // A slide zone (with the slide zones) moves the character itself.
    if (m.get_IsOverlapping()) {
        c.hitWall = true;
        // Both speeds are zeroed so that the drive starts from rest after the overlap instead of
        // easing on from an old speed.
        forwardSpeed = forwardSpeedOut = 0.0f;
        return;
    }
    forwardSpeedOut = 0.0f;
    const Ref<Transform> t = c.transform();
    Vector3 direction = t->forward();
    // Without resetSlideFloats this stays 0, so no drive is wanted and the wind alone can set a
    // target.
    const float s = resetSlideFloats ? c.GetSlideFloat() : 0.0f;
    const bool driveWanted = resetSlideFloats && s < -0.1f;
    float wanted = 0.0f;
    if (resetSlideFloats) {
        GameTimer& turnTimer = c.turnTimer_;
        // Worked out anew each frame: at a factor of 1 a slide float of -0.5 gives 0.5, and the
        // hold shrinks as the float nears 0.
        c.turnTimerDuration_ = driveTimerFactor * std::fabs(s);
        if (turnTimer.HasElapsed(c.turnTimerDuration_)) turnTimer.Stop();
        if (driveWanted && driveMode != kStandingDriveMode) {
            const float b = Mathf::Clamp(blendedMoveMagnitude, kDriveBlendMin, kDriveBlendMax);
            float g = 0.0f;
            switch (driveMode) {
                case 0:
                    // While the turn timer runs g stays 0, so only the slope adds drive. For a
                    // duration of 1.0 the old direction holds until 0.75, then the current facing
                    // takes over.
                    if (!turnTimer.IsRunning()) {
                        slideDirectionLocked = false;
                        g = b * turnDriveScale * driveScale;
                    } else if (turnTimer.get_Elapsed() < c.turnTimerDuration_ * kTurnHoldFraction) {
                        direction = forwardDirection;
                    }
                    break;
                case 1:
                    // This mode adds no drive of its own. The body coasts in the locked direction
                    // until its speed falls under 0.1, and the release takes effect on the next
                    // frame.
                    if (slideDirectionLocked) direction = forwardDirection;
                    if (forwardSpeed < 0.1f) slideDirectionLocked = false;
                    break;
                case 2: g = std::fabs(c.launchSpeedX); break;
                default: break;
            }
            if (m.IsGroundedFree()) {
                const Vector3 normal = m.GetGroundHit().normal;
                // The sign is positive when the normal leans the way the character faces, which is
                // downhill. Ten degrees at the default factor adds 2 downhill and takes 2 away
                // uphill, so the sum can turn negative.
                g += Vector3::Angle(Vector3::up, normal) * Mathf::Sign(normal.x * c.GetFacingSign()) * slopeDriveFactor;
            }
            wanted = std::fabs(s) * g;
        }
    }
    if (c.Wind().windEnabled) {
        float w = c.GetWindPush();
        // A drive the animation asks for damps the push.
        if (driveWanted) w *= 1.0f - s * windBackDamping;
        // The wind goes into the target and not straight into the speed, so it builds up through
        // the same easing.
        wanted += w;
    }
    const float dt = Time::deltaTime();
    // Each frame closes a share of the gap: at the default rate and a step of 0.02 that is 1
    // percent.
    forwardSpeed = Mathf::Lerp(forwardSpeed, wanted, dt * forwardSpeedRate);
    forwardSpeedOut = forwardSpeed;
    if (!driveWanted && !standStartTimer_.IsRunning()) {
        if (resetSlideFloats) c.SetFloat(CharacterAnimBase::kSlideSpeedParameter, 0.0f);
        // In wind too weak to count, the leftover speed is cut before the step below, so the
        // character does not creep on.
        if (c.Wind().windEnabled && c.GetEffectiveWindStrength() < 0.1f) forwardSpeed = forwardSpeedOut = 0.0f;
    } else if (resetSlideFloats) {
        // The animator gets a size from 0 to 1 without the sign; with the default divisor a speed
        // of 1 or more reads as 1.
        c.SetFloat(CharacterAnimBase::kSlideSpeedParameter, Mathf::Clamp01(std::fabs(forwardSpeedOut) / forwardOutDivisor));
    }
    direction.y = 0.0f;
    // Normalizing after the height is removed keeps a pitched body from moving slower than
    // forwardSpeed.
    const Vector3 step = direction.normalized() * (forwardSpeed * dt);
    if (m.get_IsActiveMode()) t->set_position(t->position() + step);
    else c.externalOffset += step;
}

void CharacterSlideDrive::Begin() {
    if (!resetSlideFloats) return;
    CharacterAnimBase& c = owner_;
    driveMode = 0;
    // Tests slideZoneValue and not SlideZone, since SetZone keeps the last value after the zone is
    // gone.
    if (!slideRampDone && !c.DriveZone && slideZoneValue != 0.0f && c.MoveMagnitude < 0.1f) {
        standStartTimer_.Start();
        c.SetFloat(CharacterAnimBase::kSlideParameter, -standStartDrive);
    }
    const float s = c.GetSlideFloat();
    // Hands over half of the last slide's speed, scaled by the float: a velocity of 4 with a float
    // of -0.5 starts the drive at 1.
    if (s < -0.1f) forwardSpeed = slideVelocity.magnitude() * std::fabs(s) * 0.5f;
}

void CharacterSlideDrive::UpdateStandStart() {
    if (!standStartTimer_.IsRunning()) return;
    if (!owner_.DriveZone) owner_.SetFloat(CharacterAnimBase::kSlideParameter, 0.0f);
    if (standStartTimer_.HasElapsed(standStartDuration)) StopStandStart();
}

// ---- the slide zone ----------------------------------------------------------------------

void CharacterSlideDrive::SetZone(const Ref<CharacterProbeTrigger>& zone) {
    SlideZone = zone;
    // An empty zone clears the reference only; the value stays for Begin.
    if (zone) slideZoneValue = zone->get_Value();
}

bool CharacterSlideDrive::ShouldSlide() const {
    const CharacterMotor& m = owner_.Motor();
    // One of the three is enough. The angle test is strict, so ground at exactly slideSlopeAngle
    // does not start a slide by itself.
    return owner_.GetBool(CharacterAnimBase::kSlidingParameter) || m.get_SlidOnSteep() || m.GetGroundSlopeAngle() > slideSlopeAngle;
}

void CharacterSlideDrive::StartTimer() {
    if (!slideStartTimer_.IsRunning()) slideStartTimer_.Start();
}

void CharacterSlideDrive::StopTimer() {
    slideStartTimer_.Stop();
    if (!resetSlideFloats) return;
    owner_.SetFloat(CharacterAnimBase::kSlideParameter, 0.0f);
    owner_.SetFloat(CharacterAnimBase::kSlideSpeedParameter, 0.0f);
}

void CharacterSlideDrive::SetTargetSpeed(float speed) {
    SlideTargetSpeed = speed;
    // The requested speed is kept as given, while the running speed is raised to the minimum: by
    // default a request of 0 starts at 2 and a request of 5 at 5.
    slideCurrentSpeed = std::max(slideMinSpeed, speed);
}

void CharacterSlideDrive::UpdateSlide() {
    if (!SlideZone) return;
    CharacterAnimBase& c = owner_;
    const Ref<Transform> t = c.transform();
    c.ResetFallHeight();
    // Follows the body down each frame, so the height at which the slide began is not kept as the
    // top.
    c.topHeight = t->position().y;
    const float dt = Time::deltaTime();
    const float progress = SlideZone->GetProgress(t->position().x);
    // The curve scales the zone's acceleration by progress: speed 3, acceleration 4, curve 0.5 and
    // a step of 0.02 give 3.04.
    slideCurrentSpeed =
        std::max(kSlideFloorSpeed, slideCurrentSpeed + SlideZone->get_Acceleration() * SlideZone->EvaluateSpeedCurve(progress) * dt);
    // Sliding backwards the rear of the body leads.
    const CharacterMotor& m = c.Motor();
    const bool backwards = c.GetBool(CharacterAnimBase::kSlidingParameter);
    Vector3 normal = backwards ? m.GetRearOuterHit().normal : m.GetFrontOuterHit().normal;
    const Vector3 side = backwards ? -t->right() : t->right();
    // Ground too steep to slide along is slid over level.
    if (Vector3::Angle(normal, Vector3::up) > slideNormalLimit) normal = Vector3::up;
    // The cross product of the right axis and the normal points forward along the surface, and a
    // negated axis turns it backward. Begin later reads the stored velocity, so it must be the
    // real speed, not the frame's step.
    slideVelocity = Vector3::Cross(side, normal).normalized() * slideCurrentSpeed;
    c.externalOffset += slideVelocity * dt;
}

}  // namespace game
