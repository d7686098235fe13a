/*
 * Drives the audio, graphics, display and boolean option pages inside a test panel and compares
 * three things: what the widgets paint, what the key-value store holds, and the class-wide values
 * the pages keep. Each fixture's Open builds a page, adds its sliders or rows and shows it; the
 * tests then move a widget and either leave the panel alone or settle it. SettleOptionPages
 * commits when commitOnClose is set beforehand and otherwise discards, so that flag has to come
 * first. Because the page values are static, tests that care about loading put them in a known
 * state before they load. The last fixture saves several pages, resets their statics and checks
 * that loading the storage brings the choices back.
 */
#include <gtest/gtest.h>

#include "OptionsPageTestSupport.h"
#include "engine/io/Device.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/LanguageDetector.h"
#include "game/frontend/OptionPages.h"
#include "game/frontend/options/BoolOptionASelector.h"
#include "support/RootServices.h"

namespace {

using namespace optionstest;

// ---- audio ----

class AudioPageTest : public OptionsPageTest {
protected:
    // Builds the page with its four sliders and shows it. The page takes its starting volumes from
    // the store while it opens, so a test that needs a stored volume writes the key before calling
    // this.
    void Open() {
        page = NewPage("Audio");
        audio = page.go->AddComponent<AudioOptionsPage>();
        for (int i = 0; i < 4; ++i) {
            // The page refers to its sliders by position in the panel, so slider i must be the
            // i-th item added. The list is appended to and not cleared, which fits one Open per
            // test.
            sliders.push_back(AddSlider(page, "Volume " + std::to_string(i)));
            audio->sliderItems[size_t(i)] = i;
        }
        Show(page, {});
    }
    // Reads the live volumes of the categories that share the second slider, in the order of
    // kVolumeBCategories. The tests compare with four equal values, since one slider drives them
    // together.
    std::vector<float> BVolumes() const {
        std::vector<float> out;
        for (const char* c : GameOptions::kVolumeBCategories) out.push_back(Volume(c));
        return out;
    }
    Page page;
    Ref<AudioOptionsPage> audio;
    std::vector<Ref<UISlider>> sliders;
};

TEST_F(AudioPageTest, AFreshStoreGivesFullVolumesOnTheSlidersAndEveryCategory) {
    // The volumes start at 0.2 so that the 1.0 found below must have been set by opening the page
    // and cannot be a leftover of the audio controller.
    for (const char* c : {"Music", "Effects", "Voice", "Cinematics"}) AudioController::SetCategoryVolume(c, 0.2f);
    Open();
    EXPECT_EQ(AudioOptionsPage::volumes(), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    for (const char* c : {"Music", "Ambience", "MenuMusic", "Effects", "Footsteps", "Interface", "World", "Voice", "Cinematics"})
        EXPECT_EQ(Volume(c), 1.0f) << c;
    // A full slider paints 200 units wide, so a fill reads as the value times 200.
    for (const Ref<UISlider>& s : sliders) EXPECT_FLOAT_EQ(PaintedFill(s), 200.0f) << s->gameObject()->name();
}

TEST_F(AudioPageTest, TheCategoriesAreSetInTheirFixedOrder) {
    std::vector<std::string> order;
    // Four different volumes act as tags: the digit after a category's name tells which key it
    // follows. Adding 0.5 before the cut to int rounds, so 0.3 gives 3 even if the float product
    // lands just under 3.
    store->SetValue(AudioOptionsPage::kKeys[0], 0.1f);
    store->SetValue(AudioOptionsPage::kKeys[1], 0.2f);
    store->SetValue(AudioOptionsPage::kKeys[2], 0.3f);
    store->SetValue(AudioOptionsPage::kKeys[3], 0.4f);
    AudioOptionsPage::LoadAndApply();
    // Each category names its volume by its value.
    for (const char* c : {"Music", "Effects", "Footsteps", "Interface", "Ambience", "Voice", "MenuMusic", "World", "Cinematics"})
        order.push_back(std::string(c) + "=" + std::to_string(int(Volume(c) * 10.0f + 0.5f)));
    // Key 0 drives Music, Ambience and MenuMusic, key 1 drives Effects, Footsteps, Interface and
    // World, key 2 Voice and key 3 Cinematics. A category moved to another slider changes its
    // digit here.
    EXPECT_EQ(order, (std::vector<std::string>{"Music=1", "Effects=2", "Footsteps=2", "Interface=2", "Ambience=1",
                                               "Voice=3", "MenuMusic=1", "World=2", "Cinematics=4"}));
    // The first three are the game options' volumes, under the options' keys.
    EXPECT_STREQ(AudioOptionsPage::kKeys[0], GameOptions::KeyText(OptionKey::VolumeMusic));
    EXPECT_STREQ(AudioOptionsPage::kKeys[2], GameOptions::KeyText(OptionKey::VolumeVoice));
}

// Separates the preview from the stored state: the live volumes follow the slider at once, while
// volumes() and the store stay as they were until a commit.
TEST_F(AudioPageTest, AMovedSliderPlaysAtOnceAndADiscardPutsTheStoredVolumesBack) {
    Open();
    sliders[1]->set_value(0.3f);
    Step();
    EXPECT_EQ(BVolumes(), (std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f}));
    EXPECT_FLOAT_EQ(Volume("Music"), 1.0f);
    // 0.3 of the full width of 200 is 60.
    EXPECT_FLOAT_EQ(PaintedFill(sliders[1]), 60.0f);
    EXPECT_FLOAT_EQ(AudioOptionsPage::volumes()[1], 1.0f) << "nothing stored yet";
    EXPECT_TRUE(page.panel->HasPendingChanges());
    page.panel->SettleOptionPages();  // closing without a commit
    EXPECT_EQ(BVolumes(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    // The discard restores the live volumes without writing the key, so a store that had no entry
    // still has none.
    EXPECT_FALSE(store->HasKey(AudioOptionsPage::kKeys[1]));
}

TEST_F(AudioPageTest, OnlyAMoveAboveAHundredthCounts) {
    Open();
    // The stored volume is 1.0. Moving to 0.995 is a difference of 0.005, under the hundredth, and
    // leaves nothing pending; 0.7 differs by 0.3 and counts.
    for (const auto& [value, changed] : {std::pair{0.995f, false}, std::pair{0.7f, true}}) {
        sliders[3]->set_value(value);
        EXPECT_EQ(page.panel->HasPendingChanges(), changed) << value;
    }
}

TEST_F(AudioPageTest, ApplyingStoresTheSlidersAndTheGameOptionsKeepThem) {
    Open();
    sliders[0]->set_value(0.25f);
    sliders[2]->set_value(0.5f);
    // Must be set before the pages are settled, otherwise the two moved sliders would be
    // discarded.
    page.panel->commitOnClose = true;
    page.panel->SettleOptionPages();
    EXPECT_FLOAT_EQ(store->GetFloat(AudioOptionsPage::kKeys[0]), 0.25f);
    EXPECT_FLOAT_EQ(store->GetFloat(AudioOptionsPage::kKeys[2]), 0.5f);
    EXPECT_FLOAT_EQ(store->GetFloat(AudioOptionsPage::kKeys[3]), 1.0f);
    // The game options object is asked as well as the store: its volumes A and C must already
    // match keys 0 and 2, without the test reloading anything.
    const GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->get_VolumeA(), 0.25f);
    EXPECT_FLOAT_EQ(options->get_VolumeC(), 0.5f);
    EXPECT_FALSE(page.panel->HasPendingChanges());
}

TEST_F(AudioPageTest, ResetThenDiscardOrApply) {
    store->SetValue(AudioOptionsPage::kKeys[1], 0.4f);
    Open();
    // Discard runs before apply on purpose. A discard leaves 0.4 stored, so the second pass starts
    // from the same state; an apply first would overwrite it with 1.0 and the 0.4 checks would
    // fail.
    for (bool apply : {false, true}) {
        page.panel->ShowContent(false);  // the sliders back on the stored volumes
        page.panel->RestoreDefaults();
        Step();
        for (const Ref<UISlider>& s : sliders) EXPECT_FLOAT_EQ(PaintedFill(s), 200.0f) << apply;
        // After a reset the live volumes and the store disagree: 1.0 is heard while 0.4 is still
        // stored. Settling decides which of the two survives.
        EXPECT_EQ(BVolumes(), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f})) << "previewed at once";
        EXPECT_FLOAT_EQ(store->GetFloat(AudioOptionsPage::kKeys[1]), 0.4f) << "the reset stores the old volumes again";
        page.panel->commitOnClose = apply;
        page.panel->SettleOptionPages();
        if (!apply) EXPECT_EQ(BVolumes(), (std::vector<float>{0.4f, 0.4f, 0.4f, 0.4f}));
    }
    // Reached after the apply pass, so the defaults have replaced the stored 0.4.
    for (const char* key : AudioOptionsPage::kKeys) EXPECT_FLOAT_EQ(store->GetFloat(key), 1.0f) << key;
}

