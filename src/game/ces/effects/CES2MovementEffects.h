#pragma once
// The effects that move and turn objects: a move to a destination, along a direction or at a
// speed (through the character's motor when the object has one), a turn about an axis, a turn
// to face a point, and the weight run of a look-at controller along its path.
//
// The timed ones apply their value inputs at the start of Execute and of every update, so a
// bound value keeps steering them; moves and turns by a rate use the frame's time step whatever
// the system's update schedule.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2Types.h"
#include "game/core/GameTimer.h"
#include "game/level/LookAtController.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

class CharacterMotor;

// Type 7: moves a transform to a destination, along its direction over a distance, or drifts.
class CES2MoveObjectEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MoveObjectEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(7, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    // Arrival distance of a speed run toward its destination.
    static constexpr float kArrivalDistance = 0.1f;

    Ref<Transform> target;
    float speed = 0.0f;
    int destinationCharacter = 0;
    Ref<Transform> destination;
    Vector3 direction;
    float duration = 0.0f;
    float distance = 0.0f;
    bool useCurve = false;
    AnimationCurve curve;
    bool mirrorCurveOnReturn = false;
    CES2EndMode endMode = CES2EndMode::Finish;
    bool local = false;

    bool get_Returning() const { return returning_; }
    float get_Travelled() const { return travelled_; }

private:
    Vector3 CurrentPosition() const;
    void PlaceAt(const Vector3& p);
    void ApplyStep(const Vector3& step);
    Vector3 DestinationPoint() const;
    // The curve at t, or t itself while no curve is used (a curve without keys shapes nothing).
    float Shaped(float t) const;
    void OnSpeed(float v, CES2ValueOperation op) { Node->ApplyValue(speed, op, speed0_, v); }
    void OnDuration(float v, CES2ValueOperation op) { Node->ApplyValue(duration, op, duration0_, v); }
    void OnDistance(float v, CES2ValueOperation op) { Node->ApplyValue(distance, op, distance0_, v); }
    void OnDestinationX(float v, CES2ValueOperation op) { OnDestination(destinationOverride_.x, destination0_.x, v, op); }
    void OnDestinationY(float v, CES2ValueOperation op) { OnDestination(destinationOverride_.y, destination0_.y, v, op); }
    void OnDestinationZ(float v, CES2ValueOperation op) { OnDestination(destinationOverride_.z, destination0_.z, v, op); }
    void OnDestination(float& component, float base, float v, CES2ValueOperation op);
    void OnProgress(float v, CES2ValueOperation op);

    Ref<Transform> target_;
    Ref<Transform> destination_;
    Ref<CharacterMotor> motor_;
    GameTimer timer_;
    bool hasDestination_ = false;
    Vector3 startPosition_;
    bool returning_ = false;
    float travelled_ = 0.0f;
    float lastProgress_ = 0.0f;
    Vector3 destinationOverride_;
    bool destinationOverridden_ = false;
    float speed0_ = 0.0f;
    float duration0_ = 0.0f;
    float distance0_ = 0.0f;
    Vector3 destination0_;
};

// Type 56: turns a transform by an angle about one of its axes (or the world's).
class CES2RotateEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2RotateEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(56, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    // 0 x, 1 y, 2 z; any other the zero vector.
    Vector3 AxisVector() const;

    Ref<Transform> target;
    int axis = 0;
    float angle = 0.0f;
    float duration = 0.0f;
    CES2EndMode endMode = CES2EndMode::Finish;
    bool local = true;

private:
    Quaternion CurrentRotation() const;
    void SetRotation(const Quaternion& q);
    void Turn(float degrees);
    void OnAngle(float v, CES2ValueOperation op) { Node->ApplyValue(angle, op, angle0_, v); }
    void OnDuration(float v, CES2ValueOperation op) { Node->ApplyValue(duration, op, duration0_, v); }

    Ref<Transform> target_;
    GameTimer timer_;
    bool reversing_ = false;
    Quaternion startRotation_ = Quaternion::identity;
    Quaternion endRotation_ = Quaternion::identity;
    float angle0_ = 0.0f;
    float duration0_ = 0.0f;
};

// Type 17: turns a transform about its up axis to face a point, then aims it at the point.
class CES2LookAtEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LookAtEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(17, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    Ref<Transform> target;
    int lookCharacter = 0;
    Ref<Transform> lookTarget;
    Vector3 point;
    Vector3 offset;
    float duration = 10.0f;

    float get_TurnAngle() const { return turnAngle_; }

private:
    // `point` when set, else the look target's position; plus `offset`. False without either.
    bool AimPoint(Vector3& p) const;
    void Aim();
    void OnPointX(float v, CES2ValueOperation op) { Node->ApplyValue(point.x, op, point0_.x, v); }
    void OnPointY(float v, CES2ValueOperation op) { Node->ApplyValue(point.y, op, point0_.y, v); }
    void OnPointZ(float v, CES2ValueOperation op) { Node->ApplyValue(point.z, op, point0_.z, v); }

    Ref<Transform> target_;
    Ref<Transform> lookTarget_;
    float turnAngle_ = 0.0f;
    GameTimer timer_;
    Vector3 point0_;
};

// Type 41: runs a look-at controller's weight from 0 to 1 (or back) at a curve-shaped speed;
// in path mode 1 that carries the controller's object along its path.
class CES2LookAtControllerEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LookAtControllerEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(41, 9)
    CES2LookAtControllerEffect();
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    // The only path mode in which the run's end counts.
    static constexpr int kWeightPathMode = 1;

    Ref<LookAtController> controller;
    Ref<BezierPathLink> path;
    float speed = 1.0f;
    AnimationCurve curve;
    CES2EndMode endMode = CES2EndMode::Finish;
    bool fadeOut = false;
    bool keepCurrentWeight = false;

    bool get_Running() const { return running_; }
    bool get_Decreasing() const { return decreasing_; }

private:
    void OnSpeed(float v, CES2ValueOperation op) { Node->ApplyValue(speed, op, speed0_, v); }

    Ref<LookAtController> controller_;
    bool running_ = false;
    bool decreasing_ = false;
    float speed0_ = 0.0f;
};

}  // namespace game
