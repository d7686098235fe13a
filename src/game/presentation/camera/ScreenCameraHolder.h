#pragma once
// The camera that draws to the screen while a render texture takes the scene's cameras: its
// holder registers it as the screen camera for as long as it lives.
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace game {

class ScreenCameraHolder : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenCameraHolder, MonoBehaviour)
public:
    ScreenCameraHolder() = default;
    // The registered camera; unset while no holder lives.
    static Ref<Camera> get_ScreenCamera() { return screenCamera(); }

protected:
    void Awake() override { screenCamera() = GetComponent<Camera>(); }
    void OnDestroy() override {
        if (screenCamera().SameHandle(GetComponent<Camera>())) screenCamera() = Ref<Camera>();
    }

private:
    static Ref<Camera>& screenCamera() {
        static Ref<Camera> camera;
        return camera;
    }
};

}  // namespace game
