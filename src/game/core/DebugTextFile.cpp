#include "game/core/DebugTextFile.h"

#include <fstream>

#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/diagnostics/DebugLog.h"

namespace game {
namespace {

void Write(const std::string& text, std::ios::openmode mode) {
    if (!PlatformInfo::IsDesktopPlayer()) return;
    const std::string path = PlatformPaths::GetDebugTextFilePath();
    std::ofstream out(path, std::ios::binary | mode);
    if (out) out << text;
    if (!out) DebugLog::Log("DebugTextFile: cannot write " + path);
}

}  // namespace

void DebugTextFile::Clear() { Write({}, std::ios::trunc); }
void DebugTextFile::Append(const std::string& text) { Write(text, std::ios::app); }

}  // namespace game
