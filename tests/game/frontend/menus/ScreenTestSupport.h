#pragma once
// A running game (the save game fixture's: root, services with the save game manager and the
// in-game interface, a playing game manager, four scenes and a level list) with a menu canvas
// on an 800 x 600 screen that survives level changes, a panel stack on it, and a scripted pad
// as the first player's controller (or a scripted touch screen). Screens are read as the canvas
// paints them.
#include <set>
#include <string>
#include <utility>

#include "engine/io/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/state/SaveGameManagerFixture.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/stack/MenuPanelStack.h"

namespace screentest {

using namespace game;

// Presses what the test asked for in its next state, for that one state.
template <class Base>
class ScriptedController : public Base {
public:
    using Base::Base;
    bool IsConnected() const override { return true; }
    void BuildState() override {
        Base::BuildState();
        for (const auto& [button, value] : next) this->current_.Press(button, value);
        next.clear();
    }
    std::set<std::pair<int, float>> next;
};
using ScriptedPad = ScriptedController<InputController>;
using ScriptedTouch = ScriptedController<TouchInputController>;

class ScreenTest : public savetest::SaveManagerTest {
protected:
    static constexpr int kPadId = 41;

    void SetUp() override {
        SaveManagerTest::SetUp();
        Screen::SetResolution(800, 600, false);
        canvasObject = GameObject::Create("Menus");
        Object::DontDestroyOnLoad(canvasObject);
        canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        stack = canvasObject->AddComponent<MenuPanelStack>();
        const Ref<GameObject> es = GameObject::Create("EventSystem");
        Object::DontDestroyOnLoad(es);
        es->AddComponent<EventSystem>();
        InputHooks::Get().bothCharactersInLevel = [] { return true; };
    }
    void TearDown() override {
        InputHooks::Reset();
        SaveManagerTest::TearDown();
        SystemInfo::ResetForTests();
    }

    // The first player's controller: a pad, or the touch screen.
    template <class Controller = ScriptedPad>
    Controller* UseController(int id = kPadId) {
        InputManager* input = InputWrapper::get_InputManager();
        EXPECT_NE(input, nullptr);
        auto made = InputController::Create<Controller>("Scripted", id, &input->get_Device());
        Controller* raw = made.get();
        input->AddController(std::move(made));
        InputHooks::Get().playerIdAt = [id](int index) { return index == 0 ? id : -1; };
        return raw;
    }
    // Presses the buttons in the next frame only, steps it and one more.
    template <class Controller>
    void Tap(Controller* pad, std::initializer_list<int> buttons) {
        for (int b : buttons) pad->next.insert({b, 1.0f});
        Step(2);
    }

    static Ref<RectTransform> Box(const Ref<GameObject>& parent, const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        Ref<RectTransform> rt = go->AddComponent<RectTransform>();
        rt->set_sizeDelta({300, 200});
        return rt;
    }
    // A picture painted under the parent, named for the test's reading.
    static Ref<Image> Picture(const Ref<GameObject>& parent, const std::string& name) {
        return Box(parent, name)->gameObject()->AddComponent<Image>();
    }
    // A screen on the canvas (not yet pushed): a canvas group with its fade, and one picture
    // named after the screen. Its object stays inactive until the stack shows it.
    template <class Screen>
    Ref<Screen> MakeScreen(const std::string& name, float fadeSeconds = 0.5f) {
        const Ref<GameObject> go = Box(canvasObject, name)->gameObject();
        go->AddComponent<CanvasGroup>();
        go->AddComponent<CanvasGroupTransition>()->duration = fadeSeconds;
        Picture(go, name + " picture");
        Ref<Screen> screen = go->template AddComponent<Screen>();
        go->SetActive(false);
        return screen;
    }

    // The alpha the canvas paints a picture with; -1 when it is not painted.
    static float Painted(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        return c ? c->color.a : -1.0f;
    }
    static bool Shows(const std::string& name) { return Painted(name) > 0.0f; }

    Ref<GameObject> canvasObject;
    Ref<MenuPanelStack> stack;
};

}  // namespace screentest
