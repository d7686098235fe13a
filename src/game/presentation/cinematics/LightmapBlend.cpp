/*
 * Holds two separate components. The first draws buttons that play movies from fixed places or
 * download one into the cache folder and play it once it is complete. The second blends the
 * scene's first lightmap pair towards a target pair: each frame it renders both through their
 * materials into render textures, reads the pixels back into ordinary textures and installs those
 * as the scene's lightmaps. Its Awake must run before a blend, because it captures the source maps
 * and binds them to the materials.
 */
#include "game/presentation/cinematics/LightmapBlend.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Handheld.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/render/Lighting.h"
#include "engine/scene/Time.h"
#include "game/core/DebugLog.h"

namespace game {

// ---- MoviePlayer ----

namespace {
constexpr const char* kCachedMovieFile = "/demo_movie.mp4";
constexpr const char* kProgressCaption = "Downloading: ";
constexpr const char* kFailureCaption = "Download failed: ";

// Position, then size: the four areas are 500 by 200 each and form a two by two grid without gaps,
// starting at (10, 10).
const Rect kCacheButton(10, 10, 500, 200);
const Rect kPersistentButton(10, 210, 500, 200);
const Rect kFixedButton(510, 10, 500, 200);
const Rect kDownloadArea(510, 210, 500, 200);
}  // namespace

void MoviePlayer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("urlPrefix", urlPrefix);
    r.Method("StartDownload", &MoviePlayer::StartDownload);
}

void MoviePlayer::Start() {
    DebugLog::Log("MoviePlayer: cache " + Application::temporaryCachePath() + ", data " + Application::persistentDataPath());
}

std::string MoviePlayer::LocalPath(const std::string& name) { return Http::SafeJoin(Application::temporaryCachePath(), name); }

void MoviePlayer::PlayFullScreen(const std::string& path) {
    Handheld::PlayFullScreenMovie(kPathPrefix + path, Color::black, FullScreenMovieControlMode::Full,
                                  FullScreenMovieScalingMode::AspectFit);
}

void MoviePlayer::OnGUI() {
    if (GUI::Button(kCacheButton, GUIContent("Cache movie"))) PlayFullScreen(Application::temporaryCachePath() + kCachedMovieFile);
    if (GUI::Button(kPersistentButton, GUIContent("Data movie")))
        PlayFullScreen(Application::persistentDataPath() + kCachedMovieFile);
    if (GUI::Button(kFixedButton, GUIContent("Fixed movie"))) PlayFullScreen(kFixedPath);
    // A set download_ means a transfer is running. The progress label then takes the button's
    // place, so no second download can be started from here and overwrite the first.
    if (download_) {
        GUI::Label(kDownloadArea, GUIContent(kProgressCaption + std::to_string(download_->progress())));
        return;
    }
    const std::string caption = lastError_.empty() ? "Download movie" : kFailureCaption + lastError_;
    if (GUI::Button(kDownloadArea, GUIContent(caption))) StartCoroutine(StartDownload(kMovieName));
}

Coroutine MoviePlayer::StartDownload(std::string name) {
    HttpRequestData request;
    request.url = urlPrefix + name;
    request.saveFolder = Application::temporaryCachePath();
    request.saveFileName = name;
    request.maxBytes = kMaxMovieBytes;
    download_ = std::make_unique<WWW>(request);
    co_await *download_;
    // The engine writes beside the file and renames it only once the whole body arrived, so a
    // saved path means a complete movie; anything else leaves no file to play.
    const std::string error = download_->error();
    const std::string saved = download_->savedPath();
    // The error and the path are copied out first, because the request object is gone after this.
    // Clearing the pointer also brings the download button back.
    download_->Dispose();
    download_.reset();
    // No error but an empty path counts as a failure too, with a text of its own, so that the
    // button's caption has something to show.
    if (!error.empty() || saved.empty()) {
        lastError_ = error.empty() ? "the movie was not saved" : error;
        Debug::LogWarning("MoviePlayer: the download of " + name + " failed: " + lastError_);
        co_return;
    }
    lastError_.clear();
    PlayFullScreen(saved);
}

// ---- LightmapBlender ----

void LightmapBlender::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("TargetNear", TargetNear);
    r.Field("TargetFar", TargetFar);
    r.Field("NearMaterial", NearMaterial);
    r.Field("FarMaterial", FarMaterial);
    r.Field("Duration", Duration);
    r.Method(kBlendRoutine, &LightmapBlender::StartBlend);
}

