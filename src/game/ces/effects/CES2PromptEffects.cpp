/*
 * Runs the graph effects that talk to the player: a control prompt, a popup, a counter that
 * completes at a target, and a widget placed under a UI camera. The two popup effects do their
 * work within Execute and do not wait for the player. The counter keeps its total in a named game
 * state variable, which bus events or OnUpdate raise and from which its progress is worked out.
 * The widget effect holds an instance and a timer between Execute and OnUpdate, and takes the
 * instance down through one shared close routine. The in-game interface may be absent, so it is
 * tested before each use.
 */
#include "game/ces/effects/CES2PromptEffects.h"

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/WorldEventArgs.h"
#include "game/state/GameStateVariables.h"
#include "game/presentation/camera/ViewportFollower.h"
#include "kits/widgets/UICamera.h"

namespace game {

namespace {

template <class T>
T* FromRoot() {
    return GameRoot::Find<T>();
}

// The in-game interface, never making a game root to find none.
InterfaceRef<InterfacePort> InGameUi() { return InterfacePort::Find(); }

// The node runs: active, neither completed nor waiting out its fire delay.
bool NodeRunning(const CES2Effect* node) { return node != nullptr && node->get_Fired() && !node->IsCompletedOrDelaying(); }

}  // namespace

// ---- 104 ----

void CES2ShowControlPromptEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("promptKey", promptKey);
    r.Field("firstButton", firstButton);
    r.Field("firstScale", firstScale);
    r.Field("secondButton", secondButton);
    r.Field("secondScale", secondScale);
    r.Field("singleButton", singleButton);
    r.Field("singleScale", singleScale);
    r.Field("useJoinText", useJoinText);
    r.Field("show", show);
    r.Field("showOnce", showOnce);
    r.Field("preferSecondPlayer", preferSecondPlayer);
    r.Field("pauseGame", pauseGame);
    r.Field("pauseArgument", pauseArgument);
}

void CES2ShowControlPromptEffect::Execute() {
    // Fires before anything can return, so the graph goes on even with no interface or with a
    // prompt that was already shown.
    Node->Fire(true);
    const InterfaceRef<InterfacePort> ui = InGameUi();
    if (!ui) {
        DebugLog::Log("Control prompt " + Node->DescribeForErrors() + ": no in-game interface");
        return;
    }
    if (!show) {
        ui->HidePopup();
        return;
    }
    if (showOnce && shown_) return;
    // The substitution runs on the key, and its result is what gets looked up, so the active
    // device can lead to a different text. The names inside the translated text are replaced
    // afterwards. Without a localisation manager the substituted key itself is shown.
    std::string text = ControlPromptText::SubstituteForActiveDevice(promptKey);
    if (const LocalisationManager* localisation = FromRoot<LocalisationManager>())
        text = ControlPromptText::ReplaceAll(localisation->GetString(text), false, false);
    InputController* current = InputWrapper::GetCurrentController();
    InputController* second = InputWrapper::GetSecondPlayerController();
    // Falls back to the current controller when no second player has one.
    InputController* controller = preferSecondPlayer && second != nullptr ? second : current;
    std::string singleName, firstName, secondName;
    // Other devices keep empty key names and a true `join`; useJoinText has a say for the keyboard
    // alone.
    bool join = true;
    if (ControlPromptText::DeviceOf(controller) == PromptDevice::Keyboard) {
        // The names come from the current controller's bindings, as the prompt always did.
        auto keyName = [current](int buttonId, float scale) {
            // Key 0 stands for no binding, also when there is no controller, and yields an empty
            // name instead of a lookup.
            const int key = current != nullptr ? current->GetKeyForActionAndScale(InputAction(buttonId), scale) : 0;
            return key != 0 ? ControlPromptText::KeyNameText(InputNames::GetKeyName(key, true)) : std::string();
        };
        firstName = keyName(firstButton, firstScale);
        secondName = keyName(secondButton, secondScale);
        singleName = keyName(singleButton, singleScale);
        join = useJoinText;
    }
    ui->ShowControlPrompt(text, controller, singleName, firstName, secondName, join);
    if (pauseGame) ui->SetPopupPause(true, pauseArgument);
    // Set once the popup has been opened, so an attempt that found no interface does not use up
    // showOnce.
    shown_ = true;
}

