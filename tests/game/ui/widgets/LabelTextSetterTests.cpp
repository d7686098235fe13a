/*
 * Checks the components that put localised text on widget labels and canvas texts, by reading back
 * what the two draw lists would paint. A test first calls Boot, which starts a game root, loads
 * English and creates the widget root and canvas that Label and ScreenText attach to. A language
 * change takes two steps: LoadLanguage replaces the entries, and AnnounceLanguage raises the event
 * that listening texts react to. Some tests leave out the second step to show what a text does
 * without it. Fonts come from the in-game UI manager, which exists only when Boot is asked for it.
 */
#include "game/ui/widgets/LabelTextSetter.h"
#include "game/frontend/menus/PopupMenuScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneUtilities.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/data/LocalisationManager.h"
#include "game/ui/panels/LabelFontStyle.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/InGameUIFonts.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/WidgetDrawList.h"
#include "support/RootServices.h"

using namespace game;
using kits::widgets::UILabel;
using kits::widgets::WidgetDrawList;

namespace {

constexpr int kUiLayer = 5;

// A running game with its localisation in English, a widget root and a canvas to paint the
// texts; with `withInterface`, an in-game UI manager in the root's prefabs.
class LocalisedTextTest : public gametest::PlatformTest {
protected:
    // Has to run before Label, ScreenText or the localisation pointer are used, as it fills the
    // members they rely on. It returns void because the fatal assertions inside require that.
    void Boot(bool withInterface) {
        // The accessor returns a reference to shared state, so the current function is copied
        // before the code below can overwrite it.
        savedInstantiator_ = GameRoot::prefabInstantiator();
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        // The root stays inactive until its prefab list is filled, so that activating it finds the
        // list complete.
        rootObject->SetActive(false);
        const Ref<GameRoot> root = rootObject->AddComponent<GameRoot>();
        if (withInterface) {
            // The replacement ignores the prefab it is given and builds the object by hand, so the
            // entry pushed below needs no components of its own.
            GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
                const Ref<GameObject> go = GameObject::Create("GameServices(Clone)");
                go->AddComponent<InGameUIManager>();
                return go;
            };
            root->rootPrefabs().push_back(GameObject::Create("GameServices"));
        }
        rootObject->SetActive(true);
        GameObject::Create("Game manager")->AddComponent<GameManager>();
        Step();
        localisation = testsupport::RootManager<LocalisationManager>();
        ASSERT_NE(localisation, nullptr);
        ASSERT_TRUE(localisation->LoadLanguage("en"));

        const Ref<GameObject> widgets = GameObject::Create("UI Root");
        widgets->set_layer(kUiLayer);
        widgets->AddComponent<kits::widgets::UIRoot>();
        const Ref<GameObject> cam = GameObject::Create("UI Camera");
        cam->set_layer(kUiLayer);
        cam->transform()->SetParent(widgets->transform(), false);
        // Shifting 1 by layer 5 gives 32, a mask with that layer's bit alone. Label puts its
        // objects on the same layer, so this camera includes them.
        cam->AddComponent<Camera>()->set_cullingMask(1 << kUiLayer);
        cam->AddComponent<kits::widgets::UICamera>();
        widgetRoot = widgets;
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override {
        // The pointer is null when the test ran without the interface. Otherwise the fonts go back
        // to their defaults before the base class tears down.
        if (InGameUIFonts* fonts = InGameUIFonts::OfManager()) *fonts = InGameUIFonts();
        if (savedInstantiator_) GameRoot::prefabInstantiator() = savedInstantiator_;
        // The system language is a global setting that one test changes, so it is put back for the
        // tests that follow.
        Application::set_systemLanguage(SystemLanguage::English);
        PlatformTest::TearDown();
    }

