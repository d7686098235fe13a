// The pause page, its options and their language page as the keyboard reaches them over the demo,
// at the screen sizes a player meets (16:9 small and large, 4:3 with its letterbox, 21:9): no
// painted text lies over another, every text sits inside the screen and in the middle of its
// row, the options leave the pause page's tab row free, and the language page's rows, values and
// step buttons each keep their own place. Read from both UI systems' draw lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace engine;
using namespace game;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

namespace {

struct ScreenSize {
    int width, height;
};

// One painted text of either system: its box in screen pixels (origin bottom left).
struct PaintedText {
    std::string text, name;
    Rect box;
};

class DemoMenuLayoutTest : public demotest::DemoLevelTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        Application::SetDataDirectory(temp.str());
        InputWrapper::platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
        DemoLevelTest::SetUp();
        screenBefore = {Screen::width(), Screen::height()};
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(30);
        input->Tap(KeyCode::Q);  // the keyboard joins
        Step(2);
    }
    void TearDown() override {
        // The tests after these in the same process meet the screen they expect.
        Screen::SetResolution(screenBefore.width, screenBefore.height, false);
        DemoLevelTest::TearDown();
        InputWrapper::platformManagerHook() = nullptr;
        AsyncFileWrite::WaitForAll();
        Application::SetDataDirectory("");
    }
    void TapKey(KeyCode key, int after = 20) {
        input->Tap(key);
        Step(after);
    }
    // Every text painted mostly opaque, of the widget kit and of the canvases.
    static std::vector<PaintedText> Texts() {
        std::vector<PaintedText> out;
        WidgetDrawList::Rebuild();
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.color.a > 0.5f && !c.text.empty())
                out.push_back({c.text, c.widget ? c.widget->gameObject()->name() : std::string(), c.rect});
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.kind == CanvasDrawCommand::Kind::Text && c.color.a > 0.5f && !c.text.empty()) out.push_back({c.text, c.name, c.rect});
        return out;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() - 0.5f && b.xMin() < a.xMax() - 0.5f && a.yMin() < b.yMax() - 0.5f && b.yMin() < a.yMax() - 0.5f;
    }
    // No two painted texts lie over one another, and each lies inside the screen.
    static void ExpectTextsApart(const std::string& page) {
        const std::vector<PaintedText> texts = Texts();
        ASSERT_FALSE(texts.empty()) << page;
        for (size_t i = 0; i < texts.size(); ++i) {
            const Rect& r = texts[i].box;
            EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= Screen::width() + 0.5f && r.yMax() <= Screen::height() + 0.5f)
                << page << ": \"" << texts[i].text << "\" runs off the screen";
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(r, texts[j].box))
                    << page << ": \"" << texts[i].text << "\" (" << texts[i].name << ") lies over \"" << texts[j].text << "\" ("
                    << texts[j].name << ")";
        }
    }
    // The texts that show over the backdrop of that name (what lies under it is covered) keep
    // apart and inside it.
    static void ExpectTextsApartOver(const std::string& page, const std::string& backdropName) {
        const WidgetDrawCommand* backdrop = Widget(backdropName);
        ASSERT_NE(backdrop, nullptr) << page;
        std::vector<PaintedText> over;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.color.a > 0.5f && !c.text.empty() && c.depth >= 0 &&
                c.panelDepth >= backdrop->panelDepth && Overlap(c.rect, backdrop->rect))
                over.push_back({c.text, c.widget ? c.widget->gameObject()->name() : std::string(), c.rect});
        ASSERT_FALSE(over.empty()) << page;
        for (size_t i = 0; i < over.size(); ++i) {
            EXPECT_TRUE(over[i].box.xMin() >= backdrop->rect.xMin() - 0.5f && over[i].box.xMax() <= backdrop->rect.xMax() + 0.5f &&
                        over[i].box.yMin() >= backdrop->rect.yMin() - 0.5f && over[i].box.yMax() <= backdrop->rect.yMax() + 0.5f)
                << page << ": \"" << over[i].text << "\" runs out of its box";
            for (size_t j = i + 1; j < over.size(); ++j)
                EXPECT_FALSE(Overlap(over[i].box, over[j].box)) << page << ": \"" << over[i].text << "\" lies over \"" << over[j].text << "\"";
        }
    }
    static const WidgetDrawCommand* Widget(const std::string& name) {
        WidgetDrawList::Rebuild();
        const WidgetDrawCommand* c = WidgetDrawList::Find(name);
        return c != nullptr && c->color.a > 0.5f ? c : nullptr;
    }
    static const WidgetDrawCommand* WidgetText(const std::string& text) {
        WidgetDrawList::Rebuild();
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text && c.color.a > 0.5f) return &c;
        return nullptr;
    }
    // The painter sets a label's line from the top of its box: the line's middle is the row's.
    static void ExpectLineCentredIn(const WidgetDrawCommand& text, const Rect& row) {
        const float lineMiddle = text.rect.yMax() - text.lineHeight * 0.5f;
        EXPECT_NEAR(lineMiddle, row.center().y, 1.5f * float(Screen::height()) / 576.0f)
            << "\"" << text.text << "\" sits in the middle of its row";
    }

    engine::testing::TempDir temp;
    ScreenSize screenBefore{0, 0};
};

