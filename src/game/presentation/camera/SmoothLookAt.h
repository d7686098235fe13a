#pragma once
// The camera follower that keeps looking at a target object: it eases a look point toward the
// target (plus the look offset) and the camera toward the look point plus the position offset.
// Without a target it takes a pose source's pose. While held it keeps its smoothing going but
// leaves the camera alone (a shot or the damage camera owns it then).
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class SmoothLookAt : public MonoBehaviour {
    ENGINE_COMPONENT(SmoothLookAt, MonoBehaviour)
public:
    SmoothLookAt() = default;
    void Reflect(Reflector& r) override;

    // Follows the target from where the camera stands, looking at the target.
    void SetTarget(const Ref<GameObject>& target);
    Ref<GameObject> get_Target() const { return target_; }
    bool get_Held() const { return held_; }
    void set_Held(bool held) { held_ = held; }
    void set_PoseSource(const Ref<Transform>& source) { poseSource_ = source; }
    Ref<Transform> get_PoseSource() const { return poseSource_; }
    // The camera's place relative to the look point, and the look point's relative to the target.
    Vector3 get_PositionOffset() const { return positionOffset_; }
    void set_PositionOffset(const Vector3& offset) { positionOffset_ = offset; }
    Vector3 get_LookOffset() const { return lookOffset_; }
    void set_LookOffset(const Vector3& offset) { lookOffset_ = offset; }
    float get_Rate() const { return rate; }
    void set_Rate(float value) { rate = value; }
    Vector3 get_CurrentPosition() const { return currentPosition_; }
    void set_CurrentPosition(const Vector3& p) { currentPosition_ = p; }
    Vector3 get_CurrentLookPoint() const { return currentLook_; }
    void set_CurrentLookPoint(const Vector3& p) { currentLook_ = p; }
    Quaternion get_CurrentRotation() const { return currentRotation_; }
    void set_CurrentRotation(const Quaternion& q) { currentRotation_ = q; }
    // Stops following: held, without a target or pose source, both offsets zero.
    void ResetMotion();

    float rate = 3.0f;

protected:
    void Update() override;

private:
    Ref<GameObject> target_;
    Vector3 smoothedLook_;
    Vector3 smoothedPosition_;
    Ref<Transform> poseSource_;
    Vector3 positionOffset_;
    Vector3 lookOffset_;
    bool held_ = false;
    Vector3 currentPosition_;
    Vector3 currentLook_;
    Quaternion currentRotation_ = Quaternion::identity;
};

}  // namespace game
