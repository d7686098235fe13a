// The save event listener's play statistics: what the bus events and the platform messages
// count, and the flush of the statistics 10 s of real time after a change once allowed.
#include "game/state/SaveEventListener.h"

#include <gtest/gtest.h>

#include "../characters/vitals/VitalsFixture.h"
#include "SaveGameManagerFixture.h"
#include "game/characters/interaction/QueuedInputSource.h"
#include "game/input/InputWrapper.h"
#include "game/input/WorldEventArgs.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// Checks the listener from outside: events go in over the bus, through platform messages or by
// direct setter calls, and results come back through Count. Count turns an id the listener has no
// value for into -1, so "not counted yet" stays distinct from a stored 0. The death tests act on
// the two characters made in SetUp and look at the counts right after a dispatch. The flush tests
// step frames instead and look for the lines that the fixture's recording achievements service
// adds to its log.
int Count(int id) {
    int value = 0;
    return SaveEventListener::Get()->TryGetCount(id, value) ? value : -1;
}

void Send(GameEventId id, Ref<GameObject> sender = {}, GameEventArgs* args = nullptr) {
    testsupport::Bus()->Dispatch(id, std::move(sender), args);
}

// Reports itself as AI-controlled but otherwise behaves as a plain queued source, which is enough
// to make a character count as driven by its AI.
class AiInput : public QueuedInputSource {
public:
    using QueuedInputSource::QueuedInputSource;
    bool IsAIControlled() override { return true; }
};

class SaveEventDeathTest : public vitalstest::VitalsTest {
protected:
    void SetUp() override {
        VitalsTest::SetUp();
        MakeBoth();
    }
    // The arguments live on this stack frame and the counts are read as soon as it returns, so the
    // tests rely on the dispatch being synchronous.
    void Die(const vitalstest::Character& who, const std::string& damageName, int type) {
        DeathEventArgs args(vitalstest::Record(damageName, type));
        Send(GameEventId::CharacterDied, who.go, &args);
    }
};

TEST_F(SaveEventDeathTest, DeathsCountByCharacterDriverTypeAndName) {
    // The ids in counted must be in ascending order, because the changed ids are gathered in that
    // order and the two vectors are compared element by element. Rows two and three differ only in
    // the partner's health, which shows that 16 needs a living partner while 8 does not.
    struct Case {
        const char* what;
        bool girl;
        bool aiDriven;
        bool partnerDead;
        const char* damage;
        int type;
        std::vector<int> counted;
    } cases[] = {
        {"the girl, by type 8 and another name", true, false, false, "Sting", 8, {6}},
        {"the girl under her AI, the fox alive", true, true, false, "Sting", 8, {6, 8, 16}},
        {"the girl under her AI, the fox dead", true, true, true, "Sting", 8, {6, 8}},
        {"the fox by a fall of type 2", false, false, false, "Fall", 2, {7, 18, 25}},
        {"the fox under its AI, by thorns of type 9", false, true, false, "Thorns", 9, {7, 9, 17, 24, 26}},
        {"the girl by cold water of type 6", true, false, false, "Cold water", 6, {6, 23, 27}},
        {"type 7", true, false, false, "x", 7, {6, 22}},
    };
    // The rows share one listener, so counts pile up from row to row; each row is judged by its
    // difference from the snapshot taken just before the death.
    for (const Case& c : cases) {
        const vitalstest::Character& who = c.girl ? girl : fox;
        const vitalstest::Character& partner = c.girl ? fox : girl;
        // Both branches install a source, since an AI source left by an earlier row would
        // otherwise still drive this character.
        if (c.aiDriven) who.controller->SetInputProvider(std::make_unique<AiInput>(who.controller));
        else who.controller->SetInputProvider(std::make_unique<QueuedInputSource>(who.controller));
        // Set in every row too: the third row leaves the fox at 0, and the later rows with the
        // girl need it alive again.
        partner.health->current = c.partnerDead ? 0.0f : 100.0f;
        std::map<int, int> before;
        for (int id = 4; id <= 27; ++id) before[id] = Count(id);
        Die(who, c.damage, c.type);
        std::vector<int> changed;
        for (int id = 4; id <= 27; ++id)
            if (Count(id) != before[id]) {
                changed.push_back(id);
                // An id without a value reads -1 and must become 1, not 0; an id at 2 must become
                // 3.
                EXPECT_EQ(Count(id), std::max(before[id], 0) + 1) << c.what << ": " << id;
            }
        EXPECT_EQ(changed, c.counted) << c.what;
    }
}

