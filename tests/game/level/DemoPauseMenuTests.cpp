// The demo's pause menu as a player meets it, read from the picture: Escape pauses and the pause
// page fades in over the level; its first tab's menu panel lists the pause menu's entries, its
// Resume entry, clicked or chosen by the keys, resumes and the page goes, its Quit entry asks
// first (No keeps the pause, Yes quits), its Options entry opens the options over it, whose Back
// (Escape) returns to it; the pause button's question about pending changes is answered by the
// panel, which resumes; the Quit
// tab asks through the quit question, whose No keeps the game paused under the pause page, and
// whose Yes quits; a pad's Start pauses, its shoulder buttons step the tabs and B resumes. The
// Achievements tab: on the desktop the service is not there and a message says so; on the phone
// a touch opens Game Center's screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Social.h"
#include "engine/object/Debug.h"
#include "engine/render/SideView.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "demo/DemoPopupKeys.h"
#include "game/state/ZoneManager.h"
#include "game/frontend/ingame/FlagSelector.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/MenuFlowController.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/core/EventManager.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/ConsoleVariable.h"
#include "game/ui/stack/StackScreen.h"
#include "kits/widgets/PaintedLayoutCheck.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

// The pause page's panel colour (#1B2333 at alpha 0xF0, over the dimmed level).
const Color32 kPanelColour(27, 35, 51, 255);
constexpr int kStartButton = 7;  // a pad's Start: the pause binding
constexpr int kRightShoulder = 5;  // the next tab
constexpr int kPadB = 1;  // cancel: resumes

class DemoPauseMenuTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        // As the program: a typing key lets the keyboard join.
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        BeforeLoad();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        ui = testsupport::RootComponent<InGameUIManager>();
        game = GameManager::get_Instance();
        ASSERT_TRUE(ui && game);
    }
    void TearDown() override {
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
        Application::ResetQuitForTests();
        Social::ResetForTests();
    }
    // What a fixture sets before the level (and the game root with its services) comes.
    virtual void BeforeLoad() {}
    void JoinKeyboard() {
        Step(30);
        input->Tap(KeyCode::Q);  // a key that does nothing in play
        Step(2);
    }
    void TapKey(KeyCode key, int after = 30) {
        input->Tap(key);
        Step(after);
    }
    static bool Painted(const std::string& text) {
        CanvasDrawList::Build();
        const std::vector<std::string> texts = CanvasDrawList::DrawnTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A text the widget kit paints (the menu panels' entries and their child panels).
    static bool WidgetPainted(const std::string& text) {
        const std::vector<std::string> texts = WidgetDrawList::Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A left click at the middle of the named widget, where the kit paints it.
    void ClickWidget(const std::string& name) {
        const WidgetDrawCommand* command = WidgetDrawList::Find(name);
        ASSERT_NE(command, nullptr) << name << " is not painted";
        ClickAt(command->rect.center());
    }
    // A left click at the middle of the named graphic, where the canvases paint it.
    void Click(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* command = CanvasDrawList::Find(name);
        ASSERT_NE(command, nullptr) << name << " is not painted";
        ClickAt(command->rect.center());
    }
    void ClickAt(Vector2 point) { ClickScreenAt(point, 30); }
    // The picture's pixel where the pause page's panel lies beside its entries (left of the
    // middle; the screen is 576 units tall).
    static Color32 CentrePixel() {
        const SideView::Image& image = SideView::Render(Screen::width(), Screen::height());
        const float unit = float(Screen::height()) / 576.0f;
        return image.GetPixel(Screen::width() / 2 - int(250.0f * unit), Screen::height() / 2);
    }
    static bool NearPanel(Color32 c) {
        return std::abs(c.r - kPanelColour.r) <= 12 && std::abs(c.g - kPanelColour.g) <= 12 &&
               std::abs(c.b - kPanelColour.b) <= 12;
    }
    bool PausedUnderThePage() const {
        return game->get_State() == PlayState::Paused && Time::timeScale() == 0.0f && ui->get_PauseMenuPage() &&
               Painted("Paused") && NearPanel(CentrePixel());
    }
    bool PlayingWithoutThePage() const {
        return game->get_State() == PlayState::Playing && Time::timeScale() == 1.0f && !Painted("Paused") &&
               !NearPanel(CentrePixel()) && ui->panelStack->Count() == 0;
    }
    // The entries' frames the picture shows, opaque and cyan: the highlighted entry's alone.
    static std::vector<std::string> FramedEntries() {
        WidgetDrawList::Rebuild();
        std::vector<std::string> out;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands()) {
            if (!c.widget || c.color.a < 0.5f) continue;
            const std::string& name = c.widget->gameObject()->name();
            const bool cyan = c.color.r < 0.1f && c.color.g > 0.9f && c.color.b > 0.9f;
            if (name.size() > 6 && name.compare(name.size() - 6, 6, " Frame") == 0 && cyan) out.push_back(name);
        }
        return out;
    }
    // Whether the text is seen: painted, and not hidden whole under an opaque image painted
    // after it (either UI system's).
    static bool Seen(const std::string& text) {
        const kits::widgets::PaintedFrame frame = kits::widgets::CollectPaintedFrame();
        return std::any_of(frame.texts.begin(), frame.texts.end(), [&](const kits::widgets::PaintedText& t) { return t.text == text; });
    }
    // Where the widget-kit command painted for the named object comes in the one painting order
    // of both UI systems; -1 when it is not painted.
    static int PaintedAt(const std::vector<kits::widgets::UiPaintItem>& order, const std::string& name) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].widget && order[i].widget->widget && order[i].widget->widget->gameObject()->name() == name) return int(i);
        return -1;
    }
    Ref<FlagSelector> TabBar() const {
        const Ref<StackScreen> page = ui->get_PauseMenuPage();
        return page ? page->GetComponentInChildren<FlagSelector>(true) : Ref<FlagSelector>();
    }

    Ref<InGameUIManager> ui;
    Ref<GameManager> game;
};

