/*
 * Runs GameOptions inside a booted game root, with a save store in a temporary folder and an audio
 * configuration built from the option class's own category lists. The fixture sets the device
 * language and audio categories before Boot, then takes the options manager from the root. The
 * static links are replaced by lambdas that record calls, so tests can check what a load or a
 * setter pushes outwards. Most tests first hand the store over with OnLoadSettings, because loads
 * and setters throw until that has happened.
 */
#include "game/core/GameOptions.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "game/core/Boot.h"
#include "game/core/GameRoot.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"
#include "game/core/AsyncSaveWriter.h"
#include "kits/audio/AudioController.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

using namespace game;
using kits::audio::AudioController;

namespace {

// Yields one JSON entry per category name. For the names X and Y alone the result would be
// {"categories": [{"name": "X"},{"name": "Y"}]}. Names go in unescaped, so a quote or backslash in
// one would break the JSON.
std::string Categories() {
    std::string text = R"({"categories": [)";
    bool first = true;
    // Captures by reference, so the comma state carries over from one list to the next and only
    // the very first name goes without a comma.
    auto add = [&](const auto& names) {
        for (const char* name : names) {
            text += std::string(first ? "" : ",") + R"({"name": ")" + name + R"("})";
            first = false;
        }
    };
    add(GameOptions::kVolumeACategories);
    add(GameOptions::kVolumeBCategories);
    add(GameOptions::kVolumeCCategories);
    return text + "]}";
}

class GameOptionsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Static state, so a lookup left by an earlier test would otherwise carry over into this
        // one.
        JsonDataFile::resourceTextLookup = nullptr;
        engine::Application::SetDataDirectory(folder.path());
        // French differs from the fallback language, which lets a test tell the device language
        // from the fallback.
        engine::Application::set_systemLanguage(engine::SystemLanguage::French);
        ASSERT_TRUE(AudioController::LoadConfigText(Categories()));
        game::Boot();
        options = testsupport::RootManager<GameOptions>();
        ASSERT_NE(options, nullptr);
        store = std::make_unique<AsyncSaveWriter>();
        store->set_Path(folder.path() + "/options.sav");
        // These lambdas capture the fixture while the links are static, so TearDown has to replace
        // them before the fixture is gone.
        GameOptions::links().setTouchLayout = [this](int v) { layouts.push_back(v); };
        GameOptions::links().setTouchSetting = [this](int v) { settings.push_back(v); };
        GameOptions::links().applyLanguageFonts = [this](const LanguageInfo& l) { fonts.push_back(l.languageCode); };
        GameOptions::links().refreshPrompts = [this] { ++promptRefreshes; };
    }
    void TearDown() override {
        // Lets a pending write finish before the store and its folder are destroyed.
        store->WaitForWrite();
        EngineTest::TearDown();
        GameOptions::links() = GameOptions::Links();
        AudioController::Clear();
        engine::Application::ResetForTests();
    }
    static float Volume(const char* category) { return AudioController::GetCategoryVolume(category); }

    // Declared before the store and therefore destroyed after it, so the folder outlasts the
    // object that writes into it.
    testsupport::TempFolder folder;
    GameOptions* options = nullptr;
    std::unique_ptr<AsyncSaveWriter> store;
    std::vector<int> layouts, settings;
    std::vector<std::string> fonts;
    int promptRefreshes = 0;
};

TEST_F(GameOptionsTest, AnEmptyStoreGivesTheDefaultsAndTheDeviceLanguage) {
    // Moved away from 1.0 first, so the later check proves that the load applied the default
    // volume.
    AudioController::SetCategoryVolume("Music", 0.2f);
    options->OnLoadSettings(store.get());
    const GameOptionsData d = options->get_Data();
    EXPECT_EQ(d.volumeA, 1.0f);
    EXPECT_EQ(d.volumeB, 1.0f);
    EXPECT_EQ(d.volumeC, 1.0f);
    EXPECT_TRUE(d.switchA && d.switchB && d.switchC);
    EXPECT_EQ(d.touchLayout, 1);
    EXPECT_EQ(d.touchSetting, 0);
    ASSERT_TRUE(d.language.has_value());
    EXPECT_EQ(d.language->languageCode, "fr");
    EXPECT_EQ(fonts, (std::vector<std::string>{"fr"}));
    EXPECT_EQ(Volume("Music"), 1.0f);
    EXPECT_TRUE(layouts.empty() && settings.empty());  // defaults are not pushed to the touch controls
}

