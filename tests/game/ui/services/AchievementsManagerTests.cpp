/*
 * Drives the achievements manager against a scripted social platform whose sign-in answer is
 * chosen beforehand and arrives when a frame is stepped. Show requests reach the manager over the
 * event bus or by a direct call to its handler, and the outcome is read from the platform's
 * counters, the stored attempt count and the number of failure events. The attempt count lives in
 * PlayerPrefs and so outlasts a manager, which is how one test can play several program runs. The
 * first fixture keeps the root from making its own Game Center manager; the last test lets it.
 */
#include "game/ui/services/AchievementsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/io/PlayerPrefs.h"
#include "engine/io/Social.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

namespace {

using namespace engine;
using namespace game;

// A root and a game manager (the bus dispatches only with one), the scripted Game Center, and
// a record of the failure events.
class AchievementsManagerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlayerPrefs::ReloadForTests();
        // The stored count decides whether a request may sign in at all, so a test must not start
        // with one left from before.
        PlayerPrefs::DeleteKey(AchievementsManager::kAttemptCountKey);
        social = std::make_shared<ScriptedSocialPlatform>();
        Social::set_Active(social);
        // The root's own service stays out of the way: the tests run theirs by hand.
        Application::set_platform(RuntimePlatform::IPhonePlayer);
        // Has to be set before MakeRoot. Otherwise the root would bring up a second real manager
        // on the same bus, and sign-in calls and failure events would be counted twice.
        AchievementsFactory::iPhoneService() = [] { return std::make_unique<NullAchievements>(); };
        MakeRoot();
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        // The failure event must carry neither sender nor arguments. Checking it in the listener
        // covers the payload in each test that provokes the event.
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                             EXPECT_FALSE(sender.IsSet());
                                             EXPECT_EQ(args, nullptr);
                                             ++unavailable;
                                         }),
                                         GameEventId::AchievementsUnavailable);
        Step();
    }
    void TearDown() override {
        PlayerPrefs::DeleteKey(AchievementsManager::kAttemptCountKey);
        PlatformTest::TearDown();
        // With the null service removed the factory makes its own choice again, which
        // PhoneAchievementsTest relies on.
        AchievementsFactory::iPhoneService() = nullptr;
    }
    // Goes through the bus, so a manager hears it between Start and Shutdown. A test that skips
    // Start calls OnShowRequested itself.
    static void AskToShow() { testsupport::Bus()->Dispatch(GameEventId::ShowAchievementsRequested, Ref<GameObject>(), nullptr); }
    // One run of the program: the service starts and its start-up sign-in is answered.
    std::unique_ptr<AchievementsManager> Run(bool signInWorks) {
        // Chosen before Start, because Start sends the sign-in. The Step after it delivers the
        // answer, so the returned manager already has Failed and the counter settled.
        social->set_authenticateResult(signInWorks);
        auto manager = std::make_unique<AchievementsManager>();
        manager->Start();
        Step();
        return manager;
    }

    std::shared_ptr<ScriptedSocialPlatform> social;
    int unavailable = 0;
};

// Four stored failures are over the limit, while three still allow a retry (next test). The
// request is therefore refused from the counter alone, with no sign-in of its own.
TEST_F(AchievementsManagerTest, TooManyFailedRunsAnswerTheRequestWithoutSigningIn) {
    PlayerPrefs::SetInt(AchievementsManager::kAttemptCountKey, 4);
    social->set_authenticateResult(false);
    AchievementsManager manager;
    manager.Start();
    AskToShow();  // before the start-up sign-in is answered: Failed is still clear
    EXPECT_EQ(unavailable, 1);
    EXPECT_EQ(social->authenticateCalls(), 1) << "only the start-up sign-in";
    EXPECT_EQ(social->shownCount(), 0);
    manager.Shutdown();
}

// Start is left out on purpose: no start-up sign-in runs, so the one call counted is the
// request's. A sign-in made for a request leaves the counter at 3, whereas a successful start-up
// one resets it to 0.
TEST_F(AchievementsManagerTest, AtThreeFailedRunsARequestSignsInAgainAndLeavesTheCounter) {
    PlayerPrefs::SetInt(AchievementsManager::kAttemptCountKey, 3);
    AchievementsManager manager;
    manager.OnShowRequested(GameEventId::ShowAchievementsRequested, Ref<GameObject>(), nullptr);
    EXPECT_EQ(social->authenticateCalls(), 1);
    EXPECT_EQ(social->shownCount(), 0) << "the answer comes in a later frame";
    Step();
    EXPECT_EQ(social->shownCount(), 1);
    EXPECT_EQ(AchievementsManager::AttemptCount(), 3);
    EXPECT_FALSE(manager.Failed);
    EXPECT_EQ(unavailable, 0);
    // Signed in now: the screen opens at once.
    manager.OnShowRequested(GameEventId::ShowAchievementsRequested, Ref<GameObject>(), nullptr);
    EXPECT_EQ(social->shownCount(), 2);
    EXPECT_EQ(social->authenticateCalls(), 1);
}

