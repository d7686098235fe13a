/*
 * Runs a drop-down chooser and a text field, both built around a stored string that is mirrored
 * into a label. Opening the chooser builds a background and one label per item under its object; a
 * click on an item goes through Select, which closes the list and then sets the value. The field
 * edits a copy of its value each frame while selected and commits it once. In both classes
 * set_value ignores an unchanged value, then stores, updates the label and runs the change list,
 * in that order, so listeners already see the new state.
 */
#include "kits/widgets/UIPopupList.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetTools.h"

namespace kits::widgets {
namespace {

Ref<UIPopupList>& currentList() {
    static Ref<UIPopupList> l;
    return l;
}

Ref<UIInput>& currentInput() {
    static Ref<UIInput> i;
    return i;
}

// Counts UTF-8 characters by skipping continuation bytes, those whose top two bits are 10. The two
// bytes C3 A9 count as one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Drops trailing continuation bytes and then the lead byte before them, so a multi-byte character
// goes as a whole and no broken sequence is left. An empty string stays empty.
void EraseLastCodePoint(std::string& s) {
    while (!s.empty()) {
        const bool continuation = (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80;
        s.pop_back();
        if (!continuation) return;
    }
}

void MakeTouchable(const engine::GameObject& go) {
    if (const Ref<UIWidget> w = go.GetComponent<UIWidget>()) w->set_touchable(true);
}

}  // namespace

// --- UIPopupList ---

void UIPopupList::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("items", items);
    r.Field("value", value_);
    r.Field("textLabel", textLabel);
    r.Field("fontSize", fontSize);
    r.Field("backgroundColor", backgroundColor);
    r.Field("textColor", textColor);
    r.Field("onChange", onChange);
    r.Method("OnClick", &UIPopupList::OnClick);
    r.Method("Open", &UIPopupList::Open);
    r.Method("Close", &UIPopupList::Close);
}

Ref<UIPopupList> UIPopupList::current() { return currentList(); }

void UIPopupList::Awake() {
    MakeTouchable(*gameObject());
    // Reflection binds the value member directly, not through set_value, so the label is brought
    // into step here, without running the change list.
    if (textLabel && !value_.empty()) textLabel->set_text(value_);
}

void UIPopupList::set_value(const std::string& v) {
    if (v == value_) return;
    value_ = v;
    if (textLabel) textLabel->set_text(value_);
    ExecuteAsCurrent(currentList(), Ref<UIPopupList>(this), onChange);
}

void UIPopupList::RemoveItem(const std::string& item) {
    // Only the first match goes; duplicates further on stay. The chosen value is left alone even
    // when its item is removed.
    const auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

bool UIPopupList::isOpen() const { return bool(list_); }

void UIPopupList::OnClick() {
    if (!enabled()) return;
    if (isOpen()) Close();
    else Open();
}

void UIPopupList::Open() {
    if (isOpen() || items.empty()) return;
    const Ref<UIWidget> own = GetComponent<UIWidget>();
    const int width = own ? own->width() : 150;
    // Depth is relative to the popup's own widget, and the labels go one above the background so
    // that the text is drawn over it.
    const int depth = (own ? own->depth() : 0) + 100;
    const int lineHeight = fontSize + 6;
    const int pad = 4;
    list_ = WidgetTools::AddChild(gameObject());
    list_->set_name("Drop-down List");
    const Ref<UISprite> background = list_->AddComponent<UISprite>();
    background->set_pivot(Pivot::TopLeft);
    // The list hangs from the widget's bottom-left corner: placed once the pivots are set, as
    // setting a pivot moves the widget's transform to keep its rectangle.
    const Vector3 corner = own ? own->localCorners()[0] : Vector3::zero;
    list_->transform()->set_localPosition({corner.x, corner.y, 0});
    // With font size 16 a line is 22 units, so three items need 3 * 22 + 8 = 74. The lines start
    // at -4, -26 and -48, and the last ends at -70, leaving the same padding below as above.
    background->SetDimensions(width, int(items.size()) * lineHeight + 2 * pad);
    background->set_color(backgroundColor);
    background->set_depth(depth);
    background->set_touchable(true);  // clicks between items stop here
    for (size_t i = 0; i < items.size(); ++i) {
        const Ref<engine::GameObject> line = WidgetTools::AddChild(list_);
        line->set_name("Item " + std::to_string(i));
        const Ref<UILabel> label = line->AddComponent<UILabel>();
        label->set_pivot(Pivot::TopLeft);
        line->transform()->set_localPosition({float(pad), -float(pad) - float(i) * float(lineHeight), 0});
        label->set_overflowMethod(LabelOverflow::ClampContent);
        label->set_fontSize(fontSize);
        label->SetDimensions(width - 2 * pad, lineHeight);
        label->set_text(items[i]);
        label->set_color(textColor);
        label->set_depth(depth + 1);
        label->set_touchable(true);
        const Ref<UIPopupListItem> item = line->AddComponent<UIPopupListItem>();
        item->list = Ref<UIPopupList>(this);
        item->index = int(i);
    }
}

void UIPopupList::Close() {
    if (list_) WidgetTools::Destroy(list_);
    // isOpen tests this reference, so it must be cleared for the next Open to build a new list.
    list_ = {};
}

void UIPopupList::Select(int index) {
    // An item keeps the index it had when the list was opened, and `items` may have shrunk since,
    // so the range is checked again.
    if (index < 0 || size_t(index) >= items.size()) return;
    // This is a copy because change listeners run inside set_value and may edit `items`, which
    // would invalidate a reference into it.
    const std::string chosen = items[size_t(index)];
    Close();
    set_value(chosen);
}

void UIPopupListItem::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("list", list);
    r.Field("index", index);
    r.Method("OnClick", &UIPopupListItem::OnClick);
}

void UIPopupListItem::OnClick() {
    if (list) list->Select(index);
}

// --- UIInput ---

void UIInput::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
    r.Field("value", value_);
    r.Field("defaultText", defaultText);
    r.Field("characterLimit", characterLimit);
    r.Field("onSubmit", onSubmit);
    r.Field("onChange", onChange);
    r.Method("OnSelect", &UIInput::OnSelect);
    r.Method("Submit", &UIInput::Submit);
}

