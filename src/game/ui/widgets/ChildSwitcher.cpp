/*
 * Small behaviours for interface objects: they show one child by name, delay or undo visibility,
 * hold a button's look, and turn presses into actions. They work separately, except that
 * PressedStateToggle runs its callbacks through ButtonUpAction::Run. ChildSwitcher can store a
 * request for its next Update to carry out. ButtonUpAction and VirtualButtonPresser both ask the
 * input manager for the active controller, but the first requires one while the second falls back
 * to the touch controls.
 */
#include "game/ui/widgets/ChildSwitcher.h"

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/FrameStampedEvents.h"
#include "game/input/touch/TouchInputController.h"

namespace game {

using kits::widgets::ButtonState;
using kits::widgets::EventDelegate;
using kits::widgets::UIButtonColor;
using kits::widgets::UIRect;
using kits::widgets::UITweener;
using kits::widgets::UIWidget;

// ---- ChildSwitcher ----

void ChildSwitcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("WarnIfMissing", WarnIfMissing);
    r.Field("CurrentName", CurrentName);
    r.Field("Flag", Flag);
    r.Field("Pending", Pending);
    r.Method("ShowName", &ChildSwitcher::ShowName);
    r.Method("Apply", &ChildSwitcher::Apply);
}

std::vector<std::string> ChildSwitcher::ChildNames() const {
    std::vector<std::string> names;
    const Ref<Transform> self = transform();
    for (int i = 0; i < self->childCount(); ++i) names.push_back(self->GetChild(i)->gameObject()->name());
    return names;
}

// A deferred call only records the name, so several before the next Update cost one Apply:
// Show("B", false) then Show("C", false) switches straight to C. Repeating the current name does
// nothing unless immediate is set, which applies it again, for instance after children were added.
void ChildSwitcher::Show(const std::string& name, bool immediate) {
    if (!immediate && name == CurrentName) return;
    CurrentName = name;
    if (immediate) Apply(name);
    else Pending = true;
}

bool ChildSwitcher::HasChild(const std::string& name) const {
    for (const std::string& child : ChildNames())
        if (child == name) return true;
    return false;
}

// Switches on the children whose name matches, several if they share it, and switches off the
// rest. CurrentName is not written here; Show does that before it calls.
void ChildSwitcher::Apply(const std::string& name) {
    bool found = false;
    // A copy of the children: a child switched on may re-parent or destroy others.
    std::vector<Ref<GameObject>> children;
    const Ref<Transform> self = transform();
    for (int i = 0; i < self->childCount(); ++i) children.push_back(self->GetChild(i)->gameObject());
    for (const Ref<GameObject>& child : children) {
        if (!child) continue;
        const bool match = child->name() == name;
        found = found || match;
        child->SetActive(match);
    }
    // An empty name is the way to hide the children, so finding no match for it is not worth a
    // warning.
    if (found || name.empty() || !WarnIfMissing) return;
    Debug::LogWarning(std::string(kMissingChildText) + name + kMissingChildPlace + gameObject()->name());
}

void ChildSwitcher::Update() {
    if (!Pending) return;
    // Cleared before Apply, because a child switched on there may call Show again; clearing it
    // afterwards would lose that new request.
    Pending = false;
    Apply(CurrentName);
}

// ---- DelayedEnabler ----

void DelayedEnabler::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("FrameDelay", FrameDelay);
    r.Field("Target", Target);
    r.Field("FramesLeft", FramesLeft);
}

void DelayedEnabler::Start() {
    FramesLeft = FrameDelay;
    // A target set beforehand wins; otherwise the widget on this object is used, and one of the
    // two must exist because it is used untested below.
    if (!Target) Target = GetComponent<UIWidget>();
    Target->set_enabled(false);
}

void DelayedEnabler::Update() {
    if (FramesLeft == 0) return;
    // The widget comes on in the Update that takes the count from 1 to 0. With FrameDelay 2, the
    // first Update leaves 1 and the second enables it; from then on the count stays 0 and the
    // widget is left alone.
    const int before = FramesLeft--;
    if (before == 1) Target->set_enabled(true);
}

// ---- SelfDeactivator ----

void SelfDeactivator::Awake() { gameObject()->SetActive(false); }
// Awake runs once in an object's life, so this repeats the switch-off whenever the object is
// activated later.
void SelfDeactivator::OnEnable() { gameObject()->SetActive(false); }

// ---- ButtonUpAction ----

