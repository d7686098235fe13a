/*
 * Checks the file locations handed out for each platform code, the functions that read text from
 * such files, and the debug text file written to one of them. The fixture puts the player's data
 * and the game's content in two sibling folders, so the start of a path shows which side it
 * belongs to. Tests choose a platform with On and then ask for the paths, which have to follow the
 * platform set at that moment. The reading tests also install a resource lookup that answers for
 * files missing on disk.
 */
#include "game/core/platform/PlatformPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "game/core/DebugTextFile.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"

using namespace game;
using engine::Application;
using engine::RuntimePlatform;

namespace {

class PlatformPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetDataDirectory(folder.path() + "/user");
        Application::SetAssetsDirectory(folder.path() + "/app");
        data = folder.path() + "/app";
    }
    void TearDown() override {
        // The platform, the directories and the lookup are shared by the whole process. Without
        // this the next test would start with this test's folders and canned resource text.
        Application::ResetForTests();
        JsonDataFile::resourceTextLookup = nullptr;
    }
    static void On(int code) { Application::set_platform(static_cast<RuntimePlatform>(code)); }

    testsupport::TempFolder folder;
    std::string data;
};

TEST_F(PlatformPathsTest, DataFilesSitInTheDataFolderOnEveryPlatform) {
    for (int code : {0, 1, 2, 3, 7, 8, 9, 11, 13, 20}) {
        On(code);
        const std::string df = data + "/Data/";
        EXPECT_EQ(PlatformPaths::get_DataFolder(), df);
        const std::string files[] = {PlatformPaths::GetGameStateVariablesPath(), PlatformPaths::GetGameStateFilePath(),
                                     PlatformPaths::GetZoneCommandsPath(),       PlatformPaths::GetZoneTablePath(),
                                     PlatformPaths::GetLevelListPath(),
                                     PlatformPaths::GetVoiceLineTablePath(),     PlatformPaths::GetDamageTablePath(),
                                     PlatformPaths::GetLanguageListPath(),       PlatformPaths::GetInsightCataloguePath()};
        for (const std::string& f : files) {
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. The size check after it rules out a path that is just the folder.
            EXPECT_EQ(f.rfind(df, 0), 0u) << f;
            EXPECT_GT(f.size(), df.size()) << f;
        }
        EXPECT_EQ(PlatformPaths::GetInsightCataloguePath(), df + "Insights.json");
        EXPECT_EQ(PlatformPaths::GetLocalisationFolder(), df);
        EXPECT_EQ(PlatformPaths::GetLocalisationSubfolder(), "Localisation/");
        // Written on every start: with the player's data, never in the (maybe read-only) content.
        EXPECT_EQ(PlatformPaths::GetDebugTextFilePath(), Application::persistentDataPath() + "/DebugText.txt");
        EXPECT_EQ(PlatformPaths::GetEventTracePath(), data + "/EventTrace.json");
        EXPECT_EQ(PlatformPaths::GetStorageFolder(), data + "/Storage");
        EXPECT_EQ(PlatformPaths::GetStorageLocationPrefix(), "file://" + data + "/");
        EXPECT_EQ(PlatformPaths::GetStreamingInputPath(), Application::streamingAssetsPath() + "/InputMappings.json");
        // The persistent folder is the engine's, unchanged, on every platform.
        EXPECT_EQ(PlatformPaths::get_PersistentFolder(), Application::persistentDataPath());
        EXPECT_EQ(PlatformPaths::GetSaveFilePath(), Application::persistentDataPath() + "/save.dat");
        EXPECT_EQ(PlatformPaths::GetSaveCopyPath(), Application::persistentDataPath() + "/save_default.dat");
    }
    EXPECT_EQ(PlatformPaths::GetUserBindingsFileName(), "user_bindings.cfg");
}

TEST_F(PlatformPathsTest, PlatformDataRootAndStreamingNameDependOnThePlatform) {
    struct Case {
        int code;
        std::string root;
        std::string streamingName;
    };
    // The ".." parts are compared as text and stay unresolved. The root climbs two levels for code
    // 1, one level for codes 2 and 13, and none for the others. Codes 0 and 1 share the Mac name
    // although their roots differ.
    const Case cases[] = {{0, "", "InputMac"},     {1, "/../..", "InputMac"}, {2, "/..", "InputDefault"},
                          {13, "/..", "InputDefault"}, {8, "", "InputDefault"}, {11, "", "InputDefault"}};
    for (const Case& c : cases) {
        On(c.code);
        EXPECT_EQ(PlatformPaths::get_PlatformDataRoot(), data + c.root) << c.code;
        EXPECT_EQ(PlatformPaths::GetStreamingPlatformPath(), Application::streamingAssetsPath() + "/" + c.streamingName)
            << c.code;
    }
}