// ---- graphics ----

class GraphicsPageTest : public OptionsPageTest {
protected:
    // The position in this list is also the row index and the index into kKeys, so AntiAliasing is
    // row 3 and is stored under kKeys[3]. The expected lists in the tests follow the same order.
    static constexpr const char* kCaptions[] = {"Preset", "Flag1", "Level2", "AntiAliasing", "Flag4", "VignetteBlur",
                                                "Flag6", "WindParticles", "Level8"};
    void SetUp() override {
        OptionsPageTest::SetUp();
        bus = testsupport::Bus();
    }
    // Can be called again after Close, which is why the shared row list is emptied first;
    // otherwise rows[0] would still be a row of the destroyed page.
    void Open() {
        rows.clear();
        page = NewPage("Graphics");
        graphics = page.go->AddComponent<GraphicsOptionsPage>();
        for (int i = 0; i < GraphicsOptionsPage::kRowCount; ++i) {
            AddRow(page, kCaptions[i]);
            graphics->rows[size_t(i)] = i;
        }
        // The preset row: high, low, custom; the on/off rows; two level rows.
        Show(page, {8, 4, 8, 4, 4, 4, 4, 4, 8});
        // The preset row needs its own names in place of the helper's. Both the value's text and
        // its label are changed, so that the painted row and the row's data agree.
        rows[0]->values[0].text = "high";
        rows[0]->values[1].text = "low";
        rows[0]->values[2].text = "custom";
        for (size_t i = 0; i < 3; ++i) rows[0]->values[i].label->set_text(rows[0]->values[i].text);
        Settle();
    }
    // Settles while the page still exists, so pending changes are committed or dropped before it
    // is switched off and destroyed. The extra frame runs before a following Open builds the next
    // page.
    void Close() {
        page.panel->SettleOptionPages();
        page.go->SetActive(false);
        kits::widgets::WidgetTools::Destroy(page.go);
        Step();
    }
    std::vector<std::string> Shown() { return PaintedValues(rows); }
    // Counts the recorded events with id 9. Earlier events stay in the list, so tests clear it
    // before the action they measure.
    int Events9() const { return int(std::count(events.begin(), events.end(), 9)); }

