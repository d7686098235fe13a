// The title's pages in the shipped front end, reached as a player reaches them: the extras (a
// widget menu over the title, and over the pause page as the pause menu's child), the game
// options, the insight videos and level select, by mouse, keyboard, controller and touch. Read
// from what the canvases and the widgets paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/object/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/io/Handheld.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/state/InsightVideoFile.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/frontend/menus/VideoDownloadItem.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/services/WebRequestService.h"
#include "kits/widgets/WidgetDrawList.h"
#include "kits/widgets/WidgetTools.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

constexpr int kFrontEnd = 1;
// Pad buttons (the shipped bindings): A confirms and starts, B goes back, X opens the menu;
// Y, View and RB open the options, the videos and the extras.
constexpr int kPadA = 0, kPadB = 1, kPadX = 2, kPadY = 3, kPadRB = 5, kPadView = 6;

class FrontEndPagesTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        if (Handheld::isPlayingFullScreenMovie()) Handheld::CancelFullScreenMovie();
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd)) << testsupport::LoggedText(LogType::Error) << testsupport::LoggedText(LogType::Exception);
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Press any key"); }, 600)) << "the title comes after the intro";
        JoinPad();
        ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60));
        Step(30);  // the title's fade ends
    }
    void TearDown() override {
        // A movie left playing would refuse the next one.
        if (Handheld::isPlayingFullScreenMovie()) Handheld::CancelFullScreenMovie();
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        WebRequestQueue::ResetSettings();
        Application::SetDataDirectory("");
    }
    // A text of the canvases, mostly opaque.
    static bool CanvasPainted(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    // A text of the widgets, mostly opaque.
    static bool WidgetPainted(const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    static bool AnyCanvasTextEndsWith(const std::string& end) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text.size() > end.size() && c.text.compare(c.text.size() - end.size(), end.size(), end) == 0 && c.color.a > 0.5f)
                return true;
        return false;
    }
    // The pause page, under either of its titles (over a level, over the title).
    static bool PausePageShown() { return CanvasPainted("Paused") || CanvasPainted("Game menu"); }
    static bool AnyFileIn(const std::string& folder) { return Directory::Exists(folder) && !Directory::GetFiles(folder).empty(); }
    static bool TitleShown() {
        for (const char* text : {"Start", "Menu", "Options", "Videos", "Levels", "Extras"})
            if (!CanvasPainted(text)) return false;
        return !CanvasPainted("Press any key");
    }
    // The widget of that object is painted, mostly opaque.
    static bool WidgetObjectShown(const std::string& name) {
        const WidgetDrawCommand* c = WidgetDrawList::Find(name);
        return c != nullptr && c->color.a > 0.5f;
    }
    // The title's fade-out has ended.
    static bool TitleGone() {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == "Start" && c.color.a > 0.0f) return false;
        return true;
    }
    static bool ExtrasShown() {
        for (const char* text : {"Extras", "Insight gallery", "Level select", "Credits", "Back"})
            if (!WidgetPainted(text)) return false;
        return true;
    }
    // A tap of the pad's button, and a frame to answer it.
    void TapPad(int button) {
        TapPadButton(button);
        Step();
    }
    // A press and release of the mouse (or a touch) on the canvas graphic of that name.
    void ClickCanvas(const std::string& name, bool touch = false) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        ASSERT_NE(c, nullptr) << name;
        const Vector2 at = c->rect.center();
        if (touch) {
            input->BeginTouch(1, at);
            Step();
            input->EndTouch(1);
            Step();
        } else {
            ClickScreenAt(at);
        }
    }
    // A touch on a widget, by the text it paints.
    void TapWidgetText(const std::string& text) {
        const WidgetDrawCommand* found = nullptr;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text) found = &c;
        ASSERT_NE(found, nullptr) << text;
        input->BeginTouch(1, found->rect.center());
        Step();
        input->EndTouch(1);
        Step();
    }

    static std::string Dump() {
        std::string out = "\nwidgets:";
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text) out += " [" + c.text + " " + std::to_string(c.color.a) + "]";
        out += "\ncanvas:";
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (!c.text.empty()) out += " [" + c.text + " " + std::to_string(c.color.a) + "]";
        return out + "\nerrors: " + testsupport::LoggedText(LogType::Error) + testsupport::LoggedText(LogType::Exception);
    }

    engine::testing::TempDir temp;
};

