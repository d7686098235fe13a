/*
 * Checks how DialogManager turns subtitle text into timed entries and how it then plays them. The
 * reader tests call its static parse functions on sample files or literal text and compare the
 * entries together with the reason given for a refusal. The playback tests have no game loop
 * behind the dialog, so they move the engine on with Step and then call OnUpdate themselves, in
 * that order. SubtitleDisplayTest builds a running game around one label, because what is shown
 * also depends on the play state, the screen height and the quiet switch. Whether a game root
 * exists changes what the readers return, so several tests check results before and after a boot.
 */
#include "game/presentation/cinematics/DialogManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/io/Device.h"
#include "engine/object/Exception.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/QuietMode.h"
#include "game/core/ConsoleVariable.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/presentation/cinematics/SubtitledClipPlayer.h"
#include "game/presentation/cinematics/SubtitleTestSupport.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UILabel.h"
#include "support/RootServices.h"

namespace {

using engine::Ref;
using game::DialogManager;
using game::SubtitleEntry;
using testing::HasSubstr;
using Entries = std::vector<SubtitleEntry>;

class DialogManagerTest : public gametest::SubtitleTest {
protected:
    // The game's language list in the data folder: English and French.
    void WriteLanguageList() {
        // The folder has to exist first: an ofstream does not create directories, and a failed
        // open would drop the text silently.
        std::filesystem::create_directories(folder.path() + "/Data");
        // Both languages sit under the same key "entry", so the list relies on a reader that keeps
        // repeated keys. The stream is a temporary, closed at the end of this statement, so the
        // file is complete before a boot can read it.
        std::ofstream(folder.path() + "/Data/Languages.json")
            << R"({"entry": {"name": "English", "code": "en"}, "entry": {"name": "Francais", "code": "fr"}})";
    }
};

// No reason for an accepted text; one holding `part` for a refused one.
void ExpectReason(const std::string& error, const char* part) {
    // The empty case needs its own check, since HasSubstr("") matches whatever string it is given
    // and would let a left-over reason pass.
    if (*part == '\0') {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_THAT(error, HasSubstr(part));
    }
}

// Times are milliseconds from the start: 3601005 is one hour (3600000), one second (1000) and 5.
// Texts that look like keys stay as written here because the reader tests using this list run
// without a game root.
const Entries kGoodSrt = {
    {250, 2000, "GREETING_FOX"}, {2500, 60000, "Watch the river."}, {3600000, 3601005, "BRIDGE_OUT"}};

// A refused file is listed with an empty entry list as well as a reason, so a reader that returned
// the blocks before the bad one would fail.
struct SampleCase {
    const char* file;
    Entries entries;    // when the reader accepts the file
    const char* error;  // part of the reason when it refuses it ("" when it accepts)
};

TEST_F(DialogManagerTest, SubRipSamplesGiveTheirEntriesOrARefusalWithTheReason) {
    // The two clocks follow different rules: a start clock with too few fields keeps its block
    // with -100 for both times, while such an end clock refuses the whole file. In the two-line
    // sample the extra text line fills the fourth place of its block, so the next block begins one
    // line early: its number is read as the time line, giving -100, and its time line as the text.
    const SampleCase cases[] = {
        {"good.srt", kGoodSrt, ""},
        {"crlf_bom.srt", kGoodSrt, ""},
        {"cr_only.srt", kGoodSrt, ""},
        // Lines after the last whole block are left out.
        {"last_block_cut.srt", {{1000, 3000, "First light."}}, ""},
        // A start clock without hours is kept, at a time no clock reaches.
        {"short_start_clock.srt", {{-100, -100, "No hours here."}}, ""},
        // One text line per block: a second one shifts the blocks that follow.
        {"two_text_lines.srt", {{1000, 2000, "One line,"}, {-100, -100, "00:00:03,000 --> 00:00:04,000"}}, ""},
        {"cut_short.srt", {}, "no whole block of four lines"},
        {"no_end_time.srt", {}, "line 2: the time line '00:00:01,000' has no end time"},
        {"end_without_ms.srt", {}, "line 2: the end time ' 00:00:03' has no milliseconds"},
        {"start_without_ms.srt", {}, "line 2: the start time '00:00:01 ' has no milliseconds"},
        {"end_short_clock.srt", {}, "the end time ' 00:03,000' needs hours, minutes and seconds"},
        {"bad_number.srt", {}, "'0a' is not a number"},
        {"signed_time.srt", {}, "' -00' is not a number"},
        {"huge_time.srt", {}, "the time is too large"},
        {"empty.srt", {}, "the subtitle text is empty"},
        {"blank_lines.srt", {}, "the subtitle text is empty"},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Starting from a non-empty reason shows that an accepted text clears it; a reader that
        // left the string untouched would fail on the accepted rows.
        std::string error = "stale";
        EXPECT_EQ(DialogManager::ParseSrt(Sample(c.file), &error), c.entries);
        ExpectReason(error, c.error);
    }
}

TEST_F(DialogManagerTest, SubRipTimesCountMillisecondsAsWrittenAndUseTheFirstThreeClockFields) {
    struct TimeCase {
        const char* line;
        int64_t start, end;
    } cases[] = {
        {"00:00:00,000 --> 00:00:00,250", 0, 250},
        {"00:01:00,000 --> 01:00:00,000", 60000, 3600000},
        {"00:00:01,5 --> 00:00:01,50", 1005, 1050},      // a count, not a fraction
        {"00:00:01:09,000 --> 00:00:02,000", 1000, 2000},  // a fourth clock field is not read
        {" 00:00:01,000-->00:00:02,000 ", 1000, 2000},
        {"00:00:01,000 --> 00:00:02,000 --> 00:00:09,000", 1000, 2000},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // Builds one whole block of four lines: number, times, text and the blank line that closes
        // it. The number 7 shows that counting need not begin at 1.
        const Entries entries = DialogManager::ParseSrt(std::string("7\n") + c.line + "\nTEXT\n\n", &error);
        EXPECT_EQ(error, "");
        // The parentheses keep the braced list together as one macro argument; the preprocessor
        // would otherwise split it at its commas.
        EXPECT_EQ(entries, (Entries{{c.start, c.end, "TEXT"}}));
    }
}

TEST_F(DialogManagerTest, SubRipTextLinesAreLocalisationKeysOnceTheGameRuns) {
    // The blanks around the key are trimmed in both states, before any lookup could take place.
    EXPECT_EQ(DialogManager::ParseSrt("1\n00:00:00,000 --> 00:00:01,000\n MENU_QUIT \n\n"),
              (Entries{{0, 1000, "MENU_QUIT"}}))
        << "before the game starts the key is the text; a reader does not start it";
    // Has to stand before the boot, as it proves that the parse above created no root.
    EXPECT_FALSE(game::GameRoot::get_HasInstance());
    BootWithSaveGameManager();
    // The second block shows two more rules: its number line "X" is not checked, and a key without
    // a translation comes back as its own text.
    EXPECT_EQ(DialogManager::ParseSrt("1\n00:00:00,000 --> 00:00:01,000\n MENU_QUIT \n\nX\n00:00:01,000 --> 00:00:02,000\nNO_SUCH_KEY\n\n"),
              (Entries{{0, 1000, "Quit"}, {1000, 2000, "NO_SUCH_KEY"}}));
}

// Same times as the SubRip list, so the two formats can be compared by eye. The third text holds
// an ampersand and angle brackets, which XML cannot carry bare in text, so it also checks that the
// reader returns decoded characters.
const Entries kGoodTimed = {{250, 2000, "The fox waits by the stones."},
                            {2500, 60000, "Cross when the wind drops."},
                            {3600000, 3601005, "Fish & chips <later> & home"}};

TEST_F(DialogManagerTest, TimedTextSamplesGiveTheLanguagesEntriesOrARefusalWithTheReason) {
    // Elements are counted from 1 in the reasons, and one bad element refuses the file: when
    // element 2 lacks a time, element 1 is not returned either. A language without any element is
    // no refusal, hence an empty list with an empty reason.
    struct TimedCase {
        const char* file;
        const char* language;
        Entries entries;
        const char* error;
    } cases[] = {
        {"timed_good.xml", "en", kGoodTimed, ""},
        {"timed_crlf_bom.xml", "en", kGoodTimed, ""},
        {"timed_good.xml", "fr", {{250, 2000, "Le renard attend près des pierres."}}, ""},
        {"timed_good.xml", "de", {}, ""},  // not translated: nothing to show, nothing wrong
        {"timed_other_language.xml", "de", {{250, 2000, "Der Fuchs wartet."}}, ""},
        {"timed_broken.xml", "en", {}, "not XML: "},
        {"timed_empty.xml", "en", {}, "not XML: "},
        {"timed_missing_begin.xml", "en", {}, "subtitle element 2: no 'begin' attribute"},
        {"timed_missing_end.xml", "en", {}, "subtitle element 2: no 'end' attribute"},
        {"timed_bad_time.xml", "en", {}, "subtitle element 1: the time '00:00:02' has no milliseconds"},
        {"timed_bad_number.xml", "en", {}, "'x0' is not a number"},
    };
    for (const TimedCase& c : cases) {
        // The language belongs in the trace because the same file appears in several rows.
        SCOPED_TRACE(std::string(c.file) + " " + c.language);
        std::string error = "stale";
        EXPECT_EQ(DialogManager::ParseTimedText(Sample(c.file), c.language, &error), c.entries);
        ExpectReason(error, c.error);
    }
}

TEST_F(DialogManagerTest, TimedTextTakesTheLanguageFromTheSettingsStorage) {
    const std::string xml = Sample("timed_good.xml");
    std::string error;
    // This overload looks the language up in the settings, while the one with a language argument
    // needs no settings at all. Without a root it refuses with a reason instead of assuming a
    // language.
    EXPECT_EQ(DialogManager::ParseTimedText(xml, &error), Entries());
    EXPECT_THAT(error, HasSubstr("no save game manager"));
    EXPECT_FALSE(game::GameRoot::get_HasInstance()) << "a reader does not start the game";

    // The list goes to disk before the boot, so it is in place whenever the settings first look
    // for it.
    WriteLanguageList();
    BootWithSaveGameManager();
    // An assertion that ends the test, because the storage pointer is used directly further down.
    ASSERT_NE(Storage(), nullptr);
    EXPECT_EQ(DialogManager::ParseTimedText(xml, &error), kGoodTimed) << "the default language";
    // The string still held the refusal from the first call, so this also checks that success
    // clears it.
    EXPECT_EQ(error, "");

    const char* key = game::GameOptions::KeyText(game::OptionKey::LanguageCode);
    Storage()->Set(key, std::string("fr"));
    EXPECT_EQ(DialogManager::ParseTimedText(xml, &error), (Entries{{250, 2000, "Le renard attend près des pierres."}}));

    // The code comes from the save file: one the language list does not hold reads as the
    // default, and a code given directly is a value to compare, never part of the query.
    for (const char* hostile : {"en' or @xml:lang='fr", "'", "en\"]|//p|//x[\"", "$lang", "de"}) {
        Storage()->Set(key, std::string(hostile));
        // The same value takes two routes. Through the storage it is checked against the language
        // list and falls back to English; given directly it is compared as it stands and matches
        // no element. The plain code "de" shows that being absent from the list decides this, not
        // odd characters.
        EXPECT_EQ(DialogManager::ParseTimedText(xml, &error), kGoodTimed) << hostile;
        EXPECT_EQ(error, "") << hostile;
        EXPECT_EQ(DialogManager::ParseTimedText(xml, hostile, &error), Entries()) << hostile;
    }
}

TEST_F(DialogManagerTest, ARootWithoutASaveGameManagerGivesNoTimedText) {
    (void)game::GameRoot::get_Instance();
    std::string error;
    // The settings component is what the reader needs: a root alone gives the same reason as no
    // root at all.
    EXPECT_EQ(DialogManager::ParseTimedText(Sample("timed_good.xml"), &error), Entries());
    EXPECT_THAT(error, HasSubstr("no save game manager"));
}

TEST_F(DialogManagerTest, LargeTimedTextsCostWorkInProportionToTheirSize) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    {
        // Every level selects its element again, and each one's inner text holds all levels below.
        std::string xml = "<tt><body>";
        // Collecting the inner text level by level would copy 4 characters times 20000 * 20001 /
        // 2, about 800 million, from a file of well under two megabytes. The reader is expected to
        // refuse such nesting instead.
        constexpr int kLevels = 20000;
        for (int i = 0; i < kLevels; ++i) xml += R"(<div xml:lang="en"><p begin="00:00:00.000" end="00:00:01.000">text)";
        // Closes in reverse order, paragraph before division, which keeps the XML well formed;
        // otherwise the refusal would be for broken XML and not for nesting.
        for (int i = 0; i < kLevels; ++i) xml += "</p></div>";
        xml += "</body></tt>";
        EXPECT_EQ(DialogManager::ParseTimedText(xml, "en", &error), Entries());
        EXPECT_THAT(error, HasSubstr("nested in one another"));
    }
    {
        // The namespace declarations taken out before reading, a hundred thousand times over.
        std::string xml = R"(<tt><body><div xml:lang="en"><p begin="00:00:00.000" end="00:00:01.000">)";
        // The copies stand in the paragraph's text and not in a tag, so they are still removed
        // there and leave an empty text. Cutting them out one at a time from a single string would
        // move the remaining megabytes with each cut.
        for (int i = 0; i < 100000; ++i) xml += R"( xmlns="http://www.w3.org/ns/ttml")";
        xml += "</p></div></body></tt>";
        EXPECT_EQ(DialogManager::ParseTimedText(xml, "en", &error), (Entries{{0, 1000, ""}}));
    }
    // One limit covers both inputs. A steady clock is used because it does not jump when the
    // system time is set.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST_F(DialogManagerTest, EitherFormatIsToldApartByItsFirstMark) {
    EXPECT_EQ(DialogManager::ParseSubtitles(Sample("good.srt")), kGoodSrt);
    EXPECT_EQ(DialogManager::ParseSubtitles(Sample("crlf_bom.srt")), kGoodSrt);
    EXPECT_EQ(DialogManager::ParseSubtitles(Sample("timed_good.xml")), DialogManager::ParseTimedText(Sample("timed_good.xml")));
    std::string error;
    // A byte order mark and blanks come before the first "<", so the choice of format has to skip
    // them. With no root running the entries are empty, and the reason tells which reader ran:
    // only timed text asks for the settings.
    EXPECT_EQ(DialogManager::ParseSubtitles("\xEF\xBB\xBF  <tt><body></body></tt>", &error), Entries());
    EXPECT_THAT(error, HasSubstr("no save game manager")) << "read as timed text";
}

