/*
 * Builds the phone level in a fixed order, gives the tests helpers that script touches and run the
 * frames they need, and puts the replaced global hooks back afterwards. Setup goes from platform
 * and input hook to controls, game root, managers and zone, and ends with two frames so that the
 * controls have started. Tests then act through the touch helpers and read the controller, its
 * current group, the shared input or the input manager. Characters are added on request, since
 * some tests need a level without them.
 */
#pragma once
// A phone level for the touch controls' tests: the shipped touch controls (prefabs/TouchControls)
// woken first, as a level's objects are, then a game root whose input wrapper runs the phone's
// platform input manager, a game manager playing (state 3) with the in-game UI manager beside it,
// and a current zone. Touches are scripted in screen pixels (1280 x 720, origin bottom-left).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/scene/Resources.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchButtonItem.h"
#include "game/input/touch/TouchControlGroupView.h"
#include "game/input/touch/TouchControlState.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchInputController.h"
#include "game/input/touch/TouchStickWidget.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIWidget.h"
#include "support/RootServices.h"

namespace touchtest {

using namespace engine;
using namespace game;

// Screen size in pixels. ScreenOf adds half of each, which puts the world origin at 640, 360.
constexpr float kW = 1280.0f;
constexpr float kH = 720.0f;

class TouchTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Must be set before the controls are instantiated, because they switch themselves off at
        // that point on other platforms.
        Application::set_platform(RuntimePlatform::IPhonePlayer);
        input = &ScriptedInput::Install();
        // Must be in place before the game root is activated, as the input wrapper gets its
        // manager through this hook.
        InputWrapper::platformManagerHook() = [] { return std::make_unique<PlatformInputManager>(); };
        const Ref<GameObject> prefab = Assets::Load("prefabs/TouchControls", &GameObject::StaticType()).As<GameObject>();
        ASSERT_TRUE(prefab) << "prefabs/TouchControls did not load";
        controls = Object::Instantiate(prefab).As<GameObject>();
        controller = controls->GetComponent<TouchControlsController>();
        // Kept so that TearDown can restore it; the replacement below is global.
        savedInstantiator_ = GameRoot::prefabInstantiator();
        // Ignores the prefab it is given and builds an object with the two managers the tests
        // need, so the prefab pushed below can be an empty object.
        GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
            const Ref<GameObject> go = GameObject::Create("GameManager(Clone)");
            go->AddComponent<GameManager>();
            go->AddComponent<InGameUIManager>();
            return go;
        };
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        // The root stays inactive while its prefab list is filled. Adding the component to an
        // active object would wake it with an empty list and create no managers.
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("GameManagerPrefab"));
        rootObject->SetActive(true);
        HandlerStack::Get()->Register(&handler);
        // The managers can be looked up only now, since activating the root is what created them.
        game = testsupport::RootComponent<GameManager>().get();
        ui = testsupport::RootComponent<InGameUIManager>();
        game->SetState(PlayState::Playing);
        ZoneManager::Get()->SetZone(1);
        // Counts controller switches from here on, before any touch is scripted. The listener
        // holds a plain pointer to the fixture, so it must not be called after the fixture is
        // gone.
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) {
                                             if (id == GameEventId::TouchControllerSwitched) ++switches;
                                         }),
                                         GameEventId::TouchControllerSwitched);
        // The last point at which a derived fixture can change settings before the controls start
        // in the first of the two frames.
        BeforeStart();
        Step(2);
    }
    void TearDown() override {
        // The base teardown runs while the hooks are still installed; the globals are restored
        // after it.
        PlatformTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
        InputWrapper::platformManagerHook() = nullptr;
        InputHooks::Reset();
    }
    // Runs before the first frame (the controller's Start).
    virtual void BeforeStart() {}

    // ---- touches (each takes one frame) ----
    void Touch(int finger, Vector2 at) {
        // The scripted touch takes effect when the frame runs, so its result can be read as soon
        // as the helper returns.
        input->BeginTouch(finger, at);
        Step();
    }
    void Move(int finger, Vector2 to) {
        input->MoveTouch(finger, to);
        Step();
    }
    void Lift(int finger) {
        input->EndTouch(finger);
        Step();
    }
    // Takes two frames, one for the touch and one for the lift, and uses finger 0.
    void Tap(Vector2 at) {
        Touch(0, at);
        Lift(0);
    }
    // The first tap makes the touch controller and shows the controls.
    void ShowTheControls() {
        // Taps at 960, 360 and then gives the controls two frames to appear. A failed ASSERT
        // leaves this helper only, so the caller continues.
        Tap({kW * 0.75f, kH * 0.5f});
        Step(2);
        ASSERT_EQ(controller->get_CurrentStateName(), "DefaultTouchState");
    }
    // Where an object sits on screen (its transform's position through the UI root).
    Vector2 ScreenOf(const std::string& name) const {
        // Searches all of the controls, not just the layout in use, and takes the first match. The
        // name must exist there, because the result is used unchecked.
        const Ref<GameObject> go = Find(name);
        const Vector3 p = go->transform()->position();
        // An object at -540, -260 comes out at 100, 100 on the screen.
        return {p.x + kW * 0.5f, p.y + kH * 0.5f};
    }

    // ---- what the tests read ----
    Ref<GameObject> Find(const std::string& name, const Ref<GameObject>& under = {}) const {
        const Ref<GameObject> start = under ? under : controls;
        // The argument true includes inactive objects; without it the groups of layouts not in use
        // could not be found.
        for (const Ref<Transform>& t : start->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name() == name) return t->gameObject();
        return {};
    }
    Ref<TouchControlGroupView> Group() const { return controller->get_CurrentGroup(); }
    Ref<TouchStickWidget> Stick() const { return Group()->stick; }
    // A button of the current layout.
    Ref<TouchButtonItem> Button(const std::string& name) const {
        // Limits the search to the current group, as the same button name may occur in several
        // layouts. An unknown name gives an empty reference.
        const Ref<GameObject> go = Find(name, Group()->gameObject());
        return go ? go->GetComponent<TouchButtonItem>() : Ref<TouchButtonItem>();
    }
    float Alpha(const Ref<TouchButtonItem>& button) const { return button->GetComponent<kits::widgets::UIWidget>()->alpha(); }
    // Returns the live state itself, so a test that presses through it acts on what the touch
    // controller copies.
    static VirtualInputState& Shared() { return TouchControlsController::get_SharedInput(); }
    InputManager* Manager() const { return InputWrapper::get_InputManager(); }
    // Null while no touch controller exists, which tests use to check that it was not created or
    // has been replaced.
    InputController* TouchController() const { return Manager()->FindControllerById(kTouchControllerId); }
    TouchControlState* State() const { return controller->get_State(); }

    // ---- characters ----
    // The girl and the fox with their controllers (switched off: the tests set their flags).
    void AddCharacters() {
        girl = gametest::MakeGirlObject("Girl");
        girl->AddComponent<Animator>();
        girlController = girl->AddComponent<GirlAnimController>();
        // With its updates off, the controller leaves the flags as the test sets them.
        girlController->set_enabled(false);
        fox = GameObject::Create("Fox");
        fox->AddComponent<Animator>();
        foxController = fox->AddComponent<FoxAnimController>();
        foxController->set_enabled(false);
        // The characters are registered last, when their controllers are already attached.
        game->SetCharacter(CharacterId::Girl, girl);
        game->SetCharacter(CharacterId::Fox, fox);
    }

    ScriptedInput* input = nullptr;
    Ref<GameObject> controls;
    Ref<TouchControlsController> controller;
    GameManager* game = nullptr;
    Ref<InGameUIManager> ui;
    Ref<GameObject> girl, fox;
    Ref<GirlAnimController> girlController;
    Ref<FoxAnimController> foxController;
    int switches = 0;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

}  // namespace touchtest
