/*
 * Routes touch widgets' callbacks, game events and platform messages to one current state object,
 * and decides whether the on-screen controls show, which layout group is active and which buttons
 * are enabled. Start picks the group, registers for messages and events, then enters the hidden
 * state. Each Update drops replaced states, works out a pending visibility request, releases
 * expired one-frame presses and then runs the state, in that order. Input, action target and
 * layout choices sit in a class-wide record, so static calls work without an instance and reach
 * live controllers by broadcast or by lookup.
 */
#include "game/input/touch/TouchControlsController.h"

#include <algorithm>

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/core/InterfacePort.h"
#include "game/core/ZonePort.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchControlGroupView.h"
#include "game/input/touch/TouchControlState.h"
#include "game/input/touch/TouchCharacterReads.h"
#include "game/input/touch/TouchInputController.h"
#include "game/input/touch/TouchStickWidget.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIWidget.h"

namespace game {

namespace {

// The class-wide members. They live for the run (scene loads keep them); a player reset starts
// them afresh so that runs do not leak into each other.
struct ClassState {
    Ref<kits::widgets::UICamera> uiCamera;
    VirtualInputState sharedInput;
    // Holds the frame of the last one-frame press per action id: 0 for none so far, -1 once
    // ReleaseExpiredPresses has released it.
    std::array<int, kInputActionCount> pressFrames{};
    Vector2 actionTarget;
    bool actionActive = false;
    // Independent of actionActive and of the coordinates: SetActionTarget changes neither flag, so
    // whoever stores a target must also raise this one.
    bool actionTargetSet = false;
    int currentLayout = 0;
    // Carries the layout from RequestLayout to HandleMessage, because the handler ignores the
    // message's value argument. It becomes currentLayout only once a group of that name is found.
    int requestedLayout = 0;
    // Used to detect a change in SetStickResponseOption, while stickResponse is the value the
    // message handler applies.
    int lastStickResponse = 0;
    int stickResponse = 0;
};

// The record is built on the first call, so static initialisers may use it whatever order they run
// in.
ClassState& Shared() {
    static ClassState s;
    return s;
}

// The bool exists only so that its initialiser registers the hook at program start. The hook
// assigns a fresh record to the same object, so references handed out by get_SharedInput still
// point at live storage after a reset.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { Shared() = ClassState{}; });
    return true;
}();

// The events the controls hear, in the order their listeners are added and removed.
constexpr GameEventId kListenedEvents[] = {
    GameEventId::LevelLoadStarted, GameEventId::PlayStateSet, GameEventId::GamePaused,
    GameEventId::GameResumed, GameEventId::InterfaceInputBlocked,
    GameEventId::InterfaceModalChanged, GameEventId::InterfaceBlockMaskChanged,
    GameEventId::GirlFlagChanged, GameEventId::GirlBecameActive, GameEventId::FoxBecameActive,
    GameEventId::InteractionCandidatesChanged, GameEventId::WorldNotice,
    GameEventId::TouchButton2FlagChanged, GameEventId::TouchButton3FlagChanged,
    GameEventId::CompanionControlChanged, GameEventId::ZoneChanged, GameEventId::ScriptedNotice
};

}  // namespace

namespace TouchOptionLinks {
// Both functions pass on to static operations that broadcast only when the value differs, so
// calling them again with the same option does nothing.
void RequestLayout(int layout) { TouchControlsController::RequestLayout(layout); }
void SetStickResponse(int value) { TouchControlsController::SetStickResponseOption(value); }
}  // namespace TouchOptionLinks

// SelectLayout compares these strings with the groups' object names, so a name changed here must
// also change in the scene.
std::string TouchLayoutName(int value) {
    switch (static_cast<TouchLayout>(value)) {
        case TouchLayout::Standard: return "Standard";
        case TouchLayout::Compact: return "Compact";
        case TouchLayout::Pad: return "Pad";
    }
    // The empty name matches no group in SelectLayout, which sends an unknown value to its
    // fallback.
    return std::string();
}