    EventManager* bus = nullptr;
    Page page;
    Ref<GraphicsOptionsPage> graphics;
};

TEST_F(GraphicsPageTest, AFreshStoreShowsHighWithEverythingOn) {
    GraphicsOptionsPage::LoadSettings();
    Open();
    // The high preset does not mean high on the level rows: both Level2 and Level8 read low here.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"high", "on", "low", "on", "on", "on", "on", "on", "low"}));
    EXPECT_TRUE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_TRUE(GraphicsOptionsPage::VignetteBlur());
    EXPECT_TRUE(GraphicsOptionsPage::WindParticles());
}

TEST_F(GraphicsPageTest, ChoosingLowSetsTheRowsAndApplyingStoresThemWithoutTouchingTheQualityLevel) {
    // Level 2 is neither of the levels SetPreset chooses, 0 for low and 1 for high, so a page that
    // went through SetPreset would be noticed at the end.
    QualitySettings::SetQualityLevel(2);
    Open();
    StepRow(rows[0], page.panel);
    // One step moves the preset from high to low. The flags go off, Level2 goes the other way,
    // from low to high, and Level8 keeps its value because the preset does not change it.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"low", "off", "high", "off", "off", "off", "off", "off", "low"}));
    EXPECT_TRUE(GraphicsOptionsPage::AntiAliasing()) << "nothing applied yet";
    EXPECT_TRUE(page.panel->HasPendingChanges());
    // Drops what opening and stepping recorded, so the count of one belongs to the commit.
    events.clear();
    page.panel->commitOnClose = true;
    page.panel->SettleOptionPages();
    EXPECT_EQ(Events9(), 1);
    EXPECT_FALSE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_FALSE(GraphicsOptionsPage::VignetteBlur());
    EXPECT_FALSE(GraphicsOptionsPage::WindParticles());
    EXPECT_EQ(GraphicsOptionsPage::settings().level2, 2);
    EXPECT_EQ(store->GetInt(GraphicsOptionsPage::kKeys[0]), GraphicsOptionsPage::kLow);
    EXPECT_FALSE(store->GetBool(GraphicsOptionsPage::kKeys[3]));
    // Level2 is stored as a choice index, and its third choice, high, is 2.
    EXPECT_EQ(store->GetInt(GraphicsOptionsPage::kKeys[2]), 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Loaded again (a restart), the stored settings come back.
    GraphicsOptionsPage::ResetForTests();
    // The statics were just reset, so a low preset found now can only come from the store.
    GraphicsOptionsPage::LoadSettings();
    EXPECT_FALSE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_EQ(GraphicsOptionsPage::settings().preset, GraphicsOptionsPage::kLow);
}

// Turning Flag4 off leaves the high preset, and the preset row becomes custom. Turning it on again
// makes the rows equal to high once more, but the page does not search for a matching preset.
TEST_F(GraphicsPageTest, LeavingAPresetTurnsItCustomAndCustomStays) {
    Open();
    StepRow(rows[4], page.panel);  // Flag4 off
    EXPECT_EQ(PaintedValue(rows[0]), "custom");
    StepRow(rows[4], page.panel);  // back on
    EXPECT_EQ(PaintedValue(rows[0]), "custom");
    EXPECT_EQ(Shown()[4], "on");
}

TEST_F(GraphicsPageTest, CustomRowsMatchingLowThenLowKeepLow) {
    Open();
    // Each of these rows goes from on to off, which together with Level2 gives exactly the values
    // of the low preset while the preset row still says custom.
    for (int row : {1, 3, 4, 5, 6, 7}) StepRow(rows[size_t(row)], page.panel);
    StepRow(rows[2], page.panel, -1);  // Level2: low -> high (the third choice)
    EXPECT_EQ(PaintedValue(rows[0]), "custom");
    // Choosing low now changes no other row, since they already hold its values. The preset must
    // still stay low and not fall back to custom.
    StepRow(rows[0], page.panel, -1);  // custom -> low
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown, (std::vector<std::string>{"low", "off", "high", "off", "off", "off", "off", "off", "low"}));
    page.panel->commitOnClose = true;
    page.panel->SettleOptionPages();
    EXPECT_EQ(GraphicsOptionsPage::settings().preset, GraphicsOptionsPage::kLow);
}

