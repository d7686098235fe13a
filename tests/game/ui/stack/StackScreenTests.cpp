/*
 * Opens and closes menu pages through the page component itself and checks the stack, the object
 * tree and the painted texts. Opening copies a prefab, places the copy beside the current page and
 * pushes it, which deactivates the page below. Closing pops the top page, whose object is
 * destroyed by the end of the frame. The last two tests cover a prefab without a page component
 * and a page with no stack above it.
 */
#include "game/ui/stack/StackScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Exception.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/WidgetFixture.h"

using namespace game;

namespace {

// A page of the menus under a stack on the widget root; each page shows one label.
class StackScreenTest : public widgetstest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        menu = Child("menu");
        stack = menu->AddComponent<MenuPanelStack>();
        home = MakePage("home", menu);
        // The prefab sits outside the stack, inactive, as content would keep it.
        prefab = MakePage("options", Ref<GameObject>());
        prefab->gameObject()->SetActive(false);
    }
    Ref<StackScreen> MakePage(const std::string& name, const Ref<GameObject>& parent) {
        // An empty parent gives a root object, which therefore has no stack above it.
        const Ref<GameObject> go = parent ? Child(name, parent) : GameObject::Create(name);
        Ref<kits::widgets::UILabel> label = Child(name + " label", go)->AddComponent<kits::widgets::UILabel>();
        label->SetDimensions(200, 20);
        label->set_text(name + " page");
        return go->AddComponent<StackScreen>();
    }
    // Steps a frame before reading, so objects due to go at the frame's end are already gone from
    // the texts.
    std::vector<std::string> Painted() {
        Step();
        return kits::widgets::WidgetDrawList::Texts();
    }

    Ref<GameObject> menu;
    Ref<MenuPanelStack> stack;
    Ref<StackScreen> home;
    Ref<StackScreen> prefab;
};

TEST_F(StackScreenTest, OpenPanelCoversTheTopAndPushesASiblingPage) {
    EXPECT_FALSE(home->enabled());  // not pushed yet
    stack->Push(home.get());
    EXPECT_TRUE(home->enabled());
    EXPECT_EQ(Painted(), std::vector<std::string>{"home page"});

    home->OpenPanel(prefab->gameObject());
    ASSERT_EQ(stack->Count(), 2);
    // The stack knows its entries only as panels, so the cast recovers the page type and the
    // assertion stops the test if it fails.
    const Ref<StackScreen> opened(dynamic_cast<StackScreen*>(stack->Top().component().get()));
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, prefab);
    // The copy has to be a sibling: as a child of home it would vanish when home is deactivated
    // below.
    EXPECT_EQ(opened->transform()->parent(), home->transform()->parent());
    EXPECT_TRUE(opened->enabled());
    EXPECT_TRUE(opened->gameObject()->activeSelf());
    EXPECT_FALSE(home->enabled());
    EXPECT_FALSE(home->gameObject()->activeSelf());
    // The page's own enabled() tells whether it is the active panel and hides the component's flag
    // of the same name, so the flag needs the qualified call.
    EXPECT_TRUE(home->Behaviour::enabled());  // the component keeps running
    EXPECT_EQ(Painted(), std::vector<std::string>{"options page"});

    // Closing from the covered page closes the top one, which goes at the frame's end.
    home->ClosePanel();
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_TRUE(home->enabled());
    EXPECT_EQ(Painted(), std::vector<std::string>{"home page"});
    // True only after the Step inside Painted, since closing does not destroy the page at once.
    EXPECT_FALSE(opened);

    home->OpenPanel(prefab->gameObject());
    // Called on the covered page, yet it empties the whole stack, home included.
    home->CloseAllPanels();
    EXPECT_EQ(stack->Count(), 0);
    Step();
    EXPECT_FALSE(home);
    EXPECT_TRUE(prefab);  // the prefab is never touched
    EXPECT_TRUE(Painted().empty());
}

TEST_F(StackScreenTest, APrefabWithoutAScreenFailsAndItsCopyStays) {
    stack->Push(home.get());
    const Ref<GameObject> plain = GameObject::Create("plain");
    EXPECT_THROW(home->OpenPanel(plain), ArgumentNullException);
    // Home is still on top and enabled, so the failure comes before the stack covers anything.
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_TRUE(home->enabled());
    int copies = 0;
    // The copy is made before its page component is looked up, so it remains under the menu.
    // Matching the start of the name allows for a suffix on copies.
    for (int i = 0; i < menu->transform()->childCount(); ++i)
        if (menu->transform()->GetChild(i)->gameObject()->name().rfind("plain", 0) == 0) ++copies;
    EXPECT_EQ(copies, 1);
}

TEST_F(StackScreenTest, WithoutAStackTheOperationsDoNothing) {
    const Ref<StackScreen> loose = MakePage("loose", Ref<GameObject>());
    loose->OpenPanel(prefab->gameObject());
    loose->ClosePanel();
    loose->CloseAllPanels();
    Step();
    // Closing must not destroy a page that no stack holds, even after a frame has passed.
    EXPECT_TRUE(loose);
    EXPECT_TRUE(loose->gameObject()->activeSelf());
    EXPECT_FALSE(loose->enabled());
}

}  // namespace
