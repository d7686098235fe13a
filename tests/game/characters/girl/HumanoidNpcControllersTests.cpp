// The non-player humanoids: the named-state controller (its lists, the request state, a
// duplicate name), the non-player variant (no AI, the turn states) and the two prop controllers
// (the prop variants, the held prop, the direction float, their tables, the paired objects and
// the throw).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ShippedControllerSupport.h"
#include "game/ai/HumanoidNpcVariantAI.h"
#include "game/ai/PairedPropNpcAI.h"
#include "game/ai/PropNpcAI.h"
#include "game/characters/animation/AnimatorLayerStateMap.h"
#include "game/characters/girl/HumanoidNpcVariantStates.h"
#include "game/characters/girl/HumanoidPropControllers.h"
#include "game/tools/console/DevConsole.h"
#include "game/characters/AttachmentSlots.h"

namespace {

using namespace chartest;
using Npc = HumanoidNpcAnimController;
using NpcVariant = HumanoidNpcVariantAnimController;
using Prop = HumanoidPropAnimController;
using Paired = HumanoidPairedPropAnimController;

using shippedtest::LayeredController;
using shippedtest::Shipped;

// Each test builds its character with Make, drives it by frames or by calling a state's methods
// directly, and reads the outcome back through StateCount, ConsoleSays or the controller's own
// getters.
class HumanoidNpcTest : public ControllerTest {
protected:
    // A controller of class C at x, switched on after `configure` ran on it.
    template <class C>
    Ref<C> Make(const std::string& json, float x, const std::function<void(C&)>& configure = {}) {
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Npc", json);
        // The slots component is added before configure runs, because the prop tests fill its
        // Slots there and one of the throw cases destroys it.
        go->AddComponent<AttachmentSlots>();
        Ref<C> c = go->AddComponent<C>();
        // The default argument is an empty std::function, and calling that would throw
        // std::bad_function_call, so the call is guarded. Configure has to run before the
        // activation below: the name lists, UseLayerMaps and the AI components must be in place
        // when the controller starts.
        if (configure) configure(*c);
        go->SetActive(true);
        Step(2);
        return c;
    }
    // A layer beyond the last map counts as 0 instead of indexing out of range. A result of 0
    // therefore means either no map for that layer or a map without states.
    static size_t StateCount(const BasicAnimation& c, int layer) {
        const auto& maps = c.get_LayerMaps();
        return size_t(layer) < maps.size() ? maps[size_t(layer)]->get_StateCount() : 0;
    }
    // Looks for the text as a substring of each console line. A missing console gives false, so an
    // expected message fails the test instead of dereferencing null.
    static bool ConsoleSays(const std::string& text) {
        DevConsole* console = DevConsole::get_Instance();
        if (console == nullptr) return false;
        const auto& lines = console->get_OutputLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

// ---- the named-state controller -----------------------------------------------------------

TEST_F(HumanoidNpcTest, EmptyListsGiveTheGroundStateOnlyAndNoLayerNone) {
    Ref<Npc> npc = Make<Npc>(LayeredController(1), 0.0f);
    EXPECT_EQ(StateCount(*npc, 0), 1u);
    EXPECT_NE(npc->get_LayerMaps()[0]->Find(CharacterAnimBase::StateHash(0)), nullptr);
    // Without layer maps (an animator without layers has none either).
    Ref<Npc> none = Make<Npc>(LayeredController(1), 4.0f, [](Npc& c) { c.UseLayerMaps = false; });
    EXPECT_EQ(StateCount(*none, 0), 0u);
}

TEST_F(HumanoidNpcTest, RequestStateClearsItsRequestOnEveryEntry) {
    Ref<Npc> npc = Make<Npc>(Shipped("HumanoidNpc"), 0.0f, [](Npc& c) {
        c.RequestStateNames = {"NpcWave", "NpcPoint"};
        c.PassiveStateNames = {"NpcLookAround"};
    });
    // One ground state, two request names and one passive name: 1 + 2 + 1 = 4.
    EXPECT_EQ(StateCount(*npc, 0), 4u);
    AnimStateBase* wave = npc->get_LayerMaps()[0]->Find(Animator::StringToHash("NpcWave"));
    ASSERT_NE(dynamic_cast<Npc::HumanoidNpcNamedState*>(wave), nullptr);
    const AnimStateBase& lookAround = *npc->get_LayerMaps()[0]->Find(Animator::StringToHash("NpcLookAround"));
    // The two lists build different classes. Typeid on a reference compares the exact dynamic
    // type, so a passive name that got the request state's class would fail here, while a
    // dynamic_cast to the base would let it pass.
    EXPECT_EQ(typeid(lookAround), typeid(AnimStateBase));
    // Enter is called directly, without waiting for the animator. The second pass starts with the
    // request already cleared, so entry must also leave false and 0 alone.
    for (bool raised : {true, false}) {
        SCOPED_TRACE(raised);
        npc->SetBool(Npc::kRequestBoolParameter, raised);
        npc->SetInteger(Npc::kRequestIntParameter, raised ? 2 : 0);
        wave->Enter();
        EXPECT_FALSE(npc->GetBool(Npc::kRequestBoolParameter));
        EXPECT_EQ(npc->GetInteger(Npc::kRequestIntParameter), 0);
        wave->Exit();
    }
    // Through the animator: the request takes it into the state, which answers it.
    npc->SetInteger(Npc::kRequestIntParameter, 2);
    npc->SetBool(Npc::kRequestBoolParameter, true);
    // Ten frames give the animator time to follow the transition and enter the state. Nothing in
    // the test clears the two parameters, so entry has to do it.
    Step(10);
    EXPECT_FALSE(npc->GetBool(Npc::kRequestBoolParameter));
    EXPECT_EQ(npc->GetInteger(Npc::kRequestIntParameter), 0);
    EXPECT_EQ(Npc::MakeIndexedName(3), std::string(Npc::kRequestBoolParameter) + "3");
}

TEST_F(HumanoidNpcTest, ADuplicateNameIsReportedAndTheLaterNamesStillRegister) {
    // NpcWave repeats inside one list and NpcPoint repeats across the two lists, so both kinds of
    // duplicate are covered.
    Ref<Npc> npc = Make<Npc>(LayeredController(1), 0.0f, [](Npc& c) {
        c.RequestStateNames = {"NpcWave", "NpcWave", "NpcPoint"};
        c.PassiveStateNames = {"NpcPoint", "NpcLookAround"};
    });
    // A duplicate is reported but must not leave the controller switched off. The checks below
    // would mean little on a disabled component, hence the assert.
    ASSERT_TRUE(npc->enabled());
    EXPECT_TRUE(ConsoleSays("\"NpcWave\""));
    EXPECT_TRUE(ConsoleSays("\"NpcPoint\""));
    const AnimatorLayerStateMap& map = *npc->get_LayerMaps()[0];
    // Five names are given but only three differ: with the ground state that makes 1 + 3 = 4.
    // NpcLookAround stands after the duplicate in its list, so finding it shows that registration
    // went on.
    EXPECT_EQ(map.get_StateCount(), 4u);
    EXPECT_NE(map.Find(Animator::StringToHash("NpcLookAround")), nullptr);
    // The first registration of a name stays.
    EXPECT_NE(dynamic_cast<Npc::HumanoidNpcNamedState*>(map.Find(Animator::StringToHash("NpcPoint"))), nullptr);
}

// ---- the non-player variant ---------------------------------------------------------------

TEST_F(HumanoidNpcTest, VariantWithoutAnAIKeepsNoSourceAndIgnoresTheLists) {
    Ref<NpcVariant> v = Make<NpcVariant>(Shipped("HumanoidNpcVariant"), 0.0f, [](NpcVariant& c) {
        c.RequestStateNames = {"NpcWave"};
        c.PassiveStateNames = {"NpcLookAround"};
    });
    EXPECT_EQ(v->get_InputProvider(), nullptr);
    Step(3);
    // The source is asked for explicitly as well, after the frames have run: without an AI
    // component the variant must still not fall back to another input source.
    v->EnsureInputSource();
    EXPECT_EQ(v->get_InputProvider(), nullptr);
    // The variant registers its own fixed set of 12 states. The two names configured above add
    // nothing to it, which the failed lookup of NpcWave confirms.
    EXPECT_EQ(StateCount(*v, 0), 12u);
    EXPECT_EQ(v->get_LayerMaps()[0]->Find(Animator::StringToHash("NpcWave")), nullptr);
    EXPECT_FLOAT_EQ(v->TurnFractionA, 0.25f);
    EXPECT_FLOAT_EQ(v->TurnFractionB, 0.125f);
    // With one, the AI drives it and is switched on; its requests are answered.
    Ref<NpcVariant> withAI = Make<NpcVariant>(Shipped("HumanoidNpcVariant"), 4.0f, [](NpcVariant& c) {
        c.gameObject()->AddComponent<HumanoidNpcVariantAI>();
    });
    ASSERT_NE(withAI->get_InputProvider(), nullptr);
    EXPECT_TRUE(withAI->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(withAI->get_Ai()->get_IsActive());
    withAI->GetComponent<HumanoidNpcVariantAI>()->RequestB();
    Step(10);
    EXPECT_FALSE(withAI->GetBool(NpcVariant::kRequestBParameter));
}

TEST_F(HumanoidNpcTest, TurnWithASingleTurnEventGoesHalfRoundWithoutAFacingFlip) {
    // The long turn plays at once; its clip crosses the turn curve once, halfway.
    const std::string json = "{" + kTestParameters + R"( "layers": [{"name": "Base", "defaultState": "NpcTurnLong", "states": [
        {"name": "NpcTurnLong", "loop": false, "length": 1.0,
         "curves": {"NpcTurn": [[0, 1], [0.5, 1], [0.52, -1], [1, -1]]}}]}]})";
    // Inserts the NpcTurn float right after the opening bracket of the parameter list; 15 is the
    // length of the searched text, bracket included. The inserted entry ends in a comma, so the
    // list must already hold at least one parameter.
    const std::string withCurve = json.substr(0, json.find("\"parameters\": [") + 15) +
                                  R"({"name": "NpcTurn", "type": "Float"}, )" + json.substr(json.find("\"parameters\": [") + 15);
    Ref<NpcVariant> v = Make<NpcVariant>(withCurve, 0.0f);
    const bool facing = v->IsFacingRight();
    const float yaw = v->transform()->eulerAngles().y;
    // The clip lasts 1 second, so seconds equal clip fractions. Make has already run two steps;
    // together with these 0.4 seconds the clip is still short of 0.5, where the curve begins to
    // change sign, so no turn may have begun.
    for (int i = 0; i < int(0.4f / motortest::kDt); ++i) Step();
    EXPECT_FALSE(v->get_TurnPending());
    EXPECT_NEAR(v->transform()->eulerAngles().y, yaw, 0.01f);
    // After the event: the turn runs over 0.25 of the clip and stops at 180 degrees.
    for (int i = 0; i < int(0.5f / motortest::kDt); ++i) Step();
    // The clip is now near 0.9. The turn began just after 0.5 and needs 0.25, so it was complete
    // around 0.76, yet it stays pending with its progress held at 1 instead of growing further.
    EXPECT_TRUE(v->get_TurnPending());
    EXPECT_FLOAT_EQ(v->GetTurnProgress(), 1.0f);
    // DeltaAngle wraps into the range around zero, and a half turn may come out as +180 or -180,
    // so only the size is compared.
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(yaw, v->transform()->eulerAngles().y)), 180.0f, 0.1f);
    // The body has turned half round while the logical facing kept its value. Code that reads
    // IsFacingRight must not take it for the transform's yaw after such a turn.
    EXPECT_EQ(v->IsFacingRight(), facing);
}

