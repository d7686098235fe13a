/*
 * Turns touches and button events into virtual input, with one state object at a time deciding
 * what an event does. The base class holds the default answers and the stick handling; the derived
 * states cover normal play, hidden controls, an open modal and the girl's action, which runs from
 * waiting through targeting to a set target. A state replaces itself by handing the owner a new
 * one, so code that may have caused a change tests IsCurrent before going on. Stick and pad write
 * to the same two axes of the shared input. During the girl's action those axes are parked in the
 * owner's private input and put back when it finishes.
 */
#include "game/input/touch/TouchControlState.h"

#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/InterfacePort.h"
#include "game/input/InputHooks.h"
#include "game/input/touch/FrameStampedEvents.h"
#include "game/input/touch/TouchControlGroupView.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchStickWidget.h"
#include "kits/widgets/UICamera.h"

namespace game {

namespace {

constexpr InputAction kAxisX = InputAction::MoveX;
constexpr InputAction kAxisY = InputAction::MoveY;

float ScreenW() { return static_cast<float>(Screen::width()); }
float ScreenH() { return static_cast<float>(Screen::height()); }

// Without an in-game UI, no modal counts as open.
bool ModalOpen(TouchControlsController& owner) {
    const InterfaceRef<InterfacePort> ui = owner.GetInGameUi();
    return ui && ui->IsModal();
}

// The stick of a group, or null.
Ref<TouchStickWidget> StickOf(const Ref<TouchControlGroupView>& group) {
    return group && group->stick ? group->stick : Ref<TouchStickWidget>();
}

bool MainVisualShown(const Ref<TouchControlGroupView>& group) {
    return group && group->mainVisual && group->mainVisual->get_IsShown();
}

}  // namespace

// ---- TouchControlState ----

Ref<TouchControlGroupView> TouchControlState::Group() const { return owner.get_CurrentGroup(); }
VirtualInputState& TouchControlState::Shared() { return TouchControlsController::get_SharedInput(); }

TouchGirlState TouchControlState::Girl() { return TouchCharacterReads::Girl(); }

void TouchControlState::Enter() { owner.ShowControls(); }

void TouchControlState::OnVisibilityChanged(bool visible) {
    if (visible) {
        owner.RefreshButtonMask(false);
        owner.ApplyUiMask();
    } else {
        // A button held while the controls vanish may get no release event, so the whole shared
        // input is reset.
        TouchControlsController::ResetSharedInput();
    }
}

void TouchControlState::OnModalChanged() {
    if (ModalOpen(owner)) owner.ChangeState(std::make_unique<ModalTouchState>(owner));
}

// These events all end in the same mask refresh; a state that needs something else overrides the
// handler, as DefaultTouchState does for the girl's flags.
void TouchControlState::OnGirlFlagChanged() { owner.RefreshButtonMask(false); }
void TouchControlState::OnButton2FlagChanged() { owner.RefreshButtonMask(false); }
void TouchControlState::OnButton3FlagChanged() { owner.RefreshButtonMask(false); }
void TouchControlState::OnCharacterControlChanged() { owner.RefreshButtonMask(false); }
void TouchControlState::OnCharacterSwitched() { owner.RefreshButtonMask(false); }
void TouchControlState::OnInteractionCandidateChanged() { owner.RefreshButtonMask(false); }
void TouchControlState::OnLevelLoadStarted() { owner.ChangeState(std::make_unique<HiddenTouchState>(owner)); }
void TouchControlState::OnUiMaskChanged() { owner.ApplyUiMask(); }

void TouchControlState::OnPress1() { Shared().Press(InputAction::Jump, 1.0f); }
void TouchControlState::OnRelease1() { Shared().Release(InputAction::Jump); }
void TouchControlState::OnPress2() { Shared().Press(InputAction::Action, 1.0f); }
void TouchControlState::OnRelease2() { Shared().Release(InputAction::Action); }
void TouchControlState::OnPress5() { Shared().Press(InputAction::Special, 1.0f); }
void TouchControlState::OnRelease5() { Shared().Release(InputAction::Special); }
// One button drives both actions, so its release has to free both.
void TouchControlState::OnPress34() {
    Shared().Press(InputAction::Interact, 1.0f);
    Shared().Press(InputAction::InteractAlt, 1.0f);
}
void TouchControlState::OnRelease34() {
    Shared().Release(InputAction::Interact);
    Shared().Release(InputAction::InteractAlt);
}
// A direction is released only while the axis still holds it, so sliding from one pad button
// to the opposite one keeps the new direction.
void TouchControlState::OnPressLeft() { Shared().Press(kAxisX, -1.0f); }
// If right is pressed before left is let go, the axis holds 1; the release of left looks for -1,
// finds no match and leaves the 1 in place.
void TouchControlState::OnReleaseLeft() { Shared().ReleaseIfValue(kAxisX, -1.0f); }
void TouchControlState::OnPressRight() { Shared().Press(kAxisX, 1.0f); }
void TouchControlState::OnReleaseRight() { Shared().ReleaseIfValue(kAxisX, 1.0f); }
void TouchControlState::OnPressUp() { Shared().Press(kAxisY, 1.0f); }
void TouchControlState::OnReleaseUp() { Shared().ReleaseIfValue(kAxisY, 1.0f); }
void TouchControlState::OnPressDown() { Shared().Press(kAxisY, -1.0f); }
void TouchControlState::OnReleaseDown() { Shared().ReleaseIfValue(kAxisY, -1.0f); }

// Lets a state check, after a call that may have changed the state, whether it is still in charge.
bool TouchControlState::IsCurrent() const { return owner.get_State() == this; }

void TouchControlState::ShowGroup() {
    if (const Ref<TouchControlGroupView> g = Group()) g->SetActiveState(true, false);
}

void TouchControlState::GoToDefault() { owner.ChangeState(std::make_unique<DefaultTouchState>(owner)); }

bool TouchControlState::IsInStickZone(Vector2 p) const {
    const Ref<TouchControlGroupView> g = Group();
    if (!g) return false;
    // The comparison is strict and works in screen fractions. With a zoneWidth of 0.5 on a screen
    // 1000 wide, x 400 gives 0.4 and is inside, while x 500 gives 0.5 and is outside.
    return p.x / ScreenW() < g->zoneWidth && p.y / ScreenH() < g->zoneHeight;
}

void TouchControlState::MoveStickBase(Vector2 d) {
    // Anchors are fractions of the screen, so the pixel offset is divided by its size: 50 pixels
    // on a width of 1000 move the base by 0.05. The group clamps the result.
    if (const Ref<TouchControlGroupView> g = Group()) g->AddValuesClamped(d.x / ScreenW(), d.y / ScreenH());
}

void TouchControlState::StartStickTouch(Vector2 p) {
    // With more than one finger down, a new touch does not place the base.
    if (kits::widgets::UICamera::touchCount() > 1) return;
    // This is also false without a group, so the group below needs no test of its own.
    if (!IsInStickZone(p)) return;
    const Ref<TouchControlGroupView> g = Group();
    g->SetActiveState(true, false);
    g->SetValuesClamped(p.x / ScreenW(), p.y / ScreenH());
    // While this is set, ApplyStick leaves the base where it is, even when the finger goes past
    // the stick's limit.
    g->set_BasePlaced(true);
    // The radius update and the press come after the placement, so they run with the base already
    // at its new position.
    g->UpdateStickRadius();
    if (const Ref<TouchStickWidget> stick = StickOf(g)) stick->Press();
}

// Picks up a base still on screen from the last gesture: it is kept, and shifted only by the
// distance the finger lies beyond its reach.
void TouchControlState::RetouchStick() {
    const Ref<TouchStickWidget> stick = StickOf(Group());
    if (!stick) return;
    stick->Refresh();
    const StickDeflection d = stick->ComputeDeflection();
    if (d.beyondLimit) {
        // The base follows the finger, which started beyond its reach.
        MoveStickBase(d.overflow);
        if (!stick) return;
        // The base has moved, so the stick is refreshed again before ApplyStick computes a new
        // deflection.
        stick->Refresh();
    }
    ApplyStick();
}

void TouchControlState::ApplyStick() {
    const Ref<TouchControlGroupView> g = Group();
    const Ref<TouchStickWidget> stick = StickOf(g);
    if (!stick) return;
    const StickDeflection d = stick->ComputeDeflection();
    const int direction = DirectionOf(d.output);
    g->SelectEntry(direction);
    // The deflection was computed before this move, so the values written below still belong to
    // the old base position.
    if (!g->get_BasePlaced() && d.beyondLimit) MoveStickBase(d.overflow);
    VirtualInputState& input = Shared();
    // Stick mode passes the analogue values through. Otherwise the deflection is reduced to one of
    // four directions, and the other axis is released so that no earlier direction lingers.
    if (owner.get_StickMode()) {
        input.Press(kAxisX, d.output.x);
        input.Press(kAxisY, d.output.y);
        return;
    }
    switch (direction) {
        case kDirectionUp:
            input.Release(kAxisX);
            input.Press(kAxisY, 1.0f);
            break;
        case kDirectionDown:
            input.Release(kAxisX);
            input.Press(kAxisY, -1.0f);
            break;
        case kDirectionLeft:
            input.Press(kAxisX, -1.0f);
            input.Release(kAxisY);
            break;
        case kDirectionRight:
            input.Press(kAxisX, 1.0f);
            input.Release(kAxisY);
            break;
        default:
            input.Release(kAxisX);
            input.Release(kAxisY);
            break;
    }
}

void TouchControlState::EndStick() {
    const Ref<TouchControlGroupView> g = Group();
    if (g) g->SelectEntry(0);
    Shared().Release(kAxisX);
    Shared().Release(kAxisY);
    // The axes are already released at this point; only the hiding of the base waits for the
    // group's timer.
    if (g) g->SetActiveState(false, false);
}

// Only the angle counts, as the length is normalised away. Horizontal is tested first and wins:
// (0.6, 0.8) gives right although y is larger, and up needs x between -0.5 and 0.5. With x in that
// range, y of a unit vector is beyond 0.86 either way, so 0 is left for a vector too short to
// normalise.
int TouchControlState::DirectionOf(Vector2 v) {
    const Vector2 n = v.normalized();
    if (n.x >= 0.5f) return kDirectionRight;
    if (n.x <= -0.5f) return kDirectionLeft;
    if (n.y >= 0.5f) return kDirectionUp;
    if (n.y <= -0.5f) return kDirectionDown;
    return 0;
}

// ---- DefaultTouchState ----

void DefaultTouchState::Enter() {
    owner.ShowControls();
    // A forced hide without the group's delay: normal play starts with no base until a touch
    // brings it up.
    if (const Ref<TouchControlGroupView> g = Group()) g->HideVisual();
}

void DefaultTouchState::Update() {
    // Stick mode is only ever switched on here. Until then each frame asks again, since the active
    // character may come to want the stick later.
    if (owner.get_StickMode()) return;
    bool on = owner.get_AlwaysUseStick();
    if (!on) on = TouchCharacterReads::Active().wantsStick;
    if (!on) return;
    owner.set_StickMode(true);
    if (const Ref<TouchControlGroupView> g = Group()) g->ShowStick(true);
}

void DefaultTouchState::OnVisibilityChanged(bool visible) {
    if (!visible) owner.ChangeState(std::make_unique<HiddenTouchState>(owner));
    TouchControlState::OnVisibilityChanged(visible);
}

void DefaultTouchState::OnGirlFlagChanged() {
    // This override does not refresh the button mask; the event matters here only when F and G are
    // both set and control of the girl is allowed.
    if (!owner.IsGirlControlAllowed()) return;
    const TouchGirlState girl = Girl();
    if (girl.flagF && girl.flagG) owner.ChangeState(std::make_unique<GirlActionWaitState>(owner));
}

void DefaultTouchState::OnScreenTouchBegan(Vector2 p) {
    const Ref<TouchControlGroupView> g = Group();
    if (!g) return;
    // A running timer means the last gesture's base has not been hidden yet, so the touch
    // continues with it instead of placing a new one.
    if (g->get_TimerRunning()) RetouchStick();
    else StartStickTouch(p);
    // Otherwise the timer would hide the base under the new finger.
    if (g) g->StopTimer();
}

void DefaultTouchState::OnScreenTouchMoved(Vector2 /*position*/) {
    if (const Ref<TouchStickWidget> stick = StickOf(Group())) stick->Drag();
}

void DefaultTouchState::OnScreenTouchEnded(Vector2 /*position*/) {
    // A touch that never raised the base has no stick gesture to end.
    if (MainVisualShown(Group())) OnStickReleased();
}

void DefaultTouchState::OnStickPressed() {
    const Ref<TouchControlGroupView> g = Group();
    const Ref<TouchStickWidget> stick = StickOf(g);
    if (!stick) return;
    const Vector2 p = stick->get_TouchPosition();
    const bool inZone = IsInStickZone(p);
    // A press that reached the stick itself while its base was hidden places the base first.
    if (!MainVisualShown(g) && !g->get_TimerRunning() && inZone) {
        g->SetActiveState(true, false);
        g->SetValuesClamped(p.x / ScreenW(), p.y / ScreenH());
        stick->Press();
        // The press may have led to a state change, and a replaced state must not go on to write
        // the axes.
        if (!IsCurrent()) return;
    }
    // Outside the zone with no base showing, this is not a stick gesture, so any direction still
    // held is dropped.
    if (!inZone && !MainVisualShown(g)) {
        EndStick();
        return;
    }
    g->StopTimer();
    ApplyStick();
}

// ---- HiddenTouchState ----

void HiddenTouchState::Enter() {
    if (const Ref<TouchControlGroupView> g = Group()) g->HideVisual();
    owner.SetVisible(false, false);
}

// Asks for the controls again every frame; the state ends when OnVisibilityChanged reports them
// visible.
void HiddenTouchState::Update() { owner.ShowControls(); }

void HiddenTouchState::OnVisibilityChanged(bool visible) {
    if (visible) owner.ChangeState(std::make_unique<DefaultTouchState>(owner));
    TouchControlState::OnVisibilityChanged(visible);
}

// While the controls are hidden, lifting a finger anywhere acts as a button: Action with a menu
// panel open or the HUD showing, otherwise Jump together with the stamped confirm event.
void HiddenTouchState::OnScreenTouchEnded(Vector2 /*position*/) {
    if (InputHooks::Get().anyMenuPanelOpen()) {
        TouchControlsController::PressForOneFrame(InputAction::Action);
        return;
    }
    const InterfaceRef<InterfacePort> ui = owner.GetInGameUi();
    if (ui && ui->IsHudShowing()) {
        TouchControlsController::PressForOneFrame(InputAction::Action);
        return;
    }
    FrameStampedEvents::Stamp(kConfirmButtonName);
    TouchControlsController::PressForOneFrame(InputAction::Jump);
}

// ---- ModalTouchState ----

void ModalTouchState::Enter() { owner.ShowControls(); }

void ModalTouchState::OnModalChanged() {
    // A change that still leaves a modal open is ignored.
    if (!ModalOpen(owner)) GoToDefault();
}

// ---- the girl's action ----

void GirlActionStateBase::CaptureDirections() {
    VirtualInputState& parked = owner.get_PrivateInput();
    // Cleared first so that nothing from an earlier action comes back at the end. The copies must
    // precede the releases below, or empty axes would be parked.
    parked.Clear();
    parked.SetFrom(Shared(), kAxisX);
    parked.SetFrom(Shared(), kAxisY);
    Shared().Release(kAxisX);
    Shared().Release(kAxisY);
}

void GirlActionStateBase::RestoreDirections() {
    // A direction let go during the action was released in the parked input too, so it does not
    // return.
    Shared().SetFrom(owner.get_PrivateInput(), kAxisX);
    Shared().SetFrom(owner.get_PrivateInput(), kAxisY);
}

// Common ending of the three action states. The directions go back first, while this state is
// still the current one.
void GirlActionStateBase::Finish() {
    RestoreDirections();
    owner.SetVisible(true, true);
    GoToDefault();
}

void GirlActionStateBase::CheckVisibility() {
    VirtualInputState& parked = owner.get_PrivateInput();
    // With no finger on the screen no direction can still be held, so the parked ones are dropped
    // even if their release events did not come.
    if (Input::touchCount() == 0) {
        parked.Release(kAxisX);
        parked.Release(kAxisY);
    }
    // A direction still parked means a finger is still steering, so part of the group stays
    // visible; otherwise all the controls hide.
    if (parked.IsPressed(kAxisX) || parked.IsPressed(kAxisY)) owner.SetGroupVisuals(true, false, false, false);
    else owner.SetVisible(false, false);
}

void GirlActionStateBase::ReleaseParked(InputAction action, float value) {
    owner.get_PrivateInput().ReleaseIfValue(action, value);
    // Remembered so that the next OnStickReleased checks the visibility even when the stick's base
    // is not shown.
    dpadReleased = true;
}

// During the action the held directions live in the parked input, so the pad's releases are
// applied there and not to the shared axes.
void GirlActionStateBase::OnReleaseLeft() { ReleaseParked(kAxisX, -1.0f); }
void GirlActionStateBase::OnReleaseRight() { ReleaseParked(kAxisX, 1.0f); }
void GirlActionStateBase::OnReleaseUp() { ReleaseParked(kAxisY, 1.0f); }
void GirlActionStateBase::OnReleaseDown() { ReleaseParked(kAxisY, -1.0f); }

void GirlActionStateBase::OnStickPressed() {
    OnStickPressedHook();
    // The hook may change the state, in which case the visibility is no longer this one's concern.
    if (IsCurrent()) CheckVisibility();
}

void GirlActionStateBase::OnStickReleased() {
    OnStickReleasedHook();
    if (!IsCurrent() || !(dpadReleased || MainVisualShown(Group()))) return;
    CheckVisibility();
    dpadReleased = false;
}

void GirlActionWaitState::Enter() {
    // Only this first state of the action parks the directions. They live in the owner, so they
    // survive the change to the targeting states, and whichever state finishes can restore them.
    CaptureDirections();
    timeLeft = kWaitSeconds;
}

void GirlActionWaitState::Update() {
    const TouchGirlState girl = Girl();
    // Waits for H while F stays set, control is allowed and time remains; losing any of these
    // finishes the action.
    if (owner.IsGirlControlAllowed() && girl.flagF) {
        timeLeft -= Time::deltaTime();
        if (timeLeft > 0.0f) {
            TouchControlsController::MarkActionActive();
            if (girl.flagH) owner.ChangeState(std::make_unique<GirlTargetingState>(owner));
            return;
        }
    }
    Finish();
}

void GirlActionWaitState::Exit() { TouchControlsController::ClearActionTarget(); }

void GirlTargetingState::Enter() { TouchControlsController::MarkActionActive(); }

void GirlTargetingState::Update() {
    const TouchGirlState girl = Girl();
    // There is no time limit here: targeting lasts as long as H is set and control is allowed.
    if (owner.IsGirlControlAllowed() && girl.flagH) TouchControlsController::MarkActionActive();
    else Finish();
}

void GirlTargetingState::Exit() { TouchControlsController::ClearActionTarget(); }

void GirlTargetingState::OnScreenTouchEnded(Vector2 p) {
    // The target is where the finger lifts, not where it went down.
    owner.ChangeState(std::make_unique<GirlTargetSetState>(owner, p.x, p.y));
}

void GirlTargetSetState::Enter() {
    timeLeft = kShowSeconds;
    // Published on entry too, so the target is available before the first Update.
    Publish();
}

void GirlTargetSetState::Publish() {
    TouchControlsController::MarkActionActive();
    TouchControlsController::SetActionTarget(targetX, targetY);
    TouchControlsController::set_ActionTargetSet(true);
}

void GirlTargetSetState::Update() {
    timeLeft -= Time::deltaTime();
    // Only the time is checked here, not the girl's flags; until it runs out, the same target is
    // published again each frame.
    if (timeLeft <= 0.0f) Finish();
    else Publish();
}

// Keeps the target from outlasting the state.
void GirlTargetSetState::Exit() { TouchControlsController::ClearActionTarget(); }

}  // namespace game
