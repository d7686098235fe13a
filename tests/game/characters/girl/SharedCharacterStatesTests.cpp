// The states the girl and the fox share, their hooks called as the layer state map calls them
// on a plain character base.
#include "game/characters/girl/SharedCharacterStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "HumanoidTestSupport.h"

using namespace humanoidtest;

namespace {

class SharedCharacterStatesTest : public HumanoidTest {};

// A set drops duplicates, so its size reaches the sum of the three counts only if no hash repeats,
// either inside one table or between two of them.
TEST_F(SharedCharacterStatesTest, TheNamesAreFortyOneDistinctHashesApartFromTheCharacterBasesAndTheHumanoids) {
    std::set<int> hashes;
    for (int i = 0; i < SharedCharacterStates::kStateCount; ++i) hashes.insert(SharedCharacterStates::StateHash(i));
    for (int i = 0; i < CharacterAnimBase::kStateHashCount; ++i) hashes.insert(CharacterAnimBase::StateHash(i));
    for (int i = 0; i < HumanoidAnimController::kHumanoidStateCount; ++i) hashes.insert(HumanoidAnimController::HumanoidStateHash(i));
    EXPECT_EQ(hashes.size(), size_t(SharedCharacterStates::kStateCount + CharacterAnimBase::kStateHashCount +
                                    HumanoidAnimController::kHumanoidStateCount));
}

// Make leaves the character at facing 0 and the input of -1 asks for left, facing 1. With a fall
// the state answers false and the facing stays 0, which shows that the fall check comes first.
TEST_F(SharedCharacterStatesTest, StandingAnswersFalseWhileTheFallCheckHoldsBeforeItLooksAtTheFacing) {
    for (const bool falling : {true, false}) {
        SCOPED_TRACE(falling ? "falling" : "standing");
        Ref<FallingCharacter> c = Make<FallingCharacter>();
        SharedCharacterStates::StateHash0 state(c->gameObject());
        state.Enter();
        state.EnterComplete();
        // The fall begins after the state has settled, so the answer below comes from the
        // per-frame check and not from the entry.
        c->falling = falling;
        c->set_InputX(-1.0f);
        EXPECT_EQ(state.EnsureEntered(), !falling);
        EXPECT_EQ(c->get_FacingLeft(), falling ? 0 : 1) << "the facing follows the input only without a fall";
        Object::Destroy(c->gameObject());
        Step();
    }
}

// The first pass alone would also hold for a state that wrote its flags once in Enter. The second
// pass starts with them reversed, so it holds only if EnsureEntered writes them again.
TEST_F(SharedCharacterStatesTest, SuspendedKeepsGravityOffEveryFrameWhateverSwitchedItOn) {
    Ref<FallingCharacter> c = Make<FallingCharacter>();
    SharedCharacterStates::StateHash14 state(c->gameObject());
    state.Enter();
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_FALSE(state.EnsureEntered());
        CharacterMotor& m = *c->get_Motor();
        EXPECT_TRUE(c->get_SuspendFlag());
        EXPECT_TRUE(m.get_IsActiveMode());
        EXPECT_TRUE(m.get_UprightSuppressed());
        EXPECT_FALSE(m.get_GravityActive());
        // Something else switches all four back between frames.
        c->set_SuspendFlag(false);
        m.SetActiveMode(false);
        m.set_UprightSuppressed(false);
        m.set_GravityActive(true);
    }
}

TEST_F(SharedCharacterStatesTest, TheFarTraversalMoveEndsWithTheLargestFloatAsTheInputAngle) {
    Ref<FallingCharacter> c = Make<FallingCharacter>();
    SharedCharacterStates::StateHash38 state(c->gameObject());
    // Computes an angle first, so the check at the end does not lean on the value a new character
    // starts with.
    c->ComputeInputAngle(Vector3::up, 30.0f);
    state.Enter();
    state.EnsureEntered();
    state.ExitBegin();
    state.Exit();
    EXPECT_EQ(c->get_InputAngle(), std::numeric_limits<float>::max());
}

// Event 08 (the hold) goes out only for a player's command source; an AI holds silently.
TEST_F(SharedCharacterStatesTest, TheHoldStatesRaiseTheHoldEventOnlyForAPlayerSource) {
    struct Case {
        const char* name;
        std::function<void(const Ref<GameObject>&)> run;
        // The flag expected in the last event raised, since a case may raise more than one.
        bool value;
    };
    // Each entry builds its state directly on the character and calls just the hooks it needs.
    // Letting go calls ExitBegin with no Enter before it, so that event must not depend on an
    // earlier entry.
    const Case cases[] = {
        {"holding on: enter", [](const Ref<GameObject>& o) { SharedCharacterStates::StateHash8(o).Enter(); }, true},
        {"letting go: exit begin", [](const Ref<GameObject>& o) { SharedCharacterStates::StateHash11(o).ExitBegin(); }, false},
        {"holding on: button 2 released",
         [](const Ref<GameObject>& o) {
             SharedCharacterStates::StateHash8 s(o);
             // No button is pressed on the stub input, so Enter starts the hold and the first
             // EnsureEntered already finds the button up. The last flag is then false, although
             // Enter alone ends with true.
             s.Enter();
             s.EnsureEntered();
         },
         false},
    };
    for (const Case& k : cases) {
        for (const bool ai : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (ai ? ", AI" : ", player"));
            Ref<FallingCharacter> c = Make<FallingCharacter>();
            // Switched on for both sources, so that the silence of the AI run comes from its
            // source and not from the option.
            c->holdOption = true;
            c->Input().ai = ai;
            std::vector<bool> raised;
            c->WindBraceChanged += CharacterAnimHandler08::Handler(
                [&raised](CharacterAnimBase*, BehaviorFlagEventArgs* args) { raised.push_back(args->Active); });
            k.run(c->gameObject());
            if (ai) {
                EXPECT_TRUE(raised.empty());
            } else {
                // An assertion rather than an expectation, because back() on an empty vector is
                // undefined.
                ASSERT_FALSE(raised.empty());
                EXPECT_EQ(raised.back(), k.value);
            }
            Object::Destroy(c->gameObject());
            Step();
        }
    }
}

}  // namespace