TEST_F(DemoPauseMenuTest, EscapePausesTheResumeButtonResumesAndTheQuitQuestionsNoKeepsThePause) {
    JoinKeyboard();
    ASSERT_EQ(game->get_State(), PlayState::Playing);
    EXPECT_TRUE(PlayingWithoutThePage()) << "nothing of the page before the pause";

    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage()) << "the pause page fades in over the level";
    for (const char* text : {"Resume", "Options", "Achievements", "Quit"}) EXPECT_TRUE(Painted(text)) << text;
    ClickWidget("Resume Entry");
    EXPECT_TRUE(PlayingWithoutThePage()) << "the Resume entry resumes and the page goes";

    // The Quit tab asks; No keeps the game paused under the pause page, on the tab it was on.
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    Click("Quit Tab");
    EXPECT_TRUE(Painted("Quit the game?"));
    EXPECT_TRUE(ui->get_QuitPanel());
    ASSERT_TRUE(TabBar());
    EXPECT_EQ(TabBar()->SelectedIndex(), 0) << "the Quit tab only asks";
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(Painted("Quit the game?")) << "the pause key does nothing while the question is up";
    Click("No");
    EXPECT_FALSE(Painted("Quit the game?"));
    EXPECT_FALSE(ui->get_QuitPanel());
    EXPECT_TRUE(PausedUnderThePage()) << "cancelled: still paused under the page";
    EXPECT_FALSE(Application::quitRequested());

    // The keys: Page Down steps to the Quit tab, Return asks, Q answers no; Escape resumes.
    for (int i = 0; i < 3; ++i) TapKey(KeyCode::PageDown, 2);
    ASSERT_EQ(TabBar()->SelectedIndex(), 3);
    EXPECT_TRUE(Painted("Quit the game")) << "the Quit tab's page";
    EXPECT_FALSE(ui->get_QuitPanel()) << "stepped onto, the tab waits for the confirm key";
    TapKey(KeyCode::Return);
    EXPECT_TRUE(Painted("Quit the game?"));
    TapKey(KeyCode::Q);
    EXPECT_FALSE(Painted("Quit the game?"));
    EXPECT_TRUE(PausedUnderThePage());
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PlayingWithoutThePage()) << "Escape resumes from the pause page";
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The title question (T) over the pause page holds the game: Escape neither resumes nor takes
// the page away while it is up; once it is answered, Escape resumes.
TEST_F(DemoPauseMenuTest, TheTitleQuestionOverThePausePageKeepsTheGamePausedUntilItIsAnswered) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    TapKey(DemoPopupKeys::kTitleKey);
    const Ref<MenuFlowController> flow = MenuFlowController::Instance();
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->get_OpenCount(), 1);
    EXPECT_TRUE(WidgetPainted("Return to the title?"));
    EXPECT_TRUE(WidgetPainted("Esc  Stay")) << "the question says how to refuse it";
    EXPECT_TRUE(MenuPanel::inputLocked);
    Step(30);  // past the moment after a show when answers are not heard
    TapKey(KeyCode::Escape);
    Step(30);
    EXPECT_EQ(flow->get_OpenCount(), 0) << "Escape answers no";
    EXPECT_FALSE(WidgetPainted("Return to the title?"));
    EXPECT_TRUE(PausedUnderThePage()) << "refusing the question does not resume: the page is back";
    EXPECT_EQ(game->get_State(), PlayState::Paused) << "still in the level";
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PlayingWithoutThePage()) << "answered: Escape resumes";
    MenuPanel::inputLocked = false;
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The title question (T) is painted over the pause page it answers, the page's entries and their
// labels included, and takes the input while it is up: a click where an entry lies under it and
// the keys that step the tabs reach nothing of the page.
TEST_F(DemoPauseMenuTest, TheTitleQuestionIsPaintedOverThePausePageAndTakesItsInput) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    TapKey(DemoPopupKeys::kTitleKey);
    ASSERT_TRUE(MenuFlowController::IsPopupOpen());
    WidgetDrawList::Rebuild();
    const std::vector<kits::widgets::UiPaintItem> order = kits::widgets::UiPaintOrder::Build();
    const int box = PaintedAt(order, "Popup Box");
    ASSERT_GE(box, 0) << "the question's box is painted";
    for (const std::string name : {"Resume Entry", "Restart Entry", "Slot 2 Entry", "Options Entry", "Quit Entry"}) {
        EXPECT_GT(box, PaintedAt(order, name)) << name << " is painted under the question";
        EXPECT_GT(box, PaintedAt(order, name + " Label")) << name << "'s label is painted under the question";
    }
    EXPECT_TRUE(Seen("Return to the title?"));
    EXPECT_TRUE(Seen("Play since the last checkpoint is lost."));
    EXPECT_FALSE(Seen("Load slot 2")) << "the entries behind the question's box are hidden by it";

    // Page Down steps no tab under the question.
    ASSERT_TRUE(TabBar());
    TapKey(KeyCode::PageDown, 5);
    EXPECT_EQ(TabBar()->SelectedIndex(), 0) << "the tab row has no keys under the question";
    // A click where the Restart entry lies under the question restarts nothing: the question
    // takes it (and a click closes it).
    const WidgetDrawCommand* restart = WidgetDrawList::Find("Restart Entry");
    ASSERT_NE(restart, nullptr);
    ClickAt(restart->rect.center());
    EXPECT_EQ(game->get_State(), PlayState::Paused) << "the entry under the question did not hear the click";
    EXPECT_TRUE(PausedUnderThePage());
    EXPECT_FALSE(MenuFlowController::IsPopupOpen()) << "the click closed the question";
    MenuPanel::inputLocked = false;
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// Each tab of the row paints its label once, over the tab's own image and over the highlight
// that marks the tab that is on, whichever tab is on.
TEST_F(DemoPauseMenuTest, EachTabsLabelIsPaintedOnceOverItsImageAndTheHighlight) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    const std::vector<std::string> tabs = {"Resume Tab", "Options Tab", "Achievements Tab", "Quit Tab"};
    // Quit only acts (the tab before it comes back on): it is stepped onto last, then back.
    for (const int on : {0, 1, 2, 3, 0}) {
        ASSERT_TRUE(TabBar());
        while (TabBar()->SelectedIndex() < on) TapKey(KeyCode::PageDown, 3);
        while (TabBar()->SelectedIndex() > on) TapKey(KeyCode::PageUp, 3);
        ASSERT_EQ(TabBar()->SelectedIndex(), on);
        const std::vector<CanvasDrawCommand>& commands = CanvasDrawList::Build();
        for (const std::string& tab : tabs) {
            int image = -1, label = -1, labels = 0, highlight = -1;
            for (size_t i = 0; i < commands.size(); ++i) {
                const CanvasDrawCommand& c = commands[i];
                if (c.name == tab) image = int(i);
                const Ref<Transform> parent = c.graphic ? c.graphic->transform()->parent() : Ref<Transform>();
                if (!parent || parent->gameObject()->name() != tab) continue;
                if (c.kind == CanvasDrawCommand::Kind::Text) {
                    ++labels;
                    label = int(i);
                } else if (c.name == "Highlight") {
                    highlight = int(i);
                }
            }
            const std::string where = tab + " with " + tabs[size_t(on)] + " on";
            EXPECT_EQ(labels, 1) << where << ": one label";
            EXPECT_LT(image, label) << where << ": the label over the tab's image";
            if (tab != tabs[size_t(on)]) {
                EXPECT_EQ(highlight, -1) << where << ": no highlight";
                continue;
            }
            EXPECT_LT(image, highlight) << where << ": the highlight over the tab's image";
            EXPECT_LT(highlight, label) << where << ": the label over the highlight";
        }
        for (const std::string& text : {"Resume", "Options", "Achievements", "Quit"}) EXPECT_TRUE(Seen(text)) << text;
    }
}