TEST_F(PlatformPathsTest, DefaultBindingsScriptByPlatform) {
    const std::string df = data + "/Data/";
    struct Case {
        int code;
        std::string path;
    };
    // A platform without a script of its own gets an empty path, so a caller has to take empty as
    // "none". Code 13 is the one row whose script lies outside the Data folder, one level above
    // the content.
    const Case cases[] = {{0, df + "bindings_mac.cfg"},     {1, df + "bindings_mac.cfg"},
                          {2, df + "bindings_windows.cfg"}, {7, df + "bindings_windows.cfg"},
                          {8, df + "bindings_ios.cfg"},     {9, df + "bindings_ps3.cfg"},
                          {11, df + "bindings_android.cfg"}, {13, data + "/../bindings_linux.cfg"},
                          {3, ""}, {4, ""}, {5, ""}, {6, ""}, {10, ""}, {12, ""}, {20, ""}};
    for (const Case& c : cases) {
        On(c.code);
        EXPECT_EQ(PlatformPaths::GetDefaultBindingsScriptPath(), c.path) << c.code;
    }
}

// The player's script is the player's data folder's: beside a content folder in a shared place,
// another user could have put one.
TEST_F(PlatformPathsTest, ConsoleStartupScriptByPlatformWithTheSwitchOff) {
    struct Case {
        int code;
        std::string path;
    };
    const std::string own = Application::persistentDataPath() + "/console.cfg";
    // Code 11 is the exception: its script comes from the content's Data folder, while the other
    // rows use the one in the player's persistent folder.
    const Case cases[] = {{0, own}, {1, own}, {2, own}, {7, own}, {11, data + "/Data/console_android.cfg"}, {8, own}, {13, own}};
    for (const Case& c : cases) {
        On(c.code);
        EXPECT_EQ(PlatformPaths::GetConsoleStartupScriptPath(), c.path) << c.code;
    }
}

TEST_F(PlatformPathsTest, ReadTextIfExistsIsFileOnlyAndNeverFails) {
    // This lookup has an answer for any name. The empty results below therefore show that
    // ReadTextIfExists does not ask it.
    JsonDataFile::resourceTextLookup = [](const std::string&) { return std::string("resource"); };
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(folder.Write("a.txt", "héllo")), "héllo");
    // An empty file and a missing one give the same result, so a caller cannot tell them apart by
    // the text.
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(folder.Write("empty.txt", "")), "");
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(folder.path() + "/missing.txt"), "");
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(folder.path()), "");  // a folder cannot be read as a file
}

TEST_F(PlatformPathsTest, ReadScriptTextPrefersTheFileThenTheDataLoader) {
    // The first three bytes are the UTF-8 byte order mark, which must not reach the script: only
    // "wait 1" comes back. The lookup knows "boot" as well, so this also shows that the file on
    // disk wins.
    const std::string path = folder.Write("s/boot.cfg", "\xEF\xBB\xBFwait 1");
    JsonDataFile::resourceTextLookup = [](const std::string& name) -> std::optional<std::string> {
        if (name == "boot" || name == "packed") return std::string("from resources");
        return std::nullopt;
    };
    EXPECT_EQ(PlatformPaths::ReadScriptText(path), "wait 1");
    // The lookup is asked for the bare name: the folder and ".cfg" are dropped, so this path
    // becomes "packed". A name that neither the disk nor the lookup knows gives empty text, not an
    // error.
    EXPECT_EQ(PlatformPaths::ReadScriptText(folder.path() + "/packed.cfg"), "from resources");
    EXPECT_EQ(PlatformPaths::ReadScriptText(folder.path() + "/nothing.cfg"), "");
}

TEST_F(PlatformPathsTest, DebugTextFileWritesOnlyOnDesktopPlayers) {
    // With the folder in place from the start, the file that stays absent under code 8 is due to
    // the platform and not to a missing folder.
    std::filesystem::create_directories(Application::persistentDataPath());
    const std::string path = PlatformPaths::GetDebugTextFilePath();
    On(8);
    DebugTextFile::Append("phone");
    EXPECT_FALSE(std::filesystem::exists(path));
    On(2);
    DebugTextFile::Append("a");
    DebugTextFile::Append("b");
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(path), "ab");
    DebugTextFile::Clear();
    // Clear empties the file but keeps it. This needs its own check, because reading a missing
    // file would give empty text too.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(PlatformPaths::ReadTextIfExists(path), "");
    EXPECT_FALSE(std::filesystem::exists(data + "/DebugText.txt")) << "nothing is written into the content";
    std::filesystem::remove_all(Application::persistentDataPath());
    DebugTextFile::Append("no folder");  // logged, not thrown
}

// A link planted under the debug text file's name (by another user, in a shared data folder) is
// replaced by the file, never written through: the file it points at stays as it was.
TEST_F(PlatformPathsTest, TheDebugTextFileFollowsNoLinkPlantedInItsPlace) {
    On(2);
    const std::string path = PlatformPaths::GetDebugTextFilePath();
    const std::string victim = folder.Write("private/notes.txt", "the player's");
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "Clear" : "Append");
        // Removing a link deletes the link and not its target, and removing a path that does not
        // exist is no error. Each round can thus plant its own link, whatever the round before
        // left behind.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(victim, path);
        if (clear) DebugTextFile::Clear();
        else DebugTextFile::Append("line");
        EXPECT_EQ(PlatformPaths::ReadTextIfExists(victim), "the player's");
        EXPECT_FALSE(std::filesystem::is_symlink(path));
        // After Append the file holds just "line", so the text of the link's target was not
        // carried over into the new file either.
        EXPECT_EQ(PlatformPaths::ReadTextIfExists(path), clear ? "" : "line");
    }
}

}  // namespace
