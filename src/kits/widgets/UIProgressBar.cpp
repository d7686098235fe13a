/*
 * Turns a value from 0 to 1 into the look of a bar, and pointer positions back into a value. Set
 * clamps and stores, and only when the stepped value differs does it redraw and, if asked, notify.
 * Pointer input on sliders and scroll bars goes through ScreenToValue, which measures along the
 * same widget edges that place the thumb. The scroll bar differs in drawing a piece of fixed size
 * that travels, so it maps positions over the room left beside that piece.
 */
#include "kits/widgets/UIProgressBar.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UISprite.h"

namespace kits::widgets {
namespace {

using engine::Mathf;

Ref<UIProgressBar>& currentBar() {
    static Ref<UIProgressBar> b;
    return b;
}

// The edge midpoints of a rect along an axis (world space): start and end.
void Edges(const UIWidget& w, bool horizontal, Vector3& start, Vector3& end) {
    const std::array<Vector3, 4> c = w.worldCorners();  // bottom-left, top-left, top-right, bottom-right
    if (horizontal) {
        start = (c[0] + c[1]) * 0.5f;
        end = (c[2] + c[3]) * 0.5f;
    } else {
        start = (c[0] + c[3]) * 0.5f;
        end = (c[1] + c[2]) * 0.5f;
    }
}

}  // namespace

// --- UIProgressBar ---

void UIProgressBar::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("foregroundWidget", foregroundWidget);
    r.Field("backgroundWidget", backgroundWidget);
    r.Field("thumb", thumb);
    r.Field("fillDirection", fillDirection);
    r.Field("numberOfSteps", numberOfSteps);
    r.Field("value", rawValue_);
    r.Field("onChange", onChange);
    r.Method("ForceUpdate", &UIProgressBar::ForceUpdate);
}

Ref<UIProgressBar> UIProgressBar::current() { return currentBar(); }

float UIProgressBar::value() const {
    const float v = Mathf::Clamp01(rawValue_);
    // N steps give N - 1 intervals, with both ends included. With 5 steps, 0.6 becomes 2.4, rounds
    // to 2 and yields 0.5. A count of 0 or 1 leaves the value continuous and avoids dividing by
    // zero.
    if (numberOfSteps > 1) return float(Mathf::RoundToInt(v * float(numberOfSteps - 1))) / float(numberOfSteps - 1);
    return v;
}

void UIProgressBar::Set(float v, bool notify) {
    // Read before rawValue_ is overwritten, as value() derives from it. Both sides of the
    // comparison are stepped, so with 5 steps a move from 0.5 to 0.6 is stored but neither redraws
    // nor notifies.
    const float before = value();
    rawValue_ = Mathf::Clamp01(v);
    if (value() == before) return;
    UpdateVisuals();
    if (notify) Notify();
}

void UIProgressBar::ForceUpdate() {
    UpdateVisuals();
    Notify();
}

void UIProgressBar::Notify() { ExecuteAsCurrent(currentBar(), Ref<UIProgressBar>(this), onChange); }

// Goes through ForceUpdate rather than Set, so listeners hear the initial value although nothing
// has changed.
void UIProgressBar::Start() { ForceUpdate(); }

float UIProgressBar::alpha() const {
    if (foregroundWidget) return foregroundWidget->alpha();
    if (backgroundWidget) return backgroundWidget->alpha();
    return 1.0f;
}

void UIProgressBar::set_alpha(float a) {
    if (foregroundWidget) foregroundWidget->set_alpha(a);
    if (backgroundWidget) backgroundWidget->set_alpha(a);
}

Ref<UIWidget> UIProgressBar::SpanWidget() const {
    if (backgroundWidget) return backgroundWidget;
    if (foregroundWidget) return foregroundWidget;
    return GetComponent<UIWidget>();
}

Vector3 UIProgressBar::PointAlong(float t) const {
    Vector3 start, end;
    // SpanWidget must not be null here; UpdateVisuals checks it before calling.
    Edges(*SpanWidget(), horizontal(), start, end);
    // Swapping the ends puts value 0 at the right or top edge for inverted directions, and
    // ScreenToValue does the same so that drawing and input agree.
    if (inverted()) std::swap(start, end);
    return start + (end - start) * t;
}