// SetPreset is the direct route, without a page: it changes the settings in memory and the quality
// level, but sends no event 9 and writes no key. Keeping the choice takes a separate save.
TEST_F(GraphicsPageTest, SetPresetLowSetsTheQualityLevelAndTheFlagsWithoutTheEvent) {
    QualitySettings::SetQualityLevel(2);
    events.clear();
    GraphicsOptionsPage::SetPreset(GraphicsOptionsPage::kLow);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    const GraphicsSettings& s = GraphicsOptionsPage::settings();
    EXPECT_FALSE(s.flag1 || s.antiAliasing || s.flag4 || s.vignetteBlur || s.flag6 || s.windParticles);
    EXPECT_EQ(s.level2, 2);
    EXPECT_EQ(Events9(), 0);
    EXPECT_FALSE(store->HasKey(GraphicsOptionsPage::kKeys[0])) << "nothing saved";
    // Custom has no values of its own to apply, so the call leaves the low preset in place.
    GraphicsOptionsPage::SetPreset(GraphicsOptionsPage::kCustom);
    EXPECT_EQ(GraphicsOptionsPage::settings().preset, GraphicsOptionsPage::kLow);
    GraphicsOptionsPage::SetPreset(GraphicsOptionsPage::kHigh);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(GraphicsOptionsPage::WindParticles());
}

