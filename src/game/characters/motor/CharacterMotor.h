#pragma once
// The capsule mover of every character. It owns no animation and reads no input: the
// character's controller and its states hand it displacements (Move), a vertical speed and
// switches, and once per fixed step the motor turns them into a position that does not pass
// through the level. It probes the ground with six downward rays, sweeps the capsule along the
// horizontal and the vertical part of the step's move, climbs steps, slides off edges, snaps to
// the ground, pushes itself out of overlaps and integrates gravity into its vertical speed.
//
// Contacts go to the character's own object by message name: kContactMessage with a
// MotorCollisionInfo, kLedgeMessage and kOverlapMessage without argument. Their receivers may
// destroy or switch off the character, its ground or anything else: the step stops there.
//
// Timing: every enabled motor steps once per fixed step, after that step's FixedUpdates (so
// the controller's ApplyExternalOffset, a FixedUpdate, moves in the same step) and before the
// physics step; dt is the fixed step. The program's fixed step is its frame (1/60 s).
//
// Rest: a step that changed nothing (grounded, no move, no message, gravity settled, the pose,
// the settings and its own state as they were) lets the motor rest, as a rigid body sleeps: the
// steps after it keep its results without a query, until something the step reads changes:
// its state or settings (every setter wakes it; the public settings are compared), its pose,
// parent or capsule, its velocity, the step's time or gravity, or a collider of its collision
// mask added, removed, switched, moved or reshaped within its probe reach (the physics layer's
// record of changes). A resting step gives what a full step would have given, to the bit.
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/physics/Physics.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"
#include "game/core/Prelude.h"
#include "game/core/DebugInspectable.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CharacterMotor;
struct MotorRestScalars;
class VelocityTracker;

// One contact of the motor's capsule, as the motor reports it.
class MotorCollisionInfo {
public:
    enum : int { kUnclassified = 0, kGround = 1, kHead = 2, kWallAhead = 3, kWallBehind = 4 };

    MotorCollisionInfo() = default;
    MotorCollisionInfo(const Ref<CharacterMotor>& motor, const RaycastHit& hit);

    // Whether the hit had a transform, and it is still alive.
    bool HasTransform() const { return static_cast<bool>(Transform); }
    bool HasHitTransform() const { return HasTransform(); }

    Ref<CharacterMotor> Motor;
    Ref<engine::Collider> Collider;
    Ref<engine::GameObject> GameObject;
    // The hit rigidbody's transform, else the collider's.
    Ref<engine::Transform> Transform;
    Ref<engine::Rigidbody> Rigidbody;
    Vector3 Point;
    Vector3 Normal;
    int Kind = kUnclassified;
};

class CharacterMotor : public MonoBehaviour, public IDebugInspectable {
    ENGINE_COMPONENT(CharacterMotor, MonoBehaviour)
public:
    // The messages sent to the character's object, and the layers the motor names.
    static constexpr const char* kContactMessage = "OnMotorCollision";
    static constexpr const char* kLedgeMessage = "OnMotorLedgeLost";
    static constexpr const char* kOverlapMessage = "OnMotorOverlap";
    static constexpr const char* kPassThroughLayerName = "PassThrough";
    static constexpr const char* kActiveModeLayerName = "ActiveCharacter";
    // Kept with the class; nothing in the motor reads it.
    static constexpr float kUprightCosine = 0.866f;

    CharacterMotor();
    ~CharacterMotor() override;
    void Reflect(Reflector& r) override;

