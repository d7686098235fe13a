#include "kits/widgets/UIWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "kits/widgets/UIPanel.h"

namespace kits::widgets {
namespace {

using engine::Transform;

// Min and max of four points along x and y: (left, right, bottom, top).
Vector4 Extent(const std::array<Vector3, 4>& c) {
    Vector4 s{c[0].x, c[0].x, c[0].y, c[0].y};
    for (const Vector3& p : c) {
        s.x = std::min(s.x, p.x);
        s.y = std::max(s.y, p.x);
        s.z = std::min(s.z, p.y);
        s.w = std::max(s.w, p.y);
    }
    return s;
}

// Points of `from`'s local space expressed in `to`'s local space (world when `to` is null).
std::array<Vector3, 4> Carry(std::array<Vector3, 4> c, const Transform* from, const Transform* to) {
    if (from == to) return c;
    if (from != nullptr) {
        const engine::Matrix4x4 m = from->localToWorldMatrix();
        for (Vector3& p : c) p = m.MultiplyPoint3x4(p);
    }
    if (to != nullptr) {
        const engine::Matrix4x4 m = to->worldToLocalMatrix();
        for (Vector3& p : c) p = m.MultiplyPoint3x4(p);
    }
    return c;
}

std::array<Vector3, 4> CornersOf(const Vector4& sides) {
    return {Vector3(sides.x, sides.z, 0), Vector3(sides.x, sides.w, 0), Vector3(sides.y, sides.w, 0),
            Vector3(sides.y, sides.z, 0)};
}

// Layout passes are numbered so that a rect anchored to another rect can place that one first.
int currentPass = 0;

}  // namespace

void AnchorPoint::Reflect(engine::Reflector& r) {
    r.Field("target", target);
    r.Field("relative", relative);
    r.Field("absolute", absolute);
}

UIRect* AnchorPoint::TargetRect() const {
    Transform* t = target.get();
    if (t == nullptr) return nullptr;
    if (cachedTarget_ != t || (rect_.IsSet() && !rect_)) {
        cachedTarget_ = t;
        rect_ = t->GetComponent<UIRect>();
    }
    return rect_.get();
}

void UIRect::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("leftAnchor", leftAnchor);
    r.Field("rightAnchor", rightAnchor);
    r.Field("bottomAnchor", bottomAnchor);
    r.Field("topAnchor", topAnchor);
    r.Field("anchorUpdate", anchorUpdate);
    r.Method("UpdateAnchors", &UIRect::UpdateAnchors);
    r.Method("ResetAnchors", &UIRect::ResetAnchors);
}

void UIRect::OnEnable() { anchorsDue_ = true; }

float UIRect::finalAlpha() const {
    const Ref<UIRect> parent = parentRect();
    return parent ? alpha() * parent->finalAlpha() : alpha();
}

std::array<Vector3, 4> UIRect::worldCorners() const { return Carry(localCorners(), transform().get(), nullptr); }

Vector4 UIRect::GetSides(const Transform* relativeTo) const {
    return Extent(Carry(localCorners(), transform().get(), relativeTo));
}

Ref<UIRect> UIRect::parentRect() const {
    for (Transform* t = transform()->parent().get(); t != nullptr; t = t->parent().get())
        if (Ref<UIRect> r = t->GetComponent<UIRect>()) return r;
    return {};
}

Ref<UIRoot> UIRect::root() const {
    for (Transform* t = transform().get(); t != nullptr; t = t->parent().get())
        if (Ref<UIRoot> r = t->GetComponent<UIRoot>()) return r;
    return {};
}

