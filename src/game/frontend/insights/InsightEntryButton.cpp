/*
 * Runs one insight's button in the gallery: its thumbnail, its markers and the download of its
 * video. Setup or LoadEntry gives it the insight, RefreshFile picks the video file, and
 * UpdateState redraws the widgets from the flags and GetState. A click raises the play event for a
 * ready video or starts ConnectAndDownload. A transfer is held as a pair, the download itself and
 * the tracking request in the web queue, and Abort ends both. Update passes the progress on, while
 * events tell the rest of the game how the download goes.
 */
#include "game/frontend/insights/InsightEntryButton.h"

#include "engine/io/Files.h"
#include "engine/io/Handheld.h"
#include "engine/object/Exception.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/SceneUtilities.h"
#include "game/core/WebUtils.h"
#include "game/state/InsightGallery.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/frontend/options/LanguagePage.h"
#include "game/state/SaveGameManager.h"
#include "game/ui/services/WebRequestService.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UILabel.h"

namespace game {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

void SetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

void InsightEntryButton::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("downloadMarker", downloadMarker);
    r.Field("downloadingMarker", downloadingMarker);
    r.Field("progressBar", progressBar);
    r.Field("textureWidget", textureWidget);
    r.Field("isUnlocked", isUnlocked);
    r.Field("isUnviewed", isUnviewed);
    r.Field("isDisabled", isDisabled);
    r.Field("titleKey", titleKey);
    r.Field("triedWithoutLanguage", triedWithoutLanguage);
    r.Field("busy", busy);
    r.Field("isLoaded", isLoaded);
    r.Field("isWaitingForNetwork", isWaitingForNetwork);
    r.Field("interactableBehaviour", interactableBehaviour);
    r.Method("OnClick", &InsightEntryButton::OnClick);
}

const std::string& InsightEntryButton::get_Name() const { return gameObject()->name(); }

void InsightEntryButton::Setup(const InsightRecord& entry, const InsightGalleryItem&, const Ref<Texture>& defaultTexture,
                               const Ref<Texture>& lockedTexture) {
    given_ = true;
    defaultThumbnail = defaultTexture;
    lockedThumbnail = lockedTexture;
    if (titleKey) {
        titleKey->set_Key(entry.TitleKey);
        // The key component reads its key from the label when it starts.
        if (const Ref<kits::widgets::UILabel> label = titleKey->GetComponent<kits::widgets::UILabel>()) label->set_text(entry.TitleKey);
    }
    // The object's name is the insight's key: RefreshFile builds the video file from it and
    // LoadEntry looks the gallery item up by it, so it is set before either needs it.
    gameObject()->set_name(entry.Name);
    RefreshFile();
    UpdateState();
}

// Chooses between the video of the current language and the one without a language. The language
// stays empty while the options are not found yet, the option is off, no current language is
// found, or the language's video was already found missing. A file object of the same language is
// kept and only looks at the disk again.
void InsightEntryButton::RefreshFile() {
    std::string language;
    if (options && options->get_BoolOptionC() && !triedWithoutLanguage)
        if (const std::optional<LanguageInfo> current = LanguagePage::FindCurrentLanguage()) language = current->languageCode;
    if (videoFile && videoFile->get_Language() == language) {
        videoFile->RefreshDownloaded();
        return;
    }
    videoFile = std::make_unique<InsightVideoFile>(get_Name(), language);
    videoFile->RefreshDownloaded();
}

Coroutine InsightEntryButton::LoadEntry() {
    given_ = true;
    RefreshFile();
    if (InsightGallery* gallery = GameRoot::Find<InsightGallery>()) {
        InsightGalleryItem item;
        if (gallery->TryGetItem(get_Name(), item)) {
            isUnlocked = item.IsUnlocked;
            isUnviewed = item.IsUnviewed;
            record = item.record;
        }
    }
    // Redraws with the flags just read before the thumbnail is loaded; on a first load isLoaded is
    // still false here, so the default picture shows until the second call.
    UpdateState();
    if (isUnlocked && !thumbnail) {
        if (thumbnailPath.empty()) thumbnailPath = kThumbnailPrefix + get_Name() + kThumbnailSuffix;
        thumbnail = Resources::Load<Texture>(thumbnailPath);
    }
    isLoaded = true;
    UpdateState();
    co_await NextFrame();
}