TEST_P(DemoMenuLayoutTest, ThePausePageItsOptionsAndTheLanguagePageKeepTheirTextsApart) {
    TapKey(KeyCode::Escape);
    ExpectTextsApart("the pause page");
    TapKey(KeyCode::PageDown);  // the Options tab
    ExpectTextsApart("the pause page's Options tab");
    // The tab's underline lies under its label, not through it.
    CanvasDrawList::Build();
    const CanvasDrawCommand* underline = CanvasDrawList::Find("Highlight");
    const CanvasDrawCommand* tabLabel = nullptr;
    for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
        if (c.kind == CanvasDrawCommand::Kind::Text && c.text == "Options") tabLabel = &c;
    ASSERT_TRUE(underline != nullptr && tabLabel != nullptr);
    EXPECT_NEAR(underline->rect.center().x, tabLabel->rect.center().x, 1.0f) << "under the tab that is on";
    const float lineHeight = tabLabel->fontSize;
    const float glyphsBottom = tabLabel->rect.center().y - lineHeight * 0.5f;
    EXPECT_LE(underline->rect.yMax(), glyphsBottom + 0.5f) << "the underline runs below the label's letters";

    TapKey(KeyCode::Return);  // the options
    ASSERT_NE(WidgetText("Music volume"), nullptr);
    ExpectTextsApart("the options");
    // The options' panel stays clear of the tab row.
    const WidgetDrawCommand* backdrop = nullptr;
    WidgetDrawList::Rebuild();
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.widget && c.widget->gameObject()->name() == "Backdrop" && c.color.a > 0.5f) backdrop = &c;
    ASSERT_NE(backdrop, nullptr);
    float tabsBottom = 1.0e9f;
    for (const CanvasDrawCommand& c : CanvasDrawList::Build())
        if (c.name == "Resume Tab" || c.name == "Options Tab" || c.name == "Achievements Tab" || c.name == "Quit Tab")
            tabsBottom = std::min(tabsBottom, c.rect.yMin());
    EXPECT_LE(backdrop->rect.yMax(), tabsBottom + 0.5f) << "the options cover none of the tabs";
    EXPECT_GE(backdrop->rect.yMin(), -0.5f) << "the options end inside the screen";
    const WidgetDrawCommand* language = WidgetText("Language");
    ASSERT_NE(language, nullptr);
    ExpectLineCentredIn(*language, Widget("E Language")->rect);

    for (int i = 0; i < 4; ++i) TapKey(KeyCode::DownArrow, 10);
    TapKey(KeyCode::Return);  // the language page
    const WidgetDrawCommand* value = WidgetText("ENGLISH");
    ASSERT_NE(value, nullptr) << "the current language shows";
    ExpectTextsApart("the language page");
    const WidgetDrawCommand* caption = nullptr;
    WidgetDrawList::Rebuild();
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
        if (c.kind == WidgetDrawCommand::Kind::Text && c.widget && c.widget->gameObject()->name() == "Caption" && c.color.a > 0.5f)
            caption = &c;
    ASSERT_NE(caption, nullptr);
    EXPECT_LT(caption->rect.xMax(), value->rect.xMin()) << "the caption, then the value";
    // The step buttons say which way they step, each on its button.
    for (const char* side : {"Left", "Right"}) {
        const WidgetDrawCommand* button = Widget(side);
        const WidgetDrawCommand* glyph = Widget(std::string(side) + " Glyph");
        ASSERT_TRUE(button != nullptr && glyph != nullptr) << side;
        EXPECT_EQ(glyph->text, std::string(side) == "Left" ? "<" : ">");
        EXPECT_NEAR(glyph->rect.center().x, button->rect.center().x, 1.0f) << side;
        EXPECT_TRUE(value->rect.xMax() <= button->rect.xMin() + 0.5f || value->rect.xMin() >= button->rect.xMax() - 0.5f ||
                    std::string(side) == "Left")
            << "the value clears the " << side << " button";
    }
    // Back has a row of its own, below the language's.
    const WidgetDrawCommand* back = WidgetText("Back");
    ASSERT_NE(back, nullptr);
    const WidgetDrawCommand* backRow = nullptr;
    const WidgetDrawCommand* languageRow = nullptr;
    for (const WidgetDrawCommand& c : WidgetDrawList::Commands()) {
        if (!c.widget || c.kind != WidgetDrawCommand::Kind::Rect) continue;
        if (c.rect.Contains(back->rect.center()) && c.rect.width > back->rect.width * 0.9f && c.color.a > 0.9f) backRow = &c;
        if (c.rect.Contains(caption->rect.center()) && c.rect.width > caption->rect.width && c.color.a > 0.9f &&
            c.widget->gameObject()->name() != "Backdrop")
            languageRow = &c;
    }
    ASSERT_TRUE(backRow != nullptr && languageRow != nullptr) << "each row paints its own backdrop";
    EXPECT_FALSE(Overlap(backRow->rect, languageRow->rect)) << "Back's row lies apart from the language's";
    ExpectLineCentredIn(*back, backRow->rect);
    ExpectLineCentredIn(*caption, languageRow->rect);
}

