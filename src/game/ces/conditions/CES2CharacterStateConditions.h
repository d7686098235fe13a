#pragma once
// The gameplay conditions on a character's state: its flag zone, endurance and health, the
// fox's concealment, the flag its controller last announced, an AI's signal flag, the motor
// override, which character the player drives, whether switching is blocked, and the humanoid's
// align and action mechanisms.
//
// Each reports once per evaluation; a missing target, controller, endurance, health or AI
// reports false. Runtime targets are resolved once in Init (the node's character when it has
// one, else the serialised target).
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"

namespace game {

class BaseAI;
class CharacterAnimBase;
class CharacterAttachPoint;
class Endurance;
class HumanoidAnimController;
class PlayerHealth;

// Type 6: the controller stands in a flag zone (`zone`'s, when set).
class CES2FlagZoneCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2FlagZoneCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(6, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterAnimBase> target;
    Ref<GameObject> zone;

private:
    Ref<CharacterAnimBase> controller_;
};

// Type 10: the endurance is in `state` (0 normal, 1 low, 2 critical).
class CES2EnduranceStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2EnduranceStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(10, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<Endurance> target;
    int state = 0;

private:
    Ref<Endurance> endurance_;
};

// Type 11: whether the fox that carries the attach point hides equals `expected`.
class CES2FoxFlagCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2FoxFlagCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(11, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterAttachPoint> target;
    bool expected = true;

private:
    Ref<CharacterAttachPoint> attachPoint_;
};

// Type 18: the flag of the last offered-action event of the node's character's controller (the
// girl or the fox). The flag outlives re-arming; one subscription however often Init runs,
// removed at teardown.
class CES2CharacterAnimEventCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2CharacterAnimEventCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(18, 6)
    void Init(CES2Condition* node) override;
    void OnTeardown() override;
    void Evaluate() override;

    bool get_Latched() const { return latched_; }

private:
    void OnControllerEvent(CharacterAnimBase* sender, BehaviorEventArgs* args);
    bool latched_ = false;
    Ref<CharacterAnimBase> controller_;
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler01> subscription_;
};

// Type 25: whether the AI's signal flag equals `expected`.
class CES2ComponentStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ComponentStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(25, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<BaseAI> target;
    bool expected = true;

private:
    Ref<BaseAI> ai_;
};

// Type 26: the motor override and the special locomotion both as expected.
class CES2MotorOverrideCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2MotorOverrideCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(26, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterAnimBase> target;
    bool expectOverridden = true;
    bool expectSpecial = true;

private:
    Ref<CharacterAnimBase> controller_;
};

// Type 29: the node's character is the one the player drives (its input source is no AI's),
// and with `withOther` the other character is the AI's.
class CES2PlayableCharacterCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2PlayableCharacterCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(29, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    bool withOther = false;

private:
    Ref<CharacterAnimBase> girlController_;
    Ref<CharacterAnimBase> foxController_;
};

// Type 33: the player's health fraction (0 to 1) against `value` by the node's operator.
class CES2FloatCompareCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2FloatCompareCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(33, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<PlayerHealth> target;
    float value = 0.0f;

private:
    Ref<PlayerHealth> health_;
};

// Type 43: character switching is blocked.
class CES2ActiveCharacterCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ActiveCharacterCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(43, 6)
    void Evaluate() override;
};

// Type 49: the humanoid aligns (mode 0) to `alignTarget`, or acts (mode 1) at `actionAnchor`;
// either empty matches any.
class CES2HumanoidStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2HumanoidStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(49, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    static constexpr int kAlignMode = 0;
    static constexpr int kActionMode = 1;
    Ref<HumanoidAnimController> target;
    int mode = 0;
    Ref<Transform> alignTarget;
    Ref<GameObject> actionAnchor;

private:
    Ref<HumanoidAnimController> controller_;
};

}  // namespace game