// Constructor and destructor are defined here, where TouchControlState is a complete type. The
// header only declares it, and the unique_ptr members cannot destroy an incomplete type.
TouchControlsController::TouchControlsController() = default;
TouchControlsController::~TouchControlsController() = default;

// The strings are the names by which scene data finds fields and callbacks, so renaming one breaks
// the widgets bound to it. The OnScreenTouch operations are not listed: widgets reach them through
// the OnArea callbacks, which apply ignoreScreenTouches first.
void TouchControlsController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alwaysUseStick", alwaysUseStick);
    r.Field("ignoreScreenTouches", ignoreScreenTouches);
    r.Method("OnAreaPressed", &TouchControlsController::OnAreaPressed);
    r.Method("OnAreaDragged", &TouchControlsController::OnAreaDragged);
    r.Method("OnAreaReleased", &TouchControlsController::OnAreaReleased);
    r.Method("OnGuidedTouchStart", &TouchControlsController::OnGuidedTouchStart);
    r.Method("OnGuidedTouchHold", &TouchControlsController::OnGuidedTouchHold);
    r.Method("OnPress1", &TouchControlsController::OnPress1);
    r.Method("OnRelease1", &TouchControlsController::OnRelease1);
    r.Method("OnPress2", &TouchControlsController::OnPress2);
    r.Method("OnRelease2", &TouchControlsController::OnRelease2);
    r.Method("OnPress5", &TouchControlsController::OnPress5);
    r.Method("OnRelease5", &TouchControlsController::OnRelease5);
    r.Method("OnPress34", &TouchControlsController::OnPress34);
    r.Method("OnRelease34", &TouchControlsController::OnRelease34);
    r.Method("OnPressLeft", &TouchControlsController::OnPressLeft);
    r.Method("OnReleaseLeft", &TouchControlsController::OnReleaseLeft);
    r.Method("OnPressRight", &TouchControlsController::OnPressRight);
    r.Method("OnReleaseRight", &TouchControlsController::OnReleaseRight);
    r.Method("OnPressUp", &TouchControlsController::OnPressUp);
    r.Method("OnReleaseUp", &TouchControlsController::OnReleaseUp);
    r.Method("OnPressDown", &TouchControlsController::OnPressDown);
    r.Method("OnReleaseDown", &TouchControlsController::OnReleaseDown);
    r.Method("OnPress16", &TouchControlsController::OnPress16);
    r.Method("OnRelease16", &TouchControlsController::OnRelease16);
    r.Method("OnStickPressed", &TouchControlsController::OnStickPressed);
    r.Method("OnStickReleased", &TouchControlsController::OnStickReleased);
    r.Method("OnStickDragged", &TouchControlsController::OnStickDragged);
}

// ---- lifecycle ----

void TouchControlsController::Awake() {
    Shared().uiCamera = GetComponentInChildren<kits::widgets::UICamera>(true);
    ResetSharedInput();
}

void TouchControlsController::Start() {
    groups = GetComponentsInChildren<TouchControlGroupView>(true);
    visible = false;
    // There is no state yet and visible is false, so this activates the group and forces its
    // visuals off without any state hearing of it. The layout comes from the class-wide record, so
    // a choice made before this scene loaded still holds.
    SelectLayout(Shared().currentLayout);
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    } else {
        DebugLog::Log("TouchControlsController: no handler registry");
    }
    if (!events_.Subscribe(kListenedEvents, GameEventHandler::Bind(this, &TouchControlsController::OnGameEvent)))
        DebugLog::Log("TouchControlsController: no event bus");
    // Comes last so that the state's Enter already finds the groups, the current group and the
    // subscriptions in place.
    ChangeState(std::make_unique<HiddenTouchState>(*this));
}

void TouchControlsController::Update() {
    // Replaced states are destroyed here because no state operation is running at this point of
    // the frame. Freeing them inside ChangeState would destroy a state that is still executing the
    // call that replaced it.
    retired_.clear();
    if (refreshPending) {
        // Cleared first: a request made while the visibility is worked out waits for the next frame.
        refreshPending = false;
        RefreshVisibility();
    }
    // Runs before the state's update, so a press the state makes in this frame is stamped with the
    // current frame and is not released straight away.
    ReleaseExpiredPresses();
    if (state) state->Update();
}

