/*
 * Shows a button's state by colour and sprite, runs its click list, and keeps toggles of a group
 * exclusive. Hover and press messages end in the virtual SetState, so a UIButton starts the colour
 * fade first and then swaps its sprite. Toggles keep no list of their group: they search the live
 * objects whenever a group matters. The button or toggle whose handlers run is kept in a
 * function-local static that current() reads.
 */
#include "kits/widgets/UIButton.h"

#include "engine/object/GameObject.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"

namespace kits::widgets {
namespace {

Ref<UIButton>& currentButton() {
    static Ref<UIButton> b;
    return b;
}

Ref<UIToggle>& currentToggle() {
    static Ref<UIToggle> t;
    return t;
}

// A press, hover or click target takes touches.
void MakeTouchable(const engine::GameObject& go) {
    if (const Ref<UIWidget> w = go.GetComponent<UIWidget>()) w->set_touchable(true);
}

}  // namespace

// --- UIButtonColor ---

void UIButtonColor::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("tweenTarget", tweenTarget);
    r.Field("hover", hover);
    r.Field("pressed", pressed);
    r.Field("disabledColor", disabledColor);
    r.Field("duration", duration);
    r.Method("OnHover", &UIButtonColor::OnHover);
    r.Method("OnPress", &UIButtonColor::OnPress);
}

void UIButtonColor::Awake() { MakeTouchable(*gameObject()); }

Ref<engine::GameObject> UIButtonColor::Target() const { return tweenTarget ? tweenTarget : gameObject(); }

Color UIButtonColor::defaultColor() const {
    if (!initialised_) {
        // Marked before the lookup: if the target has no widget, the stored colour, white at the
        // start, stands until it is set or reset.
        initialised_ = true;
        const Ref<engine::GameObject> target = Target();
        if (const Ref<UIWidget> w = target ? target->GetComponent<UIWidget>() : Ref<UIWidget>()) defaultColor_ = w->color();
    }
    return defaultColor_;
}

void UIButtonColor::set_defaultColor(const Color& c) {
    initialised_ = true;
    defaultColor_ = c;
}

void UIButtonColor::ResetDefaultColor() {
    // Whatever colour the target has at this moment becomes the normal one, so call this while no
    // tint or fade is showing.
    initialised_ = false;
    defaultColor();
}

Color UIButtonColor::ColorOf(ButtonState s) const {
    switch (s) {
        case ButtonState::Hover: return hover;
        case ButtonState::Pressed: return pressed;
        case ButtonState::Disabled: return disabledColor;
        case ButtonState::Normal: break;
    }
    return defaultColor();
}

void UIButtonColor::SetState(ButtonState s, bool instant) {
    defaultColor();  // the normal colour is read before the first tint
    // Recorded before the widget test, so state() is right even when there is nothing to tint.
    state_ = s;
    const Ref<engine::GameObject> target = Target();
    if (!target || !target->GetComponent<UIWidget>()) return;
    TweenColor::Begin(target, instant ? 0.0f : duration, ColorOf(s));
}

void UIButtonColor::UpdateColor(bool instant) { SetState(state_, instant); }

void UIButtonColor::OnHover(bool isOver) {
    if (isEnabled()) SetState(isOver ? ButtonState::Hover : ButtonState::Normal, false);
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!isEnabled()) return;
    // Mouse buttons carry the ids -1 to -3 (see UICamera), so an id below 0 means the mouse, which
    // can still be over the button after a release. A lifted finger leads back to Normal.
    if (isPressed) SetState(ButtonState::Pressed, false);
    else SetState(UICamera::hoveredObject() == gameObject() && UICamera::currentTouchID() < 0 ? ButtonState::Hover
                                                                                            : ButtonState::Normal,
                  false);
}

void UIButtonColor::OnDisable() {
    // Hover and Pressed are left at once, without a fade; a Disabled look is kept.
    if (state_ != ButtonState::Normal && state_ != ButtonState::Disabled) SetState(ButtonState::Normal, true);
}

// --- UIButton ---

void UIButton::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("onClick", onClick);
    r.Field("normalSprite", normalSprite);
    r.Field("hoverSprite", hoverSprite);
    r.Field("pressedSprite", pressedSprite);
    r.Field("disabledSprite", disabledSprite);
    r.Method("OnClick", &UIButton::OnClick);
}

