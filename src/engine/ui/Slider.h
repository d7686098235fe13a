/*
 * Holds the state of both controls and the small inline rules that the rest of their code is built
 * on. The public setters lead to one virtual Set per class, so limiting, redrawing and notifying
 * happen in one place. Direction is the only source for the axis and the sense of growth, which
 * drawing, dragging and navigation all derive from it. The rectangles and settings are loaded
 * fields, while the container references and press state exist only at run time.
 */
#pragma once
// Slider: a value between minValue and maxValue (whole numbers optional) shown by a fill
// rectangle and a handle, set by pressing and dragging along its direction or by navigation
// (one step is 1 with whole numbers, else a tenth of the range).
// Scrollbar: a value 0..1 and a handle size, dragged by its handle or paged by pressing beside it.
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider, Selectable)
public:
    // The first two lie along x and the last two along y; the second of each pair is the reversed
    // one.
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using SliderEvent = UnityEvent<float>;

    Slider() = default;
    void Reflect(Reflector& r) override;

    Ref<RectTransform> fillRect() const { return fillRect_; }
    void set_fillRect(const Ref<RectTransform>& r);
    Ref<RectTransform> handleRect() const { return handleRect_; }
    void set_handleRect(const Ref<RectTransform>& r);
    Direction direction() const { return direction_; }
    void set_direction(Direction d);
    float minValue() const { return minValue_; }
    void set_minValue(float v);
    float maxValue() const { return maxValue_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void set_wholeNumbers(bool w);
    // Clamped to the range (and rounded, halves to even, with whole numbers).
    float value() const;
    void set_value(float v) { Set(v, true); }
    // Limits and redraws just as set_value does; only the listeners are left out, which suits code
    // that mirrors a value from elsewhere.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Where the rounded value lies between the bounds, or 0 when the bounds are about equal.
    float normalizedValue() const;
    void set_normalizedValue(float v);
    SliderEvent& onValueChanged() { return onValueChanged_; }
    void set_onValueChanged(const SliderEvent& e) { onValueChanged_ = e; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    // Lets a drag begin with the first movement, so the handle does not lag behind the pointer by
    // the usual threshold.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    Ref<Selectable> FindSelectableOnLeft() const override;
    Ref<Selectable> FindSelectableOnRight() const override;
    Ref<Selectable> FindSelectableOnUp() const override;
    Ref<Selectable> FindSelectableOnDown() const override;

protected:
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }
    // Apart from loading, this is where the value is assigned, so an override sees the changes
    // made by setters, dragging and navigation alike.
    virtual void Set(float input, bool sendCallback);
    bool MayDrag(const PointerEventData& eventData) const;

private:
    // Used directly as an index into Vector2: 0 picks x, 1 picks y.
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    // Anchors grow to the right and upwards, so the directions that grow left or down have to be
    // mirrored.
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    // A range of 0 to 50 steps by 5. If the minimum is the larger bound, the fractional step turns
    // negative and so still leads towards the maximum.
    float stepSize() const { return wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f; }
    float ClampValue(float input) const;
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData, const Ref<Camera>& cam);

    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    // May be out of range or hold a fraction after loading, until OnEnable passes it through Set.
    float value_ = 0.0f;
    SliderEvent onValueChanged_;

    // These three are derived from the rectangles above and are not loaded. UpdateCachedReferences
    // fills them on enabling and whenever a rectangle is assigned.
    Ref<Image> fillImage_;
    Ref<RectTransform> fillContainerRect_;
    Ref<RectTransform> handleContainerRect_;
    // The gripped point in the handle's own space, or zero after a press on the track.
    Vector2 offset_;
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Scrollbar, Selectable)
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    using ScrollEvent = UnityEvent<float>;

    Scrollbar() = default;
    void Reflect(Reflector& r) override;

    Ref<RectTransform> handleRect() const { return handleRect_; }
    void set_handleRect(const Ref<RectTransform>& r);
    Direction direction() const { return direction_; }
    void set_direction(Direction d);
    // 0..1; with numberOfSteps above 1, snapped to the steps.
    float value() const;
    void set_value(float v) { Set(v, true); }
    // Limits the value and redraws if its snapped reading changed, without calling the listeners.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The handle's share of the track, 0..1.
    float size() const { return size_; }
    void set_size(float s);
    int numberOfSteps() const { return numberOfSteps_; }
    void set_numberOfSteps(int n);
    ScrollEvent& onValueChanged() { return onValueChanged_; }
    void set_onValueChanged(const ScrollEvent& e) { onValueChanged_ = e; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    Ref<Selectable> FindSelectableOnLeft() const override;
    Ref<Selectable> FindSelectableOnRight() const override;
    Ref<Selectable> FindSelectableOnUp() const override;
    Ref<Selectable> FindSelectableOnDown() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnRectTransformDimensionsChange() override { UpdateVisuals(); }
    // Decides whether something changed by the snapped value, and hands that to the listeners
    // rather than the raw input.
    virtual void Set(float input, bool sendCallback);

private:
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
    // Five steps are 0.25 apart; without steps a move covers a tenth of the track.
    float stepSize() const { return numberOfSteps_ > 1 ? 1.0f / float(numberOfSteps_ - 1) : 0.1f; }
    bool MayDrag(const PointerEventData& eventData) const;
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // A press beside the handle pages the value towards the pointer, once per frame while held.
    void ClickRepeat();

    Ref<RectTransform> handleRect_;
    Direction direction_ = Direction::LeftToRight;
    // Kept between 0 and 1 by Set but not snapped. A stored 0.6 reads as 0.5 with 5 steps and as
    // 0.6 again with 11.
    float value_ = 0.0f;
    // Serves both as the handle's share of the track and as the distance of one page.
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    ScrollEvent onValueChanged_;

    Ref<RectTransform> containerRect_;
    // The gripped point relative to the handle's centre, not its pivot as in Slider.
    Vector2 offset_;
    // Set by a press and cleared by a drag, a release or disabling; Update pages only while it is
    // set.
    bool isPointerDownAndNotDragging_ = false;
    // Saved with the camera because Update has no event to read them from. The position stays that
    // of the press, even if the pointer moves on.
    Vector2 pressPosition_;
    Ref<Camera> pressCamera_;
};

}  // namespace engine
