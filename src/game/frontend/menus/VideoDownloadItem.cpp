/*
 * Carries one insight video from the size query through the download to playback. DownloadRoutine
 * drives the transfer as a coroutine, while Update copies its progress to the widgets and turns
 * the action button into a start, a cancel or a play. The current state is not stored: State works
 * it out from videoFile and download, so those two must stay in step with what is really running.
 * OnEnable creates videoFile, which the size query, the transfer and playback all need. Abort ends
 * a running transfer from outside and does the cleaning up that the stopped coroutine can no
 * longer do.
 */
#include "game/frontend/menus/VideoDownloadItem.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/io/Handheld.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/input/InputController.h"
#include "game/state/SaveGameManager.h"
#include "game/ui/services/WebRequestService.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/widgets/SmallWidgets.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {
// The engine's text for a download whose file could not be written.
constexpr std::string_view kWriteFailure = "Cannot write ";
}  // namespace

const char* VideoDownloadStateName(VideoDownloadState state) {
    switch (state) {
        case VideoDownloadState::NotDownloaded: return "NotDownloaded";
        case VideoDownloadState::Downloading: return "Downloading";
        case VideoDownloadState::Downloaded: return "Downloaded";
    }
    // Reached only with a number outside the three enumerators, so ThrowWrongState still gets a
    // printable name.
    return "?";
}

void VideoDownloadItem::Reflect(Reflector& r) {
    MenuItemBase::Reflect(r);
    r.Field("newBadge", newBadge);
    r.Field("thumbnail", thumbnail);
    r.Field("errorPopupPrefab", errorPopupPrefab);
    r.Field("lockedTexture", lockedTexture);
    r.Field("unlockedTexture", unlockedTexture);
    r.Field("insightId", insightId);
    r.Field("videoBaseName", videoBaseName);
    r.Field("statusFrame", statusFrame);
    r.Field("playButton", playButton);
    r.Field("downloadIcon", downloadIcon);
    r.Field("progressBar", progressBar);
    r.Field("clickSoundId", clickSoundId);
    r.Field("actionButtonId", actionButtonId);
    r.Field("sizeLabel", sizeLabel);
    r.Field("isAvailable", isAvailable);
    r.Field("isNew", isNew);
    r.Method("StartDownload", &VideoDownloadItem::StartDownload);
    r.Method("CancelDownload", &VideoDownloadItem::CancelDownload);
    r.Method("Play", &VideoDownloadItem::Play);
    r.Method("QuerySize", &VideoDownloadItem::QuerySize);
}

void VideoDownloadItem::Show(const Ref<Component>& part, bool on) {
    if (part) part->gameObject()->SetActive(on);
}

// The downloaded file is asked first, so it wins even while a download object still exists.
// Without a videoFile the entry cannot count as downloaded.
VideoDownloadState VideoDownloadItem::State() const {
    if (videoFile && videoFile->get_IsDownloaded()) return VideoDownloadState::Downloaded;
    return download ? VideoDownloadState::Downloading : VideoDownloadState::NotDownloaded;
}

void VideoDownloadItem::Start() {
    MenuItemBase::Start();
    options = GameRoot::Find<GameOptions>();
    if (options == nullptr) throw InvalidOperationException("VideoDownloadItem: no game options");
}

void VideoDownloadItem::OnEnable() {
    // Looks the options up here in case Start has not run yet. Their absence is tolerated and
    // leaves the variant empty, whereas Start throws.
    if (options == nullptr) options = GameRoot::Find<GameOptions>();
    std::string variant;
    if (options != nullptr && options->get_BoolOptionC() && options->get_Language())
        variant = options->get_Language()->languageCode;
    // The file object is replaced only when the language variant differs, for instance after a
    // change from "en" to "de". Replacing it destroys the old one, so a pointer from get_VideoFile
    // must not be kept across an enable.
    if (!videoFile || videoFile->get_Language() != variant) videoFile = std::make_unique<InsightVideoFile>(videoBaseName, variant);
    videoFile->RefreshDownloaded();
    if (isCurrent) OnBecameCurrent();
}

void VideoDownloadItem::OnDisable() {
    if (State() == VideoDownloadState::Downloading) Abort();
}

