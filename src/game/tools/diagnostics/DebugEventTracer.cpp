/*
 * Collects trace entries in a bounded list and draws that list as a scrolling table. Trace and
 * TracePrepared test the trace switch, Record finds the tracer among the root's managers, and Add
 * checks the kind, applies the filters and stores the entry. The two switches are created in
 * OnInitialise; until then both entry points drop what they are given. OnUpdate finds the two
 * characters, whose references decide the character filters and the names in the first column.
 */
#include "game/tools/diagnostics/DebugEventTracer.h"

#include <cmath>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/math/Format.h"
#include "engine/object/Exception.h"
#include "engine/scene/Time.h"
#include "game/ces/CES2Object.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

constexpr std::array<Color, DebugEventTracer::kKindCount> kColours = {
    Color(1.0f, 1.0f, 1.0f, 1.0f),  Color(1.0f, 0.92156863f, 0.015686275f, 1.0f),
    Color(0.0f, 0.0f, 1.0f, 1.0f),  Color(0.0f, 1.0f, 0.0f, 1.0f),
    Color(1.0f, 0.0f, 1.0f, 1.0f),  Color(1.0f, 0.0f, 0.0f, 1.0f),
    Color(0.0f, 1.0f, 1.0f, 1.0f),  Color(0.5f, 0.5f, 0.5f, 1.0f),
    Color(1.0f, 0.55f, 0.0f, 1.0f),
};

bool ValidKind(int kind) { return kind >= 0 && kind < DebugEventTracer::kKindCount; }

// Two empty references do not match, so an entry without a subject is not taken for a character
// that has not been found yet.
bool IsLiveAndSame(const Ref<GameObject>& subject, const Ref<GameObject>& character) {
    return subject && character && subject.get() == character.get();
}

