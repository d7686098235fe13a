/*
 * Adapts interface objects to the input device in use and handles a few small prompts and clicks.
 * The hint roots compare the device with their own kind in each update, whereas
 * InputDeviceObjectSwitch waits for platform messages and InputDeviceVisibility for an event, so
 * those two must stay registered to keep up. The two mode tests ask different sources,
 * InputWrapper and PlatformInputManager, and need not be exact opposites. The exit prompt is built
 * once in Start and then run by a timer in Update.
 */
#include "game/ui/widgets/InputDeviceToggles.h"

#include "engine/input/Input.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ces/triggers/CES2EventSubscription.h"
#include "game/input/ControlPromptText.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/SceneUtilities.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::UILabel;

namespace InputDeviceMode {

// Having no controller counts as touch, so touch objects show before any device is known. The cast
// also accepts classes derived from TouchInputController.
bool IsTouchMode() {
    const InputController* current = InputWrapper::GetCurrentController();
    return current == nullptr || dynamic_cast<const TouchInputController*>(current) != nullptr;
}

bool IsControllerActive() { return PlatformInputManager::IsNonTouchControllerActive(); }

}  // namespace InputDeviceMode

// ---- ExitToTitlePrompt ----

void ExitToTitlePrompt::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("promptPrefab", promptPrefab);
    r.Field("duration", duration);
}

// Any early return leaves the prompt or its tween unset. Update allows for that by checking
// promptTween, and its two-press timer runs without them.
void ExitToTitlePrompt::Start() {
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    if (!ui || !promptPrefab) return;
    // Under the interface's first widget panel.
    const Ref<GameObject> interfaceObject = ui->InterfaceObject();
    Ref<GameObject> parent;
    // The search covers inactive children and can also return a panel on the interface object
    // itself, which the identity test skips.
    for (const Ref<kits::widgets::UIPanel>& panel : interfaceObject->GetComponentsInChildren<kits::widgets::UIPanel>(true))
        if (panel->gameObject().identity() != interfaceObject.identity()) {
            parent = panel->gameObject();
            break;
        }
    if (!parent) return;
    prompt_ = kits::widgets::WidgetTools::AddChild(parent, promptPrefab);
    if (!prompt_) return;
    promptTween = prompt_->GetComponent<kits::widgets::UITweener>();
    if (const Ref<kits::widgets::UIWidget> widget = prompt_->GetComponent<kits::widgets::UIWidget>()) {
        // The second rect above it when there is one (the prompt may sit in a group), else its
        // parent.
        const Ref<Transform> up = prompt_->transform()->parent();
        // There is no second parent when the prompt's parent is a root; the anchor then falls back
        // to the direct parent.
        const Ref<Transform> second = up->parent();
        const bool secondIsRect = second && second->GetComponent<kits::widgets::UIRect>();
        widget->SetAnchor((secondIsRect ? second : up)->gameObject(), 0, 0, 0, 0);
        // The prompt spans 75% to 90% of the anchor's height: 750 to 900 on one 1000 high.
        // ResetAnchors comes after these edits so that it works with the new values.
        widget->bottomAnchor.relative = 0.75f;
        widget->topAnchor.relative = 0.9f;
        widget->ResetAnchors();
    }
    ui->ShowCard(false, true);
    if (const Ref<UILabel> label = prompt_->GetComponentInChildren<UILabel>(true)) {
        // Without a font set, or without a default font in it, the label keeps the prefab's font.
        if (const InGameUIFonts* fonts = InGameUIFonts::OfManager(); fonts != nullptr && fonts->fontDefault)
            label->set_bitmapFont(fonts->fontDefault);
        // Composed once here; Update does not rebuild it when the device or language changes.
        label->set_text(ControlPromptText::ReplaceAll(kTokenText, false, false) + kSeparator + LocalisedText(kPromptKey));
    }
}

