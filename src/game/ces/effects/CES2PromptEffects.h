#pragma once
// The effects that guide the player: the in-game control prompt (a localised text naming up to
// three keys), the popup that asks for the switch-character button, a hint widget that follows a
// level object for a while, and a counter of the player's attempts (time spent, respawns, thrown
// lights, button presses) kept in a named game variable, which completes its node once a target
// is reached.
#include <array>
#include <string>

#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/InterfacePort.h"

namespace game {

class CharacterAnimBase;
class GameOptions;
class GameStateVariables;

// Type 104: shows the control prompt (once only, with `showOnce`) or hides it; completes at once,
// before it acts. A teardown hides the prompt a show effect opened.
class CES2ShowControlPromptEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ShowControlPromptEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(104, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnTeardown() override;

    std::string promptKey;
    int firstButton = 0;
    float firstScale = 1.0f;
    int secondButton = 0;
    float secondScale = 1.0f;
    int singleButton = 0;
    float singleScale = 1.0f;
    bool useJoinText = true;
    bool show = false;
    bool showOnce = false;
    bool preferSecondPlayer = false;
    bool pauseGame = false;
    int pauseArgument = 0;

    bool get_Shown() const { return shown_; }

private:
    bool shown_ = false;
};

// Type 118: opens the switch-character popup (the game pauses until it closes) and completes at
// once; without a game manager nothing happens and it does not complete, without the in-game
// interface it completes with a warning.
class CES2ShowSwitchPromptEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ShowSwitchPromptEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(118, 6)
    void Execute() override;
};

// What the counter counts.
enum class CES2CounterMode : int { Seconds = 0, Respawns = 1, ThrownLights = 2, ButtonPresses = 3 };
// The button whose presses mode 3 counts: buttons 1, 2, 5 (switch character) and 3 (interact).
enum class CES2CounterButton : int { Button1 = 0, Button2 = 1, SwitchCharacter = 2, Interact = 3 };

// Type 123: counts in the game variable `variableName` and completes when the target is reached:
// seconds spent while the node runs (mode 0), respawns after a death (event 20 with a sender;
// completes at the next execution once the target is reached), thrown lights (event 31 of kind
// 0, while the node runs) or presses of a button within `targetSeconds` (mode 3). Repeatable,
// a counter found past its target at execution goes on in steps and writes the target back
// after each. It listens to the bus from Init to teardown, once however often Init runs.
class CES2ProgressCounterEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ProgressCounterEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(123, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void OnTeardown() override;
    float GetProgress() const override;
    bool IsRunning() const override;

    CES2CounterMode mode = CES2CounterMode::Seconds;
    bool repeatable = false;
    int targetCount = 5;
    int stepCount = 5;
    float targetSeconds = 30.0f;
    float stepSeconds = 30.0f;
    CES2CounterButton button = CES2CounterButton::Button1;
    std::string variableName;

    bool get_PastTarget() const { return pastTarget_; }
    bool get_Completed() const { return completed_; }
    bool get_Listening() const { return events_.get_Subscribed(); }
    void OnPropEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnRespawnEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

private:
    void OnBusEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void ComputePastTarget();
    void FindControllers();
    // The node runs (active, not disabled): the only time the handlers count.
    bool NodeCounts() const;
    bool WasPressed(CharacterAnimBase& controller) const;
    void WriteInt(int value);
    // A count reached in a handler: past the target one step further (the target written back),
    // else the target itself.
    int StepCount(int n);

    bool pastTarget_ = false;
    bool completed_ = false;
    GameStateVariables* variables_ = nullptr;
    GameTimer accumulateTimer_;
    GameTimer windowTimer_;
    Ref<CharacterAnimBase> girlController_;
    Ref<CharacterAnimBase> foxController_;
    EventSubscription events_;
};

// Type 125: shows a widget that follows `followTarget` under the UI camera that renders the
// widget's layer, for `duration` seconds, blocking the UI elements its `uiBlock` entry names;
// completes when the time is over, when the first boolean game option is off, or on a stop.
class CES2ShowTrackedWidgetEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ShowTrackedWidgetEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(125, 6)
    void Reflect(Reflector& r) override;
    void Init(CES2Effect* node) override;
    void Execute() override;
    void OnUpdate() override;
    void Abort() override;
    void OnTeardown() override;
    float GetProgress() const override;
    bool IsRunning() const override;

    // The UI elements each `uiBlock` blocks (names the interface's SetBlocks reads); the last
    // blocks nothing.
    static constexpr int kNoBlock = 9;
    static constexpr std::array<const char*, kNoBlock + 1> kBlockNames = {
        "Jump",           "Action",          "Interact",        "Special",
        "Jump Action",    "Jump Interact",   "Action Interact", "Jump Action Interact",
        "Jump Action Interact Special", ""};

    Ref<Transform> followTarget;
    Ref<GameObject> widgetPrefab;
    int uiBlock = 8;
    float duration = 0.0f;

    Ref<GameObject> get_Instance() const { return instance_; }

private:
    void CloseWidget();
    InterfaceRef<InterfacePort> uiManager_;
    Ref<GameObject> instance_;
    GameTimer timer_;
    GameOptions* options_ = nullptr;
};

}  // namespace game