void LightmapBlender::Awake() {
    TriggerBase::Awake();
    // Only the first lightmap pair is taken. In a scene without lightmaps both sources stay as
    // they were.
    const std::vector<LightmapData>& maps = LightmapSettings::lightmaps();
    if (!maps.empty()) {
        SourceFar = maps[0].lightmapFar;
        SourceNear = maps[0].lightmapNear;
    }
    if (NearMaterial) {
        NearMaterial->SetTexture(kSourceProperty, SourceNear);
        NearMaterial->SetTexture(kTargetProperty, TargetNear);
    }
    if (FarMaterial) {
        FarMaterial->SetTexture(kSourceProperty, SourceFar);
        FarMaterial->SetTexture(kTargetProperty, TargetFar);
    }
}

void LightmapBlender::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (collider) StartCoroutine(kBlendRoutine);
}

void LightmapBlender::Update() {
    if (Input::GetKeyDown(kBlendKey)) StartCoroutine(kBlendRoutine);
    TriggerBase::Update();
}

void LightmapBlender::OnDestroy() { ReleaseTargets(); }

// Creates what is missing and keeps the rest, so it can be called on every step. The read-back
// textures outlive a blend, while the render targets are made anew for the next one after their
// release.
void LightmapBlender::EnsureTargets() {
    const int width = TargetNear ? TargetNear->width() : 0;
    const int height = TargetNear ? TargetNear->height() : 0;
    // Testing the near target is enough for both, as the two are created and released together.
    if (!nearTarget_) {
        nearTarget_ = Object::CreateObject<RenderTexture>(width, height, 0);
        farTarget_ = Object::CreateObject<RenderTexture>(width, height, 0);
    }
    // The far read-back covers the render target, which is sized like the near target.
    if (!nearResult_) nearResult_ = Object::CreateObject<Texture2D>(width, height);
    if (!farResult_) farResult_ = Object::CreateObject<Texture2D>(TargetFar ? TargetFar->width() : width,
                                                                  TargetFar ? TargetFar->height() : height);
}

// Frees the render memory, destroys the object and clears the reference, which lets EnsureTargets
// create it again. Calling it twice does nothing the second time.
void LightmapBlender::ReleaseTargets() {
    for (Ref<RenderTexture>* target : {&nearTarget_, &farTarget_}) {
        if (*target) {
            (*target)->Release();
            Object::Destroy(*target);
        }
        *target = Ref<RenderTexture>();
    }
}

Coroutine LightmapBlender::StartBlend() {
    // Lets the coroutine notice, after each wait, that the component was destroyed while it was
    // suspended.
    const Ref<LightmapBlender> self(this);
    ++running_;
    // The progress is local to the run, so a new trigger blends from the original source maps
    // again, not from the current mix.
    float t = 0.0f;
    // Without a near target the loop is skipped, since the texture sizes are taken from it.
    while (t < 1.0f && TargetNear) {
        // With a duration of 2 s and frames of 0.5 s, t goes 0.25, 0.5, 0.75, 1. The clamp makes a
        // longer last frame end at exactly 1, so the final pass shows the target maps unmixed with
        // any overshoot.
        t = std::min(t + Time::deltaTime() / Duration, 1.0f);
        DebugLog::Log("LightmapBlender: " + std::to_string(t));
        ++steps_;
        // The factor must be set before the blits below, which draw with these materials.
        if (NearMaterial) NearMaterial->SetFloat(kBlendProperty, t);
        if (FarMaterial) FarMaterial->SetFloat(kBlendProperty, t);
        EnsureTargets();
        Graphics::Blit(SourceNear, nearTarget_, NearMaterial);
        Graphics::Blit(SourceFar, farTarget_, FarMaterial);
        // ReadPixels reads from the active render texture, so each target is made active in turn
        // and the former one is restored afterwards for other rendering.
        const Ref<RenderTexture> previous = RenderTexture::active();
        for (const auto& [target, result] : {std::pair{nearTarget_, nearResult_}, std::pair{farTarget_, farResult_}}) {
            RenderTexture::set_active(target);
            result->ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(target->width()), static_cast<float>(target->height())), 0, 0);
            // Uploads the pixels just read; without it the graphics card would keep showing the
            // texture's old content.
            result->Apply();
        }
        RenderTexture::set_active(previous);
        // Replaces the scene's whole lightmap list with this single pair, the far map first.
        LightmapSettings::set_lightmaps({LightmapData{farResult_, nearResult_}});
        co_await NextFrame{};
        // Returns without touching a member, as the object may no longer exist; OnDestroy has
        // released the render targets.
        if (!self) co_return;
    }
    // The read-back textures stay as the scene's lightmaps; the render targets go with the last
    // blend that used them.
    if (--running_ == 0) ReleaseTargets();
}

}  // namespace game
