/*
 * Runs the video list against a loopback web server: an item asks for its video's size, downloads
 * the bytes into the cache folder and plays them from there. The server answers on its own
 * threads, so the tests step frames until a state is reached wherever a reply is involved, and
 * hold replies back to look at a download in progress. Items act while they are the list's current
 * page, so a test jumps to the page and steps before it starts anything. Failures travel as an
 * event to the list, which opens a popup, while a failed write is shown by the item itself.
 */
#include "game/frontend/menus/VideoDownloadItem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/io/Files.h"
#include "engine/io/Handheld.h"
#include "engine/io/Http.h"
#include "engine/io/LoopbackHttpServer.h"
#include "game/core/EventManager.h"
#include "game/frontend/FrontEndPagesSupport.h"
#include "game/frontend/menus/VideoListScreen.h"
#include "game/state/SaveGameManager.h"
#include "game/ui/services/WebRequestService.h"
#include "game/ui/widgets/PageControls.h"
#include "support/RootServices.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

// The video list on the menu canvas with three items (insights 1, 2 and 3: "first", "second",
// "third") over a loopback video server. The server answers a file's size in its own header
// (per file: a number, a text or nothing) and its bytes, held back while `hold` is set.
class VideoTest : public frontendtest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The size comes from a header of the test's own. Content-Length goes with the body that
        // the server sends, so it could not be left out or hold a text like abc.
        VideoDownloadItem::SizeHeaderName = "X-Video-Size";
        options->SetBoolOptionC(false);  // the plain videos
        // The pattern's group is the file's name: /insights/first.mp4 gives first.mp4.
        server.server().Get(R"(/insights/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string file = req.matches[1];
            {
                std::lock_guard lock(mutex);
                // HEAD requests are counted under a key of their own, so Gets("first.mp4") tells
                // how often the bytes were asked for.
                ++gets[file + (req.method == "HEAD" ? " head" : "")];
                if (const auto it = sizes.find(file); it != sizes.end()) res.set_header("X-Video-Size", it->second);
                if (missing.count(file)) {
                    res.status = 404;
                    return;
                }
            }
            if (oversized.count(file)) {
                // Announces one byte past the cap, then sends for as long as the client takes it.
                res.set_content_provider(VideoDownloadItem::kMaxVideoBytes + 1, "video/mp4",
                                         [](size_t, size_t, httplib::DataSink& sink) {
                                             const std::string part(64 * 1024, 'v');
                                             // The result of the write is handed back, so the
                                             // sending ends once the client has closed the
                                             // connection.
                                             return sink.write(part.data(), part.size());
                                         });
                return;
            }
            // HEAD requests pass even while replies are held, so a size can arrive during a held
            // download.
            if (req.method != "HEAD")
                while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The body is 4096 bytes plus the name, 4105 for first.mp4. The size announced in the
            // header is independent of it.
            res.set_content(std::string(4096, 'v') + file, "video/mp4");
        });
        server.Start();
        InsightVideoFile::ServerAddress() = server.Url("/insights");
        // The probe address falls under the same pattern, so the connection check is answered by
        // this server and counted as a file named probe.
        WebRequestQueue::ProbeUrls = {server.Url("/insights/probe")};
    }
    void TearDown() override {
        // Released before anything else: a handler that still waits on it would loop for ever and
        // could not finish when the server stops.
        hold = false;
        FrontEndTest::TearDown();
        server.Stop();
        // The server address, header name, queue settings and reachability are static, so they go
        // back for the tests that follow.
        InsightVideoFile::ServerAddress() = InsightVideoFile::kDefaultServerAddress;
        VideoDownloadItem::SizeHeaderName = "Content-Length";
        WebRequestQueue::ResetSettings();
        Application::set_internetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // The host screen with the list (its strip of three items) and a popup prefab.
    void BuildList() {
        // With no fade the host's pictures are painted in full as soon as it is shown.
        host = MakeScreen<VideoScreenHost>("Videos", 0.0f);
        const Ref<GameObject> listObject = Box(host->gameObject(), "List")->gameObject();
        const Ref<SnappingScrollRect> strip = Strip<VideoDownloadItem>(listObject, "video", {0, 1, 2});
        const char* names[] = {"first", "second", "third"};
        for (int i = 0; i < 3; ++i) {
            const Ref<GameObject> page = strip->content()->transform()->GetChild(i)->gameObject();
            const Ref<VideoDownloadItem> item = page->GetComponent<VideoDownloadItem>();
            // Insight ids count from 1, while pages and picture names count from 0: insight 1 is
            // the video "first" on page 0 with the icon "download0".
            item->insightId = i + 1;
            item->videoBaseName = names[i];
            item->ownerScreen = host;
            item->statusFrame = Picture(page, "frame" + std::to_string(i));
            item->downloadIcon = Picture(page, "download" + std::to_string(i));
            item->newBadge = Picture(page, "new" + std::to_string(i));
            const Ref<Image> fill = Picture(page, "progress" + std::to_string(i));
            // A filled picture at 0 paints nothing, so the tests look at the bar's active flag,
            // not at the canvas, when a download begins.
            fill->set_type(Image::Type::Filled);
            item->progressBar = fill->gameObject()->AddComponent<ProgressFill>();
            item->progressBar->fillImage = fill;
            item->playButton = Picture(page, "play" + std::to_string(i))->gameObject()->AddComponent<Button>();
            const Ref<GameObject> label = Box(page, "size" + std::to_string(i))->gameObject();
            item->sizeLabel = label->AddComponent<Text>();
            // The item and the list get popups with different names, so the painted picture tells
            // which of them reported the fault.
            item->errorPopupPrefab = PopupPrefab("Write failed");
            items.push_back(item);
        }
        list = listObject->AddComponent<VideoListScreen>();
        list->pages = strip;
        list->ownerScreen = host;
        list->errorPopupPrefab = PopupPrefab("Download failed");
        list->pageDots = PageDots(listObject, strip, 3);

    }
    Ref<GameObject> PopupPrefab(const std::string& name) {
        const Ref<GameObject> go = Box(canvasObject, name)->gameObject();
        Picture(go, name + " picture");
        go->AddComponent<CanvasGroup>();
        go->AddComponent<MessagePopup>();
        // A prefab stays inactive, so its own picture is not painted and cannot be taken for an
        // opened popup.
        go->SetActive(false);
        return go;
    }
    void Show() {
        // The list reads the saved insights when it shows, so a test that needs them unlocked at
        // opening does that beforehand.
        stack->Push(host.get(), PanelAnimation::None);
        Step(3);
    }
    // Steps frames until the condition holds (the server answers on its own thread).
    bool StepUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
        // Each try steps a frame, so game time runs on during a wait and timers in the items
        // advance with it.
        return engine::testing::WaitFor(
            [&] {
                Step();
                return condition();
            },
            milliseconds);
    }
    // Read from the component, so it gives the text even where the canvas does not paint the
    // label.
    std::string Label(int i) const { return items[size_t(i)]->sizeLabel->text(); }
    // Cache names differ from the server's: first.mp4 is kept as first~.mp4 and first_fr.mp4 as
    // first~fr.mp4.
    static std::string Cached(const std::string& file) { return InsightVideoFile::GetCacheFolder() + "/" + file; }
    int Gets(const std::string& file) {
        // The handler adds to the same map on a server thread. The lookup below can also insert,
        // since a file that was not asked for yet reads as 0.
        std::lock_guard lock(mutex);
        return gets[file];
    }

    engine::testing::LoopbackHttpServer server;
    std::mutex mutex;
    std::map<std::string, int> gets;
    std::map<std::string, std::string> sizes;
    std::set<std::string> missing, oversized;
    // Atomic because a server thread polls it while the test's thread changes it.
    std::atomic<bool> hold{false};
    Ref<VideoScreenHost> host;
    Ref<VideoListScreen> list;
    std::vector<Ref<VideoDownloadItem>> items;
};

