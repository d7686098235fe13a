/*
 * Answers conditions from constants, weighted chance, stored variables, timers, input, sound and
 * save data, and hands the boolean to Report. Both variable conditions share CES2VariableTest,
 * which chooses the reference value and returns an empty result when it cannot compare. The random
 * choice runs in stages: Init gathers the linked effects and their weights, Evaluate picks one and
 * hooks itself into them, and GetChosenEffect resolves the stored id afterwards. Init must
 * therefore come before Evaluate, or there is nothing to pick from.
 */
#include "game/ces/conditions/CES2LogicConditions.h"

#include <algorithm>
#include <cmath>

#include "game/ces/CES2Effect.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {

using Kind = GameStateVariables::Kind;

// The other variable's value replaces the parameter only when it exists with the same kind.
bool OtherApplies(const GameStateVariables& variables, const CES2VariableTest& test, Kind kind) {
    // A failed check is no error: Test falls back to the node's own value. An int test that names
    // a float variable compares with intValue, without any conversion.
    return test.compareWithVariable && variables.Has(test.otherVariableName) &&
           variables.GetKind(test.otherVariableName) == kind;
}

}  // namespace

// ---- 5: always true ----

void CES2AlwaysTrueCondition::Evaluate() { Report(true); }

// ---- 7: random chance ----

void CES2RandomChanceCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // Only the flag is cleared. chosenEffectId stays, so GetChosenEffect keeps answering with the
    // earlier pick until Evaluate makes a new one.
    hasChosen = false;
    if (!node->System) return;
    for (const auto& effect : node->System->GetEffects()) {
        if (!effect) continue;
        for (int input : effect->InputIds) {
            if (input != node->Id) continue;
            // The id and the weight must be added together, because Evaluate walks the ids against
            // a threshold scaled by totalWeight. An effect of Chance 3 that lists this node twice
            // gives two entries and adds 6.
            linkedEffectIds.push_back(effect->Id);
            totalWeight += effect->Chance;
        }
    }
}

void CES2RandomChanceCondition::Evaluate() {
    // Drawn at each evaluation, even while a pick stands and hasChosen keeps the number from being
    // used. With weights 1 and 3 the total is 4; a draw of 0.5 gives threshold 2, which is not
    // below 1 but is below 1 + 3, so the second effect is chosen.
    const float threshold = Random::value() * totalWeight;
    float sum = 0.0f;
    for (int id : linkedEffectIds) {
        CES2Object* found = Node && Node->System ? Node->System->FindNodeById(id) : nullptr;
        // The kind check is what makes the static_cast below valid, since an id may no longer lead
        // to a node or may lead to one of another kind.
        if (!found || found->GetNodeKind() != CES2NodeKind::Effect) continue;
        auto* effect = static_cast<CES2Effect*>(found);
        // Set on each effect found, chosen or not, so the loop has to run on after the pick has
        // been made.
        effect->RandomChanceCondition = Ref<CES2ConditionBehaviour>(this);
        // Strictly below: an effect of weight 0 is never chosen.
        if (!hasChosen && threshold < sum + effect->Chance) {
            chosenEffectId = id;
            hasChosen = true;
        }
        sum += effect->Chance;
    }
    // True whatever was picked, and even if nothing was. The choice itself is read through
    // GetChosenEffect.
    Report(true);
}

const CES2Effect* CES2RandomChanceCondition::GetChosenEffect() const {
    if (chosenEffectId == kNone || !Node || !Node->System) return nullptr;
    const CES2Object* found = Node->System->FindNodeById(chosenEffectId);
    // The id is resolved at each call, so a removed effect gives null. The pointer belongs to the
    // system's node and should not be kept.
    return found && found->GetNodeKind() == CES2NodeKind::Effect ? static_cast<const CES2Effect*>(found) : nullptr;
}

// ---- The variable test of 12 and 35 ----

void CES2VariableTest::Reflect(Reflector& r) {
    r.Field("valueKind", valueKind);
    r.Field("intValue", intValue);
    r.Field("floatValue", floatValue);
    r.Field("textValue", textValue);
    r.Field("compareWithVariable", compareWithVariable);
    r.Field("otherVariableName", otherVariableName);
}

// The two callers treat an empty result differently: CES2GameVariableCondition makes no report,
// while CES2GameVariablesCondition counts the variable as passing.
std::optional<bool> CES2VariableTest::Test(const GameStateVariables& variables, const std::string& name,
                                           CES2CompareOp op) const {
    switch (valueKind) {
        case 0: {
            const int reference = OtherApplies(variables, *this, Kind::Int) ? variables.GetInt(otherVariableName) : intValue;
            return CES2ConditionBehaviour::Compare(op, variables.GetInt(name), reference);
        }
        case 1: {
            const float reference =
                OtherApplies(variables, *this, Kind::Float) ? variables.GetFloat(otherVariableName) : floatValue;
            return CES2ConditionBehaviour::Compare(op, variables.GetFloat(name), reference);
        }
        case 2: {
            // Text is compared for equality whatever the operator.
            const std::string reference =
                OtherApplies(variables, *this, Kind::String) ? variables.GetString(otherVariableName) : textValue;
            // Since op is not read, text gives a result even with a comparison code that numbers
            // would reject.
            return variables.GetString(name) == reference;
        }
        default: return std::nullopt;
    }
}

// ---- 12: one game variable ----

void CES2GameVariableCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("variableName", variableName);
    // The test's fields go into the same reflector level as the node's own, so their names must
    // differ from those used here.
    test.Reflect(r);
}

void CES2GameVariableCondition::Evaluate() {
    // Looked up at each evaluation: the store belongs to the game root, which may be replaced.
    const GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (!variables) return;
    // The condition asks whether a result is present, not whether it is true, so a false result is
    // still reported.
    if (const std::optional<bool> result = test.Test(*variables, variableName, NodeCompareOp())) Report(*result);
}

