/*
 * Links the character to the ground, platforms, attraction points and walls around it, working on
 * the controller it reaches through c_. Motor contacts enter at OnMotorCollision, which passes
 * ground hits on to OnGroundContact. Platform volumes set or clear CurrentPlatform, while
 * groundParent separately remembers the object taken as parent from the ground hit. Pulls and wall
 * pushes do not move the transform but add to the controller's external offset, so several can act
 * in one step. A wall cast must have hit before ApproachWallTarget has a target to use. Calls that
 * can end the character are followed by a check of a handle named alive.
 */
#include "game/characters/animation/controller/CharacterGround.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/motor/RigidbodyComponents.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/GeometryMath.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/TargetPoint.h"
#include "game/state/ZoneActivity.h"
#include "game/triggers/MotorSettingTrigger.h"
#include "game/triggers/SwimZoneTrigger.h"

namespace game {

namespace {
// A character standing on a tagged body pushes it down with this force (times the push scale).
constexpr float kGroundPush = 10.0f;
// A landing pushes a loose body below with this force (times the contact push scale squared).
constexpr float kLandingPush = 10.0f;
// On a sunk platform the slide float asks for the floating drive.
constexpr float kPlatformInWaterSlide = 1.0f;
// Above this weight a point captures the character.
constexpr float kCaptureWeight = 0.1f;
// The forward probe starts this far behind its origin.
constexpr float kProbeBack = 0.25f;
constexpr const char* kWallTraceText = "wall ahead";
}  // namespace

// ---- ground parenting --------------------------------------------------------------------

void CharacterGround::UpdateGroundParenting() {
    // First takes the ground as parent while the character is close to it, then gives that parent
    // up once the character is off the ground.
    if (!c_.motor) return;
    CharacterMotor& m = *c_.motor;
    const Ref<Transform> own = c_.transform();
    const float twoRadii = 2.0f * m.GetCapsuleRadius();
    const float outer = m.GetOuterGroundDistance();
    // The reach is two capsule radii: with a radius of 0.3 the ground must be nearer than 0.6.
    if (m.IsGroundedFree() && outer < twoRadii) {
        const RaycastHit& hit = m.GetGroundHit();
        if (const Ref<Rigidbody> body = hit.rigidbody()) {
            if (body->CompareTag(CharacterAnimBase::kPushedGroundTag))
                body->AddForceAtPosition(Vector3(0.0f, -kGroundPush * contactPushScale, 0.0f), hit.point);
            const Ref<Transform> ground = hit.transform();
            if (hit.collider && hit.collider->GetComponent<AutoparentCharacter>() && !c_.pastApex && !c_.airborneFlag &&
                ground && !ground->gameObject().SameHandle(groundParent)) {
                // Reached only when the ground differs from groundParent, so standing still on one
                // platform does not set the parent again on each call.
                groundParent = ground->gameObject();
                own->SetParent(ground);
            }
        }
    }
    // Being airborne, past the apex or farther than two radii is each enough to go on to the
    // release below.
    if (!c_.airborneFlag && !c_.pastApex && outer <= twoRadii) return;
    if (!c_.DetachesFromPlatforms() || !groundParent) return;
    const GameManager* manager = GameRoot::Find<GameManager>().get();
    const Ref<GameObject> root = manager ? manager->get_ContainerB() : Ref<GameObject>();
    if (groundParent.SameHandle(root)) return;
    const Ref<AutoparentCharacter> platform = groundParent->GetComponent<AutoparentCharacter>();
    // Only a platform that asks for it lets the character go; on others the parent stays through a
    // jump.
    if (!platform || !platform->DetachWhenOffGround()) return;
    // Remembering the container makes the next call stop at the comparison above. Without a game
    // manager root is null and the character ends up with no parent.
    groundParent = root;
    own->SetParent(root ? root->transform() : Ref<Transform>());
}

// ---- attraction points -------------------------------------------------------------------

void CharacterGround::UpdateAttraction() {
    // Cleared before the early returns, so a call that finds no pull leaves no weight from an
    // earlier one.
    attractionWeight = 0.0f;
    IPlayableCharacter* source = c_.InputProvider.get();
    if (source == nullptr || !attractionEnabled || !c_.IsMotorOverridden) return;
    const Ref<CharacterAnimBase> alive(&c_);
    if (!c_.IsUnderwater()) {
        c_.OnTargetPointInfluence(false);
        return;
    }
    const Vector3 p = c_.GetMotorPosition();
    targetPointList.clear();
    CharacterAttractorRegistry* registry =
        GameRoot::Find<CharacterAttractorRegistry>();
    if (registry == nullptr || !registry->CollectAt(targetPointList, p.x, p.y, p.z)) return;
    Vector3 target = c_.transform()->position();
    Ref<CharacterAttractorPoint> best;
    for (const Ref<TargetPoint>& entry : targetPointList) {
        const Ref<CharacterAttractorPoint> a = entry.As<CharacterAttractorPoint>();
        if (!a) continue;
        const Vector3 q = a->GetPosition();
        const Vector3 own = a->transform()->position();
        // A planar point ignores height, so a character far above or below it can still be within
        // its radius.
        const float d = a->planar ? GeometryMath::DistanceXZ(p, own) : (p - own).magnitude();
        c_.OnTargetPointInfluence(d < a->radius);
        // The influence call can end the character or the point, so both are checked before either
        // is used again.
        if (!alive || !a) return;
        // The curve is read at 1 in the centre and 0 at the radius: with a radius of 4 and a
        // distance of 1 it is read at 0.75.
        const float w = a->weightCurve.Evaluate(1.0f - d / a->radius);
        if (w > attractionWeight) {
            attractionWeight = w;
            best = a;
        }
        const float mix = Mathf::Clamp01(w);
        // The target builds up through the list, so each point pulls from where the previous ones
        // left it and their order matters.
        target = Vector3::Lerp(target, q, mix);
        // A marked axis is blended a second time and so pulled harder: with mix 0.5, from 0
        // towards 8, the first blend gives 4 and this one 6.
        if (a->AttractX) target.x = Mathf::Lerp(target.x, q.x, mix);
        if (a->AttractY) target.y = Mathf::Lerp(target.y, q.y, mix);
        // A free point is captured above the weight limit and released at or below it, but only by
        // the character that holds it.
        if (w > kCaptureWeight) {
            if (!a->CapturedCharacter) {
                a->CapturedCharacter = c_.gameObject();
                targetPointTimer_.Start();
            }
        } else if (a->CapturedCharacter.SameHandle(c_.gameObject())) {
            a->CapturedCharacter = nullptr;
        }
    }
    // The player steering or jumping moves the character himself.
    if (c_.InputProvider.get() != source || source->GetMoveX() != 0.0f || source->WasJumpPressed()) return;
    // Just captured, the character is not pulled down yet.
    if (targetPointTimer_.IsRunning() && targetPointTimer_.get_Elapsed() <= targetPointCooldown && !(target.y < p.y)) return;
    // The strongest point sets the pace: a frame of 0.02 seconds and a SpeedFactor of 2 cover 0.04
    // of the way.
    const float r = Time::deltaTime() * (best ? best->SpeedFactor : 1.0f);
    // Using p.z keeps the pull out of the depth axis. Subtracting the motor position turns the
    // wanted place into an offset.
    c_.AddExternalOffset(Vector3::Lerp(p, Vector3(target.x, target.y, p.z), r) - c_.GetMotorPosition());
}

// ---- moving platforms --------------------------------------------------------------------

Vector3 CharacterGround::GetPlatformVelocity() const {
    return CurrentPlatform ? CurrentPlatform->PlatformVelocity() : Vector3::zero;
}

void CharacterGround::AttachToPlatform(const Ref<AutoparentCharacter>& platform) {
    if (PlatformAttachDisabled || !platform) return;
    // In water a platform sunk too deep is refused: with the surface at 10 and a depth of 1, one
    // at 8.5 is refused and one at 9.5 accepted.
    if (const Ref<SwimZoneTrigger> water = c_.GetActiveWaterVolume())
        if (platform->transform()->position().y < water->GetSurfaceY() - surfaceDetachDepth) return;
    // Repeated contact with the current platform ends here, so it neither raises the event nor
    // lands the character again.
    if (platform.SameHandle(CurrentPlatform)) return;
    const Ref<CharacterAnimBase> alive(&c_);
    // Raised with 1 for attaching, before CurrentPlatform changes, so a handler that reads it
    // still finds the previous platform.
    RaiseCharacterEvent(c_.PlatformChanged, platform.get(), [&] { return AutoparentEventArgs(Ref<Object>(c_.transform()), 1); });
    if (!alive) return;
    c_.Motor().AttachToParent(platform->Target());
    CurrentPlatform = platform;
    if (platform->skipLanding) return;
    // A character that is already standing is attached without a landing.
    if (!c_.airborneFlag && !c_.BlocksFall() && !c_.IsInStateH22()) return;
    if (c_.IsInStateH4OrNext() || c_.climbBlocked) return;
    // Only from above the platform's volume: a character reaching it from below does not land.
    if (c_.transform()->position().y >= platform->GetBoundsMin().y) c_.Land();
}

void CharacterGround::OnPlatformExit(const Ref<AutoparentCharacter>& platform) {
    if (!platform.SameHandle(CurrentPlatform)) {
        // Another platform's volume: only a character left parented somewhere is let go.
        if (CurrentPlatform || !GameManager::get_HasInstance()) return;
        const GameManager* manager = GameManager::get_ExistingInstance();
        const Ref<GameObject> root = manager ? manager->get_ContainerB() : Ref<GameObject>();
        const Ref<Transform> parent = c_.transform()->parent();
        // A character already under the container has nothing to be released from, so no detach
        // event is raised.
        if (root && parent.SameHandle(root->transform())) return;
    }
    DetachFromPlatform();
}

void CharacterGround::DetachFromPlatform() {
    const Ref<CharacterAnimBase> alive(&c_);
    // Detaching is told with no sender and the value 0, while the motor's parent and
    // CurrentPlatform are still unchanged.
    RaiseCharacterEvent(c_.PlatformChanged, static_cast<AutoparentCharacter*>(nullptr),
                        [&] { return AutoparentEventArgs(Ref<Object>(c_.transform()), 0); });
    if (!alive) return;
    if (c_.motor) c_.motor->RestoreParent();
    CurrentPlatform = nullptr;
}

// Goes by the transform hierarchy and not by CurrentPlatform, and raises no PlatformChanged event,
// unlike DetachFromPlatform.
void CharacterGround::ReleasePlatformIfChild(const Ref<AutoparentCharacter>& platform) {
    const Ref<Transform> target = platform ? platform->Target() : Ref<Transform>();
    if (!target || !c_.transform()->IsChildOf(target)) return;
    c_.Motor().RestoreParent();
    CurrentPlatform = nullptr;
}

void CharacterGround::LeaveAllPlatforms() {
    const Ref<CharacterAnimBase> alive(&c_);
    // Detaching comes first because it raises the event, whose handlers may end the character;
    // groundParent is cleared only if it survives.
    if (CurrentPlatform) DetachFromPlatform();
    if (!alive) return;
    groundParent = nullptr;
    // The motor puts back only the parents it knows of; a platform may still hold the character.
    if (c_.motor && !c_.transform()->parent().SameHandle(c_.motor->get_StartParent()))
        c_.motor->AttachToParent(Ref<Transform>());
}

void CharacterGround::ReleaseFromPlatformsOf(const Ref<GameObject>& sender) {
    // Inside the sender's hierarchy the character goes back to its own parent; outside it,
    // each of the sender's platforms in the loaded zone lets the character go if it holds it.
    if (!CurrentPlatform || !sender) return;
    if (c_.transform()->IsChildOf(sender->transform())) {
        if (c_.motor) c_.motor->RestoreParent();
        CurrentPlatform = nullptr;
        return;
    }
    const Ref<CharacterAnimBase> alive(&c_);
    ZoneActivity::ForEachInZone<AutoparentCharacter>(sender, [&](const Ref<AutoparentCharacter>& platform) {
        if (alive) ReleasePlatformIfChild(platform);
    });
}

void CharacterGround::UpdatePlatformInWater() {
    const Ref<SwimZoneTrigger> water = c_.GetActiveWaterVolume();
    if (!CurrentPlatform || !water) return;
    const float surface = water->GetSurfaceY();
    // The character's own height decides the detaching here, whereas attaching goes by the
    // platform's. With the surface at 10 and a depth of 1, a character at 8.9 lets go; at 9.5 it
    // stays, and a platform below 10 can then ask for the floating drive.
    if (c_.transform()->position().y < surface - surfaceDetachDepth) {
        c_.DetachFromPlatform();
    } else if (CurrentPlatform->transform()->position().y < surface && c_.SlideDrive().resetSlideFloats && !c_.HasCurrentTraversal()) {
        c_.SetFloat(CharacterAnimBase::kSlideParameter, kPlatformInWaterSlide);
    }
}

// ---- the motor's contacts ----------------------------------------------------------------

void CharacterGround::OnMotorCollision(const MotorCollisionInfo& info) {
    const Ref<CharacterAnimBase> alive(&c_);
    // An index is used because a forwarded call may change the list, which would break an
    // iterator; the size is read again on each turn.
    for (size_t i = 0; i < c_.LayerMaps.size(); ++i) {
        c_.LayerMaps[i]->ForwardMotorCollision(info);
        if (!alive) return;
    }
    if (!c_.motor) return;
    if (info.Kind == MotorCollisionInfo::kWallAhead || info.Kind == MotorCollisionInfo::kWallBehind) {
        if (!c_.motor->get_GroundContactAllowed()) return;
        c_.SetHorizontalSpeed(0.0f);
        if (c_.BlocksFall()) {
            c_.MoveValue = c_.MoveMagnitude = 0.0f;
            // GetWindPush reads this flag: it then answers no push and clears it.
            c_.hitWall = true;
            c_.ClearSlideDrive();
            if (info.Kind == MotorCollisionInfo::kWallBehind) c_.WindDropCheck();
        }
    } else if (info.Kind == MotorCollisionInfo::kGround) {
        OnGroundContact(info);
    }
}

void CharacterGround::OnGroundContact(const MotorCollisionInfo& info) {
    const Ref<CharacterAnimBase> alive(&c_);
    // Asked without making one: with no game manager there is no fall damage.
    const GameManager* manager = GameRoot::Find<GameManager>().get();
    // The drop is measured from the last ground contact: with a limit of 5, going from 12 to 6
    // hurts and from 12 to 7 does not. Walking down a slope never adds up, since each contact
    // renews the height.
    if (manager != nullptr && manager->fallDamageHeight < lastContactHeight - info.Point.y) {
        const Ref<Health> target = c_.GetComponent<Health>();
        // Only a character that has both Health and CompanionAI takes this damage.
        if (target && c_.GetComponent<CompanionAI>()) {
            // A knock-down hit of the full amount.
            auto damage = std::make_shared<DamageInfo>(CharacterAnimBase::kFallDamageName);
            damage->Type = CharacterAnimBase::kFallDamageType;
            damage->FlagB = true;
            damage->set_Amount(DamageInfo::kFullAmount);
            damage->IntC = 1;
            target->ApplyDamage(Ref<GameObject>(), damage, DamageInfo::kFullAmount);
            if (!alive) return;
        }
    }
    // Stored after the comparison, which needs the previous height.
    lastContactHeight = info.Point.y;
    if (!info.Collider) return;
    // Kinematic bodies are left out because forces do not move them. A push scale of 0.5 leaves a
    // quarter of the force, 2.5.
    if (const Ref<Rigidbody> body = info.Collider->attachedRigidbody(); body && !body->isKinematic())
        body->AddForceAtPosition(Vector3::down * (kLandingPush * contactPushScale * contactPushScale), info.Point);
}

// ---- character target points -------------------------------------------------------------

float CharacterGround::FindCharacterTarget(Ref<CharacterTargetPoint>& point) {
    // Returns how strongly the nearest valid point draws the character, from its position and the
    // facing. The point argument is written only when a candidate is found, so the caller's value
    // survives a return before that.
    if (!characterTargetsEnabled) return 0.0f;
    const Vector3 o = targetSearchOrigin ? targetSearchOrigin->position() : c_.transform()->position();
    characterTargetList.clear();
    if (characterTargetRegistry == nullptr || !characterTargetRegistry->CollectAt(characterTargetList, o.x, o.y, o.z)) {
        hasCharacterTarget = false;
        return 0.0f;
    }
    Ref<CharacterTargetPoint> nearest;
    float nearestDistance = 0.0f;
    for (const Ref<CharacterTargetPoint>& candidate : characterTargetList) {
        if (!candidate || !candidate->IsTargetCharacter(c_.gameObject()) || candidate->get_Left()) continue;
        // Squared distances order the candidates just as real ones do and save the square root.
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
    const Vector3 forward = c_.transform()->forward();
    // The offset is not normalized, so the factor is the distance ahead, capped at 1: a point 0.4
    // ahead gives 0.4, one 3 ahead gives 1 and one behind gives 0.
    const float answer = Mathf::Clamp01(Vector3::Dot(nearest->GetPosition() - o, forward)) * nearest->GetWeight(o);
    hasCharacterTarget = answer > 0.0f;
    return answer;
}

// ---- wall probes -------------------------------------------------------------------------

void CharacterGround::RevertIfBlockedAhead() {
    // The sweep follows the actual horizontal movement, not the facing. A hit puts back the whole
    // last position, height included.
    Vector3 direction = c_.GetTrackedVelocity();
    direction.y = 0.0f;
    RaycastHit hit;
    const Ref<Transform> own = c_.transform();
    if (Physics::SphereCast(own->position() + Vector3(0.0f, castHeight, 0.0f), castRadius, direction.normalized(), hit,
                            castDistance, PhysicsLayerMasks::get_DefaultCollisionMask()))
        own->set_position(c_.LastPosition);
}

bool CharacterGround::CastForwardFrom(float lengthScale) {
    const Ref<Transform> own = c_.transform();
    return c_.CastForward(Ray(own->position() + Vector3(0.0f, castHeight, 0.0f), own->forward()), lengthScale);
}

// A hit stores in wallTarget where the character should stand before the wall; a miss leaves the
// previous target as it was.
bool CharacterGround::CastForward(const Ray& ray, float lengthScale) {
    RaycastHit hit;
    if (!Physics::SphereCast(ray, castRadius, hit, castDistance * lengthScale, PhysicsLayerMasks::get_DefaultCollisionMask()))
        return false;
    const Vector3 forward = c_.transform()->forward();
    // A wall the cast starts in reports no point: the character already stands at it.
    if (hit.distance <= 0.0f && hit.point == Vector3::zero) {
        wallTarget = c_.transform()->position();
    } else {
        float c = castRadius;
        // A wall squarely ahead gives 180 degrees, whose tangent is practically 0, so only the
        // radius counts. At 135 degrees the tangent is -1: with a height of 1 and a radius of 0.3,
        // c becomes 1.3.
        const float a = Vector3::Angle(Vector3(c_.GetFacingSign(), 0.0f, 0.0f), hit.normal);
        // Against a slanted wall the capsule's top meets it before its middle does.
        if (std::fabs(a) > 0.00001f) c += std::fabs(std::tan(a * Mathf::Deg2Rad) * castHeight);
        wallTarget = hit.point - forward * c;
    }
    if (!c_.GetBool(CharacterAnimBase::kActionParameter)) c_.TraceController(kWallTraceText);
    return true;
}

void CharacterGround::ApproachWallTarget() {
    const float x = c_.transform()->position().x;
    // Adds only this step's share of the way along x: from 2 towards 3, with a frame of 0.02 and a
    // rate of 10, the offset grows by 0.2.
    c_.externalOffset.x += Mathf::Lerp(x, wallTarget.x, Time::deltaTime() * wallApproachRate) - x;
}

void CharacterGround::ProbeAhead() {
    if (!probeOrigin) return;
    const Vector3 forward = c_.transform()->forward();
    RaycastHit hit;
    // Starting behind the origin keeps a surface right at the origin ahead of the ray.
    if (!Physics::Raycast(probeOrigin->position() - forward * kProbeBack, forward, hit, 2.0f * probeDistance,
                          PhysicsLayerMasks::get_CharacterProbeMask()))
        return;
    // The hit distance includes the set-back, so it is added to the limit: with a probe distance
    // of 0.5, a hit at 0.7 pushes and one at 0.8 does not.
    if (!(hit.distance < probeDistance + kProbeBack)) return;
    const float speed = Mathf::Lerp(probePushMin, probePushMax, c_.MoveMagnitude) * Time::deltaTime();
    // Always away from the obstacle: back against the facing.
    c_.externalOffset.x += c_.IsFacingRight() ? -speed : speed;
}

// ---- pull zones --------------------------------------------------------------------------

void CharacterGround::PullTowardZonePoint(const Ref<MotorSettingTrigger>& zone) {
    // Done before the zone is checked, so it takes effect even for a null zone or one that does
    // not pull.
    c_.Motor().set_GroundProbeEnabled(false);
    // Falls start in the zone only while the character is steered.
    c_.fallCheckEnabled = c_.MoveMagnitude > 0.1f;
    // The threshold must be positive because the next line divides by it.
    if (!zone || !zone->centerTarget || !(zone->speedThreshold > 0.0f)) return;
    // Steering weakens the pull: with a threshold of 2, a magnitude of 0.5 leaves three quarters
    // of pullRate, and 2 or more leaves none.
    const float strength = Mathf::Lerp(0.0f, zone->pullRate, 1.0f - Mathf::Clamp01(c_.MoveMagnitude / zone->speedThreshold));
    const float x = c_.transform()->position().x;
    const float wanted = Mathf::Lerp(x, zone->centerTarget->position().x, strength * Time::deltaTime());
    c_.externalOffset += Vector3::right * (wanted - x);
}

}  // namespace game
