/*
 * Opens the credits panel over an extras panel and checks how the screen sets up its label and
 * scroll tween, and what happens when the scroll ends. The prefab starts with values the screen
 * has to change, so each expected value is its own work. Font size and scroll time are scaled by
 * the screen height against 1080, and the end of the scroll closes the panel while the screen is
 * active.
 */
#include "game/frontend/insights/CreditsScreen.h"

#include <gtest/gtest.h>

#include "game/frontend/menus/MenuTestSupport.h"

namespace {

using namespace menutest;
using kits::widgets::TweenPosition;

constexpr const char* kCredits = "Made by the Tandem team";

// The credits panel opened from an extras panel, as the title's extras open it.
class CreditsScreenTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The count lets a test check that the widget is hidden once per opening, not once per
        // frame.
        port->hideDeveloperWidget = [this] { ++hides; };
    }
    Ref<GameObject> CreditsPrefab(int fontSize) {
        const Ref<GameObject> go = PanelPrefab("Credits", {});
        // For now this points at the component on the prefab; OpenCredits replaces it with the one
        // on the opened panel.
        credits = go->AddComponent<CreditsScreen>();
        const Ref<TextAsset> text = Object::CreateObject<TextAsset>();
        text->Set_(kCredits, {});
        credits->creditsText = text;
        credits->label = Node(go, "Credits label")->AddComponent<UILabel>();
        // The label grows with its text, and the end point of the scroll depends on that height.
        credits->label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeHeight);
        credits->label->set_width(600);
        credits->label->set_fontSize(fontSize);
        // The anchors start away from 0 and the tween starts disabled, so the test can see that
        // the screen resets the first and enables the second.
        credits->label->leftAnchor.absolute = 12.0f;
        credits->label->rightAnchor.absolute = -12.0f;
        credits->label->gameObject()->AddComponent<TweenPosition>()->set_enabled(false);
        return go;
    }
    // The credits over the extras; the screen runs from the next frame.
    void OpenCredits(int fontSize) {
        extras = Open(PanelPrefab("Extras", {"Credits"}));
        extras->OpenChild(CreditsPrefab(fontSize));
        Step();
        credits = Object::FindObjectOfType<CreditsScreen>();
        ASSERT_TRUE(credits);
    }
    Ref<MenuPanel> extras;
    Ref<CreditsScreen> credits;
    int hides = 0;
};

TEST_F(CreditsScreenTest, TheFontAndTheScrollTimeFollowTheScreenHeight) {
    const struct {
        int height, fontSize, shownSize;
        float seconds;
    } cases[] = {
        {1080, 40, 40, 60.0f},
        {540, 40, 20, 30.0f},
        {540, 33, 16, 30.0f},  // truncated
    };
    // Both values scale with height / 1080. At 540, a font of 33 gives 16.5, cut to 16, and the 60
    // seconds become 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.fontSize));
        Screen::SetResolution(1920 * c.height / 1080, c.height, false);
        MenuPanel::ResetClassState();
        OpenCredits(c.fontSize);
        const Ref<UILabel> label = credits->label;
        const Ref<TweenPosition> scroll = label->GetComponent<TweenPosition>();
        EXPECT_EQ(label->fontSize(), c.shownSize);
        EXPECT_FLOAT_EQ(scroll->duration, c.seconds);
        EXPECT_EQ(label->leftAnchor.absolute, 0.0f);
        EXPECT_EQ(label->rightAnchor.absolute, 0.0f);
        // From half a screen below to two screens and the label's height above.
        const float h = float(c.height);
        // At a height of 540 the label travels from y = -270 to 1080 plus its own height.
        EXPECT_EQ(scroll->from, Vector3(0.0f, -0.5f * h, 0.0f));
        EXPECT_EQ(scroll->to, Vector3(0.0f, 2.0f * h + float(label->height()), 0.0f));
        EXPECT_GT(label->height(), 0);
        EXPECT_TRUE(scroll->enabled());
        Step();
        EXPECT_TRUE(Painted(kCredits) != nullptr);
        // After one more frame the label must still be close to its start: at 540, below -243
        // after starting from -270.
        EXPECT_LT(label->transform()->localPosition().y, -0.45f * h);
        EXPECT_EQ(hides, 1);  // the developer widget hides as the credits start
        // Destroyed at once, because the next pass looks the screen up by type and must not find
        // this one.
        Object::DestroyImmediate(credits->gameObject());
        Object::DestroyImmediate(extras->gameObject());
        hides = 0;
    }
}

TEST_F(CreditsScreenTest, AtTheEndThePanelClosesWithItsSoundBackToTheExtras) {
    Screen::SetResolution(960, 540, false);
    OpenCredits(40);
    const Ref<TweenPosition> scroll = credits->label->GetComponent<TweenPosition>();
    ASSERT_EQ(scroll->onFinished.size(), 1u);
    // Drops the sounds of opening, so that the count below covers the closing alone.
    cues.clear();
    // At a height of 540 the scroll takes 30 s. These 580 frames of 0.05 s reach 29 s, and the
    // next 40 pass the end at 31 s.
    Step(29 * 20, 0.05f);
    EXPECT_TRUE(Painted(kCredits) != nullptr);  // still rolling after 29 s
    Step(2 * 20, 0.05f);
    Settle();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), MenuPanel::kCloseCue), 1);
    EXPECT_EQ(Painted(kCredits), nullptr);
    EXPECT_TRUE(Visible("Credits"));  // the extras' entry again
}

TEST_F(CreditsScreenTest, AFinishWhileInactiveLeavesThePanelOpen) {
    Screen::SetResolution(960, 540, false);
    OpenCredits(40);
    credits->isActive = false;
    cues.clear();
    // 31 s is past the end of the 30 s scroll, so the tween has finished, yet the inactive screen
    // neither plays the close sound nor closes its panel.
    Step(31 * 20, 0.05f);
    EXPECT_TRUE(cues.empty());
    EXPECT_TRUE(Painted(kCredits) != nullptr);
    EXPECT_TRUE(credits->GetComponent<MenuPanel>()->gameObject()->activeInHierarchy());
}

}  // namespace
