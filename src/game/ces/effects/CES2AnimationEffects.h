#pragma once
// The effects of the animation menu: animator parameters, legacy clips, layer weights, the
// facing and rotation of a character, a humanoid's look, the girl's side points, the animator's
// speed and sampled time, and the switches by which a character controller takes part in
// scripted scenes (wind, companion hold, locomotion mode, platform motion, motion curve).
//
// The effects that wait for a named animator state to begin its exit (2, 55, 59) hear the
// target's state changes through one subscription: a graph begun again without a teardown
// (set running after a pause) replaces it instead of adding a second one, and the teardown
// removes it.
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/core/GameTimer.h"

namespace game {

using CES2StateChangeSubscription = CES2EventSubscription<BasicAnimation, AnimStateChangeHandler>;

// The state-exit test of types 2, 55 and 59: the system runs, the node is active, the sender is
// the target and the state of `stateName` begins its exit (hashed at each event: the name may be
// changed while the graph runs).
bool CES2IsStateExitOf(const CES2Effect* node, const Ref<BasicAnimation>& target, const BasicAnimation* sender,
                       const AnimStateChangeEventArgs* args, const std::string& stateName);

// Type 2: sets a trigger, bool or float parameter; the float optionally along a curve over
// `duration`. Waits for `stateName` to begin its exit when `waitForState` is set (any active
// node hears that exit).
class CES2AnimatorParameterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AnimatorParameterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(2, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void OnTeardown() override;
    bool IsRunning() const override;
    float GetProgress() const override;
    void OnAnimStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args);

    static constexpr const char* kValueInput = "FloatValue";
    Ref<BasicAnimation> targetAnimation;
    std::string parameterName;
    bool isTrigger = false;
    bool isBool = true;
    bool boolValue = true;
    bool waitForState = false;
    float floatValue = 0.0f;
    float duration = 1.0f;
    std::string stateName;
    bool useCurve = false;
    bool fromCurrent = false;
    AnimationCurve curve;

    Ref<BasicAnimation> get_Target() const { return target_; }
    bool get_Subscribed() const { return wait_.IsAttached(); }

private:
    void OnValue(float v, CES2ValueOperation op) { Node->ApplyValue(floatValue, op, baseValue_, v); }
    Ref<BasicAnimation> target_;
    GameTimer timer_;
    bool timed_ = false;
    float baseValue_ = 0.0f;
    CES2StateChangeSubscription wait_;
};

// The effects on one character controller: `targetCharacter`, or the node's character's
// controller (kept as it was while that character is absent).
class CES2CharacterTargetEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CharacterTargetEffect, CES2EffectBehaviour)
public:
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;

    Ref<CharacterAnimBase> targetCharacter;

protected:
    Ref<CharacterAnimBase> target_;
};

// Type 4: asks the controller for the other locomotion mode when `mode` is not its mode.
class CES2CharacterAnimBoolEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2CharacterAnimBoolEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(4, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    int mode = 0;
};

// Type 11: plays a legacy clip; a node bound to the common progress input scrubs it on every
// update and completes only when stopped.
class CES2PlayAnimationEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlayAnimationEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(11, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    static constexpr const char* kStartTimeInput = "StartTime";
    Ref<Animation> legacyAnimation;
    Ref<AnimationClip> clip;
    float fadeTime = 0.0f;
    float startTime = 0.0f;

private:
    void OnStartTime(float v, CES2ValueOperation op) { Node->ApplyValue(startTime, op, baseStartTime_, v); }
    Ref<AnimationState> state_;
    std::string clipName_;
    float baseStartTime_ = 0.0f;
};

// Type 15: moves the girl's two side points onto two transforms, weighted along a curve over
// `duration`; at the end her attention hold is released.
class CES2GirlAnimParameterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2GirlAnimParameterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(15, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    Ref<Transform> pointA;
    Ref<Transform> pointB;
    float duration = 1.0f;
    AnimationCurve weightCurve;

private:
    Ref<GirlAnimController> girl_;
    GameTimer timer_;
};

// Type 23: turns a character to a side, with the controller's turn when `animateTurn`.
class CES2SetFacingEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2SetFacingEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(23, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    // 0: toward +x; any other value: toward -x.
    int facing = 0;
    bool animateTurn = true;
};

// Type 31: makes a humanoid (the girl for index 1) look at a target, weighted along a curve
// over `duration`; the last weight stays.
class CES2HumanoidLookAtEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2HumanoidLookAtEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(31, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    Ref<HumanoidAnimController> humanoid;
    int lookCharacterIndex = 0;
    Ref<Transform> lookTarget;
    float duration = 1.0f;
    AnimationCurve weightCurve;

    Ref<HumanoidAnimController> get_Humanoid() const { return humanoid_; }
    Ref<Transform> get_LookTarget() const { return lookTarget_; }

private:
    Ref<HumanoidAnimController> humanoid_;
    Ref<Transform> lookTarget_;
    GameTimer timer_;
};

