/*
 * Checks how the special layer is worked out from the layer names, how long that value is kept,
 * and how a marker moves its object between the special and the default layer. The value is cached
 * in static state shared by the whole run, as are the layer names, so the fixture resets the cache
 * around each test. One more test checks that a visibility toggle reports its own object's state
 * and not the state inherited from a parent.
 */
#include "game/ui/widgets/LayerSetter.h"

#include <gtest/gtest.h>

#include "engine/object/Layers.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class LayerSetterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LayerSetter::ResetSpecialLayer();
    }
    void TearDown() override {
        // Layer names and the cached value are both static, so names set by one test would
        // otherwise leak into the next.
        Layers::ResetForTests();
        LayerSetter::ResetSpecialLayer();
        EngineTest::TearDown();
    }
};

TEST_F(LayerSetterTest, HidingUnderAnInactiveParentReadsTheObjectsOwnFlag) {
    const Ref<GameObject> parent = GameObject::Create("Panel");
    const Ref<GameObject> child = GameObject::Create("Badge");
    child->transform()->SetParent(parent->transform(), false);
    const Ref<VisibilityToggle> toggle = child->AddComponent<VisibilityToggle>();
    parent->SetActive(false);
    EXPECT_FALSE(toggle->IsHidden()) << "only the parent is off";
    toggle->Hide();
    EXPECT_TRUE(toggle->IsHidden());
    toggle->Show();
    EXPECT_FALSE(toggle->IsHidden());
    EXPECT_FALSE(child->activeInHierarchy()) << "still unseen under the inactive parent";
}

TEST_F(LayerSetterTest, TheSpecialLayerIsTheMaskBitOfTheNamedLayer) {
    // The rule is 1 << (n - 1): layers 1 and 2 give themselves, others do not.
    struct Case {
        int layer;  // where the special layer's name is put; -1: nowhere
        int expected;
    };
    // Layer 5 gives 1 << 4 = 16. With the name nowhere, n is -1 and the expected value is 1 << 30,
    // which is the count -2 taken modulo 32.
    for (const Case c : {Case{2, 2}, Case{5, 16}, Case{1, 1}, Case{-1, 1073741824}}) {
        Layers::ResetForTests();
        // Layer 2 holds the special name by default, as the next test shows. It is overwritten
        // first so that only c.layer can carry the name.
        Layers::SetName(2, "");
        if (c.layer >= 0) Layers::SetName(c.layer, LayerSetter::kSpecialLayerName);
        LayerSetter::ResetSpecialLayer();
        EXPECT_EQ(LayerSetter::GetSpecialLayer(), c.expected) << c.layer;
    }
    Layers::SetName(2, "Later");
    EXPECT_EQ(LayerSetter::GetSpecialLayer(), 1073741824) << "worked out once per run";
}

TEST_F(LayerSetterTest, TheDemoSpecialLayerIsLayerTwoAndMarkersMoveThere) {
    const Ref<GameObject> go = GameObject::Create("Hud");
    // Starts on a layer that is neither default nor special, so that both moves are visible.
    go->set_layer(5);
    const Ref<LayerSetter> setter = go->AddComponent<HudLayerMarker>();
    EXPECT_FALSE(setter->IsOnDefaultLayer());
    setter->MoveToSpecialLayer();
    EXPECT_EQ(go->layer(), 2);
    go->SendMessage("MoveToDefaultLayer");
    EXPECT_TRUE(setter->IsOnDefaultLayer());
    Layers::SetName(2, "");
    Layers::SetName(5, LayerSetter::kSpecialLayerName);
    EXPECT_EQ(LayerSetter::GetSpecialLayer(), 2) << "the value stays for the run";
    LayerSetter::ResetSpecialLayer();
    // The layer becomes 16, the computed value, although the name sits on layer 5.
    go->SendMessage("MoveToSpecialLayer");
    EXPECT_EQ(go->layer(), 16);
}

}  // namespace
