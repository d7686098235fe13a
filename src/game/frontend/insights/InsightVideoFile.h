#pragma once
// The names of one insight video: its address on the video server, its path in the cache and the
// local address the movie player is given, for the plain video or a language variant.
//
// Every file of a video lies in the videos' folder of the temporary cache and its name is the
// video's name followed by a marker no video name holds: "NAME~.mp4" (plain), "NAME~fr.mp4"
// (French), so that the pattern "NAME~*" takes every variant of this video and of no other.
// Names (and language codes) are letters, digits, '-' and '_'; any other name has no video.
#include <string>
#include <vector>

namespace game {

class InsightVideoFile {
public:
    // The videos' folder under the temporary cache, the marker after a name and the extension.
    static constexpr const char* kFolderName = "InsightVideos";
    static constexpr char kMarker = '~';
    static constexpr const char* kExtension = ".mp4";
    static constexpr const char* kFileUrlPrefix = "file://";
    // The server's address that the remote formats start with (no trailing slash).
    static std::string& ServerAddress();
    static constexpr const char* kDefaultServerAddress = "http://127.0.0.1:8765/insights";

    InsightVideoFile(std::string name, std::string language) : Name(std::move(name)), Language(std::move(language)) {}

    bool HasLanguage() const { return !Language.empty(); }
    // Empty for a name (or language) that has no video.
    std::string GetLocalPath();
    std::string GetRemoteUrl();
    std::string GetFileUrl();
    // The file name inside the folder; empty for a name without video.
    std::string GetFileName() const;
    bool RefreshDownloaded();
    bool get_IsDownloaded() const { return IsDownloaded; }
    void set_IsDownloaded(bool downloaded) { IsDownloaded = downloaded; }
    const std::string& get_Name() const { return Name; }
    void set_Name(const std::string& name) { Name = name; }
    const std::string& get_Language() const { return Language; }
    void set_Language(const std::string& language) { Language = language; }

    // The cache paths of every variant of this video found in the folder.
    std::vector<std::string> FindCachedVariants() const;
    // Deletes every variant of this video except `keep` (a full path; empty keeps none).
    void DeleteCachedVariants(const std::string& keep = {}) const;

    static std::string GetCacheFolder();
    // Deletes the videos' folder with everything in it; links inside it are removed, never
    // followed. Nothing when it is missing, or when it would not be a folder below the cache.
    static void DeleteCacheFolder();
    static bool IsValidName(const std::string& name);

    std::string fileUrl;
    std::string localPath;
    std::string remoteUrl;
    bool IsDownloaded = false;
    std::string Name;
    std::string Language;

private:
    bool Usable() const { return IsValidName(Name) && (Language.empty() || IsValidName(Language)); }
};

}  // namespace game