TEST_F(FrontEndPagesTest, TheExtrasOpenOverTheTitleOpenTheCreditsAndGoBackToTheTitle) {
    ClickCanvas("Extras");
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << "a click on Extras" << Dump();
    for (const char* text : {"Insights watched", "Levels unlocked", "Play time", "0 s"}) EXPECT_TRUE(WidgetPainted(text)) << text;
    EXPECT_TRUE(StepUntil([] { return TitleGone(); }, 30)) << "the title fades out under them";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");

    TapWidgetText("Credits");
    ASSERT_TRUE(StepUntil([] { return WidgetObjectShown("Credits Backdrop") && !WidgetPainted("Insight gallery"); }, 60))
        << "the credits replace the extras" << Dump();
    TapPad(kPadB);
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << "back from the credits to the extras";
    TapPad(kPadB);
    ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "back from the extras to the title";
    Step(10);
    EXPECT_FALSE(WidgetPainted("Insight gallery"));

    // The pad's button opens them too, and Escape closes them.
    TapPad(kPadRB);
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << "the pad's RB";
    input->Tap(KeyCode::Q);
    Step();
    ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "Q closes the extras";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(FrontEndPagesTest, TheExtrasOpenAsAChildOfAMenuPanelOverThePausePageAndReturnToIt) {
    TapPad(kPadX);  // Menu: the pause page, as the title's game menu
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Game menu"); }, 60));
    // The pause page's menu panel opens the extras from its entry, as its Extras entry does.
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    ASSERT_TRUE(ui && ui->menuRoot);
    const Ref<GameObject> opener = kits::widgets::WidgetTools::AddChild(ui->menuRoot->gameObject(),
                                                                        Assets::Load("prefabs/Credits", &GameObject::StaticType()).As<GameObject>());
    ASSERT_TRUE(opener);
    const Ref<MenuPanel> parent = opener->GetComponent<MenuPanel>();
    parent->Setup();
    Step(20);
    parent->OpenChild(Assets::Load("prefabs/ExtrasMenu", &GameObject::StaticType()).As<GameObject>());
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60));
    EXPECT_TRUE(StepUntil([] { return !WidgetObjectShown("Credits Backdrop"); }, 30)) << "the opener is covered";
    // Its Back entry (the pause page's own keys stay with the pause page).
    const Ref<MenuPanel> extras = parent->childPanel;
    ASSERT_TRUE(extras);
    extras->SelectIndex(int(extras->itemInfos.size()) - 1);
    ASSERT_EQ(extras->itemInfos.back().command, MenuCommand::Back);
    extras->ActivateSelected();
    ASSERT_TRUE(StepUntil([] { return !WidgetPainted("Insight gallery") && WidgetObjectShown("Credits Backdrop"); }, 60))
        << "back to the panel that opened them" << Dump();
    EXPECT_TRUE(parent->IsCurrentPanel());
    EXPECT_TRUE(CanvasPainted("Game menu")) << "the pause page stays";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(FrontEndPagesTest, ThePadOpensTheGameOptionsWhoseLanguagePickerTheMouseWorks) {
    TapPad(kPadY);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Game options") && TitleGone(); }, 60)) << Dump();
    for (const char* text : {"Subtitles", "Music", "Effects", "Voices", "Touch layout", "Delete videos", "Reset progress", "Language", "Back"})
        EXPECT_TRUE(CanvasPainted(text)) << text;
    EXPECT_FALSE(CanvasPainted("Choose")) << "the picker waits for its button";
    ClickCanvas("Language");
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Choose") && CanvasPainted("English"); }, 60)) << Dump();
    ClickCanvas("Language Next");
    Step(40);
    ClickCanvas("Choose");
    Step(5);
    const GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_TRUE(options && options->get_Language());
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_FALSE(CanvasPainted("Choose")) << "the picker closes";
    TapPad(kPadB);
    // The title follows the language chosen.
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Commencer") && CanvasPainted("Menu") && CanvasPainted("Vidéos"); }, 60))
        << "the pad's B goes back to the title, in French" << Dump();
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(FrontEndPagesTest, ThePadOpensTheVideosWhichDownloadFromTheDemosFilesAndPlay) {
    TapPad(kPadView);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Insight videos") && TitleGone(); }, 60)) << Dump();
    ASSERT_TRUE(StepUntil([] { return AnyCanvasTextEndsWith(" MB"); }, 60)) << "the size of the video" << Dump();
    const std::string cache = InsightVideoFile::GetCacheFolder();
    EXPECT_FALSE(AnyFileIn(cache));
    // The entry the pad works: another entry's Play may already be painted, so the wait is for
    // this one's download to end.
    Ref<VideoDownloadItem> entry;
    for (const Ref<VideoDownloadItem>& item : Object::FindObjectsOfType<VideoDownloadItem>())
        if (item && item->isCurrent) entry = item;
    ASSERT_TRUE(entry) << "an entry is current";
    TapPad(kPadA);  // download
    ASSERT_TRUE(StepUntil([&] { return entry->State() == VideoDownloadState::Downloaded && CanvasPainted("Play"); }, 300))
        << VideoDownloadStateName(entry->State()) << Dump();
    EXPECT_TRUE(AnyFileIn(cache)) << "the video lies in the cache";
    Step(10);
    const size_t played = Handheld::fullScreenMovieRequests().size();
    TapPad(kPadA);  // play
    ASSERT_TRUE(StepUntil([&] { return Handheld::fullScreenMovieRequests().size() > played; }, 30))
        << "playing " << Handheld::isPlayingFullScreenMovie() << " requests " << played << Dump();
    EXPECT_NE(Handheld::fullScreenMovieRequests().back().path.find(cache), std::string::npos) << "the cached video plays";
    ASSERT_TRUE(StepUntil([] { return !Handheld::isPlayingFullScreenMovie(); }, 900));
    Step(10);
    const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>();
    ASSERT_TRUE(save);
    bool viewed = false;
    for (const auto& [id, entry] : save->GetInsightStates()) viewed = viewed || entry.ViewedProgress > 0.0f;
    EXPECT_TRUE(viewed) << "the played insight counts as viewed";
    TapPad(kPadB);
    ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "the pad's B goes back to the title";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(FrontEndPagesTest, ATouchOpensLevelSelectWhereATapStartsTheDemo) {
    ClickCanvas("Levels", true);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    EXPECT_TRUE(CanvasPainted("The demo"));
    EXPECT_FALSE(CanvasPainted("Hillside")) << "locked until it is reached";
    Step(30);
    ClickCanvas("Level The demo", true);
    ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 0 || CanvasPainted("Continue"); }, 600))
        << "the demo starts" << Dump();
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The interface level is always there to choose: a page of the level select after the demo's
// and the other theme levels' (Hillside still locked), and a card of the extras' carousel.
TEST_F(FrontEndPagesTest, LevelSelectOffersTheInterfaceLevelAfterTheDemo) {
    // A text painted inside the view that clips it.
    const auto inView = [](const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f && (!c.clipped || c.clip.Contains(c.rect.center()))) return true;
        return false;
    };
    ClickCanvas("Levels", true);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    Step(30);
    EXPECT_TRUE(inView("The demo"));
    EXPECT_FALSE(inView("Interface")) << "the demo's page comes first";
    for (int page = 0; page < 3 && !inView("Interface"); ++page) {
        ClickCanvas("Next Level");
        StepUntil([&] { return inView("Interface"); }, 60);
    }
    ASSERT_TRUE(inView("Interface")) << Dump();
    Step(40);  // the pages settle
    EXPECT_TRUE(inView("A row of stations, each showing a piece of the interface."));
    EXPECT_FALSE(inView("The demo")) << "its page alone in the view";
    EXPECT_FALSE(CanvasPainted("Hillside"));

    // Its entry asks before the level starts: No leaves the level select as it was, Yes starts it.
    struct Answer { const char* button; bool starts; };
    for (const Answer& a : {Answer{"No", false}, Answer{"Yes", true}}) {
        SCOPED_TRACE(a.button);
        ClickCanvas("Level Interface");
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Start this level?"); }, 30)) << Dump();
        EXPECT_EQ(Application::loadedLevel(), kFrontEnd) << "nothing loads before the answer";
        Step(20);
        ClickCanvas(a.button);
        if (!a.starts) {
            ASSERT_TRUE(StepUntil([] { return !CanvasPainted("Start this level?"); }, 30));
            Step(20);
            EXPECT_TRUE(inView("Interface")) << "the level select as it was";
            EXPECT_EQ(Application::loadedLevel(), kFrontEnd);
        } else {
            EXPECT_TRUE(StepUntil([] { return ZoneManager::Get()->get_LoadingLevelIndex() == BuildSettings::IndexOf("Interface"); }, 60))
                << "the interface level loads";
        }
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

TEST_F(FrontEndPagesTest, TheExtrasGalleryAndLevelCarouselShowTheDemosInsightsAndLevels) {
    TapPad(kPadRB);
    ASSERT_TRUE(StepUntil([] { return ExtrasShown() && TitleGone(); }, 60));
    TapPad(kPadA);  // the first entry: the gallery
    ASSERT_TRUE(StepUntil([] { return WidgetPainted("First steps") && WidgetPainted("The fox") && WidgetPainted("The hillside stone"); }, 120))
        << Dump();
    EXPECT_TRUE(WidgetPainted("2 / 3 insights")) << Dump();
    Step(60);
    const size_t played = Handheld::fullScreenMovieRequests().size();
    TapPad(kPadA);  // downloads the selected insight, then plays it
    ASSERT_TRUE(StepUntil([&] { return Handheld::fullScreenMovieRequests().size() > played; }, 300)) << Dump();
    EXPECT_NE(Handheld::fullScreenMovieRequests().back().path.find(InsightVideoFile::GetCacheFolder()), std::string::npos) << "the cached video plays";
    ASSERT_TRUE(StepUntil([] { return !Handheld::isPlayingFullScreenMovie(); }, 900));
    Step(10);
    TapPad(kPadB);  // back to the extras
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << Dump();

    TapWidgetText("Level select");
    ASSERT_TRUE(StepUntil([] { return WidgetPainted("The demo") && !WidgetPainted("Insight gallery"); }, 120)) << Dump();
    EXPECT_TRUE(StepUntil([] { return !WidgetPainted("Hillside") && WidgetPainted("The demo"); }, 30)) << "Hillside is locked until it is reached";
    EXPECT_TRUE(WidgetPainted("Interface")) << "the interface level's card, always unlocked";
    EXPECT_TRUE(WidgetPainted("Cause and effect")) << "the cause-and-effect level's card, always unlocked";
    Step(30);
    TapWidgetText("Back");
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << "its Back button returns to the extras" << Dump();
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}



TEST_F(FrontEndPagesTest, AClickOnTheExtrasMenuOverTheTitlesButtonsGoesToTheMenuAlone) {
    TapPad(kPadRB);
    ASSERT_TRUE(StepUntil([] { return ExtrasShown(); }, 60)) << Dump();
    // While the title fades out its buttons still take clicks: a click on the menu's Back entry
    // where it lies over the title's Videos button belongs to the menu, which paints over them.
    CanvasDrawList::Build();
    const CanvasDrawCommand* videos = CanvasDrawList::Find("Videos");
    const WidgetDrawCommand* back = nullptr;
    for (const WidgetDrawCommand& w : WidgetDrawList::Commands())
        if (w.kind == WidgetDrawCommand::Kind::Text && w.text == "Back") back = &w;
    ASSERT_TRUE(videos && back);
    const Rect over = Rect::MinMaxRect(std::max(videos->rect.xMin(), back->rect.xMin()), std::max(videos->rect.yMin(), back->rect.yMin()),
                                       std::min(videos->rect.xMax(), back->rect.xMax()), std::min(videos->rect.yMax(), back->rect.yMax()));
    ASSERT_GT(over.width, 0.0f) << "the entry lies over the button";
    ASSERT_GT(over.height, 0.0f) << "the entry lies over the button";
    ASSERT_FALSE(TitleGone()) << "the title is still fading";
    ClickScreenAt(over.center());
    ASSERT_TRUE(StepUntil([] { return TitleShown() && !WidgetPainted("Insight gallery"); }, 60)) << "the menu's Back closed the extras" << Dump();
    Step(30);
    EXPECT_FALSE(CanvasPainted("Insight videos")) << "the title's button under the menu took nothing";
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// A player with only a keyboard, on the program's input manager: Space joins on the title, the
// page keys open the pages, the arrows, Return and the value keys work them, Escape goes back.
class FrontEndKeyboardTest : public FrontEndPagesTest {
protected:
    void SetUp() override {
        if (Handheld::isPlayingFullScreenMovie()) Handheld::CancelFullScreenMovie();
        Application::SetDataDirectory(temp.str());
        InputWrapper::UseProgramInputManager(false);
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd)) << testsupport::LoggedText(LogType::Error);
        ASSERT_TRUE(StepUntil([] { return CanvasPainted("Press any key"); }, 600)) << "the title comes after the intro";
        TapKey(KeyCode::Space);
        ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "Space joins and uncovers the title" << Dump();
        const InputManager* manager = InputWrapper::get_InputManager();
        ASSERT_TRUE(manager && manager->Count() == 1 && manager->HasController(0)) << "the keyboard is the player's controller";
        Step(30);
    }
    void TearDown() override {
        FrontEndPagesTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
    }
    void TapKey(KeyCode key) {
        input->Tap(key);
        Step();
    }
    void EscapeToTheTitle(const char* from) {
        TapKey(KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "Escape goes back to the title from " << from << Dump();
        Step(10);
    }
    static Color PaintedColour(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        return c ? c->color : Color(0, 0, 0, 0);
    }
};

TEST_F(FrontEndKeyboardTest, TheKeysWorkEveryTitlePageAndEscapeComesBack) {
    // The game options: the arrows move between rows, E and F turn the row's value.
    TapKey(KeyCode::F);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Game options") && TitleGone(); }, 60)) << Dump();
    Step(10);
    TapKey(KeyCode::DownArrow);
    Step(5);
    const Color highlighted = PaintedColour("Insight subtitles Row"), left = PaintedColour("Subtitles Row");
    EXPECT_NEAR(highlighted.g, 206.0f / 255.0f, 0.02f) << "the row the arrow moved to is highlighted";
    EXPECT_LT(left.a, 0.5f) << "the row left keeps its faint background, so its label stays readable";
    const GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_TRUE(options);
    ASSERT_TRUE(options->get_BoolOptionC());
    TapKey(KeyCode::E);
    EXPECT_TRUE(StepUntil([&] { return !options->get_BoolOptionC(); }, 90)) << "E turns the insight subtitles off";
    EscapeToTheTitle("the game options");

    // Level select.
    TapKey(KeyCode::PageUp);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && CanvasPainted("The demo") && TitleGone(); }, 60)) << Dump();
    Step(30);
    EscapeToTheTitle("level select");
    // The extras: a widget menu over the title, which takes Escape itself.
    TapKey(KeyCode::PageDown);
    ASSERT_TRUE(StepUntil([] { return ExtrasShown() && TitleGone(); }, 60)) << Dump();
    Step(20);
    EscapeToTheTitle("the extras");

    // The videos: Return downloads the one shown.
    TapKey(KeyCode::P);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Insight videos") && TitleGone(); }, 60)) << Dump();
    ASSERT_TRUE(StepUntil([] { return AnyCanvasTextEndsWith(" MB"); }, 60)) << Dump();
    TapKey(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Play"); }, 300)) << "Return downloads" << Dump();
    EscapeToTheTitle("the videos");

    // Level select again, where Return starts the level shown.
    TapKey(KeyCode::PageUp);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    Step(30);
    TapKey(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 0 || CanvasPainted("Continue"); }, 600))
        << "Return starts the demo" << Dump();
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// Level select shows its page whole in its view: the level's card, its name and its line lie
// inside the view that clips them.
TEST_F(FrontEndKeyboardTest, LevelSelectShowsThePageOfTheLevelWhole) {
    TapKey(KeyCode::PageUp);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    Step(40);  // the pages settle
    CanvasDrawList::Build();
    const CanvasDrawCommand* view = CanvasDrawList::Find("Level Pages");
    const CanvasDrawCommand* card = CanvasDrawList::Find("Level The demo");
    ASSERT_TRUE(view != nullptr && card != nullptr);
    EXPECT_NEAR(card->rect.xMin(), view->rect.xMin(), 1.0f) << "the card fills the view";
    EXPECT_NEAR(card->rect.xMax(), view->rect.xMax(), 1.0f);
    for (const char* text : {"The demo", "The girl and the fox on their first ground."}) {
        const CanvasDrawCommand* c = nullptr;
        for (const CanvasDrawCommand& d : CanvasDrawList::Commands())
            if (d.text == text) c = &d;
        ASSERT_NE(c, nullptr) << text;
        EXPECT_GE(c->rect.xMin(), view->rect.xMin() - 0.5f) << text << " is not cut at the left";
        EXPECT_LE(c->rect.xMax(), view->rect.xMax() + 0.5f) << text;
    }
}