TEST_F(VideoTest, TheSizeLabelShowsOnlyAPositiveNumberOfTheHeader) {
    // 2097152 is 2 x 1024 x 1024, hence the 2.0 MB below. The other two are a text and a number
    // that is not positive.
    sizes = {{"first.mp4", "2097152"}, {"second.mp4", "abc"}, {"third.mp4", "0"}};
    // The list unlocks insights 1 and 2 by itself when it shows; 3 has to be unlocked here.
    saves->UnlockInsight("3", false, false);
    BuildList();
    Show();
    ASSERT_TRUE(StepUntil([&] { return Label(0) == "2.0 MB"; })) << Label(0);
    // An empty label also looks like a reply that has not come yet, so the other two replies get a
    // few more frames.
    Step(10);
    EXPECT_EQ(Label(1), "");
    EXPECT_EQ(Label(2), "");
    EXPECT_FLOAT_EQ(items[1]->sizeMegabytes, 0.0f);
    EXPECT_FLOAT_EQ(items[2]->sizeMegabytes, 0.0f);
    // A missing header: the same; and the download then shows no progress text at all.
    sizes.clear();
    // Put back by hand, so the 2 MB from the first reply cannot show in place of a missing size.
    items[0]->sizeMegabytes = 0.0f;
    items[0]->QuerySize();
    Step(10);
    EXPECT_EQ(Label(0), "");
    list->pages->JumpToPage(0);
    Step(3);
    // Holds the bytes back, or the download could be over before its state and label are read.
    hold = true;
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloading; }));
    Step(5);
    EXPECT_EQ(Label(0), "");
    EXPECT_TRUE(items[0]->progressBar->gameObject()->activeSelf());
    hold = false;
    // An unknown size must not keep the download from finishing.
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloaded; }));
}

