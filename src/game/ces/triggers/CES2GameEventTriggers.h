#pragma once
// The triggers that hear the game's event bus and the game-wide objects: checkpoints, the
// dialog manager, the time of day, the wind, the named timers, input and the heads-up prompt.
//
// Every subscription made in Init replaces the one an earlier Init made, and OnTeardown removes
// it, so a graph begun again after a pause hears each happening once and no handler outlives
// its component. Handlers hold the component by reference: one whose component is gone does
// nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "engine/ui/Selectable.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/Checkpoint.h"

namespace game {

class BaseAI;
class CharacterAnimBase;
class QuestLog;
class QuestCompletionArgs;
class RigidbodyPushTrigger;
class WeightedRandomSpawner;
class LightColorTransition;

// Type 32: the checkpoint became current. Once per Init, directly (no delay, no running test).
class CES2CheckpointTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CheckpointTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(32, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<Checkpoint> checkpoint;
    static constexpr const char* kCheckpointKey = "checkpoint";

private:
    void OnCheckpoint(Checkpoint* reached);
    CES2EventSubscription<Checkpoint, CheckpointHandler> subscription_;
};

// Type 4: the carrying character took hold of or put down an object (event 63).
class CES2LiftCarryEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2LiftCarryEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(4, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<Component> carrier;
    Ref<GameObject> carriedObject;
    int action = 0;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    Ref<GameObject> target_;
};

// Type 13: the current zone's clock reached a phase.
class CES2TimeOfDayTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2TimeOfDayTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(13, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    // Without a current zone at the start it listens once one is current: a graph starts
    // with its level, before the characters' zone has taken them in.
    void OnUpdate() override;
    void OnTeardown() override;

    int phase = 0;

private:
    // Listens to the current zone's clock; false without a current zone.
    bool ListenToCurrentZone();
    void OnPhase(TimeOfDayClock* clock, TimeOfDayEventArgs* args);
    CES2EventSubscription<TimeOfDayClock, TimeOfDayEventHandler> subscription_;
};

// Type 15: a light of the level was thrown, lit, put out or overridden (event 31); sends 56.
class CES2LightEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2LightEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(15, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<LightColorTransition> lightSource;
    int kind = 0;
    Ref<Component> lightObject;
    bool matchObject = false;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    void Resolve();
    Ref<LightColorTransition> target_;
};

// Type 16: an object was attached (event 38), by code and attached component.
class CES2AttachEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AttachEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(16, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<Component> attachTarget;
    int code = 0;
    Ref<Component> attachedComponent;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    Ref<Object> target_;
};

// Type 19: a screen edge started or stopped holding a character (event 39).
class CES2ScreenEdgeTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2ScreenEdgeTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(19, 3)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;

    bool held = false;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
};

// Type 23: a dialog run ended; matches dialog index and line number - 1.
class CES2DialogCompletedTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2DialogCompletedTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(23, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    int dialogIndex = 0;
    int lineNumber = 0;

private:
    void OnDialogCompleted(DialogManager* manager, DialogEventArgs* args);
    void Detach();
    DialogManager* manager_ = nullptr;
    DialogCompletedHandler::Handler handler_;
};

// Type 25: an AI's (or its controller's) flag changed (event 40). No running or active test.
class CES2FlagEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2FlagEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(25, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<BaseAI> ai;
    bool value = false;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    Ref<BaseAI> target_;
};

// Type 28: every `interval` seconds of the named timer's run, counted afresh after a stop.
class CES2NamedTimerTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2NamedTimerTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(28, 8)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnUpdate() override;
    std::string Describe() const override;
    bool IsRunning() const override { return true; }

    std::string timerName;
    float interval = 0.0f;

private:
    GameTimer* timer_ = nullptr;
    int fireCount_ = 0;
};

// Type 29: an input axis of the character left its dead zone.
class CES2InputDirectionTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2InputDirectionTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(29, 7)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    static constexpr std::uint8_t kHorizontal = 0;
    static constexpr std::uint8_t kVertical = 1;
    std::uint8_t axis = kHorizontal;
    bool positive = false;
    Ref<BasicAnimation> character;