// The camera and presentation level is open from the start: level select pages to it beside the
// demo (Hillside stays hidden until unlocked), its card lies in the view, and Return starts it.
TEST_F(FrontEndKeyboardTest, LevelSelectPagesToTheCameraAndPresentationLevelAndStartsIt) {
    TapKey(KeyCode::PageUp);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    Step(40);
    TapKey(KeyCode::RightArrow);
    Step(60);  // the pages settle
    CanvasDrawList::Build();
    const CanvasDrawCommand* view = CanvasDrawList::Find("Level Pages");
    const CanvasDrawCommand* card = CanvasDrawList::Find("Level Presentation");
    ASSERT_TRUE(view != nullptr && card != nullptr) << Dump();
    EXPECT_NEAR(card->rect.xMin(), view->rect.xMin(), 1.0f) << "its card fills the view";
    EXPECT_TRUE(CanvasPainted("Camera and presentation"));
    TapKey(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 6 || CanvasPainted("Continue"); }, 600)) << "Return starts it" << Dump();
    if (Application::loadedLevel() != 6) {
        EXPECT_TRUE(WidgetPainted("Camera and presentation")) << "the loading page names it" << Dump();
        TapKey(KeyCode::Return);
        ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 6; }, 600)) << "and Return goes on into it" << Dump();
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// The cause-and-effect level is the last page of the level select: the arrows page on to it past
// the other theme levels, its card fills the view, and Return starts it.
TEST_F(FrontEndKeyboardTest, LevelSelectPagesOnToTheCauseAndEffectLevelAndStartsIt) {
    TapKey(KeyCode::PageUp);
    ASSERT_TRUE(StepUntil([] { return CanvasPainted("Level select") && TitleGone(); }, 60)) << Dump();
    Step(40);
    const auto cardInView = [] {
        CanvasDrawList::Build();
        const CanvasDrawCommand* view = CanvasDrawList::Find("Level Pages");
        const CanvasDrawCommand* card = CanvasDrawList::Find("Level Causes");
        return view && card && std::abs(card->rect.xMin() - view->rect.xMin()) < 1.0f;
    };
    for (int page = 0; page < 5 && !cardInView(); ++page) {
        TapKey(KeyCode::RightArrow);
        Step(60);  // the pages settle
    }
    ASSERT_TRUE(cardInView()) << Dump();
    EXPECT_TRUE(CanvasPainted("Cause and effect"));
    EXPECT_TRUE(CanvasPainted("Stations whose graphs light lamps, turn dials and ring a bell."));
    TapKey(KeyCode::Return);
    ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 9 || CanvasPainted("Continue"); }, 600)) << "Return starts it" << Dump();
    if (Application::loadedLevel() != 9) {
        TapKey(KeyCode::Return);
        ASSERT_TRUE(StepUntil([] { return Application::loadedLevel() == 9; }, 600)) << "and Return goes on into it" << Dump();
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

// Every title page, closed by Escape, by the back key or by its own Back, gives back a title that
// is still the title: the game keeps the state the fresh title had, and Escape then opens nothing.
TEST_F(FrontEndKeyboardTest, AfterAnyTitlePageClosesEscapeOnTheTitleOpensNoPauseMenu) {
    const Ref<GameManager> game = GameManager::get_Instance();
    ASSERT_TRUE(game);
    const PlayState titleState = game->get_State();
    TapKey(KeyCode::Escape);
    Step(30);
    ASSERT_TRUE(TitleShown() && !PausePageShown()) << "a fresh title takes Escape as nothing" << Dump();
    ASSERT_EQ(game->get_State(), titleState);

    struct Case {
        const char* page;
        KeyCode open;
        std::function<bool()> shown;
        // How the page is left: Escape, Q (the back key), or a click on its Back.
        enum class Close { Escape, BackKey, ClickBack } close;
    };
    const std::vector<Case> cases = {
        {"the videos", KeyCode::P, [] { return CanvasPainted("Insight videos") && TitleGone(); }, Case::Close::Escape},
        {"the videos", KeyCode::P, [] { return CanvasPainted("Insight videos") && TitleGone(); }, Case::Close::BackKey},
        {"the extras", KeyCode::PageDown, [] { return ExtrasShown() && TitleGone(); }, Case::Close::Escape},
        {"the extras", KeyCode::PageDown, [] { return ExtrasShown() && TitleGone(); }, Case::Close::ClickBack},
        {"the game options", KeyCode::F, [] { return CanvasPainted("Game options") && TitleGone(); }, Case::Close::Escape},
        {"level select", KeyCode::PageUp, [] { return CanvasPainted("Level select") && TitleGone(); }, Case::Close::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page + std::string(" closed by ") + std::to_string(int(c.close)));
        TapKey(c.open);
        ASSERT_TRUE(StepUntil(c.shown, 60)) << Dump();
        Step(20);
        switch (c.close) {
            case Case::Close::Escape: TapKey(KeyCode::Escape); break;
            case Case::Close::BackKey: TapKey(KeyCode::Q); break;
            case Case::Close::ClickBack: {
                const WidgetDrawCommand* back = nullptr;
                for (const WidgetDrawCommand& w : WidgetDrawList::Commands())
                    if (w.kind == WidgetDrawCommand::Kind::Text && w.text == "Back") back = &w;
                ASSERT_NE(back, nullptr) << Dump();
                ClickScreenAt(back->rect.center());
                break;
            }
        }
        ASSERT_TRUE(StepUntil([] { return TitleShown(); }, 60)) << "back to the title" << Dump();
        Step(30);
        EXPECT_EQ(game->get_State(), titleState) << "the title keeps its state";
        TapKey(KeyCode::Escape);
        Step(30);
        EXPECT_FALSE(PausePageShown()) << "Escape opens no pause menu over the title" << Dump();
        EXPECT_TRUE(TitleShown()) << Dump();
        if (PausePageShown()) {
            TapKey(KeyCode::Escape);
            StepUntil([] { return TitleShown() && !PausePageShown(); }, 60);
        }
        Step(10);
    }
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace
namespace {

// The title's pages are made on the interface's page stack, whose canvas scales with the screen's
// height: the press-any-key page and the title paint centred, at height / 576 of their authored
// size, at every screen size.
struct ScreenSize {
    int width, height;
};

class FrontEndLayoutTest : public demotest::DemoLevelTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        DemoLevelTest::SetUp();
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        ASSERT_TRUE(SceneManager::LoadLevelNow(kFrontEnd));
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    static const CanvasDrawCommand* PaintedText(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    // The object's rectangle as painted: centre and size against the authored ones (bottom-centre
    // anchors), scaled by the screen's height.
    void ExpectPaintedAt(const std::string& name, Vector2 authoredCentre, Vector2 authoredSize) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        ASSERT_NE(c, nullptr) << name;
        const float k = float(GetParam().height) / 576.0f;
        EXPECT_NEAR(c->rect.center().x, GetParam().width * 0.5f + authoredCentre.x * k, 1.0f) << name;
        EXPECT_NEAR(c->rect.center().y, authoredCentre.y * k, 1.0f) << name;
        EXPECT_NEAR(c->rect.width, authoredSize.x * k, 1.0f) << name;
        EXPECT_NEAR(c->rect.height, authoredSize.y * k, 1.0f) << name;
    }

    engine::testing::TempDir temp;
};

TEST_P(FrontEndLayoutTest, TheTitlesPagesPaintCentredAtTheScreensScale) {
    ASSERT_TRUE(StepUntil([] { return PaintedText("Press any key") != nullptr; }, 600));
    ExpectPaintedAt("Prompt", {0, 130}, {480, 40});
    JoinPad();
    ASSERT_TRUE(StepUntil([] { return PaintedText("Options") != nullptr && PaintedText("Press any key") == nullptr; }, 60));
    Step(30);
    ExpectPaintedAt("Start", {-90, 130}, {160, 44});
    ExpectPaintedAt("Options", {-225, 190}, {140, 40});
    ExpectPaintedAt("Extras", {225, 190}, {140, 40});
    // The page the title opens lies on the same stack: its title is centred too.
    TapPadButton(3);  // pad Y: the game options
    ASSERT_TRUE(StepUntil([] { return PaintedText("Game options") != nullptr; }, 60));
    Step(30);
    const CanvasDrawCommand* heading = PaintedText("Game options");
    ASSERT_NE(heading, nullptr);
    EXPECT_NEAR(heading->rect.center().x, GetParam().width * 0.5f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrontEndLayoutTest, ::testing::Values(ScreenSize{1024, 576}, ScreenSize{1280, 720}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

