#pragma once
// A long creature that travels along a Bezier path (its PathConstraint's weight is its place on
// the path): it turns its chain of body segments along the path behind its head, drives a turn
// float from the head's turning, changes speed over marked stretches, and in its grab state (5)
// parks at the stop point, straightens its segments one by one, carries a seized character to
// its carry point and hurts it once.
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/ai/TurningNpcAI.h"
#include "game/core/GameTimer.h"

namespace game {

class CharacterAnimBase;

struct SteeringSpeedRange {
    float from = 0.0f;
    float to = 0.0f;
    float speedFactor = 1.0f;
    void Reflect(Reflector& r) {
        r.Field("from", from);
        r.Field("to", to);
        r.Field("speedFactor", speedFactor);
    }
};

struct SteeringMarkerRange {
    float from = 0.0f;
    float to = 0.0f;
    // Strictly between from and to; with to below from the range wraps past the path's end.
    bool Contains(float w) const { return from < to ? (w > from && w < to) : (w > from || w < to); }
    void Reflect(Reflector& r) {
        r.Field("from", from);
        r.Field("to", to);
    }
};

class SteeringAI : public TurningNpcAI {
    ENGINE_COMPONENT(SteeringAI, TurningNpcAI)
public:
    static constexpr int kGrabState = 5;
    static constexpr const char* kGrabBool = "Grab";
    static constexpr const char* kHeldBool = "Held";
    static constexpr const char* kTurnFloat = "Turn";

    SteeringAI() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    std::vector<std::string> GetStateNames() const override;

    // The speed along the path, smoothed toward the range's (or the grab's) target.
    float PathSpeed();
    // One step of the path following: parking and straightening in the grab state, else the
    // segments' orientation.
    void MovementStep();
    void OnTarget(const Ref<GameObject>& object);
    bool IsGrabbing() const { return IsInState(kGrabState); }
    // 1 + the first marker range holding the weight; 0 none.
    int RangeIndex() const;
    static float WrapAngle(float a);
    static float WrapFraction(float f);
    void OrientSegments();
    void Straighten();
    void StartGrab();
    void BlendHeld();
    void GrabStep();
    void HitHeld();
    float Weight() const;

    bool get_Parked() const { return parked_; }
    void set_Parked(bool v) { parked_ = v; }
    bool get_Carrying() const { return carrying_; }
    void set_Carrying(bool v) { carrying_ = v; }
    bool get_HitDone() const { return hitDone_; }
    float get_CurrentSpeed() const { return currentSpeed_; }

    Ref<Transform> approachPoint;
    Ref<Transform> carryPoint;
    float grabBlendTime = 0.5f;
    bool pathFollowing = false;
    std::vector<Ref<Transform>> bodySegments;
    float segmentTurnSpeed = 15.0f;
    float straightenSpeed = 3.0f;
    float straightenStagger = 0.25f;
    float stopPoint = 0.5f;
    Ref<Transform> head;
    float turnResponseDivisor = 10.0f;
    float turnResponseRate = 5.0f;
    float speedSmoothTime = 0.9f;
    float grabSpeedFactor = 2.0f;
    float baseSpeed = 0.25f;
    std::vector<SteeringSpeedRange> speedRanges;
    std::vector<SteeringMarkerRange> markerRanges;

private:
    float Heading(float fraction, bool forward) const;

    bool hitDone_ = false;
    GameTimer grabTimer_;
    GameTimer straightenTimer_;
    Vector3 savedLocalPosition_;
    Quaternion savedLocalRotation_;
    Vector3 targetLocalPosition_;
    Quaternion targetLocalRotation_;
    std::vector<float> segmentOffsets_;
    float pathLength_ = 0.0f;
    float headOffset_ = 0.0f;
    float lastHeadTurn_ = 0.0f;
    Ref<CharacterAnimBase> held_;
    float currentSpeed_ = 0.25f;
    float speedVelocity_ = 0.0f;
    bool parked_ = false;
    bool carrying_ = false;
};

}  // namespace game
