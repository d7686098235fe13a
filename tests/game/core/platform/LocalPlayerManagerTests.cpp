/*
 * Checks how the list of local players, limited to two, reports its changes as platform messages.
 * An arrival is code 0 with the index, a removal is code 1 with the index and the player's id as
 * payload, and emptying the list ends with code 2. The fixture makes the root first, since that
 * also registers the recorder whose messages the tests compare. The last test follows a console
 * switch to the overlay object that shows the players.
 */
#include "game/core/platform/LocalPlayerManager.h"

#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"

namespace {

using game::LocalPlayerManager;
using gametest::Message;

class LocalPlayerManagerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        // The base set-up resets the application and engine state, so it has to run before the
        // root is made. A failed ASSERT here keeps the test body from running with a null manager.
        PlatformTest::SetUp();
        MakeRoot();
        players = LocalPlayerManager::get_Instance();
        ASSERT_NE(players, nullptr);
    }
    LocalPlayerManager* players = nullptr;
};

TEST_F(LocalPlayerManagerTest, AddsAtMostTwoPlayersAndAnnouncesEachIndex) {
    players->AddPlayer(3);
    players->AddPlayer(4);
    players->AddPlayer(9);  // a third player is refused
    players->AddPlayer(3);  // and so is a duplicate
    // The -2 is the recorder's mark for a message without a payload. The two refused calls leave
    // no message at all.
    EXPECT_EQ(handler.messages, (std::vector<Message>{{0, 0, -2}, {0, 1, -2}}));
    EXPECT_EQ(players->get_Count(), 2);
    EXPECT_EQ(players->IndexOf(4), 1);
    EXPECT_EQ(players->IndexOf(9), -1);
    EXPECT_EQ(players->get_First()->get_Id(), 3);
    EXPECT_EQ(players->GetPlayer(2), nullptr);
    EXPECT_EQ(players->GetPlayer(-1), nullptr);
    EXPECT_EQ(players->FindPlayer(4), players->GetPlayer(1));
}

TEST_F(LocalPlayerManagerTest, RemovalsAnnounceAsTheTableSays) {
    struct Case {
        const char* name;
        std::function<void(LocalPlayerManager&)> act;
        std::vector<Message> expected;
        int countAfter;
    };
    // Removing index 0 takes everyone out from the back: index 1 with id 4, index 0 with id 3,
    // then code 2. Removing only the second player leaves one behind, so no code 2 follows.
    const std::vector<Case> cases = {
        {"second at index 1", [](LocalPlayerManager& m) { m.RemovePlayerAt(1); }, {{1, 1, 4}}, 1},
        {"first removes everyone", [](LocalPlayerManager& m) { m.RemovePlayerAt(0); },
         {{1, 1, 4}, {1, 0, 3}, {2, 0, -2}}, 0},
        {"invalid index ignored", [](LocalPlayerManager& m) { m.RemovePlayerAt(2); }, {}, 2},
        {"all but first", [](LocalPlayerManager& m) { m.RemoveAllButFirst(); }, {{1, 1, 4}}, 1},
        {"by id of the second", [](LocalPlayerManager& m) { m.RemoveById(4); }, {{1, 1, 4}}, 1},
        {"by id of the first", [](LocalPlayerManager& m) { m.RemoveById(3); },
         {{1, 1, 4}, {1, 0, 3}, {2, 0, -2}}, 0},
        {"by second id announces the own id", [](LocalPlayerManager& m) {
             // The second id is moved away from the own id, 40 against 4, so that the payload 4
             // shows which of the two is announced.
             m.GetPlayer(1)->set_IdB(40);
             m.RemoveBySecondId(40);
         }, {{1, 1, 4}}, 1},
        {"by second id silently", [](LocalPlayerManager& m) {
             m.GetPlayer(1)->set_IdB(40);
             m.RemoveBySecondId(40, false);
         }, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings each row to the same two players, ids 3 and 4. The messages this causes are
        // cleared, so that only those of the row's own action are compared.
        players->RemoveAll();
        players->AddPlayer(3);
        players->AddPlayer(4);
        handler.messages.clear();
        c.act(*players);
        EXPECT_EQ(handler.messages, c.expected);
        EXPECT_EQ(players->get_Count(), c.countAfter);
    }
}

TEST_F(LocalPlayerManagerTest, RemoveAllOnAnEmptyListSendsOnlyMessage2) {
    players->RemoveAll();
    EXPECT_EQ(handler.messages, (std::vector<Message>{{2, 0, -2}}));
    EXPECT_FALSE(players->HasPlayers());
    EXPECT_EQ(players->get_First(), nullptr);
}

TEST_F(LocalPlayerManagerTest, SecondIdsMatchTheFirstPlayer) {
    players->AddPlayer(7);
    // A player added by one id answers to it as second id too, until set_IdB separates them. From
    // then on 70 matches and 7 does not.
    EXPECT_TRUE(players->IsFirstSecondId(7));
    players->get_First()->set_IdB(70);
    EXPECT_FALSE(players->IsFirstSecondId(7));
    EXPECT_TRUE(players->IsFirstSecondId(70));
    EXPECT_EQ(players->IndexOfSecondId(70), 0);
    EXPECT_EQ(players->IndexOfSecondId(7), -1);
    // This constructor takes the second id first: (11, 12) gives id 12 and second id 11.
    game::LocalPlayer separate(11, 12);
    EXPECT_EQ(separate.get_Id(), 12);
    EXPECT_EQ(separate.get_IdB(), 11);
    EXPECT_FALSE(separate.ReadFlag());
}

TEST_F(LocalPlayerManagerTest, TheConsoleSwitchRaisesTheOverlayThatListsThePlayers) {
    players->AddPlayer(3);
    players->AddPlayer(8);
    EXPECT_EQ(players->DescribeForOverlay(), (std::vector<std::string>{"players: 2", "player 0 id 3", "player 1 id 8"}));
    Step(2);
    EXPECT_FALSE(players->get_Overlay().IsSet());

    game::ConsoleVariable debugSwitch(LocalPlayerManager::kDebugSwitchName, 0, 1);
    debugSwitch.SetInt(1);
    Step(2);
    const engine::Ref<engine::GameObject> overlay = players->get_Overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->name(), LocalPlayerManager::kOverlayName);
    const std::vector<std::string> drawn = engine::GUI::DrawnTexts();
    for (const char* line : {"Local players", "players: 2", "player 1 id 8"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), line), drawn.end()) << line;

    debugSwitch.SetInt(0);
    Step(2);
    // This copy was taken while the switch was on and has not been assigned since. That it now
    // tests false shows the object itself is gone, not just the manager's link to it.
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(players->get_Overlay().IsSet());
}

}  // namespace
