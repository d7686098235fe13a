/*
 * Runs a set of small menu behaviours frame by frame and judges most of them by what gets painted.
 * Tests build objects under the menu root, advance with Step or Settle, then read the widget draw
 * list, the debug log counts or the input state. Two helper components count callbacks, which
 * shows how often something was switched on, called or updated. Log counts are running totals, so
 * tests compare them with a value taken beforehand.
 */
#include "game/ui/widgets/ChildSwitcher.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/input/touch/TouchInputController.h"
#include "kits/widgets/UISprite.h"

namespace {

using namespace menutest;
using kits::widgets::UISprite;

// Counts how often its object is switched on.
class EnableCounter : public MonoBehaviour {
    ENGINE_COMPONENT(EnableCounter, MonoBehaviour)
public:
    void OnEnable() override { ++count; }
    int count = 0;
};

// Counts its updates (the frame goes on after a fault elsewhere).
class UpdateCounter : public MonoBehaviour {
    ENGINE_COMPONENT(UpdateCounter, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        // Event delegates find their target by the name "Hit", so the method has to be registered
        // here under exactly that string.
        r.Method("Hit", &UpdateCounter::Hit);
    }
    void Update() override { ++updates; }
    void Hit() { ++hits; }
    int updates = 0;
    int hits = 0;
};

// Shared helpers for the tests below. Painted output is read from the draw list of the latest
// frame, so a change shows up there after a Step and not at the call itself.
class SmallBehavioursTest : public MenuTest {
protected:
    // A switcher over pages A, B and C (sprites), A shown.
    Ref<ChildSwitcher> Switcher() {
        const Ref<GameObject> go = Node(menuRoot, "Pages");
        const Ref<ChildSwitcher> switcher = go->AddComponent<ChildSwitcher>();
        for (const std::string name : {"A", "B", "C"}) {
            const Ref<GameObject> page = Node(go, name);
            page->AddComponent<UISprite>()->SetDimensions(30, 30);
            page->AddComponent<EnableCounter>();
            page->SetActive(name == "A");
        }
        // The name has to agree with the page left active above, because the switcher compares
        // requests with this name and not with the real state of the pages.
        switcher->CurrentName = "A";
        return switcher;
    }
    static std::vector<std::string> PaintedPages() {
        std::vector<std::string> out;
        // Commands without a widget have no object to name and are skipped. A page that is off
        // paints nothing, so an empty result means that no page is visible.
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.widget) out.push_back(c.widget->gameObject()->name());
        return out;
    }
    static int Warnings() { return Debug::CountOf(LogType::Warning); }
};

