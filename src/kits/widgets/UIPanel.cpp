/*
 * Works out the area a panel covers or clips to, and converts between UI units, screen pixels and
 * world space for a root. A panel with clipping takes its area from its own region; without it,
 * the panel asks the root above it, and failing that uses the raw screen size in pixels. Each root
 * conversion goes through activeHeight, which settles how many units tall the screen is, so a
 * change there moves sizes, corners and points together. Enabled roots sit in one shared set,
 * which Broadcast and the list accessors read.
 */
#include "kits/widgets/UIPanel.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Runtime.h"
#include "kits/widgets/EnabledSet.h"

namespace kits::widgets {
namespace {

using engine::Transform;

// The set is built on the first call, so it exists whenever another static initialiser or an early
// OnEnable reaches for it.
EnabledSet<UIRoot>& roots() {
    static EnabledSet<UIRoot> set;
    return set;
}

// The bool is there only so that its initialiser runs at start-up and registers the hook; the
// Reset phase then empties the set of roots.
const bool resetHook = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { roots().Clear(); });
    return true;
}();

// How far content [lo, hi] moves along one axis to sit in the view [min, max]: larger content
// keeps the view covered, smaller content stays inside it.
float ConstrainAxis(float lo, float hi, float min, float max) {
    // With the view at [0, 300], content [20, 420] is larger and leaves a gap at the low end, so
    // it moves by -20. Content [-10, 90] is smaller and sticks out below, so it moves by 10.
    if (hi - lo > max - min) {
        if (lo > min) return min - lo;
        if (hi < max) return max - hi;
        return 0;
    }
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

}  // namespace

// --- UIPanel ---

void UIPanel::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("alpha", alpha_);
    r.Field("depth", depth_);
    r.Field("clipping", clipping_);
    r.Field("baseClipRegion", baseClipRegion_);
    r.Field("clipOffset", clipOffset_);
    r.Field("clipSoftness", clipSoftness_);
}

Vector4 UIPanel::finalClipRegion() const {
    // The offset shifts only the centre; width and height pass through unchanged.
    return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z,
            baseClipRegion_.w};
}

Vector2 UIPanel::GetViewSize() const {
    if (clipping_ != PanelClipping::None) return {baseClipRegion_.z, baseClipRegion_.w};
    if (const Ref<UIRoot> r = root()) return r->activeSize();
    return {float(engine::Screen::width()), float(engine::Screen::height())};
}

std::array<Vector3, 4> UIPanel::localCorners() const {
    if (clipping_ != PanelClipping::None) {
        const Vector4 c = finalClipRegion();
        // Corners run bottom-left, top-left, top-right, bottom-right, and callers index them in
        // that order. The unclipped branch below keeps the same order.
        const float x0 = c.x - c.z * 0.5f, x1 = c.x + c.z * 0.5f, y0 = c.y - c.w * 0.5f, y1 = c.y + c.w * 0.5f;
        return {Vector3(x0, y0, 0), Vector3(x0, y1, 0), Vector3(x1, y1, 0), Vector3(x1, y0, 0)};
    }
    // Without clipping the panel covers the screen.
    const Ref<UIRoot> r = root();
    const Vector4 s = r ? r->screenSides()
                        : Vector4(-0.5f * float(engine::Screen::width()), 0.5f * float(engine::Screen::width()),
                                  -0.5f * float(engine::Screen::height()), 0.5f * float(engine::Screen::height()));
    std::array<Vector3, 4> c{Vector3(s.x, s.z, 0), Vector3(s.x, s.w, 0), Vector3(s.y, s.w, 0), Vector3(s.y, s.z, 0)};
    if (r && r->transform().get() != transform().get()) {
        // The screen's corners are known in the root's space, so they go out to world space and
        // back into the panel's. The product applies its right-hand matrix first; swapping the
        // factors would give wrong corners.
        const engine::Matrix4x4 m = transform()->worldToLocalMatrix() * r->transform()->localToWorldMatrix();
        for (Vector3& p : c) p = m.MultiplyPoint3x4(p);
    }
    return c;
}

Vector3 UIPanel::CalculateConstrainOffset(const Vector2& min, const Vector2& max) const {
    const Vector4 c = finalClipRegion();
    // The soft border is taken off both sides, so content comes to rest inside the fully visible
    // part. A width of 300 with a softness of 4 leaves 146 units either side of the centre.
    const float hx = c.z * 0.5f - clipSoftness_.x, hy = c.w * 0.5f - clipSoftness_.y;
    return {ConstrainAxis(min.x, max.x, c.x - hx, c.x + hx), ConstrainAxis(min.y, max.y, c.y - hy, c.y + hy), 0};
}

Ref<UIPanel> UIPanel::Find(const Ref<Transform>& start) {
    for (Transform* t = start.get(); t != nullptr; t = t->parent().get())
        if (Ref<UIPanel> p = t->GetComponent<UIPanel>()) return p;
    return {};
}

