#pragma once
// The shipped demo level on a screen of its reference size, with its developer page at hand
// (the menu canvas, its help strip and the widget-kit panel).
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "demo/DemoMenu.h"

namespace demotest {

class DemoDeveloperPageTest : public DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        engine::Screen::SetResolution(1024, 576, false);
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        menu = engine::GameObject::Find("Menu Canvas")->GetComponent<game::DemoMenu>();
        ASSERT_TRUE(menu);
        Step(2);
    }
    // M opens the page.
    void OpenPage() {
        input->Tap(engine::KeyCode::M);
        Step(2);
        ASSERT_TRUE(menu->developerPageOpen());
    }
    engine::Ref<game::DemoMenu> menu;
};

}  // namespace demotest
