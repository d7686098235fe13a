#pragma once
// ScrollRect: a viewport over a larger content rectangle that the user drags or scrolls.
// Released, the content keeps its velocity and slows by decelerationRate per second (inertia);
// past the edges it is pulled back (Elastic: a spring with `elasticity` as its smoothing time,
// and a rubber-band resistance while dragged), stopped (Clamped) or left (Unrestricted).
// Times are unscaled, so a paused game still scrolls. The drag handlers, LateUpdate and the
// bounds helpers are virtual so that a derived view (a paged one, say) can extend them.
#include "engine/math/Geometry.h"
#include "engine/ui/Slider.h"

namespace engine {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect, UIBehaviour)
public:
    enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility : int { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };
    using ScrollRectEvent = UnityEvent<Vector2>;

    ScrollRect() = default;
    void Reflect(Reflector& r) override;

    Ref<RectTransform> content() const { return content_; }
    void set_content(const Ref<RectTransform>& c) { content_ = c; }
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool h) { horizontal_ = h; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool v) { vertical_ = v; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType m) { movementType_ = m; }
    float elasticity() const { return elasticity_; }
    void set_elasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool i) { inertia_ = i; }
    // The share of the velocity left after one second.
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float d) { decelerationRate_ = d; }
    float scrollSensitivity() const { return scrollSensitivity_; }
    void set_scrollSensitivity(float s) { scrollSensitivity_ = s; }
    // The visible area (this object's rectangle when unset).
    Ref<RectTransform> viewport() const { return viewport_; }
    void set_viewport(const Ref<RectTransform>& v) { viewport_ = v; }
    Ref<Scrollbar> horizontalScrollbar() const { return horizontalScrollbar_; }
    void set_horizontalScrollbar(const Ref<Scrollbar>& s);
    Ref<Scrollbar> verticalScrollbar() const { return verticalScrollbar_; }
    void set_verticalScrollbar(const Ref<Scrollbar>& s);
    ScrollRectEvent& onValueChanged() { return onValueChanged_; }
    void set_onValueChanged(const ScrollRectEvent& e) { onValueChanged_ = e; }

    // Content units per second.
    Vector2 velocity() const { return velocity_; }
    void set_velocity(const Vector2& v) { velocity_ = v; }
    // 0 at the left (bottom) end, 1 at the right (top) end of the scroll range.
    Vector2 normalizedPosition() const;
    void set_normalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const;
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    // No inertia left running.
    void StopMovement() { velocity_ = Vector2::zero; }
    bool isDragging_() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Ref<RectTransform> viewRect() const;
    virtual void SetContentAnchoredPosition(Vector2 position);
    virtual void SetNormalizedPosition(float value, int axis);
    void UpdateBounds();
    // How far the content must move (after moving by `delta`) to sit inside the view.
    Vector2 CalculateOffset(const Vector2& delta) const;
    void UpdateScrollbars(const Vector2& offset);
    void EnsureLayoutHasRebuilt();
    static float RubberDelta(float overStretching, float viewSize);

    Bounds contentBounds_;
    Bounds viewBounds_;

private:
    Bounds GetBounds() const;
    void OnHorizontalScrollbar(float v) { SetNormalizedPosition(v, 0); }
    void OnVerticalScrollbar(float v) { SetNormalizedPosition(v, 1); }
    void UpdatePrevData();

    Ref<RectTransform> content_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 1.0f;
    Ref<RectTransform> viewport_;
    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    ScrollbarVisibility horizontalScrollbarVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility_ = ScrollbarVisibility::Permanent;
    ScrollRectEvent onValueChanged_;

    Vector2 pointerStartLocalCursor_;
    Vector2 contentStartPosition_;
    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 prevPosition_;
    Bounds prevContentBounds_;
    Bounds prevViewBounds_;
    bool hasPrev_ = false;
    Ref<Scrollbar> listenedHorizontal_, listenedVertical_;
};

}  // namespace engine