TEST_F(GraphicsPageTest, ReopeningWithoutApplyingShowsTheStoredSettings) {
    Open();
    StepRow(rows[0], page.panel);
    // Level8 lies outside the presets, so it is changed separately to check that it is dropped
    // too.
    StepRow(rows[8], page.panel);
    Close();
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"high", "on", "low", "on", "on", "on", "on", "on", "low"}));
    EXPECT_FALSE(page.panel->HasPendingChanges());
}

TEST_F(GraphicsPageTest, TheBackgroundFadeDeepensWhileThePageShows) {
    float dim = 0.85f;
    // The page reaches the dim through these two callbacks. They are set before Open because
    // showing the page already deepens the fade.
    port->dimValue = [&] { return dim; };
    port->setDimValue = [&](float v) { dim = v; };
    Open();
    EXPECT_FLOAT_EQ(dim, GraphicsOptionsPage::kShownFade);
    graphics->set_enabled(false);
    EXPECT_FLOAT_EQ(dim, GraphicsOptionsPage::kHiddenFade);
    dim = 0.05f;  // no menu dim: left alone
    graphics->set_enabled(true);
    // Neither enabling nor showing the page may raise a dim as small as 0.05, so both are tried
    // before the check.
    page.panel->ShowContent(false);
    EXPECT_FLOAT_EQ(dim, 0.05f);
}

// ---- display ----

class DisplayPageTest : public OptionsPageTest {
protected:
    // The page gets no row indexes here, unlike the audio and graphics pages, so the order in
    // which the two rows are added matters.
    void Open() {
        page = NewPage("Display");
        display = page.go->AddComponent<DisplayOptionsPage>();
        third = AddRow(page, "Third");
        fourth = AddRow(page, "Fourth");
        Show(page, {4, 4});
    }
    Page page;
    Ref<DisplayOptionsPage> display;
    Ref<OptionsMenu> third, fourth;
};

TEST_F(DisplayPageTest, TheResolutionListIsFilteredAndPaddedToTwo) {
    // A single mode is listed twice to reach two entries. With a minimum width of 1000 the 640
    // wide mode is filtered out, then comes back as padding behind the 1920 one. An empty platform
    // list stays empty, and two accepted modes keep their order.
    const Resolution big{1920, 1080, 60}, small{640, 360, 60};
    struct Case {
        std::vector<Resolution> platform;
        int minWidth;
        std::vector<Resolution> expected;
    } cases[] = {
        {{big}, 0, {big, big}},
        {{small, big}, 1000, {big, small}},
        {{}, 0, {}},
        {{small, big}, 0, {small, big}},
    };
    for (const Case& c : cases) {
        DisplayOptionsPage::MinWidth = c.minWidth;
        std::vector<Resolution> list;
        DisplayOptionsPage::FilterResolutions(c.platform, list);
        EXPECT_EQ(list, c.expected) << c.platform.size() << " " << c.minWidth;
    }
    // The same padding through the public route: a device that reports one mode must still give
    // two entries.
    DeviceProfile profile = DeviceProfile::Desktop();
    profile.resolutions = {{1280, 720, 60}};
    SystemInfo::SetProfile(profile);
    DisplayOptionsPage::MinWidth = 0;
    std::vector<Resolution> list;
    DisplayOptionsPage::GetResolutions(list);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(DisplayPageTest, TheFirstSaveWritesTheScreensResolution) {
    DisplayOptionsPage::Save();
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kWidthKey), Screen::currentResolution().width);
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kHeightKey), Screen::currentResolution().height);
    // Rules out a match in which the screen and the store both report 0.
    EXPECT_GT(store->GetInt(DisplayOptionsPage::kWidthKey), 0);
}

