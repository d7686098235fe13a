#pragma once
// Canvas, CanvasScaler, CanvasRenderer, CanvasGroup and the canvas update pass.
//
// A root canvas owns a rectangle that covers the screen (overlay and camera modes) or is placed
// by its RectTransform (world space). In screen-space overlay mode world units are pixels with
// the origin at the bottom left, so the canvas's RectTransform sits at the screen's centre with
// the size screen / scaleFactor and a scale of scaleFactor. In camera mode the same rectangle
// stands planeDistance in front of worldCamera, scaled to fill its view (overlay when no camera).
//
// The update pass runs once per frame before drawing (FramePhase::Render), headless too, and
// whenever Canvas::ForceUpdateCanvases is called: colour fades step, selectables refresh their
// transition state, scalers and root canvases follow the screen, then the layout of whatever was
// marked dirty is rebuilt. Drawing reads the result (CanvasDrawList).
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

// Components that take part in deciding whether a raycast at a screen point counts.
struct ICanvasRaycastFilter {
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) = 0;
};

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas final : public Behaviour {
    ENGINE_COMPONENT(Canvas, Behaviour)
public:
    Canvas() = default;
    void Reflect(Reflector& r) override;

    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode m);
    Ref<Camera> worldCamera() const { return worldCamera_; }
    void set_worldCamera(const Ref<Camera>& c) { worldCamera_ = c; }
    float planeDistance() const { return planeDistance_; }
    void set_planeDistance(float d) { planeDistance_ = d; }
    bool pixelPerfect() const { return pixelPerfect_; }
    void set_pixelPerfect(bool p) { pixelPerfect_ = p; }
    // Nested canvases draw with their parent unless they override the sorting.
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool o) { overrideSorting_ = o; }
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int o) { sortingOrder_ = o; }
    int targetDisplay() const { return targetDisplay_; }
    void set_targetDisplay(int d) { targetDisplay_ = d; }
    float scaleFactor() const { return scaleFactor_; }
    // Values at or below zero are ignored.
    void set_scaleFactor(float s);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void set_referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // The topmost enabled canvas above (or this one).
    bool isRootCanvas() const;
    Ref<Canvas> rootCanvas() const;
    // Drawn and raycast as its own canvas: a root, or a nested canvas that overrides sorting.
    bool isSortingRoot() const { return isRootCanvas() || overrideSorting_; }
    // The camera events and drawing go through: null in overlay mode (or camera mode without one).
    Ref<Camera> eventCamera() const;
    // Screen pixels the canvas covers (overlay and camera modes).
    Rect pixelRect() const;

    // Runs the update pass now (layout included).
    static void ForceUpdateCanvases();
    // Every enabled canvas, in the order they were enabled.
    static std::vector<Ref<Canvas>> allCanvases_();
    // The canvases that draw by themselves, in drawing order (lowest sorting order first, then
    // overlay over camera and world canvases, then enabling order).
    static std::vector<Ref<Canvas>> SortingRoots();

    // Places the root rectangle for the screen (engine; the pass calls it every frame). A canvas
    // that was a root and is now nested under another (a page made at the top of the scene, then
    // parented under a stack) gets back the rectangle and scale its content gave it, and takes
    // its root's scale factor, so the root's scale is not applied twice.
    void UpdateRootRect();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReleaseRootRect();

    // What the canvas's own placement was before it drove it as a root.
    struct AuthoredRect {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        Vector3 anchoredPosition;
        Vector3 localScale;
        Quaternion localRotation;
    };
    bool drivingRootRect_ = false;
    AuthoredRect authored_{};

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    bool pixelPerfect_ = false;
    bool overrideSorting_ = false;
    int sortingOrder_ = 0;
    int targetDisplay_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
};

