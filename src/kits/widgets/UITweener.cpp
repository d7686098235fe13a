/*
 * Advances a 0..1 factor each frame and turns it into a value on the tween's own object. Update
 * moves the factor and wraps, reflects or ends it; Sample then clamps it, bends it through Shape
 * and the animation curve, and hands the result to the subclass's OnUpdate, which blends from and
 * to and writes the outcome with set_value. The typed Begin functions fill in from and to before
 * Restart, because a zero duration samples the end value inside Restart. UIPlayTween starts a
 * group of such tweens and counts their finishes down before running its own list.
 */
#include "kits/widgets/UITweener.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"

namespace kits::widgets {
namespace {

using engine::Mathf;

// Returned by reference so that the finishing code can put the running tween in it and current()
// can read it back.
Ref<UITweener>& currentTween() {
    static Ref<UITweener> t;
    return t;
}

// Four parabolas end to end, for v in 0..1: the first rises to about 1, the others dip to 0.75,
// 0.9375 and 0.984375 at their middles and come back to about 1. At v = 1 the last one gives
// 0.0454546 squared times 7.5625, which is 0.015625, plus 0.984375, so the tween lands on its end
// value.
float Bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.909090f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

// Maps a clamped factor to an eased one, keeping 0 and 1 (nearly) in place for each method;
// steeper affects just the three ease methods.
float Shape(TweenMethod method, bool steeper, float v) {
    constexpr float pi = Mathf::PI;
    switch (method) {
        case TweenMethod::Linear: return v;
        case TweenMethod::EaseIn:
            // Slow start: v = 0.5 gives 1 - sin(45 degrees), about 0.293, and about 0.086 once
            // steeper squares it.
            v = 1.0f - std::sin(0.5f * pi * (1.0f - v));
            return steeper ? v * v : v;
        case TweenMethod::EaseOut:
            v = std::sin(0.5f * pi * v);
            // Steeper squares the distance still to go, not the value, which mirrors EaseIn: 0.5
            // gives about 0.707, or 0.914 when steeper.
            return steeper ? 1.0f - (1.0f - v) * (1.0f - v) : v;
        case TweenMethod::EaseInOut: {
            v = v - std::sin(2.0f * pi * v) / (2.0f * pi);
            if (!steeper) return v;
            // Works on the signed distance from the middle so that both halves stay symmetric. An
            // input of 0.25 is about 0.091 after the sine; centred is then -0.818, rest 0.182, and
            // the result about 0.017.
            const float centred = v * 2.0f - 1.0f;
            const float sign = centred < 0 ? -1.0f : 1.0f;
            const float rest = 1.0f - std::fabs(centred);
            return sign * (1.0f - rest * rest) * 0.5f + 0.5f;
        }
        case TweenMethod::BounceIn: return 1.0f - Bounce(1.0f - v);
        case TweenMethod::BounceOut: return Bounce(v);
    }
    return v;
}

}  // namespace

// --- UITweener ---

void UITweener::Reflect(engine::Reflector& r) {
    // Registers the settings and the finished list; the run state (factor, direction, start time)
    // is not registered.
    Super::Reflect(r);
    r.Field("method", method);
    r.Field("style", style);
    r.Field("animationCurve", animationCurve);
    r.Field("ignoreTimeScale", ignoreTimeScale);
    r.Field("delay", delay);
    r.Field("duration", duration);
    r.Field("steeperCurves", steeperCurves);
    r.Field("tweenGroup", tweenGroup);
    r.Field("onFinished", onFinished);
    r.Method("PlayForward", &UITweener::PlayForward);
    r.Method("PlayReverse", &UITweener::PlayReverse);
    r.Method("Toggle", &UITweener::Toggle);
    r.Method("ResetToBeginning", &UITweener::ResetToBeginning);
}

Ref<UITweener> UITweener::current() { return currentTween(); }

engine::AnimationCurve UITweener::DefaultCurve() {
    // Tangents of 1 make the Hermite curve the straight line.
    return engine::AnimationCurve({engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)});
}

float UITweener::amountPerDelta() const {
    const float rate = duration > 0.0f ? 1.0f / duration : 1000.0f;
    return reverse_ ? -rate : rate;
}

