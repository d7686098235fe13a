/*
 * Exercises a save store that keeps its values as text under string keys and writes them to a file
 * scrambled with a key. Set changes the table, Save starts a write or queues one behind the write
 * in flight, and Update sends the queued one once WaitForWrite or time has ended the first. Load
 * goes the other way and decides whether a file is read, set aside as damaged or refused as
 * another format. Tests therefore settle the store before they look at the disk. The settings and
 * the simulated crash are static and shared by all stores.
 */
#include "game/core/AsyncSaveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/object/Debug.h"
#include "engine/io/FileSizeLimit.h"
#include "engine/io/Files.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using engine::File;
using game::AsyncSaveWriter;
using game::SaveValue;
using game::StringUtils;

// Adds to the platform fixture paths inside its temp folder, a way to run a store until it is
// idle, and the readable text of a saved file.
class AsyncSaveWriterTest : public gametest::PlatformTest {
protected:
    void TearDown() override {
        // The simulated crash is a static switch. A test that stops at a failed assertion would
        // otherwise leave it on, and later writes would fail too.
        File::SetCrashBeforeRenameForTests(false);
        PlatformTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return temp / name; }
    // Lets every write and queued save of the store go out.
    static void Settle(AsyncSaveWriter& store) {
        // Each round ends the write in flight and then lets Update send the queued save, which the
        // next round waits for. The limit of 100 turns a store that never becomes idle into a
        // failed check instead of a hang.
        for (int i = 0; i < 100 && (store.get_IsWriting() || store.get_HasQueuedSave()); ++i) {
            store.WaitForWrite();
            store.Update();
        }
        // If the limit was reached, the last Update may have started one more write.
        store.WaitForWrite();
    }
    static std::string FileText(const std::string& path) {
        // Mixing with the same key a second time undoes the first, so the call that scrambles a
        // file also makes it readable.
        return StringUtils::MixWithKey(File::ReadAllText(path), AsyncSaveWriter::get_MixKey());
    }
};

// Values go in typed and are kept as text: booleans as True and False, numbers as plain decimals.
// The plain getters are lenient and answer a default for text they cannot parse, where GetValue,
// tested below, throws.
TEST_F(AsyncSaveWriterTest, StoresValuesByTheirExactType) {
    AsyncSaveWriter store;
    struct Case {
        const char* key;
        SaveValue value;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"flag", true, "True"},
        {"off", false, "False"},
        {"count", int32_t{-42}, "-42"},
        {"big", int64_t{1} << 40, "1099511627776"},
        {"ratio", 0.25f, "0.25"},
        {"name", std::string("Fox"), "Fox"},
    };
    for (const Case& c : cases) {
        store.Set(c.key, c.value);
        EXPECT_EQ(store.GetString(c.key), c.text) << c.key;
    }
    EXPECT_TRUE(store.GetBool("flag"));
    EXPECT_FALSE(store.GetBool("off"));
    EXPECT_EQ(store.GetInt("count"), -42);
    EXPECT_FLOAT_EQ(store.GetFloat("ratio"), 0.25f);

    // Other types store nothing and leave the old value.
    store.Set("name", 2.5);
    // The double above and this empty value are types the store does not take. Such a Set must
    // leave the old text alone and not blank it.
    store.Set("name", SaveValue{});
    EXPECT_EQ(store.GetString("name"), "Fox");
    store.SetValue("text", "plain");
    store.SetValue("skipped", 1.5);
    EXPECT_EQ(store.GetString("text"), "plain");
    EXPECT_FALSE(store.HasKey("skipped"));

    // Missing and unparsable values read as the defaults.
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_FALSE(store.GetBool("name"));
    EXPECT_EQ(store.GetInt("name"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);

    EXPECT_TRUE(store.DeleteKey("count"));
    // The result tells whether the key was there, so a second delete answers false.
    EXPECT_FALSE(store.DeleteKey("count"));
    EXPECT_FALSE(store.HasKey("count"));
    // Slot n is looked up as the key "Slot" followed by its number.
    store.Set("Slot2", true);
    EXPECT_TRUE(store.HasSlot(2));
    EXPECT_FALSE(store.HasSlot(1));
}

