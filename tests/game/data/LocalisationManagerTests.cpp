/*
 * Runs the localisation manager against a small set of language files in a temporary folder, and
 * then against the shipped ones. Constructing a manager reads the language list and loads the
 * device language, so directories, files and system language have to be set before that.
 * LoadLanguage either swaps in a whole table or answers false and leaves the current one as it
 * was. A successful switch also reaches the widget kit's Localization and the labels that use it.
 * The last tests of the fixture and the two shipped ones add the console override and a search of
 * the log for repeated keys.
 */
#include "game/data/LocalisationManager.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/object/Debug.h"
#include "game/core/Boot.h"
#include "game/core/GameRoot.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"
#include "game/tools/console/DevConsole.h"
#include "kits/widgets/Localization.h"
#include "kits/widgets/UILabel.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

using namespace game;
using kits::widgets::Localization;

namespace {

// Four listed languages for four outcomes: "en" and "sv" have good tables, "xx" has no file and
// "br" has one that does not parse.
constexpr const char* kList = R"({
  "entry": {"name": "English", "choice": "English", "code": "en", "key": "LANG_EN", "font": "A", "smallFont": "B"},
  "entry": {"name": "Svenska", "choice": "Swedish", "code": "sv", "key": "LANG_SV", "font": "C", "smallFont": "D"},
  "entry": {"name": "Missing", "choice": "Missing", "code": "xx", "key": "LANG_XX", "font": "", "smallFont": ""},
  "entry": {"name": "Broken", "choice": "Broken", "code": "br", "key": "LANG_BR", "font": "", "smallFont": ""}
})";

class LocalisationManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        JsonDataFile::resourceTextLookup = nullptr;
        engine::Application::SetAssetsDirectory(folder.path() + "/app");
        engine::Application::SetDataDirectory(folder.path() + "/user");
        // Fixed so that the table a new manager loads does not depend on the machine running the
        // test.
        engine::Application::set_systemLanguage(engine::SystemLanguage::English);
        folder.Write("app/Data/Languages.json", kList);
        // In a raw string the three backslashes and quote reach the file as they stand. JSON
        // decoding leaves one backslash before each quote, and the manager removes that too,
        // giving say "hi".
        folder.Write("app/Data/Localisation/en.json", R"({
            "entry": {"key": "HELLO", "text": "Hello"},
            "entry": {"key": "QUOTE", "text": "say \\\"hi\\\""},
            "entry": {"key": "HELLO", "text": "Hi again"}
        })");
        folder.Write("app/Data/Localisation/sv.json", R"({"entry": {"key": "HELLO", "text": "Hej"}})");
        // The first entry is complete and the text breaks off after it, so a loader that kept what
        // it had read would show "Broken".
        folder.Write("app/Data/Localisation/br.json", R"({"entry": {"key": "HELLO", "text": "Broken"}, )");
        // Lies one folder above the tables, so "../Elsewhere" would lead to a real file and its
        // refusal cannot be put down to a missing one.
        folder.Write("app/Data/Elsewhere.json", R"({"entry": {"key": "HELLO", "text": "Outside"}})");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The directories point into the temporary folder, which goes away with the fixture, so
        // they are reset for the tests that follow.
        engine::Application::ResetForTests();
    }
    testsupport::TempFolder folder;
};

TEST_F(LocalisationManagerTest, StringsComeFromTheCurrentLanguageOrAreTheKey) {
    LocalisationManager manager;  // the device language: English
    EXPECT_EQ(manager.get_LoadedLanguage(), "en");
    EXPECT_EQ(manager.GetString("HELLO"), "Hello");  // the first of a repeated key
    EXPECT_TRUE(engine::Debug::Contains("key \"HELLO\" repeated"));
    EXPECT_EQ(manager.GetString("QUOTE"), "say \"hi\"");
    EXPECT_EQ(manager.GetString("NOPE"), "NOPE");
    ASSERT_TRUE(manager.LoadLanguage("sv"));
    EXPECT_EQ(manager.GetString("HELLO"), "Hej");
    // "QUOTE" is in the English table alone. The key comes back because a switch replaces the
    // table and does not fall back to the old one.
    EXPECT_EQ(manager.GetString("QUOTE"), "QUOTE");
    EXPECT_EQ(engine::PlayerPrefs::GetString(Localization::kLanguagePrefsKey), "sv");
}

TEST_F(LocalisationManagerTest, AnEmptyLanguageLoadsTheDefault) {
    engine::Application::set_systemLanguage(engine::SystemLanguage::Swedish);
    LocalisationManager manager;
    EXPECT_EQ(manager.get_LoadedLanguage(), "sv");
    // The device language is Swedish here, so getting "en" shows that an empty code means the
    // fixed default and not the device's choice.
    ASSERT_TRUE(manager.LoadLanguage(""));
    EXPECT_EQ(manager.get_LoadedLanguage(), "en");
    EXPECT_EQ(manager.GetString("HELLO"), "Hello");
}

TEST_F(LocalisationManagerTest, OnlyListedCodesNameATable) {
    LocalisationManager manager;
    // Codes that would point the table path elsewhere, or differ only in case.
    for (const char* code : {"../Elsewhere", "/etc/passwd", "EN", "en/../Elsewhere", "fr"}) {
        EXPECT_FALSE(manager.LoadLanguage(code)) << code;
        EXPECT_EQ(manager.get_LoadedLanguage(), "en") << code;
        EXPECT_EQ(manager.GetString("HELLO"), "Hello") << code;
    }
    EXPECT_EQ(manager.FindLanguage("EN"), nullptr);
    ASSERT_NE(manager.FindLanguage("sv"), nullptr);
    EXPECT_EQ(manager.FindLanguage("sv")->displayName, "Svenska");
    // The list keeps "xx" and "br" although their tables cannot be loaded; a listed code is no
    // promise that LoadLanguage succeeds.
    EXPECT_EQ(manager.GetLanguages().size(), 4u);
}