// Types 55 and 59 share this: start the controller's action (action integer `actionIndex` + 1
// and the action bool), a legacy clip beside it, and complete at once or when `stateName`
// begins its exit. A stop sets the action-exit bool and does not complete.
class CES2ActionAnimationBase : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ActionAnimationBase, CES2EffectBehaviour)
public:
    void Execute() override;
    void Abort() override;
    void OnTeardown() override;
    bool IsRunning() const override;
    float GetProgress() const override;
    void OnAnimStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args);

    bool waitForState = false;
    std::string stateName;
    int actionIndex = 0;
    Ref<AnimationClip> clip;
    float fadeTime = 0.0f;

    Ref<BasicAnimation> get_Target() const { return target_; }
    bool get_Subscribed() const { return wait_.IsAttached(); }

protected:
    // Binds the node, takes the target and listens to it.
    void InitWithTarget(CES2Effect* node, const Ref<BasicAnimation>& target);

private:
    Ref<BasicAnimation> target_;
    CES2StateChangeSubscription wait_;
};

// Type 55: on its serialised animation.
class CES2PlayCharacterAnimationEffect : public CES2ActionAnimationBase {
    ENGINE_COMPONENT(CES2PlayCharacterAnimationEffect, CES2ActionAnimationBase)
    CES2_EFFECT_MEMBERS(55, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;

    Ref<BasicAnimation> targetAnimation;
};

// Type 59: on the node's character, or on `targetCharacter` (kept out of the references).
class CES2CharacterActionAnimationEffect : public CES2ActionAnimationBase {
    ENGINE_COMPONENT(CES2CharacterActionAnimationEffect, CES2ActionAnimationBase)
    CES2_EFFECT_MEMBERS(59, 1)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;

    Ref<CharacterAnimBase> targetCharacter;
};

// Type 58: sets (or with `release` clears) the controller's attention hold.
class CES2AttentionHoldEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2AttentionHoldEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(58, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool release = false;
};

// Type 76: the wind's push on the character and the slowdown of a lean into it.
class CES2WindPushEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2WindPushEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(76, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool push = false;
    bool noSlowdown = false;
};

// Type 78: turns a character to yaw 90 in the world over `duration`.
class CES2RotateToEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2RotateToEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(78, 1)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr float kTargetYaw = 90.0f;
    float duration = 1.0f;

private:
    Quaternion startRotation_;
    GameTimer timer_;
};

// Type 82: the playing speed of an animator or of a legacy animation's enabled states; a node
// fed by a value follows it on every update and completes only when stopped.
class CES2AnimationSpeedEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AnimationSpeedEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(82, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    // The value-link name of every effect that takes a speed.
    static constexpr const char* kSpeedInput = kCES2SpeedInput;
    Ref<BasicAnimation> targetAnimation;
    Ref<Animation> legacyAnimation;
    bool useLegacy = false;
    float speed = 1.0f;

    bool get_Driven() const { return driven_; }

private:
    void OnSpeed(float v, CES2ValueOperation op);
    void ApplySpeed();
    Ref<BasicAnimation> animation_;
    Ref<Animation> legacy_;
    std::vector<Ref<AnimationState>> states_;
    float baseSpeed_ = 0.0f;
    bool driven_ = false;
};

// Type 95: the controller's counter-motion on moving platforms.
class CES2PlatformCounterMotionEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2PlatformCounterMotionEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(95, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool enabled = true;
};

// Type 100: shows an animation at a normalised time (the first enabled legacy state, or layer
// 0's current state of an animator).
class CES2SampleAnimationEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SampleAnimationEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(100, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void RegisterCallbacks() override;
    void Execute() override;

    static constexpr const char* kValueInput = "NormalizedTime";
    Ref<BasicAnimation> targetAnimation;
    Ref<Animation> legacyAnimation;
    bool useLegacy = false;
    float normalizedTime = 0.0f;

private:
    void OnTime(float v, CES2ValueOperation op) { Node->ApplyValue(normalizedTime, op, baseTime_, v); }
    Ref<BasicAnimation> animation_;
    Ref<Animation> legacy_;
    float baseTime_ = 0.0f;
};

// Type 101: the controller's wind reaction (its stagger bools).
class CES2WindReactionEffect : public CES2CharacterTargetEffect {
    ENGINE_COMPONENT(CES2WindReactionEffect, CES2CharacterTargetEffect)
    CES2_EFFECT_MEMBERS(101, 1)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool enabled = false;
};

// Type 105: the target weight of an animator layer above the base layer; the base layer or an
// unknown name sets nothing and does not complete.
class CES2AnimLayerWeightEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AnimLayerWeightEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(105, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<BasicAnimation> targetAnimation;
    std::string layerName;
    float weight = 0.0f;

private:
    Ref<BasicAnimation> target_;
};

// Type 109: asks the node's character for its motion curve; completes with or without one.
class CES2MotionCurveEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2MotionCurveEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(109, 1)
    void Init(CES2Effect* node) override;
    void Execute() override;

private:
    Ref<CharacterAnimBase> target_;
};

}  // namespace game
