#pragma once
// A timed, curve-driven move of the gameplay camera: to a fixed pose (mode 2), to follow a
// target (mode 1), or back to where the framing camera had it (mode 0). So far the blend of
// position, rotation and field of view; the depth-of-field blend and the framing camera's
// compute-only pose come with the rest of the shots. While the shot owns the camera (the framing
// camera only computing) a camera shake's offsets ride on the blended pose. Level graphs start shots and hear their
// end through the completion callback, which runs once when a shot ends (or at once when a
// shot is refused) and is then cleared.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

struct CameraShotRequest {
    // The pose to fly to in mode 2.
    Ref<Transform> target;
    // 0 keeps the camera's.
    float fieldOfView = 0.0f;
    float focusDistance = 0.0f;
    float dofValueA = 0.0f;
    float dofValueB = 0.0f;
    Ref<Transform> focusObject;
    // Followed in mode 1: the camera sits at cameraOffset from the look point, which is
    // lookOffset from the target.
    Ref<Transform> followTarget;
    Vector3 cameraOffset;
    Vector3 lookOffset;
    float followRate = 0.0f;
    // 0 back to the framing camera, 1 follow a target, 2 fly to a fixed pose.
    int mode = 0;
};

class CameraShot : public MonoBehaviour {
    ENGINE_COMPONENT(CameraShot, MonoBehaviour)
public:
    using CompletionCallback = Delegate<void()>;

    CameraShot() = default;

    // Refused (the callback runs at once) when both the shot's mode and the request's are 0.
    // Otherwise a shot still running is finished first; the new one lasts until the curve
    // reaches 1 or the time of its last key has passed (1.0 s without keys).
    void Play(const CameraShotRequest& request, const AnimationCurve& curve);

    // Drops a running shot where it stands, without its completion (a level start or a
    // checkpoint restart takes the camera back).
    void Prepare();
    bool get_IsPlaying() const { return playing_; }
    int get_Mode() const { return request_.mode; }
    const CameraShotRequest& get_Request() const { return request_; }
    float get_Duration() const { return duration_; }

    // What a shake adds this frame: a position offset and a rotation offset (Euler degrees, in
    // the camera's own space).
    void SetShakeOffsets(const Vector3& position, const Vector3& rotation) {
        shakePositionOffset_ = position;
        shakeRotationOffset_ = rotation;
    }
    Vector3 get_ShakePositionOffset() const { return shakePositionOffset_; }
    Vector3 get_ShakeRotationOffset() const { return shakeRotationOffset_; }

    CompletionCallback completed;

protected:
    void Update() override;

private:
    void Finish();
    void Blend(float amount);
    void ApplyShake();

    CameraShotRequest request_;
    AnimationCurve curve_;
    float duration_ = 0.0f;
    GameTimer timer_;
    bool playing_ = false;
    Vector3 startPosition_;
    Quaternion startRotation_;
    float startFieldOfView_ = 0.0f;
    // Where the camera was when it left the framing camera; mode 0 brings it back there.
    bool hasFramingPose_ = false;
    Vector3 framingPosition_;
    Quaternion framingRotation_;
    Vector3 shakePositionOffset_;
    Vector3 shakeRotationOffset_;
};

}  // namespace game
