#pragma once
// The scene report: every loaded (active) game object with its position, its components and
// every reflected field of each, written as one text file.
#include <string>

#include "game/core/Prelude.h"

namespace game {

class SceneDump {
public:
    static constexpr const char* kFileName = "SceneDump.txt";

    // The report's text.
    static std::string BuildText();
    // Writes the report to the path, replacing the file; a write fault throws IOException.
    static void WriteToFile(const std::string& path);
};

}  // namespace game
