#pragma once
// Buttons. UIButtonColor tints a target widget by state (normal, hover, pressed, disabled) as
// the event camera's hover and press notifications arrive, fading over `duration` (unscaled)
// or at once. UIButton adds the click list and per-state sprites. UIToggle is an on/off
// button, optionally one of a group of which at most one is on.
#include <string>

#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

enum class ButtonState : int { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

class UIButtonColor : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIButtonColor, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    // The object whose widget is tinted; this object when unset.
    Ref<engine::GameObject> tweenTarget;
    Color hover{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
    Color pressed{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
    Color disabledColor = Color::grey;
    float duration = 0.2f;

    // The normal colour: the target widget's colour when first used, unless set.
    Color defaultColor() const;
    void set_defaultColor(const Color& c);
    ButtonState state() const { return state_; }
    void set_state(ButtonState s) { SetState(s, false); }
    // Goes to a state, fading to its colour, or at once.
    virtual void SetState(ButtonState s, bool instant);
    // Shows the current state's colour again (after the colours changed).
    void UpdateColor(bool instant);
    // Reads the normal colour from the target again.
    void ResetDefaultColor();
    virtual bool isEnabled() const { return enabled(); }

    Color ColorOf(ButtonState s) const;

    // The event camera's notifications.
    virtual void OnHover(bool isOver);
    virtual void OnPress(bool isPressed);

protected:
    void Awake() override;
    void OnDisable() override;
    Ref<engine::GameObject> Target() const;

private:
    mutable bool initialised_ = false;
    mutable Color defaultColor_ = Color::white;
    ButtonState state_ = ButtonState::Normal;
};

class UIButton : public UIButtonColor {
    ENGINE_COMPONENT(UIButton, UIButtonColor)
public:
    void Reflect(engine::Reflector& r) override;

    EventDelegateList onClick;
    // Sprites of the target's UISprite per state; an empty one keeps the normal sprite.
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

    // The button whose click list is running, or null.
    static Ref<UIButton> current();

    // Enabled and taking touches (its widget is touchable).
    bool isEnabled() const override;
    // Switches the widget's touches and the disabled look.
    void set_isEnabled(bool value);
    void SetState(ButtonState s, bool instant) override;

    void OnClick();

protected:
    void Awake() override;
};

class UIToggle : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIToggle, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    // Toggles of one group above 0 switch each other off.
    int group = 0;
    // Shown (alpha 1) while on, hidden (alpha 0) while off.
    Ref<UIWidget> activeSprite;
    bool startsActive = false;
    // Whether a grouped toggle may be switched off, leaving none on.
    bool optionCanBeNone = false;
    EventDelegateList onChange;

    static Ref<UIToggle> current();
    bool value() const { return value_; }
    void set_value(bool v) { Set(v, true); }
    // The toggle of the group that is on, or null.
    static Ref<UIToggle> GetActiveToggle(int group);

    void OnClick();

protected:
    void Awake() override;

private:
    void Set(bool v, bool notify);
    void Show(bool instant);
    bool value_ = false;
};

}  // namespace kits::widgets
