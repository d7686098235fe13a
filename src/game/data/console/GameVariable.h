#pragma once
// The tagged value record shared by the game variables and the console's variable table: an
// integer, float, string or unset value with a flag word and an id.
#include <memory>
#include <optional>
#include <string>

#include "game/core/Prelude.h"

namespace game {

class GameVariable {
public:
    enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2, KindUnset = 3 };

    GameVariable() = default;
    static std::shared_ptr<GameVariable> CreateInt(int value, int id);
    static std::shared_ptr<GameVariable> CreateFloat(int id, float value);
    static std::shared_ptr<GameVariable> CreateString(const std::string& text, int id);

    int get_Kind() const { return kind_; }
    int get_Flags() const { return flags_; }
    void set_Flags(int flags) { flags_ = flags; }
    int get_Id() const { return id_; }

    // Integer: the value; float: truncated toward zero (saturating); otherwise 0.
    int get_AsInt() const;
    // Float: the value; integer: converted; otherwise 0.
    float get_AsFloat() const;
    // Numbers as decimal text (floats in their shortest round-trip form); strings as stored.
    std::string get_AsString() const;

    void SetInt(int value);
    void SetFloat(float value);
    // Parses the text into the current kind: string or unset become a string; an integer takes
    // the parsed integer or 0; a float the parsed float or 0.
    void SetFromString(const std::string& text);

    // Decimal integer with optional sign and surrounding white space, in the 32-bit range.
    static std::optional<int> TryParseInt(const std::string& text);
    // A float in the invariant culture, leniently: white space, sign, parentheses for a negative
    // value, thousands separators, decimal point and exponent.
    static std::optional<float> TryParseFloat(const std::string& text);

private:
    int kind_ = KindUnset;
    int flags_ = 0;
    int intValue_ = 0;
    float floatValue_ = 0.0f;
    std::string stringValue_;
    int id_ = 0;
};

}  // namespace game
