/*
 * Shows the recorder's frame statistics as one row per record and a last row for the total.
 * Refresh removes the old rows, sorts its own copy of the records, clones the row template for
 * each one and lets the grid lay them out, after which a coroutine centres the total row one frame
 * later. The colours depend on the share of frames in a rate bucket.
 */
#include "game/tools/diagnostics/PlayStatsPanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/math/Format.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "kits/widgets/UIScrollView.h"

namespace game {

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

// The thresholds are floats compared after widening, so a fraction of exactly 0.0001 (as a
// float) counts.
bool AtLeast(float value, float threshold) { return static_cast<double>(value) >= static_cast<double>(threshold); }

// A label the template leaves unset is skipped, so a row may show only some of the values.
void Show(const Ref<kits::widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Show(const Ref<kits::widgets::UILabel>& label, const std::string& caption, float value, const Color& colour) {
    if (!label) return;
    label->SetText(caption + FormatFloat(value, PlayStatsRow::kValueFormat));
    label->set_color(colour);
}

FrameRateStatsRecorder* FindRecorder() { return GameRoot::Find<FrameRateStatsRecorder>(); }

}  // namespace

// --- PlayStatsRow ---

void PlayStatsRow::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("titleLabel", titleLabel);
    r.Field("countLabel", countLabel);
    r.Field("atLeast30Label", atLeast30Label);
    r.Field("atLeast20Label", atLeast20Label);
    r.Field("atLeast12Label", atLeast12Label);
    r.Field("below12Label", below12Label);
}

std::string PlayStatsRow::DefaultTitle(const PlayStats& record) {
    return record.levelName + kTitleSeparator + record.objectName;
}

Color PlayStatsRow::AtLeast30Colour(float fraction) { return AtLeast(fraction, 0.99f) ? kGreen : kWhite; }
// The colour follows the unrounded share while the text has two decimals: a share of 0.001 reads
// 0.00 and is still coloured.
Color PlayStatsRow::AtLeast20Colour(float fraction) { return AtLeast(fraction, 0.0001f) ? kYellow : kWhite; }
Color PlayStatsRow::SlowColour(float fraction) { return AtLeast(fraction, 0.0001f) ? kRed : kWhite; }

void PlayStatsRow::Fill(const PlayStats& record, const std::string& title) {
    Show(titleLabel, title.empty() ? DefaultTitle(record) : title);
    Show(countLabel, kCountCaption + std::to_string(record.total));
    // The two fastest buckets are shown as one value: shares of 0.75 and 0.25 give 1.00, which is
    // green.
    const float atLeast30 = record.FractionAtLeast60() + record.FractionAtLeast30();
    Show(atLeast30Label, kAtLeast30Caption, atLeast30, AtLeast30Colour(atLeast30));
    Show(atLeast20Label, kAtLeast20Caption, record.FractionAtLeast20(), AtLeast20Colour(record.FractionAtLeast20()));
    Show(atLeast12Label, kAtLeast12Caption, record.FractionAtLeast12(), SlowColour(record.FractionAtLeast12()));
    Show(below12Label, kBelow12Caption, record.FractionBelow12(), SlowColour(record.FractionBelow12()));
}

// --- PlayStatsPanel ---

void PlayStatsPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rowTemplate", rowTemplate);
    r.Field("grid", grid);
    r.Method("Refresh", &PlayStatsPanel::Refresh);
    r.Method("ResetStats", &PlayStatsPanel::ResetStats);
}

// The rows are built anew whatever the flag says, so the panel shows the recorder's state at the
// moment it opens.
void PlayStatsPanel::OnShowContent(bool /*rebuild*/) { Refresh(); }

void PlayStatsPanel::Refresh() {
    // Runs before the recorder is looked up, so that rows of an earlier refresh do not stay behind
    // when there is none.
    ClearRows();
    FrameRateStatsRecorder* recorder = FindRecorder();
    if (recorder == nullptr) {
        DebugLog::LogWithCaller(kNoRecorderWarning);
        return;
    }
    std::vector<PlayStats> records = recorder->GetRecords();
    // Sorts the local copy and leaves the recorder's own order alone. Records with equal level and
    // object names keep the order they came in.
    std::stable_sort(records.begin(), records.end(), [](const PlayStats& a, const PlayStats& b) {
        return a.levelName != b.levelName ? a.levelName < b.levelName : a.objectName < b.objectName;
    });
    for (size_t i = 0; i < records.size(); ++i) {
        char number[24];
        // The padded index makes the names sort as the records do, "002" before "010", up to 999.
        // In plain character order "Total" comes after the digits.
        std::snprintf(number, sizeof number, "%03zu", i);
        const PlayStats& record = records[i];
        AddRow(record, number + std::string(kRowNameSeparator) + PlayStatsRow::DefaultTitle(record), std::string());
    }
    // Added last, so that it follows the records among the grid's children as well.
    const Ref<PlayStatsRow> total = AddRow(recorder->GetCurrentStats(), kTotalRowName, kTotalRowTitle);
    if (!grid) return;
    grid->gameObject()->SetActive(true);
    grid->Reposition();
    if (total) StartCoroutine(CentreOn(total->transform()));
}

// The row is taken by value, because the coroutine goes on after the caller's own reference is
// gone.
Coroutine PlayStatsPanel::CentreOn(Ref<Transform> row) {
    const Ref<kits::widgets::UICenterOnChild> centre = GetComponentInChildren<kits::widgets::UICenterOnChild>(true);
    if (!centre) co_return;
    co_await NextFrame{};
    // Both are tested again after the wait, since another refresh may have destroyed the row
    // during that frame.
    if (centre && row) centre->CenterOn(row);
}

Ref<PlayStatsRow> PlayStatsPanel::AddRow(const PlayStats& record, const std::string& name, const std::string& title) {
    if (!rowTemplate || !grid) return Ref<PlayStatsRow>();
    const Ref<PlayStatsRow> row = Object::Instantiate(rowTemplate);
    if (!row) return row;
    row->gameObject()->set_name(name);
    row->Fill(record, title);
    const Ref<Transform> t = row->transform();
    // The parent comes first: the local scale, position and rotation below are relative to it, and
    // they replace whatever the change of parent left in them.
    t->SetParent(grid->transform(), true);
    t->set_localScale(Vector3::one);
    t->set_localPosition(Vector3::zero);
    t->set_localRotation(Quaternion::identity);
    row->gameObject()->set_layer(grid->gameObject()->layer());
    return row;
}

void PlayStatsPanel::ClearRows() {
    if (!grid) return;
    const Ref<Transform> parent = grid->transform();
    // Goes from the last child to the first, because detaching shortens the list; going forward
    // would skip every second child.
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        const Ref<Transform> child = parent->GetChild(i);
        // Detached before it is destroyed, so the grid no longer counts the row when it is laid
        // out just below, whenever the destruction itself takes effect.
        child->SetParent(Ref<Transform>(), true);
        Object::Destroy(child->gameObject());
    }
    grid->Reposition();
}

void PlayStatsPanel::ResetStats() {
    FrameRateStatsRecorder* recorder = FindRecorder();
    if (recorder == nullptr) {
        DebugLog::LogWithCaller(kNoRecorderWarning);
        return;
    }
    recorder->Reset();
    // Leaves the list empty, without even the total row, until the next Refresh.
    ClearRows();
}

}  // namespace game
