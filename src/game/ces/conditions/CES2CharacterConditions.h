#pragma once
// The character, animation and AI conditions: a controller's locomotion mode, facing and
// animator state, a legacy animation's time and playing clip, an AI's state and route, the
// companion's place against its reference, and a spawner's activity.
//
// Each reports once per evaluation; a missing target, controller, AI or spawner reports false.
// Runtime targets are resolved once in Init (the node's character when it has one).
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2NodeShell.h"

namespace game {

class BaseAI;
class BasicAnimation;
class CharacterAnimBase;
class CompanionAI;
class WeightedRandomSpawner;

// Type 1: the controller's locomotion mode (0 or 1) is `expectedMode`.
class CES2CharacterAnimFlagCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2CharacterAnimFlagCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(1, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterAnimBase> target;
    int expectedMode = 0;

private:
    Ref<CharacterAnimBase> controller_;
};

// Type 8: whether the spawner is active equals `expected`.
class CES2SpawnerCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2SpawnerCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(8, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    Ref<WeightedRandomSpawner> target;
    bool expected = true;
};

// Type 27: the AI is in state `stateId`.
class CES2AIStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AIStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(27, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BaseAI> target;
    int stateId = 0;

private:
    Ref<BaseAI> ai_;
};

// Type 36: the animator's current state is `stateName` (or, with `includeNext`, the state it
// blends into).
class CES2AnimatorStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AnimatorStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(36, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BasicAnimation> target;
    std::string stateName;
    bool includeNext = true;

private:
    Ref<BasicAnimation> controller_;
};

// Type 38: the controller's facing (0 toward +x, 1 toward -x) is `expectedFacing`.
class CES2AnimationIntCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AnimationIntCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(38, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BasicAnimation> target;
    int expectedFacing = 0;

private:
    Ref<BasicAnimation> controller_;
};

// Type 40: the AI's planned route passes through the object (the character
// `objectCharacterIndex`'s when it is set).
class CES2AIQueryCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AIQueryCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(40, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BaseAI> target;
    int objectCharacterIndex = 0;
    Ref<Transform> object;

private:
    Ref<BaseAI> ai_;
    Ref<Transform> objectTransform_;
};

// Type 41: the normalised time of the animator's current state (looped), or of the legacy
// animation's first enabled state (looped with `wrap`), against `time` by the node's operator.
class CES2AnimationTimeCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AnimationTimeCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(41, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BasicAnimation> target;
    Ref<Animation> legacyAnimation;
    bool useLegacy = false;
    float time = 0.0f;
    bool wrap = false;

private:
    void EvaluateLegacy();
    Ref<BasicAnimation> controller_;
    Ref<Animation> animation_;
};

// Type 42: the legacy animation plays, with the state of `clip` enabled.
class CES2AnimationPlayingCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AnimationPlayingCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(42, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    Ref<Animation> target;
    Ref<AnimationClip> clip;
};

// Type 53: the companion has left its reference position, on the side `expected` says (true:
// past it toward +x).
class CES2CompanionAICondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2CompanionAICondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(53, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CompanionAI> target;
    bool expected = true;

private:
    Ref<CompanionAI> ai_;
};

}  // namespace game
