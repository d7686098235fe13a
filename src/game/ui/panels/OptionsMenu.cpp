/*
 * Fills a selector with the values of one kind and shows one of them, on a strip of widgets or
 * through a popup list. Configure builds the values, BuildEntries makes an entry object for each,
 * and Setup and Step move selectedValue, the index that ties values, widgets and popup items
 * together. On the strip the current entry is opaque and the others transparent, and tweens on the
 * entries do the moving. Start picks the mode: a popup list among the children takes over, and no
 * strip entries are collected. Configure has to fill the list before GetCurrentValue is called, as
 * that throws on an empty one.
 */
#include "game/ui/panels/OptionsMenu.h"

#include <algorithm>

#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/LocalisationManager.h"
#include "game/state/Insight.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::TweenAlpha;
using kits::widgets::TweenColor;
using kits::widgets::TweenPosition;
using kits::widgets::UILabel;
using kits::widgets::UIWidget;
using kits::widgets::WidgetTools;

namespace {

// The key is the text behind a common prefix: Fixed("on", true) gives the text on, the key
// option_on and isOn 1.
OptionValue Fixed(const char* text, bool on = false) {
    OptionValue v;
    v.text = text;
    v.key = std::string("option_") + text;
    v.isOn = on ? 1 : 0;
    return v;
}

// Finds the tween of the kind on the entry, adding one when the prefab has none.
template <class T>
Ref<T> TweenOn(const Ref<UIWidget>& widget) {
    Ref<T> tween = widget->GetComponent<T>();
    if (!tween) {
        tween = widget->gameObject()->AddComponent<T>();
        tween->duration = 0.25f;
        // An added tween stays off until a caller has set its two ends and plays it.
        tween->set_enabled(false);
    }
    return tween;
}

void PlayAlpha(const Ref<UIWidget>& widget, float from, float to) {
    const Ref<TweenAlpha> tween = TweenOn<TweenAlpha>(widget);
    tween->from = from;
    tween->to = to;
    // The tween is kept on the widget and used again, so it must be wound back or it would go on
    // from where its last run stopped.
    tween->ResetToBeginning();
    tween->PlayForward();
}

void PlayPosition(const Ref<UIWidget>& widget, const Vector3& from, const Vector3& to) {
    const Ref<TweenPosition> tween = TweenOn<TweenPosition>(widget);
    tween->from = from;
    tween->to = to;
    tween->ResetToBeginning();
    tween->PlayForward();
}

void ApplyLanguageFont(const Ref<UILabel>& label) {
    if (!label) return;
    const InGameUIFonts* fonts = InGameUIFonts::OfManager();
    // Without the fonts object or its default font the label keeps the font it has.
    if (fonts != nullptr && fonts->fontDefault) label->set_bitmapFont(fonts->fontDefault);
}

}  // namespace

// The two std::any members, payload and record, are not registered here; Configure fills them when
// it builds a list.
void OptionValue::Reflect(Reflector& r) {
    r.Field("index", index);
    r.Field("text", text);
    r.Field("key", key);
    r.Field("reference", reference);
    r.Field("number", number);
    r.Field("spare", spare);
    r.Field("isOn", isOn);
    r.Field("label", label);
    r.Field("name", name);
}

void ValueEntryMarker::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("number", number);
}

void OptionsMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("captionLabel", captionLabel);
    r.Field("valueGrid", valueGrid);
    r.Field("kind", kind);
    r.Field("values", values);
    r.Field("valueEntryPrefab", valueEntryPrefab);
    r.Field("arrows", arrows);
    r.Field("valueWidgets", valueWidgets);
    r.Field("selectedValue", selectedValue);
    r.Field("entryHeight", entryHeight);
    r.Field("pageFlag", pageFlag);
    r.Field("locked", locked);
    r.Field("highlightColor", highlightColor);
    r.Field("popupList", popupList);
    r.Method("Previous", &OptionsMenu::Previous);
    r.Method("Next", &OptionsMenu::Next);
    r.Method("SetHighlighted", &OptionsMenu::SetHighlighted);
    r.Method("OnPopupChanged", &OptionsMenu::OnPopupChanged);
}