void ExitToTitlePrompt::Update() {
    // A pause skips the expiry test as well as the button, so the prompt is not withdrawn while
    // the game is paused.
    if (GameManager::get_HasInstance() && GameManager::get_ExistingInstance()->IsPaused()) return;
    const InputController* current = InputWrapper::GetCurrentController();
    if (current != nullptr && current->GetButtonDown(kButton)) {
        // The running timer is what marks the first press. With a duration of 3, a press at 0
        // shows the prompt and one at 2 exits; without a second press the prompt goes back at 3
        // and the next press starts over. The button is tested before the expiry, so a press in
        // the very update where the time runs out still exits.
        if (timer.IsRunning()) {
            timer.Stop();
            if (GameManager::get_HasInstance()) GameManager::get_ExistingInstance()->ExitToLevelOne();
            return;
        }
        if (promptTween) promptTween->PlayForward();
        timer.Start();
    }
    if (timer.IsRunning() && timer.HasElapsed(duration)) {
        timer.Stop();
        if (promptTween) promptTween->PlayReverse();
    }
}

void ExitToTitlePrompt::OnDestroy() {
    // The prompt hangs under an interface panel, not under this object, so it has to be destroyed
    // explicitly.
    if (prompt_) Object::Destroy(prompt_);
    MonoBehaviour::OnDestroy();
}

// ---- CanvasGroupButton ----

void CanvasGroupButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Enable", &CanvasGroupButton::Enable);
    r.Method("Disable", &CanvasGroupButton::Disable);
}

void CanvasGroupButton::Awake() {
    Button::Awake();
    // Both components are optional and must sit on the button's own object; Enable and Disable
    // skip whichever is absent.
    transition = GetComponent<CanvasGroupTransition>();
    canvasGroup = GetComponent<CanvasGroup>();
}

void CanvasGroupButton::Enable() {
    if (canvasGroup) canvasGroup->set_interactable(true);
    if (transition) transition->Play(ActionHandler(), 1.0f);
}

void CanvasGroupButton::Disable() {
    // Interaction goes off at once, before the fade to 0, so the button does not accept clicks
    // while it is still partly visible. The empty handler means nothing runs when the fade ends.
    if (canvasGroup) canvasGroup->set_interactable(false);
    if (transition) transition->Play(ActionHandler(), 0.0f);
}

// ---- Self hiders ----

void SelfHider::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Hide", &SelfHider::Hide);
    r.Method("HideOnFinished", &SelfHider::HideOnFinished);
    r.Method("HideOnClick", &SelfHider::HideOnClick);
}

void HideSelf::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Hide", &HideSelf::Hide);
}

// ---- Hint roots ----

void DeviceHintRoot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
}

void DeviceHintRoot::Start() {
    if (!target) return;
    // The target is switched on whatever the device; the first Update then sets the right state.
    target->SetActive(true);
    for (const Ref<UILabel>& label : target->GetComponentsInChildren<UILabel>(true)) {
        label->gameObject()->SetActive(true);
        const Ref<LocalizedLabel> localiser = label->GetComponent<LocalizedLabel>();
        if (!localiser) continue;
        // The localiser is turned off so that it cannot replace the text set below. That text is
        // therefore the one for the language at start. Labels without a localiser are activated
        // but keep their text.
        localiser->set_enabled(false);
        // An empty translation keeps the prefab's text.
        const std::string text = LocalisedText(localiser->get_Key());
        if (!text.empty()) label->set_text(text);
    }
}

void DeviceHintRoot::Update() {
    if (!target) return;
    // With no controller active, a root for touch compares false with false and shows, while a
    // controller root hides. The target should be an object other than this one, since an inactive
    // object gets no Update to show itself again.
    const bool show = InputDeviceMode::IsControllerActive() == ShowsForController();
    if (target->activeSelf() != show) target->SetActive(show);
}

// ---- InputDeviceObjectSwitch ----

