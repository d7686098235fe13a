/*
 * Positions a transform's children as a grid of fixed cells or as a table sized to its contents.
 * Both layouts take their children from GetChildList, compute the whole block before moving
 * anything, because the pivot shift depends on its full extent, and finish through Repositioned.
 * They write local x and y and carry z over unchanged. An empty child list moves nothing but still
 * clears the flag and notifies listeners.
 */
#include "kits/widgets/UIGrid.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "kits/widgets/WidgetTools.h"

namespace kits::widgets {
namespace {

using engine::Transform;

// The sorts are stable, so children that compare equal keep their sibling order. Hiding looks at
// the child's own active flag, so an inactive parent does not empty the list.
std::vector<Ref<Transform>> Children(const Transform& t, bool hideInactive, GridSorting sorting, const TransformOrder& custom) {
    std::vector<Ref<Transform>> list;
    for (int i = 0; i < t.childCount(); ++i) {
        const Ref<Transform> c = t.GetChild(i);
        if (!hideInactive || c->gameObject()->activeSelf()) list.push_back(c);
    }
    switch (sorting) {
        case GridSorting::Alphabetic:
            std::stable_sort(list.begin(), list.end(),
                             [](const Ref<Transform>& a, const Ref<Transform>& b) {
                return a->gameObject()->name() < b->gameObject()->name();
            });
            break;
        case GridSorting::Horizontal:
            std::stable_sort(list.begin(), list.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
                return a->localPosition().x < b->localPosition().x;
            });
            break;
        case GridSorting::Vertical:
            std::stable_sort(list.begin(), list.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
                // Larger y comes first because y points up, so the highest child leads.
                return a->localPosition().y > b->localPosition().y;
            });
            break;
        case GridSorting::Custom:
            // Without a comparison function the children stay in sibling order.
            if (custom) std::stable_sort(list.begin(), list.end(), custom);
            break;
        case GridSorting::None: break;
    }
    return list;
}

}  // namespace

// --- UIChildLayout ---

void UIChildLayout::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("sorting", sorting);
    r.Field("pivot", pivot);
    r.Field("hideInactive", hideInactive);
    r.Field("repositionNow", repositionNow);
    r.Method("Reposition", &UIChildLayout::Reposition);
}

std::vector<Ref<Transform>> UIChildLayout::GetChildList() const {
    return Children(*transform(), hideInactive, sorting, onCustomSort);
}

void UIChildLayout::Repositioned() {
    // Cleared before the listeners run, so a listener can set it again to request another layout
    // on a later Update.
    repositionNow = false;
    if (onReposition) {
        const auto listeners = onReposition;  // a listener may destroy this layout
        listeners();
    }
}

// --- UIGrid ---

void UIGrid::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("arrangement", arrangement);
    r.Field("maxPerLine", maxPerLine);
    r.Field("cellWidth", cellWidth);
    r.Field("cellHeight", cellHeight);
}

// Works in two passes: assign integer cells, then shift and place. Five children in horizontal
// lines of two get cells (0,0), (1,0), (0,1), (1,1) and (0,2), so maxX is 1 and maxY is 2.
void UIGrid::Reposition() {
    const std::vector<Ref<Transform>> list = GetChildList();
    int x = 0, y = 0, maxX = 0, maxY = 0;
    std::vector<std::pair<int, int>> cells;
    cells.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        cells.emplace_back(x, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        if (arrangement == GridArrangement::Horizontal) {
            // With a limit of zero or less the test short-circuits before ++x, which is why the
            // branch below advances x itself. With a positive limit the test has already advanced
            // it.
            if (maxPerLine > 0 && ++x >= maxPerLine) {
                x = 0;
                ++y;
            } else if (maxPerLine <= 0) {
                ++x;
            }
        } else if (maxPerLine > 0 && ++y >= maxPerLine) {
            y = 0;
            ++x;
        } else if (maxPerLine <= 0) {
            ++y;
        }
    }
    // The pivot places the block: top-left puts the first cell's centre on the origin.
    const Vector2 po = UIWidget::PivotOffset(pivot);
    // maxX and maxY count steps between cell centres, not cells. With maxX 1, cellWidth 200 and
    // po.x 0.5, fx is 100 and the two columns land at -100 and 100.
    const float fx = float(maxX) * cellWidth * po.x;
    const float fy = -float(maxY) * cellHeight * (1.0f - po.y);
    for (size_t i = 0; i < list.size(); ++i) {
        const Vector3 p = list[i]->localPosition();
        list[i]->set_localPosition({float(cells[i].first) * cellWidth - fx, -float(cells[i].second) * cellHeight - fy, p.z});
    }
    Repositioned();
}

// --- UITable ---

void UITable::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("columns", columns);
    r.Field("direction", direction);
    r.Field("padding", padding);
}

void UITable::Reposition() {
    const std::vector<Ref<Transform>> list = GetChildList();
    const size_t n = list.size();
    // The minimum of one column keeps the divisions and remainders below valid when there are no
    // children.
    const int cols = columns > 0 ? columns : int(std::max<size_t>(n, 1));
    // Rounds up so a partly filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = int((n + size_t(cols) - 1) / size_t(cols));
    std::vector<engine::Bounds> bounds(n);
    std::vector<float> colWidth(size_t(cols), 0.0f), rowHeight(size_t(std::max(rows, 1)), 0.0f);
    for (size_t i = 0; i < n; ++i) {
        bounds[i] = WidgetTools::CalculateRelativeBounds(list[i], list[i]);
        // The bounds are measured relative to the child itself, so its local scale is applied here
        // to get the size it takes up in the table.
        const Vector3 s = Vector3::Scale(bounds[i].size(), list[i]->localScale());
        colWidth[i % size_t(cols)] = std::max(colWidth[i % size_t(cols)], s.x);
        rowHeight[i / size_t(cols)] = std::max(rowHeight[i / size_t(cols)], s.y);
    }
    float totalW = 0, totalH = 0;
    for (float w : colWidth) totalW += w + 2 * padding.x;
    for (float h : rowHeight) totalH += h + 2 * padding.y;
    const Vector2 po = UIWidget::PivotOffset(pivot);
    // The block's top-left corner (bottom-left going up) relative to the table's origin.
    const float originX = -totalW * po.x;
    const float originY = direction == TableDirection::Down ? totalH * (1.0f - po.y) : -totalH * po.y;
    float y = 0;
    for (int row = 0; row < rows; ++row) {
        float x = 0;
        for (int col = 0; col < cols; ++col) {
            const size_t i = size_t(row) * size_t(cols) + size_t(col);
            if (i >= n) break;
            const Vector3 scale = list[i]->localScale();
            // Placement goes by the scaled edges, not the child's origin. A child spanning -50 to
            // 50 in x, in a column starting at 0 without padding, is put at x = 50 so its left
            // edge meets the column. Going down the top edge is aligned, going up the bottom edge.
            const Vector3 mn = Vector3::Scale(bounds[i].min(), scale), mx = Vector3::Scale(bounds[i].max(), scale);
            const Vector3 p = list[i]->localPosition();
            const float px = originX + x + padding.x - mn.x;
            const float py = direction == TableDirection::Down ? originY - y - padding.y - mx.y
                                                               : originY + y + padding.y - mn.y;
            list[i]->set_localPosition({px, py, p.z});
            x += colWidth[size_t(col)] + 2 * padding.x;
        }
        y += rowHeight[size_t(row)] + 2 * padding.y;
    }
    Repositioned();
}

}  // namespace kits::widgets