TEST_F(VideoTest, ADownloadLandsInTheCacheWithProgressThenPlaysAndMarksViewed) {
    sizes = {{"first.mp4", "1048576"}};
    BuildList();
    auto* pad = UseController();
    Show();
    ASSERT_TRUE(StepUntil([&] { return Label(0) == "1.0 MB"; }));
    list->pages->JumpToPage(0);
    Step(3);
    EXPECT_TRUE(Shows("download0"));
    EXPECT_TRUE(Shows("frame0"));
    hold = true;
    // The same button starts the download here and plays the video further down; the item's state
    // decides which.
    Tap(pad, {1});
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloading; }));
    EXPECT_TRUE(items[0]->progressBar->gameObject()->activeSelf());  // empty yet: nothing to paint
    EXPECT_FALSE(Shows("download0"));
    // The total is the size from the header, 1048576 bytes or 1.0 MB, and not the length of the
    // body.
    EXPECT_EQ(Label(0), "0.0 / 1.0 MB");
    // Nothing counts as downloaded before the bytes are in place.
    EXPECT_FALSE(fs::exists(Cached("first~.mp4")));
    hold = false;
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloaded; }));
    EXPECT_TRUE(fs::exists(Cached("first~.mp4")));
    EXPECT_TRUE(Shows("play0"));
    EXPECT_FALSE(Shows("progress0"));
    EXPECT_EQ(Label(0), "");
    Tap(pad, {1});
    ASSERT_TRUE(Handheld::isPlayingFullScreenMovie());
    // The player gets the cached file, not the server's address.
    EXPECT_EQ(Handheld::currentFullScreenMovie()->path, "file://" + Cached("first~.mp4"));
    // The badge goes when the movie starts, although the view is saved only after its end.
    EXPECT_FALSE(Shows("new0"));
    ASSERT_TRUE(StepUntil([] { return !Handheld::isPlayingFullScreenMovie(); }, 60000));
    // In the frame that ends the movie the view is not recorded yet; it follows within the next
    // three frames.
    EXPECT_EQ(saves->GetInsightStates()["1"].ViewedProgress, 0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(saves->GetInsightStates()["1"].ViewedProgress, 1.0f);
}

