/*
 * Exercises a store of named values through its static calls: which reads fall back to the
 * caller's default, how a write converts to the kind already held, and how names go away. The
 * fixture points the assets directory at its temporary folder before it makes the root. Store()
 * reaches the root's own instance, so a test can plant or inspect entries that the static calls
 * would not show.
 */
#include "game/state/GameVariables.h"

#include <gtest/gtest.h>

#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

namespace {

using game::GameVariables;

class GameVariablesTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        MakeRoot();
    }
    static GameVariables& Store() { return *testsupport::RootManager<GameVariables>(); }
};

TEST_F(GameVariablesTest, ReadsGiveTheDefaultOnlyForAMissingName) {
    EXPECT_FALSE(GameVariables::Has("a"));
    EXPECT_EQ(GameVariables::GetInt("a", 7), 7);
    EXPECT_FLOAT_EQ(GameVariables::GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(GameVariables::GetString("a", "none"), std::optional<std::string>("none"));

    GameVariables::SetFloat("a", -2.7f);
    // The name now exists, so the 7 is ignored and the held -2.7 is converted instead.
    EXPECT_EQ(GameVariables::GetInt("a", 7), -2) << "truncated toward zero";
    GameVariables::SetInt("b", 3);
    EXPECT_FLOAT_EQ(GameVariables::GetFloat("b", 1.5f), 3.0f);
    GameVariables::SetString("c", std::string("door"));
    // Text that is no number reads as zero; the default would wrongly suggest that "c" is missing.
    EXPECT_EQ(GameVariables::GetInt("c", 7), 0);
    EXPECT_FLOAT_EQ(GameVariables::GetFloat("c", 1.5f), 0.0f);

    Store().Variables["unset"];  // present, never set
    EXPECT_EQ(GameVariables::GetString("unset", "none"), std::nullopt) << "null, not the default";
}

TEST_F(GameVariablesTest, WritesFollowThePresentVariable) {
    GameVariables::SetString("f", std::string("x"));
    GameVariables::SetInt("f", 4);
    EXPECT_EQ(GameVariables::GetString("f", {}), std::optional<std::string>("4")) << "any kind takes an integer";

    GameVariables::SetFloat("g", 1.0f);
    GameVariables::SetString("g", std::string("2.5"));
    EXPECT_FLOAT_EQ(GameVariables::GetFloat("g", 0.0f), 2.5f) << "a float parses the text";
    GameVariables::SetString("g", std::nullopt);
    // A null text leaves a present float as it was, here at 2.5.
    EXPECT_FLOAT_EQ(GameVariables::GetFloat("g", 0.0f), 2.5f);
    GameVariables::SetString("h", std::nullopt);
    EXPECT_FALSE(GameVariables::Has("h")) << "a null text makes nothing";
    EXPECT_FALSE(Store().Variables.at("g").get_IsPersistent());

    GameVariables::Remove("g");
    GameVariables::Remove("nothing");
    EXPECT_FALSE(GameVariables::Has("g"));
    EXPECT_TRUE(GameVariables::Has("f"));
    GameVariables::Clear();
    EXPECT_TRUE(Store().Variables.empty());
}

}  // namespace