TEST_F(LocalisationManagerTest, AMissingOrBrokenTableIsNoLanguageChange) {
    LocalisationManager manager;
    EXPECT_FALSE(manager.LoadLanguage("xx"));  // listed, but no table file
    EXPECT_FALSE(manager.LoadLanguage("br"));  // a table that does not parse
    EXPECT_EQ(manager.get_LoadedLanguage(), "en");
    EXPECT_EQ(Localization::language(), "en");
    EXPECT_EQ(manager.GetString("HELLO"), "Hello");
    // The broken table has no "QUOTE", so this lookup would give the bare key if the old table had
    // been cleared before the new one was parsed.
    EXPECT_EQ(manager.GetString("QUOTE"), "say \"hi\"");  // the whole old table, not part of it
}

TEST_F(LocalisationManagerTest, WithoutALanguageListOnlyTheDefaultLoads) {
    // The Swedish table stays on disk, but with no list to name its code it is refused; the
    // default loads without being listed.
    std::remove((folder.path() + "/app/Data/Languages.json").c_str());
    LocalisationManager manager;
    EXPECT_EQ(manager.get_LoadedLanguage(), "en");
    EXPECT_FALSE(manager.LoadLanguage("sv"));
}

TEST_F(LocalisationManagerTest, SwitchingLanguageRelabelsInstalledLabels) {
    LocalisationManager manager;
    const Ref<GameObject> go = GameObject::Create("label");
    const Ref<kits::widgets::UILabel> label = go->AddComponent<kits::widgets::UILabel>();
    const Ref<kits::widgets::UILocalize> localize = go->AddComponent<kits::widgets::UILocalize>();
    localize->set_key("HELLO");
    // Called by hand for the first text. The later change to "Hej" comes from LoadLanguage, with
    // no further call here.
    localize->OnLocalize();
    EXPECT_EQ(label->text(), "Hello");
    int told = 0;
    // Added after the manager's own first load, so the count of 1 belongs to the switch alone.
    Localization::onLocalize() += engine::Delegate<void()>([&] { ++told; });
    ASSERT_TRUE(manager.LoadLanguage("sv"));
    EXPECT_EQ(label->text(), "Hej");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Localization::Get("HELLO"), "Hej");  // the kit reads the manager's one dictionary
    EXPECT_EQ(Localization::Get("NOPE"), "NOPE");
}

TEST_F(LocalisationManagerTest, TheOverrideVariableForcesAListedTable) {
    game::Boot();
    LocalisationManager* manager = testsupport::RootManager<LocalisationManager>();
    ASSERT_NE(manager, nullptr);
    // The value carries its own quotation marks, and the override still has to find the code sv
    // inside them.
    DevConsole::get_Instance()->AddVariable(LocalisationManager::kOverrideVariable,
                                            GameVariable::CreateString("\"sv\"", false));
    // The call asks for English and answers true, yet the table loaded is the override's.
    ASSERT_TRUE(manager->LoadLanguage("en"));
    EXPECT_EQ(manager->get_LoadedLanguage(), "sv");
    EXPECT_EQ(manager->GetString("HELLO"), "Hej");
    // An override that is not a listed code changes nothing either.
    DevConsole::get_Instance()->AddVariable(LocalisationManager::kOverrideVariable,
                                            GameVariable::CreateString("../Elsewhere", false));
    // A bad override makes the call fail; it does not fall back to the "en" that was asked for,
    // and the Swedish table stays.
    EXPECT_FALSE(manager->LoadLanguage("en"));
    EXPECT_EQ(manager->GetString("HELLO"), "Hej");
}

TEST(ShippedLocalisationTest, EveryListedLanguageWithATableLoadsAndEnglishAndFrenchDo) {
    JsonDataFile::resourceTextLookup = nullptr;
    // These tests do without the fixture: the reset brings the default directories back, so the
    // manager reads the shipped files.
    engine::Application::ResetForTests();
    LocalisationManager manager;
    ASSERT_GE(manager.GetLanguages().size(), 2u);
    ASSERT_TRUE(manager.LoadLanguage("en"));
    const std::string english = manager.GetString("MENU_CONTINUE");
    ASSERT_TRUE(manager.LoadLanguage("fr"));
    EXPECT_NE(manager.GetString("MENU_CONTINUE"), english);
    // Needed beside the check above: a key missing from the French table would come back as itself
    // and still differ from the English text.
    EXPECT_NE(manager.GetString("MENU_CONTINUE"), "MENU_CONTINUE");
    for (const LanguageInfo& info : manager.GetLanguages()) EXPECT_TRUE(manager.LoadLanguage(info.languageCode)) << info.languageCode;
}

// A repeated key keeps its first text, so a later translation of it is lost (and each start warns).
TEST(ShippedLocalisationTest, EveryListedLanguagesTableLoadsWithoutARepeatedKey) {
    JsonDataFile::resourceTextLookup = nullptr;
    engine::Application::ResetForTests();
    LocalisationManager manager;
    ASSERT_GE(manager.GetLanguages().size(), 2u);
    for (const LanguageInfo& info : manager.GetLanguages()) {
        // Cleared in each round so that a repeated key is blamed on the language just loaded, and
        // not on the constructor's load or an earlier round.
        engine::Debug::ClearEntries();
        EXPECT_TRUE(manager.LoadLanguage(info.languageCode)) << info.languageCode;
        for (const engine::LogEntry& entry : engine::Debug::Entries())
            EXPECT_EQ(entry.message.find("repeated"), std::string::npos) << info.languageCode << ": " << entry.message;
    }
}

}  // namespace
