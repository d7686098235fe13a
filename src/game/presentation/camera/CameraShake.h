#pragma once
// Shakes the gameplay camera: while a shake plays, its curve gives the magnitude over time and
// every frame fresh random offsets go to the framing camera (a position and a look offset) and
// to the camera shot (the same position offset, and the look offset as a rotation in degrees),
// each adding them to the pose it gives the camera.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CameraShot;
class PairFramingCamera;

class CameraShake : public MonoBehaviour {
    ENGINE_COMPONENT(CameraShake, MonoBehaviour)
public:
    CameraShake() = default;
    void Reflect(Reflector& r) override;

    // Plays the curve, or the default curve when it has no keys; without either nothing starts.
    // The shake lasts until the time of the curve's last key; a new Play restarts it.
    void Play(const AnimationCurve& curve);
    // Stops at once and zeroes the offsets.
    void Reset() override;

    bool get_IsShaking() const { return timer_.IsRunning(); }
    float get_Magnitude() const { return magnitude_; }
    float get_Duration() const { return duration_; }

    AnimationCurve defaultCurve;

protected:
    void Awake() override;
    void Update() override;

private:
    void ZeroOffsets();

    float magnitude_ = 0.0f;
    AnimationCurve currentCurve_;
    GameTimer timer_;
    float duration_ = -1.0f;
    Ref<PairFramingCamera> framing_;
    Ref<CameraShot> shot_;
};

}  // namespace game
