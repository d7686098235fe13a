// What the motor looks at in the level: the six downward probe rays, the edge slide, the
// per-axis capsule sweeps with step climbing and slope blocking, the ground settle, the
// overlap handling, the guarded rotations and the classification of contacts.
//
// Up, forward and right are the character's axes; the position is GetPosition(); every cast
// uses the collision mask.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/math/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Gizmos.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"

namespace game {

namespace {

// A cast reports what the capsule overlaps where it starts at distance 0 with no real point;
// such a hit says nothing about where the surface is.
bool IsStartOverlap(const RaycastHit& hit) { return hit.distance <= 0.0f && hit.point == Vector3::zero; }

// Whether a capsule (its ends) that overlaps `collider` moves away from it: the collider's nearest
// point to the capsule's middle lies behind the move.
bool MovesAwayFrom(const Collider& collider, const Vector3& lower, const Vector3& upper, const Vector3& move) {
    const Vector3 middle = (lower + upper) * 0.5f;
    return Vector3::Dot(collider.ClosestPoint(middle) - middle, move) < 0.0f;
}

// The transform a hit on this collider reports: its rigidbody's, else its own.
Ref<engine::Transform> HitTransformOf(const Ref<engine::Collider>& c) {
    RaycastHit hit;
    hit.collider = c;
    return hit.transform();
}

// Height of a point above the ground a grounded capsule rests on, a skin below its position.
float HeightAboveFeet(const CharacterMotor& m, const Vector3& point) {
    return Vector3::Dot(point - m.GetPosition(), m.transform()->up()) + m.GetSkin();
}

// Up to StepHeight inclusive: an obstacle exactly that high meets the capsule at a corner whose
// height comes out a rounding either side of it.
bool IsClimbable(const CharacterMotor& m, float height) { return height <= m.StepHeight + 1e-4f; }

}  // namespace

// ---- probe rays --------------------------------------------------------------------------

void CharacterMotor::UpdateProbeLength() {
    Wake();
    float value = std::max(std::fabs(lastGravityDrop_) * 1.25f + RayStartHeight, ProbeLength * probeScale_);
    if (isGrounded_) value += slopeAllowance_;
    probeHistory_.push_back(value);
    // A history of none or fewer still keeps the newest length.
    const size_t keep = size_t(std::max(ProbeHistory, 1));
    while (probeHistory_.size() > keep) probeHistory_.pop_front();
    currentProbeLength_ = std::max(0.0f, *std::max_element(probeHistory_.begin(), probeHistory_.end()));
}

void CharacterMotor::BuildProbeRays() {
    const Ref<CapsuleCollider> c = Capsule();
    const float r = c->radius(), height = c->height();
    const Vector3 centre = c->center();
    const Vector3 pos = GetPosition();
    const Vector3 up = transform_->up(), forward = transform_->forward(), right = transform_->right();
    // Reaches from the capsule's axis; a capsule along forward reaches from its ends instead.
    Vector3 base;
    Vector3 lift = up * RayStartHeight;
    float h = RayForwardOffset, l = r + 0.01f, m = r + FrontOuterOffset, o = r + RearOuterOffset;
    switch (get_CapsuleDirection()) {
        case 0:
            base = pos + forward * centre.z + up * (centre.y - r) + right * (centre.x - (height / 2 - r));
            break;
        case 2:
            base = pos + up * r + forward * centre.z;
            lift = up * (r * 0.1f);
            h = centre.z + RayForwardOffset;
            l = height / 2 + 0.01f;
            m = height / 2 + FrontOuterOffset;
            o = height / 2 + RearOuterOffset;
            break;
        default:
            base = pos + centre - up * (height / 2 - r);
            base.y = pos.y;
            break;
    }
    const Vector3 down = Vector3::down;
    groundRay_ = Ray(pos + forward * h + up * RayStartHeight, down);
    centreRay_ = Ray(pos + up * RayStartHeight, down);
    frontRay_ = Ray(base + forward * l + lift, down);
    rearRay_ = Ray(base - forward * l + lift, down);
    frontOuterRay_ = Ray(pos + forward * (h + m) + up * RayStartHeight, down);
    rearOuterRay_ = Ray(pos + forward * (h - o) + up * RayStartHeight, down);
    slopeAllowance_ = (std::fabs(m) + std::fabs(o)) * std::tan(get_EffectiveSlopeLimit() * Mathf::Deg2Rad);
    sideRayLength_ = slopeAllowance_ + currentProbeLength_;
    UpdateLedgeRay();
}

void CharacterMotor::UpdateLedgeRay() {
    // The faster the character goes, the further back the ledge ray trails.
    const float speed = velocityTracker_->get_SpeedXZ();
    const float f = Mathf::Clamp01((speed - LedgeRaySpeedMin) / (LedgeRaySpeedMax - LedgeRaySpeedMin));
    float spacing = 0.0f;
    if (get_CapsuleDirection() == 2) {
        ledgeRay_ = frontOuterRay_;
        spacing = std::fabs(frontOuterRay_.origin().x - groundRay_.origin().x);
    } else {
        ledgeRay_ = groundRay_;
        spacing = std::fabs(groundRay_.origin().x - rearOuterRay_.origin().x);
    }
    if (speed >= LedgeRaySpeedMin)
        ledgeRay_.set_origin(ledgeRay_.origin() - transform_->forward() * (f * LedgeRayShift * spacing));
}

bool CharacterMotor::CastProbeRays() {
    Wake();
    const auto cast = [this](const Ray& ray, RaycastHit& hit, float length) {
        hit = RaycastHit{};
        return Physics::Raycast(ray, hit, length, collisionMask_);
    };
    const bool groundRayHit = cast(groundRay_, groundHit_, currentProbeLength_);
    noGroundLedge_ = !cast(ledgeRay_, ledgeHit_, currentProbeLength_);
    noGroundFront_ = !cast(frontRay_, frontHit_, sideRayLength_);
    noGroundRear_ = !cast(rearRay_, rearHit_, sideRayLength_);
    if (SeparateOuterRays) {
        noGroundFrontOuter_ = !cast(frontOuterRay_, frontOuterHit_, sideRayLength_);
        noGroundRearOuter_ = !cast(rearOuterRay_, rearOuterHit_, sideRayLength_);
    } else {
        frontOuterRay_ = frontRay_;
        noGroundFrontOuter_ = noGroundFront_;
        frontOuterHit_ = frontHit_;
        rearOuterRay_ = rearRay_;
        noGroundRearOuter_ = noGroundRear_;
        rearOuterHit_ = rearHit_;
    }
    const Vector3 up = transform_->up();
    const float limit = get_EffectiveSlopeLimit();
    if (groundRayHit && !noGroundFront_ && !noGroundRear_ && Vector3::Angle(up, frontHit_.normal) < limit &&
        Vector3::Angle(up, rearHit_.normal) < limit)
        probesFlat_ = true;
    else
        probesFlat_ = false;
    flatCount_ = probesFlat_ ? flatCount_ + 1 : 0;
    return groundRayHit;
}

// ---- edge slide and ledge ----------------------------------------------------------------

bool CharacterMotor::TestEdgeSlide(bool groundRayHit) {
    // With the outer rays copied from the front and rear ones, support never holds: only a
    // difference between the two sides starts a slide.
    const bool support =
        (noGroundFrontOuter_ && !noGroundFront_) || (noGroundRearOuter_ && !noGroundRear_);
    const float vy = velocityTracker_->get_VelocityY();
    const float speed = velocityTracker_->get_SpeedXZ();
    const bool useLedgeRay = EdgeSlideUsesLedgeRay && ledgeRayEdgeSlide_;
    bool noSlide = false;
    if (get_CapsuleDirection() == 2) {
        const bool lost = useLedgeRay ? noGroundLedge_ : noGroundFrontOuter_;
        noSlide = vy > 0.0f || speed >= EdgeSlideMaxSpeed || (!support && lost == noGroundRearOuter_);
    } else {
        const bool lost = useLedgeRay ? noGroundLedge_ : !groundRayHit;
        noSlide = vy > 0.0f || (!support && noGroundFrontOuter_ == noGroundRearOuter_) ||
                  !(speed < EdgeSlideMaxSpeed && lost);
    }
    edgeSlideForward_ = noGroundFront_;
    if (noSlide) return false;
    // Something just ahead of the upper end blocks the slide.
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const Vector3 forward = transform_->forward();
    const float length = GetCapsuleRadius() + GetSkin() + EdgeSlideSpeed * StepDeltaTime();
    return !Physics::Raycast(upper, edgeSlideForward_ ? forward : -forward, length, collisionMask_);
}

bool CharacterMotor::TestLedge(bool wasGrounded, bool hadNoGroundLedge, bool groundRayHit) {
    const bool justLost = !hadNoGroundLedge && noGroundLedge_;
    if (justLost && ((EdgeSlideUsesLedgeRay && ledgeRayEdgeSlide_) || (wasGrounded && !groundRayHit)))
        return Notify(kLedgeMessage);
    return true;
}

bool CharacterMotor::EdgeSlideSnap(const Vector3& gravityMove) {
    const Vector3 forward = transform_->forward();
    const Vector3 direction = edgeSlideForward_ ? forward : -forward;
    pendingMove_ += direction * (EdgeSlideSpeed * StepDeltaTime()) + gravityMove;
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    RaycastHitBuffer hits;
    Physics::CapsuleCastNonAlloc(lower, upper, GetCapsuleRadius(), Vector3::down, hits.items(), SnapDistance,
                                 collisionMask_);
    for (const RaycastHit& hit : hits) {
        if (IsStartOverlap(hit) || IsOwnCollider(hit.collider)) continue;
        lastSnapPoint_ = hit.point;
        const float d = edgeSlideForward_ ? rearOuterHit_.distance : frontOuterHit_.distance;
        Vector3 pos = GetPosition();
        pos.y = hit.point.y + (d - RayStartHeight);
        SetPosition(pos);
        return true;
    }
    return false;
}

// ---- sweeps ------------------------------------------------------------------------------

bool CharacterMotor::SweepAxis(int axis, const Vector3& move, float& fraction) {
    if (!enabled() || isActiveMode_ || !Singleton<GameManager>::get_HasInstance() || !rigidbody_) {
        lastFraction_ = 0.0f;
        fraction = 0.0f;
        return true;
    }
    fraction = lastFraction_;
    if (!IsCollisionResolveOn() || isPhysicsDriven_) return true;
    fraction = 0.0f;
    const float length = move.magnitude();
    if (length < MinMove || IsBlockedBySlope(axis, move)) return true;

    const Ref<CharacterMotor> self(this);
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float r = GetCapsuleRadius(), skin = GetSkin();
    const bool airborne = axis == 1 || !enabled() || isActiveMode_ || !(isGrounded_ || isEdgeSliding_);
    float f = 1.0f;
    RaycastHitBuffer hits;
    Physics::CapsuleCastNonAlloc(lower, upper, r, move / length, hits.items(), length, collisionMask_);
    for (const RaycastHit& hit : hits) {
        if (!hit.collider) continue;  // gone since the cast: a contact's receiver destroyed it
        if (IsIgnoredHit(hit)) continue;
        // Never above 0: any wall hit stops the move on this axis for this step, so the
        // capsule does not creep toward the wall.
        const float q = std::min(ApproachFactor * (hit.distance - skin) / length, 0.0f);
        if (airborne) {
            if (slideOnHit_) SlideAlongHit(axis, hit, move);
            if (q < f) {
                // A cast that starts inside a collider stops the move, but its hit has no point:
                // reported, it would be ground at the origin and a fall from her height to it.
                if (IsStartOverlap(hit)) {
                    f = q;
                    continue;
                }
                (axis == 0 ? lastHorizontalHitPoint_ : lastVerticalHitPoint_) = hit.point;
                if (hit.transform()) {
                    MotorCollisionInfo info(self, hit);
                    info.Kind = ClassifyContact(hit);
                    ReactToContact(info);
                    if ((groundingEnabled_ || info.Kind != MotorCollisionInfo::kGround) &&
                        !Notify(kContactMessage, info))
                        return false;
                }
                f = q;
            }
        } else {
            if (IsStepUp(hit, move)) continue;
            // Walking away from what the capsule already touches (off a rock's top onto the slope at
            // its foot) leaves it: only what lies the way the move goes stops it.
            if (IsStartOverlap(hit) && MovesAwayFrom(*hit.collider, lower, upper, move)) continue;
            if (q < f) {
                lastHorizontalHitPoint_ = hit.point;
                MotorCollisionInfo info(self, hit);
                info.Kind = Vector3::Dot(transform_->forward(), move) > 0.0f ? MotorCollisionInfo::kWallAhead
                                                                             : MotorCollisionInfo::kWallBehind;
                if (!Notify(kContactMessage, info)) return false;
                f = q;
            }
        }
    }
    if (f == 1.0f) snapPending_ = false;
    lastFraction_ = Mathf::Clamp01(f);
    fraction = lastFraction_;
    return true;
}

bool CharacterMotor::IsBlockedBySlope(int axis, const Vector3& move) {
    if (axis != 0 || !enabled() || isActiveMode_ || !(isGrounded_ || isEdgeSliding_)) return false;
    const Vector3 forward = transform_->forward();
    const Ray& ray = Vector3::Dot(forward, move) > 0.0f ? frontOuterRay_ : rearOuterRay_;
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, currentProbeLength_, collisionMask_) || !IsSteeperThanLimit(hit.normal))
        return false;
    if (!(frontOuterHit_.point.y > groundHit_.point.y)) return false;
    return !(Vector3::Dot(forward, frontOuterHit_.normal) > 0.0f);
}