// Ready is tested first and needs both the thumbnail and the file. An unlocked insight whose video
// is on disk but whose thumbnail is not loaded therefore counts as not downloaded.
InsightEntryButtonState InsightEntryButton::GetState() const {
    // Only an unlocked insight loads its thumbnail, so a locked one never counts as ready.
    if (thumbnail && IsDownloaded()) return InsightEntryButtonState::Ready;
    if (download) return InsightEntryButtonState::Downloading;
    return InsightEntryButtonState::NotDownloaded;
}

Ref<ThumbnailWidget> InsightEntryButton::Thumbnail() {
    if (!thumbnailWidget) thumbnailWidget = GetComponent<ThumbnailWidget>();
    return thumbnailWidget;
}

void InsightEntryButton::UpdateState() {
    if (textureWidget) {
        // Before loading, or when the chosen picture is missing, the result is null and the
        // default picture is used instead.
        const Ref<Texture> shown = isLoaded ? (isUnlocked ? thumbnail : lockedThumbnail) : Ref<Texture>();
        if (shown) textureWidget->set_mainTexture(shown);
        else if (defaultThumbnail) textureWidget->set_mainTexture(defaultThumbnail);
    }
    InsightEntryButtonState state = GetState();
    // A busy button takes no input and shows the download marker whatever its real state is. A
    // disabled one is skipped by the other branch, so a redraw does not undo SetDisabled.
    if (busy) {
        SetInteractable(false);
        state = InsightEntryButtonState::NotDownloaded;
    } else if (!isDisabled) {
        SetInteractable(true);
        // A locked entry keeps its collider but loses its button component, which is why OnClick
        // tests isUnlocked for itself.
        SetSelectable(isLoaded && isUnlocked);
    }
    // The lock and the ready mark belong to the entry once it was given an insight.
    if (const Ref<ThumbnailWidget> widget = Thumbnail(); widget && given_) {
        widget->SetLocked(!isUnlocked);
        widget->SetAvailable(isUnviewed);
    }
    switch (state) {
        case InsightEntryButtonState::NotDownloaded:
            SetActive(downloadingMarker, false);
            SetActive(downloadMarker, true);
            break;
        case InsightEntryButtonState::Downloading:
            SetActive(downloadMarker, false);
            SetActive(downloadingMarker, true);
            if (Thumbnail())
                gameObject()->SendMessage(MenuPanel::kHighlightMessage, true, SendMessageOptions::DontRequireReceiver);
            break;
        case InsightEntryButtonState::Ready:
            SetActive(downloadMarker, false);
            SetActive(downloadingMarker, false);
            break;
    }
}

void InsightEntryButton::SetInteractable(bool value) {
    if (interactableBehaviour) interactableBehaviour->set_enabled(value);
    if (const Ref<Collider> collider = GetComponent<Collider>()) collider->set_enabled(value);
}

void InsightEntryButton::SetSelectable(bool value) {
    if (const Ref<kits::widgets::UIButton> button = GetComponent<kits::widgets::UIButton>()) button->set_enabled(value);
}

// The flag is set before UpdateState reads it. On enabling, the values set here are provisional:
// UpdateState then switches the button off again if the insight is locked or not loaded, and the
// collider too if the entry is busy.
void InsightEntryButton::SetDisabled(bool value) {
    isDisabled = value;
    if (const Ref<kits::widgets::UIButton> button = GetComponent<kits::widgets::UIButton>()) button->set_enabled(!value);
    if (const Ref<Collider> collider = GetComponent<Collider>()) collider->set_enabled(!value);
    UpdateState();
}

void InsightEntryButton::OnClick() {
    ++clicks_;
    if (!isUnlocked) return;
    switch (GetState()) {
        case InsightEntryButtonState::NotDownloaded: StartDownload(); break;
        case InsightEntryButtonState::Ready: Send(GameEventId::InsightPlayRequested); break;
        case InsightEntryButtonState::Downloading: break;
    }
}

void InsightEntryButton::Send(GameEventId id) {
    EventManager::Raise(id, gameObject());
}