TEST_F(SmallBehavioursTest, TheSwitcherShowsTheChosenPageOnceInTheNextUpdate) {
    const Ref<ChildSwitcher> switcher = Switcher();
    Step();
    EXPECT_EQ(switcher->ChildNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(switcher->HasChild("B"));
    EXPECT_FALSE(switcher->HasChild("b"));
    const Ref<GameObject> b = switcher->transform()->GetChild(1)->gameObject();
    // Building the page may already have enabled it, so the count is taken as a baseline instead
    // of being assumed to be zero.
    const int enabled = b->GetComponent<EnableCounter>()->count;
    switcher->Show("B", false);
    switcher->Show("B", false);
    EXPECT_EQ(PaintedPages(), std::vector<std::string>{"A"});  // not yet
    Step();
    EXPECT_EQ(PaintedPages(), std::vector<std::string>{"B"});
    // Two requests before the update lead to a single activation: Show notes the wanted name and
    // the next update does the switching.
    EXPECT_EQ(b->GetComponent<EnableCounter>()->count, enabled + 1);
    // The current name again, without immediate: nothing, even after a change by hand.
    b->SetActive(false);
    switcher->Show("B", false);
    Step();
    EXPECT_TRUE(PaintedPages().empty());
    switcher->Show("B", true);  // immediate switches at once
    Step();
    EXPECT_EQ(PaintedPages(), std::vector<std::string>{"B"});
}

TEST_F(SmallBehavioursTest, AMissingPageLeavesAllOffAndWarnsOnlyWhenAsked) {
    struct Case {
        std::string name;
        bool warn;
        // An empty name counts as a wish for no page and stays quiet even with the flag on. An
        // unknown name warns only if the flag is set, and in each case all pages end up off.
        int warnings;
    } cases[] = {{"", true, 0}, {"Z", false, 0}, {"Z", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (c.warn ? " warned" : " quiet"));
        const Ref<ChildSwitcher> switcher = Switcher();
        switcher->WarnIfMissing = c.warn;
        const int before = Warnings();
        switcher->Apply(c.name);
        Step();
        EXPECT_TRUE(PaintedPages().empty());
        EXPECT_EQ(Warnings() - before, c.warnings);
        // Removed at once, so that its pages cannot be painted into the next case, which builds a
        // new switcher under the same root.
        GameObject::DestroyImmediate(switcher->gameObject());
    }
}

TEST_F(SmallBehavioursTest, TheDelayedEnablerEnablesItsWidgetInTheUpdateOfItsDelay) {
    for (int delay : {0, 1, 3}) {
        SCOPED_TRACE(delay);
        const Ref<GameObject> go = Node(menuRoot, "Late");
        const Ref<UISprite> sprite = go->AddComponent<UISprite>();
        go->AddComponent<DelayedEnabler>()->FrameDelay = delay;
        // Zero stands for "not painted within five updates". With a delay of 3 the first two
        // updates paint nothing and the third sets this to 3. With a delay of 0 the loop runs to
        // its end and the value stays 0, so such a widget is not enabled at all.
        int shownIn = 0;
        for (int update = 1; update <= 5 && shownIn == 0; ++update) {
            Step();
            if (!PaintedPages().empty()) shownIn = update;
        }
        EXPECT_EQ(shownIn, delay);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SmallBehavioursTest, AFadeEndingFullyTransparentTurnsItsObjectOff) {
    // The object is turned off for an end value of exactly 0. An end of 0.01 is almost invisible,
    // yet the object stays active.
    for (float end : {0.0f, 0.01f}) {
        SCOPED_TRACE(end);
        const Ref<GameObject> go = Node(menuRoot, "Fading");
        go->AddComponent<UISprite>();
        const Ref<TweenAlpha> fade = go->AddComponent<TweenAlpha>();
        fade->from = 1.0f;
        fade->to = end;
        fade->duration = 0.1f;
        go->AddComponent<FadeOutDeactivator>();
        // The fade lasts 0.1 seconds, and the object may be turned off only once it has ended, so
        // the tween has to run out before the check.
        Settle();
        EXPECT_EQ(go->activeSelf(), end > 0.0f);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(SmallBehavioursTest, ThePresserPressesOnTheControllerOrOnTheTouchControls) {
    InputManager* manager = InputWrapper::get_InputManager();
    manager->AddController(InputController::Create<TouchInputController>("Touch", 50, &manager->get_Device()));
    GameObject::Create("Touch controls")->AddComponent<TouchControlsController>();
    const Ref<VirtualButtonPresser> presser = Node(menuRoot, "Presser")->AddComponent<VirtualButtonPresser>();
    presser->Button = InputAction::Jump;
    struct Case {
        int active;
        // The press goes to the active controller if that is the pad. With the touch controller
        // (id 50) active, or with no active controller (-1), it goes to the shared touch input
        // instead.
        bool onPad, onTouch;
    } cases[] = {{kPadA, true, false}, {50, false, true}, {-1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        // The reset and the frame after it clear the previous case's press from both places.
        // Without them the pad's 1.0 from the first case would still be read in the second.
        TouchControlsController::ResetSharedInput();
        Step();
        manager->set_ActiveId(c.active);
        presser->Press();
        EXPECT_EQ(padA->get_CurrentState().GetValue(ActionId(InputAction::Jump)), c.onPad ? 1.0f : 0.0f);
        EXPECT_EQ(TouchControlsController::get_SharedInput().GetValue(ActionId(InputAction::Jump)), c.onTouch ? 1.0f : 0.0f);
    }
}

TEST_F(SmallBehavioursTest, AButtonUpRunsTheActionAndNoActiveControllerIsAFaultTheFrameSurvives) {
    const Ref<GameObject> go = Node(menuRoot, "Back action");
    const Ref<UpdateCounter> counter = go->AddComponent<UpdateCounter>();
    const Ref<ButtonUpAction> action = go->AddComponent<ButtonUpAction>();
    action->Button = InputAction::Jump;
    action->Action.Add(kits::widgets::EventDelegate(Ref<MonoBehaviour>(counter), "Hit"));
    Step();
    // Press includes the release, and the action is run by the button going up, so a single press
    // gives a single hit.
    Press(InputAction::Jump);
    EXPECT_EQ(counter->hits, 1);
    InputWrapper::get_InputManager()->set_ActiveId(-1);
    const int faults = Debug::CountOf(LogType::Exception);
    const int updates = counter->updates;
    Step(2);
    // The action looks for the active controller in each update, so two frames give two faults.
    // Each one is caught and logged for that component alone, and the counter on the same object
    // still gets its two updates.
    EXPECT_EQ(Debug::CountOf(LogType::Exception) - faults, 2);
    EXPECT_TRUE(Debug::Contains("NullReferenceException"));
    EXPECT_EQ(counter->updates, updates + 2);
}

TEST_F(SmallBehavioursTest, APressedToggleKeepsItsButtonPressedWhileOnAndResumed) {
    const Ref<GameObject> go = Node(menuRoot, "Toggle");
    go->AddComponent<UISprite>();
    const Ref<kits::widgets::UIButtonColor> colour = go->AddComponent<kits::widgets::UIButtonColor>();
    const Ref<UpdateCounter> counter = go->AddComponent<UpdateCounter>();
    const Ref<PressedStateToggle> toggle = go->AddComponent<PressedStateToggle>();
    toggle->OnSwitchedOn.Add(kits::widgets::EventDelegate(Ref<MonoBehaviour>(counter), "Hit"));
    // The component keeps itself disabled after being added. Being enabled is what makes it hold
    // the pressed look, so it has to wait until there is a look to hold.
    EXPECT_FALSE(toggle->enabled());
    toggle->SetState(true);
    // The callbacks run inside SetState, before any frame has passed, and independently of the
    // look.
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(toggle->enabled());  // the look waits for a resume
    toggle->ResumeLook();
    Step();
    EXPECT_EQ(colour->state(), kits::widgets::ButtonState::Pressed);
    EXPECT_EQ(PaintedPages(), std::vector<std::string>{"Toggle"});
    EXPECT_EQ(WidgetDrawList::Commands()[0].color, colour->ColorOf(kits::widgets::ButtonState::Pressed));
    // Resetting clears the state and also disables the component, which ends its hold on the
    // button's look.
    toggle->ResetState();
    EXPECT_FALSE(toggle->get_State());
    EXPECT_FALSE(toggle->enabled());
}

TEST_F(SmallBehavioursTest, TheHighlightSwitchGivesTheButtonItsTwoColours) {
    const Ref<GameObject> go = Node(menuRoot, "Tab");
    go->AddComponent<UISprite>();
    // The button blends between colours over this time, so the exact comparisons below are valid
    // only after Settle.
    go->AddComponent<kits::widgets::UIButtonColor>()->duration = 0.1f;
    const Ref<HighlightColourSwitch> tint = go->AddComponent<HighlightColourSwitch>();
    tint->HighlightColour = Color::yellow;
    tint->NormalColour = Color::blue;
    // The switch is driven through the message that menu panels send, not by a direct call: true
    // selects the highlight colour and false the normal one.
    go->SendMessage(MenuPanel::kHighlightMessage, true);
    Settle();
    EXPECT_EQ(WidgetDrawList::Commands()[0].color, Color::yellow);
    go->SendMessage(MenuPanel::kHighlightMessage, false);
    Settle();
    EXPECT_EQ(WidgetDrawList::Commands()[0].color, Color::blue);
}

TEST_F(SmallBehavioursTest, ASelfDeactivatorKeepsItsObjectOff) {
    const Ref<GameObject> go = Node(menuRoot, "Guide");
    go->AddComponent<UISprite>();
    go->AddComponent<SelfDeactivator>();
    // Adding the component to an active object already turns that object off, with no frame in
    // between.
    EXPECT_FALSE(go->activeSelf());
    // Switching it on by hand does not last: after the next frame it is off again and has painted
    // nothing.
    go->SetActive(true);
    Step();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(PaintedPages().empty());
}

}  // namespace
