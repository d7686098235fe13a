#pragma once
// Two characters on the test floor, each with a plain companion AI and paired as each other's
// leader: the companion (driven by its AI, the AI its input source) and the leader (the
// player's, its AI switched off). Their animators declare the companion's bools.
#include <gtest/gtest.h>

#include <string>

#include "../../characters/animation/controller/CharacterTestSupport.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/motor/CharacterMotor.h"

namespace companiontest {

using namespace chartest;
using motortest::kDt;

// The test controller with the companion's animator parameters.
inline std::string WithCompanionParameters(std::string json) {
    const std::string extra = R"({"name": "LeaderSignal", "type": "Bool"}, {"name": "Paired", "type": "Bool"},
    {"name": "TurnSide", "type": "Bool"}, {"name": "ActionCancel", "type": "Bool"}, {"name": "WaitExit", "type": "Bool"},
    {"name": "CompanionWait", "type": "Bool"}, {"name": "CompanionShelter", "type": "Bool"},
    {"name": "WaitAnimation", "type": "Int"}, {"name": "HelpAnimation", "type": "Int"},)";
    json.insert(json.find("\"parameters\": [") + 15, extra);
    return json;
}

class CompanionAITest : public ControllerTest {
protected:
    static constexpr float kFeetY = kRadius * 0.1f;

    void SetUp() override {
        ControllerTest::SetUp();
        controllerJson = WithCompanionParameters(kTestController);
        companion = MakeCharacter(Vector3(0, kFeetY, 0), true,
                                  [&](TestCharacter& t) { ai = t.gameObject()->AddComponent<CompanionAI>(); }, "Companion");
        leader = MakeCharacter(Vector3(5, kFeetY, 0), false,
                               [&](TestCharacter& t) { leaderAI = t.gameObject()->AddComponent<CompanionAI>(); }, "Leader");
        ai->SetOtherCharacter(leader.go);
        leaderAI->SetOtherCharacter(companion.go);
        ai->AcquireLeader();
        leaderAI->AcquireLeader();
        Step(20);
        Drive();
    }
    // The companion's AI takes its character over.
    void Drive() {
        ai->set_IsActive(true);
        companion.controller->SetInputProvider(ai->MakeInputSource());
    }
    static void Place(const Character& c, float x, float y = kFeetY) {
        c.go->transform()->set_position(Vector3(x, y, 0));
    }
    // The leader stood at `from` (its reference position) and now stands at `to`.
    void LeaderWalked(float from, float to) {
        Place(leader, from);
        leaderAI->StoreReferencePosition();
        Place(leader, to);
    }
    static float X(const Character& c) { return c.Position().x; }

    Character companion;
    Character leader;
    Ref<CompanionAI> ai;
    Ref<CompanionAI> leaderAI;
};

}  // namespace companiontest