TEST_F(VideoTest, AnotherVariantIsChosenOnEnableAndItsDownloadDeletesTheFormer) {
    BuildList();
    Show();
    list->pages->JumpToPage(0);
    Step(3);
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloaded; }));
    // Deleting everything that begins with "first" would take this file too, so the clean-up has
    // to match the whole name up to the tilde.
    File::WriteAllText(Cached("firstly~.mp4"), "another video");  // a name that begins alike
    // Switch C on in French: the next enable wants the French variant.
    ASSERT_TRUE(options->SetLanguage(Language("fr")));
    options->SetBoolOptionC(true);
    // The variant is chosen when the item is enabled, so the changed options need this off and on
    // to take effect.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Step(3);
    ASSERT_EQ(items[0]->get_VideoFile()->get_Language(), "fr");
    EXPECT_EQ(items[0]->State(), VideoDownloadState::NotDownloaded);
    EXPECT_TRUE(Shows("download0"));
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloaded; }));
    // The French bytes were fetched once, under the server's own spelling of the name.
    EXPECT_EQ(Gets("first_fr.mp4"), 1);
    EXPECT_TRUE(fs::exists(Cached("first~fr.mp4")));
    EXPECT_FALSE(fs::exists(Cached("first~.mp4")));
    EXPECT_TRUE(fs::exists(Cached("firstly~.mp4")));
    // Back to the plain video on a language change with switch C off.
    options->SetBoolOptionC(false);
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Step(3);
    // The language is still French, so it is switch C alone that brings the plain video back.
    EXPECT_FALSE(items[0]->get_VideoFile()->HasLanguage());
}

TEST_F(VideoTest, DeselectingADownloadingItemCancelsItKeepingItsFrame) {
    BuildList();
    Show();
    list->pages->JumpToPage(0);
    Step(3);
    hold = true;
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloading; }));
    // The test keeps its own hold on the request, so its status can be read after the item has
    // cancelled it.
    const std::shared_ptr<WebRequest> tracking = items[0]->trackingRequest;
    ASSERT_TRUE(tracking);
    // Moving to another page deselects item 0, and that is what cancels its download.
    list->pages->ScrollToPage(1);
    Step(20);
    EXPECT_EQ(items[0]->State(), VideoDownloadState::NotDownloaded);
    // A cancel ends the tracking request with the time-out status.
    EXPECT_EQ(tracking->get_Status(), WebRequestStatus::TimedOut);
    EXPECT_FALSE(items[0]->progressBar->gameObject()->activeSelf());
    EXPECT_TRUE(items[0]->statusFrame->gameObject()->activeSelf());
    // Lets the held reply go out after the cancel. Bytes that arrive this late must neither create
    // the file nor change the state.
    hold = false;
    Step(30);
    EXPECT_FALSE(fs::exists(Cached("first~.mp4")));
    EXPECT_EQ(items[0]->State(), VideoDownloadState::NotDownloaded);
}

TEST_F(VideoTest, ActionsInTheWrongStateNameTheStateAndTouchIgnoresTheButton) {
    BuildList();
    auto* touch = UseController<screentest::ScriptedTouch>();
    Show();
    // Item 0 is made current because an action on another page returns quietly before the state is
    // checked, as the last line shows for item 1.
    list->pages->JumpToPage(0);
    Step(3);
    Tap(touch, {1});
    Step(5);
    EXPECT_EQ(items[0]->State(), VideoDownloadState::NotDownloaded);
    // Returns the exception's text, or "no error" when the action went through. Other exception
    // types are not caught and fail the test.
    const auto failure = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const InvalidOperationException& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure([&] { items[0]->Play(); }), "VideoDownloadItem: cannot play in state NotDownloaded");
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloaded; }));
    EXPECT_EQ(failure([&] { items[0]->StartDownload(); }), "VideoDownloadItem: cannot start a download in state Downloaded");
    EXPECT_EQ(failure([&] { items[0]->CancelDownload(); }), "VideoDownloadItem: cannot cancel a download in state Downloaded");
    // Not the current page: nothing at all.
    EXPECT_EQ(failure([&] { items[1]->Play(); }), "no error");
}

