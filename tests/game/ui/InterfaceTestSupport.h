#pragma once
// A running game with the in-game interface (the in-game UI manager and the popup controller on
// the game services' object), a game manager in play, a widget root to paint into, and pads
// whose buttons a test holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/WidgetDrawList.h"

namespace uitest {

using namespace game;

constexpr int kUiLayer = 5;

// A pad whose buttons the test holds: each frame its state is what `held` says.
class PadStub : public InputController {
public:
    PadStub(int id, InputDevice* device) : InputController("Pad", id, device) {}
    bool IsConnected() const override { return true; }
    void BuildState() override {
        previous_.CopyFrom(current_);
        current_.Clear();
        for (int b : held) current_.Press(b, 1.0f);
    }
    std::vector<int> held;
};

class InterfaceTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
        input = &ScriptedInput::Install();
        savedInstantiator_ = GameRoot::prefabInstantiator();
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        rootObject->SetActive(false);
        const Ref<GameRoot> root = rootObject->AddComponent<GameRoot>();
        GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
            const Ref<GameObject> go = GameObject::Create("GameServices(Clone)");
            go->AddComponent<InGameUIManager>();
            go->AddComponent<MenuFlowController>();
            return go;
        };
        root->rootPrefabs().push_back(GameObject::Create("GameServices"));
        rootObject->SetActive(true);
        GameObject::Create("Game manager")->AddComponent<GameManager>()->SetState(PlayState::Playing);
        Step();
        flow = MenuFlowController::Instance();
        ASSERT_TRUE(flow);
    }
    void TearDown() override {
        if (savedInstantiator_) GameRoot::prefabInstantiator() = savedInstantiator_;
        PlatformTest::TearDown();
        MenuPanel::inputLocked = false;
        Application::SetAssetsDirectory("");
    }

    // A widget root with its UI camera, under `parent` when given.
    static Ref<GameObject> AddWidgetRoot(const std::string& name, const Ref<GameObject>& parent = {}) {
        const Ref<GameObject> widgets = GameObject::Create(name);
        widgets->set_layer(kUiLayer);
        if (parent) widgets->transform()->SetParent(parent->transform(), false);
        widgets->AddComponent<kits::widgets::UIRoot>();
        widgets->AddComponent<kits::widgets::UIPanel>();
        const Ref<GameObject> cam = GameObject::Create(name + " Camera");
        cam->set_layer(kUiLayer);
        cam->transform()->SetParent(widgets->transform(), false);
        cam->AddComponent<Camera>()->set_cullingMask(1 << kUiLayer);
        cam->AddComponent<kits::widgets::UICamera>();
        return widgets;
    }

    // A pad as local player `index`'s controller (its id as the player's).
    PadStub* UsePad(int id, int index) {
        InputManager* m = InputWrapper::get_InputManager();
        auto made = InputController::Create<PadStub>(id, &m->get_Device());
        PadStub* stub = made.get();
        m->AddController(std::move(made));
        ids_.resize(std::max<size_t>(ids_.size(), size_t(index) + 1), -1);
        ids_[size_t(index)] = id;
        InputHooks::Get().playerIdAt = [this](int i) { return i >= 0 && i < int(ids_.size()) ? ids_[size_t(i)] : -1; };
        return stub;
    }
    // Holds `button` for one frame, then lets it go for one.
    void Tap(PadStub* p, int button) {
        p->held = {button};
        Step();
        p->held.clear();
        Step();
    }

    // The painted text command of a label showing exactly `text` (mostly opaque), or null.
    static const kits::widgets::WidgetDrawCommand* Painted(const std::string& text) {
        for (const kits::widgets::WidgetDrawCommand& c : kits::widgets::WidgetDrawList::Commands())
            if (c.kind == kits::widgets::WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    static int PaintedCount(const std::string& text) {
        const std::vector<std::string> texts = kits::widgets::WidgetDrawList::Texts();
        return int(std::count(texts.begin(), texts.end(), text));
    }
    static bool Paused() { return GameManager::get_ExistingInstance()->IsPaused(); }

    ScriptedInput* input = nullptr;
    Ref<MenuFlowController> flow;

private:
    std::function<Ref<Object>(const Ref<GameObject>&)> savedInstantiator_;
    std::vector<int> ids_;
};

}  // namespace uitest
