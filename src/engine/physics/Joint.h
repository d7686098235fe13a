/*
 * Declares the joint components and the plain value types they are configured with. Setters store
 * a value and then either mark the joint as changed or, when the value shapes the joint frame,
 * capture the frame again, which marks it as well. The world reads a joint back through Describe()
 * and the captured anchor and rotation, and returns the applied force and torque through
 * SetFeedback_(). A new kind of joint overrides Describe(), and also frameSecondaryAxis_() when it
 * has a second axis of its own.
 */
#pragma once
// Joints between a rigidbody and a connected rigidbody (or the world). All share one
// six-axis model; each kind sets which axes are locked, limited or free.
#include <limits>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

class Rigidbody;

// How one axis of the joint frame may move. The low and high values of an axis matter only for
// Limited.
enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
// Values are bits, tested with a mask: 3 is Position and Velocity together.
enum class JointDriveMode { None = 0, Position = 1, Velocity = 2, PositionAndVelocity = 3 };

// Stays an aggregate with `limit` first: CharacterJoint initialises its limits as `{-20.0f}`,
// which fills the first member.
struct SoftJointLimit {
    float limit = 0.0f;  // degrees for angular limits, metres for the linear limit
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
    void Reflect(Reflector& r);
};

// Member order is part of its use: ConfigurableJoint initialises its drives by position as mode,
// spring, damper, force.
struct JointDrive {
    JointDriveMode mode = JointDriveMode::Position;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    // Practically unlimited by default. A value of 0 or less turns the drive off in
    // ConfigurableJoint::Describe().
    float maximumForce = std::numeric_limits<float>::max();
    void Reflect(Reflector& r);
};

struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees
    void Reflect(Reflector& r);
};

// Bounds of the hinge angle in degrees; HingeJoint::Describe() converts them to radians.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
    void Reflect(Reflector& r);
};

// Base of all joint kinds. It owns the joint frame: anchor and axis in this object's space, and
// the matching anchor and rotation on the connected body.
class Joint : public Component {
    ENGINE_COMPONENT(Joint, Component)
public:
    void Reflect(Reflector& r) override;

