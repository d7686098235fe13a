#pragma once
// A non-player humanoid with two attached props that chases the girl, grabs her when she comes
// within reach, drags her while the grab lasts and hurts her, then walks up to her body once it
// has come to rest; it can throw an object at a point. Characters that bump into it play a hit
// reaction chosen by the side they were hit from.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class HumanoidPairedPropAnimController;
class MovingPickup;
class ReplacementBodyEventArgs;

class PairedPropNpcAI : public HumanoidNpcAIBase {
    ENGINE_COMPONENT(PairedPropNpcAI, HumanoidNpcAIBase)
public:
    enum State : int { Chase = 0, Grab = 1, WalkToBody = 2, Directed = 3 };
    static constexpr const char* kGrabMessage = "PairGrab";
    static constexpr const char* kHitBool = "Hit";
    static constexpr const char* kHoldingBool = "Holding";
    static constexpr const char* kReleaseBool = "Release";
    static constexpr const char* kArrivalBool = "Arrived";
    // The bools the hit character plays its reaction with.
    static constexpr const char* kFrontHitBool = "HitFront";
    static constexpr const char* kBackHitBool = "HitBack";

    PairedPropNpcAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> GetStateNames() const override;
    void HandleObjectEvent(Ref<GameObject> sender, WorldEventArgs* args) override;
    void SignalUnlessTriggered() override;
    void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args) override;

    bool IsDirected() const { return IsInState(Directed); }
    bool CanGrab() const;
    bool IsGrabbable() const;
    bool IsClose() const;
    void GrabUpdate();
    void OnGrabbedBodySpawned(CharacterAnimBase* sender, ReplacementBodyEventArgs* args);
    void WalkToBodyStep();
    void CheckBump();
    void MarkDone();
    bool get_Done() const { return done_; }
    Ref<CharacterAnimBase> get_GrabbedController() const { return grabbed_; }
    Ref<Transform> get_BodyAnchor() const { return bodyAnchor_; }
    GameTimer& get_GrabTimer() { return grabTimer_; }

    // The controller's throw toward a point: the pickup leaves from the point at the throw
    // angle along the facing, told its owner and the target.
    Ref<MovingPickup> ThrowProjectileAt(float x, float y, float z);
    // Straight at an object, from the throw point (level logic).
    Ref<MovingPickup> ThrowProjectileAt(const Ref<GameObject>& target);
    Vector3 get_LastAimPoint() const { return lastAimPoint_; }

    float grabReachX = 4.0f;
    float grabReachYZ = 2.0f;
    float closeDistance = 1.5f;
    float holdTime = 0.6f;
    float dragSpeedFacing = 2.5f;
    float dragSpeedBehind = 1.0f;
    float approachSpeedScale = 0.3f;
    float standOff = 1.75f;
    float throwAngle = 25.0f;
    Ref<GameObject> projectilePrefab;
    float bumpRadiusFactor = 0.75f;
    // Where a pickup thrown at an object leaves; this object without one.
    Ref<Transform> throwPoint;

private:
    void Grabbed(const Ref<CharacterAnimBase>& target);
    void LeaveGrabbed();
    void SetOwnBool(const char* name, bool value);

    Ref<HumanoidPairedPropAnimController> controller_;
    Ref<CharacterAnimBase> grabbed_;
    GameTimer grabTimer_;
    bool done_ = false;
    Ref<Transform> bodyAnchor_;
    Vector3 lastAimPoint_;
};

}  // namespace game
