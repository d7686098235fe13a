#pragma once
// A widget tree for tests: a 1280 x 720 desktop screen, a pixel-perfect root on the UI layer
// with its event camera, scripted input, and helpers to add widgets and find them on screen.
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/EngineFixture.h"

namespace widgetstest {

using namespace engine;
using namespace kits::widgets;

constexpr int kUiLayer = 5;

// Writes down the event camera's notifications it receives.
class WidgetEventProbe : public MonoBehaviour {
    ENGINE_COMPONENT(WidgetEventProbe, MonoBehaviour)
public:
    std::vector<std::string> events;
    Vector2 lastPosition;
    int lastTouch = 0;

    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Method("OnPress", &WidgetEventProbe::OnPress);
        r.Method("OnClick", &WidgetEventProbe::OnClick);
        r.Method("OnHover", &WidgetEventProbe::OnHover);
        r.Method("OnDrag", &WidgetEventProbe::OnDrag);
        r.Method("OnDragStart", &WidgetEventProbe::OnDragStart);
        r.Method("OnDragEnd", &WidgetEventProbe::OnDragEnd);
        r.Method("OnSelect", &WidgetEventProbe::OnSelect);
    }
    void OnPress(bool down) { Note(down ? "press" : "release"); }
    void OnClick() { Note("click"); }
    void OnHover(bool over) { Note(over ? "hover" : "unhover"); }
    void OnDrag(Vector2) { Note("drag"); }
    void OnDragStart() { Note("dragstart"); }
    void OnDragEnd() { Note("dragend"); }
    void OnSelect(bool on) { Note(on ? "select" : "deselect"); }

private:
    void Note(const std::string& e) {
        events.push_back(e);
        lastPosition = UICamera::lastEventPosition();
        lastTouch = UICamera::currentTouchID();
    }
};

class WidgetTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        rootObject = GameObject::Create("UI Root");
        rootObject->set_layer(kUiLayer);
        root = rootObject->AddComponent<UIRoot>();
        const Ref<GameObject> cam = GameObject::Create("UI Camera");
        cam->set_layer(kUiLayer);
        cam->transform()->SetParent(rootObject->transform(), false);
        cam->AddComponent<Camera>()->set_cullingMask(1 << kUiLayer);
        eventCamera = cam->AddComponent<UICamera>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SystemInfo::ResetForTests();
    }

    // An object under `parent` (the root when unset) on the UI layer, at a local position.
    Ref<GameObject> Child(const std::string& name, Ref<GameObject> parent = {}, Vector3 position = {}) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(kUiLayer);
        go->transform()->SetParent((parent ? parent : rootObject)->transform(), false);
        go->transform()->set_localPosition(position);
        return go;
    }
    template <class T>
    Ref<T> AddWidget(const std::string& name, int width, int height, Vector3 position = {}, Ref<GameObject> parent = {}) {
        const Ref<T> w = Child(name, parent, position)->template AddComponent<T>();
        w->SetDimensions(width, height);
        return w;
    }
    // Screen pixels of a root-local point (the root is pixel-perfect and centred).
    static Vector2 ScreenAt(float x, float y) { return {640.0f + x, 360.0f + y}; }

    ScriptedInput* input = nullptr;
    Ref<GameObject> rootObject;
    Ref<UIRoot> root;
    Ref<UICamera> eventCamera;
};

}  // namespace widgetstest
