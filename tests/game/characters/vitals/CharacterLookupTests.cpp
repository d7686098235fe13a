/*
 * Checks the static lookup that finds the playable characters and hands them to players. The first
 * fixture registers plain objects with a game manager by hand and tests queries, spawn points,
 * companions and player messages. The second uses real controllers that take their slots during a
 * step, then checks which player's input each one reads after switches and assignments. Both work
 * on shared state in the game manager, above all the active character and the shared control flag,
 * so the order of calls within a test matters.
 */
#include "game/characters/vitals/CharacterLookup.h"

#include <gtest/gtest.h>

#include <functional>

#include "../animation/controller/CharacterTestSupport.h"

#include "engine/object/Transform.h"
#include "engine/render/ImageEffects.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/characters/vitals/PlayerInputProvider.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/characters/AttachmentSlots.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// A root, a game manager, the girl (with her slots and inventory) and the fox, each with a
// companion AI.
class CharacterLookupTest : public gametest::PlatformTest {
protected:
    // The root and the game manager must exist before the characters are handed over. The girl
    // comes from the helper because SetCharacter refuses one without slots and inventory.
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = gametest::MakeGirlObject();
        girl->AddComponent<CompanionAI>();
        girl->transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
        fox = GameObject::Create("Fox");
        fox->AddComponent<CompanionAI>();
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
    }
    // The object is inactive while the kind is set, so the point already knows its character when
    // activation registers it.
    Ref<CharacterSpawnPoint> MakeSpawnPoint(int kind) {
        const Ref<GameObject> go = GameObject::Create("Spawn " + std::to_string(kind));
        go->SetActive(false);
        const Ref<CharacterSpawnPoint> point = go->AddComponent<CharacterSpawnPoint>();
        point->characterKind = kind;
        go->SetActive(true);
        return point;
    }

    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
};

TEST_F(CharacterLookupTest, CharactersByIdAndByPlayerNumber) {
    // GetCharacter takes a player number, 1 for the girl and 2 for the fox, while
    // GetCharacterObject takes a character id, 5 or 6. A number outside its range gives an empty
    // handle.
    EXPECT_TRUE(CharacterLookup::GetCharacter(1).SameHandle(girl));
    EXPECT_TRUE(CharacterLookup::GetCharacter(2).SameHandle(fox));
    EXPECT_FALSE(CharacterLookup::GetCharacter(0).IsSet());
    EXPECT_FALSE(CharacterLookup::GetCharacterObject(7).IsSet());
    EXPECT_EQ(CharacterLookup::GetCharacterPosition(CharacterId::Girl), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(CharacterLookup::BothCharactersPresent());
    EXPECT_TRUE(CharacterLookup::GetCharacterComponent<Inventory>(CharacterId::Girl));
    EXPECT_FALSE(CharacterLookup::GetCharacterComponent<Inventory>(CharacterId::Fox));
}

TEST_F(CharacterLookupTest, WhoIsWhoAndWhoIsTheOther) {
    const Ref<GameObject> stranger = GameObject::Create("Stranger");
    EXPECT_EQ(CharacterLookup::GetCharacterId(girl), 5);
    EXPECT_EQ(CharacterLookup::GetCharacterId(fox), 6);
    // 4 is the answer for an object that is neither character, and a null handle gets the same.
    EXPECT_EQ(CharacterLookup::GetCharacterId(stranger), 4);
    EXPECT_EQ(CharacterLookup::GetCharacterId(Ref<GameObject>()), 4);
    EXPECT_TRUE(CharacterLookup::IsPlayableCharacter(fox));
    EXPECT_FALSE(CharacterLookup::IsPlayableCharacter(stranger));
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(girl).SameHandle(fox));
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(fox).SameHandle(girl));
    // A stranger is answered with the girl, just as the fox is, so a result here does not prove
    // that the argument was a character. Null gives an empty handle.
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(stranger).SameHandle(girl));
    EXPECT_FALSE(CharacterLookup::GetOtherCharacter(Ref<GameObject>()).IsSet());
}