    Ref<UILabel> Label(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(kUiLayer);
        go->transform()->SetParent(widgetRoot->transform(), false);
        const Ref<UILabel> label = go->AddComponent<UILabel>();
        label->SetDimensions(400, 20);
        return label;
    }
    Ref<Text> ScreenText(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        go->AddComponent<RectTransform>()->set_sizeDelta({400, 40});
        return go->AddComponent<Text>();
    }
    // What the widget root paints for an object, "(none)" when it paints nothing there.
    static std::string PaintedLabel(const std::string& name) {
        // The list is rebuilt on each call, so a changed label can be checked without a Step in
        // between.
        WidgetDrawList::Rebuild();
        const kits::widgets::WidgetDrawCommand* c = WidgetDrawList::Find(name);
        return c ? c->text : "(none)";
    }
    // Builds the canvas list afresh and returns a pointer the caller does not own, null when
    // nothing is painted under that name.
    static const CanvasDrawCommand* PaintedText(const std::string& name) {
        CanvasDrawList::Build();
        return CanvasDrawList::Find(name);
    }
    // Raises the event alone; the new language must have been loaded before, or listeners would
    // fetch the old texts again.
    static void AnnounceLanguage() { EventManager::Raise(GameEventId::LanguageChanged); }

    LocalisationManager* localisation = nullptr;
    Ref<GameObject> widgetRoot;
    Ref<GameObject> canvas;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

TEST_F(LocalisedTextTest, AKeyWithoutAnEntryShowsTheKeyInEveryTextClass) {
    Boot(false);
    // The first key has an English entry and the second has none, so the second is expected on
    // screen unchanged.
    for (const char* key : {"MENU_QUIT", "NOT_A_KEY"}) {
        SCOPED_TRACE(key);
        const std::string expected = std::string(key) == "MENU_QUIT" ? "Quit" : key;
        const Ref<UILabel> set = Label(std::string("set ") + key);
        set->gameObject()->AddComponent<LabelTextSetter>()->SetText(key, "", false);
        const Ref<UILabel> keyed = Label(std::string("keyed ") + key);
        // This component is given no key of its own: the text already on the label serves as the
        // key, so it is set before the component is added.
        keyed->set_text(key);
        keyed->gameObject()->AddComponent<LocalizedLabel>();
        const Ref<Text> screen = ScreenText(std::string("screen ") + key);
        const Ref<LocalizedUiText> localized = screen->gameObject()->AddComponent<LocalizedUiText>();
        localized->set_Key(key);
        localized->Refresh();
        Step();
        EXPECT_EQ(PaintedLabel(std::string("set ") + key), expected);
        EXPECT_EQ(PaintedLabel(std::string("keyed ") + key), expected);
        const CanvasDrawCommand* painted = PaintedText(std::string("screen ") + key);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->text, expected);
    }
}

TEST_F(LocalisedTextTest, TheSetterBuildsPrefixAndTextAndApplyTextDropsThePrefix) {
    Boot(false);
    const Ref<UILabel> label = Label("caption");
    const Ref<LabelTextSetter> setter = label->gameObject()->AddComponent<LabelTextSetter>();
    setter->SetText("MENU_QUIT", "> ", false);
    EXPECT_EQ(PaintedLabel("caption"), "> Quit");
    // The flag is followed by a second SetText, which builds the text anew; the check after it
    // shows that the stored prefix stays as passed.
    setter->upperCase = true;
    setter->SetText("MENU_QUIT", "> ", false);
    EXPECT_EQ(PaintedLabel("caption"), "> QUIT");
    EXPECT_EQ(setter->prefix, "> ");

    // After a language change the stored key comes back in the new language, without prefix.
    setter->upperCase = false;
    ASSERT_TRUE(localisation->LoadLanguage("fr"));
    setter->ApplyText();
    EXPECT_EQ(PaintedLabel("caption"), "Quitter");
    EXPECT_EQ(setter->prefix, "");
    // The key survives although the prefix is cleared, so ApplyText can be used again after
    // another language change.
    EXPECT_EQ(setter->key, "MENU_QUIT");

    // An empty key gives an empty text, and a label with no text produces no draw command, hence
    // the "(none)" below.
    setter->SetText("", "", false);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(PaintedLabel("caption"), "(none)");

    // Without a label: an error line and nothing else.
    const Ref<LabelTextSetter> bare = GameObject::Create("bare")->AddComponent<LabelTextSetter>();
    bare->SetText("MENU_QUIT", "", false);
    // The key is stored even though there is no label to write it to.
    EXPECT_EQ(bare->key, "MENU_QUIT");
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find(LabelTextSetter::kNoLabelError), std::string::npos);
}

