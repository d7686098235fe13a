#include "kits/widgets/UIScrollView.h"

#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"
#include "kits/widgets/UIProgressBar.h"
#include "kits/widgets/WidgetTools.h"

namespace kits::widgets {
namespace {

using engine::Mathf;
using engine::Transform;

// A move of the panel's transform (parent space) as a move in the panel's own space.
Vector2 ToPanelSpace(const Transform& t, const Vector3& relative) {
    const Vector3 s = t.localScale();
    const Vector3 local = engine::Quaternion::Inverse(t.localRotation()) * relative;
    return {std::abs(s.x) > 1e-6f ? local.x / s.x : 0.0f, std::abs(s.y) > 1e-6f ? local.y / s.y : 0.0f};
}

Vector3 ToParentSpace(const Transform& t, const Vector3& local) {
    return t.localRotation() * Vector3::Scale(local, t.localScale());
}

// Moves a panel's content: the transform by `relative`, the clip region back by as much.
void MovePanel(UIPanel& panel, const Vector3& relative) {
    Transform& t = *panel.transform();
    t.set_localPosition(t.localPosition() + relative);
    panel.set_clipOffset(panel.clipOffset() - ToPanelSpace(t, relative));
}

}  // namespace

// --- UIScrollView ---

void UIScrollView::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("movement", movement);
    r.Field("dragEffect", dragEffect);
    r.Field("restrictWithinPanel", restrictWithinPanel);
    r.Field("disableDragIfFits", disableDragIfFits);
    r.Field("momentumAmount", momentumAmount);
    r.Field("scrollWheelFactor", scrollWheelFactor);
    r.Field("horizontalScrollBar", horizontalScrollBar);
    r.Field("verticalScrollBar", verticalScrollBar);
    r.Method("ResetPosition", &UIScrollView::ResetPosition);
    r.Method("UpdateScrollbars", &UIScrollView::UpdateScrollbars);
}

engine::Bounds UIScrollView::bounds() const { return WidgetTools::CalculateRelativeBounds(transform(), transform()); }

bool UIScrollView::shouldMove() const {
    const Ref<UIPanel> p = panel();
    if (!p) return false;
    const Vector4 clip = p->finalClipRegion();
    const Vector2 soft = p->clipSoftness();
    const Vector3 size = bounds().size();
    return (canMoveHorizontally() && size.x > clip.z - 2 * soft.x + 0.01f) ||
           (canMoveVertically() && size.y > clip.w - 2 * soft.y + 0.01f);
}

void UIScrollView::Start() {
    const EventDelegate listener(this, &UIScrollView::OnScrollBarChanged);
    if (horizontalScrollBar) horizontalScrollBar->onChange.Add(listener);
    if (verticalScrollBar) verticalScrollBar->onChange.Add(listener);
    UpdateScrollbars();
}

void UIScrollView::OnDestroy() {
    const EventDelegate listener(this, &UIScrollView::OnScrollBarChanged);
    if (horizontalScrollBar) horizontalScrollBar->onChange.Remove(listener);
    if (verticalScrollBar) verticalScrollBar->onChange.Remove(listener);
}

void UIScrollView::Press(bool isPressed) {
    if (disableDragIfFits && !shouldMove()) return;
    if (isPressed) {
        pressed_ = true;
        dragged_ = false;
        momentum_ = Vector3::zero;
        if (const Ref<SpringPanel> spring = GetComponent<SpringPanel>()) spring->set_enabled(false);
        return;
    }
    pressed_ = false;
    const bool wasDragged = dragged_;
    dragged_ = false;
    const Ref<UIPanel> p = panel();
    if (restrictWithinPanel && p && p->clipping() != PanelClipping::None) RestrictWithinBounds(dragEffect == DragEffect::None);
    if (wasDragged && onDragFinished) {
        const auto finished = onDragFinished;  // a handler may destroy this view
        finished();
    }
}

