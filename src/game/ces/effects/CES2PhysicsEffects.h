#pragma once
// The effects of the physics menu: bodies held and released, pushed and turned, box colliders
// resized, character motors handed to their body or switched between modes, objects moved to
// a layer.
//
// The force and torque effects are the only effects that work in the fixed step: a continuous
// push is added on each physics step of their run (none while the game is paused).
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/effects/CES2TimedRun.h"
#include "game/core/GameTimer.h"

namespace game {

class CharacterMotor;

// Type 14: makes the body kinematic; unless it is to stay so, releases it after 0.1 s with a
// tiny downward impulse (which wakes it) and completes then.
class CES2RigidbodyStopEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2RigidbodyStopEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(14, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;

    static constexpr float kReleaseDelay = 0.1f;
    Ref<Rigidbody> target;
    bool stayKinematic = true;

private:
    GameTimer timer_;
    Ref<Rigidbody> resolvedBody_;
};

// The force and torque effects (27, 61): a randomly varied push, once as an impulse or as a
// continuous force over `duration`, or until stopped when `endless`.
class CES2BodyPushEffectBase : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2BodyPushEffectBase, CES2EffectBehaviour)
public:
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnFixedUpdate() override;
    void Abort() override;
    bool NeedsFixedUpdate() const override { return true; }
    bool IsRunning() const override;
    float GetProgress() const override;

    Ref<Rigidbody> target;
    Vector3 force;
    // Per axis, the fraction by which each run varies the force either way.
    Vector3 variation;
    bool continuous = false;
    bool endless = false;
    float duration = 0.0f;

    // The varied push of the present run.
    Vector3 get_Current() const { return current_; }

protected:
    // Adds the push to the body, as a force or as a torque.
    virtual void Push(const Ref<Rigidbody>& body, const Vector3& push, ForceMode mode) = 0;
    virtual bool UnlocksRotation() const { return false; }
    // The one value input: Set gives (v, v, v), Multiply and Add start from the force at Init.
    void OnForce(float v, CES2ValueOperation op);

private:
    Vector3 current_;
    GameTimer timer_;
    Ref<Rigidbody> resolvedBody_;
    Vector3 forceBase_;
};

// Type 27: pushes a body with a force.
class CES2AddForceEffect : public CES2BodyPushEffectBase {
    ENGINE_COMPONENT(CES2AddForceEffect, CES2BodyPushEffectBase)
    CES2_EFFECT_MEMBERS(27, 10)
    void RegisterCallbacks() override;
    static constexpr const char* kForceInput = "Force";

protected:
    void Push(const Ref<Rigidbody>& body, const Vector3& push, ForceMode mode) override { body->AddForce(push, mode); }
};

// Type 61: turns a body with a torque; a character's body first loses its rotation locks.
class CES2AddTorqueEffect : public CES2BodyPushEffectBase {
    ENGINE_COMPONENT(CES2AddTorqueEffect, CES2BodyPushEffectBase)
    CES2_EFFECT_MEMBERS(61, 10)
    void RegisterCallbacks() override;
    static constexpr const char* kTorqueInput = "Torque";

protected:
    void Push(const Ref<Rigidbody>& body, const Vector3& push, ForceMode mode) override { body->AddTorque(push, mode); }
    bool UnlocksRotation() const override { return true; }
};

// Type 86: changes a box collider's size and centre, at once or along the curve over
// `duration`, with an end mode (Restart and Reverse run until stopped).
class CES2BoxColliderResizeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2BoxColliderResizeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(86, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    void RegisterCallbacks() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    // The duration input's name, shared with the other timed object effects.
    static constexpr const char* kDurationInput = kCES2DurationInput;
    Ref<BoxCollider> box;
    Vector3 targetSize = Vector3::one;
    AnimationCurve curve;
    float duration = 0.0f;
    CES2EndMode endMode = CES2EndMode::Finish;
    bool changeSize = false;
    bool changeCenter = false;
    Vector3 targetCenter;

private:
    void OnSize(int axis, float v, CES2ValueOperation op) { Node->ApplyValue(targetSize[axis], op, bases_[axis], v); }
    void OnCenter(int axis, float v, CES2ValueOperation op) { Node->ApplyValue(targetCenter[axis], op, bases_[3 + axis], v); }
    void OnSizeX(float v, CES2ValueOperation op) { OnSize(0, v, op); }
    void OnSizeY(float v, CES2ValueOperation op) { OnSize(1, v, op); }
    void OnSizeZ(float v, CES2ValueOperation op) { OnSize(2, v, op); }
    void OnCenterX(float v, CES2ValueOperation op) { OnCenter(0, v, op); }
    void OnCenterY(float v, CES2ValueOperation op) { OnCenter(1, v, op); }
    void OnCenterZ(float v, CES2ValueOperation op) { OnCenter(2, v, op); }
    // Stored graphs rely on this input's own rule: Multiply takes the value as the duration,
    // every other operation scales the duration at Init by it.
    void OnDuration(float v, CES2ValueOperation op);
    // Sets or approaches the progress and takes the run off the timer.
    void OnProgress(float v, CES2ValueOperation op);
    Vector3 startSize_ = Vector3::one;
    Vector3 startCenter_;
    CES2TimedRun run_;
    float bases_[6] = {};
    float durationBase_ = 0.0f;
};

// Type 90: hands a character motor's movement to its body, or takes it back.
class CES2MotorPhysicsEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MotorPhysicsEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(90, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<CharacterMotor> target;
    bool physicsDriven = false;

private:
    Ref<CharacterMotor> resolvedMotor_;
};

// Type 94: moves an object to the named layer; an unknown name leaves it where it is (the
// engine's error) and the node still completes.
class CES2SetLayerEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SetLayerEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(94, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<GameObject> target;
    std::string layerName;
};

// Type 98: switches a character motor between passive and active mode and sets its gravity.
class CES2MotorModeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MotorModeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(98, 10)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<CharacterMotor> target;
    bool active = false;
    bool gravity = false;

private:
    Ref<CharacterMotor> resolvedMotor_;
};

}  // namespace game
