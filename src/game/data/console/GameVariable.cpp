/*
 * Holds one value as an integer, float or string and converts it on reading. The kind tag picks
 * which value field counts: the setters write the tag or obey it, and the getters check it first,
 * so a field left over from an earlier kind is not read. Text enters through SetFromString, which
 * uses the two lenient parsers for numeric kinds.
 */
#include "game/data/console/GameVariable.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/math/Format.h"

namespace game {
namespace {

std::string Trim(const std::string& text) {
    const char* ws = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(ws);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

}  // namespace

std::shared_ptr<GameVariable> GameVariable::CreateInt(int value, int id) {
    auto v = std::make_shared<GameVariable>();
    v->SetInt(value);
    v->id_ = id;
    return v;
}

std::shared_ptr<GameVariable> GameVariable::CreateFloat(int id, float value) {
    auto v = std::make_shared<GameVariable>();
    v->SetFloat(value);
    v->id_ = id;
    return v;
}

// A new variable is unset, so SetFromString takes its default branch and stores the text unparsed:
// "12" stays a string here.
std::shared_ptr<GameVariable> GameVariable::CreateString(const std::string& text, int id) {
    auto v = std::make_shared<GameVariable>();
    v->SetFromString(text);
    v->id_ = id;
    return v;
}

// NaN gives 0, and values beyond the int range are clamped before the cast, which would otherwise
// be undefined: 3e9 gives 2147483647, -2.7 gives -2.
int GameVariable::get_AsInt() const {
    if (kind_ == KindInt) return intValue_;
    if (kind_ != KindFloat || std::isnan(floatValue_)) return 0;
    // Compared as double because float cannot hold 2147483647 exactly.
    const double t = std::trunc(static_cast<double>(floatValue_));
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

float GameVariable::get_AsFloat() const {
    if (kind_ == KindFloat) return floatValue_;
    if (kind_ == KindInt) return static_cast<float>(intValue_);
    return 0.0f;
}

std::string GameVariable::get_AsString() const {
    if (kind_ == KindInt) return std::to_string(intValue_);
    if (kind_ == KindFloat) return FormatFloat(floatValue_, "G");
    return stringValue_;
}

void GameVariable::SetInt(int value) {
    kind_ = KindInt;
    intValue_ = value;
}

void GameVariable::SetFloat(float value) {
    kind_ = KindFloat;
    floatValue_ = value;
}

// The current kind decides, not the text: "abc" put into an integer variable makes it 0 and leaves
// it an integer.
void GameVariable::SetFromString(const std::string& text) {
    switch (kind_) {
        case KindInt: intValue_ = TryParseInt(text).value_or(0); break;
        case KindFloat: floatValue_ = TryParseFloat(text).value_or(0.0f); break;
        default:
            kind_ = KindString;
            stringValue_ = text;
            break;
    }
}

std::optional<int> GameVariable::TryParseInt(const std::string& text) {
    std::string t = Trim(text);
    // from_chars accepts no leading plus, so one is removed first.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it cannot use, so the end check rejects "12abc";
    // 2147483648 fails through ec as out of range.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

// "(1,234.5)" loses its parentheses, then its comma, parses as 1234.5 and returns -1234.5.
std::optional<float> GameVariable::TryParseFloat(const std::string& text) {
    std::string t = Trim(text);
    bool negate = false;
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        t = Trim(t.substr(1, t.size() - 2));
        negate = true;
    }
    std::string cleaned;
    // Commas are dropped wherever they stand, without checking groups of three: "1,2" reads as 12.
    for (char c : t)
        if (c != ',') cleaned.push_back(c);
    if (!cleaned.empty() && cleaned[0] == '+') cleaned.erase(0, 1);
    // Parentheses already mean negative, so "(-5)" is refused rather than negated twice.
    if (cleaned.empty() || cleaned[0] == '+' || (negate && cleaned[0] == '-')) return std::nullopt;
    // Only plain decimal forms: from_chars would also take "inf" and "nan", which are words here.
    for (char c : cleaned)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E')) return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    if (ec != std::errc() || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return negate ? -value : value;
}

}  // namespace game