    // ---- settings (serialised, in this order) ----
    float SkinFactor = 0.1f;
    float SlopeLimit = 35.0f;
    float StepHeight = 0.25f;
    // What step heights are measured from: 0 the position, 1 the ground ray's hit, 2 the front
    // outer ray's, 3 the rear outer ray's.
    int StepReference = 0;
    float RayStartHeight = 0.5f;
    float ProbeLength = 0.6f;
    float RayForwardOffset = 0.0f;
    float FrontOuterOffset = 0.0f;
    float RearOuterOffset = 0.0f;
    bool SeparateOuterRays = false;
    bool RootMotionUnprojected = false;
    float EdgeSlideSpeed = 2.0f;
    float EdgeSlideMaxSpeed = 1.0f;
    float SnapDistance = 0.1f;
    float SteepSlideSpeed = 10.0f;
    float ApproachFactor = 0.5f;
    float MinMove = 0.001f;
    float OverlapRadiusFactor = 0.9f;
    float GroundBand = 0.05f;
    float HeadBandFactor = 0.75f;
    bool UseGravity = true;
    float GravityScale = 1.0f;
    float GravityResumeDelay = 0.2f;
    bool RevertOnOverlap = true;
    bool EdgeSlideUsesLedgeRay = false;
    float LedgeRaySpeedMin = 1.0f;
    float LedgeRaySpeedMax = 3.0f;
    float LedgeRayShift = 0.75f;
    bool KeepUpright = true;
    float UprightRate = 7.0f;
    int ProbeHistory = 3;
    bool MoveThroughRigidbody = false;
    // 1 switches the sweeps and the overlap handling off.
    std::uint8_t CollisionMode = 0;

    // ---- the step and the moves ----
    // One step of movement; the frame calls it (see the header comment).
    void Step();
    void StepMove() { Step(); }
    // Queues a displacement for the next step; refused while disabled, in active mode or
    // physics-driven, and when shorter than MinMove.
    void Move(const Vector3& delta);
    void AddMove(const Vector3& delta) { Move(delta); }
    void AddExternalMove(const Vector3& delta) { Move(delta); }
    void ClearPendingMove() { Set(pendingMove_, Vector3::zero); }
    Vector3 get_PendingMove() const { return pendingMove_; }

    // The motor's watch lines: its parent, modes, gravity and switches, and the ground below.
    void FillInspector(DebugWatchFields& panel);
    void AddDebugFields(DebugWatchFields& panel) override { FillInspector(panel); }
    static constexpr const char* kNoParentText = "(none)";

    // ---- modes ----
    void SetActiveMode(bool on);
    bool get_IsActiveMode() const { return isActiveMode_; }
    // Enabled, not in active mode, and grounded or edge-sliding.
    bool IsGroundedFree() const;
    bool get_IsGrounded() const { return isGrounded_; }
    bool get_IsAirborne() const { return !isGrounded_; }
    bool get_IsEdgeSliding() const { return isEdgeSliding_; }
    bool get_EdgeSlideForward() const { return edgeSlideForward_; }
    void MarkGrounded() {
        Set(isGrounded_, true);
        Set(noGroundFrontOuter_, false);
    }
    void SetPhysicsDriven(bool on);
    bool get_IsPhysicsDriven() const { return isPhysicsDriven_; }
    void AddImpulse(const Vector3& force);
    // Active mode and physics-driven mode both freeze the motor's own movement: Move refuses.
    bool get_MovementLocked() const { return isActiveMode_ || isPhysicsDriven_; }

    // ---- gravity ----
    float get_VerticalSpeed() const { return verticalSpeed_; }
    void set_VerticalSpeed(float v) { Set(verticalSpeed_, v); }
    bool get_GravityActive() const { return gravityActive_; }
    void set_GravityActive(bool on) { Set(gravityActive_, on); }
    bool get_GravityApplies() const { return UseGravity && gravityActive_; }
    float get_GravityScaleOverride() const { return gravityScaleOverride_; }
    // -1 (any negative) uses GravityScale again.
    void set_GravityScaleOverride(float scale) { Set(gravityScaleOverride_, scale); }
    Vector3 GetGravity() const;
    // Gravity then stays as it is instead of coming back after the resume delay.
    void StopGravityTimer() {
        if (!gravityTimer_.IsStopped()) Wake();
        gravityTimer_.Stop();
    }
    void StopGravityDelay() { StopGravityTimer(); }
    // What enabling does: grounded, the front outer flag clear, gravity back after the delay.
    void StartGravityDelay();
    float get_LastGravityDrop() const { return lastGravityDrop_; }