void InputDeviceObjectSwitch::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("touchObject", touchObject);
    r.Field("controllerObject", controllerObject);
}

void InputDeviceObjectSwitch::OnEnable() {
    if (registered_) return;
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        // Set only once a stack took the registration, so a later OnEnable tries again if there
        // was none.
        registered_ = true;
    }
}

void InputDeviceObjectSwitch::OnDisable() {
    if (!registered_) return;
    if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    registered_ = false;
}

void InputDeviceObjectSwitch::OnDestroy() {
    // The stack was given a plain pointer to this object, so it must be taken off before the
    // object goes. After an earlier OnDisable the flag makes this a no-op.
    OnDisable();
    MonoBehaviour::OnDestroy();
}

void InputDeviceObjectSwitch::Handle(int code, int, GameEventArgs*) { OnHandlerMessage(code); }

void InputDeviceObjectSwitch::OnHandlerMessage(int id) {
    if (id == PlatformMessage::kLocalPlayerAdded || id == PlatformMessage::kLocalPlayerRemoved ||
        id == PlatformMessage::kControllerJoined)
        Apply();
}

void InputDeviceObjectSwitch::Apply() {
    // One reading decides both objects, so they cannot end up in the same state when both are set.
    // Either may be left empty.
    const bool controller = InputDeviceMode::IsControllerActive();
    if (touchObject) touchObject->SetActive(!controller);
    if (controllerObject) controllerObject->SetActive(controller);
}

// ---- InputDeviceVisibility ----

void InputDeviceVisibility::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("showForTouch", showForTouch);
}

// Repeated calls with the same value do nothing. Without an event manager the flag stays as it
// was, so a later call can try again. The handler is kept because removal must name the one that
// was added.
void InputDeviceVisibility::Listen(bool on) {
    if (on == listening_) return;
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    if (on) {
        handler_ = GameEventHandler::Handler([self = Ref<InputDeviceVisibility>(this)](GameEventId, Ref<GameObject>, GameEventArgs*) {
            if (self) self->Apply();
        });
        bus->AddListener(handler_, GameEventId::TouchControllerSwitched);
    } else {
        bus->RemoveListener(handler_, GameEventId::TouchControllerSwitched);
        handler_ = {};
    }
    listening_ = on;
}

void InputDeviceVisibility::OnEnable() {
    Listen(true);
    Apply();
}

// Hidden by its own rule it keeps listening: the next device change must be able to show it.
void InputDeviceVisibility::OnDisable() {
    // When something else turned the object off, listening stops until the next OnEnable.
    if (!hiding_) Listen(false);
}

void InputDeviceVisibility::OnDestroy() {
    hiding_ = false;
    // Called directly because an object hidden by its own rule is still listening at this point.
    Listen(false);
    MonoBehaviour::OnDestroy();
}

void InputDeviceVisibility::Apply() {
    const bool show = showForTouch == InputDeviceMode::IsTouchMode();
    if (gameObject()->activeSelf() == show) return;
    // Must be set before SetActive, which runs OnDisable during the call, and OnDisable reads it.
    // Example: with showForTouch true, a switch to a controller hides the object with hiding_
    // true, so the listener stays and a return to touch shows it. Showing runs OnEnable and Apply
    // again, which stops at the test above because the state already matches.
    hiding_ = !show;
    gameObject()->SetActive(show);
}

// ---- PopupClickDismiss ----

void PopupClickDismiss::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("ReportMisuse", &PopupClickDismiss::ReportMisuse);
}

// Only logs; the dismissing itself is done by Update, which polls the mouse.
void PopupClickDismiss::ReportMisuse() { Debug::LogError(kMisuseError); }

void PopupClickDismiss::Update() {
    // True only in the frame where the left button goes down, so holding it does not dismiss
    // further popups.
    if (!Input::GetMouseButtonDown(0)) return;
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->DismissTopPopup();
}

}  // namespace game
