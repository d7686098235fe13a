// The weighted spawner as a level runs it: spawning at jittered intervals while a character
// stands in it, pausing while nobody does, the alternate interval, bursts, the alive cap, and
// the spawned critters' reactions to the level's events, down to a checkpoint's clearing.
#include "game/level/props/WeightedRandomSpawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../characters/motor/MotorTestSupport.h"
#include "game/characters/interaction/HoldObjectBehavior.h"
#include "game/core/EventManager.h"
#include "game/level/props/SpawnedCritter.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/RigidbodyPushTrigger.h"
#include "game/triggers/TraversalEventArgs.h"

using namespace motortest;

namespace {

// Twenty frames make one second. The time tolerances below are multiples of this step, because a
// spawn can only be seen on a frame boundary.
constexpr float kFrame = 0.05f;

class SpawnerTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        prefab = GameObject::Create("Critter");
        // The prefab is a live object in the scene, so it is parked far below the volume where the
        // visitor and the spawned copies are.
        prefab->transform()->set_position(Vector3(0, -50, 0));
        visitor = MakeBox("Girl", Vector3(20, 5, 0), Vector3(0.5f, 0.5f, 0.5f))->gameObject()->AddComponent<Rigidbody>();
        // Kinematic, so the visitor neither falls nor gets pushed and is inside the volume only
        // when a test moves it there.
        visitor->set_isKinematic(true);
    }
    // A volume at (0, 5) that a character activates; configure runs before it wakes.
    Ref<WeightedRandomSpawner> MakeSpawner(const std::function<void(WeightedRandomSpawner&)>& configure = {}) {
        const Ref<GameObject> go = GameObject::Create("Spawner");
        go->SetActive(false);
        go->transform()->set_position(Vector3(0, 5, 0));
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        // Centred on (0, 5, 0), the volume reaches two units each way, so the visitor's resting
        // place at x = 20 is well outside.
        box->set_size(Vector3(4, 4, 4));
        box->set_isTrigger(true);
        const Ref<WeightedRandomSpawner> spawner = go->AddComponent<WeightedRandomSpawner>();
        // The defaults come first, then the shared settings and the single entry, and the test's
        // configure last. A reset any later would wipe out what was set before it.
        spawner->ResetDefaults();
        spawner->options = TriggerBase::kExcludeLayer;
        WeightedSpawnEntry entry;
        entry.prefab = prefab;
        spawner->entries.push_back(entry);
        if (configure) configure(*spawner);
        go->SetActive(true);
        return spawner;
    }
    void Enter() { Move(Vector3(0, 5, 0)); }
    void Leave() { Move(Vector3(20, 5, 0)); }
    void Move(Vector3 to) {
        // MovePosition is carried out by the physics step, so the step belongs to the move.
        // Callers can check the activation right after Enter or Leave, but that frame also counts
        // as elapsed time.
        visitor->MovePosition(to);
        Step(1, kFrame);
    }
    // Steps until the spawned count changes or the time runs out; the time it took.
    float RunUntilSpawn(const Ref<WeightedRandomSpawner>& spawner, float limit) {
        // Watches the running spawn counter and not the list, so unlisting an object does not look
        // like a spawn.
        const int before = spawner->get_SpawnCounter();
        float t = 0.0f;
        while (t < limit && spawner->get_SpawnCounter() == before) {
            Step(1, kFrame);
            t += kFrame;
        }
        // A negative result means the limit passed without a spawn. Otherwise the time is a whole
        // number of frames and can overshoot the interval by part of one.
        return spawner->get_SpawnCounter() == before ? -1.0f : t;
    }

    Ref<GameObject> prefab;
    Ref<Rigidbody> visitor;
};

}  // namespace

