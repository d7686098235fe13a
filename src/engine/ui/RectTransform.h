#pragma once
// RectTransform: the rectangle of a UI element, placed relative to its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta.
//
// Design: the engine's GameObject always has a Transform first, and that Transform keeps the
// hierarchy and the pose. A RectTransform is a second component that drives it: it computes
// the rectangle from its parent's rectangle and writes the pivot's place into the Transform's
// local x and y (z, rotation and scale stay the Transform's). So every engine part that reads
// transforms sees UI elements where they are, and nothing in the object layer changes.
//   - The parent's local space has its origin at the parent's pivot (as for every transform),
//     so the rectangle, in the element's own local space, is (-pivot * size, size).
//   - Writing the Transform's local position directly (or re-parenting it) is taken in at the
//     next read: the anchored position becomes what the new local position means under the
//     current parent, as the engine does.
//   - A change of size or pivot is pushed to the child rectangles at once, and components of
//     the object hear it through UIBehaviour::OnRectTransformDimensionsChange.
// Scene files list "RectTransform" as a component (fields m_AnchorMin, m_AnchorMax,
// m_AnchoredPosition, m_SizeDelta, m_Pivot); its fields place the object, the file's transform
// position gives only z. UI components add a missing RectTransform when they wake.
#include <array>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace engine {

class Camera;
class RectTransform;

// The base of the UI's behaviours: notifications the rectangles and groups send.
class UIBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(UIBehaviour, MonoBehaviour)
public:
    // Active in the hierarchy and enabled.
    virtual bool IsActive() const { return isActiveAndEnabled(); }
    // The rectangle of this object changed size or pivot.
    virtual void OnRectTransformDimensionsChange() {}
    // The object's Transform got another parent (seen at the next read of its rectangle).
    virtual void OnTransformParentChanged() {}
    // A canvas group above (or on) this object changed a flag.
    virtual void OnCanvasGroupChanged() {}

    // The object's RectTransform, added when missing.
    Ref<RectTransform> rectTransform() const;

protected:
    UIBehaviour() = default;
};

class RectTransform final : public Component {
    ENGINE_COMPONENT(RectTransform, Component)
public:
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    void Reflect(Reflector& r) override;

    // The object's RectTransform, added when missing (null for a null object).
    static Ref<RectTransform> Of(const Ref<GameObject>& go);
    static Ref<RectTransform> Of(const Component& c) { return Of(c.gameObject()); }

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    // The pivot's position relative to the anchor reference point (the point between the
    // anchors, placed by the pivot).
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    // The size beyond the distance between the anchors.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    // Normalised point of the rectangle that the position and rotation are about.
    Vector2 pivot() const { return pivot_; }
    void set_pivot(const Vector2& v);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    // In the element's own local space.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Re-reads the Transform and the parent now (reads do this themselves).
    void ForceUpdateRectTransforms();

    // The parent's RectTransform, unset when the parent has none.
    Ref<RectTransform> parentRect() const;
    // Bumped whenever the rectangle's size or pivot changes.
    uint64_t rectVersion() const { return rectVersion_; }

private:
    void Awake() override;
    void OnDestroy() override;

    // Takes in changes made behind this component's back (local position, parent).
    void Sync() const;
    // Recomputes the rectangle and the Transform's local x, y from the fields.
    void Apply() const;
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};

    // What was last written, to tell external changes from our own.
    mutable bool applied_ = false;
    mutable Rect rect_;
    mutable Vector2 appliedLocal_;
    mutable Vector2 appliedReference_;
    mutable Ref<Transform> appliedParent_;
    mutable Ref<RectTransform> appliedParentRect_;
    mutable uint64_t appliedParentVersion_ = 0;
    mutable uint64_t rectVersion_ = 1;
    mutable bool applying_ = false;
    // Nothing moved anywhere since the last look (transform changes, rectangle changes).
    mutable uint64_t seenTransforms_ = ~0ull, seenRects_ = ~0ull;
    static inline uint64_t rectChanges_ = 0;
};

// Screen-point helpers. A null camera means screen-space overlay, where world units are pixels.
class RectTransformUtility {
public:
    static bool RectangleContainsScreenPoint(const Ref<RectTransform>& rect, const Vector2& screenPoint,
                                             const Ref<Camera>& cam = Ref<Camera>());
    static bool ScreenPointToLocalPointInRectangle(const Ref<RectTransform>& rect, const Vector2& screenPoint,
                                                   const Ref<Camera>& cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const Ref<RectTransform>& rect, const Vector2& screenPoint,
                                                   const Ref<Camera>& cam, Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(const Ref<Camera>& cam, const Vector3& worldPoint);
    // The bounding box, in screen pixels, of the rectangle's corners.
    static Rect PixelAdjustRect(const Ref<RectTransform>& rect, const Ref<Camera>& cam = Ref<Camera>());
};

}  // namespace engine
