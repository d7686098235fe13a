#pragma once
// The shipped demo level's tests: the assets of the source tree, scripted input, and the
// content-wide settings (tags, layers, the screen) put back afterwards.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/SourceTree.h"
#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Transform.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/core/VelocityTracker.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "demo/DemoCameraRig.h"
#include "support/EngineFixture.h"

namespace demotest {

// A named place of the demo level, where it stands in the world: an object under one of the
// level's areas, written "Area/Name" ("Pond Area/Shore", "Helper Yard Area/Door Girl Spot").
// The areas' markers are such places; a missing one fails the test that asks for it.
// With TANDEM_PICTURE_DUMP set to a folder, a test leaves its picture there to look at.
inline void DumpPicture(const std::string& name, const engine::SideView::Image& img) {
    if (const char* folder = std::getenv("TANDEM_PICTURE_DUMP"); folder && *folder)
        engine::SideView::WritePNG(img, std::string(folder) + "/" + name + ".png");
}

inline engine::Vector3 Place(const std::string& areaAndName) {
    const engine::Ref<engine::GameObject> place = engine::GameObject::Find("/" + areaAndName);
    if (!place) {
        ADD_FAILURE() << "the demo level has no place \"" << areaAndName << "\"";
        return engine::Vector3::zero;
    }
    return place->transform()->position();
}

// A walk east over the demo's step, whose top is 0.3 above the ground: above the characters'
// step height, so in front of its west face player 1's pad jumps, as the level means it, and
// lets go 20 frames later. Update it once a frame with the walker's feet.
struct StepJump {
    static constexpr float kFace = -1.5f;
    static constexpr float kGroundTop = -0.5f;
    static constexpr int kJumpButton = 0;  // pad A
    int frames = -1;  // since the press
    void Update(engine::ScriptedInput& input, const engine::Vector3& feet) {
        if (frames < 0 && feet.x > kFace - 0.6f && feet.x < kFace && feet.y < kGroundTop + 0.05f) {
            input.PressJoystickButton(1, kJumpButton);
            frames = 0;
        } else if (frames >= 0 && ++frames == 20) {
            input.ReleaseJoystickButton(1, kJumpButton);
        }
    }
};

// One change of player 1's pad in a scripted play: at `frame` the stick's x goes to `x`, or
// `button` is pressed or let go. A play is a table of them in frame order.
struct PadCue {
    enum Kind { Stick, Press, Release };
    int frame;
    Kind kind;
    float x = 0.0f;
    int button = 0;
};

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
    // As the program on the desktop, a typing key lets the keyboard join: set before the level
    // loads, undone by the caller's tear-down (ForgetDesktopKeyboard).
    static void UseDesktopKeyboard() {
        game::InputWrapper::platformManagerHook() = [] { return std::make_unique<game::DesktopKeyboardInputManager>(); };
    }
    static void ForgetDesktopKeyboard() { game::InputWrapper::platformManagerHook() = nullptr; }
    // The keyboard joins as player 1's controller with a key that does nothing in play.
    void JoinKeyboard() {
        input->Tap(engine::KeyCode::Q);
        Step(2);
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
    // The demo loaded with the random numbers of `seed` (the runs of a comparison draw the same
    // ones) and the pad joined.
    void LoadDemoWithPad(int seed) {
        engine::Random::InitState(seed);
        EXPECT_TRUE(engine::SceneManager::LoadLevelNow(0));
        JoinPad();
    }
    // Plays a table of pad cues for `frames` frames; while hopFrom <= frame < hopTo the girl hops
    // the demo's step (StepJump). `afterFrame()` runs after each frame.
    template <size_t N, class AfterFrame>
    void PlayCues(const PadCue (&cues)[N], int frames, int hopFrom, int hopTo, AfterFrame&& afterFrame) {
        const engine::Ref<engine::GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        StepJump hop;
        for (int frame = 0; frame < frames; ++frame) {
            for (const PadCue& cue : cues) {
                if (cue.frame != frame) continue;
                if (cue.kind == PadCue::Stick) input->SetJoystickAxis(1, 0, cue.x);
                else if (cue.kind == PadCue::Press) input->PressJoystickButton(1, cue.button);
                else input->ReleaseJoystickButton(1, cue.button);
            }
            if (girl && frame >= hopFrom && frame < hopTo) hop.Update(*input, girl->transform()->position());
            Step();
            afterFrame();
        }
    }
    // Walks a played character to x with player 1's stick as a player would: where the ground
    // stops it, it jumps (pad A held 20 frames). `eachFrame()` runs after every frame; false ends
    // the walk. True when it got there.
    template <class EachFrame>
    bool WalkJumpingTo(const engine::Ref<game::CharacterAnimBase>& c, float x, int maxFrames, EachFrame&& eachFrame) {
        constexpr int kJumpButton = 0;
        const auto at = [&] { return c->transform()->position().x; };
        const float way = x > at() ? 1.0f : -1.0f;
        input->SetJoystickAxis(1, 0, way);
        float lastX = at();
        int stalled = 0, jumpFrames = -1;
        for (int frame = 0; frame < maxFrames && (at() - x) * way < 0.0f; ++frame) {
            Step();
            if (!eachFrame()) break;
            stalled = (at() - lastX) * way < 0.005f ? stalled + 1 : 0;
            lastX = at();
            if (jumpFrames >= 0 && ++jumpFrames == 20) {
                input->ReleaseJoystickButton(1, kJumpButton);
            } else if (jumpFrames < 0 && stalled >= 10 && !c->airborneFlag) {
                input->PressJoystickButton(1, kJumpButton);
                jumpFrames = 0;
            }
            if (jumpFrames >= 40) jumpFrames = -1;
        }
        input->ReleaseJoystickButton(1, kJumpButton);
        input->SetJoystickAxis(1, 0, 0.0f);
        return (at() - x) * way >= 0.0f;
    }
    // Player 1's pad button held for that many frames, then let go.
    void TapPadButton(int button, int heldFrames = 1) {
        input->PressJoystickButton(1, button);
        Step(heldFrames);
        input->ReleaseJoystickButton(1, button);
    }
    // A left click at that screen point: the pointer moves there, presses and lets go a frame
    // apart, then the page settles for that many frames.
    void ClickScreenAt(const engine::Vector2& at, int settleFrames = 1) {
        input->MoveMouse(at);
        Step();
        input->Press(engine::KeyCode::Mouse0);
        Step();
        input->Release(engine::KeyCode::Mouse0);
        Step(settleFrames);
    }
    // Puts a character down at rest: its tracked velocity, speeds and cached height follow.
    static void PlaceCharacter(const engine::Ref<engine::GameObject>& character, const engine::Vector3& at) {
        character->transform()->set_position(at);
        if (const engine::Ref<game::VelocityTracker> tracker = character->GetComponent<game::VelocityTracker>()) tracker->Reset();
        if (const engine::Ref<game::CharacterAnimBase> c = character->GetComponent<game::CharacterAnimBase>()) {
            c->SetVerticalSpeed(0.0f);
            c->SetHorizontalSpeed(0.0f);
            c->CachePositionY();
        }
    }
    // The demo's camera holds a character at the screen edge when it walks away from the other
    // one; tests that play one character far from the other let them part.
    static void LetThePairPart() {
        const engine::Ref<engine::GameObject> camera = engine::GameObject::Find("Main Camera");
        if (const engine::Ref<game::DemoCameraRig> rig = camera ? camera->GetComponent<game::DemoCameraRig>() : engine::Ref<game::DemoCameraRig>())
            rig->screenEdgeHolds = false;
    }
    // How many pixels of a width x height side view an object changes: drawn, then hidden.
    static int PaintedPixels(const engine::Ref<engine::GameObject>& go, int width = 320, int height = 180) {
        const engine::SideView::Image shown = engine::SideView::Render(width, height);
        go->SetActive(false);
        const engine::SideView::Image bare = engine::SideView::Render(width, height);
        go->SetActive(true);
        int changed = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const engine::Color32 a = shown.GetPixel(x, y), b = bare.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30) ++changed;
            }
        return changed;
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
