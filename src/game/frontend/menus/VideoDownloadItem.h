#pragma once
// One entry of the insight video list: a page of the list's snapping view standing for one
// insight video. Unlocked, it shows the size of the video on the server, downloads it into the
// cache with a progress bar and a downloaded-of-total label, lets the player cancel, and plays
// the downloaded file, after which the insight counts as viewed. Locked, it shows its locked
// picture and does nothing.
//
// The bytes go straight to a temporary file that the engine renames into place once the
// transfer has succeeded, so an interrupted download never leaves a file that counts as
// downloaded; only then are the video's other variants removed. A tracking request of the web
// request queue keeps the time-out books meanwhile.
#include <memory>
#include <optional>
#include <string>

#include "engine/io/Http.h"
#include "engine/object/Coroutine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventId.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/state/InsightVideoFile.h"
#include "game/ui/widgets/MenuItemBase.h"

namespace game {

class GameOptions;
class ProgressFill;
class WebRequest;

enum class VideoDownloadState : int { NotDownloaded = 0, Downloading = 1, Downloaded = 2 };
const char* VideoDownloadStateName(VideoDownloadState state);

class VideoDownloadItem : public MenuItemBase {
    ENGINE_COMPONENT(VideoDownloadItem, MenuItemBase)
public:
    static inline std::string SizeHeaderName = "Content-Length";
    static constexpr const char* kSizeMethod = "HEAD";
    static constexpr const char* kClickSound = "ui_slider";
    // Seconds without progress after which the tracking request times the download out.
    static constexpr float kRequestTimeout = 10.0f;
    // A video larger than this is refused.
    static constexpr uint64_t kMaxVideoBytes = InsightVideoFile::kMaxDownloadBytes;
    static constexpr float kOnlineWait = 2.0f;

    void Reflect(Reflector& r) override;

    VideoDownloadState State() const;
    bool IsAvailable() const { return isAvailable; }
    void SetAvailable(bool available);
    bool IsNew() const { return isNew; }
    void SetNew(bool isNewInsight);
    std::string IdText() const { return std::to_string(insightId); }
    void QuerySize();
    void StartDownload();
    void CancelDownload();
    void Play();
    void OnSizeResponse(std::shared_ptr<IAsyncResult> result) { sizeResult = std::move(result); }
    void OnBecameCurrent() override;
    void OnLostCurrent() override;
    InsightVideoFile* get_VideoFile() const { return videoFile.get(); }

    Ref<Component> newBadge;
    Ref<RawImage> thumbnail;
    Ref<GameObject> errorPopupPrefab;
    Ref<Texture> lockedTexture;
    Ref<Texture> unlockedTexture;
    int insightId = 0;
    std::string videoBaseName;
    Ref<Component> statusFrame;
    Ref<Selectable> playButton;
    Ref<Component> downloadIcon;
    Ref<ProgressFill> progressBar;
    std::string clickSoundId = kClickSound;
    InputAction actionButtonId = InputAction::Jump;
    Ref<Text> sizeLabel;
    std::unique_ptr<WWW> download;
    std::unique_ptr<InsightVideoFile> videoFile;
    std::shared_ptr<WebRequest> trackingRequest;
    bool isAvailable = false;
    bool isNew = false;
    GameOptions* options = nullptr;
    std::shared_ptr<HttpWebRequest> sizeRequest;
    std::shared_ptr<IAsyncResult> sizeResult;
    float sizeMegabytes = 0.0f;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Abort();
    void ReadSizeAnswer();
    void ShowSizeText();
    Coroutine DownloadRoutine();
    Coroutine NetworkWait();
    Coroutine PlayRoutine();
    void Failed();
    void WriteFailed();
    static void Show(const Ref<Component>& part, bool on);
    void ThrowWrongState(const char* action) const;
};

}  // namespace game
