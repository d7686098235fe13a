/*
 * Drives a gripped object from the character's input and keeps it on the ground below it. Begin
 * picks the hand, the handles, the resting tilt and the speed curve that later frames read. Update
 * then checks that the grip still holds, lets UpdateDrive turn input into speed, effort and
 * direction, and lets FollowGround cast rays, turn the object and move it. End can be reached from
 * several depths of a frame, and it raises an event whose handler may destroy the component, so
 * callers return or test their handles again before touching state.
 */
#include "game/characters/interaction/PushPullBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/core/DebugLog.h"
#include "game/triggers/InteractionZone.h"

namespace game {

namespace {
constexpr float kRadToDeg = 57.29578f;

// Maps an angle to the range from -180 up to, but not including, 180: 350 becomes -10 and 180
// becomes -180.
float Wrap180(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so -190 gives -10 here and needs a full turn
    // added to end up as 170.
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// Height is left out, so a handle far above or below the character can still count as near.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The slope a ground hit stands for, in degrees: positive where the ground rises toward +x.
float SlopeAngle(const RaycastHit& hit) {
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float d = Mathf::Clamp(Vector3::Dot(hit.normal, Vector3::up), -1.0f, 1.0f);
    // A normal of (-0.5, 0.87, 0) leans toward -x on ground rising toward +x, and gives about +30.
    // On flat ground the angle is 0, so the sign doesn't matter.
    return -std::acos(d) * kRadToDeg * Mathf::Sign(hit.normal.x);
}
}  // namespace

// These fields are inherited, and a constructor can't name inherited members in its initialiser
// list, so they are assigned in the body.
PushPullBehavior::PushPullBehavior() {
    SettingsOffset = 0.1f;
    TurnDuration = 0.3f;
    RestorePhysicsOnEnd = true;
    SavedUseGravity = true;
}

void PushPullBehavior::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("HandPointRight", HandPointRight);
    r.Field("HandPointLeft", HandPointLeft);
    r.Field("PushCurve0", PushCurve0);
    r.Field("PushCurve1", PushCurve1);
    r.Field("PushCurve2", PushCurve2);
    r.Field("PullCurve0", PullCurve0);
    r.Field("PullCurve1", PullCurve1);
    r.Field("PullCurve2", PullCurve2);
    r.Field("PushCurveDurations", PushCurveDurations);
    r.Field("PullCurveDurations", PullCurveDurations);
    r.Field("PushStepDurations", PushStepDurations);
    r.Field("PullStepDurations", PullStepDurations);
    r.Field("EffortRate", EffortRate);
    r.Field("FollowRate", FollowRate);
    r.Field("TiltRate", TiltRate);
    r.Field("MaxTiltChange", MaxTiltChange);
    r.Field("RayHeight", RayHeight);
    r.Field("RaySpacing", RaySpacing);
    r.Field("MaxHandleDistance", MaxHandleDistance);
}

void PushPullBehavior::Awake() {
    HoldObjectBehavior::Awake();
    CurveTimer = GameTimer();
    StepTimer = GameTimer();
    BlockedLeft = BlockedRight = false;
    // Stays empty for a controller of another type; End uses that to decide whether it must
    // restore the motor itself.
    Humanoid = Controller.As<HumanoidAnimController>();
}

// ---- animator access (nothing without an animator) ---------------------------------------

void PushPullBehavior::SetAnimatorBool(const char* name, bool value) {
    if (Controller && Controller->EnsureAnimator()) Controller->SetBool(name, value);
}

void PushPullBehavior::SetAnimatorFloat(const char* name, float value) {
    if (Controller && Controller->EnsureAnimator()) Controller->SetFloat(name, value);
}

float PushPullBehavior::GetAnimatorFloat(const char* name) {
    return Controller && Controller->EnsureAnimator() ? Controller->GetFloat(name) : 0.0f;
}

// The handler runs arbitrary code and may destroy this component, so a caller that goes on
// afterwards needs its own handle to test.
void PushPullBehavior::Raise(bool flag, bool active) {
    if (!Moved.IsSet()) return;
    PushPullEventArgs args(Target, flag, active);
    Moved(this, &args);
}

// ---- supporting operations ---------------------------------------------------------------

void PushPullBehavior::FindNearestHandle() {
    // Cleared first, so that a missing zone or an empty list leaves no handle from an earlier
    // grip.
    NearHandle = nullptr;
    if (!Zone) return;
    const Vector3 here = transform()->position();
    float best = Mathf::Infinity;
    for (const Ref<Transform>& handle : Zone->handlePoints) {
        if (!handle) continue;
        const float d = Vector3::Distance(handle->position(), here);
        // The strict comparison keeps the first of two equally distant handles.
        if (d < best) {
            best = d;
            NearHandle = handle;
        }
    }
}

// Picks the lowest handle other than NearHandle, so FindNearestHandle must run first. With handles
// at the four corners of a box and the near one at the bottom left, this finds the bottom right.
void PushPullBehavior::FindFarHandle() {
    FarHandle = nullptr;
    if (!Zone) return;
    float lowest = Mathf::Infinity;
    for (const Ref<Transform>& handle : Zone->handlePoints) {
        if (!handle || handle.SameHandle(NearHandle)) continue;
        if (handle->position().y < lowest) {
            lowest = handle->position().y;
            FarHandle = handle;
        }
    }
}

// An end handle is only looked for on a side where the zone has a limit; on the other side it
// stays null and UpdateLimits never blocks that way.
void PushPullBehavior::FindEndHandles() {
    LeftmostHandle = RightmostHandle = nullptr;
    if (!Zone) return;
    float minX = Mathf::Infinity, maxX = -Mathf::Infinity;
    for (const Ref<Transform>& handle : Zone->handlePoints) {
        if (!handle) continue;
        const float x = handle->position().x;
        if (Zone->leftLimit && x < minX) {
            minX = x;
            LeftmostHandle = handle;
        }
        if (Zone->rightLimit && x > maxX) {
            maxX = x;
            RightmostHandle = handle;
        }
    }
}

// Takes the hits by value because it sorts them; the physics query promises no order by distance.
bool PushPullBehavior::FirstValidHit(std::vector<RaycastHit> hits, RaycastHit& hit) const {
    const RaycastHitDistanceComparer nearer;
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const RaycastHit& a, const RaycastHit& b) { return nearer.Compare(a, b) < 0; });
    for (const RaycastHit& h : hits) {
        const Ref<Transform> t = h.transform();
        if (!t) continue;
        // Rays start at or near the object, so its own collider would often be the first hit and
        // hide the ground.
        if (Target && t->gameObject() == Target) continue;
        if (Zone && (t == Zone->rightLimit || t == Zone->leftLimit)) continue;
        hit = h;
        return true;
    }
    return false;
}

