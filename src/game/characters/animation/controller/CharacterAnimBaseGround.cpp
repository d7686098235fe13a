// CharacterAnimBase: after the animator has moved everything for the frame, the character is
// kept on moving ground (parented to a platform body it stands on, pushing tagged bodies down)
// and pulled toward attraction points while it swims. The states use the probes ahead of the
// character: a wall cast that finds where to stop before a wall, a probe that pushes the
// character back from an obstacle right ahead, and a cast that undoes a step into something.
// The humanoid and four-legged controllers find their nearest character target point here.
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/TargetPoint.h"

namespace game {

namespace {
// A character standing on a tagged body pushes it down with this force (times the push scale).
constexpr float kGroundPush = 10.0f;
// Above this weight a point captures the character.
constexpr float kCaptureWeight = 0.1f;
// The forward probe starts this far behind its origin.
constexpr float kProbeBack = 0.25f;
constexpr const char* kWallTraceText = "wall ahead";
}  // namespace

// ---- ground parenting --------------------------------------------------------------------

void CharacterAnimBase::UpdateGroundParenting() {
    if (!motor) return;
    CharacterMotor& m = *motor;
    const float twoRadii = 2.0f * m.GetCapsuleRadius();
    const float outer = m.GetOuterGroundDistance();
    if (m.IsGroundedFree() && outer < twoRadii) {
        const RaycastHit& hit = m.GetGroundHit();
        if (const Ref<Rigidbody> body = hit.rigidbody()) {
            if (body->CompareTag(kPushedGroundTag))
                body->AddForceAtPosition(Vector3(0.0f, -kGroundPush * contactPushScale, 0.0f), hit.point);
            const Ref<Transform> ground = hit.transform();
            if (hit.collider && hit.collider->GetComponent<AutoparentCharacter>() && !pastApex && !airborneFlag && ground &&
                !ground->gameObject().SameHandle(groundParent)) {
                groundParent = ground->gameObject();
                transform()->SetParent(ground);
            }
        }
    }
    if (!airborneFlag && !pastApex && outer <= twoRadii) return;
    if (!DetachesFromPlatforms() || !groundParent) return;
    const GameManager* manager = GameManager::get_HasInstance() ? GameManager::get_ExistingInstance() : nullptr;
    const Ref<GameObject> root = manager ? manager->get_ContainerB() : Ref<GameObject>();
    if (groundParent.SameHandle(root)) return;
    const Ref<AutoparentCharacter> platform = groundParent->GetComponent<AutoparentCharacter>();
    if (!platform || !platform->DetachWhenOffGround()) return;
    groundParent = root;
    transform()->SetParent(root ? root->transform() : Ref<Transform>());
}

// ---- attraction points -------------------------------------------------------------------

void CharacterAnimBase::UpdateAttraction() {
    attractionWeight = 0.0f;
    IPlayableCharacter* source = InputProvider.get();
    if (source == nullptr || !attractionEnabled || !IsMotorOverridden) return;
    const Ref<CharacterAnimBase> alive(this);
    if (!IsUnderwater()) {
        OnTargetPointInfluence(false);
        return;
    }
    const Vector3 p = GetMotorPosition();
    targetPointList.clear();
    CharacterAttractorRegistry* registry =
        GameRoot::get_HasInstance() ? GameRoot::GetFromRoot<CharacterAttractorRegistry>() : nullptr;
    if (registry == nullptr || !registry->CollectAt(targetPointList, p.x, p.y, p.z)) return;
    Vector3 target = transform()->position();
    Ref<CharacterAttractorPoint> best;
    for (const Ref<TargetPoint>& entry : targetPointList) {
        const Ref<CharacterAttractorPoint> a = entry.As<CharacterAttractorPoint>();
        if (!a) continue;
        const Vector3 q = a->GetPosition();
        const Vector3 own = a->transform()->position();
        const float d = a->planar ? GeometryMath::DistanceXZ(p, own) : (p - own).magnitude();
        OnTargetPointInfluence(d < a->radius);
        if (!alive || !a) return;
        const float w = a->weightCurve.Evaluate(1.0f - d / a->radius);
        if (w > attractionWeight) {
            attractionWeight = w;
            best = a;
        }
        const float mix = Mathf::Clamp01(w);
        target = Vector3::Lerp(target, q, mix);
        if (a->AttractX) target.x = Mathf::Lerp(target.x, q.x, mix);
        if (a->AttractY) target.y = Mathf::Lerp(target.y, q.y, mix);
        if (w > kCaptureWeight) {
            if (!a->CapturedCharacter) {
                a->CapturedCharacter = gameObject();
                targetPointTimer_.Start();
            }
        } else if (a->CapturedCharacter.SameHandle(gameObject())) {
            a->CapturedCharacter = nullptr;
        }
    }
    // The player steering or jumping moves the character himself.
    if (InputProvider.get() != source || source->GetMoveX() != 0.0f || source->WasJumpPressed()) return;
    // Just captured, the character is not pulled down yet.
    if (targetPointTimer_.IsRunning() && targetPointTimer_.get_Elapsed() <= targetPointCooldown && !(target.y < p.y)) return;
    const float r = Time::deltaTime() * (best ? best->SpeedFactor : 1.0f);
    AddExternalOffset(Vector3::Lerp(p, Vector3(target.x, target.y, p.z), r) - GetMotorPosition());
}

// ---- character target points -------------------------------------------------------------

float CharacterAnimBase::FindCharacterTarget(Ref<CharacterTargetPoint>& point) {
    if (!characterTargetsEnabled) return 0.0f;
    const Vector3 o = targetSearchOrigin ? targetSearchOrigin->position() : transform()->position();
    characterTargetList.clear();
    if (characterTargetRegistry == nullptr || !characterTargetRegistry->CollectAt(characterTargetList, o.x, o.y, o.z)) {
        hasCharacterTarget = false;
        return 0.0f;
    }
    Ref<CharacterTargetPoint> nearest;
    float nearestDistance = 0.0f;
    for (const Ref<CharacterTargetPoint>& candidate : characterTargetList) {
        if (!candidate || !candidate->IsTargetCharacter(gameObject()) || candidate->get_Left()) continue;
        const float d = (candidate->GetPosition() - o).sqrMagnitude();
        if (!nearest || d < nearestDistance) {
            nearest = candidate;
            nearestDistance = d;
        }
    }
    if (!nearest) {
        hasCharacterTarget = false;
        return 0.0f;
    }
    point = nearest;
    const Vector3 forward = transform()->forward();
    const float answer = Mathf::Clamp01(Vector3::Dot(nearest->GetPosition() - o, forward)) * nearest->GetWeight(o);
    hasCharacterTarget = answer > 0.0f;
    return answer;
}

// ---- wall probes -------------------------------------------------------------------------

void CharacterAnimBase::RevertIfBlockedAhead() {
    Vector3 direction = GetTrackedVelocity();
    direction.y = 0.0f;
    RaycastHit hit;
    if (Physics::SphereCast(transform()->position() + Vector3(0.0f, castHeight, 0.0f), castRadius, direction.normalized(), hit,
                            castDistance, PhysicsLayerMasks::get_DefaultCollisionMask()))
        transform()->set_position(LastPosition);
}

bool CharacterAnimBase::CastForwardFrom(float lengthScale) {
    return CastForward(Ray(transform()->position() + Vector3(0.0f, castHeight, 0.0f), transform()->forward()), lengthScale);
}

bool CharacterAnimBase::CastForward(const Ray& ray, float lengthScale) {
    RaycastHit hit;
    if (!Physics::SphereCast(ray, castRadius, hit, castDistance * lengthScale, PhysicsLayerMasks::get_DefaultCollisionMask()))
        return false;
    const Vector3 forward = transform()->forward();
    // A wall the cast starts in reports no point: the character already stands at it.
    if (hit.distance <= 0.0f && hit.point == Vector3::zero) {
        wallTarget = transform()->position();
    } else {
        float c = castRadius;
        const float a = Vector3::Angle(Vector3(GetFacingSign(), 0.0f, 0.0f), hit.normal);
        // Against a slanted wall the capsule's top meets it before its middle does.
        if (std::fabs(a) > 0.00001f) c += std::fabs(std::tan(a * Mathf::Deg2Rad) * castHeight);
        wallTarget = hit.point - forward * c;
    }
    if (!GetBool(kActionParameter)) TraceController(kWallTraceText);
    return true;
}

void CharacterAnimBase::ApproachWallTarget() {
    const float x = transform()->position().x;
    externalOffset.x += Mathf::Lerp(x, wallTarget.x, Time::deltaTime() * wallApproachRate) - x;
}

void CharacterAnimBase::ProbeAhead() {
    if (!probeOrigin) return;
    const Vector3 forward = transform()->forward();
    RaycastHit hit;
    if (!Physics::Raycast(probeOrigin->position() - forward * kProbeBack, forward, hit, 2.0f * probeDistance,
                          PhysicsLayerMasks::get_CharacterProbeMask()))
        return;
    if (!(hit.distance < probeDistance + kProbeBack)) return;
    const float speed = Mathf::Lerp(probePushMin, probePushMax, MoveMagnitude) * Time::deltaTime();
    // Always away from the obstacle: back against the facing.
    externalOffset.x += IsFacingRight() ? -speed : speed;
}

}  // namespace game