TEST_F(LocalisedTextTest, AScreenTextFollowsTheLanguageOnlyWhileEnabled) {
    Boot(false);
    const Ref<Text> text = ScreenText("title");
    const Ref<LocalizedUiText> localized = text->gameObject()->AddComponent<LocalizedUiText>();
    // With the component off while the key is set, the text checked below must come from the
    // refresh on enabling.
    localized->set_enabled(false);
    localized->set_Key("MENU_QUIT");
    localized->set_enabled(true);  // refreshes at once
    EXPECT_EQ(PaintedText("title")->text, "Quit");

    ASSERT_TRUE(localisation->LoadLanguage("fr"));
    EXPECT_EQ(PaintedText("title")->text, "Quit");  // nothing announced yet
    AnnounceLanguage();
    EXPECT_EQ(PaintedText("title")->text, "Quitter");

    // A disabled text misses the event and keeps showing French although English is loaded;
    // enabling it again makes it catch up.
    localized->set_enabled(false);
    ASSERT_TRUE(localisation->LoadLanguage("en"));
    AnnounceLanguage();
    EXPECT_EQ(PaintedText("title")->text, "Quitter");
    localized->set_enabled(true);
    EXPECT_EQ(PaintedText("title")->text, "Quit");

    Object::Destroy(text->gameObject());
    // A frame passes so that the destruction has taken effect before the event is raised.
    Step();
    EXPECT_NO_THROW(AnnounceLanguage());  // a gone text no longer listens
}

TEST_F(LocalisedTextTest, AScreenTextTakesTheInterfacesFontForItsStyle) {
    Boot(true);
    InGameUIFonts* fonts = InGameUIFonts::OfManager();
    ASSERT_NE(fonts, nullptr);
    // The path acts as a tag: the draw command reports it as fontFile, which tells the three fonts
    // apart.
    auto font = [](const std::string& file) {
        Ref<Font> f = Object::CreateObject<Font>();
        f->set_file(file);
        return f;
    };
    fonts->ttfStyle2 = font("/fonts/first.ttf");
    fonts->ttfOther = font("/fonts/second.ttf");
    const Ref<Font> own = font("/fonts/own.ttf");
    struct Case {
        int style;  // -1: no style tag
        const char* painted;
    };
    // No tag and style 0 both take ttfOther, styles 1 and 2 take ttfStyle2, and style 3 leaves the
    // font the text already had.
    for (const Case c : {Case{-1, "/fonts/second.ttf"}, Case{0, "/fonts/second.ttf"}, Case{1, "/fonts/first.ttf"},
                         Case{2, "/fonts/first.ttf"}, Case{3, "/fonts/own.ttf"}}) {
        SCOPED_TRACE(c.style);
        const std::string name = "styled " + std::to_string(c.style);
        const Ref<Text> text = ScreenText(name);
        text->set_font(own);
        if (c.style >= 0) text->gameObject()->AddComponent<LabelFontStyle>()->style = c.style;
        const Ref<LocalizedUiText> localized = text->gameObject()->AddComponent<LocalizedUiText>();
        localized->set_Key("MENU_QUIT");
        localized->Refresh();
        const CanvasDrawCommand* painted = PaintedText(name);
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(painted->fontFile, c.painted);
        EXPECT_EQ(painted->text, "Quit");
    }
}