TEST_F(AsyncSaveWriterTest, TypedReadsParseTheStoredTextOrThrow) {
    AsyncSaveWriter store;
    store.Set("flag", true);
    // Reading a boolean ignores upper and lower case and the blanks around the word.
    store.Set("padded", std::string(" fALSE "));
    store.Set("count", int32_t{-42});
    store.Set("big", int64_t{1} << 40);
    store.Set("ratio", 0.25f);
    store.Set("name", std::string("Fox"));
    EXPECT_TRUE(store.GetValue<bool>("flag"));
    EXPECT_FALSE(store.GetValue<bool>("padded"));
    EXPECT_EQ(store.GetValue<int32_t>("count"), -42);
    EXPECT_EQ(store.GetValue<int64_t>("big"), int64_t{1} << 40);
    // The text does not remember its type, so a number stored with 32 bits can be read with 64.
    // The other way round works only if it fits, as the check on "big" below shows.
    EXPECT_EQ(store.GetValue<int64_t>("count"), -42);
    EXPECT_EQ(store.GetValue<float>("ratio"), 0.25f);
    EXPECT_EQ(store.GetValue<std::string>("name"), "Fox");
    // The text "0.25" would parse as a double, but double is not a type the store reads, so the
    // answer is zero and not 0.25.
    EXPECT_EQ(store.GetValue<double>("ratio"), 0.0) << "other types read their default";

    // Absent keys give the defaults; text of another kind is a format fault for the caller.
    EXPECT_FALSE(store.GetValue<bool>("missing"));
    EXPECT_EQ(store.GetValue<int32_t>("missing"), 0);
    EXPECT_EQ(store.GetValue<std::string>("missing"), "");
    EXPECT_THROW(store.GetValue<bool>("name"), engine::FormatException);
    EXPECT_THROW(store.GetValue<int32_t>("big"), engine::FormatException) << "beyond 32 bits";
    // "0.25" is no whole number. The read throws instead of cutting it down to 0.
    EXPECT_THROW(store.GetValue<int32_t>("ratio"), engine::FormatException);
    EXPECT_THROW(store.GetValue<float>("name"), engine::FormatException);
}

TEST_F(AsyncSaveWriterTest, TextFormIsOneStringMemberPerLine) {
    AsyncSaveWriter store;
    // An empty table still puts each brace on its own line.
    EXPECT_EQ(store.ToText(), "{\n}\n");
    store.Set("a", int32_t{1});
    store.Set("quote\"d", std::string("back\\slash\nnew\tline"));
    store.Set("accent", std::string("caf\xC3\xA9 \xF0\x9F\xA6\x8A"));
    // Members stand in the order they were set, and the last one has no comma after it.
    EXPECT_EQ(store.ToText(),
              "{\n"
              "\"a\":\"1\",\n"
              "\"quote\\\"d\":\"back\\\\slash\\nnew\\tline\",\n"
              "\"accent\":\"caf\\u00e9 \\ud83e\\udd8a\"\n"
              "}\n");
}

TEST_F(AsyncSaveWriterTest, SaveWritesMixedAsciiThatLoadsBackUnchanged) {
    const std::string path = PathOf("slot.sav");
    // One value with everything the format has to escape: braces, quotes, a backslash, a carriage
    // return with a newline, and a character outside ASCII.
    const std::string tricky = "{\"vars\":[1,\"two\"]}\r\n\"quoted\" \\ caf\xC3\xA9";
    {
        AsyncSaveWriter store;
        store.set_Path(path);
        store.Set("progress", 0.5f);
        store.Set("state", tricky);
        store.Save();
        Settle(store);
        EXPECT_EQ(store.get_LastWriteSucceeded(), std::optional<bool>(true));
        EXPECT_FALSE(store.get_IsWriting());
    }
    const engine::Bytes bytes = File::ReadAllBytes(path);
    ASSERT_FALSE(bytes.empty());
    // The text form is ASCII, and mixing must keep it so, because the file is written and read
    // back as ASCII.
    for (auto b : bytes) ASSERT_LT(static_cast<unsigned>(b), 128u);
    EXPECT_EQ(FileText(path).front(), '{');  // mixed again it is the text form
    // The raw file must not start with the brace, which shows that the text was really mixed on
    // its way out.
    EXPECT_NE(File::ReadAllText(path).front(), '{');

    AsyncSaveWriter loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.get_Path(), path);
    EXPECT_EQ(loaded.GetString("state"), tricky);
    EXPECT_FLOAT_EQ(loaded.GetFloat("progress"), 0.5f);
    // The markers follow the values that were in the table before the first save.
    ASSERT_EQ(loaded.get_Entries().size(), 4u);
    EXPECT_EQ(loaded.get_Entries()[0].first, "progress");
    EXPECT_EQ(loaded.get_Entries()[2].first, AsyncSaveWriter::kKeyFormatVersion);
    EXPECT_EQ(loaded.GetInt(AsyncSaveWriter::kKeyFormatVersion), 2);
    EXPECT_EQ(loaded.GetInt(AsyncSaveWriter::kKeyFormatRevision), 1);
}

