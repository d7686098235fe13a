#include "game/presentation/camera/ScreenAspectFitter.h"

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

void ScreenAspectFitter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Cameras", Cameras);
}

void ScreenAspectFitter::Start() { FindFramingCamera(); }

void ScreenAspectFitter::ApplyFieldOfView(float fieldOfView) {
    for (const Ref<Camera>& camera : Cameras)
        if (camera) camera->set_fieldOfView(fieldOfView);
}

void ScreenAspectFitter::FindFramingCamera() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return;
    if (const Ref<Camera> camera = avatars->ActiveCamera()) FramingCamera = camera->GetComponent<PairFramingCamera>();
}

float ScreenAspectFitter::GetAspectFieldOfView(float fieldOfView) {
    // A fitter asked before its first frame finds its camera then.
    if (!FramingCamera) FindFramingCamera();
    if (!FramingCamera) return fieldOfView;
    if (fieldOfView <= 0.0f) fieldOfView = FramingCamera->get_BaseFieldOfView();
    const float width = static_cast<float>(Screen::width());
    if (width <= 0.0f) return fieldOfView;
    return static_cast<float>(Screen::height()) / width * fieldOfView * 1.7777778f;
}

}  // namespace game