void OptionsMenu::Start() {
    // Set before either mode is chosen: from now on Setup acts on the widgets or the popup instead
    // of only storing an index.
    started_ = true;
    popupList = GetComponentInChildren<kits::widgets::UIPopupList>(true);
    if (popupList) {
        popupList->onChange.Add(kits::widgets::EventDelegate(this, &OptionsMenu::OnPopupChanged));
        return;
    }
    // Entries that BuildEntries made before the start are already listed, so the list is emptied
    // and gathered again from the markers; otherwise they would appear twice.
    valueWidgets.clear();
    if (!valueGrid) valueGrid = WidgetTools::FindInParents<kits::widgets::UIGrid>(gameObject());
    std::vector<Ref<ValueEntryMarker>> markers = GetComponentsInChildren<ValueEntryMarker>(true);
    std::stable_sort(markers.begin(), markers.end(), [](const Ref<ValueEntryMarker>& a, const Ref<ValueEntryMarker>& b) {
        return a->gameObject()->name() < b->gameObject()->name();
    });
    for (const Ref<ValueEntryMarker>& marker : markers) {
        if (const Ref<UIWidget> widget = marker->GetComponent<UIWidget>()) valueWidgets.push_back(widget);
        else
            Debug::LogError("[frame " + std::to_string(Time::frameCount()) + "] OptionsMenu: a value entry without a widget");
    }
    // With index 2 of four entries, entry 0 goes to alpha 0 and entry 2 to alpha 1. Index 0, or
    // one past the list, changes nothing here.
    if (selectedValue > 0 && selectedValue < int(valueWidgets.size())) {
        valueWidgets[0]->set_alpha(0.0f);
        valueWidgets[size_t(selectedValue)]->set_alpha(1.0f);
        // The value set before the start takes the first value's place, where the steps show the
        // current value (the strip's grid lays the others out beside it, out of the row).
        PlayPosition(valueWidgets[size_t(selectedValue)], Vector3::zero, Vector3::zero);
    }
}

// Drops the old values, adds those of the kind, brings the selection into range and has
// BuildEntries replace the entry objects. For resolutions and languages the value in use now is
// remembered in match and shown at the end.
void OptionsMenu::Configure(int newKind, float height) {
    kind = newKind;
    entryHeight = height;
    if (newKind < 0 || newKind > kLastKind) return;
    // Kind 1 keeps its selection across rebuilds (an index past the new list becomes 0 below).
    if (newKind != kLevels) selectedValue = 0;
    values.clear();
    // Stays -1 when no value equals the current setting, and the selection then remains 0. The
    // first equal value wins over later duplicates.
    int match = -1;
    switch (newKind) {
        case kResolutions: {
            const std::vector<Resolution> modes = PlatformDisplayInfo::GetResolutions();
            for (size_t i = 0; i < modes.size(); ++i) {
                OptionValue v;
                // A mode of 1280 by 720 gets the text "1280 x 720".
                v.text = std::to_string(modes[i].width) + kResolutionSeparator + std::to_string(modes[i].height);
                v.isOn = 1;
                values.push_back(v);
                if (match < 0 && modes[i].width == Screen::width() && modes[i].height == Screen::height()) match = int(i);
            }
            // A single mode still shows two slots.
            if (values.size() == 1) {
                // The copy carries the text alone, so its isOn stays 0 where the real mode has 1.
                // Two values also keep BuildEntries from hiding the arrows.
                OptionValue again;
                again.text = values[0].text;
                values.push_back(again);
            }
            break;
        }
        case kLevels:
            if (ZoneManager* zones = ZoneManager::Get())
                for (const LevelRecord& level : zones->get_Levels()) {
                    OptionValue v;
                    // The level's id travels in number, which BuildEntries copies to the entry's
                    // marker.
                    v.number = level.id;
                    v.text = level.nameText;
                    values.push_back(v);
                }
            break;
        case kSaveSlots:
            if (const Ref<SaveGameManager> save = SaveGameManager::GetRegistered())
                for (const SaveSlotInfo& slot : save->ListSlots()) {
                    OptionValue v;
                    v.text = UpperCaseEntryText(slot.displayText);
                    // The std::any holds its own copy of the slot, so the value outlives the list
                    // being walked here.
                    v.record = slot;
                    values.push_back(v);
                }
            break;
        case kInsights: {
            // An insight shows its title (localised when the game is up; the key otherwise).
            LocalisationManager* loc = GameRoot::Find<LocalisationManager>();
            for (const InsightRecord& record : Insight::GetCatalogue()) {
                OptionValue v;
                v.text = loc != nullptr ? loc->GetString(record.TitleKey) : record.TitleKey;
                v.key = record.TitleKey;
                v.payload = record;
                values.push_back(v);
            }
            break;
        }
        case 4: case 5: case 7: case 9: case 10: case 11: case 13:
            // For these kinds index 0 is on and index 1 is off; isOn tells them apart without
            // comparing texts.
            values = {Fixed("on", true), Fixed("off")};
            break;
        case kLanguages:
            if (LocalisationManager* loc = GameRoot::Find<LocalisationManager>()) {
                const std::string current = loc->get_LoadedLanguage();
                for (const LanguageInfo& language : loc->GetLanguages()) {
                    OptionValue v;
                    v.text = UpperCaseEntryText(language.displayName);
                    v.key = language.key;
                    v.record = language;
                    if (match < 0 && language.languageCode == current) {
                        // Read before the push below, the size is the index this language is about
                        // to take: 2 when two are already in the list.
                        match = int(values.size());
                        Debug::Log("OptionsMenu: the current language is " + language.displayName);
                    }
                    values.push_back(v);
                }
            }
            break;
        case 8: case 14: case 15:
            // Index 0 is low, 1 medium and 2 high; isOn is set on low alone.
            values = {Fixed("low", true), Fixed("medium"), Fixed("high")};
            break;
        case 12:
            values = {Fixed("default")};
            // Replaces the prefixed key that Fixed made, option_default, with the bare word.
            values[0].key = values[0].text;
            break;
        default:
            break;
    }
    // An empty list also ends at 0, an index with no value behind it, so later uses still compare
    // it with the count.
    if (selectedValue < 0 || selectedValue >= int(values.size())) selectedValue = 0;
    BuildEntries();
    // Has to follow BuildEntries, because on the strip Setup moves the widgets made there. With a
    // popup list it picks the popup item at the same index instead.
    if ((newKind == kResolutions || newKind == kLanguages) && match >= 0) Setup(match);
}

