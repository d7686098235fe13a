// The gallery's insight entry: its states, its download of the video from a server on loopback
// (answers, 404s, a slow and a cut-off body, the device going offline), the events it sends and
// the viewed mark after the movie.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../../../engine/io/LoopbackHttpServer.h"
#include "../../state/SaveGameManagerFixture.h"
#include "engine/io/Handheld.h"
#include "engine/io/Http.h"
#include "engine/render/Texture.h"
#include "game/core/GameOptions.h"
#include "game/frontend/insights/InsightEntryButton.h"
#include "game/state/InsightGallery.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/ui/services/WebRequestService.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UISprite.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace savetest;
using engine::testing::LoopbackHttpServer;
using Events = std::vector<int>;

// Served as the body of the first insight's video and compared with the cached file, so a
// truncated or altered download would show.
constexpr const char* kVideo = "video bytes of the first insight";

// The server's handlers run on threads of their own, while the tests step the game's frames. What
// both sides touch is therefore guarded: the list of requested paths by a mutex, the stop flag by
// being atomic.
class InsightEntryTest : public SaveManagerTest {
protected:
    void SetUp() override {
        SaveManagerTest::SetUp();
        engine::Http::ResetForTests();
        WebRequestQueue::ResetSettings();
        engine::File::WriteAllText(PlatformPaths::GetLanguageListPath(), R"({
            "entry": {"name": "English", "code": "en"}, "entry": {"name": "French", "code": "fr"}})");
        engine::File::WriteAllText(PlatformPaths::GetInsightCataloguePath(), R"({
            "a": {"id": "3", "titleKey": "insight_3", "name": "first"},
            "b": {"id": "4", "titleKey": "insight_4", "name": "gone"},
            "c": {"id": "5", "titleKey": "insight_5", "name": "slow"},
            "d": {"id": "6", "titleKey": "insight_6", "name": "cut"}})");
        // The language list and the catalogue must be on disk before the restart, so that the game
        // starts with them. The options are set after it, on the manager of the restarted game.
        RestartGame();
        // The plain videos unless a test asks for the language variants.
        testsupport::RootManager<GameOptions>()->SetBoolOptionC(false);
        // The language code is static and outlives the test, so TearDown puts it back.
        savedLanguage = LanguagePage::currentLanguageCode;
        // Every insight's thumbnail (only unlocked ones load theirs).
        const std::string thumbs = temp.str() + "/Resources/Insights/Thumbnails";
        std::filesystem::create_directories(thumbs);
        const auto png = engine::Object::CreateObject<engine::Texture2D>(2, 2)->EncodeToPNG();
        for (const char* name : {"first", "gone", "slow", "cut"})
            engine::File::WriteAllBytes(thumbs + "/" + name + "_thumb.png", png);
        // Two separate textures, so a test can tell by identity which picture the entry shows.
        defaultTexture = engine::Object::CreateObject<engine::Texture2D>(1, 1);
        lockedTexture = engine::Object::CreateObject<engine::Texture2D>(1, 1);

        // Of the language variants the server has just first_en; first_fr falls through to the 404
        // below, and the fallback test depends on that.
        server.server().Get(R"(/v/(first|first_en)\.mp4)", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req.path);
            // A moment late, so that the entry is seen downloading.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content(kVideo, "video/mp4");
        });
        // 40 chunks of 25 bytes, one every 25 ms.
        server.server().Get("/v/slow.mp4", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req.path);
            // The whole body takes about a second, long enough to watch progress and to go offline
            // in the middle. Returning false breaks the transfer off, which is how stopSlow ends
            // it early.
            res.set_content_provider(1000, "video/mp4", [this](size_t offset, size_t, httplib::DataSink& sink) {
                if (stopSlow) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                sink.write(std::string(25, 's').data(), 25);
                return offset + 25 <= 1000;
            });
        });
        // Announces 1000 bytes and ends after 10.
        server.server().Get("/v/cut.mp4", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req.path);
            // The announced length is 1000, so ending after 10 bytes reaches the client as a
            // broken transfer and not as a short video.
            res.set_content_provider(1000, "video/mp4", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                return false;
            });
        });
        // The connection probe finds the device online.
        server.server().Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        // Everything else is missing.
        server.server().Get(R"(/v/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Seen(req.path);
            res.status = 404;
        });
        server.Start();
        InsightVideoFile::ServerUrl() = server.Url("/v");
        // The probe goes to loopback as well, so whether the queue counts as online does not
        // depend on the machine's network.
        WebRequestQueue::ProbeUrls = {server.Url("/probe")};

        testsupport::Bus()->AddGlobalListener(GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs*) {
                                                   const int n = int(id);
                                                   // Kept are 71 for a failure, 75 for a started
                                                   // download, 76 for its end and 77 for a click on a
                                                   // ready entry. Events of other objects are dropped,
                                                   // and so are those of an earlier entry once
                                                   // MakeEntry has set a new one.
                                                   if ((n == 71 || (n >= 75 && n <= 77)) && sender == entryObject) events.push_back(n);
                                               }),
                                               EventManager::kGlobalListenerMode);
    }
    void TearDown() override {
        // Set first, so that a slow transfer still running gives up at its next chunk instead of
        // holding up the server's stop.
        stopSlow = true;
        SaveManagerTest::TearDown();
        server.Stop();
        WebRequestQueue::ResetSettings();
        engine::Application::set_internetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::Handheld::ResetForTests();
        LanguagePage::currentLanguageCode = savedLanguage;
    }

    // Called on the server's threads, while the tests read through Requested, which returns a copy
    // made under the same lock.
    void Seen(const std::string& path) {
        std::lock_guard lock(seenMutex);
        requested.push_back(path);
    }
    std::vector<std::string> Requested() {
        std::lock_guard lock(seenMutex);
        return requested;
    }

    // An entry set up by the gallery and loaded, for an insight of the catalogue.
    Ref<InsightEntryButton> MakeEntry(const std::string& name, bool unlocked) {
        // The unlock comes before the gallery is built and the entry set up, so both see the
        // insight as unlocked. The id is found by name in the catalogue: "first" gives "3".
        if (unlocked) {
            for (const InsightRecord& r : Insight::GetCatalogue())
                if (r.Name == name) saves->UnlockInsight(r.Id, false, false);
        }
        testsupport::RootManager<InsightGallery>()->BuildGallery();
        const Ref<GameObject> go = GameObject::Create("Entry");
        // Set before the entry can send anything, because the listener compares senders with it.
        entryObject = go;
        go->AddComponent<ThumbnailWidget>();
        const Ref<InsightEntryButton> entry = go->AddComponent<InsightEntryButton>();
        entry->downloadMarker = GameObject::Create("DownloadMarker");
        entry->downloadingMarker = GameObject::Create("DownloadingMarker");
        entry->textureWidget = GameObject::Create("Picture")->AddComponent<kits::widgets::UITexture>();
        InsightGalleryItem item;
        testsupport::RootManager<InsightGallery>()->TryGetItem(name, item);
        entry->Setup(item.record, item, defaultTexture, lockedTexture);
        entry->StartCoroutine(entry->LoadEntry());
        // Two frames let the LoadEntry coroutine finish, so callers get an entry that has already
        // looked in the cache.
        Step(2);
        return entry;
    }
    // Runs frames until the condition holds (the server answers on real time).
    bool StepUntil(const std::function<bool()>& done, int milliseconds = 5000) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A failed download and a language fallback each send 76 twice. Those tests wait for the
    // second one, as stopping at the first would miss events still to come.
    bool Ended(int count = 1) {
        return StepUntil([&] { return std::count(events.begin(), events.end(), 76) >= count; });
    }
    static std::string Cached(const std::string& file) { return InsightVideoFile::GetCacheFolder() + "/" + file; }
    // A missing folder counts as empty. Both lists are sorted because a directory is read in no
    // fixed order, and any extra entry, such as a leftover temporary file, makes the result false.
    static bool CacheHoldsOnly(const std::vector<std::string>& files) {
        std::vector<std::string> found;
        if (std::filesystem::exists(InsightVideoFile::GetCacheFolder()))
            for (const auto& e : std::filesystem::directory_iterator(InsightVideoFile::GetCacheFolder()))
                found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        std::vector<std::string> wanted = files;
        std::sort(wanted.begin(), wanted.end());
        return found == wanted;
    }

    LoopbackHttpServer server;
    std::mutex seenMutex;
    std::vector<std::string> requested;
    std::atomic<bool> stopSlow{false};
    Ref<engine::Texture2D> defaultTexture, lockedTexture;
    Ref<GameObject> entryObject;
    Events events;
    std::string savedLanguage;
};

