/*
 * Places rectangles by anchors and gives widgets their size, pivot and edges. A layout pass gets a
 * number from BeginLayoutPass_; LayoutAnchors_ places a rect at most once per number, and
 * AnchoredSides, through TargetSides, first places a target that has anchors of its own, so chains
 * settle in order. The edges found, in the parent's space, go to OnAnchor, where UIWidget turns
 * them into a position and a whole-unit size. Within a pass, measured sides and live handles are
 * kept, which relies on nothing else moving rects until EndLayoutPass_.
 */
#include "kits/widgets/UIWidget.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/object/GameObject.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {
namespace {

using engine::Transform;

// Min and max of four points along x and y: (left, right, bottom, top).
Vector4 Extent(const std::array<Vector3, 4>& c) {
    // Starts from the first point, not from zero, so that boxes lying away from the origin come
    // out right. For rotated corners the result is the upright box around them.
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
    // Equal spaces need no matrices, which also covers both being null. Otherwise the points go
    // through world space; a null from means they are already there.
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

// Takes sides as (left, right, bottom, top) and gives the corners from bottom left clockwise:
// bottom left, top left, top right, bottom right.
std::array<Vector3, 4> CornersOf(const Vector4& sides) {
    return {Vector3(sides.x, sides.z, 0), Vector3(sides.x, sides.w, 0), Vector3(sides.y, sides.w, 0),
            Vector3(sides.y, sides.z, 0)};
}

// The same handle (same object, slot and generation): alive together or not at all.
template <class T>
bool SameHandle(const Ref<T>& a, const Ref<T>& b) {
    return a.SameHandle(b);
}

// Handles found alive earlier in the current layout pass. Nothing but the pass runs during
// it, so they stay alive to its end: the widgets of a row share their target's check.
struct PassMemo {
    // Starts at a number that BeginLayoutPass_ does not hand out, so the empty memo matches no
    // pass.
    int pass = -1;
    Ref<Transform> target;
    Transform* targetObject = nullptr;
    Ref<UIRect> rect;
    UIRect* rectObject = nullptr;
};
// Holds one target at a time; rect and rectObject describe the rect found for that target and must
// be cleared when it changes.
PassMemo memo;

// Layout passes are numbered so that a rect anchored to another rect can place that one first.
int currentPass = 0;
// Inside the layout pass nothing but the pass moves rects, so a target's sides are kept.
bool inLayoutPass = false;
// Goes up whenever a rect is enabled or disabled, so comparing a remembered version_() with the
// present one shows whether something has changed since.
uint64_t rectVersion = 1;

}  // namespace

void AnchorPoint::Reflect(engine::Reflector& r) {
    r.Field("target", target);
    r.Field("relative", relative);
    r.Field("absolute", absolute);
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

void UIRect::OnEnable() {
    // Makes the next layout pass place this rect once, even when its anchorUpdate is not OnUpdate.
    anchorsDue_ = true;
    BumpVersion_();
    // Other kinds of rect also come through here, so the type is checked before the cast.
    if (GetType().IsA(UIWidget::StaticType())) WidgetDrawList::NoteEnabled_(static_cast<UIWidget*>(this));
}

void UIRect::OnDisable() { BumpVersion_(); }

uint64_t UIRect::version_() { return rectVersion; }
int UIRect::BeginLayoutPass_() {
    inLayoutPass = true;
    // A new number makes the anchoredPass_ and sidesPass_ marks of earlier passes stale without
    // touching any rect.
    return ++currentPass;
}

void UIRect::EndLayoutPass_() { inLayoutPass = false; }
void UIRect::BumpVersion_() { ++rectVersion; }

// Multiplies up the chain of parent rects: 0.5 inside a parent of 0.5 gives 0.25. Each call walks
// the chain again.
float UIRect::finalAlpha() const {
    const Ref<UIRect> parent = parentRect();
    return parent ? alpha() * parent->finalAlpha() : alpha();
}

std::array<Vector3, 4> UIRect::worldCorners() const { return Carry(localCorners(), transform().get(), nullptr); }

Vector4 UIRect::localSides() const { return Extent(localCorners()); }

// Null means world space. In its own space the rect answers from localSides without building
// matrices.
Vector4 UIRect::GetSides(const Transform* relativeTo) const {
    const Transform* own = transform().get();
    if (own == relativeTo) return localSides();
    return Extent(Carry(localCorners(), own, relativeTo));
}

Ref<UIRect> UIRect::parentRect() const {
    // Begins at the parent, so a rect is never its own parent; root() below begins at the object
    // itself.
    for (Transform* t = transform()->parent().get(); t != nullptr; t = t->parent().get())
        if (Ref<UIRect> r = t->GetComponent<UIRect>()) return r;
    return {};
}

Ref<UIRoot> UIRect::root() const {
    for (Transform* t = transform().get(); t != nullptr; t = t->parent().get())
        if (Ref<UIRoot> r = t->GetComponent<UIRoot>()) return r;
    return {};
}

UIRect* UIRect::TargetRect(Transform& t) const {
    // The search result is kept per target, including the answer that it has no rect; ResetAnchors
    // clears the key to force a new search.
    if (targetRectOf_ != &t) {
        targetRectOf_ = &t;
        targetRect_ = t.GetComponent<UIRect>();
        return targetRect_.get();
    }
    // The test of rectObject matters: without it two unset handles would match and give a null
    // rect from the memo.
    if (inLayoutPass && memo.pass == currentPass && memo.rectObject && SameHandle(targetRect_, memo.rect))
        return memo.rectObject;
    UIRect* r = targetRect_.get();
    // Stored only when the memo is about this very target, so that rect and target in it stay a
    // pair.
    if (r != nullptr && inLayoutPass && memo.pass == currentPass && memo.targetObject == &t) {
        memo.rect = targetRect_;
        memo.rectObject = r;
    }
    if (r == nullptr && targetRect_.IsSet()) {
        targetRect_ = t.GetComponent<UIRect>();  // the rect went: look again
        r = targetRect_.get();
    }
    return r;
}

// Outside a pass anything may move the rect, so it is measured each time. Inside, the first
// measurement serves all rects anchored to it, until Place clears the mark.
Vector4 UIRect::PassSides() const {
    if (!inLayoutPass) return localSides();
    if (sidesPass_ != currentPass) {
        passSides_ = localSides();
        sidesPass_ = currentPass;
    }
    return passSides_;
}

Vector4 UIRect::TargetSides(Transform& t, const Transform* space) const {
    if (UIRect* rect = TargetRect(t)) {
        // A target placed by its own anchors goes first, so that it is current.
        if (rect != this && rect->anchoredPass_ != currentPass && !rect->anchoring_ && rect->isAnchored())
            rect->LayoutAnchors_(currentPass);
        return space == &t ? rect->PassSides() : rect->GetSides(space);
    }
    // A root without a rect stands for the screen.
    if (const UIRoot* r = t.GetComponent<UIRoot>().get()) return Extent(Carry(CornersOf(r->screenSides()), &t, space));
    // Any other object counts as a point. Its opposite sides coincide, so relative has no effect
    // and only absolute offsets the anchor.
    const Vector3 p = space == &t ? Vector3::zero : space ? space->InverseTransformPoint(t.position()) : t.position();
    return {p.x, p.x, p.y, p.y};
}

namespace {
// The target of a handle, or null when it is gone; a handle found alive earlier in the pass is
// not looked up again.
Transform* AliveTarget(const Ref<Transform>& handle) {
    if (inLayoutPass && memo.pass == currentPass && SameHandle(handle, memo.target)) return memo.targetObject;
    Transform* t = handle.get();
    if (inLayoutPass && t) {
        memo.target = handle;
        memo.targetObject = t;
        // The rect belonged to the previous target, so it goes when the target changes.
        memo.rect = {};
        memo.rectObject = nullptr;
        memo.pass = currentPass;
    }
    return t;
}

// From -100 to 100, relative 1 and absolute -10 give 100 - 10 = 90.
float Follow(const AnchorPoint& a, float lo, float hi) { return lo + (hi - lo) * a.relative + a.absolute; }
}  // namespace

// Returns a bit for each side that has a live target: 1 left, 2 right, 4 bottom, 8 top. Sides
// without a bit carry no meaning in out, and out may be left unwritten when the result is 0.
int UIRect::AnchoredSides(const Transform* space, Vector4& out) const {
    // Most rects anchor every side to one target: it is checked and measured once.
    if (SameHandle(leftAnchor.target, rightAnchor.target) && SameHandle(leftAnchor.target, bottomAnchor.target) &&
        SameHandle(leftAnchor.target, topAnchor.target)) {
        Transform* t = leftAnchor.target.IsSet() ? AliveTarget(leftAnchor.target) : nullptr;
        if (t == nullptr) return 0;
        const Vector4 s = TargetSides(*t, space);
        out = {Follow(leftAnchor, s.x, s.y), Follow(rightAnchor, s.x, s.y), Follow(bottomAnchor, s.z, s.w),
               Follow(topAnchor, s.z, s.w)};
        return 15;
    }
    const AnchorPoint* anchors[4] = {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor};
    float value[4] = {};
    const Transform* measured = nullptr;
    Vector4 sides;
    int which = 0;
    for (int i = 0; i < 4; ++i) {
        Transform* t = anchors[i]->target.IsSet() ? AliveTarget(anchors[i]->target) : nullptr;
        if (t == nullptr) continue;
        // Neighbouring sides on the same target share one measurement.
        if (t != measured) {
            sides = TargetSides(*t, space);
            measured = t;
        }
        value[i] = i < 2 ? Follow(*anchors[i], sides.x, sides.y) : Follow(*anchors[i], sides.z, sides.w);
        which |= 1 << i;
    }
    out = {value[0], value[1], value[2], value[3]};
    return which;
}

// Places the rect now, whatever its anchorUpdate says.
void UIRect::UpdateAnchors() {
    Transform& self = *transform();
    Place(self, self.parent().get());
}

// The space must be the parent's, because OnAnchor writes the result as a local position. When no
// target is alive the rect stays where it is.
void UIRect::Place(Transform& self, const Transform* space) {
    if (!isAnchored() || anchoring_) return;
    // Set while targets are measured, since that can place other rects which look back at this
    // one.
    anchoring_ = true;
    Vector4 sides;
    const int which = AnchoredSides(space, sides);
    if (which != 0) OnAnchor(sides, which, self);
    // The rect may have moved or changed size, so sides kept earlier in this pass must not be used
    // again.
    sidesPass_ = -1;
    anchoring_ = false;
    anchoredPass_ = currentPass;
    anchorsDue_ = false;
}

void UIRect::LayoutAnchors_(int pass) {
    Transform& self = *transform();
    LayoutAnchors_(pass, self, self.parent().get());
}

void UIRect::LayoutAnchors_(int pass, Transform& self, const Transform* parent) {
    currentPass = pass;
    if (anchoredPass_ == pass) return;
    // Rects not set to OnUpdate are placed only when due, after being enabled or reset.
    if (anchorUpdate == AnchorUpdate::OnUpdate || anchorsDue_) Place(self, parent);
    // Marked even when Place had nothing to do, so that the rects anchored to this one do not ask
    // again in the same pass.
    anchoredPass_ = pass;
}

void UIRect::ResetAnchors() {
    targetRectOf_ = nullptr;
    anchorsDue_ = true;
    UpdateAnchors();
}

void UIRect::SetAnchor(const Ref<engine::GameObject>& target) {
    SetAnchor(target ? target->transform() : Ref<Transform>());
}

void UIRect::SetAnchor(const Ref<Transform>& target) {
    if (!target) {
        // Only the targets are cleared; the rect keeps its present place and size.
        for (AnchorPoint* a : {&leftAnchor, &rightAnchor, &bottomAnchor, &topAnchor}) a->target = {};
        return;
    }
    const Transform* space = transform()->parent().get();
    // Taken first, in the parent's space, as the edges to preserve. With zero offsets
    // AnchoredSides then gives the target's own edges, and the difference becomes the offset: a
    // left edge at -50 against a target's at -200 stores 150, and the next placement returns to
    // -50.
    const Vector4 mine = GetSides(space);
    leftAnchor.Set(target, 0, 0);
    rightAnchor.Set(target, 1, 0);
    bottomAnchor.Set(target, 0, 0);
    topAnchor.Set(target, 1, 0);
    anchoring_ = true;  // measure the target as it is, without placing this rect
    Vector4 edges;
    AnchoredSides(space, edges);
    anchoring_ = false;
    leftAnchor.absolute = mine.x - edges.x;
    rightAnchor.absolute = mine.y - edges.y;
    bottomAnchor.absolute = mine.z - edges.z;
    topAnchor.absolute = mine.w - edges.w;
}

// Unlike the overload above this moves the rect at once. The offsets come as left, bottom, right,
// top and count rightwards and upwards, so 10, 10, -10, -10 leaves a margin of 10 inside the
// target.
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

// The pivot is the local origin: 100 by 40 with a centre pivot gives (-50, 50, -20, 20).
Vector4 UIWidget::localSides() const {
    const Vector2 pv = pivotOffset();
    const float x0 = -pv.x * float(width_), y0 = -pv.y * float(height_);
    return {x0, x0 + float(width_), y0, y0 + float(height_)};
}

// Fractions of the size from the left and from the bottom, so Top has y = 1. A value outside the
// enum counts as the centre.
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
    InvalidateSides_();
    const Vector2 after = pivotOffset();
    const Ref<Transform> t = transform();
    // Moves the object so that the rectangle stays put on screen. From Center to Left at width 100
    // the shift is (0 - 0.5) * 100 = -50, onto the old left edge; scale and then rotation carry it
    // into the parent's space.
    const Vector3 shift((after.x - before.x) * float(width_), (after.y - before.y) * float(height_), 0);
    t->set_localPosition(t->localPosition() + t->localRotation() * Vector3::Scale(shift, t->localScale()));
}

void UIWidget::set_width(int w) {
    // Clamped before the comparison, so a negative width on an empty widget is no change and does
    // not call OnResize.
    w = std::max(w, 0);
    if (w == width_) return;
    width_ = w;
    InvalidateSides_();
    OnResize();
}

void UIWidget::set_height(int h) {
    h = std::max(h, 0);
    if (h == height_) return;
    height_ = h;
    InvalidateSides_();
    OnResize();
}

// Changes both sizes with a single OnResize, where the two setters would call it twice.
void UIWidget::SetDimensions(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    InvalidateSides_();
    OnResize();
}

// The order here is (left, bottom, right, top), unlike localSides, and drawRegion_ uses it too, as
// fractions of the size. For 100 by 40 with a centre pivot, region (0, 0, 0.5, 1) gives (-50, -20,
// 0, 20).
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

// Uses the alpha multiplied through the parents, so a widget in a faded-out panel is not visible
// even if its own alpha is 1.
bool UIWidget::isVisible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }

