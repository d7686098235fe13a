/*
 * Each update eases two remembered points, the look point and the camera position, toward goals
 * taken from the target, then writes the transform from the result. With no target the pose
 * source's pose is copied without easing. The held flag stops just the final write, so the
 * remembered state stays current for the moment the camera is given back.
 */
#include "game/presentation/camera/SmoothLookAt.h"

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"

namespace game {

void SmoothLookAt::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rate", rate);
    r.Field("target", target_);
    r.Field("poseSource", poseSource_);
    r.Field("positionOffset", positionOffset_);
    r.Field("lookOffset", lookOffset_);
    r.Field("held", held_);
}

void SmoothLookAt::SetTarget(const Ref<GameObject>& target) {
    target_ = target;
    if (!target) return;
    const Vector3 here = transform()->position();
    smoothedLook_ = target->transform()->position();
    smoothedPosition_ = here;
    currentRotation_ = Quaternion::LookRotation(smoothedLook_ - here, Vector3::up);
}

// SetTarget does not clear the held flag set here, so a new target moves the camera only after
// set_Held(false).
void SmoothLookAt::ResetMotion() {
    held_ = true;
    target_ = Ref<GameObject>();
    poseSource_ = Ref<Transform>();
    positionOffset_ = lookOffset_ = Vector3::zero;
}

void SmoothLookAt::Update() {
    const Ref<Transform> t = transform();
    if (target_) {
        const Vector3 look = target_->transform()->position() + lookOffset_;
        const Vector3 desired = look + positionOffset_;
        // Zero means not yet seeded: starting at the goal avoids a sweep in from the world origin.
        if (smoothedLook_ == Vector3::zero) smoothedLook_ = look;
        if (smoothedPosition_ == Vector3::zero) smoothedPosition_ = desired;
        // At rate 3 a frame of 0.02 s gives k = 0.06, so 6 % of the remaining distance is covered.
        const float k = Time::deltaTime() * rate;
        currentLook_ = Vector3::Lerp(smoothedLook_, look, k);
        currentPosition_ = Vector3::Lerp(smoothedPosition_, desired, k);
        if (!held_) {
            t->set_position(currentPosition_);
            t->LookAt(currentLook_, Vector3::up);
            currentRotation_ = t->localRotation();
        }
        smoothedLook_ = currentLook_;
        smoothedPosition_ = currentPosition_;
        return;
    }
    if (!poseSource_) return;
    currentPosition_ = poseSource_->position();
    currentRotation_ = poseSource_->rotation();
    if (held_) return;
    t->set_position(currentPosition_);
    t->set_rotation(currentRotation_);
}

}  // namespace game