    Ref<Rigidbody> connectedBody() const { return connectedBody_; }
    // Captures the frame against the new body, since the stored anchor and rotation are relative
    // to the old one. A null reference attaches the joint to the world.
    void set_connectedBody(const Ref<Rigidbody>& b);
    // In the local space of this object.
    Vector3 anchor() const { return anchor_; }
    void set_anchor(const Vector3& a);
    // In the local space of the connected body (of the world without one).
    Vector3 connectedAnchor() const { return connectedAnchor_; }
    // Meant for use with the automatic anchor off; with it on, the next capture replaces the
    // value.
    void set_connectedAnchor(const Vector3& a);
    bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
    // Switching it on computes the connected anchor at once from the current poses; switching it
    // off keeps the last value.
    void set_autoConfigureConnectedAnchor(bool a);
    Vector3 axis() const { return axis_; }
    // The length does not matter, as the axis is normalised when the frame is built; a zero vector
    // counts as the x axis.
    void set_axis(const Vector3& a);
    float breakForce() const { return breakForce_; }
    void set_breakForce(float f) { breakForce_ = f; }
    float breakTorque() const { return breakTorque_; }
    void set_breakTorque(float t) { breakTorque_ = t; }
    bool enableCollision() const { return enableCollision_; }
    void set_enableCollision(bool e);
    // Force and torque the joint applied in the last step.
    Vector3 currentForce() const { return currentForce_; }
    Vector3 currentTorque() const { return currentTorque_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine use: how each axis of the joint frame moves.
    struct AxisSetup {
        ConfigurableJointMotion motion = ConfigurableJointMotion::Locked;
        // For a Limited axis the allowed range is low to high, in the joint frame, around the
        // captured rest pose.
        float low = 0, high = 0;  // limits (radians for angular axes)
        float spring = 0, damper = 0, maxForce = 0;  // drive toward `target`
        float target = 0;
    };
    // Both arrays must have room for three entries, in the order x, y, z of the joint frame.
    // Implementations overwrite every entry.
    virtual void Describe(AxisSetup linear[3], AxisSetup angular[3]) const;
    // A hint for the frame's y axis, used while capturing. It need not be at a right angle to
    // axis(); only its part across the axis counts.
    virtual Vector3 frameSecondaryAxis_() const { return Vector3::up; }
    int physicsId_ = -1;
    bool broken_ = false;
    // The connected end of the joint frame, in the connected body's space, or in world space
    // without a body.
    Vector3 capturedConnectedAnchor_() const { return connectedAnchor_; }
    Quaternion capturedConnectedRotation_() const { return connectedFrameRotation_; }
    void SetFeedback_(const Vector3& f, const Vector3& t) { currentForce_ = f, currentTorque_ = t; }

protected:
    Joint() = default;
    // Records where the joint sits on the connected body now; later poses are measured from it.
    void CaptureConnectedFrame();
    // Call it after changing any field that Describe() reads. A setter that calls
    // CaptureConnectedFrame() needs no extra call.
    void Changed();

private:
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_ = Vector3::zero;
    Vector3 connectedAnchor_ = Vector3::zero;
    bool autoConnectedAnchor_ = true;
    Vector3 axis_ = Vector3::right;
    // Infinity by default, a threshold that no finite force reaches.
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    // Rotation of the joint frame relative to the connected body at the last capture; it is the
    // zero from which the joint's angles count.
    Quaternion connectedFrameRotation_ = Quaternion::identity;
    Vector3 currentForce_, currentTorque_;
};

// Adds nothing: the base Describe() already locks all six axes.
class FixedJoint final : public Joint {
    ENGINE_COMPONENT(FixedJoint, Joint)
public:
    FixedJoint() = default;
};

// Turns about the joint's x axis only. The limits and the spring are kept while switched off, so
// toggling the flags does not lose them.
class HingeJoint final : public Joint {
    ENGINE_COMPONENT(HingeJoint, Joint)
public:
    HingeJoint() = default;
    void Reflect(Reflector& r) override;
    bool useLimits() const { return useLimits_; }
    void set_useLimits(bool u) { useLimits_ = u; Changed(); }
    JointLimits limits() const { return limits_; }
    void set_limits(const JointLimits& l) { limits_ = l; Changed(); }
    bool useSpring() const { return useSpring_; }
    void set_useSpring(bool u) { useSpring_ = u; Changed(); }
    JointSpring spring() const { return spring_; }
    void set_spring(const JointSpring& s) { spring_ = s; Changed(); }
    void Describe(AxisSetup linear[3], AxisSetup angular[3]) const override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
};

// Keeps the anchors together with a spring; slack between minDistance and maxDistance.
class SpringJoint final : public Joint {
    ENGINE_COMPONENT(SpringJoint, Joint)
public:
    SpringJoint() = default;
    void Reflect(Reflector& r) override;
    float spring() const { return spring_; }
    void set_spring(float s) { spring_ = s; Changed(); }
    float damper() const { return damper_; }
    void set_damper(float d) { damper_ = d; Changed(); }
    float minDistance() const { return minDistance_; }
    void set_minDistance(float d) { minDistance_ = d; Changed(); }
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float d) { maxDistance_ = d; Changed(); }
    void Describe(AxisSetup linear[3], AxisSetup angular[3]) const override;

private:
    float spring_ = 10.0f;
    float damper_ = 0.2f;
    float minDistance_ = 0.0f;
    // 0 means no limit on the distance; a value above 0 limits each linear axis.
    float maxDistance_ = 0.0f;
};

// A ball joint: twist about axis(), and two swings across it, in a frame oriented by the swing
// axis.
class CharacterJoint final : public Joint {
    ENGINE_COMPONENT(CharacterJoint, Joint)
public:
    CharacterJoint() = default;
    void Reflect(Reflector& r) override;
    Vector3 swingAxis() const { return swingAxis_; }
    // The swing axis orients the frame, so marking alone would leave the old captured rotation in
    // place.
    void set_swingAxis(const Vector3& a) { swingAxis_ = a; CaptureConnectedFrame(); }
    SoftJointLimit lowTwistLimit() const { return lowTwist_; }
    void set_lowTwistLimit(const SoftJointLimit& l) { lowTwist_ = l; Changed(); }
    SoftJointLimit highTwistLimit() const { return highTwist_; }
    void set_highTwistLimit(const SoftJointLimit& l) { highTwist_ = l; Changed(); }
    SoftJointLimit swing1Limit() const { return swing1_; }
    void set_swing1Limit(const SoftJointLimit& l) { swing1_ = l; Changed(); }
    SoftJointLimit swing2Limit() const { return swing2_; }
    void set_swing2Limit(const SoftJointLimit& l) { swing2_ = l; Changed(); }
    void Describe(AxisSetup linear[3], AxisSetup angular[3]) const override;
    Vector3 frameSecondaryAxis_() const override { return swingAxis_; }

private:
    Vector3 swingAxis_ = Vector3::up;
    // Degrees. The low twist carries its own minus sign, whereas a swing of 40 stands for -40..40.
    SoftJointLimit lowTwist_{-20.0f}, highTwist_{70.0f}, swing1_{40.0f}, swing2_{40.0f};
};

