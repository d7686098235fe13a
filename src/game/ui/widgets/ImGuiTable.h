#pragma once
// A vertical list of text rows for developer panels drawn with the immediate-mode GUI: one row
// is selected, the selection wraps around, and the owner draws the list once per GUI pass.
#include <any>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "game/core/Prelude.h"

namespace game {

class ImGuiTable {
public:
    // What a row without a value of its own holds, and what an empty list's value is.
    struct PlainObject {};
    static constexpr const char* kEmptyLabel = "(empty)";
    static constexpr float kRowHeight = 20.0f;

    // The area is kept 1 pixel in from the left and 2 narrower than the given rectangle.
    ImGuiTable(float x, float y, float width, float height);
    ImGuiTable(const GUIStyle& selected, const GUIStyle& normal, float x, float y, float width, float height);

    int Count() const { return static_cast<int>(labels.size()); }
    int SelectedIndex() const { return selectedIndex; }
    // An empty value is stored as a PlainObject.
    void Add(const std::string& label, std::any value = {});
    void Clear();
    std::string SelectedLabel() const;
    std::any SelectedValue() const;
    // Both wrap around; on an empty list they answer 0 and leave the selection alone.
    int SelectNext();
    int SelectPrevious();
    // Rows of 20 pixels from the top of the area, not clipped to its height.
    void Draw() const;

    int selectedIndex = 0;
    std::vector<std::string> labels;
    std::vector<std::any> values;
    Rect area;
    GUIStyle selectedStyle;
    GUIStyle normalStyle;
};

}  // namespace game