TEST_F(SpawnerTest, WhileACharacterStandsInItItSpawnsAtJitteredIntervals) {
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner();
    Step(20, kFrame);
    EXPECT_FALSE(spawner->get_IsActive());
    EXPECT_FALSE(spawner->get_HasSpawned()) << "nobody inside: nothing";
    Enter();
    ASSERT_TRUE(spawner->get_IsActive());
    EXPECT_TRUE(spawner->get_Character() == visitor->gameObject());
    for (int i = 0; i < 6; ++i) {
        // Read again before each wait, because the interval can change from one spawn to the next.
        // With no jitter it is 5 - 1 = 4, so the bounds leave 0 to 0.5 for the random part.
        const float interval = spawner->get_CurrentInterval();
        EXPECT_GE(interval, 4.0f) << i;
        EXPECT_LE(interval, 4.5f) << i;
        // The limit of 6 s is above the longest interval of 4.5 s. A spawn that never comes
        // returns -1 and fails the comparison.
        const float took = RunUntilSpawn(spawner, 6.0f);
        EXPECT_NEAR(took, interval, kFrame + 1e-4f) << i;
    }
    ASSERT_EQ(spawner->get_Spawned().size(), 6u);
    const Ref<GameObject> last = spawner->get_Spawned().back();
    EXPECT_TRUE(last->transform()->parent() == spawner->transform()) << "parented under the spawner";
    EXPECT_EQ(last->transform()->position(), spawner->transform()->position()) << "at the spawner without a spawn point";
    EXPECT_EQ(last->hideFlags(), HideFlags::DontSaveInEditor);
}

TEST_F(SpawnerTest, LeavingPausesTheIntervalAndComingBackFinishesIt) {
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner();
    Enter();
    const float interval = spawner->get_CurrentInterval();
    Step(60, kFrame);  // 3 s
    Leave();
    EXPECT_FALSE(spawner->get_IsActive());
    // Ten seconds, more than two full intervals, so a timer that kept running outside would have
    // spawned by now.
    Step(200, kFrame);
    EXPECT_FALSE(spawner->get_HasSpawned()) << "nothing while nobody is inside";
    Enter();
    EXPECT_FLOAT_EQ(spawner->get_CurrentInterval(), interval) << "the same interval goes on";
    const float took = RunUntilSpawn(spawner, 6.0f);
    // An interval of 4.2 s, for example, leaves 4.2 - 3 - 0.05 = 1.15 s. The extra frame stands
    // for the step inside Enter, and the tolerance covers the rounding of both stays to whole
    // frames.
    EXPECT_NEAR(took, interval - 3.0f - kFrame, 2.0f * kFrame + 1e-4f) << "only the rest of it";
}

TEST_F(SpawnerTest, AsManySpawnsAsTheAliveCapSwitchToTheAlternateIntervalUntilTheNextActivation) {
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner([](WeightedRandomSpawner& s) {
        s.alternateInterval = 2.0f;
        // Without jitter the interval is exact and can be compared as a fixed number.
        s.jitter = 0.0f;
    });
    Enter();
    EXPECT_FLOAT_EQ(spawner->get_CurrentInterval(), 4.0f) << "5 + 0 - 1";
    // Spawned directly, without waiting for the timer. Nine is one short of the number that
    // switches the interval.
    for (int i = 0; i < 9; ++i) spawner->SpawnEntry(0);
    EXPECT_FALSE(spawner->get_UsesAlternateInterval());
    // Making room: the alive cap counts the listed objects.
    for (const Ref<GameObject>& o : std::vector<Ref<GameObject>>(spawner->get_Spawned())) spawner->RemoveSpawned(o);
    // The list was just emptied, yet this spawn still counts as the tenth: the switch goes by
    // spawns since the activation, not by objects alive. The loop above walks a copy, because
    // RemoveSpawned changes the list it would otherwise be iterating.
    spawner->SpawnEntry(0);
    EXPECT_TRUE(spawner->get_UsesAlternateInterval()) << "the tenth";
    // The 4 s interval is already running, so one more timed spawn has to pass before the shorter
    // one can be read.
    RunUntilSpawn(spawner, 6.0f);
    EXPECT_FLOAT_EQ(spawner->get_CurrentInterval(), 1.0f) << "2 + 0 - 1";
    Leave();
    Enter();
    EXPECT_FALSE(spawner->get_UsesAlternateInterval()) << "an activation clears it";
}