void InsightEntryButton::StartDownload() {
    // Update switches the component off when there is no transfer, so it has to be on again for
    // the progress to be reported.
    set_enabled(true);
    Send(GameEventId::InsightDownloadStarted);
    StartCoroutine(ConnectAndDownload());
}

Coroutine InsightEntryButton::ConnectAndDownload() {
    if (!WebRequestService::get_IsOnline()) {
        // No transfer exists during the wait, and this flag keeps Update from switching the
        // component off for that reason.
        isWaitingForNetwork = true;
        WebRequestService::CheckConnection();
        float countdown = kNetworkWaitSeconds;
        co_await NextFrame();
        while (!WebRequestService::get_IsOnline()) {
            // Unscaled time lets the wait run out even while the game is paused with a time scale
            // of 0.
            countdown -= Time::unscaledDeltaTime();
            if (countdown <= 0.0f) break;
            co_await NextFrame();
        }
        isWaitingForNetwork = false;
        if (!WebRequestService::get_IsOnline()) {
            Send(GameEventId::InsightDownloadEnded);
            Send(GameEventId::InsightDownloadFailed);
            co_return;
        }
    }
    isWaitingForNetwork = false;
    co_await Download();
    // After a success nothing is left to cancel here. The disk is then read again before the
    // redraw, so that GetState can turn to Ready.
    Abort(false);
    RefreshFile();
    UpdateState();
    Send(GameEventId::InsightDownloadEnded);
}

// A web address also needs a status from 200 to 299: 206 passes, 304 and 404 do not. For any other
// address a finished transfer without an error and with a saved file is enough.
bool InsightEntryButton::DownloadSucceeded() const {
    if (!download || !download->isDone() || !download->error().empty() || download->savedPath().empty()) return false;
    const std::string& url = download->url();
    if (StartsWith(url, "http://") || StartsWith(url, "https://")) {
        const int status = download->responseCode();
        return status >= 200 && status < 300;
    }
    return true;
}

Coroutine InsightEntryButton::Download() {
    const std::string remote = videoFile ? videoFile->GetRemoteUrl() : std::string();
    const std::string local = videoFile ? videoFile->GetLocalPath() : std::string();
    if (remote.empty() || local.empty()) {
        // A name or a language that cannot make a file name has no video.
        Abort(false);
        // Abort raises events only when it ends a request, and none has been made for this
        // attempt, so the failure is announced here.
        Send(GameEventId::InsightDownloadFailed);
        co_return;
    }
    HttpRequestData data;
    data.url = remote;
    data.timeoutSeconds = 0.0f;  // the tracking request times out a stalled download
    data.maxBytes = kMaxVideoBytes;
    data.saveFolder = InsightVideoFile::GetCacheFolder();
    data.saveFileName = videoFile->GetFileName();
    download = std::make_unique<WWW>(data);
    download->set_threadPriority(ThreadPriority::High);
    // The download is set by now, so this redraw can show the downloading marker.
    UpdateState();
    request = WebRequestService::Request(remote, kRequestTimeout);

    // The pointer is tested again after each frame because Abort can clear it during the wait, for
    // instance when the component is disabled or the network goes.
    while (download && !download->isDone()) {
        if (request && request->get_Status() != WebRequestStatus::Pending) {
            // Timed out by the queue: the transfer is given up as a failure.
            Abort(true);
            co_return;
        }
        co_await NextFrame();
    }
    if (!download) {
        Abort(true);
        co_return;
    }
    if (DownloadSucceeded()) {
        // The engine wrote the whole file before it reported success.
        if (request) request->Succeed();
        // The finished request is dropped so that the Abort following in ConnectAndDownload does
        // not cancel it.
        request.reset();
        download->Dispose();
        download.reset();
        co_return;
    }
    // An answer that is no complete success leaves no file behind.
    const std::string saved = download->savedPath();
    if (!saved.empty()) File::Delete(saved);
    // When the server lacks the language's video, one more attempt is made without a language. The
    // flag makes RefreshFile choose an empty language, and since nothing here clears it, later
    // refreshes keep that choice.
    if (!download->error().empty() && WebUtils::GetStatusCode(*download) == 404 && videoFile->HasLanguage()) {
        Abort(false);
        triedWithoutLanguage = true;
        RefreshFile();
        co_await Download();
        co_return;
    }
    Abort(true);
}