// Seconds with three decimals, trailing zeros dropped ("0", "0.5", "0.017").
std::string ShortSeconds(float value) {
    std::string text = FormatFloat(value, "F3");
    // Text without a point stays whole: stripping zeros from "100" would leave "1".
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    // The zero loop stops at the point at the latest, so "2.000" arrives here as "2." and leaves
    // as "2".
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

TraceEntry::TraceEntry(int entryKind, const Ref<GameObject>& entrySubject, std::string entryText)
    : kind(entryKind), subject(entrySubject), text(std::move(entryText)), time(Time::time()), frame(Time::frameCount()) {}

DebugEventTracer::DebugEventTracer() {
    kindEnabled_.fill(true);
    // The filter panel colours its labels from this copy, while the list rows use kColours through
    // KindColour, so a change to only one of them makes panel and list disagree.
    kindColours_ = kColours;
}

DebugEventTracer* DebugEventTracer::get_Instance() { return GameRoot::Find<DebugEventTracer>(); }

Color DebugEventTracer::KindColour(int kind) { return ValidKind(kind) ? kColours[static_cast<size_t>(kind)] : kColours[0]; }

void DebugEventTracer::OnInitialise() {
    ManagerBase::OnInitialise();
    traceVariable_ = std::make_unique<ConsoleVariable>(kTraceVariable, 0, 1);
    windowVariable_ = std::make_unique<ConsoleVariable>(kWindowVariable, 0, 1);
    entries_.clear();
    kindEnabled_.fill(true);
    kindColours_ = kColours;
    // The node graphs report fired nodes through their hook; it finds the tracer anew on each
    // report, so it outlives this manager harmlessly.
    CES2Object::EventTraceHook = [](int kind, Ref<GameObject> system, const std::string& text) {
        if (DebugEventTracer* tracer = get_Instance()) tracer->Trace(kind, system, text);
    };
}

void DebugEventTracer::OnUpdate() {
    ManagerBase::OnUpdate();
    FindCharacters();
}

void DebugEventTracer::FindCharacters() {
    // One found character is enough to end the search; the lookups run again only once both
    // references are empty.
    if (girlObject_ || foxObject_) return;
    girlObject_ = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    foxObject_ = CharacterLookup::GetCharacterObject(CharacterId::Fox);
}

bool DebugEventTracer::IsEnabled() const { return traceVariable_ && traceVariable_->get_IntValue() > 0; }

bool DebugEventTracer::IsWindowVisible() const { return windowVariable_ && windowVariable_->get_IntValue() > 0; }

// At -1 this is true while IsEnabled is false, so reports are stored but OnDrawGui shows no
// window.
bool DebugEventTracer::IsTracing() const { return traceVariable_ && traceVariable_->get_IntValue() != 0; }

void DebugEventTracer::Trace(int kind, const Ref<GameObject>& subject, const std::string& text) {
    // Off, a report costs one variable read: the entry is made only when tracing.
    if (IsTracing()) Record(TraceEntry(kind, subject, text));
}

void DebugEventTracer::TracePrepared(const TraceEntry& entry) {
    if (IsTracing()) Record(entry);
}

// The entry goes to the tracer the root holds, which need not be the object whose switch was
// tested; without one it is dropped.
void DebugEventTracer::Record(const TraceEntry& entry) {
    if (DebugEventTracer* tracer = get_Instance()) tracer->Add(entry);
}

void DebugEventTracer::Add(const TraceEntry& entry) {
    // Checked before the filters, because IsKindEnabled returns false for a kind such as 9 and the
    // filters would drop the entry silently.
    if (!ValidKind(entry.kind))
        throw ArgumentOutOfRangeException("DebugEventTracer: trace kind " + std::to_string(entry.kind) + " is not 0..8");
    if (!PassesFilter(entry)) return;
    entries_.push_back(entry);
    while (entries_.size() > kMaxEntries) entries_.pop_front();
    // The offset becomes the full list height, 3 entries giving 3 * 20 = 60, so each stored entry
    // overrides a scroll position the user chose.
    ScrollToEnd();
}

void DebugEventTracer::Clear() {
    entries_.clear();
    ScrollToEnd();
}

// The character switches reject only entries whose subject is that character, and have no effect
// until FindCharacters has found it; entries with another subject or none depend on the kind
// alone.
bool DebugEventTracer::PassesFilter(const TraceEntry& entry) const {
    if (!showGirl_ && IsLiveAndSame(entry.subject, girlObject_)) return false;
    if (!showFox_ && IsLiveAndSame(entry.subject, foxObject_)) return false;
    return IsKindEnabled(entry.kind);
}

bool DebugEventTracer::IsKindEnabled(int kind) const { return ValidKind(kind) && kindEnabled_[static_cast<size_t>(kind)]; }

void DebugEventTracer::SetKindEnabled(int kind, bool on) {
    if (ValidKind(kind)) kindEnabled_[static_cast<size_t>(kind)] = on;
}

std::string DebugEventTracer::SubjectText(const Ref<GameObject>& subject) const {
    if (IsLiveAndSame(subject, girlObject_)) return kGirlText;
    if (IsLiveAndSame(subject, foxObject_)) return kFoxText;
    if (subject) return subject->name();
    return kNoSubjectText;
}

void DebugEventTracer::OnDrawGui() {
    ManagerBase::OnDrawGui();
    if (!traceVariable_ || traceVariable_->get_IntValue() < 1 || !IsWindowVisible()) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Rect r(w - 710.0f, 10.0f, 700.0f, h - 10.0f);
    GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    GUI::Box(r, GUIContent("Event trace"));
    if (GUI::Button(Rect(r.x + 150.0f, r.y + 40.0f, r.width - 300.0f, 20.0f), GUIContent("Clear"))) Clear();
    if (GUI::Button(Rect(r.x + 100.0f, r.y + 100.0f, r.width - 200.0f, 20.0f),
                    GUIContent(showFilters_ ? "Hide filters" : "Show filters")))
        showFilters_ = !showFilters_;

    const Rect list(r.x, r.y + 200.0f, r.width - 10.0f, r.height - 210.0f);
    GUI::Box(list, GUIContent::none);
    const float rows = static_cast<float>(entries_.size());
    const Rect content(0.0f, 0.0f, r.width - 20.0f, rows * kRowHeight);
    std::array<float, 5> columnX{};
    float x = 10.0f;
    for (size_t k = 0; k < columnX.size(); ++k) {
        // With the widths in kColumnWidths and gaps of 10, the columns start at 10, 130, 440, 510
        // and 610.
        columnX[k] = x;
        x += kColumnWidths[k] + 10.0f;
    }
    static constexpr std::array<const char*, 5> kHeadings = {"Who", "Event", "Frame", "Time", "Delta"};
    // Drawn outside the scroll view, so the headings stay put while the rows move; hence list.x is
    // added here but not in the cells, whose positions are relative to the content.
    for (size_t k = 0; k < columnX.size(); ++k)
        GUI::Label(Rect(list.x + columnX[k], list.y - 30.0f, kColumnWidths[k], 20.0f), GUIContent(kHeadings[k]));

    scrollPosition_ = GUI::BeginScrollView(list, scrollPosition_, content);
    GUIStyle style = GUI::skin()->label;
    // Starting from the first entry's own time makes its delta 0; times 12.5 and 12.75 give "0"
    // and "0.25". The empty case is kept apart because front() needs an element.
    float previous = entries_.empty() ? 0.0f : entries_.front().time;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const TraceEntry& entry = entries_[i];
        style.normal.textColor = KindColour(entry.kind);
        const float y = static_cast<float>(i) * kRowHeight;
        const auto cell = [&](size_t column, const std::string& text) {
            GUI::Label(Rect(columnX[column], y, kColumnWidths[column], kRowHeight), GUIContent(text), style);
        };
        cell(0, SubjectText(entry.subject));
        cell(1, entry.text);
        cell(2, std::to_string(entry.frame));
        cell(3, FormatFloat(entry.time, "F2"));
        cell(4, ShortSeconds(entry.time - previous));
        previous = entry.time;
    }
    GUI::EndScrollView();

    // Drawn last because the panel, from 120 to 300 below the window's top, covers the upper part
    // of the list, which starts at 200.
    if (showFilters_) DrawFilterPanel(r);
}