// ---- the prop controller --------------------------------------------------------------------

TEST_F(HumanoidNpcTest, SelectedPropVariantShowsOneOrNone) {
    struct Case {
        int selected;
        std::vector<bool> shown;
    };
    // The selection counts from 1: 0 shows none, 1 the first variant, 2 the second. 3 lies past
    // the end of the two-entry list and also shows none.
    for (const Case& c : {Case{0, {false, false}}, Case{1, {true, false}}, Case{2, {false, true}}, Case{3, {false, false}}}) {
        SCOPED_TRACE(c.selected);
        std::vector<Ref<GameObject>> variants = {GameObject::Create("PropA"), GameObject::Create("PropB")};
        Ref<GameObject> hidden = GameObject::Create("HiddenAtStart");
        Ref<Prop> prop = Make<Prop>(Shipped("HumanoidProp"), 0.0f, [&](Prop& p) {
            p.PropVariants = variants;
            p.SelectedPropVariant = c.selected;
            p.HiddenAtStart = hidden;
        });
        for (size_t i = 0; i < variants.size(); ++i) EXPECT_EQ(variants[i]->activeSelf(), c.shown[i]) << i;
        EXPECT_FALSE(hidden->activeSelf());
        // Removes this pass's character, and the step lets the removal take effect, before the
        // next pass puts another one at the same place.
        Object::Destroy(prop->gameObject());
        Step();
    }
}

