// Physics meets rendering: primitives get their colliders, the side view draws colliders, and
// particles of systems that collide with the world stop at colliders.
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"

namespace engine {
namespace {

// Plane and Quad take their mesh from the object's MeshFilter, so this must run after the filter
// has its mesh. With no filter, the collider is added but gets no mesh here.
void AddPrimitiveCollider(const Ref<GameObject>& go, PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
        case PrimitiveType::Capsule:
        case PrimitiveType::Cylinder: go->AddComponent<CapsuleCollider>(); break;  // as the engine does
        case PrimitiveType::Cube: go->AddComponent<BoxCollider>(); break;
        case PrimitiveType::Plane:
        case PrimitiveType::Quad: {
            auto mc = go->AddComponent<MeshCollider>();
            if (auto mf = go->GetComponent<MeshFilter>()) mc->set_sharedMesh(mf->sharedMesh());
            break;
        }
    }
}

void DrawShape(SideView::Canvas& canvas, const ColliderShape& s) {
    const Color c = s.isTrigger ? SideView::kTriggerColor : SideView::kColliderColor;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            canvas.Box(Matrix4x4::TRS(s.center, s.rotation, Vector3::one), Vector3::zero, s.size, c);
            break;
        case ColliderShape::Kind::Sphere: canvas.Circle(s.center, Vector3::forward, s.radius, c); break;
        case ColliderShape::Kind::Capsule: {
            Vector3 axis = s.rotation * (s.direction == 0 ? Vector3::right : s.direction == 2 ? Vector3::forward : Vector3::up);
            // The height includes both caps, so half is the distance from the centre to an end
            // sphere. Height 2 with radius 0.5 gives 0.5; height 0.6 with radius 0.5 would give
            // -0.2 and is held at 0, which draws the capsule as a sphere.
            float half = std::max(0.0f, s.height * 0.5f - s.radius);
            Vector3 a = s.center + axis * half, b = s.center - axis * half;
            canvas.Circle(a, Vector3::forward, s.radius, c);
            canvas.Circle(b, Vector3::forward, s.radius, c);
            Vector3 side = Vector3::Cross(axis, Vector3::forward).normalized() * s.radius;
            canvas.Line(a + side, b + side, c);
            canvas.Line(a - side, b - side, c);
            break;
        }
        case ColliderShape::Kind::Mesh:
            // The bound leaves out an incomplete last triangle: with 7 corners, triangles start at
            // 0 and 3 and the seventh corner is not drawn.
            for (size_t i = 0; i + 2 < s.triangles.size(); i += 3)
                canvas.Polyline({s.triangles[i], s.triangles[i + 1], s.triangles[i + 2]}, c, true);
            break;
    }
}

// A particle's step is a line cast on the system's layers; triggers let particles through.
ParticleCollisionHit ParticleHit(ParticleSystem& system, const Vector3& from, const Vector3& to) {
    RaycastHit hit;
    // A hit whose collider reference is empty counts as no hit, since the result below is built
    // from the collider's object.
    if (!Physics::Linecast(from, to, hit, system.collisionLayers(), QueryTriggerInteraction::Ignore) || !hit.collider)
        return {};
    ParticleCollisionHit result(hit.collider->gameObject());
    result.collider = hit.collider;
    result.point = hit.point;
    result.normal = hit.normal;
    result.hasPoint = true;
    return result;
}

// Initialising this constant installs the three hooks during static initialisation, so no other
// code has to call into this translation unit. The shape provider walks the colliders afresh on
// each call and keeps no shapes.
const bool physicsViewInstalled = [] {
    PrimitiveColliderHook() = AddPrimitiveCollider;
    ParticleSystem::worldCollisionQuery() = ParticleHit;
    SideView::AddShapeProvider([](SideView::Canvas& canvas) {
        Physics::ForEachCollider([&](const ColliderShape& s) { DrawShape(canvas, s); });
    });
    return true;
}();

}  // namespace
}  // namespace engine
