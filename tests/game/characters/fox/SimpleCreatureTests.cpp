// The simple state animations, the target creature and the six-state creature: their tables,
// the bools their states lower, the flags the AIs read and who drives them.
#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/characters/fox/SimpleStateAnimations.h"
#include "game/characters/fox/SixStateCreatureAnimController.h"
#include "game/characters/fox/TargetCreatureAnimation.h"

using namespace chartest;

namespace {

// One layer with every state the simple and target creatures name (the first is the default).
std::string SimpleJson() {
    // The default state is one that no creature registers, so nothing is triggered by a registered
    // state until a test moves to it. The controller has no transitions either: setting a request
    // bool does not change the state, and tests have to cross-fade themselves.
    std::string json = R"({"parameters": [
    {"name": "NormalizedTime", "type": "Float"}, {"name": "Move", "type": "Float"},
    {"name": "MoveMagnitude", "type": "Float"}, {"name": "FacingRight", "type": "Bool", "default": true},
    {"name": "SimpleRequestA", "type": "Bool"}, {"name": "SimpleRequestB", "type": "Bool"},
    {"name": "ToggleStart", "type": "Bool"}, {"name": "TargetRequestA", "type": "Bool"},
    {"name": "TargetRequestB", "type": "Bool"}, {"name": "TargetRequestC", "type": "Bool"},
    {"name": "TargetRequestD", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Unlisted", "states": [{"name": "Unlisted", "loop": true})";
    std::vector<const char*> names(std::begin(SimpleStateAnimation::kStateNames), std::end(SimpleStateAnimation::kStateNames));
    for (const char* n : TargetCreatureAnimation::StateNames()) names.push_back(n);
    for (const char* n : names) json += std::string(R"(, {"name": ")") + n + R"(", "loop": true})";
    return json + "]}]}";
}

// Builds creatures without a motor body, since these animations need only an animator, and moves
// them from state to state by hand.
class SimpleCreatureTest : public ControllerTest {
protected:
    template <class C>
    Ref<C> MakeSimple(bool withAI = false, const std::function<void(const Ref<C>&)>& configure = nullptr) {
        Ref<GameObject> go = GameObject::Create("Simple");
        // The object stays inactive until the animator, the optional AI, the animation and the
        // caller's settings are all in place, so the first activation finds them complete.
        go->SetActive(false);
        go->AddComponent<Animator>()->set_runtimeAnimatorController(AnimatorController::FromJson(SimpleJson(), "simple.controller"));
        if (withAI) go->AddComponent<TurningNpcAI>();
        Ref<C> c = go->AddComponent<C>();
        if (configure) configure(c);
        go->SetActive(true);
        return c;
    }
    // The fade is short and the six frames let it finish, so the target state is current, and no
    // longer blending in, when the caller checks its effects.
    void GoTo(const Ref<BasicAnimation>& c, const std::string& state) {
        c->get_Animator()->CrossFadeInFixedTime(state, 0.05f);
        Step(6);
    }
};

}  // namespace

TEST_F(SimpleCreatureTest, ABareSimpleAnimationRegistersNothingAndLowersNoBool) {
    Ref<SimpleStateAnimation> c = MakeSimple<SimpleStateAnimation>();
    Step(2);
    // The layer's map exists even though it is empty, which is why the count can be read without a
    // null test.
    ASSERT_EQ(c->get_LayerMaps().size(), 1u);
    EXPECT_EQ(c->get_LayerMaps()[0]->get_StateCount(), 0u);
    c->SetBool(SimpleStateAnimation::kActionAParameter, true);
    GoTo(c, SimpleStateAnimation::kStateNames[1]);
    EXPECT_EQ(c->GetCurrentStateHash(), c->SimpleHash[1]);
    // The animator did reach the state, yet the bool stays up: lowering it is the work of a
    // registered state object, and the bare class has none.
    EXPECT_TRUE(c->GetBool(SimpleStateAnimation::kActionAParameter));
}

TEST_F(SimpleCreatureTest, TheTablesAndTheToggleCreaturesActionStatesLowerTheirBools) {
    EXPECT_EQ(SimpleStateAnimation().SimpleHash[2], CharacterAnimBase::StateHash(0));
    Ref<SimpleCreatureAnimation> simple = MakeSimple<SimpleCreatureAnimation>();
    Ref<PlainStateAnimation> plain = MakeSimple<PlainStateAnimation>();
    Ref<ToggleCreatureAnimation> toggle = MakeSimple<ToggleCreatureAnimation>();
    Step();
    EXPECT_EQ(simple->get_LayerMaps()[0]->get_StateCount(), 3u);
    EXPECT_EQ(plain->get_LayerMaps()[0]->get_StateCount(), 3u);
    EXPECT_EQ(toggle->get_LayerMaps()[0]->get_StateCount(), 7u);
    // Each bool belongs to one action state: A to the state at index 1, B to the one at index 3.
    // The comparison below is by address, which works because the list holds the very same
    // constants.
    for (const char* bool_ : {SimpleStateAnimation::kActionAParameter, SimpleStateAnimation::kActionBParameter}) {
        toggle->SetBool(bool_, true);
        GoTo(toggle, bool_ == SimpleStateAnimation::kActionAParameter ? SimpleStateAnimation::kStateNames[1]
                                                                        : SimpleStateAnimation::kStateNames[3]);
        EXPECT_FALSE(toggle->GetBool(bool_)) << bool_;
    }
}

TEST_F(SimpleCreatureTest, TheStartFlagHoldsFromTheFirstFrame) {
    for (bool flag : {false, true}) {
        // The flag is set through the callback, before activation, so the first frame already sees
        // it. Running both values shows that the parameter follows the field and is not simply
        // left at its default.
        Ref<ToggleCreatureAnimation> c = MakeSimple<ToggleCreatureAnimation>(false, [flag](const Ref<ToggleCreatureAnimation>& t) { t->StartFlag = flag; });
        Step();
        EXPECT_EQ(c->GetBool(ToggleCreatureAnimation::kStartParameter), flag);
    }
}

TEST_F(SimpleCreatureTest, TheAIBecomesTheSourceOnlyWhileThereIsNone) {
    Ref<ToggleCreatureAnimation> taken = MakeSimple<ToggleCreatureAnimation>(true);
    Step();
    ASSERT_NE(taken->get_InputProvider(), nullptr);
    EXPECT_TRUE(taken->get_InputProvider()->IsAIControlled());
    EXPECT_TRUE(taken->GetComponent<TurningNpcAI>()->get_IsActive());
    // A source set before the first frame stays, and the AI is not switched on.
    Ref<SimpleCreatureAnimation> kept = MakeSimple<SimpleCreatureAnimation>(true);
    // This must come before the first Step, because the first frame is when an empty source is
    // filled with the AI.
    kept->SetInputProvider(std::make_unique<animtest::StubInput>());
    const IPlayableCharacter* source = kept->get_InputProvider();
    // Several frames run, so the AI has repeated chances to take over and still leaves the given
    // source in place.
    Step(3);
    EXPECT_EQ(kept->get_InputProvider(), source);
    EXPECT_FALSE(kept->GetComponent<TurningNpcAI>()->get_IsActive());
}

TEST_F(SimpleCreatureTest, TheTargetCreaturesFlagsFollowItsStates) {
    Ref<TargetCreatureAnimation> c = MakeSimple<TargetCreatureAnimation>();
    Step();
    // The flags before any registered state has been entered: B starts raised, the others lowered.
    EXPECT_TRUE(c->get_FlagB());
    EXPECT_FALSE(c->get_Flag0());
    EXPECT_FALSE(c->get_FlagA());
    EXPECT_FALSE(c->get_FlagC());
    // Nine states: the one of hash 7 is named only.
    EXPECT_EQ(c->get_LayerMaps()[0]->get_StateCount(), 9u);
    EXPECT_EQ(c->get_LayerMaps()[0]->Find(c->CreatureStateHashes[7]), nullptr);
    const auto& names = TargetCreatureAnimation::StateNames();
    c->SetBool(TargetCreatureAnimation::kRequestA, true);
    // The flags keep their values between states, so the order of these moves matters. State 1
    // raises Flag0 and lowers its request, 4 lowers FlagB, 9 raises FlagC, 8 raises FlagB again
    // and lowers FlagC, and 0 finally lowers Flag0.
    GoTo(c, names[1]);
    EXPECT_TRUE(c->get_Flag0());
    EXPECT_FALSE(c->GetBool(TargetCreatureAnimation::kRequestA));
    GoTo(c, names[4]);
    EXPECT_FALSE(c->get_FlagB());
    GoTo(c, names[9]);
    EXPECT_TRUE(c->get_FlagC());
    GoTo(c, names[8]);
    EXPECT_TRUE(c->get_FlagB());
    EXPECT_FALSE(c->get_FlagC());
    GoTo(c, names[0]);
    EXPECT_FALSE(c->get_Flag0());
}

TEST_F(SimpleCreatureTest, TheTargetCreatureWithoutAnAIKeepsNoSourceAndFacesItsLastMove) {
    Ref<TargetCreatureAnimation> c = MakeSimple<TargetCreatureAnimation>();
    Step(3);
    EXPECT_EQ(c->get_InputProvider(), nullptr);
    // The object is moved directly, since there is no source to ask for a direction. One frame
    // later the facing follows the sign of the change in x: -1 turns it left, and +1 turns it
    // right again.
    c->transform()->set_position(c->transform()->position() + Vector3(-1, 0, 0));
    Step();
    EXPECT_FALSE(c->IsFacingRight());
    c->transform()->set_position(c->transform()->position() + Vector3(1, 0, 0));
    Step();
    EXPECT_TRUE(c->IsFacingRight());
}

namespace {

std::string SixStateJson(int layers) {
    std::string parameters = kTestParameters;
    // The new entries go in straight after the opening bracket, so they end with a comma and the
    // existing list follows them unchanged.
    parameters.insert(parameters.find('[') + 1,
                      R"({"name": "SixRequestA", "type": "Bool"}, {"name": "SixRequestC", "type": "Bool"},
                      {"name": "SixRequestD", "type": "Bool"}, {"name": "SixStateEvent", "type": "Float"}, )");
    std::string json = "{" + parameters + R"("layers": [{"name": "Base Layer", "defaultState": "Locomotion", "states": [
        {"name": "Locomotion", "loop": true})";
    for (const char* n : SixStateCreatureAnimController::kStateNames) json += std::string(R"(, {"name": ")") + n + R"(", "loop": true})";
    json += "]}";
    // The upper layer holds just one plain state, so the five states counted for it later come
    // from the creature's registration and not from the animator's content.
    if (layers > 1) json += R"(, {"name": "Upper", "defaultState": "Plain", "states": [{"name": "Plain", "loop": true}]})";
    return json + "]}";
}

}  // namespace

TEST_F(SimpleCreatureTest, TheSixStateCreatureFillsLayerOneOnlyWithTwoLayersAndSetsItsFlagWhenCurrent) {
    using Six = SixStateCreatureAnimController;
    // Starting at -4 puts the first creature at x = 0 and the second at 4, clear of each other.
    float x = -4.0f;
    for (int layers : {1, 2}) {
        Ref<GameObject> go = MakeBody(Vector3(x += 4.0f, 0.03f, 0), true, "Six", SixStateJson(layers));
        go->AddComponent<SixStateCreatureAI>();
        Ref<Six> c = go->AddComponent<Six>();
        go->SetActive(true);
        Step(3);
        const auto& maps = c->get_LayerMaps();
        // The base layer gets the same 13 states with one or two layers; a second layer adds its
        // own states and takes none from the first.
        EXPECT_EQ(maps[0]->get_StateCount(), 13u) << layers;
        if (layers > 1) {
            EXPECT_EQ(maps[1]->get_StateCount(), 5u);
        }
        // Two hashes may share a state object in such a map, so this makes sure that states 3 and
        // 4 each have their own.
        EXPECT_NE(maps[0]->Find(c->CreatureStateHashes[3]), maps[0]->Find(c->CreatureStateHashes[4]));
        EXPECT_TRUE(c->get_Ai()->get_IsActive());
        ASSERT_NE(c->get_InputProvider(), nullptr);
        // Blending in is not yet current.
        c->get_Animator()->CrossFadeInFixedTime(Six::kStateNames[1], 0.2f);
        // Three frames lie within the 0.2 s fade, so the state is entered but not current and the
        // flag must still be down. The twenty further frames complete the fade.
        Step(3);
        EXPECT_FALSE(c->get_Flag()) << layers;
        Step(20);
        EXPECT_TRUE(c->get_Flag()) << layers;
        // The request is raised before the move so that its fall can be seen. Going to state 4 has
        // to undo both marks: the flag set by state 1 and this bool.
        c->SetBool(Six::kRequestC, true);
        c->get_Animator()->CrossFadeInFixedTime(Six::kStateNames[4], 0.05f);
        Step(8);
        EXPECT_FALSE(c->get_Flag()) << layers;
        EXPECT_FALSE(c->GetBool(Six::kRequestC)) << layers;
    }
}
