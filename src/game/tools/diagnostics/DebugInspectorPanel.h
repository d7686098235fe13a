#pragma once
// The debug inspector panel: components that describe their live state as named watch fields
// (health, triggers, AIs, controllers) implement IDebugInspectable (core/DebugInspectable.h);
// the panel, their sink of fields, collects them from its own object at start. While its export setting is on and the event trace is recording,
// it gathers every field once per frame into one JSON array, one object per inspectable, and
// hands it to the trace. Outside an export pass the same Add calls build coloured text lines.
//
// Also here: DebugFrameLogger, which logs its identity and place in the hierarchy, and three
// comparison objects for sorting.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Exception.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/DebugInspectable.h"

namespace game {

struct WatchLine {
    std::string text;
    Color colour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    bool marked = false;
};

class DebugInspectorPanel : public MonoBehaviour, public DebugWatchFields {
    ENGINE_COMPONENT(DebugInspectorPanel, MonoBehaviour)
public:
    static constexpr const char* kPanelVariable = "inspector_panel";
    static constexpr const char* kSeparator = ": ";
    static constexpr const char* kFloatFormat = "F";
    static constexpr const char* kTypeMember = "type";
    static constexpr const char* kTraceEventName = "inspect";
    static constexpr const char* kVectorX = "x";
    static constexpr const char* kVectorY = "y";
    static constexpr const char* kVectorZ = "z";
    // Nothing in the game empties the lines, so only the newest are kept.
    static constexpr std::size_t kMaxLines = 256;

    void Reflect(Reflector& r) override;

    // The Add family (see DebugWatchFields).
    void AddString(const std::string& name, const std::string& value) override;
    void AddStringColored(const std::string& name, const std::string& value, bool marked,
                          const Color& colour) override;
    void AddBool(const std::string& name, bool value) override;
    void AddBoolColored(const std::string& name, bool value, bool marked, const Color& colour) override;
    void AddInt(const std::string& name, int value) override;
    void AddIntColored(const std::string& name, int value, bool marked, const Color& colour) override;
    void AddFloat(const std::string& name, float value, int decimals) override;
    void AddFloatColored(const std::string& name, float value, int decimals, bool marked,
                         const Color& colour) override;
    void AddFloat(const std::string& name, int decimals, float value) = delete;
    void AddVector(const std::string& name, const Vector3& value, int decimals) override;
    void AddVectorColored(const std::string& name, const Vector3& value, int decimals, bool marked,
                          const Color& colour) override;
    void AddLine(const std::string& text) override;

    // The export pass, run by the update while exportToTrace is set; does nothing unless the
    // event trace is on.
    void ExportToTrace();
    // The array one export pass hands to the trace (an empty object without inspectables).
    std::unique_ptr<JSONObject> CollectFields();

    // The newest kMaxLines, oldest first.
    const std::vector<WatchLine>& get_Lines() const { return lines_; }
    // The inspectable components found at start, in component order.
    const std::vector<Ref<Component>>& get_Inspectables() const { return inspectables_; }
    bool get_IsExporting() const { return exporting_; }

    bool exportToTrace = false;

protected:
    void Start() override;
    void Update() override;

private:
    // The object an Add writes to during an export pass; null outside one.
    JSONObject* ExportTarget() const { return exporting_ ? currentObject_ : nullptr; }
    void AddLineText(const std::string& name, const std::string& value, bool marked, const Color& colour);
    void AppendLine(WatchLine line);

    std::unique_ptr<ConsoleVariable> panelVariable_;
    std::vector<Ref<Component>> inspectables_;
    std::vector<WatchLine> lines_;
    bool exporting_ = false;
    JSONObject* currentObject_ = nullptr;  // set for each inspectable's turn of an export pass
};

// Logs at error level: its class, object and frame when it wakes, and its hierarchy path when
// it starts (only on an object with a parent).
class DebugFrameLogger : public MonoBehaviour {
    ENGINE_COMPONENT(DebugFrameLogger, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
};

// Compare(a, b): 1 when a comes after b, -1 before, 0 when equal or not comparable.
struct VectorXComparer {
    // Boxed Vector3 values; anything else gives 0.
    int Compare(const std::any& a, const std::any& b) const;
};

struct TransformXComparer {
    // By world position x; a null or a non-transform gives 0.
    int Compare(const Ref<Object>& a, const Ref<Object>& b) const;
};

// By the objects' integer `count` field; neither may be null.
template <class T>
struct CountComparer {
    int Compare(const T* a, const T* b) const {
        if (a == nullptr || b == nullptr) throw ArgumentNullException("CountComparer: null object");
        return a->count > b->count ? 1 : a->count < b->count ? -1 : 0;
    }
};

}  // namespace game