TEST_F(AsyncSaveWriterTest, SavingAnEmptyTableWritesTheTwoMarkersAndTheChecksumOnly) {
    // Nothing is ever set, so the table is as it was built, and Save must still write a file.
    AsyncSaveWriter store;
    store.set_Path(PathOf("empty.sav"));
    store.Save();
    Settle(store);
    // The checksum is the CRC-32 of the text without its own member.
    EXPECT_EQ(FileText(PathOf("empty.sav")),
              "{\n\"SaveFormatVersion\":\"2\",\n\"SaveFormatRevision\":\"1\",\n\"SaveChecksum\":\"11edeb42\"\n}\n");
    EXPECT_EQ(FileText(PathOf("empty.sav")), store.ToFileText());
    // The file has three members but the table holds two: the checksum is added to the file text
    // alone.
    EXPECT_EQ(store.get_Entries().size(), 2u);
}

// A save that still reads as JSON but not as it was written (one byte flipped turned a key into
// "var3able") is damage: kept aside, the player told, what it holds loaded. A save written before
// there was a checksum loads as it always did.
TEST_F(AsyncSaveWriterTest, ASaveThatFailsItsChecksumIsKeptAsideAndOneWithoutLoads) {
    AsyncSaveWriter written;
    written.set_Path(PathOf("written.sav"));
    written.Set("variable", int32_t{7});
    written.Set("coins", int32_t{12});
    written.Save();
    Settle(written);
    const std::string text = FileText(PathOf("written.sav"));
    // The helper below replaces the first place where its text is found and needs it to be there.
    // Searching for a missing text would make the replacement throw.
    ASSERT_NE(text.find("\"variable\""), std::string::npos);
    const auto changed = [&text](const std::string& from, const std::string& to) {
        std::string out = text;
        out.replace(out.find(from), from.size(), to);
        return out;
    };
    // The checksum is the last member, so cutting from the comma before it to the end and closing
    // the brace again gives the file as it would be without one.
    std::string unchecked = text;
    unchecked.erase(unchecked.find(",\n\"SaveChecksum\""), std::string::npos);
    unchecked += "\n}\n";
    struct Case {
        const char* name;
        std::string text;
        bool damaged;
        // For the flipped key this is the damaged name, "var3able". It shows that the contents are
        // loaded as they stand even though the checksum does not match.
        const char* key;  // a key that loads
    };
    const Case cases[] = {
        {"as written", text, false, "variable"},
        {"a key's byte flipped", changed("\"variable\"", "\"var3able\""), true, "var3able"},
        {"a value's byte flipped", changed("\"12\"", "\"92\""), true, "coins"},
        {"the checksum's byte flipped", changed("\"SaveChecksum\":\"", "\"SaveChecksum\":\"x"), true, "variable"},
        {"a save of before the checksum", unchecked, false, "variable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".sav");
        // The file is made as the store makes it, mixed and then turned to ASCII bytes, so the
        // changed text is the only difference.
        File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(c.text, AsyncSaveWriter::get_MixKey())));
        const engine::Bytes before = File::ReadAllBytes(path);
        AsyncSaveWriter store;
        store.Load(path);
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_FALSE(store.HasKey(AsyncSaveWriter::kKeyChecksum)) << "the checksum is no key of the table";
        // The load problem must mention the checksum for the damaged cases and for no other, so an
        // old save without one raises no complaint.
        EXPECT_EQ(store.get_LoadProblem().find("checksum") != std::string::npos, c.damaged) << store.get_LoadProblem();
        EXPECT_EQ(File::Exists(path + ".rejected"), c.damaged);
        // The copy set aside must be the file byte for byte, not the text as the store understood
        // it.
        if (c.damaged) EXPECT_EQ(File::ReadAllBytes(path + ".rejected"), before);
        else EXPECT_TRUE(store.Validate());
    }
}

