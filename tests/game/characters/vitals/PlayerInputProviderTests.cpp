/*
 * Checks how PlayerInputProvider answers a character's input questions from the player's
 * controller, the presses queued on the owning character, and the gates for play state, blocked
 * input and button 2. A test scripts the joystick, calls Step() so that the state is read, and
 * then asks the provider. Queued presses, the play state and the input block take effect without a
 * further Step(), so a test can change them between two questions in the same frame. The fixture
 * must have booted the game and let both joysticks join before a provider can find its controller.
 */
#include "game/characters/vitals/PlayerInputProvider.h"

#include <gtest/gtest.h>

#include "../../../support/EngineFixture.h"
#include "../../data/TestTempFolder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlVariantAnimController.h"
#include "game/core/Boot.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"

using engine::ScriptedInput;
using game::CharacterAnimBase;
using game::InputHooks;
using game::PlayerInputProvider;
using game::PlayState;

namespace {

// A controller of the given class that never starts (it has no motor): the provider reads only
// its queued presses, its offered actions and its class.
template <class Controller = game::GirlAnimController>
engine::Ref<Controller> MakeOwner() {
    engine::Ref<Controller> c = engine::GameObject::Create("Character")->AddComponent<Controller>();
    c->set_enabled(false);
    return c;
}

// Joysticks 1 and 2 join as controllers 1 and 2 and belong to local players 1 and 2.
class PlayerInputProviderTest : public testsupport::EngineTest {
protected:
    // The data directory, the scripted input and the hooks are in place before Boot(), so that
    // start-up already meets the test's versions of them. Joining comes after it, since it needs
    // the running input system, and takes two frames: one for the press and one for the release.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataDirectory(folder.path());
        input = &ScriptedInput::Install();
        InputHooks& hooks = InputHooks::Get();
        // The hooks capture the fixture and read its members at each call, so assigning gameState
        // or button2 in a test is enough to change the answer.
        hooks.gameState = [this] { return gameState; };
        // Maps the zero-based index to a player id: 0 gives 1, 1 gives 2, and anything else gives
        // -1. Player number 3 has index 2 and therefore no local player, which the unknown player
        // test relies on.
        hooks.playerIdAt = [](int index) { return index == 0 ? 1 : index == 1 ? 2 : -1; };
        hooks.button2Allowed = [this] { return button2; };
        game::Boot();
        input->SetJoystickNames({"Pad One", "Pad Two"});
        // A button press is what makes a joystick join.
        input->PressJoystickButton(1, 0);
        input->PressJoystickButton(2, 0);
        Step();
        // Without this release and the Step() after it, button 0 would still be down when a test
        // starts, and pressing it again would not count as a new press.
        input->ReleaseJoystickButton(1, 0);
        input->ReleaseJoystickButton(2, 0);
        Step();
        owner = MakeOwner();
    }
    // The data directory is global and outlives the fixture, so it is reset here, before the
    // temporary folder is destroyed along with the other members.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetDataDirectory("");
    }
    PlayerInputProvider Make(int playerNumber) { return PlayerInputProvider(playerNumber, owner); }

    testsupport::TempFolder folder;
    ScriptedInput* input = nullptr;
    std::optional<PlayState> gameState = game::PlayState::Playing;
    bool button2 = true;
    engine::Ref<CharacterAnimBase> owner;
};

}  // namespace