// A node that shows takes the popup down with its graph; one that hides has opened nothing and
// leaves the interface alone.
void CES2ShowControlPromptEffect::OnTeardown() {
    if (!show) return;
    if (const InterfaceRef<InterfacePort> ui = InGameUi()) ui->HidePopup();
}

// ---- 118 ----

void CES2ShowSwitchPromptEffect::Execute() {
    // Without a game manager the node stays unfired, unlike the missing interface below, which
    // completes it.
    if (!GameManager::get_HasInstance()) return;
    const InterfaceRef<InterfacePort> ui = InGameUi();
    if (!ui) {
        // Nothing to open: the graph goes on rather than waiting for a popup that never comes.
        Debug::LogWarning("Switch prompt " + Node->DescribeForErrors() + ": no in-game interface; completed without the popup");
        Node->Fire(true);
        return;
    }
    ui->ShowInputPopup();
    // Completes as soon as the popup is opened, without waiting for it to close.
    Node->Fire(true);
}

// ---- 123 ----

void CES2ProgressCounterEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("mode", mode);
    r.Field("repeatable", repeatable);
    r.Field("targetCount", targetCount);
    r.Field("stepCount", stepCount);
    r.Field("targetSeconds", targetSeconds);
    r.Field("stepSeconds", stepSeconds);
    r.Field("button", button);
    r.Field("variableName", variableName);
}

void CES2ProgressCounterEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A graph set running again begins without a teardown: the earlier registration goes first,
    // so that each event counts once.
    events_.Unsubscribe();
    // One handler for both events, held by reference: the bus outlives the graph's objects.
    const GameEventHandler handler = CES2LiveHandler<GameEventHandler>(this, &CES2ProgressCounterEffect::OnBusEvent);
    events_.Subscribe({{GameEventId::WorldNotice, handler}, {GameEventId::CharacterDied, handler}});
    // May find nobody yet; OnUpdate tries again in button mode.
    FindControllers();
    // Fresh timers, so time or a press window from an earlier run does not carry over. The count
    // itself lives in the game state variable and is not reset here.
    accumulateTimer_ = GameTimer();
    windowTimer_ = GameTimer();
}

void CES2ProgressCounterEffect::OnTeardown() {
    events_.Unsubscribe();
    CES2EffectBehaviour::OnTeardown();
}

void CES2ProgressCounterEffect::OnBusEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
    // Init subscribes to two ids, so whatever is not a world notice is a character's death.
    if (id == GameEventId::WorldNotice) OnPropEvent(id, std::move(sender), args);
    else OnRespawnEvent(id, std::move(sender), args);
}

void CES2ProgressCounterEffect::FindControllers() {
    // The girl's controller marks the search as done; until she is found, each call looks both
    // characters up again.
    if (girlController_) return;
    if (const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl))
        girlController_ = girl->GetComponent<CharacterAnimBase>();
    if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox))
        foxController_ = fox->GetComponent<CharacterAnimBase>();
}

// Does not ask whether the node has completed, unlike NodeRunning: events go on counting after
// completion or during the fire delay, until the node is stopped.
bool CES2ProgressCounterEffect::NodeCounts() const { return Node != nullptr && Node->get_Fired() && !Node->IsStopped(); }

// Setting and committing belong together: each write of the variable in this effect is followed by
// a CommitValue.
void CES2ProgressCounterEffect::WriteInt(int value) {
    variables_->SetInt(variableName, value, false);
    variables_->CommitValue(variableName);
}