// A damaged save that could not be copied aside (the disk was full) is the player's only copy:
// once space is free again, the game still saves nothing over it.
TEST_F(AsyncSaveWriterTest, ADamagedSaveThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::string path = PathOf("full-disk.sav");
    // The lone quote after the padding breaks the JSON, and the 4096 characters make the file
    // larger than the limit of 1024 set below, so the copy cannot be completed.
    const std::string text = "{\n\"Slot1\":\"1\",\n\"SlotCheckpoint1\":\"4\",\n\"pad\":\"" + std::string(4096, 'p') + "\" \"\n}\n";
    File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey())));
    const engine::Bytes before = File::ReadAllBytes(path);
    AsyncSaveWriter store;
    {
        // The limit covers the load alone. It is lifted before the save, so it is the store that
        // holds back and not the disk.
        engine::testing::FileSizeLimit full(1024);
        store.Load(path);
    }
    EXPECT_NE(store.get_LoadProblem().find("could not be kept aside"), std::string::npos) << store.get_LoadProblem();
    EXPECT_NE(store.get_LoadProblem().find("saves nothing over it"), std::string::npos) << store.get_LoadProblem();
    EXPECT_TRUE(store.get_RefusesWrites());
    EXPECT_FALSE(File::Exists(path + ".rejected")) << "no partial copy";
    store.Set("Slot1", int32_t{1});
    store.Set("SlotCheckpoint1", int32_t{0});
    // A new table is ready and there is room again, but the refusal from the load still holds and
    // the file keeps its bytes.
    store.Save();
    Settle(store);
    EXPECT_EQ(File::ReadAllBytes(path), before);
}

TEST_F(AsyncSaveWriterTest, LoadingAMissingFileStartsItWithTheMarkersWhileTheCheckIsActive) {
    AsyncSaveWriter store;
    // Loading a path without a file is itself enough to write one. The store is settled before the
    // file is looked for, since that write runs apart from the call.
    store.Load(PathOf("none.sav"));
    Settle(store);
    EXPECT_TRUE(store.HasKey(AsyncSaveWriter::kKeyFormatVersion));
    EXPECT_TRUE(File::Exists(PathOf("none.sav")));

    // With the check off no markers are added, so the table stays empty and no file appears.
    AsyncSaveWriter::Settings().formatCheckActive = [] { return false; };
    AsyncSaveWriter unchecked;
    unchecked.Load(PathOf("other.sav"));
    Settle(unchecked);
    EXPECT_TRUE(unchecked.get_Entries().empty());
    EXPECT_FALSE(File::Exists(PathOf("other.sav")));
}

TEST_F(AsyncSaveWriterTest, AnEmptyLoadPathMeansTheSaveFile) {
    AsyncSaveWriter::Settings().saveFilePath = [this] { return PathOf("desktop.sav"); };
    AsyncSaveWriter store;
    store.Load("");
    EXPECT_EQ(store.get_Path(), PathOf("desktop.sav"));
}

// Another version's save (a newer game's most likely) is neither read nor written over: the
// game it belongs to must still find it as it was.
TEST_F(AsyncSaveWriterTest, AFileOfAnotherFormatIsRefusedAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::string text;
        // The part of the message to look for, with the format given as version, dot, revision.
        // Within the same version a higher revision is refused too.
        const char* problem;
    };
    const Case cases[] = {
        {"newer version", "{\n\"Slot1\":\"1\",\n\"SaveFormatVersion\":\"7\",\n\"SaveFormatRevision\":\"1\"\n}\n", "format 7.1, newer"},
        {"newer revision", "{\n\"SaveFormatVersion\":\"2\",\n\"SaveFormatRevision\":\"3\"\n}\n", "format 2.3, newer"},
        {"older version", "{\n\"SaveFormatVersion\":\"1\",\n\"SaveFormatRevision\":\"0\"\n}\n", "format 1.0, older"},
        {"no markers", "{\n\"Chapter\":\"4\"\n}\n", "has no format version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log still holds the messages of the case before, which could satisfy the check
        // further down.
        engine::Debug::ClearEntries();
        const std::string path = PathOf(std::string(c.name) + ".sav");
        File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(c.text, AsyncSaveWriter::get_MixKey())));
        const engine::Bytes before = File::ReadAllBytes(path);

        AsyncSaveWriter store;
        store.Load(path);
        EXPECT_TRUE(store.get_Entries().empty());
        EXPECT_TRUE(store.get_RefusesWrites());
        EXPECT_NE(store.get_LoadProblem().find(c.problem), std::string::npos) << store.get_LoadProblem();
        EXPECT_NE(store.get_LoadProblem().find(path), std::string::npos) << "the message names the file";
        EXPECT_TRUE(engine::Debug::Contains(c.problem)) << "said on the log";
        // Nothing this run does writes over it, nor leaves a copy beside it.
        store.Set("Slot1", int32_t{1});
        store.Save();
        // DeleteAll writes without a Save, so it is tried as a second way of overwriting the file.
        store.DeleteAll();
        Settle(store);
        // The outcome is a definite false and not an empty answer, so a caller is not left waiting
        // for a write that will not come.
        EXPECT_EQ(store.SaveOutcome(store.get_Revision()), std::optional<bool>(false));
        EXPECT_EQ(File::ReadAllBytes(path), before);
        EXPECT_FALSE(File::Exists(path + ".rejected"));

        // Another file is the store's to write.
        store.set_Path(PathOf(std::string(c.name) + ".other"));
        store.Save();
        Settle(store);
        EXPECT_EQ(store.SaveOutcome(store.get_Revision()), std::optional<bool>(true));
    }
}