Ref<UIPanel> UIWidget::panel() const { return UIPanel::Find(transform()); }

void UIWidget::MakePixelPerfect() {
    const Ref<Transform> t = transform();
    const Vector3 p = t->localPosition();
    t->set_localPosition({std::round(p.x), std::round(p.y), p.z});
    // Odd sizes grow by one, 101 to 102, because a centre pivot puts the edges half the size away
    // and only an even size keeps them on whole units.
    SetDimensions(width_ + (width_ & 1), height_ + (height_ & 1));
}

void UIWidget::OnAnchor(const Vector4& sides, int which, Transform& self) {
    Transform* t = &self;
    const Vector3 pos = t->localPosition();
    const Vector3 scale = t->localScale();
    const Vector2 pv = pivotOffset();
    // The present edges are worked out in the parent's space, hence the scale. A side without an
    // anchor keeps its edge, so the widget stretches: at x = 0, width 100 and centre pivot, a left
    // anchor at -80 leaves the right at 50, giving width 130 and x = -15.
    const float w = float(width_) * scale.x, h = float(height_) * scale.y;
    float left = pos.x - pv.x * w, bottom = pos.y - pv.y * h;
    float right = left + w, top = bottom + h;
    if (which & 1) left = sides.x;
    if (which & 2) right = sides.y;
    if (which & 4) bottom = sides.z;
    if (which & 8) top = sides.w;
    // Sizes round to the nearest unit; a negative span is no size.
    const auto units = [](float span, float s, int keep) {
        // A scale of almost zero cannot be divided by, so the size stays as it was.
        if (std::abs(s) <= 1e-6f) return keep;
        const float v = (s == 1.0f ? span : span / s) + 0.5f;  // scale 1 spares a division
        return v > 0.0f ? int(v) : 0;
    };
    const int newWidth = units(right - left, scale.x, width_);
    const int newHeight = units(top - bottom, scale.y, height_);
    // Uses the exact span, not the rounded size, so the pivot keeps its true place between the
    // edges.
    const Vector3 newPos(left + pv.x * (right - left), bottom + pv.y * (top - bottom), pos.z);
    if (newPos.x != pos.x || newPos.y != pos.y) t->set_localPosition(newPos);
    SetDimensions(newWidth, newHeight);
}

}  // namespace kits::widgets
