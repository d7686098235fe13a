#include "game/tools/diagnostics/RuntimeObjectBrowser.h"

#include <cmath>
#include <exception>
#include <functional>
#include <limits>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/object/Transform.h"
#include "game/core/StringUtils.h"
#include "game/core/DebugLog.h"

namespace game {

namespace {

const Color kHeaderColour(0.0f, 1.0f, 1.0f, 1.0f);
const Color kPropertyColour(0.8f, 0.6f, 0.8f, 1.0f);
const Color kFieldColour(1.0f, 0.5f, 0.0f, 1.0f);
const Color kErrorColour(1.0f, 0.0f, 0.0f, 1.0f);

bool Contains(const std::string& text, const std::string& part) { return part.empty() || text.find(part) != std::string::npos; }

// References show the object's name rather than its id.
SaveContext NamesForReferences() {
    SaveContext ctx;
    ctx.refToJson = [](const Object* o) { return o != nullptr ? Json(o->name()) : Json(nullptr); };
    return ctx;
}

struct Property {
    const char* name;
    std::function<std::string()> read;
};

// The engine's read-only facts about a component, shown above its fields.
std::vector<Property> PropertiesOf(Component& component) {
    std::vector<Property> properties;
    if (auto* t = dynamic_cast<Transform*>(&component)) {
        properties.push_back({"position", [t] { return t->position().ToString(); }});
        properties.push_back({"eulerAngles", [t] { return t->eulerAngles().ToString(); }});
        properties.push_back({"childCount", [t] { return std::to_string(t->childCount()); }});
    }
    if (auto* b = dynamic_cast<Behaviour*>(&component))
        properties.push_back({"isActiveAndEnabled", [b] { return StringUtils::ToInvariantString(b->isActiveAndEnabled()); }});
    return properties;
}

std::string ControlName(const RuntimeObjectBrowser::Row& row) {
    return std::string(RuntimeObjectBrowser::kEnabledVariable) + ":" + std::to_string(row.component->GetInstanceID()) +
           ":" + row.name;
}

}  // namespace

RuntimeObjectBrowser::RuntimeObjectBrowser()
    : enabledVariable_(std::make_unique<ConsoleVariable>(kEnabledVariable, 0, 0)) {}

std::vector<Ref<GameObject>> RuntimeObjectBrowser::ListedObjects() const {
    std::vector<Ref<GameObject>> listed;
    for (const Ref<GameObject>& go : Object::FindObjectsOfType<GameObject>())
        if (go && Contains(go->name(), nameFilter_)) listed.push_back(go);
    return listed;
}

std::vector<RuntimeObjectBrowser::Row> RuntimeObjectBrowser::DetailRows(const Ref<GameObject>& go) const {
    std::vector<Row> rows;
    if (!go) return rows;
    const SaveContext names = NamesForReferences();
    for (const Ref<Component>& component : go->GetComponents<Component>()) {
        if (!component) continue;
        Row header;
        header.component = component;
        header.text = kHeaderOpen + component->GetType().name + kHeaderClose;
        rows.push_back(header);
        for (const Property& property : PropertiesOf(*component)) {
            if (!Contains(property.name, memberFilter_)) continue;
            try {
                Row row;
                row.kind = Row::Kind::Property;
                row.component = component;
                row.name = property.name;
                row.text = kMemberPrefix + row.name + kSeparator + property.read();
                rows.push_back(std::move(row));
            } catch (const std::exception& e) {
                DebugLog::Log(std::string("RuntimeObjectBrowser: ") + e.what());
            }
        }
        for (const FieldInfo& field : Reflection::Fields(*component)) {
            if (!Contains(field.name, memberFilter_)) continue;
            try {
                Row row;
                row.kind = Row::Kind::Field;
                row.component = component;
                row.name = field.name;
                row.field = field;
                const Json value = field.type->Save(field.ptr, names);
                if (field.type->Name() == "float" && value.is_number()) {
                    row.kind = Row::Kind::FloatField;
                    row.floatValue = value.get<float>();
                    row.text = kMemberPrefix + row.name;
                } else if (field.type->Name() == "bool" && value.is_boolean()) {
                    row.kind = Row::Kind::BoolField;
                    row.boolValue = value.get<bool>();
                    row.text = kMemberPrefix + row.name;
                } else {
                    row.text = kMemberPrefix + row.name + kSeparator + engine::detail::Excerpt(value, 120);
                }
                rows.push_back(std::move(row));
            } catch (const std::exception& e) {
                DebugLog::Log(std::string("RuntimeObjectBrowser: ") + e.what());
            }
        }
    }
    return rows;
}

void RuntimeObjectBrowser::Refuse(const Row& row, const std::string& reason) {
    lastError_ = row.component->GetType().name + "." + row.name + ": " + reason;
    ConsoleCommand::Print(lastError_);
}

bool RuntimeObjectBrowser::Write(const Row& row, const Json& value) {
    try {
        row.field.type->Load(row.field.ptr, value, LoadContext{});
    } catch (const std::exception& e) {
        Refuse(row, e.what());
        return false;
    }
    lastError_.clear();
    return true;
}

bool RuntimeObjectBrowser::EditFloat(const Row& row, const std::string& text) {
    if (row.kind != Row::Kind::FloatField || !row.component) return false;
    // NaN as the default tells a failed parse from a parsed value; a NaN typed in is refused too.
    const float value = StringUtils::ParseFloatOrDefault(text, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(value)) {
        Refuse(row, "'" + text + "' is not a number");
        return false;
    }
    return Write(row, Json(value));
}

bool RuntimeObjectBrowser::EditBool(const Row& row, bool value) {
    if (row.kind != Row::Kind::BoolField || !row.component) return false;
    return Write(row, Json(value));
}

void RuntimeObjectBrowser::OnDrawGui() {
    ManagerBase::OnDrawGui();
    if (!get_IsShown()) {
        selected_ = Ref<GameObject>();
        return;
    }
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    DrawList(w, h);
    if (selected_) DrawDetail(w, h);
    GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void RuntimeObjectBrowser::DrawList(float /*w*/, float h) {
    const Rect panel(5.0f, h * 0.5f, 300.0f, h * 0.5f);
    GUI::Box(panel, GUIContent::none);
    nameFilter_ = GUI::TextField(Rect(panel.x + 5.0f, panel.y + 2.0f, panel.width - 10.0f, 20.0f), nameFilter_);
    const std::vector<Ref<GameObject>> objects = ListedObjects();
    listContentHeight_ = kRowHeight * static_cast<float>(objects.size());
    listScroll_ = GUI::BeginScrollView(Rect(panel.x, panel.y + 25.0f, panel.width, panel.height - 25.0f), listScroll_,
                                       Rect(0.0f, 0.0f, 300.0f, listContentHeight_));
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]) continue;  // destroyed by a button's effect earlier in this pass
        if (GUI::Button(Rect(5.0f, static_cast<float>(i) * kRowHeight, 280.0f, kRowHeight),
                        GUIContent(objects[i]->name()))) {
            selected_ = objects[i];
            lastError_.clear();
            DebugLog::Log("RuntimeObjectBrowser: selected " + objects[i]->name());
        }
    }
    GUI::EndScrollView();
}

