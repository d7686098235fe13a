/*
 * Builds a plain-text listing of the game objects found by type and writes it to a file. BuildText
 * prints a count, then an index line and a name-and-position line for each object, and passes the
 * object's components to AppendComponent, which adds their enabled state and reflected fields to
 * the same string. Nothing is kept between calls.
 */
#include "game/tools/console/SceneDump.h"

#include <exception>

#include "engine/io/Files.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/DebugLog.h"

namespace game {

namespace {
constexpr const char* kLineBreak = "\n";
constexpr const char* kCountLabel = " game objects";
constexpr const char* kIndexMark = "[";
constexpr const char* kIndexClose = "]";
constexpr const char* kNameSeparator = " @ ";
constexpr const char* kComponentPrefix = "  + ";
constexpr const char* kComponentSeparator = " : ";
constexpr const char* kEnabledMark = "enabled";
constexpr const char* kDisabledMark = "disabled";
constexpr const char* kFieldPrefix = "    - ";
constexpr const char* kTypeSeparator = " ";
constexpr const char* kValueSeparator = " = ";
constexpr const char* kMissingComponent = "  (missing component)";

// References print as the referenced object's name.
SaveContext NamesForReferences() {
    SaveContext ctx;
    ctx.refToJson = [](const Object* o) { return o != nullptr ? Json(o->name()) : Json(nullptr); };
    return ctx;
}

void AppendComponent(std::string& text, const Ref<Component>& component, const SaveContext& names) {
    if (!component.IsSet() || !component) {
        text += kMissingComponent;
        return;
    }
    text += kComponentPrefix + component->GetType().name + kComponentSeparator;
    // Only a Behaviour has an enabled state; for other components the line ends after the
    // separator.
    if (const Ref<Behaviour> behaviour = component.As<Behaviour>(); behaviour.IsSet())
        text += behaviour->enabled() ? kEnabledMark : kDisabledMark;
    text += kLineBreak;
    for (const FieldInfo& field : Reflection::Fields(*component)) {
        // Each field has its own try, so one that fails to save is logged and left out while the
        // rest still print. The value is saved before anything is appended, so a throw there
        // leaves no half-written line.
        try {
            const std::string value = field.type->Save(field.ptr, names).dump();
            text += kFieldPrefix + field.type->Name() + kTypeSeparator + field.name + kValueSeparator + value + kLineBreak;
        } catch (const std::exception& e) {
            DebugLog::Log(std::string("SceneDump: ") + field.name + ": " + e.what());
        }
    }
}
}  // namespace

std::string SceneDump::BuildText() {
    const std::vector<Ref<GameObject>> objects = Object::FindObjectsOfType<GameObject>();
    const SaveContext names = NamesForReferences();
    std::string text = std::to_string(objects.size()) + kCountLabel + kLineBreak;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Ref<GameObject>& go = objects[i];
        text += kIndexMark + std::to_string(i) + kIndexClose + kLineBreak;
        text += go->name() + kNameSeparator + go->transform()->position().ToString() + kLineBreak;
        for (const Ref<Component>& component : go->GetComponents<Component>()) AppendComponent(text, component, names);
    }
    return text;
}

// The whole text is built before the file is touched, so an exception from BuildText leaves an
// existing file as it was.
void SceneDump::WriteToFile(const std::string& path) { File::WriteAllText(path, BuildText()); }

}  // namespace game
