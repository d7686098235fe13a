// The insight gallery: its entries loaded outward from the newest insight, the counts in its
// painted title, downloads that disable every entry until they end, playing a ready entry once
// the list rests on it, and the error dialog of a failed download.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../engine/io/LoopbackHttpServer.h"
#include "../menus/MenuTestSupport.h"
#include "engine/io/Handheld.h"
#include "engine/io/Http.h"
#include "game/core/GameOptions.h"
#include "game/state/InsightGallery.h"
#include "game/frontend/insights/InsightGalleryMenu.h"
#include "game/ui/services/WebRequestService.h"
#include "kits/widgets/UISprite.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

namespace {

using namespace menutest;

// The start index comes first, then the higher neighbour before the lower at each distance, and
// the side that still has entries once the other runs out. From 2 of 5 this gives 2, 3, 1, 4, 0;
// from the last entry the order simply runs downwards, and a count of zero gives an empty list.
TEST(InsightGalleryOrderTest, EntriesLoadOutwardFromTheSelectedOne) {
    struct Case {
        int selected, count;
        std::vector<int> order;
    };
    const Case cases[] = {{4, 5, {4, 3, 2, 1, 0}}, {0, 5, {0, 1, 2, 3, 4}}, {2, 5, {2, 3, 1, 4, 0}}, {0, 0, {}}, {1, 3, {1, 2, 0}}};
    for (const Case& c : cases) EXPECT_EQ(InsightGalleryMenu::OutwardOrder(c.selected, c.count), c.order) << c.selected;
}

// The fixture builds the gallery prefab by hand, from plain nodes with the components wired to
// each other, so each test opens it with Open(prefab). Videos are read from a temporary folder
// instead of a server. A global listener keeps the shared state: ended counts the events numbered
// 76, and disabledUntilEnd records how the watched gallery looked at the first of them.
class InsightGalleryMenuTest : public MenuTest {
protected:
    // The base set-up comes first. The settings made after it must all be in place before a test
    // calls Open, because the gallery probes the connection and loads its entries as it is shown.
    void SetUp() override {
        MenuTest::SetUp();
        engine::Http::ResetForTests();
        // The gallery checks the connection when shown: the probe answers on loopback.
        probe.server().Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        probe.Start();
        // The address is taken after the server has started, and it replaces the whole list of
        // probe addresses, so loopback is the one place asked.
        WebRequestQueue::ProbeUrls = {probe.Url("/probe")};
        // The videos come from a folder of this test, read as file addresses.
        videos = temp.str() + "/videos";
        std::filesystem::create_directories(videos);
        // Each catalogue record gets a small text file under its own name. The content is no real
        // video; the tests compare entry states and file addresses, not pictures.
        for (const InsightRecord& r : Insight::GetCatalogue()) engine::File::WriteAllText(videos + "/" + r.Name + ".mp4", "video " + r.Name);
        InsightVideoFile::ServerUrl() = "file://" + videos;
        testsupport::RootManager<GameOptions>()->SetBoolOptionC(false);
        engine::Handheld::set_defaultMovieLength(0.2f);
        save = SaveGameManager::GetRegistered();
        // The newest insight is the last of the three.
        save->UnlockInsight(Insight::GetCatalogue().at(2).Id, true, false);

        // The entry prefab is completed before the gallery refers to its button below. The entries
        // the tests read from get_Buttons carry these same components.
        const Ref<GameObject> entry = Node(Prefabs(), "EntryPrefab");
        entry->AddComponent<ThumbnailWidget>();
        const Ref<InsightEntryButton> button = entry->AddComponent<InsightEntryButton>();
        button->textureWidget = Node(entry, "Picture")->AddComponent<kits::widgets::UITexture>();
        const Ref<UILabel> label = Node(entry, "Title")->AddComponent<UILabel>();
        label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        button->titleKey = label->gameObject()->AddComponent<LocalizedLabel>();

        prefab = Node(Prefabs(), "Gallery");
        // The panel starts fully transparent with its fade switched off. TitlePainted ignores text
        // with an alpha of 0.01 or less, so a title counts as painted once the fade has been
        // started by opening the panel.
        prefab->AddComponent<UIPanel>()->set_alpha(0.0f);
        const Ref<TweenAlpha> tween = prefab->AddComponent<TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = 0.1f;
        tween->set_enabled(false);
        const Ref<InsightGalleryMenu> gallery = prefab->AddComponent<InsightGalleryMenu>();
        gallery->spring = prefab->AddComponent<kits::widgets::SpringPanel>();
        // An enabled spring moves its panel towards a target by itself, so it stays off until
        // centring needs it.
        gallery->spring->set_enabled(false);
        const Ref<GameObject> grid = Node(prefab, "Grid");
        gallery->grid = grid->AddComponent<UIGrid>();
        // With cells 300 wide, the first and the third entry lie 600 apart, so centring one
        // clearly moves the other off centre.
        gallery->grid->cellWidth = 300.0f;
        gallery->centerOnChild = grid->AddComponent<kits::widgets::UICenterOnChild>();
        gallery->titleLabel = Node(prefab, "GalleryTitle")->AddComponent<UILabel>();
        gallery->titleLabel->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        gallery->buttonPrefab = button;
        gallery->errorDialogPrefab = DialogPrefab();
        // Global listeners hear an event before the gallery does: at the first 76 the entries
        // are still as the download left them.
        testsupport::Bus()->AddGlobalListener(GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) {
                                                   if (int(id) != 76) return;
                                                   // The increment stands in the left operand, so each
                                                   // event 76 is counted even when no gallery is
                                                   // watched. The snapshot is taken at the first event
                                                   // alone; an event counted before watched is set
                                                   // would use up that chance and leave
                                                   // disabledUntilEnd false.
                                                   if (ended++ > 0 || !watched) return;
                                                   // The result starts from the panel's own flag and is
                                                   // then narrowed by each entry, so a single enabled
                                                   // entry makes it false.
                                                   disabledUntilEnd = !watched->ready;
                                                   for (const Ref<InsightEntryButton>& b : watched->get_Buttons())
                                                       disabledUntilEnd = disabledUntilEnd && b->get_IsDisabled();
                                               }),
                                               EventManager::kGlobalListenerMode);
    }
    // The base takes the menus down while the probe can still answer. The server stops after that,
    // and then the static settings, which would otherwise outlive the test, are put back.
    void TearDown() override {
        MenuTest::TearDown();
        probe.Stop();
        WebRequestQueue::ResetSettings();
        engine::Handheld::ResetForTests();
    }
    // Steps one frame at a time until the condition holds or the frames run out. The condition is
    // asked before each step, so one that already holds costs no frame, and once more at the end,
    // so success on the last frame counts. It must therefore bear being called repeatedly.
    bool StepUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step(1);
            // Downloads and the probe take real time, not just frames; the short sleep gives them
            // a chance to progress between steps.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // An entry's title as its label shows it: the key's text in the language's table.
    static std::string Title(size_t i) {
        const std::string& key = Insight::GetCatalogue()[i].TitleKey;
        const LocalisationManager* localisation = testsupport::RootManager<LocalisationManager>();
        // Without a localisation manager the key itself is the expected text.
        return localisation ? localisation->GetString(key) : key;
    }
    // Compares the beginning of each painted text, so "1 / 3" also matches a title that goes on
    // after the counts.
    static bool TitlePainted(const std::string& start) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text.rfind(start, 0) == 0 && c.color.a > 0.01f) return true;
        return false;
    }
    // An entry must be both loaded and no longer busy, and the gallery's own loading flag must be
    // down too. With no entries that flag alone decides, which is why the first test checks the
    // number of buttons beforehand.
    static bool AllLoadedAndFree(const Ref<InsightGalleryMenu>& g) {
        for (const Ref<InsightEntryButton>& b : g->get_Buttons())
            if (!b->get_IsLoaded() || b->busy) return false;
        return !g->get_IsLoading();
    }

    engine::testing::LoopbackHttpServer probe;
    std::string videos;
    Ref<SaveGameManager> save;
    Ref<GameObject> prefab;
    int ended = 0;
    // Set by a test after opening the gallery and before the click that starts a download; while
    // it is empty the listener just counts.
    Ref<InsightGalleryMenu> watched;
    bool disabledUntilEnd = false;
};

