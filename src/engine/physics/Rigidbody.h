#pragma once
// A body moved by the physics step (dynamic) or by its transform (kinematic). Colliders on its
// object and on children without their own rigidbody move with it.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class RigidbodyInterpolation { None = 0, Interpolate = 1, Extrapolate = 2 };
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2 };

// Bit flags, as the engine's: 112 freezes every rotation, 8 freezes position z.
struct RigidbodyConstraints {
    enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
    };
};

namespace physics {
class World;
}

class Rigidbody final : public Component {
    ENGINE_COMPONENT(Rigidbody, Component)
public:
    Rigidbody() = default;
    void Reflect(Reflector& r) override;

    float mass() const { return mass_; }
    void set_mass(float m);
    float drag() const { return drag_; }
    void set_drag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool k);
    int constraints() const { return constraints_; }
    void set_constraints(int c);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void set_interpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void set_collisionDetectionMode(CollisionDetectionMode m);
    int solverIterations() const { return solverIterations_; }
    void set_solverIterations(int n) { solverIterations_ = n < 1 ? 1 : n; }
    bool detectCollisions() const { return detectCollisions_; }
    void set_detectCollisions(bool d);

    Vector3 velocity() const;
    void set_velocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void set_angularVelocity(const Vector3& w);
    // Relative to the transform, in its rotation frame; computed from the colliders until set.
    Vector3 centerOfMass() const;
    void set_centerOfMass(const Vector3& c);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // The body's pose; setting it teleports the body and its transform.
    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    // Moves to the pose during the next physics step (kinematic bodies push what they meet).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForce(float x, float y, float z, ForceMode mode = ForceMode::Force) { AddForce({x, y, z}, mode); }
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& relativePoint) const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine use.
    int physicsId_ = -1;
    bool centerOfMassSet_() const { return comSet_; }
    Vector3 storedCenterOfMass_() const { return com_; }

private:
    friend class physics::World;
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = 0;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
    int solverIterations_ = 6;
    bool detectCollisions_ = true;
    bool comSet_ = false;
    Vector3 com_ = Vector3::zero;
    // Kept while the body is not in the world (disabled, not yet enabled).
    Vector3 velocity_ = Vector3::zero;
    Vector3 angularVelocity_ = Vector3::zero;
};

}  // namespace engine
