#pragma once
// Controls that drive or follow a snapping paged view, and the feedback that makes the page in
// the middle of the canvas stand out:
// - PageSlider: a slider whose whole-number value is the page; dragging or tapping it scrolls
//   the view, and the view's scrolling moves it (but not back while the view animates towards
//   a page the user picked on the slider).
// - PageDotsSlider: a PageSlider that also collects the page dots placed under it.
// - PageButton: a button that steps the view one page forward or back.
// - FocusFeedbackDriver: every frame tells each page how near it is to the canvas's centre
//   (1 at the centre, 0 half a canvas width away, below 0 further out).
// - SelectionFeedback: scales its page up and fades its elements in as that amount rises.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/InterfaceRef.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/core/Prelude.h"
#include "game/ui/widgets/SmallWidgets.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace game {

class PageSlider : public Slider, public IBeginDragHandler, public IEndDragHandler {
    ENGINE_COMPONENT(PageSlider, Slider)
public:
    void Reflect(Reflector& r) override;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;

    Ref<SnappingScrollRect> scrollView;
    bool isDragging = false;
    int targetPage = 0;  // -1 after a settle without dragging

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSliderValueChanged(float value);
    void OnScrollMoved(Vector2 position);
    void OnPageSettled(Ref<SnapPageItem> page);
    void ScrollToTarget();
    Ref<SnappingScrollRect> listened_;
};

class PageDotsSlider : public PageSlider {
    ENGINE_COMPONENT(PageDotsSlider, PageSlider)
public:
    const std::vector<Ref<SpriteToggle>>& Dots() const { return dots; }

    std::vector<Ref<SpriteToggle>> dots;

protected:
    void Awake() override;
};

enum class PageDirection : int { Next = 0, Previous = 1 };

class PageButton : public Button {
    ENGINE_COMPONENT(PageButton, Button)
public:
    void Reflect(Reflector& r) override;
    void OnPointerClick(PointerEventData& eventData) override;

    Ref<SnappingScrollRect> scrollView;
    PageDirection direction = PageDirection::Next;

protected:
    void Awake() override;

private:
    void Step();
};

class IFocusFeedback {
public:
    virtual ~IFocusFeedback() = default;
    virtual Vector3 Position() const = 0;
    virtual void SetFocus(float amount) = 0;
};

class FocusFeedbackDriver : public MonoBehaviour {
    ENGINE_COMPONENT(FocusFeedbackDriver, MonoBehaviour)
public:
    std::vector<InterfaceRef<IFocusFeedback>> targets;
    Ref<SnappingScrollRect> scrollView;
    Ref<RectTransform> canvasRect;

protected:
    void Awake() override;
    void Update() override;
};

class SelectionFeedback : public MonoBehaviour, public IFocusFeedback {
    ENGINE_COMPONENT(SelectionFeedback, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    Vector3 Position() const override { return transform()->position(); }
    void SetFocus(float amount) override;

    Vector3 normalScale{1.0f, 1.0f, 1.0f};
    Vector3 selectedScale{1.35f, 1.35f, 1.0f};
    std::vector<Ref<CanvasRenderer>> fadeRenderers;
    Vector3 scaleDelta;

protected:
    void Awake() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace game