TEST_F(DemoPauseMenuTest, TheQuitQuestionsYesQuits) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    Click("Quit Tab");
    Click("Yes");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(DemoPauseMenuTest, APadsStartPausesItsShoulderStepsTheTabsAndBResumes) {
    JoinPad();
    input->PressJoystickButton(1, kStartButton);
    Step();
    input->ReleaseJoystickButton(1, kStartButton);
    Step(30);
    ASSERT_TRUE(PausedUnderThePage());
    TapPadButton(kRightShoulder);
    Step(2);
    ASSERT_TRUE(TabBar());
    EXPECT_EQ(TabBar()->SelectedIndex(), 1);
    CanvasDrawList::Build();
    EXPECT_EQ(WidgetDrawList::Find("Resume Entry"), nullptr) << "the Options tab's page replaces the Resume tab's";
    EXPECT_TRUE(WidgetPainted("Open the options"));
    TapPadButton(kPadB);
    Step(30);
    EXPECT_TRUE(PlayingWithoutThePage());
}

TEST_F(DemoPauseMenuTest, OnTheDesktopTheAchievementsTabSaysTheyAreNotThereUntilOk) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    for (int i = 0; i < 2; ++i) TapKey(KeyCode::PageDown, 2);
    EXPECT_TRUE(Painted("Show achievements"));
    TapKey(KeyCode::Return);
    EXPECT_TRUE(Painted("Achievements are not available.")) << "the desktop answers with the failure popup";
    TapKey(KeyCode::Return);
    EXPECT_FALSE(Painted("Achievements are not available."));
    EXPECT_TRUE(PausedUnderThePage()) << "back on the pause page";
}

