#pragma once
// Panels and roots. A UIRoot is the top of a widget tree: it fixes how many UI units the screen
// is tall and maps its local space to the screen, centred (a root-local point (0, 0) is the
// screen's centre). A UIPanel groups the widgets below it (up to the next panel): its alpha
// multiplies theirs, its depth orders it among panels, and with clipping it cuts them to its
// clip region.
#include <vector>

#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

enum class PanelClipping : int { None = 0, SoftClip = 1, ConstrainButDontClip = 2 };

class UIPanel : public UIRect {
    ENGINE_COMPONENT(UIPanel, UIRect)
public:
    void Reflect(engine::Reflector& r) override;

    float alpha() const override { return alpha_; }
    void set_alpha(float a) override { alpha_ = engine::Mathf::Clamp01(a); }
    // Panels draw in depth order (lower first); widgets of one panel draw together.
    int depth() const { return depth_; }
    void set_depth(int d) { depth_ = d; }

    PanelClipping clipping() const { return clipping_; }
    void set_clipping(PanelClipping c) { clipping_ = c; }
    bool hasClipping() const { return clipping_ == PanelClipping::SoftClip; }
    // The clip region before the offset: centre x, centre y, width, height (local units).
    Vector4 baseClipRegion() const { return baseClipRegion_; }
    void set_baseClipRegion(const Vector4& r) { baseClipRegion_ = r; }
    // Moved with the content by scroll views, so the region stays put on screen.
    Vector2 clipOffset() const { return clipOffset_; }
    void set_clipOffset(const Vector2& o) { clipOffset_ = o; }
    Vector2 clipSoftness() const { return clipSoftness_; }
    void set_clipSoftness(const Vector2& s) { clipSoftness_ = s; }
    // The region with the offset: centre x, centre y, width, height.
    Vector4 finalClipRegion() const;

    // The visible area's size: the clip region's with clipping (or constraining), otherwise the
    // root's screen.
    Vector2 GetViewSize() const;
    std::array<Vector3, 4> localCorners() const override;

    // How far `target` (a rect's min and max in panel space) must move to lie inside the view.
    Vector3 CalculateConstrainOffset(const Vector2& min, const Vector2& max) const;

    // The nearest panel above `t` (itself included), or null.
    static Ref<UIPanel> Find(const Ref<engine::Transform>& t);

protected:
    void OnAnchor(const Vector4& sides, int which, engine::Transform& self) override;

private:
    float alpha_ = 1.0f;
    int depth_ = 0;
    PanelClipping clipping_ = PanelClipping::None;
    Vector4 baseClipRegion_{0, 0, 300, 200};
    Vector2 clipOffset_;
    Vector2 clipSoftness_{4, 4};
};

enum class RootScaling : int { Flexible = 0, Constrained = 1, ConstrainedOnMobiles = 2 };

class UIRoot : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIRoot, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    // Flexible: one UI unit per screen pixel (within minimumHeight..maximumHeight).
    // Constrained: the screen is manualHeight units tall. ConstrainedOnMobiles: constrained on
    // phone and tablet players, flexible elsewhere.
    RootScaling scalingStyle = RootScaling::Flexible;
    int manualHeight = 720;
    int minimumHeight = 320;
    int maximumHeight = 1536;

    // The screen's height and width in UI units.
    int activeHeight() const;
    Vector2 activeSize() const;
    // UI units per screen pixel.
    float pixelSizeAdjustment() const;
    // The screen as a rect in the root's local space (centred on its origin).
    Vector4 screenSides() const;  // left, right, bottom, top
    // A world point on the screen (pixels, origin bottom-left), and a screen point back in the
    // world (on the root's plane).
    Vector2 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector2& screen) const;
    // The root above `t` (itself included), or null.
    static Ref<UIRoot> Find(const Ref<engine::Transform>& t);

    // Enabled roots, in the order they were enabled.
    static std::vector<Ref<UIRoot>> list();
    // The same list itself, for the kit's layout pass, which runs no game code while it walks it.
    static const std::vector<Ref<UIRoot>>& live_();
    // Sends a message by name to every root's hierarchy (registered methods, receivers optional).
    static void Broadcast(const std::string& method);
    static void Broadcast(const std::string& method, std::any argument);
    static float GetPixelSizeAdjustment(const Ref<engine::GameObject>& go);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kits::widgets
