// Services are found, never made, by the code that asks for them: the game root (and with it every
// service) is made at start-up by the level's root object, or by Boot for a level without one.
// A lookup that makes the root is a fault, found by reading the game's and the demo's sources.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/GameSources.h"

namespace {

// The root's own creating accessor, called by name (Boot is its one caller).
bool MakesTheRoot(const std::string& line) {
    static const std::regex pattern(R"(\bGameRoot(Base)?::get_Instance\s*\()");
    const size_t comment = line.find("//");
    return std::regex_search(comment == std::string::npos ? line : line.substr(0, comment), pattern);
}

TEST(ServiceLookup, TheScanFindsTheRootMadeByName) {
    EXPECT_TRUE(MakesTheRoot("    GameRoot* root = GameRoot::get_Instance().get();"));
    EXPECT_TRUE(MakesTheRoot("if (GameRootBase::get_Instance ()) {"));
    EXPECT_FALSE(MakesTheRoot("    const Ref<GameRoot> root = GameRoot::Find<GameRoot>();"));
    EXPECT_FALSE(MakesTheRoot("    if (GameRoot::get_HasInstance()) return;"));
    EXPECT_FALSE(MakesTheRoot("    // GameRoot::get_Instance() would make one"));
}

TEST(ServiceLookup, OnlyBootMakesTheRoot) {
    size_t files = 0;
    // The root's own parts and the start-up entry are not read.
    const std::vector<std::string> found = testsupport::PickGameSourceLines(
        [](const std::string& name) { return name == "GameRoot.h" || name == "GameRoot.cpp" || name == "Boot.cpp"; },
        MakesTheRoot, files);
    EXPECT_GT(files, 100u);
    std::string listing;
    for (const std::string& line : found) listing += line + "\n";
    EXPECT_TRUE(found.empty()) << "the game root made by a lookup (find it with GameRoot::Find<GameRoot>()):\n" << listing;
}

}  // namespace
