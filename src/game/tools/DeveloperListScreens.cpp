/*
 * Fills the developer menu's panels and lists from live game data. The lists build their rows
 * alike: a prefab is copied, the copy gets its data, and it is hung under a container. A flag row
 * stays bound to its group and redraws when the group raises Changed, while the other rows show a
 * snapshot taken when they were built. Button and group handlers hold a Ref to their component,
 * test it before use, and are kept in fields because removal needs the same handle. The statistics
 * list is torn down on disable and built again on enable; the other lists are filled from Start.
 */
#include "game/tools/DeveloperListScreens.h"

#include <algorithm>
#include <cstdio>

#include "engine/math/Format.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/ui/Slider.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/core/GameRoot.h"
#include "game/tools/diagnostics/PlayStatsPanel.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/PageCopy.h"

namespace game {

namespace {

// A text the prefab leaves unset is skipped, so a row layout may omit some of its texts.
void Show(const Ref<Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// Sets the colour together with the number, so a reused text never keeps the colour of an earlier
// value.
void Show(const Ref<Text>& text, const std::string& caption, float value, const Color& colour) {
    if (!text) return;
    text->set_text(caption + StatsTextPanel::FormatNumber(value));
    text->set_color(colour);
}

// The format must take exactly one int: "%03d" with 7 gives "007". The longest plain int has 11
// characters, so 24 bytes leave room for moderate padding, and snprintf cuts off anything longer.
std::string Numbered(const char* format, int i) {
    char number[24];
    std::snprintf(number, sizeof number, format, i);
    return number;
}

// A copy of the prefab's object, its component of type T (none when the prefab is unset or
// carries no such component; the copy is then dropped).
template <class T>
Ref<T> InstantiateWith(const Ref<Component>& prefab) {
    if (!prefab) return {};
    const PageCopy<T> copy = CopyPage<T>(prefab->gameObject());
    // Without this the copied object would stay in the scene with nobody holding it.
    if (copy.object && !copy.page) Object::Destroy(copy.object);
    return copy.page;
}

}  // namespace

// ---- StatsTextPanel ----

void StatsTextPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("titleText", titleText);
    r.Field("countText", countText);
    r.Field("firstText", firstText);
    r.Field("secondText", secondText);
    r.Field("thirdText", thirdText);
    r.Field("fourthText", fourthText);
}

// Shares the format constant of PlayStatsRow, so both displays show a number with the same digits.
std::string StatsTextPanel::FormatNumber(float value) { return FormatFloat(value, PlayStatsRow::kValueFormat); }

void StatsTextPanel::Fill(const PlayStats& stats, const std::string& title) {
    Show(titleText, title.empty() ? PlayStatsRow::DefaultTitle(stats) : title);
    Show(countText, PlayStatsRow::kCountCaption + std::to_string(stats.total));
    // The first figure joins two fractions, as its caption covers everything from 30 upwards: 0.5
    // at 60 and 0.25 at 30 show as 0.75. The colour is chosen from that sum, not from either part.
    const float first = stats.FractionAtLeast60() + stats.FractionAtLeast30();
    Show(firstText, PlayStatsRow::kAtLeast30Caption, first, PlayStatsRow::AtLeast30Colour(first));
    Show(secondText, PlayStatsRow::kAtLeast20Caption, stats.FractionAtLeast20(), PlayStatsRow::AtLeast20Colour(stats.FractionAtLeast20()));
    Show(thirdText, PlayStatsRow::kAtLeast12Caption, stats.FractionAtLeast12(), PlayStatsRow::SlowColour(stats.FractionAtLeast12()));
    Show(fourthText, PlayStatsRow::kBelow12Caption, stats.FractionBelow12(), PlayStatsRow::SlowColour(stats.FractionBelow12()));
}

// ---- PrefsFlagRow ----

void PrefsFlagRow::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("nameText", nameText);
    r.Field("countText", countText);
    r.Field("clearButton", clearButton);
    r.Field("defaultButton", defaultButton);
    r.Method("Refresh", &PrefsFlagRow::Refresh);
    r.Method("OnClearClicked", &PrefsFlagRow::OnClearClicked);
    r.Method("OnDefaultClicked", &PrefsFlagRow::OnDefaultClicked);
}

