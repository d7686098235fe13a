#pragma once
// The demo level as the benchmarks run it: loaded in a player of its own, with saves and caches
// in a folder of its own, a pad joined as player 1's controller and the level settled.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Layers.h"
#include "engine/scene/Player.h"

namespace benchdemo {

constexpr float kDelta = 1.0f / 60.0f;

class DemoLevelRun {
public:
    // `load(dataDir)` loads the level once the folder and the player exist; true when it loaded.
    template <class Load>
    explicit DemoLevelRun(Load&& load) {
        std::string dir = (std::filesystem::temp_directory_path() / "tandem-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) != nullptr) dataDir_ = dir;
        engine::Application::SetDataDirectory(dataDir_);
        player_ = std::make_unique<engine::Player>();
        ok_ = load(dataDir_);
        input_ = &engine::ScriptedInput::Install();
        // A pad joins as player 1's controller with a button that does nothing in play.
        input_->SetJoystickNames({"Pad"});
        player_->Run(30, kDelta);
        input_->PressJoystickButton(1, 4);
        player_->Run(1, kDelta);
        input_->ReleaseJoystickButton(1, 4);
        player_->Run(kSettleFrames - 31, kDelta);
    }
    // The frames the constructor runs after the load.
    static constexpr int kSettleFrames = 151;
    ~DemoLevelRun() {
        player_.reset();
        engine::SystemInfo::ResetForTests();
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
        engine::Application::SetDataDirectory("");
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    DemoLevelRun(const DemoLevelRun&) = delete;
    DemoLevelRun& operator=(const DemoLevelRun&) = delete;

    bool ok() const { return ok_; }
    engine::Player& player() { return *player_; }
    engine::ScriptedInput& input() { return *input_; }
    void Frame() { player_->Step(kDelta); }

private:
    std::string dataDir_;
    std::unique_ptr<engine::Player> player_;
    engine::ScriptedInput* input_ = nullptr;
    bool ok_ = false;
};

}  // namespace benchdemo
