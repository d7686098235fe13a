#pragma once
// Small interface behaviours placed in scenes and prefabs. Most show or hide objects by the kind
// of input device in use: touch mode (no current controller, or the touch screen's) or
// controller mode. The others: a press-twice prompt that returns to the title, a button whose
// canvas group fades in and out, objects that hide themselves when a scene event says so, and a
// mouse click that dismisses the top modal popup.
#include <string>

#include "engine/object/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/input/InputAction.h"

namespace kits::widgets {
class UITweener;
}

namespace game {

class CanvasGroupTransition;

namespace InputDeviceMode {
// Touch mode by the first local player's controller: none, or the touch screen's.
bool IsTouchMode();
// Controller mode by the input manager's active controller (one that is not the touch screen's).
bool IsControllerActive();
}  // namespace InputDeviceMode

// Button 1 once shows a prompt for a while; a second press while it shows returns to the title.
// Presses while the game is paused do not count.
class ExitToTitlePrompt : public MonoBehaviour {
    ENGINE_COMPONENT(ExitToTitlePrompt, MonoBehaviour)
public:
    static constexpr const char* kTokenText = "[jump]";
    static constexpr const char* kSeparator = "  ";
    static constexpr const char* kPromptKey = "PROMPT_EXIT_TO_TITLE";
    static constexpr InputAction kButton = InputAction::Jump;

    void Reflect(Reflector& r) override;

    bool get_Armed() const { return timer.IsRunning(); }
    Ref<GameObject> get_Prompt() const { return prompt_; }

    Ref<GameObject> promptPrefab;
    float duration = 3.0f;
    GameTimer timer;
    Ref<kits::widgets::UITweener> promptTween;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<GameObject> prompt_;
};

// An engine-interface button whose canvas group fades in (enabled) or out (disabled).
class CanvasGroupButton : public Button {
    ENGINE_COMPONENT(CanvasGroupButton, Button)
public:
    void Reflect(Reflector& r) override;
    void Enable();
    void Disable();

    Ref<CanvasGroupTransition> transition;
    Ref<CanvasGroup> canvasGroup;

protected:
    void Awake() override;
};

// Deactivates its object from scene events (three entries for the three events that use it).
class SelfHider : public MonoBehaviour {
    ENGINE_COMPONENT(SelfHider, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Hide() { gameObject()->SetActive(false); }
    void HideOnFinished() { gameObject()->SetActive(false); }
    void HideOnClick() { gameObject()->SetActive(false); }
};

class HideSelf : public MonoBehaviour {
    ENGINE_COMPONENT(HideSelf, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Hide() { gameObject()->SetActive(false); }
};

// The hints of one kind of device: the target shows while that kind is in use.
class DeviceHintRoot : public MonoBehaviour {
    ENGINE_COMPONENT(DeviceHintRoot, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    Ref<GameObject> target;

protected:
    // Shows the target and its labels, each with its key's text now (their localisers off).
    void Start() override;
    void Update() override;
    virtual bool ShowsForController() const { return false; }
};

class ControllerHintRoot : public DeviceHintRoot {
    ENGINE_COMPONENT(ControllerHintRoot, DeviceHintRoot)
protected:
    bool ShowsForController() const override { return true; }
};

class TouchHintRoot : public DeviceHintRoot {
    ENGINE_COMPONENT(TouchHintRoot, DeviceHintRoot)
protected:
    bool ShowsForController() const override { return false; }
};

// One object for touch, one for controllers, applied at start and when local players or
// controllers come and go (platform messages 0, 1 and 22).
class InputDeviceObjectSwitch : public MonoBehaviour, public IPlatformMessageHandler {
    ENGINE_COMPONENT(InputDeviceObjectSwitch, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Handle(int code, int value, GameEventArgs* payload) override;
    void OnHandlerMessage(int id);
    void Apply();

    Ref<GameObject> touchObject;
    Ref<GameObject> controllerObject;

protected:
    void Start() override { Apply(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

// The object is active exactly while the touch mode is what it shows for; re-applied when the
// active input device changes (event 81).
class InputDeviceVisibility : public MonoBehaviour {
    ENGINE_COMPONENT(InputDeviceVisibility, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Apply();

    bool showForTouch = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EventSubscription events_;
    bool hiding_ = false;
};

// A mouse press dismisses the top modal popup (one per press, however many are stacked).
class PopupClickDismiss : public MonoBehaviour {
    ENGINE_COMPONENT(PopupClickDismiss, MonoBehaviour)
public:
    static constexpr const char* kMisuseError = "PopupClickDismiss: popups are dismissed by the mouse only";
    void Reflect(Reflector& r) override;
    void ReportMisuse();

protected:
    void Update() override;
};

}  // namespace game
