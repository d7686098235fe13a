// CharacterAnimBase: riding moving platforms (linked through the motor when the platform's
// volume reports the character, unlinked when it leaves or sinks into water) and the motor's
// contact reports: every state hears them, walls stop the character, and a landing deals fall
// damage and pushes a loose body below.
#include <memory>

#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/Health.h"
#include "game/core/GameManager.h"
#include "game/data/DamageInfo.h"
#include "game/triggers/SwimZoneTrigger.h"

namespace game {

namespace {
// A landing pushes a loose body below with this force (times the contact push scale squared).
constexpr float kLandingPush = 10.0f;
// On a sunk platform the slide float asks for the floating drive.
constexpr float kPlatformInWaterSlide = 1.0f;
}  // namespace

// ---- platforms ---------------------------------------------------------------------------

Ref<SwimZoneTrigger> CharacterAnimBase::GetActiveWaterVolume() const {
    return water_.ActiveVolume();
}

Vector3 CharacterAnimBase::GetPlatformVelocity() const {
    return CurrentPlatform ? CurrentPlatform->PlatformVelocity() : Vector3::zero;
}

void CharacterAnimBase::AttachToPlatform(const Ref<AutoparentCharacter>& platform) {
    if (PlatformAttachDisabled || !platform) return;
    if (const Ref<SwimZoneTrigger> water = GetActiveWaterVolume())
        if (platform->transform()->position().y < water->GetSurfaceY() - surfaceDetachDepth) return;
    if (platform.SameHandle(CurrentPlatform)) return;
    const Ref<CharacterAnimBase> alive(this);
    RaiseCharacterEvent(PlatformChanged, platform.get(), [&] { return AutoparentEventArgs(Ref<Object>(transform()), 1); });
    if (!alive) return;
    Motor().AttachToParent(platform->Target());
    CurrentPlatform = platform;
    if (platform->skipLanding) return;
    if (!airborneFlag && !BlocksFall() && !IsInStateH22()) return;
    if (IsInStateH4OrNext() || climbBlocked) return;
    // Only from above the platform's volume: a character reaching it from below does not land.
    if (transform()->position().y >= platform->GetBoundsMin().y) Land();
}

void CharacterAnimBase::OnPlatformExit(const Ref<AutoparentCharacter>& platform) {
    if (!platform.SameHandle(CurrentPlatform)) {
        // Another platform's volume: only a character left parented somewhere is let go.
        if (CurrentPlatform || !GameManager::get_HasInstance()) return;
        const GameManager* manager = GameManager::get_ExistingInstance();
        const Ref<GameObject> root = manager ? manager->get_ContainerB() : Ref<GameObject>();
        const Ref<Transform> parent = transform()->parent();
        if (root && parent.SameHandle(root->transform())) return;
    }
    DetachFromPlatform();
}

void CharacterAnimBase::ReleasePlatformIfChild(const Ref<AutoparentCharacter>& platform) {
    const Ref<Transform> target = platform ? platform->Target() : Ref<Transform>();
    if (!target || !transform()->IsChildOf(target)) return;
    Motor().RestoreParent();
    CurrentPlatform = nullptr;
}

void CharacterAnimBase::LeaveAllPlatforms() {
    const Ref<CharacterAnimBase> alive(this);
    if (CurrentPlatform) DetachFromPlatform();
    if (!alive) return;
    groundParent = nullptr;
    // The motor puts back only the parents it knows of; a platform may still hold the character.
    if (motor && !transform()->parent().SameHandle(motor->get_StartParent())) motor->AttachToParent(Ref<Transform>());
}

void CharacterAnimBase::UpdatePlatformInWater() {
    const Ref<SwimZoneTrigger> water = GetActiveWaterVolume();
    if (!CurrentPlatform || !water) return;
    const float surface = water->GetSurfaceY();
    if (transform()->position().y < surface - surfaceDetachDepth) {
        DetachFromPlatform();
    } else if (CurrentPlatform->transform()->position().y < surface && resetSlideFloats && !CurrentTraversal) {
        SetFloat(kSlideParameter, kPlatformInWaterSlide);
    }
}

// ---- the motor's contacts ----------------------------------------------------------------

void CharacterAnimBase::OnMotorCollision(const MotorCollisionInfo& info) {
    const Ref<CharacterAnimBase> alive(this);
    for (size_t i = 0; i < LayerMaps.size(); ++i) {
        LayerMaps[i]->ForwardMotorCollision(info);
        if (!alive) return;
    }
    if (!motor) return;
    if (info.Kind == MotorCollisionInfo::kWallAhead || info.Kind == MotorCollisionInfo::kWallBehind) {
        if (!motor->get_GroundContactAllowed()) return;
        SetHorizontalSpeed(0.0f);
        if (BlocksFall()) {
            MoveValue = MoveMagnitude = 0.0f;
            hitWall = true;
            forwardSpeed = forwardSpeedOut = 0.0f;
            if (info.Kind == MotorCollisionInfo::kWallBehind) WindDropCheck();
        }
    } else if (info.Kind == MotorCollisionInfo::kGround) {
        OnGroundContact(info);
    }
}

void CharacterAnimBase::OnGroundContact(const MotorCollisionInfo& info) {
    const Ref<CharacterAnimBase> alive(this);
    // Asked without making one: with no game manager there is no fall damage.
    const GameManager* manager = GameManager::get_HasInstance() ? GameManager::get_ExistingInstance() : nullptr;
    if (manager != nullptr && manager->fallDamageHeight < lastContactHeight - info.Point.y) {
        const Ref<Health> target = GetComponent<Health>();
        if (target && GetComponent<CompanionAI>()) {
            // A knock-down hit of the full amount.
            auto damage = std::make_shared<DamageInfo>(kFallDamageName);
            damage->Type = kFallDamageType;
            damage->FlagB = true;
            damage->set_Amount(DamageInfo::kFullAmount);
            damage->IntC = 1;
            target->ApplyDamage(Ref<GameObject>(), damage, DamageInfo::kFullAmount);
            if (!alive) return;
        }
    }
    lastContactHeight = info.Point.y;
    if (!info.Collider) return;
    if (const Ref<Rigidbody> body = info.Collider->attachedRigidbody(); body && !body->isKinematic())
        body->AddForceAtPosition(Vector3::down * (kLandingPush * contactPushScale * contactPushScale), info.Point);
}

}  // namespace game