void CES2ProgressCounterEffect::Execute() {
    // Fetched here and not in Init, so until the first Execute the event handlers and OnUpdate
    // return early and the progress reads the variable as 0.
    variables_ = GameStateVariables::FindInRoot();
    if (variables_ == nullptr) return;
    accumulateTimer_.Start();
    // Has to precede GetProgress, which measures toward the target or toward the next step
    // depending on pastTarget_.
    ComputePastTarget();
    if (GetProgress() < 1.0f) return;
    Node->Fire(true);
    completed_ = true;
    // Past the target, the variable is wound back to it so the next step starts from nothing. For
    // thrown lights with repeatable set, a target of 10 and steps of 5, a stored 15 gives (15 -
    // 10) / 5 = 1, fires and is written back as 10.
    if (!pastTarget_) return;
    if (mode == CES2CounterMode::Seconds) variables_->SetFloat(variableName, false, targetSeconds);
    else variables_->SetInt(variableName, targetCount, false);
    variables_->CommitValue(variableName);
}

// Apart from button presses, which clear it, pastTarget_ is set here and not taken back. Respawns
// differ by waiting for a count above the target or an earlier completion: with a target of 3, a
// stored 3 still gives 3 / 3 = 1 and fires, and the next Execute, finding completed_, measures the
// step from 3.
void CES2ProgressCounterEffect::ComputePastTarget() {
    switch (mode) {
        case CES2CounterMode::Seconds:
            if (repeatable && variables_->GetFloat(variableName) >= targetSeconds) pastTarget_ = true;
            break;
        case CES2CounterMode::Respawns:
            if ((repeatable && variables_->GetInt(variableName) > targetCount) || completed_) pastTarget_ = true;
            break;
        case CES2CounterMode::ThrownLights:
            if (repeatable && variables_->GetInt(variableName) >= targetCount) pastTarget_ = true;
            break;
        case CES2CounterMode::ButtonPresses: pastTarget_ = false; break;
    }
}

// Not clamped: a value beyond the goal gives more than 1. With a target of 10 and steps of 5, a
// value of 4 reads 0.4, and once past the target 12 reads (12 - 10) / 5 = 0.4. A target or step of
// zero or less counts as reached, which also keeps it out of the division.
float CES2ProgressCounterEffect::GetProgress() const {
    if (mode == CES2CounterMode::Seconds) {
        const float v = variables_ != nullptr ? variables_->GetFloat(variableName) : 0.0f;
        if (pastTarget_) return stepSeconds <= 0.0f ? 1.0f : (v - targetSeconds) / stepSeconds;
        return targetSeconds <= 0.0f ? 1.0f : v / targetSeconds;
    }
    if (mode != CES2CounterMode::Respawns && mode != CES2CounterMode::ThrownLights && mode != CES2CounterMode::ButtonPresses)
        return 0.0f;
    const float v = variables_ != nullptr ? static_cast<float>(variables_->GetInt(variableName)) : 0.0f;
    if (pastTarget_) return stepCount < 1 ? 1.0f : (v - static_cast<float>(targetCount)) / static_cast<float>(stepCount);
    return targetCount < 1 ? 1.0f : v / static_cast<float>(targetCount);
}

bool CES2ProgressCounterEffect::IsRunning() const { return NodeRunning(Node); }

bool CES2ProgressCounterEffect::WasPressed(CharacterAnimBase& controller) const {
    IPlayableCharacter* source = controller.get_InputProvider();
    if (source == nullptr) return false;
    switch (button) {
        case CES2CounterButton::Button1: return source->WasJumpPressed();
        case CES2CounterButton::Button2: return source->WasButton2Pressed();
        case CES2CounterButton::SwitchCharacter: return source->WasButton5Pressed();
        case CES2CounterButton::Interact: return source->WasInteractPressed();
    }
    return false;
}

