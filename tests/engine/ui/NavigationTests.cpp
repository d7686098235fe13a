#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class NavigationTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        top = MakeButton(root, "top", {0, 100});
        middle = MakeButton(root, "middle", {0, 0});
        bottom = MakeButton(root, "bottom", {0, -100});
        right = MakeButton(root, "right", {200, 0});
        input->ConnectJoystick(1, "pad");
        Step();
        eventSystem->SetSelectedGameObject(middle->gameObject());
    }
    Ref<GameObject> Selected() const { return eventSystem->currentSelectedGameObject(); }

public:
    Ref<Button> top, middle, bottom, right;
};

TEST_F(NavigationTest, StickAndArrowsMoveTheSelection) {
    struct Case {
        const char* name;
        std::function<void(ScriptedInput&)> push, release;
        Ref<Button> NavigationTest::*expected;
    };
    // The pad's vertical axis reads up as negative, as pads report it.
    const Case cases[] = {
        {"stick up", [](ScriptedInput& in) { in.SetJoystickAxis(1, 1, -1.0f); },
         [](ScriptedInput& in) { in.SetJoystickAxis(1, 1, 0.0f); }, &NavigationTest::top},
        {"stick down", [](ScriptedInput& in) { in.SetJoystickAxis(1, 1, 1.0f); },
         [](ScriptedInput& in) { in.SetJoystickAxis(1, 1, 0.0f); }, &NavigationTest::bottom},
        {"stick right", [](ScriptedInput& in) { in.SetJoystickAxis(1, 0, 1.0f); },
         [](ScriptedInput& in) { in.SetJoystickAxis(1, 0, 0.0f); }, &NavigationTest::right},
        {"up arrow", [](ScriptedInput& in) { in.Press(KeyCode::UpArrow); },
         [](ScriptedInput& in) { in.Release(KeyCode::UpArrow); }, &NavigationTest::top},
        {"down arrow", [](ScriptedInput& in) { in.Press(KeyCode::DownArrow); },
         [](ScriptedInput& in) { in.Release(KeyCode::DownArrow); }, &NavigationTest::bottom},
        {"right arrow", [](ScriptedInput& in) { in.Press(KeyCode::RightArrow); },
         [](ScriptedInput& in) { in.Release(KeyCode::RightArrow); }, &NavigationTest::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eventSystem->SetSelectedGameObject(middle->gameObject());
        Step(10);  // past the repeat interval of the previous case
        c.push(*input);
        Step();
        EXPECT_EQ(Selected(), (this->*c.expected)->gameObject());
        c.release(*input);
        Step();
    }
    // From the top, left has nothing to go to: the selection stays.
    eventSystem->SetSelectedGameObject(top->gameObject());
    input->Tap(KeyCode::LeftArrow);
    Step(2);
    EXPECT_EQ(Selected(), top->gameObject());
}

TEST_F(NavigationTest, AHeldDirectionRepeatsAfterTheDelayAtTheActionRate) {
    Ref<Button> lower = MakeButton(root, "lower", {0, -200});
    MakeButton(root, "lowest", {0, -250});  // so that the last step has somewhere to go
    Step();
    eventSystem->SetSelectedGameObject(top->gameObject());
    Step(10);
    input->Press(KeyCode::DownArrow);
    Step();
    EXPECT_EQ(Selected(), middle->gameObject());
    Step(20);  // 0.33 s: inside the 0.5 s repeat delay
    EXPECT_EQ(Selected(), middle->gameObject());
    Step(12);  // past it
    EXPECT_EQ(Selected(), bottom->gameObject());
    Step(7);  // 0.1 s later, the next
    EXPECT_EQ(Selected(), lower->gameObject());
    input->Release(KeyCode::DownArrow);
    Step(30);  // released: no more steps
    EXPECT_EQ(Selected(), lower->gameObject());
}

TEST_F(NavigationTest, SubmitClicksTheSelectedButtonAndExplicitOrNoNavigationIsObeyed) {
    int clicks = 0;
    middle->onClick().AddListener([&] { ++clicks; });
    input->Tap(KeyCode::Return);
    Step();
    EXPECT_EQ(clicks, 1);
    input->PressJoystickButton(1, 0);  // the pad's A is a Submit too
    Step();
    input->ReleaseJoystickButton(1, 0);
    Step();
    EXPECT_EQ(clicks, 2);

    Navigation explicitNav;
    explicitNav.mode = Navigation::Mode::Explicit;
    explicitNav.selectOnUp = bottom;  // wraps around on purpose
    middle->set_navigation(explicitNav);
    Step(10);
    input->Tap(KeyCode::UpArrow);
    Step(2);
    EXPECT_EQ(Selected(), bottom->gameObject());

    // A button that takes no navigation is skipped by automatic moves.
    Navigation none;
    none.mode = Navigation::Mode::None;
    middle->set_navigation(none);
    Step(10);
    input->Tap(KeyCode::UpArrow);
    Step(2);
    EXPECT_EQ(Selected(), top->gameObject());
    // Nothing selected: a move brings the first selected object back.
    eventSystem->set_firstSelectedGameObject(right->gameObject());
    eventSystem->SetSelectedGameObject(Ref<GameObject>());
    Step(10);
    input->Tap(KeyCode::DownArrow);
    Step(2);
    EXPECT_EQ(Selected(), right->gameObject());
}

TEST_F(NavigationTest, ASliderWithWholeNumbersStepsByOne) {
    Ref<RectTransform> rt = MakeRect(root, "slider", {0, -200}, {200, 20});
    rt->gameObject()->AddComponent<Image>();  // the track, which takes the presses
    Ref<RectTransform> area = MakeRect(rt, "fill area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Ref<RectTransform> fill = MakeRect(area, "fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<Image>();
    Ref<Slider> slider = rt->gameObject()->AddComponent<Slider>();
    slider->set_fillRect(fill);
    slider->set_maxValue(5);
    slider->set_wholeNumbers(true);
    std::vector<float> seen;
    slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
    slider->set_value(2.4f);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    Step();
    eventSystem->SetSelectedGameObject(rt->gameObject());
    Step(10);
    for (int i = 0; i < 4; ++i) {
        input->Tap(KeyCode::RightArrow);
        Step(8);
    }
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);  // 3, 4, 5, then held at the maximum
    EXPECT_EQ(seen, (std::vector<float>{2, 3, 4, 5}));
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-5f);
    input->Tap(KeyCode::LeftArrow);
    Step(8);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_NEAR(fill->anchorMax().x, 0.8f, 1e-5f);
    // Up leaves the slider for the button above it.
    input->Tap(KeyCode::UpArrow);
    Step(8);
    EXPECT_EQ(Selected(), bottom->gameObject());
    // Without whole numbers a step is a tenth of the range.
    slider->set_wholeNumbers(false);
    slider->set_value(1.0f);
    eventSystem->SetSelectedGameObject(rt->gameObject());
    input->Tap(KeyCode::RightArrow);
    Step(8);
    EXPECT_NEAR(slider->value(), 1.5f, 1e-5f);
    // A press on the track jumps there.
    Click(Centre({50, -200}));  // three quarters along
    EXPECT_NEAR(slider->value(), 3.75f, 1e-3f);
}

TEST_F(NavigationTest, TogglesInAGroupKeepOneOn) {
    Ref<GameObject> groupObject = GameObject::Create("group");
    Ref<ToggleGroup> group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Ref<Toggle>> toggles;
    for (int i = 0; i < 3; ++i) {
        Ref<RectTransform> rt = MakeRect(root, "t" + std::to_string(i), {-300.0f + 60.0f * float(i), 250}, {50, 50});
        rt->gameObject()->AddComponent<Image>();
        Ref<Toggle> t = rt->gameObject()->AddComponent<Toggle>();
        t->set_group(group);
        toggles.push_back(t);
    }
    Step();
    // The group switches its first toggle on when none is.
    EXPECT_TRUE(toggles[0]->isOn());
    std::vector<bool> changes;
    toggles[2]->onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    Click(Centre({-180, 250}));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The only toggle on stays on when clicked again.
    Click(Centre({-180, 250}));
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes, std::vector<bool>{true});
    group->set_allowSwitchOff(true);
    Click(Centre({-180, 250}));
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