// Despite the name the direction is free: Follow casts against the ground normal instead of
// straight down. Without a zone the ray is 2 units long.
bool PushPullBehavior::CastDown(const Vector3& origin, const Vector3& direction, RaycastHit& hit) const {
    const float length = Zone ? Zone->probeRange : 2.0f;
    // Ground rays look for ground: trigger volumes (zones, their settings triggers) are not it.
    return FirstValidHit(Physics::RaycastAll(origin, direction, length, PhysicsLayerMasks::get_PushPullMask(),
                                             QueryTriggerInteraction::Ignore),
                         hit);
}

bool PushPullBehavior::IsObjectAboveHands() const {
    if (!Zone || !ActiveHand) return false;
    int above = 0;
    for (const Ref<Transform>& handle : Zone->handlePoints)
        if (handle && handle->position().y > ActiveHand->position().y) ++above;
    // Needs exactly four handle points strictly above the hand; three of four, or one level with
    // the hand, leaves the grip in place.
    return above == 4;
}

// Puts the speed curve and the effort steps back to their start, both for a new grip and for a
// change between pushing and pulling. Weight class 0 has no steps to climb, so its step timer
// isn't started.
void PushPullBehavior::RestartEffort() {
    CurveTimer.Start();
    StepIndex = 0;
    EffortTarget = 0.0f;
    SetAnimatorFloat(kEffortParameter, 0.0f);
    if (WeightClass != 0) StepTimer.Start();
}