TEST_F(InsightEntryTest, ALockedEntryShowsTheLockedPictureAndNeverDownloadsOrBecomesReady) {
    // Even with its video in the cache.
    std::filesystem::create_directories(InsightVideoFile::GetCacheFolder());
    // The file is in place before the entry loads, so the NotDownloaded state below comes from the
    // lock and not from an empty cache.
    engine::File::WriteAllText(Cached("first~.mp4"), kVideo);
    const Ref<InsightEntryButton> entry = MakeEntry("first", false);
    EXPECT_TRUE(entry->get_IsLoaded());
    EXPECT_EQ(entry->textureWidget->mainTexture(), Ref<engine::Texture>(lockedTexture));
    EXPECT_TRUE(entry->downloadMarker->activeSelf());
    EXPECT_FALSE(entry->downloadingMarker->activeSelf());
    EXPECT_FALSE(entry->GetComponent<ThumbnailWidget>()->contentUnlocked);
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::NotDownloaded);
    entry->OnClick();
    // A few frames give a wrongly started download the chance to show itself before the lists are
    // checked.
    Step(5);
    EXPECT_EQ(events, Events{});
    EXPECT_TRUE(Requested().empty());
}

TEST_F(InsightEntryTest, AClickDownloadsTheVideoWhichThenPlaysOnTheNextClick) {
    const Ref<InsightEntryButton> entry = MakeEntry("first", true);
    EXPECT_NE(entry->textureWidget->mainTexture(), Ref<engine::Texture>(lockedTexture));
    EXPECT_TRUE(entry->GetComponent<ThumbnailWidget>()->contentUnlocked);
    EXPECT_TRUE(entry->GetComponent<ThumbnailWidget>()->get_Available()) << "unwatched";
    entry->OnClick();
    // The state changes within the click, before any frame. The server's 50 ms delay keeps the
    // download from ending before the second click.
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::Downloading);
    EXPECT_TRUE(entry->downloadingMarker->activeSelf());
    EXPECT_FALSE(entry->downloadMarker->activeSelf());
    entry->OnClick();  // a click while it downloads does nothing
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (Events{75, 76}));
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::Ready);
    EXPECT_FALSE(entry->downloadingMarker->activeSelf());
    EXPECT_FALSE(entry->downloadMarker->activeSelf());
    EXPECT_EQ(engine::File::ReadAllText(Cached("first~.mp4")), kVideo);
    EXPECT_TRUE(CacheHoldsOnly({"first~.mp4"})) << "no temporary file is left";
    // One path in the list and a single 75 above show that the second click started nothing.
    EXPECT_EQ(Requested(), (std::vector<std::string>{"/v/first.mp4"}));
    EXPECT_EQ(WebRequestService::GetCounts().Pending, 0);
    // With the video in the cache, the same click now sends 77 at once and no longer starts a
    // download.
    entry->OnClick();
    EXPECT_EQ(events, (Events{75, 76, 77}));
}

