#pragma once
// Small behaviours of menu and HUD objects, driven by scene data, widget-kit callbacks and engine
// messages. ChildSwitcher shows exactly the direct children of one name (switched in the next
// update, or at once); DelayedEnabler enables a widget some updates after start; SelfDeactivator
// keeps its object off; ButtonUpAction runs a callback when a button of the active controller
// goes up; FadeOutDeactivator turns its object off when its fade ends fully transparent;
// HighlightColourSwitch gives a button colour a normal and a highlight colour; PressedStateToggle
// keeps a button in its pressed look while its state is on; VirtualButtonPresser presses an input
// button on the active controller, or on the touch controls.
#include <string>
#include <vector>

#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"

namespace game {

class ChildSwitcher : public MonoBehaviour {
    ENGINE_COMPONENT(ChildSwitcher, MonoBehaviour)
public:
    static constexpr const char* kMissingChildText = "No child named ";
    static constexpr const char* kMissingChildPlace = " under ";

    void Reflect(Reflector& r) override;

    // The names of the direct children, in child order (read anew on each call).
    std::vector<std::string> ChildNames() const;
    void Show(const std::string& name, bool immediate);
    // The scene callbacks' form: switched in the next update.
    void ShowName(const std::string& name) { Show(name, false); }
    bool HasChild(const std::string& name) const;
    void Apply(const std::string& name);

    const std::string& get_CurrentName() const { return CurrentName; }
    void set_CurrentName(const std::string& name) { CurrentName = name; }
    bool get_Flag() const { return Flag; }
    void set_Flag(bool value) { Flag = value; }

    bool WarnIfMissing = true;
    std::string CurrentName;
    // Kept for scene data; nothing reads it.
    bool Flag = false;
    bool Pending = false;

protected:
    void Update() override;
};

class DelayedEnabler : public MonoBehaviour {
    ENGINE_COMPONENT(DelayedEnabler, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int FrameDelay = 1;
    Ref<kits::widgets::UIWidget> Target;
    int FramesLeft = 0;

protected:
    void Start() override;
    void Update() override;
};

class SelfDeactivator : public MonoBehaviour {
    ENGINE_COMPONENT(SelfDeactivator, MonoBehaviour)
protected:
    void Awake() override;
    void OnEnable() override;
};

class ButtonUpAction : public MonoBehaviour {
    ENGINE_COMPONENT(ButtonUpAction, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Runs a callback list that holds something.
    static void Run(kits::widgets::EventDelegateList& callback) {
        if (!callback.empty()) callback.Execute();
    }

    InputAction Button = InputAction::None;
    kits::widgets::EventDelegateList Action;

protected:
    void Update() override;
};

class FadeOutDeactivator : public MonoBehaviour {
    ENGINE_COMPONENT(FadeOutDeactivator, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void OnTweenFinished();

    Ref<kits::widgets::UITweener> Tween;
    Ref<kits::widgets::UIRect> Rect;

protected:
    void Start() override;
};

class HighlightColourSwitch : public MonoBehaviour {
    ENGINE_COMPONENT(HighlightColourSwitch, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void SetHighlighted(bool on);

    Color NormalColour = Color::white;
    Color HighlightColour = Color::white;
    Ref<kits::widgets::UIButtonColor> ButtonColour;

protected:
    void Awake() override;
};

class PressedStateToggle : public MonoBehaviour {
    ENGINE_COMPONENT(PressedStateToggle, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void SetState(bool value);
    bool get_State() const { return State; }
    void set_State(bool value) { State = value; }
    void SetLookActive(bool active);
    void PauseLook() { SetLookActive(false); }
    void ResumeLook() { SetLookActive(true); }
    void Activate() { ButtonUpAction::Run(OnActivated); }
    // The reset message: a toggle that is on goes off.
    void ResetState() {
        if (State) SetState(false);
    }

    kits::widgets::EventDelegateList OnSwitchedOn, OnSwitchedOff, OnActivated;
    Ref<kits::widgets::UIButtonColor> ButtonColour;
    bool State = false;

protected:
    void Awake() override;
    void Update() override;
};

class VirtualButtonPresser : public MonoBehaviour {
    ENGINE_COMPONENT(VirtualButtonPresser, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Press();

    InputAction Button = InputAction::None;
};

}  // namespace game
