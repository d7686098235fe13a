/*
 * Drives the game options page on a test canvas with real strips, dialogs and a screen stack. A
 * strip that comes to rest fires its settle event, the page's handler turns the strip's current
 * page into a value, and the shared options object takes it and saves it to the store. Options
 * must be set before the page is pushed, because it places its strips from them on opening.
 * Scrolls and dialogs run over frames, so the tests step the game before they look at values or
 * painted pictures. Further tests cover paging by controller, missing references and the shipped
 * prefab.
 */
#include "game/frontend/options/GameOptionsPage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "engine/scene/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "support/EngineFixture.h"
#include "game/frontend/FrontEndPagesSupport.h"
#include "game/state/InsightVideoFile.h"
#include "game/frontend/options/LanguagePicker.h"
#include "game/state/SaveGameManager.h"

using namespace game;

namespace {

// Counts from 0, so Range(11) gives 0 to 10, the eleven volume pages; zero or less gives an empty
// list.
std::vector<int> Range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}

// The game options page on the menu canvas: its own page strip, the eight value strips (two
// switch pages, eleven volume pages, three touch layouts 0..2, three touch settings 1..3) with
// their settle events wired to the page, and two dialog prefabs.
class GameOptionsPageTest : public frontendtest::FrontEndTest {
protected:
    // Builds and shows the page in a fixed order: options first, then the wiring on an inactive
    // object, then the push. The object stays inactive until its fields are set because the page
    // checks its references on waking.
    void Open(float volumeA = 0.25f, float volumeB = 0.35f, float volumeC = 1.0f, int layout = 1, int setting = 2) {
        options->SetVolumeA(volumeA);
        options->SetVolumeB(volumeB);
        options->SetVolumeC(volumeC);
        options->SetTouchLayout(layout);
        options->SetTouchSetting(setting);
        options->SetBoolOption(true);
        options->SetBoolOptionB(false);
        options->SetBoolOptionC(true);
        const Ref<GameObject> go = Box(canvasObject, "Options")->gameObject();
        Picture(go, "Options picture");
        go->SetActive(false);
        page = go->AddComponent<GameOptionsPage>();
        page->pages = Strip(go, "pages", {0}, {0, 250});
        // The page is its own owner; paging by the controller axis works while the owner is on top
        // of the stack.
        page->ownerScreen = page;
        page->switchAStrip = Strip(go, "swA", {0, 1}, {-300, 150});
        page->switchBStrip = Strip(go, "swB", {0, 1}, {-300, 100});
        page->switchCStrip = Strip(go, "swC", {0, 1}, {-300, 50});
        page->volumeAStrip = Strip(go, "volA", Range(11), {0, 150});
        page->volumeBStrip = Strip(go, "volB", Range(11), {0, 100});
        page->volumeCStrip = Strip(go, "volC", Range(11), {0, 50});
        // The two touch strips do not match the options by name: touchValueStrip carries the touch
        // layout, 0 to 2, and touchLayoutStrip carries the touch setting, 1 to 3. Keep this
        // pairing when changing either.
        page->touchValueStrip = Strip(go, "touch", {0, 1, 2}, {0, 0});
        page->touchLayoutStrip = Strip(go, "stick", {1, 2, 3}, {0, -50});
        // Pairs each strip with the page method that must run when it settles, so that one loop
        // can connect them.
        const std::pair<Ref<SnappingScrollRect>, void (GameOptionsPage::*)()> wiring[] = {
            {page->switchAStrip, &GameOptionsPage::OnSwitchAChanged},
            {page->switchBStrip, &GameOptionsPage::OnSwitchBChanged},
            {page->switchCStrip, &GameOptionsPage::OnSwitchCChanged},
            {page->volumeAStrip, &GameOptionsPage::OnVolumeAChanged},
            {page->volumeBStrip, &GameOptionsPage::OnVolumeBChanged},
            {page->volumeCStrip, &GameOptionsPage::OnVolumeCChanged},
            {page->touchValueStrip, &GameOptionsPage::OnTouchValueChanged},
            {page->touchLayoutStrip, &GameOptionsPage::OnTouchLayoutChanged}};
        // Strip and handler come from a structured binding, so the lambda takes the handler
        // through an initialised capture. It holds its own copies and does not depend on the loop
        // variables.
        for (const auto& [strip, handler] : wiring)
            strip->onPageSettled.AddListener([p = page, h = handler](Ref<SnapPageItem>) { ((*p.get()).*h)(); });
        page->deleteVideosDialogPrefab = DialogPrefab("Delete dialog");
        page->resetProgressDialogPrefab = DialogPrefab("Reset dialog");
        stack->Push(page.get(), PanelAnimation::None);
        Step(3);
    }
    // The dialog stays inactive as a template. Its picture is named after it, which lets a test
    // tell by Shows whether that dialog is on screen.
    Ref<GameObject> DialogPrefab(const std::string& name) {
        const Ref<GameObject> go = Box(canvasObject, name)->gameObject();
        Picture(go, name + " picture");
        go->AddComponent<CanvasGroup>();
        go->AddComponent<ConfirmDialog>();
        go->SetActive(false);
        return go;
    }
    // Steps until every strip is at rest again.
    void Settle() { Step(20); }

