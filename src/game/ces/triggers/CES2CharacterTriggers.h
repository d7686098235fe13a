#pragma once
// The triggers that hear a character's controller, its animation or an AI: animation events
// and animator states, the controller's own events, the girl's pass target, the humanoid's
// align and action modes, the fox's event, the wind grab, and an AI's signal and states.
//
// Each resolves its target in Init, holds one subscription on it (a later Init replaces it) and
// removes it in OnTeardown; one that finds no target hears nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/interaction/WindGrabBehavior.h"

namespace game {

// Type 1: the animation raised an event of the given name.
class CES2AnimationEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AnimationEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(1, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<BasicAnimation> animation;
    std::string eventName;

private:
    void OnAnimationEvent(BasicAnimation* sender, BasicAnimationEventArgs* args);
    Ref<BasicAnimation> target_;
    CES2EventSubscription<BasicAnimation, BasicAnimationEventHandler> subscription_;
};

// Type 6: the girl passed her pass target.
class CES2GirlTargetPassedTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2GirlTargetPassedTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(6, 0)
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

private:
    void OnPassed(GirlAnimController* sender, GameEventArgs* args);
    CES2EventSubscription<GirlAnimController, GirlTargetReachedHandler> subscription_;
};

// Type 7: the humanoid's align mode (first event) or action mode (second) changed by kind.
class CES2HumanoidActionTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2HumanoidActionTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(7, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<HumanoidAnimController> humanoid;
    bool useSecondEvent = false;
    int actionKind = 0;
    Ref<Transform> actionTarget;

private:
    void OnAction(HumanoidAnimController* sender, HumanoidActionEventArgs* args);
    Ref<HumanoidAnimController> target_;
    CES2EventSubscription<HumanoidAnimController, HumanoidAnimController::ActionEvent> subscription_;
};

// Type 8: the girl's or the fox's controller offered or withdrew its action (event 01), by
// code (1 offered, 0 withdrawn). Index 0 hears nothing.
class CES2CharacterAnimEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CharacterAnimEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(8, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    int eventCode = 0;

private:
    void OnEvent(CharacterAnimBase* sender, BehaviorEventArgs* args);
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler01> subscription_;
};

// Type 9: a shared state reported an object with a code (event 02: the ledge and its kind).
class CES2CharacterObjectEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CharacterObjectEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(9, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<CharacterAnimBase> controller;
    Ref<GameObject> eventObject;
    int eventCode = 0;

private:
    void OnEvent(CharacterAnimBase* sender, LedgeEventArgs* args);
    Ref<CharacterAnimBase> target_;
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler02> subscription_;
};

// Type 10: the fox's controller raised its event with the code (code 2 with the object).
class CES2FoxEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2FoxEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(10, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    static constexpr int kObjectCode = 2;
    int eventCode = 0;
    Ref<Component> eventObject;

private:
    void OnFoxEvent(FoxAnimController* sender, FoxEventArgs* args);
    Ref<FoxAnimController> fox_;
    CES2EventSubscription<FoxAnimController, FoxAnimControllerHandler> subscription_;
};

// Type 21: the AI arrived at the end of a move.
class CES2AIEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AIEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(21, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<BaseAI> ai;

private:
    void OnMoveEnded(BaseAI* sender, BaseAIEventArgs* args);
    Ref<BaseAI> target_;
    CES2EventSubscription<BaseAI, BaseAIEventHandler> subscription_;
};

// Type 22: the character let go of what it held (event 04), a state reported (event 08), or its
// wind grab took hold (its behaviour's event); each source switched on by its own flag.
class CES2WindGrabTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2WindGrabTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(22, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<CharacterAnimBase> controller;
    std::uint8_t eventCode = 0;
    bool onGrabBehaviour = false;
    bool onHoldingEvent = false;
    bool onStateEvent = false;
    Ref<GameObject> grabObject;

private:
    void OnHolding(CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    void OnState(CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    void OnGrab(WindGrabBehavior* sender, BehaviorFlagEventArgs* args);
    // Handlers A and B: the character's own report, with the flag clear.
    void OnControllerFlag(bool enabled, CharacterAnimBase* sender, BehaviorFlagEventArgs* args);
    Ref<CharacterAnimBase> target_;
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler04> holding_;
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler08> state_;
    CES2EventSubscription<WindGrabBehavior, WindGrabBehaviorHandler> grab_;
};

// Type 27: the controller's water event (event 06), by its code (1 entering, 0 leaving).
class CES2CharacterStateEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CharacterStateEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(27, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<CharacterAnimBase> controller;
    int eventCode = 0;

private:
    void OnEvent(CharacterAnimBase* sender, WaterEventArgs* args);
    Ref<CharacterAnimBase> target_;
    CES2EventSubscription<CharacterAnimBase, CharacterAnimHandler06> subscription_;
};

// Type 30: the animator state of the name changed the given way (0 next entered, 1 became
// current, 2 exit begins, 3 transition finished).
class CES2AnimatorStateTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AnimatorStateTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(30, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<BasicAnimation> animation;
    std::string stateName;
    int changeKind = 0;

private:
    void OnStateChange(BasicAnimation* sender, AnimStateChangeEventArgs* args);
    Ref<BasicAnimation> target_;
    CES2EventSubscription<BasicAnimation, AnimStateChangeHandler> subscription_;
};

// Type 33: the AI entered or left the state. Its reference is not collected.
class CES2AIStateChangedTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AIStateChangedTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(33, 0)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<BaseAI> ai;
    int stateId = 0;
    bool entering = false;

private:
    void OnStateChanged(BaseAI* sender, BaseAIStateChangedEventArgs* args);
    Ref<BaseAI> target_;
    CES2EventSubscription<BaseAI, BaseAIStateChangedHandler> subscription_;
};

}  // namespace game
