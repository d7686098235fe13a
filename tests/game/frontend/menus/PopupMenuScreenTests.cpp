/*
 * Checks the screen that shows the interface's popup menu from a panel stack, and the stack root
 * that pushes a first panel. Pushing the screen opens the popup under the menu root and plays the
 * popup tween; a key on the top screen removes both popup and screen, while the end of the popup's
 * show tween removes only the screen. The tests drive this by pushing, tapping keys and stepping
 * frames, then compare the stack's count, the interface's open flag and the direction of its two
 * tweens.
 */
#include "game/frontend/menus/PopupMenuScreen.h"

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "game/frontend/menus/CanvasListSupport.h"
#include "game/frontend/menus/MenuTestSupport.h"

namespace {

using namespace menutest;
using canvastest::Box;
using kits::widgets::TweenDirection;

// The interface's popup menu (a panel with a text and a show tween), its two popup tweens, and
// a panel stack on a canvas for the screens.
class PopupMenuScreenTest : public MenuTest {
protected:
    void SetUp() override {
        // Comes first, because the menu root, the screen node and the interface manager used below
        // are made there.
        MenuTest::SetUp();
        const Ref<GameObject> popupPrefab = Node(Prefabs(), "Popup menu");
        popupPrefab->AddComponent<MenuPanel>();
        const Ref<UILabel> text = Node(popupPrefab, "Popup text")->AddComponent<UILabel>();
        text->set_text("Popup text");
        text->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        const Ref<TweenAlpha> shown = Node(popupPrefab, "Show")->AddComponent<TweenAlpha>();
        shown->duration = 0.2f;
        shown->set_enabled(false);
        // The two fields are reached through reflection by name. The casts depend on each field
        // having exactly the type written here, and a renamed field would be left unset without an
        // error.
        for (const FieldInfo& f : Reflection::Fields(*ui)) {
            if (f.name == "menuWidgetPrefab") *static_cast<Ref<GameObject>*>(f.ptr) = popupPrefab;
            if (f.name == "widgetParent") *static_cast<Ref<Transform>*>(f.ptr) = menuRoot->transform();
        }
        ui->popup = Tween("Popup tween");
        ui->inputPopup = Tween("Input popup tween");
        canvas = canvastest::MakeCanvas();
        stack = canvas->AddComponent<MenuPanelStack>();
    }
    Ref<TweenAlpha> Tween(const std::string& name) {
        const Ref<TweenAlpha> tween = Node(screen, name)->AddComponent<TweenAlpha>();
        // Ten seconds is far longer than the frames a test runs, so a tween that was started is
        // still enabled when it is checked.
        tween->duration = 10.0f;
        tween->set_enabled(false);
        return tween;
    }
    Ref<PopupMenuScreen> PushScreen(const std::string& name) {
        const Ref<GameObject> go = Box(canvas, name);
        // Inactive while the screen is added, so the screen does not start before it lies on the
        // stack.
        go->SetActive(false);
        const Ref<PopupMenuScreen> made = go->AddComponent<PopupMenuScreen>();
        stack->Push(made.get(), PanelAnimation::Both);
        return made;
    }
    // Looks through inactive children too, and gives null when no popup exists.
    Ref<MenuPanel> Popup() const { return menuRoot->GetComponentInChildren<MenuPanel>(true); }
    Ref<GameObject> canvas;
    Ref<MenuPanelStack> stack;
};

TEST_F(PopupMenuScreenTest, AnyKeyDestroysThePopupAndClosesTheScreenPlayingThePopupTweenBack) {
    const Ref<PopupMenuScreen> popupScreen = PushScreen("Popup screen");
    Step();
    ASSERT_TRUE(ui->IsPopupMenuOpen());
    EXPECT_TRUE(Popup()->locked);
    EXPECT_TRUE(Visible("Popup text"));
    EXPECT_TRUE(ui->popup->enabled());
    EXPECT_EQ(ui->popup->direction(), TweenDirection::Forward);
    // The input tween must wait: it starts forward only once the popup closes and the popup tween
    // runs back.
    EXPECT_FALSE(ui->inputPopup->enabled());
    input->Tap(KeyCode::Q);
    Step(2);
    EXPECT_FALSE(ui->IsPopupMenuOpen());
    EXPECT_FALSE(Visible("Popup text"));
    EXPECT_EQ(stack->Count(), 0);
    // A reference to a destroyed component tests false, so this shows that the screen is gone and
    // not merely off the stack.
    EXPECT_FALSE(popupScreen);
    EXPECT_EQ(ui->popup->direction(), TweenDirection::Reverse);
    EXPECT_TRUE(ui->inputPopup->enabled());
    EXPECT_EQ(ui->inputPopup->direction(), TweenDirection::Forward);
}

TEST_F(PopupMenuScreenTest, KeysReachOnlyTheTopScreenAndTheShowTweensEndClosesIt) {
    const Ref<PopupMenuScreen> popupScreen = PushScreen("Popup screen");
    Step();
    // Covered, it hears no key.
    const Ref<StackScreen> over = Box(canvas, "Over")->AddComponent<StackScreen>();
    stack->Push(over.get(), PanelAnimation::None);
    input->Tap(KeyCode::Q);
    // The same tap and two frames close an uncovered screen in the test above, so here it is the
    // cover that holds the key back.
    Step(2);
    EXPECT_TRUE(ui->IsPopupMenuOpen());
    stack->Pop(PanelAnimation::None);
    Step();
    ASSERT_TRUE(popupScreen);
    // The popup's show tween ends: the screen goes, the popup stays up.
    const Ref<TweenAlpha> shown = Popup()->GetComponentInChildren<TweenAlpha>(true);
    // The show tween lasts 0.2 s, so twenty frames reach its end if each lasts at least 10 ms.
    shown->PlayForward();
    Step(20);
    EXPECT_FALSE(popupScreen);
    EXPECT_EQ(stack->Count(), 0);
    EXPECT_TRUE(ui->IsPopupMenuOpen());
    EXPECT_TRUE(Visible("Popup text"));
}

TEST_F(PopupMenuScreenTest, NoSecondPopupOpensWhileOneIsOpen) {
    PushScreen("First");
    Step();
    const Ref<MenuPanel> first = Popup();
    // Switched off by hand, so that a second opening would be noticed by the tween being enabled
    // again.
    ui->popup->set_enabled(false);
    PushScreen("Second");
    Step();
    EXPECT_EQ(menuRoot->transform()->childCount(), 1);
    EXPECT_EQ(Popup(), first);
    EXPECT_FALSE(ui->popup->enabled());  // nothing more happened
    // The second screen still joins the stack; only the opening of another popup is refused.
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(PopupMenuScreenTest, AStackRootPushesItsFirstPanelOrLeavesTheStackEmpty) {
    for (const bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel);
        const Ref<GameObject> go = Box(canvas, "Root");
        // The root stays inactive until its stack, component and first panel are in place, since
        // it pushes that panel when it starts.
        go->SetActive(false);
        const Ref<MenuPanelStack> own = go->AddComponent<MenuPanelStack>();
        const Ref<PanelStackRoot> root = go->AddComponent<PanelStackRoot>();
        const Ref<GameObject> page = Box(go, "First page");
        canvastest::TextBox(page, "First page text")->set_text("First page");
        page->SetActive(false);
        if (withPanel) root->firstPanel = page->AddComponent<StackScreen>();
        go->SetActive(true);
        Step();
        EXPECT_EQ(root->stack, own);
        EXPECT_EQ(own->Count(), withPanel ? 1 : 0);
        EXPECT_EQ(canvastest::CanvasText("First page text"), withPanel ? "First page" : "");
        // A prefab copy keeps its world placement under the root.
        const Ref<GameObject> prefab = Node(Prefabs(), "Extra");
        prefab->transform()->set_position(Vector3(5.0f, 6.0f, 0.0f));
        const Ref<GameObject> extra = root->AddChildPrefab(prefab);
        EXPECT_EQ(extra->transform()->parent(), go->transform());
        EXPECT_EQ(extra->transform()->position(), Vector3(5.0f, 6.0f, 0.0f));
        // Destroyed at once, so the second round does not find the objects of the same names left
        // by the first.
        Object::DestroyImmediate(go);
    }
}

}  // namespace
