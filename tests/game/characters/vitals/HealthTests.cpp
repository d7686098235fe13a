// Health: the entry point's filters and once-per-frame rule, immunities, the depletion message;
// PlayerHealth: the relay's vetoes, the hand-over to the shared pool and its event, hits once
// the pool is down, and a character without a pool.
#include "game/characters/vitals/Health.h"

#include <gtest/gtest.h>

#include <limits>

#include "VitalsFixture.h"
#include "game/tools/diagnostics/DebugInspectorPanel.h"

using namespace game;
using vitalstest::Record;

namespace {

// Counts the depletion messages of its object.
class DepletionProbe : public MonoBehaviour {
    ENGINE_COMPONENT(DepletionProbe, MonoBehaviour)
public:
    // The depletion message finds its handler by name. Unless it is registered here, the count
    // stays 0 however often the message is sent.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Method(Health::kDepletedMessage, &DepletionProbe::OnDepleted);
    }
    void OnDepleted() { ++count; }
    int count = 0;
};

// Works on a plain Health on a crate, with a source object for the hits. No shared pool is made,
// which the last test of the file relies on.
class HealthTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        target = GameObject::Create("Crate");
        health = target->AddComponent<Health>();
        source = GameObject::Create("Spikes");
    }
    Ref<GameObject> target, source;
    Ref<Health> health;
};

// The record alone decides whether a hit is a repeat: another source and a larger amount do not
// get it through. The value goes 100, 90, 85 within one frame, and 75 once the next frame accepts
// the same record again.
TEST_F(HealthTest, OneRecordHitsOncePerFrameWhateverTheAmountOrSource) {
    const auto spikes = Record("spikes"), fire = Record("fire");
    Step();
    EXPECT_TRUE(health->ApplyDamage(source, spikes, 10.0f));
    EXPECT_FALSE(health->ApplyDamage(GameObject::Create("Other"), spikes, 50.0f));
    EXPECT_FLOAT_EQ(health->get_Current(), 90.0f);
    EXPECT_TRUE(health->ApplyDamage(source, fire, 5.0f));  // another record counts again
    EXPECT_FLOAT_EQ(health->get_Current(), 85.0f);
    const HealthHit last = health->GetLastDamage();
    EXPECT_EQ(last.damage, fire);
    EXPECT_TRUE(last.source.SameHandle(source));
    EXPECT_FLOAT_EQ(last.amount, 5.0f);
    EXPECT_EQ(last.frame, Time::frameCount());
    Step();
    EXPECT_TRUE(health->ApplyDamage(source, spikes, 10.0f));  // a new frame
    EXPECT_FLOAT_EQ(health->get_Current(), 75.0f);
}

