#pragma once
// A canvas test bench: a running player with scripted input, an 800 x 600 screen, an overlay
// canvas with a graphic raycaster, and an event system with the pointer and navigation modules.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/EngineFixture.h"

namespace uitest {

using namespace engine;

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = &ScriptedInput::Install();
        Screen::SetResolution(800, 600, false);
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        root = canvasObject->GetComponent<RectTransform>();
        Ref<GameObject> es = GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<EventSystem>();
        es->AddComponent<PointerInputModule>();
        es->AddComponent<NavigationInputModule>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        SystemInfo::ResetForTests();
    }

    // A child rectangle: anchors, anchored position and size delta, pivot at the centre.
    static Ref<RectTransform> MakeRect(const Ref<RectTransform>& parent, const std::string& name, Vector2 anchorMin,
                                       Vector2 anchorMax, Vector2 position, Vector2 size) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        Ref<RectTransform> rt = go->AddComponent<RectTransform>();
        rt->set_anchorMin(anchorMin);
        rt->set_anchorMax(anchorMax);
        rt->set_anchoredPosition(position);
        rt->set_sizeDelta(size);
        return rt;
    }
    // A centred rectangle of `size` at `position` from the parent's centre.
    static Ref<RectTransform> MakeRect(const Ref<RectTransform>& parent, const std::string& name, Vector2 position,
                                       Vector2 size) {
        return MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }
    static Ref<Button> MakeButton(const Ref<RectTransform>& parent, const std::string& name, Vector2 position,
                                  Vector2 size = {100, 40}) {
        Ref<RectTransform> rt = MakeRect(parent, name, position, size);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<Button>();
    }

    // Screen point of the canvas's centre plus `offset` (the canvas covers the 800 x 600 screen).
    static Vector2 Centre(Vector2 offset = {}) { return Vector2(400, 300) + offset; }
    void Click(Vector2 at) {
        input->MoveMouse(at);
        input->Press(KeyCode::Mouse0);
        Step();
        input->Release(KeyCode::Mouse0);
        Step();
    }

    ScriptedInput* input = nullptr;
    Ref<GameObject> canvasObject;
    Ref<Canvas> canvas;
    Ref<RectTransform> root;
    Ref<EventSystem> eventSystem;
};

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace uitest
