// An insight played from a menu: the insight component's start on the next frame and its close,
// the panel fading out under the overlay, hearing only cancel until the minimum time, and coming
// back with its selection once the insight is closed and marked viewed.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/scene/Resources.h"
#include "game/core/GameOptions.h"
#include "game/presentation/cinematics/SubtitledClipPlayer.h"
#include "game/state/Insight.h"
#include "game/frontend/insights/InsightOverlayView.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "kits/audio/AudioController.h"
#include "support/EngineFixture.h"

namespace {

using namespace menutest;

// Gives the menu a small overlay of its own and counts through the port how often an insight is
// reported as shown and as closed. The tests either drive an Insight directly or let a MenuPanel
// play it, and then step frames to reach the moments before and after the minimum time.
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
        // The port asks for the prefab each time through this function, so a test can replace it
        // later, as the one without an overlay does.
        port->insightWidgetPrefab = [this] { return overlayPrefab; };
        port->insightShown = [this] { ++shown; };
        port->insightClosed = [this] { ++closed; };
        // at() throws if the catalogue has fewer than three insights, which stops the test here
        // instead of letting it run on with an empty record.
        record = Insight::GetCatalogue().at(2);
        std::string error;
        ASSERT_TRUE(kits::audio::AudioController::LoadConfigText(kLevelSounds, &error)) << error;
    }
    // The level's sounds that an insight holds, and one it leaves alone.
    static constexpr const char* kLevelSounds = R"({"categories": [{"name": "Level", "items": [
        {"id": "music_demo", "loop": 1, "subItems": [{"length": 10}]},
        {"id": "amb_wind", "loop": 1, "subItems": [{"length": 10}]},
        {"id": "ui_click", "loop": 1, "subItems": [{"length": 10}]}]}]})";
    // The component wakes as soon as it is added, before its fields are filled in. That is early
    // enough, because the clip is started only on the frame after Show.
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
        // Compares only the beginning, since the player adds "..." to the caption. The alpha limit
        // makes a faded-out overlay count as not painted. The commands are read as they stand, so
        // a frame must have been stepped since the last change.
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
    // The sounds are started before Show, so that there is something to hold; the click has to
    // keep playing as the counterpart.
    const Ref<kits::audio::AudioObject> music = kits::audio::AudioController::PlayById("music_demo");
    const Ref<kits::audio::AudioObject> wind = kits::audio::AudioController::PlayById("amb_wind");
    const Ref<kits::audio::AudioObject> click = kits::audio::AudioController::PlayById("ui_click");
    ASSERT_TRUE(music && wind && click);
    const Ref<GameObject> overlay = kits::widgets::WidgetTools::AddChild(menuRoot, overlayPrefab);
    insight->Show(overlay->GetComponent<NguiScreenTransition>());
    // The second call, while the insight is already showing, must change nothing: the sounds are
    // not held twice and the player is not started twice.
    insight->Show(overlay->GetComponent<NguiScreenTransition>());
    EXPECT_TRUE(music->IsPaused() && wind->IsPaused()) << "the level's sounds hold";
    EXPECT_FALSE(click->IsPaused());
    EXPECT_TRUE(insight->IsShowing());
    EXPECT_FALSE(insight->get_IsStarted()) << "the player starts on the next frame";
    EXPECT_TRUE(DialogManager::get_SubtitleMode());
    Step(1);
    EXPECT_TRUE(insight->get_IsStarted());
    EXPECT_EQ(insight->get_Player()->insightName, record.Name);
    EXPECT_EQ(insight->get_Player()->insightObject, insight->gameObject());
    Step(2);
    // One frame for the start and two more make 3, so Finished is raised on each frame and a
    // listener has to cope with repeated calls.
    EXPECT_EQ(finished, 3) << "the clip counts as done from its first frame, every frame";
    const Ref<UILabel> caption = overlay->transform()->Find("Caption")->gameObject()->GetComponent<UILabel>();
    // A second start would have added the dots again.
    EXPECT_EQ(caption->text(), "INSIGHT PLAYING...") << "two shows start the player once";
    insight->Close();
    EXPECT_FALSE(music->IsPaused() || wind->IsPaused()) << "one close lets them go on";
    EXPECT_FALSE(insight->IsShowing());
    EXPECT_FALSE(DialogManager::get_SubtitleMode());
    // The removal of the player takes effect with the next frame, so it is checked after a step.
    Step(1);
    // Progress can still be asked for without a player and is then 0.
    EXPECT_EQ(insight->GetProgress(), 0.0f);
    EXPECT_FALSE(insight->get_Player()) << "the player is removed";
    // Close also ends the stream of Finished events: a frame has passed and the count is still 3.
    EXPECT_EQ(finished, 3);

    // Closed before its first frame: never started. On an inactive object: nothing at all.
    const Ref<Insight> early = MakeInsight(panel);
    early->Show(kits::widgets::WidgetTools::AddChild(menuRoot, overlayPrefab)->GetComponent<NguiScreenTransition>());
    early->Close();
    Step(1);
    EXPECT_FALSE(early->get_IsStarted());
    const Ref<Insight> idle = MakeInsight(panel);
    idle->gameObject()->SetActive(false);
    // Passes no transition at all; on an inactive object the call has to end without showing
    // anything.
    idle->Show({});
    EXPECT_FALSE(idle->IsShowing());
}

