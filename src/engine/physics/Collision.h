#pragma once
// What a collision message carries, and what a character controller's move reports of the
// collider it ran into.
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, toward the receiver.
    Vector3 normal;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
    // Negative while the colliders overlap.
    float separation = 0.0f;
};

// The other side of a collision, as seen by the receiver.
class Collision {
public:
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // its rigidbody, unset for a static collider
    Ref<Transform> transform;  // the rigidbody's transform, else the collider's
    Ref<GameObject> gameObject;
    // The receiver's velocity minus the other's, before the step resolved the contact.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    // Sum of the impulses the solver applied at the contacts.
    Vector3 impulse;

    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(size_t(index)); }
};

// One collider a character controller's move ran into.
struct ControllerColliderHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
    Vector3 point;
    Vector3 normal;
    // The direction of the move, and how far it went.
    Vector3 moveDirection;
    float moveLength = 0.0f;
};

}  // namespace engine