// Sets the canvas's scale factor from the screen: a constant factor, a factor that fits a
// reference resolution, or one that keeps physical sizes.
class CanvasScaler final : public UIBehaviour {
    ENGINE_COMPONENT(CanvasScaler, UIBehaviour)
public:
    enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    enum class Unit : int { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

    CanvasScaler() = default;
    void Reflect(Reflector& r) override;

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void set_uiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float s) { scaleFactor_ = s > 0.01f ? s : 0.01f; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void set_referenceResolution(const Vector2& r) { referenceResolution_ = r; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void set_screenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
    // 0 matches the width, 1 the height (logarithmic blend in between).
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void set_matchWidthOrHeight(float m) { matchWidthOrHeight_ = Mathf::Clamp01(m); }
    Unit physicalUnit() const { return physicalUnit_; }
    void set_physicalUnit(Unit u) { physicalUnit_ = u; }
    float fallbackScreenDPI() const { return fallbackScreenDPI_; }
    void set_fallbackScreenDPI(float d) { fallbackScreenDPI_ = d; }
    float defaultSpriteDPI() const { return defaultSpriteDPI_; }
    void set_defaultSpriteDPI(float d) { defaultSpriteDPI_ = d; }
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void set_referencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // The factor the current screen gives (without applying it).
    float ComputeScaleFactor() const;
    // Applies the factor to the canvas on this object (the pass calls it every frame).
    void Handle();

private:
    void OnEnable() override;
    void OnDisable() override;

    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit_ = 100.0f;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
    Unit physicalUnit_ = Unit::Points;
    float fallbackScreenDPI_ = 96.0f;
    float defaultSpriteDPI_ = 96.0f;
};

// The per-element colour the canvas multiplies into a graphic (tints and fades go here, so the
// graphic's own colour stays what the content set).
class CanvasRenderer final : public Component {
    ENGINE_COMPONENT(CanvasRenderer, Component)
public:
    CanvasRenderer() = default;

    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float GetAlpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // The alpha with the canvas groups above multiplied in (as drawn).
    float GetInheritedAlpha() const;
    bool cull() const { return cull_; }
    void set_cull(bool c) { cull_ = c; }
    bool cullTransparentMesh() const { return cullTransparentMesh_; }
    void set_cullTransparentMesh(bool c) { cullTransparentMesh_ = c; }
    // Drawing order within the canvases (set by the last draw list; -1 before).
    int absoluteDepth() const { return absoluteDepth_; }
    void set_absoluteDepth_(int d) { absoluteDepth_ = d; }

private:
    Color color_ = Color::white;
    bool cull_ = false;
    bool cullTransparentMesh_ = false;
    int absoluteDepth_ = -1;
};

// Fades, disables and lets clicks through a whole hierarchy. Groups combine down the hierarchy
// (alpha multiplies, interactable and blocksRaycasts must all hold) up to a group that ignores
// its parent groups.
class CanvasGroup final : public Behaviour, public ICanvasRaycastFilter {
    ENGINE_COMPONENT(CanvasGroup, Behaviour)
public:
    CanvasGroup() = default;
    void Reflect(Reflector& r) override;

    float alpha() const { return alpha_; }
    void set_alpha(float a);
    bool interactable() const { return interactable_; }
    void set_interactable(bool i);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool b);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool i);

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Ref<Camera>& eventCamera) override;

    // The combined state of the groups on `go` and above it.
    struct Combined {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Combined Evaluate(const GameObject* go);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// The update pass and the steps other UI parts add to it.
class CanvasUpdateRegistry {
public:
    // Steps run in ascending order; the UI's own: 10 fades, 20 selectables, 30 canvases,
    // 40 layout.
    static void AddStep(int order, std::function<void()> step);
    static void PerformUpdate();
    static bool IsRebuildingLayout() { return rebuildingLayout_; }
    static void SetRebuildingLayout_(bool on) { rebuildingLayout_ = on; }
    static int passCount() { return passCount_; }

private:
    static inline bool rebuildingLayout_ = false;
    static inline bool running_ = false;
    static inline int passCount_ = 0;
};

}  // namespace engine
