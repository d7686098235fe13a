#pragma once
// Keeps the game's 16:9 composition on any screen: every frame it sizes two letterbox bars when
// the screen is narrower than 16:9 and two pillarbox bars when it is wider (drawn by an
// orthographic bar camera), and when the screen's aspect changes it sets the gameplay cameras'
// field of view so that the horizontal extent of the view stays that of 16:9.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace game {

class PairFramingCamera;

class ScreenAspectFitter : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenAspectFitter, MonoBehaviour)
public:
    ScreenAspectFitter() = default;
    void Reflect(Reflector& r) override;

    // f (the framing camera's base field of view when f is not above 0) scaled so that the
    // horizontal extent of a 16:9 view stays; f unchanged without a framing camera.
    float GetAspectFieldOfView(float fieldOfView);
    void ApplyFieldOfView(float fieldOfView);
    void ApplyAspectFieldOfView(float fieldOfView) { ApplyFieldOfView(GetAspectFieldOfView(fieldOfView)); }
    // (one pillarbox bar's width, one letterbox bar's height), in pixels.
    Vector2 get_BarSizes() const { return Vector2(PillarboxWidth, LetterboxHeight); }
    void UpdateBars();

    Ref<Camera> BarCamera;
    // Unit quads with their pivot at the top-left corner.
    Ref<GameObject> TopBar, BottomBar, LeftBar, RightBar;
    Ref<PairFramingCamera> FramingCamera;
    std::vector<Ref<Camera>> Cameras;
    Ref<Transform> TopBarTransform, BottomBarTransform, LeftBarTransform, RightBarTransform;
    float LastAspect = 0.0f;
    float PillarboxWidth = 0.0f;
    float LetterboxHeight = 0.0f;

protected:
    void Start() override;
    void Update() override { UpdateBars(); }

private:
    void FindFramingCamera();
    void FindCameras();
};

}  // namespace game
