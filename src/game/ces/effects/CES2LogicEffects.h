#pragma once
// The effects of the logic and data, game and input menus: game variables, named timers,
// messages, renderers, behaviours, spawning, input switches, achievements and insights.
//
// An effect that needs a service it cannot find skips the action and still completes, so the
// graph goes on; the ones that act on a missing target (18, 50, 89, 99) and the menu widget
// (111, completed by its tween) do not complete.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"

namespace game {

class GameStateVariables;

// Type 13: switches game input on or off, then a brief pause.
class CES2SetInputEnabledEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SetInputEnabledEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(13, 7)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool disableInput = false;
};

// Type 19: rumble on every controller, by preset numbers or along a curve.
class CES2ControllerFeedbackEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ControllerFeedbackEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(19, 7)
    CES2ControllerFeedbackEffect();
    void Reflect(Reflector& r) override;
    void Execute() override;

    int valueA = 0;
    int valueB = 0;
    int valueC = 0;
    bool useCurve = false;
    float amountA = 1.0f;
    float amountB = 1.0f;
    float amountC = 1.0f;
    AnimationCurve curve;
};

// Type 79: loads the level of build index 1.
class CES2LoadFirstLevelEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LoadFirstLevelEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(79, 4)
    void Execute() override;
};

// Type 89: sends a message to an object. Only methods a class registered in its Reflect
// receive it; any other name is the engine's no-receiver error.
class CES2SendMessageEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SendMessageEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(89, 8)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<GameObject> target;
    std::string message;
};

// Type 96: blocks or allows the player's character switch; event 80.
class CES2CharacterSwitchLockEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CharacterSwitchLockEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(96, 7)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool locked = true;
};

// Type 99: switches the first renderer of the target's object.
class CES2RendererEnableEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2RendererEnableEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(99, 8)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<Component> target;
    bool enabled = false;
};

// Type 112: unlocks an achievement through the platform services.
class CES2UnlockAchievementEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2UnlockAchievementEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(112, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;

    int achievementId = 16;
};

// Type 119: switches the game root's in-game interface component (the one fixed class).
class CES2EnableRootComponentEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2EnableRootComponentEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(119, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;

    bool enabled = true;
};

// Type 124: commits a game variable's play value to the base table.
class CES2CommitVariableEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2CommitVariableEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(124, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;

    std::string variableName;
};

// Type 130: dispatches bus event 82.
class CES2DispatchGameEventEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2DispatchGameEventEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(130, 7)
    void Execute() override;
};

// Type 18: switches the first behaviour of the target whose registered class name matches.
// The name is compared, never looked up: nothing is found or made by name.
class CES2EnableBehaviourEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2EnableBehaviourEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(18, 8)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;

    Ref<Transform> target;
    std::string behaviourTypeName;
    bool enabled = false;

private:
    Ref<Transform> resolvedTarget_;
};

// Type 40: sets or adds to a game variable; one value input.
class CES2GameVariableEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2GameVariableEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(40, 8)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void RegisterCallbacks() override;

    static constexpr int kInteger = 0;
    static constexpr int kFloat = 1;
    static constexpr int kText = 2;
    static constexpr const char* kValueInput = "Value";
    std::string variableName;
    int valueKind = kInteger;
    bool add = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;

private:
    void OnValue(float value, CES2ValueOperation operation);
    int intBase_ = 0;
    float floatBase_ = 0.0f;
    GameStateVariables* variables_ = nullptr;
};

// Type 50: spawns a prefab at a point, unless a box is given and the point lies outside it.
class CES2SpawnPrefabInBoxEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SpawnPrefabInBoxEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(50, 8)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void RegisterCallbacks() override;

    // The number every spawn's name ends in, shared by all components of the class.
    static int get_SpawnCount();
    static void ResetSpawnCount();

    Ref<GameObject> prefab;
    Ref<Transform> spawnPoint;
    std::string objectName;
    Vector3 position;
    Vector3 eulerAngles;
    Ref<Transform> parent;
    Ref<BoxCollider> box;

private:
    void OnPositionX(float v, CES2ValueOperation op) { Node->ApplyValue(position.x, op, bases_[0], v); }
    void OnPositionY(float v, CES2ValueOperation op) { Node->ApplyValue(position.y, op, bases_[1], v); }
    void OnPositionZ(float v, CES2ValueOperation op) { Node->ApplyValue(position.z, op, bases_[2], v); }
    void OnAngleX(float v, CES2ValueOperation op) { Node->ApplyValue(eulerAngles.x, op, bases_[3], v); }
    void OnAngleY(float v, CES2ValueOperation op) { Node->ApplyValue(eulerAngles.y, op, bases_[4], v); }
    void OnAngleZ(float v, CES2ValueOperation op) { Node->ApplyValue(eulerAngles.z, op, bases_[5], v); }
    float bases_[6] = {};
};

// Type 81: runs one of the system's named timers; completes after `duration` (> 0).
class CES2SystemTimerEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2SystemTimerEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(81, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;

    std::string timerName;
    float duration = 0.0f;
};

// Type 111: shows the in-game menu widget; completes when the widget's tween ends.
class CES2ShowMenuWidgetEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ShowMenuWidgetEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(111, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnTweenFinished();
};

// Type 113: unlocks an insight; a prompt and a chime when it is new.
class CES2UnlockInsightEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2UnlockInsightEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(113, 8)
    void Reflect(Reflector& r) override;
    void Execute() override;

    static constexpr const char* kUnlockSound = "insight_unlocked";
    std::string insightId;
    bool showPrompt = true;
};

}  // namespace game
