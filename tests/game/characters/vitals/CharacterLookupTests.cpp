#include "game/characters/vitals/CharacterLookup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/object/Transform.h"
#include "engine/render/ImageEffects.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/CharacterTestSupport.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/ui/widgets/AttachmentSlots.h"

namespace {

using namespace game;

// A root, a game manager, the girl (with her slots and inventory) and the fox, each with a
// companion AI.
class CharacterLookupTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = gametest::MakeGirlObject();
        girl->AddComponent<CompanionAI>();
        girl->transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
        fox = GameObject::Create("Fox");
        fox->AddComponent<CompanionAI>();
        manager->SetCharacter(5, girl);
        manager->SetCharacter(6, fox);
    }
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
    EXPECT_TRUE(CharacterLookup::GetCharacter(1).SameHandle(girl));
    EXPECT_TRUE(CharacterLookup::GetCharacter(2).SameHandle(fox));
    EXPECT_FALSE(CharacterLookup::GetCharacter(0).IsSet());
    EXPECT_FALSE(CharacterLookup::GetCharacterObject(7).IsSet());
    EXPECT_EQ(CharacterLookup::GetCharacterPosition(5), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(CharacterLookup::BothCharactersPresent());
    EXPECT_TRUE(CharacterLookup::GetCharacterComponent<Inventory>(5));
    EXPECT_FALSE(CharacterLookup::GetCharacterComponent<Inventory>(6));
}

TEST_F(CharacterLookupTest, WhoIsWhoAndWhoIsTheOther) {
    const Ref<GameObject> stranger = GameObject::Create("Stranger");
    EXPECT_EQ(CharacterLookup::GetCharacterId(girl), 5);
    EXPECT_EQ(CharacterLookup::GetCharacterId(fox), 6);
    EXPECT_EQ(CharacterLookup::GetCharacterId(stranger), 4);
    EXPECT_EQ(CharacterLookup::GetCharacterId(Ref<GameObject>()), 4);
    EXPECT_TRUE(CharacterLookup::IsPlayableCharacter(fox));
    EXPECT_FALSE(CharacterLookup::IsPlayableCharacter(stranger));
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(girl).SameHandle(fox));
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(fox).SameHandle(girl));
    EXPECT_TRUE(CharacterLookup::GetOtherCharacter(stranger).SameHandle(girl));
    EXPECT_FALSE(CharacterLookup::GetOtherCharacter(Ref<GameObject>()).IsSet());
}

TEST_F(CharacterLookupTest, WithoutAGameManagerEverythingIsMissing) {
    Object::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(CharacterLookup::GetCharacter(1).IsSet());
    EXPECT_FALSE(CharacterLookup::HasCharacter(5));
    EXPECT_EQ(CharacterLookup::GetCharacterId(girl), 4);
    EXPECT_EQ(CharacterLookup::GetCharacterPosition(5), Vector3::zero);
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());
    EXPECT_FALSE(CharacterLookup::IsSwitchingBlocked());
    EXPECT_FALSE(CharacterLookup::GetSpawnPoint(5).IsSet());
    EXPECT_FALSE(CharacterLookup::IsAnyCompanionActive());
    CharacterLookup::AssignPlayers(6);  // nothing to hand over, nothing fails
    CharacterLookup::ReleaseCharacter(6);
}

TEST_F(CharacterLookupTest, ThePairNeedsASpawnPointAndItsCharacter) {
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());  // both characters, no spawn point
    const Ref<CharacterSpawnPoint> girlsPoint = MakeSpawnPoint(5);
    EXPECT_TRUE(CharacterLookup::GetSpawnPoint(5).SameHandle(girlsPoint->gameObject()));
    EXPECT_TRUE(CharacterLookup::CheckCharacterPair());
    Object::DestroyImmediate(girl);
    EXPECT_FALSE(CharacterLookup::CheckCharacterPair());

    // Unregistering clears only the spawn point's own slot entry.
    const Ref<CharacterSpawnPoint> second = MakeSpawnPoint(5);
    girlsPoint->gameObject()->SetActive(false);
    EXPECT_TRUE(CharacterLookup::GetSpawnPoint(5).SameHandle(second->gameObject()));
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(CharacterLookup::GetSpawnPoint(5).IsSet());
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
    const Case cases[] = {{5, girl, true},  {5, bare, false}, {5, slotsOnly, false},
                          {6, bare, true},  {7, bare, true},  {6, Ref<GameObject>(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + (c.object.IsSet() ? c.object->name() : "null"));
        EXPECT_EQ(CharacterLookup::CheckCharacterComponents(c.id, c.object), c.accepted);
    }
    manager->SetCharacter(5, bare);  // the game manager asks the lookup
    EXPECT_TRUE(manager->GetCharacter(5).SameHandle(girl));
}