TEST_F(CharacterLookupTest, WithoutAGameManagerEverythingIsMissing) {
    // Immediate destruction is needed because the checks below run in the same frame.
    Object::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(CharacterLookup::GetCharacter(1).IsSet());
    EXPECT_FALSE(CharacterLookup::HasCharacter(CharacterId::Girl));
    EXPECT_EQ(CharacterLookup::GetCharacterId(girl), 4);
    // The fallback position is zero, which cannot be told from a character standing at the origin;
    // HasCharacter tells them apart.
    EXPECT_EQ(CharacterLookup::GetCharacterPosition(CharacterId::Girl), Vector3::zero);
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());
    EXPECT_FALSE(CharacterLookup::IsSwitchingBlocked());
    EXPECT_FALSE(CharacterLookup::GetSpawnPoint(CharacterId::Girl).IsSet());
    EXPECT_FALSE(CharacterLookup::IsAnyCompanionActive());
    CharacterLookup::AssignPlayers(CharacterId::Fox);  // nothing to hand over, nothing fails
    CharacterLookup::ReleaseCharacter(CharacterId::Fox);
}

TEST_F(CharacterLookupTest, ThePairNeedsASpawnPointAndItsCharacter) {
    // The fixture already has both characters, so the missing spawn point alone fails the check.
    // Below, the point stays and the girl is destroyed, which fails it from the other side.
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());  // both characters, no spawn point
    const Ref<CharacterSpawnPoint> girlsPoint = MakeSpawnPoint(CharacterId::Girl);
    EXPECT_TRUE(CharacterLookup::GetSpawnPoint(CharacterId::Girl).SameHandle(girlsPoint->gameObject()));
    EXPECT_TRUE(CharacterLookup::CheckCharacterPair());
    Object::DestroyImmediate(girl);
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());

    // Unregistering clears only the spawn point's own slot entry.
    const Ref<CharacterSpawnPoint> second = MakeSpawnPoint(CharacterId::Girl);
    // The second point has taken over the girl's entry by now. Clearing it without comparing
    // owners would lose the second point when the first is switched off.
    girlsPoint->gameObject()->SetActive(false);
    EXPECT_TRUE(CharacterLookup::GetSpawnPoint(CharacterId::Girl).SameHandle(second->gameObject()));
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(CharacterLookup::GetSpawnPoint(CharacterId::Girl).IsSet());
}

TEST_F(CharacterLookupTest, TheGirlNeedsHerSlotsAndInventory) {
    const Ref<GameObject> bare = GameObject::Create("Bare");
    const Ref<GameObject> slotsOnly = GameObject::Create("Slots only");
    slotsOnly->AddComponent<AttachmentSlots>();
    struct Case {
        int id;
        Ref<GameObject> object;
        bool accepted;
    };
    // Id 5 needs both parts: the bare object has neither and the other one lacks the inventory.
    // Ids 6 and 7 accept the bare object, but a null object is refused even for 6.
    const Case cases[] = {{5, girl, true},  {5, bare, false}, {5, slotsOnly, false},
                          {6, bare, true},  {7, bare, true},  {6, Ref<GameObject>(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + (c.object.IsSet() ? c.object->name() : "null"));
        EXPECT_EQ(CharacterLookup::CheckCharacterComponents(c.id, c.object), c.accepted);
    }
    // The bare object fails the check just tested, so the girl set by the fixture keeps her slot.
    manager->SetCharacter(CharacterId::Girl, bare);  // the game manager asks the lookup
    EXPECT_TRUE(manager->GetCharacter(CharacterId::Girl).SameHandle(girl));
}

TEST_F(CharacterLookupTest, CompanionQueriesAskTheAIsSuspendedInCharge) {
    const Ref<CompanionAI> girlsAI = girl->GetComponent<CompanionAI>();
    const Ref<CompanionAI> foxsAI = fox->GetComponent<CompanionAI>();
    EXPECT_FALSE(CharacterLookup::IsAnyCompanionActive());  // AIs wake inactive
    // With no active companion there is nothing left unsuspended, so the answer is true.
    EXPECT_TRUE(CharacterLookup::AreActiveCompanionsSuspended());
    foxsAI->set_IsActive(true);
    EXPECT_FALSE(CharacterLookup::IsAnyCompanionActive()) << "driving its character leaves switching to the player";
    EXPECT_TRUE(CharacterLookup::AreActiveCompanionsSuspended());
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    // A switch locks the next one for a while. Lifting the lock by hand lets the test switch back
    // at once, without stepping.
    manager->EnableSwitching();
    manager->SwitchCharacter(false);
    ASSERT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
    manager->EnableSwitching();
    // The first argument is the new suspension state. The fox's AI now counts as active and
    // unsuspended, so both answers flip.
    foxsAI->Suspend(false, false);  // in charge at its suspension, no longer suspended
    EXPECT_TRUE(CharacterLookup::IsAnyCompanionActive());
    EXPECT_FALSE(CharacterLookup::AreActiveCompanionsSuspended());
    // The fox's AI is still unsuspended, so the answer stays false until that one is suspended
    // too.
    girlsAI->Suspend(true, false);  // an inactive AI's suspension does not count
    EXPECT_FALSE(CharacterLookup::AreActiveCompanionsSuspended());
    foxsAI->Suspend(true, false);
    EXPECT_TRUE(CharacterLookup::AreActiveCompanionsSuspended());
    EXPECT_TRUE(foxsAI->get_SuspendedB());

    // The game manager refuses an unforced switch while an active companion is not suspended.
    foxsAI->Suspend(false, false);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Girl);
    // The same switch was just refused; true forces it past the unsuspended companion.
    manager->SwitchCharacter(true);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
}