TEST_F(DialogManagerTest, TimestampsNeedAllFourFields) {
    // 1 h + 2 min + 3 s + 4 ms = 3600000 + 120000 + 3000 + 4.
    EXPECT_EQ(DialogManager::ParseTimestamp("01:02:03.004"), 3723004);
    EXPECT_EQ(DialogManager::ParseTimestamp("00:00:01.5"), 1005);
    // Used directly, this function throws where the file readers return a reason. Too few fields
    // give one exception type; a field that is not a number, or is larger than a signed 64-bit
    // count can hold, gives the other.
    EXPECT_THROW(DialogManager::ParseTimestamp("00:00:01"), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DialogManager::ParseTimestamp("00:01.000"), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DialogManager::ParseTimestamp(""), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(DialogManager::ParseTimestamp("00:00:aa.000"), engine::FormatException);
    EXPECT_THROW(DialogManager::ParseTimestamp("00:00:00.99999999999999999999"), engine::FormatException);
}

TEST_F(DialogManagerTest, PlayingWithATimeSourceReplacesTheEntriesAndStopEmptiesTheLabel) {
    DialogManager dialog;
    const Ref<engine::GameObject> go = engine::GameObject::Create("Player");
    const Ref<game::SubtitledClipPlayer> source = go->AddComponent<game::SubtitledClipPlayer>();
    const Ref<kits::widgets::UILabel> label = engine::GameObject::Create("Label")->AddComponent<kits::widgets::UILabel>();
    dialog.set_Label(label);
    // Text put there beforehand makes the emptying by the next play visible.
    label->set_text("left over");

    dialog.PlayWithTimeSource(source, kGoodSrt);
    EXPECT_EQ(dialog.get_TimeSource(), source);
    EXPECT_EQ(dialog.get_Entries(), kGoodSrt);
    EXPECT_EQ(label->text(), "");
    dialog.PlayWithTimeSource(source, kGoodTimed);
    EXPECT_EQ(dialog.get_Entries(), kGoodTimed) << "a new play starts from an empty list";

    label->set_text("shown");
    // An unset source is allowed, and leaving out the entries clears the old list instead of
    // keeping it.
    dialog.PlayWithTimeSource(Ref<game::SubtitledClipPlayer>());
    EXPECT_FALSE(dialog.get_TimeSource().IsSet());
    EXPECT_EQ(dialog.get_Entries(), Entries());
    EXPECT_EQ(label->text(), "");

    engine::Object::Destroy(label->gameObject());
    // Gives the destruction a frame to take effect while the dialog still refers to the label.
    Step(1);
    dialog.Stop();  // a label that is gone is left alone
}

TEST_F(DialogManagerTest, CleanTextLeavesTheResourceName) {
    EXPECT_EQ(DialogManager::CleanText("Assets/Resources/Subtitles/girl_hello.xml"), "Subtitles/girl_hello");
    // Both extensions go, not just the last, so the name has none left.
    EXPECT_EQ(DialogManager::CleanText("Subtitles/notes.txt.xml"), "Subtitles/notes");
    EXPECT_EQ(DialogManager::CleanText("Subtitles/plain"), "Subtitles/plain");
}

// A voice followed to its end: the run completes once, on the first update after the sound
// ended; a stop from outside completes it once too, and a new play does not.
TEST_F(DialogManagerTest, AVoiceCompletesOnceWhenItEndsOrIsStopped) {
    using kits::audio::AudioController;
    ASSERT_TRUE(AudioController::LoadConfigText(
        R"({"categories": [{"name": "Voice", "items": [{"id": "line", "spatialBlend": 0, "subItems": [{"length": 0.5}]}]}]})"));
    DialogManager dialog;
    int completions = 0;
    dialog.DialogCompleted += game::DialogCompletedHandler([&](DialogManager*, game::DialogEventArgs*) { ++completions; });
    // One OnUpdate for each engine frame, after the step, so the dialog sees the voice as that
    // frame left it.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1);
            dialog.OnUpdate();
        }
    };

    dialog.PlayWithAudio(AudioController::PlayById("line"), kGoodSrt);
    // The sound lasts half a second: twenty frames fall short of its end, forty are past it.
    run(20);
    EXPECT_TRUE(dialog.get_WasPlaying());
    EXPECT_EQ(completions, 0);
    run(20);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(dialog.get_Voice().IsSet());
    // Completing also lets go of the voice and the entries, so later updates have nothing left to
    // finish.
    EXPECT_TRUE(dialog.get_Entries().empty());
    run(20);
    EXPECT_EQ(completions, 1);

    // A second play replaces the first voice (back in the pool) without a completion.
    const Ref<kits::audio::AudioObject> first = AudioController::PlayById("line");
    dialog.PlayWithAudio(first);
    run(2);
    dialog.PlayWithAudio(AudioController::PlayById("line"));
    // Checked before any frame passes: the replaced voice goes back during the play call itself.
    EXPECT_TRUE(first->pooled_());
    run(2);
    EXPECT_EQ(completions, 1);
    dialog.Stop();
    // The count is read after two updates, so this does not settle whether Stop itself or the next
    // update reports the completion.
    run(2);
    EXPECT_EQ(completions, 2) << "a voice stopped while it played completes once";
    // Sixty frames outlast the clip, so its natural end would show up here as a third completion.
    run(60);
    EXPECT_EQ(completions, 2);
}

