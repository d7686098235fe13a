// The controller's water and swimming (see CharacterWater.h).
#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/physics/Physics.h"
#include "game/characters/animation/controller/CharacterWater.h"

#include "engine/animation/Animator.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/GameManager.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/fx/RendererCurveToggle.h"
#include "game/triggers/WaterEntryTrigger.h"

namespace game {

namespace {
using Base = CharacterAnimBase;

// The sign convention of the deflection test: a z of 0 counts as positive.
bool ZPositive(const Vector3& v) { return v.z >= 0.0f; }
}  // namespace

// ---- entering and leaving ------------------------------------------------------------------

void CharacterWater::Enter(const Entry& entry) {
    const Ref<SwimZoneTrigger>& volume = entry.volume;
    if (!volume) return;
    if (c_.IsBusy || c_.isOnLedge || c_.HasCurrentTraversal() || c_.Traversal().traversalTracker.IsInBand()) return;
    (volume->secondaryWater ? SecondaryWaterVolume : PrimaryWaterVolume) = volume;
    const Ref<CharacterMotor> motor = c_.get_Motor();
    // The slot is already filled here, so a character parented by its motor keeps the volume
    // registered while the rest of the entry is skipped.
    if (motor && motor->get_IsParented()) return;
    c_.SetBool(Base::kUnderWaterReleaseParameter, false);
    c_.SetBool(Base::kJumpOutParameter, false);
    if (entry.first) {
        if (motor) motor->set_VerticalSpeed(0.0f);
        c_.SampleTracker();
    }
    const float h = volume->SurfaceHeight();
    if (volume->secondaryWater)
        c_.OnSecondaryWater(h);
    else
        c_.SetInWater(true, volume->swimFlag, h);
}

void CharacterWater::Exit() {
    if (!c_.EnsureAnimator()) return;
    // The write is limited to animators that declare the blend as a float. The volume slots are
    // not emptied here.
    if (c_.get_Animator()->ParameterType(WaterEntryTrigger::kSwimBlendParameter) == AnimatorControllerParameterType::Float)
        c_.SetFloat(WaterEntryTrigger::kSwimBlendParameter, 0.0f);
}

Ref<SwimZoneTrigger> CharacterWater::ActiveVolume() const {
    return PrimaryWaterVolume ? PrimaryWaterVolume : SecondaryWaterVolume;
}

void CharacterWater::Update() {
    // The latch must have ended first: early in a dive the surfacing point can still be at or
    // above the water, and the pose would be dropped at once. A surface height of negative
    // infinity counts as no known surface.
    if (swimEnabled && c_.IsMotorOverridden && c_.IsUnderwater() && !swimLatchTimer_.IsRunning() &&
        waterSurfaceHeight != Mathf::NegativeInfinity && surfacingPoint &&
        surfacingPoint->position().y >= waterSurfaceHeight)
        c_.SetBool(Base::kSwimPoseParameter, false);
    if (swimLatchTimer_.HasElapsed(swimLatchDuration)) swimLatchTimer_.Stop();
}

void CharacterWater::SetInWater(bool entering, bool toggleRenderers, float surfaceHeight) {
    if (!swimEnabled) return;
    // Platform and event callbacks may destroy the controller that owns this part, so alive is
    // tested after each of them before a member is touched again.
    const Ref<CharacterAnimBase> alive(&c_);
    if (entering && c_.get_CurrentPlatform() && GameManager::get_HasInstance()) {
        c_.DetachFromPlatform();
        if (!alive) return;
    }
    SetSurfaceHeight(surfaceHeight);
    // A character whose motor is already overridden gets the new height but no second entry event.
    // Leaving raises its event only while IsSwimming is set, so a repeated leave stays silent.
    if (entering && !c_.IsMotorOverridden) {
        waterEntered = true;
        c_.SetBool(Base::kInWaterParameter, true);
        RaiseCharacterEvent(c_.WaterChanged, &c_, [] { return WaterEventArgs(true); });
        if (!alive) return;
        if (dryOnlyObject) dryOnlyObject->SetActive(false);
    } else if (!entering && IsSwimming) {
        IsSwimming = false;
        RaiseCharacterEvent(c_.WaterChanged, &c_, [] { return WaterEventArgs(false); });
        if (!alive) return;
        if (dryOnlyObject) dryOnlyObject->SetActive(true);
    }
    if (toggleRenderers) ToggleWetRenderers(false);
}

void CharacterWater::ToggleWetRenderers(bool force) {
    const bool acts = PrimaryWaterVolume ? PrimaryWaterVolume->swimFlag || force : force;
    if (!acts) return;
    if (const Ref<RendererCurveToggle> toggle = c_.GetComponent<RendererCurveToggle>()) toggle->Apply(false);
}

// ---- at the surface ----------------------------------------------------------------------

float CharacterWater::GetFloatPointOffset() {
    return floatPoint ? floatPoint->position().y - c_.transform()->position().y : 0.0f;
}

void CharacterWater::FloatAtSurface(bool drift) {
    const Ref<CharacterAnimBase> alive(&c_);
    c_.DetachFromPlatform();
    if (!alive) return;
    const float dt = Time::deltaTime();
    const Vector3 here = c_.transform()->position();
    // The float point, not the origin, is brought to the surface: with the surface at 10 and the
    // point 1.5 above the origin, the origin aims for 8.5.
    const float targetY = floatSurfaceHeight - GetFloatPointOffset();
    const float y = Mathf::Lerp(here.y, targetY, surfaceFollowRate * dt);
    const float x = here.x + (drift ? c_.MoveValue * surfaceDriftScale * dt : 0.0f);
    c_.externalOffset += Vector3(x - here.x, y - here.y, 0.0f);
    if (c_.MoveMagnitude > 0.1f) {
        const bool right = c_.MoveValue > 0.0f;
        if (right != lastSwimRight) c_.OnSwimDirectionChanged();
        lastSwimRight = right;
    }
}

void CharacterWater::StartSurfaceDip() {
    dipTimer_.Start();
    // Needs the surface height set beforehand. With the default ranges a top height 3.625 above
    // the surface gives 3.625 / 7.25 = 0.5, which UpdateSurfaceDip turns into a dip of 2 seconds
    // and a depth factor of 1.
    surfaceDipAmount = Mathf::Clamp01((c_.topHeight - waterSurfaceHeight) / surfaceDipHeightRange);
}

void CharacterWater::UpdateSurfaceDip() {
    if (!dipTimer_.IsRunning()) return;
    const float duration = Mathf::Lerp(surfaceDipDurationMin, surfaceDipDurationMax, surfaceDipAmount);
    const float depth = Mathf::Lerp(surfaceDipDepthMin, surfaceDipDepthMax, surfaceDipAmount);
    // A duration of zero must not be divided by; the share of 1 treats such a dip as complete.
    const float share = duration > 0.0f ? dipTimer_.get_Elapsed() / duration : 1.0f;
    floatSurfaceHeight = waterSurfaceHeight + depth * surfaceDipCurve.Evaluate(share);
    if (dipTimer_.HasElapsed(duration)) EndSurfaceDip();
}

void CharacterWater::EndSurfaceDip() {
    dipTimer_.Stop();
    floatSurfaceHeight = waterSurfaceHeight;
}

// ---- breath ------------------------------------------------------------------------------

void CharacterWater::Dive(float surfaceHeight) {
    // A repeated call during a dive must not refill the breath or replace the surface height.
    if (breathTimer_.IsRunning()) return;
    ToggleWetRenderers(true);
    SetSurfaceHeight(surfaceHeight);
    c_.SetBool(Base::kDiveParameter, true);
    breathTimer_.Start();
}

void CharacterWater::UpdateBreath() {
    if (!breathTimer_.HasElapsed(breathTime)) return;
    // Stopped until the next dive: one drowning hit per dive.
    breathTimer_.Stop();
    // The timer is already stopped, so a character without Health takes no hit and is not looked
    // up again until another dive.
    const Ref<Health> target = c_.GetComponent<Health>();
    if (!target) return;
    auto damage = std::make_shared<DamageInfo>(Base::kDrowningDamageName);
    // The class-wide default amount, as the fall damage uses.
    const float amount = DamageInfo::kFullAmount;
    damage->Type = Base::kDrowningDamageType;
    damage->FlagB = false;
    damage->set_Amount(amount);
    damage->IntC = 1;
    target->ApplyDamage(Ref<GameObject>(), damage, amount);
}

void CharacterWater::StopHoldBreath() {
    c_.SetBool(Base::kDiveParameter, false);
    breathTimer_.Stop();
}

// ---- the swim pose -------------------------------------------------------------------------

void CharacterWater::EnterSwimPose() {
    // The yaw is snapped to an exact side before BeginSwimming, which turns a left-facing
    // character round.
    c_.transform()->set_localEulerAngles(Vector3(0.0f, c_.IsFacingRight() ? 90.0f : -90.0f, 0.0f));
    c_.SetBool(Base::kSwimPoseParameter, true);
    BeginSwimming();
}

void CharacterWater::BeginSwimming() {
    waterEntered = false;
    c_.IsMotorOverridden = true;
    c_.SetSwimMode(true);
    CharacterMotor& m = c_.Motor();
    m.set_GroundingEnabled(false);
    m.set_GravityActive(false);
    m.set_SlideOnHit(true);
    m.set_UprightSuppressed(true);
    c_.SetLookActive(false);
    if (!c_.IsFacingRight()) {
        c_.Turn180();
        c_.SetFacingRight(true);
    }
}

// ---- steering ------------------------------------------------------------------------------

void CharacterWater::LatchSwimInput() {
    latchedInputX = c_.InputX;
    latchedInputY = c_.InputY;
    swimLatchTimer_.Start();
}

// Turns the input's angle into a pitch, with yaw and roll flipped for level or downward input.
// Input (1, 1) has angle 45 and gives (45, 90, 0); (1, -1) has -45 and gives (45, 270, 180); (-1,
// 1) has 135 and gives (315, 90, 0); (-1, -1) has -135 and gives (315, 270, 180).
Vector3 CharacterWater::AngleToSwimEuler(float angle, float x, float y) {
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
    // One wrap is enough for the results of CharacterWater's AngleToSwimEuler: the largest is 630,
    // for input (-1, 0) with angle 180, and it becomes 270.
    if (euler.x >= 360.0f)
        euler.x -= 360.0f;
    else if (euler.x < 0.0f)
        euler.x += 360.0f;
    return euler;
}
}  // namespace