void VideoDownloadItem::SetAvailable(bool available) {
    isAvailable = available;
    if (thumbnail) thumbnail->set_texture(available ? unlockedTexture : lockedTexture);
    if (playButton) playButton->set_interactable(available);
}

void VideoDownloadItem::SetNew(bool isNewInsight) {
    Show(newBadge, isNewInsight);
    isNew = isNewInsight;
}

void VideoDownloadItem::OnBecameCurrent() {
    MenuItemBase::OnBecameCurrent();
    // Read once so that the widgets agree: an available entry shows at most one of icon, button
    // and bar, and a locked one shows none. Downloading, for example, gives the frame and the bar.
    const VideoDownloadState state = State();
    Show(statusFrame, isAvailable);
    Show(downloadIcon, isAvailable && state == VideoDownloadState::NotDownloaded);
    if (playButton) Show(playButton, isAvailable && state == VideoDownloadState::Downloaded);
    if (progressBar) Show(progressBar, isAvailable && state == VideoDownloadState::Downloading);
}

void VideoDownloadItem::OnLostCurrent() {
    const VideoDownloadState state = State();
    MenuItemBase::OnLostCurrent();
    Show(downloadIcon, false);
    if (playButton) Show(playButton, false);
    if (progressBar) Show(progressBar, state == VideoDownloadState::Downloading);
    Show(statusFrame, state == VideoDownloadState::Downloading);
    if (isAvailable && !(videoFile && videoFile->get_IsDownloaded()) && download) Abort();
}

// Only starts the query. The callback merely stores the result, and ReadSizeAnswer parses it later
// from Update, so the label is not written from inside the callback. Locked entries and videos
// already downloaded leave with an empty label.
void VideoDownloadItem::QuerySize() {
    if (sizeLabel) sizeLabel->set_text("");
    try {
        if (!isAvailable || !videoFile || videoFile->RefreshDownloaded()) return;
        const std::string url = videoFile->GetRemoteUrl();
        if (url.empty()) return;
        sizeRequest = HttpWebRequest::Create(url);
        // HEAD brings the response headers without the body, so the size is learned without
        // transferring the video.
        sizeRequest->set_Method(kSizeMethod);
        sizeResult = sizeRequest->BeginGetResponse(
            [this, alive = Ref<VideoDownloadItem>(this)](std::shared_ptr<IAsyncResult> result) {
                if (alive) OnSizeResponse(std::move(result));
            });
    } catch (const std::exception&) {
        // A query that cannot be started also forgets any earlier size; at zero megabytes Update
        // writes no total.
        sizeRequest.reset();
        sizeResult.reset();
        sizeMegabytes = 0.0f;
    }
}

void VideoDownloadItem::ReadSizeAnswer() {
    if (!sizeResult || !sizeResult->IsCompleted()) return;
    // Taking the result out of the member makes one answer count once, although Update calls this
    // method every time it runs.
    const std::shared_ptr<IAsyncResult> result = std::move(sizeResult);
    sizeResult.reset();
    if (!sizeRequest) return;
    try {
        const std::unique_ptr<HttpWebResponse> response = sizeRequest->EndGetResponse(result);
        const std::string text = response->GetResponseHeader(SizeHeaderName);
        int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole header must be one positive int32_t: "123abc" stops early, "0" is too small
        // and "3000000000" is out of range, and each leaves the size as it was. "15728640" gives
        // 15728640 / 1024 / 1024 = 15, shown as "15.0 MB".
        if (!text.empty() && error == std::errc() && end == text.data() + text.size() && value >= 1) {
            sizeMegabytes = float(value) / 1024.0f / 1024.0f;
            ShowSizeText();
        }
        response->Dispose();
    } catch (const std::exception&) {
        // The size stays unknown: the label stays empty.
    }
    sizeRequest.reset();
}

void VideoDownloadItem::ShowSizeText() {
    if (sizeLabel) sizeLabel->set_text(fmt::format("{:.1f} MB", sizeMegabytes));
}

