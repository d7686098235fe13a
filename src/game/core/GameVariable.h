#pragma once
// The game's typed value holder: an integer, a float or a text, or not yet set, readable as any
// of the three and settable from text. It is the value of the name-keyed game-state variables,
// of the game variables and of the developer console's variables (which own the flag word and
// the id).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/core/Prelude.h"

namespace game {

enum class GameVariableKind : std::int32_t {
    Int = 0,
    Float = 1,
    String = 2,
    Unset = 3,
    // The earlier spelling of Int, kept for the callers that use it.
    Integer = Int,
};

// The enumeration's member name ("Int", "Float", "String", "Unset"); "Unset" for other values.
const char* GameVariableKindName(GameVariableKind kind);

class GameVariable {
public:
    using Kind = GameVariableKind;
    // The kinds under the names the console code uses.
    static constexpr Kind KindInt = Kind::Int;
    static constexpr Kind KindFloat = Kind::Float;
    static constexpr Kind KindString = Kind::String;
    static constexpr Kind KindUnset = Kind::Unset;

    GameVariable() = default;
    // A copy of the value only: the three fields read through the converters, flag word 0, not
    // persistent (a copy never belongs to the variables file).
    GameVariable(const GameVariable& source);
    GameVariable& operator=(const GameVariable&) = delete;

    static std::shared_ptr<GameVariable> CreateInt(int value, bool persistent);
    static std::shared_ptr<GameVariable> CreateFloat(float value, bool persistent);
    // The value comes first; the console's old (id, value) order must not compile into a
    // persistent variable holding the id.
    static std::shared_ptr<GameVariable> CreateFloat(int, float) = delete;
    static std::shared_ptr<GameVariable> CreateString(const std::string& text, bool persistent);

    Kind get_Kind() const { return kind_; }
    bool get_IsPersistent() const { return persistent_; }
    int get_Flags() const { return flags_; }
    void set_Flags(int flags) { flags_ = flags; }
    // The console's own number for the variable.
    int get_Id() const { return id_; }
    void set_Id(int id) { id_ = id; }

    // The raw fields: only the one named by the kind is meaningful.
    int get_IntValue() const { return intValue_; }
    float get_FloatValue() const { return floatValue_; }
    const std::optional<std::string>& get_StringValue() const { return stringValue_; }

    // Integer: the value; float: truncated toward zero (saturating, NaN 0); otherwise 0.
    int get_AsInt() const;
    // Float: the value; integer: converted; otherwise 0.
    float get_AsFloat() const;
    // Integers as decimal text, floats in their shortest round-trip form, texts as stored; a
    // text never set reads as the empty text here.
    std::string get_AsString() const;
    // The same, but a text never set stays null.
    std::optional<std::string> get_AsNullableString() const;

    void SetInt(int value);
    void SetFloat(float value);
    // Assigns text by the current kind: a string or unset variable becomes a string holding it;
    // an integer takes the parsed integer or 0; a float the parsed float or 0. The kind of a
    // number never changes here.
    void SetFromString(const std::string& text);

    // Decimal integer with optional sign and surrounding white space, in the 32-bit range.
    static std::optional<int> TryParseInt(const std::string& text);
    // A float in the invariant culture, leniently: white space, sign, parentheses for a negative
    // value, thousands separators, decimal point and exponent.
    static std::optional<float> TryParseFloat(const std::string& text);

private:
    Kind kind_ = Kind::Unset;
    int flags_ = 0;
    int intValue_ = 0;
    float floatValue_ = 0.0f;
    std::optional<std::string> stringValue_;
    bool persistent_ = false;
    int id_ = 0;
};

}  // namespace game