TEST_F(CharacterLookupTest, TheOtherCharactersHealth) {
    // Without a character to start from, or without player health on the other one, the answer is
    // true. False needs a health component that has run out.
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(Ref<GameObject>()));
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));  // the fox has no player health
    const Ref<PlayerHealth> health = fox->AddComponent<PlayerHealth>();
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));
    health->set_Current(0.0f);
    EXPECT_FALSE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));
    // The question is about the other character: asked for the fox, the girl is checked, so the
    // fox's own empty health does not matter.
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(fox));  // the girl has none
    EXPECT_FALSE(CharacterLookup::GetHealthPool().IsSet());            // no pool in the root
}

TEST_F(CharacterLookupTest, SharedControlIsWhatAllowsSwitching) {
    EXPECT_FALSE(CharacterLookup::IsSwitchingBlocked());
    // Giving the fox to player 2 ends shared control, and that is what blocks switching. Releasing
    // the fox restores both.
    CharacterLookup::TakeCharacter(CharacterId::Fox, 2);
    EXPECT_FALSE(manager->get_SharedControl());
    EXPECT_TRUE(CharacterLookup::IsSwitchingBlocked());
    CharacterLookup::ReleaseCharacter(CharacterId::Fox);
    EXPECT_TRUE(manager->get_SharedControl());
    CharacterLookup::TakeCharacter(CharacterId::Girl, 1);  // the girl changes nothing of the flag
    EXPECT_TRUE(manager->get_SharedControl());
}

TEST_F(CharacterLookupTest, TheHandOverFocusesTheActiveAvatarOnTheGirl) {
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<DepthOfFieldEffect> dof = rig->AddComponent<DepthOfFieldEffect>();
    // The focus is set on the main avatar's depth of field effect, so the avatar and the effect
    // share one object.
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    for (int id : {5, 6}) {
        SCOPED_TRACE(id);
        // Cleared in each round, or the fox's round would pass on the focus left by the girl's.
        dof->objectFocus = Ref<Transform>();
        CharacterLookup::AssignPlayers(id);
        EXPECT_TRUE(dof->objectFocus.SameHandle(girl->transform()));
    }
    dof->objectFocus = Ref<Transform>();
    CharacterLookup::AssignPlayers(7);  // no such character: nothing
    EXPECT_FALSE(dof->objectFocus.IsSet());
}

TEST_F(CharacterLookupTest, APlayerLeavingHandsTheCharactersBack) {
    // The test never calls the lookup itself. Adding and removing players sends the messages, and
    // the change in the shared control flag shows that they were handled.
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    players->AddPlayer(2);  // message 0 with index 1: the second player takes over
    EXPECT_FALSE(manager->get_SharedControl());
    players->RemoveById(2);  // message 1 with index 1: the fox goes back
    EXPECT_TRUE(manager->get_SharedControl());
}

}  // namespace

