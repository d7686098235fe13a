/*
 * Builds the texts that lead to one video and manages its files in the download cache. The local
 * path, remote address and file address are each built on the first request and then kept, so the
 * name, language and server address must be set before that. The file address grows out of the
 * local path, and that out of the file name, so an invalid name or language leaves them empty.
 * Questions about files on disk are asked anew on each call.
 */
#include "game/state/InsightVideoFile.h"

#include <filesystem>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/object/Exception.h"
#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"
#include "game/data/LocalisationManager.h"

namespace game {

namespace {
// A test that points the server elsewhere gives the next run the shipped address back.
const bool settingsResetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { InsightVideoFile::ResetSettings(); });
    return true;
}();
}  // namespace

std::string& InsightVideoFile::ServerUrl() {
    // A function-local static is built on the first call, so code that runs during static
    // initialisation can already use it.
    static std::string url;
    return url;
}

void InsightVideoFile::ResetSettings() { ServerUrl().clear(); }

std::string InsightVideoFile::GetServerUrl() {
    if (!ServerUrl().empty()) return ServerUrl();
    // GetRemoteUrl adds the "/" before the video name, so neither branch ends with one.
    return kFileUrlPrefix + Path::Combine(Application::dataPath(), kAssetVideoFolder);
}

InsightVideoFile::InsightVideoFile(std::string name, std::string language)
    : Language(std::move(language)), Name(std::move(name)) {}

bool InsightVideoFile::IsPlainName(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        // The ranges are spelt out, so the locale plays no part. '.', '/', '\\' and '~' are
        // refused: "../a" fails at its first character.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

bool InsightVideoFile::IsKnownLanguage(const std::string& code) {
    if (!IsPlainName(code)) return false;
    // Without a language list (a tool, a test) a plain code is taken: it is safe in a path.
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    return !localisation || localisation->FindLanguage(code) != nullptr;
}

bool InsightVideoFile::IsValid() const { return IsPlainName(Name) && (!HasLanguage() || IsKnownLanguage(Language)); }

std::string InsightVideoFile::GetCacheFolder() { return Path::Combine(Application::temporaryCachePath(), kCacheFolderName); }

std::string InsightVideoFile::GetFileName() const {
    if (!IsValid()) return {};
    // "intro" with "de" gives "intro~de.mp4", without a language "intro~.mp4". The marker stays in
    // the plain name so that the search for "intro~*" finds it too, but not "intro2~de.mp4".
    return Name + kMarker + Language + kExtension;
}

const std::string& InsightVideoFile::GetLocalPath() {
    // A flag marks the text as built, since an empty text is also a finished result.
    if (!cachedLocalPath_) {
        cachedLocalPath_ = true;
        const std::string file = GetFileName();
        localPath = file.empty() ? std::string() : Http::SafeJoin(GetCacheFolder(), file);
    }
    return localPath;
}

const std::string& InsightVideoFile::GetRemoteUrl() {
    if (!cachedRemoteUrl_) {
        cachedRemoteUrl_ = true;
        // "intro" with "de" ends in "/intro_de.mp4", without a language in "/intro.mp4".
        remoteUrl = !IsValid() ? std::string()
                               : GetServerUrl() + "/" + Name + (HasLanguage() ? kLanguageSeparator + Language : std::string()) + kExtension;
    }
    return remoteUrl;
}

const std::string& InsightVideoFile::GetFileUrl() {
    if (!cachedFileUrl_) {
        cachedFileUrl_ = true;
        const std::string& path = GetLocalPath();
        fileUrl = path.empty() ? std::string() : kFileUrlPrefix + path;
    }
    return fileUrl;
}

bool InsightVideoFile::RefreshDownloaded() {
    const std::string& path = GetLocalPath();
    IsDownloaded = !path.empty() && File::Exists(path);
    return IsDownloaded;
}

std::vector<std::string> InsightVideoFile::FindCachedVariants() const {
    // The language is not checked: the search covers the variants of the name, whatever language
    // this object has.
    if (!IsPlainName(Name)) return {};
    const std::string folder = GetCacheFolder();
    if (!Directory::Exists(folder)) return {};
    return Directory::GetFiles(folder, Name + kMarker + "*");
}

void InsightVideoFile::DeleteCachedVariants(const std::string& keep) const {
    for (const std::string& path : FindCachedVariants()) {
        // The texts are compared as they stand, so `keep` must be spelt the way GetFiles returns
        // the path.
        if (!keep.empty() && path == keep) continue;
        try {
            File::Delete(path);
        } catch (const Exception&) {
            // A file that cannot go stays; the next download tries again.
        }
    }
}

void InsightVideoFile::DeleteCacheFolder() {
    namespace fs = std::filesystem;
    const std::string cache = Application::temporaryCachePath();
    // With an empty cache path the folder would be relative, and the removal would act under the
    // working directory.
    if (cache.empty()) return;
    const fs::path folder = fs::path(GetCacheFolder()).lexically_normal();
    // Both paths are normalised first, so that different spellings of the cache root still compare
    // equal and the root itself is never removed.
    if (folder == fs::path(cache).lexically_normal() || folder.filename().empty()) return;
    std::error_code ec;
    // symlink_status describes a link itself, where status would describe its target. The error
    // code overload reports failure without throwing.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(status)) return;
    if (fs::is_symlink(status)) {
        fs::remove(folder, ec);
        return;
    }
    if (!fs::is_directory(status)) return;
    // remove_all removes links as links and does not descend through them.
    fs::remove_all(folder, ec);
}

}  // namespace game
