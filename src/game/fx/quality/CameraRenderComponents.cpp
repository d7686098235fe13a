/*
 * Redirects a camera into a texture and shows it again, saves camera pictures as PNG files, and
 * runs a particle effect near the main camera. CameraRenderTarget makes the texture in Start and
 * hands it to an OpaqueFxDummy, which draws it whenever its own camera renders an image.
 * ScreenshotCapture works alone, from a key press to a file name that is still free.
 * CameraNearPlaneEffect uses its enabled state as part of its logic: it switches itself off once
 * the effect has ended or been stopped, and SetActive wakes it again.
 */
#include "game/fx/quality/CameraRenderComponents.h"

#include <cmath>
#include <ctime>
#include <filesystem>

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Capture.h"
#include "game/core/DebugLog.h"
#include "game/input/InputWrapper.h"

namespace game {

// --- OpaqueFxDummy ---

void OpaqueFxDummy::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("material", material);
    r.Field("useMaterial", useMaterial);
}

void OpaqueFxDummy::Present(const Ref<RenderTexture>& target) {
    if (!sourceTexture) return;
    if (material && useMaterial) Graphics::Blit(sourceTexture, target, material, -1);
    else Graphics::Blit(sourceTexture, target);
    // The contents may be dropped only after the blit has read them.
    sourceTexture->DiscardContents();
}

// The incoming source is ignored; what reaches the destination is the texture set through
// set_SourceTexture. Without one, nothing is drawn.
void OpaqueFxDummy::OnRenderImage(Ref<RenderTexture>, Ref<RenderTexture> destination) { Present(destination); }

void OpaqueFxDummy::OnGUI() {
    if (GUI::Button(Rect(kButtonX, kButtonY, kButtonWidth, kButtonHeight), kButtonLabel)) useMaterial = !useMaterial;
}

// --- CameraRenderTarget ---

void CameraRenderTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("presenter", presenter);
}

void CameraRenderTarget::Start() {
    // The size is read once, so the texture keeps it when the screen size changes later.
    targetTexture = Object::CreateObject<RenderTexture>(engine::Screen::width(), engine::Screen::height(), 24,
                                                        engine::RenderTextureFormat::ARGB32);
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) throw NullReferenceException("CameraRenderTarget: no camera on " + gameObject()->name());
    camera->set_targetTexture(targetTexture);
    if (!presenter) throw NullReferenceException("CameraRenderTarget: no presenter");
    presenter->set_SourceTexture(targetTexture);
}

// --- ScreenshotCapture ---

void ScreenshotCapture::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("captureWidth", captureWidth);
    r.Field("captureHeight", captureHeight);
}

// Returned by reference to one shared static, so assigning to it changes the clock for every later
// capture.
ScreenshotCapture::WallClock& ScreenshotCapture::clock() {
    static WallClock c = [] { return std::chrono::system_clock::now(); };
    return c;
}

std::string ScreenshotCapture::CapturePath(const std::string& folder, std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    // The remainder is negative for times before the epoch, and 1000 is added below to bring it
    // back into range: -1 becomes 999. Three digits are always written, so 7 becomes 007.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d-%02d-%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(millis < 0 ? millis + 1000 : millis));
    const std::string base = folder + "/" + kNamePart + stamp;
    std::string path = base + kFileEnding;
    std::error_code ec;
    // The first name has no counter and the next ones end in -2, -3 and so on. With the error code
    // passed in, a failed lookup counts as not existing and ends the loop instead of throwing.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + kFileEnding;
    return path;
}

std::string ScreenshotCapture::Capture() {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) throw NullReferenceException("ScreenshotCapture: no camera on " + gameObject()->name());
    // The writable data folder, never the game's own files.
    const std::string folder = engine::Application::persistentDataPath();
    engine::Directory::CreateDirectory(folder);  // the user's alone; throws when it cannot be made
    const std::string path = CapturePath(folder, clock()());
    if (!engine::ScreenCapture::WriteCameraPNG(camera, captureWidth, captureHeight, path))
        throw IOException("ScreenshotCapture: cannot write " + path);
    DebugLog::Log("ScreenshotCapture: wrote " + path);
    return path;
}

void ScreenshotCapture::Update() {
    if (InputWrapper::GetKeyDownByName(kCaptureKey)) Capture();
}

// --- CameraNearPlaneEffect ---

void CameraNearPlaneEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("distance", distance);
    r.Field("effectPrefab", effectPrefab);
    r.Field("anchor", anchor);
    r.Field("effectInstance", effectInstance);
    r.Field("active", active);
}

void CameraNearPlaneEffect::SetActive(bool value) {
    active = value;
    // Update does the actual starting and stopping, and it has switched the component off if an
    // earlier effect ended.
    set_enabled(true);
}

// An instance that is already set, for example through the reflected field, is used as it is and
// is not moved under the anchor.
void CameraNearPlaneEffect::EnsureInstance() {
    if (effectInstance) return;
    if (!effectPrefab) throw NullReferenceException("CameraNearPlaneEffect: no effect prefab");
    const Ref<Object> copy = Object::Instantiate(Ref<Object>(effectPrefab));
    // The copy may come back as the particle system itself or as the game object that carries it,
    // so both are tried. The instance is stored only once a system has been found.
    Ref<ParticleSystem> system = copy.As<ParticleSystem>();
    if (!system) {
        if (const Ref<GameObject> go = copy.As<GameObject>()) system = go->GetComponent<ParticleSystem>();
        if (!system) throw InvalidCastException("CameraNearPlaneEffect: the effect is not a particle system");
    }
    effectInstance = system;
    const Ref<Transform> t = effectInstance->transform();
    t->SetParent(anchor ? anchor : transform(), true);
    t->set_localPosition(Vector3::zero);
    t->set_localEulerAngles(Vector3::zero);
}

void CameraNearPlaneEffect::Update() {
    if (active) {
        EnsureInstance();
        const Ref<Camera> camera = Camera::main();
        if (!camera) throw NullReferenceException("CameraNearPlaneEffect: no main camera");
        if (!anchor) throw NullReferenceException("CameraNearPlaneEffect: no anchor");
        const Vector3 c = camera->transform()->position();
        const Vector3 a = anchor->position();
        // Points from the anchor to the camera, so distance is measured from the anchor: 2 puts
        // the effect two units towards the camera.
        const Vector3 dir = (c - a).normalized();
        Vector3 p = a + dir * distance;
        const float limit = c.z + camera->nearClipPlane() * kNearPlaneMargin;
        if (p.z < limit) {
            const float angle = Vector3::Angle(camera->transform()->forward(), -dir);
            float k = limit;
            if (angle * Mathf::Deg2Rad != 0.0f) k = k / std::cos(angle * Mathf::Deg2Rad);
            p = c + dir * k;
        }
        effectInstance->transform()->set_position(p);
        const Ref<GameObject> go = effectInstance->gameObject();
        // Play is called only when the object was inactive, so a running effect is moved each
        // frame without being restarted.
        if (!go->activeSelf()) {
            go->SetActive(true);
            effectInstance->Play(true);
        }
        // While the effect plays, the component stays enabled and keeps following. Once it has
        // finished by itself, control falls through to the same shutdown that a SetActive(false)
        // leads to.
        if (effectInstance->isPlaying()) return;
    } else if (!effectInstance) {
        return;
    }
    effectInstance->Stop(true);
    // Leaving the object inactive is what makes the next activation start the effect again.
    effectInstance->gameObject()->SetActive(false);
    set_enabled(false);
}

}  // namespace game