    // ---- grounding switches ----
    bool get_GroundingEnabled() const { return groundingEnabled_; }
    void set_GroundingEnabled(bool on);
    bool get_GroundProbeEnabled() const { return groundProbeEnabled_; }
    void set_GroundProbeEnabled(bool on) { Set(groundProbeEnabled_, on); }
    void set_StateSwitch(bool on) { set_GroundProbeEnabled(on); }
    void set_CollisionResolveEnabled(bool on) { Set(collisionResolveEnabled_, on); }
    bool IsCollisionResolveOn() const { return collisionResolveEnabled_ && CollisionMode != 1; }
    bool get_SlopeLimitEnabled() const { return slopeLimitEnabled_; }
    void set_SlopeLimitEnabled(bool on) { Set(slopeLimitEnabled_, on); }
    bool get_GroundContactAllowed() const { return groundContactAllowed_; }
    void set_GroundContactAllowed(bool on) { Set(groundContactAllowed_, on); }
    bool get_SlideOnHit() const { return slideOnHit_; }
    void set_SlideOnHit(bool on) { Set(slideOnHit_, on); }
    float get_ProbeScale() const { return probeScale_; }
    void set_ProbeScale(float scale) { Set(probeScale_, scale); }
    bool get_NoOverlapRevert() const { return noOverlapRevert_; }
    void set_NoOverlapRevert(bool on) { Set(noOverlapRevert_, on); }
    // Two mode flags the climbing and the ropes switch (so far only stored).
    bool get_ModeFlagA() const { return modeFlagA_; }
    void set_ModeFlagA(bool on) { Set(modeFlagA_, on); }
    bool get_FlagB() const { return flagB_; }
    void set_FlagB(bool on) { Set(flagB_, on); }
    bool get_UprightSuppressed() const { return uprightSuppressed_; }
    void set_UprightSuppressed(bool on) { Set(uprightSuppressed_, on); }
    int get_FlatCount() const { return flatCount_; }
    void set_FlatCount(int n) { Set(flatCount_, n); }
    bool get_ApplyRootRotation() const { return applyRootRotation_; }
    void set_ApplyRootRotation(bool on) { Set(applyRootRotation_, on); }
    bool get_AuxFlag() const { return auxFlag_; }
    void set_AuxFlag(bool on) { Set(auxFlag_, on); }
    bool get_IsOverlapping() const { return isOverlapping_; }
    bool get_SnapPending() const { return snapPending_; }
    void set_SnapPending(bool on) { Set(snapPending_, on); }
    bool get_SlidOnSteep() const { return slidOnSteep_; }
    bool get_LedgeRayEdgeSlide() const { return ledgeRayEdgeSlide_; }
    void set_LedgeRayEdgeSlide(bool on) { Set(ledgeRayEdgeSlide_, on); }
    bool get_LedgeRayEdgeSlideActive() const { return EdgeSlideUsesLedgeRay && ledgeRayEdgeSlide_; }
    int get_CollisionMask() const { return collisionMask_; }
    void set_CollisionMask(int mask) { Set(collisionMask_, mask); }
    InterfaceRef<InterfacePort> get_Interface() const;
    void set_Interface(const InterfaceRef<InterfacePort>& manager);
    // The transforms sweeps and overlap tests let the capsule pass through (one-way platforms).
    const std::vector<Ref<engine::Transform>>& get_IgnoreList() const { return ignoreList_; }

    // ---- parenting ----
    void AttachToParent(const Ref<engine::Transform>& parent);
    void SetConnectedBody(const Ref<engine::Transform>& parent) { AttachToParent(parent); }
    void RestoreParent();
    void RestoreRigidbodyLink() { RestoreParent(); }
    bool get_IsParented() const { return isParented_; }
    void set_IsParented(bool on) { Set(isParented_, on); }
    Ref<engine::Transform> get_StartParent() const { return startParent_; }
    void set_StartParent(const Ref<engine::Transform>& parent) {
        Wake();
        startParent_ = parent;
    }

    // ---- position and rotation ----
    Vector3 GetPosition() const;
    void SetPosition(const Vector3& p);
    void MovePosition(const Vector3& delta);
    void RecordFreePosition();
    // Where an overlap puts the character back: the last free place, taken with the parent it
    // had then, so that a rider on a moving platform goes back to her place on the floor.
    Vector3 get_LastFreePosition() const;
    // Applies the rotation; when the capsule then touches the level, puts position and
    // rotation back. 0 kept; 1 the lower end touches, -1 the upper end (outside the ignore list).
    int SetRotationSafe(const Quaternion& q);
    int RotateChecked(const Quaternion& q) { return SetRotationSafe(q); }
    int RotateAroundSafe(const Vector3& point, const Vector3& axis, float angle);
    // Applies q unless the upper end sphere would touch something; true when it stays.
    bool TryRotate(const Quaternion& q);
    // Shifts the capsule back (else forward) by a capsule's width and lifts it, when free there.
    bool TryStepAside();
    // A capsule cast from the current ends along the direction (collision mask).
    bool SweepTest(const Vector3& direction, float distance);
    bool SweepTest(const Vector3& direction, float distance, RaycastHit& hit);