TEST_F(DisplayPageTest, AFreshStoreGivesChoice4OneOnlyForTheFallbackLanguageWithTheSwitchOff) {
    struct Case {
        SystemLanguage language;
        int expected;
    } cases[] = {{SystemLanguage::English, 1}, {SystemLanguage::French, 0}};
    for (const Case& c : cases) {
        Application::set_systemLanguage(c.language);
        // 7 is none of the expected results, so the load must have replaced it. The second case
        // also needs the first load to leave its derived choice unstored: with the switch off, a
        // stored 1 from English would win over the 0 for French.
        DisplayOptionsPage::DisplayChoice4 = 7;
        DisplayOptionsPage::LoadSettings();
        EXPECT_EQ(DisplayOptionsPage::DisplayChoice4, FeatureQuery::IsSwitchOn() ? 0 : c.expected) << int(c.language);
    }
    // For English with the switch off the derived choice would be 1, so the 0 read back shows that
    // the store is asked first.
    store->SetValue(DisplayOptionsPage::kChoice4Key, 0);
    Application::set_systemLanguage(SystemLanguage::English);
    DisplayOptionsPage::LoadSettings();
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice4, 0) << "a stored choice wins";
}

TEST_F(DisplayPageTest, ARowChangeSavesAtOnceAndLeavesNothingPending) {
    DisplayOptionsPage::DisplayChoice4 = 0;
    Open();
    // Choice 0 paints as on and choice 1 as off, the reverse of a usual flag.
    EXPECT_EQ(PaintedValues({third, fourth}), (std::vector<std::string>{"on", "on"}));
    StepRow(fourth, page.panel);
    EXPECT_EQ(PaintedValue(fourth), "off");
    // The panel is not settled in this test: the static value and the store have both changed by
    // the time the step is done, which leaves nothing to commit.
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice4, 1);
    EXPECT_EQ(store->GetInt(DisplayOptionsPage::kChoice4Key), 1);
    EXPECT_FALSE(page.panel->HasPendingChanges());
}

TEST_F(DisplayPageTest, ASelectionOfMinusOneMatchesRowOneAndOnlySaves) {
    DisplayOptionsPage::DisplayChoice3 = DisplayOptionsPage::DisplayChoice4 = 0;
    Open();
    // The page uses the panel's selection to decide which choice a change belongs to. With -1 the
    // change to the fourth row reaches neither choice, yet the save still runs, so the row and the
    // stored value differ.
    page.panel->selectedIndex = -1;
    fourth->Next();
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 0);
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice4, 0);
    EXPECT_TRUE(store->HasKey(DisplayOptionsPage::kChoice3Key)) << "saved again";
    EXPECT_TRUE(page.panel->HasPendingChanges()) << "the row shows what is not stored";
}

TEST_F(DisplayPageTest, RefreshRecordsTheScreensResolutionAndThePendingRefitRunsOnce) {
    Open();
    EXPECT_EQ(DisplayOptionsPage::storedResolution.width, Screen::width());
    EXPECT_EQ(DisplayOptionsPage::storedResolution.height, Screen::height());
    // The flag asks for a refit on the next frame. It is cleared by that frame, so later frames do
    // not repeat the work, and the interface root must be active again afterwards.
    DisplayOptionsPage::PendingRefit = true;
    Step();
    EXPECT_FALSE(DisplayOptionsPage::PendingRefit);
    EXPECT_TRUE(ui->gameObject()->activeSelf());
}

// ---- boolean selector ----

