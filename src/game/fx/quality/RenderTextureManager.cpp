/*
 * Connects the class-wide texture and option levels with the manager found in the loaded scene.
 * Starting applies the screen settings, hands the shared texture out and then applies the options,
 * unless the current zone is restricted. Later enabling and level loads only hand the same texture
 * out again, and disabling takes it back. The static option setters store a level first and then
 * look up a loaded manager to switch its components.
 */
#include "game/fx/quality/RenderTextureManager.h"

#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/render/ImageEffects.h"
#include "game/core/ComponentUtil.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/fx/quality/PostEffects.h"
#include "game/fx/quality/QualityManager.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/presentation/camera/ScreenCameraHolder.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "kits/glow/OutlineGlow.h"

namespace game {

namespace {

// Looked up again on every call, so no pointer to the quality manager is kept between scenes.
QualityManager& Quality() {
    QualityManager* quality = GameRoot::Find<QualityManager>();
    if (quality == nullptr) throw NullReferenceException("RenderTextureManager: no quality manager in the game root");
    return *quality;
}

Ref<RenderTextureManager> LoadedManager() {
    const Ref<RenderTextureManager> manager = Object::FindObjectOfType<RenderTextureManager>();
    if (!manager) throw NullReferenceException("RenderTextureManager: none is loaded");
    return manager;
}

// Wraps the cycling of both options and bounds option B. Another level would also need its own
// case in ApplyOptionA, where an unlisted level changes nothing.
constexpr int kLevels = 3;

// The marked cameras below the object that take part in their zone.
void AssignToCameras(const Ref<GameObject>& go, const Ref<RenderTexture>& texture) {
    ZoneActivity::ForEachInZone<CameraTargetTexture>(go, [&](const Ref<CameraTargetTexture>& marker) {
        CameraTargetTexture::Assign(marker, texture);
    });
}

}  // namespace

void RenderTextureManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alternativeObject", alternativeObject);
}

void RenderTextureManager::Start() {
    started_ = true;
    // Must come before get_SharedTexture, which reads the resolution only when it creates the
    // texture.
    Quality().ApplyScreen();
    const Ref<RenderTextureManager> self(this);
    AssignTexture(self, get_SharedTexture());
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) throw NullReferenceException("RenderTextureManager: no zone manager");
    // A level's cameras start before the player has entered one of its zones (the zone of the
    // last level is kept, and may be gone): no live zone is one that lets the options apply.
    const Ref<ZoneTrigger> zone = zones->get_CurrentZone();
    // In a restricted zone the stored levels and the applied flag stay as they are, and the effect
    // components are not touched.
    if (zone && zone->get_IsRestricted()) return;
    InitialiseOptions(self);
}

void RenderTextureManager::OnEnable() {
    // The first enabling comes before the start has chosen the resolution.
    if (started_) AssignTexture(Ref<RenderTextureManager>(this), get_SharedTexture());
}

void RenderTextureManager::OnLevelWasLoaded(int) {
    if (started_) AssignTexture(Ref<RenderTextureManager>(this), get_SharedTexture());
}

// The shared texture itself is not destroyed here. It stays in the class-wide state, so a later
// enabling hands out the same one while it lives.
void RenderTextureManager::OnDisable() { Release(); }

void RenderTextureManager::Release() {
    // Disabling comes first in a destruction too, so this is also the release on destruction.
    // When the whole camera object goes, its render-to-texture effect may already be gone with
    // it: then there is nothing left to hand back, and the rest of the release still runs.
    AssignToCameras(gameObject(), Ref<RenderTexture>());
    if (const Ref<RenderToTextureEffect> effect = GetComponentInChildren<RenderToTextureEffect>())
        effect->set_Source(Ref<RenderTexture>());
    if (const Ref<ScreenCameraHolder> holder = GetComponentInChildren<ScreenCameraHolder>(true)) {
        DebugLog::Log("RenderTextureManager: destroying the screen camera " + holder->gameObject()->name());
        Object::Destroy(holder->gameObject());
    }
}

void RenderTextureManager::SetOptionA(int level) {
    state().optionA = level;
    ApplyOptionA(LoadedManager());
    // Set last, so a failed lookup leaves the flag as it was. Once it is true, InitialiseOptions
    // applies the stored levels instead of choosing defaults.
    state().optionsApplied = true;
}