bool UIRect::SideOf(const AnchorPoint& a, bool horizontal, const Transform* space, float& out) const {
    Transform* t = a.target.get();
    if (t == nullptr) return false;
    Vector4 sides;
    if (UIRect* rect = a.TargetRect()) {
        // A target placed by its own anchors goes first, so that it is current.
        if (rect != this && rect->isAnchored() && rect->anchoredPass_ != currentPass && !rect->anchoring_)
            rect->LayoutAnchors_(currentPass);
        sides = rect->GetSides(space);
    } else if (const UIRoot* r = t->GetComponent<UIRoot>().get()) {
        sides = Extent(Carry(CornersOf(r->screenSides()), t, space));
    } else {
        const Vector3 p = space == t ? Vector3::zero
                          : space ? space->InverseTransformPoint(t->position())
                                  : t->position();
        sides = {p.x, p.x, p.y, p.y};
    }
    const float lo = horizontal ? sides.x : sides.z;
    const float hi = horizontal ? sides.y : sides.w;
    out = lo + (hi - lo) * a.relative + a.absolute;
    return true;
}

void UIRect::UpdateAnchors() {
    if (!isAnchored() || anchoring_) return;
    anchoring_ = true;
    const Transform* space = transform()->parent().get();
    Vector4 sides;
    int which = 0;
    if (SideOf(leftAnchor, true, space, sides.x)) which |= 1;
    if (SideOf(rightAnchor, true, space, sides.y)) which |= 2;
    if (SideOf(bottomAnchor, false, space, sides.z)) which |= 4;
    if (SideOf(topAnchor, false, space, sides.w)) which |= 8;
    if (which != 0) OnAnchor(sides, which);
    anchoring_ = false;
    anchoredPass_ = currentPass;
    anchorsDue_ = false;
}

void UIRect::LayoutAnchors_(int pass) {
    currentPass = pass;
    if (anchoredPass_ == pass) return;
    if (anchorUpdate == AnchorUpdate::OnUpdate || anchorsDue_) UpdateAnchors();
    anchoredPass_ = pass;
}

void UIRect::ResetAnchors() {
    for (AnchorPoint* a : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) a->TargetRect();
    anchorsDue_ = true;
    UpdateAnchors();
}

void UIRect::SetAnchor(const Ref<engine::GameObject>& target) {
    SetAnchor(target ? target->transform() : Ref<Transform>());
}

void UIRect::SetAnchor(const Ref<Transform>& target) {
    if (!target) {
        for (AnchorPoint* a : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) a->target = {};
        return;
    }
    const Transform* space = transform()->parent().get();
    const Vector4 mine = GetSides(space);
    leftAnchor.Set(target, 0, 0);
    rightAnchor.Set(target, 1, 0);
    bottomAnchor.Set(target, 0, 0);
    topAnchor.Set(target, 1, 0);
    anchoring_ = true;  // measure the target as it is, without placing this rect
    float l = 0, r = 0, b = 0, t = 0;
    SideOf(leftAnchor, true, space, l);
    SideOf(rightAnchor, true, space, r);
    SideOf(bottomAnchor, false, space, b);
    SideOf(topAnchor, false, space, t);
    anchoring_ = false;
    leftAnchor.absolute = mine.x - l;
    rightAnchor.absolute = mine.y - r;
    bottomAnchor.absolute = mine.z - b;
    topAnchor.absolute = mine.w - t;
}

void UIRect::SetAnchor(const Ref<engine::GameObject>& target, float left, float bottom, float right, float top) {
    const Ref<Transform> t = target ? target->transform() : Ref<Transform>();
    leftAnchor.Set(t, 0, left);
    rightAnchor.Set(t, 1, right);
    bottomAnchor.Set(t, 0, bottom);
    topAnchor.Set(t, 1, top);
    UpdateAnchors();
}

// --- UIWidget ---

void UIWidget::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("color", color_);
    r.Field("pivot", pivot_);
    r.Field("width", width_);
    r.Field("height", height_);
    r.Field("depth", depth_);
    r.Field("touchable", touchable_);
    r.Field("drawRegion", drawRegion_);
    r.Method("MakePixelPerfect", &UIWidget::MakePixelPerfect);
}

