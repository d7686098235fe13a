// The demo's characters stay in play: the fox walked west from beside the key stone, and back,
// keeps to its play plane and stays on the ground; a fall below the level restarts the pair at
// the checkpoint, as a death does, instead of the camera following a character into the sky.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayBounds.h"
#include "game/core/GameManager.h"
#include "game/state/Checkpoint.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kGroundTop = -0.5f;
constexpr float kKeyStoneX = -10.5f;

class DemoPlayBoundsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        JoinPad();
        LetThePairPart();
        GameManager* manager = GameManager::get_ExistingInstance();
        ASSERT_NE(manager, nullptr);
        manager->SwitchCharacter(true);
        Step(5);
        fox = CharacterLookup::GetCharacterComponent<FoxAnimController>(CharacterId::Fox);
        ASSERT_TRUE(fox);
        ASSERT_EQ(manager->get_ActiveCharacterKind(), CharacterId::Fox);
    }
    Vector3 Feet() const { return fox->transform()->position(); }

    Ref<FoxAnimController> fox;
};

// Walked west past the key stone to the end of the west ground and back, the fox never leaves
// its plane nor the ground.
TEST_F(DemoPlayBoundsTest, TheFoxWalkedWestFromBesideTheKeyStoneKeepsToItsPlane) {
    PlaceCharacter(fox->gameObject(), Vector3(kKeyStoneX + 0.7f, kGroundTop + 0.03f, 0));
    Step(30);
    struct Leg {
        float axis;
        int frames;
    };
    float farthestWest = Feet().x;
    for (const Leg leg : {Leg{-1.0f, 300}, Leg{0.0f, 60}, Leg{1.0f, 240}}) {
        input->SetJoystickAxis(1, 0, leg.axis);
        for (int frame = 0; frame < leg.frames; ++frame) {
            Step();
            farthestWest = std::min(farthestWest, Feet().x);
            ASSERT_NEAR(Feet().z, 0.0f, 0.02f) << "walking " << leg.axis << ", frame " << frame << " at x " << Feet().x;
            ASSERT_GT(Feet().y, kGroundTop - 0.3f) << "walking " << leg.axis << ", frame " << frame << " at x " << Feet().x;
        }
    }
    input->SetJoystickAxis(1, 0, 0.0f);
    EXPECT_LT(farthestWest, kKeyStoneX - 1.0f) << "the fox walked on past the key stone";
}

// A character taken out of the level (below its lowest part, further than the margin) brings
// the pair back to the checkpoint, both on the ground again, and play goes on.
TEST_F(DemoPlayBoundsTest, AFallBelowTheLevelPutsThePairBackAtTheCheckpoint) {
    // The first switch made the level's checkpoint current.
    const Ref<Checkpoint> checkpoint = Checkpoint::GetCurrent();
    ASSERT_TRUE(checkpoint);
    const float checkpointX = checkpoint->transform()->position().x;
    ASSERT_GT(std::fabs(Feet().x - checkpointX), 2.0f) << "the fox starts away from it";
    const Ref<PlayBounds> bounds = fox->GetComponent<PlayBounds>();
    ASSERT_TRUE(bounds) << "the character carries its play bounds";
    EXPECT_LT(bounds->FallLimit(), kGroundTop - 5.0f) << "the limit lies under the level";

    // Walked off a few metres, then dropped out of the level.
    input->SetJoystickAxis(1, 0, 1.0f);
    Step(90);
    input->SetJoystickAxis(1, 0, 0.0f);
    PlaceCharacter(fox->gameObject(), Vector3(Feet().x, bounds->FallLimit() - 1.0f, 0));
    ASSERT_TRUE(StepUntil([] { return GameManager::get_Instance()->get_State() != PlayState::Playing; }, 10))
        << "the fall restarts play";
    ASSERT_TRUE(StepUntil([] { return GameManager::get_Instance()->get_State() == PlayState::Playing; }, 900))
        << "play comes back";
    Step(60);
    const Ref<GameObject> g = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<GameObject> f = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    ASSERT_TRUE(g && f);
    EXPECT_NEAR(g->transform()->position().x, checkpointX, 1.0f) << "the girl at the checkpoint";
    EXPECT_NEAR(f->transform()->position().x, checkpointX, 1.0f) << "the fox at the checkpoint";
    for (const Ref<GameObject>& c : {g, f}) {
        EXPECT_NEAR(c->transform()->position().y, kGroundTop, 0.05f) << c->name() << " on the ground";
        EXPECT_NEAR(c->transform()->position().z, 0.0f, 0.02f) << c->name() << " on its plane";
    }
    Step(120);
    EXPECT_EQ(GameManager::get_Instance()->get_State(), PlayState::Playing) << "no second restart";
}

// The level's floor is its fixed ground: a character or a creature far below it (fallen, or the one
// falling now) does not lower it, so the fall still ends in a restart.
TEST_F(DemoPlayBoundsTest, WhatFallsBelowTheLevelDoesNotLowerItsFloor) {
    const float floor = PlayBounds::LevelFloor();
    // A body its own code moves (kinematic, as the characters' and the creatures' are), far below.
    const Ref<GameObject> fallen = GameObject::Create("Fallen Creature");
    fallen->AddComponent<BoxCollider>();
    fallen->AddComponent<Rigidbody>()->set_isKinematic(true);
    fallen->transform()->set_position(Vector3(-44.0f, -500.0f, 0.0f));
    Step(70);  // past the floor's refresh
    EXPECT_NEAR(PlayBounds::LevelFloor(), floor, 0.01f) << "a kinematic body 500 below the level";
}

}  // namespace