Ref<UIButton> UIButton::current() { return currentButton(); }

void UIButton::Awake() {
    UIButtonColor::Awake();
    // SetState falls back to normalSprite, so an unset one is taken here from what the target
    // shows at the start.
    if (normalSprite.empty()) {
        const Ref<engine::GameObject> target = Target();
        if (const Ref<UISprite> s = target ? target->GetComponent<UISprite>() : Ref<UISprite>()) normalSprite = s->spriteName();
    }
}

bool UIButton::isEnabled() const {
    if (!enabled()) return false;
    const Ref<UIWidget> w = GetComponent<UIWidget>();
    return !w || w->touchable();
}

void UIButton::set_isEnabled(bool value) {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_touchable(value);
    SetState(value ? ButtonState::Normal : ButtonState::Disabled, false);
}

void UIButton::SetState(ButtonState s, bool instant) {
    UIButtonColor::SetState(s, instant);
    const Ref<engine::GameObject> target = Target();
    const Ref<UISprite> sprite = target ? target->GetComponent<UISprite>() : Ref<UISprite>();
    if (!sprite) return;
    const std::string& wanted = s == ButtonState::Hover      ? hoverSprite
                                : s == ButtonState::Pressed  ? pressedSprite
                                : s == ButtonState::Disabled ? disabledSprite
                                                             : normalSprite;
    // A state with no sprite of its own shows the normal one. With both empty the sprite is left
    // alone.
    const std::string& name = wanted.empty() ? normalSprite : wanted;
    if (!name.empty()) sprite->set_spriteName(name);
}

void UIButton::OnClick() {
    if (isEnabled()) ExecuteAsCurrent(currentButton(), Ref<UIButton>(this), onClick);
}

// --- UIToggle ---

void UIToggle::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("group", group);
    r.Field("activeSprite", activeSprite);
    r.Field("startsActive", startsActive);
    r.Field("optionCanBeNone", optionCanBeNone);
    r.Field("onChange", onChange);
    r.Method("OnClick", &UIToggle::OnClick);
}

Ref<UIToggle> UIToggle::current() { return currentToggle(); }

void UIToggle::Awake() {
    MakeTouchable(*gameObject());
    // Written directly, not through Set: starting on runs no onChange and switches no other toggle
    // off.
    value_ = startsActive;
    Show(true);
}

Ref<UIToggle> UIToggle::GetActiveToggle(int g) {
    // The first match of the search is returned; for group 0 that is an ungrouped toggle that is
    // on.
    for (const Ref<UIToggle>& t : engine::Object::FindObjectsOfType<UIToggle>())
        if (t && t->group == g && t->value_) return t;
    return {};
}

void UIToggle::OnClick() {
    if (enabled()) set_value(!value_);
}

void UIToggle::Show(bool instant) {
    if (!activeSprite) return;
    if (instant) activeSprite->set_alpha(value_ ? 1.0f : 0.0f);
    else TweenAlpha::Begin(activeSprite->gameObject(), 0.15f, value_ ? 1.0f : 0.0f);
}

void UIToggle::Set(bool v, bool notify) {
    if (v == value_) return;
    if (!v && group != 0 && !optionCanBeNone) {
        // One of the group stays on.
        bool other = false;
        for (const Ref<UIToggle>& t : engine::Object::FindObjectsOfType<UIToggle>())
            other |= t && t.get() != this && t->group == group && t->value_;
        // Refusing changes neither value nor look and runs no handler: with A the only one on in
        // its group, a click on A does nothing.
        if (!other) return;
    }
    // The new value stands before any handler runs. With A on and B clicked, B turns on, A turns
    // off and runs its onChange, then B runs its own; A's handlers already find B on.
    value_ = v;
    Show(false);
    const Ref<UIToggle> self(this);
    if (v && group != 0)
        for (const Ref<UIToggle>& t : engine::Object::FindObjectsOfType<UIToggle>())
            if (t && t.get() != this && t->group == group && t->value_) {
                t->value_ = false;
                t->Show(false);
                if (notify) ExecuteAsCurrent(currentToggle(), t, t->onChange);
            }
    // The other toggles' handlers may have destroyed this one; `self` then tests false and its own
    // list is not run.
    if (notify && self) ExecuteAsCurrent(currentToggle(), self, onChange);
}

}  // namespace kits::widgets
