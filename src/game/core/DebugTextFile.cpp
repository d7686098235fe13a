#include "game/core/DebugTextFile.h"

#include <sys/stat.h>

#include <exception>

#include "engine/io/Files.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/DebugLog.h"

namespace game {
namespace {

// Rewritten whole through the atomic writer, never opened in place: a link planted under its name
// is replaced, not followed.
void Write(const std::string& text, bool append) {
    if (!PlatformInfo::IsDesktopPlayer()) return;
    const std::string path = PlatformPaths::GetDebugTextFilePath();
    try {
        std::string kept;
        struct stat st {};
        if (append && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) kept = File::ReadAllText(path);
        File::WriteAllTextAtomic(path, kept + text);
    } catch (const std::exception& e) {
        DebugLog::Log("DebugTextFile: cannot write " + path + ": " + e.what());
    }
}

}  // namespace

void DebugTextFile::Clear() { Write({}, false); }
void DebugTextFile::Append(const std::string& text) { Write(text, true); }

}  // namespace game