bool CharacterMotor::IsInIgnoreList(const Ref<engine::Transform>& t) const {
    if (!t) return false;
    for (const Ref<engine::Transform>& entry : ignoreList_)
        if (entry.get() == t.get()) return true;
    return false;
}

bool CharacterMotor::IsIgnoredHit(const RaycastHit& hit) {
    const Ref<engine::Transform> t = hit.transform();
    if (IsInIgnoreList(t) || IsOwnCollider(hit.collider)) return true;
    const int passThrough = LayerMask::NameToLayer(kPassThroughLayerName);
    if (t && passThrough >= 0 && t->gameObject()->layer() == passThrough && verticalSpeed_ > 0.0f) {
        ignoreList_.push_back(t);
        return true;
    }
    return false;
}

bool CharacterMotor::IsStepUp(const RaycastHit& hit, const Vector3& move) const {
    // From the ground under the capsule, not from its position a skin above it: StepHeight is
    // the highest obstacle climbed.
    float height = HeightAboveFeet(*this, hit.point);
    const Vector3 up = transform_->up();
    if (StepReference == 1 && isGrounded_) height = Vector3::Dot(hit.point - groundHit_.point, up);
    else if (StepReference == 2 && !noGroundFrontOuter_) height = Vector3::Dot(hit.point - frontOuterHit_.point, up);
    else if (StepReference == 3 && !noGroundRearOuter_) height = Vector3::Dot(hit.point - rearOuterHit_.point, up);
    if (!IsClimbable(*this, height)) return false;
    // A step only when the way is clear at mid height.
    const float length = move.magnitude();
    return !Physics::Raycast(GetUpperProbeOrigin(), move / length, length, collisionMask_);
}

