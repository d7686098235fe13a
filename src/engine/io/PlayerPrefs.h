#pragma once
// Small typed key/value settings that persist between runs, after Unity's PlayerPrefs.
//
// The store lives in one JSON file, PlayerPrefs.json in Application::persistentDataPath(), read
// lazily on first access. A missing file reads as empty; a damaged one reads as what could be
// read, and is kept aside first ("<file>.rejected"); one above kMaxFileBytes is moved aside
// unread (and, when it can't be moved, never written over). Save writes atomically (new file, then rename). Changes reach disk
// only on Save; the program saves on quit.
//
// As in the engine, a getter on a key of another type returns the default, and a setter replaces
// the key's value and type.
#include <cstdint>
#include <string>

namespace engine {

class PlayerPrefs {
public:
    // Preferences are a few kilobytes; a file above this is not read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Never throws (game code calls it from anywhere, as in the engine); a failure is kept in
    // LastSaveError(), which is empty after a successful save.
    static void Save();
    static std::string LastSaveError();

    // The file Save writes and the first access reads.
    static std::string FilePath();

    // Drops the in-memory store unsaved, so the next access reads the file again (a restart).
    static void ReloadForTests();
};

}  // namespace engine