// The pause menu's question before it quits: its two answers keep their blue, with white text
// that reads on it, and only the chosen answer is framed and lighter; Down moves both to the other.
TEST_P(DemoMenuLayoutTest, TheQuitQuestionFramesOnlyTheChosenAnswer) {
    TapKey(KeyCode::Escape);
    TapKey(KeyCode::UpArrow, 10);  // the panel wraps to its last entry, Quit
    TapKey(KeyCode::Return);
    ASSERT_NE(WidgetText("Quit the game?"), nullptr);
    const auto framed = [](const char* answer) {
        const WidgetDrawCommand* frame = Widget(std::string("Quit Question ") + answer + " Frame");
        return frame != nullptr && frame->color.a > 0.5f;
    };
    for (const char* answer : {"No", "Yes"}) {
        const WidgetDrawCommand* button = Widget(std::string("Quit Question ") + answer);
        ASSERT_NE(button, nullptr) << answer;
        // Blue under white text, not the highlight's bright cyan.
        EXPECT_LT(button->color.g, 0.6f) << answer;
        EXPECT_LT(button->color.r + button->color.g + button->color.b, 1.8f) << answer << " leaves its white text readable";
    }
    // The chosen answer also takes the lighter blue (its highlight colour switch).
    const auto lighter = [](const char* chosen, const char* other) {
        const WidgetDrawCommand* a = Widget(std::string("Quit Question ") + chosen);
        const WidgetDrawCommand* b = Widget(std::string("Quit Question ") + other);
        return a != nullptr && b != nullptr && a->color.b > b->color.b + 0.08f && a->color.r > b->color.r + 0.05f;
    };
    EXPECT_TRUE(framed("No")) << "the first answer is chosen";
    EXPECT_FALSE(framed("Yes"));
    EXPECT_TRUE(lighter("No", "Yes"));
    TapKey(KeyCode::DownArrow);
    EXPECT_TRUE(framed("Yes"));
    EXPECT_FALSE(framed("No"));
    EXPECT_TRUE(lighter("Yes", "No"));
    ExpectTextsApartOver("the quit question", "Quit Question Backdrop");
}

// The checkpoint indicator reads as a mark: its picture (not a plain square) on a dark plate, with
// the word beside it on the same plate, at the top right of the screen.
TEST_P(DemoMenuLayoutTest, TheCheckpointIndicatorShowsItsMarkAndItsWordOnAPlate) {
    const Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    ui->ShowCheckpointIndicator(false);
    Step(60);  // the fade in is over, the hold not yet
    const WidgetDrawCommand* mark = Widget("Checkpoint Indicator");
    const WidgetDrawCommand* plate = Widget("Checkpoint Plate");
    const WidgetDrawCommand* word = WidgetText("Checkpoint");
    ASSERT_TRUE(mark != nullptr && plate != nullptr && word != nullptr);
    EXPECT_EQ(mark->kind, WidgetDrawCommand::Kind::Texture) << "a picture, not a plain square";
    ASSERT_TRUE(mark->texture);
    EXPECT_GT(mark->color.a, 0.9f);
    EXPECT_GT(mark->color.r + mark->color.g + mark->color.b, 2.9f) << "the picture in its own colours";
    for (const Rect* r : {&mark->rect, &word->rect})
        EXPECT_TRUE(r->xMin() >= plate->rect.xMin() - 0.5f && r->xMax() <= plate->rect.xMax() + 0.5f &&
                    r->yMin() >= plate->rect.yMin() - 0.5f && r->yMax() <= plate->rect.yMax() + 0.5f)
            << "on the plate";
    EXPECT_FALSE(Overlap(mark->rect, word->rect)) << "the word beside the mark";
    EXPECT_GT(plate->depth, -1);
    EXPECT_LT(plate->depth, mark->depth) << "the plate under the mark";
    EXPECT_LE(plate->rect.xMax(), float(Screen::width())) << "inside the screen";
    EXPECT_GT(mark->rect.center().x, Screen::width() * 0.5f) << "at the top right";
    EXPECT_GT(mark->rect.center().y, Screen::height() * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoMenuLayoutTest,
                         ::testing::Values(ScreenSize{1024, 576}, ScreenSize{1280, 720}, ScreenSize{1024, 768}, ScreenSize{2560, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