void TouchControlsController::OnDestroy() {
    if (registered_) {
        // The registry is looked up again rather than remembered, since it may be gone by the time
        // the controller is destroyed.
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
        registered_ = false;
    }
    events_.Unsubscribe();
}

void TouchControlsController::OnGameEvent(GameEventId id, Ref<GameObject>, GameEventArgs*) {
    // This first switch takes the events the controller handles itself, even without a state. The
    // events in the second switch go to the current state and are dropped while there is none.
    switch (id) {
        case GameEventId::GamePaused:
        case GameEventId::GameResumed:
        case GameEventId::PlayStateSet: ShowControls(); return;
        // Goes through ChangeState, so whatever state was running, such as a girl action, gets its
        // Exit before the controls hide.
        case GameEventId::InterfaceInputBlocked: ChangeState(std::make_unique<HiddenTouchState>(*this)); return;
        case GameEventId::ZoneChanged:
            if (currentGroup) {
                currentGroup->HideVisual();
                currentGroup->ApplyStoredValues();
            }
            // A permission given through SetGirlControlsAllowed lasts only until the next zone
            // change. After that IsGirlControlAllowed depends on the girl being the active
            // character.
            girlControlsAllowed = false;
            return;
        case GameEventId::ScriptedNotice:
            if (state && PlatformInputManager::IsTouchControllerActive()) state->ShowGroup();
            return;
        default: break;
    }
    if (!state) return;
    switch (id) {
        case GameEventId::LevelLoadStarted:
            state->OnLevelLoadStarted();
            // The group is hidden after the state has reacted, so visuals the state may have shown
            // do not stay up during the load.
            if (currentGroup) currentGroup->HideVisual();
            break;
        case GameEventId::InterfaceModalChanged: state->OnModalChanged(); break;
        case GameEventId::InterfaceBlockMaskChanged: state->OnUiMaskChanged(); break;
        case GameEventId::GirlFlagChanged: state->OnGirlFlagChanged(); break;
        case GameEventId::TouchButton2FlagChanged: state->OnButton2FlagChanged(); break;
        case GameEventId::TouchButton3FlagChanged: state->OnButton3FlagChanged(); break;
        case GameEventId::CompanionControlChanged: state->OnCharacterControlChanged(); break;
        case GameEventId::GirlBecameActive:
        case GameEventId::FoxBecameActive: state->OnCharacterSwitched(); break;
        case GameEventId::InteractionCandidatesChanged: state->OnInteractionCandidateChanged(); break;
        case GameEventId::WorldNotice: state->OnPropEvent(); break;
        default: break;
    }
}

// ---- states and visibility ----

void TouchControlsController::ChangeState(std::unique_ptr<TouchControlState> next) {
    // Exit runs while the old state is still the current one. The new state is stored before its
    // Enter runs, so Enter may itself call ChangeState: that nested call retires the state just
    // entered and installs the next.
    if (state) {
        state->Exit();
        retired_.push_back(std::move(state));
    }
    state = std::move(next);
    if (state) state->Enter();
}

void TouchControlsController::ShowControls() {
    refreshPending = true;
    // On an active object only the flag is set, so several requests within a frame lead to one
    // RefreshVisibility and the alpha is left alone.
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (const Ref<kits::widgets::UIRect> rect = GetComponent<kits::widgets::UIRect>()) rect->set_alpha(0.0f);
}

void TouchControlsController::SetVisible(bool on, bool force) {
    // Force pushes the value through even if it is unchanged, which a newly selected group needs.
    // The flag is stored first and the group switched next, so the state's callback sees both
    // already up to date.
    if (visible == on && !force) return;
    visible = on;
    if (currentGroup) currentGroup->SetAll(on, force);
    if (state) state->OnVisibilityChanged(on);
}

void TouchControlsController::SetGroupVisuals(bool main, bool second, bool third, bool force) {
    // Three equal values are a plain show or hide and go through SetVisible, which also tells the
    // state. A mixed set such as (true, true, false) counts as visible but is applied to the group
    // alone, without OnVisibilityChanged.
    if (main == second && second == third) {
        SetVisible(main, force);
        return;
    }
    visible = true;
    if (!currentGroup) return;
    currentGroup->SetActiveState(main, force);
    currentGroup->SetSecondVisual(second, force);
    currentGroup->SetThirdVisual(third, force);
}

