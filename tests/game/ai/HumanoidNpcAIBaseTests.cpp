// The non-player base: the nearest-candidate search (reach first, detection, in front, the fox
// left out), the candidate upkeep around event 42, the target override and the chase state base.
#include "game/ai/HumanoidNpcAIBase.h"

#include <gtest/gtest.h>

#include "NpcAIFixture.h"
#include "support/RootServices.h"

namespace {

using namespace game;

class HumanoidNpcAIBaseTest : public vitalstest::VitalsTest {
protected:
    // The base set-up comes first, then both characters, since the tests place the girl and the
    // fox and expect both as candidates.
    void SetUp() override {
        VitalsTest::SetUp();
        MakeBoth();
        npctest::PromiseBothCharacters();
    }
    // An NPC at the origin facing +x.
    Ref<HumanoidNpcAIBase> MakeNpc() {
        const Ref<GameObject> go = GameObject::Create("Npc");
        // Forward is +z without rotation, and a quarter turn about the y axis points it along +x.
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        return go->AddComponent<HumanoidNpcAIBase>();
    }
    // Only x varies, so for an NPC at the origin the distance is the absolute value of x and the
    // sign tells front from behind.
    void Place(float girlX, float foxX) {
        girl.go->transform()->set_position(Vector3(girlX, 0, 0));
        fox.go->transform()->set_position(Vector3(foxX, 0, 0));
    }
};

struct SearchCase {
    const char* name;
    float girlX;
    float foxX;
    float detection;
    bool requireInFront;
    bool includeFox;
    const char* expected;  // "Girl", "Fox" or nullptr
};

TEST_F(HumanoidNpcAIBaseTest, TheSearchTakesReachFirstThenTheNearestDetectedInFront) {
    // Reach overrides both nearness and facing: the girl at 2.5 beats the fox at 0.5, and at -2
    // she is found although she is behind. At -4 she is out of reach and facing counts again; the
    // fox at 50 would be in front, but that row leaves him out. A detection of -1 means no limit,
    // while 5 rules out the fox at 6.
    const SearchCase cases[] = {
        {"no detection limit", 1000.0f, 2000.0f, -1.0f, false, true, "Girl"},
        {"the girl within reach although the fox is nearer", 2.5f, 0.5f, -1.0f, false, true, "Girl"},
        {"outside reach the nearer", 10.0f, 5.0f, -1.0f, false, true, "Fox"},
        {"behind within reach", -2.0f, 50.0f, 3.0f, true, false, "Girl"},
        {"behind beyond reach", -4.0f, 50.0f, -1.0f, true, false, nullptr},
        {"beyond the detection distance", 10.0f, 6.0f, 5.0f, false, true, nullptr},
        {"the fox left out", 10.0f, 1.0f, -1.0f, false, false, "Girl"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.girlX, c.foxX);
        const Ref<GameObject> go = GameObject::Create("Npc");
        // Kept inactive until the three fields are set, so that they are in place before the NPC
        // awakes and lists its candidates.
        go->SetActive(false);
        go->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
        const Ref<HumanoidNpcAIBase> npc = go->AddComponent<HumanoidNpcAIBase>();
        npc->DetectionDistance = c.detection;
        npc->RequireInFront = c.requireInFront;
        npc->IncludeFox = c.includeFox;
        go->SetActive(true);
        Frames(1);
        ASSERT_TRUE(npc->HasCandidates());
        EXPECT_EQ(npc->FindTarget(), c.expected != nullptr);
        const Ref<GameObject> target = npc->GetTargetObject();
        // No target and a null expectation both become an empty string, which avoids building a
        // string from a null pointer.
        EXPECT_EQ(target ? target->name() : std::string(), c.expected ? std::string(c.expected) : std::string());
        // Removed at once, so that no NPC from this row is still listening or searching in the
        // next.
        Object::DestroyImmediate(go);
    }
}

TEST_F(HumanoidNpcAIBaseTest, EventFortyTwoEmptiesTheCandidatesAndTheNextUpdateRebuildsThem) {
    Place(10, 20);
    const Ref<HumanoidNpcAIBase> npc = MakeNpc();
    Frames(1);
    ASSERT_EQ(npc->get_Candidates().size(), 2u);
    ASSERT_TRUE(npc->FindTarget());
    // The list is emptied during the dispatch, while the rebuilding waits for an update. In
    // between, FindTarget fails but the target found earlier is still answered.
    testsupport::Bus()->Dispatch(GameEventId::CharacterSpawned, girl.go, nullptr);
    EXPECT_FALSE(npc->HasCandidates());
    EXPECT_EQ(npc->GetTargetObject(), girl.go) << "the target stays until the next search";
    EXPECT_FALSE(npc->FindTarget()) << "nothing to search";
    Frames(1);
    EXPECT_EQ(npc->get_Candidates().size(), 2u);
    // Destroyed, it hears no more events.
    Object::DestroyImmediate(npc->gameObject());
    // Nothing is asserted after this: the test passes if neither dispatch reaches the destroyed
    // NPC.
    testsupport::Bus()->Dispatch(GameEventId::CharacterSpawned, girl.go, nullptr);
    testsupport::Bus()->Dispatch(GameEventId::WorldNotice, girl.go, nullptr);
}

TEST_F(HumanoidNpcAIBaseTest, TheOverrideWinsWhileSetAndClearingItBringsBackTheFoundTarget) {
    Place(10, 20);
    const Ref<HumanoidNpcAIBase> npc = MakeNpc();
    Frames(1);
    ASSERT_TRUE(npc->FindTarget());
    const Ref<GameObject> marker = GameObject::Create("Marker");
    npc->SetTargetObject(marker);
    // The search still runs under the override, but its result stays hidden until the override is
    // cleared with an empty reference.
    npc->FindTarget();
    EXPECT_EQ(npc->GetTargetObject(), marker);
    npc->SetTargetObject(Ref<GameObject>());
    EXPECT_EQ(npc->GetTargetObject(), girl.go);
}

TEST_F(HumanoidNpcAIBaseTest, AnInactiveCandidateIsSkippedAndADestroyedOneNotListed) {
    // At 1 the girl is within reach and would win over the fox, so finding him proves that she was
    // skipped.
    Place(1, 10);
    const Ref<HumanoidNpcAIBase> npc = MakeNpc();
    Frames(1);
    girl.go->SetActive(false);
    ASSERT_TRUE(npc->FindTarget());
    EXPECT_EQ(npc->GetTargetObject(), fox.go);
    Object::DestroyImmediate(girl.go);
    // Called directly instead of waiting for an update. Only the fox is left to list.
    npc->BuildCandidates();
    EXPECT_EQ(npc->get_Candidates().size(), 1u);
}

TEST_F(HumanoidNpcAIBaseTest, TheChaseWalksToTheFoundTargetAndWithoutOneLeavesTheMoveAlone) {
    Place(10, 20);
    struct Case {
        const char* what;
        float detection;
        bool chases;
    };
    for (const Case& k : {Case{"nobody within 1", 1.0f, false}, Case{"the girl found", 100.0f, true}}) {
        SCOPED_TRACE(k.what);
        const Ref<HumanoidNpcAIBase> npc = MakeNpc();
        Frames(1);
        // Changed after the candidates were listed and still in force, because the distance is
        // applied by the search.
        npc->DetectionDistance = k.detection;
        const Vector3 earlier(5, 0, 0);
        npc->MoveTo(true, earlier);
        // The input points away from the girl at +10, so steering toward her has to flip its sign,
        // while an untouched move keeps the -0.3.
        npc->set_MoveInputX(-0.3f);
        // The state is not added to the AI. It works from its owner object alone, so one direct
        // Update shows its effect without the state machine.
        HumanoidNpcChaseStateBase chase(0, npc->gameObject());
        chase.Update();
        EXPECT_EQ(npc->get_Destination(), k.chases ? girl.go->transform()->position() : earlier);
        if (k.chases) EXPECT_GT(npc->get_MoveInputX(), 0.0f) << "it steers toward her";
        else EXPECT_FLOAT_EQ(npc->get_MoveInputX(), -0.3f) << "no steering";
        Object::DestroyImmediate(npc->gameObject());
    }
}

}  // namespace