TEST_F(SaveEventDeathTest, OnlyThePlayableCharactersDeathsCount) {
    // The same fall adds to 18 when the fox dies of it, so 18 staying at -1 shows that the sender
    // is checked before the damage is looked at.
    const Ref<GameObject> other = GameObject::Create("Rabbit");
    DeathEventArgs args(vitalstest::Record("Fall", 2));
    Send(GameEventId::CharacterDied, other, &args);
    Send(GameEventId::CharacterDied, Ref<GameObject>(), &args);
    EXPECT_EQ(Count(18), -1);
    // Without death arguments only the character's own count goes up.
    Send(GameEventId::CharacterDied, girl.go);
    EXPECT_EQ(Count(6), 1);
    EXPECT_EQ(Count(18), -1);
}

TEST_F(SaveEventDeathTest, ThrownLightsAndRelayedLightEventsOnceAFrame) {
    Frames(1);
    WorldEventArgs thrown(Ref<Object>(), WorldEventArgs::kLightThrown, Ref<Object>(), 0, 0, 0);
    WorldEventArgs lit(Ref<Object>(), WorldEventArgs::kLightLit, Ref<Object>(), 0, 0, 0);
    Send(GameEventId::WorldNotice, Ref<GameObject>(), &thrown);
    Send(GameEventId::WorldNotice, Ref<GameObject>(), &lit);
    // A notice without arguments must be tolerated and, like the lit one, add nothing to 13.
    Send(GameEventId::WorldNotice);
    EXPECT_EQ(Count(13), 1);
    Send(GameEventId::TriggerRelayed);
    Send(GameEventId::TriggerRelayed);
    EXPECT_EQ(Count(15), 1) << "two in one frame";
    Frames(1);
    Send(GameEventId::TriggerRelayed);
    EXPECT_EQ(Count(15), 2);
}

TEST_F(SaveEventDeathTest, AZoneChangeFlagsTheZoneAndTheControllers) {
    // The expectations for 4, 5 and 12 below are for a run with no controller connected, so the
    // test stops here if there is one.
    ASSERT_EQ(InputWrapper::GetControllerCount(), 0);
    Send(GameEventId::ZoneChanged);
    EXPECT_EQ(Count(11), 1);
    EXPECT_EQ(Count(4), -1);
    EXPECT_EQ(Count(5), -1);
    EXPECT_EQ(Count(12), -1);
    EXPECT_EQ(SaveEventListener::EventName(11), "ZoneEntered");
    // An id without a name of its own comes back as its number in text.
    EXPECT_EQ(SaveEventListener::EventName(14), "14");
}

class SaveEventFlushTest : public savetest::SaveManagerTest {
protected:
    SaveEventListener& Listener() { return *SaveEventListener::Get(); }
    // Matches whole lines, so only the service's Synchronise calls are counted and not its other
    // reports.
    int Flushes() const { return int(std::count(reports->begin(), reports->end(), "flush")); }
    // Real time runs with the frames, whatever the time scale.
    void Seconds(float seconds) {
        // Quarter-second frames: 4.75 s is 19 steps and 10.25 s is 41. The small margin keeps
        // rounding from adding one step more.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.25f) Step(1, 0.25f);
    }
};

TEST_F(SaveEventFlushTest, NothingFlushesBeforeMessage50) {
    for (int i = 0; i < 5; ++i) Listener().Increment(6);
    // Twice the flush delay, so a flush that was merely waiting would have shown up.
    Seconds(20.0f);
    EXPECT_EQ(Flushes(), 0);
    EXPECT_FALSE(Listener().get_FlushPending());
}

TEST_F(SaveEventFlushTest, TheFlushComesTenSecondsAfterTheFirstChangeOncePerPeriod) {
    BroadcastPlatformMessage(SaveEventListener::kFlushAllowedMessage);
    EXPECT_TRUE(Listener().get_FlushEnabled());
    EXPECT_EQ(Count(10), 1);
    EXPECT_TRUE(Listener().get_FlushPending()) << "flag 10 is itself a change";
    Seconds(5.0f);
    Listener().Increment(6);  // a change during the wait does not restart it
    // With game time stopped, only a wait measured in real time can go on. The clock reaches 9.75
    // s without a flush and 10.25 s with one; a wait restarted by the change at 5 s would last
    // until 15 s.
    Time::set_timeScale(0.0f);
    Seconds(4.75f);
    EXPECT_EQ(Flushes(), 0);
    Seconds(0.5f);
    Time::set_timeScale(1.0f);
    EXPECT_EQ(Flushes(), 1);
    EXPECT_FALSE(Listener().get_FlushPending());

    Listener().SetFlag(10);  // already 1: no change
    EXPECT_FALSE(Listener().get_FlushPending());
    Listener().SetCount(6, 1);  // the value it holds
    EXPECT_FALSE(Listener().get_FlushPending());
    // The first value that really differs (1 to 3) opens a new period, which again takes its full
    // ten seconds.
    Listener().SetCount(6, 3);
    EXPECT_TRUE(Listener().get_FlushPending());
    Seconds(10.25f);
    EXPECT_EQ(Flushes(), 2);
}

}  // namespace
