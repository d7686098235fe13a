// The physics layer's queries and step against the same calls made straight on Bullet:
// 1,000 raycasts and 1,000 capsule casts into a level of 500 static boxes, and one fixed step
// with 200 resting rigidbodies. The ratio of each pair is the layer's overhead.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Player.h"

namespace {

using namespace engine;

constexpr int kBoxes = 500;
constexpr int kQueries = 1000;
constexpr int kBodies = 200;

// Box i of the level: a 25 x 20 grid of 1 m boxes spread over 100 x 80 m, heights varying.
Vector3 LevelBox(int i) { return {float(i % 25) * 4.0f, float((i * 7) % 5), float(i / 25) * 4.0f}; }

struct Query {
    Vector3 origin, direction;
};
std::vector<Query> Queries() {
    std::vector<Query> q;
    uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kQueries; ++i)
        q.push_back({{next() * 100, 2.5f, next() * 80}, Vector3(next() - 0.5f, -0.3f, next() - 0.5f).normalized()});
    return q;
}

// A bare Bullet world holding the same level.
struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    BareLevel() { box.setMargin(0.01f); }
    ~BareLevel() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void AddStatic(const Vector3& p, btCollisionShape* shape) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::ToBt(p)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

void BuildLevel() {
    for (int i = 0; i < kBoxes; ++i) {
        Ref<GameObject> go = GameObject::Create("Box");
        go->transform()->set_position(LevelBox(i));
        go->AddComponent<BoxCollider>();
    }
    Physics::SyncTransforms();
}

void BM_EngineRaycast(benchmark::State& state) {
    Player player;
    BuildLevel();
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Query& q : queries) hits += Physics::Raycast(q.origin, q.direction, hit, 50.0f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineRaycast)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycast(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < kBoxes; ++i) level.AddStatic(LevelBox(i), &level.box);
    level.world.updateAabbs();
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        for (const Query& q : queries) {
            btVector3 from = physics::ToBt(q.origin), to = physics::ToBt(q.origin + q.direction * 50.0f);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            level.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BulletRaycast)->Unit(benchmark::kMicrosecond);

void BM_EngineCapsuleCast(benchmark::State& state) {
    Player player;
    BuildLevel();
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Query& q : queries)
            hits += Physics::CapsuleCast(q.origin, q.origin + Vector3(0, 1.2f, 0), 0.3f, q.direction, hit, 10.0f);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineCapsuleCast)->Unit(benchmark::kMicrosecond);

void BM_BulletCapsuleCast(benchmark::State& state) {
    BareLevel level;
    for (int i = 0; i < kBoxes; ++i) level.AddStatic(LevelBox(i), &level.box);
    level.world.updateAabbs();
    auto queries = Queries();
    btCapsuleShape capsule(0.3f, 1.2f);
    for (auto _ : state) {
        int hits = 0;
        for (const Query& q : queries) {
            Vector3 c = q.origin + Vector3(0, 0.6f, 0);
            btTransform a(btQuaternion::getIdentity(), physics::ToBt(c));
            btTransform b(btQuaternion::getIdentity(), physics::ToBt(c + q.direction * 10.0f));
            btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
            level.world.convexSweepTest(&capsule, a, b, cb, 0.0f);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BulletCapsuleCast)->Unit(benchmark::kMicrosecond);

// 200 boxes resting on a floor, settled and asleep.
Vector3 RestingBox(int i) { return {float(i % 20) * 1.5f, 0.5f, float(i / 20) * 1.5f}; }

void BM_EngineStepRestingBodies(benchmark::State& state) {
    Player player;
    Ref<GameObject> floor = GameObject::Create("Floor");
    floor->transform()->set_position({15, -0.5f, 7.5f});
    floor->AddComponent<BoxCollider>()->set_size({40, 1, 20});
    for (int i = 0; i < kBodies; ++i) {
        Ref<GameObject> go = GameObject::Create("Crate");
        go->transform()->set_position(RestingBox(i));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 300; ++i) physics::World::Get().Step(0.02f);
    for (auto _ : state) physics::World::Get().Step(0.02f);
}
BENCHMARK(BM_EngineStepRestingBodies)->Unit(benchmark::kMicrosecond);

void BM_BulletStepRestingBodies(benchmark::State& state) {
    BareLevel level;
    btBoxShape floorShape(btVector3(20, 0.5f, 10));
    level.AddStatic({15, -0.5f, 7.5f}, &floorShape);
    btVector3 inertia;
    level.box.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kBodies; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &level.box, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), physics::ToBt(RestingBox(i)));
        auto body = std::make_unique<btRigidBody>(info);
        level.world.addRigidBody(body.get());
        level.bodies.push_back(std::move(body));
    }
    for (int i = 0; i < 300; ++i) level.world.stepSimulation(0.02f, 0, 0.02f);
    for (auto _ : state) level.world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BulletStepRestingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