void TouchControlsController::SelectLayout(int layout) {
    const std::string name = TouchLayoutName(layout);
    // Selecting the group already in use returns before the forced SetVisible below, so neither
    // its visuals nor the state are touched.
    if (currentGroup && currentGroup->gameObject()->name() == name) return;
    const auto named = [&name](const Ref<TouchControlGroupView>& group) {
        return group && !name.empty() && group->gameObject()->name() == name;
    };
    // A match is looked for before anything is switched off, so an unknown layout cannot
    // deactivate every group. Only a match writes currentLayout; the fallback leaves the stored
    // value as it was.
    if (std::any_of(groups.begin(), groups.end(), named)) {
        for (const Ref<TouchControlGroupView>& group : groups) {
            if (!group) continue;
            if (named(group)) {
                group->gameObject()->SetActive(true);
                currentGroup = group;
                Shared().currentLayout = layout;
            } else {
                group->gameObject()->SetActive(false);
            }
        }
    } else if (!currentGroup) {
        // A layout that names no group (an option saved by another version, an edited save)
        // must not leave the player without controls: the first group is shown instead, and a
        // group already in use stays as it is.
        for (const Ref<TouchControlGroupView>& group : groups) {
            if (!group) continue;
            currentGroup = group;
            group->gameObject()->SetActive(true);
            break;
        }
    }
    if (currentGroup) {
        currentGroup->ShowStick(true);
        currentGroup->UpdateStickRadius();
    }
    // The visibility itself has not changed here, so without force SetVisible would return early
    // and the new group would keep whatever visuals it had.
    SetVisible(visible, true);
}

void TouchControlsController::RefreshVisibility() {
    // The tests run in order of precedence and the first that applies decides. An open modal UI is
    // tested before the pause, so during a paused game with a modal open a touch player still has
    // the controls.
    const ZonePort* zones = GameRoot::Find<ZonePort>();
    // Without a zone manager nothing says the player is in a level.
    if (zones == nullptr || zones->IsOnDefaultLevel()) {
        SetVisible(false, false);
        return;
    }
    if (InputWrapper::IsInputBlocked()) {
        SetVisible(false, false);
        return;
    }
    const InputManager* manager = InputWrapper::get_InputManager();
    const InputController* active = manager ? manager->GetActiveController() : nullptr;
    // The cast of a null controller gives null, so no active controller counts as not touch here.
    const bool touchActive = dynamic_cast<const TouchInputController*>(active) != nullptr;
    const InterfaceRef<InterfacePort> ui = GetInGameUi();
    if (ui && ui->IsModal()) {
        // With a modal open, a missing active controller is treated like touch and the controls
        // show. The last line of this method treats the same case as hidden.
        SetVisible(active == nullptr || touchActive, false);
        return;
    }
    const GameManager* game = GameManager::get_ExistingInstance();
    if (game != nullptr && game->IsPaused() && !InterfacePort::PauseMenuSuppressed()) {
        SetVisible(false, false);
        return;
    }
    // A level without a current zone counts as an unrestricted zone.
    if (zones->IsCurrentZoneRestricted()) {
        SetVisible(false, false);
        return;
    }
    SetVisible(active != nullptr && touchActive, false);
}

InterfaceRef<InterfacePort> TouchControlsController::GetInGameUi() {
    // The reference tests false when empty or when the UI is no longer alive, so a UI lost with
    // its scene is looked up again on the next call.
    if (!inGameUi) inGameUi = InterfacePort::Find();
    return inGameUi ? inGameUi : InterfaceRef<InterfacePort>();
}

bool TouchControlsController::IsGirlControlAllowed() const {
    const GameManager* game = GameManager::get_ExistingInstance();
    // Without a game manager the answer is false even if girlControlsAllowed is set.
    if (game == nullptr) return false;
    return girlControlsAllowed || game->get_ActiveCharacterKind() == CharacterId::Girl;
}

