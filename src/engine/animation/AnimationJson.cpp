/*
 * Reads typed values out of parsed JSON and turns bad input into a FormatException that names the
 * source and the element. A caller parses the text, checks an object with RequireObject and
 * RequireKnownKeys, then pulls members out with the Or readers, passing a JsonWhere that tracks
 * the position. The readers here treat an absent key and an explicit null alike and give the
 * fallback, while a value of the wrong type throws.
 */
#include "engine/animation/AnimationJson.h"

#include "engine/object/Exception.h"
#include "engine/object/ReflectionMath.h"

namespace engine::animation {

void JsonWhere::Fail(const std::string& message) const {
    // For example "door.json: events[1].time: expected a number"; the middle part drops out at the
    // root, where path is empty.
    throw FormatException(source + (path.empty() ? "" : ": " + path) + ": " + message);
}

Json ParseJsonText(const std::string& text, const std::string& source) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        throw FormatException(source + ": not valid JSON: " + e.what());
    }
}

void RequireObject(const Json& j, const JsonWhere& w) {
    if (!j.is_object()) w.Fail("expected an object");
}

void RequireKnownKeys(const Json& obj, std::initializer_list<const char*> keys, const JsonWhere& w) {
    for (const auto& [key, value] : obj.items()) {
        // rfind with position 0 only tests the start of the key, so it works as a prefix check and
        // does not scan the whole key.
        if (key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0) continue;
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (known) continue;
        std::string list;
        for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + k;
        w.Fail("unknown key '" + key + "' (keys: " + list + ")");
    }
}

namespace {
// Null when the key is absent or holds null. The result points into `obj`, so it must not outlive
// it.
const Json* Member(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}
}  // namespace

float JsonFloatOr(const Json& obj, const char* key, float fallback, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    if (!m->is_number()) w.Child(key).Fail("expected a number");
    return m->get<float>();
}

int JsonIntOr(const Json& obj, const char* key, int fallback, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    if (!m->is_number()) w.Child(key).Fail("expected a number");
    // A fractional number is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return m->is_number_integer() ? m->get<int>() : int(m->get<double>());
}

bool JsonBoolOr(const Json& obj, const char* key, bool fallback, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    if (!m->is_boolean()) w.Child(key).Fail("expected true or false");
    return m->get<bool>();
}

std::string JsonStringOr(const Json& obj, const char* key, const std::string& fallback, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    if (!m->is_string()) w.Child(key).Fail("expected text");
    return m->get<std::string>();
}

Vector3 JsonVector3Or(const Json& obj, const char* key, const Vector3& fallback, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (!m) return fallback;
    Vector3 v;
    try {
        FieldTraits<Vector3>::Load(v, *m, {});
    } catch (const Exception& e) {
        // Rethrown through Fail so that the message gains the source and the element, which Load
        // is not told.
        w.Child(key).Fail(e.what());
    }
    return v;
}

const Json* JsonArray(const Json& obj, const char* key, const JsonWhere& w) {
    const Json* m = Member(obj, key);
    if (m && !m->is_array()) w.Child(key).Fail("expected a list");
    return m;
}

AnimationCurve JsonCurve(const Json& j, const JsonWhere& w) {
    AnimationCurve c;
    try {
        FieldTraits<AnimationCurve>::Load(c, j, {});
    } catch (const std::exception& e) {
        w.Fail(std::string("bad curve (a list of [time, value(, inTangent, outTangent)] keys): ") + e.what());
    }
    return c;
}

WrapMode JsonWrapModeOr(const Json& obj, const char* key, WrapMode fallback, const JsonWhere& w) {
    static const std::pair<const char*, WrapMode> table[] = {
        {"Default", WrapMode::Default}, {"Once", WrapMode::Once},         {"Clamp", WrapMode::Clamp},
        {"Loop", WrapMode::Loop},       {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever},
    };
    return JsonEnumOr(obj, key, fallback, table, w);
}

// Reads one event. Each argument kind found sets `parameter`, so the last would win; the count is
// what rejects an event with both "int" and "string" (given = 2).
AnimationEvent JsonEvent(const Json& j, const JsonWhere& w) {
    RequireObject(j, w);
    RequireKnownKeys(j, {"time", "function", "float", "int", "string", "object", "requireReceiver"}, w);
    AnimationEvent e;
    e.time = JsonFloatOr(j, "time", 0.0f, w);
    e.functionName = JsonStringOr(j, "function", "", w);
    if (e.functionName.empty()) w.Fail("an event needs a \"function\" name");
    int given = 0;
    // contains is true for an explicit null as well, so "float": null selects the Float parameter
    // with the value 0.
    if (j.contains("float")) {
        e.floatParameter = JsonFloatOr(j, "float", 0.0f, w);
        e.parameter = AnimationEventParameter::Float;
        ++given;
    }
    if (j.contains("int")) {
        e.intParameter = JsonIntOr(j, "int", 0, w);
        e.parameter = AnimationEventParameter::Int;
        ++given;
    }
    if (j.contains("string")) {
        e.stringParameter = JsonStringOr(j, "string", "", w);
        e.parameter = AnimationEventParameter::String;
        ++given;
    }
    if (j.contains("object")) {
        // Only the name is kept here; Argument looks the object up when the event is sent.
        e.objectName = JsonStringOr(j, "object", "", w);
        e.parameter = AnimationEventParameter::Object;
        ++given;
    }
    if (given > 1) w.Fail("an event takes at most one of \"float\", \"int\", \"string\" and \"object\"");
    if (JsonBoolOr(j, "requireReceiver", false, w)) e.messageOptions = SendMessageOptions::RequireReceiver;
    return e;
}

}  // namespace engine::animation
