#pragma once
// The gameplay conditions on interactions, objects and progress: push and pull, lift and carry,
// activate, the fox's curve drive and the wind grab; the girl's item; spirit objects and
// anchors, light transitions, push volumes, the girl's child switcher; the current quest and
// the time of day.
//
// Each reports once per evaluation. A missing target, behaviour, controller, anchor, transition
// or volume reports false; the cases a class does not handle (no switcher, no current zone, no
// current quest for a name, an unknown spirit mode) report nothing, so the node keeps its state.
// Runtime targets are resolved once in Init (the node's character when it has one).
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2NodeShell.h"

namespace game {

class ActivateBehavior;
class AnimatedSpiritObject;
class CharacterAnimBase;
class CurveDriveBehavior;
class CurveTimerAnimation;
class LiftCarryBehavior;
class LightColorTransition;
class PlayerBehavior;
class PushPullBehavior;
class RigidbodyPushTrigger;
class SpiritAnchor;

// Type 0: the spirit object has a character aboard (mode 0) or its variant flag (mode 1).
class CES2SpiritStateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2SpiritStateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(0, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    static constexpr int kAboardMode = 0;
    static constexpr int kVariantMode = 1;
    Ref<AnimatedSpiritObject> target;
    int mode = 0;
};

// Type 2: the girl's child switcher shows the variant `index`.
class CES2ChildSwitchCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ChildSwitchCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(2, 6)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    int index = 0;
};

// Type 3: whether the girl holds `item` (nothing held matches an empty item) equals `expected`.
class CES2HasInventoryItemCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2HasInventoryItemCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(3, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    Ref<GameObject> item;
    bool expected = true;
};

// Type 9: the current zone's clock shows day (or night, with `daytime` off).
class CES2IsDaytimeCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2IsDaytimeCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(9, 6)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    bool daytime = true;
};

// Type 14: the fox drives a curve animation (`target`, or any with it empty). Always the fox.
class CES2BehaviourActiveCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2BehaviourActiveCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(14, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CurveTimerAnimation> target;

private:
    Ref<CurveDriveBehavior> behaviour_;
};

// Type 15: the character pushes (or pulls) `object` (any with it empty), moving it.
class CES2PushPullCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2PushPullCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(15, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<PushPullBehavior> target;
    Ref<GameObject> object;
    bool checkDirection = true;
    bool expectPushing = true;
    bool checkMoving = true;

private:
    Ref<PushPullBehavior> behaviour_;
};

// Type 16: the character lifts or carries `object` (any with it empty).
class CES2LiftCarryCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2LiftCarryCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(16, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<LiftCarryBehavior> target;
    Ref<GameObject> object;

private:
    Ref<LiftCarryBehavior> behaviour_;
};

// Type 17: the quest log's current quest is `questName` (or there is none, `expectNoQuest`).
class CES2CurrentQuestCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2CurrentQuestCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(17, 6)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    std::string questName;
    bool expectNoQuest = false;
};

// Type 21: the character works `object` (any with it empty) through its activate behaviour.
class CES2ActivateCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2ActivateCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(21, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<ActivateBehavior> target;
    Ref<GameObject> object;

private:
    Ref<ActivateBehavior> behaviour_;
};

// Type 22: the character holds on against the wind: its wind grab, then its two hold flags,
// each only when its option is on.
class CES2WindGrabCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2WindGrabCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(22, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<CharacterAnimBase> target;
    bool useFirstFlag = true;
    bool useWindGrab = true;
    bool useSecondFlag = true;

private:
    Ref<CharacterAnimBase> controller_;
};

// Type 34: the light transition is overridden (or, with `testOverride` off, lit).
class CES2LightTransitionCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2LightTransitionCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(34, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<LightColorTransition> target;
    bool testOverride = true;

private:
    Ref<LightColorTransition> transition_;
};

// Type 47: the spirit anchor can take a spirit now.
class CES2SpiritAnchorCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2SpiritAnchorCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(47, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    Ref<SpiritAnchor> target;

private:
    Ref<SpiritAnchor> anchor_;
};

// Type 52: the push volume holds a body to push.
class CES2PushVolumeHasBodyCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2PushVolumeHasBodyCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(52, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Evaluate() override;

    Ref<RigidbodyPushTrigger> target;
};

}  // namespace game