void UIScrollView::Drag(const Vector2& screenDelta) {
    if (!pressed_ || (disableDragIfFits && !shouldMove())) return;
    if (!dragged_) {
        dragged_ = true;
        if (onDragStarted) {
            const Ref<UIScrollView> self(this);
            const auto started = onDragStarted;
            started();
            if (!self) return;
        }
    }
    const Ref<UIPanel> p = panel();
    if (!p) return;
    const Ref<UIRoot> root = UIRoot::Find(transform());
    const float k = root ? root->pixelSizeAdjustment() : 1.0f;
    const Ref<Transform> parent = transform()->parent();
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    Vector3 offset(screenDelta.x * k / (parentScale.x != 0 ? parentScale.x : 1.0f),
                   screenDelta.y * k / (parentScale.y != 0 ? parentScale.y : 1.0f), 0);
    if (!canMoveHorizontally()) offset.x = 0;
    if (!canMoveVertically()) offset.y = 0;
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        // Pulled further past an edge, the content follows the finger at half speed.
        const engine::Bounds b = bounds();
        const Vector3 c = p->CalculateConstrainOffset(b.min(), b.max());
        if (c.x * offset.x < 0) offset.x *= 0.5f;
        if (c.y * offset.y < 0) offset.y *= 0.5f;
    }
    MoveRelative(offset);
    const float dt = std::max(engine::Time::unscaledDeltaTime(), 1e-3f);
    momentum_ = momentum_ * 0.5f + offset * (0.5f * momentumAmount / 35.0f / dt);
    if (restrictWithinPanel && dragEffect != DragEffect::MomentumAndSpring && p->clipping() != PanelClipping::None)
        RestrictWithinBounds(true);
}

void UIScrollView::Scroll(float delta) {
    if (delta == 0 || !shouldMove()) return;
    const Ref<UIPanel> p = panel();
    if (!p) return;
    const Vector4 clip = p->finalClipRegion();
    // Wheel up moves the view up the content (the content down), or left on a row.
    const Vector3 local = canMoveVertically() ? Vector3(0, -delta * scrollWheelFactor * clip.w, 0)
                                              : Vector3(delta * scrollWheelFactor * clip.z, 0, 0);
    MoveRelative(ToParentSpace(*transform(), local));
    if (restrictWithinPanel) RestrictWithinBounds(true);
}

void UIScrollView::MoveRelative(const Vector3& relative) {
    if (const Ref<UIPanel> p = panel()) MovePanel(*p, relative);
    else transform()->set_localPosition(transform()->localPosition() + relative);
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    const Ref<UIPanel> p = panel();
    if (!p) return false;
    const engine::Bounds b = bounds();
    Vector3 c = p->CalculateConstrainOffset(b.min(), b.max());
    if (!canMoveHorizontally()) c.x = 0;
    if (!canMoveVertically()) c.y = 0;
    if (c.sqrMagnitude() <= 0.01f) return false;
    const Vector3 move = ToParentSpace(*transform(), c);
    momentum_ = Vector3::zero;
    if (!instant && dragEffect == DragEffect::MomentumAndSpring) SpringPanel::Begin(gameObject(), transform()->localPosition() + move, 13.0f);
    else MoveRelative(move);
    return true;
}

void UIScrollView::SetDragAmount(float x, float y, bool updateScrollbars) {
    const Ref<UIPanel> p = panel();
    if (!p) return;
    const engine::Bounds b = bounds();
    const Vector4 clip = p->finalClipRegion();
    const Vector2 soft = p->clipSoftness();
    const float hx = clip.z * 0.5f - soft.x, hy = clip.w * 0.5f - soft.y;
    float left = b.min().x + hx, right = b.max().x - hx;
    float top = b.max().y - hy, bottom = b.min().y + hy;
    if (right < left) left = right = (left + right) * 0.5f;
    if (top < bottom) top = bottom = (top + bottom) * 0.5f;
    Vector3 shift;  // how far the clip centre moves, in panel space
    if (canMoveHorizontally()) shift.x = left + (right - left) * Mathf::Clamp01(x) - clip.x;
    if (canMoveVertically()) shift.y = top + (bottom - top) * Mathf::Clamp01(y) - clip.y;
    if (shift.x == 0 && shift.y == 0) return;
    MoveRelative(ToParentSpace(*transform(), -shift));
    if (updateScrollbars) UpdateScrollbars();
}