void RenderTextureManager::SetOptionB(int level) {
    state().optionB = level;
    ApplyOptionB(LoadedManager());
    state().optionsApplied = true;
}

// Goes through SetOptionA, so cycling needs a loaded manager too. From level 2, (2 + 1) % 3 gives
// 0.
void RenderTextureManager::CycleOptionA() { SetOptionA((state().optionA + 1) % kLevels); }
void RenderTextureManager::CycleOptionB() { SetOptionB((state().optionB + 1) % kLevels); }

void RenderTextureManager::ApplyOptionA(const Ref<RenderTextureManager>& manager) {
    if (!manager) throw NullReferenceException("RenderTextureManager: no manager");
    using DepthOfField = engine::DepthOfFieldEffect;
    using DepthTexture = kits::glow::OutlineGlowDepthTexture;
    // Each case sets both components, so no effect of the previous level stays on. Going from 1 to
    // 2 turns the depth texture off as well as the depth of field on.
    switch (state().optionA) {
        case 0:
            ComponentUtil::EnsureComponentEnabled<DepthOfField>(manager, false, false);
            ComponentUtil::EnsureComponentEnabled<DepthTexture>(manager, false, false);
            break;
        case 1:
            ComponentUtil::EnsureComponentEnabled<DepthOfField>(manager, false, false);
            ComponentUtil::EnsureComponentEnabled<DepthTexture>(manager, true, true);
            break;
        case 2:
            ComponentUtil::EnsureComponentEnabled<DepthOfField>(manager, true, false);
            ComponentUtil::EnsureComponentEnabled<DepthTexture>(manager, false, false);
            break;
        default: break;
    }
}

void RenderTextureManager::ApplyOptionB(const Ref<RenderTextureManager>& manager) {
    if (!manager) throw NullReferenceException("RenderTextureManager: no manager");
    const int level = state().optionB;
    // Without this check a level such as 5 would match neither comparison below and act like level
    // 2, with both the vignette and the alternative object off.
    if (level < 0 || level >= kLevels) return;
    ComponentUtil::EnsureComponentEnabled<VignetteAberrationEffect>(manager, level == 1, false);
    // The alternative object is optional. Level 0 shows it without the vignette, level 1 does the
    // reverse, and level 2 shows neither.
    if (manager->alternativeObject) manager->alternativeObject->SetActive(level == 0);
}

void RenderTextureManager::InitialiseOptions(const Ref<RenderTextureManager>& manager) {
    State& s = state();
    // Defaults are chosen only while no choice has been applied in this run. Quality level 0 gives
    // option A level 0, and any other quality level gives 1.
    if (!s.optionsApplied) {
        s.optionsApplied = true;
        s.optionA = QualityManager::GetQualityLevel() != 0 ? 1 : 0;
        s.optionB = 0;
    }
    ApplyOptionB(manager);
    ApplyOptionA(manager);
}

Ref<RenderTexture> RenderTextureManager::get_SharedTexture() {
    State& s = state();
    // The size is fixed at creation, with fractions cut off by the int conversion. While the
    // texture lives, the resolution is not read again.
    if (!s.sharedTexture) {
        const Vector2 size = Quality().get_Resolution();
        s.sharedTexture = Object::CreateObject<RenderTexture>(int(size.x), int(size.y), 24);
    }
    return s.sharedTexture;
}

void RenderTextureManager::AssignTexture(const Ref<RenderTextureManager>& manager, const Ref<RenderTexture>& texture) {
    if (!manager) throw NullReferenceException("RenderTextureManager: no manager");
    // An empty texture is a valid argument that returns the cameras to the screen. It only skips
    // the log line, which needs a width and height.
    if (texture)
        DebugLog::Log("RenderTextureManager: texture " + std::to_string(texture->width()) + " x " +
                      std::to_string(texture->height()));
    AssignToCameras(manager->gameObject(), texture);
    const Ref<RenderToTextureEffect> effect = manager->GetComponentInChildren<RenderToTextureEffect>();
    if (!effect) throw NullReferenceException("RenderTextureManager: no render-to-texture effect below the manager");
    effect->set_Source(texture);
}

}  // namespace game