TEST_F(CharacterLookupTest, CompanionQueriesAskTheActiveAIs) {
    const Ref<CompanionAI> girlsAI = girl->GetComponent<CompanionAI>();
    const Ref<CompanionAI> foxsAI = fox->GetComponent<CompanionAI>();
    EXPECT_FALSE(CharacterLookup::IsAnyCompanionActive());  // AIs wake inactive
    EXPECT_TRUE(CharacterLookup::AreActiveCompanionsSuspended());
    foxsAI->set_IsActive(true);
    EXPECT_TRUE(CharacterLookup::IsAnyCompanionActive());
    EXPECT_FALSE(CharacterLookup::AreActiveCompanionsSuspended());
    girlsAI->Suspend(true, false);  // an inactive AI's suspension does not count
    EXPECT_FALSE(CharacterLookup::AreActiveCompanionsSuspended());
    foxsAI->Suspend(true, false);
    EXPECT_TRUE(CharacterLookup::AreActiveCompanionsSuspended());
    EXPECT_TRUE(foxsAI->get_SuspendedB());

    // The game manager refuses an unforced switch while an active companion is not suspended.
    foxsAI->Suspend(false, false);
    manager->SwitchCharacter(false);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 5);
    manager->SwitchCharacter(true);
    EXPECT_EQ(manager->get_ActiveCharacterKind(), 6);
}

TEST_F(CharacterLookupTest, TheOtherCharactersHealth) {
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(Ref<GameObject>()));
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));  // the fox has no player health
    const Ref<PlayerHealth> health = fox->AddComponent<PlayerHealth>();
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));
    health->set_CurrentHealth(0.0f);
    EXPECT_FALSE(CharacterLookup::IsOtherCharacterAliveOrMissing(girl));
    EXPECT_TRUE(CharacterLookup::IsOtherCharacterAliveOrMissing(fox));  // the girl has none
    EXPECT_FALSE(CharacterLookup::GetHealthPool().IsSet());            // no pool in the root
}

TEST_F(CharacterLookupTest, SharedControlIsWhatAllowsSwitching) {
    EXPECT_FALSE(CharacterLookup::IsSwitchingBlocked());
    CharacterLookup::TakeCharacter(6, 2);
    EXPECT_FALSE(manager->get_SharedControl());
    EXPECT_TRUE(CharacterLookup::IsSwitchingBlocked());
    CharacterLookup::ReleaseCharacter(6);
    EXPECT_TRUE(manager->get_SharedControl());
    CharacterLookup::TakeCharacter(5, 1);  // the girl changes nothing of the flag
    EXPECT_TRUE(manager->get_SharedControl());
}

TEST_F(CharacterLookupTest, TheHandOverFocusesTheActiveAvatarOnTheGirl) {
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<DepthOfFieldEffect> dof = rig->AddComponent<DepthOfFieldEffect>();
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    for (int id : {5, 6}) {
        SCOPED_TRACE(id);
        dof->objectFocus = Ref<Transform>();
        CharacterLookup::AssignPlayers(id);
        EXPECT_TRUE(dof->objectFocus.SameHandle(girl->transform()));
    }
    dof->objectFocus = Ref<Transform>();
    CharacterLookup::AssignPlayers(7);  // no such character: nothing
    EXPECT_FALSE(dof->objectFocus.IsSet());
}

TEST_F(CharacterLookupTest, APlayerLeavingHandsTheCharactersBack) {
    LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    players->AddPlayer(1);
    players->AddPlayer(2);  // message 0 with index 1: the second player takes over
    EXPECT_FALSE(manager->get_SharedControl());
    players->RemoveById(2);  // message 1 with index 1: the fox goes back
    EXPECT_TRUE(manager->get_SharedControl());
}

}  // namespace
