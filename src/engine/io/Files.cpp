/*
 * Reads, writes, copies, moves and lists files, takes path strings apart, and runs file writes on
 * background threads. Fail turns a failure into an IOException that names the path. The atomic
 * writers and File::Copy share one route: CreateTempFileBeside makes a temp file in the target's
 * folder, WriteFully fills it, and FinishTemp flushes it and renames it into place. AsyncFileWrite
 * runs the same WriteAtomic on a worker thread, while AsyncWriters owns the threads and makes a
 * write wait for an unfinished earlier one to the same path.
 */
#include "engine/io/Files.h"
#include "engine/io/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/object/Exception.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Atomic because async writes read it from their worker threads.
std::atomic<bool> gCrashBeforeRename{false};

[[noreturn]] void Fail(const std::string& what, const std::string& path, const std::string& reason = {}) {
    std::string message = what + " '" + path + "'";
    if (!reason.empty()) message += ": " + reason;
    throw IOException(message);
}

// Call it before close or unlink can overwrite errno; failing paths therefore store the text in
// reason first.
std::string ErrnoText() { return std::strerror(errno); }

// An embedded NUL would end the path early at c_str(), and the system calls would act on a
// different file from the one named.
bool ValidPath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

void RequireValid(const std::string& path, const char* what) {
    if (!ValidPath(path)) Fail(what, path, "invalid path");
}

// Writes all bytes to a descriptor, retrying short writes and interrupts.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Plain writes replace the target in place.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Truncates before writing, so a failure part-way leaves the target incomplete. The mode 0644,
    // less the umask, applies only when the file is created.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Cannot open file for writing", path, ErrnoText());
    if (!WriteFully(fd, data, size)) {
        const std::string reason = ErrnoText();
        ::close(fd);
        Fail("Cannot write file", path, reason);
    }
    if (::close(fd) != 0) Fail("Cannot close file", path, ErrnoText());
}

// A file replaced by the atomic writers keeps its permissions when it is the user's own regular
// file; a new one (or one standing behind a link) is private to the user.
mode_t ModeForReplacing(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a link fails S_ISREG and falls to 0600.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return st.st_mode & 07777;
    return 0600;
}

// How a filled temp file takes the target's place.
enum class Placing { kWriteAtomic, kCopyOver, kNoReplace };

// Flushes and closes a filled temp file, then renames it over the target (without replacing an
// existing one for kNoReplace); the temp file is gone whatever fails. The test hook stops the
// atomic writers before the rename.
void FinishTemp(int fd, const std::string& temp, const std::string& path, mode_t mode, Placing placing) {
    const bool replace = placing != Placing::kNoReplace;
    // The reason is built before the call, so it holds the errno of the failing step and not one
    // left by unlink.
    auto fail = [&](const char* step, const std::string& reason) {
        ::unlink(temp.c_str());
        Fail(step, path, reason);
    };
    // Both steps come before the rename: the new name must not point to data that has not been
    // flushed, and the file should have its final mode when it appears there.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const std::string reason = ErrnoText();
        ::close(fd);
        fail("Cannot flush file", reason);
    }
    if (::close(fd) != 0) fail("Cannot close file", ErrnoText());
    // Calls Fail and not the local fail, so the temp file stays on disk as it would after a real
    // crash. Copy passes the other placings, so the hook does not touch it.
    if (placing == Placing::kWriteAtomic && gCrashBeforeRename.load()) Fail("Simulated crash before replacing file", path);
    // rename replaces the target in one step. RENAME_NOREPLACE makes the kernel itself refuse an
    // existing target, with no gap between the look and the rename.
    int renamed = replace ? ::rename(temp.c_str(), path.c_str())
                          : ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the no-replace rename: look first, as well as it can be done.
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as existing too. Setting
        // EEXIST leads to the same message as a refused no-replace rename.
        if (fs::exists(fs::symlink_status(path, ec))) {
            errno = EEXIST;
        } else {
            renamed = ::rename(temp.c_str(), path.c_str());
        }
    }
    if (renamed != 0) {
        const std::string reason = errno == EEXIST ? std::string("The file already exists") : ErrnoText();
        fail("Cannot replace file", reason);
    }
    // Make the rename itself durable; a folder that cannot be opened only loses that guarantee.
    const std::string folder = Path::GetDirectoryName(path);
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteAtomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
    RequireValid(path, "Cannot write file");
    std::string temp;
    // Beside the target because rename can't cross file systems. The target stays untouched until
    // FinishTemp renames over it.
    const int fd = CreateTempFileBeside(path, temp);
    if (!WriteFully(fd, data, size)) {
        const std::string reason = ErrnoText();
        ::close(fd);
        ::unlink(temp.c_str());  // a half-written temp file is of no use to anyone
        Fail("Cannot write file", path, reason);
    }
    FinishTemp(fd, temp, path, ModeForReplacing(path), Placing::kWriteAtomic);
}