TEST_F(HumanoidNpcTest, SpawnEventsSpawnOneHeldPropOnItsHandSlot) {
    Ref<GameObject> prefab = GameObject::Create("HeldPropPrefab");
    // The prefab is inactive, so the active held prop found further down must have been switched
    // on by the spawn event and not merely copied in that state.
    prefab->SetActive(false);
    prefab->AddComponent<SlotAttachment>()->SlotIndex = Prop::kHandSlot;
    Ref<GameObject> hand = GameObject::Create("Hand");
    Ref<Prop> prop = Make<Prop>(Shipped("HumanoidProp"), 0.0f, [&](Prop& p) {
        p.HeldPropPrefab = prefab;
        // Only index 2 carries a transform. The parent check below therefore holds only if the
        // attachment's SlotIndex leads to that entry.
        p.GetComponent<AttachmentSlots>()->Slots = {Ref<Transform>(), Ref<Transform>(), hand->transform()};
        p.gameObject()->AddComponent<PropNpcAI>();
    });
    ASSERT_NE(prop->get_InputProvider(), nullptr);
    EXPECT_TRUE(prop->get_InputProvider()->IsAIControlled());
    AnimStateBase* take = prop->get_LayerMaps()[0]->Find(prop->GetPropStateHash(1));
    AnimStateBase* putAway = prop->get_LayerMaps()[0]->Find(prop->GetPropStateHash(3));
    ASSERT_NE(take, nullptr);
    ASSERT_NE(putAway, nullptr);
    // The events are sent to the states by hand, so the test depends on neither clip timing nor
    // transitions.
    take->OnAnimationEvent(Prop::kSpawnEvent);
    const Ref<GameObject> held = prop->get_HeldProp();
    ASSERT_TRUE(held);
    // A repeated spawn event must keep the existing prop. Comparing handles tells the same object
    // from a second, equal-looking copy.
    take->OnAnimationEvent(Prop::kSpawnEvent);
    EXPECT_TRUE(prop->get_HeldProp().SameHandle(held));
    EXPECT_TRUE(held->activeSelf());
    EXPECT_TRUE(held->transform()->parent().SameHandle(hand->transform()));
    putAway->OnAnimationEvent("SomethingElse");
    EXPECT_TRUE(held->activeSelf());
    // Hiding only deactivates the prop and keeps the handle; the next spawn event shows the same
    // object again. An event with another name, as sent just before, changes nothing.
    putAway->OnAnimationEvent(Prop::kHideEvent);
    EXPECT_FALSE(held->activeSelf());
    take->OnAnimationEvent(Prop::kSpawnEvent);
    EXPECT_TRUE(prop->get_HeldProp().SameHandle(held));
    EXPECT_TRUE(held->activeSelf());
}

