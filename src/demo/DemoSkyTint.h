#pragma once
// The demo's sky follows the fog: its camera's background is its daylight sky moved by however
// far the scene's fog colour has moved from the day's fog, so the sky keeps its own blue by day
// and darkens with the fog at night.
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace game {

class DemoSkyTint : public MonoBehaviour {
    ENGINE_COMPONENT(DemoSkyTint, MonoBehaviour)
public:
    DemoSkyTint() = default;
    void Reflect(Reflector& r) override;

    Ref<Camera> camera;
    Color daySky{0.62f, 0.76f, 0.9f, 1.0f};
    Color dayFog{0.62f, 0.74f, 0.86f, 1.0f};

protected:
    void LateUpdate() override;
};

}  // namespace game