bool PushPullBehavior::IsCloseToHandle() const {
    if (!NearHandle || !Motor) return false;
    return HorizontalDistance(transform()->position(), NearHandle->position()) < Motor->GetCapsuleRadius() + Motor->GetSkin();
}

// Covers a share of the remaining gap each frame, so the object eases in: at a rate of 3 and a
// frame of 0.02 s it moves 6% of the way. Target must be set.
void PushPullBehavior::FollowTo(const Vector3& point) {
    const Ref<Transform> t = Target->transform();
    t->set_position(Vector3::Lerp(t->position(), point, Time::deltaTime() * FollowRate));
}

// Width along world x, preferring the zone's body collider; 0 without any collider, which puts the
// centre ray right at the hand.
float PushPullBehavior::BoundsWidth() const {
    if (Zone && Zone->bodyCollider) return Zone->bodyCollider->bounds().size().x;
    if (Target)
        if (const Ref<Collider> c = Target->GetComponent<Collider>()) return c->bounds().size().x;
    return 0.0f;
}

Vector3 PushPullBehavior::GetMoveDirection() {
    // At a standstill the last decided direction is used, so the result is never a zero direction
    // merely because the input is idle.
    const float sign = Moving ? (Pushing ? 1.0f : -1.0f) : (PushDirection ? 1.0f : -1.0f);
    return transform()->forward() * sign;
}

// Gives the offset in the object's own axes, so that it points along the move however the object
// is turned. With the object on its side and up at -x, a move toward +x gives y = -0.1, which is
// +x in the world.
Vector3 PushPullBehavior::GetSettingsOffset() {
    const float s = Mathf::Sign(GetMoveDirection().x);
    const Vector3 u = Target ? Target->transform()->up() : Vector3::up;
    if (std::fabs(u.x) > std::fabs(u.y)) return Vector3(0.0f, Mathf::Sign(u.x) * s * SettingsOffset, 0.0f);
    return Vector3(Mathf::Sign(u.y) * s * SettingsOffset, 0.0f, 0.0f);
}

// ---- Begin and End -----------------------------------------------------------------------

bool PushPullBehavior::Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) {
    if (zone && zone->IsTimerRunning()) {
        Trace("refused: the object is still pushed off");
        EndInteraction();
        return false;
    }
    // Nothing of this behaviour is changed before the base class accepts the grip, so a refusal
    // here needs no undoing.
    if (!HoldObjectBehavior::Begin(target, zone)) return false;
    if (zone) zone->set_SecondFlag(true);
    BlockedLeft = BlockedRight = false;
    const bool right = !Controller || Controller->IsFacingRight();
    ActiveHand = right ? HandPointRight : HandPointLeft;
    if (Motor) {
        Motor->set_NoOverlapRevert(true);
        Motor->SetSlopeProjection(false);
    }
    IPlayableCharacter* input = Controller ? Controller->get_InputProvider() : nullptr;
    PushDirection = input != nullptr && input->GetMoveX() > 0.0f;
    FindNearestHandle();
    FindFarHandle();
    FindEndHandles();
    // A handle distance of 1 with a spacing of 0.25 gives 4, from which Tilt casts two rays
    // between the handles. The check on the spacing prevents a division by zero.
    if (RaySpacing > 0.0f && NearHandle && FarHandle)
        RayCount = Mathf::RoundToInt(HorizontalDistance(FarHandle->position(), NearHandle->position()) / RaySpacing);
    BaseTilt = 0.0f;
    const Vector3 up = target->transform()->up();
    RaycastHit ground;
    if (CastDown(target->transform()->position(), Vector3::down, ground)) {
        // The angle between the ground normal and the object's up is its resting pose, which Tilt
        // adds back to the slope: 0 for an upright box, 90 for one on its side.
        const float dot = Vector3::Dot(ground.normal, up);
        float tilt = std::acos(Mathf::Clamp(dot, -1.0f, 1.0f)) * kRadToDeg;
        if (std::isnan(tilt)) tilt = 0.0f;
        // acos can't tell the two sides apart. An up vector along -x is a z rotation of 90, while
        // one along +x is 270, hence the extra half turn.
        if (std::fabs(dot) < 0.01f && Vector3::Dot(Vector3(1, 0, 0), up) > 0.0f) tilt += 180.0f;
        BaseTilt = tilt;
    }
    // The class indexes arrays of three, so any other set index is brought into 0 to 2.
    WeightClass = zone ? Mathf::Clamp(zone->animationSetIndex, 0, 2) : 0;
    const size_t w = static_cast<size_t>(WeightClass);
    ActiveCurveDuration = PushDirection ? PushCurveDurations[w] : PullCurveDurations[w];
    const std::array<const AnimationCurve*, 3> push{&PushCurve0, &PushCurve1, &PushCurve2};
    const std::array<const AnimationCurve*, 3> pull{&PullCurve0, &PullCurve1, &PullCurve2};
    // Points at a member curve rather than copying it, so it is valid only as long as this
    // component.
    ActiveCurve = PushDirection ? push[w] : pull[w];
    SetAnimatorBool(kPushParameter, true);
    RestartEffort();
    // Taken before the event, since gameObject() may not be used once a handler has destroyed the
    // component.
    const Ref<PushPullBehavior> alive(this);
    Raise(PushDirection, true);
    if (alive) DebugLog::Log(gameObject()->name() + ": grips " + target->name());
    return true;
}