// A running game: a root whose root prefab carries the save game manager (the settings) and the
// in-game UI manager (the insight flag), subtitles on, a game manager, a subtitle label and a
// screen of the given height.
class SubtitleDisplayTest : public gametest::SubtitleTest {
protected:
    void SetUp() override {
        SubtitleTest::SetUp();
        // Replaces how the root instantiates its prefabs: whatever prefab is passed, it answers
        // with an object carrying the two managers. It has to be set before the root becomes
        // active.
        game::GameRoot::prefabInstantiator() = [](const Ref<engine::GameObject>&) -> Ref<engine::Object> {
            const Ref<engine::GameObject> go = engine::GameObject::Create("Managers(Clone)");
            go->AddComponent<game::SaveGameManager>();
            go->AddComponent<game::InGameUIManager>();
            return go;
        };
        const Ref<engine::GameObject> root = engine::GameObject::Create("GameRoot");
        // Kept inactive until the prefab list is filled, so the root does not start with an empty
        // list.
        root->SetActive(false);
        root->AddComponent<game::GameRoot>()->rootPrefabs().push_back(engine::GameObject::Create("InGameUIPrefab"));
        root->SetActive(true);
        Step(1);
        game::GameOptions* options = game::GameRoot::Find<game::GameOptions>();
        ASSERT_NE(options, nullptr);
        options->SetBoolOptionB(true);  // the subtitles option
        manager = engine::GameObject::Create("Game manager")->AddComponent<game::GameManager>();
        manager->set_StateDirect(game::PlayState::Playing);
        label = engine::GameObject::Create("Label")->AddComponent<kits::widgets::UILabel>();
        dialog.set_Label(label);
        // Above the thousand-pixel limit, so line breaks are kept unless a test lowers the height.
        SetScreenHeight(1080);
    }
    void TearDown() override {
        // The dialog is a member and outlives this method, so it is stopped while the engine and
        // the label still exist.
        dialog.Stop();
        SubtitleTest::TearDown();
        // The device profile is shared by the whole process; a height left behind would change
        // later tests.
        engine::SystemInfo::ResetForTests();
    }
    static void SetScreenHeight(int height) {
        engine::DeviceProfile profile = engine::DeviceProfile::Desktop();
        // Multiplying first keeps the integer division exact for 1080: 17280 / 9 = 1920. Dividing
        // 16 by 9 first would give a square screen.
        profile.screenWidth = height * 16 / 9;
        profile.screenHeight = height;
        engine::SystemInfo::SetProfile(profile);
    }
    // Entries count milliseconds but the position is in seconds, so 1.5 stands for 1500. The play
    // call empties the label, so any text found afterwards comes from ShowSubtitleAt.
    void Show(const Entries& entries, float seconds) {
        dialog.PlayWithTimeSource(Ref<game::SubtitledClipPlayer>(), entries);
        dialog.ShowSubtitleAt(seconds);
    }