void VideoDownloadItem::Update() {
    ReadSizeAnswer();
    if (download && !(videoFile && videoFile->get_IsDownloaded())) {
        const float progress = download->progress();
        // These reports tell the tracking request that the transfer is moving; without them it
        // would time out after kRequestTimeout.
        if (trackingRequest) trackingRequest->ReportProgress(progress);
        if (progressBar) progressBar->SetValue(progress);
        // With a size of 20 MB and a progress of 0.25 the label reads "5.0 / 20.0 MB". While the
        // size is unknown the label is left alone.
        if (sizeMegabytes > 0.0f && sizeLabel)
            sizeLabel->set_text(fmt::format("{:.1f} / {:.1f} MB", sizeMegabytes * progress, sizeMegabytes));
    }
    if (!isCurrent || !IsInteractable()) return;
    InputController* controller = MenuInputController();
    if (controller == nullptr || !controller->GetButtonDown(actionButtonId)) return;
    switch (State()) {
        case VideoDownloadState::Downloaded: Play(); break;
        case VideoDownloadState::Downloading: CancelDownload(); break;
        case VideoDownloadState::NotDownloaded: StartDownload(); break;
    }
}

void VideoDownloadItem::ThrowWrongState(const char* action) const {
    throw InvalidOperationException(std::string("VideoDownloadItem: cannot ") + action + " in state " +
                                    VideoDownloadStateName(State()));
}

// Also registered by name in Reflect, so it checks for itself: a locked entry or one that is not
// current ignores the call, while a start in the wrong state throws.
void VideoDownloadItem::StartDownload() {
    if (!isCurrent || !isAvailable) return;
    if (State() != VideoDownloadState::NotDownloaded) ThrowWrongState("start a download");
    kits::audio::AudioController::PlayById(clickSoundId);
    StartCoroutine(DownloadRoutine());
}

void VideoDownloadItem::CancelDownload() {
    if (!isCurrent || !isAvailable) return;
    if (State() == VideoDownloadState::Downloaded) ThrowWrongState("cancel a download");
    kits::audio::AudioController::PlayById(clickSoundId);
    Abort();
}

void VideoDownloadItem::Play() {
    if (!isCurrent || !isAvailable) return;
    if (State() != VideoDownloadState::Downloaded) ThrowWrongState("play");
    kits::audio::AudioController::PlayById(clickSoundId);
    StartCoroutine(PlayRoutine());
}

void VideoDownloadItem::Abort() {
    // The coroutines stop first, so DownloadRoutine cannot resume on a download that is about to
    // be disposed of. Its own ending is skipped too, which is why the lines below repeat that
    // cleanup.
    StopAllCoroutines();
    if (download) download->Dispose();
    download.reset();
    // Cancelled rather than failed, and no event is raised, so giving up a download brings no
    // error popup.
    if (trackingRequest) trackingRequest->Cancel();
    trackingRequest.reset();
    // Turns a label such as "5.0 / 20.0 MB" back into the plain "20.0 MB".
    if (sizeLabel && sizeMegabytes > 0.0f) ShowSizeText();
    Show(downloadIcon, isCurrent);
    if (progressBar) Show(progressBar, false);
}

// Returns nothing about the outcome: it ends both when the network is there and when kOnlineWait
// has run out, so the caller must ask get_IsOnline again.
Coroutine VideoDownloadItem::NetworkWait() {
    if (WebRequestService::get_IsOnline()) co_return;
    WebRequestService::CheckConnection();
    float countdown = kOnlineWait;
    co_await NextFrame{};
    while (!WebRequestService::get_IsOnline()) {
        // Unscaled time keeps the countdown running while the game is paused. With frames of 0.5
        // seconds, the 2 seconds are used up on the fourth pass.
        countdown -= Time::unscaledDeltaTime();
        if (countdown <= 0.0f) co_return;
        co_await NextFrame{};
    }
}

void VideoDownloadItem::Failed() {
    // The queue may already have ended the tracking request, for example by time-out, so only a
    // pending one is failed here.
    if (trackingRequest && trackingRequest->get_Status() == WebRequestStatus::Pending) trackingRequest->Fail();
    EventManager::Raise(GameEventId::InsightDownloadFailed, gameObject());
    Show(downloadIcon, isCurrent);
}

