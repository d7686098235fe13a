/*
 * Stores one value under a kind tag and converts it on reading. The setters write only the field
 * of the current kind, and the As readers choose their source by that kind, so stale content in
 * the other fields never shows through them. Number parsing for SetFromString goes through
 * StringUtils, while the lenient TryParseFloat does its own clean-up first.
 */
#include "game/core/GameVariable.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "game/core/StringUtils.h"

namespace game {
namespace {

std::string Trim(const std::string& text) {
    const char* ws = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(ws);
    // Text of white space alone ends here, since substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

}  // namespace

const char* GameVariableKindName(GameVariableKind kind) {
    switch (kind) {
        case GameVariableKind::Int: return "Int";
        case GameVariableKind::Float: return "Float";
        case GameVariableKind::String: return "String";
        default: return "Unset";
    }
}

// Every field is filled by conversion, so a copy of the float 2.5 holds 2, 2.5 and the text form
// of 2.5. The id also falls back to its default of 0.
GameVariable::GameVariable(const GameVariable& source)
    : kind_(source.kind_),
      intValue_(source.get_AsInt()),
      floatValue_(source.get_AsFloat()),
      stringValue_(source.get_AsNullableString()) {}

std::shared_ptr<GameVariable> GameVariable::CreateInt(int value, bool persistent) {
    auto v = std::make_shared<GameVariable>();
    v->SetInt(value);
    v->persistent_ = persistent;
    return v;
}

std::shared_ptr<GameVariable> GameVariable::CreateFloat(float value, bool persistent) {
    auto v = std::make_shared<GameVariable>();
    v->SetFloat(value);
    v->persistent_ = persistent;
    return v;
}

std::shared_ptr<GameVariable> GameVariable::CreateString(const std::string& text, bool persistent) {
    auto v = std::make_shared<GameVariable>();
    v->kind_ = Kind::String;
    v->stringValue_ = text;
    v->persistent_ = persistent;
    return v;
}

int GameVariable::get_AsInt() const {
    if (kind_ == Kind::Int) return intValue_;
    if (kind_ != Kind::Float || std::isnan(floatValue_)) return 0;
    const double t = std::trunc(static_cast<double>(floatValue_));
    // Both limits are tested before the cast because converting an out-of-range value to int is
    // undefined. A float of 3e9 gives 2147483647.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

float GameVariable::get_AsFloat() const {
    if (kind_ == Kind::Float) return floatValue_;
    if (kind_ == Kind::Int) return static_cast<float>(intValue_);
    return 0.0f;
}

std::optional<std::string> GameVariable::get_AsNullableString() const {
    // Floats use the same text form the variables file reads back (StringUtils' parse).
    if (kind_ == Kind::Int) return std::to_string(intValue_);
    if (kind_ == Kind::Float) return StringUtils::ToInvariantString(floatValue_);
    return stringValue_;
}

std::string GameVariable::get_AsString() const { return get_AsNullableString().value_or(std::string()); }

void GameVariable::SetInt(int value) {
    kind_ = Kind::Int;
    intValue_ = value;
}

void GameVariable::SetFloat(float value) {
    kind_ = Kind::Float;
    floatValue_ = value;
}

// The kind is not inferred from the text: "7" given to an unset variable is stored as the text
// "7", and unparsable text given to an integer stores 0.
void GameVariable::SetFromString(const std::string& text) {
    switch (kind_) {
        case Kind::Int: intValue_ = TryParseInt(text).value_or(0); break;
        case Kind::Float: floatValue_ = StringUtils::ParseFloatOrDefault(text, 0.0f); break;
        default:
            kind_ = Kind::String;
            stringValue_ = text;
            break;
    }
}

std::optional<int> GameVariable::TryParseInt(const std::string& text) {
    int value = 0;
    if (!StringUtils::TryParseInt(text, value)) return std::nullopt;
    return value;
}

std::optional<float> GameVariable::TryParseFloat(const std::string& text) {
    std::string t = Trim(text);
    bool negate = false;
    // Accounting style: "(1,234.5)" loses its parentheses here and its comma below, and returns
    // -1234.5.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        t = Trim(t.substr(1, t.size() - 2));
        negate = true;
    }
    std::string cleaned;
    for (char c : t)
        if (c != ',') cleaned.push_back(c);
    // from_chars does not accept a leading plus, so one is dropped. A second plus, or a minus
    // inside parentheses, is refused on the next line.
    if (!cleaned.empty() && cleaned[0] == '+') cleaned.erase(0, 1);
    if (cleaned.empty() || cleaned[0] == '+' || (negate && cleaned[0] == '-')) return std::nullopt;
    // Only plain decimal forms: from_chars would also take "inf" and "nan", which are words here.
    for (char c : cleaned)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    // The whole text must be used up: "1-2" passes the character test, but parsing stops after
    // "1", so it is refused. A value out of float range, such as "1e99", fails through ec.
    if (ec != std::errc() || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return negate ? -value : value;
}

}  // namespace game
