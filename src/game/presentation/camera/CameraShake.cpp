/*
 * Samples a curve as a shake magnitude and feeds random offsets of that size to the two camera
 * drivers. Play chooses the curve and starts the timer, Update draws new offsets while it runs,
 * and Reset ends the shake, pushing zeros so that no driver keeps the last offsets.
 */
#include "game/presentation/camera/CameraShake.h"

#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/CameraShot.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

void CameraShake::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("defaultCurve", defaultCurve);
}

void CameraShake::Awake() {
    framing_ = GetComponent<PairFramingCamera>();
    shot_ = GetComponent<CameraShot>();
    duration_ = -1.0f;
}

void CameraShake::Play(const AnimationCurve& curve) {
    currentCurve_ = curve.length() > 0 ? curve : defaultCurve;
    if (currentCurve_.length() == 0) return;
    // The return above leaves at least one key here, so back() is valid; a last key at 0.4 makes
    // the duration 0.4.
    duration_ = currentCurve_.keys().back().time;
    timer_.Start();
}

void CameraShake::Reset() {
    timer_.Stop();
    duration_ = -1.0f;
    magnitude_ = 0.0f;
    currentCurve_ = AnimationCurve();
    // Both drivers are looked up again before ZeroOffsets, which skips an empty one.
    framing_ = GetComponent<PairFramingCamera>();
    shot_ = GetComponent<CameraShot>();
    ZeroOffsets();
}

void CameraShake::Update() {
    // A paused game keeps the offsets as they were.
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>(); manager && manager->IsPaused()) return;
    if (!timer_.IsRunning()) return;
    if (timer_.HasElapsedAny(duration_)) {
        Reset();
        return;
    }
    magnitude_ = currentCurve_.Evaluate(timer_.get_Elapsed());
    const Vector3 position = Random::insideUnitSphere() * magnitude_;
    // A magnitude of 0.5 gives each look axis a value from -0.1 to 0.1.
    const float x = Random::Range(-magnitude_, magnitude_) * 0.2f;
    const float y = Random::Range(-magnitude_, magnitude_) * 0.2f;
    const float z = Random::Range(-magnitude_, magnitude_) * 0.2f;
    const Vector3 look(x, y, z);
    if (framing_) framing_->SetShakeOffsets(position, look);
    if (shot_) shot_->SetShakeOffsets(position, look);
}

void CameraShake::ZeroOffsets() {
    if (framing_) framing_->SetShakeOffsets(Vector3(), Vector3());
    if (shot_) shot_->SetShakeOffsets(Vector3(), Vector3());
}

}  // namespace game
