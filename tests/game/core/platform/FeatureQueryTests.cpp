/*
 * Checks that the two feature switches take their answers from console variables, and that they
 * answer false while no game root exists. The test first asks without a root, then boots the game
 * and puts a new variable under both names for each case.
 */
#include "game/core/platform/FeatureQuery.h"

#include <gtest/gtest.h>

#include "../../../support/EngineFixture.h"
#include "game/core/Boot.h"
#include "game/tools/console/DevConsole.h"

using game::DevConsole;
using game::FeatureQuery;
using game::GameVariable;

namespace {
class FeatureQueryTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(FeatureQueryTest, SwitchesReadTheirConsoleVariablesAsIntegers) {
    EXPECT_FALSE(FeatureQuery::IsSwitchOn());  // no game root: nothing is created to answer
    game::Boot();
    EXPECT_FALSE(FeatureQuery::IsSwitchOn());
    EXPECT_FALSE(FeatureQuery::IsSecondSwitchOn());

    struct Case {
        std::shared_ptr<GameVariable> value;
        bool on;
    };
    // The value as an integer decides: 0.9 becomes 0 and stays off, while 1.0 and 3 switch on. The
    // text "1" counts as off, so a switch has to hold a numeric variable.
    const Case cases[] = {{GameVariable::CreateFloat(0.9f, false), false},
                          {GameVariable::CreateFloat(1.0f, false), true},
                          {GameVariable::CreateInt(3, false), true},
                          {GameVariable::CreateInt(0, false), false},
                          {GameVariable::CreateString("1", false), false}};
    for (const Case& c : cases) {
        // Adding under a name already taken must make the new variable the one that is read.
        // Otherwise the later rows would still see the first row's 0.9.
        DevConsole::get_Instance()->AddVariable(FeatureQuery::kDevelopmentSwitchName, c.value);
        DevConsole::get_Instance()->AddVariable(FeatureQuery::kSecondSwitchName, c.value);
        EXPECT_EQ(FeatureQuery::IsSwitchOn(), c.on) << c.value->get_AsString();
        EXPECT_EQ(FeatureQuery::IsSecondSwitchOn(), c.on) << c.value->get_AsString();
    }
    EXPECT_TRUE(FeatureQuery::ConstantTrue());
    EXPECT_FALSE(FeatureQuery::ConstantFalse());
}
