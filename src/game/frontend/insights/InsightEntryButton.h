#pragma once
// One entry of the insight gallery: a button with the insight's thumbnail and title. The first
// click downloads the insight's video into the cache, a click on a downloaded one asks the
// gallery to play it. The entry keeps its own engine download for the bytes (written by the
// engine to a temporary file that is renamed once complete, so a broken transfer never leaves a
// file behind) and a tracking request of the web request queue for the time-out and the online
// state. It tells the gallery what happens through the bus events InsightDownloadFailed,
// InsightDownloadStarted, InsightDownloadEnded and InsightPlayRequested, always with its own
// object and no argument.
#include <memory>
#include <string>

#include "engine/io/Http.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/render/Texture.h"
#include "game/core/GameEventId.h"
#include "game/core/Prelude.h"
#include "game/core/SceneUtilities.h"
#include "game/state/Insight.h"
#include "game/state/InsightVideoFile.h"
#include "game/ui/panels/MenuPanelHooks.h"
#include "game/ui/services/WebRequestService.h"
#include "kits/widgets/UIProgressBar.h"
#include "kits/widgets/UISprite.h"

namespace game {

class GameOptions;
class ThumbnailWidget;
struct InsightGalleryItem;

enum class InsightEntryButtonState : int { NotDownloaded = 0, Downloading = 1, Ready = 2 };

class InsightEntryButton : public MonoBehaviour, public IMenuEntryAction {
    ENGINE_COMPONENT(InsightEntryButton, MonoBehaviour)
public:
    // Seconds to wait for the device to come online before a download gives up.
    static constexpr float kNetworkWaitSeconds = 2.0f;
    // Seconds without progress after which the tracking request times the download out.
    static constexpr float kRequestTimeout = 10.0f;
    // A video larger than this is refused.
    static constexpr uint64_t kMaxVideoBytes = InsightVideoFile::kMaxDownloadBytes;
    // Resource path of an insight's own thumbnail: prefix, the entry's name, suffix.
    static constexpr const char* kThumbnailPrefix = "Insights/Thumbnails/";
    static constexpr const char* kThumbnailSuffix = "_thumb";
    static constexpr const char* kMissingOptionsMessage = "InsightEntryButton: the game options are missing";

    void Reflect(Reflector& r) override;

    void Setup(const InsightRecord& record, const InsightGalleryItem& item, const Ref<Texture>& defaultThumbnail,
               const Ref<Texture>& lockedThumbnail);
    void UpdateState();
    InsightEntryButtonState GetState() const;
    void SetDisabled(bool value);
    void PlayIfUnlocked();
    // The gallery runs it for each entry: reads the entry's gallery item and its thumbnail.
    Coroutine LoadEntry();
    // The button's click.
    void OnClick() override;
    // Listener of the web request queue's reachability changes.
    void OnReachabilityChanged();

    const std::string& get_Name() const;
    InsightVideoFile* get_VideoFile() { return videoFile.get(); }
    const InsightRecord& get_Record() const { return record; }
    bool get_IsUnlocked() const { return isUnlocked; }
    bool get_IsUnviewed() const { return isUnviewed; }
    bool get_IsDisabled() const { return isDisabled; }
    bool get_IsLoaded() const { return isLoaded; }
    bool get_IsWaitingForNetwork() const { return isWaitingForNetwork; }
    bool get_TriedWithoutLanguage() const { return triedWithoutLanguage; }
    bool IsDownloaded() const { return videoFile && videoFile->get_IsDownloaded(); }
    // The tracking request of the running download (none while none runs).
    const std::shared_ptr<WebRequest>& get_Request() const { return request; }
    // Clicks received, locked or not (the menu panel's entry action counts them too).
    int get_Clicks() const { return clicks_; }

    // ---- fields, in declared order ----
    Ref<GameObject> downloadMarker;
    Ref<GameObject> downloadingMarker;
    Ref<kits::widgets::UIProgressBar> progressBar;
    Ref<kits::widgets::UITexture> textureWidget;
    bool isUnlocked = false;
    bool isUnviewed = false;
    bool isDisabled = false;
    Ref<LocalizedLabel> titleKey;
    bool triedWithoutLanguage = false;
    GameOptions* options = nullptr;
    Ref<ThumbnailWidget> thumbnailWidget;
    std::unique_ptr<WWW> download;
    std::shared_ptr<WebRequest> request;
    std::string thumbnailPath;
    Ref<Texture> defaultThumbnail;
    Ref<Texture> lockedThumbnail;
    Ref<Texture> thumbnail;
    InsightRecord record;
    bool busy = false;
    bool isLoaded = false;
    bool isWaitingForNetwork = false;
    std::unique_ptr<InsightVideoFile> videoFile;
    // The behaviour switched with the collider while the gallery loads (set by the prefab).
    Ref<Behaviour> interactableBehaviour;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void RefreshFile();
    void StartDownload();
    Coroutine ConnectAndDownload();
    Coroutine Download();
    Coroutine PlayVideo();
    void Abort(bool asFailure);
    void SetInteractable(bool value);
    void SetSelectable(bool value);
    void Send(GameEventId id);
    Ref<ThumbnailWidget> Thumbnail();
    void StopListening();
    // The finished download holds the whole video: a complete 2xx answer over http(s), a file
    // read whole from a file address.
    bool DownloadSucceeded() const;

    Delegate<void()>::Handler reachabilityHandler_;
    Ref<WebRequestQueue> listenedQueue_;
    int clicks_ = 0;
    bool given_ = false;
};

}  // namespace game