// Moves the row from one group to another. It does not depend on Start having run, because the
// button listeners look up the group only when clicked.
void PrefsFlagRow::SetGroup(const std::shared_ptr<PrefsFlagGroup>& value) {
    // The old group must be left before the pointer is replaced, or its changes would go on
    // redrawing this row. Setting the same group again also passes here, so the row is never
    // subscribed twice.
    if (group && changedHandler_) group->Changed -= changedHandler_;
    group = value;
    // With no group the texts and buttons keep their last state. The old handler stays in its
    // field, but nothing uses it while the group is null.
    if (!group) return;
    const Ref<PrefsFlagRow> self(this);
    changedHandler_ = Delegate<void()>::Handler([self] {
        if (self) self->Refresh();
    });
    group->Changed += changedHandler_;
    // Changed reports only later changes, so the first display has to be drawn here.
    Refresh();
}

void PrefsFlagRow::Refresh() {
    if (!group) return;
    const int sum = group->SumValues();
    const int count = group->Count();
    Show(nameText, group->DisplayName());
    Show(countText, PrefsFlagGroupView::CountText(sum, count));
    // Both buttons follow from the same two numbers. With three flags, a sum of 0 enables only
    // clear, a sum of 2 enables both, and a sum of 3 enables only default.
    if (clearButton) clearButton->set_interactable(sum < count);
    if (defaultButton) defaultButton->set_interactable(sum > 0);
}

// Does not redraw the row itself; that is left to the group's Changed event, which also reaches
// any other row bound to the same group.
void PrefsFlagRow::OnClearClicked() {
    if (group) group->ClearAll();
}

void PrefsFlagRow::OnDefaultClicked() {
    if (group) group->SetAllMinusOne();
}

void PrefsFlagRow::Start() {
    const Ref<PrefsFlagRow> self(this);
    clearListener_ = UnityEvent<>::Listener([self] {
        if (self) self->OnClearClicked();
    });
    defaultListener_ = UnityEvent<>::Listener([self] {
        if (self) self->OnDefaultClicked();
    });
    if (clearButton) clearButton->onClick().AddListener(clearListener_);
    if (defaultButton) defaultButton->onClick().AddListener(defaultListener_);
    listening_ = true;
}

void PrefsFlagRow::OnDestroy() {
    // A row destroyed before its Start ran has no listeners to take back.
    if (listening_) {
        if (clearButton) clearButton->onClick().RemoveListener(clearListener_);
        if (defaultButton) defaultButton->onClick().RemoveListener(defaultListener_);
        listening_ = false;
    }
    // The group is shared and can outlive the row, so the handler is taken off here; otherwise
    // dead handlers would gather on the group.
    if (group && changedHandler_) group->Changed -= changedHandler_;
    MonoBehaviour::OnDestroy();
}

// ---- PrefsFlagListScreen ----

void PrefsFlagListScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rowPrefab", rowPrefab);
    r.Field("container", container);
    r.Field("built", built);
    r.Method("Build", &PrefsFlagListScreen::Build);
}

void PrefsFlagListScreen::Build() {
    if (built) return;
    // Walks a copy, so that a row set up meanwhile may rebuild the catalogue safely.
    const std::vector<std::shared_ptr<PrefsFlagGroup>> groups = catalog.BuildGroups();
    for (const std::shared_ptr<PrefsFlagGroup>& group : groups) AddRow(group);
    // Keeps a later call from adding a second set of rows below the first.
    built = true;
}

// Returns null when no row could be copied. The group itself must not be null, since its display
// name is read before SetGroup could check it.
Ref<PrefsFlagRow> PrefsFlagListScreen::AddRow(const std::shared_ptr<PrefsFlagGroup>& group) {
    const Ref<PrefsFlagRow> row = InstantiateWith<PrefsFlagRow>(rowPrefab);
    if (!row) return row;
    row->gameObject()->set_name(group->DisplayName());
    row->SetGroup(group);
    if (container) row->transform()->SetParent(container->transform(), false);
    return row;
}

