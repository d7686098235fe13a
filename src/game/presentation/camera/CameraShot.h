#pragma once
// A timed, curve-driven move of the gameplay camera from one key to another, blending position,
// rotation, field of view and the depth-of-field values. A key is the framing camera's pose
// (mode 0), a followed target (mode 1) or a placed pose (mode 2). While a shot plays the framing
// camera only computes (mode 0 keys on that computed pose) and the look-at follower is held; a
// shot ending on mode 0 hands the camera back to the framing camera, one ending on another mode
// to the follower. A camera shake's offsets ride on the blended pose while the shot owns the
// camera. Level graphs start shots and hear their end through the completion callback, which
// runs once when a shot ends (or at once when a shot is refused) and is then cleared.
#include <array>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace engine {
class Camera;
class DepthOfFieldEffect;
}  // namespace engine

namespace game {

class PairFramingCamera;
class ScreenAspectFitter;
class SmoothLookAt;

struct CameraShotKey {
    // Mode 2: its live pose, else the fixed one.
    Ref<Transform> poseSource;
    Vector3 fixedPosition;
    Quaternion fixedRotation = Quaternion::identity;
    // Mode 1's smoothing state.
    Vector3 smoothedLook;
    Vector3 smoothedPosition;
    // 0 takes the camera's own (through the aspect fitter).
    float fieldOfView = 0.0f;
    // The depth-of-field values (the focus scaled up by 100); 0 or below leaves that value alone.
    float focusDistance = 0.0f;
    float dofValueA = 0.0f;
    float dofValueB = 0.0f;
    // What the depth of field focuses on; empty is the girl.
    Ref<Transform> focusTransform;
    // Mode 1: the camera sits at positionOffset from the look point, which is lookOffset from
    // the target; the follower keeps following it after the shot.
    Ref<Transform> followTarget;
    Vector3 positionOffset;
    Vector3 lookOffset;
    float followRate = 0.0f;
    // 0 the framing camera's pose, 1 follow the target, 2 (or another value) the placed pose.
    int mode = 0;
};

// The level graph's name for a shot key.
using CameraShotRequest = CameraShotKey;

class CameraShot : public MonoBehaviour {
    ENGINE_COMPONENT(CameraShot, MonoBehaviour)
public:
    using CompletionCallback = Delegate<void()>;
    using CameraShotFinishedHandler = CompletionCallback;
    static constexpr const char* kFocusProxyName = "Camera shot focus";

    CameraShot() = default;

    // Refused (the callback runs at once) when both the last key's mode and this one's are 0.
    // Otherwise a shot still running is finished first (its callback runs) and the new one
    // starts from the key the old one was heading for; it lasts until the curve reaches 1 or
    // the time of its last key has passed (1.0 s without keys).
    void Play(const CameraShotKey& key, const AnimationCurve& curve);
    // Ends the shot on the key: back to the framing camera on mode 0, else to the follower;
    // then the callback.
    void Finish(const CameraShotKey& key);
    // Runs the callback once and clears it.
    void ReleaseCallback();

    // Drops a running shot where it stands, without its completion, and keys the next one from
    // the framing camera (a level start, a zone change or a checkpoint restart).
    void Prepare();
    bool get_Paused() const { return paused_; }
    // While paused the shot does not move the camera (its timer runs on).
    void set_Paused(bool paused) { paused_ = paused; }

    bool get_IsPlaying() const { return timer_.IsRunning(); }
    int get_Mode() const { return to_.mode; }
    const CameraShotKey& get_Request() const { return to_; }
    const CameraShotKey& get_FromKey() const { return from_; }
    const CameraShotKey& get_ToKey() const { return to_; }
    float get_Duration() const { return duration_; }
    Ref<GameObject> get_FocusProxy() const { return focusProxy_; }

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
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The neighbours on the object; false without a framing camera.
    bool TakeNeighbours();
    void PrepareKeys();
    // A key's pose this frame; false when its follow target has gone.
    bool KeyPose(CameraShotKey& key, Vector3& position, Quaternion& rotation);
    float AspectFieldOfView(float fieldOfView);
    float CameraFieldOfView();
    void ApplyFieldOfView(float fieldOfView);
    void BlendDepthOfField(float b);
    void ApplyShake();
    bool FocusesElsewhere() const;
    void OnZoneSet(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<Camera> camera_;
    Vector3 shakePositionOffset_;
    Vector3 shakeRotationOffset_;
    Vector3 appliedShakePosition_;
    Vector3 appliedShakeRotation_;
    GameTimer timer_;
    AnimationCurve curve_;
    CameraShotKey from_, to_;
    Ref<GameObject> focusProxy_;
    bool paused_ = false;
    Ref<Transform> cameraTransform_;
    Ref<PairFramingCamera> framing_;
    Ref<SmoothLookAt> follower_;
    std::array<Ref<DepthOfFieldEffect>, 2> dof_;
    float duration_ = 1.0f;
    Ref<ScreenAspectFitter> fitter_;
    Ref<Transform> girl_;
    // Without a framing camera mode 0 comes back to where the camera was when it left it.
    Vector3 framingPosition_;
    Quaternion framingRotation_ = Quaternion::identity;
    EventSubscription events_;
};

}  // namespace game