TEST_F(PlayerInputProviderTest, AnswersEveryOperationFromItsPlayersController) {
    PlayerInputProvider p = Make(1);
    // Shipped bindings: A jump (1), B action (2), X interact (3), Y special (5).
    input->PressJoystickButton(1, 0);
    input->PressJoystickButton(1, 1);
    input->PressJoystickButton(1, 2);
    input->PressJoystickButton(1, 3);
    input->SetJoystickAxis(1, 0, 0.5f);
    // The vertical axes change sign on the way: -0.75 here is read as a move of +0.75, and 0.4 on
    // axis 4 as a look of -0.4. The horizontal axes 0 and 3 keep theirs.
    input->SetJoystickAxis(1, 1, -0.75f);
    input->SetJoystickAxis(1, 3, 0.6f);
    input->SetJoystickAxis(1, 4, 0.4f);
    input->PressJoystickButton(2, 0);  // the other player's press is not ours
    Step();
    EXPECT_FLOAT_EQ(p.GetMoveX(), 0.5f);
    EXPECT_FLOAT_EQ(p.GetMoveY(), 0.75f);
    EXPECT_TRUE(p.WasJumpPressed());
    EXPECT_TRUE(p.IsJumpHeld());
    EXPECT_FALSE(p.WasJumpReleased());
    EXPECT_TRUE(p.WasInteractPressed());
    EXPECT_TRUE(p.IsInteractHeld());
    EXPECT_TRUE(p.WasButton2Pressed());
    EXPECT_TRUE(p.IsButton2Held());
    EXPECT_TRUE(p.WasButton5Pressed());
    EXPECT_FALSE(p.IsAIControlled());
    EXPECT_TRUE(p.SuppressesDirectionEvents());
    EXPECT_FLOAT_EQ(p.GetLookX(), 0.6f);
    EXPECT_FLOAT_EQ(p.GetLookY(), -0.4f);
    EXPECT_EQ(p.LocalPlayer(), 1);
    EXPECT_EQ(p.PlayerIndex(), 0);

    input->ReleaseJoystickButton(1, 0);
    input->ReleaseJoystickButton(1, 1);
    input->ReleaseJoystickButton(1, 2);
    // Pressed and released are edges that hold for a single frame. This Step() makes the releases
    // visible and ends the earlier jump press.
    Step();
    EXPECT_TRUE(p.WasJumpReleased());
    EXPECT_TRUE(p.WasButton2Released());
    EXPECT_TRUE(p.WasInteractReleased(true));
    EXPECT_FALSE(p.WasJumpPressed());

    // The slot order of the interface is part of its contract.
    game::IPlayableCharacter& source = p;
    // Asked through the base reference, so the call goes by way of virtual dispatch.
    EXPECT_TRUE(source.SuppressesDirectionEvents());
}

TEST_F(PlayerInputProviderTest, PausedGameAnswersNothingAndKeepsQueuedPresses) {
    PlayerInputProvider p = Make(1);
    owner->queuedJump = true;
    owner->queuedInteractPress = true;
    input->PressJoystickButton(1, 0);
    input->SetJoystickAxis(1, 0, 1.0f);
    gameState = game::PlayState::Paused;
    Step();
    EXPECT_EQ(p.GetMoveX(), 0.0f);
    EXPECT_FALSE(p.IsJumpHeld());
    EXPECT_FALSE(p.WasJumpPressed());
    EXPECT_FALSE(p.WasInteractPressed());
    // The queue must survive the pause, so the play state has to be checked before a queued press
    // is taken. Taking it first would lose the press while still answering false.
    EXPECT_TRUE(owner->queuedJump);
    EXPECT_TRUE(owner->queuedInteractPress);

    gameState = game::PlayState::Playing;
    // No Step() lies between this and the change of state: the gate is read at the moment of the
    // question. The cleared flag below shows that the queued press was used up by this answer.
    EXPECT_TRUE(p.WasJumpPressed());
    EXPECT_FALSE(owner->queuedJump);
}

TEST_F(PlayerInputProviderTest, BlockedInputAnswersNothingButAcceptsStickInteract) {
    PlayerInputProvider p = Make(1);
    input->PressJoystickButton(1, 0);
    game::InputWrapper::SetInputBlocked(true);
    Step();
    EXPECT_FALSE(p.IsJumpHeld());
    // This answer runs against the others: it is true while input is blocked and false once the
    // block is lifted.
    EXPECT_TRUE(p.AcceptsStickInteract());
    // The block is static state, so it is lifted within the test. The button is still down in the
    // same frame, and IsJumpHeld() answers at once.
    game::InputWrapper::SetInputBlocked(false);
    EXPECT_TRUE(p.IsJumpHeld());
    EXPECT_FALSE(p.AcceptsStickInteract());
}

TEST_F(PlayerInputProviderTest, QueuedJumpIsReportedOnceEvenWithThePhysicalPress) {
    PlayerInputProvider p = Make(1);
    owner->queuedJump = true;
    input->PressJoystickButton(1, 0);
    Step();
    EXPECT_TRUE(p.WasJumpPressed());
    // The queued jump is cleared even though the physical press would have been enough for the
    // answer. Left in place, it would be reported as a second jump in the next frame, where the
    // button is merely held.
    EXPECT_FALSE(owner->queuedJump);
    Step();
    EXPECT_FALSE(p.WasJumpPressed());
}