TEST_F(DemoPauseMenuTest, TheResumeTabsPanelListsThePauseMenuAndItsResumeEntryResumes) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    for (const char* text : {"Resume", "Restart at the checkpoint", "Continue", "Load slot 1", "Load slot 4", "Options",
                             "Extras", "Leave to the title", "Quit"})
        EXPECT_TRUE(WidgetPainted(text)) << text;
    EXPECT_FALSE(WidgetPainted("Developer")) << "only with the developer switch";
    // The entries lie on the pause page's panel, the first at the top.
    CanvasDrawList::Build();
    const CanvasDrawCommand* panel = CanvasDrawList::Find("Panel");
    const WidgetDrawCommand* first = WidgetDrawList::Find("Resume Entry");
    const WidgetDrawCommand* last = WidgetDrawList::Find("Quit Entry");
    ASSERT_TRUE(panel && first && last);
    EXPECT_TRUE(panel->rect.Contains(first->rect.center()) && panel->rect.Contains(last->rect.center()));
    EXPECT_GT(first->rect.center().y, last->rect.center().y);
    // The keys: Down to Restart, Up back to Resume (highlighted cyan), Return resumes.
    TapKey(KeyCode::DownArrow, 2);
    TapKey(KeyCode::UpArrow, 2);
    EXPECT_EQ(MenuPanel::currentPanel ? MenuPanel::currentPanel->GetSelectionIndex() : -1, 0);
    Step(10);
    EXPECT_EQ(FramedEntries(), std::vector<std::string>{"Resume Entry Frame"}) << "the selected entry's frame is cyan";
    TapKey(KeyCode::Return);
    EXPECT_TRUE(PlayingWithoutThePage()) << "Return on Resume resumes";
    EXPECT_FALSE(WidgetPainted("Restart at the checkpoint"));

    // The pause button's question (57) is answered by the panel (58), which resumes.
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    std::vector<Ref<GameObject>> answers;
    const GameEventHandler::Handler listen([&](GameEventId, Ref<GameObject> sender, GameEventArgs*) { answers.push_back(sender); });
    testsupport::Bus()->AddListener(listen, GameEventId::PanelChangesAnswer);
    ui->PauseToggle(false);
    ui->TogglePause(true);
    testsupport::Bus()->RemoveListener(listen, GameEventId::PanelChangesAnswer);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->name(), "Pause Menu Panel");
    Step(30);
    EXPECT_TRUE(PlayingWithoutThePage()) << "no pending changes: resumed";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The highlight shows on the chosen entry alone: its frame turns cyan round it while the other
