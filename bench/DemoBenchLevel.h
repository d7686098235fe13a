#pragma once
// The demo level for the benchmarks that step it: loaded, a pad joined as player 1's controller
// (a button that does nothing in play), the level settled; saves and caches go to a folder of
// its own, removed with the level.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"

namespace benchdemo {

constexpr float kDelta = 1.0f / 60.0f;

class DemoBenchLevel {
public:
    DemoBenchLevel() {
        std::string dir = (std::filesystem::temp_directory_path() / "tandem-bench-XXXXXX").string();
        if (mkdtemp(dir.data()) != nullptr) dataDir_ = dir;
        engine::Application::SetDataDirectory(dataDir_);
        player_ = std::make_unique<engine::Player>();
        ok_ = engine::SceneManager::LoadLevelNow(0);
        input_ = &engine::ScriptedInput::Install();
        input_->SetJoystickNames({"Pad"});
        player_->Run(30, kDelta);
        input_->PressJoystickButton(1, 4);
        player_->Run(1, kDelta);
        input_->ReleaseJoystickButton(1, 4);
        player_->Run(120, kDelta);
        girl_ = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::GameManager::kGirl);
        fox_ = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::GameManager::kFox);
        ok_ = ok_ && girl_ && fox_;
    }
    ~DemoBenchLevel() {
        girl_.reset();
        fox_.reset();
        player_.reset();
        engine::SystemInfo::ResetForTests();
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
        engine::Application::SetDataDirectory("");
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    DemoBenchLevel(const DemoBenchLevel&) = delete;
    DemoBenchLevel& operator=(const DemoBenchLevel&) = delete;

    // The level and both characters loaded.
    bool ok() const { return ok_; }
    engine::ScriptedInput& input() { return *input_; }
    const engine::Ref<game::GirlAnimController>& girl() const { return girl_; }
    const engine::Ref<game::FoxAnimController>& fox() const { return fox_; }
    void Run(int frames) { player_->Run(frames, kDelta); }
    void Frame() { player_->Step(kDelta); }

private:
    std::string dataDir_;
    std::unique_ptr<engine::Player> player_;
    engine::ScriptedInput* input_ = nullptr;
    engine::Ref<game::GirlAnimController> girl_;
    engine::Ref<game::FoxAnimController> fox_;
    bool ok_ = false;
};

}  // namespace benchdemo