// Leaves each of the six axes to the user. The three linear axes share one symmetric limit,
// angular x has separate low and high bounds, and angular y and z have one symmetric limit each.
class ConfigurableJoint final : public Joint {
    ENGINE_COMPONENT(ConfigurableJoint, Joint)
public:
    ConfigurableJoint() = default;
    void Reflect(Reflector& r) override;

    Vector3 secondaryAxis() const { return secondaryAxis_; }
    // Changes the frame's y and z directions, hence the capture instead of a plain mark.
    void set_secondaryAxis(const Vector3& a) { secondaryAxis_ = a; CaptureConnectedFrame(); }
    ConfigurableJointMotion xMotion() const { return xMotion_; }
    void set_xMotion(ConfigurableJointMotion m) { xMotion_ = m; Changed(); }
    ConfigurableJointMotion yMotion() const { return yMotion_; }
    void set_yMotion(ConfigurableJointMotion m) { yMotion_ = m; Changed(); }
    ConfigurableJointMotion zMotion() const { return zMotion_; }
    void set_zMotion(ConfigurableJointMotion m) { zMotion_ = m; Changed(); }
    ConfigurableJointMotion angularXMotion() const { return angularXMotion_; }
    void set_angularXMotion(ConfigurableJointMotion m) { angularXMotion_ = m; Changed(); }
    ConfigurableJointMotion angularYMotion() const { return angularYMotion_; }
    void set_angularYMotion(ConfigurableJointMotion m) { angularYMotion_ = m; Changed(); }
    ConfigurableJointMotion angularZMotion() const { return angularZMotion_; }
    void set_angularZMotion(ConfigurableJointMotion m) { angularZMotion_ = m; Changed(); }
    SoftJointLimit linearLimit() const { return linearLimit_; }
    void set_linearLimit(const SoftJointLimit& l) { linearLimit_ = l; Changed(); }
    SoftJointLimit lowAngularXLimit() const { return lowAngularXLimit_; }
    void set_lowAngularXLimit(const SoftJointLimit& l) { lowAngularXLimit_ = l; Changed(); }
    SoftJointLimit highAngularXLimit() const { return highAngularXLimit_; }
    void set_highAngularXLimit(const SoftJointLimit& l) { highAngularXLimit_ = l; Changed(); }
    SoftJointLimit angularYLimit() const { return angularYLimit_; }
    void set_angularYLimit(const SoftJointLimit& l) { angularYLimit_ = l; Changed(); }
    SoftJointLimit angularZLimit() const { return angularZLimit_; }
    void set_angularZLimit(const SoftJointLimit& l) { angularZLimit_ = l; Changed(); }
    JointDrive angularXDrive() const { return angularXDrive_; }
    void set_angularXDrive(const JointDrive& d) { angularXDrive_ = d; Changed(); }
    JointDrive angularYZDrive() const { return angularYZDrive_; }
    void set_angularYZDrive(const JointDrive& d) { angularYZDrive_ = d; Changed(); }
    // In joint space, relative to the pose the joint was set up in.
    Quaternion targetRotation() const { return targetRotation_; }
    // Only the target moves; the rest pose stays, so no capture. It has an effect only on angular
    // axes that are not locked and whose drive includes Position.
    void set_targetRotation(const Quaternion& q) { targetRotation_ = q; Changed(); }

    void Describe(AxisSetup linear[3], AxisSetup angular[3]) const override;
    Vector3 frameSecondaryAxis_() const override { return secondaryAxis_; }

private:
    Vector3 secondaryAxis_ = Vector3::up;
    // Everything starts free, so a new joint of this kind holds nothing until some axis is limited
    // or locked.
    ConfigurableJointMotion xMotion_ = ConfigurableJointMotion::Free, yMotion_ = ConfigurableJointMotion::Free,
                            zMotion_ = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion_ = ConfigurableJointMotion::Free,
                            angularYMotion_ = ConfigurableJointMotion::Free,
                            angularZMotion_ = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit_, lowAngularXLimit_, highAngularXLimit_, angularYLimit_, angularZLimit_;
    // Zero spring and damper: the drive is on by mode, but pulls with no strength until these are
    // set.
    JointDrive angularXDrive_{JointDriveMode::Position, 0, 0, std::numeric_limits<float>::max()};
    JointDrive angularYZDrive_{JointDriveMode::Position, 0, 0, std::numeric_limits<float>::max()};
    Quaternion targetRotation_ = Quaternion::identity;
};

}  // namespace engine
