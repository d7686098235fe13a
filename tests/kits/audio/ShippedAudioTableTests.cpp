// The shipped sound table loads and has every category the game options set and the in-game
// interface fades.
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "game/core/GameOptions.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/audio/AudioController.h"
#include "support/EngineFixture.h"

namespace {
using ShippedAudioTable = testsupport::EngineTest;
}

// A category lookup gives null for an unknown name, so renaming a category in the table or in the
// code alone fails here and names it.
TEST_F(ShippedAudioTable, LoadsWithTheOptionCategories) {
    // The path starts at the source directory fixed at build time, so the test does not depend on
    // where it is run from.
    const std::string text =
        engine::File::ReadAllText(std::string(TANDEM_SOURCE_DIR) + "/assets/Resources/audio/AudioController.json");
    std::string error;
    // Fatal, because the lookups below mean nothing without the loaded table.
    ASSERT_TRUE(kits::audio::AudioController::LoadConfigText(text, &error)) << error;
    // The three lists are copied into vectors of one type so that a single loop can walk them even
    // if their lengths differ.
    for (const auto& list : {std::vector<const char*>(game::GameOptions::kVolumeACategories.begin(),
                                                      game::GameOptions::kVolumeACategories.end()),
                             std::vector<const char*>(game::GameOptions::kVolumeBCategories.begin(),
                                                      game::GameOptions::kVolumeBCategories.end()),
                             std::vector<const char*>(game::GameOptions::kVolumeCCategories.begin(),
                                                      game::GameOptions::kVolumeCCategories.end())})
        for (const char* name : list) EXPECT_NE(kits::audio::AudioController::GetCategory(name), nullptr) << name;
    // The two the in-game interface fades while a level loads.
    for (const char* name : game::InGameUIManager::kAmbientCategories)
        EXPECT_NE(kits::audio::AudioController::GetCategory(name), nullptr) << name;
}
