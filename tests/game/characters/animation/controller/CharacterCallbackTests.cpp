// A character destroyed or switched off from inside its own callbacks: state hooks, the bus,
// the motor's messages, the fixed step and the frame.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/core/EventManager.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {

enum class Act { DestroyNow, DestroyAtFrameEnd, SwitchOff };

class CharacterCallbackTest : public ControllerTest {
protected:
    // The run every case goes through: a fall onto the floor, a jump with a landing, a walk
    // off a high platform (the motor's ledge message), and bus events.
    void Run(Character& c) {
        c.controller->Input().x = 0.0f;
        Step(60);
        if (c.go && c.controller) c.controller->Input().jumpPressed = true;
        Step(60);
        if (c.go && c.controller) {
            c.controller->Input().x = 1.0f;
            c.controller->walkVelocity = Vector3(1.5f, 0, 0);
        }
        testsupport::Bus()->Dispatch(GameEventId::TriggerSender, Ref<GameObject>(), nullptr);
        Step(120);
    }
};

}  // namespace

TEST_F(CharacterCallbackTest, ACharacterDestroyedOrSwitchedOffInItsOwnCallbacksLeavesTheFrameRunning) {
    const char* const places[] = {
        "Ground.EnsureEntered", "Air.Enter",          "Air.EnsureEntered",   "Air.OnMotorCollision",
        "OnMotorCollision",     "Land.Enter",         "Jump.Enter",          "Jump.EnsureEntered",
        "Ground.OnOwnerMessage", "OnGameEvent",       "ApplyExternalOffset", "UpdateAnimation",
        "PushLocomotion",
    };
    // A platform at 1.5 whose edge (x = 1) the character walks off at the end.
    MakeBox("Platform", Vector3(-5, 1.0f, 0), Vector3(12, 1, 4));
    for (const char* place : places) {
        for (const Act act : {Act::DestroyNow, Act::DestroyAtFrameEnd, Act::SwitchOff}) {
            SCOPED_TRACE(std::string(place) + " act " + std::to_string(int(act)));
            Character witness = MakeCharacter(Vector3(-9, 2.0f, 0), true, [](TestCharacter& t) { t.sharedStates = true; });
            bool reached = false;
            Character c = MakeCharacter(Vector3(0, 2.5f, 0), true, [&](TestCharacter& t) {
                t.sharedStates = true;
                t.react = [&, place, act](const std::string& where) {
                    if (reached || where != place) return;
                    reached = true;
                    if (act == Act::DestroyNow) Object::DestroyImmediate(c.go);
                    else if (act == Act::DestroyAtFrameEnd) Object::Destroy(c.go);
                    else c.go->SetActive(false);
                };
            });
            Run(c);
            EXPECT_TRUE(reached);
            if (act == Act::SwitchOff) {
                // Switched on again, it goes on from the animator's fresh state.
                const size_t lines = c.controller->frameLog.size();
                c.controller->react = nullptr;
                c.go->SetActive(true);
                Step(30);
                EXPECT_GT(c.controller->frameLog.size(), lines);
                Object::DestroyImmediate(c.go);
            } else {
                EXPECT_FALSE(c.go);
            }
            // The rest of every frame went on: the other character fell onto the platform.
            EXPECT_NEAR(witness.Position().y, 1.5f, 0.05f);
            EXPECT_EQ(witness.controller->GetCurrentStateHash(), CharacterAnimBase::StateHash(0));
            Object::DestroyImmediate(witness.go);
            Step();
            for (const auto& e : Debug::Entries())
                if (e.type == LogType::Exception) ADD_FAILURE() << e.message;
            Debug::ClearEntries();
        }
    }
}

TEST_F(CharacterCallbackTest, ABusListenerMayDestroyACharacterThatListensAfterIt) {
    Character first = Standing(0.0f);
    Character second = Standing(3.0f);
    int heard = 0;
    first.controller->react = [&](const std::string& where) {
        if (where == "OnGameEvent") Object::DestroyImmediate(second.go);
    };
    second.controller->react = [&](const std::string& where) { heard += where == "OnGameEvent"; };
    // The dispatch's copy of the listeners still holds the second one: it is skipped.
    testsupport::Bus()->Dispatch(GameEventId::TriggerSender, Ref<GameObject>(), nullptr);
    EXPECT_FALSE(second.go);
    EXPECT_EQ(heard, 0);
    testsupport::Bus()->Dispatch(GameEventId::TriggerSender, Ref<GameObject>(), nullptr);
    Step();
}
