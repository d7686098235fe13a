#pragma once
// A text file for developer output in the application's data folder. It is written only on the
// desktop players; elsewhere both operations do nothing. Faults are logged, never thrown.
#include <string>

#include "game/core/Prelude.h"

namespace game {

class DebugTextFile {
public:
    // Creates the file or empties it.
    static void Clear();
    // Appends the text as it is (no line end added), creating the file when missing.
    static void Append(const std::string& text);
};

}  // namespace game