namespace {

using namespace chartest;

// Characters with their controllers, placed in the scene.

class CharacterHandOverTest : public chartest::ControllerTest {
protected:
    // The player number of the character's input source; 0 without a player's source.
    static int PlayerOf(const Ref<CharacterAnimBase>& c) {
        // The player index counts from 0, so index 0 is player 1. A null provider or one of
        // another type fails the cast and gives 0.
        const auto* p = dynamic_cast<const PlayerInputProvider*>(c->get_InputProvider());
        return p ? p->PlayerIndex() + 1 : 0;
    }
    Ref<GameManager> Manager() const { return GameManager::get_Instance(); }
};

}  // namespace

TEST_F(CharacterHandOverTest, PlacedCharactersTakeTheirSlotsAndTheActiveOneTakesPlayerOne) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    // The controllers take their slots and their input during this step, so nothing about them can
    // be checked before it.
    Step();
    EXPECT_TRUE(Manager()->GetCharacter(CharacterId::Girl) == girl->gameObject());
    EXPECT_TRUE(Manager()->GetCharacter(CharacterId::Fox) == fox->gameObject());
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);

    // Set while the fox is still player 2's. It has to survive the fox being taken and vanish when
    // the switch back releases it.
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
    // Without shared control the requested id no longer decides: the fox is active and asked for,
    // yet the girl reads player 1.
    Manager()->set_SharedControl(false);
    CharacterLookup::AssignPlayers(CharacterId::Fox);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);
}

TEST_F(CharacterHandOverTest, ALoneCharacterIsPlayedAndASecondOfTheSameKindWaits) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Step();
    EXPECT_EQ(PlayerOf(girl), 1);
    Ref<GirlAnimController> second = MakeCharacterOf<GirlAnimController>(Vector3(2, 0.03f, 0), "Girl 2");
    Step();
    EXPECT_TRUE(Manager()->GetCharacter(CharacterId::Girl) == girl->gameObject());
    // The slot is held by the first girl, so the second is neither registered nor given any input.
    EXPECT_EQ(second->get_InputProvider(), nullptr);
}

TEST_F(CharacterHandOverTest, TheGirlsControllerRaisesItsModeFlagOnTheBusOncePerChange) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Step();
    // Her start raises the flag; from clear again, each change is heard once.
    EXPECT_TRUE(girl->get_FlagF());
    // Cleared before the listener is added, so this change is not counted.
    girl->DispatchEvent(false);
    int raised = 0;
    testsupport::Bus()->AddListener(
        GameEventHandler([&](GameEventId, Ref<GameObject> sender, GameEventArgs*) { raised += sender == girl->gameObject(); }),
        GameEventId::GirlFlagChanged);
    // Set, set again, cleared: the count goes 1, 1, 2, because repeating a value is not a change.
    girl->DispatchEvent(true);
    girl->DispatchEvent(true);
    girl->DispatchEvent(false);
    EXPECT_EQ(raised, 2);
    girl->set_FlagF(true);
    EXPECT_EQ(raised, 2) << "the plain setter raises nothing";
    EXPECT_TRUE(girl->get_FlagG());
}

TEST_F(CharacterHandOverTest, TheirControllersTakeTheScreenEdgesOfTheBusThatNameThem) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    // The arguments name the fox, so the girl must ignore them although both controllers hear the
    // bus.
    ScreenEdgeEventArgs args(fox->gameObject(), true, false, Vector2(-1, 0), Vector2(-1, 0));
    // The fox takes them only from a live sender (the framing camera's object).
    testsupport::Bus()->Dispatch(GameEventId::ScreenEdgeLockChanged, Ref<GameObject>(), &args);
    EXPECT_FALSE(fox->ScreenEdges().edgeBlockX);
    const Ref<GameObject> camera = GameObject::Create("Camera");
    testsupport::Bus()->Dispatch(GameEventId::ScreenEdgeLockChanged, camera, &args);
    EXPECT_TRUE(fox->ScreenEdges().edgeBlockX);
    // The vectors point to x = -1, and the fox stores that as side 1.
    EXPECT_EQ(fox->ScreenEdges().edgeSideX, 1);
    EXPECT_FALSE(girl->ScreenEdges().edgeBlockX);
}

