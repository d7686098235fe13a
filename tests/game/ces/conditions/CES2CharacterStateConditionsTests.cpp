// The gameplay conditions on character state, on the girl and the fox: the health fraction's
// operators, the endurance states' bounds, which character the player drives, the humanoid's
// align target, and the controller's last flag across re-arming and a second begin.
#include "game/ces/conditions/CES2CharacterStateConditions.h"

#include <gtest/gtest.h>

#include <memory>

#include "CharacterConditionSupport.h"
#include "game/ai/BaseAI.h"
#include "game/characters/vitals/Endurance.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/triggers/CharacterFlagZoneTrigger.h"
#include "support/RootServices.h"

namespace condtest {
namespace {

// Puts a HealthPool on the root for every test of this fixture; the girl and the fox are added by
// the tests that need them.
class CharacterStateConditionTest : public ConditionGraphTest {
protected:
    void SetUp() override {
        // The hook is filled before the base SetUp, which builds the root; set afterwards, it
        // would come too late for the pool to exist.
        addRootComponents = [](const Ref<GameObject>& go) { go->AddComponent<HealthPool>(); };
        ConditionGraphTest::SetUp();
    }
};

// ---- health fraction ----

struct HealthRow {
    // The number behind CES2CompareOp: 0 is equal, 1 greater, 2 less.
    int op;
    // A fraction of full health, whereas the health below is in points: 0.5 corresponds to 50 of
    // 100.
    float value;
    float health;
    bool expected;
};

TEST_F(CharacterStateConditionTest, TheHealthFractionIsComparedByTheNodesOperator) {
    AddGirl(0.0f, [](const Ref<GameObject>& go) { go->AddComponent<PlayerHealth>(); });
    const Ref<HealthPool> pool = testsupport::RootComponent<HealthPool>();
    ASSERT_TRUE(pool);
    // Without regeneration the pool keeps exactly what a row writes, which the comparisons for
    // equality need.
    pool->regenRate = 0.0f;
    LoadCondition(33, "", R"(, "CharacterId": 1)");
    const HealthRow rows[] = {
        {2, 0.5f, 49.0f, true},  {2, 0.5f, 50.0f, false}, {0, 1.0f, 100.0f, true},
        {0, 1.0f, 99.0f, false}, {1, 0.5f, 51.0f, true},
    };
    // The operator sits on the node and the value on the component, so a row sets both. For the
    // first row 49 of 100 gives 0.49, less than 0.5 and met; 50 gives exactly 0.5, which is not
    // less.
    for (const HealthRow& row : rows) {
        condition->compareOp = static_cast<CES2CompareOp>(row.op);
        Comp<CES2FloatCompareCondition>()->value = row.value;
        pool->value = row.health;
        EXPECT_EQ(Met(), row.expected) << "operator " << row.op << ", " << row.value << " at " << row.health;
    }
    // An operator the table does not know reports nothing.
    condition->compareOp = static_cast<CES2CompareOp>(3);
    // Starting from true makes the silence visible: a reported false would clear it.
    condition->Completed = true;
    EXPECT_TRUE(Met());
}

// ---- endurance ----

TEST_F(CharacterStateConditionTest, TheLowEnduranceStateLiesAboveTheSecondThresholdUpToTheFirst) {
    AddGirl(0.0f, [](const Ref<GameObject>& go) { go->AddComponent<Endurance>(); });
    const Ref<EndurancePool> pool = EndurancePool::get_Instance();
    // Regeneration would move the pool during the step that each row takes.
    pool->regenRate = 0.0f;
    LoadCondition(10, R"("state": 1)", R"(, "CharacterId": 1)");
    // The values bracket both bounds: 1.5 lies under the band and 3 within it, 5 still belongs to
    // it, and 5.5 is already above.
    const std::pair<float, bool> rows[] = {{3.0f, true}, {5.0f, true}, {5.5f, false}, {1.5f, false}};
    for (const auto& [value, expected] : rows) {
        pool->Set(value);
        Step();  // the character's endurance mirrors the pool in its update
        EXPECT_EQ(Met(), expected) << value;
    }
}

// ---- the playable character ----

// The input source of a character its AI drives.
std::unique_ptr<IPlayableCharacter> AISource() { return std::make_unique<AIInputSource>(Ref<MonoBehaviour>()); }

// One arrangement of who drives whom. It is met when the player drives the girl and, if withOther
// is set, the AI drives the fox.
struct PlayableRow {
    const char* name;
    bool girlByAI, foxByAI, withOther;
    bool expected;
};

// The third and fourth rows have the same drivers and differ in withOther alone, so the fox's
// driver is shown to matter just when it is asked for.
TEST_F(CharacterStateConditionTest, ThePlayableGirlIsTheOneThePlayerDrivesAndWithTheOtherTheFoxFollows) {
    AddGirl();
    AddFox();
    LoadCondition(29, "", R"(, "CharacterId": 1)");
    const PlayableRow rows[] = {
        {"the player drives her", false, true, false, true},
        {"the player drives her, the AI the fox", false, true, true, true},
        {"the player drives both", false, false, true, false},
        {"the player drives both, the other not asked", false, false, false, true},
        {"the AI drives her", true, true, false, false},
    };
    // The rows share the two characters, so each row sets both inputs anew; the else branches give
    // a character back to the player after an earlier row handed it to the AI.
    for (const PlayableRow& row : rows) {
        if (row.girlByAI) girl.controller->SetInputProvider(AISource());
        else girl.In();
        if (row.foxByAI) fox.controller->SetInputProvider(AISource());
        else fox.In();
        Comp<CES2PlayableCharacterCondition>()->withOther = row.withOther;
        EXPECT_EQ(Met(), row.expected) << row.name;
    }
}

// ---- the humanoid's align target ----

TEST_F(CharacterStateConditionTest, AHumanoidAligningToAnotherTargetIsNotAligningToTheNamedOne) {
    AddGirl();
    LoadCondition(49, R"("mode": 0)", R"(, "CharacterId": 1)");
    const Ref<Transform> wall = GameObject::Create("Wall")->transform();
    const Ref<Transform> post = GameObject::Create("Post")->transform();
    const Ref<HumanoidAnimController> humanoid = girl.controller.As<HumanoidAnimController>();
    Comp<CES2HumanoidStateCondition>()->alignTarget = wall;
    // The controller's state is written directly and no step follows, so the checks see exactly
    // these values and not what an update makes of them.
    humanoid->AlignTarget = post;
    humanoid->Aligning = true;
    EXPECT_FALSE(Met()) << "aligning to another target";
    humanoid->AlignTarget = wall;
    EXPECT_TRUE(Met());
    // An empty target on the condition lifts the restriction: aligning to the post, which failed
    // while the wall was named, is now enough.
    Comp<CES2HumanoidStateCondition>()->alignTarget = {};
    humanoid->AlignTarget = post;
    EXPECT_TRUE(Met()) << "any target";
    // Aligning is still true here, so the false shows that the other mode does not look at it.
    Comp<CES2HumanoidStateCondition>()->mode = 1;
    EXPECT_FALSE(Met()) << "no action";
}

// ---- the controller's last flag ----

TEST_F(CharacterStateConditionTest, TheControllersLastFlagOutlivesReArmingAndOneSubscriptionHearsIt) {
    AddGirl();
    // Counts are compared with this baseline and not with zero, since the character may have
    // listeners of its own.
    const std::size_t before = girl.controller->OfferedActionChanged.Count();
    LoadCondition(18, "", R"(, "CharacterId": 1)");
    EXPECT_EQ(girl.controller->OfferedActionChanged.Count(), before + 1);
    EXPECT_FALSE(Met()) << "no event yet";
    // The event receives a pointer to these arguments, so they have to stay alive while it is
    // raised.
    BehaviorEventArgs on(GameObject::Create("Lever"), true);
    girl.controller->OfferedActionChanged(girl.controller.get(), &on);
    EXPECT_TRUE(Met());

    // Un-armed and armed again, then begun again without a teardown.
    condition->set_Fired(false);
    EXPECT_TRUE(Met()) << "the flag stays";
    // A second begin must neither add a second handler nor forget the flag the first one recorded.
    Rebegin();
    EXPECT_EQ(girl.controller->OfferedActionChanged.Count(), before + 1) << "one subscription";
    EXPECT_TRUE(Met()) << "the flag stays";

    // Another sender's event is not this controller's.
    BehaviorEventArgs off(Ref<GameObject>(), false);
    // The arguments carry false, so if the sender were ignored the flag would drop here. The same
    // arguments from the girl's controller then do clear it.
    girl.controller->OfferedActionChanged(nullptr, &off);
    EXPECT_TRUE(Met());
    girl.controller->OfferedActionChanged(girl.controller.get(), &off);
    EXPECT_FALSE(Met());

    // The controller outlives the graph, so its event must not keep a handler that belongs to a
    // condition already torn down.
    system->Teardown();
    EXPECT_EQ(girl.controller->OfferedActionChanged.Count(), before) << "removed at teardown";
}

// The node names no CharacterId. The girl is present and her event is raised with true, yet the
// condition must not fall back on her.
TEST_F(CharacterStateConditionTest, TheFlagConditionWithoutACharacterListensToNoController) {
    AddGirl();
    const std::size_t before = girl.controller->OfferedActionChanged.Count();
    LoadCondition(18);
    EXPECT_EQ(girl.controller->OfferedActionChanged.Count(), before);
    BehaviorEventArgs on(Ref<GameObject>(), true);
    girl.controller->OfferedActionChanged(girl.controller.get(), &on);
    EXPECT_FALSE(Met());
}

// ---- flag zones ----

TEST_F(CharacterStateConditionTest, TheFlagZoneConditionNamesTheVolumeTheCharacterStandsIn) {
    AddGirl();
    // The zone lies around the girl's starting place, so she is inside without having to move.
    const Ref<CharacterFlagZoneTrigger> zone = MakeZone<CharacterFlagZoneTrigger>("Flag Zone", Vector3(0, 1, 0), Vector3(2, 2, 2));
    zone->options = TriggerBase::kAcceptGirl;
    LoadCondition(6, "", R"(, "CharacterId": 1)");
    // Entering is noticed while the scene runs, not when the zone is made. The check on inFlagZone
    // makes sure of it before the condition is asked.
    Step(2);
    EXPECT_TRUE(girl.controller->inFlagZone);
    EXPECT_TRUE(Met()) << "any zone";
    Comp<CES2FlagZoneCondition>()->zone = GameObject::Create("Another Zone");
    EXPECT_FALSE(Met()) << "another zone";
    Comp<CES2FlagZoneCondition>()->zone = zone->gameObject();
    EXPECT_TRUE(Met()) << "this zone";
    // At x = 8 she is well outside the volume; the steps that follow give the controller time to
    // drop the zone.
    girl.go->transform()->set_position(Vector3(8, kRadius * 0.1f, 0));
    Step(3);
    EXPECT_FALSE(girl.controller->get_CurrentFlagZone()) << "left it";
    EXPECT_FALSE(Met());
}

// ---- the AI's signal flag ----

TEST_F(CharacterStateConditionTest, TheSignalFlagConditionReadsTheAIsFlag) {
    LoadCondition(25, "", "", R"(, {"id": 10, "name": "Critter", "components": [{"type": "BaseAI"}]})");
    const Ref<BaseAI> ai = GameObject::Find("Critter")->GetComponent<BaseAI>();
    Comp<CES2ComponentStateCondition>()->target = ai;
    // The target was assigned after the graph had begun, so it is begun again to take it in.
    Rebegin();
    EXPECT_FALSE(Met());
    ai->set_SignalFlag(true);
    EXPECT_TRUE(Met());
    // The flag itself stays set; reversing the expected value alone turns the answer around.
    Comp<CES2ComponentStateCondition>()->expected = false;
    EXPECT_FALSE(Met());
}

}  // namespace
}  // namespace condtest