Vector2 UIWidget::PivotOffset(Pivot p) {
    switch (p) {
        case Pivot::TopLeft: return {0, 1};
        case Pivot::Top: return {0.5f, 1};
        case Pivot::TopRight: return {1, 1};
        case Pivot::Left: return {0, 0.5f};
        case Pivot::Center: return {0.5f, 0.5f};
        case Pivot::Right: return {1, 0.5f};
        case Pivot::BottomLeft: return {0, 0};
        case Pivot::Bottom: return {0.5f, 0};
        case Pivot::BottomRight: return {1, 0};
    }
    return {0.5f, 0.5f};
}

void UIWidget::set_pivot(Pivot p) {
    if (p == pivot_) return;
    const Vector2 before = pivotOffset();
    pivot_ = p;
    const Vector2 after = pivotOffset();
    const Ref<Transform> t = transform();
    const Vector3 shift((after.x - before.x) * float(width_), (after.y - before.y) * float(height_), 0);
    t->set_localPosition(t->localPosition() + t->localRotation() * Vector3::Scale(shift, t->localScale()));
}

void UIWidget::set_width(int w) {
    w = std::max(w, 0);
    if (w == width_) return;
    width_ = w;
    OnResize();
}

void UIWidget::set_height(int h) {
    h = std::max(h, 0);
    if (h == height_) return;
    height_ = h;
    OnResize();
}

void UIWidget::SetDimensions(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    OnResize();
}

Vector4 UIWidget::drawingDimensions() const {
    const Vector2 pv = pivotOffset();
    const float x0 = -pv.x * float(width_), y0 = -pv.y * float(height_);
    const float x1 = x0 + float(width_), y1 = y0 + float(height_);
    return {x0 + (x1 - x0) * drawRegion_.x, y0 + (y1 - y0) * drawRegion_.y, x0 + (x1 - x0) * drawRegion_.z,
            y0 + (y1 - y0) * drawRegion_.w};
}

std::array<Vector3, 4> UIWidget::localCorners() const {
    const Vector2 pv = pivotOffset();
    const float x0 = -pv.x * float(width_), y0 = -pv.y * float(height_);
    return CornersOf({x0, x0 + float(width_), y0, y0 + float(height_)});
}

bool UIWidget::isVisible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }

Ref<UIPanel> UIWidget::panel() const { return UIPanel::Find(transform()); }

void UIWidget::MakePixelPerfect() {
    const Ref<Transform> t = transform();
    const Vector3 p = t->localPosition();
    t->set_localPosition({std::round(p.x), std::round(p.y), p.z});
    SetDimensions(width_ + (width_ & 1), height_ + (height_ & 1));
}

void UIWidget::OnAnchor(const Vector4& sides, int which) {
    Transform* t = transform().get();
    const Vector3 pos = t->localPosition();
    const Vector3 scale = t->localScale();
    const Vector2 pv = pivotOffset();
    const float w = float(width_) * scale.x, h = float(height_) * scale.y;
    float left = pos.x - pv.x * w, bottom = pos.y - pv.y * h;
    float right = left + w, top = bottom + h;
    if (which & 1) left = sides.x;
    if (which & 2) right = sides.y;
    if (which & 4) bottom = sides.z;
    if (which & 8) top = sides.w;
    const int newWidth = std::abs(scale.x) > 1e-6f ? std::max(int(std::floor((right - left) / scale.x + 0.5f)), 0) : width_;
    const int newHeight = std::abs(scale.y) > 1e-6f ? std::max(int(std::floor((top - bottom) / scale.y + 0.5f)), 0) : height_;
    const Vector3 newPos(left + pv.x * (right - left), bottom + pv.y * (top - bottom), pos.z);
    if (newPos.x != pos.x || newPos.y != pos.y) t->set_localPosition(newPos);
    SetDimensions(newWidth, newHeight);
}

}  // namespace kits::widgets