TEST_F(HumanoidNpcTest, PropDirectionIsPlusOneAtRest) {
    Ref<Prop> prop = Make<Prop>(Shipped("HumanoidProp"), 0.0f);
    // Starts from a value the controller would not leave there, so the 1 read below shows that it
    // rewrites the parameter. With a move value of 0 the direction is +1, not 0.
    prop->SetFloat(Prop::kDirectionParameter, -5.0f);
    Step(2);
    EXPECT_FLOAT_EQ(prop->get_MoveValue(), 0.0f);
    EXPECT_FLOAT_EQ(prop->GetFloat(Prop::kDirectionParameter), 1.0f);
}

TEST_F(HumanoidNpcTest, LeavingThePropsHoldStartsTheStateTimerOnlyUnderItsAI) {
    for (const bool withAI : {true, false}) {
        SCOPED_TRACE(withAI ? "its AI" : "no source");
        Ref<Prop> prop = Make<Prop>(Shipped("HumanoidProp"), 0.0f, [withAI](Prop& p) {
            if (withAI) p.gameObject()->AddComponent<PropNpcAI>();
        });
        AnimStateBase* hold = prop->get_LayerMaps()[0]->Find(CharacterAnimBase::StateHash(18));
        ASSERT_NE(hold, nullptr);
        hold->Enter();
        // The state's calls are made in their normal order: Enter, EnterComplete, ExitBegin. The
        // timer must still be idle once entry is complete and may start only when the exit begins.
        hold->EnterComplete();
        EXPECT_FALSE(prop->IsStateTimerRunning());
        hold->ExitBegin();
        EXPECT_EQ(prop->IsStateTimerRunning(), withAI);
        Object::Destroy(prop->gameObject());
        Step();
    }
}