void PushPullBehavior::End() {
    if (Controller) {
        Controller->set_SpeedOverride(-1.0f);
        SetAnimatorBool(kPushParameter, false);
        SetAnimatorBool(kPushMotionParameter, false);
        Controller->HandsEngaged = false;
        // UpdateDrive sets the animator speed to 0 while the object is blocked or at rest; without
        // this the character would stay frozen after letting go.
        if (Controller->EnsureAnimator()) Controller->SetAnimatorSpeed(1.0f);
        Controller->set_MoveValue(0.0f);
    }
    if (Motor) {
        Motor->set_CollisionResolveEnabled(true);
        // A humanoid's hands-on states undo the rest when its push animation ends; any other
        // pusher has no such state and would keep a motor that never reverts overlaps.
        if (!Humanoid) {
            Motor->set_NoOverlapRevert(false);
            Motor->SetSlopeProjection(true);
        }
    }
    // Only these two body modes hand the object to physics on an ordinary release; in the others
    // its body is left as it was.
    if (Target && Zone && (Zone->bodyMode == 3 || Zone->bodyMode == 4))
        if (const Ref<Rigidbody> body = Target->GetComponent<Rigidbody>()) {
            Trace("object released to physics");
            body->set_isKinematic(false);
        }
    const Ref<PushPullBehavior> alive(this);
    EndInteraction();
    if (!alive) return;
    NearHandle = FarHandle = nullptr;
    // Copied before the base class ends the hold, so the closing event names the object whatever
    // happens to Target there.
    const Ref<GameObject> target = Target;
    HoldObjectBehavior::End();
    if (!alive) return;
    PushPullEventArgs args(target, Pushing, false);
    if (Moved.IsSet()) Moved(this, &args);
}

// ---- the frame ---------------------------------------------------------------------------

void PushPullBehavior::UpdateLimits() {
    // Recomputed from scratch each frame, so a block lifts as soon as the object or the screen
    // edge moves away.
    BlockedLeft = BlockedRight = false;
    if (!Zone) return;
    const bool edgeBlocked = Controller && Controller->ScreenEdges().edgeBlockX;
    const int edgeSide = Controller ? Controller->ScreenEdges().edgeSideX : -1;
    if (Zone->leftLimit && LeftmostHandle) {
        // The outermost handle is compared, not the object's origin, so the whole width of the
        // object stops at the limit.
        BlockedLeft = LeftmostHandle->position().x <= Zone->leftLimit->position().x;
        if (edgeBlocked && edgeSide == 1) BlockedLeft = true;
    }
    if (Zone->rightLimit && RightmostHandle) {
        BlockedRight = RightmostHandle->position().x >= Zone->rightLimit->position().x;
        if (edgeBlocked && edgeSide == 0) BlockedRight = true;
    }
}