void CharacterWater::SwimSteer(bool fast) {
    if (!swimEnabled) return;
    // The live input is tested even while the latch runs, so letting go stops the steering at
    // once.
    if (std::fabs(c_.InputX) <= 0.1f && std::fabs(c_.InputY) <= 0.1f) {
        c_.OnSwimStep();
        return;
    }
    float x = swimLatchTimer_.IsRunning() ? latchedInputX : c_.InputX;
    float y = swimLatchTimer_.IsRunning() ? latchedInputY : c_.InputY;
    // Must run before the target is computed, since it may replace x and y with the direction
    // along a wall.
    if (swimWallAvoidance) SwimWallCheck(x, y);
    const Vector3 euler = SwimTarget(c_, x, y);
    const Vector3 direction = (Vector3::right * x + Vector3::up * y).normalized();
    SwimRotate(false, fast, euler, direction, fast ? swimTurnRateFast : swimTurnRate);
}

// Skips the dead zone, the latch and the wall check; extra becomes the z of the direction, which
// is passed on unnormalized.
float CharacterWater::SwimTurnToward(float x, float y, float extra, float rate) {
    if (!swimEnabled) return 0.0f;
    return SwimRotate(false, false, SwimTarget(c_, x, y), Vector3(x, y, extra), rate);
}

