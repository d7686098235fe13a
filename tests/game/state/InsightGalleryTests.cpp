// The insight catalogue as read from its file, the gallery model built from it and the save,
// the names of the insight videos, and the status line of a download.
#include <gtest/gtest.h>

#include "game/state/SaveGameManagerFixture.h"
#include "game/core/WebUtils.h"
#include "game/state/Insight.h"
#include "game/state/InsightGallery.h"
#include "game/state/InsightVideoFile.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace savetest;

// Joins the save, the catalogue file and the gallery model, so a test can change one of them and
// watch the others. The model is a snapshot: changes to the save show only after the next
// BuildGallery().
class InsightGalleryTest : public SaveManagerTest {
protected:
    // Without the two insights every new save unlocks.
    void SetUp() override {
        SaveManagerTest::SetUp();
        // Runs after the base set-up, so the unlocked counts below start from 0.
        store->Set("UnlockedInsights", SaveValue(std::string("")));
    }
    // The catalogue is static, so writing the file alone changes nothing; LoadCatalogue() has to
    // read it again.
    void WriteCatalogue(const std::string& text) {
        engine::File::WriteAllText(PlatformPaths::GetInsightCataloguePath(), text);
        Insight::LoadCatalogue();
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        // Id and name are joined so that one comparison covers order and both fields; a record
        // without an id shows up as ":eight".
        for (const InsightRecord& r : Insight::GetCatalogue()) out.push_back(r.Id + ":" + r.Name);
        return out;
    }
    InsightGallery& Gallery() { return *testsupport::RootManager<InsightGallery>(); }
    std::string Newest() {
        const InsightRecord* r = Gallery().get_Newest();
        // A null pointer means that no newest insight has been found yet.
        return r ? r->Name : "(none)";
    }
    // Moves the fixture's clock first, so that the unlock is stamped with `seconds`. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void UnlockAt(const std::string& id, int64_t seconds) {
        now = At(seconds);
        ASSERT_TRUE(saves->UnlockInsight(id, false, false));
    }
};

TEST_F(InsightGalleryTest, TheCatalogueKeepsFileOrderAndAnUnreadableFileItsShape) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:first", "2:second", "3:third", "4:fourth"}));

    // Member names do not matter; fields of another kind read as empty texts.
    WriteCatalogue(R"({"b": {"id": "7", "name": "seven", "titleKey": 5, "clipFile": "c.mp4", "extra": "x"},
                       "a": {"id": 8, "name": "eight"}})");
    ASSERT_EQ(Insight::GetCatalogue().size(), 2u);
    const InsightRecord& seven = Insight::GetCatalogue()[0];
    // "b" comes before "a" in the file, so record 0 is "seven": neither the member names nor the
    // ids sort the list.
    EXPECT_EQ(seven.Id, "7");
    EXPECT_EQ(seven.TitleKey, "");
    EXPECT_EQ(seven.ClipFile, "c.mp4");
    EXPECT_EQ(seven.Extra, "x");
    // The id is the number 8, not text, so it reads as empty, yet the record itself is kept.
    EXPECT_EQ(Insight::GetCatalogue()[1].Id, "");
    EXPECT_EQ(Insight::GetCatalogue()[1].Name, "eight");

    // An empty file keeps what was read; a top level that is no object empties the catalogue.
    WriteCatalogue("");
    // Same two records as before the empty file was loaded.
    EXPECT_EQ(Names(), (std::vector<std::string>{"7:seven", ":eight"}));
    WriteCatalogue(R"([{"id": "1", "name": "first"}])");
    EXPECT_TRUE(Insight::GetCatalogue().empty());
}

TEST_F(InsightGalleryTest, TheModelMarksUnlockedAndUnviewedInsightsAndTheNewest) {
    Gallery().BuildGallery();
    EXPECT_EQ(Gallery().get_TotalCount(), 4);
    EXPECT_EQ(Gallery().get_UnlockedCount(), 0);
    EXPECT_EQ(Newest(), "(none)");

    // "1" is unlocked last but carries the earliest time, 50 seconds before the others. Newest
    // therefore follows the stored time and not the order of the calls.
    UnlockAt("2", 1700000100);
    UnlockAt("3", 1700000100);  // as new as 2: the first in the save's order is the newest
    UnlockAt("1", 1700000050);
    // The second argument decides whether the insight counts as viewed: 0.00005 is too little and
    // leaves "second" unviewed, while 0.001 is enough for "third".
    saves->MarkInsightViewed("2", 0.00005f);
    saves->MarkInsightViewed("3", 0.001f);
    Gallery().BuildGallery();
    EXPECT_EQ(Gallery().get_UnlockedCount(), 3);
    EXPECT_EQ(Newest(), "second");
    struct Case {
        const char* name;
        bool unlocked, unviewed;
    };
    // "fourth" was never viewed either, but a locked insight is not reported as unviewed.
    const Case cases[] = {{"first", true, true}, {"second", true, true}, {"third", true, false}, {"fourth", false, false}};
    for (const Case& c : cases) {
        InsightGalleryItem item;
        ASSERT_TRUE(Gallery().TryGetItem(c.name, item)) << c.name;
        EXPECT_EQ(item.IsUnlocked, c.unlocked) << c.name;
        EXPECT_EQ(item.IsUnviewed, c.unviewed) << c.name;
    }
    InsightGalleryItem missing;
    EXPECT_FALSE(Gallery().TryGetItem("fifth", missing));
    // A failed lookup leaves the caller's item with an empty record.
    EXPECT_EQ(missing.record.Name, "");
}

