/*
 * Collects integer flags kept in the player prefs, groups them by class and shows each group as a
 * row that can change all its flags together. The catalog builds the groups, the panel makes one
 * row for each, and the row subscribes to its group's Changed. A bulk change writes every flag
 * first and raises Changed once afterwards, so listeners read the finished state. Groups are
 * shared, so a row's group stays alive when the catalog builds new ones.
 */
#include "game/ui/widgets/PrefsFlags.h"

#include <cstdio>
#include <map>

#include "engine/io/PlayerPrefs.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::EventDelegate;

// ---- PrefsFlag ----

int PrefsFlag::GetValue() const {
    // A stored -1 is a marker for the default, while a missing key reads as 0. With a default of
    // 1, no key gives 0, a stored 0 gives 0 and a stored -1 gives 1.
    const int stored = PlayerPrefs::GetInt(get_Key(), 0);
    return stored == -1 ? DefaultValue() : stored;
}

int PrefsFlag::Clear() {
    PlayerPrefs::DeleteKey(get_Key());
    return OnCleared();
}

int PrefsFlag::SetMinusOne() {
    PlayerPrefs::SetInt(get_Key(), -1);
    // Returns what GetValue will now resolve the marker to, not the stored -1.
    return DefaultValue();
}

// ---- PrefsFlagGroup ----

int PrefsFlagGroup::SumValues() const {
    int sum = 0;
    for (const Ref<PrefsFlag>& flag : Flags)
        if (flag) sum += flag->CountedValue();
    return sum;
}

void PrefsFlagGroup::ClearAll() {
    // Loops over a copy, so a change to Flags during a call can't invalidate the iteration.
    for (const Ref<PrefsFlag>& flag : std::vector<Ref<PrefsFlag>>(Flags))
        if (flag) flag->Clear();
    if (Changed) Changed();
}

void PrefsFlagGroup::SetAllMinusOne() {
    for (const Ref<PrefsFlag>& flag : std::vector<Ref<PrefsFlag>>(Flags))
        if (flag) flag->SetMinusOne();
    if (Changed) Changed();
}

// ---- PrefsFlagCatalog ----

const std::vector<std::shared_ptr<PrefsFlagGroup>>& PrefsFlagCatalog::BuildGroups() {
    // The map is sorted by pointer, so this list keeps the classes in the order they were first
    // found.
    std::vector<const TypeInfo*> order;
    std::map<const TypeInfo*, std::vector<Ref<PrefsFlag>>> byClass;
    for (const Ref<PrefsFlag>& flag : Resources::FindObjectsOfTypeAll<PrefsFlag>()) {
        if (!flag) continue;
        const TypeInfo* type = &flag->GetType();
        auto it = byClass.find(type);
        if (it == byClass.end()) {
            order.push_back(type);
            it = byClass.emplace(type, std::vector<Ref<PrefsFlag>>()).first;
        }
        it->second.push_back(flag);
    }
    std::vector<std::shared_ptr<PrefsFlagGroup>> groups;
    for (const TypeInfo* type : order) groups.push_back(std::make_shared<PrefsFlagGroup>(type, byClass[type]));
    Groups = std::move(groups);
    built_ = true;
    return Groups;
}

// ---- PrefsFlagGroupView ----

void PrefsFlagGroupView::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("NameLabel", NameLabel);
    r.Field("CountLabel", CountLabel);
    r.Field("ClearButton", ClearButton);
    r.Field("DefaultButton", DefaultButton);
    r.Method("OnClearClicked", &PrefsFlagGroupView::OnClearClicked);
    r.Method("OnDefaultClicked", &PrefsFlagGroupView::OnDefaultClicked);
}

void PrefsFlagGroupView::Awake() {
    ClearButton->onClick.Add(EventDelegate(this, &PrefsFlagGroupView::OnClearClicked));
    DefaultButton->onClick.Add(EventDelegate(this, &PrefsFlagGroupView::OnDefaultClicked));
}

