// Primitives carry their colliders, the side view draws colliders, and particles of systems that
// collide with the world stop at colliders of their layers.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
using PhysicsView = testsupport::EngineTest;

// Matches red, green and blue exactly and ignores alpha, so a pixel blended even slightly with its
// background is not counted. Each comparison adds 0 or 1 to the total.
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
    // The step comes before the ray so that the new colliders are in the physics world when it is
    // cast. The ray runs from y = 5 to y = -5, through the origin.
    Step();
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, hit, 10.0f));
}

TEST_F(PhysicsView, SideViewDrawsColliders) {
    auto box = GameObject::Create("box");
    box->AddComponent<BoxCollider>()->set_size({2, 2, 2});
    Step();
    const SideView::Image& img = SideView::Render(160, 90);
    // Asks for more than 10 of the image's 14400 pixels, so the test depends on the collider being
    // drawn but not on its exact outline or the camera's framing.
    EXPECT_GT(CountColour(img, Color32(SideView::kColliderColor)), 10);
}

TEST_F(PhysicsView, WorldParticlesStopAtCollidersOfTheirLayersOnly) {
    // Builds a box centred at y = 1, whose underside at y = 0.5 is what a particle rising from y =
    // 0 meets first. Layer and trigger flag are the two properties that decide whether it stops
    // one.
    auto wall = [](const char* name, float x, int layer, bool trigger) {
        auto go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform()->set_position({x, 1, 0});
        auto box = go->AddComponent<BoxCollider>();
        box->set_isTrigger(trigger);
        return go;
    };
    const Ref<GameObject> target = wall("Target", -2, 8, false);
    wall("Other layer", 0, 9, false);
    wall("Trigger", 2, 8, true);
    Ref<ParticleSystem> ps = GameObject::Create("Vent")->AddComponent<ParticleSystem>();
    ps->set_playOnAwake(false);
    ps->set_simulationSpace(ParticleSystemSimulationSpace::World);
    // The value is a bit mask, not a layer number: bit 8 admits the walls on layer 8 and leaves
    // out the one on layer 9.
    ps->set_collisionLayers(1 << 8);
    // One particle goes up under each wall. At 4 units a second, ten frames of 1/60 s carry it
    // about 0.67 units, past the underside at 0.5, so all three surviving shows that nothing
    // stopped them.
    for (float x : {-2.0f, 0.0f, 2.0f}) ps->Emit({x, 0, 0}, {0, 4, 0}, 1, 10, Color32(255, 255, 255, 255));
    Step(10);
    EXPECT_EQ(ps->particleCount(), 3);  // the system does not collide with the world yet

    // Drops the first three particles, which are already inside the walls and would spoil the
    // count below.
    ps->Clear();
    ps->set_collidesWithWorld(true);
    for (float x : {-2.0f, 0.0f, 2.0f}) ps->Emit({x, 0, 0}, {0, 4, 0}, 1, 10, Color32(255, 255, 255, 255));
    std::vector<ParticleCollisionEvent> events(4);
    int hits = 0;
    // Stops at the first frame that reports a hit, so the checks below read that frame's event.
    // The underside is reached after 0.125 s, about 8 frames, well within the limit of 20.
    for (int i = 0; i < 20 && hits == 0; ++i) {
        Step();
        hits = ps->GetCollisionEvents(target, events);
    }
    ASSERT_EQ(hits, 1);
    EXPECT_NEAR(events[0].intersection.y, 0.5f, 1e-3f);  // the box's underside
    EXPECT_EQ(events[0].normal, Vector3::down);
    EXPECT_TRUE(events[0].colliderComponent.SameHandle(target->GetComponent<BoxCollider>()));
    EXPECT_EQ(ps->particleCount(), 2);  // through the other layer and the trigger
}