// Can be called at any time, also twice: what is already gone is skipped, and without a request no
// event is raised. As a failure it raises the failed event before the ended one; otherwise only
// the ended one.
void InsightEntryButton::Abort(bool asFailure) {
    if (download) {
        download->Dispose();
        download.reset();
    }
    if (request) {
        // Ending the request can make the queue announce the network state, which calls back
        // here: the request is forgotten first.
        const std::shared_ptr<WebRequest> ended = std::move(request);
        request.reset();
        if (asFailure) {
            Send(GameEventId::InsightDownloadFailed);
            // A request the queue has already timed out is no longer pending and is not failed a
            // second time.
            if (ended->get_Status() == WebRequestStatus::Pending) ended->Fail();
        } else {
            ended->Cancel();
        }
        Send(GameEventId::InsightDownloadEnded);
    }
    isWaitingForNetwork = false;
}

void InsightEntryButton::Update() {
    if (isWaitingForNetwork) return;
    if (!download) {
        set_enabled(false);
        return;
    }
    const float progress = download->progress();
    if (request) request->ReportProgress(progress);
    if (progressBar) progressBar->set_value(progress);
}

void InsightEntryButton::OnReachabilityChanged() {
    if (WebRequestService::get_IsOnline()) return;
    // Abort(false) cancels without reporting a failure, so the loss of the network is reported
    // first, and only if a request was running.
    if (request) Send(GameEventId::InsightDownloadFailed);
    Abort(false);
}

void InsightEntryButton::PlayIfUnlocked() {
    if (isUnlocked) StartCoroutine(PlayVideo());
}

Coroutine InsightEntryButton::PlayVideo() {
    // The disk is checked again, as the file may have gone since the last redraw.
    if (!videoFile || !videoFile->RefreshDownloaded()) co_return;
    if (isUnviewed) {
        // The mark goes as soon as playback is due, but the save is told only after the movie has
        // ended. The id saved comes from record, which LoadEntry fills and Setup does not.
        isUnviewed = false;
        UpdateState();
    }
    Handheld::PlayFullScreenMovie(videoFile->GetFileUrl(), Color::black, FullScreenMovieControlMode::Full,
                                  FullScreenMovieScalingMode::AspectFit);
    // The device's player returns when the movie has ended; here the engine plays it on.
    co_await Handheld::WaitForFullScreenMovie();
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    if (const Ref<SaveGameManager> save = SaveGameManager::GetRegistered()) save->MarkInsightViewed(record.Id, 1.0f);
}

void InsightEntryButton::Start() {
    StopAllCoroutines();
    Abort(false);
    UpdateState();
}

void InsightEntryButton::OnEnable() {
    if (!reachabilityHandler_) {
        const Ref<InsightEntryButton> self(this);
        reachabilityHandler_ = Delegate<void()>::Handler([self] {
            if (InsightEntryButton* live = self.get()) live->OnReachabilityChanged();
        });
        // The queue is remembered so that the handler is later removed from the same one it was
        // added to.
        listenedQueue_ = WebRequestService::get_Queue();
        listenedQueue_->AddListener(reachabilityHandler_);
    }
    options = GameRoot::Find<GameOptions>();
    if (options == nullptr) throw InvalidOperationException(kMissingOptionsMessage);
}

// Both OnDisable and OnDestroy come here; the second call finds no handler and returns.
void InsightEntryButton::StopListening() {
    if (!reachabilityHandler_) return;
    if (listenedQueue_) listenedQueue_->RemoveListener(reachabilityHandler_);
    listenedQueue_ = {};
    reachabilityHandler_ = {};
}

void InsightEntryButton::OnDisable() {
    StopListening();
    Abort(false);
}

void InsightEntryButton::OnDestroy() {
    StopListening();
    Abort(false);
    // The widget lets go of the picture before it is unloaded. Only the thumbnail is unloaded,
    // since this button loaded it; the locked and default pictures were handed in through Setup
    // and are just released.
    if (textureWidget) textureWidget->set_mainTexture(Ref<Texture>());
    if (thumbnail) Resources::UnloadAsset(thumbnail);
    thumbnail = {};
    lockedThumbnail = {};
    defaultThumbnail = {};
    MonoBehaviour::OnDestroy();
}

}  // namespace game