// The game declares the check's console variable: with the game's console the check runs, and
// only a developer turning it off lets another version's file in.
TEST_F(AsyncSaveWriterTest, TheGamesConsoleRunsTheFormatCheck) {
    // The variable is looked up on the game's own console, which is there once the root has been
    // made. It must exist already, with the value 1, although nothing here registers it.
    MakeRoot();
    game::DevConsole* console = game::DevConsole::get_Instance();
    ASSERT_NE(console, nullptr);
    std::shared_ptr<game::GameVariable> check;
    ASSERT_TRUE(console->TryGetVariable(AsyncSaveWriter::kSaveCheckVariable, check));
    EXPECT_EQ(check->get_AsInt(), 1);
    const std::string path = PathOf("seven.sav");
    const std::string text = "{\n\"Slot1\":\"1\",\n\"SaveFormatVersion\":\"7\",\n\"SaveFormatRevision\":\"1\"\n}\n";
    File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey())));
    AsyncSaveWriter store;
    store.Load(path);
    EXPECT_FALSE(store.HasSlot(1));
    EXPECT_TRUE(store.get_RefusesWrites());

    console->SetVariableFromText(AsyncSaveWriter::kSaveCheckVariable, "0");
    // The same store loads the same file again. The slot is read now, and the refusal left by the
    // first load must be lifted as well.
    store.Load(path);
    EXPECT_TRUE(store.HasSlot(1));
    EXPECT_FALSE(store.get_RefusesWrites());
}

// Valid JSON that a table of text members cannot hold is kept aside, as damage is: the next save
// would drop what did not load.
TEST_F(AsyncSaveWriterTest, ASaveOfTheWrongShapeIsKeptAside) {
    // The first two cases carry the right format, so it is the odd member that gets them set aside
    // and not the format check.
    const std::string markers = "\"SaveFormatVersion\":\"2\",\"SaveFormatRevision\":\"1\"";
    struct Case {
        const char* name;
        std::string text;
        bool keepsMarkers;  // the members around the odd one still load
    };
    const Case cases[] = {
        {"nested object", "{" + markers + ",\"Slot1\":{\"level\":\"2\"},\"after\":\"x\"}", true},
        {"nested list", "{" + markers + ",\"Slot1\":[\"2\",\"3\"],\"after\":\"x\"}", true},
        {"a list", "[\"SaveFormatVersion\", \"2\"]", false},
        {"a string", "\"SaveFormatVersion\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".sav");
        File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(c.text, AsyncSaveWriter::get_MixKey())));
        const engine::Bytes before = File::ReadAllBytes(path);
        AsyncSaveWriter store;
        store.Load(path);
        EXPECT_FALSE(store.HasSlot(1));
        // The member after the odd one loads as well, so reading skips the nested value and goes
        // on. A file that is a list or a single string has no members to offer.
        EXPECT_EQ(store.HasKey("after"), c.keepsMarkers);
        EXPECT_EQ(store.HasKey(AsyncSaveWriter::kKeyFormatVersion), c.keepsMarkers);
        // The list and the string hold no format markers, yet they are not refused as another
        // format. They are copied aside, and after that the store may write.
        EXPECT_FALSE(store.get_RefusesWrites());
        EXPECT_NE(store.get_LoadProblem().find(path + ".rejected"), std::string::npos) << store.get_LoadProblem();
        store.Save();
        Settle(store);
        // The copy is compared after the save, so the original contents are still there once the
        // file itself has been replaced.
        EXPECT_EQ(File::ReadAllBytes(path + ".rejected"), before);
    }
}