void TouchControlsController::SetCharacterMode(int mode) {
    const Ref<TouchControlsController> controls = Object::FindObjectOfType<TouchControlsController>();
    if (!controls) return;
    controls->characterMode = mode;
    controls->RefreshButtonMask(true);
}

void TouchControlsController::RefreshButtonMask(bool force) {
    // Changes that happen while the controls are hidden are not recorded in the mask, so showing
    // them again needs a fresh call. Callers with a new group or character mode pass force.
    if (!visible && !force) return;
    // Every bit starts on and only the five actions set below depend on the character, so the
    // other buttons stay enabled. Stored as an int, a mask with all 32 bits on is -1.
    std::uint32_t mask = 0xFFFFFFFFu;
    const GameManager* game = GameManager::get_ExistingInstance();

    bool girlActions = false;
    if (IsGirlControlAllowed()) {
        const TouchGirlState girl = TouchCharacterReads::Girl();
        // The two look axes are switched together, and need both the girl's flag and a motor that
        // nothing else is driving.
        girlActions = girl.flagF && !girl.motorOverridden;
    }
    mask = InputButtonMask::SetBit(InputAction::LookX, mask, girlActions);
    mask = InputButtonMask::SetBit(InputAction::LookY, mask, girlActions);

    const TouchActiveState active = TouchCharacterReads::Active();
    mask = InputButtonMask::SetBit(InputAction::Action, mask, active.button2);
    mask = InputButtonMask::SetBit(InputAction::Interact, mask, active.button3);
    // Special is available if no companion is active or the active ones are suspended. It also
    // needs a present active character and switching that is not blocked.
    const bool companionsAllow = !CharacterLinks::IsAnyCompanionActive() || CharacterLinks::AreActiveCompanionsSuspended();
    mask = InputButtonMask::SetBit(InputAction::Special, mask, active.present && companionsAllow && !game->get_SwitchingBlocked());

    const int result = static_cast<int>(mask);
    // An unchanged mask is not sent to the items again unless forced. A newly selected group has
    // not received the mask yet, even if its value is the same as before.
    if (result == buttonMask && !force) return;
    buttonMask = result;
    if (currentGroup) currentGroup->ForEachItem(result);
}

void TouchControlsController::ApplyUiMask() {
    const InterfaceRef<InterfacePort> ui = GetInGameUi();
    if (ui && currentGroup) currentGroup->HandleTouchItems(ui->BlockMask());
}

void TouchControlsController::ApplyStickResponse(int index) {
    if (currentGroup && currentGroup->stick) currentGroup->stick->set_ResponseCurveIndex(index);
}

void TouchControlsController::HandleMessage(int message, int /*value*/, GameEventArgs* /*args*/) {
    switch (message) {
        case 0:
        case 1:
        case 20:
        case 21:
        case 22:
        case 24: ShowControls(); break;
        case kLayoutRequestedMessage:
            // The layout is read from the class-wide record, which RequestLayout fills before it
            // broadcasts. The forced mask refresh that follows brings the new group's buttons into
            // line.
            SelectLayout(Shared().requestedLayout);
            RefreshButtonMask(true);
            break;
        case kStickResponseMessage: ApplyStickResponse(Shared().stickResponse); break;
        default: break;
    }
}

std::string TouchControlsController::get_CurrentStateName() const { return state ? state->Name() : kNoStateName; }

// ---- scene callbacks ----

Vector2 TouchControlsController::EventPosition() { return kits::widgets::UICamera::lastEventPosition(); }

void TouchControlsController::OnAreaPressed() {
    // The flag blocks only touches arriving through the screen area; a direct call to
    // OnScreenTouchBegan still reaches the state.
    if (!ignoreScreenTouches) OnScreenTouchBegan(EventPosition());
}
void TouchControlsController::OnAreaDragged() {
    if (!ignoreScreenTouches) OnScreenTouchMoved(EventPosition());
}
void TouchControlsController::OnAreaReleased() {
    if (!ignoreScreenTouches) OnScreenTouchEnded(EventPosition());
}