void CES2ProgressCounterEffect::OnUpdate() {
    if (variables_ == nullptr) return;
    if (mode == CES2CounterMode::Seconds) {
        // Adds the time since the timer was last started and restarts it at once, so each slice is
        // counted a single time.
        float x = variables_->GetFloat(variableName) + accumulateTimer_.get_Elapsed();
        accumulateTimer_.Start();
        if (pastTarget_) {
            // Filling a step drops the excess. With a target of 60 and steps of 30, 89.99 plus
            // 0.02 makes 90.01, which fires and stores 60, not 60.01.
            if (x - targetSeconds >= stepSeconds) {
                Node->Fire(true);
                x = targetSeconds;
            }
        } else if (x >= targetSeconds) {
            Node->Fire(true);
        }
        variables_->SetFloat(variableName, false, x);
        variables_->CommitValue(variableName);
        return;
    }
    // Respawns and thrown lights are counted by the bus events, so they need nothing per frame.
    if (mode != CES2CounterMode::ButtonPresses) return;
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    const Ref<GameObject> active = manager.IsSet() ? manager->GetActiveCharacter() : Ref<GameObject>();
    if (!active) return;
    // In button mode targetSeconds is the length of the window in which the presses must fall.
    // When it runs out the count is cleared, and a press in this same update is not counted.
    if (windowTimer_.HasElapsed(targetSeconds)) {
        windowTimer_.Stop();
        WriteInt(0);
        return;
    }
    FindControllers();
    // An active character who is not the girl is read through the fox's controller.
    const Ref<CharacterAnimBase> controller =
        girlController_ && girlController_->gameObject() == active ? girlController_ : foxController_;
    if (!controller) return;
    int n = variables_->GetInt(variableName);
    if (!WasPressed(*controller)) return;
    // The first press opens the window. With a target of 3 presses in 2 seconds, presses at 0, 0.8
    // and 1.5 fire on the third. If the third comes at 2.3, the count has been cleared by then and
    // it opens a new window as press 1.
    if (++n == 1) windowTimer_.Start();
    variables_->SetInt(variableName, n, false);
    if (windowTimer_.IsRunningAndNotElapsed(targetSeconds) && n >= targetCount) {
        windowTimer_.Stop();
        variables_->SetInt(variableName, 0, false);
        Node->Fire(true);
    }
    variables_->CommitValue(variableName);
}

// Takes the raised count, fires when a goal is met and returns the value the caller has to store.
// Past a target of 10 with steps of 5, 14 is returned as it is, while 15 fires and comes back as
// 10. Before the target is passed, the count is kept even when it fires.
int CES2ProgressCounterEffect::StepCount(int n) {
    if (pastTarget_) {
        if (n - targetCount < stepCount) return n;
        Node->Fire(true);
        return targetCount;
    }
    if (n >= targetCount) Node->Fire(true);
    return n;
}

void CES2ProgressCounterEffect::OnPropEvent(GameEventId, Ref<GameObject>, GameEventArgs* args) {
    if (!NodeCounts() || mode != CES2CounterMode::ThrownLights || variables_ == nullptr) return;
    // World notices come in several kinds, and their arguments may be of another type or null; the
    // cast then gives null and the event is ignored.
    const auto* world = dynamic_cast<const WorldEventArgs*>(args);
    if (world == nullptr || world->kind != WorldEventArgs::kLightThrown) return;
    WriteInt(StepCount(variables_->GetInt(variableName) + 1));
}

void CES2ProgressCounterEffect::OnRespawnEvent(GameEventId, Ref<GameObject> sender, GameEventArgs*) {
    if (!sender.IsSet() || !NodeCounts() || mode != CES2CounterMode::Respawns || variables_ == nullptr) return;
    // Counts without firing: whether the target is reached is judged by the next Execute.
    WriteInt(variables_->GetInt(variableName) + 1);
}

// ---- 125 ----

void CES2ShowTrackedWidgetEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("followTarget", followTarget);
    r.Field("widgetPrefab", widgetPrefab);
    r.Field("uiBlock", uiBlock);
    r.Field("duration", duration);
}

void CES2ShowTrackedWidgetEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer_ = GameTimer();
    // May still be empty here; Execute and CloseWidget look again. The options, by contrast, are
    // fetched in Init alone.
    uiManager_ = InGameUi();
    if (!uiManager_) DebugLog::Log("Tracked widget " + Node->DescribeForErrors() + ": no in-game interface");
    // The options decide whether hints show at all, with or without the interface.
    options_ = FromRoot<GameOptions>();
    if (options_ == nullptr) DebugLog::Log("Tracked widget " + Node->DescribeForErrors() + ": no game options");
}

