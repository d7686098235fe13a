#pragma once
// The behaviours in which the character keeps its hands on a moving object (lift and carry,
// push and pull). HoldObjectBehavior switches the zone's settings trigger on next to the object
// in the direction of travel and records whether something foreign is inside it, so that the
// character stops at obstacles.
//
// LiftCarryBehavior (index 2): the girl lifts an object (or the fox) and carries it in front of
// her; an interact press puts it down, and her release animation decides whether she puts it
// down or throws it. Bus event 63 announces the lift (state 0), a release by the fox's AI
// (state 1) and the end of every put-down (the girl's release kind).
#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/Math.h"
#include "engine/object/Transform.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class GirlAnimController;
class TriggerBase;
class TriggerEventArgs;

class HoldObjectBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(HoldObjectBehavior, GrabbingBehavior)
public:
    HoldObjectBehavior() = default;
    void Reflect(Reflector& r) override;

    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    void End() override;
    void OnDestroy() override;

    // ---- overridable operations added, in slot order ----
    virtual Vector3 GetMoveDirection();
    // The settings trigger's local position.
    virtual Vector3 GetSettingsOffset();

    // The approach, then the settings trigger placed (the subclasses' Update calls it first).
    void UpdateHold();
    // The held object exists and something foreign is in the way.
    bool IsObstructed() const;
    // The girl's root-motion update asks it under this name: she stands while it answers true.
    bool IsHolding() const { return IsObstructed(); }
    void OnSettingsTrigger(TriggerBase* sender, TriggerEventArgs* args);

    float SettingsOffset = 0.1f;
    // Objects on this layer (other trigger volumes) are never in the way.
    static constexpr const char* kIgnoredLayerName = "Zones";

protected:
    bool Obstructed = false;

private:
    void Unsubscribe();

    Ref<TriggerBase> subscribedTo_;
};

// Bus event 63: 0 lifted, 1 let go by the fox's AI, else the girl's release kind (1 put down,
// 2 thrown forward, 3 thrown toward -z).
class LiftCarryEventArgs : public GameEventArgs {
public:
    LiftCarryEventArgs(Ref<GameObject> target, int state) : Target(std::move(target)), State(state) {}

    Ref<GameObject> Target;
    int State = 0;
};

class LiftCarryBehavior : public HoldObjectBehavior {
    ENGINE_COMPONENT(LiftCarryBehavior, HoldObjectBehavior)
public:
    static constexpr int kLifted = 0;
    static constexpr int kReleasedByAI = 1;
    // The girl's animator parameters this behaviour writes.
    static constexpr engine::AnimatorParameterId kLiftParameter{"Lift"};
    static constexpr engine::AnimatorParameterId kPutDownParameter{"PutDown"};

    LiftCarryBehavior();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    // Asks for the put-down: the update finishes it once the girl's carry animation ends.
    void End() override;
    Vector3 GetMoveDirection() override { return Vector3(1, 0, 0); }
    Vector3 GetSettingsOffset() override;

    // End, announced at once with state 1 (the fox's AI lets go).
    void ReleaseNow();
    float get_CarryMaxSpeed() const { return CarryMaxSpeed; }
    bool get_Carrying() const { return Carrying; }
    bool get_ReleasePending() const { return ReleasePending; }
    Ref<Transform> get_HandPointA() const { return HandPointA; }
    Ref<Transform> get_HandPointB() const { return HandPointB; }

    float CarryForwardOffset = 0.4f;
    Ref<Transform> CarryPoint;
    float CarryMaxSpeed = 0.25f;
    float CarryFollowRate = 10.0f;
    float ThrowForce = 3.0f;
    float ThrowLift = 1.0f;

private:
    void Release(bool announce);
    void Carry();
    void FinishRelease();
    // The target is gone: the hold ends without a put-down announcement.
    void DropLostTarget();
    void Dispatch(int state);
    bool CarryFlag() const;

    Ref<GirlAnimController> Girl;
    bool ReleasePending = false;
    bool Carrying = false;
    Ref<Transform> HandPointA;
    Ref<Transform> HandPointB;
    bool FacingSame = true;
};

}  // namespace game
