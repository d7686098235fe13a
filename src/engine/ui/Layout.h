#pragma once
// Automatic layout: elements report minimum, preferred and flexible sizes (ILayoutElement),
// controllers set rectangles from them (ILayoutController: layout groups place their children,
// self controllers such as ContentSizeFitter size their own rectangle).
//
// Changes mark a layout root for rebuilding (LayoutRebuilder::MarkLayoutForRebuild walks up
// while the parent holds a layout group); the canvas update pass rebuilds every marked root once
// per frame, parents before children: horizontal sizes bottom-up, horizontal placement top-down,
// then the same vertically. Layout groups notice added, removed, re-ordered and (de)activated
// children by themselves at the start of the layout step, so nothing else has to tell them.
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/object/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

template <>
struct FieldTraits<RectOffset> : PlainCopy<RectOffset> {
    static std::string Name() { return "RectOffset"; }
    // {"left", "right", "top", "bottom"} (missing members 0) or [left, right, top, bottom].
    static Json Save(const RectOffset& v, const SaveContext&);
    static void Load(RectOffset& v, const Json& j, const LoadContext&);
};
inline int HorizontalPadding(const RectOffset& o) { return o.left + o.right; }
inline int VerticalPadding(const RectOffset& o) { return o.top + o.bottom; }

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    // A negative value means "no opinion".
    virtual float minWidth() const = 0;
    virtual float preferredWidth() const = 0;
    virtual float flexibleWidth() const = 0;
    virtual float minHeight() const = 0;
    virtual float preferredHeight() const = 0;
    virtual float flexibleHeight() const = 0;
    // Among the elements of one object, the highest priority's values count.
    virtual int layoutPriority() const = 0;
};
struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
// Controls its children's rectangles.
struct ILayoutGroup : ILayoutController {};
// Controls its own rectangle.
struct ILayoutSelfController : ILayoutController {};
struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool ignoreLayout() const = 0;
};

class LayoutUtility {
public:
    static float GetMinSize(const Ref<RectTransform>& rect, int axis);
    static float GetPreferredSize(const Ref<RectTransform>& rect, int axis);
    static float GetFlexibleSize(const Ref<RectTransform>& rect, int axis);
    static float GetMinWidth(const Ref<RectTransform>& rect);
    static float GetPreferredWidth(const Ref<RectTransform>& rect);
    static float GetFlexibleWidth(const Ref<RectTransform>& rect);
    static float GetMinHeight(const Ref<RectTransform>& rect);
    static float GetPreferredHeight(const Ref<RectTransform>& rect);
    static float GetFlexibleHeight(const Ref<RectTransform>& rect);
    // Minimum, preferred (at least the minimum) and flexible size along an axis in one look at
    // the object's elements; the same values as the three getters.
    static void GetSizes(const Ref<RectTransform>& rect, int axis, float& min, float& preferred, float& flexible);
    // The value of the highest-priority enabled element (largest among equals), else `defaultValue`.
    static float GetLayoutProperty(const Ref<RectTransform>& rect, float (*property)(const ILayoutElement&),
                                   float defaultValue);
};

class LayoutRebuilder {
public:
    // Queues the layout root above `rect` for the next pass (dropped while a rebuild runs).
    static void MarkLayoutForRebuild(const Ref<RectTransform>& rect);
    // Lays out `layoutRoot` and everything under it now.
    static void ForceRebuildLayoutImmediate(const Ref<RectTransform>& layoutRoot);
    // Roots rebuilt so far (tests and benchmarks count passes with it).
    static long long rebuildCount();
    static size_t pendingCount();
};

// The base of the layout groups: padding, child alignment and the list of children it lays
// out (active children that do not ignore layout).
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
    ENGINE_COMPONENT(LayoutGroup, UIBehaviour)