void UIScrollView::ResetPosition() {
    SetDragAmount(0, 0, false);
    UpdateScrollbars();
}

void UIScrollView::UpdateScrollbars() {
    const Ref<UIPanel> p = panel();
    if (!p || (!horizontalScrollBar && !verticalScrollBar)) return;
    const engine::Bounds b = bounds();
    const Vector4 clip = p->finalClipRegion();
    const Vector2 soft = p->clipSoftness();
    const auto place = [&](UIScrollBar& bar, float contentMin, float contentMax, float view, float centre, bool fromTop) {
        const float content = contentMax - contentMin;
        const float range = content - view;
        bar.set_barSize(content > 0 ? Mathf::Clamp01(view / content) : 1.0f);
        float v = range > 0 ? (centre - view * 0.5f - contentMin) / range : 0.0f;
        if (fromTop) v = 1.0f - v;
        ignoreBars_ = true;
        bar.set_value(v);
        ignoreBars_ = false;
    };
    if (UIScrollBar* h = horizontalScrollBar.get()) place(*h, b.min().x, b.max().x, clip.z - 2 * soft.x, clip.x, false);
    if (UIScrollBar* v = verticalScrollBar.get()) place(*v, b.min().y, b.max().y, clip.w - 2 * soft.y, clip.y, true);
}

void UIScrollView::OnScrollBarChanged() {
    if (ignoreBars_ || pressed_) return;
    const float x = horizontalScrollBar ? horizontalScrollBar->value() : 0.0f;
    const float y = verticalScrollBar ? verticalScrollBar->value() : 0.0f;
    SetDragAmount(x, y, false);
}

void UIScrollView::LateUpdate() {
    if (pressed_) return;
    const float dt = engine::Time::unscaledDeltaTime();
    const Ref<UIScrollView> self(this);
    if (dragEffect != DragEffect::None && momentum_.sqrMagnitude() > 1.0f) {
        MoveRelative(momentum_ * dt);
        momentum_ = momentum_ * std::exp(-9.0f * dt);
        moving_ = true;
        const Ref<UIPanel> p = panel();
        if (restrictWithinPanel && p && p->clipping() != PanelClipping::None) {
            const engine::Bounds b = bounds();
            const Vector3 c = p->CalculateConstrainOffset(b.min(), b.max());
            if (c.sqrMagnitude() > 0.01f) RestrictWithinBounds(dragEffect == DragEffect::Momentum);
        }
        if (onMomentumMove) {
            const auto moved = onMomentumMove;
            moved();
            if (!self) return;
        }
    } else if (moving_) {
        moving_ = false;
        momentum_ = Vector3::zero;
        if (onStoppedMoving) {
            const auto stopped = onStoppedMoving;
            stopped();
            if (!self) return;
        }
    }
    UpdateScrollbars();
}

// --- UIDragScrollView ---

void UIDragScrollView::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("scrollView", scrollView);
    r.Method("OnPress", &UIDragScrollView::OnPress);
    r.Method("OnDrag", &UIDragScrollView::OnDrag);
    r.Method("OnScroll", &UIDragScrollView::OnScroll);
}

void UIDragScrollView::Awake() {
    if (!scrollView) scrollView = WidgetTools::FindInParents<UIScrollView>(gameObject());
    if (const Ref<UIWidget> w = GetComponent<UIWidget>()) w->set_touchable(true);
}

void UIDragScrollView::OnPress(bool pressed) {
    if (scrollView && scrollView->enabled()) scrollView->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    if (scrollView && scrollView->enabled()) scrollView->Drag(delta);
}

void UIDragScrollView::OnScroll(float delta) {
    if (scrollView && scrollView->enabled()) scrollView->Scroll(delta);
}

// --- SpringPanel ---

void SpringPanel::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("target", target);
    r.Field("strength", strength);
}

