/*
 * Tests interface parts that react to the input device or to a press: the exit prompt, touch and
 * pad hints, the popup dismissal, and buttons and objects that hide themselves. Components are
 * built on inactive objects and activated once their fields are set, as they would be when loaded
 * from a prefab. The device tests separate components that look at the device in each frame from
 * those that wait for an event or a platform message. Results are read from active flags and from
 * the painted widgets.
 */
#include "game/ui/widgets/InputDeviceToggles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/core/EventManager.h"
#include "game/core/platform/HandlerStack.h"
#include "game/data/LocalisationManager.h"
#include "game/input/touch/TouchInputController.h"
#include "game/ui/InterfaceTestSupport.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"
#include "support/RootServices.h"

using namespace game;
using uitest::PadStub;

namespace {

// Adds to the interface fixture a way to build configured components, an active pad, and a search
// through the painted texts.
class ToggleTest : public uitest::InterfaceTest {
protected:
    // An object with the component, made inactive and activated once set up.
    template <class T>
    Ref<T> Make(const std::string& name, const std::function<void(T&)>& setUp = {}) {
        const Ref<GameObject> go = GameObject::Create(name);
        // While the object is inactive its start-up callbacks do not run, so they first see the
        // fields after setUp has filled them.
        go->SetActive(false);
        const Ref<T> c = go->AddComponent<T>();
        if (setUp) setUp(*c);
        go->SetActive(true);
        return c;
    }
    // The pad becomes the input manager's active controller too.
    PadStub* ActivePad() {
        PadStub* p = UsePad(41, 0);
        InputWrapper::get_InputManager()->set_ActiveId(41);
        return p;
    }
    // A mostly opaque painted text holding `part`.
    static bool PaintedWith(const std::string& part) {
        for (const kits::widgets::WidgetDrawCommand& c : kits::widgets::WidgetDrawList::Commands())
            if (c.kind == kits::widgets::WidgetDrawCommand::Kind::Text && c.text.find(part) != std::string::npos && c.color.a > 0.5f)
                return true;
        return false;
    }
    static void RaiseDeviceChanged() { EventManager::Raise(GameEventId::TouchControllerSwitched); }
};

TEST_F(ToggleTest, OnePressShowsTheExitPromptForThreeSecondsAndTwoReturnToTheTitle) {
    std::vector<int> loaded;
    // Records the requested level index instead of loading it. The title is index 1, as the check
    // near the end expects.
    GameManager::links().loadLevel = [&](int index) { loaded.push_back(index); };
    AddWidgetRoot("In-Game UI", flow->gameObject());
    const Ref<ExitToTitlePrompt> exit = Make<ExitToTitlePrompt>("Exit", [](ExitToTitlePrompt& e) {
        e.promptPrefab = Assets::Load("prefabs/ExitToTitlePrompt", &GameObject::StaticType()).As<GameObject>();
    });
    PadStub* pad = UsePad(41, 0);
    Step();
    ASSERT_TRUE(exit->get_Prompt());
    ASSERT_TRUE(testsupport::RootManager<LocalisationManager>()->LoadLanguage("en"));
    Step();
    const std::string text = "Press again to return to the title";
    EXPECT_FALSE(PaintedWith(text)) << "hidden until the first press";
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    EXPECT_FALSE(ui->get_CardShown());

    Tap(pad, 1);
    Step(20);
    ASSERT_TRUE(PaintedWith(text)) << "shown after one press";
    EXPECT_TRUE(exit->get_Armed());
    // With 60 frames to a second, 180 frames are three seconds. The 20 frames before them already
    // count, so the prompt is past its time by now, and the next 20 let it fade out.
    Step(180);  // three seconds after the press
    EXPECT_FALSE(exit->get_Armed());
    Step(20);
    EXPECT_FALSE(PaintedWith(text)) << "hidden again";
    EXPECT_TRUE(loaded.empty());

    // Paused, presses do not count.
    GameManager::get_ExistingInstance()->SetPaused(true, false);
    // Two presses in a row would return to the title in a running game. While paused they must not
    // even arm the prompt, or one press after resuming would be enough to leave.
    Tap(pad, 1);
    Tap(pad, 1);
    EXPECT_FALSE(exit->get_Armed());
    GameManager::get_ExistingInstance()->SetPaused(false, false);
    EXPECT_TRUE(loaded.empty());

    Tap(pad, 1);
    // One second, well inside the three seconds for which the first press stays armed.
    Step(60);
    // The button is set by hand because the pad does not survive the next frame, so nothing may
    // use this pointer afterwards.
    pad->held = {1};
    Step();  // leaving for the title drops every controller, this pad too
    EXPECT_EQ(loaded, std::vector<int>{1}) << "the second press within three seconds";

    Object::Destroy(exit->gameObject());
    // Destroy takes effect during the frame, so the owner can still be asked for its prompt here.
    // After the Step it would be too late.
    const Ref<GameObject> prompt = exit->get_Prompt();
    Step();
    EXPECT_FALSE(prompt) << "the prompt goes with its owner";
}

TEST_F(ToggleTest, HintsFollowTheKindOfDeviceInUse) {
    const Ref<GameObject> touchHints = GameObject::Create("Touch Hints");
    const Ref<GameObject> padHints = GameObject::Create("Pad Hints");
    Make<TouchHintRoot>("Touch Root", [&](TouchHintRoot& r) { r.target = touchHints; });
    Make<ControllerHintRoot>("Pad Root", [&](ControllerHintRoot& r) { r.target = padHints; });
    const Ref<InputDeviceVisibility> touchOnly = Make<InputDeviceVisibility>("Touch Only");
    // Both objects carry the same component. Its default is to show for touch, and clearing the
    // flag turns the rule round.
    const Ref<InputDeviceVisibility> padOnly = Make<InputDeviceVisibility>("Pad Only", [](InputDeviceVisibility& v) { v.showForTouch = false; });
    Step();
    EXPECT_TRUE(touchHints->activeSelf()) << "no controller at all: touch";
    EXPECT_FALSE(padHints->activeSelf());
    EXPECT_TRUE(touchOnly->gameObject()->activeSelf());
    EXPECT_FALSE(padOnly->gameObject()->activeSelf());

    ActivePad();
    Step();
    EXPECT_FALSE(touchHints->activeSelf()) << "a pad in use";
    // The hint roots look at the device in each frame, so a Step is enough for them. The
    // visibility component changes only on the event raised below.
    EXPECT_TRUE(padHints->activeSelf());
    EXPECT_TRUE(touchOnly->gameObject()->activeSelf()) << "the visibility waits for the device event";
    RaiseDeviceChanged();
    EXPECT_FALSE(touchOnly->gameObject()->activeSelf());
    EXPECT_TRUE(padOnly->gameObject()->activeSelf()) << "hidden by its own rule, it heard the event";

    InputManager* m = InputWrapper::get_InputManager();
    m->AddController(InputController::Create<TouchInputController>("Touch", 50, &m->get_Device()));
    m->set_ActiveId(50);
    // Makes the touch controller the one that player 0 uses and reports -1, no controller, for the
    // other players. Without this the pad from before would remain player 0's device.
    InputHooks::Get().playerIdAt = [](int i) { return i == 0 ? 50 : -1; };
    Step();
    RaiseDeviceChanged();
    EXPECT_TRUE(touchHints->activeSelf()) << "the touch controller counts as touch";
    EXPECT_TRUE(touchOnly->gameObject()->activeSelf());
    EXPECT_FALSE(padOnly->gameObject()->activeSelf());
}

TEST_F(ToggleTest, TheObjectSwitchAppliesOnPlayersAndControllersComingAndGoingOnly) {
    const Ref<GameObject> touchObject = GameObject::Create("Touch Object");
    const Ref<GameObject> padObject = GameObject::Create("Pad Object");
    Make<InputDeviceObjectSwitch>("Switch", [&](InputDeviceObjectSwitch& s) {
        s.touchObject = touchObject;
        s.controllerObject = padObject;
    });
    Step();
    EXPECT_TRUE(touchObject->activeSelf());
    EXPECT_FALSE(padObject->activeSelf());
    ActivePad();
    Step();
    struct Case {
        int message;
        bool applies;
    } cases[] = {{5, false}, {2, false}, {0, true}, {1, true}, {22, true}};
    for (const Case& k : cases) {
        // Each case starts from the wrong state for a pad in use. A message that applies swaps
        // both objects, while an ignored one leaves them as they were set here, so messages 5 and
        // 2 keep the touch object on.
        touchObject->SetActive(true);
        padObject->SetActive(false);
        BroadcastPlatformMessage(k.message);
        EXPECT_EQ(padObject->activeSelf(), k.applies) << "message " << k.message;
        EXPECT_EQ(touchObject->activeSelf(), !k.applies) << "message " << k.message;
    }
}

TEST_F(ToggleTest, AMousePressDismissesTheTopPopupOnly) {
    const Ref<GameObject> widgets = AddWidgetRoot("UI Root");
    flow->popupRoot = widgets->transform();
    flow->popupPrefab = Assets::Load("prefabs/Popup", &GameObject::StaticType()).As<GameObject>();
    for (int id : {3, 5}) {
        PopupDefinition d;
        d.id = id;
        d.titleKey = "Title " + std::to_string(id);
        flow->definitions.push_back(d);
    }
    Make<PopupClickDismiss>("Click Dismiss");
    Step();
    input->Press(KeyCode::Mouse0);
    Step();
    // The release gets a frame of its own, so that the press further down is seen as a new one and
    // not as a button still held.
    input->Release(KeyCode::Mouse0);
    Step();  // nothing open: nothing happens
    flow->ShowPopup(3);
    flow->ShowPopup(5);
    Step(30);
    input->Press(KeyCode::Mouse0);
    Step();
    input->Release(KeyCode::Mouse0);
    Step(30);
    // Popup 5 was shown last and lies on top. The click takes that one alone, and popup 3 stays
    // open although the same press could have reached it as well.
    EXPECT_EQ(flow->get_OpenCount(), 1);
    EXPECT_EQ(flow->get_TopPopup()->definition.id, 3);
    EXPECT_NE(Painted("Title 3"), nullptr);
    EXPECT_EQ(PaintedCount("Title 5"), 0);
}

TEST_F(ToggleTest, AHintLabelIsShownWithItsKeysTextAndItsLocaliserOff) {
    LocalisationManager* localisation = testsupport::RootManager<LocalisationManager>();
    ASSERT_NE(localisation, nullptr);
    ASSERT_TRUE(localisation->LoadLanguage("en"));
    const Ref<GameObject> hints = GameObject::Create("Hints");
    const auto label = [&](const std::string& name, const std::string& key) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(hints->transform(), false);
        // The label stays inactive while it is being built, and it is the hint root that activates
        // it together with setting its text.
        go->SetActive(false);
        const Ref<kits::widgets::UILabel> l = go->AddComponent<kits::widgets::UILabel>();
        // A placeholder that differs from the translated text, so the check shows that the text
        // really came from the key.
        l->set_text("prefab text");
        go->AddComponent<LocalizedLabel>()->set_Key(key);
        return l;
    };
    const Ref<kits::widgets::UILabel> known = label("Known", "MENU_OPTIONS");
    Make<TouchHintRoot>("Touch Root", [&](TouchHintRoot& r) { r.target = hints; });
    Step();
    EXPECT_TRUE(known->gameObject()->activeSelf());
    EXPECT_EQ(known->text(), "Options");
    // With the localiser off it no longer writes to the label, which leaves the hint root in
    // charge of the text.
    EXPECT_FALSE(known->GetComponent<LocalizedLabel>()->enabled()) << "its localiser is off";
}