// ---- GameVariableRow ----

void GameVariableRow::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("nameText", nameText);
    r.Field("valueText", valueText);
    r.Field("kindText", kindText);
}

// The text component is the only store: a row without that text drops what is set and reads back
// an empty string. The same holds for the value and the kind.
std::string GameVariableRow::get_Name() const { return nameText ? nameText->text() : std::string(); }
void GameVariableRow::set_Name(const std::string& value) { Show(nameText, value); }
std::string GameVariableRow::get_Value() const { return valueText ? valueText->text() : std::string(); }
void GameVariableRow::set_Value(const std::string& value) { Show(valueText, value); }
std::string GameVariableRow::get_Kind() const { return kindText ? kindText->text() : std::string(); }
void GameVariableRow::set_Kind(const std::string& value) { Show(kindText, value); }

// ---- GameVariableListScreen ----

void GameVariableListScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rowPrefab", rowPrefab);
    r.Field("container", container);
    r.Field("loadingObject", loadingObject);
}

void GameVariableListScreen::Start() {
    std::vector<std::string> names;
    const GameStateVariables* variables = GameStateVariables::FindInRoot();
    // Without the variables the name list stays empty, so the loop below never runs and never
    // touches the null pointer.
    if (variables != nullptr) variables->GetNames(names);
    // Plain character order, so capitals come before small letters: "Zone" sorts ahead of "apple".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const Ref<GameVariableRow> row = InstantiateWith<GameVariableRow>(rowPrefab);
        // The prefab is the same for each name, so after one failed copy the rest are not tried.
        if (!row) break;
        if (container) row->transform()->SetParent(container->transform(), true);
        row->set_Name(name);
        // Looked up by the name as the row shows it.
        const std::string shown = row->get_Name();
        row->set_Value(variables->GetString(shown));
        row->set_Kind(GameStateVariables::KindName(variables->GetKind(shown)));
    }
    if (const Ref<Scrollbar> bar = GetComponentInChildren<Scrollbar>(true)) bar->set_value(1.0f);
    // Reached even when no variable was listed, so the loading note does not stay up over an empty
    // list.
    if (loadingObject) loadingObject->gameObject()->SetActive(false);
}

// ---- CheckpointButton ----

void CheckpointButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
    r.Field("checkpoint", checkpoint);
    r.Method("OnClicked", &CheckpointButton::OnClicked);
}

void CheckpointButton::OnEnable() {
    Button::OnEnable();
    const Ref<CheckpointButton> self(this);
    // A new listener is made on each enable. OnDisable takes it off again, so switching the button
    // off and on does not make one click count twice.
    clickListener_ = UnityEvent<>::Listener([self] {
        if (self) self->OnClicked();
    });
    onClick().AddListener(clickListener_);
    // Searches without asking for inactive children, so the label can come out null here;
    // SetCheckpoint then stores the checkpoint without showing its name.
    label = GetComponentInChildren<Text>();
}

void CheckpointButton::OnDisable() {
    onClick().RemoveListener(clickListener_);
    Button::OnDisable();
}

void CheckpointButton::SetCheckpoint(const Ref<Checkpoint>& value) {
    checkpoint = value;
    if (label && checkpoint) label->set_text(checkpoint->gameObject()->name());
}

void CheckpointButton::OnClicked() {
    if (!checkpoint) return;
    // The jump comes before the lookups below, so it still happens in a scene without a game root
    // or in-game UI; only resuming and closing the menus are skipped.
    DebugTeleport::TeleportCharactersTo(checkpoint->transform());
    if (!GameRoot::get_HasInstance()) return;
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    if (!ui) return;
    ui->ResumeGame();
    if (ui->panelStack) ui->panelStack->Clear();
}

// ---- CheckpointListScreen ----

void CheckpointListScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("buttonPrefab", buttonPrefab);
    r.Field("buttonParent", buttonParent);
    r.Field("isBuilt", isBuilt);
}

// Does not test isBuilt itself; Start does. A second direct call would add the buttons again.
void CheckpointListScreen::Build() {
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    // Leaves isBuilt false, so a later call can still build the list.
    if (!save) return;
    const std::vector<Ref<Checkpoint>> checkpoints = save->GetCheckpointsInCurrentZone();
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const Ref<CheckpointButton> button = InstantiateWith<CheckpointButton>(buttonPrefab);
        if (!button) break;
        // Numbers start at zero: the fourth button is named "Checkpoint03".
        button->gameObject()->set_name(kButtonName + Numbered(kButtonNumberFormat, int(i)));
        // Its label is found when it is enabled, which may be only now under an active parent.
        if (!button->label) button->label = button->GetComponentInChildren<Text>(true);
        // Has to follow the label search above, because the name is written only when a label is
        // already known.
        button->SetCheckpoint(checkpoints[i]);
        if (buttonParent) button->transform()->SetParent(buttonParent, false);
    }
    isBuilt = true;
}

// ---- PlayStatsScreen ----

void PlayStatsScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rowPrefab", rowPrefab);
    r.Field("rowParent", rowParent);
    r.Field("isBuilt", isBuilt);
    r.Method("Build", &PlayStatsScreen::Build);
    r.Method("Clear", &PlayStatsScreen::Clear);
}

// A strict order, as the sort requires: two records with equal names give false both ways. "Cave /
// Door" comes before "Cave / Lamp", and both before "Forest / Bell".
bool PlayStatsScreen::Compare(const PlayStats& a, const PlayStats& b) {
    return a.levelName != b.levelName ? a.levelName < b.levelName : a.objectName < b.objectName;
}

void PlayStatsScreen::Build() {
    FrameRateStatsRecorder* recorder = GameRoot::Find<FrameRateStatsRecorder>();
    // isBuilt stays false, so the next enable tries again.
    if (recorder == nullptr) return;
    // Sorting works on a copy and leaves the recorder's own order alone. The sort is stable, so
    // records with equal names keep the order in which the recorder gave them.
    std::vector<PlayStats> records = recorder->GetRecords();
    std::stable_sort(records.begin(), records.end(), &PlayStatsScreen::Compare);
    for (size_t i = 0; i < records.size(); ++i) {
        const PlayStats& record = records[i];
        // The first record, level "Cave" and object "Door", gets the object name "000 Cave /
        // Door". The empty caption makes Fill use the record's default title.
        AddRow(record, Numbered(kRowNumberFormat, int(i)) + kRowSeparator + record.levelName + kRowNameSeparator + record.objectName,
               std::string());
    }
    // Added after the sorted records so that the totals stand last; it is also the only row when
    // nothing was recorded.
    AddRow(recorder->GetTotals(), kTotalsName, kTotalsCaption);
    isBuilt = true;
}

void PlayStatsScreen::AddRow(const PlayStats& stats, const std::string& name, const std::string& caption) {
    const Ref<StatsTextPanel> row = InstantiateWith<StatsTextPanel>(rowPrefab);
    if (!row) return;
    row->gameObject()->set_name(name);
    row->Fill(stats, caption);
    if (rowParent) row->transform()->SetParent(rowParent->transform(), false);
    // Clear finds the rows through this list alone, so a row left out of it would survive the next
    // rebuild.
    rows.push_back(row);
}

void PlayStatsScreen::Clear() {
    // Destroying takes effect at the end of the frame; the list is ours, so walk a copy.
    const std::vector<Ref<StatsTextPanel>> old = std::move(rows);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    rows.clear();
    for (const Ref<StatsTextPanel>& row : old) {
        if (!row) continue;
        // Off the screen at once, though the object goes only at the end of the frame.
        row->transform()->SetParent(Ref<Transform>(), false);
        Object::Destroy(row->gameObject());
    }
    // Lets the next enable build the list from fresh records.
    isBuilt = false;
}

}  // namespace game
