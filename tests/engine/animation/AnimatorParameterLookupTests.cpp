// Parameter lookups through the animator's table by hash: by name, by hash and by an id hashed
// at compile time, for each type, for unknown names, across a controller swap and after the
// binding goes stale.
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each type appears at least once. Speed and Count have defaults that differ from 0, so a real
// read can't be mistaken for the neutral answer of a failed one. Wave is driven by a curve fixed
// at 0.25 in Idle, but reads 0 until a frame has run the curve.
const char* kHeroController = R"({
  "parameters": [
    {"name": "Walking", "type": "Bool"},
    {"name": "Jump", "type": "Trigger"},
    {"name": "Speed", "type": "Float", "default": 1.5},
    {"name": "Wave", "type": "Float"},
    {"name": "Count", "type": "Int", "default": 2}
  ],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "loop": true, "curves": {"Wave": [[0, 0.25], [1, 0.25]]}}]}]
})";

// The same names in another order, with other types and defaults, and one more.
const char* kSwappedController = R"({
  "parameters": [
    {"name": "Extra", "type": "Float", "default": 7},
    {"name": "Speed", "type": "Int", "default": 9},
    {"name": "Jump", "type": "Bool", "default": true},
    {"name": "Wave", "type": "Float", "default": 3}
  ],
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "loop": true}]}]
})";

// Each id carries its name as well as its hash, so a lookup by id can name the parameter in a
// warning. Missing is declared in neither controller text.
constexpr AnimatorParameterId kWalking{"Walking"};
constexpr AnimatorParameterId kJump{"Jump"};
constexpr AnimatorParameterId kSpeed{"Speed"};
constexpr AnimatorParameterId kWave{"Wave"};
constexpr AnimatorParameterId kCount{"Count"};
constexpr AnimatorParameterId kMissing{"Missing"};

// Hashes at run time and gives an int, which picks the overloads that take a hash and not a name.
int H(const char* name) { return Animator::StringToHash(name); }

// One lookup: what it does, the value it answers (as a float), and the warning it logs ("" for none).
struct LookupCase {
    const char* what;
    // Bool and int answers are converted to float so that one table can hold lookups of every
    // type. A case that writes reads the value back in the same call.
    std::function<float(Animator&)> run;
    float expected;
    std::string warning;
};

// Gives each test a fresh animator already bound to the hero controller, and keeps that controller
// at hand so a test can bind it again, change it or destroy it.
class AnimatorParameterLookupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The engine must be set up before any object is created.
        EngineTest::SetUp();
        animator = GameObject::Create("Hero")->AddComponent<Animator>();
        hero = AnimatorController::FromJson(kHeroController, "hero.controller");
        animator->set_runtimeAnimatorController(hero);
    }
    // Runs the cases in order on the one animator, without stepping a frame. Values written by one
    // case stay for the next ones, so the order of a table is part of what it tests.
    void Check(const std::vector<LookupCase>& cases) {
        for (const LookupCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Clearing before each case makes the counts below its own; otherwise the warning of
            // an earlier case would be counted again.
            Debug::ClearEntries();
            EXPECT_FLOAT_EQ(c.run(*animator), c.expected);
            if (c.warning.empty()) {
                EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
            } else {
                // Exactly one warning: a lookup that reported its failure twice on the way would
                // fail here, even with the right text.
                EXPECT_EQ(Debug::CountOf(LogType::Warning), 1);
                EXPECT_TRUE(Debug::Contains(c.warning));
            }
        }
    }

    Ref<Animator> animator;
    Ref<AnimatorController> hero;
};

}  // namespace

TEST(AnimatorParameterId, CompileTimeHashIsTheRunTimeHash) {
    // The length is given because the text starts with a zero byte, where the constructor from a
    // plain C string would stop and give an empty text. The bytes from 0x80 up would show a hash
    // that treats char as signed in one version and unsigned in the other.
    const std::string binary("\x00\xff\x80 x", 5);
    for (const std::string& text : {std::string(), std::string("Speed"), std::string("Base Layer.Idle"),
                                    std::string("TraversalSpeedScale"), std::string(200, 'q'), binary})
        EXPECT_EQ(animation::ConstNameHash(text), Animator::StringToHash(text)) << text;
    // Compiles only if the hash can be worked out by the compiler; the loop above calls the same
    // function but doesn't prove that.
    static_assert(AnimatorParameterId{"Speed"}.hash == animation::ConstNameHash("Speed"));
    EXPECT_EQ(kSpeed.hash, H("Speed"));
    EXPECT_STREQ(kSpeed.name, "Speed");
}