TEST_F(InsightEntryTest, FailedDownloadsSendFailedAndEndedTwiceAndLeaveNoFile) {
    struct Case {
        const char* name;
        bool blockFile;  // a folder where the file goes: the write fails
    };
    // Three ways to fail: a 404, a body that breaks off, and a complete body that cannot be
    // written. All three must end in the same events and the same state.
    const Case cases[] = {{"gone", false}, {"cut", false}, {"first", true}};
    for (const Case& c : cases) {
        events.clear();
        // The first insight must not find a file from an earlier case, and the blocking folder
        // needs a free name.
        std::filesystem::remove_all(InsightVideoFile::GetCacheFolder());
        // The folder has another one inside, so it is not empty and a file cannot simply take its
        // place.
        if (c.blockFile) std::filesystem::create_directories(Cached(std::string(c.name) + "~.mp4") + "/x");
        const Ref<InsightEntryButton> entry = MakeEntry(c.name, true);
        entry->OnClick();
        ASSERT_TRUE(Ended(2)) << c.name;
        // Two more frames, so that an event too many would still be recorded.
        Step(2);
        EXPECT_EQ(events, (Events{75, 71, 76, 76})) << c.name;
        EXPECT_EQ(entry->GetState(), InsightEntryButtonState::NotDownloaded) << c.name;
        EXPECT_FALSE(entry->IsDownloaded()) << c.name;
        // Skipped for the blocked case, where the folder made above is itself still in the cache.
        if (!c.blockFile) EXPECT_TRUE(CacheHoldsOnly({})) << c.name;
        EXPECT_EQ(WebRequestService::GetCounts().Pending, 0) << c.name;
        Object::Destroy(entry->gameObject());
        Step(1);
    }
}

