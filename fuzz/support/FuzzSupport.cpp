/*
 * Gives a fuzz target its file folders and a per-input engine session. The folders are made once
 * per process, on the first call that needs a path, and the sessions that follow share them. A
 * session resets the globals, points the engine at the folders and then creates the player; its
 * end undoes this in reverse and empties the data folder. Files written under the assets copy stay
 * for later inputs.
 */
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Handheld.h"
#include "engine/io/Http.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Social.h"
#include "engine/io/SourceTree.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneFile.h"
#include "game/core/GameManager.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/AsyncSaveWriter.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path root, assets, data;

    Folders() {
        // The process id keeps processes fuzzing side by side in separate folders.
        root = fs::temp_directory_path() / ("tandem-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        data = root / "data";
        std::error_code ignored;
        // Ids get reused and an aborted process skips its exit handlers, so a folder of this name
        // may be left over; the copy below would fail on files already there.
        fs::remove_all(root, ignored);
        // This also makes the root, which the copy needs as the parent of `assets`.
        fs::create_directories(data);
        fs::copy(fs::path(TANDEM_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        // Removed however the process ends short of a crash (libFuzzer exits through exit()).
        std::atexit([] { Cleanup(); });
    }
    static void Cleanup();
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

void Folders::Cleanup() {
    std::error_code ignored;
    fs::remove_all(TheFolders().root, ignored);
}

// `relative` must not be an absolute path, since joining one would drop `base`.
std::string WriteUnder(const fs::path& base, const std::string& relative, std::string_view bytes) {
    const fs::path file = base / relative;
    WriteFile(file.string(), bytes);
    return file.string();
}

void EmptyDataFolder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(TheFolders().data, ignored)) fs::remove_all(entry.path(), ignored);
}

// Every global a run can change, back to a fresh program's values.
void ResetGlobals() {
    engine::Application::ResetForTests();
    engine::SystemInfo::ResetForTests();
    engine::Handheld::ResetForTests();
    engine::Social::ResetForTests();
    engine::Tags::ResetForTests();
    engine::Layers::ResetForTests();
    engine::PlayerPrefs::ReloadForTests();
    game::AsyncSaveWriter::Settings() = game::SaveStoreSettings();
    game::GameManager::links() = game::GameManagerLinks();
    game::DevConsole::keyDownQuery = nullptr;
    game::DevConsole::keyHeldQuery = nullptr;
    game::DevConsole::inputEnabledHandler = nullptr;
    game::DevConsole::gameStateText = nullptr;
    engine::Debug::ClearEntries();
}

}  // namespace

const std::string& RootDir() {
    static const std::string path = TheFolders().root.string();
    return path;
}
const std::string& AssetsDir() {
    static const std::string path = TheFolders().assets.string();
    return path;
}
const std::string& DataDir() {
    static const std::string path = TheFolders().data.string();
    return path;
}

std::string WriteAsset(const std::string& relative, std::string_view bytes) {
    return WriteUnder(TheFolders().assets, relative, bytes);
}
std::string WriteData(const std::string& relative, std::string_view bytes) {
    return WriteUnder(TheFolders().data, relative, bytes);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    const fs::path file(path);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that failed to open leaves the stream failed through the write, so this one check
    // catches it too.
    if (!out) Fail("could not write " + path);
}

// The reset comes first so that the folders and platform set below hold, and the player last so
// that it starts with all of them in place.
Session::Session(std::optional<engine::RuntimePlatform> platform) {
    ResetGlobals();
    engine::Application::SetAssetsDirectory(AssetsDir());
    engine::Application::SetDataDirectory(DataDir());
    if (platform) engine::Application::set_platform(*platform);
    // Nothing a loaded object asks for may leave the machine.
    engine::Http::SetBackend(std::make_shared<engine::ScriptedHttpBackend>());
    // With a fixed seed, a replayed input draws the same random numbers.
    engine::Random::InitState(0);
    // TANDEM_FUZZ_LOG=1 echoes the engine's log, to see what a replayed input did.
    static const bool echo = std::getenv("TANDEM_FUZZ_LOG") != nullptr;
    engine::Debug::SetEcho(echo);
    player_ = std::make_unique<engine::Player>();
}

Session::~Session() {
    // Tearing down the player may still start writes, so it goes before the wait, and the folder
    // is emptied only after both. After EndPlayer this line does nothing.
    player_.reset();
    engine::AsyncFileWrite::WaitForAll();  // nothing may still write into the data folder
    EmptyDataFolder();
    ResetGlobals();
}

void Session::Step(int frames) {
    // Time advances by a fixed step, not the clock: Step(3) is 0.05 seconds of game time on any
    // machine. Once the player has ended, no frames run.
    if (player_) player_->Run(frames, 1.0f / 60.0f);
}

std::optional<engine::Json> ParseSceneText(const std::string& text, const std::string& file) {
    try {
        // Only a FormatException counts as a broken file; another exception passes through to the
        // caller.
        return engine::SceneFile::Parse(text, file);
    } catch (const engine::FormatException& e) {
        engine::Debug::LogError(e.what());
    }
    return std::nullopt;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz target check failed: %s\n", what.c_str());
    // Aborting, unlike a normal exit, makes libFuzzer report the input as a crash and keep it.
    std::abort();
}

}  // namespace fuzz