// The hand-over by id, and with a second player on the fox: who reads which player's input, who
// was reset (its queued jump dropped) and who was released (its offered actions dropped).
TEST_F(CharacterHandOverTest, AssigningPlayersGivesEachCharacterItsPlayer) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    // One row gives the requested id, the shared control flag and what must follow: each
    // character's player number and whether it was released.
    struct Case {
        const char* name;
        int id;
        bool sharedControl;
        int girlsPlayer, foxsPlayer;
        bool girlReleased, foxReleased;
    };
    // With shared control the requested character gets player 1 and the other is released to
    // player 2. Asked for the fox, the girl loses slot 3 but keeps her queued jump, while the fox
    // keeps its slot and loses the jump. Without shared control both are taken, so both keep slots
    // and lose jumps.
    const Case cases[] = {
        {"the girl", 5, true, 1, 2, false, true},
        {"the fox", 6, true, 2, 1, true, false},
        {"a second player on the fox, asked for the fox", 6, false, 1, 2, false, false},
        {"a second player on the fox, asked for the girl", 5, false, 1, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager()->set_SharedControl(c.sharedControl);
        // Both characters are marked again for each row, since the row before has cleared part of
        // the marks. The casts give the list one common element type.
        for (CharacterAnimBase* ch : {static_cast<CharacterAnimBase*>(girl.get()), static_cast<CharacterAnimBase*>(fox.get())}) {
            ch->SetActionSlot(3, true);
            ch->get_queuedJump() = true;
        }
        CharacterLookup::AssignPlayers(c.id);
        EXPECT_EQ(PlayerOf(girl), c.girlsPlayer);
        EXPECT_EQ(PlayerOf(fox), c.foxsPlayer);
        EXPECT_EQ(girl->IsActionSlotSet(3), !c.girlReleased);
        EXPECT_EQ(fox->IsActionSlotSet(3), !c.foxReleased);
        // Being taken and being released leave opposite traces: a released character keeps its
        // queued jump, a taken one drops it.
        EXPECT_EQ(girl->get_queuedJump(), c.girlReleased);  // the taken ones are reset
        EXPECT_EQ(fox->get_queuedJump(), c.foxReleased);
    }
}

TEST_F(CharacterHandOverTest, APlayerLeavingGivesTheFoxBackOrReassignsFromTheGirl) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    CharacterLookup::TakeCharacter(CharacterId::Fox, 2);  // a second player has the fox
    EXPECT_TRUE(CharacterLookup::IsSwitchingBlocked());
    fox->SetActionSlot(3, true);
    // Index 1 is the second player. The fox is released, which clears its slot, and switching
    // opens again; it still reads player 2 because the girl is the active one.
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerRemoved, 1, nullptr);
    EXPECT_FALSE(CharacterLookup::IsSwitchingBlocked());
    EXPECT_EQ(PlayerOf(fox), 2);
    EXPECT_FALSE(fox->IsActionSlotSet(3));
    Manager()->SwitchCharacter(true);  // the fox is active now; the first player leaves
    ASSERT_EQ(Manager()->get_ActiveCharacterKind(), CharacterId::Fox);
    // Index 0 is the first player. The assignment starts from the girl, so she gets player 1 even
    // though the fox was active.
    HandlerStack::Get()->Broadcast(PlatformMessage::kLocalPlayerRemoved, 0, nullptr);
    EXPECT_EQ(PlayerOf(girl), 1);
    EXPECT_EQ(PlayerOf(fox), 2);
}

TEST_F(CharacterHandOverTest, WithTheSwitchRestrictionTheActiveControllerDecides) {
    Ref<GirlAnimController> girl = MakeCharacterOf<GirlAnimController>(Vector3(-2, 0.03f, 0), "Girl");
    Ref<FoxAnimController> fox = MakeCharacterOf<FoxAnimController>(Vector3(2, 0.03f, 0), "Fox");
    Step();
    // The game manager reaches the controllers through this linked function. It is called directly
    // here, with an object and a character id.
    const auto& allows = GameManager::links().controllerAllowsSwitch;
    // An object without a controller has nobody to decide, so the switch is refused.
    EXPECT_FALSE(allows(GameObject::Create("No controller"), 5));
    girl->set_IsMotorOverridden(true);
    EXPECT_TRUE(allows(girl->gameObject(), 5));
    girl->set_IsMotorOverridden(false);
    // An overridden motor allows the switch by itself; without it the answer follows the
    // controller's state, so the two are compared instead of expecting a fixed value.
    EXPECT_EQ(allows(girl->gameObject(), 5), girl->IsInStateH1());
}