public:
    void Reflect(Reflector& r) override;

    RectOffset padding() const { return padding_; }
    void set_padding(const RectOffset& p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void set_childAlignment(TextAnchor a);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override = 0;
    float minWidth() const override { return GetTotalMinSize(0); }
    float preferredWidth() const override { return GetTotalPreferredSize(0); }
    float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
    float minHeight() const override { return GetTotalMinSize(1); }
    float preferredHeight() const override { return GetTotalPreferredSize(1); }
    float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
    int layoutPriority() const override { return 0; }

    // The children of the last layout pass, in order.
    const std::vector<Ref<RectTransform>>& rectChildren() const { return rectChildren_; }
    // Marks the group for rebuilding (at the next pass when a rebuild is running).
    void SetDirty();
    // Engine: the children changed since the last look (added, removed, moved, (de)activated).
    bool ChildrenChanged_();

protected:
    LayoutGroup() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override { SetDirty(); }

    float GetTotalMinSize(int axis) const { return totalMinSize_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferredSize_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexibleSize_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Anchors the child at the top left and places it (keeping or setting its size).
    void SetChildAlongAxis(const Ref<RectTransform>& rect, int axis, float pos) const;
    void SetChildAlongAxis(const Ref<RectTransform>& rect, int axis, float pos, float size) const;
    void SetChildAlongAxisWithScale(const Ref<RectTransform>& rect, int axis, float pos, float scaleFactor) const;
    void SetChildAlongAxisWithScale(const Ref<RectTransform>& rect, int axis, float pos, float size,
                                    float scaleFactor) const;
    bool isRootLayoutGroup() const;

    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<Ref<RectTransform>> rectChildren_;

private:
    Vector2 totalMinSize_, totalPreferredSize_, totalFlexibleSize_;
    std::vector<std::pair<const void*, bool>> childSignature_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    void Reflect(Reflector& r) override;

    float spacing() const { return spacing_; }
    void set_spacing(float s) { SetProperty(spacing_, s); }
    bool childForceExpandWidth() const { return childForceExpandWidth_; }
    void set_childForceExpandWidth(bool v) { SetProperty(childForceExpandWidth_, v); }
    bool childForceExpandHeight() const { return childForceExpandHeight_; }
    void set_childForceExpandHeight(bool v) { SetProperty(childForceExpandHeight_, v); }
    bool childControlWidth() const { return childControlWidth_; }
    void set_childControlWidth(bool v) { SetProperty(childControlWidth_, v); }
    bool childControlHeight() const { return childControlHeight_; }
    void set_childControlHeight(bool v) { SetProperty(childControlHeight_, v); }
    bool childScaleWidth() const { return childScaleWidth_; }
    void set_childScaleWidth(bool v) { SetProperty(childScaleWidth_, v); }
    bool childScaleHeight() const { return childScaleHeight_; }
    void set_childScaleHeight(bool v) { SetProperty(childScaleHeight_, v); }
    bool reverseArrangement() const { return reverseArrangement_; }
    void set_reverseArrangement(bool v) { SetProperty(reverseArrangement_, v); }

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    // Sizes along one axis; `isVertical` tells which axis the children are stacked on.
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

    float spacing_ = 0.0f;
    bool childForceExpandWidth_ = true;
    bool childForceExpandHeight_ = true;
    bool childControlWidth_ = true;
    bool childControlHeight_ = true;
    bool childScaleWidth_ = false;
    bool childScaleHeight_ = false;
    bool reverseArrangement_ = false;

private:
    void GetChildSizes(const Ref<RectTransform>& child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() = default;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    GridLayoutGroup() = default;
    void Reflect(Reflector& r) override;

    Corner startCorner() const { return startCorner_; }
    void set_startCorner(Corner c) { SetProperty(startCorner_, c); }
    Axis startAxis() const { return startAxis_; }
    void set_startAxis(Axis a) { SetProperty(startAxis_, a); }
    Vector2 cellSize() const { return cellSize_; }
    void set_cellSize(const Vector2& s);
    Vector2 spacing() const { return spacing_; }
    void set_spacing(const Vector2& s);
    Constraint constraint() const { return constraint_; }
    void set_constraint(Constraint c) { SetProperty(constraint_, c); }
    int constraintCount() const { return constraintCount_; }
    void set_constraintCount(int n) { SetProperty(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);

    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

// Overrides the sizes an object reports to its layout group (negative: no override).
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    ENGINE_COMPONENT(LayoutElement, UIBehaviour)
public:
    LayoutElement() = default;
    void Reflect(Reflector& r) override;

    bool ignoreLayout() const override { return ignoreLayout_; }
    void set_ignoreLayout(bool v) { Set(ignoreLayout_, v); }
    float minWidth() const override { return minWidth_; }
    void set_minWidth(float v) { Set(minWidth_, v); }
    float minHeight() const override { return minHeight_; }
    void set_minHeight(float v) { Set(minHeight_, v); }
    float preferredWidth() const override { return preferredWidth_; }
    void set_preferredWidth(float v) { Set(preferredWidth_, v); }
    float preferredHeight() const override { return preferredHeight_; }
    void set_preferredHeight(float v) { Set(preferredHeight_, v); }
    float flexibleWidth() const override { return flexibleWidth_; }
    void set_flexibleWidth(float v) { Set(flexibleWidth_, v); }
    float flexibleHeight() const override { return flexibleHeight_; }
    void set_flexibleHeight(float v) { Set(flexibleHeight_, v); }
    int layoutPriority() const override { return layoutPriority_; }
    void set_layoutPriority(int v) { Set(layoutPriority_, v); }
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

private:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnTransformParentChanged() override { SetDirty(); }
    void SetDirty();
    template <class T>
    void Set(T& field, const T& v) {
        if (field == v) return;
        field = v;
        SetDirty();
    }

    bool ignoreLayout_ = false;
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
    int layoutPriority_ = 1;
};

// Sizes its own rectangle to the minimum or preferred size of its content (for example the
// layout group on the same object).
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
    ENGINE_COMPONENT(ContentSizeFitter, UIBehaviour)
public:
    enum class FitMode : int { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    ContentSizeFitter() = default;
    void Reflect(Reflector& r) override;

    FitMode horizontalFit() const { return horizontalFit_; }
    void set_horizontalFit(FitMode m);
    FitMode verticalFit() const { return verticalFit_; }
    void set_verticalFit(FitMode m);

    void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
    void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }

private:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override;
    void SetDirty();
    void HandleSelfFittingAlongAxis(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
