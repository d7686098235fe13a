#pragma once
// Small helpers over the engine's downloads.
#include "engine/io/Http.h"
#include "game/core/Prelude.h"

namespace game {

class WebUtils {
public:
    // The HTTP status of a finished download, read from its status line ("HTTP/1.1 404 Not
    // Found": the second word). 0, with an error line, when there is no status line, it has
    // fewer than three words or the second is no number.
    static int GetStatusCode(const WWW& download);
    static int ParseStatusLine(const std::string& line);
};

}  // namespace game
