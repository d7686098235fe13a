#pragma once
// Value bars. UIProgressBar shows a value 0..1 by the part of its foreground widget that is
// drawn (a Filled sprite's fill amount, else the widget's draw region) and by a thumb placed
// along it. With numberOfSteps of 2 or more the value snaps to steps - 1 equal intervals. A
// change of the value runs the change list with `current` set to the bar. UISlider takes the
// value from presses and drags on its own (touchable) widget; UIScrollBar shows a bar of
// barSize that a scroll view moves and the player can drag.
#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

enum class ProgressFill : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class UIProgressBar : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIProgressBar, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    Ref<UIWidget> foregroundWidget;
    Ref<UIWidget> backgroundWidget;
    Ref<engine::Transform> thumb;
    ProgressFill fillDirection = ProgressFill::LeftToRight;
    int numberOfSteps = 0;
    EventDelegateList onChange;

    // The bar whose change list is running, or null.
    static Ref<UIProgressBar> current();

    // The value, snapped to the steps.
    float value() const;
    // Clamps and snaps; when the value changes, the visuals follow and the change list runs.
    void set_value(float v) { Set(v, true); }
    void Set(float v, bool notify);
    // Puts the visuals in line with the value and runs the change list, changed or not.
    void ForceUpdate();
    float alpha() const;
    void set_alpha(float a);

    // The value a screen point stands for along the bar (clamped, not snapped).
    float ScreenToValue(const Vector2& screenPoint) const;

protected:
    void Start() override;
    // The visuals follow the layout (a thumb along a track that anchors resize).
    void LateUpdate() override { UpdateVisuals(); }
    virtual void UpdateVisuals();
    void Notify();
    bool horizontal() const { return fillDirection == ProgressFill::LeftToRight || fillDirection == ProgressFill::RightToLeft; }
    bool inverted() const { return fillDirection == ProgressFill::RightToLeft || fillDirection == ProgressFill::TopToBottom; }
    // The widget whose rect the bar spans.
    Ref<UIWidget> SpanWidget() const;
    // Places a point at fraction t along the span (world space).
    Vector3 PointAlong(float t) const;

    float rawValue_ = 1.0f;
};

class UISlider : public UIProgressBar {
    ENGINE_COMPONENT(UISlider, UIProgressBar)
public:
    void Reflect(engine::Reflector& r) override;
    // The event camera's notifications.
    void OnPress(bool isPressed);
    void OnDrag(Vector2 delta);

protected:
    void Awake() override;
};

class UIScrollBar : public UIProgressBar {
    ENGINE_COMPONENT(UIScrollBar, UIProgressBar)
public:
    void Reflect(engine::Reflector& r) override;
    // The bar's share of the track, 0..1.
    float barSize() const { return barSize_; }
    void set_barSize(float s);
    void OnPress(bool isPressed);
    void OnDrag(Vector2 delta);

protected:
    void Awake() override;
    void UpdateVisuals() override;

private:
    float barSize_ = 1.0f;
    float grabOffset_ = 0.0f;
};

}  // namespace kits::widgets
