#pragma once
// Reading animation assets from JSON with errors that name the file and the element.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Math.h"
#include "engine/object/Reflection.h"

namespace engine::animation {

// A position in a file being read: "file: layers[0].states[2]".
struct JsonWhere {
    std::string source;
    std::string path;

    JsonWhere Child(const std::string& key) const { return {source, path.empty() ? key : path + "." + key}; }
    JsonWhere Index(const std::string& key, size_t i) const { return Child(key + "[" + std::to_string(i) + "]"); }
    // Throws FormatException naming the file and the element.
    [[noreturn]] void Fail(const std::string& message) const;
};

// Parses text (comments allowed, as in every content file), turning a syntax error into a
// FormatException naming the file.
Json ParseJsonText(const std::string& text, const std::string& source);
void RequireObject(const Json& j, const JsonWhere& w);
// A member that is none of `keys` is an error listing them, so that a misspelt key is not
// silently ignored; keys starting with "//" or "_" are comments.
void RequireKnownKeys(const Json& obj, std::initializer_list<const char*> keys, const JsonWhere& w);

float JsonFloatOr(const Json& obj, const char* key, float fallback, const JsonWhere& w);
int JsonIntOr(const Json& obj, const char* key, int fallback, const JsonWhere& w);
bool JsonBoolOr(const Json& obj, const char* key, bool fallback, const JsonWhere& w);
std::string JsonStringOr(const Json& obj, const char* key, const std::string& fallback, const JsonWhere& w);
Vector3 JsonVector3Or(const Json& obj, const char* key, const Vector3& fallback, const JsonWhere& w);
// The array under `key`, or null when absent; not being an array is an error.
const Json* JsonArray(const Json& obj, const char* key, const JsonWhere& w);
AnimationCurve JsonCurve(const Json& j, const JsonWhere& w);
WrapMode JsonWrapModeOr(const Json& obj, const char* key, WrapMode fallback, const JsonWhere& w);
// {"time", "function", and one of "float", "int", "string", "object"}.
AnimationEvent JsonEvent(const Json& j, const JsonWhere& w);

// A name from a table, or the value as a number; unknown names are errors listing the choices.
template <class E, size_t N>
E JsonEnumOr(const Json& obj, const char* key, E fallback, const std::pair<const char*, E> (&table)[N],
             const JsonWhere& w) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (it->is_number_integer()) return E(it->template get<int>());
    if (it->is_string()) {
        std::string s = it->template get<std::string>();
        for (const auto& [name, value] : table)
            if (s == name) return value;
        std::string choices;
        for (const auto& [name, value] : table) choices += std::string(choices.empty() ? "" : ", ") + name;
        w.Child(key).Fail("unknown value '" + s + "' (expected one of " + choices + ")");
    }
    w.Child(key).Fail("expected a name or a number");
}

}  // namespace engine::animation
