// An insight played from a menu: the insight component's start on the next frame and its close,
// the panel fading out under the overlay, hearing only cancel until the minimum time, and coming
// back with its selection once the insight is closed and marked viewed.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "game/data/SubtitledClipPlayer.h"
#include "game/frontend/insights/Insight.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "support/EngineFixture.h"

namespace {

using namespace menutest;

class MenuInsightTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        overlayPrefab = Node(Prefabs(), "InsightOverlay");
        overlayPrefab->AddComponent<UIPanel>();
        overlayPrefab->AddComponent<NguiScreenTransition>();
        const Ref<UILabel> caption = Node(overlayPrefab, "Caption")->AddComponent<UILabel>();
        caption->set_text("INSIGHT PLAYING");
        caption->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        MenuPanel::links().insightWidgetPrefab = [this] { return overlayPrefab; };
        MenuPanel::links().insightShown = [this] { ++shown; };
        MenuPanel::links().insightClosed = [this] { ++closed; };
        record = Insight::GetCatalogue().at(2);
    }
    Ref<Insight> MakeInsight(const Ref<MenuPanel>& panel) {
        const Ref<GameObject> go = GameObject::Create("Insight");
        go->transform()->SetParent(panel->itemRoot, false);
        const Ref<Insight> insight = go->AddComponent<Insight>();
        insight->clipFileName = record.ClipFile;
        insight->insightName = record.Name;
        insight->record = record;
        return insight;
    }
    static bool OverlayPainted() {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text.rfind("INSIGHT PLAYING", 0) == 0 && c.color.a > 0.01f)
                return true;
        return false;
    }
    // Seconds of frames (a frame is 1/60 s).
    void Seconds(float s) { Step(int(s * 60.0f + 0.5f)); }

    Ref<GameObject> overlayPrefab;
    InsightRecord record;
    int shown = 0, closed = 0;
};

TEST_F(MenuInsightTest, TheInsightStartsItsPlayerOnceOnTheNextFrameAndCloseUndoesIt) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha"}));
    const Ref<Insight> insight = MakeInsight(panel);
    ASSERT_TRUE(insight->get_Player());
    EXPECT_TRUE(insight->GetComponent<AudioSource>()) << "wake adds the player and a sound source";
    int finished = 0;
    insight->Finished += InsightHandler::Handler([&](Ref<Insight>) { ++finished; });
    const Ref<GameObject> overlay = kits::widgets::WidgetTools::AddChild(menuRoot, overlayPrefab);
    insight->Show(overlay->GetComponent<NguiScreenTransition>());
    insight->Show(overlay->GetComponent<NguiScreenTransition>());
    EXPECT_TRUE(insight->IsShowing());
    EXPECT_FALSE(insight->get_IsStarted()) << "the player starts on the next frame";
    EXPECT_TRUE(DialogManager::get_SubtitleMode());
    Step(1);
    EXPECT_TRUE(insight->get_IsStarted());
    EXPECT_EQ(insight->get_Player()->insightName, record.Name);
    EXPECT_EQ(insight->get_Player()->insightObject, insight->gameObject());
    Step(2);
    EXPECT_EQ(finished, 3) << "the clip counts as done from its first frame, every frame";
    insight->Close();
    EXPECT_FALSE(insight->IsShowing());
    EXPECT_FALSE(DialogManager::get_SubtitleMode());
    Step(1);
    EXPECT_EQ(insight->GetProgress(), 0.0f);
    EXPECT_FALSE(insight->get_Player()) << "the player is removed";
    EXPECT_EQ(finished, 3);

    // Closed before its first frame: never started. On an inactive object: nothing at all.
    const Ref<Insight> early = MakeInsight(panel);
    early->Show(kits::widgets::WidgetTools::AddChild(menuRoot, overlayPrefab)->GetComponent<NguiScreenTransition>());
    early->Close();
    Step(1);
    EXPECT_FALSE(early->get_IsStarted());
    const Ref<Insight> idle = MakeInsight(panel);
    idle->gameObject()->SetActive(false);
    idle->Show({});
    EXPECT_FALSE(idle->IsShowing());
}

TEST_F(MenuInsightTest, AMenuPlaysAnInsightUntilItsMinimumTimeThenComesBackWithItsSelection) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha", "Beta"}));
    Press(InputAction::MenuDown);
    Settle();
    ASSERT_EQ(panel->selectedIndex, 1);
    ASSERT_TRUE(Visible("Alpha"));

    // Chosen from an option entry of the insight list.
    const Ref<GameObject> entry = Node(panel->itemRoot->gameObject(), "InsightOption");
    const Ref<OptionsMenu> option = entry->AddComponent<OptionsMenu>();
    option->kind = OptionsMenu::kInsights;
    OptionValue value;
    value.text = record.Name;
    value.payload = record;
    option->values.push_back(value);
    panel->OnOptionEntryActivated(option);
    ASSERT_TRUE(panel->HasInsight());
    EXPECT_EQ(panel->insight->gameObject()->name(), std::string(MenuPanel::kInsightObjectPrefix) + record.Name);
    EXPECT_EQ(panel->insight->clipFileName, record.ClipFile);
    EXPECT_EQ(shown, 1);
    // A second insight while one plays is ignored.
    const Ref<Insight> other = MakeInsight(panel);
    panel->ShowInsight(other);
    EXPECT_NE(panel->insight, other);
    Settle();
    EXPECT_TRUE(MenuPanel::IsInsightPlaying(*panel));
    EXPECT_TRUE(OverlayPainted());
    EXPECT_FALSE(Visible("Alpha")) << "the panel fades out under the insight";
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "but stays to hear the cancel";

    // Refused before the minimum time: cancel, and leaving to the first level.
    Seconds(0.5f - 20.0f / 60.0f);
    Press(InputAction::Action);
    EXPECT_TRUE(panel->HasInsight());
    ASSERT_TRUE(GameManager::links().closeInsightIfOpen);
    GameManager::links().closeInsightIfOpen();
    EXPECT_TRUE(panel->HasInsight()) << "leaving within 1.0 s leaves the insight open";
    EXPECT_EQ(panel->selectedIndex, 1) << "other input is not heard";

    // The clip reports itself done from the start: at its minimum time it closes.
    Seconds(0.4f);
    EXPECT_TRUE(panel->HasInsight());
    Seconds(0.15f);
    EXPECT_FALSE(panel->HasInsight());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(panel->ready) << "input is taken at once";
    const std::vector<std::string> viewed = SaveGameManager::GetRegistered()->GetViewedInsightIds();
    EXPECT_NE(std::find(viewed.begin(), viewed.end(), record.Id), viewed.end()) << "marked viewed";
    Settle();
    EXPECT_FALSE(OverlayPainted());
    EXPECT_TRUE(Visible("Alpha"));
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"Beta"}));
    Press(InputAction::MenuUp);
    EXPECT_EQ(panel->selectedIndex, 0);
}

}  // namespace
