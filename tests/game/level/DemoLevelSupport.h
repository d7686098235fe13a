#pragma once
// The shipped demo level's tests: the assets of the source tree, scripted input, and the
// content-wide settings (tags, layers, the screen) put back afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Layers.h"
#include "support/EngineFixture.h"

namespace demotest {

class DemoLevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        EngineTest::SetUp();
        input = &engine::ScriptedInput::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SystemInfo::ResetForTests();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
    // A pad joins as player 1's controller with a button that does nothing in play.
    void JoinPad() {
        constexpr int kJoinButton = 4;
        input->SetJoystickNames({"Pad"});
        Step(30);
        input->PressJoystickButton(1, kJoinButton);
        Step();
        input->ReleaseJoystickButton(1, kJoinButton);
        Step();
    }
    // Player 1's pad button held for that many frames, then let go.
    void TapPadButton(int button, int heldFrames = 1) {
        input->PressJoystickButton(1, button);
        Step(heldFrames);
        input->ReleaseJoystickButton(1, button);
    }
    // Steps frames until `done` holds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::ScriptedInput* input = nullptr;
};

}  // namespace demotest