    // ---- capsule ----
    float GetCapsuleRadius() const;
    void SetCapsuleRadius(float r);
    float GetCapsuleHeight() const;
    void SetCapsuleHeight(float h);
    Vector3 GetColliderCenter() const;
    void SetCapsuleCenter(const Vector3& c);
    int get_CapsuleDirection() const;
    Bounds get_Bounds() const;
    void RestoreCapsuleSize();
    float get_StartRadius() const { return startRadius_; }
    float get_StartHeight() const { return startHeight_; }
    Vector3 get_StartCenter() const { return startCenter_; }
    // The centres of the capsule's end spheres in world space, lower (or near) one first.
    void GetCapsuleEnds(Vector3& lower, Vector3& upper) const;
    Vector3 GetCapsuleMidpointWorld() const;
    // The height of the capsule's top above the position.
    float GetCapsuleHalfHeight() const;
    float GetSkin() const;
    float GetSkinWidth() const { return GetSkin(); }
    // Releases the motor's own rigidbody and capsule (what its destruction does).
    void DestroyComponents();

    // ---- velocity ----
    Vector3 get_Velocity() const;
    Vector3 get_VelocityXZ() const;
    // The velocity of the platform the character's controller rides (zero without one).
    Vector3 GetPlatformVelocity() const;
    Vector3 get_AirVelocity() const { return airVelocity_; }
    float get_AirHorizontalSpeed() const { return Vector3(airVelocity_.x, 0.0f, airVelocity_.z).magnitude(); }

    // ---- probe results ----
    const RaycastHit& GetGroundHit() const { return groundHit_; }
    const RaycastHit& GetFrontOuterHit() const { return frontOuterHit_; }
    const RaycastHit& GetRearOuterHit() const { return rearOuterHit_; }
    const RaycastHit& GetFrontHit() const { return frontHit_; }
    const RaycastHit& GetRearHit() const { return rearHit_; }
    const RaycastHit& GetLedgeHit() const { return ledgeHit_; }
    const Ray& GetGroundRay() const { return groundRay_; }
    const Ray& GetLedgeRay() const { return ledgeRay_; }
    const Ray& GetFrontOuterRay() const { return frontOuterRay_; }
    const Ray& GetRearOuterRay() const { return rearOuterRay_; }
    const Ray& GetFrontRay() const { return frontRay_; }
    const Ray& GetRearRay() const { return rearRay_; }
    bool get_NoGroundLedge() const { return noGroundLedge_; }
    bool get_NoGroundFrontOuter() const { return noGroundFrontOuter_; }
    void set_NoGroundFrontOuter(bool on) { Set(noGroundFrontOuter_, on); }
    bool get_NoGroundRearOuter() const { return noGroundRearOuter_; }
    bool get_NoGroundFront() const { return noGroundFront_; }
    bool get_NoGroundRear() const { return noGroundRear_; }
    float get_CurrentProbeLength() const { return currentProbeLength_; }
    float get_SideRayLength() const { return sideRayLength_; }
    float get_SlopeAllowance() const { return slopeAllowance_; }
    float get_LastFraction() const { return lastFraction_; }
    Vector3 get_LastHorizontalHitPoint() const { return lastHorizontalHitPoint_; }
    Vector3 get_LastVerticalHitPoint() const { return lastVerticalHitPoint_; }
    Vector3 get_LastSnapPoint() const { return lastSnapPoint_; }
    Ref<engine::Transform> GetAttachedBody() const;
    Ref<engine::Collider> GetGroundCollider() const;
    float GetGroundSlopeAngle() const;
    float GetGroundClearance() const;
    float GetOuterGroundClearance() const;
    float GetOuterGroundDistance() const;
    Vector3 GetAverageOuterNormal() const;
    float GetSlopeRise() const;
    // SlopeLimit while the slope limit is enabled, else 0.
    float get_EffectiveSlopeLimit() const { return slopeLimitEnabled_ ? SlopeLimit : 0.0f; }
    bool IsSteeperThanLimit(const Vector3& normal) const;
    Vector3 GetSlopeLimitDirection(float sign) const;
    Vector3 GetUpperProbeOrigin() const;
    Vector3 GetForwardProbeCentre() const;
    Vector3 GetFreeCentre() const;
    float get_ProbeReach() const { return (currentProbeLength_ - RayStartHeight) * 2.0f; }
    // No collider of the mask inside the capsule shrunk to radius x factor.
    bool IsCapsuleFree(float radiusFactor) const;

