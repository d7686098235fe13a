#pragma once
// Colliders and physic materials. A collider without a rigidbody in its parents is static and
// follows its transform; one under a rigidbody moves with that body.
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

class Rigidbody;
class Mesh;
struct RaycastHit;

enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

class PhysicMaterial : public Object {
    ENGINE_TYPE(PhysicMaterial, Object)
public:
    PhysicMaterial() = default;
    void Reflect(Reflector& r) override;

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    void Reflect(Reflector& r) override;

    bool enabled() const { return enabledFlag(); }
    void set_enabled(bool e) { SetEnabledFlag(e); }
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool t);
    Ref<PhysicMaterial> material() const { return material_; }
    void set_material(const Ref<PhysicMaterial>& m) { material_ = m; }
    Ref<PhysicMaterial> sharedMaterial() const { return material_; }
    void set_sharedMaterial(const Ref<PhysicMaterial>& m) { material_ = m; }
    // The rigidbody this collider moves with (on its object or a parent), or unset.
    Ref<Rigidbody> attachedRigidbody() const;
    // World-space axis-aligned box; zero-sized at the position when the collider is off.
    Bounds bounds() const;
    Vector3 ClosestPointOnBounds(const Vector3& position) const;
    // The point of the collider's shape nearest to the position: the position itself when it
    // lies inside (boxes, spheres and capsules; other shapes answer from their bounds). An off
    // collider answers its transform's position.
    Vector3 ClosestPoint(const Vector3& position) const;
    // Casts against this collider only; false when disabled.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine use.
    int physicsId_ = -1;

protected:
    Collider() = default;
    // Tells the world that shape data changed.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    Ref<PhysicMaterial> material_;
};

class BoxCollider final : public Collider {
    ENGINE_COMPONENT(BoxCollider, Collider)
public:
    BoxCollider() = default;
    void Reflect(Reflector& r) override;
    Vector3 center() const { return center_; }
    void set_center(const Vector3& c) { center_ = c; ShapeChanged(); }
    Vector3 size() const { return size_; }
    void set_size(const Vector3& s) { size_ = s; ShapeChanged(); }

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};

class SphereCollider final : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    SphereCollider() = default;
    void Reflect(Reflector& r) override;
    Vector3 center() const { return center_; }
    void set_center(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; ShapeChanged(); }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;
    void Reflect(Reflector& r) override;
    Vector3 center() const { return center_; }
    void set_center(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; ShapeChanged(); }
    // Full height, end caps included.
    float height() const { return height_; }
    void set_height(float h) { height_ = h; ShapeChanged(); }
    // 0 along x, 1 along y, 2 along z; other values are read as 1.
    int direction() const { return direction_; }
    void set_direction(int d) { direction_ = d; ShapeChanged(); }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

class MeshCollider final : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider() = default;
    void Reflect(Reflector& r) override;
    Ref<Mesh> sharedMesh() const { return sharedMesh_; }
    void set_sharedMesh(const Ref<Mesh>& m) { sharedMesh_ = m; ShapeChanged(); }
    bool convex() const { return convex_; }
    void set_convex(bool c) { convex_ = c; ShapeChanged(); }

private:
    Ref<Mesh> sharedMesh_;
    bool convex_ = false;
};

}  // namespace engine