TEST_F(InsightGalleryMenuTest, TheGalleryLoadsOutwardFromTheNewestAndCountsInItsTitle) {
    const Ref<InsightGalleryMenu> gallery = Open(prefab)->GetComponent<InsightGalleryMenu>();
    ASSERT_EQ(gallery->get_Buttons().size(), Insight::GetCatalogue().size());
    // Index 2 of 3 is the unlocked one. There is no index 3 above it, so the order goes down to 1
    // and 0.
    EXPECT_EQ(gallery->get_LoadOrder(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(AllLoadedAndFree(gallery));
    const InsightGallery* model = testsupport::RootManager<InsightGallery>();
    // The unlocked count is read from the model rather than written out here; the 3 is the size of
    // the catalogue.
    EXPECT_TRUE(TitlePainted(std::to_string(model->get_UnlockedCount()) + " / 3"));
    for (size_t i = 0; i < 3; ++i) {
        // The buttons stay in catalogue order although they were loaded in the order 2, 1, 0, so
        // other tests may index them by catalogue position.
        EXPECT_EQ(gallery->get_Buttons()[i]->gameObject()->name(), Insight::GetCatalogue()[i].Name);
        EXPECT_TRUE(Visible(Title(i))) << "each entry paints its title";
    }
}

TEST_F(InsightGalleryMenuTest, ADownloadDisablesEveryEntryUntilItEndsThenTheCentredEntryPlays) {
    const Ref<InsightGalleryMenu> gallery = Open(prefab)->GetComponent<InsightGalleryMenu>();
    const Ref<InsightEntryButton> newest = gallery->get_Buttons()[2];
    watched = gallery;
    // Nothing was put into the cache for this entry, so the click starts a download instead of
    // playing at once.
    newest->OnClick();
    ASSERT_TRUE(StepUntil([&] { return ended > 0; }));
    EXPECT_TRUE(disabledUntilEnd) << "every entry disabled, the panel not ready, until the download ended";
    ASSERT_TRUE(StepUntil([] { return engine::Handheld::isPlayingFullScreenMovie(); }, 120)) << "downloaded: centred and played";
    // By the time the movie plays the lock must be gone from all entries, not just from the one
    // that was clicked.
    for (const Ref<InsightEntryButton>& b : gallery->get_Buttons()) EXPECT_FALSE(b->get_IsDisabled());
    EXPECT_TRUE(gallery->ready);
    EXPECT_EQ(engine::Handheld::currentFullScreenMovie()->path, newest->get_VideoFile()->GetFileUrl());
}

TEST_F(InsightGalleryMenuTest, AReadyEntryOffCentreIsCentredFirstThenPlayed) {
    const std::string first = Insight::GetCatalogue().at(0).Name;
    std::filesystem::create_directories(InsightVideoFile::GetCacheFolder());
    // A file under the cached name, with "~" before the extension, makes the entry Ready without a
    // download. It is written before the gallery opens.
    engine::File::WriteAllText(InsightVideoFile::GetCacheFolder() + "/" + first + "~.mp4", "cached");
    const Ref<InsightGalleryMenu> gallery = Open(prefab)->GetComponent<InsightGalleryMenu>();
    const Ref<InsightEntryButton> entry = gallery->get_Buttons()[0];
    ASSERT_EQ(entry->GetState(), InsightEntryButtonState::Ready);
    // The list is first brought to rest on another entry. If the clicked one were already centred,
    // the test would not show that centring comes before playing.
    gallery->centerOnChild->CenterOn(gallery->get_Buttons()[2]->transform());
    Settle();
    ASSERT_NE(gallery->centerOnChild->centeredObject(), entry->gameObject());
    entry->OnClick();  // 77
    // The centred object changes with the click itself, while the movie waits for the list to
    // arrive; the two checks here run without a frame in between.
    EXPECT_EQ(gallery->centerOnChild->centeredObject(), entry->gameObject());
    EXPECT_FALSE(engine::Handheld::isPlayingFullScreenMovie()) << "not before the list rests on it";
    ASSERT_TRUE(StepUntil([] { return engine::Handheld::isPlayingFullScreenMovie(); }, 120));
    EXPECT_EQ(engine::Handheld::currentFullScreenMovie()->path, entry->get_VideoFile()->GetFileUrl());
}

TEST_F(InsightGalleryMenuTest, AFailedDownloadOpensTheErrorDialogAndTheGalleryLoadsOnWhenBack) {
    const std::string newest = Insight::GetCatalogue().at(2).Name;
    // With the source file gone, the file address of the newest entry leads nowhere and its
    // download must fail.
    std::filesystem::remove(videos + "/" + newest + ".mp4");
    const Ref<MenuPanel> panel = Open(prefab);
    const Ref<InsightGalleryMenu> gallery = panel->GetComponent<InsightGalleryMenu>();
    gallery->get_Buttons()[2]->OnClick();
    // Waits for the second event 76, not the first as in the download test, and then lets the
    // menus settle before looking for the dialog.
    ASSERT_TRUE(StepUntil([&] { return ended >= 2; }));
    Settle();
    ASSERT_TRUE(panel->childPanel) << "the error dialog";
    const Ref<MenuPanel> dialog = panel->childPanel;
    EXPECT_TRUE(Visible("Answer 9"));
    // Not the current panel any more: another failure opens nothing.
    testsupport::Bus()->Dispatch(GameEventId::InsightDownloadFailed, gallery->get_Buttons()[1]->gameObject(), nullptr);
    Settle();
    // It must be the very same dialog: a second failure neither replaces it nor stacks another on
    // the gallery, which is inactive beneath it.
    EXPECT_EQ(panel->childPanel, dialog);
    EXPECT_FALSE(gallery->gameObject()->activeSelf());

    dialog->Close(true);
    Settle();
    ASSERT_TRUE(gallery->gameObject()->activeSelf());
    // Being hidden must not leave an entry half loaded or busy, nor the gallery's loading flag up.
    EXPECT_TRUE(AllLoadedAndFree(gallery)) << "back from the dialog the gallery finishes loading";
    // Playing an entry depends on centring it first, so the centring component has to be on again
    // after the return.
    EXPECT_TRUE(gallery->centerOnChild->enabled());
    EXPECT_TRUE(Visible(Title(0)));
}

}  // namespace