float CharacterWater::SwimTurnUpright(bool flag, float scale) {
    return SwimRotate(flag, false, Vector3(0.0f, 90.0f, 0.0f), c_.GetUprightAxis(), swimTurnRate * scale);
}

float CharacterWater::SwimRotate(bool flag, bool flag2, const Vector3& euler, const Vector3& direction, float rate) {
    const Ref<CharacterAnimBase> alive(&c_);
    const float t = Time::deltaTime() * rate;
    // 1.
    const Quaternion current = c_.transform()->rotation();
    const Quaternion step = Quaternion::Slerp(current, Quaternion::Euler(euler), t);
    // This is the turn for one frame, not the whole gap: 90 degrees away, at rate 3 and a 0.02
    // second frame, t is 0.06 and the angle 5.4.
    const float angle = Quaternion::Angle(current, step);
    // 2.
    SwimDirection = Vector3::Lerp(c_.GetSwimAxis(), direction, t);
    // 3.
    float sign = Vector3::Cross(c_.GetSwimAxis(), SwimDirection.normalized()).z <= 0.0f ? 1.0f : -1.0f;
    // A fast turn takes its sense from the side the direction points to, which may not be the
    // shorter way round.
    if (flag2) sign = direction.x >= 0.0f ? 1.0f : -1.0f;
    // 4.
    isSwimTurning = false;
    if (std::fabs(angle) > 0.01f) {
        isSwimTurning = true;
        CharacterMotor& m = c_.Motor();
        // The quaternion only supplies the size of the step; the motor does the turning, about its
        // own position and the body's right axis, and answers non-zero when blocked.
        const int blocked = m.RotateAroundSafe(c_.GetMotorPosition(), c_.transform()->right(), angle * sign);
        if (blocked != 0) {
            const float length = 2.0f * m.GetCapsuleRadius();
            const int mask = PhysicsLayerMasks::get_DefaultCollisionMask();
            RaycastHit hit;
            Vector3 offset;
            if (Physics::Raycast(c_.GetMotorPosition(), c_.GetSwimNormal(), hit, length, mask) ||
                Physics::Raycast(c_.GetMotorPosition(), -c_.GetSwimNormal(), hit, length, mask))
                offset = hit.normal * swimWallPush * Time::deltaTime();
            if (blocked == -1) offset += c_.GetSwimAxis() * -1.0f * swimBlockedPushBack * Time::deltaTime();
            c_.externalOffset += offset;
        }
    }
    // 5.
    if (flag)
        c_.OnSwimStepAlt();
    else
        c_.OnSwimStep();
    if (!alive) return angle;
    // 6.
    const float wanted = Mathf::Clamp01(angle / swimTurnFloatRange) * sign;
    // Smoothed from the value in the animator. With the default range a step of 1.5 degrees asks
    // for 0.5, and 3 or more for the full 1, signed by the turn.
    swimTurnValue = Mathf::Lerp(c_.GetFloat(Base::kSwimTurnParameter), wanted, swimTurnFloatRate * Time::deltaTime());
    c_.SetFloat(Base::kSwimTurnParameter, swimTurnValue);
    return angle;
}