TEST_F(LocalisedTextTest, WithoutTheInterfaceAScreenTextKeepsItsFont) {
    Boot(false);
    // No in-game UI manager was created, so there are no fonts to take; Refresh must still
    // translate the key and leave the font alone.
    EXPECT_EQ(InGameUIFonts::OfManager(), nullptr);
    const Ref<Text> text = ScreenText("plain");
    Ref<Font> own = Object::CreateObject<Font>();
    own->set_file("/fonts/own.ttf");
    text->set_font(own);
    const Ref<LocalizedUiText> localized = text->gameObject()->AddComponent<LocalizedUiText>();
    localized->set_Key("MENU_QUIT");
    localized->Refresh();
    ASSERT_NE(PaintedText("plain"), nullptr);
    EXPECT_EQ(PaintedText("plain")->fontFile, "/fonts/own.ttf");
    EXPECT_EQ(PaintedText("plain")->text, "Quit");
}

TEST_F(LocalisedTextTest, TheSystemLanguageTextPicksItsPairByTheDevicesLanguage) {
    Boot(false);
    struct Case {
        SystemLanguage language;
        const char* shown;
    };
    // Czech, English and Greek share the Default text, while Norwegian, German and Chinese each
    // have an entry of their own.
    for (const Case c : {Case{SystemLanguage::Czech, "Hello"}, Case{SystemLanguage::English, "Hello"},
                         Case{SystemLanguage::Greek, "Hello"}, Case{SystemLanguage::Norwegian, "Hei"},
                         Case{SystemLanguage::German, "Hallo"}, Case{SystemLanguage::Chinese, "Ni hao"}}) {
        SCOPED_TRACE(int(c.language));
        // The language is set before the component is added, because the text is chosen when the
        // component starts.
        Application::set_systemLanguage(c.language);
        // Texts from earlier cases stay on the canvas and lookups go by name, so each case needs
        // its own name.
        const std::string name = "greeting " + std::to_string(int(c.language));
        const Ref<Text> text = ScreenText(name);
        const Ref<SystemLanguageText> greeting = text->gameObject()->AddComponent<SystemLanguageText>();
        greeting->texts[SystemLanguageText::Default].text = "Hello";
        greeting->texts[SystemLanguageText::Norwegian].text = "Hei";
        greeting->texts[SystemLanguageText::German].text = "Hallo";
        greeting->texts[SystemLanguageText::Chinese].text = "Ni hao";
        Step();  // applies when it starts
        ASSERT_NE(PaintedText(name), nullptr);
        EXPECT_EQ(PaintedText(name)->text, c.shown);
    }
}

// Needs no booted game: an unknown name gives a result that is not set instead of an error.
TEST(FrontEndResourcesTest, AMissingFontIsNone) {
    EXPECT_FALSE(FrontEndResources::Load("NoSuchFont").IsSet());
}

TEST_F(LocalisedTextTest, AKeyedScreenTextShowsItsFixedKeyWhateverKeyItHeld) {
    Boot(false);
    const Ref<GameObject> go = ScreenText("keyed")->gameObject();
    // Both keys are set while the object is inactive; activating it replaces MENU_BACK with the
    // fixed key, which the language change then uses too.
    go->SetActive(false);
    const Ref<KeyedLocalizedUiText> keyed = go->AddComponent<KeyedLocalizedUiText>();
    keyed->set_Key("MENU_BACK");
    keyed->fixedKey = "MENU_QUIT";
    go->SetActive(true);
    EXPECT_EQ(keyed->get_Key(), "MENU_QUIT");
    EXPECT_EQ(PaintedText("keyed")->text, "Quit");
    ASSERT_TRUE(localisation->LoadLanguage("fr"));
    AnnounceLanguage();
    EXPECT_EQ(PaintedText("keyed")->text, "Quitter");
}

}  // namespace
