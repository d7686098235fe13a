/*
 * Checks how a spawner rations route query permits among the objects it spawned, what it passes on
 * to a new AI, and how it is listed in the registry. Spawn takes back the permits that new AIs
 * start with, so one seen later was handed out by the spawner. Watch then steps frame by frame,
 * notes who got a permit and when, and takes it back again. One round over the spawned list takes
 * half a second, divided equally among its entries, and the frame counts in the tests follow from
 * that at 60 frames a second.
 */
#include "game/ai/AISpawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/motor/MotorTestSupport.h"
#include "game/ai/AIRegistry.h"
#include "game/ai/BaseAI.h"
#include "game/ai/navigation/NavNodeGraph.h"

namespace {

using namespace motortest;

// The game root (with its registry and bus) of the motor tests, a spawner and its prefab.
class AISpawnerTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        withAI = GameObject::Create("CreaturePrefab");
        withAI->transform()->set_position(Vector3(0, -50, 0));
        withAI->AddComponent<BaseAI>();
        withoutAI = GameObject::Create("PlainPrefab");
        spawner = GameObject::Create("Spawner")->AddComponent<AISpawner>();
        for (const Ref<GameObject>& prefab : {withAI, withoutAI}) {
            WeightedSpawnEntry entry;
            entry.prefab = prefab;
            spawner->entries.push_back(entry);
        }
        // One frame lets the spawner's start run before a test spawns anything or looks at the
        // registry.
        Step();
    }
    // Spawns the entries (0 an AI, 1 a plain object); the AIs' permits are taken back.
    void Spawn(std::initializer_list<int> entries) {
        for (int e : entries) spawner->SpawnEntry(e);
        // A new BaseAI already holds a permit, which Watch would mistake for one given on the
        // first frame.
        for (const Ref<BaseAI>& ai : SpawnedAIs())
            if (ai) ai->SetRouteQueryAllowed(false);
    }
    // Keeps one slot for each spawned object, empty where the object is gone or has no BaseAI, so
    // that positions here match the spawner's list and its turn index.
    std::vector<Ref<BaseAI>> SpawnedAIs() const {
        std::vector<Ref<BaseAI>> ais;
        for (const Ref<GameObject>& o : spawner->get_Spawned()) ais.push_back(o ? o->GetComponent<BaseAI>() : Ref<BaseAI>());
        return ais;
    }
    // Steps the frames; each permit given is noted (the AI's index, the frame) and taken back.
    struct Permit {
        // The index counts spawned objects from 0. The frame counts from 1 within one Watch call,
        // so frames from different calls can't be compared.
        int index, frame;
    };
    std::vector<Permit> Watch(int frames) {
        std::vector<Permit> permits;
        const std::vector<Ref<BaseAI>> ais = SpawnedAIs();
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            for (size_t i = 0; i < ais.size(); ++i) {
                if (ais[i] && ais[i]->get_RouteQueryAllowed()) {
                    permits.push_back({int(i), frame});
                    // A permit left in place would be noted again on each following frame and
                    // would hide the next one given.
                    ais[i]->SetRouteQueryAllowed(false);
                }
            }
        }
        return permits;
    }
    static std::vector<int> Indices(const std::vector<Permit>& permits) {
        std::vector<int> out;
        for (const Permit& p : permits) out.push_back(p.index);
        return out;
    }

    Ref<GameObject> withAI, withoutAI;
    Ref<AISpawner> spawner;
};

TEST_F(AISpawnerTest, ThreeAIsGetPermitsInTurnOneEverySixthOfASecond) {
    Spawn({0, 0, 0});
    // Three entries share half a second, so a turn takes 1/6 s or 10 frames. 45 frames hold the
    // turns near 10, 20, 30 and 40, the last of which is the first AI's again.
    const std::vector<Permit> permits = Watch(45);
    ASSERT_EQ(Indices(permits), (std::vector<int>{0, 1, 2, 0}));
    for (size_t i = 1; i < permits.size(); ++i) EXPECT_NEAR(permits[i].frame - permits[i - 1].frame, 10, 1) << i;
}

TEST_F(AISpawnerTest, AShrunkListRestartsAtTheFirst) {
    Spawn({0, 0, 0});
    const std::vector<Ref<BaseAI>> ais = SpawnedAIs();
    // 22 frames cover just the turns near 10 and 20, which leaves the next index at 2. With two of
    // the three objects removed, that index lies past the end of the list.
    ASSERT_EQ(Indices(Watch(22)), (std::vector<int>{0, 1}));
    ASSERT_EQ(spawner->get_NextIndex(), 2);
    spawner->RemoveSpawned(ais[0]->gameObject());
    spawner->RemoveSpawned(ais[1]->gameObject());
    Step();
    EXPECT_EQ(spawner->get_NextIndex(), 0);
    // Half a second is 30 frames; the other four are slack.
    Step(34);  // one AI: its permit every half second
    EXPECT_TRUE(ais[2]->get_RouteQueryAllowed()) << "the one left, now at index 0";
}