TEST_F(InsightEntryTest, AMissingLanguageVariantFallsBackToThePlainVideoOnceAndForGood) {
    testsupport::RootManager<GameOptions>()->SetBoolOptionC(true);
    LanguagePage::currentLanguageCode = "fr";
    const Ref<InsightEntryButton> entry = MakeEntry("first", true);
    ASSERT_EQ(entry->get_VideoFile()->get_Language(), "fr");
    entry->OnClick();
    ASSERT_TRUE(Ended(2));
    Step(2);
    // The missing variant sends an end but no 71, and the second try sends no second 75, so a
    // listener sees one download that succeeds.
    EXPECT_EQ(events, (Events{75, 76, 76}));
    EXPECT_EQ(Requested(), (std::vector<std::string>{"/v/first_fr.mp4", "/v/first.mp4"}));
    EXPECT_TRUE(entry->get_TriedWithoutLanguage());
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::Ready);
    // Another language later: still the plain video.
    LanguagePage::currentLanguageCode = "en";
    entry->StartCoroutine(entry->LoadEntry());
    Step(2);
    EXPECT_EQ(entry->get_VideoFile()->get_Language(), "");
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::Ready);

    // A plain video's 404 is an ordinary failure, with no second try.
    events.clear();
    LanguagePage::currentLanguageCode = "fr";
    const Ref<InsightEntryButton> gone = MakeEntry("gone", true);
    // The entry was first loaded for French. Setting the mark and loading again turns it to the
    // plain video, as if the fallback had already happened.
    gone->triedWithoutLanguage = true;
    gone->StartCoroutine(gone->LoadEntry());
    Step(2);
    gone->OnClick();
    ASSERT_TRUE(Ended(2));
    EXPECT_EQ(events, (Events{75, 71, 76, 76}));
    // The list still holds the paths of the first half, so just the last one is compared.
    EXPECT_EQ(Requested().back(), "/v/gone.mp4");
}

TEST_F(InsightEntryTest, OfflineTheEntryWaitsTwoSecondsThenReportsEndedAndFailed) {
    engine::Application::set_internetReachability(engine::NetworkReachability::NotReachable);
    // Both are switched off: the reachability the device reports and the queue's own online state,
    // which its probe would otherwise have set.
    WebRequestService::get_Queue()->SetOnline(false);
    const Ref<InsightEntryButton> entry = MakeEntry("first", true);
    entry->OnClick();
    Step(110);  // 1.83 s
    EXPECT_EQ(events, (Events{75}));
    // 110 frames are 1.83 s and these 15 bring it to 2.08 s, so the two-second wait ends between
    // the two checks.
    Step(15);
    // The order differs from a failed transfer: the end comes before the failure, and just once.
    EXPECT_EQ(events, (Events{75, 76, 71}));
    EXPECT_FALSE(entry->get_IsWaitingForNetwork());
    EXPECT_TRUE(Requested().empty());
}

