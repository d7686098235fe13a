#pragma once
// Small camera components: a camera that draws into a screen-sized texture handed to a
// presenter, which draws it back over the screen (through its material or plainly, switched
// by an on-screen button); a developer key that writes a large PNG of its camera; and a
// particle effect kept between an anchor and the main camera, in front of the near plane.
#include <chrono>
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

class OpaqueFxDummy : public MonoBehaviour {
    ENGINE_COMPONENT(OpaqueFxDummy, MonoBehaviour)
public:
    static constexpr const char* kMenuEntry = "Image Effects/Opaque FX Dummy";
    static constexpr const char* kButtonLabel = "Toggle FX";
    static constexpr float kButtonX = 5.0f, kButtonY = 5.0f, kButtonWidth = 128.0f, kButtonHeight = 64.0f;

    OpaqueFxDummy() = default;
    void Reflect(Reflector& r) override;

    void set_SourceTexture(const Ref<RenderTexture>& texture) { sourceTexture = texture; }
    // Draws the texture into the target (through the material when it is set and in use), then
    // discards it, as it is drawn again every frame; nothing without a texture.
    void Present(const Ref<RenderTexture>& target);

    Ref<RenderTexture> sourceTexture;
    Ref<Material> material;
    bool useMaterial = true;

protected:
    // After its camera has drawn, over the camera's picture.
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override;
    void OnGUI() override;
};

class CameraRenderTarget : public MonoBehaviour {
    ENGINE_COMPONENT(CameraRenderTarget, MonoBehaviour)
public:
    CameraRenderTarget() = default;
    void Reflect(Reflector& r) override;

    Ref<RenderTexture> targetTexture;
    Ref<OpaqueFxDummy> presenter;

protected:
    // A missing camera or presenter is a missing-object error (the texture made already).
    void Start() override;
};

class ScreenshotCapture : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenshotCapture, MonoBehaviour)
public:
    static constexpr const char* kCaptureKey = "f9";
    static constexpr const char* kNamePart = "Screenshot_";
    static constexpr const char* kFileEnding = ".png";
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    ScreenshotCapture() = default;
    void Reflect(Reflector& r) override;

    // Writes the capture now; returns its path. No camera: a missing-object error before
    // anything is written; a file that cannot be written: an input-output error.
    std::string Capture();
    // The file for a capture at that time in the folder: digits and hyphens to the
    // millisecond; a name already taken gets a counter, so no capture replaces another.
    static std::string CapturePath(const std::string& folder, std::chrono::system_clock::time_point time);
    // The local time the names are made from (settable for tests).
    static WallClock& clock();

    int captureWidth = 4096;
    int captureHeight = 2232;

protected:
    void Update() override;
};

class CameraNearPlaneEffect : public MonoBehaviour {
    ENGINE_COMPONENT(CameraNearPlaneEffect, MonoBehaviour)
public:
    // How far in front of the near plane the effect is pulled.
    static constexpr float kNearPlaneMargin = 1.1f;

    CameraNearPlaneEffect() = default;
    void Reflect(Reflector& r) override;

    // Also enables the component for false, so that the next update stops the effect.
    void SetActive(bool value);
    // The effect's copy, made once, under the anchor (or this object) at its origin.
    void EnsureInstance();

    float distance = 2.0f;
    Ref<ParticleSystem> effectPrefab;
    Ref<Transform> anchor;
    Ref<ParticleSystem> effectInstance;
    bool active = false;

protected:
    void Update() override;
};

}  // namespace game