const std::uint8_t* TextData(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

// '*' matches any run, '?' one character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // starP and starN remember the last '*' and where its run ends in the name. On a mismatch the
    // run grows by one character and matching resumes after the star. With "*.txt" and "a.b.txt"
    // the first '.' fits, 'b' then fails against 't', and the run grows until it covers "a.b".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++, starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

// ---- File ----

bool File::Exists(const std::string& path) {
    if (!ValidPath(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Bytes File::ReadAllBytes(const std::string& path) {
    RequireValid(path, "Cannot read file");
    if (!Exists(path)) Fail("Could not find file", path);
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("Cannot open file", path, ErrnoText());
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("Cannot read file", path);
    return bytes;
}

std::string File::ReadAllText(const std::string& path) {
    Bytes bytes = ReadAllBytes(path);
    auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    // UTF-8 text, with or without the mark, is returned without checking that it is well formed;
    // the UTF-16 forms are converted.
    if (startsWith({0xEF, 0xBB, 0xBF})) return std::string(bytes.begin() + 3, bytes.end());
    if (startsWith({0xFF, 0xFE})) return Encoding::UTF16LE_GetString(Bytes(bytes.begin() + 2, bytes.end()));
    if (startsWith({0xFE, 0xFF})) return Encoding::UTF16BE_GetString(Bytes(bytes.begin() + 2, bytes.end()));
    return std::string(bytes.begin(), bytes.end());
}

void File::WriteAllText(const std::string& path, std::string_view text) {
    RequireValid(path, "Cannot write file");
    WriteFile(path, TextData(text), text.size());
}

void File::WriteAllBytes(const std::string& path, const Bytes& bytes) {
    RequireValid(path, "Cannot write file");
    WriteFile(path, bytes.data(), bytes.size());
}

void File::WriteAllTextAtomic(const std::string& path, std::string_view text) {
    WriteAtomic(path, TextData(text), text.size());
}

void File::WriteAllBytesAtomic(const std::string& path, const Bytes& bytes) {
    WriteAtomic(path, bytes.data(), bytes.size());
}

AsyncFileWrite File::WriteAllBytesAsync(const std::string& path, Bytes bytes,
                                        std::function<void(bool, const std::string&)> callback) {
    // The path is not checked here: an invalid one fails on the worker and is reported through the
    // callback and Error().
    return AsyncFileWrite::Start(path, std::move(bytes), std::move(callback));
}

AsyncFileWrite File::WriteAllTextAsync(const std::string& path, std::string_view text,
                                       std::function<void(bool, const std::string&)> callback) {
    // Copies the text into bytes the write owns, since the view may be gone before the worker
    // runs.
    return AsyncFileWrite::Start(path, Encoding::UTF8_GetBytes(text), std::move(callback));
}

void File::Delete(const std::string& path) {
    RequireValid(path, "Cannot delete file");
    std::error_code ec;
    if (fs::is_directory(path, ec)) Fail("Cannot delete file", path, "it is a directory");
    // A file that is already gone counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Cannot delete file", path, ErrnoText());
}

void File::Copy(const std::string& source, const std::string& destination, bool overwrite) {
    RequireValid(source, "Cannot copy file");
    RequireValid(destination, "Cannot copy file");
    if (!Exists(source)) Fail("Could not find file", source);
    // An early answer before any bytes are copied; the kNoReplace rename at the end refuses a
    // target that appears in the meantime.
    if (!overwrite && fs::exists(destination)) Fail("The file already exists", destination);
    // Into a temp file renamed into place: a disk that fills half-way leaves no partial copy.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        const std::string reason = ErrnoText();
        if (in >= 0) ::close(in);
        Fail("Cannot copy file to '" + destination + "' from", source, reason);
    }
    std::string temp;
    int out = -1;
    try {
        out = CreateTempFileBeside(destination, temp);
    } catch (...) {
        ::close(in);
        throw;
    }
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) break;
        if (got < 0 || !WriteFully(out, buffer.data(), static_cast<std::size_t>(got))) {
            const std::string reason = ErrnoText();
            ::close(in);
            ::close(out);
            ::unlink(temp.c_str());
            Fail("Cannot copy file to '" + destination + "' from", source, reason);
        }
    }
    ::close(in);
    // The copy takes the source's permissions, not those of a file it replaces. FinishTemp closes
    // out on success and on failure, so it must not be closed here as well.
    FinishTemp(out, temp, destination, st.st_mode & 07777, overwrite ? Placing::kCopyOver : Placing::kNoReplace);
}

int CreateTempFileBeside(const std::string& path, std::string& temp) {
    RequireValid(path, "Cannot create a temporary file beside");
    // "save.dat" becomes a name like "save.dat.k3Xz9Q.tmp": mkostemps fills in the six X's, and
    // its argument 4 is the length of ".tmp".
    std::string name = path + ".XXXXXX.tmp";
    // mkostemps creates the file exclusively (O_EXCL), so no planted file or link takes its place.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) Fail("Cannot create a temporary file beside", path, ErrnoText());
    // From here the caller owns both the descriptor and the file: it must close the one and rename
    // or unlink the other.
    temp = std::move(name);
    return fd;
}

void File::Move(const std::string& source, const std::string& destination) {
    RequireValid(source, "Cannot move file");
    RequireValid(destination, "Cannot move file");
    if (!Exists(source)) Fail("Could not find file", source);
    if (fs::exists(destination)) Fail("The file already exists", destination);
    std::error_code ec;
    fs::rename(source, destination, ec);
    if (ec) Fail("Cannot move file to '" + destination + "' from", source, ec.message());
}

// Copies the file to the first free name among .rejected, .rejected.2 and so on, leaving the
// original in place. When .rejected to .rejected.8 all hold other contents, the loop ends on
// .rejected.9 and the copy replaces whatever is there.
std::string File::KeepAside(const std::string& path) {
    std::string aside = path + ".rejected";
    for (int n = 2; n <= 9 && fs::exists(aside); ++n) {
        // An identical copy is already kept: don't fill the folder with the same bytes.
        if (ReadAllBytes(aside) == ReadAllBytes(path)) return aside;
        aside = path + ".rejected." + std::to_string(n);
    }
    Copy(path, aside, true);
    return aside;
}

// Renames the file to the first free name from .rejected, .rejected.2 up to .rejected.99. Unlike
// KeepAside it leaves no original behind, and it throws when the names run out.
std::string File::MoveAside(const std::string& path) {
    RequireValid(path, "Cannot move file");
    for (int n = 1; n <= 99; ++n) {
        std::string aside = path + ".rejected";
        // Appended piece by piece: GCC 12 misreads a literal put in front of a temporary string
        // (`"." + std::to_string(n)`) as an oversized copy and warns.
        if (n > 1) (aside += '.') += std::to_string(n);
        std::error_code ec;
        if (fs::exists(aside, ec) || ec) continue;
        Move(path, aside);
        return aside;
    }
    Fail("Cannot move file aside", path, "every .rejected name is taken");
}

std::uintmax_t File::Length(const std::string& path) {
    RequireValid(path, "Cannot read file");
    if (!Exists(path)) Fail("Could not find file", path);
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) Fail("Cannot read file", path, ec.message());
    return size;
}