void UIProgressBar::UpdateVisuals() {
    const float v = value();
    if (UIWidget* fg = foregroundWidget.get()) {
        UIBasicSprite* sprite = dynamic_cast<UIBasicSprite*>(fg);
        if (sprite && sprite->type() == SpriteType::Filled) {
            // A filled sprite does its own cutting, so its draw region is reset to the whole;
            // otherwise the bar would be shortened twice.
            sprite->set_fillAmount(v);
            sprite->set_drawRegion({0, 0, 1, 1});
        } else {
            switch (fillDirection) {
                case ProgressFill::LeftToRight: fg->set_drawRegion({0, 0, v, 1}); break;
                // The region is left, bottom, right, top as fractions of the widget. A value of
                // 0.25 filling from the right gives 0.75 to 1.
                case ProgressFill::RightToLeft: fg->set_drawRegion({1 - v, 0, 1, 1}); break;
                case ProgressFill::BottomToTop: fg->set_drawRegion({0, 0, 1, v}); break;
                case ProgressFill::TopToBottom: fg->set_drawRegion({0, 1 - v, 1, 1}); break;
            }
        }
    }
    if (engine::Transform* t = thumb.get(); t && SpanWidget()) {
        const Vector3 p = PointAlong(v);
        // The thumb keeps its own z, so only its place in the plane follows the bar.
        t->set_position({p.x, p.y, t->position().z});
    }
}

float UIProgressBar::ScreenToValue(const Vector2& screenPoint) const {
    const Ref<UIWidget> span = SpanWidget();
    const Ref<UIRoot> root = span ? UIRoot::Find(span->transform()) : Ref<UIRoot>();
    if (!root) return value();
    Vector3 start, end;
    Edges(*span, horizontal(), start, end);
    if (inverted()) std::swap(start, end);
    const Vector2 a = root->WorldToScreenPoint(start), b = root->WorldToScreenPoint(end);
    const Vector2 axis = b - a;
    const float len = axis.sqrMagnitude();
    // A bar with no length on screen cannot be measured, and dividing by it would fail; the
    // current value is returned, as it is when there is no root.
    if (len <= 1e-6f) return value();
    const Vector2 d = screenPoint - a;
    // Projects the point onto the bar's axis, so movement across the bar has no effect and rotated
    // bars work too. From (100, 50) to (300, 50), the point (150, 80) gives 50 * 200 / 40000 =
    // 0.25.
    return Mathf::Clamp01((d.x * axis.x + d.y * axis.y) / len);
}

// --- UISlider ---

void UISlider::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Method("OnPress", &UISlider::OnPress);
    r.Method("OnDrag", &UISlider::OnDrag);
}

void UISlider::Awake() {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_touchable(true);
}

void UISlider::OnPress(bool isPressed) {
    if (isPressed && enabled()) set_value(ScreenToValue(UICamera::lastEventPosition()));
}

void UISlider::OnDrag(Vector2) {
    // Uses the pointer's absolute position and not the drag delta, so no error builds up over a
    // long drag.
    if (enabled()) set_value(ScreenToValue(UICamera::lastEventPosition()));
}

// --- UIScrollBar ---

void UIScrollBar::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("barSize", barSize_);
    r.Method("OnPress", &UIScrollBar::OnPress);
    r.Method("OnDrag", &UIScrollBar::OnDrag);
}

void UIScrollBar::Awake() {
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_touchable(true);
}

void UIScrollBar::set_barSize(float s) {
    s = Mathf::Clamp01(s);
    if (s == barSize_) return;
    barSize_ = s;
    // The size changes the picture but not the value, so there is a redraw and no notification.
    UpdateVisuals();
}

void UIScrollBar::UpdateVisuals() {
    const float v = value();
    if (UIWidget* fg = foregroundWidget.get()) {
        // The piece travels over 1 - barSize_. At value 0.5 and size 0.2 it covers 0.4 to 0.6;
        // inverted directions mirror the two ends around the middle.
        const float lo = v * (1.0f - barSize_), hi = lo + barSize_;
        const float a = inverted() ? 1.0f - hi : lo, b = inverted() ? 1.0f - lo : hi;
        fg->set_drawRegion(horizontal() ? Vector4(a, 0, b, 1) : Vector4(0, a, 1, b));
    }
}

void UIScrollBar::OnPress(bool isPressed) {
    if (!isPressed || !enabled()) return;
    // Grabbing the bar keeps the grab point under the finger; pressing the track jumps there.
    const float at = ScreenToValue(UICamera::lastEventPosition());
    const float lo = value() * (1.0f - barSize_);
    // With the piece at 0.4 to 0.6, a press at 0.45 stores 0.05, and OnDrag returns (0.45 - 0.05)
    // / 0.8 = 0.5, so nothing jumps. A press at 0.9 stores half the size, 0.1, which centres the
    // piece there and gives 1.
    grabOffset_ = at >= lo && at <= lo + barSize_ ? at - lo : barSize_ * 0.5f;
    OnDrag({});
}

void UIScrollBar::OnDrag(Vector2) {
    if (!enabled()) return;
    const float at = ScreenToValue(UICamera::lastEventPosition());
    const float room = 1.0f - barSize_;
    // A piece that fills the track has nowhere to go, so the value is 0 and the division by almost
    // nothing is avoided.
    set_value(room > 1e-4f ? (at - grabOffset_) / room : 0.0f);
}

}  // namespace kits::widgets