    Ref<GameOptionsPage> page;
};

TEST_F(GameOptionsPageTest, OpensOnTheStoredValuesWithoutWritingAny) {
    Open(0.25f, 0.35f, 1.0f, 7, 2);
    // 2.5 rounds to the even neighbour; 3.5 to 4.
    EXPECT_EQ(PaintedPage(page->volumeAStrip), "volA2");
    EXPECT_EQ(PaintedPage(page->volumeBStrip), "volB4");
    EXPECT_EQ(PaintedPage(page->volumeCStrip), "volC10");
    // The number in a painted name is the index of the page, not the value it carries. For the
    // switches both agree: page 0 is off and page 1 is on.
    EXPECT_EQ(PaintedPage(page->switchAStrip), "swA1");
    EXPECT_EQ(PaintedPage(page->switchBStrip), "swB0");
    EXPECT_EQ(PaintedPage(page->switchCStrip), "swC1");
    // A layout no page carries opens page 0; the setting 2 opens the page that carries it.
    EXPECT_EQ(PaintedPage(page->touchValueStrip), "touch0");
    EXPECT_EQ(PaintedPage(page->touchLayoutStrip), "stick1");
    // The strip shows page 2, which would be 0.2, yet the option still holds 0.25: placing the
    // strips must not write the rounded value back. The layout 7, which has no page, is kept for
    // the same reason.
    EXPECT_FLOAT_EQ(options->get_VolumeA(), 0.25f);
    EXPECT_FLOAT_EQ(options->get_VolumeB(), 0.35f);
    EXPECT_EQ(options->get_TouchLayout(), 7);
    EXPECT_EQ(options->get_TouchSetting(), 2);
    // The pages carry 1, 2 and 3, so the value 3 is found at index 2, while 9 is on no page and
    // falls back to index 0.
    EXPECT_EQ(GameOptionsPage::FindPageByValue(page->touchLayoutStrip, 3), 2);
    EXPECT_EQ(GameOptionsPage::FindPageByValue(page->touchLayoutStrip, 9), 0);
}

TEST_F(GameOptionsPageTest, EachSettlingStripWritesAndSavesItsOption) {
    Open();
    // The strips are all set moving before any frame runs, so their settle events must not disturb
    // one another.
    page->volumeAStrip->NextPage();  // 2 -> 3
    page->volumeBStrip->PreviousPage();  // 4 -> 3
    page->switchAStrip->PreviousPage();  // on -> off
    page->switchBStrip->NextPage();  // off -> on
    page->touchValueStrip->NextPage();  // 1 -> 2
    page->touchLayoutStrip->NextPage();  // 2 -> 3
    Settle();
    // Page 3 of eleven gives 3 / 10 = 0.3. Both volumes end on this page, one from below and one
    // from above.
    EXPECT_FLOAT_EQ(options->get_VolumeA(), 0.3f);
    EXPECT_FLOAT_EQ(options->get_VolumeB(), 0.3f);
    EXPECT_FALSE(options->get_BoolOptionA());
    EXPECT_TRUE(options->get_BoolOptionB());
    EXPECT_EQ(options->get_TouchLayout(), 2);
    EXPECT_EQ(options->get_TouchSetting(), 3);
    EXPECT_EQ(PaintedPage(page->volumeAStrip), "volA3");
    // Written to the store and saved: a new run reads them back.
    RestartGame();
    // Looked up again so that the values are read from the options object of the new run.
    GameOptions* again = GameRoot::Find<GameOptions>();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->get_VolumeA(), 0.3f);
    EXPECT_EQ(again->get_TouchLayout(), 2);
    EXPECT_TRUE(again->get_BoolOptionB());
}

