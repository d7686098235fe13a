#pragma once
// Keeps the game's 16:9 composition on any screen. So far the field of view that suits the
// current screen, which the camera shots ask for; the bars and the per-frame fitting come with
// the rest of the fitter.
#include "engine/object/Component.h"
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

    Ref<PairFramingCamera> FramingCamera;

protected:
    void Start() override;

private:
    void FindFramingCamera();
};

}  // namespace game