TEST_F(PlayerInputProviderTest, QueuedReleaseIsClearedOnlyWhenConsumed) {
    PlayerInputProvider p = Make(1);
    owner->queuedInteractRelease = true;
    // The argument says whether the answer uses up the queued release. With false it can be asked
    // repeatedly; with true the flag is cleared, and the next question finds neither a queued nor
    // a physical release.
    EXPECT_TRUE(p.WasInteractReleased(false));
    EXPECT_TRUE(owner->queuedInteractRelease);
    EXPECT_TRUE(p.WasInteractReleased(true));
    EXPECT_FALSE(owner->queuedInteractRelease);
    EXPECT_FALSE(p.WasInteractReleased(true));
}

TEST_F(PlayerInputProviderTest, UnknownPlayerNumberAnswersNothing) {
    PlayerInputProvider p = Make(3);
    owner->queuedJump = true;
    input->PressJoystickButton(1, 0);
    input->SetJoystickAxis(1, 0, 1.0f);
    Step();
    EXPECT_EQ(p.LocalPlayer(), -1);
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(p.GetMoveX(), 0.0f);
    EXPECT_FALSE(p.WasJumpPressed());
    // A provider without a local player answers before it looks at the queue, so the press stays
    // with the character.
    EXPECT_TRUE(owner->queuedJump);
}

TEST_F(PlayerInputProviderTest, ButtonTwoSwitchGatesPressAndHoldOnly) {
    PlayerInputProvider p = Make(1);
    button2 = false;
    input->PressJoystickButton(1, 1);
    Step();
    EXPECT_FALSE(p.WasButton2Pressed());
    EXPECT_FALSE(p.IsButton2Held());
    input->ReleaseJoystickButton(1, 1);
    Step();
    // The release passes even with the switch off, so an action that began while button 2 was
    // allowed can still learn that it ended.
    EXPECT_TRUE(p.WasButton2Released());
}

TEST_F(PlayerInputProviderTest, BindingTableFollowsTheControllerClass) {
    struct Case {
        const char* name;
        engine::Ref<CharacterAnimBase> controller;
        int table;
    };
    // The girl's test comes first, so her variant (a girl's controller) reads her table.
    const Case cases[] = {{"girl", MakeOwner<game::GirlAnimController>(), 1},
                          {"fox", MakeOwner<game::FoxAnimController>(), 2},
                          {"girl variant", MakeOwner<game::GirlVariantAnimController>(), 1},
                          {"humanoid", MakeOwner<game::HumanoidAnimController>(), 1}};
    for (const Case& c : cases) {
        // Building the provider is what selects the table. Going back to 0 first keeps a value
        // left by the previous row from passing for the right one, since three of the four rows
        // expect table 1.
        game::InputWrapper::GetControllerForPlayer(2)->SetBindingTable(0);
        PlayerInputProvider p(2, c.controller);
        EXPECT_EQ(game::InputWrapper::GetControllerForPlayer(2)->GetBindingTable(), c.table) << c.name;
    }
}

TEST_F(PlayerInputProviderTest, TopActionComesFromTheOwner) {
    PlayerInputProvider p = Make(1);
    owner->SetActionSlot(2, true);
    owner->SetActionSlot(4, true);
    // Slots 2 and 4 are both on, yet only 2 counts as the top one. Slot 1 was never switched on,
    // so it is not the top action either, although its number is lower.
    EXPECT_TRUE(p.IsTopAction(2));
    EXPECT_FALSE(p.IsTopAction(4));
    EXPECT_FALSE(p.IsTopAction(1));
}

TEST_F(PlayerInputProviderTest, ControllerRemovedThenBackIsResolvedAgain) {
    PlayerInputProvider p = Make(1);
    // The provider was built while the controller existed, so it must not go on using that one. It
    // answers false while the controller is away and finds the new one by itself, without being
    // rebuilt.
    game::InputWrapper::get_InputManager()->RemoveControllerById(1);
    EXPECT_FALSE(p.IsJumpHeld());
    input->PressJoystickButton(1, 0);
    Step();  // the press makes joystick 1 join again
    Step();
    EXPECT_TRUE(p.IsJumpHeld());
}

TEST_F(PlayerInputProviderTest, DestroyedOwnerIsASetUpFault) {
    PlayerInputProvider p = Make(1);
    // Destroyed at once, with no Step() needed, while the provider still holds its handle. A
    // missing owner throws, unlike a missing player, for whom the answers are simply false or
    // zero.
    engine::Object::DestroyImmediate(owner->gameObject());
    EXPECT_THROW(p.WasJumpPressed(), engine::Exception);
    EXPECT_THROW(p.IsTopAction(0), engine::Exception);
}
