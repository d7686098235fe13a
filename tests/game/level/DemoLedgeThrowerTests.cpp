// The demo's ledge thrower: while the girl is near it lobs a stone at her every 2 to 4 s through
// its launcher (its character controller plays the throw, whose release launches); far from her
// it is still. The stones are read in the side view's picture.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "DemoLevelSupport.h"
#include "engine/render/SideView.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/ThrownProjectile.h"
#include "game/level/props/BallisticLauncher.h"

using namespace engine;
using namespace game;

namespace {

class DemoLedgeThrowerTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        LoadDemoWithPad(3);
        LetThePairPart();
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(girl);
        const Ref<GameObject> thrower = GameObject::Find("Ledge Thrower");
        ASSERT_TRUE(thrower);
        launcher = thrower->GetComponent<BallisticLauncher>();
        ASSERT_TRUE(launcher);
    }
    // The stones in flight that were not seen before.
    std::vector<Ref<ThrownProjectile>> NewStones() {
        std::vector<Ref<ThrownProjectile>> found;
        for (const Ref<ThrownProjectile>& p : Object::FindObjectsOfType<ThrownProjectile>()) {
            if (p->gameObject()->name().rfind("Ledge Stone", 0) != 0 || seen.count(p->GetInstanceID())) continue;
            seen.insert(p->GetInstanceID());
            found.push_back(p);
        }
        return found;
    }
    Ref<GameObject> girl;
    Ref<BallisticLauncher> launcher;
    // By instance id, not by address: a new stone may take the address of a gone one.
    std::set<int> seen;
};

}  // namespace

TEST_F(DemoLedgeThrowerTest, NearTheGirlItLobsAStoneAtHerEveryTwoToFourSecondsAndFarFromHerItIsStill) {
    Step(30);
    EXPECT_FALSE(launcher->get_Active()) << "she starts far from it";
    EXPECT_TRUE(NewStones().empty());
    // Both by the ledge's foot, so that the camera frames the ledge.
    PlaceCharacter(girl, Vector3(5.5f, -0.47f, 0));
    PlaceCharacter(CharacterLookup::GetCharacterObject(CharacterId::Fox), Vector3(5.0f, -0.47f, 0));
    Step();
    EXPECT_TRUE(launcher->get_Active());
    std::vector<int> launches;
    Ref<ThrownProjectile> first;
    for (int frame = 0; frame < 60 * 15 && launches.size() < 3; ++frame) {
        Step();
        for (const Ref<ThrownProjectile>& stone : NewStones()) {
            launches.push_back(frame);
            if (!first) first = stone;
        }
        if (first && launches.size() == 1 && frame == launches[0] + 6) {
            ASSERT_TRUE(first);
            EXPECT_LT(first->GetComponent<Rigidbody>()->velocity().x, 0.0f) << "toward her, west of it";
            EXPECT_GT(PaintedPixels(first->gameObject()), 2) << "the stone shows in flight";
        }
    }
    ASSERT_GE(launches.size(), 3u) << "it keeps throwing while she is near";
    for (size_t i = 1; i < launches.size(); ++i) {
        // The wait (2 to 4 s) runs from one release; the aim (0.6 s) and the throw up to its
        // release (0.35 s) come on top.
        const float seconds = float(launches[i] - launches[i - 1]) / 60.0f;
        EXPECT_GE(seconds, 2.0f);
        EXPECT_LE(seconds, 4.0f + 0.6f + 0.35f + 0.2f);
    }
    PlaceCharacter(girl, Vector3(-7.0f, -0.47f, 0));
    Step();
    EXPECT_FALSE(launcher->get_Active()) << "gone from it";
    Step(60 * 6);
    NewStones();
    Step(60 * 5);
    EXPECT_TRUE(NewStones().empty()) << "still while she is away";
}
