#pragma once
// The demo level with its two characters found, for the benchmarks that step it and drive the
// girl (DemoLevelRun.h loads and settles it).
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "DemoLevelRun.h"

namespace benchdemo {

class DemoBenchLevel {
public:
    DemoBenchLevel() : run_([](const std::string&) { return engine::SceneManager::LoadLevelNow(0); }) {
        girl_ = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        fox_ = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        ok_ = run_.ok() && girl_ && fox_;
    }
    ~DemoBenchLevel() {
        // The references go before the level they point into.
        girl_.reset();
        fox_.reset();
    }
    DemoBenchLevel(const DemoBenchLevel&) = delete;
    DemoBenchLevel& operator=(const DemoBenchLevel&) = delete;

    // The level and both characters loaded.
    bool ok() const { return ok_; }
    engine::ScriptedInput& input() { return run_.input(); }
    const engine::Ref<game::GirlAnimController>& girl() const { return girl_; }
    const engine::Ref<game::FoxAnimController>& fox() const { return fox_; }
    void Run(int frames) { run_.player().Run(frames, kDelta); }
    void Frame() { run_.Frame(); }

private:
    DemoLevelRun run_;
    engine::Ref<game::GirlAnimController> girl_;
    engine::Ref<game::FoxAnimController> fox_;
    bool ok_ = false;
};

}  // namespace benchdemo