TEST_F(VideoTest, OfflineAfterTwoSecondsSendsOneFailureAndTheListShowsOnePopupEach) {
    BuildList();
    Show();
    list->pages->JumpToPage(0);
    Step(3);
    int failures = 0;
    const GameEventHandler counter = GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++failures; });
    testsupport::Bus()->AddListener(counter, GameEventId::InsightDownloadFailed);
    Application::set_internetReachability(NetworkReachability::NotReachable);
    // Runs the check now, so the service already counts as offline when the download begins.
    WebRequestService::CheckConnection();
    ASSERT_FALSE(WebRequestService::get_IsOnline());
    items[0]->StartDownload();
    Step(60);  // one second: still waiting
    EXPECT_EQ(failures, 0);
    // 60 + 70 = 130 frames, about 2.2 seconds, just past the two-second wait.
    Step(70);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(items[0]->downloadIcon->gameObject()->activeSelf());
    EXPECT_FALSE(items[0]->progressBar->gameObject()->activeSelf());
    // The item gave up before it asked the server for the bytes.
    EXPECT_EQ(Gets("first.mp4"), 0);
    Step(40);
    // The list's popup over it, once.
    EXPECT_TRUE(Shows("Download failed picture"));
    EXPECT_FALSE(Shows("video0"));
    EXPECT_EQ(stack->Count(), 2);
    stack->Top().component().As<MessagePopup>()->Close();
    Step(40);
    EXPECT_TRUE(Shows("download0"));
    // Raised by hand, with no download behind it: the list answers the event itself, and does so
    // again after its first popup was closed.
    EventManager::Raise(GameEventId::InsightDownloadFailed, Ref<GameObject>());
    Step(40);
    EXPECT_EQ(stack->Count(), 2);
}

TEST_F(VideoTest, AFailedWriteShowsTheItemsPopupAndSendsNoFailure) {
    BuildList();
    Show();
    list->pages->JumpToPage(0);
    Step(3);
    int failures = 0;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++failures; }),
                                     GameEventId::InsightDownloadFailed);
    // The cache folder's place is taken by a file: the bytes cannot be written there.
    fs::remove_all(InsightVideoFile::GetCacheFolder());
    // The parent folder has to exist, or the file that blocks the cache could not be written
    // either.
    fs::create_directories(fs::path(InsightVideoFile::GetCacheFolder()).parent_path());
    File::WriteAllText(InsightVideoFile::GetCacheFolder(), "in the way");
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return stack->Count() == 2; }));
    Step(40);
    // The popup is up by now, so a failure event sent along with it would have been counted.
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(Shows("Write failed picture"));
    EXPECT_EQ(items[0]->State(), VideoDownloadState::NotDownloaded);
    EXPECT_FALSE(fs::exists(Cached("first~.mp4")));
    // A server error is a failure (event 71), not a write fault.
    missing = {"first.mp4"};
    // Frees the folder's place again, so the next attempt can fail through the server's 404 alone.
    fs::remove(InsightVideoFile::GetCacheFolder());
    // Takes the write popup off, so the list is uncovered and the item can act again.
    stack->Pop(PanelAnimation::None);
    Step(3);
    items[0]->StartDownload();
    ASSERT_TRUE(StepUntil([&] { return failures == 1; }));
}

