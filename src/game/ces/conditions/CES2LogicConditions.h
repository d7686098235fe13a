#pragma once
// The conditions of the logic and data, input and audio menus: always true, the weighted
// random choice among the effects a node feeds, game variables, named timers, input direction
// and device, a playing sound and an unlocked insight.
#include <optional>
#include <string>
#include <vector>

#include "game/ces/CES2Condition.h"
#include "game/ces/CES2NodeShell.h"

namespace game {

class CharacterAnimBase;
class GameStateVariables;
class SaveGameManager;

// Type 5: true (with the node's invert, always false). A new condition node starts with it.
class CES2AlwaysTrueCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2AlwaysTrueCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(5, 8)
    void Evaluate() override;
};

// Type 7: true, and picks by weight (each effect's Chance) the one effect it feeds that may
// fire. The pick stands until the node's Fired flag is set again.
class CES2RandomChanceCondition : public CES2ConditionBehaviour, public ICES2RandomChance {
    ENGINE_COMPONENT(CES2RandomChanceCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(7, 8)
    // Appends every effect fed by this node (once per link) and adds their weights; a graph
    // begun again appends them once more, which keeps the odds.
    void Init(CES2Condition* node) override;
    void Evaluate() override;
    void OnFiredChanged() override { hasChosen = false; }

    const CES2Effect* GetChosenEffect() const override;
    float GetTotalWeight() const override { return totalWeight; }
    bool IsChosen(const CES2Effect* effect) const { return effect && GetChosenEffect() == effect; }
    int LinkedEffectCount() const { return static_cast<int>(linkedEffectIds.size()); }

private:
    // The effects by node id: the nodes belong to the system, which may rebuild them.
    std::vector<int> linkedEffectIds;
    float totalWeight = 0.0f;
    int chosenEffectId = kNone;
    bool hasChosen = false;
    static constexpr int kNone = -1;
};

// The value the variable conditions compare with: a kind (0 int, 1 float, 2 text), the three
// values and another variable that replaces the value when it exists with the same kind.
struct CES2VariableTest {
    void Reflect(Reflector& r);
    // The variable's result; nothing for an unknown kind or comparison code.
    std::optional<bool> Test(const GameStateVariables& variables, const std::string& name, CES2CompareOp op) const;

    int valueKind = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;
    bool compareWithVariable = false;
    std::string otherVariableName;
};

// Type 12: one game variable against a value of the node or another variable.
class CES2GameVariableCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2GameVariableCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(12, 8)
    void Reflect(Reflector& r) override;
    // Reports nothing without the variable store (looked up again next time), for a kind
    // other than 0..2 or a comparison code other than 0..2.
    void Evaluate() override;
    // The variable's value, cut to four characters and the suffix when longer.
    std::string Describe() const override;
    bool IsRunning() const override { return true; }

    static constexpr const char* kCutSuffix = "..";

    std::string variableName;
    CES2VariableTest test;
};

// Type 30: a named timer of the node's own system has run `seconds`, or runs at all.
class CES2SystemTimerCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2SystemTimerCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(30, 8)
    void Reflect(Reflector& r) override;
    void Evaluate() override;
    std::string Describe() const override;
    bool IsRunning() const override { return true; }

    std::string timerName;
    bool testElapsed = false;
    float seconds = 0.0f;
};

// Type 31: the input direction the node's character receives points the set way on one axis,
// beyond the axis's dead zone. Only the node's character: index 0 has no target.
class CES2InputDirectionCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2InputDirectionCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(31, 7)
    void Reflect(Reflector& r) override;
    void Init(CES2Condition* node) override;
    void Evaluate() override;

    static constexpr float kHorizontalDeadZone = 0.1f;
    static constexpr float kVerticalDeadZone = 0.5f;

    bool horizontal = false;
    bool positive = false;

private:
    Ref<CharacterAnimBase> controller;
};

// Type 35: all (mode 0) or any (mode 1) of a list of game variables pass one test; an empty
// list is true in mode 0, false otherwise. False without the variable store.
class CES2GameVariablesCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2GameVariablesCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(35, 8)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    std::vector<std::string> variableNames;
    int combineMode = 0;
    CES2VariableTest test;
};

// Type 44: a sound of the audio id plays.
class CES2SoundPlayingCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2SoundPlayingCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(44, 2)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    std::string audioId;
};

// Type 46: the insight is among the save game's unlocked insights. False without the save
// game manager (looked up again at each evaluation while missing).
class CES2InsightUnlockedCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2InsightUnlockedCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(46, 8)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    std::string insightId;

private:
    Ref<SaveGameManager> saveManager;
};

// Type 50: the input controller in use (the second player's, when asked and present) is the
// keyboard's, exclusive-or the class's own `invert`. False without any controller: the
// invert applies only to a controller found.
class CES2InputDeviceCondition : public CES2ConditionBehaviour {
    ENGINE_COMPONENT(CES2InputDeviceCondition, CES2ConditionBehaviour)
    CES2_CONDITION_MEMBERS(50, 7)
    void Reflect(Reflector& r) override;
    void Evaluate() override;

    bool invert = false;
    bool useSecondPlayer = false;
};

}  // namespace game