// Climbs one step per elapsed duration until the index equals the weight class. Class 2 goes 0, 1,
// 2 and so reaches effort levels 0, 0.5 and 1; class 1 stops at 0.5.
void PushPullBehavior::UpdateEffortSteps() {
    const float duration = StepDurations()[static_cast<size_t>(StepIndex)];
    if (!StepTimer.HasElapsed(duration)) return;
    ++StepIndex;
    if (StepIndex >= WeightClass) StepTimer.Stop();
    else StepTimer.Start();
    StepIndex = Mathf::Clamp(StepIndex, 0, 2);
}

bool PushPullBehavior::UpdateDrive() {
    UpdateLimits();
    // Last frame's input along the facing decides the direction, with hysteresis.
    const float f = GetAnimatorFloat(kPushInputParameter);
    // An input of 0.1 either way changes nothing, so a stick near its centre doesn't flip the
    // direction.
    if (f > kInputThreshold) PushDirection = true;
    else if (f <= -kInputThreshold) PushDirection = false;

    IPlayableCharacter* input = Controller ? Controller->get_InputProvider() : nullptr;
    const float x = input != nullptr ? input->GetMoveX() : 0.0f;
    // Only input toward the blocked side is stopped; the opposite input passes, so the object can
    // be moved away from a limit.
    if ((x > 0.0f && BlockedRight) || (x < 0.0f && BlockedLeft)) {
        if (Controller && Controller->EnsureAnimator()) Controller->SetAnimatorSpeed(0.0f);
        return false;
    }
    // Turns world input into input along the facing: facing left with the stick to the left gives
    // a positive value, a push.
    const float d = x * (Controller ? Controller->GetFacingSign() : 1.0f);
    Pushing = d > kInputThreshold;

    if (CurveTimer.IsRunning()) {
        // A duration of zero or less jumps to the end of the curve instead of dividing by it.
        const float t = ActiveCurveDuration > 0.0f ? CurveTimer.get_Elapsed() / ActiveCurveDuration : 1.0f;
        if (Controller) Controller->set_SpeedOverride(Mathf::Clamp01(ActiveCurve ? ActiveCurve->Evaluate(t) : 0.0f));
        if (CurveTimer.HasElapsed(ActiveCurveDuration)) CurveTimer.Stop();
    } else if (Controller) {
        // Once the curve has run out the object moves at full speed.
        Controller->set_SpeedOverride(1.0f);
    }
    UpdateEffortSteps();
    if (IsObjectAboveHands()) {
        // End has cleared the handles, so the false result keeps Update from going on to the
        // ground step.
        End();
        return false;
    }
    SetAnimatorFloat(kPushInputParameter, d);
    Moving = std::fabs(d) > kInputThreshold && !(Target && Obstructed);
    // The motor's collision resolve is off only during an actual push; pulling or standing still
    // turns it on again.
    if (Motor) Motor->set_CollisionResolveEnabled(!Pushing || !Moving);
    if (Controller && Controller->EnsureAnimator()) Controller->SetAnimatorSpeed(Moving ? 1.0f : 0.0f);
    // Standing still doesn't count toward the curve or the effort steps. A timer that was stopped
    // is neither running nor paused, so it isn't revived here.
    for (GameTimer* timer : {&CurveTimer, &StepTimer}) {
        if (Moving && timer->IsPaused()) timer->Resume();
        else if (!Moving && timer->IsRunning()) timer->Pause();
    }
    // PushDirection still reflects the previous input, so a switch from push to pull differs for
    // one frame and restarts the effort once. It comes before the effort lookup so that the new
    // step 0 applies at once.
    if (Moving && Pushing != PushDirection) RestartEffort();
    EffortTarget = EffortLevels[static_cast<size_t>(StepIndex)];
    Effort = Mathf::Lerp(Effort, EffortTarget, Time::deltaTime() * EffortRate);
    SetAnimatorFloat(kEffortParameter, Effort);
    return true;
}

