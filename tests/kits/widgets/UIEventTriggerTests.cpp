/*
 * Sends touches through the fixture's input and checks which of a trigger's six delegate lists
 * run, and in what order. SetUp hangs a recording delegate on each list, so the events vector
 * becomes a log that the tests compare whole. Each touch change is followed by a Step, so press,
 * move and release fall in separate frames.
 */
#include "kits/widgets/UIEventTrigger.h"

#include <gtest/gtest.h>

#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

class EventTriggerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        const Ref<GameObject> panel = Child("Panel");
        panel->AddComponent<UIPanel>();
        const Ref<UIWidget> area = AddWidget<UIWidget>("Area", 200, 100, {}, panel);
        trigger = area->gameObject()->AddComponent<UIEventTrigger>();
        const auto note = [this](const char* what) {
            // The check sits inside the delegate because current() names the trigger while a list
            // runs and is empty again afterwards.
            return EventDelegate([this, what] {
                events.push_back(what);
                EXPECT_TRUE(UIEventTrigger::current() == trigger);
            });
        };
        trigger->onPress.Add(note("press"));
        trigger->onRelease.Add(note("release"));
        trigger->onClick.Add(note("click"));
        trigger->onDragStart.Add(note("dragstart"));
        trigger->onDrag.Add(note("drag"));
        trigger->onDragEnd.Add(note("dragend"));
        Step();
    }

    Ref<UIEventTrigger> trigger;
    std::vector<std::string> events;
};

TEST_F(EventTriggerTest, AWidgetWithATriggerTakesTouchesAndRunsTheListOfEachNotification) {
    EXPECT_TRUE(trigger->GetComponent<UIWidget>()->touchable());
    input->BeginTouch(2, ScreenAt(0, 0));
    Step();
    input->MoveTouch(2, ScreenAt(60, 0));
    Step();
    input->EndTouch(2);
    Step();
    // A touch that became a drag gives no click, and its release is reported before the drag's
    // end.
    EXPECT_EQ(events, (std::vector<std::string>{"press", "dragstart", "drag", "release", "dragend"}));
    EXPECT_FALSE(UIEventTrigger::current());

    events.clear();
    input->BeginTouch(2, ScreenAt(10, 10));
    Step();
    input->EndTouch(2);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(EventTriggerTest, ADisabledTriggerRunsNothing) {
    trigger->set_enabled(false);
    input->BeginTouch(0, ScreenAt(0, 0));
    Step();
    input->EndTouch(0);
    Step();
    EXPECT_TRUE(events.empty());
}

}  // namespace
