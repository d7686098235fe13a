/*
 * Rescues a character that has dropped below the level's collision. Start derives a clearance from
 * the capsule; while the character is airborne, Update asks FindGround for a height, built from
 * the rays of LowestHit and the choice in PickHeight, and hands it to SnapTo. Both need the motor
 * that Start looks up on the same object.
 */
#include "game/level/props/GroundSnapper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/core/VelocityTracker.h"

namespace game {

void GroundSnapper::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("probeHeight", probeHeight);
    r.Field("stepTolerance", stepTolerance);
}

void GroundSnapper::Start() {
    motor = GetComponent<CharacterMotor>();
    velocityTracker = GetComponent<VelocityTracker>();
    if (!motor) return;
    float c = 0.0f;
    // For direction 1, height 2 and centre height 1 give c = (1 + 1) / 2 = 1 and a clearance of 3.
    // Otherwise the slope limit, turned from degrees to radians, scales the height.
    if (motor->get_CapsuleDirection() == 1)
        c = (motor->GetCapsuleHeight() / 2.0f + motor->GetColliderCenter().y) / 2.0f;
    else
        c = motor->GetCapsuleHeight() * std::sin(motor->SlopeLimit * 0.017453292f);
    clearance = 3.0f * c;
}

void GroundSnapper::Update() {
    if (!motor || !GameManager::get_HasInstance()) return;
    if (!motor->get_GravityApplies() || !motor->get_IsAirborne() || motor->get_MovementLocked()) return;
    // Finding the ground and leaving the character under it served nothing: it is put back.
    if (float height = 0.0f; FindGround(height)) SnapTo(height);
}

// With probeHeight 100 the ray starts 100 above the point and ends 100 below it. The motor must
// exist, since its collision mask is read here.
bool GroundSnapper::LowestHit(const Vector3& point, float& low) {
    ++raysCast_;
    const std::vector<RaycastHit> hits =
        Physics::RaycastAll(point + Vector3(0, probeHeight, 0), Vector3::down, 2.0f * probeHeight, motor->get_CollisionMask());
    if (hits.empty()) return false;
    low = std::numeric_limits<float>::max();
    for (const RaycastHit& hit : hits) low = std::min(low, hit.point.y);
    return true;
}

// A side below the middle counts as near, but the max then keeps the middle. With tolerance 1,
// middle 0 and sides 0.8 and 3, the 3 is ignored and 0.8 wins.
float GroundSnapper::PickHeight(float middle, float sideA, float sideB, float tolerance) {
    const bool aNear = sideA - middle <= tolerance, bNear = sideB - middle <= tolerance;
    if (!aNear && !bNear) return middle;
    if (aNear && !bNear) return std::max(sideA, middle);
    if (!aNear) return std::max(sideB, middle);
    return std::max({middle, sideA, sideB});
}

bool GroundSnapper::FindGround(float& height) {
    if (!motor) return false;
    const float y = transform()->position().y;
    float low = 0.0f, lowA = 0.0f, lowB = 0.0f;
    if (!LowestHit(motor->GetCapsuleMidpointWorld(), low)) return false;
    // The side rays wait until the middle one shows the character deep enough below, which spares
    // two casts in an ordinary fall.
    if (!(y < low - clearance)) return false;
    if (!LowestHit(motor->GetFrontOuterRay().origin(), lowA) || !LowestHit(motor->GetRearOuterRay().origin(), lowB)) return false;
    if (y > lowA - clearance || y > lowB - clearance) return false;
    height = PickHeight(low, lowA, lowB, stepTolerance);
    return true;
}

void GroundSnapper::SnapTo(float height) {
    if (!motor) return;
    const Vector3 p = transform()->position();
    transform()->set_position(Vector3(p.x, height + 2.0f * motor->GetCapsuleRadius() * motor->SkinFactor, p.z));
    motor->set_VerticalSpeed(0.0f);
    if (velocityTracker) velocityTracker->Reset();
}

}  // namespace game
