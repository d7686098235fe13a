// The motor's data, lifecycle, public operations and the order of one step. The probes,
// sweeps and contacts the step calls are in CharacterMotorProbes.cpp.
#include "game/characters/motor/CharacterMotor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

#include "engine/animation/Animator.h"
#include "engine/math/LayerMask.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/PooledVector.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/VelocityTracker.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"

namespace game {

namespace {

// The enabled motors in the order they were enabled; a motor that leaves leaves a hole that
// the next pass closes, so motors may come and go while the pass runs.
struct MotorList {
    // Plain pointers that own nothing. OnEnable appends a motor, OnDisable nulls its slot, and the
    // motor's stepIndex_ is the number of that slot.
    std::vector<CharacterMotor*> items;
    bool dirty = false;
};
// Built on first use, so the list does not depend on the order in which static objects are
// constructed.
MotorList& Motors() {
    static MotorList list;
    return list;
}

// One switch for all motors. While it is off, Step runs the full step every time.
bool& RestSwitch() {
    static bool on = true;
    return on;
}

// In the frame's render pass, just after the gizmo hook (which once collected the gizmos there,
// the motors rebuilding their rays as they drew them): the probe rays the getters show are
// those of the frame's pose, whether or not anything draws them.
constexpr int kHookMotorProbeRays = kHookGizmos + 10;

void RebuildProbeRays() {
    // Building rays reads the pose and sends nothing, so the list cannot change under the loop.
    for (CharacterMotor* m : Motors().items) {
        // A slot is null between a motor's OnDisable and the next StepAll. The try block is inside
        // the loop so that one motor's exception does not cost the others their rays.
        if (!m || !m->isActiveAndEnabled()) continue;
        try {
            m->BuildProbeRays();
        } catch (const NullReferenceException&) {
            // A motor without its capsule (or its velocity tracker) has no rays to show.
        } catch (const std::exception& e) {
            Debug::LogException(e, Ref<CharacterMotor>(m));
        }
    }
}

// The value itself does not matter; initialising it at program start is what registers the hooks.
const bool hooksInstalled = [] {
    // After the animators that move in the fixed step (their root motion joins the pending
    // move), before the physics step (which then sees where the characters went).
    Runtime::AddStaticHook(FramePhase::FixedStep, kHookCharacterMotors, [] { CharacterMotor::StepAll(); });
    Runtime::AddStaticHook(FramePhase::Render, kHookMotorProbeRays, RebuildProbeRays);
    Runtime::AddStaticHook(FramePhase::Reset, [] { Motors() = MotorList{}; });
    return true;
}();

}  // namespace

// ---- contact record ----------------------------------------------------------------------

MotorCollisionInfo::MotorCollisionInfo(const Ref<CharacterMotor>& motor, const RaycastHit& hit)
    : Motor(motor), Collider(hit.collider), Transform(hit.transform()), Rigidbody(hit.rigidbody()),
      Point(hit.point), Normal(hit.normal) {
    // GameObject stays null for a hit without a transform, so a receiver has to test it.
    if (Transform) GameObject = Transform->gameObject();
}

// ---- rest --------------------------------------------------------------------------------

// What a step reads and leaves, as one record: a step that leaves what it found, with nothing
// around it changed since, would do the same again, so its results may simply be kept.
struct MotorRestHit {
    Vector3 point, normal, barycentric;
    Vector2 uv;
    float distance;
    int triangle;
    // The address alone, kept for comparison; it does not keep the collider alive.
    const void* collider;
};
// Plain numbers, compared to the bit (zeroed first, so that padding compares too).
struct MotorRestScalars {
    // The serialised settings, as the bytes from the first to the last.
    std::array<unsigned char, 256> settings;
    // The pose, the capsule and what the step reads of the world.
    Vector3 position, transformPosition, centre, velocity, gravity;
    Quaternion rotation;
    const void* parent;
    const void* startParent;
    float radius, height, dt;
    int direction, passThroughLayer;
    bool enabled, gameManager, rigidbody, tracker;
    // The motor's own state.
    MotorRestHit hits[6];
    Vector3 pendingMove, lastHorizontalHitPoint, lastVerticalHitPoint, lastSnapPoint, lastFreePosition,
        airVelocity, startCenter;
    float lastFraction, lastGravityDrop, verticalSpeed, currentProbeLength, slopeAllowance,
        gravityScaleOverride, probeScale, timerOffset, startRadius, startHeight;
    int collisionMask;
    bool isActiveMode, isGrounded, noGroundLedge, noGroundFrontOuter, noGroundRearOuter, noGroundFront,
        noGroundRear, isPhysicsDriven, groundingEnabled, slopeProjectionOn, gravityActive, timerStopped,
        timerPaused, isOverlapping, isParented, applyRootRotation, auxFlag, modeFlagA, flagB,
        uprightSuppressed, noOverlapRevert, slopeLimitEnabled, ledgeRayEdgeSlide, slideOnHit,
        groundContactAllowed, groundProbeEnabled, collisionResolveEnabled, isEdgeSliding, edgeSlideForward,
        snapPending, slidOnSteep;
};

// Two of these exist per motor: restBefore_ holds the state a step started from, rest_ the state
// that may be kept. Matches compares the scalars, the history and the ignored transforms; the rays
// and their length are results, so they are copied back by KeepRest but not compared.
struct CharacterMotor::RestRecord {
    MotorRestScalars scalars;
    std::deque<float> history;
    std::vector<const engine::Transform*> ignored;
    // What the render pass and Move rebuild from the pose, kept as the step left them.
    Ray rays[7];
    float sideRayLength = 0.0f;
    // Resting: whether the step may be kept, the flat-ground count's rule, where its queries
    // reach, and the time of the physics layer's record it has seen.
    bool resting = false;
    bool flat = false;
    Bounds reach;
    uint64_t stamp = 0;
};

CharacterMotor::CharacterMotor() = default;
// Defined here because RestRecord is complete only in this file, and destroying the pointers that
// own the records needs the complete type.
CharacterMotor::~CharacterMotor() = default;

bool CharacterMotor::get_RestEnabled() { return RestSwitch(); }
void CharacterMotor::set_RestEnabled(bool on) { RestSwitch() = on; }

// Anything that changes the motor from outside calls this. The flag makes KeepRest refuse, so the
// next step runs in full, and EndStep clears it afterwards.
void CharacterMotor::Wake() { woken_ = true; }

bool CharacterMotor::get_IsResting() const { return rest_ && rest_->resting && !woken_; }

namespace {

// Copied field by field into a record that is already zeroed: copying a whole structure could
// bring along padding bytes of no fixed value and make equal hits compare as different.
void FillHit(MotorRestHit& out, const RaycastHit& hit) {
    out.point = hit.point;
    out.normal = hit.normal;
    out.barycentric = hit.barycentricCoordinate;
    out.uv = hit.textureCoord;
    out.distance = hit.distance;
    out.triangle = hit.triangleIndex;
    out.collider = hit.collider.get();
}

// Same rule as the memcmp on the scalars: 0.0 and -0.0 count as different, and a NaN equals a NaN
// with the same bits, which == would deny.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// No tolerance: a pending move of 0.0001 is still a move. Unlike SameBits, this takes -0.0 for
// zero.
bool IsExactlyZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace

void CharacterMotor::FillScalars(MotorRestScalars& out) const {
    // Has to come first. Besides the padding it gives a fixed value to the fields that are skipped
    // below when there is no capsule or no velocity tracker.
    std::memset(static_cast<void*>(&out), 0, sizeof out);
    // The settings are the public fields from SkinFactor to CollisionMode, laid out in that order.
    const auto* first = reinterpret_cast<const unsigned char*>(&SkinFactor);
    const auto* last = reinterpret_cast<const unsigned char*>(&CollisionMode) + sizeof CollisionMode;
    static_assert(sizeof(CharacterMotor::SkinFactor) > 0);
    // The copy stops at the size of the array, so a setting takes part in the comparison only as
    // far as its bytes lie within the first 256 after the start of SkinFactor.
    std::memcpy(out.settings.data(), first, std::min(out.settings.size(), size_t(last - first)));
    // Both positions are recorded because GetPosition may read the rigidbody, and a change to
    // either one has to end the rest.
    out.position = GetPosition();
    out.transformPosition = transform_->position();
    out.rotation = transform_->rotation();
    out.parent = transform_->parentPtr_();
    out.startParent = startParent_.get();
    if (capsule_) {
        out.radius = capsule_->radius();
        out.height = capsule_->height();
        out.centre = capsule_->center();
        out.direction = capsule_->direction();
    }
    out.tracker = static_cast<bool>(velocityTracker_);
    if (out.tracker) out.velocity = velocityTracker_->get_Velocity();
    out.gravity = Physics::gravity();
    // A different step length gives a different gravity move, so it too ends a rest.
    out.dt = StepDeltaTime();
    out.passThroughLayer = LayerMask::NameToLayer(kPassThroughLayerName);
    out.enabled = enabled();
    out.gameManager = Singleton<GameManager>::get_HasInstance();
    out.rigidbody = static_cast<bool>(rigidbody_);
    const RaycastHit* hits[6] = {&groundHit_, &ledgeHit_, &frontHit_, &rearHit_, &frontOuterHit_, &rearOuterHit_};
    for (int i = 0; i < 6; ++i) FillHit(out.hits[i], *hits[i]);
    out.pendingMove = pendingMove_;
    out.lastHorizontalHitPoint = lastHorizontalHitPoint_;
    out.lastVerticalHitPoint = lastVerticalHitPoint_;
    out.lastSnapPoint = lastSnapPoint_;
    out.lastFreePosition = lastFreePosition_;
    out.airVelocity = airVelocity_;
    out.startCenter = startCenter_;
    out.lastFraction = lastFraction_;
    out.lastGravityDrop = lastGravityDrop_;
    out.verticalSpeed = verticalSpeed_;
    out.currentProbeLength = currentProbeLength_;
    out.slopeAllowance = slopeAllowance_;
    out.gravityScaleOverride = gravityScaleOverride_;
    out.probeScale = probeScale_;
    out.timerOffset = gravityTimer_.get_Offset();
    out.startRadius = startRadius_;
    out.startHeight = startHeight_;
    out.collisionMask = collisionMask_;
    out.isActiveMode = isActiveMode_;
    out.isGrounded = isGrounded_;
    out.noGroundLedge = noGroundLedge_;
    out.noGroundFrontOuter = noGroundFrontOuter_;
    out.noGroundRearOuter = noGroundRearOuter_;
    out.noGroundFront = noGroundFront_;
    out.noGroundRear = noGroundRear_;
    out.isPhysicsDriven = isPhysicsDriven_;
    out.groundingEnabled = groundingEnabled_;
    out.slopeProjectionOn = slopeProjectionOn_;
    out.gravityActive = gravityActive_;
    out.timerStopped = gravityTimer_.IsStopped();
    out.timerPaused = gravityTimer_.IsPaused();
    out.isOverlapping = isOverlapping_;
    out.isParented = isParented_;
    out.applyRootRotation = applyRootRotation_;
    out.auxFlag = auxFlag_;
    out.modeFlagA = modeFlagA_;
    out.flagB = flagB_;
    out.uprightSuppressed = uprightSuppressed_;
    out.noOverlapRevert = noOverlapRevert_;
    out.slopeLimitEnabled = slopeLimitEnabled_;
    out.ledgeRayEdgeSlide = ledgeRayEdgeSlide_;
    out.slideOnHit = slideOnHit_;
    out.groundContactAllowed = groundContactAllowed_;
    out.groundProbeEnabled = groundProbeEnabled_;
    out.collisionResolveEnabled = collisionResolveEnabled_;
    out.isEdgeSliding = isEdgeSliding_;
    out.edgeSlideForward = edgeSlideForward_;
    out.snapPending = snapPending_;
    out.slidOnSteep = slidOnSteep_;
}

// Takes the whole state, including the rays, which FillScalars leaves out. It reuses the buffers
// of the record it is given, as this runs on each step that is not kept.
void CharacterMotor::Record(RestRecord& out) const {
    FillScalars(out.scalars);
    out.history = probeHistory_;
    out.ignored.clear();
    for (const Ref<engine::Transform>& t : ignoreList_) out.ignored.push_back(t.get());
    // KeepRest writes these back by index, so its array must list the rays in the same order.
    const Ray* rays[7] = {&groundRay_, &ledgeRay_, &centreRay_, &frontRay_, &rearRay_, &frontOuterRay_, &rearOuterRay_};
    for (int i = 0; i < 7; ++i) out.rays[i] = *rays[i];
    out.sideRayLength = sideRayLength_;
}

// Tells whether the motor is now exactly as recorded. EndStep uses it to see that a step changed
// nothing, KeepRest to see that nothing has changed since.
bool CharacterMotor::Matches(const RestRecord& r) const {
    MotorRestScalars now;
    FillScalars(now);
    if (std::memcmp(static_cast<const void*>(&now), static_cast<const void*>(&r.scalars), sizeof now) != 0) return false;
    if (probeHistory_.size() != r.history.size() ||
        !std::equal(probeHistory_.begin(), probeHistory_.end(), r.history.begin(), SameBits))
        return false;
    // The sizes are compared first, because the loop below indexes both lists with one counter.
    // The order counts too: the same transforms in another order do not match.
    if (ignoreList_.size() != r.ignored.size()) return false;
    for (size_t i = 0; i < ignoreList_.size(); ++i)
        if (ignoreList_[i].get() != r.ignored[i]) return false;
    return true;
}

Bounds CharacterMotor::ProbeReachBounds() const {
    // Everything the step's probes, sweeps, settle cast and overlap tests touch, with room to spare.
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float r = GetCapsuleRadius(), skin = GetSkin();
    const Vector3 up = transform_->up(), forward = transform_->forward();
    // Starts as a point on the capsule; a box that started at the world's origin would stretch
    // from there to the character and take in changes far away from it.
    Bounds reach(lower, Vector3::zero);
    // The longest of the probe lengths serves for every ray. The 0 keeps a negative length from
    // turning the ray's end backwards.
    const float down = std::max({currentProbeLength_, sideRayLength_, 0.0f});
    const Vector3 shifts[] = {Vector3::zero, up * RayStartHeight, up * (RayStartHeight - currentProbeLength_),
                              Vector3::up * lastGravityDrop_};
    // The capsule's two ends are taken where they are, raised to the ray start, lowered to the end
    // of the probe and moved by the last gravity drop. With RayStartHeight 0.5 and a probe length
    // of 1.2, the third shift is 0.7 downwards. A cube of half size r around each end covers the
    // round cap there.
    for (const Vector3& shift : shifts)
        for (const Vector3& end : {lower, upper}) {
            reach.Encapsulate(end + shift - Vector3(r, r, r));
            reach.Encapsulate(end + shift + Vector3(r, r, r));
        }
    for (const Ray* ray : {&groundRay_, &ledgeRay_, &centreRay_, &frontRay_, &rearRay_, &frontOuterRay_, &rearOuterRay_}) {
        reach.Encapsulate(ray->origin());
        reach.Encapsulate(ray->origin() + ray->direction() * down);
    }
    // The furthest an edge slide can carry the capsule's side in one step. The absolute value lets
    // a negative slide speed widen the box as well; both directions are added below.
    const float slide = r + skin + std::fabs(EdgeSlideSpeed * StepDeltaTime());
    reach.Encapsulate(upper + forward * slide);
    reach.Encapsulate(upper - forward * slide);
    reach.Expand(2.0f * (skin + 0.1f));
    return reach;
}

// Replaces a full step when its outcome is already known. The tests run from cheap to costly: the
// flags, then the motor's own state, then what has changed in the physics world within reach. A
// false return makes Step do the work in full.
bool CharacterMotor::KeepRest() {
    if (woken_ || !rest_ || !rest_->resting) return false;
    // The query is limited to the recorded box and to collisionMask_, so a change elsewhere or on
    // other layers does not end the rest.
    if (!Matches(*rest_) || Physics::ChangedSince(rest_->stamp, rest_->reach, collisionMask_)) {
        rest_->resting = false;
        return false;
    }
    // Moves the mark forward, so that the next call asks only about changes made after this one.
    rest_->stamp = Physics::changeStamp();
    // What a full step would leave: the rays it builds and the flat-ground count it keeps.
    Ray* rays[7] = {&groundRay_, &ledgeRay_, &centreRay_, &frontRay_, &rearRay_, &frontOuterRay_, &rearOuterRay_};
    for (int i = 0; i < 7; ++i) *rays[i] = rest_->rays[i];
    sideRayLength_ = rest_->sideRayLength;
    // A kept step counts like a real one: after 7 flat steps this makes 8, while a record that was
    // not flat leaves 0.
    flatCount_ = rest_->flat ? flatCount_ + 1 : 0;
    ++restingSteps_;
    return true;
}

void CharacterMotor::EndStep(const RestRecord& before, bool pendingBefore) {
    // The step's own calls of the setters do not count; a message it sent does.
    woken_ = false;
    if (!rest_) rest_ = std::make_unique<RestRecord>();
    RestRecord& after = *rest_;
    // Matching state alone is not enough. A running gravity timer would end the delay later
    // without any field here changing, and a step that sent a message has to run again so that its
    // listeners hear it again. The motor must also be enabled, grounded and under its own control,
    // with no move left over.
    after.resting = !notified_ && pendingBefore && isActiveAndEnabled() && isGrounded_ && !isEdgeSliding_ &&
                    !isActiveMode_ && !isPhysicsDriven_ && gravityTimer_.IsStopped() && IsExactlyZero(pendingMove_) &&
                    Matches(before);
    if (!after.resting) return;
    // Recorded anew instead of taking over the earlier record, whose rays are those from before
    // this step built its own.
    Record(after);
    after.flat = probesFlat_;
    after.reach = ProbeReachBounds();
    // Read last, so that physics changes made during this step do not count against the rest that
    // starts here.
    after.stamp = Physics::changeStamp();
}

// ---- serialised settings -----------------------------------------------------------------

void CharacterMotor::Reflect(Reflector& r) {
    Super::Reflect(r);
    // A setting added to this list should also be declared between SkinFactor and CollisionMode:
    // FillScalars compares just that stretch of memory, and a change to a setting outside it would
    // not wake a resting motor.
    r.Field("SkinFactor", SkinFactor);
    r.Field("SlopeLimit", SlopeLimit);
    r.Field("StepHeight", StepHeight);
    r.Field("StepReference", StepReference);
    r.Field("RayStartHeight", RayStartHeight);
    r.Field("ProbeLength", ProbeLength);
    r.Field("RayForwardOffset", RayForwardOffset);
    r.Field("FrontOuterOffset", FrontOuterOffset);
    r.Field("RearOuterOffset", RearOuterOffset);
    r.Field("SeparateOuterRays", SeparateOuterRays);
    r.Field("RootMotionUnprojected", RootMotionUnprojected);
    r.Field("EdgeSlideSpeed", EdgeSlideSpeed);
    r.Field("EdgeSlideMaxSpeed", EdgeSlideMaxSpeed);
    r.Field("SnapDistance", SnapDistance);
    r.Field("SteepSlideSpeed", SteepSlideSpeed);
    r.Field("ApproachFactor", ApproachFactor);
    r.Field("MinMove", MinMove);
    r.Field("OverlapRadiusFactor", OverlapRadiusFactor);
    r.Field("GroundBand", GroundBand);
    r.Field("HeadBandFactor", HeadBandFactor);
    r.Field("UseGravity", UseGravity);
    r.Field("GravityScale", GravityScale);
    r.Field("GravityResumeDelay", GravityResumeDelay);
    r.Field("RevertOnOverlap", RevertOnOverlap);
    r.Field("EdgeSlideUsesLedgeRay", EdgeSlideUsesLedgeRay);
    r.Field("LedgeRaySpeedMin", LedgeRaySpeedMin);
    r.Field("LedgeRaySpeedMax", LedgeRaySpeedMax);
    r.Field("LedgeRayShift", LedgeRayShift);
    r.Field("KeepUpright", KeepUpright);
    r.Field("UprightRate", UprightRate);
    r.Field("ProbeHistory", ProbeHistory);
    r.Field("MoveThroughRigidbody", MoveThroughRigidbody);
    r.Field("CollisionMode", CollisionMode);
}

// ---- lifecycle ---------------------------------------------------------------------------

void CharacterMotor::Awake() {
    capsule_ = GetComponent<CapsuleCollider>();
    rigidbody_ = GetComponent<Rigidbody>();
    animator_ = GetComponent<Animator>();
    velocityTracker_ = GetComponent<VelocityTracker>();
    transform_ = transform();
    isPlayerAvatar_ = static_cast<bool>(GetComponent<PlayerAvatar>());
    collisionMask_ = PhysicsLayerMasks::get_DefaultCollisionMask();
    if (rigidbody_) {
        // The motor places the character itself, so the physics engine must not move the body;
        // SetPhysicsDriven hands it over and takes it back.
        rigidbody_->set_isKinematic(true);
        rigidbody_->set_constraints(RigidbodyConstraints::FreezeRotation);
    }
    uiManager_ = InterfacePort::Find();
}

void CharacterMotor::Start() {
    startParent_ = transform_->parent();
    // Has to be read before the SetActiveMode(false) below, which puts the character back on the
    // layer of this name.
    startLayerName_ = LayerMask::LayerToName(gameObject()->layer());
    lastGravityDrop_ = 0.0f;
    groundingEnabled_ = true;
    groundProbeEnabled_ = true;
    collisionResolveEnabled_ = true;
    SetActiveMode(false);
    slopeLimitEnabled_ = true;
    groundContactAllowed_ = true;
    slideOnHit_ = false;
    probeScale_ = 1.0f;
    noOverlapRevert_ = false;
    SetSlopeProjection(true);
    uprightSuppressed_ = false;
    // Depends on probeScale_, so it comes after that has been set.
    currentProbeLength_ = ProbeLength * probeScale_;
    // Any negative value means that there is no override, and GetGravity then uses GravityScale.
    gravityScaleOverride_ = -1.0f;
    gravityActive_ = false;
    gravityTimer_.Start();
    velocityTracker_->UseFixedTime = false;
    ignoreList_.clear();
    isGrounded_ = true;
    noGroundFrontOuter_ = false;
    flatCount_ = 0;
    // Where an overlap on the first steps goes back to, rather than the world's origin.
    RecordFreePosition();
    // The size RestoreCapsuleSize goes back to.
    if (capsule_) {
        startRadius_ = capsule_->radius();
        startHeight_ = capsule_->height();
        startCenter_ = capsule_->center();
    }
}

void CharacterMotor::OnEnable() {
    // Gravity waits for the resume delay after every enable, as after the start.
    StartGravityDelay();
    gravityActive_ = false;
    MotorList& list = Motors();
    // A negative index means that the motor is not in the list, so enabling it again cannot enter
    // it twice.
    if (stepIndex_ < 0) {
        stepIndex_ = int(list.items.size());
        list.items.push_back(this);
    }
}

void CharacterMotor::OnDisable() {
    Wake();
    MotorList& list = Motors();
    // The list may have been dropped by a reset of the player before this object goes.
    if (stepIndex_ >= 0 && size_t(stepIndex_) < list.items.size() && list.items[size_t(stepIndex_)] == this) {
        // Erasing the entry instead would shift the later motors, make their stepIndex_ wrong and
        // upset a loop that is running over the list.
        list.items[size_t(stepIndex_)] = nullptr;
        list.dirty = true;
    }
    stepIndex_ = -1;
}

void CharacterMotor::OnDestroy() { DestroyComponents(); }

void CharacterMotor::DestroyComponents() {
    Wake();
    if (rigidbody_) Object::Destroy(rigidbody_);
    if (capsule_) Object::Destroy(capsule_);
}

// Restarts the wait and treats the character as grounded meanwhile. It leaves gravityActive_
// alone, so gravity that is already acting goes on; OnEnable clears that flag itself.
void CharacterMotor::StartGravityDelay() {
    Wake();
    isGrounded_ = true;
    noGroundFrontOuter_ = false;
    gravityTimer_.Start();
}

void CharacterMotor::StepAll() {
    MotorList& list = Motors();
    // Closes the holes in place and keeps the order: with A, a hole and C in the list, C moves to
    // slot 1, its stepIndex_ becomes 1 and the size becomes 2.
    if (list.dirty) {
        size_t w = 0;
        for (CharacterMotor* m : list.items)
            if (m) {
                m->stepIndex_ = int(w);
                list.items[w++] = m;
            }
        list.items.resize(w);
        list.dirty = false;
    }
    // A step's messages may destroy, switch off or add motors: each is checked at its turn.
    PooledVector<Ref<CharacterMotor>> run;
    // The pass runs over a copy of references, so changes to the list cannot disturb it, and a
    // motor enabled during the pass gets its first step in the next one.
    run.items().assign(list.items.begin(), list.items.end());
    for (const Ref<CharacterMotor>& motor : run) {
        CharacterMotor* m = motor.get();
        // A motor that has not started is skipped, because the step relies on what Start sets,
        // such as the probe length and the free position.
        if (!m || !m->isActiveAndEnabled() || !m->started_()) continue;
        try {
            m->Step();
        } catch (const std::exception& e) {
            Debug::LogException(e, motor);
        }
    }
}

// ---- the step ----------------------------------------------------------------------------

bool CharacterMotor::InsightOpen() const { return uiManager_ && uiManager_->IsInsightOpen(); }

float CharacterMotor::StepDeltaTime() const { return Time::deltaTime(); }

InterfaceRef<InterfacePort> CharacterMotor::get_Interface() const { return uiManager_; }
void CharacterMotor::set_Interface(const InterfaceRef<InterfacePort>& manager) {
    Wake();
    uiManager_ = manager;
}

Ref<Animator> CharacterMotor::GetAnimator() const { return animator_; }

// One bad component drops the whole part, while the other part of the move still goes ahead. The
// check is needed for infinity above all: a NaN would fail the comparison with MinMove anyway, but
// an infinite length would pass it.
bool CharacterMotor::FinitePart(const Vector3& part) const {
    if (std::isfinite(part.x) && std::isfinite(part.y) && std::isfinite(part.z)) return true;
    DebugLog::Log("CharacterMotor: dropped a displacement that is not a number on " + gameObject()->name());
    return false;
}

void CharacterMotor::Step() {
    // An open insight freezes everything: no move, no timer, no gravity.
    if (InsightOpen()) return;
    if (!RestSwitch()) {
        // Keeps the flag up while resting is switched off, so that get_IsResting reads false and
        // the first step after switching it on again runs in full instead of trusting an old
        // record.
        woken_ = true;
        FullStep();
        return;
    }
    if (KeepRest()) return;
    // The record of the state the step starts from; a step that leaves it as it was rests.
    if (!rest_) rest_ = std::make_unique<RestRecord>();
    // Cleared before the step, so that a step that throws does not leave the old record in force.
    rest_->resting = false;
    RestRecord& before = restBefore_ ? *restBefore_ : *(restBefore_ = std::make_unique<RestRecord>());
    Record(before);
    const bool pendingBefore = IsExactlyZero(pendingMove_);
    // Cleared right before the step, so that EndStep sees just the messages sent from here on.
    notified_ = false;
    // A message sent during the step may destroy this motor; the reference is tested before any
    // member is touched again.
    const Ref<CharacterMotor> self(this);
    FullStep();
    if (self) EndStep(before, pendingBefore);
}

// Builds the probes, works out gravity, tests the ground, sweeps the pending move, settles and
// resolves overlaps, in that order. TestLedge, SweepAxis, SettleOnGround and ResolveOverlap each
// return false to end the step at once; when one of the first three does so, pendingMove_ is left
// uncleared.
void CharacterMotor::FullStep() {
    ApplyUpright();
    // Runs once for each start of the timer, since it stops the timer. From then on UseGravity
    // decides whether gravity acts.
    if (gravityTimer_.HasElapsed(GravityResumeDelay)) {
        gravityActive_ = UseGravity;
        gravityTimer_.Stop();
    }
    UpdateProbeLength();
    BuildProbeRays();
    // The rays above are still built in these modes, but nothing moves: gravity, probes and sweeps
    // are all skipped.
    if (isActiveMode_ || isPhysicsDriven_) return;

    // Gravity in two half steps, so that the displacement uses the mid-step speed.
    const float dt = StepDeltaTime();
    Vector3 gravityMove = Vector3::zero;
    if (UseGravity && gravityActive_) {
        const float g = GetGravity().y;
        // With gravity at -10, a step of 0.02 s and a start from rest, the speed is -0.1 here, the
        // move is -0.002, and the speed ends at -0.2.
        verticalSpeed_ += g * dt * 0.5f;
        gravityMove = Vector3::up * (verticalSpeed_ * dt);
        verticalSpeed_ += g * dt * 0.5f;
    }
    lastGravityDrop_ = gravityMove.y;

    // Both flags are taken before the probes are cast, so TestLedge gets the values left by the
    // previous step.
    const bool wasGrounded = isGrounded_;
    const bool hadNoGroundLedge = noGroundLedge_;
    const bool groundRayHit = CastProbeRays();

    isEdgeSliding_ = false;
    if (groundProbeEnabled_) {
        if (groundingEnabled_) isEdgeSliding_ = TestEdgeSlide(groundRayHit);
        if (!TestLedge(wasGrounded, hadNoGroundLedge, groundRayHit)) return;
    }
    if (isEdgeSliding_) {
        slopeLimitEnabled_ = true;
        edgeSlideForward_ = noGroundFront_;
    } else {
        // Not updated during an edge slide, so it keeps the velocity the character had before the
        // slide began.
        airVelocity_ = velocityTracker_->get_Velocity();
    }

    bool snapped = false;
    if (UseGravity && gravityActive_) {
        if ((groundingEnabled_ && isEdgeSliding_) || snapPending_) {
            // The snap gets the gravity move instead of pendingMove_, so the drop is not applied
            // twice. When it reports success, the vertical sweep further down is left out as well.
            snapped = EdgeSlideSnap(gravityMove);
            snapPending_ = false;
        } else {
            pendingMove_ += gravityMove;
        }
    }

    // The move goes in two parts, each swept on its own; a part that is not a number is
    // dropped before it reaches the casts.
    Vector3 total = Vector3::zero;
    Vector3 horizontal(pendingMove_.x, 0.0f, pendingMove_.z);
    if (FinitePart(horizontal) && horizontal.magnitude() > MinMove) {
        float fraction = 0.0f;
        // The sweep reports how much of the part may be travelled: a move of 0.10 with a fraction
        // of 0.6 becomes 0.06. What remains below MinMove is not applied.
        if (!SweepAxis(0, horizontal, fraction)) return;
        horizontal *= fraction;
        if (horizontal.magnitude() > MinMove || MinMove < 0.0f) total += horizontal;
    }
    if (!snapped) {
        Vector3 vertical(0.0f, pendingMove_.y, 0.0f);
        if (FinitePart(vertical) && vertical.magnitude() > MinMove) {
            float fraction = 0.0f;
            if (!SweepAxis(1, vertical, fraction)) return;
            vertical *= fraction;
            if (vertical.magnitude() > MinMove) total += vertical;
        }
    }
    // Both parts are applied in one go, after both sweeps have given their fractions.
    if (total.x != 0.0f || total.y != 0.0f || total.z != 0.0f) MovePosition(total);

    if (!SettleOnGround()) return;
    pendingMove_ = Vector3::zero;
    UpdateFreePosition();
    if (!ResolveOverlap(OverlapRadiusFactor)) return;
    // Colliders on the list stay ignored while the character rises or still overlaps something.
    // Clearing the list earlier would make it collide with what it is just passing through.
    if (verticalSpeed_ < 0.0f && !isOverlapping_) ignoreList_.clear();
}

// Calls add up until the next step uses them: two calls of 0.02 move the character by 0.04. A
// delta shorter than MinMove is dropped and not saved up, and as it returns before Wake it does
// not end a rest. The rays are rebuilt in either case.
void CharacterMotor::Move(const Vector3& delta) {
    if (!enabled() || isActiveMode_ || isPhysicsDriven_) return;
    BuildProbeRays();
    if (delta.magnitude() < MinMove) return;
    Wake();
    pendingMove_ += delta;
}

// ---- modes -------------------------------------------------------------------------------

void CharacterMotor::SetLayerByName(const std::string& name) {
    const int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        Debug::LogWarning("CharacterMotor: no layer is named '" + name + "'; " + gameObject()->name() +
                          " keeps its layer");
        return;
    }
    gameObject()->set_layer(layer);
}

// Switching on clears the vertical speed and changes the layer on the first call only; repeating
// it does neither. Switching off always marks the character grounded and restores its layer, even
// if the mode was not on, and Start relies on that.
void CharacterMotor::SetActiveMode(bool on) {
    Wake();
    isEdgeSliding_ = false;
    if (!on) {
        isGrounded_ = true;
        // Empty before Start has run, or when the starting layer has no name; the current layer is
        // then kept.
        if (!startLayerName_.empty()) SetLayerByName(startLayerName_);
    } else if (!isActiveMode_) {
        verticalSpeed_ = 0.0f;
        SetLayerByName(kActiveModeLayerName);
    }
    isActiveMode_ = on;
}

bool CharacterMotor::IsGroundedFree() const { return enabled() && !isActiveMode_ && (isGrounded_ || isEdgeSliding_); }

void CharacterMotor::set_GroundingEnabled(bool on) {
    Set(groundingEnabled_, on);
    // Switching grounding on sets neither flag; that is left to the steps that follow.
    if (!on) {
        Set(isGrounded_, false);
        Set(isEdgeSliding_, false);
    }
}

void CharacterMotor::SetPhysicsDriven(bool on) {
    Wake();
    isPhysicsDriven_ = on;
    // A kinematic body ignores forces, so it is kinematic exactly while the motor is in charge.
    // FullStep returns early for as long as the body is driven.
    rigidbody_->set_isKinematic(!on);
}

void CharacterMotor::AddImpulse(const Vector3& force) {
    Wake();
    // The switch must come before the force, which a kinematic body would not take up. The body
    // stays driven until SetPhysicsDriven(false) is called.
    if (!isPhysicsDriven_) SetPhysicsDriven(true);
    rigidbody_->AddForce(force, ForceMode::Impulse);
}

Vector3 CharacterMotor::GetGravity() const {
    // An override of 0 is valid and turns gravity off. With a world gravity of -10, an override of
    // 0.5 gives -5 whatever GravityScale says.
    return Physics::gravity() * (gravityScaleOverride_ >= 0.0f ? gravityScaleOverride_ : GravityScale);
}

// ---- parenting ---------------------------------------------------------------------------

void CharacterMotor::AttachToParent(const Ref<engine::Transform>& parent) {
    Wake();
    if (parent) {
        transform_->SetParent(parent);
        isParented_ = true;
    } else {
        transform_->SetParent(startParent_);
        isParented_ = false;
    }
}

void CharacterMotor::RestoreParent() {
    Wake();
    // Only a player avatar is moved back to its starting parent; for other characters just the
    // flag below is cleared.
    if (isPlayerAvatar_ && transform_->parentPtr_() != startParent_.get()) transform_->SetParent(startParent_);
    isParented_ = false;
}

Vector3 CharacterMotor::GetPlatformVelocity() const {
    const Ref<CharacterAnimBase> controller = GetComponent<CharacterAnimBase>();
    return controller ? controller->GetPlatformVelocity() : Vector3::zero;
}

// ---- position ----------------------------------------------------------------------------

Vector3 CharacterMotor::GetPosition() const {
    // Reads from the same place SetPosition writes to. The body's and the transform's positions
    // can differ between physics steps, so mixing the two would lose or repeat a move.
    if (MoveThroughRigidbody && rigidbody_) return rigidbody_->position();
    return transform_->position();
}

void CharacterMotor::SetPosition(const Vector3& p) {
    Wake();
    if (MoveThroughRigidbody && rigidbody_) rigidbody_->set_position(p);
    else transform_->set_position(p);
}

void CharacterMotor::MovePosition(const Vector3& delta) { SetPosition(GetPosition() + delta); }

// ---- capsule -----------------------------------------------------------------------------

Ref<CapsuleCollider> CharacterMotor::Capsule() const {
    // RebuildProbeRays relies on this exception type to pass over a motor without a capsule
    // quietly, without logging an error on every frame.
    if (!capsule_) throw NullReferenceException("CharacterMotor: " + gameObject()->name() + " has no capsule collider");
    return capsule_;
}

float CharacterMotor::GetCapsuleRadius() const { return Capsule()->radius(); }
void CharacterMotor::SetCapsuleRadius(float r) {
    Wake();
    Capsule()->set_radius(r);
}
float CharacterMotor::GetCapsuleHeight() const { return Capsule()->height(); }
void CharacterMotor::SetCapsuleHeight(float h) {
    Wake();
    Capsule()->set_height(h);
}
Vector3 CharacterMotor::GetColliderCenter() const { return Capsule()->center(); }
void CharacterMotor::SetCapsuleCenter(const Vector3& c) {
    Wake();
    Capsule()->set_center(c);
}
Bounds CharacterMotor::get_Bounds() const { return Capsule()->bounds(); }

int CharacterMotor::get_CapsuleDirection() const {
    const int d = Capsule()->direction();
    // Any value other than 0 or 2 counts as 1, the upright capsule.
    return d == 0 || d == 2 ? d : 1;
}

void CharacterMotor::RestoreCapsuleSize() {
    Wake();
    const Ref<CapsuleCollider> c = Capsule();
    c->set_radius(startRadius_);
    c->set_height(startHeight_);
    c->set_center(startCenter_);
}

// The skin grows with the capsule: a radius of 0.3 and a factor of 0.1 give 0.03.
float CharacterMotor::GetSkin() const { return GetCapsuleRadius() * SkinFactor; }

// Gives the centres of the two round caps, not the outermost points. For an upright capsule of
// height 1.8 and radius 0.3 with its centre at y 0.9, lower lies 0.3 above the position and upper
// 1.2 above that, at 1.5.
void CharacterMotor::GetCapsuleEnds(Vector3& lower, Vector3& upper) const {
    const Ref<CapsuleCollider> c = Capsule();
    const float r = c->radius();
    // A capsule shorter than its width is a sphere: both ends at its centre.
    const float h = std::max(c->height(), 2.0f * r);
    const Vector3 centre = c->center();
    const Vector3 pos = GetPosition();
    const Vector3 up = transform_->up(), forward = transform_->forward(), right = transform_->right();
    Vector3 axis = up;
    switch (get_CapsuleDirection()) {
        case 0:
            lower = pos + forward * centre.z + up * centre.y + right * (centre.x - (h / 2 - r));
            axis = right;
            break;
        case 2:
            lower = pos + forward * (centre.z - (h / 2 - r)) + up * centre.y + right * centre.x;
            axis = forward;
            break;
        default:
            lower = pos + forward * centre.z + up * (centre.y - h / 2 + r) + right * centre.x;
            break;
    }
    // For a capsule clamped to a sphere, h is 2r and the two ends coincide.
    upper = lower + axis * (h - 2 * r);
}

Vector3 CharacterMotor::GetCapsuleMidpointWorld() const {
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    return (lower + upper) * 0.5f;
}

float CharacterMotor::GetCapsuleHalfHeight() const {
    const Ref<CapsuleCollider> c = Capsule();
    // The centre's offset is included, so the result is measured from the character's position:
    // height 1.8 with the centre at 0.9 gives 1.8. A capsule lying on its side reaches up by its
    // radius instead.
    return (get_CapsuleDirection() == 1 ? c->height() / 2 : c->radius()) + c->center().y;
}

// ---- velocity ----------------------------------------------------------------------------

Vector3 CharacterMotor::get_Velocity() const { return velocityTracker_->get_Velocity(); }
Vector3 CharacterMotor::get_VelocityXZ() const { return velocityTracker_->get_VelocityXZ(); }

// ---- the debug panel ---------------------------------------------------------------------

void CharacterMotor::FillInspector(DebugWatchFields& panel) {
    // transform_ is null until Awake has run, and a character may have no parent; both show the
    // placeholder text.
    const Ref<engine::Transform> parent = transform_ ? transform_->parent() : Ref<engine::Transform>();
    panel.AddString("Parent", parent ? parent->gameObject()->name() : std::string(kNoParentText));
    panel.AddBoolColored("Active mode", isActiveMode_, false, Color::cyan);
    panel.AddBool("Gravity", get_GravityApplies());
    panel.AddFloat("Vertical speed", verticalSpeed_, 2);
    panel.AddBool("Grounding", groundingEnabled_);
    panel.AddBool("Grounded free", IsGroundedFree());
    panel.AddBool("Ground probe", groundProbeEnabled_);
    panel.AddBool("Collision resolve", IsCollisionResolveOn());
    panel.AddBool("Ground contact", groundContactAllowed_);
    panel.AddBool("No overlap revert", noOverlapRevert_);
    panel.AddBool("Slope limit", slopeLimitEnabled_);
    // Left out when the last ground probe holds no hit.
    if (const Ref<engine::Transform> ground = groundHit_.transform()) panel.AddString("Ground", ground->gameObject()->name());
}

// ---- messages ----------------------------------------------------------------------------

bool CharacterMotor::Notify(const char* message) {
    notified_ = true;
    const Ref<CharacterMotor> self(this);
    gameObject()->SendMessage(message);
    return self && self->isActiveAndEnabled();
}

bool CharacterMotor::Notify(const char* message, const MotorCollisionInfo& info) {
    notified_ = true;
    const Ref<CharacterMotor> self(this);
    // The any holds its own copy of the record, so the caller's one may go out of scope.
    gameObject()->SendMessage(message, std::any(info));
    return self && self->isActiveAndEnabled();
}

}  // namespace game
