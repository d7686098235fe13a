/*
 * Turns joint components into the six-axis description that the physics world reads. Enabling a
 * joint or editing its frame records where the joint frame sits on the connected body (or in the
 * world), then marks the joint so the world takes up the change. Describe() then fills three
 * linear and three angular axes from the fields of each joint kind, with angles in degrees
 * converted to radians. The base version locks all six axes; the other kinds open the ones they
 * need. The captured frame is the rest pose, so it has to be taken before the joint is registered
 * with the world.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::World;

void SoftJointLimit::Reflect(Reflector& r) {
    r.Field("limit", limit);
    r.Field("bounciness", bounciness);
    r.Field("contactDistance", contactDistance);
}
void JointDrive::Reflect(Reflector& r) {
    r.Field("mode", mode);
    r.Field("positionSpring", positionSpring);
    r.Field("positionDamper", positionDamper);
    r.Field("maximumForce", maximumForce);
}
void JointSpring::Reflect(Reflector& r) {
    r.Field("spring", spring);
    r.Field("damper", damper);
    r.Field("targetPosition", targetPosition);
}
void JointLimits::Reflect(Reflector& r) {
    r.Field("min", min);
    r.Field("max", max);
    r.Field("bounciness", bounciness);
}

void Joint::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_ConnectedBody", connectedBody_);
    r.Field("m_Anchor", anchor_);
    r.Field("m_Axis", axis_);
    r.Field("m_AutoConfigureConnectedAnchor", autoConnectedAnchor_);
    r.Field("m_ConnectedAnchor", connectedAnchor_);
    r.Field("m_BreakForce", breakForce_);
    r.Field("m_BreakTorque", breakTorque_);
    r.Field("m_EnableCollision", enableCollision_);
}

// The frame is captured first so that AddJoint already sees a valid anchor and rest rotation.
// Enabling again captures again, so the pose at that moment becomes the new rest pose.
void Joint::OnEnable() {
    CaptureConnectedFrame();
    World::Get().AddJoint(this);
}
// The world may already be gone at shutdown, or may not have been made yet; then there is nothing
// to remove the joint from.
void Joint::OnDisable() {
    if (World* w = World::IfExists()) w->RemoveJoint(this);
}
void Joint::OnDestroy() {
    if (World* w = World::IfExists()) w->RemoveJoint(this);
}

// Tells the world that this joint's description is out of date. Without a world nothing is lost,
// because OnEnable hands the joint over with its current fields.
void Joint::Changed() {
    if (World* w = World::IfExists()) w->MarkJoint(this);
}

void Joint::set_connectedBody(const Ref<Rigidbody>& b) {
    connectedBody_ = b;
    CaptureConnectedFrame();
}
// The anchor is one end of the captured frame, so moving it needs a new capture, which also takes
// the current relative rotation as the rest rotation.
void Joint::set_anchor(const Vector3& a) {
    anchor_ = a;
    CaptureConnectedFrame();
}
// Only marks the joint: a capture here would overwrite the value just set while the automatic
// anchor is on. With it on, the value lasts until the next capture computes it again.
void Joint::set_connectedAnchor(const Vector3& a) {
    connectedAnchor_ = a;
    Changed();
}
void Joint::set_autoConfigureConnectedAnchor(bool a) {
    autoConnectedAnchor_ = a;
    CaptureConnectedFrame();
}
void Joint::set_axis(const Vector3& a) {
    axis_ = a;
    CaptureConnectedFrame();
}
void Joint::set_enableCollision(bool e) {
    enableCollision_ = e;
    Changed();
}

namespace {
// Builds a rotation whose x axis is the joint axis, with y as near to `secondary` as a right angle
// allows. Axis (1,0,0) with secondary (0,1,0) gives z = (0,0,1) and y = (0,1,0), which is the
// identity.
Quaternion BasisRotation(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    // A zero axis has no direction, so the default joint axis stands in for it.
    if (x == Vector3::zero) x = Vector3::right;
    Vector3 z = Vector3::Cross(x, secondary).normalized();
    // A secondary axis parallel to the axis gives a zero cross product, so another helper is
    // chosen that cannot be parallel too. Axis (0,1,0) has |x.y| = 1, so forward is used and z
    // becomes (1,0,0).
    if (z == Vector3::zero) z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up : Vector3::forward).normalized();
    Vector3 y = Vector3::Cross(z, x);
    return Quaternion::LookRotation(z, y);
}
}  // namespace

void Joint::CaptureConnectedFrame() {
    // Setters can run before the component has a game object; the later OnEnable captures the
    // frame then.
    if (!gameObject().get()) return;
    Transform* t = transform().get();
    Vector3 anchorWorld = t->TransformPoint(anchor_);
    Quaternion frameWorld = t->rotation() * BasisRotation(axis_, frameSecondaryAxis_());
    if (Rigidbody* b = connectedBody_.get()) {
        Transform* tb = b->transform().get();
        // A connected anchor set by hand is kept when the automatic one is off, but the rotation
        // below is captured either way.
        if (autoConnectedAnchor_) connectedAnchor_ = tb->InverseTransformPoint(anchorWorld);
        // Stored relative to the connected body, so that it stays valid as that body moves: body
        // rotation times this value gives back the frame's world rotation at capture.
        connectedFrameRotation_ = Quaternion::Inverse(tb->rotation()) * frameWorld;
    } else {
        if (autoConnectedAnchor_) connectedAnchor_ = anchorWorld;
        connectedFrameRotation_ = frameWorld;
    }
    Changed();
}

// Resets all six axes to locked with zero limits and no drive. The caller's arrays may hold
// another joint's values, so overriding versions start from this reset or make their own.
void Joint::Describe(AxisSetup linear[3], AxisSetup angular[3]) const {
    for (int i = 0; i < 3; ++i) linear[i] = angular[i] = AxisSetup();
}

void HingeJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("m_UseLimits", useLimits_);
    r.Field("m_Limits", limits_);
    r.Field("m_UseSpring", useSpring_);
    r.Field("m_Spring", spring_);
}

// The anchors stay locked together and only the turn about the joint's x axis opens. Limits of -45
// and 90 degrees become -0.785 and 1.571 radians; they are filled in even when the axis is Free,
// so a reader must check `motion` first.
void HingeJoint::Describe(AxisSetup linear[3], AxisSetup angular[3]) const {
    Joint::Describe(linear, angular);
    AxisSetup& x = angular[0];
    x.motion = useLimits_ ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Free;
    x.low = limits_.min * Mathf::Deg2Rad;
    x.high = limits_.max * Mathf::Deg2Rad;
    if (useSpring_) {
        x.spring = spring_.spring;
        x.damper = spring_.damper;
        x.target = spring_.targetPosition * Mathf::Deg2Rad;
    }
}

void SpringJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("m_Spring", spring_);
    r.Field("m_Damper", damper_);
    r.Field("m_MinDistance", minDistance_);
    r.Field("m_MaxDistance", maxDistance_);
}

// All rotation is free, and each linear axis pulls toward offset 0 with the same spring and
// damper. A maxDistance of 0 means no limit; a maxDistance of 2 bounds each axis to -2..2.
void SpringJoint::Describe(AxisSetup linear[3], AxisSetup angular[3]) const {
    for (int i = 0; i < 3; ++i) {
        angular[i] = AxisSetup();
        angular[i].motion = ConfigurableJointMotion::Free;
        linear[i] = AxisSetup();
        linear[i].motion = ConfigurableJointMotion::Free;
        linear[i].spring = spring_;
        linear[i].damper = damper_;
        if (maxDistance_ > 0) {
            linear[i].motion = ConfigurableJointMotion::Limited;
            linear[i].low = -maxDistance_;
            linear[i].high = maxDistance_;
        }
    }
}

void CharacterJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("m_SwingAxis", swingAxis_);
    r.Field("m_LowTwistLimit", lowTwist_);
    r.Field("m_HighTwistLimit", highTwist_);
    r.Field("m_Swing1Limit", swing1_);
    r.Field("m_Swing2Limit", swing2_);
}

// Twist takes its two bounds from separate limits, each with its own sign, while a swing limit is
// one size used both ways. The defaults give a twist of -0.349 to 1.222 radians and swings of
// ±0.698.
void CharacterJoint::Describe(AxisSetup linear[3], AxisSetup angular[3]) const {
    Joint::Describe(linear, angular);
    angular[0].motion = ConfigurableJointMotion::Limited;
    angular[0].low = lowTwist_.limit * Mathf::Deg2Rad;
    angular[0].high = highTwist_.limit * Mathf::Deg2Rad;
    angular[1].motion = ConfigurableJointMotion::Limited;
    angular[1].low = -swing1_.limit * Mathf::Deg2Rad;
    angular[1].high = swing1_.limit * Mathf::Deg2Rad;
    angular[2].motion = ConfigurableJointMotion::Limited;
    angular[2].low = -swing2_.limit * Mathf::Deg2Rad;
    angular[2].high = swing2_.limit * Mathf::Deg2Rad;
}

void ConfigurableJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("m_SecondaryAxis", secondaryAxis_);
    r.Field("m_XMotion", xMotion_);
    r.Field("m_YMotion", yMotion_);
    r.Field("m_ZMotion", zMotion_);
    r.Field("m_AngularXMotion", angularXMotion_);
    r.Field("m_AngularYMotion", angularYMotion_);
    r.Field("m_AngularZMotion", angularZMotion_);
    r.Field("m_LinearLimit", linearLimit_);
    r.Field("m_LowAngularXLimit", lowAngularXLimit_);
    r.Field("m_HighAngularXLimit", highAngularXLimit_);
    r.Field("m_AngularYLimit", angularYLimit_);
    r.Field("m_AngularZLimit", angularZLimit_);
    r.Field("m_AngularXDrive", angularXDrive_);
    r.Field("m_AngularYZDrive", angularYZDrive_);
    r.Field("m_TargetRotation", targetRotation_);
}

namespace {
// Angles of q about x, then y, then z, matching the joint solver's rotation order.
Vector3 EulerXYZ(const Quaternion& q) {
    // For a rotation x, then y, then z, the entry m02 is the sine of the y angle. A turn of 30
    // degrees about y has m02 = 0.5, so asin gives 0.524 and the other two angles are 0.
    Matrix4x4 m = Matrix4x4::Rotate(q);
    float m02 = m.m02, m12 = m.m12, m22 = m.m22, m01 = m.m01, m00 = m.m00, m10 = m.m10, m11 = m.m11;
    if (m02 < 1.0f) {
        if (m02 > -1.0f) return {std::atan2(-m12, m22), std::asin(m02), std::atan2(-m01, m00)};
        // At ±90 degrees about y, the x and z turns share one line and only their combination is
        // defined; it all goes to x and z is 0. These branches also take an m02 rounded just past
        // ±1, where asin would give NaN.
        return {-std::atan2(m10, m11), -Mathf::PI / 2, 0};
    }
    return {std::atan2(m10, m11), Mathf::PI / 2, 0};
}
}  // namespace

void ConfigurableJoint::Describe(AxisSetup linear[3], AxisSetup angular[3]) const {
    Joint::Describe(linear, angular);
    ConfigurableJointMotion lm[3] = {xMotion_, yMotion_, zMotion_};
    for (int i = 0; i < 3; ++i) {
        linear[i].motion = lm[i];
        linear[i].low = -linearLimit_.limit;
        linear[i].high = linearLimit_.limit;
    }
    angular[0].motion = angularXMotion_;
    angular[0].low = lowAngularXLimit_.limit * Mathf::Deg2Rad;
    angular[0].high = highAngularXLimit_.limit * Mathf::Deg2Rad;
    angular[1].motion = angularYMotion_;
    angular[1].low = -angularYLimit_.limit * Mathf::Deg2Rad;
    angular[1].high = angularYLimit_.limit * Mathf::Deg2Rad;
    angular[2].motion = angularZMotion_;
    angular[2].low = -angularZLimit_.limit * Mathf::Deg2Rad;
    angular[2].high = angularZLimit_.limit * Mathf::Deg2Rad;
    Vector3 target = EulerXYZ(targetRotation_);
    // The x axis has its own drive; y and z share one.
    const JointDrive* drives[3] = {&angularXDrive_, &angularYZDrive_, &angularYZDrive_};
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = *drives[i];
        // The modes are bits: PositionAndVelocity (3) contains Position (1), while Velocity (2)
        // does not and leaves the axis without a drive.
        bool position = (int(d.mode) & int(JointDriveMode::Position)) != 0;
        if (!position || d.maximumForce <= 0 || angular[i].motion == ConfigurableJointMotion::Locked) continue;
        angular[i].spring = d.positionSpring;
        angular[i].damper = d.positionDamper;
        angular[i].maxForce = d.maximumForce;
        angular[i].target = target[i];
    }
}

}  // namespace engine
