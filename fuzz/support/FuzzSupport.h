#pragma once
// What every fuzz target shares: a private copy of the shipped content to load from, a data
// folder to write into, and a session per input that starts the engine and the game as a fresh
// program start has them and puts every global back afterwards, so that each input runs alike
// however many came before it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Application.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Player.h"

namespace fuzz {

// This process's folders, under one temporary folder that is removed at exit: `assets/` is a
// copy of the repository's assets (so that a loader or a command writing beside its content
// never touches the repository), `data/` the persistent data folder, emptied after every input.
const std::string& RootDir();
const std::string& AssetsDir();
const std::string& DataDir();

// Writes bytes to a file under the assets copy (folders made) and returns its full path.
std::string WriteAsset(const std::string& relative, std::string_view bytes);
// Writes bytes to a file under the data folder and returns its full path.
std::string WriteData(const std::string& relative, std::string_view bytes);
// Writes bytes to a file by its full path (folders made); for files the game names itself.
void WriteFile(const std::string& path, std::string_view bytes);

inline std::string_view Bytes(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// One input's run. Everything the engine and the game keep in globals between runs (folders,
// platform, tags and layers, preferences, log, settings hooks, random seed) starts as a fresh
// program has it, with the assets copy and the data folder; HTTP goes to a scripted backend
// that never leaves the process. The destructor tears the player down, waits for background
// writes and restores it all.
class Session {
public:
    // Without a platform the program's default (a desktop player) holds.
    explicit Session(std::optional<engine::RuntimePlatform> platform = std::nullopt);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Step(int frames = 1);
    // Ends the run early (OnApplicationQuit, teardown) while the session's folders still hold.
    void EndPlayer() { player_.reset(); }

private:
    std::unique_ptr<engine::Player> player_;
};

// Parses scene-file text as the scene manager does; a broken file (FormatException) is logged
// as the scene manager logs it and gives nothing.
std::optional<engine::Json> ParseSceneText(const std::string& text, const std::string& file);

// Fails the run with a message (a broken promise of a loader, not a crash of its own).
[[noreturn]] void Fail(const std::string& what);
inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

}  // namespace fuzz
