#pragma once
// Keeps the recent game events for the developer's trace window: code all over the game reports
// (through core/DebugTracePort.h) noteworthy moments (input, behaviours, controller and animator states, the motor, AI, node
// graphs) as entries of a kind, an optional object and a text, stamped with the game time and
// the frame. While tracing is on, entries that pass the filters are stored; the filters act when
// an entry is recorded, so changing one neither hides stored entries nor brings dropped ones
// back. The newest kMaxEntries are kept, so a long session does not grow without end. A second
// switch shows the window with its filter panel in the managers' GUI pass.
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/DebugTracePort.h"

namespace game {

struct TraceEntry {
    int kind = 0;
    Ref<GameObject> subject;
    std::string text;
    float time = 0.0f;  // scaled game time at recording
    int frame = 0;

    TraceEntry() = default;
    // Stamped with the current game time and frame.
    TraceEntry(int kind, const Ref<GameObject>& subject, std::string text);
};

class DebugEventTracer : public ManagerBase, public DebugTracePort {
public:
    static constexpr int kKindCount = 9;
    static constexpr const char* kTraceVariable = "trace_debug";
    static constexpr const char* kWindowVariable = "trace_window";
    static constexpr float kRowHeight = 20.0f;
    static constexpr std::array<const char*, kKindCount> kKindNames = {
        "Misc", "Input", "Behaviour", "Controller", "Unused", "Motor", "Animator", "AI", "Node graph"};
    static constexpr std::array<float, 5> kColumnWidths = {110.0f, 300.0f, 60.0f, 90.0f, 80.0f};
    static constexpr const char* kGirlText = "Girl";
    static constexpr const char* kFoxText = "Fox";
    static constexpr const char* kNoSubjectText = "-";
    // Beyond this, each new entry drops the oldest.
    static constexpr std::size_t kMaxEntries = 2000;

    DebugEventTracer();

    // The tracer among the game root's managers; null when there is none.
    static DebugEventTracer* get_Instance();
    // The kind's colour in the window (white outside 0..8).
    static Color KindColour(int kind);

    // Records (kind, subject, text) while tracing is on; a negative switch value traces too.
    using DebugTracePort::Trace;
    void Trace(int kind, const Ref<GameObject>& subject, const std::string& text) override;
    void TracePrepared(const TraceEntry& entry);
    // The switch is above 0 (sites test it before building costly texts).
    bool IsEnabled() const override;
    bool IsWindowVisible() const;
    const std::deque<TraceEntry>& Entries() const { return entries_; }
    // Stores the entry when it passes the filters (dropping the oldest when full). A kind
    // outside 0..8 is a fault.
    void Add(const TraceEntry& entry);
    void Clear();
    void ScrollToEnd() { scrollPosition_.y = static_cast<float>(entries_.size()) * kRowHeight; }
    bool PassesFilter(const TraceEntry& entry) const;

    // Registers the switches, empties the list, enables every kind and installs the node
    // graphs' trace hook.
    void OnInitialise() override;
    // Looks the characters up while both are missing.
    void OnUpdate() override;
    void OnDrawGui() override;

    // Filters and window state.
    bool get_ShowGirl() const { return showGirl_; }
    void set_ShowGirl(bool on) { showGirl_ = on; }
    bool get_ShowFox() const { return showFox_; }
    void set_ShowFox(bool on) { showFox_ = on; }
    bool get_ShowFilters() const { return showFilters_; }
    void set_ShowFilters(bool on) { showFilters_ = on; }
    // Kinds outside 0..8 are refused (false, nothing set).
    bool IsKindEnabled(int kind) const;
    void SetKindEnabled(int kind, bool on);
    Vector2 get_ScrollPosition() const { return scrollPosition_; }
    Ref<GameObject> get_GirlObject() const { return girlObject_; }
    Ref<GameObject> get_FoxObject() const { return foxObject_; }
    // Finds the characters when both are missing (the update runs it every frame).
    void FindCharacters();
    // The window's first column for a subject.
    std::string SubjectText(const Ref<GameObject>& subject) const;

private:
    // The switch is not 0 (a negative value traces too).
    bool IsTracing() const;
    // Hands the entry to the root's tracer, when there is one.
    static void Record(const TraceEntry& entry);
    void DrawFilterPanel(const Rect& window);

    Ref<GameObject> girlObject_;
    Ref<GameObject> foxObject_;
    std::deque<TraceEntry> entries_;
    std::unique_ptr<ConsoleVariable> traceVariable_;
    std::unique_ptr<ConsoleVariable> windowVariable_;
    Vector2 scrollPosition_;
    bool showGirl_ = true;
    bool showFox_ = true;
    bool showFilters_ = false;
    std::array<bool, kKindCount> kindEnabled_{};
    std::array<Color, kKindCount> kindColours_{};
};

}  // namespace game
