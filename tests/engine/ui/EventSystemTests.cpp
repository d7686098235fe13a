#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/object/Debug.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Records what reaches it ("enter a", "click a", ...) in one log shared by every probe.
class EventProbe : public MonoBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_COMPONENT(EventProbe, MonoBehaviour)
public:
    static inline std::vector<std::string> log;
    std::function<void()> onClick;
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override {
        Add("click");
        if (onClick) onClick();
    }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }

private:
    void Add(const std::string& what) { log.push_back(what + " " + gameObject()->name()); }
};

// Only hears clicks.
class ClickProbe : public MonoBehaviour, public IPointerClickHandler {
    ENGINE_COMPONENT(ClickProbe, MonoBehaviour)
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A raycaster that counts the raycasts asked of it and hits nothing.
class CountingRaycaster : public BaseRaycaster {
    ENGINE_COMPONENT(CountingRaycaster, BaseRaycaster)
public:
    int raycasts = 0;
    void Raycast(const PointerEventData&, std::vector<RaycastResult>&) override { ++raycasts; }
    Ref<Camera> eventCamera() const override { return {}; }
};

class EventSystemTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        EventProbe::log.clear();
    }
    // Probe with an image so the raycaster hits it.
    Ref<EventProbe> Probe(const Ref<RectTransform>& parent, const std::string& name, Vector2 pos, Vector2 size) {
        Ref<RectTransform> rt = MakeRect(parent, name, pos, size);
        rt->gameObject()->AddComponent<Image>();
        return rt->gameObject()->AddComponent<EventProbe>();
    }
};

