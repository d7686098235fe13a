#pragma once
// Choosers. UIPopupList holds a list of items and one chosen value; a click opens a drop-down
// of the items below its widget (a background sprite and one touchable label per item, built
// under the popup's object) and a click on an item chooses it and closes the list. UIInput is
// a text field: while it is the event camera's selected object it takes typed text, Backspace
// and Return (submit).
#include <string>
#include <vector>

#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UILabel.h"

namespace kits::widgets {

class UIPopupList : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIPopupList, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    std::vector<std::string> items;
    // Shows the value (when set).
    Ref<UILabel> textLabel;
    int fontSize = 16;
    Color backgroundColor{0.15f, 0.15f, 0.2f, 0.95f};
    Color textColor = Color::white;
    EventDelegateList onChange;

    // The list whose change list is running, or null.
    static Ref<UIPopupList> current();

    const std::string& value() const { return value_; }
    // Changes the value (any text); a change updates the label and runs the change list.
    void set_value(const std::string& v);
    void AddItem(const std::string& item) { items.push_back(item); }
    void RemoveItem(const std::string& item);
    void Clear() { items.clear(); }

    bool isOpen() const;
    void Open();
    void Close();
    // Chooses the item at an index and closes the list.
    void Select(int index);

    void OnClick();

protected:
    void Awake() override;
    void OnDisable() override { Close(); }

private:
    std::string value_;
    Ref<engine::GameObject> list_;
};

// One line of an open popup list.
class UIPopupListItem : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIPopupListItem, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;
    Ref<UIPopupList> list;
    int index = 0;
    void OnClick();
};

class UIInput : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIInput, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    Ref<UILabel> label;
    // Shown while the value is empty and the field is not selected.
    std::string defaultText;
    // Characters at most (0: any).
    int characterLimit = 0;
    EventDelegateList onSubmit;
    EventDelegateList onChange;

    static Ref<UIInput> current();

    const std::string& value() const { return value_; }
    void set_value(const std::string& v);
    bool isSelected() const;
    void Submit();

    void OnSelect(bool selected);

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowValue();
    std::string value_;
};

}  // namespace kits::widgets