void OptionsMenu::BuildEntries() {
    if (valueGrid) {
        const Ref<Transform> grid = valueGrid->transform();
        // The child count is taken once as a limit, so the loop ends even if a destroyed child
        // stays under the grid for a while.
        for (int n = grid->childCount(); n > 0 && grid->childCount() > 0; --n) WidgetTools::Destroy(grid->GetChild(0)->gameObject());
    }
    valueWidgets.clear();
    ApplyLanguageFont(captionLabel);
    for (size_t i = 0; i < values.size(); ++i) {
        // Without a grid or a prefab no entries are made, but the values stay and GetCurrentValue
        // still answers from them.
        if (!valueGrid || !valueEntryPrefab) break;
        const Ref<GameObject> entry = WidgetTools::AddChild(valueGrid->gameObject(), valueEntryPrefab);
        if (!entry) break;
        entry->set_name(kEntryNamePrefix + std::to_string(i));
        entry->SetActive(true);
        if (const Ref<UILabel> label = entry->GetComponentInChildren<UILabel>(true)) {
            label->set_text(values[i].text);
            // Links the value to the label that shows it, so code holding the value can reach its
            // text on screen.
            values[i].label = label;
            if (const Ref<LocalizedLabel> key = label->GetComponent<LocalizedLabel>()) key->set_Key(values[i].key);
        }
        if (const Ref<ValueEntryMarker> marker = entry->GetComponentInChildren<ValueEntryMarker>(true)) marker->number = values[i].number;
        if (const Ref<UIWidget> widget = entry->GetComponent<UIWidget>()) {
            // Hides each entry whatever alpha the prefab has; the selected one is made visible
            // after the loop.
            widget->set_alpha(0.0f);
            widget->set_height(int(entryHeight));
            valueWidgets.push_back(widget);
        }
    }
    // Agrees with Step, which does nothing on a strip of fewer than two entries.
    if (values.size() <= 1)
        for (const Ref<GameObject>& arrow : arrows)
            if (arrow) arrow->SetActive(false);
    for (const Ref<UILabel>& label : GetComponentsInChildren<UILabel>(true)) ApplyLanguageFont(label);
    if (selectedValue >= 0 && selectedValue < int(valueWidgets.size())) {
        valueWidgets[size_t(selectedValue)]->set_alpha(1.0f);
        valueWidgets[size_t(selectedValue)]->transform()->set_localPosition(Vector3::zero);
    }
    if (const Ref<kits::widgets::UIPanel> panel = GetComponentInChildren<kits::widgets::UIPanel>(true)) panel->set_depth(1);
    // A cell is made as wide as the view of the panel around the grid, so moving an entry by one
    // cell carries it out of sight. The width must be set before Reposition, which places the
    // entries by it.
    if (valueGrid) {
        if (const Ref<Transform> parent = valueGrid->transform()->parent())
            if (const Ref<kits::widgets::UIPanel> view = parent->GetComponent<kits::widgets::UIPanel>())
                valueGrid->cellWidth = view->GetViewSize().x;
        valueGrid->Reposition();
    }
    // Comes last so that colour tweens on the entries just made are set as well.
    SetHighlighted(false);
}