TEST_F(AISpawnerTest, AnObjectWithoutAnAIOrDestroyedUsesItsTurn) {
    Spawn({0, 1, 0, 0});
    const std::vector<Ref<BaseAI>> ais = SpawnedAIs();
    // The object is destroyed but not removed from the spawner, so it keeps its slot. The list
    // stays four long and a turn stays 1/8 s; with RemoveSpawned it would be three long with turns
    // of 1/6 s.
    Object::Destroy(ais[3]->gameObject());
    const std::vector<Permit> permits = Watch(70);
    ASSERT_GE(permits.size(), 3u);
    EXPECT_EQ(permits[0].index, 0);
    EXPECT_EQ(permits[1].index, 2);
    EXPECT_EQ(permits[2].index, 0);
    // 1/8 s is 7.5 frames and a turn falls on a whole frame, so two turns take about 16. The turn
    // between the two permits belongs to the plain object at index 1, and in the next pair to the
    // destroyed one at index 3.
    EXPECT_NEAR(permits[1].frame - permits[0].frame, 16, 1) << "two turns of 1/8 s";
    EXPECT_NEAR(permits[2].frame - permits[1].frame, 16, 1) << "two turns again";
}

TEST_F(AISpawnerTest, ItsAIsLearnTheSpawnerTheGraphAndTheRange) {
    const Ref<NavNodeGraph> graph = GameObject::Create("Graph")->AddComponent<NavNodeGraph>();
    spawner->waypointNetwork = graph;
    spawner->spawnRange = 40.0f;
    Spawn({0});
    const Ref<BaseAI> ai = SpawnedAIs()[0];
    EXPECT_TRUE(ai->get_Spawner().SameHandle(spawner));
    EXPECT_TRUE(ai->get_WaypointNetwork().SameHandle(graph));
    EXPECT_EQ(ai->spawnRange, 40.0f);
    EXPECT_FALSE(withAI->GetComponent<BaseAI>()->get_Spawner().IsSet()) << "only the object spawned";
}

TEST_F(AISpawnerTest, TheSpawnerJoinsTheRegistryOnce) {
    AIRegistry* registry = AIRegistry::Instance();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->get_Spawners().size(), 1u) << "from its awake; its start added nothing";
    EXPECT_TRUE(spawner->get_Registered());
    registry->Register(spawner);
    EXPECT_EQ(registry->get_Spawners().size(), 1u);
    const Ref<AISpawner> second = GameObject::Create("Second")->AddComponent<AISpawner>();
    Step();
    ASSERT_EQ(registry->get_Spawners().size(), 2u);
    EXPECT_TRUE(registry->get_Spawners()[1].SameHandle(second));
    Object::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(registry->get_Spawners().size(), 2u) << "a destroyed spawner stays, dead";
    // The dead entry converts to false, so code that walks this list has to test each spawner
    // before using it.
    EXPECT_FALSE(registry->get_Spawners()[1]);
}

// Without a game root there is no registry and no bus: the spawner still spawns and rations.
class AISpawnerWithoutRootTest : public testsupport::EngineTest {};

TEST_F(AISpawnerWithoutRootTest, ItSpawnsAndHandsOutPermitsUnlisted) {
    const Ref<GameObject> prefab = GameObject::Create("CreaturePrefab");
    prefab->AddComponent<BaseAI>();
    const Ref<AISpawner> spawner = GameObject::Create("Spawner")->AddComponent<AISpawner>();
    WeightedSpawnEntry entry;
    entry.prefab = prefab;
    spawner->entries.push_back(entry);
    Step();
    spawner->SpawnEntry(0);
    ASSERT_EQ(spawner->get_Spawned().size(), 1u);
    const Ref<BaseAI> ai = spawner->get_Spawned()[0]->GetComponent<BaseAI>();
    // The permit the AI starts with has to go first, or the check below would pass without the
    // spawner's help. One AI waits 30 frames for its turn, and 40 are stepped.
    ai->SetRouteQueryAllowed(false);
    Step(40);
    EXPECT_TRUE(ai->get_RouteQueryAllowed());
    EXPECT_FALSE(spawner->get_Registered());
    EXPECT_FALSE(game::GameRoot::get_HasInstance()) << "no root was made on the way";
}

}  // namespace
