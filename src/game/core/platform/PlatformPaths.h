#pragma once
// Every path the game reads and writes, built from the engine's folders and fixed names on each
// call. Paths are joined by plain concatenation, base first (a name carries its separators);
// existence is the caller's test.
#include <optional>
#include <string>

#include "game/core/Prelude.h"

namespace game {

class PlatformPaths {
public:
    // Application::dataPath() + the data folder name (ends with a separator).
    static std::string get_DataFolder();
    // Application::dataPath() with a desktop player's suffix (codes 1, 2, 13), else unchanged;
    // no separator at the end either way, so the names joined to it start with one.
    static std::string get_PlatformDataRoot();
    static std::string GetGameStateVariablesPath();
    static std::string GetGameStateFilePath();
    static std::string GetZoneCommandsPath();
    static std::string GetZoneTablePath();
    static std::string GetLevelListPath();
    static std::string GetVoiceLineTablePath();
    static std::string GetDamageTablePath();
    static std::string GetLanguageListPath();
    static std::string GetLocalisationFolder();
    static std::string GetLocalisationSubfolder();
    static std::string GetInsightCataloguePath();
    static std::string GetDebugTextFilePath();
    static std::string GetEventTracePath();
    static std::string GetStorageFolder();
    static std::string GetStorageLocationPrefix();
    static std::string GetStreamingInputPath();
    static std::string GetStreamingPlatformPath();
    // Empty on platforms without a bindings script.
    static std::string GetDefaultBindingsScriptPath();
    static std::string get_PersistentFolder();
    static std::string GetSaveFilePath();
    static std::string GetSaveCopyPath();
    static std::string GetUserBindingsFileName();
    static std::string GetConsoleStartupScriptPath();
    // The folder of the console's own scripts (the data folder, with its start-up and bindings
    // scripts).
    static std::string GetConsoleScriptFolder();
    // A script path given from outside (the remote inspector): relative, without a ".."
    // part, naming a file that lies in the console's script folder (links that lead out of it
    // do not count). Answers the file's path there, or nothing with the reason.
    static std::optional<std::string> ResolveConsoleScript(const std::string& relative, std::string& reason);
    // The file that holds the remote inspector's made token, in the data folder.
    static std::string GetInspectorTokenPath();

    // The file's bytes decoded as UTF-8; empty when missing or unreadable (logged).
    static std::string ReadTextIfExists(const std::string& path);
    // A console script's text: the file (byte-order marks honoured), else the data-file text
    // loader (which also tries the resources by name); empty when nothing is found.
    static std::string ReadScriptText(const std::string& path);

    // The separator of the getters that join base, separator and name.
    static constexpr const char* kSeparator = "/";
};

}  // namespace game