void UIPanel::OnAnchor(const Vector4& sides, int which, Transform& self) {
    // Only a clipped panel has edges of its own to move.
    if (clipping_ == PanelClipping::None) return;
    const Vector3 pos = self.localPosition();
    const Vector4 c = finalClipRegion();
    // Edges are first taken in the space of localPosition, the same space as `sides`, so an edge
    // whose bit is not set in `which` keeps its place.
    float left = pos.x + c.x - c.z * 0.5f, right = pos.x + c.x + c.z * 0.5f;
    float bottom = pos.y + c.y - c.w * 0.5f, top = pos.y + c.y + c.w * 0.5f;
    if (which & 1) left = sides.x;
    if (which & 2) right = sides.y;
    if (which & 4) bottom = sides.z;
    if (which & 8) top = sides.w;
    // Position and clip offset come off again because finalClipRegion adds the offset back. With
    // position 10, offset 5, base centre 0 and width 100, the edges are -35 and 65; anchoring the
    // left one to -55 stores centre -10 and width 120. Edges that cross give a size of zero, not a
    // negative one.
    baseClipRegion_ = {(left + right) * 0.5f - pos.x - clipOffset_.x, (bottom + top) * 0.5f - pos.y - clipOffset_.y,
                       std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
}

// --- UIRoot ---

void UIRoot::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("scalingStyle", scalingStyle);
    r.Field("manualHeight", manualHeight);
    r.Field("minimumHeight", minimumHeight);
    r.Field("maximumHeight", maximumHeight);
}

int UIRoot::activeHeight() const {
    const bool constrained = scalingStyle == RootScaling::Constrained ||
                             (scalingStyle == RootScaling::ConstrainedOnMobiles && engine::Application::isMobilePlatform());
    if (constrained) return std::max(manualHeight, 1);
    const int h = std::max(engine::Screen::height(), 1);
    // The upper bound is raised to the lower one when the fields are the wrong way round, since
    // std::clamp needs ordered bounds. With the default limits a 3072-pixel screen gives 1536
    // units, and a 240-pixel one gives 320.
    return std::clamp(h, std::max(minimumHeight, 1), std::max(maximumHeight, std::max(minimumHeight, 1)));
}

Vector2 UIRoot::activeSize() const {
    const float h = float(activeHeight());
    const float screenH = float(std::max(engine::Screen::height(), 1));
    // Width follows the screen's aspect ratio: 1920x1080 at 720 units tall is 1280 units wide.
    return {h * float(engine::Screen::width()) / screenH, h};
}

float UIRoot::pixelSizeAdjustment() const { return float(activeHeight()) / float(std::max(engine::Screen::height(), 1)); }

Vector4 UIRoot::screenSides() const {
    const Vector2 s = activeSize();
    return {-s.x * 0.5f, s.x * 0.5f, -s.y * 0.5f, s.y * 0.5f};
}

Vector2 UIRoot::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 local = transform()->InverseTransformPoint(world);
    // Pixels per unit, the inverse of the factor in ScreenToWorldPoint. activeHeight is at least
    // 1, so the division is defined.
    const float k = float(engine::Screen::height()) / float(activeHeight());
    return {local.x * k + 0.5f * float(engine::Screen::width()), local.y * k + 0.5f * float(engine::Screen::height())};
}

Vector3 UIRoot::ScreenToWorldPoint(const Vector2& screen) const {
    const float k = float(activeHeight()) / float(std::max(engine::Screen::height(), 1));
    return transform()->TransformPoint({(screen.x - 0.5f * float(engine::Screen::width())) * k,
                                        (screen.y - 0.5f * float(engine::Screen::height())) * k, 0});
}

Ref<UIRoot> UIRoot::Find(const Ref<Transform>& start) {
    for (Transform* t = start.get(); t != nullptr; t = t->parent().get())
        if (Ref<UIRoot> r = t->GetComponent<UIRoot>()) return r;
    return {};
}

void UIRoot::OnEnable() {
    roots().Add(this);
    UIRect::BumpVersion_();
}

void UIRoot::OnDisable() {
    UIRect::BumpVersion_();
    roots().Remove(this);
}

std::vector<Ref<UIRoot>> UIRoot::list() { return roots().Live(); }
const std::vector<Ref<UIRoot>>& UIRoot::live_() { return roots().Live(); }

void UIRoot::Broadcast(const std::string& method) { Broadcast(method, std::any()); }

void UIRoot::Broadcast(const std::string& method, std::any argument) {
    // list() returns a copy, so a receiver may enable or disable roots without disturbing this
    // loop. The null check skips a reference that no longer holds a root when its turn comes.
    for (const Ref<UIRoot>& r : list())
        if (r) r->gameObject()->BroadcastMessage(method, argument, engine::SendMessageOptions::DontRequireReceiver);
}

float UIRoot::GetPixelSizeAdjustment(const Ref<engine::GameObject>& go) {
    // A null object, or one with no root above it, falls through to 1, meaning one unit per pixel.
    for (Transform* t = go ? go->transform().get() : nullptr; t != nullptr; t = t->parent().get())
        if (const Ref<UIRoot> r = t->GetComponent<UIRoot>()) return r->pixelSizeAdjustment();
    return 1.0f;
}

}  // namespace kits::widgets
