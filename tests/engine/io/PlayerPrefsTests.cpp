/*
 * Writes preferences through PlayerPrefs and reads them back after ReloadForTests, which drops the
 * values in memory and so stands in for a restart. A value reaches the disk only through Save; the
 * setters and DeleteKey change memory alone. Other tests put a damaged, oversized or oddly shaped
 * file at FilePath and check what is still readable and what is kept under a .rejected name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/TempDir.h"
#include "engine/object/Debug.h"

using namespace engine;
using engine::testing::TempDir;

namespace {

// Each test gets its own data folder and a store that has not been read yet.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // The folder is set before the reload, so the next read looks in this test's folder.
    void SetUp() override {
        Application::SetDataDirectory(dir_.str());
        PlayerPrefs::ReloadForTests();
    }
    // The crash switch and the data folder are static state that outlives the fixture, so both are
    // put back even when a failed ASSERT ends a test early. dir_ is destroyed after this, once
    // nothing points at it.
    void TearDown() override {
        File::SetCrashBeforeRenameForTests(false);
        PlayerPrefs::ReloadForTests();
        Application::ResetForTests();
    }
    TempDir dir_;
};

}  // namespace

TEST_F(PlayerPrefsTest, ValuesSurviveASaveAndRestart) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("volume", 0.1f);
    // JSON has no literal for infinity, so this value needs handling of its own to come back.
    PlayerPrefs::SetFloat("far", std::numeric_limits<float>::infinity());
    // A two-byte UTF-8 character, quotes and a newline: the last two must be escaped in JSON.
    PlayerPrefs::SetString("name", "Ren\xC3\xA9 \"the\" fox\n");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::LastSaveError(), "");
    EXPECT_EQ(Path::GetDirectoryName(PlayerPrefs::FilePath()), Application::persistentDataPath());

    PlayerPrefs::ReloadForTests();

    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);  // exact: floats round-trip
    EXPECT_EQ(PlayerPrefs::GetFloat("far"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ren\xC3\xA9 \"the\" fox\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string counts as a value, so the default is not used.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostOnRestart) {
    PlayerPrefs::SetInt("kept", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("lost", 2);
    // A deletion is as unsaved as a set: the reload brings the key back with its saved 1.
    PlayerPrefs::DeleteKey("kept");
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
    PlayerPrefs::SetString("text", "12");
    PlayerPrefs::SetInt("number", 3);
    PlayerPrefs::SetFloat("ratio", 2.5f);

    EXPECT_EQ(PlayerPrefs::GetInt("missing", 42), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("text", -1), -1);
    // Numbers are not converted between types: 2.5 is not cut down to 2, and below the int 3 is
    // not widened to 3.0.
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("number", 9.0f), 9.0f);
    EXPECT_EQ(PlayerPrefs::GetString("number", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    PlayerPrefs::SetInt("text", 5);  // a setter replaces the type too
    EXPECT_EQ(PlayerPrefs::GetInt("text"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("text", "none"), "none");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::ReloadForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTest, DamagedFileReadsAsEmptyAndStaysUntilSave) {
    const std::string path = PlayerPrefs::FilePath();
    const Bytes garbage = {0x00, 0xFF, '{', '"', 0x13, 0x37, 0xC3};
    File::WriteAllBytes(path, garbage);

    // The store is still unread after SetUp, so this first lookup is what loads the garbage and
    // leaves the copy checked below.
    EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
    EXPECT_EQ(PlayerPrefs::GetInt("anything", 5), 5);
    EXPECT_EQ(File::ReadAllBytes(path), garbage);  // reading never rewrites it
    // The next save replaces it, so the damaged file is kept aside first, and the log says so.
    EXPECT_EQ(File::ReadAllBytes(path + ".rejected"), garbage);
    EXPECT_TRUE(Debug::Contains(path + ".rejected"));

    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Save();
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

// Preferences are a few kilobytes: a huge file (227 MB took 1.3 GB and 11 s to read) is moved
// aside unread, and the player's settings start afresh; an earlier one moved aside stays.
TEST_F(PlayerPrefsTest, AFileOverTheCapIsMovedAsideUnread) {
    const std::string path = PlayerPrefs::FilePath();
    const std::string valid = "{\"ints\": {\"huge\": 1}, \"strings\": {\"pad\": \"";
    // The first pass takes the .rejected name; the second finds it in use and must move its file
    // to .rejected.2.
    for (const std::string& aside : {path + ".rejected", path + ".rejected.2"}) {
        SCOPED_TRACE(aside);
        {
            std::ofstream out(path, std::ios::binary);
            // The content is well-formed JSON, so a missing "huge" key shows that the size stopped
            // the load and not a parse error. The padding alone fills the cap, and the text around
            // it pushes the file over.
            out << valid << std::string(PlayerPrefs::kMaxFileBytes, 'x') << "\"}}";
        }
        const std::uintmax_t size = File::Length(path);
        PlayerPrefs::ReloadForTests();
        EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
        // Here the original is gone from its place, while a small damaged file stays there beside
        // its copy.
        EXPECT_FALSE(File::Exists(path));
        ASSERT_TRUE(File::Exists(aside));
        EXPECT_EQ(File::Length(aside), size);
        EXPECT_TRUE(Debug::Contains("16 MB"));
        // This save creates a normal file at the path again, which the next pass overwrites with
        // an oversized one.
        PlayerPrefs::SetInt("fresh", 2);
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::LastSaveError(), "");
        PlayerPrefs::ReloadForTests();
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 2);
    }
}

TEST_F(PlayerPrefsTest, WellFormedJsonOfTheWrongShapeKeepsWhatFits) {
    // The first two have no object at the top, the third has sections of the wrong kind, and the
    // fourth mixes good and bad entries: 99999999999 is beyond a 32-bit int, while ok and t fit
    // and are kept.
    const char* files[] = {
        "[1, 2, 3]",
        "\"text\"",
        R"({"ints": [1], "floats": 3, "strings": null})",
        R"({"ints": {"big": 99999999999, "text": "x", "ok": 4}, "strings": {"s": 5, "t": "fine"}})",
    };
    for (const char* text : files) {
        // Frees the name for each round; otherwise the copy would go to a numbered name and the
        // check below would read an older one.
        File::Delete(PlayerPrefs::FilePath() + ".rejected");
        File::WriteAllText(PlayerPrefs::FilePath(), text);
        PlayerPrefs::ReloadForTests();
        EXPECT_FALSE(PlayerPrefs::HasKey("big")) << text;
        EXPECT_FALSE(PlayerPrefs::HasKey("s")) << text;
        // Anything not understood means the file is kept aside before a save can drop it.
        EXPECT_EQ(File::ReadAllText(PlayerPrefs::FilePath() + ".rejected"), text);
    }
    // The store still holds the last text of the loop, whose good entries survive beside the bad
    // ones.
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("t"), "fine");
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsTheOldFileAndReportsWithoutThrowing) {
    PlayerPrefs::SetInt("score", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("score", 2);
    // With the switch on, the save breaks off before the new content replaces the file, so the
    // disk keeps score 1 while memory holds 2.
    File::SetCrashBeforeRenameForTests(true);
    EXPECT_NO_THROW(PlayerPrefs::Save());
    File::SetCrashBeforeRenameForTests(false);
    // The error is left for the caller to query, and it names the file concerned.
    EXPECT_NE(PlayerPrefs::LastSaveError().find(PlayerPrefs::FilePath()), std::string::npos);

    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1);
}