void PushPullBehavior::Update() {
    const Ref<PushPullBehavior> alive(this);
    UpdateHold();
    // The base update may end the hold or destroy the component, so both are checked before any
    // member is used.
    if (!alive || !IsActive) return;
    IPlayableCharacter* input = Controller ? Controller->get_InputProvider() : nullptr;
    // A missing input provider counts as a released control.
    if (input == nullptr || !input->IsInteractHeld()) {
        End();
        return;
    }
    if (NearHandle && HorizontalDistance(NearHandle->position(), transform()->position()) > MaxHandleDistance) {
        End();
        return;
    }
    StepIndex = Mathf::Clamp(StepIndex, 0, 2);
    if (!Target) return;
    if (!UpdateDrive() || !alive || !IsActive || !Target) return;
    if (!ActiveHand) return;
    // The object stays on the spot until the controller reports the hands engaged, even though
    // speed and effort are already being updated.
    if (!Controller || !Controller->get_HandsEngaged()) {
        if (IsCloseToHandle() && Humanoid) Humanoid->ApplyFallVelocity();
        return;
    }
    FollowGround();
}

bool PushPullBehavior::FollowGround() {
    const Ref<Transform> self = transform();
    const Vector3 up = Vector3::up;
    // Moves the origin from the hand into the object: a width of 2 and an offset of 0.35 put it
    // 0.7 ahead.
    const Vector3 centreOrigin =
        ActiveHand->position() + self->forward() * (BoundsWidth() * (Zone ? Zone->probeOffset : 0.35f));
    GroundRays[0] = {centreOrigin, Vector3::down};
    RaycastHit centre;
    const bool centreFound = CastDown(centreOrigin, Vector3::down, centre);
    RaycastHit nearHit, farHit;
    bool nearFound = false, farFound = false;
    if (NearHandle) {
        // Raised so that a handle lying on or slightly below the surface still has the ground
        // beneath its ray.
        GroundRays[1] = {NearHandle->position() + up * RayHeight, Vector3::down};
        nearFound = CastDown(GroundRays[1].origin, Vector3::down, nearHit);
    }
    if (FarHandle) {
        GroundRays[2] = {FarHandle->position() + up * RayHeight, Vector3::down};
        farFound = CastDown(GroundRays[2].origin, Vector3::down, farHit);
    }
    if (!centreFound) {
        // No ground under the object: physics takes it, with a push along the character's way.
        if (const Ref<Rigidbody> body = Target->GetComponent<Rigidbody>(); body && Zone && Zone->bodyMode != 0) {
            Trace("no ground: the object is pushed off");
            body->set_isKinematic(false);
            { const Vector3 f = self->forward(); Zone->StartPush(f.x, f.y, f.z); }
        }
        End();
        return false;
    }
    Tilt(nearFound ? &nearHit : nullptr, farFound ? &farHit : nullptr);
    // Ground under the centre alone keeps the grip, but there is no handle to line up, so the
    // object stays where it is.
    if (!nearFound && !farFound) return true;
    Follow(nearFound ? &nearHit : nullptr, farFound ? &farHit : nullptr);
    return true;
}

