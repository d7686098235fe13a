// The gameplay conditions on interactions, objects and progress, on the girl and the fox with
// their behaviours: push and pull's options, lift and carry and activate by object, the girl's
// item, the current quest, the time of day, the wind grab, spirit objects, the fox's drive.
#include "game/ces/conditions/CES2GameplayConditions.h"

#include <gtest/gtest.h>

#include <functional>

#include "CharacterConditionSupport.h"
#include "game/core/TimedMorphBase.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/spirits/AnimatedSpiritObject.h"
#include "game/state/QuestLog.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace condtest {
namespace {

class GameplayConditionTest : public ConditionGraphTest {
protected:
    void AddPushingGirl() {
        girl = MakeActor<GirlAnimController>(0.0f, true, AddPushHands, "Girl");
        // The node under test names its character by CharacterId 1, not by the actor, so she must
        // be registered under that id before the condition can find her.
        manager->SetCharacter(game::CharacterId::Girl, girl.go);
    }
};

// ---- push and pull ----

struct PushRow {
    const char* name;
    const char* fields;
    float input;  // along +x: the girl faces the crate on her right
    bool other;   // `object` names another object
    bool expected;
};

class PushPullTable : public GameplayConditionTest, public ::testing::WithParamInterface<PushRow> {};

// Each row drives a real push from start to finish: load, begin the interaction, wait out the
// approach, then give the input and read the node. The checks along the way matter as much as the
// last one, because a push that never began would answer false and let the rows that expect false
// pass for the wrong reason.
TEST_P(PushPullTable, TrueWhileTheCharacterWorksTheObjectAsTheOptionsSay) {
    const PushRow& row = GetParam();
    AddPushingGirl();
    const Interactable crate = PushCrate();
    LoadCondition(15, row.fields, R"(, "CharacterId": 1)");
    EXPECT_FALSE(Met()) << "no push yet";
    // Set on the live component rather than in the JSON fields, since the crate is made at run
    // time and the scene text has no id for it.
    if (row.other) Comp<CES2PushPullCondition>()->object = GameObject::Create("Other");
    else Comp<CES2PushPullCondition>()->object = crate.go;
    // The hold is let go for two steps and then taken again, so the push starts from a released
    // state.
    girl.In().held = false;
    Step(2);
    girl.In().held = true;
    Start(girl, crate);
    ASSERT_TRUE(girl.Get<PushPullBehavior>()->get_IsActive());
    // Past the approach first: an input before it would turn her round.
    Step(30);
    // She faces +x with the crate on her right, so 0.5 pushes it away and -0.5 draws it back with
    // her.
    girl.In().x = row.input;
    Step(3);
    // Facing must survive the pull. Had -0.5 turned her round she would no longer be pulling, and
    // the rows with negative input would test something else.
    ASSERT_TRUE(girl.controller->IsFacingRight());
    ASSERT_TRUE(girl.Get<PushPullBehavior>()->get_IsMoving());
    EXPECT_EQ(Met(), row.expected);
}

// By default the direction is checked and pushing is expected, so -0.5 alone gives false. The same
// -0.5 becomes true either by dropping the check or by expecting a pull. The last row pushes
// correctly and fails on the object alone.
const PushRow kPushRows[] = {
    {"PushingAndMoving", "", 0.5f, false, true},
    {"Pulling", "", -0.5f, false, false},
    {"PullingWithoutTheDirection", R"("checkDirection": false)", -0.5f, false, true},
    {"PullingExpected", R"("expectPushing": false)", -0.5f, false, true},
    {"AnotherObject", "", 0.5f, true, false},
};
// The row's name becomes part of the test's name, so names must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Options, PushPullTable, ::testing::ValuesIn(kPushRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- lift and carry, activate: by object ----

struct ObjectRow {
    const char* name;
    int type;
    int zoneIndex;
    // 0 `object` empty, 1 the worked object, 2 another object
    int object;
    bool expected;
};

class ObjectTable : public GameplayConditionTest, public ::testing::WithParamInterface<ObjectRow> {};

TEST_P(ObjectTable, TrueWhileTheBehaviourWorksTheNamedObjectOrAnyWithItEmpty) {
    const ObjectRow& row = GetParam();
    AddGirl();
    // The approach of 30 seconds is far longer than the two steps below, so the condition is read
    // while the behaviour is still approaching: being active is enough, the lift or the activation
    // need not be finished.
    const Interactable thing =
        MakeInteractable("Thing", Vector3(0.9f, 0.25f, 0), row.zoneIndex, true, Vector3(0.5f, 0.5f, 0.5f), Vector3(2, 2, 2),
                         [](InteractionZone& z) { z.approachTime = 30.0f; });
    LoadCondition(row.type, "", R"(, "CharacterId": 1)");
    // Both components have an `object` of the same type, and the pointer lets the rows fill either
    // one in the same way. Rows may use types 16 and 21 only, as anything but 16 is taken for a
    // CES2ActivateCondition.
    Ref<GameObject>* object = row.type == 16 ? &Comp<CES2LiftCarryCondition>()->object
                                             : &Comp<CES2ActivateCondition>()->object;
    if (row.object == 1) *object = thing.go;
    if (row.object == 2) *object = GameObject::Create("Other");
    // This counts most for the rows with `object` empty: empty accepts whichever object is being
    // worked, but not that none is.
    EXPECT_FALSE(Met()) << "idle";
    Start(girl, thing);
    Step(2);
    EXPECT_EQ(Met(), row.expected);
}

const ObjectRow kObjectRows[] = {
    {"CarryAny", 16, InteractionZone::kLiftCarryIndex, 0, true},
    {"CarryThisOne", 16, InteractionZone::kLiftCarryIndex, 1, true},
    {"CarryAnother", 16, InteractionZone::kLiftCarryIndex, 2, false},
    {"ActivateAny", 21, 0, 0, true},
    {"ActivateThisOne", 21, 0, 1, true},
    {"ActivateAnother", 21, 0, 2, false},
};
INSTANTIATE_TEST_SUITE_P(Behaviours, ObjectTable, ::testing::ValuesIn(kObjectRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the girl's item ----

TEST_F(GameplayConditionTest, AnItemNotExpectedIsTrueWhileTheGirlHoldsNothingOrAnotherObject) {
    AddGirl();
    const Ref<GameObject> key = GameObject::Create("Key"), stone = GameObject::Create("Stone");
    LoadCondition(3, R"("expected": false)");
    // The item has to be named before the first check. An empty item matches an empty inventory,
    // which with `expected` false would turn "nothing held" into false.
    Comp<CES2HasInventoryItemCondition>()->item = key;
    const Ref<Inventory> inventory = girl.Get<Inventory>();
    EXPECT_TRUE(Met()) << "nothing held";
    inventory->SetItem(stone);
    EXPECT_TRUE(Met()) << "another object";
    inventory->SetItem(key);
    EXPECT_FALSE(Met()) << "the item";
}

TEST_F(GameplayConditionTest, AnEmptyItemMatchesAnEmptyInventoryAndWithoutTheGirlItIsFalse) {
    // The invert tells a reported false from no report at all: a false comes out as true, while
    // silence would leave Completed as it was.
    LoadCondition(3, "", R"(, "Invert": true)");
    EXPECT_TRUE(Met()) << "no girl: false, inverted";
    // She joins after the graph has loaded and is still found, so the girl is looked up when the
    // condition is evaluated and not once at load.
    AddGirl();
    condition->Invert = false;
    EXPECT_TRUE(Met()) << "nothing held, no item";
}

// The one report of an evaluation: a condition that stays true completes after its delay.
TEST_F(GameplayConditionTest, AHeldItemConditionCompletesItsDelay) {
    AddGirl();
    LoadCondition(3, "", R"(, "FireDelay": 0.2)");
    // Six steps fall short of the 0.2 s and eighteen go past it. If each true evaluation started
    // the delay anew, it would never run out.
    Step(6);
    EXPECT_FALSE(condition->Completed) << "still waiting";
    Step(12);
    EXPECT_TRUE(condition->Completed) << "the delay ran out";
}

// ---- current quest ----

TEST_F(GameplayConditionTest, WithoutACurrentQuestANamedQuestConditionKeepsTheNodesState) {
    QuestLog* log = QuestLog::get_Instance();
    // The log is a single shared instance and may already hold the quest from an earlier test, so
    // it is added only when absent.
    if (!log->FindQuestByName("Lanterns")) log->AddQuest("Lanterns", "", "lanterns", "");
    log->CurrentQuestId = -1;
    LoadCondition(17, R"("questName": "Lanterns")");
    // Completed is set by hand to true and then to false, and each value survives an evaluation.
    // One direction alone could not tell "unchanged" from a fixed answer.
    condition->Completed = true;
    EXPECT_TRUE(Met()) << "nothing reported";
    condition->Completed = false;
    EXPECT_FALSE(Met()) << "nothing reported";
    log->CurrentQuestId = log->FindQuestByName("Lanterns")->Id;
    EXPECT_TRUE(Met());
    Comp<CES2CurrentQuestCondition>()->questName = "Lantern";
    EXPECT_FALSE(Met()) << "names are compared whole";
    // The name is still "Lantern", which matches nothing, so from here the answer follows only
    // from whether a quest is current.
    Comp<CES2CurrentQuestCondition>()->expectNoQuest = true;
    EXPECT_FALSE(Met()) << "a quest is current";
    log->CurrentQuestId = -1;
    EXPECT_TRUE(Met());
}

// ---- time of day ----

TEST_F(GameplayConditionTest, DaytimeInAZoneWithoutAClockIsFalseAndOutsideAnyZoneUnchanged) {
    LoadCondition(9, "", "", R"(, {"id": 10, "name": "Zone", "components": [{"type": "ZoneTrigger"}]},
        {"id": 11, "name": "Lit Zone", "components": [{"type": "TimeOfDayClock"}, {"type": "ZoneTrigger"}]})");
    // Starting from true shows that the node is left alone outside a zone; a reported false would
    // clear it.
    condition->Completed = true;
    EXPECT_TRUE(Met()) << "no current zone: nothing reported";
    ZoneManager::Get()->EnterZoneTrigger(GameObject::Find("Zone")->GetComponent<ZoneTrigger>());
    EXPECT_FALSE(Met()) << "no clock";
    condition->Invert = true;
    EXPECT_TRUE(Met()) << "no clock, inverted";
    condition->Invert = false;
    // Entered without leaving "Zone" first: the zone entered last is the current one, otherwise
    // noon would still find no clock.
    ZoneManager::Get()->EnterZoneTrigger(GameObject::Find("Lit Zone")->GetComponent<ZoneTrigger>());
    const Ref<TimeOfDayClock> clock = GameObject::Find("Lit Zone")->GetComponent<TimeOfDayClock>();
    // A running clock would move the hour on between setting it and reading the condition.
    clock->running = false;
    clock->hour = 12.0f;
    EXPECT_TRUE(Met()) << "noon";
    clock->hour = 20.0f;
    EXPECT_FALSE(Met()) << "night";
    Comp<CES2IsDaytimeCondition>()->daytime = false;
    EXPECT_TRUE(Met()) << "night expected";
}

// ---- wind grab ----

TEST_F(GameplayConditionTest, TheWindGrabConditionWithoutItsWindGrabOptionIgnoresAnActiveGrab) {
    AddGirl();
    LoadCondition(22, R"("useWindGrab": false)", R"(, "CharacterId": 1)");
    const Ref<WindGrabBehavior> grab = girl.Get<WindGrabBehavior>();
    grab->set_Target(GameObject::Create("Post"));
    grab->set_IsActive(true);
    EXPECT_FALSE(Met()) << "the grab is not asked";
    Comp<CES2WindGrabCondition>()->useWindGrab = true;
    EXPECT_TRUE(Met()) << "the grab";
    // The grab ends before the hold begins, so the next true can come only from the hold flag.
    grab->set_IsActive(false);
    girl.controller->set_HoldActive(true);
    EXPECT_TRUE(Met()) << "the first hold flag";
    Comp<CES2WindGrabCondition>()->useFirstFlag = false;
    EXPECT_FALSE(Met()) << "the first hold flag not asked";
}

// ---- spirit objects ----

TEST_F(GameplayConditionTest, ASpiritStateConditionCountsTheCharactersAboardAndAPlainSpiritHasNoVariant) {
    AddGirl();
    const Ref<GameObject> spiritObject = GameObject::Create("Spirit");
    const Ref<AnimatedSpiritObject> spirit = spiritObject->AddComponent<AnimatedSpiritObject>();
    LoadCondition(0, R"("mode": 0)");
    Comp<CES2SpiritStateCondition>()->target = spirit;
    EXPECT_FALSE(Met()) << "nobody aboard";
    girl.go->transform()->SetParent(spiritObject->transform(), true);
    // The spirit keeps its own count of riders and notices a change of parent in its update, so
    // each change needs a step before the condition is read.
    Step();
    EXPECT_TRUE(Met()) << "the girl rides it";
    girl.go->transform()->SetParent(Ref<Transform>(), true);
    Step();
    EXPECT_FALSE(Met()) << "the spirit counted her leaving";

    girl.go->transform()->SetParent(spiritObject->transform(), true);
    Comp<CES2SpiritStateCondition>()->mode = 1;
    EXPECT_FALSE(Met()) << "a plain spirit object has no variant";
    Comp<CES2SpiritStateCondition>()->mode = 2;
    // Set to true first, since a mode that reports nothing can only be recognised by an old state
    // that stays.
    condition->Completed = true;
    EXPECT_TRUE(Met()) << "another mode reports nothing";
}

// ---- the fox's curve drive ----

TEST_F(GameplayConditionTest, TheBehaviourConditionIsTrueWhileTheFoxDrivesACurveAnimation) {
    AddGirl();
    AddFox();
    const Ref<GameObject> wheel = GameObject::Create("Wheel"), rock = GameObject::Create("Rock");
    const Ref<CurveTimerAnimation> curve = wheel->AddComponent<CurveTimerAnimation>();
    // The girl's own drive behaviour does not count: the condition always asks the fox's.
    LoadCondition(14, "", R"(, "CharacterId": 1)");
    const Ref<CurveDriveBehavior> drive = fox.Get<CurveDriveBehavior>();
    EXPECT_FALSE(Met()) << "idle";
    // The target goes in before activation, so the behaviour is not active without something to
    // drive. The condition's own `target` is still empty here and accepts any curve animation.
    drive->set_Target(wheel);
    drive->set_IsActive(true);
    EXPECT_TRUE(Met()) << "any curve animation";
    Comp<CES2BehaviourActiveCondition>()->target = GameObject::Create("Other")->AddComponent<CurveTimerAnimation>();
    EXPECT_FALSE(Met()) << "another curve animation";
    Comp<CES2BehaviourActiveCondition>()->target = curve;
    EXPECT_TRUE(Met()) << "this one";
    drive->set_Target(rock);
    EXPECT_FALSE(Met()) << "an object without a curve animation";
}

}  // namespace
}  // namespace condtest