TEST_F(GameOptionsPageTest, AVolumeIsThePageValueOverThePagesLessOneAndNeedsTwoPages) {
    Open();
    // A strip of five pages: page 3 is 3 / 4.
    const Ref<SnappingScrollRect> five = Strip(page->gameObject(), "five", Range(5), {0, -150});
    // Open connected just the strips it made, so a replacement needs its own listener. The handler
    // reads the strip from the page's field, which is why that is exchanged as well.
    five->onPageSettled.AddListener([p = page](Ref<SnapPageItem>) { p->OnVolumeCChanged(); });
    page->volumeCStrip = five;
    Step(3);
    five->ScrollToPage(3);
    Settle();
    // Open set this volume to 1, so 0.75 can come from nothing but the handler's write.
    EXPECT_FLOAT_EQ(options->get_VolumeC(), 0.75f);
    // One page: nothing.
    const Ref<SnappingScrollRect> one = Strip(page->gameObject(), "one", {0}, {0, -200});
    page->volumeCStrip = one;
    one->onPageSettled.AddListener([p = page](Ref<SnapPageItem>) { p->OnVolumeCChanged(); });
    Step(3);
    one->ScrollToPage(0, 0.1f);
    Settle();
    // With a single page the divisor would be 1 - 1 = 0, so the handler has to leave the option at
    // its earlier value.
    EXPECT_FLOAT_EQ(options->get_VolumeC(), 0.75f);
}

TEST_F(GameOptionsPageTest, TheCurrentLanguageWritesNothingAnotherIsSet) {
    Open();
    const std::string key = GameOptions::KeyText(OptionKey::LanguageCode);
    const Ref<SnappingScrollRect> languages = Strip<LanguageOptionItem>(page->gameObject(), "lang", {0, 1}, {0, -250});
    Step();
    languages->pageLayout->pages[0].As<LanguageOptionItem>()->languageCode = "en";
    languages->pageLayout->pages[1].As<LanguageOptionItem>()->languageCode = "fr";
    // A marker stands in the store in place of a language code. Any write by the three calls below
    // would replace it, even one that stored the current language again.
    store->SetValue(key, std::string("marker"));
    page->OnLanguageItemSelected(languages->pageLayout->pages[0]);
    page->SetLanguageIfChanged(Language("en"));
    // No language at all counts as no change.
    page->SetLanguageIfChanged(std::nullopt);
    EXPECT_EQ(store->GetString(key), "marker");
    // Connected after the checks on the marker, so the move to the second page is the first settle
    // event that reaches the handler.
    languages->onPageSettled.AddListener([p = page](Ref<SnapPageItem> item) { p->OnLanguageItemSelected(item); });
    languages->NextPage();
    Settle();
    ASSERT_TRUE(options->get_Language());
    EXPECT_EQ(options->get_Language()->languageCode, "fr");
    EXPECT_EQ(store->GetString(key), "fr");
}

TEST_F(GameOptionsPageTest, ResetConfirmedDeletesEveryKeyCancelledNothing) {
    Open();
    const std::string key = GameOptions::KeyText(OptionKey::VolumeMusic);
    // A key that belongs to no option, to show that the reset clears the whole store and not just
    // the options.
    store->SetValue("test_progress", 3);
    ASSERT_TRUE(store->HasKey(key));
    page->AskResetProgress();
    // The dialog opens over several frames, and the steps carry it to the end before it is looked
    // for.
    Step(40);
    EXPECT_TRUE(Shows("Reset dialog picture"));
    EXPECT_FALSE(Shows("Options picture"));  // the page underneath goes at once
    // The dialog is taken from the top of the stack, where the page has pushed it.
    Ref<ConfirmDialog> dialog = stack->Top().component().As<ConfirmDialog>();
    ASSERT_TRUE(dialog);
    dialog->Cancel();
    Step(40);
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_FALSE(Shows("Reset dialog picture"));
    EXPECT_TRUE(Shows("Options picture"));
    page->AskResetProgress();
    Step(40);
    // Asked for again, since the first dialog was closed and the pointer to it should not be used
    // for the second question.
    dialog = stack->Top().component().As<ConfirmDialog>();
    ASSERT_TRUE(dialog);
    dialog->Confirm();
    Step(40);
    EXPECT_FALSE(store->HasKey(key));
    EXPECT_FALSE(store->HasKey(GameOptions::KeyText(OptionKey::TouchSetting)));
    EXPECT_FALSE(store->HasKey("test_progress"));
    EXPECT_FALSE(Shows("Reset dialog picture"));
    EXPECT_TRUE(Shows("Options picture"));
}

