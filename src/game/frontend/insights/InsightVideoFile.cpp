#include "game/frontend/insights/InsightVideoFile.h"

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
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
    static std::string url;
    return url;
}

void InsightVideoFile::ResetSettings() { ServerUrl().clear(); }

std::string InsightVideoFile::GetServerUrl() {
    if (!ServerUrl().empty()) return ServerUrl();
    return kFileUrlPrefix + Path::Combine(Application::dataPath(), kAssetVideoFolder);
}

InsightVideoFile::InsightVideoFile(std::string name, std::string language)
    : Language(std::move(language)), Name(std::move(name)) {}

bool InsightVideoFile::IsPlainName(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

bool InsightVideoFile::IsKnownLanguage(const std::string& code) {
    if (!IsPlainName(code)) return false;
    LocalisationManager* localisation = GameRoot::GetFromRoot<LocalisationManager>();
    return localisation && localisation->FindLanguage(code) != nullptr;
}

bool InsightVideoFile::IsValid() const { return IsPlainName(Name) && (!HasLanguage() || IsKnownLanguage(Language)); }

std::string InsightVideoFile::GetCacheFolder() { return Path::Combine(Application::temporaryCachePath(), kCacheFolderName); }

std::string InsightVideoFile::GetFileName() const {
    if (!IsValid()) return {};
    return HasLanguage() ? Name + kLanguageSeparator + Language + kExtension : Name + kExtension;
}

const std::string& InsightVideoFile::GetLocalPath() {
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
        const std::string file = GetFileName();
        remoteUrl = file.empty() ? std::string() : GetServerUrl() + "/" + file;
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

}  // namespace game