// entries keep their colour and show none.
TEST_F(DemoPauseMenuTest, OnlyTheHighlightedEntryShowsItsCyanFrame) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* background = WidgetDrawList::Find("Restart Entry");
    ASSERT_NE(background, nullptr);
    const Color normal = background->color;
    EXPECT_LT(normal.g, 0.6f) << "an entry's own colour is not the highlight's";
    struct Case {
        KeyCode key;
        const char* framed;
    } cases[] = {{KeyCode::DownArrow, "Restart Entry Frame"},
                 {KeyCode::DownArrow, "Continue Entry Frame"},
                 {KeyCode::UpArrow, "Restart Entry Frame"},
                 {KeyCode::UpArrow, "Resume Entry Frame"}};
    for (const Case& c : cases) {
        TapKey(c.key, 15);
        EXPECT_EQ(FramedEntries(), std::vector<std::string>{c.framed});
        for (const char* entry : {"Resume Entry", "Restart Entry", "Continue Entry", "Options Entry"}) {
            const WidgetDrawCommand* e = WidgetDrawList::Find(entry);
            ASSERT_NE(e, nullptr) << entry;
            EXPECT_NEAR(e->color.g, normal.g, 0.02f) << entry << " keeps its colour";
        }
    }
    // The frame lies round the entry, just outside it.
    const WidgetDrawCommand* frame = WidgetDrawList::Find("Resume Entry Frame");
    const WidgetDrawCommand* entry = WidgetDrawList::Find("Resume Entry");
    ASSERT_TRUE(frame && entry);
    EXPECT_GT(frame->rect.width, entry->rect.width);
    EXPECT_TRUE(frame->rect.Contains(entry->rect.center()));
    EXPECT_LT(frame->depth, entry->depth) << "drawn behind the entry, showing as its border";
}

TEST_F(DemoPauseMenuTest, ThePanelsQuitAsksNoKeepsThePauseAndYesQuits) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    // Up from the first entry wraps to the last, Quit.
    TapKey(KeyCode::UpArrow, 2);
    TapKey(KeyCode::Return);
    EXPECT_TRUE(WidgetPainted("Quit the game?")) << "the quit entry asks";
    {
        WidgetDrawList::Rebuild();
        const std::vector<kits::widgets::UiPaintItem> order = kits::widgets::UiPaintOrder::Build();
        const int question = PaintedAt(order, "Quit Question Backdrop");
        ASSERT_GE(question, 0);
        for (const char* entry : {"Resume Entry Label", "Quit Entry", "Quit Entry Label"})
            EXPECT_GT(question, PaintedAt(order, entry)) << entry << " is painted under the question";
    }
    EXPECT_FALSE(Application::quitRequested());
    // Escape answers No: the question goes, the game stays paused under the page.
    TapKey(KeyCode::Escape);
    EXPECT_FALSE(WidgetPainted("Quit the game?"));
    EXPECT_TRUE(PausedUnderThePage()) << "cancelled: still paused under the page";
    EXPECT_TRUE(WidgetPainted("Resume"));
    EXPECT_FALSE(Application::quitRequested());
    // Asked again, a click on Yes quits.
    TapKey(KeyCode::Return);
    ASSERT_TRUE(WidgetPainted("Quit the game?"));
    ClickWidget("Quit Question Yes");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(DemoPauseMenuTest, TheOptionsEntryOpensTheOptionsWhoseBackReturnsToThePausePanel) {
    JoinKeyboard();
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    ClickWidget("Options Entry");
    EXPECT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Options(Clone)");
    EXPECT_FALSE(WidgetPainted("Restart at the checkpoint")) << "the options cover the pause menu panel";
    // Escape is the options' Back: the pause menu panel comes back, still paused.
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PausedUnderThePage()) << "Escape closed the options, not the pause";
    EXPECT_TRUE(WidgetPainted("Restart at the checkpoint"));
    EXPECT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Pause Menu Panel");
    // The Options tab shows an entry that opens the same; Escape returns, Escape again resumes.
    TapKey(KeyCode::PageDown);
    TapKey(KeyCode::Return);
    EXPECT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Options(Clone)");
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PausedUnderThePage());
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PlayingWithoutThePage());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoPauseMenuTest, WithTheDeveloperSwitchThePanelShowsTheDeveloperEntryWhichOpensTheDeveloperMenu) {
    JoinKeyboard();
    std::optional<ConsoleVariable> developer;
    developer.emplace(FeatureQuery::kDevelopmentSwitchName, 1);
    TapKey(KeyCode::Escape);
    ASSERT_TRUE(PausedUnderThePage());
    EXPECT_TRUE(WidgetPainted("Developer"));
    ClickWidget("Developer Entry");
    EXPECT_TRUE(MenuPanel::currentPanel && MenuPanel::currentPanel->gameObject()->name() == "Developer Menu(Clone)");
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(PausedUnderThePage()) << "its Back returns to the pause menu panel";
    EXPECT_TRUE(WidgetPainted("Leave to the title"));
    // The console keeps a variable's value after it goes: the switch is turned off first.
    developer->SetInt(0);
}