TEST_F(ToggleTest, TheCanvasGroupButtonFadesItsGroupAndSelfHidersHide) {
    // The group and the transition are added but not handed to the button. Since the object is
    // still inactive here, they exist before the button starts up and finds them itself.
    const Ref<CanvasGroupButton> button = Make<CanvasGroupButton>("Button", [](CanvasGroupButton& b) {
        b.gameObject()->AddComponent<CanvasGroup>();
        b.gameObject()->AddComponent<CanvasGroupTransition>()->duration = 0.1f;
    });
    Step();
    ASSERT_TRUE(button->canvasGroup);
    ASSERT_TRUE(button->transition);
    button->Disable();
    // Twenty frames are about a third of a second, enough for the fade of 0.1 seconds to finish.
    Step(20);
    EXPECT_FALSE(button->canvasGroup->interactable());
    EXPECT_NEAR(button->canvasGroup->alpha(), 0.0f, 1e-3f);
    button->Enable();
    Step(20);
    EXPECT_TRUE(button->canvasGroup->interactable());
    EXPECT_NEAR(button->canvasGroup->alpha(), 1.0f, 1e-3f);

    const Ref<SelfHider> hider = Make<SelfHider>("Hider");
    hider->HideOnFinished();
    EXPECT_FALSE(hider->gameObject()->activeSelf());
    const Ref<HideSelf> hide = Make<HideSelf>("Hide Self");
    // The method is reached by its name through the message system, so this also covers its
    // registration under "Hide", which a direct call would not.
    hide->gameObject()->SendMessage("Hide");
    EXPECT_FALSE(hide->gameObject()->activeSelf());
}

}  // namespace
