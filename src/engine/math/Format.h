#pragma once
// Number formatting for the maths types' ToString, following the engine's rules:
// "F<n>" fixed decimals rounded half away from zero on the float's 7 significant
// digits, no "-" on a value that prints as zero, "Infinity"/"-Infinity"/"NaN".
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Supported formats: "F"/"Fn" (fixed, n decimals, default 2) and "G" or "" (shortest
// round-trip form). Anything else throws FormatException.
std::string FormatFloat(float value, std::string_view format);

// "(a, b, c)" with each value formatted as FormatFloat does.
std::string FormatTuple(std::initializer_list<float> values, std::string_view format);

}  // namespace engine