TEST_F(InsightEntryTest, ProgressMovesTheTimeOutAndGoingOfflineAbortsTheDownload) {
    const Ref<InsightEntryButton> entry = MakeEntry("slow", true);
    entry->OnClick();
    ASSERT_TRUE(entry->get_Request());
    // A shared pointer of the test's own keeps the request readable after the entry is done with
    // it.
    const std::shared_ptr<WebRequest> request = entry->get_Request();
    const float firstDeadline = request->get_Deadline();
    EXPECT_NEAR(firstDeadline - request->get_StartTime(), InsightEntryButton::kRequestTimeout, 0.05f);
    // More than 0.2 of 1000 bytes means the ninth chunk, about 0.2 s into the transfer, so most of
    // it is still to come when the device goes offline.
    ASSERT_TRUE(StepUntil([&] { return request->get_Progress() > 0.2f; }));
    EXPECT_GT(request->get_Deadline(), firstDeadline) << "the time-out counts from the last progress";
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::Downloading);

    engine::Application::set_internetReachability(engine::NetworkReachability::NotReachable);
    WebRequestService::get_Queue()->SetOnline(false);
    Step(2);
    EXPECT_EQ(events, (Events{75, 71, 76, 76}));
    EXPECT_EQ(entry->GetState(), InsightEntryButtonState::NotDownloaded);
    EXPECT_EQ(request->get_Status(), WebRequestStatus::TimedOut) << "cancelled";
    // The events come within two frames, but the transfer itself ends on real time, so the cache
    // is polled until it is empty.
    EXPECT_TRUE(StepUntil([] { return CacheHoldsOnly({}); })) << "the cancelled transfer leaves no file";
}

TEST_F(InsightEntryTest, PlayingMarksTheInsightViewedThreeFramesAfterTheMovie) {
    // Half a second is about 30 frames, well inside the 100 allowed below. That limit turns a
    // movie that never ends into a failed test instead of a hang.
    engine::Handheld::set_defaultMovieLength(0.5f);
    const Ref<InsightEntryButton> entry = MakeEntry("first", true);
    entry->OnClick();
    ASSERT_TRUE(Ended());
    entry->PlayIfUnlocked();
    // The entry counts as viewed as soon as it plays, while the progress in the save is written
    // after the movie.
    EXPECT_FALSE(entry->get_IsUnviewed());
    EXPECT_FALSE(entry->GetComponent<ThumbnailWidget>()->get_Available()) << "the ready mark goes off at once";
    ASSERT_TRUE(engine::Handheld::isPlayingFullScreenMovie());
    EXPECT_EQ(engine::Handheld::currentFullScreenMovie()->path, "file://" + Cached("first~.mp4"));
    int frames = 0;
    while (engine::Handheld::isPlayingFullScreenMovie() && frames < 100) {
        Step(1);
        ++frames;
    }
    ASSERT_FALSE(engine::Handheld::isPlayingFullScreenMovie());
    int after = 0;
    // "3" is the id of the first insight in the catalogue. The loop counts the frames from the
    // movie's end until the save shows it as viewed, and gives up after 10.
    while (saves->GetInsightStates()["3"].ViewedProgress < 1.0f && after < 10) {
        Step(1);
        ++after;
    }
    EXPECT_EQ(saves->GetInsightStates()["3"].ViewedProgress, 1.0f);
    // Three frames are expected; 2 to 4 allows for one either way, depending on where in a frame
    // the movie's end is noticed.
    EXPECT_LE(after, 4);
    EXPECT_GE(after, 2);
}

}  // namespace