void RuntimeObjectBrowser::DrawDetail(float w, float h) {
    const Rect panel(w * 0.5f, h * 0.5f, w * 0.5f, h * 0.5f);
    GUI::Box(panel, GUIContent::none);
    GUI::Box(panel, GUIContent(selected_->name()));
    memberFilter_ =
        GUI::TextField(Rect(panel.x + 5.0f, panel.y + 2.0f, panel.width * 0.35f, 20.0f), memberFilter_);
    if (!lastError_.empty()) {
        GUI::set_color(kErrorColour);
        GUI::Label(Rect(panel.x + panel.width * 0.35f + 10.0f, panel.y + 2.0f, panel.width * 0.65f - 15.0f, 20.0f),
                   GUIContent(lastError_));
    }
    // A typed text is kept only while its field has the focus.
    if (!editControl_.empty() && GUI::GetNameOfFocusedControl() != editControl_) editControl_.clear();

    const std::vector<Row> rows = DetailRows(selected_);
    detailContentHeight_ = kRowHeight * static_cast<float>(rows.size());
    const float rowWidth = panel.width - 20.0f;
    detailScroll_ = GUI::BeginScrollView(Rect(panel.x, panel.y + 25.0f, panel.width, panel.height - 25.0f),
                                         detailScroll_, Rect(0.0f, 0.0f, rowWidth, detailContentHeight_));
    for (size_t r = 0; r < rows.size(); ++r)
        DrawRow(rows[r], Rect(5.0f, kRowHeight * static_cast<float>(r), rowWidth - 5.0f, kRowHeight));
    GUI::set_color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    GUI::EndScrollView();
}

void RuntimeObjectBrowser::DrawRow(const Row& row, const Rect& rect) {
    // An edit above may have destroyed this component's object (a disabled field's effect).
    if (!row.component) return;
    switch (row.kind) {
        case Row::Kind::Header:
            GUI::set_color(kHeaderColour);
            GUI::Label(rect, GUIContent(row.text));
            return;
        case Row::Kind::Property:
            GUI::set_color(kPropertyColour);
            GUI::Label(rect, GUIContent(row.text));
            return;
        case Row::Kind::Field:
            GUI::set_color(kFieldColour);
            GUI::Label(rect, GUIContent(row.text));
            return;
        default:
            break;
    }
    GUI::set_color(kFieldColour);
    const Rect left(rect.x, rect.y, rect.width * 0.75f, rect.height);
    const Rect right(rect.x + rect.width * 0.75f, rect.y, rect.width * 0.25f, rect.height);
    GUI::Label(left, GUIContent(row.text));
    if (row.kind == Row::Kind::BoolField) {
        const bool value = GUI::Toggle(right, row.boolValue, GUIContent::none);
        if (value != row.boolValue) EditBool(row, value);
        return;
    }
    const std::string control = ControlName(row);
    const std::string shown = editControl_ == control ? editText_ : StringUtils::ToInvariantString(row.floatValue);
    GUI::SetNextControlName(control);
    const std::string edited = GUI::TextField(right, shown, kMaxFloatText);
    if (edited == shown) return;
    editControl_ = control;
    editText_ = edited;
    EditFloat(row, edited);
}

}  // namespace game