TEST_F(AnimatorParameterLookupTest, EveryFormOfLookupGivesTheSameValuesAndWarnings) {
    // A lookup by bare hash has no name to show, so its warning gives the number instead.
    const std::string byHash = "parameter with hash " + std::to_string(H("Missing"));
    // The table is one sequence. Speed is read at its default 1.5, then set to 4, 5 and 2, each
    // time written through one form and read through another, so all forms must reach the same
    // slot. With a damping time of 0 the damped write lands on 2 at once. Walking is set and then
    // cleared, so the refused integer write near the end must still find it false. The write to
    // Wave is refused too and leaves 0. IsParameterControlledByCurve and ParameterType stay silent
    // for unknown names, as they are questions and not uses.
    Check({
        {"float by name", [](Animator& a) { return a.GetFloat("Speed"); }, 1.5f, ""},
        {"float by hash", [](Animator& a) { return a.GetFloat(H("Speed")); }, 1.5f, ""},
        {"float by id", [](Animator& a) { return a.GetFloat(kSpeed); }, 1.5f, ""},
        {"int by name", [](Animator& a) { return float(a.GetInteger("Count")); }, 2.0f, ""},
        {"int by hash", [](Animator& a) { return float(a.GetInteger(H("Count"))); }, 2.0f, ""},
        {"int by id", [](Animator& a) { return float(a.GetInteger(kCount)); }, 2.0f, ""},
        {"set float by id, read by name",
         [](Animator& a) { a.SetFloat(kSpeed, 4.0f); return a.GetFloat("Speed"); }, 4.0f, ""},
        {"set float by hash, read by id",
         [](Animator& a) { a.SetFloat(H("Speed"), 5.0f); return a.GetFloat(kSpeed); }, 5.0f, ""},
        {"damped float by id",
         [](Animator& a) { a.SetFloat(kSpeed, 2.0f, 0.0f, 0.1f); return a.GetFloat(H("Speed")); }, 2.0f, ""},
        {"set int by id, read by hash",
         [](Animator& a) { a.SetInteger(kCount, 6); return float(a.GetInteger(H("Count"))); }, 6.0f, ""},
        {"set bool by id, read by name",
         [](Animator& a) { a.SetBool(kWalking, true); return float(a.GetBool("Walking")); }, 1.0f, ""},
        {"set bool by name, read by id",
         [](Animator& a) { a.SetBool("Walking", false); return float(a.GetBool(kWalking)); }, 0.0f, ""},
        {"trigger by id", [](Animator& a) { a.SetTrigger(kJump); return float(a.GetBool(H("Jump"))); }, 1.0f, ""},
        {"reset trigger by hash",
         [](Animator& a) { a.ResetTrigger(H("Jump")); return float(a.GetBool(kJump)); }, 0.0f, ""},
        {"a bool write to a trigger", [](Animator& a) { a.SetBool(kJump, true); return float(a.GetBool("Jump")); },
         1.0f, ""},
        {"curve-driven by name", [](Animator& a) { return float(a.IsParameterControlledByCurve("Wave")); }, 1.0f, ""},
        {"curve-driven by id", [](Animator& a) { return float(a.IsParameterControlledByCurve(kWave)); }, 1.0f, ""},
        {"not curve-driven", [](Animator& a) { return float(a.IsParameterControlledByCurve(kSpeed)); }, 0.0f, ""},
        {"unknown is not curve-driven, silently",
         [](Animator& a) { return float(a.IsParameterControlledByCurve(kMissing)); }, 0.0f, ""},
        {"unknown float by name", [](Animator& a) { return a.GetFloat("Missing"); }, 0.0f,
         "Animator.GetFloat: parameter 'Missing' does not exist"},
        {"unknown float by id", [](Animator& a) { return a.GetFloat(kMissing); }, 0.0f,
         "Animator.GetFloat: parameter 'Missing' does not exist"},
        {"unknown float by hash", [](Animator& a) { return a.GetFloat(H("Missing")); }, 0.0f,
         "Animator.GetFloat: " + byHash + " does not exist"},
        {"unknown bool write by id", [](Animator& a) { a.SetBool(kMissing, true); return 0.0f; }, 0.0f,
         "Animator.SetBool: parameter 'Missing' does not exist"},
        {"unknown trigger by hash", [](Animator& a) { a.SetTrigger(H("Missing")); return 0.0f; }, 0.0f,
         "Animator.SetTrigger: " + byHash + " does not exist"},
        {"unknown int by id", [](Animator& a) { return float(a.GetInteger(kMissing)); }, 0.0f,
         "Animator.GetInteger: parameter 'Missing' does not exist"},
        {"int write to a bool", [](Animator& a) { a.SetInteger(kWalking, 3); return float(a.GetBool(kWalking)); },
         0.0f, "Animator.SetInteger: parameter 'Walking' is of another type"},
        {"float read of an int", [](Animator& a) { return a.GetFloat(kCount); }, 0.0f,
         "Animator.GetFloat: parameter 'Count' is of another type"},
        {"write to a curve-driven float", [](Animator& a) { a.SetFloat(kWave, 9.0f); return a.GetFloat(kWave); }, 0.0f,
         "Animator.SetFloat: parameter 'Wave' is controlled by a curve"},
        {"declared type by id", [](Animator& a) { return float(int(*a.ParameterType(kCount))); },
         float(int(AnimatorControllerParameterType::Int)), ""},
        {"undeclared type, silently", [](Animator& a) { return float(a.ParameterType("Missing").has_value()); },
         0.0f, ""},
    });
}

