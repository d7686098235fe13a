/*
 * Keeps a 16:9 picture on screens of other shapes by laying bars over the edges and rescaling the
 * field of view. Start caches the cameras and the bars' transforms, which UpdateBars needs.
 * UpdateBars lays out the bars on each call, but sets the field of view only when the screen's
 * aspect has changed, taking the angle from GetAspectFieldOfView and handing it to the listed
 * cameras.
 */
#include "game/presentation/camera/ScreenAspectFitter.h"

#include "engine/io/Device.h"
#include "engine/object/Reflection.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/AvatarCameraMarker.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

namespace {
Ref<Transform> TransformOf(const Ref<GameObject>& bar) { return bar ? bar->transform() : Ref<Transform>(); }
}  // namespace

void ScreenAspectFitter::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("BarCamera", BarCamera);
    r.Field("TopBar", TopBar);
    r.Field("BottomBar", BottomBar);
    r.Field("LeftBar", LeftBar);
    r.Field("RightBar", RightBar);
}

void ScreenAspectFitter::Start() {
    FindCameras();
    TopBarTransform = TransformOf(TopBar);
    BottomBarTransform = TransformOf(BottomBar);
    LeftBarTransform = TransformOf(LeftBar);
    RightBarTransform = TransformOf(RightBar);
}

void ScreenAspectFitter::FindCameras() {
    Cameras.clear();
    PlayerAvatarManager* avatars = GameRoot::Find<PlayerAvatarManager>();
    const Ref<Camera> avatarCamera = avatars ? avatars->ActiveCamera() : Ref<Camera>();
    if (avatarCamera) {
        Cameras.push_back(avatarCamera);
        // The first marked object under the avatar holds the secondary camera.
        const Ref<AvatarCameraMarker> marker = avatarCamera->GetComponentInChildren<AvatarCameraMarker>(true);
        const Ref<Camera> child = marker ? marker->GetComponent<Camera>() : Ref<Camera>();
        // The child search also covers the avatar camera's own object, so this check keeps that
        // camera from being listed twice.
        if (child && !(child == avatarCamera)) Cameras.push_back(child);
        FramingCamera = avatarCamera->GetComponent<PairFramingCamera>();
    }
}

// Refreshes only FramingCamera and leaves Cameras alone, so UpdateBars can still see an empty list
// and fill it.
void ScreenAspectFitter::FindFramingCamera() {
    PlayerAvatarManager* avatars = GameRoot::Find<PlayerAvatarManager>();
    if (avatars == nullptr) return;
    if (const Ref<Camera> camera = avatars->ActiveCamera()) FramingCamera = camera->GetComponent<PairFramingCamera>();
}

void ScreenAspectFitter::UpdateBars() {
    const float screenWidth = static_cast<float>(Screen::width());
    const float screenHeight = static_cast<float>(Screen::height());
    if (BarCamera) {
        const float o = BarCamera->orthographicSize();
        const float w = o * BarCamera->aspect();
        // A negative share puts the bars just outside the bar camera's view.
        if (TopBarTransform && BottomBarTransform) {
            // The share of the half-height o that each bar covers. On a 1024x768 screen with o =
            // 5, w is about 6.67 and g = 1 - 3.75 / 5 = 0.25: the bars are 1.25 units high, the
            // bottom one starts at y = -3.75, and LetterboxHeight is 0.25 * 768 * 0.5 = 96 pixels.
            const float g = 1.0f - w * 0.5625f / o;
            TopBarTransform->set_localPosition(Vector3(-w, o, 20.0f));
            TopBarTransform->set_localScale(Vector3(2.0f * w, o * g, 1.0f));
            BottomBarTransform->set_localPosition(Vector3(-w, o * g - o, 20.0f));
            BottomBarTransform->set_localScale(Vector3(2.0f * w, o * g, 1.0f));
            LetterboxHeight = g > 0.0f ? g * screenHeight * 0.5f : 0.0f;
        }
        if (LeftBarTransform && RightBarTransform) {
            // The same share across the half-width w. At 2000x1000 with o = 5 and w = 10, g is
            // about 0.111, so PillarboxWidth is about 111 pixels.
            const float g = 1.0f - o * 1.7777778f / w;
            LeftBarTransform->set_localPosition(Vector3(-w, o, 20.0f));
            LeftBarTransform->set_localScale(Vector3(w * g, 2.0f * o, 1.0f));
            RightBarTransform->set_localPosition(Vector3(w - w * g, o, 20.0f));
            RightBarTransform->set_localScale(Vector3(w * g, 2.0f * o, 1.0f));
            PillarboxWidth = g > 0.0f ? g * screenWidth * 0.5f : 0.0f;
        }
    }
    // Avoids a division by zero when the screen reports no height.
    if (screenHeight <= 0.0f) return;
    const float a = screenWidth / screenHeight;
    if (a == LastAspect) return;
    LastAspect = a;
    // A fitter that started before the level chose its avatar finds the cameras now.
    if (Cameras.empty()) FindCameras();
    if (FramingCamera) ApplyFieldOfView(GetAspectFieldOfView(-1.0f));
}

float ScreenAspectFitter::GetAspectFieldOfView(float fieldOfView) {
    // A fitter asked before its first frame finds its camera then.
    if (!FramingCamera) FindFramingCamera();
    // Without a framing camera the argument comes back as it is, even -1, which is why UpdateBars
    // tests FramingCamera before applying the result.
    if (!FramingCamera) return fieldOfView;
    if (fieldOfView <= 0.0f) fieldOfView = FramingCamera->get_BaseFieldOfView();
    const float width = static_cast<float>(Screen::width());
    if (width <= 0.0f) return fieldOfView;
    // Scales the angle by 16:9 over the screen's aspect: 60 degrees stays about 60 at 16:9 and
    // becomes about 80 at 4:3.
    return static_cast<float>(Screen::height()) / width * fieldOfView * 1.7777778f;
}

void ScreenAspectFitter::ApplyFieldOfView(float fieldOfView) {
    for (const Ref<Camera>& camera : Cameras)
        if (camera) camera->set_fieldOfView(fieldOfView);
}

}  // namespace game
