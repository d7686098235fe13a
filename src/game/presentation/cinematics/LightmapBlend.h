#pragma once
// Two scene components of the presentation tests: `MoviePlayer`, a developer panel that downloads
// a movie into the cache folder and plays movies full screen, and `LightmapBlender`, a trigger
// volume that blends the scene's lightmap pair towards a second pair over a few seconds, one GPU
// step a frame.
#include <memory>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/io/Http.h"
#include "engine/object/Coroutine.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class MoviePlayer : public MonoBehaviour {
    ENGINE_COMPONENT(MoviePlayer, MonoBehaviour)
public:
    static constexpr const char* kMovieName = "demo_movie.mp4";
    static constexpr const char* kDefaultUrlPrefix = "https://movies.tandem.invalid/";
    static constexpr const char* kPathPrefix = "file://";
    static constexpr const char* kFixedPath = "/var/mobile/Media/DCIM/demo_movie.mp4";
    // A movie larger than this is refused while it downloads.
    static constexpr uint64_t kMaxMovieBytes = 256ull * 1024 * 1024;

    void Reflect(Reflector& r) override;

    // Downloads the movie beside its place in the cache folder and, once the whole file has
    // arrived, plays it full screen. A failed download plays nothing and is reported.
    Coroutine StartDownload(std::string name);

    WWW* get_Download() const { return download_.get(); }
    // The reason the last download failed; empty after a success.
    const std::string& get_LastError() const { return lastError_; }
    // Where a downloaded movie is kept.
    static std::string LocalPath(const std::string& name);

    // Where the download asks for the movie (the name is appended).
    std::string urlPrefix = kDefaultUrlPrefix;

protected:
    void Start() override;
    void OnGUI() override;

private:
    static void PlayFullScreen(const std::string& path);

    std::unique_ptr<WWW> download_;
    std::string lastError_;
};

class LightmapBlender : public TriggerBase {
    ENGINE_COMPONENT(LightmapBlender, TriggerBase)
public:
    static constexpr const char* kBlendRoutine = "StartBlend";
    static constexpr const char* kSourceProperty = "_MainTex";
    static constexpr const char* kTargetProperty = "_BlendTex";
    static constexpr const char* kBlendProperty = "_Blend";
    static constexpr KeyCode kBlendKey = KeyCode::L;

    void Reflect(Reflector& r) override;

    // One step a frame until the blend reaches 1; the step after that ends it.
    Coroutine StartBlend();

    int get_Steps() const { return steps_; }
    int get_RunningBlends() const { return running_; }

    Ref<Texture> TargetNear;
    Ref<Texture> TargetFar;
    Ref<Material> NearMaterial;
    Ref<Material> FarMaterial;
    float Duration = 5.0f;
    Ref<Texture> SourceNear;
    Ref<Texture> SourceFar;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnAcceptedEnter(const Ref<Collider>& collider) override;

private:
    // The two render targets and the two read-back textures every step of every blend reuses.
    void EnsureTargets();
    void ReleaseTargets();

    Ref<RenderTexture> nearTarget_;
    Ref<RenderTexture> farTarget_;
    Ref<Texture2D> nearResult_;
    Ref<Texture2D> farResult_;
    int steps_ = 0;
    int running_ = 0;
};

}  // namespace game