TEST_F(AnimatorParameterLookupTest, ASwappedControllerIsLookedUpAfresh) {
    // A value differing from both defaults, 1.5 and 9, so that one carried over from the old
    // binding would show up in the checks below.
    animator->SetFloat(kSpeed, 4.0f);
    Ref<AnimatorController> swapped = AnimatorController::FromJson(kSwappedController, "swapped.controller");
    animator->set_runtimeAnimatorController(swapped);
    // Used twice, after each binding of the swapped controller. Speed is now an int, so the same
    // name succeeds through GetInteger and warns through GetFloat. Wave has no curve here, so the
    // write of 8 over its default 3 is accepted.
    const std::vector<LookupCase> afterSwap = {
        {"a name of another type now", [](Animator& a) { return float(a.GetInteger(kSpeed)); }, 9.0f, ""},
        {"the old type warns", [](Animator& a) { return a.GetFloat("Speed"); }, 0.0f,
         "Animator.GetFloat: parameter 'Speed' is of another type"},
        {"a trigger now a bool", [](Animator& a) { return float(a.GetBool(kJump)); }, 1.0f, ""},
        {"no longer curve-driven", [](Animator& a) { a.SetFloat(kWave, 8.0f); return a.GetFloat(H("Wave")); }, 8.0f,
         ""},
        {"a new one", [](Animator& a) { return a.GetFloat("Extra"); }, 7.0f, ""},
        {"a name the new one lacks", [](Animator& a) { return float(a.GetBool(kWalking)); }, 0.0f,
         "Animator.GetBool: parameter 'Walking' does not exist"},
    };
    Check(afterSwap);

    // A copy gets the controller as a field and binds it at its first lookup.
    Ref<Animator> copy = Object::Instantiate(animator);
    // Drops what the cases above logged, so the count below belongs to the copy alone.
    Debug::ClearEntries();
    EXPECT_EQ(copy->GetInteger(kSpeed), 9);
    EXPECT_FLOAT_EQ(copy->GetFloat(H("Extra")), 7.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);

    // Binding starts from the controller's defaults, so Speed is 1.5 again and not the 4 written
    // before the swap.
    animator->set_runtimeAnimatorController(hero);
    Check({{"back on the first", [](Animator& a) { return a.GetFloat(kSpeed); }, 1.5f, ""},
           {"its curve again", [](Animator& a) { return float(a.IsParameterControlledByCurve("Wave")); }, 1.0f, ""}});

    // The animator still refers to the controller when it goes. A read must notice that, warn and
    // answer 0, and must not use the table built from it; asking for a type stays silent.
    Object::DestroyImmediate(hero);
    Check({{"a destroyed controller", [](Animator& a) { return a.GetFloat(kSpeed); }, 0.0f,
            "Animator.GetFloat: the animator has no controller"},
           {"nothing is declared", [](Animator& a) { return float(a.ParameterType(kSpeed).has_value()); }, 0.0f,
            ""}});
    // Binding works again after the loss, and Wave, written to 8 in the first run, must have gone
    // back to a fresh binding before the table runs a second time.
    animator->set_runtimeAnimatorController(swapped);
    Check(afterSwap);
}