TEST_F(HumanoidNpcTest, PropTablesAndTheShippedControllers) {
    struct Case {
        const char* controller;
        bool paired;
        size_t layer0, layer1;
    };
    // The paired controller's two named states come first.
    for (const Case& c : {Case{"HumanoidProp", false, 50, 0}, Case{"HumanoidPairedProp", true, 31, 2}}) {
        SCOPED_TRACE(c.controller);
        Ref<CharacterAnimBase> character;
        if (c.paired)
            character = Make<Paired>(Shipped(c.controller), 0.0f, [](Paired& p) { p.RequestStateNames = {"NpcWave", "NpcPoint"}; });
        else
            character = Make<Prop>(Shipped(c.controller), 0.0f);
        EXPECT_EQ(StateCount(*character, 0), c.layer0);
        EXPECT_EQ(StateCount(*character, 1), c.layer1);
        const Ref<Animator> animator = character->get_Animator();
        // Checks one direction: each hash registered in code must exist in the shipped controller
        // on the same layer. A controller state without a registration is not noticed here.
        for (int layer = 0; layer < character->GetLayerCount(); ++layer)
            for (int hash : character->get_LayerMaps()[size_t(layer)]->GetRegisteredHashes())
                EXPECT_TRUE(animator->HasState(layer, hash)) << "layer " << layer << " hash " << hash;
        if (c.paired) {
            EXPECT_NE(dynamic_cast<Npc::HumanoidNpcNamedState*>(character->get_LayerMaps()[0]->Find(Animator::StringToHash("NpcWave"))),
                      nullptr);
        }
        Object::Destroy(character->gameObject());
        Step();
    }
    Ref<Paired> none = Make<Paired>(LayeredController(1), 4.0f, [](Paired& p) {
        p.RequestStateNames = {"NpcWave"};
        p.UseLayerMaps = false;
    });
    // Switching the layer maps off also drops the named states, so the request name leaves no
    // entry.
    EXPECT_EQ(StateCount(*none, 0), 0u);
}