TEST_F(MenuInsightTest, AMenuPlaysAnInsightUntilItsMinimumTimeThenComesBackWithItsSelection) {
    ASSERT_TRUE(SaveGameManager::GetRegistered()->UnlockInsight(record.Id, false, true));
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha", "Beta"}));
    // Moves to Beta, index 1, so that a selection restored after the insight can be told from a
    // fresh start at index 0.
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
    // The record travels in the payload of the option's value; from it the panel makes the insight
    // object, whose name is the prefix followed by the record's name.
    panel->OnOptionEntryActivated(option);
    ASSERT_TRUE(panel->HasInsight());
    EXPECT_EQ(panel->insight->gameObject()->name(), std::string(MenuPanel::kInsightObjectPrefix) + record.Name);
    EXPECT_EQ(panel->insight->clipFileName, record.ClipFile);
    EXPECT_EQ(shown, 1);
    // A second insight while one plays is ignored.
    const Ref<Insight> other = MakeInsight(panel);
    // The panel holds one insight at a time and keeps the first; replacing it would leave a
    // running clip without an owner to close it.
    panel->ShowInsight(other);
    EXPECT_NE(panel->insight, other);
    Settle();
    EXPECT_TRUE(MenuPanel::IsInsightPlaying(*panel));
    EXPECT_TRUE(OverlayPainted());
    EXPECT_FALSE(Visible("Alpha")) << "the panel fades out under the insight";
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "but stays to hear the cancel";

    // Refused before the minimum time: cancel, and leaving to the first level.
    Seconds(0.5f - 20.0f / 60.0f);
    // The subtraction above counts Settle as 20 frames; the 10 frames added make 30, so this
    // cancel comes at 0.5 s, half of the minimum time.
    Press(InputAction::Action);
    EXPECT_TRUE(panel->HasInsight());
    // The hook is checked before the call, since calling an empty one would end the test with an
    // error that says little.
    ASSERT_TRUE(GameManager::links().closeInsightIfOpen);
    GameManager::links().closeInsightIfOpen();
    EXPECT_TRUE(panel->HasInsight()) << "leaving within 1.0 s leaves the insight open";
    EXPECT_EQ(panel->selectedIndex, 1) << "other input is not heard";

    // The clip reports itself done from the start: at its minimum time it closes.
    Seconds(0.4f);
    // 0.4 s is 24 frames: 30 + 24 = 54, or 0.9 s and the few frames of the press, still short of
    // 1.0 s. The next 9 frames bring it to at least 63, or 1.05 s, which is past it.
    EXPECT_TRUE(panel->HasInsight());
    Seconds(0.15f);
    EXPECT_FALSE(panel->HasInsight());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(panel->ready) << "input is taken at once";
    const std::vector<std::string> viewed = SaveGameManager::GetRegistered()->GetViewedInsightIds();
    EXPECT_NE(std::find(viewed.begin(), viewed.end(), record.Id), viewed.end()) << "marked viewed";
    for (const UnlockedInsightEntry& e : SaveGameManager::GetRegistered()->GetUnlockedInsights())
        if (e.Id == record.Id) EXPECT_EQ(e.ViewedProgress, 0.0f) << "with the insight's progress (the player's 0)";
    Settle();
    EXPECT_FALSE(OverlayPainted());
    EXPECT_TRUE(Visible("Alpha"));
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"Beta"}));
    // Confirms that the panel hears navigation again and starts from the restored index 1.
    Press(InputAction::MenuUp);
    EXPECT_EQ(panel->selectedIndex, 0);
}

TEST_F(MenuInsightTest, AnInsightWhoseClipCannotStartClosesOnACancelAfterItsMinimumTime) {
    // Without a clip no Finished event arrives, so the automatic close at the minimum time cannot
    // happen and cancel is the one way out.
    port->insightWidgetPrefab = [] { return Ref<GameObject>(); };  // no overlay: no clip
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha"}));
    panel->ShowInsight(MakeInsight(panel));
    Seconds(0.5f);
    Press(InputAction::Action);
    EXPECT_TRUE(panel->HasInsight()) << "cancel at 0.5 s";
    // 33 frames after the first 30 pass the 60 of the minimum time. In the test before, the
    // insight had closed by itself at this point; here it has to stay until the press.
    Seconds(0.55f);
    EXPECT_TRUE(panel->HasInsight()) << "no clip end closes it";
    Press(InputAction::Action);
    EXPECT_FALSE(panel->HasInsight()) << "cancel after 1.0 s";
    EXPECT_TRUE(panel->ready);
    EXPECT_EQ(closed, 1);
}

