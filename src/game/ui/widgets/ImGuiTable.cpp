/*
 * Keeps a selectable list of labelled values and draws it row by row. Labels and values are
 * parallel vectors that Add and Clear change together, so one index serves both; Count goes by the
 * labels. The selection is a plain index that the readers check against the range before use.
 */
#include "game/ui/widgets/ImGuiTable.h"

namespace game {

// For x 10 and width 200 the area starts at 11 and is 198 wide, which leaves 1 pixel free on each
// side.
ImGuiTable::ImGuiTable(float x, float y, float width, float height) : area(x, y, width, height) {
    area.x += 1.0f;
    area.width -= 2.0f;
}

ImGuiTable::ImGuiTable(const GUIStyle& selected, const GUIStyle& normal, float x, float y, float width, float height)
    : ImGuiTable(x, y, width, height) {
    selectedStyle = selected;
    normalStyle = normal;
}

void ImGuiTable::Add(const std::string& label, std::any value) {
    labels.push_back(label);
    values.push_back(value.has_value() ? std::move(value) : std::any(PlainObject{}));
}

// The selection returns to 0, so the first row added next is the selected one.
void ImGuiTable::Clear() {
    selectedIndex = 0;
    labels.clear();
    values.clear();
}

std::string ImGuiTable::SelectedLabel() const {
    if (selectedIndex < 0 || selectedIndex >= Count()) return kEmptyLabel;
    return labels[static_cast<size_t>(selectedIndex)];
}

std::any ImGuiTable::SelectedValue() const {
    if (selectedIndex < 0 || selectedIndex >= Count()) return PlainObject{};
    return values[static_cast<size_t>(selectedIndex)];
}

// With three rows the selection goes 0, 1, 2 and back to 0.
int ImGuiTable::SelectNext() {
    if (Count() == 0) return 0;
    selectedIndex = selectedIndex + 1 >= Count() ? 0 : selectedIndex + 1;
    return selectedIndex;
}

int ImGuiTable::SelectPrevious() {
    if (Count() == 0) return 0;
    selectedIndex = selectedIndex - 1 < 0 ? Count() - 1 : selectedIndex - 1;
    return selectedIndex;
}

void ImGuiTable::Draw() const {
    for (int i = 0; i < Count(); ++i) {
        Rect row = area;
        // With the area at y 50, row 2 is drawn at y 90.
        row.y = area.y + kRowHeight * static_cast<float>(i);
        row.height = kRowHeight;
        const GUIContent content(labels[static_cast<size_t>(i)]);
        if (i == selectedIndex) GUI::Box(row, content, selectedStyle);
        else GUI::Label(row, content, normalStyle);
    }
}

}  // namespace game
