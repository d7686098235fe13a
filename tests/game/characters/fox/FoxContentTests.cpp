// The fox's animator controller against the code's name tables: every registered state is in
// its layer, every parameter the code names is declared with its kind, and every curve event is
// a float that some state's curve drives.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/io/SourceTree.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/fox/FoxSharedStates.h"

using game::AnimalAnimController;
using game::FoxNames;

namespace {

// A missing file is not reported here; the stream is then empty and parse throws, which fails the
// calling test.
nlohmann::json LoadFoxController() {
    std::ifstream in(std::string(TANDEM_SOURCE_DIR) + "/assets/controllers/Fox.controller.json");
    return nlohmann::json::parse(in);
}

}  // namespace

TEST(FoxContentTest, TheAnimatorHoldsEveryRegisteredStateOnItsLayer) {
    const nlohmann::json controller = LoadFoxController();
    const auto& layers = controller.at("layers");
    ASSERT_EQ(layers.size(), 3u);
    std::vector<std::set<int>> hashes(3);
    for (size_t i = 0; i < 3; ++i)
        for (const auto& state : layers[i].at("states")) hashes[i].insert(engine::Animator::StringToHash(state.at("name").get<std::string>()));
    // The sets hold distinct hashes, so a repeated name or two names with one hash would lower
    // these counts. 93 + 5 + 5 = 103 is also what a three-layer fox registers.
    EXPECT_EQ(hashes[0].size(), 93u);
    EXPECT_EQ(hashes[1].size(), 5u);
    EXPECT_EQ(hashes[2].size(), 5u);
    // This looks from the table to the file only; a surplus state in the file shows up in the
    // counts above instead.
    for (const game::FoxStateRow& row : game::FoxStateTable())
        EXPECT_TRUE(hashes[size_t(row.layer)].count(row.hash)) << "layer " << row.layer << " hash " << row.hash;
}

TEST(FoxContentTest, TheAnimatorDeclaresTheCodesParametersAndDrivesItsCurveEvents) {
    const nlohmann::json controller = LoadFoxController();
    std::map<std::string, std::string> declared;
    for (const auto& p : controller.at("parameters")) declared[p.at("name")] = p.at("type");
    // Indexing a name that is not declared yields an empty string, so the comparison fails with
    // the parameter's name and does not throw.
    for (const FoxNames::Parameter& p : FoxNames::Parameters()) EXPECT_EQ(declared[p.name], p.type) << p.name;
    std::set<std::string> driven;
    // Only the first layer's curves count. A state without curves is normal and is skipped.
    for (const auto& state : controller.at("layers")[0].at("states"))
        if (state.contains("curves"))
            for (const auto& [name, keys] : state.at("curves").items()) driven.insert(name);
    std::vector<std::string> events(FoxNames::CurveEvents().begin(), FoxNames::CurveEvents().end());
    for (const char* name : game::CharacterAnimBase::kExtendedMotionCurveEvents) events.push_back(name);
    for (const char* name : AnimalAnimController::AnimalCurveEventNames()) events.push_back(name);
    // 14 fox events, 2 of the extended motion and 7 four-legged ones make 23. The count guards
    // against a list that has become empty, for which the loop below would pass unnoticed.
    EXPECT_EQ(events.size(), 23u);
    for (const std::string& name : events) {
        EXPECT_EQ(declared[name], "Float") << name;
        EXPECT_TRUE(driven.count(name)) << name;
    }
}