Ref<UIInput> UIInput::current() { return currentInput(); }

void UIInput::Awake() {
    MakeTouchable(*gameObject());
    ShowValue();
}

bool UIInput::isSelected() const { return UICamera::selectedObject() == gameObject(); }

void UIInput::ShowValue() {
    if (!label) return;
    // The caret goes into the label only, never into value_. A selected empty field therefore
    // shows just the caret instead of the default text.
    const bool selected = isSelected();
    // A caret shows where typing goes.
    label->set_text(selected ? value_ + "|" : value_.empty() ? defaultText : value_);
}

void UIInput::set_value(const std::string& v) {
    std::string next = v;
    // Trimming comes before the comparison, so typing into a full field leaves the value equal and
    // runs no change list. With a limit of 3, "abcd" becomes "abc".
    if (characterLimit > 0)
        while (CodePoints(next) > size_t(characterLimit)) EraseLastCodePoint(next);
    if (next == value_) return;
    value_ = next;
    ShowValue();
    ExecuteAsCurrent(currentInput(), Ref<UIInput>(this), onChange);
}

void UIInput::Submit() { ExecuteAsCurrent(currentInput(), Ref<UIInput>(this), onSubmit); }

// The argument is not needed, as ShowValue asks the camera what is selected.
void UIInput::OnSelect(bool) { ShowValue(); }

void UIInput::Update() {
    if (!isSelected()) return;
    const std::string& typed = engine::Input::inputString();
    // All of the frame's input is gathered here first, so several characters cause at most one
    // change notification. Backspace applies in typing order: "ab", a backspace, then "c" adds
    // "ac".
    std::string next = value_;
    bool submit = false, erased = false;
    for (char c : typed) {
        if (c == '\b') {
            EraseLastCodePoint(next);
            erased = true;
        } else if (c == '\n' || c == '\r') {
            submit = true;
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            next.push_back(c);
        }
    }
    // Backspace may arrive both as a character and as a key press; `erased` keeps one press from
    // deleting twice.
    if (!erased && engine::Input::GetKeyDown(engine::KeyCode::Backspace)) EraseLastCodePoint(next);
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter))
        submit = true;
    const Ref<UIInput> self(this);
    // The text is committed before Submit so that submit listeners read this frame's typing.
    // Change listeners run in between, hence the check on `self` before going on.
    set_value(next);
    if (submit && self) Submit();
}

}  // namespace kits::widgets