    // ---- the parts of the step (public for the controllers and for tests) ----
    void UpdateProbeLength();
    void BuildProbeRays();
    // Casts the rays and counts flat steps; true when the ground ray hit.
    bool CastProbeRays();
    void ApplyUpright();

    // Engine use: the frame's pass over the enabled motors.
    static void StepAll();

    // ---- rest ----
    // Ends the rest: the next step is a full one. Every setter calls it.
    void Wake();
    bool get_IsResting() const;
    // Steps kept at rest since the motor was made (for tests and measurements).
    int get_RestingSteps() const { return restingSteps_; }
    // Off, every step is a full one (a switch for tests and measurements; on by default).
    static bool get_RestEnabled();
    static void set_RestEnabled(bool on);
    // Root motion along the slope under the character (the root-motion motor; nothing here).
    // The humanoid's hands-on states switch it back on when they end.
    virtual void SetSlopeProjection(bool /*on*/) {}

protected:
    void Awake() override;
    // The root-motion motor extends it and calls it first.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDrawGizmos() override;

    virtual bool ShouldProjectRootMotion(const Vector3& /*delta*/) { return false; }

    bool get_SlopeProjectionOn() const { return slopeProjectionOn_; }
    // Root motion the variant has taken over joins the step's move.
    void AddPendingMove(const Vector3& delta) {
        Wake();
        pendingMove_ += delta;
    }
    void set_SlopeProjectionOn(bool on) { Set(slopeProjectionOn_, on); }
    Ref<engine::Animator> GetAnimator() const;
    bool InsightOpen() const;
    float StepDeltaTime() const;