// A save is a few kilobytes: a huge file is not read (reading took memory in proportion), nor
// copied, nor deleted: it is moved beside the save, and the game starts a fresh one.
TEST_F(AsyncSaveWriterTest, AFileOverTheCapIsMovedAsideUnread) {
    const std::string path = PathOf("huge.sav");
    // The second round meets the file the first one left aside, so it must pick the next free
    // name, with .2 at the end.
    for (const std::string& aside : {path + ".rejected", path + ".rejected.2"}) {
        SCOPED_TRACE(aside);
        std::ofstream(path, std::ios::binary).put('x');
        // One byte over the limit is the smallest size that must be turned away.
        std::filesystem::resize_file(path, AsyncSaveWriter::kMaxFileBytes + 1);  // sparse: no disk
        AsyncSaveWriter store;
        store.Load(path);
        EXPECT_TRUE(store.get_Entries().empty());
        EXPECT_FALSE(File::Exists(path));
        ASSERT_TRUE(File::Exists(aside)) << "an earlier one is not overwritten";
        // The full length shows that the file was moved whole, not cut down or copied in part.
        EXPECT_EQ(File::Length(aside), AsyncSaveWriter::kMaxFileBytes + 1);
        EXPECT_NE(store.get_LoadProblem().find("16 MB"), std::string::npos) << store.get_LoadProblem();
        // Moving the large file away leaves the path free, so a save there works at once and loads
        // back.
        store.Set("k", int32_t{1});
        store.Save();
        Settle(store);
        AsyncSaveWriter fresh;
        fresh.Load(path);
        EXPECT_EQ(fresh.GetInt("k"), 1);
        File::Delete(path);
    }
}

// A failed write is logged with the file and the error, once per kind until a write works; its
// outcome is false, so nothing claims the save.
TEST_F(AsyncSaveWriterTest, FailedWritesAreLoggedOncePerKindAndAnswerFalse) {
    const std::string path = PathOf("saves/slot.sav");
    // Counts the warnings that name the save's path. The log is not cleared in between, so the
    // expected counts add up over the stages: 1, then 2, then 3.
    const auto warningsAbout = [&path] {
        int count = 0;
        for (const engine::LogEntry& e : engine::Debug::Entries())
            if (e.type == engine::LogType::Warning && e.message.find(path) != std::string::npos) ++count;
        return count;
    };
    AsyncSaveWriter store;
    store.set_Path(path);
    std::filesystem::create_directories(path);  // a folder where the save goes
    for (int i = 0; i < 3; ++i) {
        store.Set("step", int32_t{i});
        store.Save();
        Settle(store);
        // The later failures are not logged, but each of them still answers false.
        EXPECT_EQ(store.SaveOutcome(store.get_Revision()), std::optional<bool>(false)) << i;
    }
    EXPECT_EQ(warningsAbout(), 1) << testsupport::LoggedText(engine::LogType::Warning);
    EXPECT_TRUE(engine::Debug::Contains("directory")) << testsupport::LoggedText(engine::LogType::Warning);

    // Another kind: the folder of the save is a file.
    std::filesystem::remove_all(PathOf("saves"));
    // A plain file now has the name of the folder, so the path beneath it cannot be created. That
    // is a different error from finding a folder at the path, and it gets its own warning.
    std::ofstream(PathOf("saves"), std::ios::binary) << "in the way";
    store.Set("step", int32_t{3});
    store.Save();
    Settle(store);
    EXPECT_EQ(warningsAbout(), 2);

    // Once a write works, the next failure is news again.
    File::Delete(PathOf("saves"));
    store.Set("step", int32_t{4});
    const uint64_t revision = store.get_Revision();
    store.Save();
    Settle(store);
    EXPECT_EQ(store.SaveOutcome(revision), std::optional<bool>(true));
    File::Delete(path);
    // This is the same failure as in the first stage, already logged once. It is logged again
    // because a good write lies in between.
    std::filesystem::create_directories(path);
    store.Set("step", int32_t{5});
    store.Save();
    Settle(store);
    EXPECT_EQ(warningsAbout(), 3);
}

