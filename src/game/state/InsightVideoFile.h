#pragma once
// The names of one insight video: its address on the video server, its path in the download
// cache and the local address the full-screen movie player is given, for the plain video or a
// language variant; and whether the file was present at the last look.
//
// A name and a language code become part of paths and addresses, so only plain names (letters,
// digits, '-' and '_') are accepted, and only codes of the language list; another file has no
// names (every text is empty) and can never be present.
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Prelude.h"

namespace game {

class InsightVideoFile {
public:
    // The folder under the cache that holds the videos, and the file names in it: the video's
    // name, a marker no name holds, then the language code (none for the plain video), so that
    // "<name>~*" finds every variant of one video and no other video's file. On the server a
    // variant is "<name>_<code>.mp4".
    static constexpr const char* kCacheFolderName = "InsightVideos";
    static constexpr const char* kFolderName = kCacheFolderName;
    static constexpr const char* kExtension = ".mp4";
    static constexpr char kMarker = '~';
    static constexpr const char* kLanguageSeparator = "_";
    static constexpr const char* kFileUrlPrefix = "file://";
    // The demo's videos, under the asset folder, when no server is set.
    static constexpr const char* kAssetVideoFolder = "Insights/Videos";
    // The largest video a download takes; a larger one is refused (and nothing of it kept).
    static constexpr uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;

    // The video server's address (no trailing '/'): a setting, so that a build or a test points
    // it at its own content (an http(s) or a file:// address). Empty: the asset folder's videos.
    static std::string& ServerUrl();
    static std::string& ServerAddress() { return ServerUrl(); }
    static constexpr const char* kDefaultServerAddress = "";
    static std::string GetServerUrl();
    static void ResetSettings();

    InsightVideoFile() = default;
    InsightVideoFile(std::string name, std::string language);

    bool HasLanguage() const { return !Language.empty(); }
    // The name and the language can make names.
    bool IsValid() const;
    // Empty when not IsValid().
    const std::string& GetLocalPath();
    const std::string& GetRemoteUrl();
    const std::string& GetFileUrl();
    // The file name inside the cache folder (empty when not IsValid()).
    std::string GetFileName() const;
    bool RefreshDownloaded();

    bool get_IsDownloaded() const { return IsDownloaded; }
    void set_IsDownloaded(bool value) { IsDownloaded = value; }
    const std::string& get_Name() const { return Name; }
    void set_Name(std::string value) { Name = std::move(value); }
    const std::string& get_Language() const { return Language; }
    void set_Language(std::string value) { Language = std::move(value); }

    static std::string GetCacheFolder();
    // The cached files of this video, every variant (partial downloads too).
    std::vector<std::string> FindCachedVariants() const;
    // Removes them, but for `keep` (a full path); a file that cannot go stays.
    void DeleteCachedVariants(const std::string& keep = {}) const;
    // Removes the whole cache folder; a link in its place goes itself, what it points to stays.
    static void DeleteCacheFolder();
    // Letters, digits, '-' and '_', at least one.
    static bool IsPlainName(const std::string& text);
    // A code of the localisation manager's language list (none without the manager).
    static bool IsKnownLanguage(const std::string& code);

private:
    std::string fileUrl;
    std::string localPath;
    std::string remoteUrl;
    bool cachedFileUrl_ = false, cachedLocalPath_ = false, cachedRemoteUrl_ = false;
    bool IsDownloaded = false;
    std::string Language;
    std::string Name;
};

}  // namespace game