private:
    void OnDirection(BasicAnimation* sender, InputDirectionEventArgs* args);
    CES2EventSubscription<BasicAnimation, InputDirectionHandler> subscription_;
};

// Type 31: the player switched to the girl (event 36) or the fox (37).
class CES2CharacterSwitchTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2CharacterSwitchTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(31, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;

    bool onlyNodeCharacter = false;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
};

// Type 34: the wind strength crossed the threshold, rising or falling.
class CES2WindStrengthTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2WindStrengthTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(34, 5)
    void Reflect(Reflector& r) override;
    void OnUpdate() override;
    std::string Describe() const override;
    bool IsRunning() const override { return true; }

    float threshold = 0.0f;
    bool rising = false;

private:
    float previousStrength_ = 0.0f;
};

// Type 36: any bus event of the given id.
class CES2GameEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2GameEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(36, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;

    int eventId = 0;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
};

// Type 37: a thrown item hit something or timed out (event 50); may destroy the item.
class CES2ItemEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2ItemEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(37, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<Transform> thrower;
    Ref<Transform> hitTarget;
    int hitTargetCharacter = 0;
    Ref<GameObject> item;
    int kind = 0;
    bool destroyItem = false;
    float destroyDelay = 0.0f;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    Ref<Transform> resolvedThrower_;
    Ref<Transform> resolvedHitTarget_;
};

// Type 38: the player confirms the heads-up prompt (a button, or the element's click).
class CES2ButtonPressTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2ButtonPressTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(38, 11)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnUpdate() override;
    void OnTeardown() override;
    // The confirm: fires once the element has shown for kGuardSeconds.
    void Press();

    static constexpr const char* kShowButtonName = "Submit";
    static constexpr const char* kConfirmButtonName = "Jump";
    static constexpr float kGuardSeconds = 0.1f;
    bool loadFirstLevel = false;

private:
    void Detach();
    Ref<Button> clickSource_;
    Delegate<void()>::Handler clickHandler_;
};

// Type 12: the spawner (or an AI emitting a stimulus) announced a spawn (event 64).
class CES2SpawnEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2SpawnEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(12, 0)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<WeightedRandomSpawner> source;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
};

// Type 17: the quest log completed the named quest.
class CES2QuestCompletedTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2QuestCompletedTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(17, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    std::string questName;

private:
    void OnQuestCompleted(QuestCompletionArgs* args);
    void Detach();
    QuestLog* log_ = nullptr;
    Delegate<void(QuestCompletionArgs*)>::Handler handler_;
};

// Type 24: the character entered a state on an attached body (event 1). No running or active
// test.
class CES2AttachedBodyStateTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2AttachedBodyStateTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(24, 1)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<CharacterAnimBase> character;
    Ref<Object> body;
    // 0 matches any code.
    int code = 0;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
    Ref<CharacterAnimBase> target_;
};

// Type 26: the timeline reached an entry of the given name.
class CES2TimelineEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2TimelineEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(26, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;
    void OnTeardown() override;

    Ref<CinematicTimelineObject> timeline;
    std::string entryName;

private:
    void OnEntry(CinematicTimelineObject* sender, CinematicTimelineEventArgs* args);
    CES2EventSubscription<CinematicTimelineObject, CinematicTimelineObjectHandler> subscription_;
};

// Type 39: the push volume captured, touched or launched a body (event 61). No running or
// active test.
class CES2PushVolumeEventTrigger : public CES2TriggerBehaviour {
    ENGINE_COMPONENT(CES2PushVolumeEventTrigger, CES2TriggerBehaviour)
    CES2_TRIGGER_MEMBERS(39, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Init(CES2Trigger* node) override;

    Ref<RigidbodyPushTrigger> pushVolume;
    int code = 0;

private:
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;
};

}  // namespace game