void CharacterWater::SwimWallCheck(float& x, float& y) {
    // Cleared on every call, so a slide lasts only as long as each new check confirms it.
    isWallSliding = false;
    CharacterMotor& m = c_.Motor();
    Vector3 lower, upper;
    m.GetCapsuleEnds(lower, upper);
    const float r = m.GetCapsuleRadius() * swimWallProbeScale;
    const int mask = m.get_CollisionMask();
    // In a crevice (two walls) the slide has no single wall to follow.
    ColliderBuffer walls;
    if (Physics::OverlapSphereNonAlloc(upper, r, walls.items(), mask) != 1) return;
    const Vector3 forward = c_.transform()->forward();
    RaycastHit hit;
    if (Physics::Raycast(upper, forward, hit, 2.0f * r, mask) && DeflectAlongWall(x, y, hit.normal)) return;
    if (Physics::Raycast(upper, -forward, hit, 2.0f * r, mask)) DeflectAlongWall(x, y, hit.normal);
}

bool CharacterWater::DeflectAlongWall(float& x, float& y, const Vector3& normal) {
    Vector3 tangent = Vector3::Cross(normal, c_.transform()->right());
    tangent.z = 0.0f;
    tangent = tangent.normalized();
    // Projecting the swim axis picks the sense of the tangent, so the slide continues the way the
    // swim axis already points.
    const Vector3 along = Vector3::Project(c_.GetSwimAxis(), tangent).normalized();
    const Vector3 input = (Vector3::right * x + Vector3::up * y).normalized();
    if (Vector3::Angle(input, along) > swimWallMaxAngle) return false;
    // Equal signs mean the input lies on the normal's side, away from the wall, and is left alone.
    // With a wall to the right, normal (-1, 0) and along (0, 1) give z -1; input (1, 0) gives +1
    // and is deflected to (0, 1), while (-1, 0) gives -1 and is not.
    if (ZPositive(Vector3::Cross(normal, along).normalized()) == ZPositive(Vector3::Cross(input, along).normalized()))
        return false;
    isWallSliding = true;
    wallSlideDirection = along;
    x = along.x;
    y = along.y;
    return true;
}