void UITweener::Update() {
    const float dt = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    const float now = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
    // The start time is fixed on the first Update of a run, on the clock chosen by
    // ignoreTimeScale, so the delay counts from that frame and not from the call that enabled the
    // tween. With no delay the factor moves in this same frame.
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
    }
    if (now < startTime_) return;
    // Without a duration the factor crosses its whole range in one step.
    factor_ += (duration > 0.0f ? amountPerDelta() * dt : (reverse_ ? -1.0f : 1.0f));
    if (style == TweenStyle::Loop) {
        // Keeps the overshoot so that the period does not drift: 1.25 becomes 0.25, and in reverse
        // -0.25 becomes 0.75, since floor gives -1.
        if (factor_ > 1.0f || factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style == TweenStyle::PingPong) {
        if (factor_ > 1.0f) {
            // Reflects the overshoot at the end just passed: 1.25 becomes 0.75 and now runs back;
            // below, -0.25 becomes 0.25 and runs forward.
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            reverse_ = !reverse_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            reverse_ = !reverse_;
        }
    }
    const bool done = style == TweenStyle::Once && (duration <= 0.0f || factor_ >= 1.0f || factor_ <= 0.0f);
    if (!done) {
        Sample(factor_, false);
        return;
    }
    // Drops the overshoot so that the stored factor rests exactly on an end, from which a later
    // Play or Toggle continues.
    factor_ = Mathf::Clamp01(factor_);
    Sample(factor_, true);
    // Off before the callbacks, so that a callback may play the tween again.
    set_enabled(false);
    ExecuteAsCurrent(currentTween(), Ref<UITweener>(this), onFinished);
}

// The factor is clamped before shaping, but the curve's output is not clamped after it, so a curve
// that overshoots carries the value past from or to. A curve with no keys is skipped.
void UITweener::Sample(float factor, bool isFinished) {
    float v = Shape(method, steeperCurves, Mathf::Clamp01(factor));
    if (animationCurve.length() > 0) v = animationCurve.Evaluate(v);
    OnUpdate(v, isFinished);
}

void UITweener::Play(bool forward) {
    reverse_ = !forward;
    // A tween already running keeps its start time and merely changes direction from its current
    // factor; only one that was off goes through the delay again.
    if (!enabled()) {
        started_ = false;
        set_enabled(true);
    }
    Sample(factor_, false);
}

void UITweener::Toggle() {
    // Passing reverse_ as the forward flag flips the direction: a forward run has reverse_ false,
    // so it plays in reverse. At factor 0 there is nothing to run back, so it plays forward.
    if (factor_ > 0.0f) Play(reverse_);
    else Play(true);
}

// Keeps the direction and does not enable the tween; it moves the factor and shows the value
// there.
void UITweener::ResetToBeginning() {
    started_ = false;
    factor_ = reverse_ ? 1.0f : 0.0f;
    Sample(factor_, false);
}

// Overwrites style and curve as well as the run state, but leaves method, delay, group and
// finished list as they were. With a positive duration nothing is sampled here, so the value first
// changes in Update.
void UITweener::Restart(float d) {
    started_ = false;
    duration = d;
    factor_ = 0.0f;
    reverse_ = false;
    style = TweenStyle::Once;
    animationCurve = DefaultCurve();
    set_enabled(true);
    if (d <= 0.0f) {
        // No time to take: jump to the end now.
        Sample(1.0f, true);
        set_enabled(false);
    }
}

// --- the tweens ---

void TweenAlpha::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
}

UIRect* TweenAlpha::Target() const {
    // Searched on first use and then kept; while no rect is found, each call searches again.
    if (!target_) target_ = GetComponent<UIRect>();
    return target_.get();
}

float TweenAlpha::value() const {
    const UIRect* t = Target();
    return t ? t->alpha() : 1.0f;
}

void TweenAlpha::set_value(float v) {
    if (UIRect* t = Target()) t->set_alpha(v);
}

// Unclamped, so that a curve going beyond 0..1 can overshoot.
void TweenAlpha::OnUpdate(float f, bool) { set_value(Mathf::LerpUnclamped(from, to, f)); }

