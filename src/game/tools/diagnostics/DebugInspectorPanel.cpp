/*
 * Sends the debug values of an object's components either into JSON for the event trace or into
 * coloured text lines. Start caches the components; Update starts an export pass, in which
 * CollectFields calls back each component, and its values return through the public Add methods.
 * ExportTarget picks the destination for each call from two shared members, which ExportScope and
 * the loop in CollectFields set and clear. The plain Add methods forward to their Colored forms,
 * where that choice is made; AddLine skips it and makes text even during a pass. A start-up logger
 * and sorting comparers stand apart from this.
 */
#include "game/tools/diagnostics/DebugInspectorPanel.h"

#include "engine/math/Format.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Time.h"
#include "game/core/StringUtils.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"

namespace game {

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Joins the format letter and the digit count: 2 decimals give "F2".
std::string FixedFormat(int decimals) { return std::string(DebugInspectorPanel::kFloatFormat) + std::to_string(decimals); }

// "/root/child/object".
std::string HierarchyPath(const Ref<Transform>& transform) {
    // Built from the leaf upwards by prepending: "/object", then "/child/object", then
    // "/root/child/object". A null transform gives an empty path.
    std::string path;
    for (Ref<Transform> t = transform; t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

// Clears the export state however the pass ends, so that no Add call writes into a dead object.
struct ExportScope {
    // References to the panel's own members, so that the destructor resets the panel and not a
    // copy.
    bool& exporting;
    JSONObject*& current;
    ExportScope(bool& e, JSONObject*& c) : exporting(e), current(c) { exporting = true; }
    ~ExportScope() {
        exporting = false;
        current = nullptr;
    }
};

}  // namespace

// --- DebugInspectorPanel ---

void DebugInspectorPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("exportToTrace", exportToTrace);
}

void DebugInspectorPanel::Start() {
    panelVariable_ = std::make_unique<ConsoleVariable>(kPanelVariable, 0, 1);
    // Cleared first, so that a repeated start does not list a component twice. Components added to
    // the object later are not picked up, since only this method fills the list.
    inspectables_.clear();
    for (const Ref<Component>& component : GetComponents<Component>())
        if (dynamic_cast<IDebugInspectable*>(component.get()) != nullptr) inspectables_.push_back(component);
}

void DebugInspectorPanel::Update() {
    if (exportToTrace) ExportToTrace();
}

void DebugInspectorPanel::ExportToTrace() {
    EventTraceRecorder* recorder = EventTraceRecorder::get_Instance();
    // Tested before CollectFields, so that no component is asked for its fields while the trace is
    // off.
    if (recorder == nullptr || !recorder->get_IsActive()) return;
    const std::unique_ptr<JSONObject> root = CollectFields();
    // LogEvent copies the tree, so root may be freed on return. The panel's object supplies the
    // name in the trace line.
    recorder->LogEvent(kTraceEventName, root.get(), Ref<Object>(gameObject()));
}

std::unique_ptr<JSONObject> DebugInspectorPanel::CollectFields() {
    std::unique_ptr<JSONObject> root = JSONObject::CreateObject();
    // Covers an AddDebugFields that throws: the reset at the end of the loop body is skipped then,
    // and without the scope exporting_ would stay true after the pass.
    ExportScope scope(exporting_, currentObject_);
    for (const Ref<Component>& component : inspectables_) {
        auto* inspectable = dynamic_cast<IDebugInspectable*>(component.get());
        if (inspectable == nullptr) continue;  // destroyed since start
        std::unique_ptr<JSONObject> object = JSONObject::CreateObject();
        // A plain pointer for the Add calls to write through; ownership stays with the local
        // object until it is moved into root.
        currentObject_ = object.get();
        object->AddField(kTypeMember, component->GetType().name);
        inspectable->AddDebugFields(*this);
        // Adding turns the root into an array, one object per inspectable.
        root->Add(std::move(object));
        // The component's turn is over. With no target, an Add call made before the next turn
        // becomes a text line instead of landing in the previous component's object.
        currentObject_ = nullptr;
    }
    return root;
}

void DebugInspectorPanel::AddLineText(const std::string& name, const std::string& value, bool marked,
                                      const Color& colour) {
    AppendLine(WatchLine{name + kSeparator + value, colour, marked});
}

void DebugInspectorPanel::AddLine(const std::string& text) { AppendLine(WatchLine{text, kWhite, false}); }

void DebugInspectorPanel::AppendLine(WatchLine line) {
    // Makes room before adding: at 256 lines the oldest goes, leaving 255, and the new one brings
    // the count back to 256.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin());
    lines_.push_back(std::move(line));
}

void DebugInspectorPanel::AddString(const std::string& name, const std::string& value) {
    AddStringColored(name, value, false, kWhite);
}

// The mark and the colour matter only to the text form; the export stores just the name and the
// value. The other Colored methods follow the same pattern.
void DebugInspectorPanel::AddStringColored(const std::string& name, const std::string& value, bool marked,
                                           const Color& colour) {
    if (JSONObject* target = ExportTarget()) target->AddField(name, value);
    else AddLineText(name, value, marked, colour);
}

void DebugInspectorPanel::AddBool(const std::string& name, bool value) { AddBoolColored(name, value, false, kWhite); }

void DebugInspectorPanel::AddBoolColored(const std::string& name, bool value, bool marked, const Color& colour) {
    // The export receives the bool itself, and only the text line needs it spelled out.
    if (JSONObject* target = ExportTarget()) target->AddField(name, value);
    else AddLineText(name, StringUtils::ToInvariantString(value), marked, colour);
}

void DebugInspectorPanel::AddInt(const std::string& name, int value) { AddIntColored(name, value, false, kWhite); }

void DebugInspectorPanel::AddIntColored(const std::string& name, int value, bool marked, const Color& colour) {
    if (JSONObject* target = ExportTarget()) target->AddField(name, value);
    else AddLineText(name, std::to_string(value), marked, colour);
}

void DebugInspectorPanel::AddFloat(const std::string& name, float value, int decimals) {
    AddFloatColored(name, value, decimals, false, kWhite);
}

void DebugInspectorPanel::AddFloatColored(const std::string& name, float value, int decimals, bool marked,
                                          const Color& colour) {
    // The decimals shape only the text. The export passes on the float as it came, unrounded.
    if (JSONObject* target = ExportTarget()) target->AddField(name, value);
    else AddLineText(name, FormatFloat(value, FixedFormat(decimals)), marked, colour);
}

void DebugInspectorPanel::AddVector(const std::string& name, const Vector3& value, int decimals) {
    AddVectorColored(name, value, decimals, false, kWhite);
}

void DebugInspectorPanel::AddVectorColored(const std::string& name, const Vector3& value, int decimals, bool marked,
                                           const Color& colour) {
    JSONObject* target = ExportTarget();
    if (target == nullptr) {
        AddLineText(name, value.ToString(FixedFormat(decimals)), marked, colour);
        return;
    }
    // The nested object is made even for a zero vector, so the name still appears in the trace.
    // (0, 1.5, 0) stores only y, and a reader must take an absent component as 0.
    JSONObject* vector = target->AddObject(name);
    // Zero components are left out to keep the trace short.
    if (value.x != 0.0f) vector->AddField(kVectorX, value.x);
    if (value.y != 0.0f) vector->AddField(kVectorY, value.y);
    if (value.z != 0.0f) vector->AddField(kVectorZ, value.z);
}

// --- DebugFrameLogger ---

void DebugFrameLogger::Reflect(Reflector& r) { Super::Reflect(r); }

void DebugFrameLogger::Awake() {
    Debug::LogError("[" + std::to_string(Time::frameCount()) + "] " + GetType().name + " [" + gameObject()->name() +
                    "] awake");
}

void DebugFrameLogger::Start() {
    // An object at the top of the hierarchy has no path worth logging, so only its awake line
    // appears.
    if (!transform()->parent()) return;
    Debug::LogError("[" + std::to_string(Time::frameCount()) + "] " + GetType().name + " at " +
                    HierarchyPath(transform()));
}

// --- Comparers ---

namespace {

int CompareFloats(float a, float b) { return a > b ? 1 : a < b ? -1 : 0; }

}  // namespace

int VectorXComparer::Compare(const std::any& a, const std::any& b) const {
    // The pointer form of any_cast returns null for another type, where the value form would
    // throw.
    const auto* va = std::any_cast<Vector3>(&a);
    const auto* vb = std::any_cast<Vector3>(&b);
    if (va == nullptr || vb == nullptr) return 0;
    return CompareFloats(va->x, vb->x);
}

int TransformXComparer::Compare(const Ref<Object>& a, const Ref<Object>& b) const {
    const Ref<Transform> ta = a.As<Transform>();
    const Ref<Transform> tb = b.As<Transform>();
    if (!ta || !tb) return 0;
    return CompareFloats(ta->position().x, tb->position().x);
}

}  // namespace game
