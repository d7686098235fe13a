#pragma once
// Volumes that act on the game's state or hurt what enters: the end of a level (the game
// manager leaves the playing state), the progress through a volume written into a named float
// variable, an insight unlocked with its prompt and sound, and damage on entry and over time.
#include <string>

#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"
#include "game/triggers/TriggerProgress.h"

namespace game {

class GameStateAdvanceTrigger : public TriggerBase {
    ENGINE_COMPONENT(GameStateAdvanceTrigger, TriggerBase)
public:
    GameStateAdvanceTrigger() = default;
    // Only from the playing state; paused or in a transition nothing happens.
    void OnAcceptedEnter(const Ref<Collider>& other) override;
};

class GameVariableTrigger : public TriggerProgress {
    ENGINE_COMPONENT(GameVariableTrigger, TriggerProgress)
public:
    GameVariableTrigger() = default;
    void Reflect(Reflector& r) override;
    // Not persistent: the variable follows the walk, the save keeps what a checkpoint commits.
    void ApplyProgress(float progress) override;

    std::string variableName;
};

class InsightUnlockTrigger : public TriggerBase {
    ENGINE_COMPONENT(InsightUnlockTrigger, TriggerBase)
public:
    static constexpr const char* kUnlockSound = "insight_unlocked";

    InsightUnlockTrigger() = default;
    void Reflect(Reflector& r) override;
    void Awake() override { TriggerBase::Awake(); }
    // The unlock succeeds once per save, so the prompt shows only on the first one.
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    bool get_Shown() const { return shown; }

    std::string insightId;
    bool promptFlag = false;
    bool shown = false;
};

class DamageOverTimeTrigger : public TriggerBase {
    ENGINE_COMPONENT(DamageOverTimeTrigger, TriggerBase)
public:
    static constexpr const char* kRecordName = "DamageOverTime";
    static constexpr int kDamageType = 6;

    DamageOverTimeTrigger() = default;
    void Reflect(Reflector& r) override;
    // Zero amounts are still handed over: the receiver decides what counts.
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;

    float damagePerSecond = 0.0f;
    float damageOnEnter = 0.0f;
};

}  // namespace game
