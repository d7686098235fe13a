// The interface level: a row of stations on a long floor; the girl standing at one shows its
// board at the top of the screen, its sign saying what it shows. Read from what is painted: the
// canvas and widget draw lists and the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/object/Debug.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"
#include "demo/DemoLanguageSwitch.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

constexpr float kFloor = -0.47f;
constexpr float kBetweenStations = 2.5f;  // the gap between the first two stations

// One station: where it stands, its board, its sign's text, and which list paints the board.
struct Station {
    float x;
    const char* board;
    const char* sign;
    bool onCanvas;
};
const Station kStations[] = {
    {0.0f, "Grid Station", "A grid lays out its tiles in rows of four", true},
    {5.0f, "Mask Station", "A mask shows only what lies inside its window", true},
    {10.0f, "Tween Station", "Tweens widen, raise and turn a widget", false},
    {15.0f, "Table Station", "A table lines up its cells in columns", false},
    {20.0f, "Language Station", "Press N to switch the language", false},
    {25.0f, "Toggle Station", "Click the box to light the lamp; drag the bar along its track", false},
    {30.0f, "Play Station", "The lantern stands only while you play: pause, and it is gone", true},
    {35.0f, "Walk Prompt Station", "The prompt below names two keys, one for each way", true},
    {40.0f, "Jump Prompt Station", "The prompt below names one key on its keycap", true},
    {45.0f, "Buttons Station", "Buttons hide, show and fade; a line comes late", false},
    {50.0f, "Confirm Station", "Jump or act to bring up Confirm; confirm to light the lamp", true},
    {55.0f, "Text Station", "Click the box and type; click the list to pick a colour", false},
    {60.0f, "Exit Station", "Jump twice to go back to the title", true},
    {65.0f, "Devices Station", "What shows here follows the device in use", false},
    {70.0f, "Language Tabs Station", "Click a tab to switch the language", true},
};

class InterfaceLevelTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        const int index = BuildSettings::IndexOf("Interface");
        ASSERT_GE(index, 0) << "the interface level is in the build list";
        ASSERT_TRUE(SceneManager::LoadLevelNow(index));
        Step(10);
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        ASSERT_TRUE(girl);
    }
    void TearDown() override {
        SideView::set_uiLayer(true);
        DemoLevelTest::TearDown();
    }
    void StandAt(float x, int frames = 6) {
        PlaceCharacter(girl, Vector3(x, kFloor, 0.0f));
        Step(frames);
    }
    static std::vector<std::string> PaintedTexts() {
        CanvasDrawList::Build();
        std::vector<std::string> texts = CanvasDrawList::DrawnTexts();
        WidgetDrawList::Rebuild();
        for (const std::string& t : WidgetDrawList::Texts()) texts.push_back(t);
        return texts;
    }
    static bool Painted(const std::string& text) {
        for (const std::string& t : PaintedTexts())
            if (t == text) return true;
        return false;
    }
    static const WidgetDrawCommand& Widget(const std::string& name) {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* c = WidgetDrawList::Find(name);
        static const WidgetDrawCommand none;
        EXPECT_TRUE(c) << name << " is painted";
        return c ? *c : none;
    }
    // That widget is painted, mostly opaque.
    static bool Drawn(const std::string& name) {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* c = WidgetDrawList::Find(name);
        return c != nullptr && c->color.a > 0.5f;
    }
    static const CanvasDrawCommand& OnCanvas(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        static const CanvasDrawCommand none;
        EXPECT_TRUE(c) << name << " is painted";
        return c ? *c : none;
    }

    Ref<GameObject> girl;
};

