// CharacterAnimBase: swimming. Water volumes hand the controller their surface height; the
// controller floats the character at the surface, dips it on a fall into the water, lets it
// dive and hold its breath (drowning once the breath runs out), and steers it under water in
// the side view's plane: the input becomes a target orientation, the body turns toward it
// around the motor's position, slides along walls and moves along its swim axis.
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/GameManager.h"
#include "game/data/DamageInfo.h"
#include "game/fx/RendererCurveToggle.h"

namespace game {

namespace {
// The sign convention of the deflection test: a z of 0 counts as positive.
bool ZPositive(const Vector3& v) { return v.z >= 0.0f; }
}  // namespace

// ---- entering and leaving ------------------------------------------------------------------

void CharacterAnimBase::SetInWater(bool entering, bool toggleRenderers, float surfaceHeight) {
    // With swimming disabled nothing happens at all, not even the update of the surface height.
    if (!swimEnabled) return;
    const Ref<CharacterAnimBase> alive(this);
    // Detaching comes first because a character in the water must not keep following a platform.
    // It can run foreign code, so the character is checked again before its members are touched.
    if (entering && get_CurrentPlatform() && GameManager::get_HasInstance()) {
        DetachFromPlatform();
        if (!alive) return;
    }
    SetSurfaceHeight(surfaceHeight);
    // BeginSwimming sets IsMotorOverridden, so a volume entered while already swimming updates the
    // height without raising the event again. waterEntered stays set until BeginSwimming clears
    // it.
    if (entering && !IsMotorOverridden) {
        waterEntered = true;
        SetBool(kInWaterParameter, true);
        RaiseCharacterEvent(WaterChanged, this, [] { return WaterEventArgs(true); });
        if (!alive) return;
        if (dryOnlyObject) dryOnlyObject->SetActive(false);
    } else if (!entering && IsSwimming) {
        // The flag drops before the event, so listeners already see a character that no longer
        // swims.
        IsSwimming = false;
        RaiseCharacterEvent(WaterChanged, this, [] { return WaterEventArgs(false); });
        if (!alive) return;
        if (dryOnlyObject) dryOnlyObject->SetActive(true);
    }
    if (toggleRenderers) ToggleWetRenderers(false);
}

void CharacterAnimBase::ToggleWetRenderers(bool force) {
    // The conditional spans the whole expression: with a volume either its swimFlag or force is
    // enough, without one force alone decides.
    const bool acts = PrimaryWaterVolume ? PrimaryWaterVolume->swimFlag || force : force;
    if (!acts) return;
    if (const Ref<RendererCurveToggle> toggle = GetComponent<RendererCurveToggle>()) toggle->Apply(false);
}

// ---- at the surface ----------------------------------------------------------------------

float CharacterAnimBase::GetFloatPointOffset() {
    // Height of the float point above the character's origin, zero when there is no float point.
    return floatPoint ? floatPoint->position().y - transform()->position().y : 0.0f;
}

void CharacterAnimBase::FloatAtSurface(bool drift) {
    const Ref<CharacterAnimBase> alive(this);
    DetachFromPlatform();
    if (!alive) return;
    const float dt = Time::deltaTime();
    const Vector3 here = transform()->position();
    // The float point, not the origin, belongs at the surface: with the surface at 10 and an
    // offset of 1.5, the origin aims for 8.5.
    const float targetY = floatSurfaceHeight - GetFloatPointOffset();
    const float y = Mathf::Lerp(here.y, targetY, surfaceFollowRate * dt);
    const float x = here.x + (drift ? MoveValue * surfaceDriftScale * dt : 0.0f);
    // Only the difference from the current position is added, because externalOffset also collects
    // movement from elsewhere, such as carried objects.
    externalOffset += Vector3(x - here.x, y - here.y, 0.0f);
    if (MoveMagnitude > 0.1f) {
        const bool right = MoveValue > 0.0f;
        // The hook runs before lastSwimRight changes, so the field still holds the old side during
        // the call. Below the magnitude threshold the last side is kept.
        if (right != lastSwimRight) OnSwimDirectionChanged();
        lastSwimRight = right;
    }
}

void CharacterAnimBase::StartSurfaceDip() {
    dipTimer_.Start();
    // The fall height above the water becomes a share from 0 to 1: a top height of 8 over a
    // surface at 3 with a range of 10 gives 0.5, halfway between the shortest and longest dip and
    // between the two depths.
    surfaceDipAmount = Mathf::Clamp01((topHeight - waterSurfaceHeight) / surfaceDipHeightRange);
}

void CharacterAnimBase::UpdateSurfaceDip() {
    if (!dipTimer_.IsRunning()) return;
    const float duration = Mathf::Lerp(surfaceDipDurationMin, surfaceDipDurationMax, surfaceDipAmount);
    const float depth = Mathf::Lerp(surfaceDipDepthMin, surfaceDipDepthMax, surfaceDipAmount);
    // A duration of zero would divide by zero, so the curve is then read at its end.
    const float share = duration > 0.0f ? dipTimer_.get_Elapsed() / duration : 1.0f;
    floatSurfaceHeight = waterSurfaceHeight + depth * surfaceDipCurve.Evaluate(share);
    // Ending comes after the curve was applied and overwrites its last value, so the float height
    // finishes exactly at the water surface whatever the curve ends on.
    if (dipTimer_.HasElapsed(duration)) EndSurfaceDip();
}

void CharacterAnimBase::EndSurfaceDip() {
    dipTimer_.Stop();
    floatSurfaceHeight = waterSurfaceHeight;
}

// ---- breath ------------------------------------------------------------------------------

void CharacterAnimBase::Dive(float surfaceHeight) {
    // A running breath timer marks a dive in progress. Repeated calls therefore cannot refill the
    // breath.
    if (breathTimer_.IsRunning()) return;
    ToggleWetRenderers(true);
    SetSurfaceHeight(surfaceHeight);
    SetBool(kDiveParameter, true);
    breathTimer_.Start();
}

void CharacterAnimBase::UpdateBreath() {
    if (!breathTimer_.HasElapsed(breathTime)) return;
    // Stopped until the next dive: one drowning hit per dive.
    breathTimer_.Stop();
    // The timer is already stopped here, so a character without Health simply takes no hit and is
    // not asked again each frame.
    const Ref<Health> target = GetComponent<Health>();
    if (!target) return;
    auto damage = std::make_shared<DamageInfo>(kDrowningDamageName);
    // The class-wide default amount, as the fall damage uses.
    const float amount = DamageInfo::kFullAmount;
    damage->Type = kDrowningDamageType;
    // Unlike the fall damage, the drowning hit leaves this flag off.
    damage->FlagB = false;
    damage->set_Amount(amount);
    damage->IntC = 1;
    target->ApplyDamage(Ref<GameObject>(), damage, amount);
}

void CharacterAnimBase::StopHoldBreath() {
    // Both go together: leaving the timer running would let UpdateBreath drown a character that no
    // longer dives.
    SetBool(kDiveParameter, false);
    breathTimer_.Stop();
}

// ---- the swim pose -------------------------------------------------------------------------

void CharacterAnimBase::EnterSwimPose() {
    // The yaw must be taken from the facing before BeginSwimming, which makes a left-facing
    // character right-facing.
    transform()->set_localEulerAngles(Vector3(0.0f, IsFacingRight() ? 90.0f : -90.0f, 0.0f));
    SetBool(kSwimPoseParameter, true);
    BeginSwimming();
}

void CharacterAnimBase::BeginSwimming() {
    waterEntered = false;
    IsMotorOverridden = true;
    SetSwimMode(true);
    CharacterMotor& m = Motor();
    // SwimRotate and UpdateSwimMotion now supply rotation and movement, so the motor's grounding,
    // gravity and upright correction are switched off; left on, they would work against the swim
    // pose.
    m.set_GroundingEnabled(false);
    m.set_GravityActive(false);
    m.set_SlideOnHit(true);
    m.set_UprightSuppressed(true);
    SetLookActive(false);
    // Swimming starts with one facing only. From here left and right are expressed by the Euler
    // angles of AngleToSwimEuler instead of the facing flag.
    if (!IsFacingRight()) {
        Turn180();
        SetFacingRight(true);
    }
}

// ---- steering ------------------------------------------------------------------------------

void CharacterAnimBase::LatchSwimInput() {
    // SwimSteer uses this copy in place of the live input for as long as the latch timer runs.
    latchedInputX = InputX;
    latchedInputY = InputY;
    swimLatchTimer_.Start();
}

// Maps an input angle in degrees to the body's pitch, yaw and roll. Upward input gives yaw 90 and
// roll 0, level or downward input yaw 270 and roll 180. Input (1, 1) has angle 45 and pitch 45;
// (-1, 1) has angle 135 and pitch 360 - 45 = 315. The pitch may reach 360 or more, which
// SwimTarget wraps.
Vector3 CharacterAnimBase::AngleToSwimEuler(float angle, float x, float y) {
    float first;
    if (x > 0.0f && y >= 0.0f)
        first = 90.0f - angle;
    else if (x >= 0.0f && y < 0.0f)
        first = angle + 90.0f;
    else if (x <= 0.0f && y > 0.0f)
        first = 360.0f - (angle - 90.0f);
    else
        first = angle + 450.0f;
    return Vector3(first, y > 0.0f ? 90.0f : 270.0f, y > 0.0f ? 0.0f : 180.0f);
}

namespace {
// Step 4 of the steering: the input's angle as the target Euler angles, the first wrapped once.
Vector3 SwimTarget(CharacterAnimBase& c, float x, float y) {
    const float angle = std::atan2(y, x) * 57.29578f;
    Vector3 euler = c.AngleToSwimEuler(angle, x, y);
    // One wrap is enough: the largest pitch comes from straight left, 180 + 450 = 630, which
    // becomes 270.
    if (euler.x >= 360.0f)
        euler.x -= 360.0f;
    else if (euler.x < 0.0f)
        euler.x += 360.0f;
    return euler;
}
}  // namespace

void CharacterAnimBase::SwimSteer(bool fast) {
    if (!swimEnabled) return;
    // The dead zone looks at the live input even while a latch is running, so releasing the stick
    // stops the turn. The step hook still runs, as it does at the end of SwimRotate.
    if (std::fabs(InputX) <= 0.1f && std::fabs(InputY) <= 0.1f) {
        OnSwimStep();
        return;
    }
    float x = swimLatchTimer_.IsRunning() ? latchedInputX : InputX;
    float y = swimLatchTimer_.IsRunning() ? latchedInputY : InputY;
    // The wall check may replace x and y with the wall's direction, so it has to come before both
    // the target angles and the direction are derived from them.
    if (swimWallAvoidance) SwimWallCheck(x, y);
    const Vector3 euler = SwimTarget(*this, x, y);
    const Vector3 direction = (Vector3::right * x + Vector3::up * y).normalized();
    SwimRotate(false, fast, euler, direction, fast ? swimTurnRateFast : swimTurnRate);
}

float CharacterAnimBase::SwimTurnToward(float x, float y, float extra, float rate) {
    if (!swimEnabled) return 0.0f;
    // The extra value reaches only the direction's z; the target angles depend on x and y alone.
    // The direction is passed on without being normalized.
    return SwimRotate(false, false, SwimTarget(*this, x, y), Vector3(x, y, extra), rate);
}

float CharacterAnimBase::SwimTurnUpright(bool flag, float scale) {
    return SwimRotate(flag, false, Vector3(0.0f, 90.0f, 0.0f), GetUprightAxis(), swimTurnRate * scale);
}

// Turns the body one frame toward the target and returns the size of that step in degrees,
// unsigned. The Slerp only measures the step: 90 degrees away with t at 0.1 gives 9. The real turn
// is made around the body's right axis, with its sense chosen separately by sign.
float CharacterAnimBase::SwimRotate(bool flag, bool flag2, const Vector3& euler, const Vector3& direction, float rate) {
    const Ref<CharacterAnimBase> alive(this);
    const float t = Time::deltaTime() * rate;
    // 1.
    const Quaternion current = transform()->rotation();
    const Quaternion step = Quaternion::Slerp(current, Quaternion::Euler(euler), t);
    const float angle = Quaternion::Angle(current, step);
    // 2.
    SwimDirection = Vector3::Lerp(GetSwimAxis(), direction, t);
    // 3.
    float sign = Vector3::Cross(GetSwimAxis(), SwimDirection.normalized()).z <= 0.0f ? 1.0f : -1.0f;
    // In fast mode the input's horizontal side alone picks the sense of the turn, overriding the
    // shorter way found by the cross product.
    if (flag2) sign = direction.x >= 0.0f ? 1.0f : -1.0f;
    // 4.
    isSwimTurning = false;
    if (std::fabs(angle) > 0.01f) {
        isSwimTurning = true;
        CharacterMotor& m = Motor();
        // Any result other than 0 means the turn was obstructed. The body is then pushed off a
        // wall found within two capsule radii on either side along the swim normal.
        const int blocked = m.RotateAroundSafe(GetMotorPosition(), transform()->right(), angle * sign);
        if (blocked != 0) {
            const float length = 2.0f * m.GetCapsuleRadius();
            const int mask = PhysicsLayerMasks::get_DefaultCollisionMask();
            RaycastHit hit;
            Vector3 offset;
            if (Physics::Raycast(GetMotorPosition(), GetSwimNormal(), hit, length, mask) ||
                Physics::Raycast(GetMotorPosition(), -GetSwimNormal(), hit, length, mask))
                offset = hit.normal * swimWallPush * Time::deltaTime();
            // A result of -1 also backs the body away against its swim axis, on top of any push
            // from the wall.
            if (blocked == -1) offset += GetSwimAxis() * -1.0f * swimBlockedPushBack * Time::deltaTime();
            externalOffset += offset;
        }
    }
    // 5.
    if (flag)
        OnSwimStepAlt();
    else
        OnSwimStep();
    // The step hook may destroy the character; the angle is a local and can still be returned.
    if (!alive) return angle;
    // 6.
    const float wanted = Mathf::Clamp01(angle / swimTurnFloatRange) * sign;
    // The float eases toward a signed share of the turn: a step of 5 degrees with a range of 10
    // asks for 0.5 or -0.5, and larger steps stop at 1.
    swimTurnValue = Mathf::Lerp(GetFloat(kSwimTurnParameter), wanted, swimTurnFloatRate * Time::deltaTime());
    SetFloat(kSwimTurnParameter, swimTurnValue);
    return angle;
}

void CharacterAnimBase::SwimWallCheck(float& x, float& y) {
    // Cleared first, so each early return below leaves the character not sliding; only
    // DeflectAlongWall sets it again.
    isWallSliding = false;
    CharacterMotor& m = Motor();
    Vector3 lower, upper;
    m.GetCapsuleEnds(lower, upper);
    const float r = m.GetCapsuleRadius() * swimWallProbeScale;
    const int mask = m.get_CollisionMask();
    // In a crevice (two walls) the slide has no single wall to follow.
    if (Physics::OverlapSphere(upper, r, mask).size() != 1) return;
    const Vector3 forward = transform()->forward();
    RaycastHit hit;
    // The wall may lie on either side of the body. The backward ray is tried only if the forward
    // one led to no deflection, and x and y are still unchanged then.
    if (Physics::Raycast(upper, forward, hit, 2.0f * r, mask) && DeflectAlongWall(x, y, hit.normal)) return;
    if (Physics::Raycast(upper, -forward, hit, 2.0f * r, mask)) DeflectAlongWall(x, y, hit.normal);
}

bool CharacterAnimBase::DeflectAlongWall(float& x, float& y, const Vector3& normal) {
    // The wall's tangent in the side view's plane. Projecting the swim axis onto it picks the one
    // of its two directions that the character is already heading for.
    Vector3 tangent = Vector3::Cross(normal, transform()->right());
    tangent.z = 0.0f;
    tangent = tangent.normalized();
    const Vector3 along = Vector3::Project(GetSwimAxis(), tangent).normalized();
    const Vector3 input = (Vector3::right * x + Vector3::up * y).normalized();
    if (Vector3::Angle(input, along) > swimWallMaxAngle) return false;
    // Only input pressing into the wall is deflected. For a wall with normal (-1, 0) and an upward
    // slide, the first cross product has z -1; input (0.7, 0.7) gives 0.7, so the signs differ and
    // the input becomes (0, 1). Input (-0.7, 0.7) gives -0.7 and is left alone.
    if (ZPositive(Vector3::Cross(normal, along).normalized()) == ZPositive(Vector3::Cross(input, along).normalized()))
        return false;
    isWallSliding = true;
    wallSlideDirection = along;
    x = along.x;
    y = along.y;
    return true;
}

// ---- motion --------------------------------------------------------------------------------

void CharacterAnimBase::UpdateSwimMotion(float speed) {
    if (!swimEnabled) return;
    const Ref<CharacterAnimBase> alive(this);
    // 1.
    DetachFromPlatform();
    if (!alive) return;
    const float dt = Time::deltaTime();
    // 2.
    float wanted;
    // A positive speed from the caller takes precedence over both the animator's drive and the
    // plain input.
    if (speed > 0.0f)
        wanted = speed;
    else if (swimAnimatorDrive)
        wanted = GetSwimSpeed() + swimAnimatorSpeedScale * GetFloat(kSwimSpeedParameter);
    else
        wanted = std::fabs(InputX) > 0.1f || std::fabs(InputY) > 0.1f ? GetSwimSpeed() : 0.0f;
    // 3.
    IPlayableCharacter* source = InputProvider.get();
    // An AI can swim at part speed through its input's length: (0.3, 0.4) halves the speed. Player
    // input is not scaled.
    if (source != nullptr && source->IsAIControlled()) wanted *= Vector2(InputX, InputY).magnitude();
    // 4.
    if (!std::isfinite(swimSpeed)) swimSpeed = 0.0f;
    // swimSpeed feeds into its own next value, so one NaN or infinity would otherwise stay in it
    // for good and spread to the position.
    if (!std::isfinite(wanted)) wanted = 0.0f;
    // 5.
    Vector3 direction = GetSwimAxis();
    if (swimWallAvoidance && isWallSliding) direction = Vector3::Lerp(direction, wallSlideDirection, swimWallBlendRate * dt);
    // 6.
    swimSpeed = Mathf::Lerp(swimSpeed, wanted, (wanted > swimSpeed ? swimAccelRate : swimDecelRate) * dt);
    // 7, 8.
    externalOffset += ClampToScreenEdges(direction) * swimSpeed * dt;
}

Vector3 CharacterAnimBase::ClampToScreenEdges(Vector3 direction) const {
    // Side 1: the blocking edge lies toward -x (or -y); only moving away from it is allowed.
    if (ScreenEdges().edgeBlockX) direction.x = ScreenEdges().edgeSideX == 1 ? std::max(direction.x, 0.0f) : std::min(direction.x, 0.0f);
    // The blocked part is cut to zero without renormalizing the rest, so a diagonal swimmer at an
    // edge keeps only the speed of its free axis.
    if (ScreenEdges().edgeBlockY) direction.y = ScreenEdges().edgeSideY == 1 ? std::max(direction.y, 0.0f) : std::min(direction.y, 0.0f);
    return direction;
}

void CharacterAnimBase::UpdateSwimDirectionFloat() {
    // While input is locked the float keeps its last value. UpdateSwimInputFloat writes the same
    // parameter without this check, from the raw input instead of the body's axis.
    if (inputLocked) return;
    float value = GetSwimAxis().x;
    if (swimWallAvoidance && isWallSliding)
        value = Mathf::Lerp(value, wallSlideDirection.x, swimWallBlendRate * Time::deltaTime());
    SetFloat(kSwimDirectionParameter,
             Mathf::Lerp(GetFloat(kSwimDirectionParameter), value, swimTurnRate * Time::deltaTime()));
}

void CharacterAnimBase::UpdateSwimInputFloat() {
    SetFloat(kSwimDirectionParameter,
             Mathf::Lerp(GetFloat(kSwimDirectionParameter), InputX, swimTurnRate * Time::deltaTime()));
}

void CharacterAnimBase::TryJumpFromWater() {
    // Under animator drive a jump request is ignored here. Otherwise the flag is only raised,
    // never lowered, by this method.
    if (!swimAnimatorDrive && WantsJump()) SetBool(kJumpOutParameter, true);
}

}  // namespace game