// A refusal has to come before the hit is stored. Otherwise a refused hit would use up the record
// for this frame, and the accepted hit at the end would fail.
TEST_F(HealthTest, TinyAmountsAndMissingRecordsAreRefusedBeforeTheHitIsRemembered) {
    const auto spikes = Record("spikes");
    // Moves past frame 0, the frame number of a Health that was never hit, so that the checks for
    // 0 below can tell a remembered hit from none.
    Step();
    // NaN is in the list because each ordering comparison with it is false: a filter that only
    // asks whether the amount is below the limit would let it through.
    for (float amount : {0.0f, -5.0f, 9e-6f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(health->ApplyDamage(source, spikes, amount)) << amount;
        EXPECT_EQ(health->GetLastDamage().frame, 0) << amount;
    }
    EXPECT_FALSE(health->ApplyDamage(source, nullptr, 10.0f));
    EXPECT_EQ(health->GetLastDamage().frame, 0);
    // Nothing was remembered, so the record still hits in this frame.
    EXPECT_TRUE(health->ApplyDamage(source, spikes, 1e-5f));
    EXPECT_FLOAT_EQ(health->get_Current(), 100.0f - 1e-5f);
}

// Type 33 is 32 + 1, so its low five bits give 1 and it shares a bit with types 1 and -31.
// Removing type 1 therefore also lifts the immunity added as 33. Each hit uses a record of its
// own, since no frame passes between them.
TEST_F(HealthTest, ImmunityTypesWrapToTheirLowFiveBits) {
    health->AddImmunity(33);
    EXPECT_EQ(health->get_ImmunityMask(), 1 << 1);
    EXPECT_FALSE(health->ApplyDamage(source, Record("a", 1), 10.0f));
    EXPECT_FALSE(health->ApplyDamage(source, Record("b", -31), 10.0f));  // -31 & 31 == 1
    EXPECT_TRUE(health->ApplyDamage(source, Record("c", 2), 10.0f));
    health->RemoveImmunity(1);
    EXPECT_TRUE(health->ApplyDamage(source, Record("d", 33), 10.0f));
    EXPECT_EQ(health->get_ImmunityMask(), 0);
}

// The message goes with reaching 0 exactly. A hit of 150 on 100 leaves -50, which is not raised to
// 0: the object counts as dead, but the probe hears nothing. Code that must notice each death
// can't rely on the message alone.
TEST_F(HealthTest, DamageToZeroSendsTheDepletionMessageAHitBelowZeroDoesNot) {
    const Ref<DepletionProbe> probe = target->AddComponent<DepletionProbe>();
    // 99.5 and 0.5 have exact float values, so the two subtractions end at 0 without a rounding
    // rest.
    health->Damage(99.5f);
    EXPECT_EQ(probe->count, 0);
    health->Damage(0.5f);  // exactly 0
    EXPECT_EQ(probe->count, 1);
    health->ResetToMax();
    EXPECT_TRUE(health->ApplyDamage(source, Record("crush"), 150.0f));
    EXPECT_FLOAT_EQ(health->get_Current(), -50.0f);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(probe->count, 1);
}

// With a maximum of 0 the ratio is given as 1, so nothing is divided by zero and the object reads
// as full. Setting a ratio above 1 is cut back to the maximum: 1.5 of 200 gives 200, not 300.
TEST_F(HealthTest, RatiosWithoutAMaximumAreFull) {
    health->maximum = 0;
    EXPECT_FLOAT_EQ(health->GetRatio(), 1.0f);
    health->maximum = 200;
    health->SetRatio(1.5f);
    EXPECT_FLOAT_EQ(health->get_Current(), 200.0f);
    EXPECT_FLOAT_EQ(health->GetRatio(), 1.0f);
}

// ---- PlayerHealth ------------------------------------------------------------------------

class PlayerHealthTest : public vitalstest::VitalsTest {};

// What the controller is doing when a hit comes.
struct Situation {
    // The order matters: the last row of the table below fills the five values by position.
    bool onLedge = false, fastHang = false, stayZone = false, overridden = false, underwater = false;
};

// A row sets either an exclusion flag or a type, so that each veto is tested alone. The last row
// uses a type without a veto in every situation at once.
struct VetoCase {
    const char* name;
    Situation situation;
    int flag;  // 1..6, 0 none
    int type;
    bool accepted;
};

// A flag or type is refused only in its own situation, and the pool must lose exactly 1 for an
// accepted hit and nothing for a refused one. Flags 4 and 5 differ under water: an overridden
// motor no longer refuses flag 4 there, but still refuses flag 5. Type 7 behaves like flag 4.
TEST_F(PlayerHealthTest, FlagsAndTypesAreRefusedInTheSituationsTheRelayReports) {
    MakeBoth();
    const VetoCase cases[] = {
        {"flag 1 on a ledge", {.onLedge = true}, 1, 0, false},
        {"flag 1 off the ledge", {.stayZone = true}, 1, 0, true},
        {"flag 2 following fast", {.fastHang = true}, 2, 0, false},
        {"flag 3 in a stay zone", {.stayZone = true}, 3, 0, false},
        {"flag 4 overridden above water", {.overridden = true}, 4, 0, false},
        {"flag 4 overridden under water", {.overridden = true, .underwater = true}, 4, 0, true},
        {"flag 5 overridden under water", {.overridden = true, .underwater = true}, 5, 0, false},
        {"flag 5 free", {.onLedge = true}, 5, 0, true},
        {"flag 6 under water", {.underwater = true}, 6, 0, false},
        {"type 8 in a stay zone", {.stayZone = true}, 0, 8, false},
        {"type 8 elsewhere", {.onLedge = true}, 0, 8, true},
        {"type 7 overridden above water", {.overridden = true}, 0, 7, false},
        {"type 7 overridden under water", {.overridden = true, .underwater = true}, 0, 7, true},
        {"type 6 under water", {.underwater = true}, 0, 6, false},
        {"type 6 above water", {.stayZone = true}, 0, 6, true},
        {"another type anywhere", {true, true, true, true, true}, 0, 3, true},
    };
    for (const VetoCase& c : cases) {
        // One controller serves all rows, so every field is written each time; a value left from
        // the row before would change the result.
        vitalstest::StillController& controller = *girl.controller;
        controller.isOnLedge = c.situation.onLedge;
        controller.FastHangFollow = c.situation.fastHang;
        controller.inStayZone = c.situation.stayZone;
        controller.IsMotorOverridden = c.situation.overridden;
        controller.underwater = c.situation.underwater;
        // A new record for each row, because no frame passes in the loop and a reused one would be
        // refused as a repeat.
        const auto damage = Record(c.name, c.type);
        // The table counts flags from 1, the record from 0.
        if (c.flag > 0) damage->SetExclusionFlag(c.flag - 1, true);
        const float before = pool->Value();
        EXPECT_EQ(girl.health->ApplyDamage(Ref<GameObject>(), damage, 1.0f), c.accepted) << c.name;
        EXPECT_FLOAT_EQ(pool->Value(), c.accepted ? before - 1.0f : before) << c.name;
    }
}

// The situations are known only through the relay, so without one all six flags and type 8 have no
// effect. Immunity is the character's own and still refuses type 6, which leaves 100 - 5 = 95.
TEST_F(PlayerHealthTest, WithoutARelayEveryHitPassesButImmuneTypes) {
    const Ref<GameObject> fox = GameObject::Create("Fox");
    const Ref<PlayerHealth> health = fox->AddComponent<PlayerHealth>();
    health->AddImmunity(6);
    auto flagged = Record("flagged", 8);
    for (int i = 0; i < 6; ++i) flagged->SetExclusionFlag(i, true);
    EXPECT_TRUE(health->ApplyDamage(Ref<GameObject>(), flagged, 5.0f));
    EXPECT_FALSE(health->ApplyDamage(Ref<GameObject>(), Record("drowning", 6), 5.0f));
    EXPECT_FLOAT_EQ(pool->Value(), 95.0f);
}

// Both ratios are parts of the pool's full 100: the hit is 30 / 100 = 0.3, and the health is read
// after the hit, 70 / 100 = 0.7. The event names the character that was hit, although the value
// lives in the pool.
TEST_F(PlayerHealthTest, HitsReachThePoolAndRaiseDamagedWithThePoolsHealth) {
    MakeBoth();
    std::vector<std::tuple<PlayerHealth*, float, int, float>> heard;
    girl.health->Damaged += PlayerHealthEventHandler([&](PlayerHealth* sender, PlayerHealthEventArgs* args) {
        heard.emplace_back(sender, args->amountRatio, args->damageType, args->healthRatio);
    });
    EXPECT_TRUE(girl.health->ApplyDamage(fox.go, Record("bite", 4), 30.0f));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(std::get<0>(heard[0]), girl.health.get());
    EXPECT_FLOAT_EQ(std::get<1>(heard[0]), 0.3f);
    EXPECT_EQ(std::get<2>(heard[0]), 4);
    EXPECT_FLOAT_EQ(std::get<3>(heard[0]), 0.7f);
    EXPECT_FLOAT_EQ(girl.health->GetRatio(), 0.7f);
    // The character's own value never moves: the pool holds the health of both.
    EXPECT_FLOAT_EQ(girl.health->get_Current(), 100.0f);
}

// Once the pool is down, a hit no longer has health to take, so two conditions decide: the record
// must be a knock-down and the partner must be dead. The amount of 10 plays no part in that.
TEST_F(PlayerHealthTest, WithThePoolDownALethalHitKillsOnlyOnceThePartnerIsDead) {
    MakeBoth();
    Frames(1);
    // The fox's hit empties the pool; the death check makes it the victim.
    fox.health->ApplyDamage(Ref<GameObject>(), Record("fall", 2), 100.0f);
    Frames(2);  // the death check, then the dying update
    ASSERT_TRUE(pool->IsDown());
    events.clear();

    const auto knockDown = Record("boulder", 5, true);
    girl.health->ApplyDamage(Ref<GameObject>(), Record("pebble", 5), 10.0f);  // not a knock-down
    girl.health->ApplyDamage(Ref<GameObject>(), knockDown, 10.0f);          // the partner lives
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(girl.health->get_Condition(), 0);

    // Pool damage never touches a character's own value, so the fox still has its 100 after dying.
    // Setting it to 0 is what makes it count as dead for the girl's hit.
    fox.health->set_Current(0.0f);
    Frames(1);
    events.clear();  // the dead state's announcement
    // The same record may be used again because a frame has passed since its first hit.
    EXPECT_TRUE(girl.health->ApplyDamage(fox.go, knockDown, 10.0f));
    EXPECT_EQ(events, (std::vector<vitalstest::BusEvent>{{20, "Girl", true}, {47, "", false}}));
    EXPECT_EQ(girl.health->get_Condition(), PlayerHealth::kKnockedDown);
}

// Uses the fixture without a pool on purpose. The ratio falls back to 1, and damage must do
// nothing, both through the entry point and through TakeDamage directly, here even without a
// record.
TEST_F(HealthTest, APlayerHealthWithoutAPoolTakesNothingAndReadsFull) {
    const Ref<GameObject> girlObject = GameObject::Create("Girl");
    const Ref<PlayerHealth> health = girlObject->AddComponent<PlayerHealth>();
    ASSERT_FALSE(health->get_Pool());
    EXPECT_FLOAT_EQ(health->GetRatio(), 1.0f);
    EXPECT_NO_THROW(health->ApplyDamage(Ref<GameObject>(), Record("hit"), 10.0f));
    EXPECT_NO_THROW(health->TakeDamage(nullptr, 10.0f));
    const Ref<DebugInspectorPanel> panel = girlObject->AddComponent<DebugInspectorPanel>();
    health->AddDebugFields(*panel);
    // Stops the test when there are no lines, since back() on an empty vector is undefined. The
    // panel shows the ratio, hence 1.00 and not 100.
    ASSERT_FALSE(panel->get_Lines().empty());
    EXPECT_EQ(panel->get_Lines().back().text, "Health: 1.00");
}

}  // namespace