// ---- motion --------------------------------------------------------------------------------

void CharacterWater::UpdateSwimMotion(float speed) {
    if (!swimEnabled) return;
    const Ref<CharacterAnimBase> alive(&c_);
    // 1.
    c_.DetachFromPlatform();
    if (!alive) return;
    const float dt = Time::deltaTime();
    // 2.
    float wanted;
    if (speed > 0.0f)
        wanted = speed;
    else if (swimAnimatorDrive)
        wanted = c_.GetSwimSpeed() + swimAnimatorSpeedScale * c_.GetFloat(Base::kSwimSpeedParameter);
    else
        wanted = std::fabs(c_.InputX) > 0.1f || std::fabs(c_.InputY) > 0.1f ? c_.GetSwimSpeed() : 0.0f;
    // 3.
    IPlayableCharacter* source = c_.InputProvider.get();
    if (source != nullptr && source->IsAIControlled()) wanted *= Vector2(c_.InputX, c_.InputY).magnitude();
    // 4.
    if (!std::isfinite(swimSpeed)) swimSpeed = 0.0f;
    // A non-finite value would stay in swimSpeed for good, since each step blends from the last
    // one.
    if (!std::isfinite(wanted)) wanted = 0.0f;
    // 5.
    Vector3 direction = c_.GetSwimAxis();
    // The blend restarts from the swim axis on each call, so at rate 6 and a 0.02 second frame the
    // wall direction gets a steady 12 percent share.
    if (swimWallAvoidance && isWallSliding)
        direction = Vector3::Lerp(direction, wallSlideDirection, swimWallBlendRate * dt);
    // 6.
    swimSpeed = Mathf::Lerp(swimSpeed, wanted, (wanted > swimSpeed ? swimAccelRate : swimDecelRate) * dt);
    // 7, 8.
    c_.externalOffset += ClampToScreenEdges(direction) * swimSpeed * dt;
}

Vector3 CharacterWater::ClampToScreenEdges(Vector3 direction) const {
    // Side 1: the blocking edge lies toward -x (or -y); only moving away from it is allowed.
    if (c_.ScreenEdges().edgeBlockX) direction.x = c_.ScreenEdges().edgeSideX == 1 ? std::max(direction.x, 0.0f) : std::min(direction.x, 0.0f);
    if (c_.ScreenEdges().edgeBlockY) direction.y = c_.ScreenEdges().edgeSideY == 1 ? std::max(direction.y, 0.0f) : std::min(direction.y, 0.0f);
    // The result is not renormalized: with side 1 blocking x, (-0.8, 0.6) becomes (0, 0.6), so
    // movement along the edge keeps just its own share of the speed.
    return direction;
}

void CharacterWater::UpdateSwimDirectionFloat() {
    if (c_.inputLocked) return;
    float value = c_.GetSwimAxis().x;
    if (swimWallAvoidance && isWallSliding)
        value = Mathf::Lerp(value, wallSlideDirection.x, swimWallBlendRate * Time::deltaTime());
    c_.SetFloat(Base::kSwimDirectionParameter,
                Mathf::Lerp(c_.GetFloat(Base::kSwimDirectionParameter), value, swimTurnRate * Time::deltaTime()));
}

// Feeds the same animator float as UpdateSwimDirectionFloat, but from the raw input and without
// the lock test; running both in one frame would smooth it twice toward different targets.
void CharacterWater::UpdateSwimInputFloat() {
    c_.SetFloat(Base::kSwimDirectionParameter,
                Mathf::Lerp(c_.GetFloat(Base::kSwimDirectionParameter), c_.InputX, swimTurnRate * Time::deltaTime()));
}

void CharacterWater::TryJumpFromWater() {
    // Only raises the request; Enter clears it when water next takes the character.
    if (!swimAnimatorDrive && c_.WantsJump()) c_.SetBool(Base::kJumpOutParameter, true);
}

}  // namespace game
