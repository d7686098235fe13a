/*
 * Keeps a paged view, its controls and the look of its pages in step. The slider and the view
 * listen to each other, so isDragging and targetPage decide which of them leads at a given moment.
 * The button only calls the view, and the dots slider only adds a collection pass on waking.
 * Separately, the focus driver gathers the pages' feedback objects once on waking, then sends each
 * an amount every update, which the feedback turns into scale and alpha.
 */
#include "game/ui/widgets/PageControls.h"

#include <cmath>
#include <string>

#include "engine/io/Application.h"
#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "game/core/Easing.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

// ---- PageSlider ----------------------------------------------------------------------------

void PageSlider::Reflect(Reflector& r) {
    Slider::Reflect(r);
    r.Field("scrollView", scrollView);
}

void PageSlider::Awake() {
    Slider::Awake();
    // Reported on waking because ScrollToTarget and the view callbacks use scrollView without a
    // test.
    if (!scrollView) throw MissingReferenceException("PageSlider '" + gameObject()->name() + "': no scroll view assigned");
}

void PageSlider::OnEnable() {
    Slider::OnEnable();
    onValueChanged().AddListener(Delegate<void(float)>::Bind(this, &PageSlider::OnSliderValueChanged));
    if (SnappingScrollRect* view = scrollView.get()) {
        view->onValueChanged().AddListener(Delegate<void(Vector2)>::Bind(this, &PageSlider::OnScrollMoved));
        view->onPageSettled.AddListener(Delegate<void(Ref<SnapPageItem>)>::Bind(this, &PageSlider::OnPageSettled));
        // Kept apart from scrollView so that OnDisable detaches from the view that was actually
        // subscribed to, even if scrollView has been reassigned since.
        listened_ = scrollView;
    }
}

void PageSlider::OnDisable() {
    Slider::OnDisable();
    onValueChanged().RemoveListener(Delegate<void(float)>::Bind(this, &PageSlider::OnSliderValueChanged));
    if (SnappingScrollRect* view = listened_.get()) {
        view->onValueChanged().RemoveListener(Delegate<void(Vector2)>::Bind(this, &PageSlider::OnScrollMoved));
        view->onPageSettled.RemoveListener(Delegate<void(Ref<SnapPageItem>)>::Bind(this, &PageSlider::OnPageSettled));
    }
    listened_.reset();
}

void PageSlider::OnBeginDrag(PointerEventData&) { isDragging = true; }

void PageSlider::OnEndDrag(PointerEventData&) { isDragging = false; }

void PageSlider::ScrollToTarget() {
    // Recorded before the scroll starts, so that OnScrollMoved already knows the target when the
    // view begins to move. A value of 1.8 picks page 2.
    targetPage = Mathf::RoundToInt(value());
    scrollView->ScrollToPage(targetPage, scrollView->scrollDuration);
}

void PageSlider::OnPointerDown(PointerEventData& eventData) {
    Slider::OnPointerDown(eventData);
    // Runs after the base has handled the press, so the value read is the one the press left. A
    // tap is not a drag, so OnSliderValueChanged would not start this scroll.
    ScrollToTarget();
}

void PageSlider::OnSliderValueChanged(float) {
    // Values written by the view callbacks also arrive here; without the drag test they would
    // start a new scroll and the two sides would drive each other.
    if (isDragging) ScrollToTarget();
}

// After a tap on page 3, value and targetPage are both 3, so passing pages 1 and 2 doesn't pull
// the slider back. Dragging the view itself overrides this and the slider follows.
void PageSlider::OnScrollMoved(Vector2) {
    // While the view animates towards the page picked here, the slider stays on that page.
    if ((isDragging || value() == float(targetPage)) && scrollView->State() != ScrollState::Dragging) return;
    set_value(float(scrollView->CurrentPage()));
}

void PageSlider::OnPageSettled(Ref<SnapPageItem>) {
    set_value(float(scrollView->CurrentPage()));
    // -1 equals no page, so later movement of the view reaches the slider again. During a drag the
    // target is kept, as the slider still leads.
    if (!isDragging) targetPage = -1;
}

// ---- PageDotsSlider ------------------------------------------------------------------------

