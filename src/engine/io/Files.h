#pragma once
// File, Directory and Path services after .NET's System.IO, as the game calls them.
// Faults throw engine::IOException with the path in the message.
//
// Every writer of user data goes through the atomic writers: the bytes go to a temp file of an
// unpredictable name next to the target (CreateTempFileBeside, engine/io/PrivateFiles.h: made
// exclusively, so no file or link planted there is followed), are flushed to disk, and the temp
// file is renamed over the target, so a crash leaves either the old file or the new one, never
// half of one. A new file is the user's alone (0600); a replaced one keeps its permissions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Encoding.h"

namespace engine {

class AsyncFileWrite;

class File {
public:
    // False for an empty or invalid path and for directories.
    static bool Exists(const std::string& path);

    // Reads text, detecting a byte-order mark: UTF-8's is skipped, UTF-16 LE/BE text is
    // converted to UTF-8. Text without a BOM is taken as UTF-8, as is.
    static std::string ReadAllText(const std::string& path);
    static Bytes ReadAllBytes(const std::string& path);

    // Plain writes (UTF-8, no BOM). They replace the target in place; use the atomic forms for user data.
    static void WriteAllText(const std::string& path, std::string_view text);
    static void WriteAllBytes(const std::string& path, const Bytes& bytes);

    // Write a new temp file beside path, flush, rename over path.
    static void WriteAllTextAtomic(const std::string& path, std::string_view text);
    static void WriteAllBytesAtomic(const std::string& path, const Bytes& bytes);

    // The atomic write on a worker thread; see AsyncFileWrite.
    static AsyncFileWrite WriteAllBytesAsync(const std::string& path, Bytes bytes,
                                             std::function<void(bool, const std::string&)> callback = {});
    static AsyncFileWrite WriteAllTextAsync(const std::string& path, std::string_view text,
                                            std::function<void(bool, const std::string&)> callback = {});

    // A missing file is not an error (as in .NET).
    static void Delete(const std::string& path);
    // Throws when the destination exists and overwrite is false. The copy is made in a temp file
    // renamed into place, so a failure (a full disk) leaves no partial copy, and a destination
    // that was to be overwritten as it was.
    static void Copy(const std::string& source, const std::string& destination, bool overwrite = false);
    // Throws when the destination exists.
    static void Move(const std::string& source, const std::string& destination);

    // Test hook: when set, atomic writers stop after the temp file is written and throw
    // IOException, as if the process died before the rename.
    static void SetCrashBeforeRenameForTests(bool crash);

    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }

    // Copies a file that failed to load to "<path>.rejected" before anything may overwrite it,
    // so damaged user data is never lost; earlier rejected copies are kept too (".rejected.2" up
    // to ".rejected.9", the last of which is reused). Returns the copy's path; throws IOException.
    static std::string KeepAside(const std::string& path);
    // Moves a file that is not to be read (too large to copy or load) to the first free name of
    // "<path>.rejected", ".rejected.2" ... ".rejected.99"; nothing is read and nothing is
    // overwritten. Returns the new path; throws IOException (the file stays) when it can't.
    static std::string MoveAside(const std::string& path);
    // The size in bytes of a file; throws IOException when there is none.
    static std::uintmax_t Length(const std::string& path);
};

class Directory {
public:
    static bool Exists(const std::string& path);
    // Creates the folder and its parents, each new one 0700; an existing folder is fine (and
    // keeps its permissions).
    static void CreateDirectory(const std::string& path);
    // The files in a folder (full paths: path combined with each name), sorted by name.
    // searchPattern takes '*' and '?' wildcards, matched against the file name.
    static std::vector<std::string> GetFiles(const std::string& path, std::string_view searchPattern = "*",
                                             bool recursive = false);
    static void Delete(const std::string& path, bool recursive = false);
};

// Path text helpers; both '/' and '\\' separate, so paths written on any platform work.
class Path {
public:
    // A rooted second part replaces the first, as in .NET.
    static std::string Combine(std::string_view first, std::string_view second);
    static std::string Combine(std::string_view first, std::string_view second, std::string_view third);
    static std::string GetFileName(std::string_view path);
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // Includes the dot (".json"); empty when there is none or the name ends with a dot.
    static std::string GetExtension(std::string_view path);
    // Empty for a bare name or a root.
    static std::string GetDirectoryName(std::string_view path);
    static bool IsPathRooted(std::string_view path);
};

// An atomic write run on a worker thread. The handle is a cheap shared view of the result:
// destroying it never cancels or waits for the write. Writes to one path run in issue order;
// writes to different paths run in parallel. Workers still running at exit are joined.
class AsyncFileWrite {
public:
    // Called on the worker thread once the write ended, before the result reads completed, so
    // that a caller who waited sees what it recorded. It may set atomics or state under its own
    // lock and log (Debug is safe from any thread); anything touching objects goes through
    // MainThread::Post, or the main thread polls IsCompleted() instead.
    using Callback = std::function<void(bool succeeded, const std::string& error)>;

    static AsyncFileWrite Start(const std::string& path, Bytes bytes, Callback callback = {});

    bool IsCompleted() const;
    // Meaningful once completed.
    bool Succeeded() const;
    std::string Error() const;
    // Blocks until the write ended.
    void Wait() const;
    const std::string& Path() const;

    // Blocks until every write issued so far has ended (the program calls it before exit).
    static void WaitForAll();

    struct State;

private:
    explicit AsyncFileWrite(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace engine