std::string CES2GameVariableCondition::Describe() const {
    // Asked by the editor at any time: never keep a store that may have gone.
    const GameStateVariables* store = GameStateVariables::FindInRoot();
    if (!store) return {};
    const std::string text = store->GetString(variableName);
    // Four characters or fewer are returned whole. Five or more keep the first four plus the
    // suffix, so abcde becomes "abcd..".
    return text.size() >= 5 ? text.substr(0, 4) + kCutSuffix : text;
}

// ---- 30: system timer ----

void CES2SystemTimerCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("timerName", timerName);
    r.Field("testElapsed", testElapsed);
    r.Field("seconds", seconds);
}

void CES2SystemTimerCondition::Evaluate() {
    const Ref<CauseAndEffectSystem> system = Node->System;
    if (ReportFalseIfMissing(system)) return;
    // The seconds matter only when testElapsed is on; otherwise a running timer passes whatever
    // its time.
    Report(testElapsed ? system->NamedTimerElapsed(timerName, seconds) : system->IsNamedTimerRunning(timerName));
}

std::string CES2SystemTimerCondition::Describe() const {
    // Both links are tested, so a condition with no node or system gives an empty text.
    return Node && Node->System ? Node->System->GetNamedTimerText(timerName) : std::string();
}

// ---- 31: input direction ----

void CES2InputDirectionCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("horizontal", horizontal);
    r.Field("positive", positive);
}

void CES2InputDirectionCondition::Init(CES2Condition* node) {
    CES2ConditionBehaviour::Init(node);
    // Without a character the controller keeps its earlier value, which is empty on the first
    // Init, and Evaluate then reports false.
    if (const Ref<GameObject> character = NodeCharacter()) controller = character->GetComponent<CharacterAnimBase>();
}

void CES2InputDirectionCondition::Evaluate() {
    if (ReportFalseIfMissing(controller)) return;
    const float x = horizontal ? controller->get_InputX() : controller->get_InputY();
    const float deadZone = horizontal ? kHorizontalDeadZone : kVerticalDeadZone;
    // Strictly below, so an input exactly on the dead zone counts. On the vertical axis -0.4 is
    // rejected, while -0.5 goes on to the sign test and passes with positive off.
    if (std::fabs(x) < deadZone) {
        Report(false);
        return;
    }
    Report(positive ? x > 0.0f : x < 0.0f);
}

// ---- 35: a list of game variables ----

void CES2GameVariablesCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("variableNames", variableNames);
    r.Field("combineMode", combineMode);
    test.Reflect(r);
}

void CES2GameVariablesCondition::Evaluate() {
    const GameStateVariables* variables = GameStateVariables::FindInRoot();
    if (!variables) {
        Report(false);
        return;
    }
    constexpr int kAll = 0, kAny = 1;
    // Stops at the first name that settles the answer. For results true, false, true, mode 0 ends
    // at the second with false and mode 1 at the first with true.
    for (const std::string& name : variableNames) {
        // An unknown kind or comparison code lets the variable pass.
        const bool passes = test.Test(*variables, name, NodeCompareOp()).value_or(true);
        if (combineMode == kAny && passes) {
            Report(true);
            return;
        }
        if (combineMode == kAll && !passes) {
            Report(false);
            return;
        }
    }
    // Reached when no name settled it: in mode 0 all passed, in mode 1 none did. Any other mode
    // tests the whole list and still reports false.
    Report(combineMode == kAll);
}

// ---- 44: sound playing ----

void CES2SoundPlayingCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("audioId", audioId);
}

void CES2SoundPlayingCondition::Evaluate() { Report(kits::audio::AudioController::IsIdPlaying(audioId)); }

// ---- 46: insight unlocked ----

void CES2InsightUnlockedCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("insightId", insightId);
}

void CES2InsightUnlockedCondition::Evaluate() {
    if (!saveManager) saveManager = SaveGameManager::GetRegistered();
    if (ReportFalseIfMissing(saveManager)) return;
    // The ids are fetched anew each time, so an insight unlocked since the last evaluation counts.
    // Only the manager is kept.
    const std::vector<std::string> ids = saveManager->GetUnlockedInsightIds();
    Report(std::find(ids.begin(), ids.end(), insightId) != ids.end());
}

// ---- 50: input device ----

void CES2InputDeviceCondition::Reflect(Reflector& r) {
    CES2ConditionBehaviour::Reflect(r);
    r.Field("invert", invert);
    r.Field("useSecondPlayer", useSecondPlayer);
}

void CES2InputDeviceCondition::Evaluate() {
    InputController* controller = InputWrapper::GetCurrentController();
    if (useSecondPlayer)
        if (InputController* second = InputWrapper::GetSecondPlayerController()) controller = second;
    // One report, the answer: a provisional false first would restart the node's delay at
    // every evaluation.
    if (!controller) {
        Report(false);
        return;
    }
    // The inequality works as exclusive-or: a keyboard with invert on gives true against true and
    // reports false, another controller with invert on reports true.
    Report((dynamic_cast<KeyboardMouseController*>(controller) != nullptr) != invert);
}

namespace {
// Registration happens as this constant is initialised. A new condition class in this file needs
// an entry here to be covered by the call.
const bool registered =
    CES2RegisterClasses<CES2AlwaysTrueCondition, CES2RandomChanceCondition, CES2GameVariableCondition,
                        CES2SystemTimerCondition, CES2InputDirectionCondition, CES2GameVariablesCondition,
                        CES2SoundPlayingCondition, CES2InsightUnlockedCondition, CES2InputDeviceCondition>(
        CES2Family::Condition);
}  // namespace

}  // namespace game
