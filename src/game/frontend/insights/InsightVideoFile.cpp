/*
 * Turns an insight's name and language into a cache path, a download address and a file address,
 * and manages the cached copies on disk. The three strings are built on first use and then kept,
 * so they do not follow later changes to their inputs. An unusable record yields empty strings,
 * which callers can treat as having no file.
 */
#include "game/frontend/insights/InsightVideoFile.h"

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Exception.h"

namespace game {

// Returned by reference, so an assignment changes the address for the whole program. Objects that
// have already built their remoteUrl keep the old one.
std::string& InsightVideoFile::ServerAddress() {
    static std::string address = kDefaultServerAddress;
    return address;
}

// Accepts ASCII letters, digits, hyphen and underscore only. Path separators, dots and the star
// are refused, so a valid name cannot leave the cache folder or widen the search pattern in
// FindCachedVariants.
bool InsightVideoFile::IsValidName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string InsightVideoFile::GetFileName() const {
    if (!Usable()) return {};
    return Name + kMarker + Language + kExtension;
}

std::string InsightVideoFile::GetLocalPath() {
    if (localPath.empty() && Usable()) localPath = engine::Path::Combine(GetCacheFolder(), GetFileName());
    return localPath;
}

// The language part is added only when there is one: name "intro" with language "en" gives
// "intro_en" after the address and slash, and without a language just "intro", each followed by
// the extension.
std::string InsightVideoFile::GetRemoteUrl() {
    if (remoteUrl.empty() && Usable())
        remoteUrl = ServerAddress() + "/" + Name + (HasLanguage() ? "_" + Language : std::string()) + kExtension;
    return remoteUrl;
}

std::string InsightVideoFile::GetFileUrl() {
    if (fileUrl.empty() && Usable()) fileUrl = kFileUrlPrefix + GetLocalPath();
    return fileUrl;
}

// Asks the disk on each call and stores the answer in IsDownloaded, which is otherwise not updated
// here when the file appears or goes.
bool InsightVideoFile::RefreshDownloaded() {
    const std::string path = GetLocalPath();
    IsDownloaded = !path.empty() && engine::File::Exists(path);
    return IsDownloaded;
}

std::string InsightVideoFile::GetCacheFolder() {
    return engine::Path::Combine(engine::Application::temporaryCachePath(), kFolderName);
}

// The pattern stops at the marker, so it finds the copies in every language as well as other files
// that begin the same way.
std::vector<std::string> InsightVideoFile::FindCachedVariants() const {
    if (!IsValidName(Name)) return {};
    const std::string folder = GetCacheFolder();
    if (!engine::Directory::Exists(folder)) return {};
    return engine::Directory::GetFiles(folder, Name + kMarker + "*");
}

// An empty keep deletes all variants. The comparison is on the text of the path, so keep must be
// spelled as the directory listing returns it.
void InsightVideoFile::DeleteCachedVariants(const std::string& keep) const {
    for (const std::string& path : FindCachedVariants()) {
        if (!keep.empty() && path == keep) continue;
        try {
            engine::File::Delete(path);
        } catch (const engine::Exception&) {
            // A file that cannot go stays; the next download tries again.
        }
    }
}

void InsightVideoFile::DeleteCacheFolder() {
    namespace fs = std::filesystem;
    const std::string cache = engine::Application::temporaryCachePath();
    if (cache.empty()) return;
    const fs::path folder = fs::path(GetCacheFolder()).lexically_normal();
    // Refuses to go on when the folder resolves to the cache directory itself, which would
    // otherwise be wiped whole. A path such as "/tmp/c/." normalises to "/tmp/c/", which differs
    // from "/tmp/c" as a path but has an empty filename, hence the second test.
    if (folder == fs::path(cache).lexically_normal() || folder.filename().empty()) return;
    std::error_code ec;
    // Looks at the entry itself without following a link, which the symlink test below depends on.
    // Errors go to ec instead of being thrown.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(status)) return;
    if (fs::is_symlink(status)) {
        // A link in the folder's place is removed itself; what it points to stays.
        fs::remove(folder, ec);
        return;
    }
    if (!fs::is_directory(status)) return;
    // remove_all removes links as links and does not descend through them.
    fs::remove_all(folder, ec);
}

}  // namespace game
