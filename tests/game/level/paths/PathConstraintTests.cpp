#include "game/level/paths/PathConstraint.h"

#include <gtest/gtest.h>

#include "game/level/LookAtController.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::PathConstraint;

namespace {
class PathConstraintTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(PathConstraintTest, LookingOffKeepsTheModeAsideAndASecondOffKeepsIt) {
    Ref<PathConstraint> c = GameObject::Create("Rope body")->AddComponent<game::LookAtController>();
    EXPECT_TRUE(c->IsLooking());  // projection along the tangent by default
    c->projectionMode = 1;
    c->SetLookActive(false);
    EXPECT_FALSE(c->IsLooking());
    c->SetLookActive(false);
    c->SetLookActive(true);
    EXPECT_EQ(c->projectionMode, 1);
}

TEST_F(PathConstraintTest, ATargetNeedsTheSwitchAndALinkAndTheWeightStaysInRangeWhenAdded) {
    Ref<GameObject> go = GameObject::Create("Character");
    Ref<PathConstraint> c = go->AddComponent<PathConstraint>();
    EXPECT_FALSE(c->get_HasTarget());
    c->set_PathLink(go->transform());
    EXPECT_TRUE(c->get_HasTarget());
    c->set_Enabled(false);
    EXPECT_FALSE(c->get_HasTarget());
    c->SetWeightOn(true);
    c->AddWeight(0.5f);
    EXPECT_EQ(c->get_Weight(), 1.0f);
    c->AddWeight(-1.5f);
    EXPECT_EQ(c->get_Weight(), 0.0f);
    c->set_Weight(1.25f);  // written as it is
    EXPECT_EQ(c->get_Weight(), 1.25f);
}