TEST_F(EventSystemTest, PressAndReleaseOverAButtonRunsOnClickOnce) {
    Ref<Button> button = MakeButton(root, "OK", {0, 0});
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Step();
    Click(Centre());
    EXPECT_EQ(clicks, 1);
    Step(3);
    EXPECT_EQ(clicks, 1);
    // Pressed over the button and released elsewhere: no click; and the other way round.
    input->MoveMouse(Centre());
    input->Press(KeyCode::Mouse0);
    Step();
    input->MoveMouse(Centre({300, 0}));
    input->Release(KeyCode::Mouse0);
    Step();
    input->Press(KeyCode::Mouse0);
    Step();
    input->MoveMouse(Centre());
    input->Release(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(clicks, 1);
    // The right button does not click.
    input->Press(KeyCode::Mouse1);
    Step();
    input->Release(KeyCode::Mouse1);
    Step();
    EXPECT_EQ(clicks, 1);
    // A tap on a touch screen does.
    input->BeginTouch(1, Centre());
    Step();
    input->EndTouch(1);
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, CanvasGroupsStopClicksAndRaycasts) {
    struct Case {
        const char* name;
        bool interactable, blocksRaycasts, childIgnoresParents;
        int clicks;
        bool hit;
    };
    const Case cases[] = {
        {"open", true, true, false, 1, true},
        {"not interactable", false, true, false, 0, true},
        {"not blocking raycasts", true, false, false, 0, false},
        {"inner group ignores the outer one", false, false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<RectTransform> panel = MakeRect(root, "panel", {0, 0}, {300, 300});
        Ref<CanvasGroup> group = panel->gameObject()->AddComponent<CanvasGroup>();
        group->set_interactable(c.interactable);
        group->set_blocksRaycasts(c.blocksRaycasts);
        Ref<Button> button = MakeButton(panel, "button", {0, 0});
        if (c.childIgnoresParents) button->gameObject()->AddComponent<CanvasGroup>()->set_ignoreParentGroups(true);
        int clicks = 0;
        button->onClick().AddListener([&] { ++clicks; });
        Step();
        PointerEventData probe(eventSystem);
        probe.position = Centre();
        std::vector<RaycastResult> hits;
        eventSystem->RaycastAll(probe, hits);
        EXPECT_EQ(!hits.empty(), c.hit);
        Click(Centre());
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button->IsInteractable(), c.interactable || c.childIgnoresParents);
        Object::DestroyImmediate(Ref<Object>(panel->gameObject()));
    }
}

TEST_F(EventSystemTest, TheTopmostRaycastTargetWins) {
    Ref<Button> under = MakeButton(root, "under", {0, 0});
    Ref<Button> over = MakeButton(root, "over", {20, 0});  // a later sibling draws on top
    int underClicks = 0, overClicks = 0;
    under->onClick().AddListener([&] { ++underClicks; });
    over->onClick().AddListener([&] { ++overClicks; });
    Step();
    Click(Centre({10, 0}));  // where they overlap
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    Click(Centre({-40, 0}));  // only the lower one there
    EXPECT_EQ(underClicks, 1);

    // A graphic that is no raycast target lets the click through.
    over->GetComponent<Image>()->set_raycastTarget(false);
    Click(Centre({10, 0}));
    EXPECT_EQ(underClicks, 2);
    over->GetComponent<Image>()->set_raycastTarget(true);

    // A canvas with a higher sorting order is above, though it came first in the scene.
    Ref<GameObject> topObject = GameObject::Create("Top canvas");
    Ref<Canvas> top = topObject->AddComponent<Canvas>();
    topObject->AddComponent<GraphicRaycaster>();
    top->set_sortingOrder(5);
    Ref<Button> popup = MakeButton(top->GetComponent<RectTransform>(), "popup", {0, 0}, {400, 400});
    int popupClicks = 0;
    popup->onClick().AddListener([&] { ++popupClicks; });
    Step();
    Click(Centre({10, 0}));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(overClicks, 1);
    top->set_sortingOrder(-1);
    Click(Centre({10, 0}));
    EXPECT_EQ(overClicks, 2);
}

TEST_F(EventSystemTest, ExecuteEventsReachesTheNearestHandlerUpTheHierarchy) {
    Ref<RectTransform> outer = MakeRect(root, "outer", {0, 0}, {300, 300});
    Ref<ClickProbe> outerProbe = outer->gameObject()->AddComponent<ClickProbe>();
    Ref<RectTransform> middle = MakeRect(outer, "middle", {0, 0}, {200, 200});
    Ref<ClickProbe> middleProbe = middle->gameObject()->AddComponent<ClickProbe>();
    Ref<RectTransform> leaf = MakeRect(middle, "leaf", {0, 0}, {100, 100});
    PointerEventData data(EventSystem::current());

    EXPECT_FALSE(ExecuteEvents::Execute(leaf->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerClickHandler>(leaf->gameObject()), middle->gameObject());
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf->gameObject(), data, ExecuteEvents::pointerClickHandler),
              middle->gameObject());
    EXPECT_EQ(middleProbe->clicks, 1);
    EXPECT_EQ(outerProbe->clicks, 0);
    // A fresh event made for the call, as a menu that presses a button for the player does.
    EXPECT_TRUE(ExecuteEvents::Execute(middle->gameObject(), PointerEventData(EventSystem::current()),
                                       ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(middleProbe->clicks, 2);
    // A disabled handler does not count; the next one up gets it.
    middleProbe->set_enabled(false);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf->gameObject(), data, ExecuteEvents::pointerClickHandler),
              outer->gameObject());
    EXPECT_EQ(outerProbe->clicks, 1);
    // Nothing to reach, and a null target, are no errors.
    outerProbe->set_enabled(false);
    EXPECT_FALSE(ExecuteEvents::ExecuteHierarchy(leaf->gameObject(), data, ExecuteEvents::pointerClickHandler));
    EXPECT_FALSE(ExecuteEvents::Execute(Ref<GameObject>(), data, ExecuteEvents::pointerClickHandler));
    // The wrong kind of data for an event is an argument error, logged per handler.
    BaseEventData plain(EventSystem::current());
    middleProbe->set_enabled(true);
    EXPECT_TRUE(ExecuteEvents::Execute(middle->gameObject(), plain, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(middleProbe->clicks, 2);
    EXPECT_TRUE(Debug::Contains("Invalid type of event data"));
}

TEST_F(EventSystemTest, PointerEnterExitFollowTheHierarchyAndDragsComeAfterTheThreshold) {
    Ref<EventProbe> a = Probe(root, "a", {0, 0}, {300, 300});
    Probe(a->GetComponent<RectTransform>(), "b", {0, 0}, {100, 100});
    Step();
    input->MoveMouse(Centre({120, 0}));  // over a only
    Step();
    input->MoveMouse(Centre());  // over b, inside a
    Step();
    input->MoveMouse(Centre({400, 0}));  // off both
    Step();
    // Leaving for nothing exits everything hovered, in the order it was entered.
    EXPECT_EQ(EventProbe::log, (std::vector<std::string>{"enter a", "enter b", "exit a", "exit b"}));

    EventProbe::log.clear();
    input->MoveMouse(Centre());
    Step();
    input->Press(KeyCode::Mouse0);
    Step();
    input->MoveMouse(Centre({4, 0}));  // under the 10-pixel threshold
    Step();
    input->MoveMouse(Centre({30, 0}));
    Step();
    input->MoveMouse(Centre({40, 0}));
    Step();
    input->Release(KeyCode::Mouse0);
    Step();
    // The pressed object drags itself: it keeps the press, and a release over it still clicks
    // (before the drag ends, so a handler can tell by `dragging`).
    EXPECT_EQ(EventProbe::log, (std::vector<std::string>{"enter b", "enter a", "down b", "begin b", "drag b", "drag b",
                                                         "up b", "click b", "end b"}));
}

TEST_F(EventSystemTest, HandlersThatDestroyOrDeactivateMidDispatchAreSurvived) {
    Ref<Button> button = MakeButton(root, "button", {0, 0});
    Ref<ClickProbe> second = button->gameObject()->AddComponent<ClickProbe>();
    Ref<Button> other = MakeButton(root, "other", {200, 0});
    int clicks = 0;
    button->onClick().AddListener([&] {
        ++clicks;
        Object::DestroyImmediate(Ref<Object>(second));
        button->gameObject()->SetActive(false);
        Object::DestroyImmediate(Ref<Object>(other->gameObject()));
    });
    Step();
    Click(Centre());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(other);
    Step(2);
    // A click handler that destroys the whole canvas, the event system's object included.
    Ref<GameObject> esObject = eventSystem->gameObject();
    button->gameObject()->SetActive(true);
    button->onClick().RemoveAllListeners();
    button->onClick().AddListener([&] {
        ++clicks;
        Object::DestroyImmediate(Ref<Object>(canvasObject));
        Object::DestroyImmediate(Ref<Object>(esObject));
    });
    Step();
    Click(Centre());
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(canvasObject);
    Step(2);
}

TEST_F(EventSystemTest, SelectionMovesWithPressesAndFollowsTheEventSystem) {
    Ref<Button> a = MakeButton(root, "a", {0, 0});
    Ref<Button> b = MakeButton(root, "b", {0, 100});
    Step();
    Click(Centre());
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);
    b->Select();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), b->gameObject());
    // Still under the mouse, no longer selected.
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    // Pressing where nothing selectable is clears the selection.
    Click(Centre({300, 250}));
    EXPECT_FALSE(eventSystem->currentSelectedGameObject());
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, PointersAreRaycastOnlyInFramesWhereTheyMovedPressedOrScrolled) {
    Probe(root, "a", {0, 0}, {300, 300});
    const Ref<CountingRaycaster> counter = GameObject::Create("counter")->AddComponent<CountingRaycaster>();
    Step();
    const int before = counter->raycasts;
    struct Case {
        const char* name;
        std::function<void()> change;
        int raycasts;  // in the frame after the change
    };
    const Case cases[] = {
        {"the mouse moves onto a", [&] { input->MoveMouse(Centre()); }, 1},
        {"it rests", [] {}, 0},
        {"a button goes down", [&] { input->Press(KeyCode::Mouse0); }, 1},
        {"it is held still", [] {}, 0},
        {"it goes up", [&] { input->Release(KeyCode::Mouse0); }, 1},
        {"the wheel turns", [&] { input->Scroll({0, 1}); }, 1},
        {"it rests again", [] {}, 0},
        {"a finger lands", [&] { input->BeginTouch(3, Centre({10, 0})); }, 1},
        {"it stays", [] {}, 0},
        {"it slides", [&] { input->MoveTouch(3, Centre({20, 0})); }, 1},
        {"it lifts", [&] { input->EndTouch(3); }, 1},
        {"nothing", [] {}, 0},
    };
    int expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Step();
        expected += c.raycasts;
        EXPECT_EQ(counter->raycasts, expected);
    }
    // Frames without a raycast keep what each pointer is over: the mouse entered once and never
    // left; the finger entered, clicked and left as it lifted.
    const auto count = [](const char* what) { return std::count(EventProbe::log.begin(), EventProbe::log.end(), what); };
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    EXPECT_EQ(count("enter a"), 2);
    EXPECT_EQ(count("exit a"), 1);
    EXPECT_EQ(count("click a"), 2);
}

}  // namespace
