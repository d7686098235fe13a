/*
 * Exercises the language page: how it lists, resolves, stores and applies a language, from a page
 * with one selector row. The fixture counts LanguageChanged events in `swaps`, so a completed
 * language swap shows up as one more on that counter. The page's current code and name are static,
 * and a test that expects a given starting language sets them before Open, because the row takes
 * its selection from them. What the player sees is read from the painted text and fonts, which
 * need stepped frames first.
 */
#include "game/frontend/options/LanguagePage.h"

#include <gtest/gtest.h>

#include "OptionsPageTestSupport.h"
#include "game/core/LanguageDetector.h"
#include "game/core/ConsoleVariable.h"
#include "game/ui/panels/LabelFontStyle.h"
#include "game/core/SceneUtilities.h"
#include "support/RootServices.h"

namespace {

using namespace optionstest;
using kits::widgets::TrueTypeFont;
using kits::widgets::UIFont;

class LanguagePageTest : public OptionsPageTest {
protected:
    void SetUp() override {
        OptionsPageTest::SetUp();
        localisation = GameRoot::Find<LocalisationManager>();
        ASSERT_NE(localisation, nullptr);
        // The handler ignores its arguments and only counts. Tests zero `swaps` right before the
        // call they check, so events raised by their own setup don't blur the result.
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject>, GameEventArgs*) { ++swaps; }),
                                         GameEventId::LanguageChanged);
    }
    // Builds a made-up record that shares only its code with the localisation manager's entry. The
    // fifth string is the base name of the regular and style 1 fonts and the last one that of
    // style 2, so for "fr" the loader looks for "DejaVuSans_Style1" and "DejaVuSansSmall_Style2".
    static LanguageInfo Language(const std::string& code) {
        return LanguageInfo{"Name " + code, "Choice " + code, code, "KEY_" + code, "DejaVuSans", "DejaVuSansSmall"};
    }
    // The language page: its one row lists the languages.
    void Open() {
        page = NewPage("Language");
        language = page.go->AddComponent<LanguagePage>();
        row = AddRow(page, "Language");
        // The page must know its row before Show, which configures the rows and then shows the
        // panel.
        language->languageOption = row;
        title = Node(page.go, "Title")->AddComponent<UILabel>();
        title->set_text("?");
        // Kinds are matched to rows by index, so the single kind goes to the language row.
        Show(page, {OptionsMenu::kLanguages});
    }
    // A label on the menus' root, with a style tag when style >= 0.
    Ref<UILabel> Label(const std::string& text, int style = -1, bool dynamic = false) {
        const Ref<UILabel> label = Node(menuRoot, text)->AddComponent<UILabel>();
        label->set_text(text);
        if (style >= 0) {
            const Ref<LabelFontStyle> tag = label->gameObject()->AddComponent<LabelFontStyle>();
            tag->style = style;
            tag->useDynamicFont = dynamic;
        }
        return label;
    }

    LocalisationManager* localisation = nullptr;
    int swaps = 0;
    Page page;
    Ref<LanguagePage> language;
    Ref<OptionsMenu> row;
    Ref<UILabel> title;
};

TEST_F(LanguagePageTest, TheSingleFontLanguagesFillEveryBitmapSlotWithTheirOneFont) {
    // Language() gives the same two font names whatever the code, so the different result for "fr"
    // below comes from the language and not from its font names.
    for (const char* code : {"ja", "ko", "zh"}) {
        const LanguageFontSet fonts = LanguagePage::LoadLanguageFonts(Language(code));
        // Asserted, not just expected, because the next line dereferences the font.
        ASSERT_TRUE(fonts.bitmapRegular) << code;
        EXPECT_EQ(fonts.bitmapRegular->name(), "DejaVuSans_Regular");
        EXPECT_TRUE(fonts.bitmapStyle1 == fonts.bitmapRegular && fonts.bitmapStyle2 == fonts.bitmapRegular) << code;
    }
    const LanguageFontSet french = LanguagePage::LoadLanguageFonts(Language("fr"));
    ASSERT_TRUE(french.bitmapStyle1 && french.bitmapStyle2);
    EXPECT_EQ(french.bitmapStyle1->name(), "DejaVuSans_Style1");
    EXPECT_EQ(french.bitmapStyle2->name(), "DejaVuSansSmall_Style2");
}