Ref<SpringPanel> SpringPanel::Begin(const Ref<engine::GameObject>& go, const Vector3& position, float s) {
    Ref<SpringPanel> spring = go->GetComponent<SpringPanel>();
    if (!spring) spring = go->AddComponent<SpringPanel>();
    spring->target = position;
    spring->strength = s;
    spring->onFinished = nullptr;
    spring->set_enabled(true);
    return spring;
}

void SpringPanel::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    Transform& t = *transform();
    const Vector3 before = t.localPosition();
    // exp of a huge negative product is 0: the largest strength arrives in one frame.
    const float keep = std::exp(-std::min(strength * dt, 80.0f));
    Vector3 after = target + (before - target) * keep;
    const bool done = (after - target).sqrMagnitude() < 1e-4f;
    if (done) after = target;
    if (const Ref<UIPanel> p = GetComponent<UIPanel>()) MovePanel(*p, after - before);
    else t.set_localPosition(after);
    if (!done) return;
    set_enabled(false);
    if (onFinished) {
        const auto finished = onFinished;  // a handler may destroy this spring
        finished();
    }
}

// --- UICenterOnChild ---

void UICenterOnChild::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("springStrength", springStrength);
    r.Method("Recenter", &UICenterOnChild::Recenter);
}

Ref<UIScrollView> UICenterOnChild::ScrollView() const { return WidgetTools::FindInParents<UIScrollView>(gameObject()); }

void UICenterOnChild::OnEnable() {
    const Ref<UIScrollView> view = ScrollView();
    if (!view || view == hooked_) return;
    if (hooked_) hooked_->onDragFinished -= dragHook_;
    // The hook holds a handle, so a destroyed centre-on-child is never called.
    const Ref<UICenterOnChild> self(this);
    dragHook_ = engine::Delegate<void()>::Handler([self] {
        if (self && self->isActiveAndEnabled()) self->Recenter();
    });
    view->onDragFinished += dragHook_;
    hooked_ = view;
}

void UICenterOnChild::OnDestroy() {
    if (hooked_) hooked_->onDragFinished -= dragHook_;
}

void UICenterOnChild::Start() { Recenter(); }

void UICenterOnChild::Recenter() {
    const Ref<UIScrollView> view = ScrollView();
    const Ref<UIPanel> p = view ? view->panel() : UIPanel::Find(transform());
    if (!p) return;
    const Vector4 clip = p->finalClipRegion();
    const Vector3 centre = p->transform()->TransformPoint({clip.x, clip.y, 0});
    const Transform& t = *transform();
    Ref<Transform> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < t.childCount(); ++i) {
        const Ref<Transform> c = t.GetChild(i);
        if (!c->gameObject()->activeInHierarchy()) continue;
        Vector3 d = c->position() - centre;
        if (view && !view->canMoveHorizontally()) d.x = 0;
        if (view && !view->canMoveVertically()) d.y = 0;
        d.z = 0;
        const float dist = d.sqrMagnitude();
        if (dist < bestDistance) {
            bestDistance = dist;
            best = c;
        }
    }
    if (best) CenterOn(best);
}

void UICenterOnChild::CenterOn(const Ref<Transform>& target) {
    const Ref<UIScrollView> view = ScrollView();
    const Ref<UIPanel> p = view ? view->panel() : UIPanel::Find(transform());
    if (!p || !target) return;
    Transform& pt = *p->transform();
    const Vector4 clip = p->finalClipRegion();
    Vector3 offset = pt.InverseTransformPoint(target->position()) - Vector3(clip.x, clip.y, 0);
    offset.z = 0;
    if (view && !view->canMoveHorizontally()) offset.x = 0;
    if (view && !view->canMoveVertically()) offset.y = 0;
    if (view) view->set_currentMomentum(Vector3::zero);
    centered_ = target->gameObject();
    const Ref<SpringPanel> spring =
        SpringPanel::Begin(p->gameObject(), pt.localPosition() - ToParentSpace(pt, offset), springStrength);
    spring->onFinished = onFinished;
    if (onCenter) {
        const auto centred = onCenter;  // a handler may destroy this component
        centred(centered_);
    }
}

}  // namespace kits::widgets
