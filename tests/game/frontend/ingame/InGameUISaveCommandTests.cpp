// The in-game interface's developer commands on a save game manager with its storage: they run
// in the order 2, 1, 4, 3, 5, once each, and go back to 0.
#include <gtest/gtest.h>

#include "game/state/SaveGameManagerFixture.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/RootServices.h"

using namespace game;

namespace {

class InGameUISaveCommandTest : public savetest::SaveManagerTest {
protected:
    void Run(std::initializer_list<int> numbers) {
        const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
        for (const int n : numbers) ui->Variable(n)->SetInt(1);
        Step();
        for (const int n : numbers) EXPECT_EQ(ui->Variable(n)->get_IntValue(), 0) << n;
    }
};

TEST_F(InGameUISaveCommandTest, LockRunsBeforeUnlockAndClearingTheStorageComesLast) {
    Run({3, 4});
    EXPECT_EQ(Stored("UnlockedLevels"), "10,20,30") << "4 locked, then 3 unlocked";
    Run({1});
    EXPECT_EQ(saves->GetUnlockedInsightIds().size(), 4u);
    Run({3, 5});
    EXPECT_FALSE(store->HasKey("UnlockedLevels")) << "5 after 3: cleared";
}

}  // namespace