TEST_F(SpawnerTest, ABurstRepeatsItsEntryHalfASecondApartUntilTheAliveCap) {
    struct Case {
        int maximumAlive;
        size_t spawned;
    };
    // With room for ten, a burst gives three objects: the first and two repeats. With a cap of
    // two, the second repeat is refused.
    for (const Case& k : {Case{10, 3u}, Case{2, 2u}}) {
        const Ref<WeightedRandomSpawner> spawner = MakeSpawner([&](WeightedRandomSpawner& s) {
            s.burst = true;
            s.maximumAlive = k.maximumAlive;
        });
        Enter();
        ASSERT_GT(RunUntilSpawn(spawner, 6.0f), 0.0f);
        const float first = Time::time();
        std::vector<float> at;
        // Forty frames are 2 s: long enough to reveal a wrong third repeat at 1.5 s, yet shorter
        // than the smallest regular interval of 4 s, so no ordinary spawn is mistaken for part of
        // the burst.
        for (int i = 0; i < 40; ++i) {
            const size_t before = spawner->get_Spawned().size();
            Step(1, kFrame);
            if (spawner->get_Spawned().size() > before) at.push_back(Time::time() - first);
        }
        EXPECT_EQ(spawner->get_Spawned().size(), k.spawned) << k.maximumAlive;
        // Repeats are measured from the first spawn: 0.5 s for the first and 1.0 s for the second.
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 0.5f * static_cast<float>(i + 1), kFrame + 1e-4f) << i;
        // The visitor has to be outside for the next Enter to count as an entry, and the old
        // spawner has to be gone, since the next one is made in the same place. The step lets the
        // deferred destroy happen.
        Leave();
        Object::Destroy(spawner->gameObject());
        Step(1, kFrame);
    }
}

TEST_F(SpawnerTest, ADestroyedObjectCountsAgainstTheCapUntilItIsUnlisted) {
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner([](WeightedRandomSpawner& s) { s.maximumAlive = 1; });
    Step(1, kFrame);
    spawner->SpawnOne();
    ASSERT_EQ(spawner->get_Spawned().size(), 1u);
    const Ref<GameObject> gone = spawner->get_Spawned()[0];
    Object::Destroy(gone);
    Step(1, kFrame);
    // The list still holds the handle of the destroyed object, so its size is 1 and the cap of 1
    // refuses this spawn.
    spawner->SpawnOne();
    EXPECT_EQ(spawner->get_Spawned().size(), 1u) << "the dead one still holds the place";
    // Unlisting works with the handle of an object that is already destroyed.
    spawner->RemoveSpawned(gone);
    spawner->SpawnOne();
    EXPECT_EQ(spawner->get_Spawned().size(), 1u);
    EXPECT_TRUE(spawner->get_Spawned()[0]) << "a live one took the place";

    // Totals: with a total cap of 2 nothing spawns after the second.
    const Ref<WeightedRandomSpawner> limited = MakeSpawner([](WeightedRandomSpawner& s) { s.maximumTotal = 2; });
    // Both spawners share this place and both wake, but the first is full at its cap of 1 and the
    // waits below watch only the limited one.
    Enter();
    RunUntilSpawn(limited, 6.0f);
    RunUntilSpawn(limited, 6.0f);
    EXPECT_TRUE(limited->get_Exhausted());
    // Twelve seconds would fit at least two more intervals, so the negative result shows that the
    // total cap holds.
    EXPECT_LT(RunUntilSpawn(limited, 12.0f), 0.0f);
    EXPECT_EQ(limited->get_Spawned().size(), 2u);
    EXPECT_EQ(limited->GetEntryName(0), "Critter");
    // There is one entry, so index 3 is out of range and gives the placeholder name.
    EXPECT_EQ(limited->GetEntryName(3), WeightedRandomSpawner::kNoEntryName);
}