TEST_F(AnimatorParameterLookupTest, EveryParameterOfALargeControllerHasItsOwnSlot) {
    // Enough names that the table's probes run into each other.
    std::string json = R"({"parameters": [)";
    // Even names are floats and odd ones ints, each with its own number as default: P7 is an int
    // of 7, P8 a float of 8. A lookup that ends in a neighbour's slot therefore gives a wrong
    // number or a warning about the type.
    const int count = 300;
    for (int i = 0; i < count; ++i)
        json += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "type": )" +
                (i % 2 ? R"("Int", "default": )" : R"("Float", "default": )") + std::to_string(i) + "}";
    json += R"(], "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})";
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(json, "large.controller"));
    Debug::ClearEntries();
    for (int i = 0; i < count; ++i) {
        const std::string name = "P" + std::to_string(i);
        // Odd names go by hash and even ones by name, so both ways are tried against the crowded
        // table.
        if (i % 2) EXPECT_EQ(animator->GetInteger(H(name.c_str())), i) << name;
        else EXPECT_FLOAT_EQ(animator->GetFloat(name), float(i)) << name;
        // The list by index keeps the order of the file, whatever order the hash table has.
        EXPECT_EQ(animator->GetParameter(i).name, name);
    }
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 0);
    // The first name past the last one declared. The search for it must come to an end and report
    // it missing, even when its probes start among used slots.
    EXPECT_FLOAT_EQ(animator->GetFloat("P300"), 0.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 1);
}

// A lookup that fails every frame is reported once, in its first frame; another animator, or
// another warning, is reported on its own.
TEST_F(AnimatorParameterLookupTest, AWarningRepeatedFrameAfterFrameIsLoggedOnce) {
    Debug::ClearEntries();
    // The copy has the same controller and will fail in the same way, which shows whether repeats
    // are told apart by animator.
    Ref<Animator> other = Object::Instantiate(animator);
    for (int frame = 0; frame < 30; ++frame) {
        // The answer doesn't matter here; the call is made for its warning, once in each of the 30
        // frames.
        animator->GetInteger(kMissing);
        Step();
    }
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 1);
    // The same text as before but from another animator, so it counts as new: two so far.
    other->GetInteger(kMissing);
    // The same animator and parameter but another method, so another warning: three.
    animator->GetBool(kMissing);
    Step();
    // Repeats the call of the previous frame, so it must add nothing and the count stays at three.
    animator->GetBool(kMissing);
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 3);
}

