#pragma once
// The conditions of the objects, physics and environment menus: where scene objects are, how
// they face and move, whether they stay put, a volume's occupants, a rigidbody's state and the
// wind.
//
// A missing or destroyed target reports false; only the position axis condition falls back to
// its value when its second object is missing. Targets are resolved once per Init: a node with
// a character index takes that character's object instead of its field (kept as it was while
// the character is absent), so a character spawned later joins at the next Init.
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2NodeShell.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameTimer.h"
#include "game/core/VelocityTracker.h"
#include "game/triggers/TriggerBase.h"

namespace game {

// Type 4: whether an object is an occupant of a trigger volume, against `expected`.
class CES2TriggerVolumeCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2TriggerVolumeCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(4, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<GameObject> testedObject;
    Ref<TriggerBase> volume;
    bool expected = true;
    Ref<GameObject> resolvedObject;
};

// Type 13: true when no collider of the mask lies on the segment between two points.
class CES2LineOfSightCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2LineOfSightCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(13, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> fromTarget;
    int toCharacterIndex = 0;
    Ref<Transform> toTarget;
    bool useDefaultMask = true;
    Vector3 fromOffset;
    Vector3 toOffset;
    Ref<Transform> from;
    Ref<Transform> to;
};

// Type 19: the squared distance of two objects (all axes, without depth, or one axis) against
// the squared distance.
class CES2ProximityCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ProximityCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(19, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> fromTarget;
    int toCharacterIndex = 0;
    Ref<Transform> toTarget;
    float distance = 0.0f;
    bool ignoreDepth = false;
    bool singleAxis = false;
    int axis = 0;
    Ref<Transform> from;
    Ref<Transform> to;
};

// Type 20: true when the second object lies within 90 - angle/2 degrees of the first one's
// forward axis (angle 0: the whole front half-space).
class CES2FacingCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2FacingCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(20, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> fromTarget;
    int toCharacterIndex = 0;
    Ref<Transform> toTarget;
    float angle = 0.0f;
    Ref<Transform> from;
    Ref<Transform> to;
};

// Type 23: one coordinate against `value`, or against a second object's coordinate + offset.
class CES2PositionAxisCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2PositionAxisCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(23, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> fromTarget;
    int axis = 0;
    float value = 0.0f;
    int toCharacterIndex = 0;
    Ref<Transform> toTarget;
    float offset = 0.0f;
    Ref<Transform> from;
    Ref<Transform> to;
};

// Type 24: the angle between an axis of an object and a world axis (or another object's axis)
// against `angle`.
class CES2AxisAngleCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AxisAngleCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(24, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> fromTarget;
    int fromAxis = 0;
    float angle = 0.0f;
    Ref<Transform> toTarget;
    int toAxis = 0;
    bool worldAxis = true;
    Ref<Transform> from;
};

// Type 28: whether an object takes part in its loaded zone, against `expected`.
class CES2ActiveInZoneCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ActiveInZoneCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(28, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    Ref<GameObject> targetObject;
    bool expected = true;
};

// Type 32: an object's squared speed (signed by its x motion unless speedOnly) against the
// signed squared threshold or another object's. Its velocity comes from a velocity tracker,
// else from a rigidbody that was not kinematic at Init.
class CES2RigidbodyVelocityCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2RigidbodyVelocityCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(32, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;
    // The first object's current speed.
    std::string Describe() const override;

    Ref<GameObject> targetObject;
    bool speedOnly = false;
    float threshold = 0.0f;
    bool compareWithOther = false;
    int otherCharacterIndex = 0;
    Ref<GameObject> otherObject;

    Ref<GameObject> resolvedObject;
    Ref<VelocityTracker> tracker;
    Ref<Rigidbody> body;
    bool valid = false;
    Ref<GameObject> otherResolved;
    Ref<VelocityTracker> otherTracker;
    Ref<Rigidbody> otherBody;
    bool otherValid = false;

private:
    // The tracker's velocity, else the body's; false with neither live.
    static bool ReadVelocity(const Ref<VelocityTracker>& t, const Ref<Rigidbody>& b, Vector3& v);
    float SignedSquare(const Vector3& v) const;
};

// Type 37: whether a character motor's movement is locked.
class CES2MotorStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2MotorStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(37, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterMotor> motor;
    Ref<CharacterMotor> resolvedMotor;
};

// Type 39: the wind strength, or the signed wind toward one side, at least the threshold.
class CES2WindCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2WindCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(39, 5)
    void Reflect(Reflector& r) override;
    void Evaluate() override;
    // The current wind strength.
    std::string Describe() const override;

    float threshold = 1.0f;
    bool directional = false;
    bool positive = true;
};

// Type 45: true once an object has stayed within `distance` of one point for `time` seconds
// of game time; moving farther starts the wait again from where it is. The wait goes on while
// the node is not armed, from the old anchor.
class CES2DistanceTimerCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2DistanceTimerCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(45, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> target;
    float distance = 1.0f;
    float time = 1.0f;
    Ref<Transform> resolved;
    GameTimer timer;
    Vector3 anchor;

private:
    void Restart();
};

// Type 48: one component of a transform's position, rotation (0 to 360) or scale against one
// value, or two joined by and / or.
class CES2TransformCompareCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2TransformCompareCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(48, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Transform> target;
    int property = 0;
    int axis = 0;
    float value = 0.0f;
    float secondValue = 0.0f;
    bool useSecond = false;
    int secondOp = 0;
    int combineMode = 0;
    bool worldSpace = true;
    Ref<Transform> resolved;
};

// Type 51: a rigidbody kinematic (0), not kinematic (1), awake (2) or sleeping (3); the last
// two only for a body that is not kinematic.
class CES2RigidbodySleepingCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2RigidbodySleepingCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(51, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Rigidbody> body;
    int mode = 0;
    Ref<Rigidbody> resolvedBody;
};

}  // namespace game
