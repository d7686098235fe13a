/*
 * Scrolls a content rectangle inside a view rectangle in answer to drags, wheel input and
 * normalized positions. The work rests on two cached boxes in the view's local space, which
 * UpdateBounds must refresh before CalculateOffset can tell how far the content has left an edge.
 * Input handlers move the content at once, while LateUpdate adds spring and inertia, tracks the
 * drag velocity, then updates the scrollbars and tells listeners if anything differs from the
 * previous record.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
bool SameBounds(const Bounds& a, const Bounds& b) { return a.center == b.center && a.extents == b.extents; }
}  // namespace

void ScrollRect::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_Content", content_);
    r.Field("m_Horizontal", horizontal_);
    r.Field("m_Vertical", vertical_);
    r.Field("m_MovementType", movementType_);
    r.Field("m_Elasticity", elasticity_);
    r.Field("m_Inertia", inertia_);
    r.Field("m_DecelerationRate", decelerationRate_);
    r.Field("m_ScrollSensitivity", scrollSensitivity_);
    r.Field("m_Viewport", viewport_);
    r.Field("m_HorizontalScrollbar", horizontalScrollbar_);
    r.Field("m_VerticalScrollbar", verticalScrollbar_);
    r.Field("m_HorizontalScrollbarVisibility", horizontalScrollbarVisibility_);
    r.Field("m_VerticalScrollbarVisibility", verticalScrollbarVisibility_);
    r.Field("m_OnValueChanged", onValueChanged_);
    r.Method("StopMovement", &ScrollRect::StopMovement);
}

// Without a viewport the object's own rectangle serves as the view.
Ref<RectTransform> ScrollRect::viewRect() const { return viewport_ ? viewport_ : rectTransform(); }

// listenedHorizontal_ is the bar that carries the listener, horizontalScrollbar_ the one assigned.
// They differ while this view is inactive: the bar is then only stored, and OnEnable passes it in
// again to subscribe.
void ScrollRect::set_horizontalScrollbar(const Ref<Scrollbar>& s) {
    if (Scrollbar* old = listenedHorizontal_.get())
        old->onValueChanged().RemoveListener(UnityEvent<float>::Listener(Delegate<void(float)>::Bind(this, &ScrollRect::OnHorizontalScrollbar)));
    listenedHorizontal_.reset();
    horizontalScrollbar_ = s;
    hasPrev_ = false;  // the next LateUpdate shows the bar where the content is
    if (Scrollbar* sb = s.get(); sb && IsActive()) {
        sb->onValueChanged().AddListener(Delegate<void(float)>::Bind(this, &ScrollRect::OnHorizontalScrollbar));
        listenedHorizontal_ = s;
    }
}

void ScrollRect::set_verticalScrollbar(const Ref<Scrollbar>& s) {
    // Removal binds the same object and method again, so this pair must match the one given to
    // AddListener.
    if (Scrollbar* old = listenedVertical_.get())
        old->onValueChanged().RemoveListener(Delegate<void(float)>::Bind(this, &ScrollRect::OnVerticalScrollbar));
    listenedVertical_.reset();
    verticalScrollbar_ = s;
    hasPrev_ = false;
    if (Scrollbar* sb = s.get(); sb && IsActive()) {
        sb->onValueChanged().AddListener(Delegate<void(float)>::Bind(this, &ScrollRect::OnVerticalScrollbar));
        listenedVertical_ = s;
    }
}

void ScrollRect::OnEnable() {
    // Called for its effect: it adds the RectTransform when missing.
    rectTransform();
    // Assigning each bar to itself goes through the setter, which subscribes now that the view is
    // active and first drops any older subscription.
    set_horizontalScrollbar(horizontalScrollbar_);
    set_verticalScrollbar(verticalScrollbar_);
    hasPrev_ = false;
}

void ScrollRect::OnDisable() {
    if (Scrollbar* h = listenedHorizontal_.get())
        h->onValueChanged().RemoveListener(Delegate<void(float)>::Bind(this, &ScrollRect::OnHorizontalScrollbar));
    if (Scrollbar* v = listenedVertical_.get())
        v->onValueChanged().RemoveListener(Delegate<void(float)>::Bind(this, &ScrollRect::OnVerticalScrollbar));
    // Only the subscriptions are dropped; the assigned bars stay for the next OnEnable.
    listenedHorizontal_.reset();
    listenedVertical_.reset();
    // A drag under way ends here, so OnDrag does nothing after re-enabling until a new
    // OnBeginDrag.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::EnsureLayoutHasRebuilt() {
    // During a layout rebuild a forced update would enter the rebuild again from within.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) Canvas::ForceUpdateCanvases();
}

// Brings the content's world corners into the view's local space and takes their extremes, so
// rotated or scaled content is measured by its enclosing box. Without content the result is a
// default Bounds.
Bounds ScrollRect::GetBounds() const {
    const RectTransform* c = content_.get();
    if (!c) return Bounds();
    const Ref<RectTransform> view = viewRect();
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    const Matrix4x4 toView = view->transform()->worldToLocalMatrix();
    Vector3 lo(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& w : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(w);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void ScrollRect::UpdateBounds() {
    const Rect vr = viewRect()->rect();
    // The view's rect is already in its own local space, the same space GetBounds uses.
    viewBounds_ = Bounds(Vector3(vr.center().x, vr.center().y, 0.0f), Vector3(vr.width, vr.height, 0.0f));
    contentBounds_ = GetBounds();
    if (!content_) return;
    // Content smaller than the view is treated as the view's size, placed by its pivot.
    Vector3 size = contentBounds_.size();
    Vector3 centre = contentBounds_.center;
    const Vector2 pivot = content_->pivot();
    // View 300 wide, content from 0 to 100, pivot x 0: the excess is 200, the centre moves from 50
    // to 150 and the box becomes 0 to 300. The side at the pivot stays put, so short content rests
    // against that side of the view.
    const Vector3 excess = viewBounds_.size() - size;
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = Bounds(centre, size);
}

// Gives the correction that would bring the content, once moved by delta, back to the edge it
// left, or zero where it still covers the view. View 0 to 100 and content 0 to 300: a delta of 20
// gives -20, a delta of -220 gives 20. A locked axis gives zero.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    Vector2 min(contentBounds_.min().x, contentBounds_.min().y);
    Vector2 max(contentBounds_.max().x, contentBounds_.max().y);
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = viewBounds_.max().x - max.x;
        const float minOffset = viewBounds_.min().x - min.x;
        // UpdateBounds made the content at least as large as the view, so a real gap opens on one
        // side at most. The tolerance keeps rounding noise from starting the spring.
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds_.max().y - max.y;
        const float minOffset = viewBounds_.min().y - min.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // Grows ever more slowly towards viewSize without reaching it: 100 past the edge of a view 100
    // wide gives (1 - 1 / 1.55) * 100, about 35.5. The sign follows overStretching.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

// Callers must have checked content_. Locked axes keep their current value, and the bounds are
// refreshed after a write so that later steps see the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = content_->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content_->set_anchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // A press alone stops a glide, even if no drag follows.
    velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    UpdateBounds();
    // Stays zero if the conversion below finds no point on the view's plane.
    pointerStartLocalCursor_ = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                             pointerStartLocalCursor_);
    // Each OnDrag computes from this fixed start instead of adding up steps, so resistance at the
    // edges does not build up an error between pointer and content.
    contentStartPosition_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !IsActive() || !content_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
    // Past the edges the content follows the pointer less and less.
    const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
    // Puts the content on the edge; Elastic then lets part of the excess back. Pulled 100 too far
    // to the right in a view 100 wide, offset is -100 and RubberDelta about -35.5, so the content
    // ends 35.5 past the edge.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, and LateUpdate turns it into the glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActive() || !content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1.0f;
    // With one axis free, the larger of the two inputs drives it, so an ordinary wheel can also
    // scroll a horizontal list.
    if (vertical_ && !horizontal_) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Softens the spring in the next LateUpdate, which clears the flag again.
    if (eventData.IsScrolling()) scrolling_ = true;
    Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
    // Elastic content may pass the edge here; the spring in LateUpdate brings it back.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - content_->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    if (!content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    if (!dragging_ && (!(offset == Vector2::zero) || !(velocity_ == Vector2::zero)) && dt > 0.0f) {
        Vector2 position = content_->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                // Pulled back onto the edge by a critically damped spring.
                float speed = velocity_[axis];
                float smoothTime = elasticity_;
                // Wheel input in this frame triples the smoothing time, so the spring does not
                // fight the wheel at full strength.
                if (scrolling_) smoothTime *= 3.0f;
                position[axis] = Mathf::SmoothDamp(content_->anchoredPosition()[axis],
                                                   content_->anchoredPosition()[axis] + offset[axis], speed, smoothTime,
                                                   Mathf::Infinity, dt);
                // Slow remains are cut to zero, here and under inertia below, because damping
                // alone would only approach zero and keep the motion branch running.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia_) {
                // The rate is the share of velocity left after one second, whatever the frame
                // length: 0.25 over half a second leaves half.
                velocity_[axis] *= std::pow(decelerationRate_, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Corrects the planned position before it is written, so clamped content never shows a
            // gap in between.
            offset = CalculateOffset(position - content_->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        const Vector2 now = content_->anchoredPosition();
        // prevPosition_ still holds the earlier record here; UpdatePrevData overwrites it further
        // down.
        const Vector2 newVelocity = (now - prevPosition_) / dt;
        // Blends towards the new speed to even out jerky pointer input: a frame of 0.02 seconds
        // gives it a weight of 0.2.
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    const Vector2 now = content_->anchoredPosition();
    if (!hasPrev_ || !SameBounds(viewBounds_, prevViewBounds_) || !SameBounds(contentBounds_, prevContentBounds_) ||
        now.x != prevPosition_.x || now.y != prevPosition_.y) {
        UpdateScrollbars(offset);
        // UpdatePrevData writes members, so it must not run once a listener has destroyed this
        // object.
        const Ref<ScrollRect> self(this);
        onValueChanged_.Invoke(normalizedPosition());
        if (!self) return;  // a listener destroyed the view
        UpdatePrevData();
    }
    scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
    prevPosition_ = content_ ? content_->anchoredPosition() : Vector2::zero;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    // While this is false the next LateUpdate updates the bars and calls listeners, whatever the
    // stored values say.
    hasPrev_ = true;
}

void ScrollRect::UpdateScrollbars(const Vector2& offset) {
    if (Scrollbar* h = horizontalScrollbar_.get()) {
        const float cs = contentBounds_.size().x;
        // The handle shows the visible share: view 100 and content 400 give 0.25, and 20 of
        // overstretch shrinks that to 0.2. Content of no width fills the bar.
        h->set_size(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().x - std::fabs(offset.x)) / cs) : 1.0f);
        // Set without notice, as the bar would otherwise call this view's own listener while it is
        // being updated.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (Scrollbar* v = verticalScrollbar_.get()) {
        const float cs = contentBounds_.size().y;
        v->set_size(cs > 0.0f ? Mathf::Clamp01((viewBounds_.size().y - std::fabs(offset.y)) / cs) : 1.0f);
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

// 0 shows the left end and 1 the right. View 0 to 100 with content -75 to 225 gives 75 / 200 =
// 0.375. Overstretched content gives values below 0 or above 1.
float ScrollRect::horizontalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // With nothing hidden the division has no meaning, so the answer is one end or the other.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().x > contentBounds_.min().x ? 1.0f : 0.0f;
    return (viewBounds_.min().x - contentBounds_.min().x) / (cs - vs);
}

// 0 is the bottom and 1 the top: view 0 to 100 with content -200 to 100 gives 200 / 200 = 1.
float ScrollRect::verticalNormalizedPosition() const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    const float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min().y > contentBounds_.min().y ? 1.0f : 0.0f;
    return (viewBounds_.min().y - contentBounds_.min().y) / (cs - vs);
}

Vector2 ScrollRect::normalizedPosition() const { return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition()); }

void ScrollRect::set_normalizedPosition(const Vector2& p) {
    SetNormalizedPosition(p.x, 0);
    SetNormalizedPosition(p.y, 1);
}

// The inverse of the two getters, for one axis.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (!content_) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // For a value of 0.25 with 200 hidden and the view starting at 0, the content must start at
    // -50.
    const float contentMin = viewBounds_.min()[axis] - value * hidden;
    Transform* t = content_->transform().get();
    Vector3 local = t->localPosition();
    // The shift needed in the view's space is added to the local position as it is, which presumes
    // that the content's parent has the same scale and orientation as the view. From a start of
    // -75 to -50 that is 25.
    const float next = local[axis] + contentMin - contentBounds_.min()[axis];
    // Tiny differences are ignored, so a value that comes back slightly rounded does not move the
    // content or stop its glide.
    if (std::fabs(local[axis] - next) > 0.01f) {
        local[axis] = next;
        // Written to the Transform; the content's RectTransform takes it in as a new anchored
        // position at its next read, which UpdateBounds below brings about.
        t->set_localPosition(local);
        // Any remaining velocity would carry the content away from the requested place.
        velocity_[axis] = 0.0f;
        UpdateBounds();
    }
}

}  // namespace engine