// Averages the slopes found and eases the object's z rotation toward them. Slopes of 10 and 20
// give 15; with a resting tilt of 90 the object heads for 105.
void PushPullBehavior::Tilt(const RaycastHit* nearHit, const RaycastHit* farHit) {
    intermediateOrigins_.clear();
    float sum = 0.0f;
    int count = 0;
    if (nearHit != nullptr) {
        sum += SlopeAngle(*nearHit);
        ++count;
    }
    if (farHit != nullptr) {
        sum += SlopeAngle(*farHit);
        ++count;
    }
    const int k = RayCount - 2;
    if (nearHit != nullptr && farHit != nullptr && k >= 1) {
        for (int i = 1; i <= k; ++i) {
            // With a RayCount of 5, k is 3 and the rays fall at 0.2, 0.4 and 0.6 of the way from
            // the near to the far handle.
            const float t = static_cast<float>(i) / static_cast<float>(k + 2);
            const Vector3 origin = Vector3::Lerp(NearHandle->position(), FarHandle->position(), t) + Vector3::up * RayHeight;
            intermediateOrigins_.push_back(origin);
            RaycastHit hit;
            if (CastDown(origin, Vector3::down, hit)) {
                sum += SlopeAngle(hit);
                ++count;
            }
        }
    }
    if (count == 0) return;
    float w = sum / static_cast<float>(count);
    const Ref<Transform> t = Target->transform();
    // The slope is a world angle but the rotation written is local, so the parent's own turn is
    // taken out.
    if (const Ref<Transform> parent = t->parent()) w -= Wrap180(parent->eulerAngles().z);
    w = Wrap180(w);
    // Without the resting tilt, so that it compares directly with the slope.
    const float current = Wrap180(t->localEulerAngles().z - BaseTilt);
    // With the default limit, a turn from 10 to 80 is skipped, so a wall or a step edge caught by
    // a ray doesn't flip the object.
    if (std::fabs(w - current) < MaxTiltChange)
        t->set_localEulerAngles(Vector3(0.0f, 0.0f, Mathf::Lerp(current, w, Time::deltaTime() * TiltRate) + BaseTilt));
}

void PushPullBehavior::Follow(const RaycastHit* nearHit, const RaycastHit* farHit) {
    // A push is led by the far handle, the front of the object; a pull, or a push without far
    // ground, uses the near one.
    const bool useFar = Pushing && farHit != nullptr;
    const RaycastHit* chosen = useFar ? farHit : nearHit;
    if (chosen == nullptr) return;
    const Vector3 hand = ActiveHand->position();
    Vector3 origin = hand;
    if (useFar) {
        // Carries the hand's offset from the near handle over to the far one. Hand (1, 1), near
        // (1.2, 0.9) and far (2.2, 0.9) give an origin of (2, 1).
        const Vector3 shift = hand - NearHandle->position();
        origin = FarHandle->position() + Vector3(shift.x, shift.y, 0.0f);
    }
    RaycastHit hit;
    Ref<Transform> anchor = useFar ? FarHandle : NearHandle;
    // Casting against the normal meets a slope at a right angle.
    if (!CastDown(origin, -chosen->normal, hit)) {
        if (!useFar || nearHit == nullptr || !CastDown(hand, -nearHit->normal, hit)) return;
        // The anchor must change together with the ray, or the object would jump by the distance
        // between the handles.
        anchor = NearHandle;
    }
    const Ref<Transform> t = Target->transform();
    // The position that puts the anchor handle on the hit point, keeping its present offset from
    // the object's origin.
    const Vector3 wanted = hit.point + (t->position() - anchor->position());
    const bool forward = Vector3::Dot(wanted - t->position(), transform()->forward()) > 0.0f;
    // Moves against the current action are dropped: a push never draws the object back, and a pull
    // never shoves it forward.
    if (forward == Pushing) FollowTo(wanted);
}

void PushPullBehavior::OnDrawGizmos() {
    if (!Controller || !Controller->get_HandsEngaged() || !Target) return;
    const float length = Zone ? Zone->probeRange : 2.0f;
    const std::array<Color, 3> colors{Color::yellow, Color::cyan, Color::magenta};
    // Yellow is the centre ray, cyan the near handle and magenta the far one; a ray not cast this
    // frame shows its last origin.
    for (size_t i = 0; i < GroundRays.size(); ++i) {
        Gizmos::set_color(colors[i]);
        Gizmos::DrawLine(GroundRays[i].origin, GroundRays[i].origin + Vector3::down * length);
    }
}

}  // namespace game
