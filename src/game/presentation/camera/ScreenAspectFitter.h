#pragma once
// Keeps the game's 16:9 composition on any screen. So far the field of view that suits the
// current screen, which the camera shots ask for, and setting it on the fitter's cameras (the
// save game manager's camera reset does); the bars and the per-frame fitting come with the rest
// of the fitter.
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace game {

class PairFramingCamera;

class ScreenAspectFitter : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenAspectFitter, MonoBehaviour)
public:
    ScreenAspectFitter() = default;

    // f (the framing camera's base field of view when f is not above 0) scaled so that the
    // horizontal extent of a 16:9 view stays; f unchanged without a framing camera.
    float GetAspectFieldOfView(float fieldOfView);
    // Sets the field of view on every camera of Cameras that exists.
    void ApplyFieldOfView(float fieldOfView);
    void ApplyAspectFieldOfView(float fieldOfView) { ApplyFieldOfView(GetAspectFieldOfView(fieldOfView)); }
    void Reflect(Reflector& r) override;

    Ref<PairFramingCamera> FramingCamera;
    std::vector<Ref<Camera>> Cameras;

protected:
    void Start() override;

private:
    void FindFramingCamera();
};

}  // namespace game