TEST_F(AsyncSaveWriterTest, ASaveOutcomeWaitsForItsWriteAndACopyIsAWholeSave) {
    const std::string path = PathOf("outcome.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    // The value is 65536 characters long, which gives the write some time to still be running when
    // Save returns.
    store.Set("blob", std::string(64 << 10, 'x'));
    const uint64_t before = store.get_Revision();
    // A revision that no save has asked for answers false, which is different from the empty
    // answer for a write in flight.
    EXPECT_EQ(store.SaveOutcome(before), std::optional<bool>(false)) << "never asked";
    store.Save();
    const uint64_t sent = store.get_Revision();
    // The write may already have ended, so the pending answer is checked only while the store says
    // it is writing.
    if (store.get_IsWriting()) EXPECT_FALSE(store.SaveOutcome(sent).has_value()) << "in flight";
    Settle(store);
    EXPECT_EQ(store.SaveOutcome(sent), std::optional<bool>(true));
    EXPECT_EQ(store.SaveOutcome(before), std::optional<bool>(true)) << "a later write carries it too";

    store.Set("late", int32_t{7});
    // The copy holds the table as it is now, with "late" in it, though no Save followed that Set.
    // It can be loaded right away, without settling the store.
    store.WriteCopyTo(PathOf("copy.sav"));
    AsyncSaveWriter copy;
    copy.Load(PathOf("copy.sav"));
    EXPECT_EQ(copy.GetInt("late"), 7);
    EXPECT_TRUE(copy.Validate());
    AsyncSaveWriter own;
    own.Load(path);
    EXPECT_FALSE(own.HasKey("late")) << "the store's own file is not written";
}

TEST_F(AsyncSaveWriterTest, ADamagedFileKeepsTheMembersBeforeTheDamageAndIsNotRewritten) {
    const std::string path = PathOf("damaged.sav");
    // The third member lacks its colon. Reading stops there and keeps the two before it. The file
    // has no format markers either, but damage leads to a copy aside and not to a refusal.
    const std::string text = "{\n\"first\":\"1\",\n\"second\":\"2\",\n\"third\" \"3\"\n}\n";
    File::WriteAllBytes(path, StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey())));
    const engine::Bytes before = File::ReadAllBytes(path);

    AsyncSaveWriter store;
    store.Load(path);
    // If Load had started a write of its own, settling would finish it and the comparison below
    // would see the change.
    Settle(store);
    EXPECT_EQ(store.GetString("first"), "1");
    EXPECT_EQ(store.GetString("second"), "2");
    EXPECT_FALSE(store.HasKey("third"));
    EXPECT_EQ(File::ReadAllBytes(path), before);
    // The next save would write only what loaded: the whole file is kept aside first.
    EXPECT_EQ(File::ReadAllBytes(path + ".rejected"), before);
    EXPECT_TRUE(engine::Debug::Contains(path + ".rejected"));
    store.Save();
    Settle(store);
    EXPECT_EQ(File::ReadAllBytes(path + ".rejected"), before);

    AsyncSaveWriter fromText;
    // Text that is valid JSON but not an object of members leaves the table empty, and the same
    // store can load good text afterwards.
    fromText.LoadFromText("[1, 2]");
    EXPECT_TRUE(fromText.get_Entries().empty());
    fromText.LoadFromText("{\"SaveFormatVersion\":\"2\",\"SaveFormatRevision\":\"1\",\"k\":\"v\"}");
    EXPECT_EQ(fromText.GetString("k"), "v");
}

TEST_F(AsyncSaveWriterTest, AWriteThatDiesBeforeTheRenameLeavesTheGoodSave) {
    const std::string path = PathOf("good.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    store.Set("coins", int32_t{10});
    store.Save();
    Settle(store);
    const engine::Bytes good = File::ReadAllBytes(path);

    // The new contents go to another file that takes the save's name only at the end. A write that
    // stops before that step leaves the old save untouched.
    File::SetCrashBeforeRenameForTests(true);
    store.Set("coins", int32_t{11});
    store.Save();
    Settle(store);
    EXPECT_EQ(store.get_LastWriteSucceeded(), std::optional<bool>(false));
    EXPECT_FALSE(store.get_IsWriting());  // the next save tries again
    EXPECT_EQ(File::ReadAllBytes(path), good);

    File::SetCrashBeforeRenameForTests(false);
    // Nothing was set since the failed save, and yet this one must write: a table counts as
    // written only when its write succeeded.
    store.Save();
    Settle(store);
    AsyncSaveWriter loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.GetInt("coins"), 11);
}

TEST_F(AsyncSaveWriterTest, ASaveDuringAWriteIsQueuedNotDropped) {
    const std::string path = PathOf("queued.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    for (int i = 0; i < 20; ++i) {
        store.Set("step", int32_t{i});
        store.Save();  // most of these find the previous write still in flight
    }
    // Of the twenty saves many may fall into one queued save, and that is enough. What counts is
    // that the last one goes out with the newest table, so step must read 19.
    Settle(store);
    EXPECT_FALSE(store.get_HasQueuedSave());
    AsyncSaveWriter loaded;
    loaded.Load(path);
    EXPECT_EQ(loaded.GetInt("step"), 19);
}

