/*
 * Drives the Social front end against two services: a scripted one whose answers the test chooses,
 * and the local one that stores achievements in a file. Calls go through whichever service is
 * active, and their callbacks are checked after a Step, since answers arrive with the next frame.
 * The fixture resets Social around each test, so an active service or a sign-in does not leak into
 * the next one.
 */
#include "engine/io/Social.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SocialTest : public testsupport::EngineTest {
protected:
    // The base fixture is set up first and torn down last, so the engine is there while Social is
    // reset.
    void SetUp() override {
        EngineTest::SetUp();
        Social::ResetForTests();
        Application::SetDataDirectory(dir.str());
    }
    void TearDown() override {
        Social::ResetForTests();
        Application::SetDataDirectory("");
        EngineTest::TearDown();
    }
    engine::testing::TempDir dir;
};

TEST_F(SocialTest, ScriptedSignInAnswersOnTheNextFrame) {
    auto scripted = std::make_shared<ScriptedSocialPlatform>();
    // The test keeps its own pointer to the service, to change its answers and read what it
    // recorded.
    Social::set_Active(scripted);

    std::optional<bool> signedIn;
    Social::localUser().Authenticate([&](bool ok) { signedIn = ok; });
    EXPECT_FALSE(signedIn.has_value());
    Step();
    ASSERT_TRUE(signedIn.has_value());
    EXPECT_TRUE(*signedIn);
    EXPECT_TRUE(Social::localUser().authenticated());
    EXPECT_EQ(Social::localUser().userName(), "Scripted Player");

    std::vector<bool> results;
    Social::ReportProgress("FirstSteps", 100.0, [&](bool ok) { results.push_back(ok); });
    // Changed between two reports that are both answered in the same Step. The results true and
    // false show that each report takes the setting in force when it was made.
    scripted->set_reportResult(false);
    Social::ReportProgress("Friends", 50.0, [&](bool ok) { results.push_back(ok); });
    Social::ShowAchievementsUI();
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    ASSERT_EQ(scripted->reports().size(), 2u);
    EXPECT_EQ(scripted->reports()[0].id, "FirstSteps");
    EXPECT_DOUBLE_EQ(scripted->reports()[0].progress, 100.0);
    EXPECT_EQ(scripted->shownCount(), 1);

    GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
    EXPECT_TRUE(GameCenterPlatform::defaultAchievementCompletionBanner());
}

TEST_F(SocialTest, ScriptedSignInFailure) {
    auto scripted = std::make_shared<ScriptedSocialPlatform>();
    scripted->set_authenticateResult(false);
    Social::set_Active(scripted);
    std::optional<bool> signedIn, reported;
    Social::localUser().Authenticate([&](bool ok) { signedIn = ok; });
    // reportResult is left alone here; the report fails because the user is not signed in.
    Social::ReportProgress("FirstSteps", 100.0, [&](bool ok) { reported = ok; });
    Step();
    EXPECT_EQ(signedIn, false);
    EXPECT_EQ(reported, false);
    EXPECT_FALSE(Social::localUser().authenticated());
    EXPECT_EQ(Social::localUser().userName(), "");
    EXPECT_EQ(scripted->authenticateCalls(), 1);
}

TEST_F(SocialTest, LocalServiceKeepsTheBestProgressInAFile) {
    std::optional<bool> early;
    // Made before Authenticate, so it is answered with false.
    Social::ReportProgress("Swim", 10.0, [&](bool ok) { early = ok; });
    // A null callback is accepted, and the reports that follow in the same frame still count.
    Social::localUser().Authenticate(nullptr);
    Social::ReportProgress("Swim", 60.0, nullptr);
    Social::ReportProgress("Swim", 30.0, nullptr);  // progress never falls back
    // Progress is capped at 100, so 250 is loaded as 100 and counts as completed.
    Social::ReportProgress("Climb", 250.0, nullptr);
    Step();
    EXPECT_EQ(early, false);  // not signed in yet
    EXPECT_TRUE(File::Exists(LocalSocialPlatform::FilePath()));

    // A new service (the next run) reads the file.
    Social::set_Active(std::make_shared<LocalSocialPlatform>());
    std::vector<Achievement> loaded;
    Social::LoadAchievements([&](std::vector<Achievement> list) { loaded = std::move(list); });
    Step();
    // The Swim reports merge into one entry with the best value, 60. Climb comes first although it
    // was reported last.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].id, "Climb");
    EXPECT_DOUBLE_EQ(loaded[0].percentCompleted, 100.0);
    EXPECT_TRUE(loaded[0].completed());
    EXPECT_EQ(loaded[1].id, "Swim");
    EXPECT_DOUBLE_EQ(loaded[1].percentCompleted, 60.0);
}

TEST_F(SocialTest, LocalServiceSurvivesABrokenFile) {
    Directory::CreateDirectory(Application::persistentDataPath());
    File::WriteAllText(LocalSocialPlatform::FilePath(), "{ not json");
    // The optional tells an empty list, 0, from a callback that never ran.
    std::optional<size_t> count;
    Social::LoadAchievements([&](std::vector<Achievement> list) { count = list.size(); });
    Step();
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(Debug::Contains("unreadable"));

    Social::localUser().Authenticate(nullptr);
    std::optional<bool> ok;
    Social::ReportProgress("Swim", 5.0, [&](bool r) { ok = r; });
    Step();
    // The broken file does not block later reports either.
    EXPECT_EQ(ok, true);
}

}  // namespace