TEST_F(MenuInsightTest, LeavingToTheFirstLevelWithinTheMinimumTimeLeavesTheInsightOpen) {
    const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha"}));
    panel->ShowInsight(MakeInsight(panel));
    Seconds(0.5f);
    ASSERT_TRUE(MenuPanel::IsInsightPlaying(*panel));
    std::vector<int> loaded;
    // Stands in for the real level load, so that the panel is still there to be looked at after
    // leaving has been requested.
    GameManager::links().loadLevel = [&loaded](int level) { loaded.push_back(level); };
    game->ExitToLevelOne();
    // The exit itself is not held back by the insight; only closing the insight is refused at 0.5
    // s.
    EXPECT_EQ(loaded, std::vector<int>{1});
    EXPECT_TRUE(panel->HasInsight());
    EXPECT_EQ(closed, 0);
    // The links are static and the function refers to the local vector, so it must be taken out
    // before the test returns.
    GameManager::links().loadLevel = nullptr;
}

}  // namespace

namespace {

using namespace menutest;

// The overlay of the shipped interface, over a panel: it paints the insight's picture and the
// subtitle line of the moment (localised), while the insight-subtitles option is on.
class InsightOverlayViewTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Replaces the small overlay idea of the fixture above with the prefab loaded from the
        // resources, so its own view and fades are exercised.
        port->insightWidgetPrefab = [] {
            return Assets::Load("prefabs/InsightOverlay", &GameObject::StaticType()).As<GameObject>();
        };
        options = GameRoot::Find<GameOptions>();
        ASSERT_NE(options, nullptr);
    }
    // Plays the catalogue's insight of that place from an option entry of the panel.
    void PlayFromPanel(const Ref<MenuPanel>& panel, size_t place) {
        // Takes the same path as a player's choice, through an option entry under the panel's
        // items. Only the payload is filled in; the value's text is left unset.
        const Ref<OptionsMenu> option = Node(panel->itemRoot->gameObject(), "InsightOption")->AddComponent<OptionsMenu>();
        option->kind = OptionsMenu::kInsights;
        OptionValue value;
        value.payload = Insight::GetCatalogue().at(place);
        option->values.push_back(value);
        panel->OnOptionEntryActivated(option);
    }
    // Wants the exact text at more than half opacity, so a line that is still fading in does not
    // count. The pointer leads into the draw list and should be used before the next frame is
    // stepped.
    static const WidgetDrawCommand* Painted(const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    // Finds a picture by its texture's name; commands without a texture are passed over before the
    // name is read.
    static const WidgetDrawCommand* PaintedTexture(const std::string& name) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Texture && c.texture && c.texture->name() == name && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    // Looked up in the game root by SetUp, not owned by the fixture.
    GameOptions* options = nullptr;
};

TEST_F(InsightOverlayViewTest, TheOverlayPaintsThePictureAndTheSubtitleLineWhileTheOptionIsOn) {
    struct Case {
        size_t place;
        bool subtitlesOn;
        const char* picture;
        const char* line;
    };
    // The third case switches the option off: picture and caption must still be painted, and only
    // the subtitle line has to be absent.
    for (const Case& c : {Case{2, true, "hillside_stone_thumb", "The stone on the hill remembers every traveller."},
                          Case{0, true, "first_steps_thumb", "We learned to walk before we learned to look."},
                          Case{1, false, "the_fox_thumb", "The fox found the ways we could not see."}}) {
        SCOPED_TRACE(c.picture);
        // Set before the insight is played, so that the overlay meets the option's value from its
        // first frame.
        options->SetBoolOptionC(c.subtitlesOn);
        const Ref<MenuPanel> panel = Open(PanelPrefab("Panel", {"Alpha"}));
        PlayFromPanel(panel, c.place);
        ASSERT_TRUE(panel->HasInsight());
        // 15 frames are 0.25 s: time for the overlay to pass half opacity, while the insight is
        // still well within its minimum time.
        Step(15);
        const Ref<InsightOverlayView> view = panel->insightOverlay->GetComponent<InsightOverlayView>();
        ASSERT_TRUE(view && view->get_Player());
        EXPECT_TRUE(PaintedTexture(c.picture)) << "the insight's picture";
        EXPECT_TRUE(Painted("Now playing...")) << "the caption, as the clip player leaves it";
        EXPECT_EQ(Painted(c.line) != nullptr, c.subtitlesOn) << "the first line, by the insight-subtitles option";
        // The clip counts as done at once: at its minimum time the insight closes with its overlay.
        Step(60);
        EXPECT_FALSE(panel->HasInsight());
        Step(2);
        EXPECT_FALSE(PaintedTexture(c.picture));
        EXPECT_FALSE(Painted(c.line));
        // The panel is closed and given time to leave, so that the next case opens on an empty
        // menu and finds only its own picture and line.
        panel->Close(true);
        Step(10);
    }
}

}  // namespace