class BoolSelectorTest : public OptionsPageTest {
protected:
    void Open() {
        page = NewPage("Extras");
        selector = page.go->AddComponent<BoolOptionASelector>();
        row = AddRow(page, "Extras");
        // The row is linked before the page is shown, because showing reads the option into it.
        selector->selector = row;
        Show(page, {4});
    }
    Page page;
    Ref<BoolOptionASelector> selector;
    Ref<OptionsMenu> row;
};

TEST_F(BoolSelectorTest, AnIndexThatIsNeitherFieldStoresOffAndShowingReReadsTheOption) {
    GameOptions* options = GameRoot::Find<GameOptions>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->get_Store(), nullptr);
    options->SetBoolOption(true);
    Open();
    EXPECT_EQ(PaintedValue(row), "on");
    struct Case {
        int selected;
        bool stored;
    } cases[] = {{0, true}, {1, false}, {5, false}, {-1, false}};
    // Index 0 is on. 1, 5 and -1 read back as off, both from the options object and from the
    // store, so an index outside the row gives no error.
    for (const Case& c : cases) {
        row->selectedValue = c.selected;
        selector->Apply();
        EXPECT_EQ(options->get_BoolOptionA(), c.stored) << c.selected;
        EXPECT_EQ(store->GetBool(GameOptions::KeyText(OptionKey::Extras)), c.stored) << c.selected;
    }
    // An unapplied choice is dropped when the panel shows again.
    options->SetBoolOption(true);
    // Puts the row on off without Apply, so the option itself is still true when the panel shows
    // again.
    row->Setup(1);
    page.panel->ShowContent(false);
    Settle();
    EXPECT_EQ(PaintedValue(row), "on");
}

}  // namespace

namespace {

using namespace optionstest;

// ---- every page after a restart ----

class OptionsRestartTest : public OptionsPageTest {};

TEST_F(OptionsRestartTest, EveryPagesStoredChoicesComeBackWhenTheStorageLoads) {
    // Values unlike the defaults are saved, so that finding them after the reset proves a load.
    LanguagePage::currentLanguageCode = "fr";
    LanguagePage::currentLanguageName = "French";
    LanguagePage::SaveSettings();
    AudioOptionsPage::volumes() = {0.5f, 0.25f, 0.75f, 0.1f};
    AudioOptionsPage::Save();
    GraphicsOptionsPage::SetPreset(GraphicsOptionsPage::kLow);
    // SetPreset changes memory alone, so the settings have to be saved explicitly.
    GraphicsOptionsPage::SaveAll();
    DisplayOptionsPage::DisplayChoice3 = 1;
    DisplayOptionsPage::Save();

    // A new run: the class-wide values are the program's first ones, then the storage loads.
    LanguagePage::ResetForTests();
    AudioOptionsPage::ResetForTests();
    GraphicsOptionsPage::ResetForTests();
    DisplayOptionsPage::ResetForTests();
    // The live volume is moved away from the stored 0.25, so the check below shows that loading
    // also applies the volumes and does not merely read them.
    AudioController::SetCategoryVolume("Effects", 1.0f);
    // No page is opened here: this one call must load the settings of all the pages checked below.
    testsupport::RootComponent<SaveGameManager>()->ResetOptionsAndDefaults();
    EXPECT_EQ(LanguagePage::currentLanguageCode, "fr");
    EXPECT_EQ(GameRoot::Find<LocalisationManager>()->get_LoadedLanguage(), "fr");
    EXPECT_EQ(AudioOptionsPage::volumes(), (std::array<float, 4>{0.5f, 0.25f, 0.75f, 0.1f}));
    EXPECT_FLOAT_EQ(Volume("Effects"), 0.25f);
    EXPECT_FLOAT_EQ(Volume("Cinematics"), 0.1f);
    EXPECT_FALSE(GraphicsOptionsPage::AntiAliasing());
    EXPECT_FALSE(GraphicsOptionsPage::WindParticles());
    EXPECT_EQ(DisplayOptionsPage::DisplayChoice3, 1);
}

}  // namespace