// On the phone with the local social platform (no Game Center here): its own screen lists the
// achievements reported so far.
class DemoLocalAchievementsTest : public DemoPauseMenuTest {
protected:
    void BeforeLoad() override {
        Social::ResetForTests();
        Application::set_platform(RuntimePlatform::IPhonePlayer);
    }
};

TEST_F(DemoLocalAchievementsTest, TheAchievementsButtonShowsTheLocalScreenWithTheReportedProgress) {
    ASSERT_TRUE(StepUntil([&] { return game->get_State() == PlayState::Playing; }, 120));
    Social::ReportProgress("FirstSteps", 40.0, nullptr);
    Social::ReportProgress("FoundTheFox", 100.0, nullptr);
    Step(2);
    game->SetPaused(true, true);
    Step(30);
    ASSERT_TRUE(PausedUnderThePage());
    Click("Achievements Tab");
    Click("Achievements Button");
    EXPECT_TRUE(Painted("Achievements")) << "the local screen's title";
    CanvasDrawList::Build();
    std::string list;
    for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
        if (c.name == "List") list += c.text + "\n";
    EXPECT_NE(list.find("FirstSteps: 40%"), std::string::npos) << list;
    EXPECT_NE(list.find("FoundTheFox: done"), std::string::npos) << list;
    EXPECT_FALSE(Painted("Achievements are not available."));
    Click("OK");
    EXPECT_FALSE(Painted("FoundTheFox: done"));
    EXPECT_TRUE(PausedUnderThePage()) << "back on the pause page";
}

// On the phone, with Game Center's stand-in.
class DemoPhonePauseMenuTest : public DemoPauseMenuTest {
protected:
    void BeforeLoad() override {
        Social::set_Active(social);
        Application::set_platform(RuntimePlatform::IPhonePlayer);
    }
    std::shared_ptr<ScriptedSocialPlatform> social = std::make_shared<ScriptedSocialPlatform>();
};

TEST_F(DemoPhonePauseMenuTest, ATouchOnTheAchievementsTabsButtonOpensGameCentersScreen) {
    ASSERT_TRUE(StepUntil([&] { return game->get_State() == PlayState::Playing; }, 120));
    // A finger on the screen joins, and the characters come.
    input->BeginTouch(1, Vector2(500, 300));
    Step();
    input->EndTouch(1);
    Step(60);
    game->SetPaused(true, true);
    Step(30);
    ASSERT_TRUE(PausedUnderThePage());
    const auto touch = [&](const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* command = CanvasDrawList::Find(name);
        ASSERT_NE(command, nullptr) << name << " is not painted";
        input->BeginTouch(1, command->rect.center());
        Step();
        input->EndTouch(1);
        Step(30);
    };
    touch("Achievements Tab");
    touch("Achievements Button");
    EXPECT_EQ(social->shownCount(), 1) << "signed in at start, the screen opens";
    EXPECT_FALSE(Painted("Achievements are not available."));
    touch("Resume Tab");
    const WidgetDrawCommand* resume = WidgetDrawList::Find("Resume Entry");
    ASSERT_NE(resume, nullptr);
    input->BeginTouch(1, resume->rect.center());
    Step();
    input->EndTouch(1);
    Step(30);
    EXPECT_TRUE(PlayingWithoutThePage());
}

}  // namespace