void TouchControlsController::OnScreenTouchBegan(Vector2 p) {
    if (state) state->OnScreenTouchBegan(p);
}
void TouchControlsController::OnScreenTouchMoved(Vector2 p) {
    if (state) state->OnScreenTouchMoved(p);
}
void TouchControlsController::OnScreenTouchEnded(Vector2 p) {
    if (state) state->OnScreenTouchEnded(p);
}

// Every forwarder below needs a state (there is one from Start on); without one it does nothing.
#define TOUCH_FORWARD(Operation) \
    void TouchControlsController::Operation() { \
        if (state) state->Operation(); \
    }
// OnPress16, OnRelease16 and OnStickPressed are written out below because they do something other
// than plain forwarding.
TOUCH_FORWARD(OnGuidedTouchStart)
TOUCH_FORWARD(OnGuidedTouchHold)
TOUCH_FORWARD(OnPress1)
TOUCH_FORWARD(OnRelease1)
TOUCH_FORWARD(OnPress2)
TOUCH_FORWARD(OnRelease2)
TOUCH_FORWARD(OnPress5)
TOUCH_FORWARD(OnRelease5)
TOUCH_FORWARD(OnPress34)
TOUCH_FORWARD(OnRelease34)
TOUCH_FORWARD(OnPressLeft)
TOUCH_FORWARD(OnReleaseLeft)
TOUCH_FORWARD(OnPressRight)
TOUCH_FORWARD(OnReleaseRight)
TOUCH_FORWARD(OnPressUp)
TOUCH_FORWARD(OnReleaseUp)
TOUCH_FORWARD(OnPressDown)
TOUCH_FORWARD(OnReleaseDown)
TOUCH_FORWARD(OnStickReleased)
TOUCH_FORWARD(OnStickDragged)
#undef TOUCH_FORWARD

void TouchControlsController::OnPress16() { Shared().sharedInput.Press(InputAction::InterfacePause, 1.0f); }
// Like its press, this writes to the shared input without asking the state, so pause behaves the
// same in every state, including those that swallow the other buttons.
void TouchControlsController::OnRelease16() { Shared().sharedInput.Release(InputAction::InterfacePause); }

void TouchControlsController::OnStickPressed() {
    if (!state) return;
    state->OnStickPressed();
    // The group is read after the state has handled the press, since the state may have changed
    // the controls or replaced itself during that call.
    if (currentGroup) currentGroup->StopTimer();
}

// ---- class-wide ----

VirtualInputState& TouchControlsController::get_SharedInput() { return Shared().sharedInput; }

void TouchControlsController::ResetSharedInput() {
    // Only the input and the action target are cleared; the layout and stick response chosen by
    // the player stay.
    Shared().sharedInput.Clear();
    ClearActionTarget();
}

void TouchControlsController::PressForOneFrame(int id) {
    // The check must come before the array access, which has no bounds check of its own.
    if (id < 0 || id >= kInputActionCount) throw IndexOutOfRangeException("PressForOneFrame: action id " + std::to_string(id));
    // For example, an id pressed in frame 100 is stamped 100. An update later in frame 100 leaves
    // it alone, and the update in frame 101 releases it. Pressing again in frame 101 before that
    // update moves the stamp to 101 and keeps the id down one frame longer.
    Shared().pressFrames[static_cast<std::size_t>(id)] = Time::frameCount();
    Shared().sharedInput.Press(id, 1.0f);
}

void TouchControlsController::ReleaseExpiredPresses() {
    ClassState& s = Shared();
    const int now = Time::frameCount();
    for (int id = 0; id < kInputActionCount; ++id) {
        int& frame = s.pressFrames[static_cast<std::size_t>(id)];
        // Values below 1 mean nothing is waiting to be released, and a stamp of the current frame
        // is too young.
        if (frame < 1 || frame >= now) continue;
        // Without this mark the id would be released on every later update, which would cut short
        // an ordinary held press of the same button.
        frame = -1;
        s.sharedInput.Release(id);
    }
}