void PageDotsSlider::Awake() {
    PageSlider::Awake();
    // Active ones only; asked by their own switches up to the slider, since during the slider's
    // own wake its children may not be marked active in the hierarchy yet.
    dots.clear();
    const Transform* self = transform().get();
    // Inactive dots are fetched too, since the loop does its own filtering. A dot that is switched
    // on under a switched-off parent is left out.
    for (const Ref<SpriteToggle>& dot : GetComponentsInChildren<SpriteToggle>(true)) {
        bool active = true;
        for (Ref<Transform> t = dot->transform(); t && t.get() != self; t = t->parent())
            if (!t->gameObject()->activeSelf()) active = false;
        if (active) dots.push_back(dot);
    }
}

// ---- PageButton ----------------------------------------------------------------------------

void PageButton::Reflect(Reflector& r) {
    Button::Reflect(r);
    r.Field("scrollView", scrollView);
    r.Field("direction", direction);
}

void PageButton::Awake() {
    Button::Awake();
    // In the editor a button without a view is let through.
    if (!scrollView && !Application::isEditor())
        throw MissingReferenceException("PageButton '" + gameObject()->name() + "': no scroll view assigned");
}

void PageButton::OnPointerClick(PointerEventData& eventData) {
    Button::OnPointerClick(eventData);
    if (IsInteractable()) Step();
}

void PageButton::Step() {
    switch (direction) {
        case PageDirection::Next: scrollView->NextPage(); return;
        case PageDirection::Previous: scrollView->PreviousPage(); return;
    }
    // Reached when the reflected direction holds a number outside the enum; the message is that
    // number.
    throw NotImplementedException(std::to_string(int(direction)));
}

// ---- FocusFeedbackDriver -------------------------------------------------------------------

void FocusFeedbackDriver::Awake() {
    scrollView = GetComponent<SnappingScrollRect>();
    if (Ref<Canvas> canvas = GetComponentInParent<Canvas>()) canvasRect = canvas->GetComponent<RectTransform>();
    targets.clear();
    // The pages there now; pages added later get no feedback.
    const Ref<Transform> content = scrollView->content()->transform();
    for (int i = 0; i < content->childCount(); ++i) {
        for (Component* c : content->GetChild(i)->gameObject()->components_()) {
            InterfaceRef<IFocusFeedback> feedback(c);
            if (feedback.IsSet()) {
                targets.push_back(feedback);
                // One feedback per page, the first found. Pages without one add no entry, so an
                // index in targets is not a page number.
                break;
            }
        }
    }
}

void FocusFeedbackDriver::Update() {
    const float w = canvasRect->rect().width;
    const float cx = canvasRect->transform()->position().x;
    for (const InterfaceRef<IFocusFeedback>& target : targets) {
        if (!target) continue;
        // With a canvas 1000 wide centred at x 500, a page at 500 gets 1, at 750 gets 0.5, at 1000
        // gets 0 and at 1500 gets -1. The amount isn't clamped here; SetFocus handles values
        // outside 0 to 1.
        target->SetFocus(1.0f - std::fabs(cx - target->Position().x) / (w * 0.5f));
    }
}

// ---- SelectionFeedback ---------------------------------------------------------------------

void SelectionFeedback::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("normalScale", normalScale);
    r.Field("selectedScale", selectedScale);
    r.Field("fadeRenderers", fadeRenderers);
}

// Computed once, so a scale changed after waking needs this difference recomputed for the
// in-between sizes to match.
void SelectionFeedback::Awake() { scaleDelta = selectedScale - normalScale; }

void SelectionFeedback::SetFocus(float amount) {
    if (amount <= 0.0f) {
        transform()->set_localScale(normalScale);
        SetAlpha(0.0f);
    } else if (amount >= 1.0f) {
        transform()->set_localScale(selectedScale);
        SetAlpha(1.0f);
    } else {
        // Only amounts strictly between 0 and 1 are eased; the ends above use the exact scales.
        // Half way the curve gives 0.5, so the default scale of 1 to 1.35 stands at 1.175.
        const float e = Easing::QuadInOut(amount, 1.0f);
        transform()->set_localScale(normalScale + scaleDelta * e);
        SetAlpha(e);
    }
}

void SelectionFeedback::SetAlpha(float alpha) {
    for (const Ref<CanvasRenderer>& renderer : fadeRenderers) {
        if (!renderer) continue;
        // The colour is read back first so that only its alpha changes.
        Color c = renderer->GetColor();
        c.a = alpha;
        renderer->SetColor(c);
    }
}

}  // namespace game