// Reuses the object's tween when there is one, so a new call takes over a running fade: begun
// while alpha is 0.4, it goes on from 0.4 without a jump. The other Begin functions below work the
// same way.
Ref<TweenAlpha> TweenAlpha::Begin(const Ref<engine::GameObject>& go, float d, float alpha) {
    Ref<TweenAlpha> t = go->GetComponent<TweenAlpha>();
    if (!t) t = go->AddComponent<TweenAlpha>();
    t->from = t->value();
    t->to = alpha;
    t->Restart(d);
    return t;
}

void TweenPosition::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
    r.Field("worldSpace", worldSpace);
}

Vector3 TweenPosition::value() const { return worldSpace ? transform()->position() : transform()->localPosition(); }

void TweenPosition::set_value(const Vector3& v) {
    if (worldSpace) transform()->set_position(v);
    else transform()->set_localPosition(v);
}

void TweenPosition::OnUpdate(float f, bool) { set_value(from * (1.0f - f) + to * f); }

Ref<TweenPosition> TweenPosition::Begin(const Ref<engine::GameObject>& go, float d, const Vector3& pos) {
    Ref<TweenPosition> t = go->GetComponent<TweenPosition>();
    if (!t) t = go->AddComponent<TweenPosition>();
    // Read and written in the tween's own space: an existing tween with worldSpace set takes pos
    // as a world position, a newly added one as a local position.
    t->from = t->value();
    t->to = pos;
    t->Restart(d);
    return t;
}

void TweenScale::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
}

Vector3 TweenScale::value() const { return transform()->localScale(); }
void TweenScale::set_value(const Vector3& v) { transform()->set_localScale(v); }
void TweenScale::OnUpdate(float f, bool) { set_value(from * (1.0f - f) + to * f); }

Ref<TweenScale> TweenScale::Begin(const Ref<engine::GameObject>& go, float d, const Vector3& scale) {
    Ref<TweenScale> t = go->GetComponent<TweenScale>();
    if (!t) t = go->AddComponent<TweenScale>();
    t->from = t->value();
    t->to = scale;
    t->Restart(d);
    return t;
}

void TweenRotation::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
    r.Field("quaternionLerp", quaternionLerp);
}

engine::Quaternion TweenRotation::value() const { return transform()->localRotation(); }
void TweenRotation::set_value(const engine::Quaternion& q) { transform()->set_localRotation(q); }

// Without quaternionLerp each angle is blended on its own, so turns can go the long way: from 0 to
// 350 degrees about one axis is at 175 halfway, while the quaternion path passes 355.
void TweenRotation::OnUpdate(float f, bool) {
    set_value(quaternionLerp ? engine::Quaternion::Slerp(engine::Quaternion::Euler(from), engine::Quaternion::Euler(to), f)
                             : engine::Quaternion::Euler(from * (1.0f - f) + to * f));
}

void TweenColor::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
}

// The widget is looked up on each call. Without one the value reads as white and writing does
// nothing.
Color TweenColor::value() const {
    const Ref<UIWidget> w = GetComponent<UIWidget>();
    return w ? w->color() : Color::white;
}

void TweenColor::set_value(const Color& c) {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_color(c);
}

void TweenColor::OnUpdate(float f, bool) { set_value(from * (1.0f - f) + to * f); }

Ref<TweenColor> TweenColor::Begin(const Ref<engine::GameObject>& go, float d, const Color& color) {
    Ref<TweenColor> t = go->GetComponent<TweenColor>();
    if (!t) t = go->AddComponent<TweenColor>();
    t->from = t->value();
    t->to = color;
    t->Restart(d);
    return t;
}

void TweenWidth::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
}

int TweenWidth::value() const {
    const Ref<UIWidget> w = GetComponent<UIWidget>();
    return w ? w->width() : 0;
}

void TweenWidth::set_value(int v) {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_width(v);
}

// Blends in float and rounds to whole units: 100 to 105 at 0.25 is 101.25, so 101. An overshoot
// below zero ends as 0 in set_width.
void TweenWidth::OnUpdate(float f, bool) { set_value(Mathf::RoundToInt(float(from) * (1.0f - f) + float(to) * f)); }

void TweenHeight::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("from", from);
    r.Field("to", to);
}