TEST_F(GameOptionsPageTest, DeleteVideosRemovesTheVideosFolderOnly) {
    Open();
    namespace fs = std::filesystem;
    const std::string cache = Application::temporaryCachePath();
    const std::string folder = InsightVideoFile::GetCacheFolder();
    fs::create_directories(folder + "/sub");
    File::WriteAllText(folder + "/first~.mp4", "v");
    // A file in a subfolder makes the deletion go below the first level.
    File::WriteAllText(folder + "/sub/x", "v");
    // A link inside the folder to a folder outside it: the link goes, what it points to stays.
    const std::string outside = cache + "/outside";
    fs::create_directories(outside);
    File::WriteAllText(outside + "/keep.txt", "keep");
    fs::create_directory_symlink(outside, folder + "/link");
    // A neighbour in the same cache directory, which must survive because just the videos folder
    // is to go.
    File::WriteAllText(cache + "/other.txt", "other");
    page->AskDeleteVideos();
    Step(40);
    EXPECT_TRUE(Shows("Delete dialog picture"));
    stack->Top().component().As<ConfirmDialog>()->Confirm();
    Step(40);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
    EXPECT_TRUE(fs::exists(cache + "/other.txt"));
    // Nothing to delete: nothing happens.
    page->DeleteVideoCache();
    // A link in the folder's place is removed, not followed.
    fs::create_directory_symlink(outside, folder);
    page->DeleteVideoCache();
    // Asks about the link itself. A plain exists follows links and would also report false for a
    // link left behind whose target had gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
}

TEST_F(GameOptionsPageTest, TheHeldNextButtonTurnsARowOnePagePerRest) {
    Open();
    auto* pad = UseController();
    const Ref<PagedValueRow> row = page->gameObject()->AddComponent<PagedValueRow>();
    row->strip = page->volumeAStrip;
    row->ownerScreen = page;
    row->arrows = Picture(page->gameObject(), "arrows")->gameObject();
    // Selecting the row shows its arrows and lets it take the controller's input; deselecting it
    // below hides them again.
    row->Select();
    Step();
    EXPECT_TRUE(Shows("arrows"));
    std::vector<int> settled;
    page->volumeAStrip->onPageSettled.AddListener(
        [&](Ref<SnapPageItem>) { settled.push_back(page->volumeAStrip->CurrentPage()); });
    // Held for 30 frames (0.5 s): the strip turns, rests, turns again; never two at once.
    for (int i = 0; i < 30; ++i) {
        // The press is put in again before each step, which is what makes the button held rather
        // than tapped.
        pad->next.insert({5, 1.0f});
        Step();
    }
    Settle();
    ASSERT_GE(settled.size(), 2u);
    // The strip opens on page 2 for the volume 0.25, so the rests must be 3, 4 and so on. A turn
    // begun before the last one had settled would leave a gap in this sequence.
    for (size_t i = 0; i < settled.size(); ++i) EXPECT_EQ(settled[i], 3 + int(i));
    EXPECT_EQ(PaintedPage(page->volumeAStrip), "volA" + std::to_string(settled.back()));
    row->Deselect();
    Step();
    EXPECT_FALSE(Shows("arrows"));
}

TEST_F(GameOptionsPageTest, ThePageAxisTurnsThePagesOnlyWhileTheOwnerIsOnTop) {
    auto* pad = UseController();
    Open();
    const Ref<GameObject> go = Box(canvasObject, "List")->gameObject();
    go->SetActive(false);
    const Ref<PagedListScreen> list = go->AddComponent<PagedListScreen>();
    list->pages = Strip(go, "listPages", {0, 1, 2});
    // The list owns itself, so whether the axis works depends on this screen being on top.
    list->ownerScreen = list;
    stack->Push(list.get(), PanelAnimation::None);
    Step(3);
    pad->next.insert({ActionId(PagedListScreen::kPageAxis), 1.0f});
    Step(20);
    EXPECT_EQ(PaintedPage(list->pages), "listPages1");
    // Covered by another page: the axis does nothing.
    stack->Push(MakeScreen<StackScreen>("Cover").get(), PanelAnimation::None);
    Step(3);
    pad->next.insert({ActionId(PagedListScreen::kPageAxis), 1.0f});
    Step(20);
    // The index is read instead of the painted page, because the list lies under the cover.
    EXPECT_EQ(list->pages->CurrentPage(), 1);
    stack->Pop(PanelAnimation::None);
    Step(3);
    pad->next.insert({ActionId(PagedListScreen::kPageAxis), -1.0f});
    Step(20);
    // Back on top, the opposite direction turns page 1 to page 0. A press kept from the time under
    // the cover would have ended elsewhere.
    EXPECT_EQ(PaintedPage(list->pages), "listPages0");
}

