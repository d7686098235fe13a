#pragma once
// The value node components: positions, velocities, health, input direction, distances, sums
// and products of other value nodes, random numbers, the wind, animation times, constants,
// attachment slots, animator floats, angles between axes and game variables. Each computes its
// number when it is read; a missing target, controller or store gives 0.
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2Value.h"

namespace game {

class AttachmentSlots;
class BasicAnimation;
class CharacterAnimBase;
class CameraZone;
class Health;
class VelocityTracker;

// Type 0: a coordinate of the target's position, or of its camera zone's centre.
class CES2PositionValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2PositionValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(0, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<Transform> target;
    int axis = 0;
    bool useCameraZone = false;
    bool zoneWithDefault = false;

private:
    Ref<Transform> resolved;
};

// Type 1: the target's velocity, from its tracker or its (non-kinematic) body: one axis, or
// the speed signed by the horizontal direction.
class CES2RigidbodyVelocityValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2RigidbodyVelocityValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(1, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<GameObject> target;
    bool useRootMotion = false;
    bool singleAxis = false;
    int axis = 0;

private:
    Ref<VelocityTracker> tracker;
    Ref<Rigidbody> body;
    bool usable = false;
};

// Type 2: the target's health, as a fraction of its maximum or as it is.
class CES2HealthValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2HealthValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(2, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<Health> target;
    bool normalized = true;

private:
    Ref<Health> resolved;
};

// Type 3: the input direction the node's character receives on one axis.
class CES2InputDirectionValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2InputDirectionValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(3, 7)
    void Reflect(Reflector& r) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    bool horizontal = false;

private:
    Ref<CharacterAnimBase> controller;
};

// Type 4: the distance between two objects (the second may be a character by its own index),
// or their difference on one axis, where the camera zones may stand for them.
class CES2DistanceValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2DistanceValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(4, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<Transform> target;
    int otherCharacterIndex = 0;
    Ref<Transform> otherTarget;
    bool ignoreZ = false;
    bool singleAxis = false;
    int axis = 0;
    bool useCameraZone = false;
    bool zoneWithDefault = false;

private:
    Ref<Transform> first;
    Ref<Transform> second;
    Ref<CameraZone> firstZone;
    Ref<CameraZone> secondZone;
};

// Type 5: the sum (or, with `multiply`, the product) of the value nodes the node links to:
// top-level ones, or its compound's members when it belongs to one.
class CES2CombineValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2CombineValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(5, 8)
    void Reflect(Reflector& r) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    bool multiply = false;

private:
    // By id, looked up when read: an id that names no value node is skipped.
    std::vector<int> inputIds;
    bool initialised = false;
    bool reading = false;
};

// Type 6: a new random number in [0, 1] on every read.
class CES2RandomValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2RandomValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(6, 8)
    float GetValue() override;
};

// Type 7: the wind vector's x, the wind value times 10.
class CES2WindVectorValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2WindVectorValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(7, 5)
    float GetValue() override;
};

// Type 8: the normalised time of the animator's current state (its fraction), or of the first
// enabled state of a playing legacy animation.
class CES2AnimationTimeValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2AnimationTimeValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(8, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<BasicAnimation> animation;
    Ref<Animation> legacyAnimation;
    bool useLegacy = false;

private:
    Ref<BasicAnimation> resolved;
    Ref<Animation> resolvedLegacy;
    std::vector<Ref<AnimationState>> states;
};

// Type 9: a constant.
class CES2ConstantValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2ConstantValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(9, 8)
    void Reflect(Reflector& r) override;
    float GetValue() override { return value; }

    float value = 0.0f;
};

// Type 10: a coordinate of an attachment slot's world position.
class CES2AttachmentSlotValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2AttachmentSlotValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(10, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<AttachmentSlots> slots;
    int slotIndex = 0;
    int axis = 0;

private:
    Ref<AttachmentSlots> resolved;
};

// Type 11: an animator float parameter.
class CES2AnimatorFloatValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2AnimatorFloatValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(11, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<BasicAnimation> animation;
    std::string parameterName;

private:
    Ref<BasicAnimation> resolved;
};

// Type 12: the angle between a direction of the target (0 right, 1 up, 2 forward) and a world
// direction or a direction of another object, in degrees or radians.
class CES2AxisAngleValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2AxisAngleValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(12, 9)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Value* node) override;
    float GetValue() override;

    Ref<Transform> target;
    int axis = 0;
    Ref<Transform> otherTarget;
    int otherAxis = 0;
    bool worldAxis = true;
    bool radians = false;

private:
    Ref<Transform> resolved;
};

// Type 13: a float game variable (0 for a missing one, another kind, or no store).
class CES2GameVariableValue : public CES2ValueBehaviour {
    ENGINE_COMPONENT(CES2GameVariableValue, CES2ValueBehaviour)
    CES2_VALUE_MEMBERS(13, 8)
    void Reflect(Reflector& r) override;
    float GetValue() override;

    std::string variableName;
};

}  // namespace game