int TweenHeight::value() const {
    const Ref<UIWidget> w = GetComponent<UIWidget>();
    return w ? w->height() : 0;
}

void TweenHeight::set_value(int v) {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_height(v);
}

// Rounds as the width does; set_height also stops at 0.
void TweenHeight::OnUpdate(float f, bool) { set_value(Mathf::RoundToInt(float(from) * (1.0f - f) + float(to) * f)); }

// --- UIPlayTween ---

void UIPlayTween::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("tweenTarget", tweenTarget);
    r.Field("tweenGroup", tweenGroup);
    r.Field("trigger", trigger);
    r.Field("playDirection", playDirection);
    r.Field("resetOnPlay", resetOnPlay);
    r.Field("includeChildren", includeChildren);
    r.Field("onFinished", onFinished);
    r.Method("Play", &UIPlayTween::Play);
    r.Method("OnClick", &UIPlayTween::OnClick);
    r.Method("OnDoubleClick", &UIPlayTween::OnDoubleClick);
    r.Method("OnHover", &UIPlayTween::OnHover);
    r.Method("OnPress", &UIPlayTween::OnPress);
    r.Method("OnSelect", &UIPlayTween::OnSelect);
}

void UIPlayTween::Play(bool forward) {
    const Ref<engine::GameObject> target = tweenTarget ? tweenTarget : gameObject();
    const std::vector<Ref<UITweener>> tweens =
        includeChildren ? target->GetComponentsInChildren<UITweener>(true) : target->GetComponents<UITweener>();
    // A Reverse playDirection swaps the meaning of forward, so a hover that plays in reverse on
    // entering plays forward on leaving.
    const bool toward = playDirection == TweenDirection::Reverse ? !forward : forward;
    // Restarts the count for this call; it ends up as the number of tweens in the group that were
    // started.
    active_ = 0;
    for (const Ref<UITweener>& t : tweens) {
        if (!t || t->tweenGroup != tweenGroup) continue;
        ++active_;
        t->onFinished.Add(EventDelegate(this, &UIPlayTween::OnTweenFinished), true);
        // Each tween turns around from its own state, so the forward argument has no effect here.
        if (playDirection == TweenDirection::Toggle) t->Toggle();
        else {
            if (resetOnPlay) {
                // Direction first: ResetToBeginning reads it to choose factor 0 or 1. Resetting
                // before this call would go to the start of the previous direction.
                t->Play(toward);
                t->ResetToBeginning();
            }
            t->Play(toward);
        }
    }
}

// With three tweens the count goes 3, 2, 1, 0 and the list runs on the third finish. The check for
// a positive count ignores notifications that arrive once it is 0.
void UIPlayTween::OnTweenFinished() {
    if (active_ > 0 && --active_ == 0) onFinished.Execute();
}

void UIPlayTween::OnClick() {
    if (trigger == PlayTrigger::OnClick) Play(true);
}

void UIPlayTween::OnDoubleClick() {
    if (trigger == PlayTrigger::OnDoubleClick) Play(true);
}

void UIPlayTween::OnHover(bool isOver) {
    // The plain OnHover trigger follows the state, forward on entering and back on leaving. The
    // True and False triggers react to one of the two changes and pass forward for it; OnPress and
    // OnSelect follow the same pattern.
    if (trigger == PlayTrigger::OnHover || (trigger == PlayTrigger::OnHoverTrue && isOver) ||
        (trigger == PlayTrigger::OnHoverFalse && !isOver))
        Play(trigger == PlayTrigger::OnHover ? isOver : true);
}

void UIPlayTween::OnPress(bool isPressed) {
    if (trigger == PlayTrigger::OnPress || (trigger == PlayTrigger::OnPressTrue && isPressed) ||
        (trigger == PlayTrigger::OnPressFalse && !isPressed))
        Play(trigger == PlayTrigger::OnPress ? isPressed : true);
}

void UIPlayTween::OnSelect(bool selected) {
    if (trigger == PlayTrigger::OnSelect || (trigger == PlayTrigger::OnSelectTrue && selected) ||
        (trigger == PlayTrigger::OnSelectFalse && !selected))
        Play(trigger == PlayTrigger::OnSelect ? selected : true);
}

}  // namespace kits::widgets
