// tandem: boots the engine, loads the first scene and runs the game loop, headless or in a window.
#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <thread>

#include "Journey.h"
#include "SdlDevices.h"
#include "Window.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/PrivateFiles.h"
#include "engine/object/Debug.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/QuitSignals.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/render/SideView.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/Boot.h"
#include "game/core/ConsoleVariable.h"
#include "game/tools/diagnostics/RemoteInspector.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/state/SaveGameManager.h"

namespace {

// A key press scripted for a headless run: "FRAME:KEY", the key held for that one frame (KEY a key
// code name, as Return, Space or JoystickButton0). False, with `problem` set, for another form.
struct ScriptedPress {
    int frame = 0;
    engine::KeyCode key = engine::KeyCode::None;
};
bool ParseScriptedPress(const std::string& text, ScriptedPress& press, std::string& problem) {
    const size_t colon = text.find(':');
    char* end = nullptr;
    const long frame = colon == std::string::npos ? 0 : std::strtol(text.c_str(), &end, 10);
    if (colon == std::string::npos || end != text.c_str() + colon || frame < 1 || frame > 100000000) {
        problem = "'" + text + "' is not FRAME:KEY with a frame of 1 or more, as 90:Return";
        return false;
    }
    press.frame = int(frame);
    press.key = engine::ParseKeyCodeName(text.substr(colon + 1));
    if (press.key == engine::KeyCode::None) {
        problem = "'" + text.substr(colon + 1) + "' is not a key name (as Return, Space, E or JoystickButton0)";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tandem: a side-view adventure of a girl and a fox"};
    app.footer("Every option, the data folder, saves and the tests: docs/RUNNING.md");
    bool headless = false;
    int frames = -1;
    int rate = 60;
    // The front end (the title) is build index 1; a build of one level starts on it.
    int level = 1;
    std::string assets, platform, dataDir, screenshot, windowSize;
    bool logInput = false;
    bool fast = false;
    app.add_flag("--headless", headless, "Run without a window (also chosen, with a message, when there is no display)");
    app.add_option("--frames", frames, "Number of frames to run, 1 or more (default: until quit)")->type_name("N");
    app.add_option("--rate", rate, "Frames per second of the loop, headless too; the fixed step is one frame (default 60)")
        ->type_name("N")
        ->check(CLI::Range(1, 1000));
    app.add_option("--level", level, "Build index of the first scene (default 1, the title; 0 starts the demo, a new game)")->type_name("N");
    app.add_option("--platform", platform,
                   "Platform to run as (WindowsPlayer, OSXPlayer, IPhonePlayer, iphone, ... or a code); the phone and "
                   "tablet players play on the touch controls")
        ->type_name("NAME");
    app.add_option("--data-dir", dataDir,
                   "Folder for saves, settings, caches and the debug text file (default: ~/.local/share/tandem and "
                   "~/.cache/tandem)")
        ->type_name("DIR");
    app.add_option("--assets", assets, "The content folder to play (default: the bundled assets/); its build.json lists the levels")->type_name("DIR");
    app.add_option("--screenshot", screenshot, "After the last frame, save a PNG of the picture (the scene with the interface over it)")
        ->type_name("FILE");
    app.add_option("--window-size", windowSize, "Size of the window as WIDTHxHEIGHT (default 1024x576); headless, the size of the screen")
        ->type_name("WIDTHxHEIGHT");
    app.add_flag("--log-input", logInput, "Log each input action going down or up");
    app.add_flag("--fast", fast, "Headless: run frames as fast as possible instead of at --rate");
    int paintThreads = 0;
    app.add_option("--paint-threads", paintThreads,
                   "Threads the picture is painted on (default: the machine's cores, at most 8); the picture is "
                   "the same on any number")
        ->check(CLI::Range(1, 64));
    bool restorePrevious = false;
    app.add_flag("--restore-previous", restorePrevious,
                 "Put back the saved game that the last new game kept aside (save.dat.previous): the title's Start "
                 "continues it");
    std::vector<std::string> pressTexts;
    app.add_option("--press", pressTexts,
                   "Headless: hold KEY for frame FRAME (FRAME:KEY, as 300:Return; repeat the option for more presses)")
        ->type_name("FRAME:KEY");
    bool inspector = false;
    std::string inspectorAddress = "127.0.0.1";
    app.add_flag("--inspector", inspector,
                 "Listen for the remote inspector (UDP 36000-36004); its requests carry the token of "
                 "TANDEM_INSPECTOR_TOKEN, or of the file whose path it logs");
    app.add_option("--inspector-address", inspectorAddress, "Address the remote inspector binds (default 127.0.0.1); past loopback its token, sent in "
                   "clear with every datagram, can be sniffed and replayed")
        ->type_name("IPV4");
    std::string journeyFile;
    app.add_option("--journey", journeyFile,
                   "Headless: play the journey FILE (scripted input and checks, tests/journeys/README.md); without "
                   "--data-dir it plays on a fresh folder of its own")
        ->type_name("FILE");
    // Where a journey goes on after its `restart` (the program starts itself again with these).
    int journeyLine = 0;
    bool journeyOwnsFolder = false;
    app.add_option("--journey-line", journeyLine)->group("")->check(CLI::Range(0, 100000000));
    app.add_flag("--journey-owns-folder", journeyOwnsFolder)->group("");
    CLI11_PARSE(app, argc, argv);

    std::vector<ScriptedPress> presses;
    for (const std::string& text : pressTexts) {
        ScriptedPress press;
        if (std::string problem; !ParseScriptedPress(text, press, problem)) {
            std::fprintf(stderr, "tandem: --press %s\n", problem.c_str());
            return 2;
        }
        presses.push_back(press);
    }
    if (!presses.empty() && !headless) {
        std::fprintf(stderr, "tandem: --press scripts a headless run: add --headless\n");
        return 2;
    }
    std::unique_ptr<app::Journey> journey;
    if (!journeyFile.empty()) {
        if (!headless || !presses.empty() || app.count("--frames")) {
            std::fprintf(stderr, "tandem: --journey plays a headless run of its own: add --headless, leave out --press and --frames\n");
            return 2;
        }
        std::string problem;
        journey = app::Journey::Load(journeyFile, journeyLine, problem);
        if (!journey) {
            std::fprintf(stderr, "tandem: %s\n", problem.c_str());
            return 2;
        }
    }
    if (app.count("--frames") && frames < 1) {
        std::fprintf(stderr, "tandem: --frames must be 1 or more (leave it out to run until quit)\n");
        return 2;
    }
    int windowWidth = 1024, windowHeight = 576;
    if (!windowSize.empty()) {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(windowSize.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 16384 || h > 16384) {
            std::fprintf(stderr, "tandem: --window-size '%s' is not WIDTHxHEIGHT (1 to 16384 each), as 1024x768\n",
                         windowSize.c_str());
            return 2;
        }
        windowWidth = w;
        windowHeight = h;
    }
    // An empty folder would silently mean the per-user default: a script's unset variable.
    if (app.count("--data-dir") > 0 && dataDir.empty()) {
        std::fprintf(stderr, "tandem: --data-dir is empty: give the folder for saves and settings, or leave the option out\n");
        return 2;
    }
    if (app.count("--assets") > 0 && assets.empty()) {
        std::fprintf(stderr, "tandem: --assets is empty: give the content folder, or leave the option out\n");
        return 2;
    }
    if (!assets.empty() && !std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "tandem: the content folder '%s' does not exist\n", assets.c_str());
        return 2;
    }

    // A journey plays on a scratch folder: the data folder, and the copies of the content it breaks.
    if (journey) {
        if (dataDir.empty()) {
            dataDir = app::MakeScratchFolder();
            journeyOwnsFolder = true;
            if (dataDir.empty()) {
                std::fprintf(stderr, "tandem: --journey: can't make a scratch folder\n");
                return 1;
            }
        }
        std::string content = assets.empty() ? engine::Application::dataPath() : assets, problem;
        if (!journey->PrepareContent(dataDir, content, problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        if (content != engine::Application::dataPath()) assets = content;
    }

    if (!platform.empty()) {
        auto p = engine::RuntimePlatformFromName(platform);
        if (!p) {
            std::fprintf(stderr, "tandem: unknown platform '%s'\n", platform.c_str());
            return 2;
        }
        engine::Application::set_platform(*p);
    }
    if (inspector) {
        game::RemoteInspector::Settings& remote = game::RemoteInspector::settings();
        if (!engine::IPAddress::TryParse(inspectorAddress, remote.access.bindAddress)) {
            std::fprintf(stderr, "tandem: --inspector-address '%s' is not an IPv4 address\n", inspectorAddress.c_str());
            return 2;
        }
        // Its token (the environment's or a made one) is settled when it starts.
        remote.enabled = true;
    }
    if (!assets.empty()) engine::Application::SetAssetsDirectory(assets);
    if (!dataDir.empty()) engine::Application::SetDataDirectory(dataDir);
    // The per-user temp folder (no HOME) may have been made by another user first: nothing of the
    // player's is written into theirs.
    if (const std::string problem = engine::Application::DataFolderProblem(); !problem.empty()) {
        std::fprintf(stderr, "tandem: %s: saves and settings are not written there; give a folder with --data-dir (or set HOME)\n",
                     problem.c_str());
        return 2;
    }
    engine::Debug::SetEcho(true);
    const int levels = engine::Application::levelCount();
    if (levels == 0) {
        std::fprintf(stderr, "tandem: the build settings list no levels (%s/build.json)\n",
                     engine::Application::dataPath().c_str());
        return 1;
    }
    // A build of one level starts on it.
    if (app.count("--level") == 0 && level >= levels) level = 0;
    if (level < 0 || level >= levels) {
        if (levels == 1)
            std::fprintf(stderr, "tandem: --level %d is not a level: the build settings list one level, 0\n", level);
        else
            std::fprintf(stderr, "tandem: --level %d is not a level: the build settings list levels 0 to %d\n",
                         level, levels - 1);
        return 2;
    }
    // Settings and saves go to the data folder; when it can't be written they are silently lost,
    // so the player hears about it once, at start.
    if (!engine::CanWriteInFolder(engine::Application::persistentDataPath()))
        std::fprintf(stderr, "tandem: the data folder '%s' can't be written: settings and saves will not be kept\n",
                     engine::Application::persistentDataPath().c_str());

    if (restorePrevious) {
        std::string problem;
        if (!game::SaveGameManager::RestorePreviousGame(problem)) {
            std::fprintf(stderr, "tandem: --restore-previous: %s\n", problem.c_str());
            return 1;
        }
        std::fprintf(stderr,
                     "tandem: the kept game is the saved game again (the one it replaced is kept in its place): Start on "
                     "the title continues it\n");
    }
    // A new game saves over slot 1: the game saved there is kept, and the player is told how to go
    // back to it.
    game::SaveGameManager::keptGameHandler() = [](const game::SaveGameManager::KeptGame& kept) {
        std::fprintf(stderr,
                     "tandem: this new game saves over slot 1; the game saved there (%s) is kept in '%s': run with "
                     "--restore-previous and press Start on the title to go on with it\n",
                     kept.slot.displayText.c_str(), kept.path.c_str());
    };

    std::unique_ptr<app::Window> window;
    if (!headless) {
        std::string error;
        window = app::Window::Open("Tandem", windowWidth, windowHeight, error);
        if (!window) std::fprintf(stderr, "tandem: can't open a window (%s); running headless\n", error.c_str());
    }

    engine::Player player;
    if (paintThreads > 0) engine::SideView::set_paintThreads(paintThreads);
    // What the window and a screenshot show includes the reflections: their pass cameras draw live
    // (for a journey, only one that reads the picture).
    if (window || !screenshot.empty() || (journey && journey->ReadsPicture())) engine::SideView::set_liveTextures(true);
    // Headless, the screen takes the size asked for the window.
    if (!window && !windowSize.empty()) engine::Screen::SetResolution(windowWidth, windowHeight, engine::Screen::fullScreen());
    // One fixed step per frame, so the characters' motors step once per frame.
    engine::Time::set_fixedDeltaTime(1.0f / float(rate));
    // Headless, the scripted presses (or the journey) are the input.
    engine::ScriptedInput* journeyInput = journey ? &engine::ScriptedInput::Install() : nullptr;
    if (!presses.empty()) {
        engine::ScriptedInput& scripted = engine::ScriptedInput::Install();
        for (const ScriptedPress& press : presses)
            scripted.At(press.frame, [key = press.key](engine::ScriptedInput& in) { in.Tap(key); });
    }
    if (window) {
        // The window reads SDL's events and forwards them to the input backend.
        app::InstallSdlInput(/*pumpEvents=*/false);
        app::InstallSdlAudio();
    }
    // The desktop program reads the keyboard as well as pads; the phone and tablet players play
    // on their touch controls.
    game::InputWrapper::UseProgramInputManager(!platform.empty());
    // Ctrl+C and a SIGTERM end the loop after the frame, so the quit path (the last save) runs.
    engine::QuitSignals::Install();
    if (!engine::SceneManager::LoadLevelNow(level)) return 1;
    const int managers = game::Boot();
    if (inspector) {
        const engine::Ref<engine::GameObject> go = engine::GameObject::Create("Remote Inspector");
        go->AddComponent<game::RemoteInspector>();
        engine::Object::DontDestroyOnLoad(go);
    }
    if (logInput) game::InputWrapper::set_LogActions(true);
    // The picture's debug layer (colliders, bounds, gizmos, debug lines) is off until a developer
    // sets this console variable above 0 (or presses F3 in the window).
    game::ConsoleVariable debugDraw(game::CharacterAnimBase::kDebugDrawVariable, 0);

    const float dt = 1.0f / float(rate);
    const auto period = std::chrono::duration<double>(dt);
    auto next = std::chrono::steady_clock::now();
    int ran = 0;
    // One frame of the program; false once it is to end.
    const auto frame = [&] {
        if (window && !window->PumpEvents()) return false;
        player.Step(dt);
        ++ran;
        if (window) window->ApplyDebugLayer();
        else if (debugDraw.get_IsBound()) engine::SideView::set_debugLayer(debugDraw.get_IntValue() > 0);
        if (window) window->Draw();
        // Headless runs keep the game's pace too, so an open-ended run doesn't spin a core.
        if (window || !fast) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            const auto now = std::chrono::steady_clock::now();
            if (next < now) next = now;  // a long frame doesn't make the next ones race to catch up
            std::this_thread::sleep_until(next);
        }
        return !engine::Application::quitRequested();
    };
    if (journey) {
        const app::Journey::Outcome outcome = journey->Run(*journeyInput, frame);
        // The run ends as a player's does: the quit path saves, and the writes finish.
        player.Quit();
        engine::AsyncFileWrite::WaitForAll();
        if (outcome == app::Journey::Outcome::Restart) {
            std::vector<std::string> again = {argv[0], "--headless", "--journey", journeyFile, "--journey-line",
                                              std::to_string(journey->restartLine()), "--data-dir", dataDir,
                                              "--rate", std::to_string(rate)};
            if (journeyOwnsFolder) again.push_back("--journey-owns-folder");
            if (fast) again.push_back("--fast");
            if (!assets.empty()) again.insert(again.end(), {"--assets", assets});
            if (!platform.empty()) again.insert(again.end(), {"--platform", platform});
            if (!windowSize.empty()) again.insert(again.end(), {"--window-size", windowSize});
            if (logInput) again.push_back("--log-input");
            std::fprintf(stderr, "tandem: %s:%d: restart: the program starts again on %s\n", journeyFile.c_str(),
                         journey->restartLine(), dataDir.c_str());
            std::string problem;
            app::StartProgramAgain(again, problem);
            std::fprintf(stderr, "tandem: %s\n", problem.c_str());
            return 1;
        }
        if (outcome == app::Journey::Outcome::Failed) {
            std::fprintf(stderr, "tandem: the journey %s failed; its data folder is kept: %s\n", journeyFile.c_str(),
                         dataDir.c_str());
            return 1;
        }
        std::printf("journey %s passed (%d frames in this run)\n", journeyFile.c_str(), ran);
        if (journeyOwnsFolder) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
        return 0;
    }
    while ((frames < 0 || ran < frames) && frame()) {
    }
    if (const int signal = engine::QuitSignals::Received())
        std::fprintf(stderr, "tandem: %s: quitting (the game saves first)\n", signal == SIGINT ? "interrupted" : "terminated");
    // With a window the screenshot is what the window shows; headless, the side view.
    if (!screenshot.empty()) {
        const bool saved = window ? window->SaveScreenshot(screenshot)
                                  : engine::SideView::SavePNG(screenshot, engine::Screen::width(), engine::Screen::height());
        if (!saved) return 1;
    }
    std::printf("frames=%d objects=%zu time=%.3f managers=%d\n", ran, engine::ObjectRegistry::LiveCount(),
                double(engine::Time::time()), managers);
    return 0;
}