TEST_F(GameOptionsPageTest, MissingReferencesFailOnAwake) {
    const Ref<GameObject> go = Box(canvasObject, "Broken")->gameObject();
    go->SetActive(false);
    const Ref<GameOptionsPage> broken = go->AddComponent<GameOptionsPage>();
    broken->pages = Strip(go, "bp", {0});
    broken->ownerScreen = broken;
    broken->switchAStrip = Strip(go, "ba", {0, 1});
    // Activation wakes the component and runs its checks. The fields up to switch A are assigned,
    // so the missing switch B strip is the one reported.
    go->SetActive(true);
    Step();
    EXPECT_TRUE(Debug::Contains("GameOptionsPage: the switch B strip is not assigned"));
    // The base list is tried without any reference, so its own check of the page strip has to
    // report.
    const Ref<GameObject> other = Box(canvasObject, "NoPages")->gameObject();
    other->SetActive(false);
    other->AddComponent<PagedListScreen>();
    other->SetActive(true);
    Step();
    EXPECT_TRUE(Debug::Contains("PagedListScreen: the page strip is not assigned"));
}

}  // namespace

namespace {

// The shipped page, as the title opens it.
class GameOptionsPrefabTest : public frontendtest::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Points asset loading at the source tree, so the prefab is found wherever the test is
        // started. It follows the base SetUp, which must have run first.
        Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
    }
    static std::vector<std::string> Texts() {
        // The draw list is built anew before it is read, so the texts belong to the present state
        // and not to an earlier frame.
        CanvasDrawList::Build();
        return CanvasDrawList::DrawnTexts();
    }
    // Compares whole texts, so "Music" does not match a longer text that contains it.
    static bool PaintedText(const std::string& text) {
        const std::vector<std::string> texts = Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Sends the click straight to the first child of that name without any hit test, so it works
    // for a covered button as well. A name that is not found is recorded as a failure, but the
    // test goes on.
    static void Click(const Ref<GameObject>& root, const std::string& name) {
        for (const Ref<Transform>& t : root->GetComponentsInChildren<Transform>())
            if (t->gameObject()->name() == name) {
                PointerEventData data(EventSystem::current());
                ExecuteEvents::Execute(t->gameObject(), data, ExecuteEvents::pointerClickHandler);
                return;
            }
        ADD_FAILURE() << name << " not found";
    }
};

TEST_F(GameOptionsPrefabTest, TheShippedPageShowsTheOptionsAndItsArrowsWriteThem) {
    // Both options are set before the page is pushed, and to values with room to go down: the
    // volume from page 10, the switch from on.
    options->SetVolumeA(1.0f);
    options->SetBoolOptionB(true);
    const Ref<GameObject> prefab = Assets::Load("prefabs/GameOptionsPage", &GameObject::StaticType()).As<GameObject>();
    ASSERT_TRUE(prefab);
    // The test works on a copy, so the loaded prefab itself is not changed by the clicks.
    const Ref<GameObject> copy = Object::Instantiate(prefab).As<GameObject>();
    copy->transform()->SetParent(canvasObject->transform(), false);
    const Ref<GameOptionsPage> page = copy->GetComponent<GameOptionsPage>();
    ASSERT_TRUE(page);
    stack->Push(page.get(), PanelAnimation::None);
    Step(5);
    for (const char* label : {"Game options", "Subtitles", "Music", "Effects", "Voices", "Touch layout", "Delete videos", "Reset progress"})
        EXPECT_TRUE(PaintedText(label)) << label;
    EXPECT_EQ(PaintedPage(page->volumeAStrip), "Music Strip 10");
    EXPECT_EQ(PaintedPage(page->switchBStrip), "Subtitles Strip On");
    Click(copy, "Music Previous");
    Step(30);
    EXPECT_EQ(PaintedPage(page->volumeAStrip), "Music Strip 9");
    // One page back is 9 / 10 = 0.9, the same rule as for the strips built by hand.
    EXPECT_FLOAT_EQ(options->get_VolumeA(), 0.9f);
    Click(copy, "Subtitles Previous");
    Step(30);
    EXPECT_FALSE(options->get_BoolOptionB());
    Click(copy, "Reset progress");
    Step(40);
    EXPECT_TRUE(PaintedText("Reset all progress and options?"));
    // Checked last, so an exception logged while loading, turning pages or opening the dialog is
    // caught too.
    EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "");
}

}  // namespace