TEST_F(LanguagePageTest, EachLabelIsPaintedInTheFontOfItsStyleTag) {
    LanguageFontSet fonts;
    auto bitmap = [](const char* name) {
        const Ref<UIFont> f = Object::CreateObject<UIFont>();
        f->set_name(name);
        return f;
    };
    auto dynamic = [](const char* name) {
        const Ref<TrueTypeFont> f = Object::CreateObject<TrueTypeFont>();
        f->set_name(name);
        return f;
    };
    fonts.bitmapRegular = bitmap("bitmap regular");
    fonts.bitmapStyle1 = bitmap("bitmap 1");
    fonts.bitmapStyle2 = bitmap("bitmap 2");
    fonts.dynamicRegular = fonts.dynamicStyle1 = dynamic("dynamic regular");
    fonts.dynamicStyle2 = dynamic("dynamic 2");
    // Style -1 means no tag at all and must paint like style 0. The dynamic flag then picks the
    // family: style 2 gives "bitmap 2" without it and "dynamic 2" with it.
    struct Case {
        int style;
        bool dynamic;
        const char* font;
    } cases[] = {{-1, false, "bitmap regular"}, {0, false, "bitmap regular"}, {1, false, "bitmap 1"},
                 {2, false, "bitmap 2"},        {2, true, "dynamic 2"},        {0, true, "dynamic regular"}};
    std::vector<Ref<UILabel>> labels;
    for (const Case& c : cases) {
        // The size is read before the push, so the labels are named "Label 0" to "Label 5" and
        // their index matches the case's.
        labels.push_back(Label("Label " + std::to_string(labels.size()), c.style, c.dynamic));
        // Every label starts out with the style 2 bitmap font, so a case that expects another font
        // passes only if the assignment really replaced it.
        labels.back()->set_bitmapFont(fonts.bitmapStyle2);
        LanguagePage::AssignLabelFont(labels.back(), fonts);
    }
    Step();
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(PaintedFont(labels[i]), cases[i].font) << i;
        // A label holds one kind of font at a time: a dynamic case must also lose the bitmap font
        // it started with.
        EXPECT_EQ(bool(labels[i]->bitmapFont()), !cases[i].dynamic) << i;
    }
}

TEST_F(LanguagePageTest, TheLanguageRowShowsTheCurrentLanguageAndChoosingOneStoresItEverywhere) {
    // The loaded language differs from the page's current one, so finding "fr" loaded after the
    // choice proves that the choice loaded it.
    localisation->LoadLanguage("en");
    LanguagePage::currentLanguageCode = "fr";
    LanguagePage::currentLanguageName = "French";
    const Ref<UILabel> keyed = Label("MENU_OPTIONS");
    // The label starts with its key as text. After the swap it must show the string that the
    // manager gives for that key.
    keyed->gameObject()->AddComponent<LocalizedLabel>()->set_Key("MENU_OPTIONS");
    Open();
    EXPECT_EQ(PaintedValue(row), "FRAN\u00c7AIS") << "selected by the language's code, not its shown name";
    EXPECT_FALSE(page.panel->HasPendingChanges());
    swaps = 0;
    language->ChooseLanguage(*row);
    // The painted font comes from the draw list, so a frame has to run before it is read.
    Step();
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(localisation->get_LoadedLanguage(), "fr");
    EXPECT_EQ(store->GetString(LanguagePage::codeKey), "fr");
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::LanguageChoice)), "French");
    const GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_TRUE(options->get_Language());
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_EQ(PaintedFont(keyed), "DejaVuSans_Regular");
    EXPECT_EQ(keyed->text(), localisation->GetString("MENU_OPTIONS"));
    // Choosing the current language again still stores and swaps.
    store->DeleteAll();
    // The store was just emptied, so the code found in it must come from this second call. No
    // frame is stepped in between: storing and raising the event happen within the call.
    language->ChooseLanguage(*row);
    EXPECT_EQ(swaps, 2);
    EXPECT_EQ(store->GetString(LanguagePage::codeKey), "fr");
}

TEST_F(LanguagePageTest, AStepToAnotherLanguageIsAPendingChangeAndApplyingCommitsIt) {
    localisation->LoadLanguage("en");
    LanguagePage::currentLanguageCode = "en";
    LanguagePage::currentLanguageName = "English";
    Open();
    EXPECT_EQ(PaintedValue(row), "ENGLISH");
    EXPECT_FALSE(page.panel->HasPendingChanges());
    // One step moves the row from English to French but only makes the change pending.
    StepRow(row, page.panel);
    EXPECT_EQ(PaintedValue(row), "FRAN\u00c7AIS");
    EXPECT_TRUE(page.panel->HasPendingChanges());
    // With this flag set, settling the option pages commits the pending value. The current code
    // goes from "en" to "fr", and nothing stays pending because the row and the current language
    // agree again.
    page.panel->commitOnClose = true;
    page.panel->SettleOptionPages();
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    EXPECT_EQ(LanguagePage::currentLanguageName, "French");
    EXPECT_FALSE(page.panel->HasPendingChanges());
}