TEST_F(InterfaceLevelTest, EachStationShowsItsBoardOnlyWhileTheGirlStandsAtIt) {
    EXPECT_TRUE(Painted("Walk east: each station shows a piece of the interface")) << "the level's sign";
    for (const Station& s : kStations) EXPECT_FALSE(Painted(s.sign)) << "before she comes: " << s.board;

    for (const Station& s : kStations) {
        SCOPED_TRACE(s.board);
        StandAt(s.x);
        EXPECT_TRUE(Painted(s.sign));
        for (const Station& other : kStations)
            if (&other != &s) EXPECT_FALSE(Painted(other.sign)) << "one board at a time: " << other.board;
        // The board lies at the top of the screen, above the characters.
        const Rect board = s.onCanvas ? OnCanvas(s.board).rect : Widget("Board").rect;
        EXPECT_NEAR(board.center().x, Screen::width() * 0.5f, 2.0f);
        EXPECT_GT(board.yMin(), Screen::height() * 0.45f);
        StandAt(s.x + kBetweenStations);
        EXPECT_FALSE(Painted(s.sign)) << "gone once she walks on";
    }
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(InterfaceLevelTest, TheGridLaysOutEightTilesInTwoRowsOfFour) {
    StandAt(kStations[0].x);
    std::vector<Rect> tiles;
    for (int i = 1; i <= 8; ++i) tiles.push_back(OnCanvas("Tile " + std::to_string(i)).rect);
    const float cell = tiles[0].width, gap = tiles[1].xMin() - tiles[0].xMax();
    EXPECT_NEAR(cell, 60.0f * Screen::height() / 576.0f, 1.0f) << "a 60 unit cell at the screen's scale";
    EXPECT_NEAR(tiles[0].height, cell, 0.5f);
    EXPECT_NEAR(gap, cell / 6.0f, 0.5f) << "10 units apart";
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_NEAR(tiles[i].xMin(), tiles[i % 4].xMin(), 0.5f) << "in its column";
        EXPECT_NEAR(tiles[i].yMin(), tiles[i < 4 ? 0 : 4].yMin(), 0.5f) << "in its row";
    }
    EXPECT_NEAR(tiles[0].yMin() - tiles[4].yMax(), gap, 0.5f) << "the second row under the first";
}

TEST_F(InterfaceLevelTest, TheMaskShowsOnlyTheMiddleOfTheStrip) {
    StandAt(kStations[1].x);
    const Rect window = OnCanvas("Window").rect;
    const CanvasDrawCommand strip = OnCanvas("Strip");
    EXPECT_GT(strip.rect.width, window.width * 2.0f) << "the strip is wider than the window";
    ASSERT_TRUE(strip.clipped);
    EXPECT_NEAR(strip.clip.xMin(), window.xMin(), 0.5f);
    EXPECT_NEAR(strip.clip.xMax(), window.xMax(), 0.5f);
    ASSERT_TRUE(OnCanvas("Strip Text").clipped) << "its text too";

    // In the picture: the strip's amber inside the window, not where the strip sticks out.
    const SideView::Image picture = SideView::Render(Screen::width(), Screen::height());
    const auto at = [&](float x, float y) { return picture.GetPixel(int(x), Screen::height() - 1 - int(y)); };
    const float y = strip.rect.yMin() + 4.0f;
    const Color32 inside = at(window.xMin() + 6.0f, y), outside = at(strip.rect.xMin() + 6.0f, y);
    EXPECT_GT(int(inside.r), 180) << "amber";
    EXPECT_GT(int(inside.r), int(inside.b) + 100);
    EXPECT_LT(int(outside.r), 120) << "the board behind, where the strip is cut off";
}

TEST_F(InterfaceLevelTest, TheTweensWidenRaiseAndTurnTheirWidgets) {
    StandAt(kStations[2].x, 2);
    const float scale = Screen::height() / 576.0f;
    float narrowest = 1e9f, widest = 0.0f, lowest = 1e9f, tallest = 0.0f;
    const float foot = Widget("Rising Bar").rect.yMin();
    const Vector2 corner0 = Widget("Turning Square").corners[0];
    bool turned = false;
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: a whole swing of each
        Step();
        const Rect bar = Widget("Widening Bar").rect, rising = Widget("Rising Bar").rect;
        narrowest = std::min(narrowest, bar.width);
        widest = std::max(widest, bar.width);
        lowest = std::min(lowest, rising.height);
        tallest = std::max(tallest, rising.height);
        EXPECT_NEAR(rising.yMin(), foot, 1.0f) << "it rises from its foot";
        if ((Widget("Turning Square").corners[0] - corner0).magnitude() > 10.0f) turned = true;
    }
    EXPECT_LT(narrowest, 80.0f * scale);
    EXPECT_GT(widest, 360.0f * scale);
    EXPECT_LT(lowest, 35.0f * scale);
    EXPECT_GT(tallest, 95.0f * scale);
    EXPECT_TRUE(turned) << "the square's corners went round";
}

