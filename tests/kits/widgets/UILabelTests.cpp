#include "kits/widgets/UILabel.h"

#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "kits/widgets/Localization.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;

using LabelTest = WidgetTest;

TEST_F(LabelTest, TextIsMeasuredByTheFixedAdvanceMetric) {
    struct Case {
        const char* what;
        std::string text;
        LabelOverflow overflow;
        int width, height, size;
        std::vector<std::string> lines;
        int finalWidth, finalHeight, finalSize;
    };
    const std::vector<Case> cases = {
        // 0.6 x 20 = 12 units a character, 20 a line.
        {"resize freely", "Hello", LabelOverflow::ResizeFreely, 10, 10, 20, {"Hello"}, 60, 20, 20},
        {"new lines", "ab\nabcd", LabelOverflow::ResizeFreely, 10, 10, 20, {"ab", "abcd"}, 48, 40, 20},
        {"code points, not bytes", "\xC3\xA9t\xC3\xA9", LabelOverflow::ResizeFreely, 10, 10, 10, {"\xC3\xA9t\xC3\xA9"}, 18, 10, 10},
        // 6 units a character: 10 fit in 60.
        {"wrap to the width", "the quick brown fox", LabelOverflow::ResizeHeight, 60, 10, 10,
         {"the quick", "brown fox"}, 60, 20, 10},
        {"long words break", "abcdefghijklmno", LabelOverflow::ResizeHeight, 60, 10, 10, {"abcdefghij", "klmno"}, 60, 20, 10},
        {"clamp drops what does not fit", "one two three four", LabelOverflow::ClampContent, 30, 25, 10,
         {"one", "two"}, 30, 25, 10},
        // Two lines of 20 need 40 of the 30 units; 15 is the first size at which they fit.
        {"shrink until it fits", "aaaa bbbb cccc", LabelOverflow::ShrinkContent, 120, 30, 20,
         {"aaaa bbbb", "cccc"}, 120, 30, 15},
    };
    for (const Case& c : cases) {
        const Ref<UILabel> label = AddWidget<UILabel>(c.what, c.width, c.height);
        label->set_fontSize(c.size);
        label->set_overflowMethod(c.overflow);
        label->set_text(c.text);
        EXPECT_EQ(label->printedLines(), c.lines) << c.what;
        EXPECT_EQ(label->lineCount(), int(c.lines.size())) << c.what;
        EXPECT_EQ(label->width(), c.finalWidth) << c.what;
        EXPECT_EQ(label->height(), c.finalHeight) << c.what;
        EXPECT_EQ(label->finalFontSize(), c.finalSize) << c.what;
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
    EXPECT_EQ(label->width(), 46);  // 3 x 15 = 45, made even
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
    EXPECT_FLOAT_EQ(cmd->fontSize, 60);
    EXPECT_FLOAT_EQ(cmd->lineHeight, 68);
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
