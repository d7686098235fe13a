/*
 * Fits screen-space canvases to the screen and combines the state of canvas groups. Enabled
 * canvases and scalers register in one shared state, and the update pass runs its ordered steps
 * over it: at step 30 scalers set their canvas's factor, then canvases place their rectangles with
 * it. A root canvas drives its own transform and saves what it replaces, so that the values can be
 * restored once it is nested under another. Canvas groups stay outside that state and are
 * evaluated on demand by walking up the parents.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/io/Device.h"
#include "engine/object/PooledVector.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {
struct CanvasState {
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<CanvasScaler>> scalers;
};
CanvasState& S() {
    static CanvasState s;
    return s;
}
// A function-local static, so AddStep works from another file's static initializer whichever runs
// first. Steps of equal order run in the order they were added.
std::multimap<int, std::function<void()>>& Steps() {
    static std::multimap<int, std::function<void()>> steps;
    return steps;
}

template <class T>
void Remove(std::vector<Ref<T>>& list, const T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r.IsAlive() || r.get() == item; });
}

const bool canvasHooks = [] {
    Runtime::AddStaticHook(FramePhase::Render, [] { CanvasUpdateRegistry::PerformUpdate(); });
    Runtime::AddStaticHook(FramePhase::Reset, [] {
        // Steps() is kept on a reset: step 30 is added only once, at static initialization, and
        // would not come back.
        S() = CanvasState();
        CanvasUpdateRegistry::SetRebuildingLayout_(false);
    });
    // Scalers go first so that rectangles are sized with this frame's factor. Canvases still need
    // their own turn: when the screen is resized but the factor stays the same, set_scaleFactor
    // returns early and places nothing.
    CanvasUpdateRegistry::AddStep(30, [] {
        // Copies of the lists (handlers may change them), from a pool: this runs every frame.
        PooledVector<Ref<CanvasScaler>> scalers;
        scalers.items().assign(S().scalers.begin(), S().scalers.end());
        for (auto& s : scalers)
            if (CanvasScaler* sc = s.get()) Runtime::Guarded(sc, [sc] { sc->Handle(); });
        PooledVector<Ref<Canvas>> canvases;
        canvases.items().assign(S().canvases.begin(), S().canvases.end());
        for (auto& c : canvases)
            if (Canvas* cv = c.get()) Runtime::Guarded(cv, [cv] { cv->UpdateRootRect(); });
    });
    return true;
}();
}  // namespace

// ---- the pass ---------------------------------------------------------------------------

void CanvasUpdateRegistry::AddStep(int order, std::function<void()> step) { Steps().emplace(order, std::move(step)); }

void CanvasUpdateRegistry::PerformUpdate() {
    if (running_) return;  // a step asked for the pass again: it is already running
    running_ = true;
    ++passCount_;
    for (auto& [order, step] : Steps()) {
        try {
            step();
        } catch (...) {
            // Without this a throwing step would leave running_ set, and every later pass would
            // return at once. The steps after the failed one are skipped in this pass.
            running_ = false;
            rebuildingLayout_ = false;
            throw;
        }
    }
    running_ = false;
}

// ---- Canvas -----------------------------------------------------------------------------

void Canvas::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_RenderMode", renderMode_);
    r.Field("m_Camera", worldCamera_);
    r.Field("m_PlaneDistance", planeDistance_);
    r.Field("m_PixelPerfect", pixelPerfect_);
    r.Field("m_OverrideSorting", overrideSorting_);
    r.Field("m_SortingOrder", sortingOrder_);
    r.Field("m_TargetDisplay", targetDisplay_);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    // Removing first keeps the canvas from being listed twice and moves a re-enabled one to the
    // end.
    Remove(S().canvases, this);
    S().canvases.emplace_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() { Remove(S().canvases, this); }

void Canvas::set_renderMode(RenderMode m) {
    renderMode_ = m;
    if (isActiveAndEnabled()) UpdateRootRect();
}

void Canvas::set_scaleFactor(float s) {
    if (s <= 0.0f || s == scaleFactor_) return;
    scaleFactor_ = s;
    if (isActiveAndEnabled()) UpdateRootRect();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = owner_()->transformPtr_()->parentPtr_(); t; t = t->parentPtr_())
        for (Component* c : t->owner_()->components_())
            if (auto* cv = dynamic_cast<Canvas*>(c))
                if (cv->enabled() && t->owner_()->activeInHierarchy()) return false;
    return true;
}

// Does not stop at the first hit: each enabled canvas found higher up replaces the last, so the
// topmost one wins. With none above, the canvas is its own root.
Ref<Canvas> Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = owner_()->transformPtr_()->parentPtr_(); t; t = t->parentPtr_())
        for (Component* c : t->owner_()->components_())
            if (auto* cv = dynamic_cast<Canvas*>(c))
                if (cv->enabled()) root = cv;
    return Ref<Canvas>(const_cast<Canvas*>(root));
}

// Asks the root, since the render mode of a nested canvas has no say. Camera mode without a live
// camera gives null, like overlay; world space falls back to the main camera instead.
Ref<Camera> Canvas::eventCamera() const {
    const Canvas* root = rootCanvas().get();
    if (!root) root = this;
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return {};
        case RenderMode::ScreenSpaceCamera: return root->worldCamera_.get() ? root->worldCamera_ : Ref<Camera>();
        case RenderMode::WorldSpace: return root->worldCamera_.get() ? root->worldCamera_ : Camera::main();
    }
    return {};
}

Rect Canvas::pixelRect() const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera)
        if (const Camera* cam = worldCamera_.get()) return cam->pixelRect();
    return Rect(0.0f, 0.0f, float(Screen::width()), float(Screen::height()));
}

// Example, overlay on a 1920 x 1080 screen with factor 2: size 960 x 540, position (960, 540),
// scale 2, so the rectangle covers 1920 x 1080 pixels again.
void Canvas::UpdateRootRect() {
    if (renderMode_ == RenderMode::WorldSpace) return;
    if (!isRootCanvas()) {
        ReleaseRootRect();
        return;
    }
    Ref<RectTransform> rt = RectTransform::Of(gameObject());
    Transform* t = owner_()->transformPtr_();
    // Saved only when driving starts. Saving on later calls would read back the values written
    // below and lose the authored ones.
    if (!drivingRootRect_) {
        authored_ = {rt->anchorMin(), rt->anchorMax(), rt->pivot(), rt->sizeDelta(), rt->anchoredPosition3D(), t->localScale(),
                     t->localRotation()};
        drivingRootRect_ = true;
    }
    const Rect px = pixelRect();
    const float s = scaleFactor_;
    const Vector2 size(px.width / s, px.height / s);
    if (!(rt->anchorMin() == Vector2::zero) || !(rt->anchorMax() == Vector2::zero)) {
        rt->set_anchorMin(Vector2::zero);
        rt->set_anchorMax(Vector2::zero);
    }
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->set_pivot(Vector2(0.5f, 0.5f));
    const Vector2 sd = rt->sizeDelta();
    if (sd.x != size.x || sd.y != size.y) rt->set_sizeDelta(size);

    Vector3 position(px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0.0f);
    Quaternion rotation = Quaternion::identity;
    float scale = s;
    const Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.get() : nullptr;
    if (cam) {
        const Transform* ct = cam->owner_()->transformPtr_();
        rotation = ct->rotation();
        position = ct->position() + rotation * Vector3::forward * planeDistance_;
        // Height of the view at planeDistance_. Example with a 1080 pixel high view and factor 2:
        // size.y is 540, and an orthographic size of 5 shows 10 world units, so the scale is 10 /
        // 540, about 0.0185. In perspective, 60 degrees at distance 100 shows about 115.5 units.
        const float visibleHeight = cam->orthographic()
                                        ? 2.0f * cam->orthographicSize()
                                        : 2.0f * planeDistance_ * std::tan(cam->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        scale = size.y > 0.0f ? visibleHeight / size.y : 1.0f;
    }
    if (!(t->position() == position)) t->set_position(position);
    if (!(t->rotation() == rotation)) t->set_rotation(rotation);
    const Vector3 ls = t->localScale();
    if (ls.x != scale || ls.y != scale || ls.z != scale) t->set_localScale(Vector3(scale, scale, scale));
}

void Canvas::ReleaseRootRect() {
    // A nested canvas draws in its root's space: its rectangle is laid out by its parent again.
    if (const Canvas* root = rootCanvas().get(); root && root != this) {
        // Copied on every call, before the driving test, so a nested canvas keeps following its
        // root's factor. The fields are written directly because set_scaleFactor would call
        // UpdateRootRect, which leads back here.
        scaleFactor_ = root->scaleFactor_;
        referencePixelsPerUnit_ = root->referencePixelsPerUnit_;
    }
    // Without this test a canvas that was nested from the start would be overwritten with the
    // empty authored_ values.
    if (!drivingRootRect_) return;
    drivingRootRect_ = false;
    Ref<RectTransform> rt = RectTransform::Of(gameObject());
    Transform* t = owner_()->transformPtr_();
    rt->set_anchorMin(authored_.anchorMin);
    rt->set_anchorMax(authored_.anchorMax);
    rt->set_pivot(authored_.pivot);
    rt->set_sizeDelta(authored_.sizeDelta);
    rt->set_anchoredPosition3D(authored_.anchoredPosition);
    t->set_localRotation(authored_.localRotation);
    t->set_localScale(authored_.localScale);
}

std::vector<Ref<Canvas>> Canvas::allCanvases_() {
    std::vector<Ref<Canvas>> out;
    for (auto& c : S().canvases)
        if (c) out.push_back(c);
    return out;
}

std::vector<Ref<Canvas>> Canvas::SortingRoots() {
    std::vector<Ref<Canvas>> out;
    for (auto& c : S().canvases)
        if (Canvas* cv = c.get())
            if (cv->isSortingRoot()) out.push_back(c);
    // Camera and world canvases draw in the scene, so every overlay canvas comes after them.
    auto overlay = [](const Ref<Canvas>& c) { return c->rootCanvas()->renderMode() == RenderMode::ScreenSpaceOverlay; };
    // The overlay test outranks the sorting order: an overlay canvas with order -5 still comes
    // after a camera canvas with order 10. Orders are compared only within each of the two sets,
    // and the stable sort leaves ties in enabling order.
    std::stable_sort(out.begin(), out.end(), [&](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        const bool oa = overlay(a), ob = overlay(b);
        if (oa != ob) return !oa;
        return a->sortingOrder() < b->sortingOrder();
    });
    return out;
}

void Canvas::ForceUpdateCanvases() { CanvasUpdateRegistry::PerformUpdate(); }

// ---- CanvasScaler -----------------------------------------------------------------------

void CanvasScaler::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_UiScaleMode", uiScaleMode_);
    r.Field("m_ReferencePixelsPerUnit", referencePixelsPerUnit_);
    r.Field("m_ScaleFactor", scaleFactor_);
    r.Field("m_ReferenceResolution", referenceResolution_);
    r.Field("m_ScreenMatchMode", screenMatchMode_);
    r.Field("m_MatchWidthOrHeight", matchWidthOrHeight_);
    r.Field("m_PhysicalUnit", physicalUnit_);
    r.Field("m_FallbackScreenDPI", fallbackScreenDPI_);
    r.Field("m_DefaultSpriteDPI", defaultSpriteDPI_);
}

void CanvasScaler::OnEnable() {
    Remove(S().scalers, this);
    S().scalers.emplace_back(this);
    Handle();
}

void CanvasScaler::OnDisable() {
    Remove(S().scalers, this);
    if (Ref<Canvas> c = GetComponent<Canvas>()) {
        // Puts back the values a canvas starts with; otherwise it would keep the last ones the
        // scaler computed.
        c->set_scaleFactor(1.0f);
        c->set_referencePixelsPerUnit(100.0f);
    }
}

float CanvasScaler::ComputeScaleFactor() const {
    switch (uiScaleMode_) {
        case ScaleMode::ConstantPixelSize: return scaleFactor_;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
            const Vector2 ref(std::max(referenceResolution_.x, 1e-5f), std::max(referenceResolution_.y, 1e-5f));
            if (screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
            switch (screenMatchMode_) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blended in log space, so that 0.5 treats halving and doubling alike.
                    const float lw = std::log2(screen.x / ref.x);
                    // Example with reference 800 x 600 and match 0.5: a 1600 x 300 screen gives
                    // logs 1 and -1, which blend to 0, so the factor is 1. Averaging the ratios 2
                    // and 0.5 directly would give 1.25.
                    const float lh = std::log2(screen.y / ref.y);
                    return std::exp2(Mathf::Lerp(lw, lh, matchWidthOrHeight_));
                }
                // The smaller ratio keeps the canvas at least as large as the reference: 1600 x
                // 600 against 800 x 600 gives 1, a canvas of 1600 x 600. Shrink takes the larger,
                // 2, for a canvas of 800 x 300.
                case ScreenMatchMode::Expand: return std::min(screen.x / ref.x, screen.y / ref.y);
                case ScreenMatchMode::Shrink: return std::max(screen.x / ref.x, screen.y / ref.y);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            float dpi = Screen::dpi();
            if (dpi <= 0.0f) dpi = fallbackScreenDPI_;
            // Units per inch in the order of the Unit enum; the table in Handle has to match.
            // Points at 96 dpi give 96 / 72, about 1.33 pixels per point.
            static constexpr float kPerInch[] = {2.54f, 25.4f, 1.0f, 72.0f, 6.0f};
            const int u = std::clamp(int(physicalUnit_), 0, 4);
            return dpi / kPerInch[u];
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Ref<Canvas> c = GetComponent<Canvas>();
    // A nested canvas is skipped because ReleaseRootRect gives it the root's factor, which would
    // overwrite one set here.
    if (!c || !c->isRootCanvas() || c->renderMode() == RenderMode::WorldSpace) return;
    c->set_scaleFactor(ComputeScaleFactor());
    float ppu = referencePixelsPerUnit_;
    if (uiScaleMode_ == ScaleMode::ConstantPhysicalSize) {
        static constexpr float kPerInch[] = {2.54f, 25.4f, 1.0f, 72.0f, 6.0f};
        // Example: 100 with points and a sprite dpi of 96 gives 100 * 72 / 96 = 75.
        ppu = referencePixelsPerUnit_ * kPerInch[std::clamp(int(physicalUnit_), 0, 4)] / defaultSpriteDPI_;
    }
    c->set_referencePixelsPerUnit(ppu);
}

// ---- CanvasRenderer ---------------------------------------------------------------------

float CanvasRenderer::GetInheritedAlpha() const { return color_.a * CanvasGroup::Evaluate(owner_()).alpha; }

// ---- CanvasGroup ------------------------------------------------------------------------

void CanvasGroup::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_Alpha", alpha_);
    r.Field("m_Interactable", interactable_);
    r.Field("m_BlocksRaycasts", blocksRaycasts_);
    r.Field("m_IgnoreParentGroups", ignoreParentGroups_);
}

// Unlike the other setters this sends no notice: the draw list reads alpha afresh on each build.
void CanvasGroup::set_alpha(float a) { alpha_ = Mathf::Clamp01(a); }

void CanvasGroup::set_interactable(bool i) {
    if (interactable_ == i) return;
    interactable_ = i;
    Changed();
}
void CanvasGroup::set_blocksRaycasts(bool b) {
    if (blocksRaycasts_ == b) return;
    blocksRaycasts_ = b;
    Changed();
}
void CanvasGroup::set_ignoreParentGroups(bool i) {
    if (ignoreParentGroups_ == i) return;
    ignoreParentGroups_ = i;
    Changed();
}

void CanvasGroup::OnEnable() { Changed(); }
void CanvasGroup::OnDisable() { Changed(); }

void CanvasGroup::Changed() {
    // A deactivated object has no active UI below it to tell. When only the group is disabled, the
    // object is still active and the notice goes out.
    if (!owner_()->activeInHierarchy()) return;
    for (auto& u : GetComponentsInChildren<UIBehaviour>())
        if (UIBehaviour* b = u.get())
            if (b->IsActive()) Runtime::Guarded(b, [b] { b->OnCanvasGroupChanged(); });
}

bool CanvasGroup::IsRaycastLocationValid(const Vector2&, const Ref<Camera>&) { return blocksRaycasts_; }

// Example: alpha 0.5 under a parent group of 0.5 gives 0.25, but 0.5 if the lower group ignores
// its parents. A null object gives the defaults: 1, true, true.
CanvasGroup::Combined CanvasGroup::Evaluate(const GameObject* go) {
    Combined out;
    for (const Transform* t = go ? go->transformPtr_() : nullptr; t; t = t->parentPtr_()) {
        bool stop = false;
        for (Component* c : t->owner_()->components_()) {
            auto* g = ui_detail::As<CanvasGroup>(c, ui_detail::kCanvasGroup);
            if (!g || !g->enabled() || g->IsDestroyPending()) continue;
            out.alpha *= g->alpha_;
            out.interactable = out.interactable && g->interactable_;
            out.blocksRaycasts = out.blocksRaycasts && g->blocksRaycasts_;
            // Only marked here, so that other groups on the same object are still combined before
            // the walk ends.
            if (g->ignoreParentGroups_) stop = true;
        }
        if (stop) break;
    }
    return out;
}

}  // namespace engine
