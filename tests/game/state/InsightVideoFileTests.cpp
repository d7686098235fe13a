/*
 * Checks how a video's name and language turn into a cache path, a server address and a file
 * address, and which files a removal takes from the cache folder. Each test has its own temporary
 * data directory and a game root, because the language list that decides on valid codes belongs to
 * that root. In() builds the expected paths from the same cache folder call the class offers, so
 * no absolute path is written into the tests.
 */
#include "game/state/InsightVideoFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/data/TestTempFolder.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

using namespace game;

namespace {

class InsightVideoFileTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before GetCacheFolder() is asked, so that the folder is created inside the
        // temporary one.
        engine::Application::SetDataDirectory(folder.path());
        std::filesystem::create_directories(InsightVideoFile::GetCacheFolder());
        // The language list is the root's, as in the game.
        testsupport::MakeGameRoot();
    }
    void TearDown() override {
        // The directory setting outlives the test, while `folder` goes with the fixture; resetting
        // it keeps a later test from pointing at a folder that is gone.
        engine::Application::SetDataDirectory("");
        EngineTest::TearDown();
    }
    static std::string In(const std::string& file) { return InsightVideoFile::GetCacheFolder() + "/" + file; }

    testsupport::TempFolder folder;
};

TEST_F(InsightVideoFileTest, NamesOfThePlainVideoAndOfALanguageVariant) {
    struct Case {
        std::string name, language, local, remote;
    };
    // Taken from the class, so the cases hold for whatever server is set.
    const std::string server = InsightVideoFile::GetServerUrl();
    const Case cases[] = {
        {"stone", "", In("stone~.mp4"), server + "/stone.mp4"},
        {"stone", "fr", In("stone~fr.mp4"), server + "/stone_fr.mp4"},
        {"hill-side_2", "fr", In("hill-side_2~fr.mp4"), server + "/hill-side_2_fr.mp4"},
        // No video: an empty name, a name or language outside letters, digits, '-' and '_'.
        {"", "", "", ""},
        {"../up", "", "", ""},
        {"st*ne", "", "", ""},
        {"stone", "f/r", "", ""},
        // A plain code the language list lacks.
        {"stone", "xx", "", ""},
    };
    for (const Case& c : cases) {
        InsightVideoFile file(c.name, c.language);
        EXPECT_EQ(file.GetLocalPath(), c.local) << c.name << " " << c.language;
        EXPECT_EQ(file.GetRemoteUrl(), c.remote) << c.name << " " << c.language;
        EXPECT_EQ(file.GetFileUrl(), c.local.empty() ? "" : "file://" + c.local);
        EXPECT_FALSE(file.RefreshDownloaded());
    }
    EXPECT_EQ(InsightVideoFile::GetCacheFolder(), engine::Path::Combine(engine::Application::temporaryCachePath(), "InsightVideos"));
}

TEST_F(InsightVideoFileTest, RemovingTheVariantsOfAVideoTakesNoOtherVideo) {
    // What belongs to "stone" is what starts with "stone~", including the unfinished
    // "stone~de.mp4.tmp". "stones~.mp4" and "stone2~fr.mp4" have another name before the '~', and
    // "stone.mp4" has no '~' at all.
    for (const char* f : {"stone~.mp4", "stone~fr.mp4", "stone~de.mp4.tmp", "stones~.mp4", "stone2~fr.mp4", "stone.mp4"})
        engine::File::WriteAllText(In(f), "v");
    InsightVideoFile french("stone", "fr");
    EXPECT_TRUE(french.RefreshDownloaded());
    // The path passed in is the one file to spare: the French variant stays while the plain one
    // and the .tmp go.
    french.DeleteCachedVariants(french.GetLocalPath());
    EXPECT_TRUE(french.RefreshDownloaded());
    EXPECT_FALSE(std::filesystem::exists(In("stone~.mp4")));
    EXPECT_FALSE(std::filesystem::exists(In("stone~de.mp4.tmp")));
    for (const char* kept : {"stones~.mp4", "stone2~fr.mp4", "stone.mp4"}) EXPECT_TRUE(std::filesystem::exists(In(kept))) << kept;
    // Deleted behind its back: the refresh says so.
    french.DeleteCachedVariants();
    // The flag still holds the last refresh's answer, so code that needs the present state must
    // refresh first.
    EXPECT_TRUE(french.get_IsDownloaded());
    EXPECT_FALSE(french.RefreshDownloaded());
    // An empty name has no variants to remove.
    InsightVideoFile("", "").DeleteCachedVariants();
    // Were the empty name taken as a prefix, this file could have gone too.
    EXPECT_TRUE(std::filesystem::exists(In("stone.mp4")));
}

}  // namespace
