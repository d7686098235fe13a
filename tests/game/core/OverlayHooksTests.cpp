// The overlay hooks the game root always builds: present for their callers, inert in every state.
#include "game/core/OverlayHooks.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class OverlayHooksTest : public testsupport::EngineTest {};

// The state is read back after each of the three overlay calls, so a hook that changed it would
// show at that call.
TEST_F(OverlayHooksTest, TheStateIsMinusOneWhateverHappens) {
    EXPECT_EQ(OverlayHooks().GetOverlayState(), -1) << "a lone manager";
    // Called for its effect alone: making the root makes the manager looked up next.
    GameRoot::get_Instance();
    OverlayHooks* hooks = OverlayHooks::get_Instance();
    ASSERT_NE(hooks, nullptr);
    EXPECT_EQ(hooks->GetOverlayState(), -1);
    hooks->OnOverlayShown();
    EXPECT_EQ(hooks->GetOverlayState(), -1);
    hooks->NotifyStateChange();
    EXPECT_EQ(hooks->GetOverlayState(), -1);
    hooks->OnOverlayHidden();
    EXPECT_EQ(hooks->GetOverlayState(), -1);
    Step(3);
    // Called directly, on top of the frames just stepped; neither call may move the state or
    // replace the instance.
    hooks->OnUpdate();
    hooks->OnShutdown();
    EXPECT_EQ(hooks->GetOverlayState(), -1);
    EXPECT_EQ(OverlayHooks::get_Instance(), hooks) << "the same manager throughout";
}

}  // namespace