// ---- the paired objects and the throw -------------------------------------------------------

TEST_F(HumanoidNpcTest, PairedObjectsSwitchEachOneThatExists) {
    struct Case {
        const char* what;
        bool a, b;
    };
    for (const Case& c : {Case{"both", true, true}, Case{"only the first", true, false}, Case{"only the second", false, true}}) {
        SCOPED_TRACE(c.what);
        Ref<GameObject> a = GameObject::Create("A"), b = GameObject::Create("B");
        Ref<Paired> paired = Make<Paired>(Shipped("HumanoidPairedProp"), 0.0f, [&](Paired& p) {
            // An object that is not assigned stays outside the controller's reach. It remains
            // active from the start, which is why the checks below expect the negation of the
            // flag.
            if (c.a) p.PairedObjectA = a->transform();
            if (c.b) p.PairedObjectB = b->transform();
        });
        // Hidden from the start.
        EXPECT_EQ(a->activeSelf(), !c.a);
        EXPECT_EQ(b->activeSelf(), !c.b);
        AnimStateBase* reveal = paired->get_LayerMaps()[0]->Find(Paired::PairedPropHash(6));
        ASSERT_NE(reveal, nullptr);
        // After the show event both are active: an assigned one because it was switched on, an
        // unassigned one because it was never hidden. A missing partner must not stop the other
        // from being shown.
        reveal->OnAnimationEvent(Paired::kShowEvent);
        EXPECT_TRUE(a->activeSelf());
        EXPECT_TRUE(b->activeSelf());
        Object::Destroy(paired->gameObject());
        Step();
    }
}

TEST_F(HumanoidNpcTest, ThrowAimsFromTheHandSlotAheadAndNeedsTheAIAndTheSlot) {
    Ref<GameObject> hand = GameObject::Create("Hand");
    hand->transform()->set_position(Vector3(1, 2, 0));
    struct Case {
        const char* what;
        bool ai, slots, handSlot;
    };
    for (const Case& c : {Case{"no AI", false, true, true}, Case{"no slots", true, false, true},
                          Case{"no hand slot", true, true, false}, Case{"both", true, true, true}}) {
        SCOPED_TRACE(c.what);
        Ref<Paired> paired = Make<Paired>(Shipped("HumanoidPairedProp"), 0.0f, [&](Paired& p) {
            if (c.ai) p.gameObject()->AddComponent<PairedPropNpcAI>();
            if (!c.slots) Object::DestroyImmediate(p.GetComponent<AttachmentSlots>());
            else if (c.handSlot) p.GetComponent<AttachmentSlots>()->Slots = {Ref<Transform>(), Ref<Transform>(), hand->transform()};
        });
        // In the first case this is null, and that pass only checks that the throw event does no
        // harm without an AI to receive the aim.
        const Ref<PairedPropNpcAI> ai = paired->GetComponent<PairedPropNpcAI>();
        AnimStateBase* throwing = paired->get_LayerMaps()[0]->Find(Paired::PairedPropHash(17));
        ASSERT_NE(throwing, nullptr);
        throwing->OnAnimationEvent(Paired::kThrowEvent);
        if (ai) {
            // The aim lies 0.75 ahead of the hand along the character's forward, not the hand's.
            // With a forward of +x and the hand at (1, 2, 0) it is (1.75, 2, 0). Without slots or
            // a hand entry no aim is passed on, and the last aim point stays zero.
            const Vector3 expected = c.slots && c.handSlot ? hand->transform()->position() + paired->transform()->forward() * 0.75f
                                                           : Vector3::zero;
            EXPECT_NEAR((ai->get_LastAimPoint() - expected).magnitude(), 0.0f, 1e-5f);
        }
        Object::Destroy(paired->gameObject());
        Step();
    }
}

}  // namespace
