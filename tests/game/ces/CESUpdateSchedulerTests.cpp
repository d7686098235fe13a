/*
 * Checks how the scheduler spreads systems of one update rate over the frames. A rate index picks
 * a bucket with an interval, and the frame counters of the systems in it are preset so that they
 * tick on different frames where the interval leaves room. The tests add, remove and move systems
 * and read the presets back, or step the engine and note when a probe effect first updates. The
 * fixture's own system sits in bucket 0 from the start and counts in the numbers expected there.
 */
#include "game/ces/CESUpdateScheduler.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"
#include "game/ces/CESTestSupport.h"
#include "game/core/GameRoot.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

class SchedulerTest : public GraphTest {
protected:
    CESUpdateScheduler* Scheduler() { return testsupport::RootManager<CESUpdateScheduler>(); }
    Ref<CauseAndEffectSystem> MakeSystem(int rate = 0) {
        Ref<GameObject> go = GameObject::Create("System");
        // The object is switched off first because waking registers the system in the bucket its
        // field names at that moment; on an active object the rate would come too late.
        go->SetActive(false);
        Ref<CauseAndEffectSystem> s = go->AddComponent<CauseAndEffectSystem>();
        s->updateRateIndex = rate;
        go->SetActive(true);  // wakes: registers with the rate set
        return s;
    }
    // The frame (counted from 1) of each system's first tick from its preset.
    std::vector<int> FirstTicks(const std::vector<Ref<CauseAndEffectSystem>>& systems) {
        std::vector<CountingEffect*> probes;
        for (const auto& s : systems) {
            // Pausing and running again around the addition gets the probe begun. The presets
            // survive this, or the first ticks would not differ.
            s->SetRunning(false);
            CES2Effect* probe = s->AddEffect(std::make_unique<CES2Effect>("probe", s));
            s->SetRunning(true);
            probes.push_back(probe->GetBehaviour().As<CountingEffect>().get());
        }
        // -1 stays for a system that never ticked. Thirty frames cover the slowest interval three
        // times.
        std::vector<int> first(systems.size(), -1);
        for (int frame = 1; frame <= 30; ++frame) {
            Step();
            for (size_t i = 0; i < probes.size(); ++i)
                if (first[i] < 0 && probes[i]->updates > 0) first[i] = frame;
        }
        return first;
    }
};

TEST_F(SchedulerTest, IntervalsAreTenThreeAndOne) {
    EXPECT_EQ(CESUpdateScheduler::GetInterval(0), 10);
    EXPECT_EQ(CESUpdateScheduler::GetInterval(1), 3);
    EXPECT_EQ(CESUpdateScheduler::GetInterval(2), 1);
    EXPECT_THROW(CESUpdateScheduler::GetInterval(3), IndexOutOfRangeException);
    EXPECT_THROW(CESUpdateScheduler::GetInterval(-1), IndexOutOfRangeException);
}

TEST_F(SchedulerTest, ThreeSystemsAtTenFramesAreStaggered) {
    // `system` of the fixture registered first in bucket 0.
    Ref<CauseAndEffectSystem> b = MakeSystem();
    Ref<CauseAndEffectSystem> c = MakeSystem();
    EXPECT_EQ(system->GetFrameCounter(), 0);
    EXPECT_EQ(b->GetFrameCounter(), 3);
    EXPECT_EQ(c->GetFrameCounter(), 6);
    // Three systems in an interval of 10 lie 10 / 3 = 3 frames apart, which gives the presets 0, 3
    // and 6. A counter preset to 6 reaches 10 in frame 4, one preset to 0 in frame 10.
    EXPECT_EQ(FirstTicks({system, b, c}), (std::vector<int>{10, 7, 4}));
}

TEST_F(SchedulerTest, RemovingTheFirstRepresetsTheOthers) {
    Ref<CauseAndEffectSystem> b = MakeSystem();
    Ref<CauseAndEffectSystem> c = MakeSystem();
    Object::DestroyImmediate(systemObject);
    EXPECT_EQ(Scheduler()->GetBucket(0).size(), 2u);
    // Two systems are left, so the distance grows to 10 / 2 = 5 and the survivors are preset anew
    // to 0 and 5.
    EXPECT_EQ(b->GetFrameCounter(), 0);
    EXPECT_EQ(c->GetFrameCounter(), 5);
}

// With more systems than frames the distance is 1 and the presets wrap at the interval: four
// systems at interval 3 get 0, 1, 2, 0. At interval 1 the only preset is 0.
TEST_F(SchedulerTest, PresetsFollowTheBucketSize) {
    struct Case {
        int rate;
        int systems;
        std::vector<int> presets;
    } cases[] = {
        {1, 4, {0, 1, 2, 0}},
        {2, 3, {0, 0, 0}},
        {0, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        std::vector<Ref<CauseAndEffectSystem>> made;
        // Bucket 0 already holds the fixture's system.
        const int existing = c.rate == 0 ? 1 : 0;
        for (int i = existing; i < c.systems; ++i) made.push_back(MakeSystem(c.rate));
        const auto& bucket = Scheduler()->GetBucket(c.rate);
        ASSERT_EQ(bucket.size(), c.presets.size());
        for (size_t i = 0; i < bucket.size(); ++i) EXPECT_EQ(bucket[i]->GetFrameCounter(), c.presets[i]) << c.rate << "/" << i;
        for (auto& s : made) Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(SchedulerTest, RateChangedAfterRegisteringLeavesNoStaleEntry) {
    Ref<CauseAndEffectSystem> b = MakeSystem();
    // Written straight to the field, as a careless caller would: the bucket still holds it.
    b->updateRateIndex = 2;
    // The field says 2 but the system sits in bucket 0, so removal has to find it where it really
    // is. Going by the field would leave a dead reference behind.
    Object::DestroyImmediate(b->gameObject());
    for (int rate = 0; rate < CESUpdateScheduler::kRateCount; ++rate)
        for (const auto& s : Scheduler()->GetBucket(rate)) EXPECT_TRUE(s) << "stale entry in bucket " << rate;
    EXPECT_EQ(Scheduler()->GetBucket(0).size(), 1u);
    // Through the setter the system moves between buckets.
    system->SetUpdateRateIndex(1);
    EXPECT_TRUE(Scheduler()->GetBucket(0).empty());
    EXPECT_EQ(Scheduler()->GetBucket(1).size(), 1u);
}

}  // namespace
}  // namespace cestest