TEST_F(LanguagePageTest, TheGameOptionsChoiceReachesThePage) {
    GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_NE(options->get_Store(), nullptr);
    // No page is opened in this test, so the static code and name have to follow the game options
    // by themselves.
    ASSERT_TRUE(options->SetLanguage(*localisation->FindLanguage("fr")));
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    EXPECT_EQ(LanguagePage::currentLanguageName, "French");
}

TEST_F(LanguagePageTest, ValuesResolveByRecordPayloadOrCode) {
    Open();
    const LanguageInfo french = *localisation->FindLanguage("fr");
    OptionValue byPayload;
    byPayload.payload = french;
    OptionValue byCode;
    byCode.text = "fr";
    OptionValue unknownCode;
    unknownCode.text = "xx";
    OptionValue nothing;
    struct Case {
        OptionValue value;
        bool found;
    } cases[] = {{byPayload, true}, {byCode, true}, {unknownCode, false}, {nothing, false}};
    for (const Case& c : cases) {
        // The row gets just this one value, and index 0 is set so that the selection points at it.
        row->values = {c.value};
        row->selectedValue = 0;
        std::optional<LanguageInfo> resolved;
        EXPECT_EQ(LanguagePage::ResolveLanguage(*row, resolved), c.found) << c.value.text;
        // An unresolved language leaves nothing to dereference, so the code is checked only for
        // the cases that resolve.
        if (c.found) EXPECT_EQ(resolved->languageCode, "fr");
    }
    // The selected index is still 0 but no longer has an entry behind it. Resolving must report
    // failure, and choosing must raise no event.
    row->values.clear();
    std::optional<LanguageInfo> none;
    EXPECT_FALSE(LanguagePage::ResolveLanguage(*row, none));
    swaps = 0;
    language->ChooseLanguage(*row);
    EXPECT_EQ(swaps, 0) << "nothing to choose";
}

TEST_F(LanguagePageTest, LoadingTheSettingsTakesTheStoredLanguageOrTheDefault) {
    struct Case {
        const char* stored;
        const char* loaded;
    } cases[] = {{"fr", "fr"}, {"xx", "en"}};
    for (const Case& c : cases) {
        // Each case starts from the language it does not expect: "fr" starts from English, and the
        // unknown "xx" starts from French and must fall back to "en". A load that did nothing
        // would fail both.
        localisation->LoadLanguage(c.stored == std::string("fr") ? "en" : "fr");
        store->SetValue(LanguagePage::codeKey, std::string(c.stored));
        swaps = 0;
        LanguagePage::LoadSettings();
        EXPECT_EQ(LanguagePage::currentLanguageCode, c.loaded) << c.stored;
        EXPECT_EQ(localisation->get_LoadedLanguage(), c.loaded) << c.stored;
        EXPECT_EQ(swaps, 1) << c.stored;
        EXPECT_EQ(ui->get_Fonts().fontDefault ? ui->get_Fonts().fontDefault->name() : "", "DejaVuSans_Regular");
    }
}

TEST_F(LanguagePageTest, TheDeveloperOverridesCountOnlyAtTheFirstLoad) {
    // The flag is static and may be set already by an earlier load, so it is cleared to make the
    // next call count as the first.
    LanguagePage::settingsLoaded = false;
    // The quotes are part of the variable's value. The variable stays in scope until the test
    // ends, so at the second load it is the flag that lets the stored "en" win.
    ConsoleVariable code(LanguagePage::kCodeVariable, "\"fr\"");
    store->SetValue(LanguagePage::codeKey, std::string("en"));
    LanguagePage::LoadSettings();
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    EXPECT_TRUE(LanguagePage::settingsLoaded);
    LanguagePage::LoadSettings();
    EXPECT_EQ(LanguagePage::currentLanguageCode, "en");
}

TEST_F(LanguagePageTest, NoLanguageOrNoFontNameStopsTheSwapWithoutTheEvent) {
    swaps = 0;
    LanguagePage::ApplyLanguageFonts(std::nullopt, ui.get());
    LanguageInfo fontless = Language("fr");
    // Only the main font name is missing here; the rest of the record is complete.
    fontless.fontName.clear();
    LanguagePage::ApplyLanguageFonts(fontless, ui.get());
    EXPECT_EQ(swaps, 0);
    // The complete record does raise the event, which shows that the zero above was not due to a
    // deaf listener.
    LanguagePage::ApplyLanguageFonts(Language("fr"), ui.get());
    EXPECT_EQ(swaps, 1);
}

}  // namespace