void File::SetCrashBeforeRenameForTests(bool crash) { gCrashBeforeRename.store(crash); }

// ---- Directory ----

bool Directory::Exists(const std::string& path) {
    if (!ValidPath(path)) return false;
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void Directory::CreateDirectory(const std::string& path) {
    RequireValid(path, "Cannot create directory");
    // Part by part, so that every folder made here is the user's alone (0700); folders that are
    // there already keep their permissions.
    fs::path made;
    for (const fs::path& part : fs::path(path)) {
        made /= part;
        if (part.empty() || part == made.root_path()) continue;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            const std::string reason = ErrnoText();
            // mkdir on an existing folder can report something other than EEXIST, for example on a
            // read-only file system, so only a folder that is really absent is an error.
            if (!Exists(made.string())) Fail("Cannot create directory", path, reason);
        }
    }
    // mkdir also gives EEXIST for a plain file of that name, which the loop lets pass.
    if (!Exists(path)) Fail("Cannot create directory", path, "a file is in the way");
}

// Finds out by trying: it creates the folder if needed, then writes and removes a one-byte temp
// file. A folder created this way stays behind.
bool CanWriteInFolder(const std::string& path) {
    try {
        Directory::CreateDirectory(path);
        std::string probe;
        const int fd = CreateTempFileBeside(Path::Combine(path, ".write-probe"), probe);
        const std::uint8_t byte = 'x';
        const bool wrote = WriteFully(fd, &byte, 1);
        // close can report a write error the system had put off, so its result counts too.
        const bool closed = ::close(fd) == 0;
        ::unlink(probe.c_str());
        return wrote && closed;
    } catch (const std::exception&) {
        return false;
    }
}

