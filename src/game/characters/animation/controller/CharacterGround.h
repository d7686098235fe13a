#pragma once
// The character's ground, owned by its controller: the moving platforms it rides (linked
// through the motor while a platform's volume holds it), the moving ground it stands on
// (parented to a platform body, pushing tagged bodies down), the attraction points that pull a
// swimming character, the character target points, the motor's contact reports (walls stop
// the character, a landing deals fall damage and pushes a loose body below), the probes ahead
// of the character and the pull zones. Platform volumes, pull zones and AIs reach it through
// the verbs below.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class AutoparentCharacter;
class CharacterAnimBase;
class CharacterTargetPoint;
class CharacterTargetPointRegistry;
class MotorCollisionInfo;
class MotorSettingTrigger;
class TargetPoint;

class CharacterGround {
public:
    explicit CharacterGround(CharacterAnimBase& owner) : c_(owner) {}
    CharacterGround(const CharacterGround&) = delete;
    CharacterGround& operator=(const CharacterGround&) = delete;

    // ---- the late update, in this order ----
    void UpdateGroundParenting();
    void UpdateAttraction();

    // ---- moving platforms (verbs of the platform volumes) ----
    // The platform's volume reports the character inside it: the motor parents the character
    // to the platform, and a fall onto it lands.
    void AttachToPlatform(const Ref<AutoparentCharacter>& platform);
    void OnPlatformExit(const Ref<AutoparentCharacter>& platform);
    // Leaves the current platform: the motor takes back its start parent.
    void DetachFromPlatform();
    // Without an event: the start parent back, when the character is a child of the platform.
    void ReleasePlatformIfChild(const Ref<AutoparentCharacter>& platform);
    // A character placed anew (a respawn) rides nothing: it leaves its platform and its moving
    // ground and goes back under the motor's start parent.
    void LeaveAllPlatforms();
    // A level object that takes its platforms along lets the character go.
    void ReleaseFromPlatformsOf(const Ref<GameObject>& sender);
    // While set, platforms are ignored.
    void SetPlatformAttachDisabled(bool disabled) { PlatformAttachDisabled = disabled; }
    // The current platform's velocity (zero without one).
    Vector3 GetPlatformVelocity() const;
    // Step 9 of the frame: a character sunk too deep leaves its platform; on a sunk platform
    // the slide float asks for the floating drive.
    void UpdatePlatformInWater();

    // ---- the motor's contacts ----
    // The base of the controller's OnMotorCollision.
    void OnMotorCollision(const MotorCollisionInfo& info);
    // Landing: fall damage and the push on a loose body below.
    void OnGroundContact(const MotorCollisionInfo& info);

    // ---- target points and probes ----
    // The weight of the nearest character target point meant for this character, ahead of it.
    float FindCharacterTarget(Ref<CharacterTargetPoint>& point);
    // Back to the last cached position when a step along the tracked velocity meets a wall.
    void RevertIfBlockedAhead();
    bool CastForwardFrom(float lengthScale);
    // The base of the controller's CastForward: a sphere cast along the ray; on a hit,
    // wallTarget is where to stand before the wall.
    bool CastForward(const Ray& ray, float lengthScale);
    void ApproachWallTarget();
    // Pushes the character back from an obstacle right ahead.
    void ProbeAhead();

    // ---- pull zones (verbs of the zone) ----
    // The stay step: toward the zone's target's x, less the more the character is steered.
    void PullTowardZonePoint(const Ref<MotorSettingTrigger>& zone);

    // ---- tuning (the controller's Reflect lists them) ----
    float surfaceDetachDepth = 0.5f;
    float contactPushScale = 1.0f;
    bool attractionEnabled = false;
    float targetPointCooldown = 0.5f;
    bool characterTargetsEnabled = false;
    Ref<Transform> targetSearchOrigin;
    float castHeight = 1.0f;
    float castRadius = 0.25f;
    float castDistance = 0.525f;
    float wallApproachRate = 5.0f;
    Ref<Transform> probeOrigin;
    float probeDistance = 0.5f;
    float probePushMin = 1.0f;
    float probePushMax = 2.0f;

    // ---- run-time state ----
    // Height of the last ground contact, for fall damage.
    float lastContactHeight = -1000.0f;
    Ref<AutoparentCharacter> CurrentPlatform;
    bool PlatformAttachDisabled = false;
    // The object the character is parented to by the ground parenting.
    Ref<GameObject> groundParent;
    std::vector<Ref<TargetPoint>> targetPointList;
    std::vector<Ref<CharacterTargetPoint>> characterTargetList;
    float attractionWeight = 0.0f;
    bool hasCharacterTarget = false;
    Vector3 wallTarget;
    // Looked up at start.
    CharacterTargetPointRegistry* characterTargetRegistry = nullptr;

private:
    CharacterAnimBase& c_;
    GameTimer targetPointTimer_;
};

}  // namespace game
