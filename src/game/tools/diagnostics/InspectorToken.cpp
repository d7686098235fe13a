/*
 * Supplies the inspector's token, either read from the environment or made from random bytes as
 * hex text, and stores a made token in a private file. Failures come back as an empty string, or
 * as false with a reason, so the caller decides what to log. The file is completed under a
 * temporary name and takes its final name only at the end.
 */
#include "game/tools/diagnostics/InspectorToken.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/io/Files.h"

namespace game {

namespace {

// Fills the buffer from the kernel's random source; false when it cannot.
bool FillRandom(unsigned char* data, std::size_t size) {
    std::size_t filled = 0;
    // A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what is filled. Any other error leaves the rest to the device below.
    while (filled < size) {
        const ssize_t n = ::getrandom(data + filled, size - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (filled == size) return true;
    // A kernel without getrandom: the same source through its device.
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    while (filled < size) {
        const ssize_t n = ::read(fd, data + filled, size - filled);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return filled == size;
}

// Reads errno, so it has to run right after the call that failed, before another call can change
// it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::string InspectorToken::FromEnvironment() {
    const char* value = std::getenv(kEnvironmentVariable);
    return value != nullptr ? std::string(value) : std::string();
}

std::string InspectorToken::Generate() {
    std::vector<unsigned char> bytes(kRandomBytes);
    if (!FillRandom(bytes.data(), bytes.size())) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    token.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        // The high half comes first: the byte 0x3A becomes "3a", and 32 bytes give 64 digits.
        token.push_back(kHex[b >> 4]);
        token.push_back(kHex[b & 0x0F]);
    }
    return token;
}

bool InspectorToken::WriteFile(const std::string& path, const std::string& token, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    try {
        if (!folder.empty()) engine::Directory::CreateDirectory(folder.string());  // the user's alone
    } catch (const std::exception& e) {
        error = "cannot make " + folder.string() + ": " + e.what();
        return false;
    }
    // The file lies in the target's folder so that the rename stays within one file system.
    // mkstemp writes the real name over the X's, and the later steps use that name.
    std::string temporary = path + ".XXXXXX";
    // mkstemp makes the file for this user alone; the mode is set again in case a umask or
    // the platform differs.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // The reasons say "it" because the caller names the path in front of them.
        error = Reason("cannot make a file beside it");
        return false;
    }
    bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    if (!written) error = Reason("cannot set its mode");
    for (std::size_t done = 0; written && done < token.size();) {
        const ssize_t n = ::write(fd, token.data() + done, token.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = Reason("cannot write it");
            written = false;
        }
    }
    // The content is forced to disk before the rename, so that the final name does not end up on
    // an unfinished file after a crash.
    if (written && ::fsync(fd) != 0) {
        error = Reason("cannot write it");
        written = false;
    }
    // The descriptor is closed on every path, but a close error is reported only when no earlier
    // step failed, so the first reason is kept.
    if (::close(fd) != 0 && written) {
        error = Reason("cannot write it");
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot put it in place");
        written = false;
    }
    // After a successful rename the temporary name no longer exists; only a failed attempt leaves
    // a file to remove.
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace game