TEST_F(InterfaceLevelTest, TheTableLinesUpTheControlsInTwoColumnsBesideAPicture) {
    StandAt(kStations[3].x);
    std::vector<Rect> cells;
    for (int i = 1; i <= 6; ++i) cells.push_back(Widget("Cell " + std::to_string(i)).rect);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const Rect& name = cells[row * 2];
        const Rect& keys = cells[row * 2 + 1];
        EXPECT_NEAR(name.xMin(), cells[0].xMin(), 1.0f) << "the names in the first column";
        EXPECT_NEAR(keys.xMin(), cells[1].xMin(), 1.0f) << "the keys in the second";
        EXPECT_NEAR(name.yMax(), keys.yMax(), 1.0f) << "a row shares its top";
        if (row > 0) EXPECT_LT(name.yMax(), cells[row * 2 - 2].yMin() + 0.5f) << "under the row before";
    }
    for (int i : {0, 2, 4}) EXPECT_GT(cells[1].xMin(), cells[i].xMax()) << "the second column right of the widest name";
    EXPECT_EQ(Widget("Cell 2").text, "A, D or the stick");

    const WidgetDrawCommand& picture = Widget("Picture");
    EXPECT_EQ(picture.kind, WidgetDrawCommand::Kind::Texture);
    EXPECT_TRUE(picture.texture) << "drawn from its texture";
    EXPECT_GT(picture.rect.xMin(), cells[1].xMax()) << "beside the table";
}

TEST_F(InterfaceLevelTest, TheLanguageLineFollowsTheLanguageShown) {
    StandAt(kStations[4].x);
    EXPECT_EQ(Widget("Language Line").text, "This line is in the language shown");
    input->Tap(DemoLanguageSwitch::kSwitchKey);
    Step(2);
    ASSERT_EQ(testsupport::RootManager<LocalisationManager>()->get_LoadedLanguage(), "fr");
    EXPECT_EQ(Widget("Language Line").text, "Cette ligne est dans la langue affichée");
    EXPECT_TRUE(Painted("Appuie sur N pour changer de langue")) << "the sign follows";
    EXPECT_TRUE(Painted("Marche vers l'est : chaque station montre une pièce de l'interface"));
}

TEST_F(InterfaceLevelTest, AClickTicksTheBoxAndLightsTheLampAndASecondUndoesBoth) {
    StandAt(kStations[5].x);
    const auto lampWarmth = [&] { const Color c = Widget("Lamp").color; return c.r - c.b; };
    const auto tickShown = [&] {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* tick = WidgetDrawList::Find("Tick");
        return tick && tick->color.a > 0.5f;
    };
    EXPECT_FALSE(tickShown());
    EXPECT_LT(lampWarmth(), 0.1f) << "dark";
    const Vector2 box = Widget("Toggle Box").rect.center();

    struct Click { bool ticked; bool lit; };
    for (const Click& expected : {Click{true, true}, Click{false, false}}) {
        ClickScreenAt(box, 30);
        EXPECT_EQ(tickShown(), expected.ticked);
        EXPECT_EQ(lampWarmth() > 0.5f, expected.lit) << lampWarmth();
    }
}