TEST_F(GameOptionsTest, SettersWriteTheirKeysAndALoadReadsThemBack) {
    options->OnLoadSettings(store.get());
    options->SetBoolOptionB(false);
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::SubtitlesHidden)), "1");  // stored inverted
    options->SetBoolOptionC(true);
    // The same inversion the other way round: true is stored as 0.
    EXPECT_EQ(store->GetInt(GameOptions::KeyText(OptionKey::InsightSubtitlesHidden)), 0);
    options->SetBoolOption(false);
    options->SetVolumeA(0.25f);
    options->SetVolumeC(0.75f);
    options->SetTouchLayout(3);
    EXPECT_EQ(layouts, (std::vector<int>{3}));

    options->Load();
    EXPECT_FALSE(options->get_BoolOptionB());
    EXPECT_TRUE(options->get_BoolOptionC());
    EXPECT_FALSE(options->get_BoolOptionA());
    EXPECT_EQ(options->get_VolumeA(), 0.25f);
    EXPECT_EQ(options->get_VolumeC(), 0.75f);
    EXPECT_EQ(Volume("MenuMusic"), 0.25f);
    EXPECT_EQ(Volume("Voice"), 0.75f);
    EXPECT_EQ(options->get_TouchLayout(), 3);
    EXPECT_EQ(layouts, (std::vector<int>{3, 3}));  // key 8 stored: applied by the load
    EXPECT_TRUE(settings.empty());                 // key 9 not stored: not applied
}

TEST_F(GameOptionsTest, VolumeBSetsItsFourCategoriesAndSavesOnce) {
    options->OnLoadSettings(store.get());
    // Drains whatever the load may have queued, so the next wait concerns the volume change.
    store->WaitForWrite();
    options->SetVolumeB(0.5f);
    for (const char* category : GameOptions::kVolumeBCategories) EXPECT_EQ(Volume(category), 0.5f) << category;
    EXPECT_EQ(Volume("Music"), 1.0f);
    store->WaitForWrite();
    // A second writer reads the file afresh, which shows that the value reached the disk and not
    // just the first store's memory.
    AsyncSaveWriter reread;
    reread.Load(store->get_Path());
    EXPECT_EQ(reread.GetFloat(GameOptions::KeyText(OptionKey::VolumeEffects)), 0.5f);
}

TEST_F(GameOptionsTest, AStoredLanguageIsLoadedAndAnUnlistedOneFallsBack) {
    // With an English device and English loaded below, a result of "fr" can only come from the
    // stored code.
    engine::Application::set_systemLanguage(engine::SystemLanguage::English);
    store->SetValue(GameOptions::KeyText(OptionKey::LanguageCode), std::string("fr"));
    testsupport::RootManager<LocalisationManager>()->LoadLanguage("en");
    options->OnLoadSettings(store.get());
    ASSERT_TRUE(options->get_Language().has_value());
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_EQ(testsupport::RootManager<LocalisationManager>()->get_LoadedLanguage(), "fr");

    store->SetValue(GameOptions::KeyText(OptionKey::LanguageCode), std::string("../../etc"));
    options->Load();
    EXPECT_EQ(options->get_Language()->languageCode, GameOptions::kFallbackLanguageCode);
    EXPECT_EQ(fonts.back(), "en");
}

TEST_F(GameOptionsTest, SetLanguageLoadsStoresAndRefreshesPrompts) {
    options->OnLoadSettings(store.get());
    LocalisationManager* localisation = testsupport::RootManager<LocalisationManager>();
    const LanguageInfo french = *localisation->FindLanguage("fr");
    ASSERT_TRUE(options->SetLanguage(french));
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::LanguageChoice)), french.storedChoice);
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::LanguageCode)), "fr");
    EXPECT_EQ(promptRefreshes, 1);
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_EQ(localisation->GetString("MENU_QUIT"), "Quitter");

    // A language without a table: refused, nothing stored, the current language kept.
    LanguageInfo bogus = french;
    // Only the code changes; the stored choice is still the French one, so the refusal rests on
    // the code.
    bogus.languageCode = "zz";
    EXPECT_FALSE(options->SetLanguage(bogus));
    EXPECT_EQ(store->GetString(GameOptions::KeyText(OptionKey::LanguageCode)), "fr");
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_EQ(promptRefreshes, 1);
}

TEST_F(GameOptionsTest, WithoutAStoreEveryChangeIsAnError) {
    EXPECT_THROW(options->Load(), engine::InvalidOperationException);
    // The throw leaves the value untouched: volume A still reads 0 below, not 0.5.
    EXPECT_THROW(options->SetVolumeA(0.5f), engine::InvalidOperationException);
    EXPECT_THROW(options->SetBoolOption(true), engine::InvalidOperationException);
    // A freshly built manager holds zeroes until its first load.
    EXPECT_EQ(options->get_VolumeA(), 0.0f);
    EXPECT_FALSE(options->get_BoolOptionA());
}

}  // namespace
