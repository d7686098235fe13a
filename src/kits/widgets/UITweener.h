#pragma once
// Tweens: components that move a value of their object from `from` to `to` over `duration`
// seconds while enabled, on unscaled time (the default, so menus animate while the game is
// paused) or on scaled time. The factor (0..1) advances after `delay`, shaped by the method
// and then by the animation curve (linear by default). Once stops at the end (the component
// disables itself, then runs its finished list with `current` set); Loop starts over; PingPong
// turns around at each end. Playing reverse runs the factor back to 0 from wherever it is.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

enum class TweenMethod : int { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
enum class TweenStyle : int { Once = 0, Loop = 1, PingPong = 2 };
enum class TweenDirection : int { Reverse = -1, Toggle = 0, Forward = 1 };

class UITweener : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UITweener, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    engine::AnimationCurve animationCurve = DefaultCurve();
    bool ignoreTimeScale = true;
    float delay = 0.0f;
    float duration = 1.0f;
    // Squares the easing of the ease methods.
    bool steeperCurves = false;
    // Tweens of one group play together (UIPlayTween).
    int tweenGroup = 0;
    EventDelegateList onFinished;

    // The tween whose finished list is running, or null.
    static Ref<UITweener> current();
    static engine::AnimationCurve DefaultCurve();

    float tweenFactor() const { return factor_; }
    void set_tweenFactor(float f) { factor_ = engine::Mathf::Clamp01(f); }
    // Signed factor change per second: positive forward, negative in reverse.
    float amountPerDelta() const;
    TweenDirection direction() const { return reverse_ ? TweenDirection::Reverse : TweenDirection::Forward; }

    // Enables the tween to run towards the end (forward) or the start; the value takes the
    // current factor at once. A tween that was off waits its delay again.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Reverses when past the start, else plays forward.
    void Toggle();
    // Back to the start of the current direction (factor 0 forward, 1 reverse), sampled; the
    // delay waits again.
    void ResetToBeginning();
    // Applies a factor (shaped by method and curve) to the value.
    void Sample(float factor, bool isFinished);

    void SetOnFinished(const EventDelegate& callback) { onFinished.Set(callback); }
    void AddOnFinished(const EventDelegate& callback) { onFinished.Add(callback); }
    void RemoveOnFinished(const EventDelegate& callback) { onFinished.Remove(callback); }

    // The current value becomes the start or the end.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // Finds a tween of type T on the object (or adds one) and starts it afresh for `duration`.
    template <class T>
    static Ref<T> Begin(const Ref<engine::GameObject>& go, float duration);

protected:
    void Update() override;
    void OnDisable() override { started_ = false; }
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // Starts afresh: factor 0, forward, once, the default curve, enabled (ends at once for 0 s).
    void Restart(float duration);

private:
    float factor_ = 0.0f;
    bool reverse_ = false;
    bool started_ = false;
    float startTime_ = 0.0f;
};

class TweenAlpha : public UITweener {
    ENGINE_COMPONENT(TweenAlpha, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    float from = 1.0f;
    float to = 1.0f;
    // The alpha of the object's rect (widget or panel).
    float value() const;
    void set_value(float v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static Ref<TweenAlpha> Begin(const Ref<engine::GameObject>& go, float duration, float alpha);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIRect* Target() const;
    mutable Ref<UIRect> target_;
};

class TweenPosition : public UITweener {
    ENGINE_COMPONENT(TweenPosition, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    Vector3 from, to;
    bool worldSpace = false;
    Vector3 value() const;
    void set_value(const Vector3& v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static Ref<TweenPosition> Begin(const Ref<engine::GameObject>& go, float duration, const Vector3& pos);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenScale : public UITweener {
    ENGINE_COMPONENT(TweenScale, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    Vector3 from = Vector3::one, to = Vector3::one;
    Vector3 value() const;
    void set_value(const Vector3& v);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static Ref<TweenScale> Begin(const Ref<engine::GameObject>& go, float duration, const Vector3& scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenRotation : public UITweener {
    ENGINE_COMPONENT(TweenRotation, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    // Euler angles in degrees; with quaternionLerp the rotation takes the short way between them.
    Vector3 from, to;
    bool quaternionLerp = false;
    engine::Quaternion value() const;
    void set_value(const engine::Quaternion& q);
    void SetStartToCurrentValue() override { from = value().eulerAngles(); }
    void SetEndToCurrentValue() override { to = value().eulerAngles(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenColor : public UITweener {
    ENGINE_COMPONENT(TweenColor, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    Color from = Color::white, to = Color::white;
    // The colour of the object's widget.
    Color value() const;
    void set_value(const Color& c);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static Ref<TweenColor> Begin(const Ref<engine::GameObject>& go, float duration, const Color& color);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenWidth : public UITweener {
    ENGINE_COMPONENT(TweenWidth, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    int from = 100, to = 100;
    int value() const;
    void set_value(int w);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenHeight : public UITweener {
    ENGINE_COMPONENT(TweenHeight, UITweener)
public:
    void Reflect(engine::Reflector& r) override;
    int from = 100, to = 100;
    int value() const;
    void set_value(int h);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// What makes a UIPlayTween play.
enum class PlayTrigger : int {
    OnClick = 0, OnHover = 1, OnPress = 2, OnHoverTrue = 3, OnHoverFalse = 4, OnPressTrue = 5, OnPressFalse = 6,
    OnSelect = 7, OnSelectTrue = 8, OnSelectFalse = 9, OnDoubleClick = 10,
};

// Plays the tweens of a group on a target (and optionally its children) when its object is
// clicked, hovered, pressed or selected, or when Play is called; runs onFinished when all of
// them have finished.
class UIPlayTween : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIPlayTween, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    Ref<engine::GameObject> tweenTarget;  // this object when unset
    int tweenGroup = 0;
    PlayTrigger trigger = PlayTrigger::OnClick;
    TweenDirection playDirection = TweenDirection::Forward;
    bool resetOnPlay = false;
    bool includeChildren = false;
    EventDelegateList onFinished;

    // Plays the group: forward (or the reverse of playDirection when false).
    void Play(bool forward);

    // The event camera's notifications.
    void OnClick();
    void OnDoubleClick();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool selected);

private:
    void OnTweenFinished();
    int active_ = 0;
};

template <class T>
Ref<T> UITweener::Begin(const Ref<engine::GameObject>& go, float duration) {
    Ref<T> t = go->GetComponent<T>();
    if (!t) t = go->AddComponent<T>();
    t->Restart(duration);
    return t;
}

}  // namespace kits::widgets