// A server that goes silent is given up once the download has made no progress for the
// tracking request's time-out; a video past the cap is refused. Either way the item can start
// again, one failure is sent, and nothing of the video is left in the cache.
TEST_F(VideoTest, ASilentOrOversizedVideoEndsAsAFailureAndLeavesNoFile) {
    BuildList();
    Show();
    list->pages->JumpToPage(0);
    Step(3);
    int failures = 0;
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++failures; }),
                                     GameEventId::InsightDownloadFailed);
    const auto leftInCache = [] {
        std::vector<std::string> names;
        std::error_code ec;
        // With an error code a missing folder gives an empty list instead of an exception.
        for (const auto& e : fs::directory_iterator(InsightVideoFile::GetCacheFolder(), ec))
            names.push_back(e.path().filename().string());
        return names;
    };
    for (const bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent" : "oversized");
        // The count is per round, since each round expects exactly one failure.
        failures = 0;
        hold = silent;
        if (!silent) oversized = {"first.mp4"};
        items[0]->StartDownload();
        ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::Downloading; }));
        const std::shared_ptr<WebRequest> tracking = items[0]->trackingRequest;
        ASSERT_TRUE(tracking);
        if (silent) {
            // Waits until the request has reached the server, so the seconds below are spent on a
            // server that took it and stays silent.
            ASSERT_TRUE(StepUntil([&] { return Gets("first.mp4") > 0; }));
            // Nine frames of one second each must not reach the time-out. Two more make eleven
            // seconds, and from there on the download is expected to be given up.
            Step(9, 1.0f);
            EXPECT_EQ(items[0]->State(), VideoDownloadState::Downloading);
            Step(2, 1.0f);
        }
        ASSERT_TRUE(StepUntil([&] { return items[0]->State() == VideoDownloadState::NotDownloaded; }));
        // However the download ended, its tracking request must not be left pending.
        EXPECT_NE(tracking->get_Status(), WebRequestStatus::Pending);
        ASSERT_TRUE(StepUntil([&] { return failures == 1; }));
        // Waited for and not read at once, because the partial file may go some frames after the
        // state has changed.
        EXPECT_TRUE(StepUntil([&] { return leftInCache().empty(); })) << leftInCache().front();
        // Lets the handler of the silent round return before the next round starts.
        hold = false;
        oversized.clear();
        while (stack->Count() > 1) stack->Pop(PanelAnimation::None);
        Step(3);
    }
}

TEST_F(VideoTest, TheListUnlocksTheBuiltInInsightsAndMarksTheNewOnes) {
    BuildList();
    saves->UnlockInsight("3", false, false);
    saves->MarkInsightViewed("3", 0.0f);
    Show();
    EXPECT_TRUE(items[0]->IsAvailable());
    EXPECT_TRUE(items[1]->IsAvailable());
    EXPECT_TRUE(items[2]->IsAvailable());
    // Viewed 0 is still new.
    EXPECT_TRUE(items[2]->IsNew());
    // The page dot follows the item's new mark: dot 2 belongs to insight 3.
    EXPECT_TRUE(list->pageDots->Dots()[2]->IsOn());
    EXPECT_TRUE(items[0]->IsNew());
    // Viewed beyond 0: no badge at the next show; forgotten insights come back at every show.
    saves->MarkInsightViewed("2", 0.5f);
    // Overwrites the saved list so that it holds 3 alone, which makes the game forget that 1 and 2
    // were unlocked.
    store->SetValue(SaveGameManager::KeyUnlockedInsights, std::string("3"));
    // Covering the list and uncovering it again makes it show a second time, and that runs its
    // unlocking and badge code once more.
    stack->Push(MakeScreen<StackScreen>("Cover").get(), PanelAnimation::None);
    Step();
    stack->Pop(PanelAnimation::None);
    Step(3);
    EXPECT_TRUE(items[0]->IsAvailable());
    EXPECT_TRUE(items[1]->IsAvailable());
    EXPECT_FALSE(items[1]->IsNew());
    EXPECT_FALSE(Shows("new1"));
}

TEST_F(VideoTest, TheListOpensOnTheNewestUnlockedInsight) {
    BuildList();
    // The clock moves between the unlocks: 1 and 2 share one time and 3 comes an hour later, so
    // the newest is beyond doubt.
    now += std::chrono::hours(1);
    saves->UnlockInsight("1", false, false);
    saves->UnlockInsight("2", false, false);
    now += std::chrono::hours(1);
    saves->UnlockInsight("3", false, false);
    Show();
    // Insight 3 is on page 2, because pages count from 0.
    EXPECT_EQ(list->pages->CurrentPage(), 2);
    EXPECT_EQ(PaintedPage(list->pages), "video2");
}

}  // namespace
