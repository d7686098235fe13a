/*
 * Tests the static WidgetTools helpers on a live object tree: adding children, destroying,
 * searching up the parents, playing sounds and measuring bounds. The objects come from the
 * fixture's Child and AddWidget, and Step runs a frame where a result is checked after it. One
 * test loads settings into the static AudioController, so the tear-down clears it before the base
 * fixture goes.
 */
#include "kits/widgets/WidgetTools.h"

#include <gtest/gtest.h>

#include "kits/audio/AudioController.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

class ToolsTest : public WidgetTest {
protected:
    void TearDown() override {
        kits::audio::AudioController::Clear();
        WidgetTest::TearDown();
    }
};

TEST_F(ToolsTest, AddChildPlacesACopyAtTheParentsOriginOnItsLayer) {
    const Ref<GameObject> prefab = GameObject::Create("Row");
    // The prefab's offset and scale differ from zero and one, so the checks below fail if the copy
    // keeps them.
    prefab->transform()->set_localPosition({5, 6, 7});
    prefab->transform()->set_localScale({3, 3, 3});
    AddWidget<UISprite>("Icon", 10, 10, {}, prefab);
    const Ref<GameObject> parent = Child("List", {}, {100, 0, 0});
    const Ref<GameObject> copy = WidgetTools::AddChild(parent, prefab);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->transform()->parent() == parent->transform());
    EXPECT_TRUE(copy->transform()->localPosition() == Vector3::zero);
    EXPECT_TRUE(copy->transform()->localScale() == Vector3::one);
    EXPECT_EQ(copy->layer(), kUiLayer);
    EXPECT_TRUE(copy->transform()->Find("Icon"));
    // An empty prefab gives an empty reference back, not a new object.
    EXPECT_FALSE(WidgetTools::AddChild(parent, Ref<GameObject>()));
    const Ref<UISprite> made = WidgetTools::AddChild<UISprite>(parent);
    EXPECT_EQ(made->gameObject()->name(), "UISprite");
    EXPECT_EQ(made->gameObject()->layer(), kUiLayer);
}

TEST_F(ToolsTest, DestroyTakesTheObjectOutOfItsParentFirst) {
    const Ref<GameObject> list = Child("List");
    for (int i = 0; i < 3; ++i) Child("Item " + std::to_string(i), list);
    // Removing every child by always taking child 0 works because each leaves at once.
    while (list->transform()->childCount() > 0) WidgetTools::Destroy(list->transform()->GetChild(0)->gameObject());
    // Checked before Step: the children have left the list though no frame has run since.
    EXPECT_EQ(list->transform()->childCount(), 0);
    Step();
    EXPECT_EQ(GameObject::Find("Item 0"), nullptr);
    // A component goes alone.
    const Ref<UISprite> s = AddWidget<UISprite>("S", 10, 10);
    WidgetTools::Destroy(s);
    Step();
    EXPECT_FALSE(s);
    EXPECT_TRUE(GameObject::Find("UI Root/S"));
}

TEST_F(ToolsTest, FindInParentsSeesInactiveObjects) {
    const Ref<GameObject> outer = Child("Outer");
    const Ref<UIPanel> panel = outer->AddComponent<UIPanel>();
    const Ref<GameObject> inner = Child("Inner", outer);
    outer->SetActive(false);
    EXPECT_TRUE(WidgetTools::FindInParents<UIPanel>(inner) == panel);
    EXPECT_TRUE(WidgetTools::FindInParents<UIRoot>(inner->transform()) == root);
    // Inner's parents hold a panel and a root but no sprite, so the search runs out and comes back
    // empty.
    EXPECT_FALSE(WidgetTools::FindInParents<UISprite>(inner));
    // Inner was not switched off itself; it counts as inactive because Outer is.
    EXPECT_FALSE(WidgetTools::GetActive(inner));
    WidgetTools::SetActive(outer, true);
    EXPECT_TRUE(WidgetTools::GetActive(inner));
}

TEST_F(ToolsTest, PlaySoundGoesThroughTheAudioKit) {
    ASSERT_TRUE(kits::audio::AudioController::LoadConfigText(
        R"({"categories": [{"name": "Interface", "items": [{"id": "click", "subItems": [{"length": 0.1}]}]}]})"));
    EXPECT_TRUE(WidgetTools::PlaySound("click", 0.5f));
    EXPECT_TRUE(kits::audio::AudioController::IsIdPlaying("click"));
    // An id the loaded settings do not name gives a false result.
    EXPECT_FALSE(WidgetTools::PlaySound("nothing"));
}

TEST_F(ToolsTest, RelativeBoundsCoverTheEnabledWidgetsOfASubtree) {
    const Ref<GameObject> box = Child("Box", {}, {100, 100, 0});
    AddWidget<UISprite>("A", 20, 20, {-10, 0, 0}, box);
    AddWidget<UISprite>("B", 40, 10, {30, 20, 0}, box);
    AddWidget<UISprite>("C", 500, 500, {}, box)->set_enabled(false);
    const engine::Bounds b = WidgetTools::CalculateRelativeBounds(box->transform(), box->transform());
    // A covers x -20 to 0 and y -10 to 10, B covers x 10 to 50 and y 15 to 25. C would stretch
    // this to -250 and 250, but it is disabled.
    EXPECT_TRUE(b.min() == Vector3(-20, -10, 0));
    EXPECT_TRUE(b.max() == Vector3(50, 25, 0));
    const engine::Bounds inRoot = WidgetTools::CalculateRelativeBounds(rootObject->transform(), box->transform());
    // Box sits at (100, 100), so seen from the root the centre moves from (15, 7.5) to (115,
    // 107.5).
    EXPECT_TRUE(inRoot.center == b.center + Vector3(100, 100, 0));
}

}  // namespace