void ButtonUpAction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Button", Button);
    r.Field("Action", Action);
}

void ButtonUpAction::Update() {
    InputManager* manager = InputWrapper::get_InputManager();
    InputController* active = manager ? manager->GetActiveController() : nullptr;
    // An active controller is a precondition here: without a manager or a controller, Update
    // throws instead of skipping the frame.
    if (active == nullptr) throw NullReferenceException("ButtonUpAction: no active controller");
    if (active->GetButtonUp(Button)) Run(Action);
}

// ---- FadeOutDeactivator ----

void FadeOutDeactivator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Tween", Tween);
    r.Field("Rect", Rect);
    r.Method("OnTweenFinished", &FadeOutDeactivator::OnTweenFinished);
}

void FadeOutDeactivator::Start() {
    if (!Tween) Tween = GetComponent<UITweener>();
    if (!Rect) Rect = GetComponent<UIRect>();
    Tween->SetOnFinished(EventDelegate(this, &FadeOutDeactivator::OnTweenFinished));
}

void FadeOutDeactivator::OnTweenFinished() {
    // The callback runs whichever way the tween went, so the alpha decides: a fade that ended at 0
    // switches the object off, one that ended at 1 leaves it on. The comparison is exact, so a
    // tween ending at 0.01 also leaves it on.
    if (Rect->alpha() == 0.0f) gameObject()->SetActive(false);
}

// ---- HighlightColourSwitch ----

void HighlightColourSwitch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("NormalColour", NormalColour);
    r.Field("HighlightColour", HighlightColour);
    r.Method("SetHighlighted", &HighlightColourSwitch::SetHighlighted);
}

void HighlightColourSwitch::Awake() { ButtonColour = GetComponent<UIButtonColor>(); }

void HighlightColourSwitch::SetHighlighted(bool on) {
    // ButtonColour comes from Awake and is used untested, so this needs a UIButtonColor on the
    // object and must not be called before Awake.
    ButtonColour->set_defaultColor(on ? HighlightColour : NormalColour);
    ButtonColour->UpdateColor(false);
}

// ---- PressedStateToggle ----

void PressedStateToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("OnSwitchedOn", OnSwitchedOn);
    r.Field("OnSwitchedOff", OnSwitchedOff);
    r.Field("OnActivated", OnActivated);
    r.Field("State", State);
    r.Method("SetState", &PressedStateToggle::SetState);
    r.Method("PauseLook", &PressedStateToggle::PauseLook);
    r.Method("ResumeLook", &PressedStateToggle::ResumeLook);
    r.Method("Activate", &PressedStateToggle::Activate);
    r.Method("ResetState", &PressedStateToggle::ResetState);
}

void PressedStateToggle::SetState(bool value) {
    // Stored before the callback runs, so a callback that reads State sees the new value.
    State = value;
    ButtonUpAction::Run(value ? OnSwitchedOn : OnSwitchedOff);
    // Even when switched on, the pressed look is not held yet: this disables the component, and
    // Update resumes only once it is enabled again.
    SetLookActive(false);
}

void PressedStateToggle::SetLookActive(bool active) {
    if (ButtonColour) set_enabled(active);
}

void PressedStateToggle::Awake() {
    ButtonColour = GetComponent<UIButtonColor>();
    set_enabled(false);
}

void PressedStateToggle::Update() {
    // With no button colour or the state off there is nothing to hold, so the component disables
    // itself rather than being updated for nothing.
    if (!ButtonColour || !State) {
        set_enabled(false);
        return;
    }
    // Repeated in each Update, so a state set elsewhere, such as by hovering, is overwritten while
    // the toggle holds its look.
    ButtonColour->SetState(ButtonState::Pressed, true);
}

// ---- VirtualButtonPresser ----

void VirtualButtonPresser::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Button", Button);
    r.Method("Press", &VirtualButtonPresser::Press);
}

void VirtualButtonPresser::Press() {
    InputManager* manager = InputWrapper::get_InputManager();
    InputController* active = manager ? manager->GetActiveController() : nullptr;
    // A non-touch controller gets the press written into its current state. A touch controller, or
    // none at all, goes to the call below, so a press is delivered even before a controller is
    // active.
    if (active != nullptr && dynamic_cast<TouchInputController*>(active) == nullptr) {
        active->get_CurrentState().Press(Button, 1.0f);
        return;
    }
    FrameStampedEvents::PressOnTouchControls(Button);
}

}  // namespace game
