#pragma once
// Rectangles of the widget kit. A UIRect is a rectangle on a game object that can be anchored:
// each side follows a side of a target (another rect, a root's screen, or a plain transform's
// position) by a relative part (0 = the target's left/bottom edge, 1 = its right/top edge) and
// an absolute offset in UI units. UIWidget is the drawable rect: a size, a pivot, a colour and
// a depth; UIPanel (UIPanel.h) groups and clips widgets.
//
// Space: a widget's rect lies in its object's local space, around the transform's position by
// its pivot (the bottom-left pivot puts the rect's corner on the position). Anchors are worked
// out in the widget's parent space; they update in the kit's layout pass every frame (after
// LateUpdate), or at once with UpdateAnchors.
#include <array>
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"

namespace kits::widgets {

using engine::Color;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

class UIRect;
class UIPanel;
class UIRoot;
struct WidgetDrawCommand;

// One side's anchor.
struct AnchorPoint {
    Ref<engine::Transform> target;
    float relative = 0.0f;
    float absolute = 0.0f;

    void Reflect(engine::Reflector& r);
    void Set(float rel, float abs) {
        relative = rel;
        absolute = abs;
    }
    void Set(const Ref<engine::Transform>& t, float rel, float abs) {
        target = t;
        Set(rel, abs);
    }
    bool IsSet() const { return target.IsSet(); }
};

// When anchored sides follow their targets.
enum class AnchorUpdate : int { OnUpdate = 0, OnEnable = 1, OnStart = 2 };

class UIRect : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIRect, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    AnchorUpdate anchorUpdate = AnchorUpdate::OnUpdate;

    virtual float alpha() const = 0;
    virtual void set_alpha(float a) = 0;
    // Alpha times the alphas of the rects above (the nearest parent widget or panel, up the tree).
    float finalAlpha() const;

    // Corners in the object's local space: bottom-left, top-left, top-right, bottom-right.
    virtual std::array<Vector3, 4> localCorners() const = 0;
    // Left x, right x, bottom y, top y in the object's local space.
    virtual Vector4 localSides() const;
    std::array<Vector3, 4> worldCorners() const;
    // Left x, right x, bottom y, top y of the rect in the space of `relativeTo` (world when null).
    Vector4 GetSides(const engine::Transform* relativeTo) const;

    bool isAnchored() const { return leftAnchor.IsSet() || rightAnchor.IsSet() || bottomAnchor.IsSet() || topAnchor.IsSet(); }
    bool isFullyAnchored() const { return leftAnchor.IsSet() && rightAnchor.IsSet() && bottomAnchor.IsSet() && topAnchor.IsSet(); }
    // Anchors every side to the target, keeping the rect where it is (the absolute parts take
    // the current distances; relative parts 0 and 1). A null target removes the anchors.
    void SetAnchor(const Ref<engine::Transform>& target);
    void SetAnchor(const Ref<engine::GameObject>& target);
    // Every side to the target's edges (relative 0, 0, 1, 1) with these offsets.
    void SetAnchor(const Ref<engine::GameObject>& target, float left, float bottom, float right, float top);
    // Looks the targets' rects up again (after targets were replaced or rebuilt) and places the
    // rect at once.
    void ResetAnchors();
    // Places the anchored sides now.
    void UpdateAnchors();

    // The nearest rect above this one, and the root of the tree (null outside a root).
    Ref<UIRect> parentRect() const;
    Ref<UIRoot> root() const;

