// tandem: boots the engine and runs the game loop, headless or in a window.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Object.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"

int main(int argc, char** argv) {
    CLI::App app{"Tandem: a side-view adventure of a girl and a fox"};
    bool headless = false;
    int frames = -1;
    int rate = 60;
    std::string assets;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Number of frames to run (default: until quit)");
    app.add_option("--rate", rate, "Frames per second of the loop")->check(CLI::Range(1, 1000));
    app.add_option("--assets", assets, "The content folder");
    CLI11_PARSE(app, argc, argv);

    if (!assets.empty()) engine::Application::SetAssetsDirectory(assets);
    engine::Debug::SetEcho(true);
    engine::Player player;
    const float dt = 1.0f / float(rate);
    const auto period = std::chrono::duration<double>(dt);
    auto next = std::chrono::steady_clock::now();
    int ran = 0;
    while ((frames < 0 || ran < frames) && !engine::Application::quitRequested()) {
        player.Step(dt);
        ++ran;
        if (!headless) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }
    std::printf("frames=%d objects=%zu time=%.3f\n", ran, engine::ObjectRegistry::LiveCount(),
                double(engine::Time::time()));
    return 0;
}