void PrefsFlagGroupView::OnDestroy() {
    // The group can outlive the row, so the row takes its handler off.
    if (Group && changedHandler_) Group->Changed -= changedHandler_;
    MonoBehaviour::OnDestroy();
}

void PrefsFlagGroupView::SetGroup(const std::shared_ptr<PrefsFlagGroup>& group) {
    // A row given a new group must leave the old one first, or changes there would still reach it.
    if (Group && changedHandler_) Group->Changed -= changedHandler_;
    Group = group;
    const Ref<PrefsFlagGroupView> self(this);
    changedHandler_ = Delegate<void()>::Handler([self] {
        if (self) self->OnGroupChanged();
    });
    Group->Changed += changedHandler_;
    Refresh();
}

std::string PrefsFlagGroupView::CountText(int sum, int count) {
    char text[64];
    // Zero is tested first, so an empty group, 0 of 0, gets the none text. With three flags, a sum
    // of 3 gives the all text and 2 gives the some text with 2 and 3.
    if (sum == 0) std::snprintf(text, sizeof text, kNoneText, count);
    else if (sum == count) std::snprintf(text, sizeof text, kAllText, sum);
    else std::snprintf(text, sizeof text, kSomeText, sum, count);
    return text;
}

void PrefsFlagGroupView::Refresh() {
    const int sum = Group->SumValues();
    const int count = Group->Count();
    NameLabel->set_text(Group->DisplayName());
    CountLabel->set_text(CountText(sum, count));
    // Of three flags, a sum of 0 enables only this button, 3 only the default button, and 1 or 2
    // both. An empty group enables neither.
    ClearButton->set_isEnabled(sum < count);
    DefaultButton->set_isEnabled(sum > 0);
}

// ---- PrefsFlagPanel ----

void PrefsFlagPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RowTemplate", RowTemplate);
    r.Field("RowContainer", RowContainer);
    r.Method("Rebuild", &PrefsFlagPanel::Rebuild);
}

void PrefsFlagPanel::OnShowContent(bool rebuild) {
    // The rows are rebuilt on each show, whatever the argument, and before the base runs so that
    // it meets the new ones.
    Rebuild();
    MenuPanel::OnShowContent(rebuild);
}

void PrefsFlagPanel::ClearRows() {
    const Ref<Transform> container = RowContainer->transform();
    // Runs backwards because detaching a row shifts the indices of those after it.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        const Ref<Transform> row = container->GetChild(i);
        // Detached before being destroyed, so the container no longer counts the row when it is
        // laid out below.
        row->SetParent(Ref<Transform>(), true);
        kits::widgets::WidgetTools::Destroy(row->gameObject());
    }
    RowContainer->Reposition();
}

void PrefsFlagPanel::Rebuild() {
    ClearRows();
    // BuildGroups returns a reference to the catalog's own list; the copy keeps the loop valid if
    // that list is replaced meanwhile.
    for (const std::shared_ptr<PrefsFlagGroup>& group : std::vector<std::shared_ptr<PrefsFlagGroup>>(Catalog.BuildGroups())) AddRow(group);
    RowContainer->gameObject()->SetActive(true);
    // AddRow leaves each row at the container's origin, so the layout must come after the last
    // one.
    RowContainer->Reposition();
}

Ref<PrefsFlagGroupView> PrefsFlagPanel::AddRow(const std::shared_ptr<PrefsFlagGroup>& group) {
    const Ref<GameObject> made = Object::Instantiate(RowTemplate);
    const Ref<PrefsFlagGroupView> view = made->GetComponent<PrefsFlagGroupView>();
    view->SetGroup(group);
    const Ref<Transform> row = made->transform();
    row->SetParent(RowContainer->transform(), false);
    // Clears whatever offset, scale or rotation the template carried, so that rows start out
    // alike.
    row->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    row->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    row->set_localRotation(Quaternion::identity);
    made->set_layer(RowContainer->gameObject()->layer());
    return view;
}

}  // namespace game
