/*
 * Exercises the file and folder helpers and the asynchronous writer on real files in a TempDir,
 * and the path helpers on plain text. An atomic write fills a temp file beside the target and
 * renames it over the target, so tests look at what is left after success, after a failed write
 * and after a simulated crash between the two steps. Asynchronous writes run on a worker thread,
 * and tests that share locals with a callback wait before those locals go away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/FileSizeLimit.h"
#include "engine/io/Files.h"
#include "engine/io/PrivateFiles.h"
#include "engine/object/Exception.h"
#include "engine/io/TempDir.h"

using namespace engine;
using engine::testing::FileSizeLimit;
using engine::testing::TempDir;

namespace {

// Runs body and expects an IOException whose message names the path.
template <typename F>
void ExpectIOExceptionNaming(const std::string& path, F&& body) {
    // Only IOException is caught, so another exception type leaves this helper. Both checks are
    // non-fatal, and the caller goes on with its remaining ones.
    try {
        body();
        ADD_FAILURE() << "no IOException for " << path;
    } catch (const IOException& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// The names in a folder, sorted (what a failed write may have left behind).
std::vector<std::string> NamesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.str())) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so without the sort the comparisons and names[1]
    // below would depend on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned ModeOf(const std::string& path) {
    // lstat reports a link's own mode, not its target's. The mask 0777 keeps only the permission
    // bits, so a private file compares as 0600 without its type bits.
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// Keeps the crash hook from leaking into other tests when an expectation fails.
struct CrashHook {
    CrashHook() { File::SetCrashBeforeRenameForTests(true); }
    ~CrashHook() { File::SetCrashBeforeRenameForTests(false); }
};

}  // namespace

TEST(File, ReadAllTextDetectsByteOrderMarks) {
    TempDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
        std::string expected;
    };
    // The mark picks the decoder and is dropped from the text; without one the bytes are taken as
    // UTF-8. In the little-endian row, 3D D8 00 DE is the surrogate pair for the emoji, which
    // comes back as four UTF-8 bytes.
    const Case cases[] = {
        {"utf8-bom", {0xEF, 0xBB, 0xBF, 'h', 0xC3, 0xA9}, "h\xC3\xA9"},
        {"no-bom", {'h', 0xC3, 0xA9}, "h\xC3\xA9"},
        {"utf16le-bom", {0xFF, 0xFE, 'h', 0x00, 0xE9, 0x00, 0x3D, 0xD8, 0x00, 0xDE}, "h\xC3\xA9\xF0\x9F\x98\x80"},
        {"utf16be-bom", {0xFE, 0xFF, 0x00, 'h', 0x00, 0xE9}, "h\xC3\xA9"},
        {"bom-only", {0xEF, 0xBB, 0xBF}, ""},
        {"empty", {}, ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        File::WriteAllBytes(path, c.bytes);
        EXPECT_EQ(File::ReadAllText(path), c.expected) << c.name;
    }
}

TEST(File, WriteAllTextIsUtf8WithoutBom) {
    TempDir dir;
    const std::string path = dir / "out.txt";
    File::WriteAllText(path, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(File::ReadAllBytes(path), (Bytes{0xC3, 0xA9, 't', 0xC3, 0xA9}));
}

TEST(File, ExistsIsFalseForBadPathsAndFolders) {
    TempDir dir;
    EXPECT_FALSE(File::Exists(""));
    // The explicit length 3 keeps the embedded NUL, where a plain C string would end. Such a path
    // must give false rather than be cut to a.
    EXPECT_FALSE(File::Exists(std::string("a\0b", 3)));
    EXPECT_FALSE(File::Exists(dir / "missing"));
    EXPECT_FALSE(File::Exists(dir.str()));
    File::WriteAllText(dir / "there", "x");
    EXPECT_TRUE(File::Exists(dir / "there"));
}

TEST(File, FaultsThrowIOExceptionNamingThePath) {
    TempDir dir;
    const std::string missing = dir / "missing.txt";
    ExpectIOExceptionNaming(missing, [&] { File::ReadAllBytes(missing); });
    ExpectIOExceptionNaming(missing, [&] { File::ReadAllText(missing); });
    const std::string noFolder = dir / "no/such/folder/file.txt";
    // The writers do not make missing parent folders; a caller has to create them first.
    ExpectIOExceptionNaming(noFolder, [&] { File::WriteAllText(noFolder, "x"); });
    ExpectIOExceptionNaming(noFolder, [&] { File::WriteAllTextAtomic(noFolder, "x"); });
    ExpectIOExceptionNaming(missing, [&] { File::Copy(missing, dir / "copy"); });
    ExpectIOExceptionNaming(dir / "gone", [&] { Directory::GetFiles(dir / "gone"); });
    EXPECT_THROW(File::ReadAllText(""), IOException);
}

TEST(File, DeleteCopyAndMoveFollowDotNetRules) {
    TempDir dir;
    const std::string a = dir / "a.txt", b = dir / "b.txt", c = dir / "c.txt";
    File::WriteAllText(a, "first");
    File::WriteAllText(b, "second");

    ExpectIOExceptionNaming(b, [&] { File::Copy(a, b); });  // no overwrite by default
    File::Copy(a, b, true);
    EXPECT_EQ(File::ReadAllText(b), "first");

    // The failed Move must leave a where it was, since the next line moves it.
    ExpectIOExceptionNaming(b, [&] { File::Move(a, b); });  // the destination exists
    File::Move(a, c);
    EXPECT_FALSE(File::Exists(a));
    EXPECT_EQ(File::ReadAllText(c), "first");

    File::Delete(c);
    EXPECT_FALSE(File::Exists(c));
    EXPECT_NO_THROW(File::Delete(c));  // missing is not an error
}

TEST(File, AtomicWriteReplacesTheTargetAndLeavesNoTempFile) {
    TempDir dir;
    const std::string path = dir / "save.json";
    File::WriteAllTextAtomic(path, "old");
    File::WriteAllBytesAtomic(path, {'n', 'e', 'w'});
    EXPECT_EQ(File::ReadAllText(path), "new");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"save.json"});
}

TEST(File, CrashBetweenWriteAndRenameLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir / "save.json";
    File::WriteAllTextAtomic(path, "old contents");
    {
        CrashHook crash;
        ExpectIOExceptionNaming(path, [&] { File::WriteAllTextAtomic(path, "new contents"); });
    }
    EXPECT_EQ(File::ReadAllText(path), "old contents");
    // The half-done write is only the temp file beside it.
    const std::vector<std::string> names = NamesIn(dir);
    // ASSERT stops the test here because names[1] is read next. Sorting puts save.json first, as
    // it is a prefix of the temp file's name.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(File::ReadAllText(dir / names[1]), "new contents") << names[1];
    EXPECT_TRUE(names[1].starts_with("save.json.") && names[1].ends_with(".tmp")) << names[1];

    // The temp file left by the crash must not block a later write to the same target.
    File::WriteAllTextAtomic(path, "new contents");
    EXPECT_EQ(File::ReadAllText(path), "new contents");
}

TEST(File, AFailedAtomicWriteRemovesItsTempFileAndKeepsTheOldOne) {
    TempDir dir;
    const std::string path = dir / "save.json";
    File::WriteAllTextAtomic(path, "old");
    {
        // A full disk makes the write itself fail after the temp file was created.
        FileSizeLimit full(16);
        // The 4096 bytes go past the limit of 16, so the write breaks off partway, unlike the
        // crash above, where the temp file is complete and stays.
        EXPECT_THROW(File::WriteAllTextAtomic(path, std::string(4096, 'x')), IOException);
    }
    EXPECT_EQ(File::ReadAllText(path), "old");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"save.json"});
}

// A disk that fills during a copy leaves no partial copy: not a new one, not half of an
// overwritten one, and no temp file.
TEST(File, ACopyThatFailsLeavesNoPartialCopy) {
    TempDir dir;
    const std::string source = dir / "save.dat", kept = dir / "kept.dat";
    // The source is written before the limit of 1024 applies; at 4096 bytes each copy of it must
    // then fail partway.
    File::WriteAllText(source, std::string(4096, 's'));
    File::WriteAllText(kept, "kept");
    {
        FileSizeLimit full(1024);
        EXPECT_THROW(File::Copy(source, dir / "copy.dat"), IOException);
        EXPECT_THROW(File::Copy(source, kept, true), IOException);
        EXPECT_THROW(File::KeepAside(source), IOException);
    }
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"kept.dat", "save.dat"}));
    EXPECT_EQ(File::ReadAllText(kept), "kept");
    File::Copy(source, dir / "copy.dat");
    EXPECT_EQ(File::ReadAllText(dir / "copy.dat"), std::string(4096, 's'));
}

// Another user's links in a shared folder, under the names the writers would once have opened:
// the player's files they point at stay as they were.
TEST(File, WritersFollowNoLinkPlantedBesideTheTarget) {
    TempDir dir, elsewhere;
    const std::string victim = elsewhere / "private.txt";
    File::WriteAllText(victim, "the player's");
    const std::string path = dir / "save.json";
    // Three names are taken in advance: two possible temp names beside the target and one for the
    // write probe. A writer that opened one of them and followed the link would overwrite the
    // victim's contents.
    for (const std::string& planted : {path + ".tmp", dir / ".tandem-write-probe", dir / "save.json.AAAAAA.tmp"})
        std::filesystem::create_symlink(victim, planted);

    File::WriteAllTextAtomic(path, "new");
    EXPECT_TRUE(CanWriteInFolder(dir.str()));
    File::Copy(path, dir / "copy.json");
    EXPECT_EQ(File::ReadAllText(victim), "the player's");
    EXPECT_EQ(File::ReadAllText(path), "new");

    // A link in the target's place is replaced by the file, not written through.
    std::filesystem::create_symlink(victim, dir / "linked.json");
    // Renaming over a link replaces the link itself, so its target is not touched.
    File::WriteAllTextAtomic(dir / "linked.json", "own");
    EXPECT_EQ(File::ReadAllText(victim), "the player's");
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "linked.json"));
    EXPECT_FALSE(CanWriteInFolder(victim)) << "a file is no folder";
}

// New files of the player's are theirs alone, and so are the folders made for them; a file
// replaced keeps the permissions it had.
TEST(File, NewFilesAndFoldersArePrivate) {
    TempDir dir;
    const std::string path = dir / "a/b/prefs.json";
    Directory::CreateDirectory(dir / "a/b");
    // Both levels are checked because CreateDirectory makes the missing parent as well, and it
    // must be as private as the leaf.
    EXPECT_EQ(ModeOf(dir / "a"), 0700u);
    EXPECT_EQ(ModeOf(dir / "a/b"), 0700u);
    File::WriteAllTextAtomic(path, "one");
    EXPECT_EQ(ModeOf(path), 0600u);
    File::Copy(path, dir / "a/copy.json");
    EXPECT_EQ(ModeOf(dir / "a/copy.json"), 0600u);
    ::chmod(path.c_str(), 0644);
    // The write goes through a new temp file, which would be 0600 by itself, so 0644 survives only
    // if the old mode is carried over to it.
    File::WriteAllTextAtomic(path, "two");
    EXPECT_EQ(ModeOf(path), 0644u);
    std::string temp;
    // The call returns an open descriptor and puts the file's name in temp. Closing the descriptor
    // is left to the caller, and the file stays on disk.
    const int fd = CreateTempFileBeside(path, temp);
    ::close(fd);
    EXPECT_EQ(ModeOf(temp), 0600u);
    EXPECT_NE(temp, path + ".tmp");
}

TEST(File, KeepAsideKeepsEveryDistinctRejectedCopy) {
    TempDir dir;
    const std::string path = dir / "prefs.json";
    File::WriteAllText(path, "first");
    EXPECT_EQ(File::KeepAside(path), path + ".rejected");
    EXPECT_EQ(File::KeepAside(path), path + ".rejected");  // the same bytes are not copied twice
    // New bytes under the same path get the next free name, .rejected.2, so the first copy is not
    // overwritten. KeepAside copies rather than moves: path still holds second at the end.
    File::WriteAllText(path, "second");
    EXPECT_EQ(File::KeepAside(path), path + ".rejected.2");
    EXPECT_EQ(File::ReadAllText(path + ".rejected"), "first");
    EXPECT_EQ(File::ReadAllText(path + ".rejected.2"), "second");
    EXPECT_EQ(File::ReadAllText(path), "second");
    EXPECT_THROW(File::KeepAside(dir / "missing.json"), IOException);
}

TEST(Directory, CreateExistsAndGetFilesWithPattern) {
    TempDir dir;
    const std::string nested = dir / "a/b";
    EXPECT_FALSE(Directory::Exists(nested));
    Directory::CreateDirectory(nested);
    Directory::CreateDirectory(nested);  // again is fine
    EXPECT_TRUE(Directory::Exists(nested));

    for (const char* name : {"two.json", "one.json", "notes.txt"}) File::WriteAllText(Path::Combine(dir.str(), name), "x");
    File::WriteAllText(Path::Combine(nested, "deep.json"), "x");

    EXPECT_EQ(Directory::GetFiles(dir.str(), "*.json"),
              (std::vector<std::string>{dir / "one.json", dir / "two.json"}));
    EXPECT_EQ(Directory::GetFiles(dir.str(), "n?tes.*").size(), 1u);
    EXPECT_EQ(Directory::GetFiles(dir.str()).size(), 3u);  // folders are not files
    // The third argument searches subfolders: two .json files at the top plus a/b/deep.json make
    // 3.
    EXPECT_EQ(Directory::GetFiles(dir.str(), "*.json", true).size(), 3u);

    File::WriteAllText(dir / "blocker", "x");
    ExpectIOExceptionNaming(dir / "blocker", [&] { Directory::CreateDirectory(dir / "blocker"); });
}

TEST(Path, TextHelpersMatchDotNet) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* withoutExtension;
        const char* extension;
        const char* directory;
    };
    // Both kinds of slash separate, and the extension starts at the last dot of the file name, so
    // forest.tar.gz gives .gz while the dot in dir.v2 is ignored. A trailing slash leaves an empty
    // file name, a trailing dot gives no extension, and .hidden is all extension. The root keeps
    // its slash as a directory.
    const Case cases[] = {
        {"/data/levels/forest.json", "forest.json", "forest", ".json", "/data/levels"},
        {"forest.tar.gz", "forest.tar.gz", "forest.tar", ".gz", ""},
        {"Assets\\Levels\\cave.txt", "cave.txt", "cave", ".txt", "Assets\\Levels"},
        {"/data/folder/", "", "", "", "/data/folder"},
        {"/file", "file", "file", "", "/"},
        {"name.", "name.", "name", "", ""},
        {".hidden", ".hidden", "", ".hidden", ""},
        {"dir.v2/readme", "readme", "readme", "", "dir.v2"},
        {"a//b", "b", "b", "", "a"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(Path::GetFileNameWithoutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(Path::GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(Path::GetDirectoryName(c.path), c.directory) << c.path;
    }
}

TEST(Path, CombineJoinsWithOneSeparatorAndLetsRootedPartsWin) {
    EXPECT_EQ(Path::Combine("a", "b"), "a/b");
    EXPECT_EQ(Path::Combine("a/", "b"), "a/b");
    EXPECT_EQ(Path::Combine("a\\", "b"), "a\\b");
    EXPECT_EQ(Path::Combine("a", "/b"), "/b");
    EXPECT_EQ(Path::Combine("", "b"), "b");
    EXPECT_EQ(Path::Combine("a", ""), "a");
    EXPECT_EQ(Path::Combine("a", "b", "c.txt"), "a/b/c.txt");
}

TEST(AsyncFileWrite, CompletesOnAWorkerThreadAndReportsBack) {
    TempDir dir;
    const std::string path = dir / "async.bin";
    const auto mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::thread::id callbackThread;
    bool callbackOk = false;

    AsyncFileWrite write = File::WriteAllBytesAsync(path, {1, 2, 3}, [&](bool ok, const std::string&) {
        std::lock_guard lock(mutex);
        callbackThread = std::this_thread::get_id();
        callbackOk = ok;
    });
    // The callback writes to locals by reference, so the test must not leave before the write has
    // finished.
    write.Wait();

    ASSERT_TRUE(write.IsCompleted());
    EXPECT_TRUE(write.Succeeded());
    EXPECT_EQ(write.Error(), "");
    std::lock_guard lock(mutex);  // the callback ran before completion was published
    EXPECT_TRUE(callbackOk);
    // A default-constructed id means no thread, so this fails if the callback never ran.
    EXPECT_NE(callbackThread, std::thread::id());
    EXPECT_NE(callbackThread, mainThread);
    EXPECT_EQ(File::ReadAllBytes(path), (Bytes{1, 2, 3}));
}

TEST(AsyncFileWrite, ReportsFailureWithThePath) {
    TempDir dir;
    const std::string path = dir / "no/folder/file.bin";
    std::atomic<bool> callbackSawFailure{false};
    AsyncFileWrite write = File::WriteAllTextAsync(path, "x", [&](bool ok, const std::string& error) {
        callbackSawFailure = !ok && error.find(path) != std::string::npos;
    });
    write.Wait();
    EXPECT_FALSE(write.Succeeded());
    EXPECT_NE(write.Error().find(path), std::string::npos) << write.Error();
    EXPECT_TRUE(callbackSawFailure);
}

TEST(AsyncFileWrite, WritesToOnePathLandInIssueOrder) {
    TempDir dir;
    const std::string path = dir / "ordered.txt";
    std::mutex mutex;
    std::vector<int> finished;
    std::vector<AsyncFileWrite> writes;
    constexpr int kWrites = 20;
    for (int i = 0; i < kWrites; ++i) {
        // i is captured by value, because the loop may move on before the callback runs; the rest
        // is captured by reference and stays alive until the waits below.
        writes.push_back(File::WriteAllTextAsync(path, std::to_string(i), [&, i](bool ok, const std::string&) {
            EXPECT_TRUE(ok);
            std::lock_guard lock(mutex);
            finished.push_back(i);
        }));
    }
    // Other paths run alongside without disturbing the order.
    for (int i = 0; i < 5; ++i) File::WriteAllTextAsync(dir / ("other" + std::to_string(i)), "x");
    for (const AsyncFileWrite& w : writes) w.Wait();

    EXPECT_EQ(File::ReadAllText(path), std::to_string(kWrites - 1));
    std::vector<int> expected(kWrites);
    for (int i = 0; i < kWrites; ++i) expected[i] = i;
    std::lock_guard lock(mutex);
    EXPECT_EQ(finished, expected);
    // The five other writes have no handles left to wait on, so this waits for them before dir
    // goes out of scope.
    AsyncFileWrite::WaitForAll();
}

TEST(AsyncFileWrite, DroppedHandlesStillFinishTheirWrite) {
    TempDir dir;
    // Each returned handle is destroyed at once, and that must not cancel its write.
    for (int i = 0; i < 8; ++i) File::WriteAllTextAsync(dir / ("f" + std::to_string(i)), "data");
    AsyncFileWrite::WaitForAll();
    EXPECT_EQ(Directory::GetFiles(dir.str()).size(), 8u);
    EXPECT_EQ(File::ReadAllText(dir / "f7"), "data");
}

TEST(AsyncFileWrite, CrashBeforeRenameKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir / "save.bin";
    File::WriteAllTextAtomic(path, "old");
    // The rename happens on the worker thread, so the hook has to stay set until Wait returns. A
    // failure there is reported through Succeeded and not thrown at the caller.
    CrashHook crash;
    AsyncFileWrite write = File::WriteAllTextAsync(path, "new");
    write.Wait();
    EXPECT_FALSE(write.Succeeded());
    EXPECT_EQ(File::ReadAllText(path), "old");
}
