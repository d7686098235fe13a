#pragma once
// The effects of the AI and characters menu: orders to the AIs (go to a marker, switch on or
// off, lock, speed, state, targets, waypoints), the navigation graph's links, spawners, the
// characters' own settings and the choice of the character the player controls.
//
// A missing target means no action and no completion, except where a class says otherwise
// (51 and 77 complete without an AI, 106 in every case, 34 whether or not anything spawned).
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ai/BaseAI.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/core/GameTimer.h"

namespace game {

class AnimalAnimController;
class CharacterAnimBase;
class CompanionAI;
class FoxCompanionAI;
class GirlAnimController;
class HumanoidNpcAIBase;
class NavNode;
class NavNodeGraph;
class WeightedRandomSpawner;

// Type 1: sends an AI to a marker (again every `interval` seconds with `repeat`); completes when
// that AI's move ends (arrived or not), or when stopped (the AI stops moving).
class CES2AIEventEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AIEventEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(1, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    // One subscription to the AI's signal: an Init again (a resume) replaces it.
    void Init(CES2Effect* node) override;
    void OnTeardown() override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    Ref<BaseAI> targetAI;
    Ref<Transform> marker;
    bool repeat = false;
    float interval = 1.0f;

    Ref<BaseAI> get_ResolvedAI() const { return ai_; }
    bool get_Subscribed() const { return subscription_.IsAttached(); }

private:
    void OnAIEvent(BaseAI* sender, BaseAIEventArgs* args);
    Ref<BaseAI> ai_;
    GameTimer timer_;
    CES2EventSubscription<BaseAI, BaseAIEventHandler> subscription_;
};

// Type 6: gives the girl's controller its pass target (none clears it).
class CES2GirlControllerSettingEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2GirlControllerSettingEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(6, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<Transform> passTarget;

private:
    Ref<GirlAnimController> girl_;
};

// Type 8: switches one link of a navigation node (and the link back with `bothWays`).
class CES2NavNodeEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2NavNodeEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(8, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<NavNode> navNode;
    int linkIndex = 0;
    bool enabled = true;
    bool bothWays = false;
};

// Type 20: pauses (stopping it) or resumes an AI.
class CES2AIActivateEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AIActivateEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(20, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<BaseAI> targetAI;
    bool deactivate = false;

private:
    Ref<BaseAI> ai_;
};

// Type 22: holds a character's speed override at `speed` for `duration` seconds (its facing
// locked meanwhile), then clears it and completes.
class CES2CharacterSpeedOverrideEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CharacterSpeedOverrideEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(22, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr float kNoOverride = -1.0f;
    Ref<CharacterAnimBase> targetCharacter;
    float speed = 0.0f;
    float duration = 1.0f;

private:
    Ref<CharacterAnimBase> character_;
    GameTimer timer_;
};

// Type 24: parks the node's character's companion AI in its animated wait, or releases it.
class CES2AILockStateEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AILockStateEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(24, 0)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    bool lock = false;
    int animationValue = 0;

private:
    Ref<CompanionAI> ai_;
};

// Type 25: sets an AI's speed scale at once, or along `curve` (times `scale`) over `duration`;
// the last scale written stays. One value input feeds `scale`.
class CES2AISpeedScaleEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AISpeedScaleEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(25, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void RegisterCallbacks() override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    void OnTeardown() override;
    bool IsRunning() const override;
    float GetProgress() const override;

    static constexpr const char* kScaleInput = "Scale";
    Ref<BaseAI> targetAI;
    float scale = 0.75f;
    float duration = 0.0f;
    AnimationCurve curve;

private:
    void OnScale(float value, CES2ValueOperation operation) { Node->ApplyValue(scale, operation, baseScale_, value); }
    Ref<BaseAI> ai_;
    float baseScale_ = 0.0f;
    GameTimer timer_;
};

// Type 26: starts or stops the fox's timed idle behaviour.
class CES2AnimalFlagEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AnimalFlagEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(26, 0)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    bool enabled = false;

private:
    Ref<AnimalAnimController> fox_;
};

// Type 34: makes a spawner spawn one entry (by weight with `random`); completes either way.
class CES2SpawnerEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SpawnerEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(34, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<WeightedRandomSpawner> spawner;
    int entryIndex = 0;
    bool random = false;
};

// Type 44: suspends a companion AI (releasing its character with `handleControl`) or resumes
// it (handing player control over with `handleControl`); event 80 on the resume.
class CES2SwitchCharacterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SwitchCharacterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(44, 0)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    static constexpr int kTouchCharacterMode = 1;
    Ref<CompanionAI> companionAI;
    bool suspend = true;
    bool handleControl = false;
    bool markSuspended = false;
    bool useSwitchRequest = false;
    bool touchCharacterMode = false;

private:
    Ref<CompanionAI> ai_;
};

// Type 45: hangs an object on the fox's attach point, or puts it under the level's object root
// keeping its world pose.
class CES2AttachToCharacterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AttachToCharacterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(45, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<GameObject> attachedObject;
    Vector3 localPosition;
    Vector3 localEulerAngles;
    bool attach = true;

private:
    Ref<FoxCompanionAI> fox_;
};

// Type 48: asks an AI to change state (a locked or unchanged state ignores it).
class CES2AIChangeStateEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AIChangeStateEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(48, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<BaseAI> targetAI;
    int stateId = 0;

private:
    Ref<BaseAI> ai_;
};

// Type 51: writes two follow tolerances of the node's character's companion AI. Fed by a value
// node, it keeps writing them on every update and completes only when stopped.
class CES2CompanionAIValueEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CompanionAIValueEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(51, 0)
    void Reflect(Reflector& r) override;
    void RegisterCallbacks() override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    static constexpr const char* kToleranceInput = "Tolerance";
    static constexpr const char* kToleranceBInput = "ToleranceB";
    float tolerance = 1.0f;
    float toleranceB = 1.0f;

    bool get_Driven() const { return driven_; }

private:
    void OnTolerance(float value, CES2ValueOperation operation);
    void OnToleranceB(float value, CES2ValueOperation operation);
    void Apply();
    Ref<CompanionAI> ai_;
    float baseTolerance_ = 0.0f;
    float baseToleranceB_ = 0.0f;
    bool driven_ = false;
};

// Type 67: gives a humanoid AI its scripted target (a character by index, else the object;
// none clears it).
class CES2AISetTargetEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AISetTargetEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(67, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<HumanoidNpcAIBase> targetAI;
    int targetCharacterIndex = 0;
    Ref<GameObject> targetObject;

private:
    Ref<GameObject> target_;
};

// Type 73: gives an AI its waypoint graph and clears its targets, then completes.
class CES2AISetWaypointsEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AISetWaypointsEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(73, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<BaseAI> targetAI;
    Ref<NavNodeGraph> waypointGraph;

private:
    Ref<BaseAI> ai_;
};

// Type 77: sends the node's character's companion AI beside the leader (side 0 positive x,
// any other negative); completes with or without an AI.
class CES2CompanionAIFlagEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CompanionAIFlagEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(77, 0)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    int side = 0;

private:
    Ref<CompanionAI> ai_;
};

// Type 83: stops an AI where it is.
class CES2AIResetEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2AIResetEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(83, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<BaseAI> targetAI;

private:
    Ref<BaseAI> ai_;
};

// Type 106: hands control to the other character, past the player's switch rules; completes
// in every case.
class CES2SelectCharacterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SelectCharacterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(106, 0)
    void Execute() override;
};

}  // namespace game