TEST_F(SpawnerTest, TheCrittersAnswerTheSpawnThePlatformTheLiftAndThePush) {
    // Components go on the prefab before the first spawn, since each critter is a copy of it.
    prefab->AddComponent<TraversalLanding>();  // the behaviour a carry stills
    prefab->AddComponent<SpawnedCritter>();
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner();
    Step(1, kFrame);
    spawner->SpawnEntry(0);
    const Ref<GameObject> go = spawner->get_LastSpawned();
    const Ref<SpawnedCritter> critter = go->GetComponent<SpawnedCritter>();
    ASSERT_TRUE(critter);
    EXPECT_TRUE(critter->get_Spawner() == spawner) << "event 64 names its spawner";

    const Ref<TraversalSegment> raft = GameObject::Create("Raft")->AddComponent<TraversalSegment>();
    const Ref<TraversalSegment> other = GameObject::Create("Other")->AddComponent<TraversalSegment>();
    TraversalEventArgs onRaft{Ref<Object>(raft)}, onOther{Ref<Object>(other)};
    EventManager::Raise(GameEventId::PlatformEntered, go, &onRaft);
    EventManager::Raise(GameEventId::PlatformEntered, go, &onOther);
    EventManager::Raise(GameEventId::PlatformEntered, GameObject::Create("Someone"), &onOther);
    // The first event puts a load of 2 on the raft. The second is ignored because the critter
    // already has a platform, and the third because it names another object.
    EXPECT_FLOAT_EQ(raft->get_Load(), 2.0f);
    EXPECT_FLOAT_EQ(other->get_Load(), 0.0f) << "one platform at a time, its own events only";

    LiftCarryEventArgs carried(go, 3);
    // Raised without a sender: the critter recognises itself by the object in the arguments. Being
    // carried takes its load off the raft, from 2 back to 0, and clears its platform.
    EventManager::Raise(GameEventId::LiftChanged, Ref<GameObject>(), &carried);
    EXPECT_FLOAT_EQ(raft->get_Load(), 0.0f);
    EXPECT_FALSE(critter->get_Platform());
    const Ref<Behaviour> behaviour = critter->get_Behaviour();
    ASSERT_TRUE(behaviour);
    EXPECT_FALSE(behaviour->enabled()) << "stilled while carried";
    // 22 frames are 1.1 s, enough for the delay to run out.
    Step(22, kFrame);
    EXPECT_TRUE(behaviour->enabled()) << "back after the re-enable delay";

    // Launched: gone after the destroy delay, and the spawner refills its place.
    RigidbodyPushEventArgs launched(go, Ref<GameObject>(), RigidbodyPushEventArgs::kLaunched);
    EventManager::Raise(GameEventId::RigidbodyPushed, Ref<GameObject>(), &launched);
    // Half a second after the launch the critter must still exist; 12 more frames bring the total
    // to 1.1 s, when it must be gone. A Ref to a destroyed object tests false, which is what both
    // checks use.
    Step(10, kFrame);
    EXPECT_TRUE(go);
    Step(12, kFrame);
    EXPECT_FALSE(go);
    // The size alone could also mean the dead critter is still listed, so the handle is compared
    // below as well.
    ASSERT_EQ(spawner->get_Spawned().size(), 1u) << "unlisted, and a replacement asked for";
    const Ref<GameObject> replacement = spawner->get_Spawned()[0];
    EXPECT_TRUE(replacement && !replacement.SameHandle(go));

    // Touched: gone at once.
    RigidbodyPushEventArgs touched(Ref<GameObject>(), replacement, RigidbodyPushEventArgs::kTouched);
    // A touched critter is named by the second argument, where a launched one is named by the
    // first. It is destroyed without the delay, so one step is enough.
    EventManager::Raise(GameEventId::RigidbodyPushed, Ref<GameObject>(), &touched);
    Step(1, kFrame);
    EXPECT_FALSE(replacement);
}

TEST_F(SpawnerTest, ClearingTheSpawnedCrittersTakesNoReplacements) {
    prefab->AddComponent<SpawnedCritter>();
    const Ref<WeightedRandomSpawner> spawner = MakeSpawner();
    Step(1, kFrame);
    for (int i = 0; i < 3; ++i) spawner->SpawnEntry(0);
    // A copy, because clearing empties the spawner's own list and the handles are needed
    // afterwards to see that each object is gone.
    const std::vector<Ref<GameObject>> spawned = spawner->get_Spawned();
    // Unlike a launched critter, which asks for a replacement as it goes, critters cleared this
    // way must not, or the spawner would fill up again at once.
    spawner->DestroyAllSpawned();
    Step(1, kFrame);
    for (const Ref<GameObject>& o : spawned) EXPECT_FALSE(o);
    EXPECT_FALSE(spawner->get_HasSpawned()) << "the level stays clear after a restore";
    // The counter still reads 3: clearing neither resets it nor adds a hidden replacement.
    EXPECT_EQ(spawner->get_SpawnCounter(), 3);
}