    // Grows whenever a rect is enabled or disabled (the layout pass keeps its tree until then).
    static uint64_t version_();
    static void BumpVersion_();
    // The layout pass brackets its work: rects keep what they measured until it ends.
    static int BeginLayoutPass_();
    static void EndLayoutPass_();
    // The layout pass: anchors that are due this frame (the pass knows the transforms).
    void LayoutAnchors_(int pass);
    void LayoutAnchors_(int pass, engine::Transform& self, const engine::Transform* parent);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Applies anchored sides (left, right, bottom, top in parent space); `which` marks the
    // anchored ones: 1 left, 2 right, 4 bottom, 8 top.
    virtual void OnAnchor(const Vector4& sides, int which, engine::Transform& self) = 0;
    // The rect's size or shape changed: measure it again.
    void InvalidateSides_() { sidesPass_ = -1; }

private:
    void Place(engine::Transform& self, const engine::Transform* space);
    // The rect on an anchor target, looked up again when the target changes.
    UIRect* TargetRect(engine::Transform& t) const;
    // This rect's local sides, kept for the rest of a layout pass once asked for.
    Vector4 PassSides() const;
    // The target's sides (left, right, bottom, top) in `space`.
    Vector4 TargetSides(engine::Transform& target, const engine::Transform* space) const;
    // The anchored sides in `space` (a target shared by several sides is measured once);
    // returns which sides are anchored (bits as OnAnchor's).
    int AnchoredSides(const engine::Transform* space, Vector4& out) const;
    int anchoredPass_ = -1;
    bool anchorsDue_ = true;
    bool anchoring_ = false;
    mutable int sidesPass_ = -1;
    mutable Vector4 passSides_;
    mutable Ref<UIRect> targetRect_;
    mutable const void* targetRectOf_ = nullptr;
};

enum class Pivot : int { TopLeft = 0, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class UIWidget : public UIRect {
    ENGINE_COMPONENT(UIWidget, UIRect)
public:
    void Reflect(engine::Reflector& r) override;

    Color color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    float alpha() const final { return color_.a; }
    void set_alpha(float a) final { color_.a = a; }

    Pivot pivot() const { return pivot_; }
    // Keeps the rect where it is: the position moves to the new pivot.
    void set_pivot(Pivot p);
    // (0, 0) bottom-left .. (1, 1) top-right.
    Vector2 pivotOffset() const { return PivotOffset(pivot_); }
    static Vector2 PivotOffset(Pivot p);

    int width() const { return width_; }
    int height() const { return height_; }
    virtual void set_width(int w);
    virtual void set_height(int h);
    void SetDimensions(int w, int h);
    Vector2 localSize() const { return {float(width_), float(height_)}; }

    // Higher depths draw over lower ones within a panel.
    int depth() const { return depth_; }
    void set_depth(int d) { depth_ = d; }

    // The rect takes pointer events (the kit's event camera hits it).
    bool touchable() const { return touchable_; }
    void set_touchable(bool t) { touchable_ = t; }

    // The part of the rect that is drawn, as fractions (x0, y0, x1, y1); (0, 0, 1, 1) is all of it.
    Vector4 drawRegion() const { return drawRegion_; }
    void set_drawRegion(const Vector4& r) { drawRegion_ = r; }
    // The drawn part in local space: (x0, y0, x1, y1).
    virtual Vector4 drawingDimensions() const;

    std::array<Vector3, 4> localCorners() const override;
    Vector4 localSides() const override;

    // Drawn when enabled, active and not (nearly) transparent.
    bool isVisible() const;
    // The panel the widget draws in (the nearest in its parents, itself included), or null.
    Ref<UIPanel> panel() const;

    // Rounds the size to whole, even units and the position to whole units.
    virtual void MakePixelPerfect();

    // Drawing: fills the widget-specific part of a command; false when the widget draws
    // nothing (a plain widget is an invisible container).
    virtual bool FillCommand_(WidgetDrawCommand& /*cmd*/, float /*pixelScale*/) { return false; }
    // The layout pass calls this before drawing (labels measure their text here).
    virtual void BeforeDraw_() {}
protected:
    void OnAnchor(const Vector4& sides, int which, engine::Transform& self) override;
    // Called when width or height changes.
    virtual void OnResize() {}

    Color color_ = Color::white;
    Pivot pivot_ = Pivot::Center;
    int width_ = 100;
    int height_ = 100;
    int depth_ = 0;
    bool touchable_ = false;
    Vector4 drawRegion_{0, 0, 1, 1};
};

}  // namespace kits::widgets