void DebugEventTracer::DrawFilterPanel(const Rect& r) {
    const Rect panel(r.x + 50.0f, r.y + 120.0f, r.width - 100.0f, 180.0f);
    for (int i = 0; i < 5; ++i) GUI::Box(panel, GUIContent::none);  // stacked for an opaque background
    // Nine kinds give ceil(4.5) = 5: kinds 0 to 4 fill the left column and 5 to 8 the right, where
    // kind 5 is row 0 again.
    const int half = static_cast<int>(std::ceil(static_cast<float>(kKindCount) * 0.5f));
    GUIStyle style = GUI::skin()->label;
    for (int j = 0; j < kKindCount; ++j) {
        const bool left = j < half;
        const float x = left ? panel.x + 60.0f : panel.x + panel.width * 0.5f + 10.0f;
        const int row = left ? j : j - half;
        const float y = panel.y + static_cast<float>(row + 1) * 20.0f;
        const size_t k = static_cast<size_t>(j);
        kindEnabled_[k] = GUI::Toggle(Rect(x, y, 150.0f, 20.0f), kindEnabled_[k], GUIContent::none);
        style.normal.textColor = kindColours_[k];
        GUI::Label(Rect(x + 20.0f, y, 150.0f, 20.0f), GUIContent(kKindNames[k]), style);
    }
    showGirl_ = GUI::Toggle(Rect(panel.x + 40.0f, panel.y + 140.0f, 150.0f, 20.0f), showGirl_, GUIContent(kGirlText));
    showFox_ = GUI::Toggle(Rect(panel.x + panel.width * 0.5f + 10.0f, panel.y + 140.0f, 150.0f, 20.0f), showFox_,
                           GUIContent(kFoxText));
}

}  // namespace game
