/*
 * Turns floats into text for the ToString methods of the maths types. FormatFloat deals with NaN
 * and the infinities first, then reads the format and picks either the shortest round-trip form or
 * FormatFixed. FormatFixed rounds on a string of decimal digits instead of in binary, so it may
 * count on a finite value and a non-negative number of decimals. FormatTuple applies FormatFloat
 * to each value in turn.
 */
#include "engine/math/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/object/Exception.h"

namespace engine {

namespace {

std::string FormatFixed(float value, int decimals) {
    // The float's 7 significant digits, then decimal rounding half away from zero.
    char buf[32];
    // Scientific form puts the digits and the exponent in fixed places: 1234.567 prints as
    // 1.234567e+03.
    std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(std::fabs(value)));
    std::string digits;
    digits.reserve(7);
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits.push_back(*p);
    const int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;

    // digits[i] has weight 10^(exponent - i); keep those with weight >= 10^-decimals.
    const int keep = exponent + 1 + decimals;
    // For 0.125 with 2 decimals the digits are 1250000 and the exponent -1, so keep is 2: "12" is
    // kept, the next digit 5 rounds it to "13", and padding makes "013", printed as 0.13.
    std::string kept;
    if (keep > 0) {
        kept = digits.substr(0, static_cast<size_t>(std::min<int>(keep, static_cast<int>(digits.size()))));
        // Places beyond the seven digits are filled with zeros, so 123456789 prints as 123456800
        // under F0.
        kept.append(static_cast<size_t>(std::max(0, keep - static_cast<int>(digits.size()))), '0');
        const bool roundUp = keep < static_cast<int>(digits.size()) && digits[static_cast<size_t>(keep)] >= '5';
        if (roundUp) {
            int i = static_cast<int>(kept.size()) - 1;
            // Carries through trailing nines; if all are nines a leading 1 is added, so 9.96 with
            // 1 decimal goes from "99" to "100" and prints 10.0.
            for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
            if (i >= 0) ++kept[static_cast<size_t>(i)];
            else kept.insert(kept.begin(), '1');
        }
    } else if (keep == 0 && !digits.empty() && digits[0] >= '5') {
        // The first digit sits just past the last printed place, so it alone decides: 0.6 under F0
        // gives 1 and 0.4 gives 0.
        kept = "1";
    }
    // Pad so that there is at least one integer digit.
    if (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(0, static_cast<size_t>(decimals + 1 - static_cast<int>(kept.size())), '0');

    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        out.push_back('.');
        out.append(kept, kept.size() - static_cast<size_t>(decimals), std::string::npos);
    }
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !allZero) out.insert(out.begin(), '-');
    return out;
}

}  // namespace

std::string FormatFloat(float value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (format.empty() || format == "G" || format == "g") {
        char buf[32];
        // Prefer the shortest form that reads back as the same float.
        for (int precision = 1; precision <= 9; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
            // Nine significant digits are enough to restore any finite float, so the loop ends
            // with an exact form; 0.1f already stops at one digit.
            if (std::strtof(buf, nullptr) == value) break;
        }
        return buf;
    }
    if (format[0] == 'F' || format[0] == 'f') {
        int decimals = 2;
        if (format.size() > 1) {
            decimals = 0;
            for (char c : format.substr(1)) {
                // Checked before each digit is added, which caps the count at 109 and keeps it
                // from overflowing.
                if (c < '0' || c > '9' || decimals > 10)
                    throw FormatException("Invalid number format: " + std::string(format));
                decimals = decimals * 10 + (c - '0');
            }
        }
        return FormatFixed(value, decimals);
    }
    throw FormatException("Invalid number format: " + std::string(format));
}

std::string FormatTuple(std::initializer_list<float> values, std::string_view format) {
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first) out += ", ";
        out += FormatFloat(v, format);
        first = false;
    }
    out += ")";
    return out;
}

}  // namespace engine