TEST_F(AsyncSaveWriterTest, ASaveDuringALongWriteWaitsForItAndThenGoesOut) {
    const std::string path = PathOf("long.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    store.Set("blob", std::string(64 << 10, 'x'));  // long enough to still be writing on return
    store.Save();
    // The checks below need a write still in flight. If the disk was quicker, there is nothing to
    // observe and the test is skipped instead of failing.
    if (!store.get_IsWriting()) GTEST_SKIP() << "the write ended before Save returned";
    store.Set("late", int32_t{7});
    store.Save();
    EXPECT_TRUE(store.get_HasQueuedSave());
    // Waiting ends the write in flight but does not send the queued save. That takes the Update
    // further down, so the file can be examined between the two.
    store.WaitForWrite();
    AsyncSaveWriter first;
    first.Load(path);
    EXPECT_FALSE(first.HasKey("late"));  // the write in flight carried the table of its own save
    store.Update();  // the queued save goes out now
    EXPECT_FALSE(store.get_HasQueuedSave());
    Settle(store);
    AsyncSaveWriter second;
    second.Load(path);
    EXPECT_EQ(second.GetInt("late"), 7);
}

TEST_F(AsyncSaveWriterTest, ARepeatedSaveOfTheSameTableWritesNothing) {
    const std::string path = PathOf("once.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    store.Set("k", int32_t{1});
    store.Save();
    store.Save();
    Settle(store);
    // The file is deleted to make a further write visible. The table has not changed since it was
    // written, so the next Save has nothing to do and the file stays away.
    File::Delete(path);
    store.Save();
    Settle(store);
    EXPECT_FALSE(File::Exists(path));
    EXPECT_FALSE(store.get_HasQueuedSave());
}

TEST_F(AsyncSaveWriterTest, DeleteAllWritesTheEmptyTable) {
    const std::string path = PathOf("cleared.sav");
    AsyncSaveWriter store;
    store.set_Path(path);
    store.Set("k", std::string("v"));
    store.Save();
    Settle(store);
    // No Save follows: DeleteAll sends the emptied table itself. The two members that load back
    // are the format markers.
    store.DeleteAll();
    Settle(store);
    AsyncSaveWriter loaded;
    loaded.Load(path);
    EXPECT_FALSE(loaded.HasKey("k"));
    EXPECT_EQ(loaded.get_Entries().size(), 2u);
}

TEST_F(AsyncSaveWriterTest, TheMixingKeyIsASettingWithAFixedDefault) {
    EXPECT_EQ(AsyncSaveWriter::get_MixKey(), std::string(game::SaveStoreSettings::kDefaultMixKey));
    const std::string path = PathOf("keyed.sav");
    {
        AsyncSaveWriter store;
        store.set_Path(path);
        store.Set("k", std::string("v"));
        store.Save();
        Settle(store);
    }
    const engine::Bytes defaultBytes = File::ReadAllBytes(path);
    // The key is read from the settings when it is used, so changing it here applies both to the
    // new store's write and to the load after it.
    AsyncSaveWriter::Settings().mixKey = "another key";
    {
        AsyncSaveWriter store;
        store.set_Path(path);
        store.Set("k", std::string("v"));
        store.Save();
        Settle(store);
        AsyncSaveWriter loaded;
        loaded.Load(path);
        EXPECT_EQ(loaded.GetString("k"), "v");
    }
    // The table and the path are the same as before, so the key alone accounts for the different
    // bytes.
    EXPECT_NE(File::ReadAllBytes(path), defaultBytes);
}

TEST_F(AsyncSaveWriterTest, TheNullStoreAnswersNothingAndWritesNothing) {
    // The default path points into the temp folder, so a write by the null store would leave a
    // file there for the last check to find.
    AsyncSaveWriter::Settings().defaultSavePath = [this] { return PathOf("null.sav"); };
    game::NullSaveStorage store;
    // The calls are accepted without an error but have no effect, and the reads below answer as
    // they do for a missing key.
    store.Set("k", true);
    store.Save();
    store.DeleteAll();
    store.Load(PathOf("null.sav"));
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.GetBool("k"));
    EXPECT_EQ(store.GetString("k"), "");
    EXPECT_FALSE(File::Exists(PathOf("null.sav")));
}

}  // namespace
