// The animal variant's and the animal non-player's controllers: their tables, who drives them,
// the variant's jump rule and frame hooks, the back-off and flag C.
#include <algorithm>
#include <type_traits>

#include <gtest/gtest.h>

#include "FoxTestSupport.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/fox/AnimalNpcAnimController.h"
#include "game/characters/fox/AnimalVariantAnimController.h"

using namespace foxtest;

namespace game {
// Counts the variant's frame hooks in the order they run.
class CountingVariant : public AnimalVariantAnimController {
    ENGINE_COMPONENT(CountingVariant, AnimalVariantAnimController)
public:
    std::string hooks;
    // The overrides only record a letter and do not call the base class's hooks, so the string
    // holds the pure order of the calls.
    void FrameHookA() override { hooks += 'A'; }
    void FrameHookB() override { hooks += 'B'; }
};
}  // namespace game

namespace {

using Npc = AnimalNpcAnimController;
using Variant = AnimalVariantAnimController;

// The shared fox controller text is extended with the animal's states and parameters. State and
// parameter names come from the controller's own constants where it has them, so a renamed
// constant carries over to the test.
std::string NpcJson() {
    std::string states = R"({"name": "Locomotion", "loop": true}, {"name": "Idle", "loop": true})";
    for (const char* name : Npc::NpcStateNames()) states += std::string(R"(, {"name": ")") + name + R"(", "loop": true})";
    states += R"(, {"name": "AnimalState7", "length": 1, "loop": true}, {"name": "VariantPoseA", "loop": true})";
    std::string json = FoxControllerJson(1, states);
    std::string extra;
    for (const char* name : {Npc::kTurnEvent, Npc::kPushEvent}) extra += std::string(R"({"name": ")") + name + R"(", "type": "Float"}, )";
    for (const char* name : {Npc::kNpcAction0, Npc::kRestParameterA, Npc::kRestParameterB, Npc::kBackOffParameterA,
                             Npc::kBackOffParameterB, Npc::kNpcAction3, Npc::kNpcAction4, Npc::kNpcAction7, Npc::kNpcAction9,
                             Npc::kNpcAction10})
        extra += std::string(R"({"name": ")") + name + R"(", "type": "Bool"}, )";
    // The searched text is 15 characters long, so the insert lands just behind the opening
    // bracket. The search depends on the exact spacing of the shared JSON. The inserted block ends
    // in a comma, so an entry must follow it.
    json.insert(json.find("\"parameters\": [") + 15, extra);
    return json;
}

class AnimalNpcTest : public FoxTest {
protected:
    // The controller class is a parameter so that the non-player, the variant and the counting
    // variant are all set up in the same way. The AI is added before the controller, and the
    // facing is set before the object is activated.
    template <class C>
    Ref<C> Make(float x, bool withAI = false) {
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Animal", NpcJson());
        if (withAI) go->AddComponent<AnimalAI>();
        Ref<C> c = go->AddComponent<C>();
        c->SetFacing(0);
        go->SetActive(true);
        Step(3);
        return c;
    }
    // Taking the common base class lets one helper serve every controller that Make can build. The
    // six steps let the fade finish, so the new state is current on return.
    void GoTo(const Ref<CharacterAnimBase>& c, const std::string& state) {
        c->get_Animator()->CrossFadeInFixedTime(state, 0.05f);
        Step(6);
    }
    // A character trigger around x whose target the animal may take (a jump request).
    Ref<CharacterTrigger> TriggerWithTarget(float x) {
        Ref<GameObject> t = GameObject::Create("Target");
        t->transform()->set_position(Vector3(x + 1.0f, 0, 0));
        Ref<GameObject> go = GameObject::Create("Trigger");
        Ref<CharacterTrigger> trigger = go->AddComponent<CharacterTrigger>();
        trigger->target = t->transform();
        trigger->targetFlag = true;
        trigger->facingMode = 2;
        return trigger;
    }
};

}  // namespace

TEST_F(AnimalNpcTest, TheNonPlayerAnimalRegistersThirtySevenStatesAndItsTwoCurveEvents) {
    Ref<Npc> c = Make<Npc>(0.0f);
    EXPECT_EQ(c->get_LayerMaps()[0]->get_StateCount(), 37u);
    // The four-legged seven and the character's footstep first, then its own two.
    EXPECT_EQ(c->get_CurveEventCount(), 10u);
}

TEST_F(AnimalNpcTest, ItsElevenOwnStatesAreRegisteredUnderTheirKeysInTheTablesOrder) {
    Ref<Npc> c = Make<Npc>(0.0f);
    const AnimatorLayerStateMap& map = *c->get_LayerMaps()[0];
    // Row order of the table: Npc[0], Npc[1], (Base[41], AnimalHash[6], AnimalHash[7]), Npc[2],
    // Npc[3], Npc[7], Npc[8], Npc[9], Npc[10], Npc[5], Npc[6], Npc[4].
    const int order[] = {0, 1, 2, 3, 7, 8, 9, 10, 5, 6, 4};
    const std::vector<int> hashes = map.GetRegisteredHashes();
    std::vector<size_t> at;
    for (int k : order) {
        const auto it = std::find(hashes.begin(), hashes.end(), c->NpcHash[size_t(k)]);
        ASSERT_NE(it, hashes.end()) << "Npc[" << k << "]";
        // Collects where each key stands in the registered list. If these positions rise from
        // first to last, the order is right, whatever stands between them.
        at.push_back(size_t(it - hashes.begin()));
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // The pointer argument only carries the type to test for and is never dereferenced, so null
    // will do. A hash without a state also gives false, as a dynamic_cast of null is null.
    const auto is = [&](int k, auto* type) {
        using T = std::remove_pointer_t<decltype(type)>;
        return dynamic_cast<T*>(map.Find(c->NpcHash[size_t(k)])) != nullptr;
    };
    EXPECT_TRUE(is(0, (Npc::StateNpcHash0*)nullptr));
    EXPECT_TRUE(is(1, (Npc::StateNpcHash1*)nullptr));
    EXPECT_TRUE(is(2, (Npc::StateNpcHash2*)nullptr));
    EXPECT_TRUE(is(3, (Npc::StateNpcHash3*)nullptr));
    EXPECT_TRUE(is(4, (Npc::StateNpcHash4*)nullptr));
    EXPECT_TRUE(is(5, (Npc::StateNpcHash5*)nullptr));
    EXPECT_TRUE(is(6, (Npc::StateNpcHash6*)nullptr));
    EXPECT_TRUE(is(7, (Npc::StateNpcHash7*)nullptr));
    EXPECT_TRUE(is(8, (Npc::StateNpcHash8*)nullptr));
    EXPECT_TRUE(is(9, (Npc::StateNpcHash9*)nullptr));
    EXPECT_TRUE(is(10, (Npc::StateNpcHash10*)nullptr));
    // The back-off state is the AnimalHash[6] state's kind, as the table has it.
    EXPECT_NE(dynamic_cast<Npc::StateAnimalHash6*>(map.Find(c->AnimalHash(7))), nullptr);
    // The kinds are not simply swapped between the two keys: key 7 holds the kind named after 6,
    // but key 6 does not hold the one named after 7.
    EXPECT_EQ(dynamic_cast<Npc::StateAnimalHash7*>(map.Find(c->AnimalHash(6))), nullptr);
}

TEST_F(AnimalNpcTest, TheBackOffDirectionIsTakenOnceAtSwitchOn) {
    Ref<Npc> c = Make<Npc>(0.0f);
    // Switching on stores the direction opposite to the current forward. It is a snapshot, so
    // turning the body afterwards does not change it.
    c->SetBackingOff(true);
    const Vector3 taken = c->BackOffDirection;
    EXPECT_EQ(taken, -c->transform()->forward());
    c->transform()->Rotate(Vector3(0, 180, 0));
    c->SetBackingOff(false);
    // Switching off keeps the stored direction even though the body has turned by 180 degrees
    // since. The next switch-on takes it anew.
    EXPECT_EQ(c->BackOffDirection, taken);
    c->SetBackingOff(true);
    // After half a turn the new direction is the opposite of the first, so the two add up to
    // nearly zero. The tolerance covers the rounding of the rotation.
    EXPECT_NEAR((c->BackOffDirection + taken).magnitude(), 0.0f, 1e-4f);
}

TEST_F(AnimalNpcTest, TwoTurnEventsEndTheTurnWithTheFacingFlippedAndStartItAgain) {
    Ref<Npc> c = Make<Npc>(0.0f);
    // Both bools are raised first so that their lowering on entry into the state can be seen.
    c->SetBool(Npc::kBackOffParameterA, true);
    c->SetBool(Npc::kBackOffParameterB, true);
    GoTo(c, "AnimalState7");
    ASSERT_EQ(c->GetCurrentStateHash(), AnimalAnimController::AnimalHash(7));
    EXPECT_FALSE(c->GetBool(Npc::kBackOffParameterA));
    EXPECT_FALSE(c->GetBool(Npc::kBackOffParameterB));
    EXPECT_TRUE(c->get_TurningAround());
    EXPECT_TRUE(c->get_IsBackingOff());
    ASSERT_TRUE(c->IsFacingRight());
    c->RaiseEvent(Npc::kTurnEvent);
    EXPECT_FALSE(c->get_TurningAround());
    EXPECT_FALSE(c->IsFacingRight());
    // The second event only starts the turn again. The facing stays as it is, because the flip
    // belongs to the event that ends a turn.
    c->RaiseEvent(Npc::kTurnEvent);
    EXPECT_TRUE(c->get_TurningAround());
    EXPECT_FALSE(c->IsFacingRight());
    // N2 switches the push off and on; other names do nothing.
    c->RaiseEvent(Npc::kPushEvent);
    EXPECT_FALSE(c->get_IsBackingOff());
    c->RaiseEvent("SomethingElse");
    EXPECT_FALSE(c->get_IsBackingOff());
    EXPECT_TRUE(c->get_TurningAround());
}

TEST_F(AnimalNpcTest, OnlyTheAlertAndCalmStatesSetAndClearFlagC) {
    Ref<Npc> c = Make<Npc>(0.0f);
    const auto& names = Npc::NpcStateNames();
    GoTo(c, names[5]);
    EXPECT_TRUE(c->get_FlagC());
    // The list leaves out 5, which sets the flag, and 6, which clears it. The flag is up before
    // the loop and is not reset within it, so a state that cleared it would fail at its own name.
    for (int k : {0, 1, 2, 3, 4, 7, 8, 9, 10}) {
        GoTo(c, names[size_t(k)]);
        EXPECT_TRUE(c->get_FlagC()) << names[size_t(k)];
    }
    GoTo(c, names[6]);
    EXPECT_FALSE(c->get_FlagC());
}

TEST_F(AnimalNpcTest, APlayerOrAResetReachesTheAnimalsAIOnlyWhenThereIsOne) {
    Ref<Npc> bare = Make<Npc>(0.0f);
    EXPECT_EQ(bare->get_InputProvider(), nullptr);
    // With no AI on the object both calls must simply pass; the second animal repeats the
    // hand-over with an AI to switch off.
    bare->ResetActionState();
    bare->SetInputSource(1);
    Ref<Npc> c = Make<Npc>(4.0f, true);
    ASSERT_TRUE(c->get_NpcAI());
    EXPECT_TRUE(c->get_NpcAI()->get_IsActive());
    ASSERT_NE(c->get_InputProvider(), nullptr);
    EXPECT_TRUE(c->get_InputProvider()->IsAIControlled());
    c->SetInputSource(1);
    EXPECT_FALSE(c->get_NpcAI()->get_IsActive());
}

TEST_F(AnimalNpcTest, TheVariantStartsAndAnimatesWithoutAnAIAndRunsItsHooksAgainEachFrame) {
    Ref<CountingVariant> c = Make<CountingVariant>(0.0f);
    EXPECT_FALSE(c->get_VariantAI());
    EXPECT_EQ(c->get_InputProvider(), nullptr);
    EXPECT_EQ(c->get_LayerMaps()[0]->get_StateCount(), 7u);
    // Make has already run three frames, so the record is emptied to count just the steps that
    // follow.
    c->hooks.clear();
    Step(3);
    // Three frames give three pairs, with A ahead of B in each.
    EXPECT_EQ(c->hooks, "ABABAB");
    GoTo(c, "VariantPoseA");
    EXPECT_EQ(c->GetCurrentStateHash(), Animator::StringToHash("VariantPoseA"));
}

TEST_F(AnimalNpcTest, TheVariantsSecondGroundStateAloneRecordsTheJumpStartOnce) {
    struct Case {
        const char* state;
        bool records;
    };
    float x = -6.0f;
    for (const Case& k : {Case{"Locomotion", false}, Case{"Idle", true}}) {
        Ref<Variant> c = Make<Variant>(x += 6.0f);
        GoTo(c, k.state);
        // A marker far from anywhere the animal stands: if it is still there afterwards, no
        // position was recorded.
        const Vector3 before(100, 100, 100);
        c->SetJumpStartPosition(before);
        // The trigger is placed around the animal's own x, with its target one unit further along
        // +x. The step after it turns this into the jump request.
        c->EnterCharacterTrigger(TriggerWithTarget(x));
        Step();
        // Both ground states raise the jump bool. What sets them apart is whether the start
        // position is written along with it.
        EXPECT_TRUE(c->GetBool(CharacterAnimBase::kJumpParameter)) << k.state;
        const Vector3 first = c->get_JumpStartPosition();
        EXPECT_EQ(first == before, !k.records) << k.state;
        // With the bool already raised the position stays.
        c->transform()->set_position(c->transform()->position() + Vector3(0.5f, 0, 0));
        // The body has moved by half a unit, so a second recording would store a different
        // position and fail the exact comparison.
        Step();
        EXPECT_EQ(c->get_JumpStartPosition(), first) << k.state;
    }
}
