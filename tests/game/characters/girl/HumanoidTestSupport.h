#pragma once
// Humanoids for the humanoid controller and state tests: the character controller tests' body
// (capsule, rigidbody, tracker, animator, motor) with a HumanoidAnimController, or with a plain
// character controller whose fall check the test decides, and an animator that declares every
// parameter the humanoid and shared states write.
#include <string>
#include <vector>

#include "../animation/controller/CharacterTestSupport.h"
#include "game/characters/girl/HumanoidAnimController.h"
#include "game/characters/girl/SharedCharacterStates.h"

namespace humanoidtest {

using namespace chartest;

inline std::string WithHumanoidParameters(std::string json) {
    using H = HumanoidAnimController;
    using S = SharedCharacterStates;
    const std::vector<const char*> bools = {
        H::kAlignUpParameter, H::kAlignDownParameter, H::kAlignReadyParameter, H::kAlignEngagedParameter,
        H::kAlignEnteredTopParameter, H::kAlignEnteredBottomParameter, H::kAlignAltExitParameter,
        H::kAlignClimbStepParameter, H::kSecondaryButtonParameter, H::kLetGoParameter, H::kSwingAllowedParameter, H::kActionReadyParameter,
        H::kActionStartAParameter, H::kActionStartBParameter, H::kActionStartCParameter, H::kActionEngagedParameter,
        H::kSwingInputParameter, H::kZoneEntryAParameter, H::kZoneEntryBParameter, H::kZoneEntryCParameter,
        H::kActionStateAParameter, H::kActionStateBParameter, CharacterAnimBase::kSnapRequestParameter,
        S::kStandEnterParameter, S::kStandSettledParameter, S::kAIDrivenParameter, S::kStandVariantParameter,
        S::kHoldParameter, S::kHoldMoveAParameter, S::kHoldMoveBParameter, S::kSharedState13Parameter,
        S::kSuspendAParameter, S::kSuspendBParameter, S::kSharedState16Parameter, S::kSharedState17Parameter,
        S::kSharedState18Parameter, S::kTraversalExitJumpParameter, S::kTraversalNextAParameter,
        S::kTraversalNextBParameter, S::kAirborneParameter};
    const std::vector<const char*> floats = {H::kSwingLeanParameter,        H::kLeftHandWeightParameter,
                                             H::kRightHandWeightParameter,  H::kLeftFootWeightParameter,
                                             H::kRightFootWeightParameter,  S::kTraversalMoveParameter};
    std::string extra;
    for (const char* b : bools) extra += std::string(R"({"name": ")") + b + R"(", "type": "Bool"}, )";
    for (const char* f : floats) extra += std::string(R"({"name": ")") + f + R"(", "type": "Float", "default": 1}, )";
    json.insert(json.find("\"parameters\": [") + 15, extra);
    return json;
}

// The humanoid controller with a foot pass the test switches on whatever the state.
class TestHumanoid : public HumanoidAnimController {
    ENGINE_COMPONENT(TestHumanoid, HumanoidAnimController)
public:
    bool feetAlways = false;
    bool UsesFootIK() override { return feetAlways || HumanoidAnimController::UsesFootIK(); }
    animtest::StubInput& Input() {
        if (!InputProvider || !dynamic_cast<animtest::StubInput*>(InputProvider.get()))
            InputProvider = std::make_unique<animtest::StubInput>();
        return static_cast<animtest::StubInput&>(*InputProvider);
    }
    // Installs a command source of the test's own kind.
    template <class I>
    I& UseInput() {
        InputProvider = std::make_unique<I>();
        return static_cast<I&>(*InputProvider);
    }
    // The input as read this frame (the next update reads it afresh).
    void SetReadInput(float x, float y, float magnitude) {
        InputX = x;
        InputY = y;
        MoveMagnitude = magnitude;
    }
};

// A character base whose fall check answers what the test says.
class FallingCharacter : public CharacterAnimBase {
    ENGINE_COMPONENT(FallingCharacter, CharacterAnimBase)
public:
    bool falling = false;
    bool TryStartFall() override { return falling; }
    animtest::StubInput& Input() {
        if (!InputProvider || !dynamic_cast<animtest::StubInput*>(InputProvider.get()))
            InputProvider = std::make_unique<animtest::StubInput>();
        return static_cast<animtest::StubInput&>(*InputProvider);
    }
};

class HumanoidTest : public ControllerTest {
protected:
    // A character of controller class C standing on the floor at x, facing +x, past its start.
    template <class C>
    Ref<C> Make(float x = 0.0f) {
        Ref<GameObject> go = MakeBody(Vector3(x, kRadius * 0.1f, 0), true, "Humanoid", WithHumanoidParameters(kTestController));
        Ref<C> c = go->AddComponent<C>();
        c->SetFacing(0);
        c->Input();
        go->SetActive(true);
        Step(2);
        return c;
    }
    // The kinds raised on a humanoid's align or action event.
    static std::vector<int>& Record(HumanoidAnimController::ActionEvent& event, std::vector<int>& kinds) {
        event += HumanoidAnimController::ActionEvent::Handler(
            [&kinds](HumanoidAnimController*, HumanoidActionEventArgs* args) { kinds.push_back(args->Kind); });
        return kinds;
    }
};

}  // namespace humanoidtest
