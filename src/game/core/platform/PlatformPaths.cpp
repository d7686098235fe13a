/*
 * Builds path strings by appending fixed names to three engine folders: data, persistent data and
 * streaming assets. Some getters first choose by platform code, by the development switch or by an
 * override from PlatformTraits. Shipped tables hang off get_DataFolder, while the save files and
 * the player's own console script hang off get_PersistentFolder. ResolveConsoleScript vets a
 * script name given from outside, and the two Read functions turn a path into text, logging a
 * failed read instead of throwing it on.
 */
#include "game/core/platform/PlatformPaths.h"

#include <exception>
#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Encoding.h"
#include "engine/io/Files.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/JsonDataFile.h"
#include "game/core/DebugLog.h"

namespace game {
namespace {

int Code() { return static_cast<int>(Application::platform()); }

}  // namespace

std::string PlatformPaths::get_DataFolder() { return Application::dataPath() + "/Data/"; }

std::string PlatformPaths::get_PlatformDataRoot() {
    switch (Code()) {
        // The ".." parts stay in the string: "/A/g.app/Contents" becomes
        // "/A/g.app/Contents/../..", which the file system resolves to "/A".
        case 1: return Application::dataPath() + "/../..";  // out of the application bundle
        case 2:
        case 13: return Application::dataPath() + "/..";
        default: return Application::dataPath();
    }
}

// The data folder already ends in a separator, so the names added to it start without one.
std::string PlatformPaths::GetGameStateVariablesPath() { return get_DataFolder() + "GameStateVariables.json"; }
std::string PlatformPaths::GetGameStateFilePath() { return get_DataFolder() + "GameState.json"; }
std::string PlatformPaths::GetZoneCommandsPath() { return get_DataFolder() + "ZoneCommands.cfg"; }
std::string PlatformPaths::GetZoneTablePath() { return get_DataFolder() + "Zones.json"; }
std::string PlatformPaths::GetLevelListPath() { return get_DataFolder() + "Levels.json"; }
std::string PlatformPaths::GetVoiceLineTablePath() { return get_DataFolder() + "VoiceLines.json"; }
std::string PlatformPaths::GetDamageTablePath() { return get_DataFolder() + "DamageInfo.json"; }
std::string PlatformPaths::GetLanguageListPath() { return get_DataFolder() + "Languages.json"; }
std::string PlatformPaths::GetLocalisationFolder() { return get_DataFolder(); }
std::string PlatformPaths::GetLocalisationSubfolder() { return "Localisation/"; }

std::string PlatformPaths::GetInsightCataloguePath() {
    // ConstantFalse is fixed at false, so this build uses Insights.json.
    return get_DataFolder() + (FeatureQuery::ConstantFalse() ? "InsightsTest.json" : "Insights.json");
}

// Written on every start: it goes with the player's data, since the content folder may be
// read-only (or under version control).
std::string PlatformPaths::GetDebugTextFilePath() { return get_PersistentFolder() + kSeparator + "DebugText.txt"; }
std::string PlatformPaths::GetEventTracePath() { return Application::dataPath() + "/EventTrace.json"; }
std::string PlatformPaths::GetStorageFolder() { return Application::dataPath() + "/Storage"; }
std::string PlatformPaths::GetStorageLocationPrefix() { return "file://" + Application::dataPath() + kSeparator; }
std::string PlatformPaths::GetStreamingInputPath() { return Application::streamingAssetsPath() + "/InputMappings.json"; }

std::string PlatformPaths::GetStreamingPlatformPath() {
    const int code = Code();
    // Path::Combine supplies the separator, so these names carry none.
    return Path::Combine(Application::streamingAssetsPath(), code == 0 || code == 1 ? "InputMac" : "InputDefault");
}

std::string PlatformPaths::GetDefaultBindingsScriptPath() {
    // An override wins on every platform, even when it holds an empty string.
    if (std::optional<std::string> path = PlatformTraits::GetBindingsScriptOverride()) return *path;
    switch (Code()) {
        case 0:
        case 1: return get_DataFolder() + "bindings_mac.cfg";
        case 2:
        case 7: return get_DataFolder() + (FeatureQuery::IsSwitchOn() ? "bindings_windows_dev.cfg" : "bindings_windows.cfg");
        case 8: return get_DataFolder() + "bindings_ios.cfg";
        case 9: return get_DataFolder() + "bindings_ps3.cfg";
        case 11: return get_DataFolder() + "bindings_android.cfg";
        // Taken from the platform root, not the data folder. That root has no separator at its
        // end, hence the leading slash.
        case 13: return get_PlatformDataRoot() + "/bindings_linux.cfg";
        default: return {};
    }
}

std::string PlatformPaths::get_PersistentFolder() { return Application::persistentDataPath(); }
std::string PlatformPaths::GetSaveFilePath() { return get_PersistentFolder() + kSeparator + "save.dat"; }
std::string PlatformPaths::GetSaveCopyPath() { return get_PersistentFolder() + kSeparator + "save_default.dat"; }
// A bare name without a folder; the caller has to supply one.
std::string PlatformPaths::GetUserBindingsFileName() { return "user_bindings.cfg"; }

// The player's own script is read from the player's data folder, never from beside the content:
// a content folder in a shared place would let another user's script run the console's commands.
// The scripts of the development switch and of Android ship inside the content.
std::string PlatformPaths::GetConsoleStartupScriptPath() {
    const std::string ownScript = get_PersistentFolder() + kSeparator + "console.cfg";
    switch (Code()) {
        case 0:
        case 1:
        case 2:
        case 7:
            return FeatureQuery::IsSwitchOn() ? get_DataFolder() + "console_desktop.cfg" : ownScript;
        case 11:
            return get_DataFolder() + (FeatureQuery::IsSwitchOn() ? PlatformDisplayInfo::get_ConsoleScriptNameA()
                                                                  : PlatformDisplayInfo::get_ConsoleScriptNameB());
        default: return ownScript;
    }
}

std::string PlatformPaths::GetConsoleScriptFolder() { return get_DataFolder(); }

// Refuses by the text of the name first, then by the resolved location, then by file type. reason
// is written only on refusal and otherwise keeps what the caller had in it.
std::optional<std::string> PlatformPaths::ResolveConsoleScript(const std::string& relative, std::string& reason) {
    namespace fs = std::filesystem;
    if (relative.empty()) {
        reason = "no script named";
        return std::nullopt;
    }
    // Both separators and a drive prefix such as "C:" count as rooted on every platform. The size
    // test keeps a one-character name from being read past its end.
    if (relative.front() == '/' || relative.front() == '\\' || (relative.size() > 1 && relative[1] == ':')) {
        reason = "not a path in the console's script folder";
        return std::nullopt;
    }
    // Splits at either separator and compares whole parts: "a/../b" is refused at its second part,
    // while a file called "..x" passes. A trailing separator leaves start equal to the size, which
    // yields one last empty part.
    std::size_t start = 0;
    while (start <= relative.size()) {
        const std::size_t end = relative.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? relative.size() : end;
        if (relative.compare(start, stop - start, "..") == 0) {
            reason = "not a path in the console's script folder";
            return std::nullopt;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string path = GetConsoleScriptFolder() + relative;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(GetConsoleScriptFolder(), ec);
    // Runs only if the folder resolved; otherwise a success here would clear the first error from
    // ec. Links are followed in both paths, so the comparison below sees real locations.
    const fs::path file = ec ? fs::path() : fs::weakly_canonical(path, ec);
    bool inside = !ec && !folder.empty();
    if (inside) {
        // Part by part, so that a folder named like the start of another does not pass.
        auto f = folder.begin(), p = file.begin();
        for (; f != folder.end() && !f->empty(); ++f, ++p)
            if (p == file.end() || *p != *f) inside = false;
    }
    if (!inside) {
        reason = "not a path in the console's script folder";
        return std::nullopt;
    }
    // Folders stop here: "." passes the checks above, since it resolves to the script folder
    // itself, but is not a regular file.
    if (!fs::is_regular_file(file, ec)) {
        reason = "no such script in the console's script folder";
        return std::nullopt;
    }
    return path;
}

std::string PlatformPaths::GetInspectorTokenPath() { return get_PersistentFolder() + kSeparator + "inspector_token"; }

std::string PlatformPaths::ReadTextIfExists(const std::string& path) {
    try {
        // The existence test lies inside the try, so an exception from it also ends as a logged
        // empty result.
        if (!File::Exists(path)) return {};
        return Encoding::UTF8_GetString(File::ReadAllBytes(path));
    } catch (const std::exception& e) {
        DebugLog::Log("PlatformPaths: reading " + path + " failed: " + e.what());
        return {};
    }
}

std::string PlatformPaths::ReadScriptText(const std::string& path) {
    if (File::Exists(path)) {
        try {
            return File::ReadAllText(path);
        } catch (const std::exception& e) {
            DebugLog::Log("PlatformPaths: reading script " + path + " failed: " + e.what());
            // A file that exists but cannot be read gives empty text; the loader below is tried
            // only when there is no file at the path.
            return {};
        }
    }
    return JsonDataFile::LoadText(path);
}

}  // namespace game
