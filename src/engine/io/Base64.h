#pragma once
// Base64 text to bytes and back, after .NET's Convert as the game calls it: the standard
// alphabet with '=' padding; spaces, tabs and line breaks inside the text are skipped.
#include <string>
#include <string_view>

#include "engine/io/Encoding.h"

namespace engine {

class Convert {
public:
    // Throws FormatException for text that is not Base64 (a foreign character, a length that is
    // not a multiple of four, padding in the middle).
    static Bytes FromBase64String(std::string_view text);
    static std::string ToBase64String(const Bytes& bytes);
};

}  // namespace engine