void CES2ShowTrackedWidgetEffect::Execute() {
    if (options_ == nullptr || !options_->get_BoolOptionA() || !widgetPrefab) return;
    // Found before the prefab is instantiated, so a layer without a camera leaves no stray
    // instance behind.
    const Ref<kits::widgets::UICamera> camera = kits::widgets::UICamera::FindCameraForLayer(widgetPrefab->layer());
    if (!camera) return;
    // Running again replaces the widget: the earlier instance would otherwise lose its last
    // reference and stay on screen.
    CloseWidget();
    instance_ = Object::Instantiate(widgetPrefab).As<GameObject>();
    if (!instance_) return;
    const Ref<Transform> placed = instance_->transform();
    // Parented first, so the local values set next are relative to the camera and whatever
    // placement the prefab carried is overwritten.
    placed->SetParent(camera->transform(), false);
    placed->set_localPosition(Vector3::zero);
    placed->set_localRotation(Quaternion::identity);
    placed->set_localScale(Vector3::one);
    if (const Ref<ViewportFollower> follower = instance_->GetComponent<ViewportFollower>()) follower->set_Target(followTarget);
    if (!uiManager_) uiManager_ = InGameUi();
    int block = uiBlock;
    // The number is a plain serialised integer and is used below as an index into kBlockNames, so
    // anything outside the range becomes kNoBlock first.
    if (block < 0 || block > kNoBlock) {
        Debug::LogWarning("Tracked widget " + Node->DescribeForErrors() + ": UI block " + std::to_string(block) +
                          " is not one of 0 to 9; nothing is blocked");
        block = kNoBlock;
    }
    if (block != kNoBlock && uiManager_) uiManager_->SetBlocks(kBlockNames[static_cast<std::size_t>(block)], true);
    timer_.Start();
}

void CES2ShowTrackedWidgetEffect::OnUpdate() {
    if (options_ == nullptr) return;
    // Switching the option off closes a widget before its time is up. It also completes a node
    // whose Execute showed nothing because the option was already off.
    if (!timer_.HasElapsed(duration) && options_->get_BoolOptionA()) return;
    CloseWidget();
    Node->Fire(true);
}

// Works with or without a widget on screen, which lets Execute, OnUpdate, Abort and OnTeardown
// call it without checking. Clearing instance_ keeps a second call from destroying the same object
// again.
void CES2ShowTrackedWidgetEffect::CloseWidget() {
    timer_.Stop();
    if (!uiManager_) uiManager_ = InGameUi();
    if (uiManager_) uiManager_->SetBlocks(std::string(), false);
    if (instance_) Object::Destroy(instance_);
    instance_ = {};
}

void CES2ShowTrackedWidgetEffect::Abort() {
    CES2EffectBehaviour::Abort();
    // The widget goes before the node fires, so what follows in the graph does not start with it
    // still in place.
    CloseWidget();
    Node->Fire(true);
}

void CES2ShowTrackedWidgetEffect::OnTeardown() {
    // Destroys the widget without firing: the graph is going away and nothing is left to continue.
    CloseWidget();
    CES2EffectBehaviour::OnTeardown();
}

float CES2ShowTrackedWidgetEffect::GetProgress() const {
    // Zero before the start and again after closing, because CloseWidget stops the timer. The
    // duration test keeps zero out of the ratio.
    if (duration <= 0.0f || timer_.IsStopped()) return 0.0f;
    return timer_.Ratio(duration);
}

bool CES2ShowTrackedWidgetEffect::IsRunning() const { return NodeRunning(Node); }

namespace {
const bool registered = CES2RegisterClasses<CES2ShowControlPromptEffect, CES2ShowSwitchPromptEffect, CES2ProgressCounterEffect,
                                            CES2ShowTrackedWidgetEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
