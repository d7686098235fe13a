#pragma once
// Small printable records: one with no behaviour, one that carries Base64 text and turns it
// into bytes, and one that prints itself as indented JSON.
#include <optional>
#include <string>

#include "engine/io/Encoding.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionOptional.h"
#include "game/core/Prelude.h"

namespace game {

class PlainDataRecord {
public:
    void Reflect(Reflector&) {}
};

class Base64DataRecord {
public:
    void Reflect(Reflector& r) { r.Field("data", data); }

    // Present even when empty.
    bool HasData() const { return data.has_value(); }
    // None for missing text, no bytes for empty text; text that is not Base64 throws
    // FormatException.
    std::optional<engine::Bytes> GetBytes() const;
    // The fields as indented JSON; none when they cannot be encoded.
    std::optional<std::string> ToJsonText();

    std::optional<std::string> data;
};

class JsonTextRecord {
public:
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("version", version);
    }
    std::optional<std::string> ToJsonText();

    std::string name;
    int version = 1;
};

}  // namespace game
