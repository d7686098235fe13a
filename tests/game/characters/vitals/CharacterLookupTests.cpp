#include "game/characters/vitals/CharacterLookup.h"

#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/core/EventManager.h"

using namespace chartest;

namespace {

class CharacterLookupTest : public ControllerTest {
protected:
    // The player number of the character's input source; 0 without a player's source.
    static int PlayerOf(const Ref<CharacterAnimBase>& c) {
        const auto* p = dynamic_cast<const PlayerInputProvider*>(c->get_InputProvider());
        return p ? p->PlayerIndex() + 1 : 0;
    }
    Ref<GameManager> Manager() const { return GameManager::get_Instance(); }
};

}  // namespace

TEST_F(CharacterLookupTest, PlacedCharactersTakeTheirSlotsAndTheActiveOneTakesPlayerOne) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    EXPECT_TRUE(Manager()->GetCharacter(5) == girl->gameObject());
    EXPECT_TRUE(Manager()->GetCharacter(6) == fox->gameObject());
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);

    fox->SetActionSlot(7, true);
    Manager()->SwitchCharacter(false);
    EXPECT_EQ(PlayerOf(fox), 1);
    EXPECT_EQ(PlayerOf(girl), 2);
    Step(10);  // past the switch lock
    girl->SetActionSlot(4, true);
    Manager()->SwitchCharacter(false);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_FALSE(fox->IsActionSlotSet(7));  // the released character dropped its interaction

    // With a second player, the girl is player 1's and the fox player 2's, whoever was active.
    Manager()->SwitchCharacter(true);
    Manager()->set_SharedControl(false);
    CharacterLookup::AssignPlayers(6);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);
}

TEST_F(CharacterLookupTest, ALoneCharacterIsPlayedAndASecondOfTheSameKindWaits) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Step();
    EXPECT_EQ(PlayerOf(girl), 1);
    Ref<GirlAnimController> second = MakeCharacterOf<GirlAnimController>(Vector3(2, 0.03f, 0), "Girl 2");
    Step();
    EXPECT_TRUE(Manager()->GetCharacter(5) == girl->gameObject());
    EXPECT_EQ(second->get_InputProvider(), nullptr);
}

TEST_F(CharacterLookupTest, TheGirlsControllerRaisesItsModeFlagOnTheBusOncePerChange) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Step();
    int raised = 0;
    EventManager::Get()->AddListener(
        GameEventHandler([&](GameEventId, Ref<GameObject> sender, GameEventArgs*) { raised += sender == girl->gameObject(); }),
        GameEventId(HumanoidAnimController::kFlagFEvent));
    girl->set_FlagF(true);
    girl->set_FlagF(true);
    girl->set_FlagF(false);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(girl->get_FlagG());
}

TEST_F(CharacterLookupTest, TheirControllersTakeTheScreenEdgesOfTheBusThatNameThem) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    ScreenEdgeEventArgs args(fox->gameObject(), true, false, Vector2(-1, 0), Vector2(-1, 0));
    EventManager::Get()->Dispatch(GameEventId(ScreenEdgeEventArgs::kEvent), Ref<GameObject>(), &args);
    EXPECT_TRUE(fox->edgeBlockX);
    EXPECT_EQ(fox->edgeSideX, 1);
    EXPECT_FALSE(girl->edgeBlockX);
}
