#include "game/presentation/camera/CameraShot.h"

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

void CameraShot::Play(const CameraShotRequest& request, const AnimationCurve& curve) {
    if (request_.mode == 0 && request.mode == 0) {
        DebugLog::Log("Camera shot: already with the framing camera");
        // Handlers that play a new shot from inside add to a fresh callback.
        const CompletionCallback done = completed;
        completed.Clear();
        done.Invoke();
        return;
    }
    if (playing_) Finish();
    if (request_.mode == 0) {
        framingPosition_ = transform()->position();
        framingRotation_ = transform()->rotation();
        hasFramingPose_ = true;
        // The shot owns the camera now; the framing camera only computes.
        if (const Ref<PairFramingCamera> framing = GetComponent<PairFramingCamera>()) framing->set_ComputeOnly(true);
    }
    request_ = request;
    curve_ = curve;
    duration_ = curve.length() > 0 ? curve.keys().back().time : 1.0f;
    startPosition_ = transform()->position();
    startRotation_ = transform()->rotation();
    const Ref<Camera> camera = GetComponent<Camera>();
    startFieldOfView_ = camera ? camera->fieldOfView() : 0.0f;
    playing_ = true;
    timer_.Start();
}

void CameraShot::Update() {
    if (!playing_) return;
    const float elapsed = timer_.get_Elapsed();
    const float amount = curve_.length() > 0 ? curve_.Evaluate(elapsed) : (duration_ > 0.0f ? elapsed / duration_ : 1.0f);
    Blend(amount);
    // The frame a shot ends on shows its end pose as it is.
    if (amount >= 1.0f || elapsed >= duration_) {
        Finish();
        return;
    }
    ApplyShake();
}

void CameraShot::ApplyShake() {
    // The blend has just written the pose afresh, so the offsets go on top of it as they are.
    const Ref<PairFramingCamera> framing = GetComponent<PairFramingCamera>();
    if (!framing || !framing->get_ComputeOnly()) return;
    const Ref<Transform> t = transform();
    t->set_position(t->position() + shakePositionOffset_);
    t->Rotate(shakeRotationOffset_, Space::Self);
}

void CameraShot::Blend(float amount) {
    Vector3 position = startPosition_;
    Quaternion rotation = startRotation_;
    switch (request_.mode) {
        case 2:
            if (request_.target) {
                position = request_.target->position();
                rotation = request_.target->rotation();
            }
            break;
        case 1:
            if (request_.followTarget) {
                const Vector3 look = request_.followTarget->position() + request_.lookOffset;
                position = look + request_.cameraOffset;
                rotation = Quaternion::LookRotation(look - position);
            }
            break;
        default:
            if (hasFramingPose_) {
                position = framingPosition_;
                rotation = framingRotation_;
            }
            break;
    }
    transform()->set_position(Vector3::Lerp(startPosition_, position, amount));
    transform()->set_rotation(Quaternion::Slerp(startRotation_, rotation, amount));
    if (request_.fieldOfView > 0.0f)
        if (const Ref<Camera> camera = GetComponent<Camera>())
            camera->set_fieldOfView(Mathf::Lerp(startFieldOfView_, request_.fieldOfView, amount));
}

void CameraShot::Prepare() {
    playing_ = false;
    timer_.Stop();
    completed.Clear();
}

void CameraShot::Finish() {
    playing_ = false;
    timer_.Stop();
    // Back on the framing key: the framing camera drives again.
    if (request_.mode == 0)
        if (const Ref<PairFramingCamera> framing = GetComponent<PairFramingCamera>()) framing->set_ComputeOnly(false);
    const CompletionCallback done = completed;
    completed.Clear();
    done.Invoke();
}

}  // namespace game
