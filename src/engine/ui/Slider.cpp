/*
 * Turns presses, drags and navigation moves into a number, and shows that number by moving the
 * anchors of a fill or handle rectangle inside its parent. Pointer and navigation input ends in
 * each control's Set, which limits the value, returns early when nothing changed, redraws, and
 * calls the listeners last. The visuals depend on cached parent rectangles, so the cache is
 * refreshed before the redraw whenever a rectangle is assigned. A press records a grip offset that
 * the following drag events subtract, which ties the pointer handlers together in that order.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <optional>

#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
// Sets both anchors of `rect` when they differ (so an unchanged visual is no change at all).
void SetAnchors(RectTransform& rect, const Vector2& min, const Vector2& max) {
    // Each anchor is compared on its own, so a fill that only grows at its far end writes max and
    // leaves min alone.
    if (!(rect.anchorMin() == min)) rect.set_anchorMin(min);
    if (!(rect.anchorMax() == max)) rect.set_anchorMax(max);
}

// A null rectangle gives a null parent, which the drawing and dragging code reads as nothing to
// position.
Ref<RectTransform> ParentRectOf(const Ref<RectTransform>& r) {
    if (!r) return {};
    return r->parentRect();
}
// Slider and Scrollbar alike: a move along the control's own axis steps its value when nothing
// is selectable that way; nullopt hands the move to plain navigation.
std::optional<float> StepForMove(const Selectable& s, MoveDirection dir, int axis, bool reverse, float value,
                                 float step) {
    // A reversed control grows towards the left or bottom, so the sign flips: at 0.5 with step
    // 0.1, Left gives 0.4 normally and 0.6 when reversed. The handle therefore moves the way the
    // key points in both cases.
    const float back = reverse ? value + step : value - step, on = reverse ? value - step : value + step;
    switch (dir) {
        case MoveDirection::Left:
            // This is a virtual call: with automatic navigation the controls' overrides return
            // nothing along their own axis, so the move reaches the value. With other modes a
            // neighbour found on that side wins over the step.
            if (axis == 0 && !s.FindSelectableOnLeft()) return back;
            break;
        case MoveDirection::Right:
            if (axis == 0 && !s.FindSelectableOnRight()) return on;
            break;
        case MoveDirection::Up:
            if (axis == 1 && !s.FindSelectableOnUp()) return on;
            break;
        case MoveDirection::Down:
            if (axis == 1 && !s.FindSelectableOnDown()) return back;
            break;
        case MoveDirection::None: break;
    }
    return std::nullopt;
}

// Automatic navigation keeps the moves along the control's own axis for its value.
bool KeepsMovesAlong(const Navigation& navigation, int axis, int along) {
    return navigation.mode == Navigation::Mode::Automatic && axis == along;
}

}  // namespace

// ---- Slider -----------------------------------------------------------------------------

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("m_FillRect", fillRect_);
    r.Field("m_HandleRect", handleRect_);
    r.Field("m_Direction", direction_);
    r.Field("m_MinValue", minValue_);
    r.Field("m_MaxValue", maxValue_);
    r.Field("m_WholeNumbers", wholeNumbers_);
    r.Field("m_Value", value_);
    r.Field("m_OnValueChanged", onValueChanged_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Loading writes the value field directly, so it is limited to the range here, silently. Set
    // returns early when the value was already in order, which is why the redraw below is
    // unconditional.
    Set(value_, false);
    UpdateVisuals();
}

void Slider::set_fillRect(const Ref<RectTransform>& r) {
    fillRect_ = r;
    // The redraw tests and uses the cached parent, so the cache has to match the new rectangle
    // first.
    UpdateCachedReferences();
    UpdateVisuals();
}
void Slider::set_handleRect(const Ref<RectTransform>& r) {
    handleRect_ = r;
    UpdateCachedReferences();
    UpdateVisuals();
}
void Slider::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
// The visuals first: the value's listeners may destroy the slider.
void Slider::set_minValue(float v) {
    minValue_ = v;
    UpdateVisuals();
    // Passing the present value back through Set fits it to the new bound: with a value of 8,
    // lowering the maximum to 5 stores 5 and notifies, while raising it to 20 changes nothing and
    // stays silent.
    Set(value_, true);
}
void Slider::set_maxValue(float v) {
    maxValue_ = v;
    UpdateVisuals();
    Set(value_, true);
}
void Slider::set_wholeNumbers(bool w) {
    wholeNumbers_ = w;
    UpdateVisuals();
    // Turning whole numbers on makes a stored 2.4 become 2 and notifies; turning them off leaves
    // the stored number as it is.
    Set(value_, true);
}

// Rounded on reading as well, because the stored number can still hold a fraction between loading
// or switching whole numbers on and the next Set.
float Slider::value() const { return wholeNumbers_ ? float(Mathf::RoundToInt(value_)) : value_; }

float Slider::normalizedValue() const {
    // A range of practically no length has no meaningful position, so it reads as 0 rather than
    // dividing by the difference.
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value());
}

// The fraction is mapped to the range first and then treated like any other input: 0.25 on a range
// of 0 to 10 asks for 2.5, which whole numbers then round.
void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(minValue_, maxValue_, v)); }

float Slider::ClampValue(float input) const {
    // The bounds are sorted so that a range running downwards works too: with minimum 10 and
    // maximum 0, an input of 12 becomes 10.
    float v = Mathf::Clamp(input, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = float(Mathf::RoundToInt(v));
    return v;
}

void Slider::Set(float input, bool sendCallback) {
    const float v = ClampValue(input);
    // Comparing the limited value means that pushing further at the end of the range is no change.
    // It also stops a listener that writes the same value back from calling itself again.
    if (value_ == v) return;
    value_ = v;
    UpdateVisuals();
    // Nothing may touch the members after this call, since a listener may have destroyed the
    // control.
    if (sendCallback) onValueChanged_.Invoke(v);
}

void Slider::UpdateCachedReferences() {
    // The fill may have no Image; the reference is then null and the value is shown through the
    // anchors alone.
    fillImage_ = fillRect_ ? fillRect_->GetComponent<Image>() : Ref<Image>();
    fillContainerRect_ = ParentRectOf(fillRect_);
    handleContainerRect_ = ParentRectOf(handleRect_);
}

void Slider::UpdateVisuals() {
    if (fillContainerRect_ && fillRect_) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        // A Filled image shows the value by its fill amount, so its rectangle keeps the whole
        // container. Any other fill is stretched by its anchors: 0.3 spans 0 to 0.3, or 0.7 to 1
        // when reversed.
        if (fillImage_ && fillImage_->type() == Image::Type::Filled) {
            fillImage_->set_fillAmount(normalizedValue());
        } else if (reverseValue()) {
            min[axis()] = 1.0f - normalizedValue();
        } else {
            max[axis()] = normalizedValue();
        }
        SetAnchors(*fillRect_, min, max);
    }
    if (handleContainerRect_ && handleRect_) {
        Vector2 min = Vector2::zero, max = Vector2::one;
        // Both anchors get the same place along the axis, so the handle's length there comes from
        // its own size and not from the container. A value of 0.25 puts it at 0.25, or at 0.75
        // when reversed.
        const float at = reverseValue() ? 1.0f - normalizedValue() : normalizedValue();
        min[axis()] = at;
        max[axis()] = at;
        SetAnchors(*handleRect_, min, max);
    }
}

bool Slider::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& eventData, const Ref<Camera>& cam) {
    // The handle's track defines the travel; a slider without a handle is dragged over the fill's
    // container instead.
    const Ref<RectTransform> clickRect = handleContainerRect_ ? handleContainerRect_ : fillContainerRect_;
    if (!clickRect) return;
    const Rect r = clickRect->rect();
    const float length = r.size()[axis()];
    // A collapsed track would make the division below meaningless, so the value is left alone.
    if (length <= 0.0f) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData.position, cam, local)) return;
    // Makes the point relative to the rectangle's corner instead of its pivot. On a track 200 wide
    // whose corner is at -100, a pointer at local 50 becomes 150, which gives 0.75 with no grip
    // offset, or 0.25 when reversed.
    local -= r.position();
    const float v = Mathf::Clamp01((local - offset_)[axis()] / length);
    set_normalizedValue(reverseValue() ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Cleared on each press, so that a track press, or a handle press whose conversion fails, does
    // not drag with the previous grip.
    offset_ = Vector2::zero;
    const Vector2 pressAt = eventData.pointerPressRaycast.screenPosition;
    Vector2 local;
    // Pressing the handle keeps the grip point; pressing the track jumps there.
    if (handleContainerRect_ && handleRect_ &&
        RectTransformUtility::RectangleContainsScreenPoint(handleRect_, pressAt, eventData.enterEventCamera())) {
        // The grip is measured from the handle's pivot, the point that the drag places on the
        // track. The value does not change on this press, so the handle stays put until the
        // pointer moves.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect_, pressAt, eventData.pressEventCamera(), local))
            offset_ = local;
    } else {
        UpdateDrag(eventData, eventData.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    // The button and state are tested again on each event, so a slider made non-interactable in
    // mid-drag stops following the pointer.
    UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnMove(AxisEventData& eventData) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    if (eventData.moveDir == MoveDirection::None) return;
    // The step goes through Set, which limits it. At the end of the range the value stays put, yet
    // the move is still used up and does not go on to navigation.
    if (auto v = StepForMove(*this, eventData.moveDir, axis(), reverseValue(), value(), stepSize())) Set(*v, true);
    else Selectable::OnMove(eventData);
}

// Along its own axis an automatically navigated slider keeps the move for its value.
Ref<Selectable> Slider::FindSelectableOnLeft() const {
    if (KeepsMovesAlong(navigation_, axis(), 0)) return {};
    return Selectable::FindSelectableOnLeft();
}
Ref<Selectable> Slider::FindSelectableOnRight() const {
    if (KeepsMovesAlong(navigation_, axis(), 0)) return {};
    return Selectable::FindSelectableOnRight();
}
// Axis 1 is the vertical one, so a horizontal slider still passes Up and Down on to its
// neighbours.
Ref<Selectable> Slider::FindSelectableOnUp() const {
    if (KeepsMovesAlong(navigation_, axis(), 1)) return {};
    return Selectable::FindSelectableOnUp();
}
Ref<Selectable> Slider::FindSelectableOnDown() const {
    if (KeepsMovesAlong(navigation_, axis(), 1)) return {};
    return Selectable::FindSelectableOnDown();
}

// ---- Scrollbar --------------------------------------------------------------------------

void Scrollbar::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("m_HandleRect", handleRect_);
    r.Field("m_Direction", direction_);
    r.Field("m_Value", value_);
    r.Field("m_Size", size_);
    r.Field("m_NumberOfSteps", numberOfSteps_);
    r.Field("m_OnValueChanged", onValueChanged_);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Limits a loaded value without notifying; the redraw after it is needed because Set skips its
    // own when the value reads the same.
    Set(value_, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable() {
    // Without this, a bar disabled while pressed would go on paging at its next Update after being
    // enabled again.
    isPointerDownAndNotDragging_ = false;
    Selectable::OnDisable();
}

void Scrollbar::set_handleRect(const Ref<RectTransform>& r) {
    handleRect_ = r;
    UpdateCachedReferences();
    UpdateVisuals();
}
void Scrollbar::set_direction(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
void Scrollbar::set_size(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}
void Scrollbar::set_numberOfSteps(int n) {
    // Negative counts become 0; 0 and 1 both leave the value continuous.
    numberOfSteps_ = n < 0 ? 0 : n;
    UpdateVisuals();
    Set(value_, true);
}

float Scrollbar::value() const {
    float v = value_;
    // With 5 steps the stops are 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 2.4, rounds to 2 and
    // reads as 0.5. The test for more than one step also keeps the divisor from being zero.
    if (numberOfSteps_ > 1) v = float(Mathf::RoundToInt(v * float(numberOfSteps_ - 1))) / float(numberOfSteps_ - 1);
    return v;
}

void Scrollbar::Set(float input, bool sendCallback) {
    const float before = value();
    value_ = Mathf::Clamp01(input);
    // The snapped readings are compared, not the stored numbers. With 5 steps, going from 0.5 to
    // 0.6 stores 0.6 but neither redraws nor notifies, since both read as 0.5.
    if (before == value()) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged_.Invoke(value());
}

void Scrollbar::UpdateCachedReferences() { containerRect_ = ParentRectOf(handleRect_); }

void Scrollbar::UpdateVisuals() {
    if (!containerRect_ || !handleRect_) return;
    Vector2 min = Vector2::zero, max = Vector2::one;
    // The handle can only travel over the part of the track it does not cover. With size 0.2 and
    // value 0.5 it moves 0.4 and spans 0.4 to 0.6; reversed at value 0.25 it spans 0.6 to 0.8.
    const float movement = Mathf::Clamp01(value()) * (1.0f - size_);
    if (reverseValue()) {
        min[axis()] = 1.0f - movement - size_;
        max[axis()] = 1.0f - movement;
    } else {
        min[axis()] = movement;
        max[axis()] = movement + size_;
    }
    SetAnchors(*handleRect_, min, max);
}

bool Scrollbar::MayDrag(const PointerEventData& e) const {
    return IsActive() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !containerRect_ || !handleRect_) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(containerRect_, eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    const Rect container = containerRect_->rect();
    // Taking off the grip offset and the container's corner leaves where the handle's centre
    // belongs, measured from that corner.
    const Vector2 handleCentre = local - offset_ - container.position();
    // Goes from the centre to the corner set by the anchors, leaving out what sizeDelta adds. On a
    // track of 200 with size 0.2 and no sizeDelta, a centre at 120 gives a corner at 100; divided
    // by the 160 left to travel, that is 0.625.
    const Vector2 handleCorner = handleCentre - (handleRect_->rect().size() - handleRect_->sizeDelta()) * 0.5f;
    const float parentSize = axis() == 0 ? container.width : container.height;
    const float remaining = parentSize * (1.0f - size_);
    // A handle as long as the track has nowhere to go, and dividing by its travel would fail.
    if (remaining <= 0.0f) return;
    switch (direction_) {
        case Direction::LeftToRight: set_value(Mathf::Clamp01(handleCorner.x / remaining)); break;
        case Direction::RightToLeft: set_value(Mathf::Clamp01(1.0f - handleCorner.x / remaining)); break;
        case Direction::BottomToTop: set_value(Mathf::Clamp01(handleCorner.y / remaining)); break;
        case Direction::TopToBottom: set_value(Mathf::Clamp01(1.0f - handleCorner.y / remaining)); break;
    }
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Cleared before the checks, so that paging stops as soon as a drag begins, even when the drag
    // itself is refused.
    isPointerDownAndNotDragging_ = false;
    if (!MayDrag(eventData) || !containerRect_ || !handleRect_) return;
    offset_ = Vector2::zero;
    const Vector2 pressAt = eventData.pointerPressRaycast.screenPosition;
    if (RectTransformUtility::RectangleContainsScreenPoint(handleRect_, pressAt, eventData.enterEventCamera())) {
        Vector2 local;
        // Measured from the handle's centre, to suit the centre used in UpdateDrag. If the press
        // was beside the handle the offset stays zero and the first drag event centres the handle
        // on the pointer.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect_, pressAt, eventData.pressEventCamera(), local))
            offset_ = local - handleRect_->rect().center();
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    isPointerDownAndNotDragging_ = true;
    pressPosition_ = eventData.position;
    pressCamera_ = eventData.pressEventCamera();
    // Pages at once on the press; Update repeats it from the position and camera saved just above.
    ClickRepeat();
}

void Scrollbar::OnPointerUp(PointerEventData& eventData) {
    Selectable::OnPointerUp(eventData);
    isPointerDownAndNotDragging_ = false;
}

void Scrollbar::Update() {
    if (isPointerDownAndNotDragging_) ClickRepeat();
}

void Scrollbar::ClickRepeat() {
    if (!handleRect_) return;
    // Paging ends by itself once the handle has come under the pressed point, although the button
    // may still be down.
    if (RectTransformUtility::RectangleContainsScreenPoint(handleRect_, pressPosition_, pressCamera_)) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(handleRect_, pressPosition_, pressCamera_, local)) return;
    const float along = axis() == 0 ? local.x : local.y;
    const bool towardsStart = along < 0.0f;
    // The side is judged from the handle's pivot and flipped for reversed directions. At value 0.5
    // with size 0.2, a press to the left gives 0.3, or 0.7 for RightToLeft; Set limits results
    // beyond 0 and 1.
    set_value(value() + ((towardsStart != reverseValue()) ? -size_ : size_));
}

void Scrollbar::OnMove(AxisEventData& eventData) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    if (eventData.moveDir == MoveDirection::None) return;
    // The step starts from the snapped value and is one stop long, so one move goes from stop to
    // stop.
    if (auto v = StepForMove(*this, eventData.moveDir, axis(), reverseValue(), value(), stepSize())) Set(*v, true);
    else Selectable::OnMove(eventData);
}

Ref<Selectable> Scrollbar::FindSelectableOnLeft() const {
    if (KeepsMovesAlong(navigation_, axis(), 0)) return {};
    return Selectable::FindSelectableOnLeft();
}
Ref<Selectable> Scrollbar::FindSelectableOnRight() const {
    if (KeepsMovesAlong(navigation_, axis(), 0)) return {};
    return Selectable::FindSelectableOnRight();
}
Ref<Selectable> Scrollbar::FindSelectableOnUp() const {
    if (KeepsMovesAlong(navigation_, axis(), 1)) return {};
    return Selectable::FindSelectableOnUp();
}
Ref<Selectable> Scrollbar::FindSelectableOnDown() const {
    if (KeepsMovesAlong(navigation_, axis(), 1)) return {};
    return Selectable::FindSelectableOnDown();
}

}  // namespace engine