TEST_F(InsightGalleryTest, AnIdUnlockedTwiceCountsTwiceButMatchesOnceAndLockingKeepsTheNewest) {
    UnlockAt("3", 1700000100);
    // Written straight into the store as comma-separated ids, which puts the same id in the list
    // twice.
    store->Set("UnlockedInsights", SaveValue(std::string("3,3")));
    Gallery().BuildGallery();
    // The count follows the ids in the save, the flags follow the catalogue: "3,3" gives a count
    // of 2, but only one item is marked.
    EXPECT_EQ(Gallery().get_UnlockedCount(), 2);
    int unlocked = 0;
    for (const InsightGalleryItem& item : Gallery().get_Items()) unlocked += item.IsUnlocked ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(Newest(), "third");

    store->Set("UnlockedInsights", SaveValue(std::string("")));
    Gallery().BuildGallery();
    EXPECT_EQ(Gallery().get_UnlockedCount(), 0);
    EXPECT_EQ(Newest(), "third") << "only a matching unlocked insight replaces the newest";
}

TEST_F(InsightGalleryTest, VideoNamesLieInTheCacheFolderAndRefuseWhatIsNoPlainName) {
    // The language list decides which codes a video accepts, so it is written before the restart
    // that lets the game read it. Both members share the key "entry", and French, the second, must
    // survive that.
    engine::File::WriteAllText(PlatformPaths::GetLanguageListPath(), R"({
        "entry": {"name": "English", "code": "en"}, "entry": {"name": "French", "code": "fr"}})");
    RestartGame();
    InsightVideoFile::ServerUrl() = "http://videos.test/insights";
    const std::string folder = InsightVideoFile::GetCacheFolder();

    InsightVideoFile plain("first", "");
    InsightVideoFile french("first", "fr");
    EXPECT_FALSE(plain.HasLanguage());
    EXPECT_EQ(plain.GetLocalPath(), InsightVideoFile("first", std::string()).GetLocalPath()) << "empty is no language";
    // The local name has its '~' even without a language, which separates the video's name from
    // the variant. The remote name gets its '_' only together with a language: "first.mp4" against
    // "first_fr.mp4".
    EXPECT_EQ(plain.GetLocalPath(), folder + "/first~.mp4");
    EXPECT_EQ(french.GetLocalPath(), folder + "/first~fr.mp4");
    EXPECT_EQ(plain.GetRemoteUrl(), "http://videos.test/insights/first.mp4");
    EXPECT_EQ(french.GetRemoteUrl(), "http://videos.test/insights/first_fr.mp4");
    EXPECT_EQ(french.GetFileUrl(), "file://" + folder + "/first~fr.mp4");

    // Both variants can lie in the cache together; a file deleted behind the object's back is
    // seen at the next refresh.
    EXPECT_FALSE(plain.RefreshDownloaded());
    // Nothing so far has made the cache folder, and the two writes need it.
    engine::Directory::CreateDirectory(folder);
    engine::File::WriteAllText(plain.GetLocalPath(), "v");
    engine::File::WriteAllText(french.GetLocalPath(), "v");
    EXPECT_TRUE(plain.RefreshDownloaded());
    EXPECT_TRUE(french.RefreshDownloaded());
    engine::File::Delete(plain.GetLocalPath());
    EXPECT_FALSE(plain.RefreshDownloaded());
    // Reads the answer of the last refresh and does not look at the disk again.
    EXPECT_TRUE(french.get_IsDownloaded());

    // Path parts, spaces and an empty name are refused, and so is "de", which is well formed but
    // not in the list written above. A refused video gives empty paths, so a name from outside
    // cannot lead out of the cache folder.
    const std::pair<const char*, const char*> refused[] = {
        {"../first", ""}, {"first/../../x", ""}, {"a b", ""}, {"", ""}, {"first", "de"}, {"first", "../fr"}, {"first", "f r"}};
    for (const auto& [name, language] : refused) {
        InsightVideoFile file(name, language);
        EXPECT_FALSE(file.IsValid()) << name << " " << language;
        EXPECT_EQ(file.GetLocalPath(), "") << name << " " << language;
        EXPECT_EQ(file.GetRemoteUrl(), "") << name << " " << language;
        EXPECT_FALSE(file.RefreshDownloaded()) << name << " " << language;
    }
}

// A code counts only when more text follows it: "HTTP/1.1 200" gives 0, while "HTTP/1.1 200 OK"
// gives 200. A word that is no number and an empty line give 0 as well, so 0 stands for no usable
// status.
TEST(WebUtilsTest, TheStatusIsTheSecondWordOfTheStatusLine) {
    const std::pair<const char*, int> cases[] = {{"HTTP/1.1 404 Not Found", 404}, {"HTTP/1.1 200 OK", 200},
                                                 {"HTTP/1.1 200", 0},             {"HTTP/1.1 abc Bad", 0},
                                                 {"", 0},                         {"HTTP/2 503 Service Unavailable", 503}};
    for (const auto& [line, code] : cases) EXPECT_EQ(WebUtils::ParseStatusLine(line), code) << line;
}

}  // namespace