// Zero without a grid: a step then fades the values but does not slide them.
float OptionsMenu::CellWidth() const { return valueGrid ? valueGrid->cellWidth : 0.0f; }

// Unlike Step, this ignores the lock and, on the strip, plays no cue and sends no message. With a
// popup list the index goes to PopupStep, which wraps it; on the strip an index outside the
// entries becomes 0.
void OptionsMenu::Setup(int index) {
    if (popupList) {
        PopupStep(index);
        return;
    }
    // A page may set the value when its panel first shows, before the entry's start has
    // collected its value entries: the start shows the value then.
    if (!started_ && valueWidgets.empty()) {
        // There are no widgets to count yet, so the index is checked against the values.
        selectedValue = index >= 0 && index < int(values.size()) ? index : 0;
        return;
    }
    const int count = int(valueWidgets.size());
    const float w = CellWidth();
    const int chosen = index >= 0 && index < count ? index : 0;
    // The new entry's own place, read before the current one moves aside: setting the value that
    // is already current puts it back where it stood, not one cell to the left.
    const Vector3 own = chosen < count ? valueWidgets[size_t(chosen)]->transform()->localPosition() : Vector3::zero;
    if (selectedValue >= 0 && selectedValue < count) {
        const Ref<UIWidget> current = valueWidgets[size_t(selectedValue)];
        const Vector3 p = current->transform()->localPosition();
        // Equal ends make the tweens set a state rather than show a movement: with a cell 400
        // wide, an entry at x 0 is put at x -400 with alpha 0.
        const Vector3 left(p.x - w, p.y, p.z);
        PlayAlpha(current, 0.0f, 0.0f);
        PlayPosition(current, left, left);
    }
    selectedValue = chosen;
    // With no entries both the index and the count are 0, and nothing is touched.
    if (selectedValue < count) {
        const Ref<UIWidget> next = valueWidgets[size_t(selectedValue)];
        // When the chosen entry is also the old one, these calls overwrite the ends just given to
        // the same tweens, so it finishes visible and in its own place.
        PlayAlpha(next, 1.0f, 1.0f);
        PlayPosition(next, own, own);
    }
}

// Not const, because it resets an index outside the list to 0 and writes the index into the value.
// The reference points into values, so the next Configure makes it invalid.
const OptionValue& OptionsMenu::GetCurrentValue() {
    if (values.empty()) throw InvalidOperationException("OptionsMenu: no values built (Configure first)");
    if (selectedValue < 0 || selectedValue >= int(values.size())) selectedValue = 0;
    OptionValue& value = values[size_t(selectedValue)];
    value.index = selectedValue;
    return value;
}

// The first of several equal names wins, and without a match the selection stays as it was.
bool OptionsMenu::SelectByName(const std::string& wanted) {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].name == wanted) {
            Setup(int(i));
            return true;
        }
    return false;
}

// The whole list is tried for a language code before any text is compared, so a code further down
// beats a text nearer the top. The pointer form of any_cast gives null for an empty record or one
// of another type, so save slots are passed over without an exception.
bool OptionsMenu::SelectByText(const std::string& wanted) {
    // A language value shows the language's name: its record holds the code.
    for (size_t i = 0; i < values.size(); ++i)
        if (const LanguageInfo* language = std::any_cast<LanguageInfo>(&values[i].record); language && language->languageCode == wanted) {
            Setup(int(i));
            return true;
        }
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].text == wanted) {
            Setup(int(i));
            return true;
        }
    return false;
}

void OptionsMenu::SelectByPopupValue(const std::string& text) {
    if (!popupList) {
        Debug::LogError("OptionsMenu: no popup list on " + gameObject()->name());
        return;
    }
    const auto it = std::find(popupList->items.begin(), popupList->items.end(), text);
    if (it == popupList->items.end()) {
        Debug::LogError("OptionsMenu: no popup item " + text + " on " + gameObject()->name());
        return;
    }
    // The position found is already in range, so the wrapping in PopupStep leaves it unchanged.
    Setup(int(it - popupList->items.begin()));
}

