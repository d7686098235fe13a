// The shared health pool: regeneration, the switches that stop it, the death check and its
// victims, the dying and dead states, and the death relay's part.
#include "game/characters/vitals/HealthPool.h"

#include <gtest/gtest.h>

#include "VitalsFixture.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/VelocityTracker.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"

using namespace game;
using vitalstest::BusEvent;
using vitalstest::Record;

namespace {

// Applies a hit from its fixed step, so that the pool's update of the same frame sees it.
class FixedStepHitter : public MonoBehaviour {
    ENGINE_COMPONENT(FixedStepHitter, MonoBehaviour)
public:
    // One shot: the target is cleared once the hit is delivered, so later fixed steps, whether in
    // the same frame or in following ones, do nothing until a test sets a new target.
    void FixedUpdate() override {
        if (!target) return;
        target->ApplyDamage(Ref<GameObject>(), damage, amount);
        target = Ref<Health>();
    }
    // Empty while idle. A test fills all three fields before it runs the next frame, so the order
    // in which it sets them doesn't matter.
    Ref<Health> target;
    std::shared_ptr<DamageInfo> damage;
    float amount = 0.0f;
};

class HealthPoolTest : public vitalstest::VitalsTest {};

// The expected values follow from a frame of 0.25 s: four updates use up the one-second wait, and
// each later update adds 2.0 * 0.25 = 0.5. From 98.8 that gives 99.3 and 99.8, and the next step
// would reach 100.3, so the value must be capped at 100.
TEST_F(HealthPoolTest, RegenerationWaitsASecondAfterDamageAndStopsAtExactlyFull) {
    Frames(1);
    pool->ApplyDamage(Record("hit"), 1.2f);
    EXPECT_EQ(pool->LastDamageFrame(), Time::frameCount());
    Frames(4);  // the delay's second runs out in the fourth update
    EXPECT_FLOAT_EQ(pool->Value(), 98.8f);
    Frames(1);
    EXPECT_FLOAT_EQ(pool->Value(), 99.3f);  // 2.0 per second
    Frames(1);
    EXPECT_FLOAT_EQ(pool->Value(), 99.8f);
    Frames(1);
    EXPECT_FLOAT_EQ(pool->Value(), 100.0f);
    // A hit restarts the wait; healing (type 1) does not.
    pool->ApplyDamage(Record("hit"), 10.0f);
    // Two updates before the healing and two after it make up the four of the wait. Had the
    // healing restarted the wait, the fifth update would leave 95.0 instead of adding 0.5.
    Frames(2);
    pool->ApplyDamage(pool->get_RegenDamage(), 5.0f);
    EXPECT_FLOAT_EQ(pool->Value(), 95.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(pool->Value(), 95.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(pool->Value(), 95.5f);
}

// Covers both directions, damage and healing, for each combination of switches. When nothing
// applies, the value stays where the test puts it: the keep-full switch blocks changes but does
// not refill the pool.
TEST_F(HealthPoolTest, SwitchedOffOrKeptFullNothingApplies) {
    ConsoleVariable keepFull(HealthPool::kKeepFullSwitch);
    const bool wasDebugBuild = Debug::isDebugBuild();
    struct Case {
        const char* name;
        bool enabled, keepFull, debugBuild, applies;
    };
    for (const Case& c : {Case{"switched off", false, false, true, false},
                          Case{"kept full in development", true, true, true, false},
                          // The switch is a cheat: a shipped build ignores it.
                          Case{"kept full in a shipped build", true, true, false, true}}) {
        // The pool is shared by the cases of the loop, so each one has to start from a full value
        // again.
        pool->Reset();
        pool->set_Enabled(c.enabled);
        keepFull.SetInt(c.keepFull ? 1 : 0);
        Debug::set_isDebugBuild(c.debugBuild);
        // If this hit counted as well, the applying case would end at 40 and not at the expected
        // 70.
        pool->ApplyDamage(nullptr, 30.0f);  // never: a hit without a record
        pool->ApplyDamage(Record("hit"), 30.0f);
        EXPECT_FLOAT_EQ(pool->Value(), c.applies ? 70.0f : 100.0f) << c.name;
        // Writes the field directly, past the switches, so that there is room to rise. Where
        // changes apply, six frames give four of waiting and two steps of 0.5, then the healing
        // adds 5, about 56 in all. Otherwise it must still be about 50, hence the bounds 49 and
        // 51.
        pool->value = 50.0f;
        Frames(6);
        pool->ApplyDamage(pool->get_RegenDamage(), 5.0f);
        EXPECT_GT(pool->Value(), c.applies ? 50.0f : 49.0f) << c.name;
        EXPECT_LT(pool->Value(), c.applies ? 100.0f : 51.0f) << c.name;
    }
    // The build flag and the console variable are not part of the pool, so they are put back by
    // hand for the tests that follow.
    Debug::set_isDebugBuild(wasDebugBuild);
    keepFull.SetInt(0);
}

// A character is the victim when its last hit and the pool's last damage carry the same frame
// number. The two halves place the check in the frame of the hit and in the one after it.
// Comparing with the current frame instead would find no victim in the second half.
TEST_F(HealthPoolTest, TheDeathCheckComparesTheFramesOfTheHitsNotTheCurrentFrame) {
    MakeBoth();
    // Checked in the frame of the hit: the hit comes from a fixed step before the pool's update.
    const Ref<FixedStepHitter> hitter = GameObject::Create("Hitter")->AddComponent<FixedStepHitter>();
    hitter->target = girl.health;
    hitter->damage = Record("spikes");
    hitter->amount = 100.0f;
    Frames(1);
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Girl", true}}));
    EXPECT_TRUE(InputWrapper::IsInputBlocked());

    // Checked in the frame after the hit: the hit comes between two frames.
    pool->Reset();
    // The first death left the input blocked. Without this line the last expectation would hold
    // even if the fox's death blocked nothing.
    InputWrapper::SetInputBlocked(false);
    Frames(4);
    // Cleared only after the frames above, so that nothing they raised is counted with the fox's
    // death.
    events.clear();
    fox.health->ApplyDamage(Ref<GameObject>(), Record("thorns"), 100.0f);
    Frames(1);
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Fox", true}}));
    EXPECT_TRUE(InputWrapper::IsInputBlocked());
}

// An empty pool alone is not a death: a character must have been hit in the frame of the pool's
// last damage. Here the girl's hit is one frame older, so no victim is found, the pool stays up
// and its regeneration goes on.
TEST_F(HealthPoolTest, ANoOnesEmptyPoolIsNoDeathAndRegenerates) {
    MakeBoth();
    girl.health->ApplyDamage(Ref<GameObject>(), Record("old hit"), 1.0f);
    Frames(1);
    // Goes straight to the pool, so neither character remembers a hit. The pool stands at 99 here
    // and the hit takes 100.
    pool->ApplyDamage(Record("no one's"), 100.0f);  // in a frame in which no character was hit
    Frames(1);
    EXPECT_FALSE(pool->IsDown());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(InputWrapper::IsInputBlocked());
    Frames(5);
    // Of the six updates since the hit, four are the wait and two add 0.5 each. Starting from -1
    // they would only reach 0, so this also requires that the value stops at 0 when a hit
    // overshoots.
    EXPECT_GT(pool->Value(), 0.0f);
}

// One row per combination of motors. The expected list is compared whole, so the order and the
// number of events count too.
struct VictimCase {
    const char* name;
    bool girlOverridden, foxOverridden;
    std::vector<BusEvent> expected;
};

// Each hit takes 60, so neither empties the pool alone, but together they do, and both characters
// carry the frame of the last damage. A character whose motor is overridden is then spared and
// keeps condition 0. When both die together, event 34 is raised once at the end and no event 20
// names a single victim.
TEST_F(HealthPoolTest, BothHitInOneFrameTheMotorsDecideWhoDies) {
    const VictimCase cases[] = {
        {"both free: together", false, false, {{47, "", false}, {47, "", false}, {34, "", false}}},
        {"the fox overridden: the girl dies", false, true, {{20, "Girl", true}, {47, "", false}}},
        {"the girl overridden: the fox dies", true, false, {{20, "Fox", true}, {47, "", false}}},
    };
    for (const VictimCase& c : cases) {
        MakeBoth();
        girl.controller->IsMotorOverridden = c.girlOverridden;
        fox.controller->IsMotorOverridden = c.foxOverridden;
        // Gives the new characters a frame of their own before the hits, and the list is cleared
        // after it so that only the death's events are compared.
        Frames(1);
        events.clear();
        girl.health->ApplyDamage(Ref<GameObject>(), Record("rockfall", 2, true), 60.0f);
        fox.health->ApplyDamage(Ref<GameObject>(), Record("rockfall", 2, true), 60.0f);
        Frames(1);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_EQ(girl.health->get_Condition(), c.girlOverridden ? 0 : PlayerHealth::kKnockedDown) << c.name;
        EXPECT_EQ(fox.health->get_Condition(), c.foxOverridden ? 0 : PlayerHealth::kKnockedDown) << c.name;
        // Destroyed at once and not at the end of the frame, because the next case makes a new
        // pair straight away.
        Object::DestroyImmediate(girl.go);
        Object::DestroyImmediate(fox.go);
        pool->Reset();
        Frames(1);
    }
}

// Follows one death update by update: the first finds the victim while the state is still Alive,
// the second enters Dying and the third enters Dead, which starts the restart. The pool counts as
// down from Dying on, not from the moment its value reaches 0.
TEST_F(HealthPoolTest, DyingLastsOneUpdateAndTheDeadStateRestartsAndAnnouncesWithoutASender) {
    MakeBoth();
    Frames(1);  // a hit before the first frame is in no frame
    girl.health->ApplyDamage(Ref<GameObject>(), Record("spikes"), 100.0f);
    Frames(1);  // the death check
    EXPECT_EQ(pool->get_State(), HealthPoolState::Alive);
    EXPECT_FALSE(pool->IsDown());
    Frames(1);
    EXPECT_EQ(pool->get_State(), HealthPoolState::Dying);
    EXPECT_EQ(manager->get_State(), PlayState::Playing);
    Frames(1);
    EXPECT_EQ(pool->get_State(), HealthPoolState::Dead);
    EXPECT_EQ(manager->get_State(), PlayState::Respawn);  // the restart's countdown
    // Twice per death: from the relay with the victim, from the dead state without a sender.
    EXPECT_EQ(events, (std::vector<BusEvent>{{20, "Girl", true}, {20, "", false}}));
    // While down, nothing changes the value.
    pool->ApplyDamage(pool->get_RegenDamage(), 50.0f);
    EXPECT_FLOAT_EQ(pool->Value(), 0.0f);

    // Resetting fills the value at once but leaves the state alone. The pool is therefore full and
    // still down until its next update brings it back to Alive.
    pool->Reset();
    EXPECT_FLOAT_EQ(pool->Value(), 100.0f);
    EXPECT_TRUE(pool->IsDown());
    manager->set_StateDirect(PlayState::Playing);  // keep the game manager's countdown out of the way
    Frames(1);
    EXPECT_EQ(pool->get_State(), HealthPoolState::Alive);
}

// The flag and the type go into the record, the override into the victim's controller. The message
// is the name of the animation event that the controller must hear exactly once.
struct KillCase {
    const char* name;
    bool knockDown, overridden;
    int type;
    std::vector<BusEvent> expected;
    const char* message;
};

// Calls the relay directly, without emptying the pool. Event 20 and the knocked-down condition
// come in every row, while event 47 needs both a knock-down and a free motor. Type 9 changes
// nothing but the name of the message.
TEST_F(HealthPoolTest, KillAnnouncesTellsTheControllerAndLeavesABodyOnlyForAKnockDownOnAFreeMotor) {
    const KillCase cases[] = {
        {"knock-down", true, false, 4, {{20, "Girl", true}, {47, "", false}}, CharacterDeathRelay::kDeathEventName},
        {"plain hit", false, false, 4, {{20, "Girl", true}}, CharacterDeathRelay::kDeathEventName},
        {"knock-down, motor overridden", true, true, 4, {{20, "Girl", true}}, CharacterDeathRelay::kDeathEventName},
        {"type 9", true, false, 9, {{20, "Girl", true}, {47, "", false}}, CharacterDeathRelay::kSpecialDeathEventName},
    };
    for (const KillCase& c : cases) {
        MakeBoth();
        std::vector<std::string> heard;
        // The handler refers to the local list, which is safe to use because the girl is destroyed
        // at the end of the same pass, before the list goes out of scope.
        girl.controller->AnimationEvent += BasicAnimationEventHandler(
            [&](BasicAnimation*, BasicAnimationEventArgs* args) { heard.push_back(args->Name); });
        girl.controller->IsMotorOverridden = c.overridden;
        events.clear();
        girl.relay->Kill(fox.go, Record("hit", c.type, c.knockDown));
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_EQ(heard, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(girl.health->get_Condition(), PlayerHealth::kKnockedDown) << c.name;
        Object::DestroyImmediate(girl.go);
        Object::DestroyImmediate(fox.go);
    }
}

// The record's IntD chooses the push: 2 is away from the source, 1 is along the source's motion
// and 0 is none. LastFloat gives the force. Where no direction can be found the force is 0 as
// well, so a caller never gets a force without a direction.
TEST_F(HealthPoolTest, TheBodysPushComesFromTheRecordAndNeedsItsSource) {
    const Ref<GameObject> source = GameObject::Create("Boulder");
    source->transform()->set_position(Vector3(-3, 0, 0));
    // The source stands at x = -3 and this is x = 1, so the way from the source is (4, 0, 0),
    // which becomes (1, 0, 0) at length one.
    const Vector3 own(1, 0, 0);
    auto record = Record("push", 2, true);
    record->LastFloat = 7.0f;
    struct Case {
        const char* name;
        int kind;
        bool withSource, withTracker;
        float force;
        Vector3 direction;
    };
    for (const Case& c : {Case{"away from the source", 2, true, false, 7.0f, Vector3(1, 0, 0)},
                          Case{"away from no source", 2, false, false, 0.0f, Vector3::zero},
                          Case{"along a source without a tracker", 1, true, false, 0.0f, Vector3::zero},
                          Case{"along no source", 1, false, false, 0.0f, Vector3::zero},
                          Case{"no push", 0, true, true, 0.0f, Vector3::zero}}) {
        record->IntD = c.kind;
        const BodyImpulse push =
            CharacterDeathRelay::GetBodyImpulse(*record, c.withSource ? source : Ref<GameObject>(), own);
        EXPECT_FLOAT_EQ(push.force, c.force) << c.name;
        EXPECT_EQ(push.direction, c.direction) << c.name;
    }
    // Along the source's motion, as its velocity tracker measured it.
    const Ref<VelocityTracker> tracker = source->AddComponent<VelocityTracker>();
    // Moves the source steadily upwards before each frame, so that the tracker has motion to
    // measure. At 0.5 per frame of 0.25 s that is 2 units a second, yet the force below stays 7:
    // the motion gives only the direction.
    for (int i = 0; i < 8; ++i) {
        source->transform()->set_position(source->transform()->position() + Vector3(0, 0.5f, 0));
        Frames(1);
    }
    record->IntD = 1;
    const BodyImpulse push = CharacterDeathRelay::GetBodyImpulse(*record, source, own);
    EXPECT_FLOAT_EQ(push.force, 7.0f);
    EXPECT_NEAR(push.direction.y, 1.0f, 1e-4f);
}

// The partner who was not hit does the reacting: the fox's controller receives one action while
// the girl's receives none. The camera's new target is the victim's own transform.
TEST_F(HealthPoolTest, TheSurvivorTurnsTheCameraToTheVictimAndReactsToAReactionCode) {
    MakeBoth();
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<CameraTargetSwitcher> switcher = rig->AddComponent<CameraTargetSwitcher>();
    // The switcher and the main avatar share one object here, the rig, which is neither of the two
    // characters.
    PlayerAvatarManager::Get()->SetMainAvatar(rig->AddComponent<PlayerAvatar>());
    auto record = Record("spikes");
    record->IntC = 3;
    record->IntA = CameraTargetSwitcher::kModeSource;  // the damage camera turns to the victim
    Frames(1);
    girl.health->ApplyDamage(Ref<GameObject>(), record, 100.0f);
    Frames(1);
    EXPECT_TRUE(switcher->get_IsMoving());
    EXPECT_TRUE(switcher->get_Target().SameHandle(girl.go->transform()));
    EXPECT_EQ(fox.controller->actionBools, std::vector<bool>{true});
    EXPECT_TRUE(girl.controller->actionBools.empty());
}

// The relay raises the victim's events, but the step from Alive to Dying belongs to the pool. A
// character without a relay therefore dies silently, and the death is not held up.
TEST_F(HealthPoolTest, AVictimWithoutARelayIsSkippedAndThePoolStillGoesDown) {
    MakeBoth();
    Object::DestroyImmediate(girl.relay);
    Frames(1);
    girl.health->ApplyDamage(Ref<GameObject>(), Record("spikes"), 100.0f);
    Frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pool->get_State(), HealthPoolState::Dying);
}

}  // namespace
