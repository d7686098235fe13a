#include "game/input/touch/TouchStickWidget.h"

#include <algorithm>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/input/touch/TouchControlGroupView.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIWidget.h"

namespace game {

using kits::widgets::UICamera;

void TouchStickWidget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("knob", knob);
    r.Field("hiddenAtStart", hiddenAtStart);
    r.Field("referenceRect", referenceRect);
    r.Field("baseTransform", baseTransform);
    r.Field("responseCurves", responseCurves);
    r.Field("limitScale", limitScale);
    r.Field("onPress", onPress);
    r.Field("onRelease", onRelease);
    r.Field("onDrag", onDrag);
    r.Method("OnPress", &TouchStickWidget::OnPress);
    r.Method("OnDrag", &TouchStickWidget::OnDrag);
    r.Method("Press", &TouchStickWidget::Press);
    r.Method("Drag", &TouchStickWidget::Drag);
    r.Method("Refresh", &TouchStickWidget::Refresh);
    r.Method("Recentre", &TouchStickWidget::Recentre);
    r.Method("UpdateKnob", &TouchStickWidget::UpdateKnob);
}

void TouchStickWidget::Awake() {
    touchId = kNoTouch;
    visual = GetComponentInChildren<TouchPanelVisual>(true);
    widget = GetComponent<kits::widgets::UIWidget>();
    baseVisual = baseTransform ? baseTransform->GetComponent<TouchPanelVisual>() : Ref<TouchPanelVisual>();
    Show(false);
}

void TouchStickWidget::Start() {
    uiCamera = GetComponentInParent<Camera>();
    UpdateRadius();
    if (hiddenAtStart) hiddenAtStart->SetActive(false);
}

void TouchStickWidget::Show(bool on) {
    if (visual) visual->Show(on, false);
}

float TouchStickWidget::ScreenHeightUnits() const {
    if (referenceRect) return static_cast<float>(referenceRect->height());
    // Without a reference, the widget tree's own root says how tall the screen is.
    if (const Ref<kits::widgets::UIRoot> root = kits::widgets::UIRoot::Find(transform())) return static_cast<float>(root->activeHeight());
    return static_cast<float>(Screen::height());
}

float TouchStickWidget::BaseScaleY() const { return baseTransform ? baseTransform->localScale().y : 1.0f; }

void TouchStickWidget::UpdateRadius() {
    const float h = ScreenHeightUnits();
    if (!widget || h <= 0.0f) return;
    radius = static_cast<float>(widget->width()) * 0.5f * BaseScaleY() * static_cast<float>(Screen::height()) / h;
}

void TouchStickWidget::RefreshTouchPosition() {
    const int frame = Time::frameCount();
    if (frame <= lastFrame) return;
    if (touchId >= 0 && UICamera::touchCount() >= 2 && UICamera::currentTouchID() != touchId) return;
    touchPosition = UICamera::lastEventPosition();
    lastFrame = frame;
    touchId = UICamera::currentTouchID();
}

Vector2 TouchStickWidget::BaseCentre() const {
    const Vector3 world = transform()->position();
    if (uiCamera) {
        const Vector3 p = uiCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    if (const Ref<kits::widgets::UIRoot> root = kits::widgets::UIRoot::Find(transform())) return root->WorldToScreenPoint(world);
    return {world.x, world.y};
}

void TouchStickWidget::UpdateOffset() { offset = touchPosition - BaseCentre(); }

void TouchStickWidget::OnPress(bool isPressed) {
    pressed = isPressed;
    RefreshTouchPosition();
    UpdateOffset();
    // The callbacks may end the stick: nothing of it is touched afterwards.
    (isPressed ? onPress : onRelease).Execute();
}

void TouchStickWidget::Drag() {
    RefreshTouchPosition();
    UpdateOffset();
    onDrag.Execute();
}

void TouchStickWidget::OnDrag(Vector2 /*delta*/) { Drag(); }

void TouchStickWidget::Refresh() {
    RefreshTouchPosition();
    UpdateOffset();
    UpdateKnob();
}

void TouchStickWidget::Recentre() {
    if (knob) knob->transform()->set_localPosition(Vector3::zero);
}

bool TouchStickWidget::get_VisualShown() const { return visual && visual->get_IsShown(); }

StickDeflection TouchStickWidget::ComputeDeflection() const {
    StickDeflection result;
    const Vector2 d = offset;
    const float m = d.magnitude();
    const float limit = radius * limitScale;
    result.beyondLimit = m > limit;
    if (result.beyondLimit) result.overflow = d - d.normalized() * limit;
    // A stick without a size yet counts any distance as full deflection.
    const float t = radius > 0.0f ? std::min(m / radius, 1.0f) : (m > 0.0f ? 1.0f : 0.0f);
    const Vector2 n = d.normalized();
    // A response index that names no curve (an option the scene has no curve for) responds
    // linearly instead of reading past the list.
    const bool curve = responseCurveIndex >= 0 && responseCurveIndex < static_cast<int>(responseCurves.size());
    const float response = curve ? responseCurves[static_cast<std::size_t>(responseCurveIndex)].Evaluate(t) : t;
    result.output = n * response;
    result.knobDisplacement = n * t;
    return result;
}

void TouchStickWidget::UpdateKnob() {
    if (!baseVisual || !baseVisual->get_IsShown()) {
        touchId = kNoTouch;
        return;
    }
    if (visual && !visual->get_IsShown()) visual->Show(true, false);
    if (knob) knob->SetActive(true);
    const StickDeflection d = ComputeDeflection();
    if (UICamera::touchCount() == 0 || !knob) return;
    const float h = ScreenHeightUnits();
    const float toUnits = h / (static_cast<float>(Screen::height()) * BaseScaleY());
    const Vector2 at = d.knobDisplacement * (radius * toUnits);
    knob->transform()->set_localPosition(Vector3(at.x, at.y, 0.0f));
}

}  // namespace game
