/*
 * Tests the achievement services that the platform root picks: the desktop one, which signs in and
 * reports through the engine's social service, and the null one, which does nothing. A scripted
 * social platform stands in for the real service and records the calls it gets. It is installed in
 * SetUp because sign-in starts while the root is being built, and the answer arrives a frame
 * later. The enum name parser is tested on its own at the end.
 */
#include "game/core/platform/Achievements.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/core/EventManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using engine::ScriptedSocialPlatform;

class AchievementsTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        social = std::make_shared<ScriptedSocialPlatform>();
        engine::Social::set_Active(social);
    }
    // The root on a desktop player, a game manager so that the bus delivers, and a listener of 73.
    DesktopAchievements* StartDesktop() {
        MakeRoot();
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        // The handler captures the fixture and counts into its member, so it may only be called
        // while the fixture lives.
        testsupport::Bus()->AddListener(
            GameEventHandler([this](GameEventId, Ref<GameObject>, GameEventArgs*) { ++unavailable; }),
            GameEventId::AchievementsUnavailable);
        return dynamic_cast<DesktopAchievements*>(PlatformServicesManager::Get()->get_Achievements());
    }
    static void RequestShow() { testsupport::Bus()->Dispatch(GameEventId::ShowAchievementsRequested, Ref<GameObject>(), nullptr); }

    std::shared_ptr<ScriptedSocialPlatform> social;
    int unavailable = 0;
};

TEST_F(AchievementsTest, TheDesktopAnswersTheShowRequestWithEvent73UntilShutDown) {
    DesktopAchievements* desktop = StartDesktop();
    ASSERT_NE(desktop, nullptr);
    RequestShow();
    EXPECT_EQ(unavailable, 1);
    // Shutting down must take the service off the bus: the second request leaves the count at 1.
    desktop->Shutdown();
    RequestShow();
    EXPECT_EQ(unavailable, 1);
    // No frame has run since the service was created, so the answer to its sign-in has not come in
    // yet.
    EXPECT_FALSE(desktop->get_IsSignedIn());
}

TEST_F(AchievementsTest, TheDesktopSignsInThroughTheEnginesServiceAndReportsUnlocks) {
    DesktopAchievements* desktop = StartDesktop();
    EXPECT_EQ(social->authenticateCalls(), 1);
    EXPECT_FALSE(desktop->get_IsSignedIn());  // the answer comes with the next frame
    Step(1);
    EXPECT_TRUE(desktop->get_IsSignedIn());

    // Empties the log so that the searches below can only match lines written by the two reports.
    engine::Debug::ClearEntries();
    desktop->LogReportA(AchievementId::TheEnd);
    desktop->LogReportB(AchievementId::Explorer);
    // Only the first call reaches the social service, as full progress under the enum's name. The
    // second is found in the log alone.
    ASSERT_EQ(social->reports().size(), 1u);
    EXPECT_EQ(social->reports()[0].id, "TheEnd");
    EXPECT_EQ(social->reports()[0].progress, 100.0);
    EXPECT_TRUE(engine::Debug::Contains("DesktopAchievements"));
    EXPECT_TRUE(engine::Debug::Contains("TheEnd"));
    EXPECT_TRUE(engine::Debug::Contains("Explorer"));
    // Being signed in changes nothing about the show request: the desktop still answers that
    // achievements are unavailable.
    RequestShow();
    EXPECT_EQ(unavailable, 1);
}

TEST_F(AchievementsTest, ARefusedSignInReportsNothing) {
    // Must be set before StartDesktop, which already makes the sign-in call.
    social->set_authenticateResult(false);
    DesktopAchievements* desktop = StartDesktop();
    Step(1);
    EXPECT_FALSE(desktop->get_IsSignedIn());
    desktop->LogReportA(AchievementId::FirstSteps);
    EXPECT_TRUE(social->reports().empty());
}

TEST_F(AchievementsTest, TheNullVariantDoesNothing) {
    // The variant is chosen when the root is built, so the platform has to be set first.
    engine::Application::set_platform(engine::RuntimePlatform::PS3);
    MakeRoot();
    AchievementsBase* service = PlatformServicesManager::Get()->get_Achievements();
    ASSERT_NE(dynamic_cast<NullAchievements*>(service), nullptr);
    service->LogReportA(AchievementId::TheEnd);
    service->ReportProgress(0, 50.0f);
    Step(2);
    EXPECT_EQ(social->authenticateCalls(), 0);
    EXPECT_TRUE(social->reports().empty());
}

TEST(EnumNameParser, ParsesNamesInAnyCaseAndFallsBackTo16) {
    // 16 is the value for no match. Case is ignored but spaces are not, so "The End" falls back
    // while "theend" gives 15.
    const std::vector<std::pair<std::string, int>> cases = {
        {"TheEnd", 15}, {"theend", 15}, {"THEEND", 15}, {"firststeps", 0}, {"Chapter3", 13},
        {"none", 16}, {"", 16}, {"The End", 16}, {"unknown", 16},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(static_cast<int>(EnumNameParser::ParseOrDefault(name)), id) << name;
    EXPECT_EQ(EnumNameParser::NameOf(AchievementId::TheEnd), "TheEnd");
    // A number outside the enum gets the same name as the fallback instead of failing.
    EXPECT_EQ(EnumNameParser::NameOf(static_cast<AchievementId>(99)), "None");
}

}  // namespace