TEST_F(AchievementsManagerTest, FailedRunsCountUpAndAFailedRunAnswersEveryRequestWithTheFailure) {
    Run(false)->Shutdown();
    EXPECT_EQ(AchievementsManager::AttemptCount(), 1);
    const std::unique_ptr<AchievementsManager> second = Run(false);
    EXPECT_EQ(AchievementsManager::AttemptCount(), 2);
    EXPECT_TRUE(second->Failed);
    EXPECT_FALSE(GameCenterPlatform::defaultAchievementCompletionBanner());
    // Signing in would work from here on, and a count of 2 is still under the limit. The call
    // count staying at 2, one per run, thus shows that the failed run itself blocks the retry.
    social->set_authenticateResult(true);
    AskToShow();
    AskToShow();
    EXPECT_EQ(unavailable, 2);
    EXPECT_EQ(social->authenticateCalls(), 2) << "no retry once the run failed";
}

TEST_F(AchievementsManagerTest, ASignInResetsTheCounterTurnsTheBannerOnAndShowsOnRequest) {
    // Begins above zero, else a reset could not be told from a counter that was never touched.
    PlayerPrefs::SetInt(AchievementsManager::kAttemptCountKey, 2);
    const std::unique_ptr<AchievementsManager> manager = Run(true);
    EXPECT_EQ(AchievementsManager::AttemptCount(), 0);
    EXPECT_FALSE(manager->Failed);
    EXPECT_TRUE(GameCenterPlatform::defaultAchievementCompletionBanner());
    AskToShow();
    EXPECT_EQ(social->shownCount(), 1);
    manager->Shutdown();
    AskToShow();
    EXPECT_EQ(social->shownCount(), 1) << "no longer listening";
}

// A report made before sign-in is dropped rather than held back: the list is still empty after the
// player has signed in. Progress is a percentage, so 100.0 means fully earned.
TEST_F(AchievementsManagerTest, ReportingNeedsASignedInPlayer) {
    AchievementsManager::Report(AchievementId::Explorer);
    Step();
    EXPECT_TRUE(social->reports().empty());
    const std::unique_ptr<AchievementsManager> manager = Run(true);
    EXPECT_TRUE(social->reports().empty()) << "nothing was queued";
    AchievementsManager::Report(AchievementId::Explorer);
    Step();
    ASSERT_EQ(social->reports().size(), 1u);
    EXPECT_EQ(social->reports()[0].id, "Explorer");
    EXPECT_DOUBLE_EQ(social->reports()[0].progress, 100.0);
}

// The manager is destroyed without Shutdown while its sign-in is pending, so the answer arrives in
// the Step after the object is gone.
TEST_F(AchievementsManagerTest, AnAnswerAfterTheServiceWentIsDropped) {
    social->set_authenticateResult(true);
    {
        AchievementsManager manager;
        manager.Start();
    }
    Step();
    EXPECT_EQ(AchievementsManager::AttemptCount(), 0);
    // AttemptCount gives 0 for a missing key as well, so the key itself is checked: a late success
    // that was still handled would have written the reset.
    EXPECT_FALSE(PlayerPrefs::HasKey(AchievementsManager::kAttemptCountKey));
}

// The phone player's platform services make the manager, and it answers the menus' request.
class PhoneAchievementsTest : public gametest::PlatformTest {};

TEST_F(PhoneAchievementsTest, ThePhonePlayersServicesRunTheGameCenterManager) {
    const auto social = std::make_shared<ScriptedSocialPlatform>();
    Social::set_Active(social);
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    MakeRoot();
    GameObject::Create("Game manager")->AddComponent<GameManager>();
    // The scripted platform accepts a sign-in unless told otherwise, so these frames leave the
    // player signed in and the request below opens the screen without another Step.
    Step(2);
    ASSERT_NE(PlatformServicesManager::Get(), nullptr);
    EXPECT_NE(dynamic_cast<AchievementsManager*>(PlatformServicesManager::Get()->get_Achievements()), nullptr);
    EXPECT_TRUE(AchievementsManager::IsAuthenticated());
    testsupport::Bus()->Dispatch(GameEventId::ShowAchievementsRequested, Ref<GameObject>(), nullptr);
    EXPECT_EQ(social->shownCount(), 1);
}

}  // namespace