std::vector<std::string> Directory::GetFiles(const std::string& path, std::string_view searchPattern,
                                             bool recursive) {
    if (!Exists(path)) Fail("Could not find a part of the path", path);
    std::vector<std::string> files;
    std::error_code ec;
    auto consider = [&](const fs::directory_entry& entry) {
        // Kept apart from ec, so an entry whose type can't be read is skipped and does not end the
        // listing.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) return;
        const std::string name = entry.path().filename().string();
        // The pattern sees only the file name, so in a recursive listing "*.dat" also finds
        // "old/a.dat".
        if (!WildcardMatch(searchPattern, name)) return;
        const std::string relative = entry.path().lexically_relative(path).string();
        files.push_back(Path::Combine(path, relative));
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
    } else {
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
    }
    if (ec) Fail("Cannot list directory", path, ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

void Directory::Delete(const std::string& path, bool recursive) {
    if (!Exists(path)) Fail("Could not find a part of the path", path);
    std::error_code ec;
    if (recursive) {
        fs::remove_all(path, ec);
    } else {
        // Fails on a folder that still has entries, which keeps the contents when recursive is
        // false.
        fs::remove(path, ec);
    }
    if (ec) Fail("Cannot delete directory", path, ec.message());
}

// ---- Path ----

bool Path::IsPathRooted(std::string_view path) {
    if (!path.empty() && IsSeparator(path[0])) return true;
    // A drive letter, so paths written on Windows still read as rooted.
    return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string Path::Combine(std::string_view first, std::string_view second) {
    if (second.empty()) return std::string(first);
    // A rooted second part wins outright: "saves" and "/tmp/a" give "/tmp/a".
    if (first.empty() || IsPathRooted(second)) return std::string(second);
    std::string out(first);
    // No slash is added after a drive colon: "C:" and "a" give "C:a".
    if (!IsSeparator(out.back()) && out.back() != ':') out.push_back('/');
    out.append(second);
    return out;
}

std::string Path::Combine(std::string_view first, std::string_view second, std::string_view third) {
    return Combine(Combine(first, second), third);
}

std::string Path::GetFileName(std::string_view path) {
    const std::size_t cut = LastSeparator(path);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string Path::GetExtension(std::string_view path) {
    const std::string name = GetFileName(path);
    const std::size_t dot = name.rfind('.');
    // The last dot decides: "a.tar.gz" gives ".gz", while "name." has no extension.
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    const std::string name = GetFileName(path);
    const std::size_t dot = name.rfind('.');
    // "a.tar.gz" gives "a.tar", and ".cfg", whose only dot comes first, gives an empty string.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Path::GetDirectoryName(std::string_view path) {
    const std::size_t cut = LastSeparator(path);
    if (cut == std::string_view::npos) return {};
    std::size_t end = cut;
    // Collapse a run of separators ("a//b" -> "a").
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    // Only separators are left in front: "/a" gives "/", while "/" alone has no parent and gives
    // an empty string.
    if (end == 0) return cut + 1 == path.size() ? std::string() : std::string(path.substr(0, 1));
    return std::string(path.substr(0, end));
}

// ---- AsyncFileWrite ----

struct AsyncFileWrite::State {
    std::string path;
    Bytes bytes;
    Callback callback;
    // The write issued just before this one to the same file; this one waits for it.
    std::shared_ptr<State> previous;
    // Set last, for success and failure alike; the results may be read only once this is true.
    std::atomic<bool> completed{false};
    std::atomic<bool> succeeded{false};
    // Written before completed is released, read after it is acquired.
    std::string error;

    void Finish(bool ok, std::string message) {
        error = std::move(message);
        succeeded.store(ok, std::memory_order_relaxed);
        // Runs before completed is set, so whoever wakes from Wait knows the callback has
        // returned.
        if (callback) {
            try {
                callback(ok, error);
            } catch (...) {
                // A throwing callback must not take the worker (and the process) down.
            }
            // Frees what the callback captured, even while a handle keeps this state alive.
            callback = nullptr;
        }
        completed.store(true, std::memory_order_release);
        completed.notify_all();
    }

    void Run() {
        if (previous) {
            // Waits for the earlier write to end, whether or not it succeeded.
            previous->completed.wait(false, std::memory_order_acquire);
            // Without this, each state would keep its predecessor alive, and a long row of writes
            // would pile up in memory.
            previous.reset();
        }
        try {
            WriteAtomic(path, bytes.data(), bytes.size());
            // Swapping releases the payload at once; clear() would keep the capacity for as long
            // as a handle holds this state.
            Bytes().swap(bytes);
            Finish(true, {});
        } catch (const std::exception& e) {
            Bytes().swap(bytes);
            Finish(false, e.what());
        }
    }
};

namespace {

// Owns the worker threads, so that none outlives the program's statics unjoined.
class AsyncWriters {
public:
    static AsyncWriters& Instance() {
        static AsyncWriters writers;
        return writers;
    }

    // Runs when the static in Instance is destroyed at exit. Destroying a std::thread that is
    // still joinable ends the program, so the joins must come first.
    ~AsyncWriters() { JoinAll(); }

    void Launch(const std::shared_ptr<AsyncFileWrite::State>& state) {
        std::string failure;
        {
            // One lock covers the look-up and the update, so two writes to one path can't both
            // pick the same predecessor.
            std::lock_guard lock(mutex_);
            ReapFinished();
            const std::string key = Key(state->path);
            // The map holds the newest write for a path, so three quick writes A, B and C form a
            // chain: C waits for B, and B for A.
            if (auto last = lastByPath_[key].lock(); last && !last->completed.load(std::memory_order_acquire)) {
                state->previous = std::move(last);
            }
            try {
                // The lambda holds its own shared_ptr, so the state survives a caller who drops
                // the handle.
                workers_.push_back({std::thread([state] { state->Run(); }), state});
                // Recorded only after the thread has started, so no later write waits for one that
                // will never run.
                lastByPath_[key] = state;
            } catch (const std::system_error& e) {
                failure = std::string("Cannot start file writer for '") + state->path + "': " + e.what();
            }
        }
        // Outside the lock: the callback may issue another write.
        if (!failure.empty()) {
            state->previous.reset();
            // The callback runs on the calling thread here, as there is no worker.
            state->Finish(false, failure);
        }
    }

    void JoinAll() {
        std::vector<Worker> workers;
        {
            std::lock_guard lock(mutex_);
            // Taken out under the lock but joined outside it: a running callback may call Launch,
            // which needs the mutex.
            workers.swap(workers_);
            lastByPath_.clear();
        }
        for (Worker& worker : workers) worker.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<AsyncFileWrite::State> state;
    };

    static std::string Key(const std::string& path) {
        std::error_code ec;
        // "a.txt" and "saves/../a.txt" get the same key. Links are not resolved, so one file
        // reached through two link names has two keys.
        fs::path absolute = fs::absolute(path, ec);
        return (ec ? fs::path(path) : absolute).lexically_normal().string();
    }

    // Joins workers whose write has ended; their threads are at most a return away from exit.
    void ReapFinished() {
        // Needs mutex_ held by the caller. remove_if applies this once to each worker, so a
        // finished thread is joined exactly once before it is erased.
        auto finished = [](Worker& w) {
            if (!w.state->completed.load(std::memory_order_acquire)) return false;
            w.thread.join();
            return true;
        };
        workers_.erase(std::remove_if(workers_.begin(), workers_.end(), finished), workers_.end());
        std::erase_if(lastByPath_, [](const auto& entry) { return entry.second.expired(); });
    }

    std::mutex mutex_;
    std::vector<Worker> workers_;
    // Weak, so the map does not keep finished writes alive.
    std::map<std::string, std::weak_ptr<AsyncFileWrite::State>> lastByPath_;
};

}  // namespace

AsyncFileWrite AsyncFileWrite::Start(const std::string& path, Bytes bytes, Callback callback) {
    auto state = std::make_shared<State>();
    state->path = path;
    state->bytes = std::move(bytes);
    state->callback = std::move(callback);
    // If the thread can't be started, the write has already completed as failed when the handle is
    // returned.
    AsyncWriters::Instance().Launch(state);
    return AsyncFileWrite(std::move(state));
}

bool AsyncFileWrite::IsCompleted() const { return state_->completed.load(std::memory_order_acquire); }

// IsCompleted must come first: its acquire load pairs with the release in Finish and makes the
// relaxed read enough.
bool AsyncFileWrite::Succeeded() const { return IsCompleted() && state_->succeeded.load(std::memory_order_relaxed); }

// Empty while the write runs and also after success; Succeeded tells the two apart.
std::string AsyncFileWrite::Error() const { return IsCompleted() ? state_->error : std::string(); }

void AsyncFileWrite::Wait() const { state_->completed.wait(false, std::memory_order_acquire); }

const std::string& AsyncFileWrite::Path() const { return state_->path; }

// Joins the worker threads themselves, where Wait only waits for one write's flag.
void AsyncFileWrite::WaitForAll() { AsyncWriters::Instance().JoinAll(); }

}  // namespace engine