int TouchControlsController::GetPressFrame(int id) {
    // A bad id gives 0, the same as an id never pressed, whereas PressForOneFrame throws for it.
    return id < 0 || id >= kInputActionCount ? 0 : Shared().pressFrames[static_cast<std::size_t>(id)];
}

void TouchControlsController::MarkActionActive() { Shared().actionActive = true; }
void TouchControlsController::SetActionTarget(float x, float y) { Shared().actionTarget = Vector2(x, y); }
Vector2 TouchControlsController::get_ActionTarget() { return Shared().actionTarget; }
bool TouchControlsController::get_ActionActive() { return Shared().actionActive; }
void TouchControlsController::set_ActionActive(bool active) { Shared().actionActive = active; }
bool TouchControlsController::get_ActionTargetSet() { return Shared().actionTargetSet; }
void TouchControlsController::set_ActionTargetSet(bool set) { Shared().actionTargetSet = set; }

void TouchControlsController::ClearActionTarget() {
    ClassState& s = Shared();
    s.actionTarget = Vector2::zero;
    s.actionActive = false;
    s.actionTargetSet = false;
}

int TouchControlsController::get_CurrentLayout() { return Shared().currentLayout; }
void TouchControlsController::set_CurrentLayout(int layout) { Shared().currentLayout = layout; }
int TouchControlsController::get_RequestedLayout() { return Shared().requestedLayout; }
void TouchControlsController::set_RequestedLayout(int layout) { Shared().requestedLayout = layout; }
int TouchControlsController::get_StickResponse() { return Shared().stickResponse; }
void TouchControlsController::set_StickResponse(int value) { Shared().stickResponse = value; }
int TouchControlsController::get_LastStickResponse() { return Shared().lastStickResponse; }
void TouchControlsController::set_LastStickResponse(int value) { Shared().lastStickResponse = value; }

void TouchControlsController::RequestLayout(int value) {
    if (value == Shared().currentLayout) return;
    // Stored before the broadcast because the handler takes the layout from here.
    Shared().requestedLayout = value;
    BroadcastPlatformMessage(kLayoutRequestedMessage);
}

void TouchControlsController::CycleLayoutOption() {
    // The lower bound of 1 keeps the modulo from dividing by zero. With three layouts, 2 goes to 3
    // % 3 = 0 and a stored 7 goes to 8 % 3 = 2. A stored -5 gives -4 % 3 = -1, which the added 3
    // and the second modulo turn into 2.
    const int n = std::max(kTouchLayoutCount, 1);
    // A stored layout outside the members (an old or edited option) cycles back into them.
    const int next = ((Shared().currentLayout + 1) % n + n) % n;
    // Must come before the assignment below: RequestLayout returns without broadcasting when the
    // value already equals currentLayout.
    RequestLayout(next);
    // Keeps the cycle moving even if no live controller took the request or no group carries that
    // name.
    Shared().currentLayout = next;
}

void TouchControlsController::SetStickResponseOption(int value) {
    ClassState& s = Shared();
    if (value == s.lastStickResponse) return;
    // Both values are written before the broadcast, so the handler reads the new response and a
    // repeated call with it is ignored.
    s.stickResponse = value;
    s.lastStickResponse = value;
    BroadcastPlatformMessage(kStickResponseMessage);
}

void TouchControlsController::SetGirlControlsAllowed(bool allowed) {
    const Ref<TouchControlsController> controller = Object::FindObjectOfType<TouchControlsController>();
    if (!controller) {
        DebugLog::Log("TouchControlsController: SetGirlControlsAllowed without touch controls");
        return;
    }
    controller->girlControlsAllowed = allowed;
    // Not forced, so with hidden controls the permission is stored but the buttons change only at
    // a later refresh.
    controller->RefreshButtonMask(false);
}

void TouchControlsController::AttachToUiCamera(const Ref<GameObject>& object) {
    const Ref<kits::widgets::UICamera> camera = Shared().uiCamera;
    // Without a camera, which Awake looks up, the object simply keeps its present parent.
    if (camera && object) object->transform()->SetParent(camera->transform(), true);
}

Ref<kits::widgets::UICamera> TouchControlsController::get_UiCamera() { return Shared().uiCamera; }

}  // namespace game