void CharacterMotor::SlideAlongHit(int axis, const RaycastHit& hit, const Vector3& move) {
    const Vector3 direction = move.normalized();
    const Vector3 reflected = Vector3::Reflect(direction, hit.normal);
    Vector3 slide = axis == 1 ? Vector3(reflected.x, 0.0f, 0.0f) : Vector3(0.0f, reflected.y, 0.0f);
    // Strongest at 45 degrees, nothing head-on or grazing.
    const float a = Vector3::Angle(-direction, hit.normal);
    slide *= move.magnitude() * (1.0f - std::fabs(a - 45.0f) / 45.0f);
    const Vector3 before = GetPosition();
    MovePosition(slide);
    if (!IsCapsuleFree(0.99f)) SetPosition(before);
}

// ---- contacts ----------------------------------------------------------------------------

int CharacterMotor::ClassifyContact(const RaycastHit& hit) {
    const Vector3 up = transform_->up();
    const Vector3 pos = GetPosition();
    const float r = GetCapsuleRadius();
    const bool upright = IsUpright();
    const float a = Vector3::Angle(hit.normal, up);
    const float band = upright ? r : GroundBand;
    const float e = Vector3::Dot(hit.point - pos, up);
    if (band > e && verticalSpeed_ <= 0.0f && groundContactAllowed_ &&
        (a < get_EffectiveSlopeLimit() || (upright && IsCornerUnderFoot(hit)))) {
        if (get_GravityApplies()) groundingEnabled_ = true;
        return MotorCollisionInfo::kGround;
    }
    const Vector3 top = pos + up * GetCapsuleHalfHeight();
    const float headBand = upright ? r * HeadBandFactor : GroundBand;
    if (Vector3::Dot(hit.point - top, up) > -headBand) {
        if (verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
        return MotorCollisionInfo::kHead;
    }
    return Vector3::Dot(transform_->forward(), (hit.point - pos).normalized()) > 0.0f ? MotorCollisionInfo::kWallAhead
                                                                                    : MotorCollisionInfo::kWallBehind;
}

bool CharacterMotor::IsCornerUnderFoot(const RaycastHit& hit) const {
    // Coming down on a step's edge with the middle over the drop, the round bottom meets the
    // corner at a slant it could not stand on, though the step's top is flat: taken for a wall,
    // the corner would hold the capsule in the air for good. It is ground to land on; from there
    // the capsule walks or slides off the edge as from any ledge. A steep face stays a wall: just
    // inside the contact, the surface there is the same steep face.
    const Vector3 up = transform_->up();
    const float r = GetCapsuleRadius();
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    if (!(Vector3::Dot(hit.point - lower, up) < -0.1f * r)) return false;  // under the lower end, not beside it
    const Vector3 inward = up * Vector3::Dot(hit.normal, up) - hit.normal;
    if (inward.sqrMagnitude() < 1e-6f) return false;
    RaycastHit top;
    const Vector3 origin = hit.point + inward.normalized() * GetSkin() + up * r;
    return Physics::Raycast(origin, -up, top, 2.0f * r, collisionMask_) && !IsSteeperThanLimit(top.normal);
}

void CharacterMotor::ReactToContact(const MotorCollisionInfo& info) {
    snapPending_ = false;
    slidOnSteep_ = false;
    if (!get_GravityApplies() || IsGroundedFree() || !(info.Normal.y > 0.0f)) return;
    if (info.Kind == MotorCollisionInfo::kWallBehind) {
        edgeSlideForward_ = true;
        snapPending_ = true;
    } else if (info.Kind == MotorCollisionInfo::kWallAhead) {
        // Airborne against a steep face: slide down it instead of hanging on it.
        const Vector3 up = transform_->up();
        const float halfHeight = GetCapsuleHalfHeight();
        RaycastHit face;
        if (!Physics::Raycast(frontRay_.origin() + up * halfHeight, Vector3::down, face, 4.0f * halfHeight,
                              collisionMask_) ||
            !IsSteeperThanLimit(face.normal))
            return;
        RaycastHit below;
        if (!Physics::Raycast(rearOuterRay_, below, 4.0f * halfHeight, collisionMask_)) return;
        MovePosition(Vector3::Cross(below.normal, transform_->right()).normalized() *
                     (SteepSlideSpeed * StepDeltaTime()));
        slidOnSteep_ = true;
    }
}

bool CharacterMotor::SettleOnGround() {
    if (isActiveMode_) {
        if (!groundingEnabled_) isGrounded_ = false;
        return true;
    }
    if (!groundingEnabled_) {
        isGrounded_ = false;
        return true;
    }
    if (!get_GravityApplies()) return true;

    const Vector3 up = transform_->up();
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const Vector3 raise = up * RayStartHeight;
    const float halfHeight = GetCapsuleHalfHeight();
    const bool wasGrounded = isGrounded_ && !isEdgeSliding_;
    const RaycastHit* winner = nullptr;
    RaycastHitBuffer hits;
    Physics::CapsuleCastNonAlloc(lower + raise, upper + raise, GetCapsuleRadius(), Vector3::down, hits.items(),
                                 currentProbeLength_, collisionMask_);
    for (const RaycastHit& hit : hits) {
        // What the raised capsule already overlaps (a low ceiling, a wall it touches) is not
        // ground: its hit has no point, and taking it would drop the character to the origin.
        if (!hit.collider || IsStartOverlap(hit) || IsOwnCollider(hit.collider)) continue;
        if (transform_->InverseTransformPoint(hit.point).y > halfHeight * 0.5f) continue;
        // A grounded capsule stopped short of a kerb it may not climb can hang its round bottom
        // over the kerb's edge without touching it: that edge is not its ground. What is that
        // high and met before the raised capsule is back down is an obstacle a step-up let it
        // into, and it stands on that.
        if (wasGrounded && !IsClimbable(*this, HeightAboveFeet(*this, hit.point)) && !(hit.distance < RayStartHeight)) continue;
        winner = &hit;  // nearest first
        break;
    }
    if (winner == nullptr) {
        isGrounded_ = false;
        return true;
    }
    Vector3 pos = GetPosition();
    pos.y += Vector3::Dot(winner->point - pos, up) + GetSkin();
    SetPosition(pos);
    verticalSpeed_ = 0.0f;
    MotorCollisionInfo info(Ref<CharacterMotor>(this), *winner);
    if (IsGroundedFree() || !groundHit_.transform()) return true;
    info.Kind = ClassifyContact(*winner);
    if (!Notify(kContactMessage, info)) return false;
    if (info.Kind == MotorCollisionInfo::kGround) isGrounded_ = true;
    return true;
}

void CharacterMotor::RecordFreePosition() {
    Set(lastFreePosition_, GetPosition());
    KeepFreePlaceOnParent();
}

void CharacterMotor::KeepFreePlaceOnParent() {
    // Only a carried character (parented away from its own container) keeps its place on the parent.
    const Ref<engine::Transform> parent = transform_ ? transform_->parent() : Ref<engine::Transform>();
    lastFreeParent_ = parent && !parent.SameHandle(startParent_) ? parent : Ref<engine::Transform>();
    if (lastFreeParent_) lastFreeLocal_ = lastFreeParent_->InverseTransformPoint(lastFreePosition_);
}

Vector3 CharacterMotor::get_LastFreePosition() const {
    // A moving parent carries the free place along; another parent since then does not.
    const Ref<engine::Transform> parent = transform_ ? transform_->parent() : Ref<engine::Transform>();
    if (lastFreeParent_ && parent.SameHandle(lastFreeParent_)) return lastFreeParent_->TransformPoint(lastFreeLocal_);
    return lastFreePosition_;
}

void CharacterMotor::UpdateFreePosition() {
    isOverlapping_ = false;
    if (!IsCollisionResolveOn() || isPhysicsDriven_) return;
    isOverlapping_ = !IsCapsuleFree(0.99f);
    if (isOverlapping_) return;
    lastFreePosition_ = GetPosition();
    KeepFreePlaceOnParent();
}

bool CharacterMotor::ResolveOverlap(float radiusFactor) {
    if (!IsCollisionResolveOn() || isPhysicsDriven_) return true;
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float r = GetCapsuleRadius();
    if (!CapsuleTouchesLevel(lower, upper, r * radiusFactor)) return true;
    // One-way platforms and what the capsule was let through are tolerated.
    const int passThrough = LayerMask::NameToLayer(kPassThroughLayerName);
    ColliderBuffer found;
    for (const Vector3& centre : {lower, upper, (lower + upper) * 0.5f}) {
        Physics::OverlapSphereNonAlloc(centre, r, found.items(), collisionMask_);
        for (const Ref<engine::Collider>& c : found) {
            if (!c || IsOwnCollider(c)) continue;
            if ((passThrough >= 0 && c->gameObject()->layer() == passThrough) || IsInIgnoreList(HitTransformOf(c))) {
                slopeLimitEnabled_ = true;
                return true;
            }
        }
    }
    if (RevertOnOverlap && !noOverlapRevert_ && !isEdgeSliding_) SetPosition(get_LastFreePosition());
    return Notify(kOverlapMessage);
}

// ---- rotations ---------------------------------------------------------------------------

void CharacterMotor::ApplyUpright() {
    Wake();
    if (!IsUpright() || !KeepUpright || uprightSuppressed_) return;
    const Quaternion target = Quaternion::LookRotation(Vector3::Cross(transform_->right(), Vector3::up), Vector3::up);
    SetRotationSafe(Quaternion::Slerp(transform_->rotation(), target, UprightRate * StepDeltaTime()));
}

int CharacterMotor::CheckRotation(const Vector3& oldPosition, const Quaternion& oldRotation) {
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float r = GetCapsuleRadius();
    if (!CapsuleTouchesLevel(lower, upper, r)) return 0;
    transform_->set_rotation(oldRotation);
    SetPosition(oldPosition);
    // Which end of the turned capsule touched, told by the first collider at each end.
    const auto endTouches = [&](const Vector3& end) {
        ColliderBuffer found;
        Physics::OverlapSphereNonAlloc(end, r, found.items(), collisionMask_);
        const auto first = std::find_if(found.begin(), found.end(), [&](const Ref<engine::Collider>& c) { return !IsOwnCollider(c); });
        return first != found.end() && !IsInIgnoreList(HitTransformOf(*first));
    };
    if (endTouches(lower)) return 1;
    if (endTouches(upper)) return -1;
    return 0;
}

int CharacterMotor::SetRotationSafe(const Quaternion& q) {
    Wake();
    const Vector3 oldPosition = GetPosition();
    const Quaternion oldRotation = transform_->rotation();
    transform_->set_rotation(q);
    if (isActiveMode_) return 0;
    return CheckRotation(oldPosition, oldRotation);
}

int CharacterMotor::RotateAroundSafe(const Vector3& point, const Vector3& axis, float angle) {
    Wake();
    const Vector3 oldPosition = GetPosition();
    const Quaternion oldRotation = transform_->rotation();
    transform_->RotateAround(point, axis, angle);
    if (isActiveMode_) return 0;
    return CheckRotation(oldPosition, oldRotation);
}

bool CharacterMotor::TryRotate(const Quaternion& q) {
    Wake();
    const Quaternion oldRotation = transform_->rotation();
    if (Quaternion::Angle(oldRotation, q) < 0.25f) return true;
    const Vector3 oldPosition = GetPosition();
    transform_->set_rotation(q);
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    if (!CapsuleTouchesLevel(upper, upper, GetCapsuleRadius())) return true;
    transform_->set_rotation(oldRotation);
    SetPosition(oldPosition);
    return false;
}

bool CharacterMotor::TryStepAside() {
    Wake();
    const float r = GetCapsuleRadius(), height = GetCapsuleHeight();
    const bool upright = IsUpright();
    const float shift = upright ? 2.0f * r : height;
    const float lift = upright ? height : 2.0f * r;
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const Vector3 forward = transform_->forward();
    for (const float sign : {-1.0f, 1.0f}) {
        const Vector3 offset = forward * (shift * sign);
        if (!CapsuleTouchesLevel(lower + offset, upper + offset, r)) {
            MovePosition(offset + transform_->up() * lift);
            return true;
        }
    }
    return false;
}

bool CharacterMotor::SweepTest(const Vector3& direction, float distance) {
    RaycastHit hit;
    return SweepTest(direction, distance, hit);
}

bool CharacterMotor::SweepTest(const Vector3& direction, float distance, RaycastHit& hit) {
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    return Physics::CapsuleCast(lower, upper, GetCapsuleRadius(), direction, hit, distance, collisionMask_);
}

bool CharacterMotor::IsCapsuleFree(float radiusFactor) const {
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    return !CapsuleTouchesLevel(lower, upper, GetCapsuleRadius() * radiusFactor);
}

bool CharacterMotor::IsOwnCollider(const Ref<engine::Collider>& c) const {
    return c && transform_ && c->transform()->IsChildOf(transform_);
}

bool CharacterMotor::CapsuleTouchesLevel(const Vector3& lower, const Vector3& upper, float radius) const {
    if (!Physics::CheckCapsule(lower, upper, radius, collisionMask_)) return false;
    // What she carries in her own hierarchy (a stone stuck into her) moves with her: not the level.
    ColliderBuffer found;
    Physics::OverlapCapsuleNonAlloc(lower, upper, radius, found.items(), collisionMask_);
    return std::any_of(found.begin(), found.end(), [&](const Ref<engine::Collider>& c) { return c && !IsOwnCollider(c); });
}

// ---- queries -----------------------------------------------------------------------------

Ref<engine::Transform> CharacterMotor::GetAttachedBody() const {
    if (Ref<engine::Transform> t = groundHit_.transform()) return t;
    if (Ref<engine::Transform> t = frontOuterHit_.transform()) return t;
    return rearOuterHit_.transform();
}

Ref<engine::Collider> CharacterMotor::GetGroundCollider() const {
    for (const RaycastHit* hit : {&groundHit_, &frontOuterHit_, &rearOuterHit_})
        if (hit->collider) return hit->collider;
    if (!IsUpright())
        for (const RaycastHit* hit : {&frontHit_, &rearHit_})
            if (hit->collider) return hit->collider;
    return {};
}

float CharacterMotor::GetGroundSlopeAngle() const {
    return IsGroundedFree() ? Vector3::Angle(groundHit_.normal, transform_->up()) : 0.0f;
}

float CharacterMotor::GetGroundClearance() const {
    return isGrounded_ ? groundHit_.distance - (RayStartHeight + GetSkin()) : FLT_MAX;
}

float CharacterMotor::GetOuterGroundDistance() const {
    return isGrounded_ ? std::min(frontOuterHit_.distance, rearOuterHit_.distance) : FLT_MAX;
}

float CharacterMotor::GetOuterGroundClearance() const {
    return isGrounded_ ? GetOuterGroundDistance() - (RayStartHeight + GetSkin()) : FLT_MAX;
}

Vector3 CharacterMotor::GetAverageOuterNormal() const {
    return (frontOuterHit_.normal + rearOuterHit_.normal + frontHit_.normal + rearHit_.normal).normalized();
}

float CharacterMotor::GetSlopeRise() const {
    if (!groundHit_.transform()) return 0.0f;
    const float angle = Vector3::Angle(groundHit_.normal, transform_->up());
    return std::tan(angle * Mathf::Deg2Rad) * (get_CapsuleDirection() == 0 ? GetCapsuleHeight() : GetCapsuleRadius());
}

bool CharacterMotor::IsSteeperThanLimit(const Vector3& normal) const {
    return Vector3::Angle(transform_->up(), normal) > get_EffectiveSlopeLimit();
}

Vector3 CharacterMotor::GetSlopeLimitDirection(float sign) const {
    const float limit = get_EffectiveSlopeLimit() * Mathf::Deg2Rad;
    return {std::sin(limit) * Mathf::Sign(sign), std::cos(limit), 0.0f};
}

Vector3 CharacterMotor::GetUpperProbeOrigin() const {
    const float reach = get_CapsuleDirection() == 2 ? GetCapsuleHeight() / 2 : GetCapsuleRadius();
    return GetCapsuleMidpointWorld() + transform_->forward() * reach;
}

Vector3 CharacterMotor::GetForwardProbeCentre() const {
    return GetCapsuleMidpointWorld() + transform_->forward() * RayForwardOffset;
}

Vector3 CharacterMotor::GetFreeCentre() const {
    const Vector3 centre = GetForwardProbeCentre();
    const Vector3 forward = transform_->forward();
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float ahead = std::fabs(Vector3::Dot(lower - centre, forward));
    const float behind = std::fabs(Vector3::Dot(upper - centre, forward));
    if (CapsuleTouchesLevel(centre + forward * ahead, centre - forward * behind, GetCapsuleRadius() * 0.99f))
        return GetCapsuleMidpointWorld();
    return centre;
}

// ---- gizmos ------------------------------------------------------------------------------

// Draws what the motor holds and changes nothing: the rays are rebuilt in every render pass.
void CharacterMotor::OnDrawGizmos() {
    if (!enabled() || !capsule_) return;
    Vector3 lower, upper;
    GetCapsuleEnds(lower, upper);
    const float r = GetCapsuleRadius();
    Gizmos::set_color(Color::green);
    Gizmos::DrawWireSphere(lower, r);
    Gizmos::DrawWireSphere(upper, r);
    Gizmos::DrawSphere(GetCapsuleMidpointWorld(), 0.02f);
    Gizmos::DrawSphere(GetForwardProbeCentre(), 0.02f);
    Gizmos::set_color(Color::red);
    for (const Vector3& p : {lastHorizontalHitPoint_, lastVerticalHitPoint_, lastSnapPoint_, groundHit_.point})
        Gizmos::DrawSphere(p, 0.03f);
    Gizmos::set_color(Color::yellow);
    for (const Ray* ray : {&groundRay_, &ledgeRay_, &centreRay_, &frontRay_, &rearRay_, &frontOuterRay_, &rearOuterRay_})
        Gizmos::DrawRay(ray->origin(), ray->direction() * currentProbeLength_);
}

}  // namespace game
