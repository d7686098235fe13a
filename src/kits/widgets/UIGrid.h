#pragma once
// Layout of children. UIGrid puts its children in fixed cells (cellWidth x cellHeight), in rows
// (Horizontal) or columns (Vertical) of at most maxPerLine (0: one line), the block placed by
// its pivot. UITable sizes each column and row to the widest and tallest child (measured from
// the child's widgets) with padding around each cell. Both sort the children first (by name,
// by position, or by a custom comparison), lay out at start and whenever repositionNow is set,
// and skip inactive children when hideInactive is set.
#include <functional>
#include <vector>

#include "engine/object/Delegate.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {

enum class GridArrangement : int { Horizontal = 0, Vertical = 1 };
enum class GridSorting : int { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4 };

using TransformOrder = std::function<bool(const Ref<engine::Transform>&, const Ref<engine::Transform>&)>;

// What both layouts share: which children, in which order, and when they are laid out.
class UIChildLayout : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIChildLayout, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    GridSorting sorting = GridSorting::None;
    Pivot pivot = Pivot::TopLeft;
    bool hideInactive = false;
    bool repositionNow = false;
    engine::Delegate<void()> onReposition;
    TransformOrder onCustomSort;

    // The children to lay out, in layout order.
    std::vector<Ref<engine::Transform>> GetChildList() const;
    virtual void Reposition() = 0;

protected:
    void Start() override { Reposition(); }
    void Update() override {
        if (repositionNow) Reposition();
    }
    // Ends a reposition: the flag clears and the listeners hear of it.
    void Repositioned();
};

class UIGrid : public UIChildLayout {
    ENGINE_COMPONENT(UIGrid, UIChildLayout)
public:
    void Reflect(engine::Reflector& r) override;

    GridArrangement arrangement = GridArrangement::Horizontal;
    int maxPerLine = 0;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;

    void Reposition() override;
};

enum class TableDirection : int { Down = 0, Up = 1 };

class UITable : public UIChildLayout {
    ENGINE_COMPONENT(UITable, UIChildLayout)
public:
    UITable() { hideInactive = true; }
    void Reflect(engine::Reflector& r) override;

    // Children per row (0: all in one row).
    int columns = 0;
    TableDirection direction = TableDirection::Down;
    Vector2 padding;

    void Reposition() override;
};

}  // namespace kits::widgets