std::string OptionsMenu::GetPopupValue() const { return popupList ? popupList->value() : std::string(); }

void OptionsMenu::PopupStep(int index) {
    const int count = int(popupList->items.size());
    if (count == 0) return;
    // In C++ the remainder of a negative number is not positive, hence the added count: with 4
    // items, -1 becomes (-1 + 4) % 4 = 3, and 4 becomes 0. Stepping therefore runs round both
    // ends.
    const int wrapped = ((index % count) + count) % count;
    // Stored before the popup's value changes, so that a change callback already finds the new
    // index.
    selectedValue = wrapped;
    popupList->set_value(popupList->items[size_t(wrapped)]);
}

void OptionsMenu::Previous() { Step(-1); }
void OptionsMenu::Next() { Step(1); }

void OptionsMenu::Step(int direction) {
    if (locked) return;
    if (popupList) {
        PopupStep(selectedValue + direction);
        return;
    }
    const int count = int(valueWidgets.size());
    if (count < 2) return;
    MenuPanel::cuePlayer()(kStepCue);
    const float w = CellWidth();
    if (selectedValue < 0 || selectedValue >= count) selectedValue = 0;
    const Ref<UIWidget> current = valueWidgets[size_t(selectedValue)];
    // Both slides are measured from where the current entry stands, so this is read before its
    // tween is restarted.
    const Vector3 at = current->transform()->localPosition();
    // The old value leaves towards the side the step comes from and the new one takes its place.
    const float out = direction < 0 ? w : -w;
    // With at.x 0 and a cell of 400, Next moves the old entry from 0 to -400 and the new one from
    // 400 to 0; Previous mirrors both.
    PlayAlpha(current, 1.0f, 0.0f);
    PlayPosition(current, Vector3(at.x, 0.0f, 0.0f), Vector3(at.x + out, 0.0f, 0.0f));
    // Adding the count keeps the sum from going negative: of three entries, Previous from 0 gives
    // (0 - 1 + 3) % 3 = 2, and Next from 2 gives 0.
    selectedValue = (selectedValue + direction + count) % count;
    const Ref<UIWidget> next = valueWidgets[size_t(selectedValue)];
    PlayAlpha(next, 0.0f, 1.0f);
    PlayPosition(next, Vector3(at.x - out, 0.0f, 0.0f), Vector3(at.x, 0.0f, 0.0f));
    // Sent after selectedValue has moved, so a receiver that asks this selector for its current
    // value gets the new one. With a popup list Step returns earlier and OnPopupChanged tells the
    // panel instead.
    gameObject()->SendMessageUpwards(direction < 0 ? kPreviousMessage : kNextMessage, Ref<Component>(this),
                                     SendMessageOptions::DontRequireReceiver);
}

void OptionsMenu::SetHighlighted(bool on) {
    for (const Ref<TweenColor>& tween : GetComponentsInChildren<TweenColor>(true)) {
        // A locked entry moves between two greys, the darker one when highlighted, and its labels
        // get no shadow. SetLocked only stores the flag, so the greys appear at the next call of
        // this method.
        if (locked) {
            tween->to = Color(0.3f, 0.3f, 0.3f, 1.0f);
            tween->from = Color(0.5f, 0.5f, 0.5f, 1.0f);
        } else {
            tween->to = on ? highlightColor : Color::white;
            tween->from = Color::white;
        }
        // Playing forward ends at the to colour and playing backward at the from colour, so
        // switching off returns to white, or to the lighter grey when locked.
        tween->Play(on);
    }
    SetLabelShadows(*gameObject(), on && !locked);
}

void OptionsMenu::OnPopupChanged() {
    if (!popupList) return;
    const auto it = std::find(popupList->items.begin(), popupList->items.end(), popupList->value());
    // The index follows a choice made in the popup itself; a value not among the items leaves the
    // old index.
    if (it != popupList->items.end()) selectedValue = int(it - popupList->items.begin());
    const Ref<MenuPanel> panel = WidgetTools::FindInParents<MenuPanel>(gameObject());
    if (!panel) {
        Debug::LogError("OptionsMenu: " + gameObject()->name() + " lies outside any menu panel");
        return;
    }
    // Told last, so the panel updates with the new index in place.
    panel->SelectItemAndUpdate(gameObject());
}

}  // namespace game