    DialogManager dialog;
    Ref<game::GameManager> manager;
    Ref<kits::widgets::UILabel> label;
};

TEST_F(SubtitleDisplayTest, AnEntryShowsFromItsStartToItsEndBothIncluded) {
    // The rows that show nothing miss by one millisecond on either side: at 1500 an entry ending
    // at 1499 is over and one starting at 1501 has not begun.
    struct Case {
        Entries entries;
        float seconds;
        const char* shown;
    } cases[] = {
        {{{1500, 2000, "in"}}, 1.5f, "in"},
        {{{1500, 2000, "in"}}, 2.0f, "in"},
        {{{1000, 1499, "ended"}}, 1.5f, ""},
        {{{1501, 2000, "later"}}, 1.5f, ""},
        // Overlapping entries: the earlier one in the list wins.
        {{{1000, 3000, "first"}, {1400, 1600, "second"}}, 1.5f, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        label->set_text("stale");
        Show(c.entries, c.seconds);
        EXPECT_EQ(label->text(), c.shown);
    }
}

TEST_F(SubtitleDisplayTest, ScreensBelowAThousandPixelsShowALineOnOneRow) {
    const Entries twoRows = {{0, 1000, "Watch\nthe river."}};
    // The last height at which a line break becomes a blank; from 1000 on the break stays.
    SetScreenHeight(999);
    Show(twoRows, 0.5f);
    EXPECT_EQ(label->text(), "Watch the river.");
    SetScreenHeight(1000);
    Show(twoRows, 0.5f);
    EXPECT_EQ(label->text(), "Watch\nthe river.");
}

TEST_F(SubtitleDisplayTest, APauseEmptiesTheLabelUnlessAnInsightIsOpen) {
    const Ref<game::InGameUIManager> ui = testsupport::RootComponent<game::InGameUIManager>();
    ASSERT_TRUE(ui.IsSet());
    const Entries line = {{0, 5000, "GREETING_FOX"}};
    manager->set_StateDirect(game::PlayState::Paused);
    Show(line, 1.0f);
    EXPECT_EQ(label->text(), "");
    ui->set_IsInsightOpen(true);
    Show(line, 1.0f);
    EXPECT_EQ(label->text(), "GREETING_FOX") << "an insight's subtitles run on through the pause";
    // Closed before the game resumes, so the last check rests on the play state alone.
    ui->set_IsInsightOpen(false);
    manager->set_StateDirect(game::PlayState::Playing);
    Show(line, 1.0f);
    EXPECT_EQ(label->text(), "GREETING_FOX");
}

// With the quiet presentation on, a voice is told to stop at its first update and nothing shows;
// the run completes once the voice has stopped.
TEST_F(SubtitleDisplayTest, TheQuietSwitchStopsTheVoiceAndShowsNothing) {
    using kits::audio::AudioController;
    ASSERT_TRUE(AudioController::LoadConfigText(
        R"({"categories": [{"name": "Voice", "items": [{"id": "line", "spatialBlend": 0, "subItems": [{"length": 5.0}]}]}]})"));
    game::ConsoleVariable quiet(game::QuietMode::kSwitchName, 0, 1);
    EXPECT_FALSE(game::QuietMode::IsOn());
    quiet.SetInt(1);
    // The switch is read as it stands now, so setting the variable takes effect without a restart.
    EXPECT_TRUE(game::QuietMode::IsOn());
    int completions = 0;
    // Completed passes richer arguments than the event used in the voice test; a run started
    // straight from a voice reports index 0 and no First.
    dialog.Completed += game::DialogCompletedHandler([&](DialogManager*, game::DialogCompletedEventArgs* args) {
        ++completions;
        EXPECT_EQ(args->DialogIndex, 0);
        EXPECT_FALSE(args->First.IsSet());
    });
    const Ref<kits::audio::AudioObject> voice = AudioController::PlayById("line");
    dialog.PlayWithAudio(voice, Entries{{0, 5000, "GREETING_FOX"}});
    Step(1);
    dialog.OnUpdate();
    // The stop is only requested at this update, so the run still counts as playing while the
    // label already stays empty.
    EXPECT_TRUE(dialog.get_WasPlaying());
    EXPECT_EQ(label->text(), "");
    // Ends at the first completion or after 30 frames. Twenty such frames stay below half a second
    // in the voice test, so 30 are far short of the five-second clip and only the stop can explain
    // a completion.
    for (int i = 0; i < 30 && completions == 0; ++i) {
        Step(1);
        dialog.OnUpdate();
        EXPECT_EQ(label->text(), "");
    }
    EXPECT_EQ(completions, 1) << "stopped long before its five seconds";
    // Turns the switch off again so that quiet mode is not left on for what follows.
    quiet.SetInt(0);
}

}  // namespace