// Pushes its popup itself and raises no InsightDownloadFailed, because VideoListScreen answers
// that event with a popup of its own and the player would see two.
void VideoDownloadItem::WriteFailed() {
    if (trackingRequest) trackingRequest->Fail();
    Show(downloadIcon, isCurrent);
    if (progressBar) Show(progressBar, false);
    PushInterfacePage<MessagePopup>(errorPopupPrefab, PanelAnimation::In);
    if (videoFile) videoFile->DeleteCachedVariants();
}

Coroutine VideoDownloadItem::DownloadRoutine() {
    Show(downloadIcon, false);
    if (progressBar) {
        Show(progressBar, true);
        progressBar->SetValue(0.0f);
    }
    co_await NetworkWait();
    const std::string url = videoFile ? videoFile->GetRemoteUrl() : std::string();
    // No tracking request exists yet at this point, so raising the event and restoring the icon is
    // all that a failure needs.
    if (!WebRequestService::get_IsOnline()) {
        EventManager::Raise(GameEventId::InsightDownloadFailed, gameObject());
        Show(downloadIcon, isCurrent);
    } else if (url.empty()) {
        Failed();
    } else {
        HttpRequestData request;
        request.url = url;
        request.timeoutSeconds = 0.0f;  // the tracking request times the transfer out (below)
        request.maxBytes = kMaxVideoBytes;
        request.saveFolder = InsightVideoFile::GetCacheFolder();
        request.saveFileName = videoFile->GetFileName();
        // From this assignment on State reports Downloading, which lets Update show progress and
        // the action button cancel.
        download = std::make_unique<WWW>(std::move(request));
        download->set_threadPriority(ThreadPriority::High);
        trackingRequest = WebRequestService::Request(url, kRequestTimeout);
        // The queue ends the tracking request when the transfer makes no progress for its
        // time-out (or the network goes): the transfer is then given up as a failure, and its
        // partial file goes with it.
        while (download && !download->isDone()) {
            if (trackingRequest && trackingRequest->get_Status() != WebRequestStatus::Pending) break;
            co_await NextFrame{};
        }
        // False when the loop was left because the tracking request ended. The error then becomes
        // "no download", which lacks the write-failure prefix and so ends in Failed.
        const bool finished = download && download->isDone();
        const std::string error = finished ? download->error() : std::string("no download");
        if (!finished || !error.empty()) {
            // rfind with position 0 can match only at the start, so this tests whether the error
            // begins with kWriteFailure.
            if (error.rfind(kWriteFailure, 0) == 0) WriteFailed();
            else Failed();
        } else {
            // The file is in place: only now does the download count, and the other variants go.
            videoFile->DeleteCachedVariants(videoFile->GetLocalPath());
            if (trackingRequest) trackingRequest->Succeed();
            if (playButton) Show(playButton, isCurrent);
            if (sizeLabel) sizeLabel->set_text("");
        }
        trackingRequest.reset();
        if (download) download->Dispose();
        download.reset();
    }
    if (progressBar) Show(progressBar, false);
    // Looks at the disk again so that State can now report Downloaded. No frame passes between
    // dropping the download and this check, so Update does not see the gap.
    if (videoFile) videoFile->RefreshDownloaded();
}

Coroutine VideoDownloadItem::PlayRoutine() {
    // The badge goes before the movie starts, but the insight is recorded as viewed only after it.
    // If the coroutine is stopped in between, the save is not marked.
    if (isNew) SetNew(false);
    Handheld::PlayFullScreenMovie(videoFile->GetFileUrl(), Color::black, FullScreenMovieControlMode::Full,
                                  FullScreenMovieScalingMode::AspectFit);
    co_await Handheld::WaitForFullScreenMovie();
    co_await NextFrame{};
    co_await NextFrame{};
    co_await NextFrame{};
    // The 1.0 is stored as progress, and VideoListScreen::Refresh treats an insight with progress
    // above zero as no longer new.
    if (const Ref<SaveGameManager> save = GameRoot::Find<SaveGameManager>()) save->MarkInsightViewed(IdText(), 1.0f);
}

}  // namespace game
