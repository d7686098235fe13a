#pragma once
// The option value selector entry of the menu panels: a caption, a strip of value entries of
// which one is visible (stepping slides the next one in by one cell), two arrows, or a popup
// list instead of the strip. A kind fills its value list from a fixed list or from game data;
// the option pages set the shown value with Setup and read it with GetCurrentValue.
#include <any>
#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanelItem.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPopupList.h"

namespace game {

// One value of a selector.
struct OptionValue {
    int index = 0;
    std::string text;
    std::string key;
    Ref<Object> reference;
    std::any payload;  // a game-data record (the insight record for the insight list)
    int number = 0;    // the level number for the level list
    int spare = 0;
    int isOn = 0;
    Ref<kits::widgets::UILabel> label;
    std::any record;  // the save slot (SaveSlotInfo) or the language (LanguageInfo)
    std::string name;

    void Reflect(Reflector& r);
};

// On each value entry: its number, so that pre-placed entries can be found and read back.
class ValueEntryMarker : public MonoBehaviour {
    ENGINE_COMPONENT(ValueEntryMarker, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    int number = 0;
};

class OptionsMenu : public MenuPanelItem {
    ENGINE_COMPONENT(OptionsMenu, MenuPanelItem)
public:
    // Kinds filled from game data; the others are fixed lists (see Configure).
    static constexpr int kResolutions = 0;
    static constexpr int kLevels = 1;
    static constexpr int kSaveSlots = 2;
    static constexpr int kInsights = 3;
    static constexpr int kLanguages = 6;
    static constexpr int kLastKind = 15;
    static constexpr const char* kResolutionSeparator = " x ";
    static constexpr const char* kEntryNamePrefix = "Value";
    static constexpr const char* kStepCue = "menu_step";
    // Sent upwards after a step, with the selector.
    static constexpr const char* kPreviousMessage = "OnOptionPrevious";
    static constexpr const char* kNextMessage = "OnOptionNext";

    void Reflect(Reflector& r) override;

    // Builds the value list of the kind and its entries; kinds outside 0 to 15 only store the
    // kind and the height.
    void Configure(int kind, float entryHeight);
    // The value at the index without animation (on a strip an index at or past the count is 0).
    void Setup(int index);
    const OptionValue& GetCurrentValue();
    bool SelectByName(const std::string& name);
    // The first value whose language record has this code, else the first whose text is it;
    // false (nothing changes) when none.
    bool SelectByText(const std::string& text);
    void SelectByPopupValue(const std::string& text);
    std::string GetPopupValue() const;
    void SetLocked(bool value) { locked = value; }
    void Previous();
    void Next();
    void SetHighlighted(bool on);

    Ref<kits::widgets::UILabel> captionLabel;
    Ref<kits::widgets::UIGrid> valueGrid;
    int kind = 0;
    std::vector<OptionValue> values;
    Ref<GameObject> valueEntryPrefab;
    std::array<Ref<GameObject>, 2> arrows;
    std::vector<Ref<kits::widgets::UIWidget>> valueWidgets;
    int selectedValue = 0;
    float entryHeight = 0.0f;
    bool pageFlag = false;
    bool locked = false;
    Color highlightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<kits::widgets::UIPopupList> popupList;

protected:
    void Start() override;

private:
    void Step(int direction);
    void PopupStep(int index);
    void BuildEntries();
    void OnPopupChanged();
    float CellWidth() const;
    bool started_ = false;
};

}  // namespace game
