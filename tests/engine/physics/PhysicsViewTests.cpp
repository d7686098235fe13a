// Primitives carry their colliders, and the side view draws colliders.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
using PhysicsView = testsupport::EngineTest;

int CountColour(const SideView::Image& img, Color32 c) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color32 p = img.GetPixel(x, y);
            n += p.r == c.r && p.g == c.g && p.b == c.b;
        }
    return n;
}
}  // namespace

TEST_F(PhysicsView, PrimitivesGetTheMatchingCollider) {
    EXPECT_TRUE(GameObject::CreatePrimitive(PrimitiveType::Cube)->GetComponent<BoxCollider>());
    EXPECT_TRUE(GameObject::CreatePrimitive(PrimitiveType::Sphere)->GetComponent<SphereCollider>());
    EXPECT_TRUE(GameObject::CreatePrimitive(PrimitiveType::Capsule)->GetComponent<CapsuleCollider>());
    auto plane = GameObject::CreatePrimitive(PrimitiveType::Plane)->GetComponent<MeshCollider>();
    ASSERT_TRUE(plane);
    EXPECT_TRUE(plane->sharedMesh());
    RaycastHit hit;
    Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, hit, 10.0f));
}

TEST_F(PhysicsView, SideViewDrawsColliders) {
    auto box = GameObject::Create("box");
    box->AddComponent<BoxCollider>()->set_size({2, 2, 2});
    Step();
    const SideView::Image& img = SideView::Render(160, 90);
    EXPECT_GT(CountColour(img, Color32(SideView::kColliderColor)), 10);
}