// The fast reads keep their check of the binding until an object is freed or the controller
// field names another object; each way the binding goes stale must still reach the checked path.
TEST_F(AnimatorParameterLookupTest, AReadAfterTheBindingWentStaleSeesTheNewController) {
    Ref<AnimatorController> swapped = AnimatorController::FromJson(kSwappedController, "swapped.controller");
    // Will point at the animator's own controller field. Writing through it changes the controller
    // without the setter, as reflection can, so the animator gets no notice.
    Ref<AnimatorController>* field = nullptr;
    for (const FieldInfo& f : Reflection::Fields(*animator))
        if (f.name == "m_Controller") field = static_cast<Ref<AnimatorController>*>(f.ptr);
    // The writes below go through this pointer, so the test must stop here if the field has been
    // renamed or is no longer reflected.
    ASSERT_NE(field, nullptr);
    const std::vector<LookupCase> onSwapped = {
        {"the new one's int", [](Animator& a) { return float(a.GetInteger(kSpeed)); }, 9.0f, ""},
        {"the new one's float", [](Animator& a) { return a.GetFloat(H("Extra")); }, 7.0f, ""},
        {"a name the new one lacks", [](Animator& a) { return float(a.GetBool(kWalking)); }, 0.0f,
         "Animator.GetBool: parameter 'Walking' does not exist"},
    };

    // Written as a field behind the animator's back, after the reads were checked.
    EXPECT_FLOAT_EQ(animator->GetFloat(kSpeed), 1.5f);
    *field = swapped;
    // No setter and no rebind ran; the first read has to see that the field names another object
    // and bind to it.
    Check(onSwapped);

    // An unrelated object freed: the check is made again and still holds.
    animator->SetInteger(kSpeed, 4);
    // Freeing any object ends the trust in the earlier check. The 4 written above proves that the
    // renewed check kept the binding, since binding afresh would have put Speed back to 9.
    Object::DestroyImmediate(GameObject::Create("Unrelated"));
    Check({{"still the same binding", [](Animator& a) { return float(a.GetInteger(kSpeed)); }, 4.0f, ""}});

    // The controller destroyed: the read warns and gives the default, then a new controller,
    // perhaps made where the old one lived, written as the field is bound afresh.
    Object::DestroyImmediate(swapped);
    // The field still refers to the destroyed controller, so this read must take the checked path
    // and not answer the 4 left in the old slot.
    Check({{"a destroyed controller", [](Animator& a) { return float(a.GetInteger(kSpeed)); }, 0.0f,
            "Animator.GetInteger: the animator has no controller"}});
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(kSwappedController, "swapped.controller"));
    // This read also makes the new binding a checked one, which the next step needs: the fast path
    // must be in use when its controller goes.
    EXPECT_EQ(animator->GetInteger(kSpeed), 9);
    // Nothing is read between this and the write to the field that follows. The animator never
    // sees an empty field, and if the new controller gets the old address, comparing addresses
    // alone would find no change.
    Object::DestroyImmediate(animator->runtimeAnimatorController());
    *field = AnimatorController::FromJson(kSwappedController, "swapped.controller");
    Check(onSwapped);
    Object::DestroyImmediate(animator->runtimeAnimatorController());
    *field = hero;
    // Also a change of types: Speed goes from int back to float, so an old slot could not give
    // 1.5.
    Check({{"the first again", [](Animator& a) { return a.GetFloat(kSpeed); }, 1.5f, ""}});
}

// A parameter added to a bound controller is unknown until the animator rebinds, as before the
// reads were cached; then it reads its default.
TEST_F(AnimatorParameterLookupTest, AParameterAddedToTheControllerIsFoundAfterARebind) {
    // Makes sure the animator has bound the controller and read from it before the list of
    // parameters grows.
    EXPECT_FLOAT_EQ(animator->GetFloat(kSpeed), 1.5f);
    AnimatorControllerParameter added;
    added.name = "Missing";
    // The hash is filled in by hand because this parameter doesn't come through FromJson. The type
    // stays as constructed, and the float read at the end relies on it being Float.
    added.nameHash = kMissing.hash;
    added.defaultFloat = 2.5f;
    hero->parameters.push_back(added);
    // The animator goes on with the table it built at binding, so a longer list in the controller
    // changes nothing yet.
    Check({{"not yet bound", [](Animator& a) { return a.GetFloat(kMissing); }, 0.0f,
            "Animator.GetFloat: parameter 'Missing' does not exist"}});
    // Builds the table again from the controller's present list and sets the values to their
    // defaults.
    animator->Rebind();
    Check({{"bound", [](Animator& a) { return a.GetFloat(kMissing); }, 2.5f, ""},
           {"the others too", [](Animator& a) { return a.GetFloat(kSpeed); }, 1.5f, ""}});
}
