// tandem: boots the engine, loads the first scene and runs the game loop, headless or in a window.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "SdlDevices.h"
#include "Window.h"
#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/io/Device.h"
#include "engine/object/Object.h"
#include "engine/render/SideView.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/core/Boot.h"
#include "game/input/InputWrapper.h"

int main(int argc, char** argv) {
    CLI::App app{"Tandem: a side-view adventure of a girl and a fox"};
    bool headless = false;
    int frames = -1;
    int rate = 60;
    int level = 0;
    std::string assets, platform, dataDir, screenshot;
    bool logInput = false;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Number of frames to run (default: until quit)");
    app.add_option("--rate", rate, "Frames per second of the loop")->check(CLI::Range(1, 1000));
    app.add_option("--level", level, "Build index of the first scene")->check(CLI::NonNegativeNumber);
    app.add_option("--platform", platform, "Platform to run as (WindowsPlayer, OSXPlayer, IPhonePlayer, ... or a code)");
    app.add_option("--data-dir", dataDir, "Folder for saved data and caches");
    app.add_option("--assets", assets, "The content folder");
    app.add_option("--screenshot", screenshot, "Save a PNG of the side view after the last frame");
    app.add_flag("--log-input", logInput, "Log each input action going down or up");
    CLI11_PARSE(app, argc, argv);

    if (!platform.empty()) {
        auto p = engine::RuntimePlatformFromName(platform);
        if (!p) {
            std::fprintf(stderr, "tandem: unknown platform '%s'\n", platform.c_str());
            return 2;
        }
        engine::Application::set_platform(*p);
    }
    if (!assets.empty()) engine::Application::SetAssetsDirectory(assets);
    if (!dataDir.empty()) engine::Application::SetDataDirectory(dataDir);
    engine::Debug::SetEcho(true);

    std::unique_ptr<app::Window> window;
    if (!headless) {
        std::string error;
        window = app::Window::Open("Tandem", 1024, 576, error);
        if (!window) std::fprintf(stderr, "tandem: can't open a window (%s); running headless\n", error.c_str());
    }

    engine::Player player;
    if (window) {
        // The window reads SDL's events and forwards them to the input backend.
        app::InstallSdlInput(/*pumpEvents=*/false);
        app::InstallSdlAudio();
    }
    if (level >= engine::Application::levelCount()) {
        std::fprintf(stderr, "tandem: no level %d in the build settings (%d levels)\n", level,
                     engine::Application::levelCount());
        return 1;
    }
    if (!engine::SceneManager::LoadLevelNow(level)) return 1;
    const int managers = game::Boot();
    if (logInput) game::InputWrapper::set_LogActions(true);

    const float dt = 1.0f / float(rate);
    const auto period = std::chrono::duration<double>(dt);
    auto next = std::chrono::steady_clock::now();
    int ran = 0;
    while ((frames < 0 || ran < frames) && !engine::Application::quitRequested()) {
        if (window && !window->PumpEvents()) break;
        player.Step(dt);
        ++ran;
        if (window) {
            window->Draw();
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }
    if (!screenshot.empty() && !engine::SideView::SavePNG(screenshot, engine::Screen::width(), engine::Screen::height()))
        return 1;
    std::printf("frames=%d objects=%zu time=%.3f managers=%d\n", ran, engine::ObjectRegistry::LiveCount(),
                double(engine::Time::time()), managers);
    return 0;
}