TEST_F(InterfaceLevelTest, TheScrollBarFollowsADragAlongItsTrack) {
    StandAt(kStations[5].x);
    const Rect track = Widget("Scroll Bar").rect;
    const Rect thumb = Widget("Scroll Thumb").rect;
    EXPECT_NEAR(thumb.xMin(), track.xMin(), 3.0f) << "at the start";
    EXPECT_NEAR(thumb.width, track.width * 0.25f, 3.0f) << "a quarter of the track";

    // Pressed on the thumb and dragged half the track to the right, a frame at a time.
    Vector2 at = thumb.center();
    input->MoveMouse(at);
    Step();
    input->Press(KeyCode::Mouse0);
    Step();
    for (int i = 0; i < 10; ++i) {
        at.x += track.width * 0.05f;
        input->MoveMouse(at);
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step(2);
    const Rect moved = Widget("Scroll Thumb").rect;
    EXPECT_NEAR(moved.center().x, thumb.center().x + track.width * 0.5f, track.width * 0.05f) << "it went with the pointer";
    EXPECT_LE(moved.xMax(), track.xMax() + 1.0f) << "inside its track";
}

TEST_F(InterfaceLevelTest, TheLanternIsDrawnOnlyWhileNoMenuPageIsOpen) {
    // Both there, so that the camera framing the pair looks at the lantern.
    PlaceCharacter(CharacterLookup::GetCharacterObject(CharacterId::Fox), Vector3(kStations[6].x - 1.2f, kFloor, 0.0f));
    StandAt(kStations[6].x, 300);
    const Ref<GameObject> lantern = GameObject::Find("Play Lantern");
    ASSERT_TRUE(lantern);
    const Ref<Camera> camera = Camera::main();
    ASSERT_TRUE(camera);
    const Vector3 onScreen = camera->WorldToViewportPoint(lantern->transform()->position());
    ASSERT_TRUE(onScreen.x > 0.1f && onScreen.x < 0.9f && onScreen.y > 0.1f && onScreen.y < 0.9f)
        << "the lantern is in the picture: " << onScreen.x << ", " << onScreen.y;
    // The level's own picture, without the interface over it.
    SideView::set_uiLayer(false);
    EXPECT_GT(PaintedPixels(lantern), 20) << "standing in play";

    const Ref<GameManager> game = GameManager::get_Instance();
    ASSERT_TRUE(game);
    game->SetPaused(true, true);
    Step(30);
    ASSERT_TRUE(testsupport::RootComponent<InGameUIManager>()->IsMenuOpen()) << "the pause menu is open";
    EXPECT_EQ(PaintedPixels(lantern), 0) << "hidden while the pause menu is up";
    game->SetPaused(false, true);
    Step(30);
    EXPECT_GT(PaintedPixels(lantern), 20) << "back once play runs";
}

// The in-game prompt at the two prompt stations, with the keyboard's player: the walk's two keys
// on two keycaps either side of a slash, the jump key on one keycap; the prompt goes as she walks
// on.
// The level as the program plays it on the desktop: a typing key lets the keyboard join.
class InterfaceKeyboardTest : public InterfaceLevelTest {
protected:
    void SetUp() override {
        UseDesktopKeyboard();
        InterfaceLevelTest::SetUp();
    }
    void TearDown() override {
        InterfaceLevelTest::TearDown();
        ForgetDesktopKeyboard();
    }
};

// With the keyboard's player joined.
class InterfacePromptTest : public InterfaceKeyboardTest {
protected:
    void SetUp() override {
        InterfaceKeyboardTest::SetUp();
        JoinKeyboard();
    }
};

TEST_F(InterfacePromptTest, ThePromptStationsNameTheirKeysOnKeycaps) {
    const auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f && inner.yMin() >= outer.yMin() - 0.5f &&
               inner.yMax() <= outer.yMax() + 0.5f;
    };
    struct Key { const char* label; const char* text; const char* keycap; };
    struct Case {
        float x;
        const char* message;
        std::vector<Key> keys;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {
        {35.0f, "Walk west or east", {{"First Key", "A", "First Key Icon"}, {"Single Key", "/", nullptr}, {"Second Key", "D", "Second Key Icon"}},
         {"Single Key Icon"}},
        {40.0f, "Jump", {{"Single Key", "SPACE", "Single Key Icon"}}, {"First Key", "Second Key", "First Key Icon", "Second Key Icon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StandAt(c.x, 30);
        EXPECT_EQ(Widget("Keyboard Text").text, c.message);
        EXPECT_TRUE(Drawn("Keyboard Text"));
        std::vector<Rect> labels;
        for (const Key& k : c.keys) {
            SCOPED_TRACE(k.label);
            const WidgetDrawCommand& label = Widget(k.label);
            EXPECT_EQ(label.text, k.text);
            EXPECT_TRUE(Drawn(k.label));
            if (k.keycap != nullptr) {
                EXPECT_TRUE(Drawn(k.keycap));
                EXPECT_TRUE(inside(label.rect, Widget(k.keycap).rect)) << "on its keycap";
            }
            for (const Rect& other : labels) EXPECT_FALSE(label.rect.Overlaps(other)) << "beside the others";
            labels.push_back(label.rect);
            EXPECT_GT(label.rect.yMin(), Widget("Keyboard Text").rect.yMax() - 0.5f) << "above the message";
        }
        for (const char* name : c.hidden) EXPECT_FALSE(Drawn(name)) << name;
        StandAt(c.x + kBetweenStations, 30);
        EXPECT_FALSE(Drawn("Keyboard Text")) << "gone once she walks on";
    }
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The buttons station: a line drawn a moment after the board shows, the square hidden and shown
// again by clicks on its two buttons, and a line that Fade fades out until it goes.
TEST_F(InterfaceLevelTest, TheButtonsStationHidesAndShowsItsSquareAndDrawsALineLate) {
    StandAt(45.0f, 2);
    ASSERT_TRUE(Drawn("Board"));
    EXPECT_FALSE(Drawn("Late Line")) << "not yet";
    Step(30);
    EXPECT_TRUE(Drawn("Late Line")) << "a moment after the board";
    EXPECT_EQ(Widget("Late Line").text, "This line came a moment after");

    struct Click { const char* button; bool squareDrawn; };
    const Click clicks[] = {{"Hide Button", false}, {"Hide Button", false}, {"Show Button", true}};
    EXPECT_TRUE(Drawn("Shown Square"));
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.button);
        ClickScreenAt(Widget(c.button).rect.center(), 10);
        EXPECT_EQ(Drawn("Shown Square"), c.squareDrawn);
    }

    // Fade: the line fades out over 0.4 s and, at nothing, switches itself off.
    const Ref<GameObject> fading = GameObject::Find("Fading Line");
    ASSERT_TRUE(fading);
    EXPECT_TRUE(Drawn("Fading Line"));
    ClickScreenAt(Widget("Fade Button").rect.center(), 8);
    WidgetDrawList::Rebuild();
    const WidgetDrawCommand* half = WidgetDrawList::Find("Fading Line");
    ASSERT_NE(half, nullptr) << "on its way out";
    EXPECT_LT(half->color.a, 0.9f);
    EXPECT_GT(half->color.a, 0.1f);
    Step(30);
    EXPECT_FALSE(fading->activeSelf()) << "faded to nothing, it went";
    WidgetDrawList::Rebuild();
    EXPECT_EQ(WidgetDrawList::Find("Fading Line"), nullptr);

    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The confirm station, with the keyboard's player: a press of a play button there (E) brings up
// the interface's Confirm button for its seconds; confirming it (the jump key, or a click) lights
// the lamp and takes the button away. Elsewhere the play buttons bring up nothing.
TEST_F(InterfacePromptTest, AtTheConfirmStationAPressBringsUpConfirmAndConfirmingLightsTheLamp) {
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    const auto confirmShown = [] {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find("HUD Element Label");
        return c != nullptr && c->color.a > 0.5f;
    };
    const auto lit = [] {
        CanvasDrawList::Build();
        return CanvasDrawList::Find("Confirm Lamp Lit") != nullptr;
    };
    StandAt(kStations[0].x);
    input->Tap(KeyCode::E);
    Step(20);
    EXPECT_FALSE(ui->IsHudShowing()) << "not away from the station";

    struct Confirm { const char* how; bool click; };
    for (const Confirm& c : {Confirm{"the jump key", false}, Confirm{"a click", true}}) {
        SCOPED_TRACE(c.how);
        StandAt(50.0f, 10);
        EXPECT_FALSE(lit());
        input->Tap(KeyCode::E);
        Step(20);
        ASSERT_TRUE(ui->IsHudShowing());
        EXPECT_TRUE(confirmShown());
        EXPECT_FALSE(lit());
        if (c.click) ClickScreenAt(OnCanvas("HUD Element").rect.center(), 2);
        else input->Tap(KeyCode::Space);  // the jump button confirms
        Step(20);
        EXPECT_TRUE(lit()) << "confirmed";
        EXPECT_FALSE(ui->IsHudShowing());
        EXPECT_FALSE(confirmShown()) << "faded out";
        const Ref<GameObject> lamp = GameObject::Find("Confirm Lamp Lit");
        ASSERT_TRUE(lamp);
        lamp->SetActive(false);  // dark again for the next confirm
        StandAt(55.0f, 90);  // away, while the brief hold after the confirm ends
    }

    // Unconfirmed, the button goes by itself after its seconds.
    StandAt(50.0f, 10);
    input->Tap(KeyCode::E);
    Step(20);
    ASSERT_TRUE(confirmShown());
    Step(int(2.5f * 60));
    EXPECT_FALSE(ui->IsHudShowing());
    EXPECT_FALSE(confirmShown());
    EXPECT_FALSE(lit());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The text station: the box shows its hint until a click selects it; then typing goes into it
// (a caret after the text, a backspace takes a letter back). The list drops its colours down at a
// click, and a click on one takes it.
TEST_F(InterfaceLevelTest, TheTextStationsBoxTakesTypingAndItsListDropsDownItsColours) {
    StandAt(55.0f);
    EXPECT_EQ(Widget("Name Text").text, "Your name");
    ClickScreenAt(Widget("Name Box").rect.center(), 2);
    EXPECT_EQ(Widget("Name Text").text, "|") << "selected: the caret";
    struct Typing { const char* typed; const char* shown; };
    for (const Typing& k : {Typing{"Ivy", "Ivy|"}, Typing{"\b", "Iv|"}, Typing{"a", "Iva|"}}) {
        input->TypeText(k.typed);
        Step(2);
        EXPECT_EQ(Widget("Name Text").text, k.shown) << k.typed;
    }

    EXPECT_EQ(Widget("Colour Text").text, "Amber");
    WidgetDrawList::Rebuild();
    EXPECT_EQ(WidgetDrawList::Find("Item 0"), nullptr) << "closed";
    ClickScreenAt(Widget("Colour List").rect.center(), 2);
    const std::vector<std::string> colours = {"Amber", "Green", "Blue"};
    std::vector<Rect> items;
    for (size_t i = 0; i < colours.size(); ++i) {
        const WidgetDrawCommand& item = Widget("Item " + std::to_string(i));
        EXPECT_EQ(item.text, colours[i]);
        items.push_back(item.rect);
        EXPECT_LT(item.rect.yMax(), Widget("Colour List").rect.yMin() + 1.0f) << "under the list";
        EXPECT_FALSE(item.rect.Overlaps(Widget("SelfHider Note Text").rect)) << "clear of the note";
    }
    ClickScreenAt(items[2].center(), 2);
    EXPECT_EQ(Widget("Colour Text").text, "Blue");
    WidgetDrawList::Rebuild();
    EXPECT_EQ(WidgetDrawList::Find("Item 0"), nullptr) << "closed again";
    EXPECT_EQ(Widget("Name Text").text, "Iva") << "the box lost its selection to the list: no caret";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The exit station, with the keyboard's player: the jump key once shows the press-again prompt
// for three seconds; pressed twice within them, it returns to the title.
TEST_F(InterfacePromptTest, AtTheExitStationJumpingOnceAsksAgainAndTwiceReturnsToTheTitle) {
    const std::string prompt = "Space  Press again to return to the title";
    const auto promptShown = [&] {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* c = WidgetDrawList::Find("Exit Prompt Text");
        return c != nullptr && c->text == prompt && c->color.a > 0.5f;
    };
    StandAt(60.0f, 10);
    EXPECT_FALSE(promptShown());
    input->Tap(KeyCode::Space);
    Step(20);
    EXPECT_TRUE(promptShown()) << "asked once";
    const Rect line = Widget("Exit Prompt Text").rect;
    EXPECT_GT(line.yMin(), Screen::height() * 0.7f) << "across the upper part of the screen";
    EXPECT_LT(line.yMax(), Screen::height() * 0.95f);
    EXPECT_GT(line.yMin(), OnCanvas("Exit Station").rect.yMax()) << "above the station's board, clear of its sign";
    Step(3 * 60 + 20);
    EXPECT_FALSE(promptShown()) << "gone after its three seconds";
    EXPECT_EQ(Application::loadedLevel(), BuildSettings::IndexOf("Interface")) << "still here";

    input->Tap(KeyCode::Space);
    Step(30);
    ASSERT_TRUE(promptShown());
    input->Tap(KeyCode::Space);
    EXPECT_TRUE(StepUntil([] { return Application::loadedLevel() == 1; }, 600)) << "back to the title";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The devices station: with no controller (the touch screen's way, or a player with the mouse
// alone) its grey mark and touch line show; once the keyboard joins, the green mark and the
// controller line instead.
TEST_F(InterfaceKeyboardTest, TheDevicesStationFollowsTheDeviceInUse) {
    StandAt(65.0f, 4);
    struct Shown { const char* when; bool touch; };
    for (const Shown& s : {Shown{"no controller", true}, Shown{"the keyboard joined", false}}) {
        SCOPED_TRACE(s.when);
        if (!s.touch) JoinKeyboard();
        EXPECT_EQ(Drawn("Touch Mark"), s.touch);
        EXPECT_EQ(Drawn("Touch Line"), s.touch);
        EXPECT_EQ(Drawn("Controller Mark"), !s.touch);
        EXPECT_EQ(Drawn("Controller Line"), !s.touch);
    }
    EXPECT_EQ(Widget("Controller Line").text, "A controller plays: the keyboard or a pad");
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The language tabs: a click on a tab switches the interface to its language a moment later (the
// signs follow) and moves the marker behind that tab.
TEST_F(InterfaceLevelTest, ALanguageTabsClickSwitchesTheLanguageAndMovesItsMarker) {
    StandAt(70.0f);
    struct Tab { const char* name; const char* language; const char* sign; };
    for (const Tab& tab : {Tab{"French Tab", "fr", "Clique un onglet pour changer de langue"},
                           Tab{"English Tab", "en", "Click a tab to switch the language"}}) {
        SCOPED_TRACE(tab.name);
        const Rect at = OnCanvas(tab.name).rect;
        ClickScreenAt(at.center(), 10);
        EXPECT_EQ(GameRoot::Find<LocalisationManager>()->get_LoadedLanguage(), tab.language);
        EXPECT_TRUE(Painted(tab.sign));
        EXPECT_NEAR(OnCanvas("Language Marker").rect.center().x, at.center().x, 1.0f) << "the marker behind the tab";
    }
    EXPECT_TRUE(Painted("Walk east: each station shows a piece of the interface")) << "the level's sign follows too";
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

// The notes at the bottom of the text and devices boards: a click puts each away for good.
TEST_F(InterfaceLevelTest, ANoteOnABoardGoesAtAClick) {
    for (const auto& [station, note] : {std::pair{55.0f, "SelfHider Note"}, std::pair{65.0f, "HideSelf Note"}}) {
        SCOPED_TRACE(note);
        StandAt(station);
        ASSERT_TRUE(Drawn(note));
        EXPECT_EQ(Widget(std::string(note) + " Text").text, "Click this note to put it away");
        const Ref<GameObject> object = GameObject::Find(note);
        ClickScreenAt(Widget(note).rect.center(), 2);
        EXPECT_FALSE(Drawn(note));
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->activeSelf());
        StandAt(station + kBetweenStations);
        StandAt(station);
        EXPECT_FALSE(Drawn(note)) << "put away for good";
    }
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

}  // namespace
