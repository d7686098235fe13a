#include "kits/widgets/UILabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/io/PlayerPrefs.h"
#include "kits/widgets/Localization.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

using LabelTest = WidgetTest;

TEST_F(LabelTest, TextIsMeasuredByItsFacesAdvancesAndWrapsToTheWidth) {
    const Ref<UILabel> probe = AddWidget<UILabel>("Probe", 10, 10);
    const auto width = [&](const std::string& s, int size) { return probe->MeasureWidth(s, size); };
    const auto up = [](float w) { return int(std::ceil(w - 1e-3f)); };
    // A proportional face: an "i" is narrower than an "m" (a fixed advance would make them equal).
    EXPECT_LT(width("iiii", 20), width("mmmm", 20));
    EXPECT_NEAR(width("mmmm", 40), 2 * width("mmmm", 20), 0.01f);
    {
        const Ref<UILabel> label = AddWidget<UILabel>("Free", 10, 10);
        label->set_fontSize(20);
        label->set_overflowMethod(LabelOverflow::ResizeFreely);
        label->set_text("ab\nabcd");
        EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"ab", "abcd"}));
        EXPECT_EQ(label->width(), up(width("abcd", 20)));
        EXPECT_EQ(label->height(), 40);
        // Code points, not bytes: an accented letter is one character of its own width.
        label->set_text("\xC3\xA9t\xC3\xA9");
        EXPECT_EQ(label->width(), up(width("\xC3\xA9t\xC3\xA9", 20)));
        EXPECT_LT(label->width(), up(width("eeeeee", 20)));
    }
    {
        // Words wrap at the width as measured.
        const int w = up(std::max(width("the quick", 10), width("brown fox", 10)));
        const Ref<UILabel> label = AddWidget<UILabel>("Wrapped", w, 10);
        label->set_fontSize(10);
        label->set_overflowMethod(LabelOverflow::ResizeHeight);
        label->set_text("the quick brown fox");
        EXPECT_EQ(label->printedLines(), (std::vector<std::string>{"the quick", "brown fox"}));
        EXPECT_EQ(label->height(), 20);
        // A word longer than the line breaks between characters, each piece as long as fits.
        label->set_text("abcdefghijklmnopqrstuvwxyz");
        std::string joined;
        for (const std::string& line : label->printedLines()) {
            EXPECT_LE(width(line, 10), float(w) + 1e-3f) << line;
            joined += line;
        }
        EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
        ASSERT_GE(label->lineCount(), 2);
        EXPECT_GT(width(label->printedLines()[0] + label->printedLines()[1].substr(0, 1), 10), float(w));
    }
    {
        // Clamp drops the lines that do not fit the height.
        const Ref<UILabel> label = AddWidget<UILabel>("Clamped", up(width("three", 10)), 25);
        label->set_fontSize(10);
        label->set_overflowMethod(LabelOverflow::ClampContent);
        label->set_text("one two three four");
        EXPECT_EQ(label->lineCount(), 2);
        EXPECT_EQ(label->printedLines()[0].rfind("one", 0), 0u);
        EXPECT_EQ(label->height(), 25);
    }
    {
        // Shrink steps the size down until every line fits the rect.
        const Ref<UILabel> label = AddWidget<UILabel>("Shrunk", 120, 30);
        label->set_fontSize(20);
        label->set_overflowMethod(LabelOverflow::ShrinkContent);
        label->set_text("aaaa bbbb cccc");
        const int size = label->finalFontSize();
        EXPECT_LT(size, 20);
        EXPECT_LE(size * label->lineCount(), 30);
        for (const std::string& line : label->printedLines()) EXPECT_LE(width(line, size), 120.0f + 1e-3f) << line;
        EXPECT_EQ(label->width(), 120);
        EXPECT_EQ(label->height(), 30);
    }
}

TEST_F(LabelTest, NaturalSizeFontsAndEffectsReachTheDrawList) {
    const Ref<UIFont> font = Object::CreateObject<UIFont>();
    font->set_name("Menu");
    font->size = 30;
    font->advance = 0.5f;
    font->lineSpacing = 4;
    font->file = "/fonts/Menu.ttf";
    const Ref<UILabel> label = AddWidget<UILabel>("Caption", 10, 10);
    label->set_bitmapFont(font);
    label->set_fontSize(0);  // the font's own size
    label->set_text("Odd");
    label->AssumeNaturalSize();
    // The font's file is not installed: the default face measures, at the font's size.
    const int natural = int(std::lround(label->MeasureWidth("Odd", 30)));
    EXPECT_EQ(label->width(), natural + (natural & 1));  // made even
    EXPECT_EQ(label->height(), 34);
    label->set_effectStyle(LabelEffect::Shadow);
    label->set_effectDistance({1, 1});
    label->set_effectColor(Color::white);
    label->set_fontStyle(FontStyle::Bold);
    label->set_pivot(Pivot::Right);
    root->scalingStyle = RootScaling::Constrained;
    root->manualHeight = 360;  // two pixels a unit
    Step();
    const WidgetDrawCommand* cmd = WidgetDrawList::Find("Caption");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->kind, WidgetDrawCommand::Kind::Text);
    EXPECT_EQ(cmd->text, "Odd");
    EXPECT_EQ(cmd->fontName, "Menu");
    EXPECT_EQ(cmd->fontFile, "/fonts/Menu.ttf");
    // Bold is wider: the label shrinks its text to fit the natural size measured before.
    const int printed = label->finalFontSize();
    EXPECT_LE(printed, 30);
    EXPECT_FLOAT_EQ(cmd->fontSize, 2.0f * float(printed));
    EXPECT_FLOAT_EQ(cmd->lineHeight, 2.0f * float(printed + 4));
    EXPECT_TRUE(cmd->bold);
    EXPECT_EQ(cmd->alignment, 2);
    EXPECT_EQ(cmd->effect, 1);
    EXPECT_TRUE(cmd->effectDistance == Vector2(2, 2));
    // The true-type font is used when no bitmap font is set.
    const Ref<TrueTypeFont> ttf = Object::CreateObject<TrueTypeFont>();
    ttf->set_name("Dynamic");
    label->set_bitmapFont({});
    label->set_trueTypeFont(ttf);
    label->set_fontSize(10);
    Step();
    EXPECT_EQ(WidgetDrawList::Find("Caption")->fontName, "Dynamic");
}

TEST_F(LabelTest, InstallingALanguageRelabelsEveryRootAndKeepsItsName) {
    const Ref<UILabel> inRoot = AddWidget<UILabel>("In root", 100, 20);
    inRoot->gameObject()->AddComponent<UILocalize>()->set_key("HELLO");
    const Ref<GameObject> loose = GameObject::Create("Loose");
    const Ref<UILabel> outside = loose->AddComponent<UILabel>();
    loose->AddComponent<UILocalize>()->set_key("BYE");
    auto dictionary = std::make_shared<Localization::Dictionary>(Localization::Dictionary{{"HELLO", "Hej"}, {"BYE", "Hej då"}});
    Localization::InstallLanguage("Swedish", dictionary);
    EXPECT_EQ(inRoot->text(), "Hej");
    EXPECT_EQ(outside->text(), "Hej då");
    EXPECT_EQ(Localization::language(), "Swedish");
    EXPECT_EQ(PlayerPrefs::GetString(Localization::kLanguagePrefsKey), "Swedish");
    // The kit reads the caller's dictionary itself, as it is refilled.
    (*dictionary)["HELLO"] = "Hallå";
    EXPECT_EQ(Localization::Get("HELLO"), "Hallå");
}

}  // namespace