    // Sends a message to the character's object; false when the motor did not survive it
    // (destroyed, switched off or moved out of the world): the caller must return at once,
    // touching nothing of the motor.
    bool Notify(const char* message);
    bool Notify(const char* message, const MotorCollisionInfo& info);

private:
    // A setter's write: a value other than the one held (to the bit) wakes the motor.
    template <class T>
    void Set(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) != 0) Wake();
        field = value;
    }
    // The step's work; Step decides whether it runs.
    void FullStep();
    struct RestRecord;
    void FillScalars(MotorRestScalars& out) const;
    void Record(RestRecord& out) const;
    // Whether the motor's state, settings and surroundings are as recorded (no allocation).
    bool Matches(const RestRecord& r) const;
    bool KeepRest();
    void EndStep(const RestRecord& before, bool pendingBefore);
    Bounds ProbeReachBounds() const;

    // Sweeps one part of the step's move (axis 0 horizontal, 1 vertical); `fraction` is the
    // part of the move allowed. False when the motor did not survive a contact message.
    bool SweepAxis(int axis, const Vector3& move, float& fraction);
    bool IsBlockedBySlope(int axis, const Vector3& move);
    bool IsIgnoredHit(const RaycastHit& hit);
    bool IsStepUp(const RaycastHit& hit, const Vector3& move) const;
    void SlideAlongHit(int axis, const RaycastHit& hit, const Vector3& move);
    int ClassifyContact(const RaycastHit& hit);
    bool IsCornerUnderFoot(const RaycastHit& hit) const;
    void ReactToContact(const MotorCollisionInfo& info);
    bool TestEdgeSlide(bool groundRayHit);
    bool TestLedge(bool wasGrounded, bool hadNoGroundLedge, bool groundRayHit);
    bool EdgeSlideSnap(const Vector3& gravityMove);
    bool SettleOnGround();
    void UpdateFreePosition();
    void KeepFreePlaceOnParent();
    bool ResolveOverlap(float radiusFactor);
    void UpdateLedgeRay();
    // Gives up the step's parts that are not finite numbers.
    bool FinitePart(const Vector3& part) const;
    bool IsInIgnoreList(const Ref<engine::Transform>& t) const;
    // A collider under the character's own transform (a stone stuck into it) moves with it.
    bool IsOwnCollider(const Ref<engine::Collider>& c) const;
    // The capsule overlaps something of the level (the collision mask, not its own colliders).
    bool CapsuleTouchesLevel(const Vector3& lower, const Vector3& upper, float radius) const;
    // Applies a rotation, reverting it when the capsule then touches the level.
    int CheckRotation(const Vector3& oldPosition, const Quaternion& oldRotation);
    void SetLayerByName(const std::string& name);
    bool IsUpright() const { return get_CapsuleDirection() == 1; }
    Ref<engine::CapsuleCollider> Capsule() const;

    // Cached components.
    Ref<engine::CapsuleCollider> capsule_;
    Ref<engine::Rigidbody> rigidbody_;
    Ref<engine::Animator> animator_;
    Ref<VelocityTracker> velocityTracker_;
    Ref<engine::Transform> transform_;
    InterfaceRef<InterfacePort> uiManager_;
    bool isPlayerAvatar_ = false;

    // Run-time state.
    bool isActiveMode_ = false;
    bool isGrounded_ = true;
    Ray groundRay_, ledgeRay_, centreRay_, frontRay_, rearRay_, frontOuterRay_, rearOuterRay_;
    RaycastHit groundHit_, ledgeHit_, frontHit_, rearHit_, frontOuterHit_, rearOuterHit_;
    bool noGroundLedge_ = false;
    bool noGroundFrontOuter_ = false;
    bool noGroundRearOuter_ = false;
    bool noGroundFront_ = false;
    bool noGroundRear_ = false;
    Vector3 lastHorizontalHitPoint_;
    Vector3 lastVerticalHitPoint_;
    Vector3 lastSnapPoint_;
    float sideRayLength_ = 0.0f;
    float lastFraction_ = 1.0f;
    Vector3 pendingMove_;
    bool isPhysicsDriven_ = false;
    float lastGravityDrop_ = 0.0f;
    Vector3 lastFreePosition_;
    // The same place in the parent's space, and that parent (the free place follows it).
    Vector3 lastFreeLocal_;
    Ref<engine::Transform> lastFreeParent_;
    float verticalSpeed_ = 0.0f;
    bool groundingEnabled_ = true;
    float currentProbeLength_ = 0.0f;
    float slopeAllowance_ = 0.0f;
    bool slopeProjectionOn_ = false;
    Vector3 airVelocity_;
    GameTimer gravityTimer_;
    bool gravityActive_ = false;
    std::vector<Ref<engine::Transform>> ignoreList_;
    bool isOverlapping_ = false;
    std::deque<float> probeHistory_;
    bool isParented_ = false;
    Ref<engine::Transform> startParent_;
    std::string startLayerName_;
    int collisionMask_ = 0;
    bool applyRootRotation_ = false;
    bool auxFlag_ = false;
    bool modeFlagA_ = false;
    bool flagB_ = false;
    bool uprightSuppressed_ = false;
    bool noOverlapRevert_ = false;
    bool slopeLimitEnabled_ = true;
    float gravityScaleOverride_ = -1.0f;
    bool ledgeRayEdgeSlide_ = false;
    bool slideOnHit_ = false;
    bool groundContactAllowed_ = true;
    bool groundProbeEnabled_ = true;
    bool collisionResolveEnabled_ = true;
    bool isEdgeSliding_ = false;
    bool edgeSlideForward_ = false;
    bool snapPending_ = false;
    bool slidOnSteep_ = false;
    float probeScale_ = 1.0f;
    int flatCount_ = 0;
    float startRadius_ = 0.0f;
    float startHeight_ = 0.0f;
    Vector3 startCenter_;
    // Position in the pass over enabled motors; -1 when not in it.
    int stepIndex_ = -1;
    // The last full step's record while resting is allowed (see the header comment).
    std::unique_ptr<RestRecord> rest_;
    std::unique_ptr<RestRecord> restBefore_;
    bool woken_ = true;
    bool notified_ = false;
    bool probesFlat_ = false;
    int restingSteps_ = 0;
};

}  // namespace game
