// The physics layer's queries and step against the same Bullet calls made on the layer's own
// world: same process, same objects, same world configuration, same work. Each Engine/Bullet pair
// gives the layer's overhead as the ratio of their times.
//
// The level: 1,000 static boxes and 100 rigidbodies. Queries: 1,000 raycasts and 1,000 capsule
// casts, with nothing moved, and with one transform moved before each raycast (a static box's, or
// one without a collider). The step: 200 boxes resting on a floor, asleep.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Player.h"

namespace {

using namespace engine;
using physics::ToBt;

constexpr int kBoxes = 1000;
constexpr int kLevelBodies = 100;
constexpr int kQueries = 1000;
constexpr int kRestingBodies = 200;
constexpr float kRayLength = 50.0f;
constexpr float kCastLength = 10.0f;

// Box i of the level: a 40 x 25 grid of 1 m boxes spread over 100 x 62.5 m, heights varying.
Vector3 LevelBox(int i) { return {float(i % 40) * 2.5f, float((i * 7) % 5), float(i / 40) * 2.5f}; }
// Body i: a crate floating above the level (the queries never step the world).
Vector3 LevelBody(int i) { return {float(i % 10) * 10.0f + 1.2f, 8.0f, float(i / 10) * 6.0f + 1.2f}; }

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
        q.push_back({{next() * 100, 2.5f, next() * 62.5f}, Vector3(next() - 0.5f, -0.3f, next() - 0.5f).normalized()});
    return q;
}

struct Level {
    Player player;
    std::vector<Ref<BoxCollider>> boxes;
    Ref<Transform> empty;  // a transform without a collider
    Level() {
        for (int i = 0; i < kBoxes; ++i) {
            Ref<GameObject> go = GameObject::Create("Box");
            go->transform()->set_position(LevelBox(i));
            boxes.push_back(go->AddComponent<BoxCollider>());
        }
        for (int i = 0; i < kLevelBodies; ++i) {
            Ref<GameObject> go = GameObject::Create("Crate");
            go->transform()->set_position(LevelBody(i));
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>();
        }
        empty = GameObject::Create("Marker")->transform();
        Physics::SyncTransforms();
    }
    btDiscreteDynamicsWorld& bt() { return *physics::World::Get().bt(); }
    btCollisionObject& object(int box) { return *physics::World::Get().Rec(boxes[size_t(box)].get())->object; }
};

// The box moved before query i, and where to: it steps up and down by 1 cm.
int MovedBox(int i) { return (i * 37) % kBoxes; }
Vector3 MovedPosition(int i) { return LevelBox(MovedBox(i)) + Vector3(0, (i & 1) ? 0.01f : 0.0f, 0); }

int BareRay(btCollisionWorld& world, const Query& q) {
    btVector3 from = ToBt(q.origin), to = ToBt(q.origin + q.direction * kRayLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world.rayTest(from, to, cb);
    return cb.hasHit();
}

// ---- raycasts --------------------------------------------------------------------------

void BM_EngineRaycast(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Query& q : queries) hits += Physics::Raycast(q.origin, q.direction, hit, kRayLength);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineRaycast)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycast(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        for (const Query& q : queries) hits += BareRay(level.bt(), q);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BulletRaycast)->Unit(benchmark::kMicrosecond);

// One static box moves before each raycast: the layer must see it at once.
void BM_EngineRaycastAfterMove(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kQueries; ++i) {
            level.boxes[size_t(MovedBox(i))]->transform()->set_position(MovedPosition(i));
            const Query& q = queries[size_t(i)];
            hits += Physics::Raycast(q.origin, q.direction, hit, kRayLength);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineRaycastAfterMove)->Unit(benchmark::kMicrosecond);

void BM_BulletRaycastAfterMove(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kQueries; ++i) {
            btCollisionObject& o = level.object(MovedBox(i));
            o.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(MovedPosition(i))));
            level.bt().updateSingleAabb(&o);
            hits += BareRay(level.bt(), queries[size_t(i)]);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BulletRaycastAfterMove)->Unit(benchmark::kMicrosecond);

// A transform with no collider moves before each raycast: Bullet has nothing to do for it.
void BM_EngineRaycastAfterUnrelatedMove(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kQueries; ++i) {
            level.empty->set_position({float(i & 7), 0, 0});
            const Query& q = queries[size_t(i)];
            hits += Physics::Raycast(q.origin, q.direction, hit, kRayLength);
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineRaycastAfterUnrelatedMove)->Unit(benchmark::kMicrosecond);

// ---- capsule casts ---------------------------------------------------------------------

void BM_EngineCapsuleCast(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    for (auto _ : state) {
        int hits = 0;
        RaycastHit hit;
        for (const Query& q : queries)
            hits += Physics::CapsuleCast(q.origin, q.origin + Vector3(0, 1.2f, 0), 0.3f, q.direction, hit, kCastLength);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_EngineCapsuleCast)->Unit(benchmark::kMicrosecond);

// The same answer straight from Bullet: what the capsule overlaps where it starts (reported at
// distance 0), else the nearest hit along the sweep.
void BM_BulletCapsuleCast(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    struct Overlaps : btCollisionWorld::ContactResultCallback {
        int count = 0;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= -1e-4f) ++count;
            return 0;
        }
    };
    for (auto _ : state) {
        int hits = 0;
        for (const Query& q : queries) {
            // The layer's capsule: end spheres 1.2 m apart, centred between them, along y.
            btCapsuleShape capsule(0.3f, 1.2f);
            Vector3 c = q.origin + Vector3(0, 0.6f, 0);
            btTransform a(btQuaternion::getIdentity(), ToBt(c));
            btTransform b(btQuaternion::getIdentity(), ToBt(c + q.direction * kCastLength));
            btCollisionObject probe;
            probe.setCollisionShape(&capsule);
            probe.setWorldTransform(a);
            Overlaps inside;
            level.bt().contactTest(&probe, inside);
            btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
            level.bt().convexSweepTest(&capsule, a, b, cb, 0.0f);
            hits += inside.count > 0 || cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(BM_BulletCapsuleCast)->Unit(benchmark::kMicrosecond);

// ---- adding and removing a collider ----------------------------------------------------

// One box switched off and on again, then a raycast that must see it.
void BM_EngineToggleCollider(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    int i = 0;
    for (auto _ : state) {
        Ref<BoxCollider>& box = level.boxes[size_t(MovedBox(i))];
        box->set_enabled(false);
        box->set_enabled(true);
        const Query& q = queries[size_t(i)];
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(q.origin, q.direction, hit, kRayLength));
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_EngineToggleCollider)->Unit(benchmark::kMicrosecond);

void BM_BulletToggleObject(benchmark::State& state) {
    Level level;
    auto queries = Queries();
    int i = 0;
    for (auto _ : state) {
        btCollisionObject& o = level.object(MovedBox(i));
        level.bt().removeCollisionObject(&o);
        level.bt().addCollisionObject(&o);
        benchmark::DoNotOptimize(BareRay(level.bt(), queries[size_t(i)]));
        i = (i + 1) % kQueries;
    }
}
BENCHMARK(BM_BulletToggleObject)->Unit(benchmark::kMicrosecond);

// ---- the fixed step --------------------------------------------------------------------

// 200 boxes resting on a floor, settled and asleep.
Vector3 RestingBox(int i) { return {float(i % 20) * 1.5f, 0.5f, float(i / 20) * 1.5f}; }

struct RestingScene {
    Player player;
    RestingScene() {
        Ref<GameObject> floor = GameObject::Create("Floor");
        floor->transform()->set_position({15, -0.5f, 7.5f});
        floor->AddComponent<BoxCollider>()->set_size({40, 1, 20});
        for (int i = 0; i < kRestingBodies; ++i) {
            Ref<GameObject> go = GameObject::Create("Crate");
            go->transform()->set_position(RestingBox(i));
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>();
        }
        for (int i = 0; i < 300; ++i) FixedStep();
    }
    // What the frame's fixed step does for physics: the step, then its messages.
    void FixedStep() {
        physics::World& w = physics::World::Get();
        w.Step(0.02f);
        w.DeliverMessages();
    }
};

void BM_EngineStepRestingBodies(benchmark::State& state) {
    RestingScene scene;
    for (auto _ : state) scene.FixedStep();
}
BENCHMARK(BM_EngineStepRestingBodies)->Unit(benchmark::kMicrosecond);

void BM_BulletStepRestingBodies(benchmark::State& state) {
    RestingScene scene;
    btDiscreteDynamicsWorld& world = *physics::World::Get().bt();
    for (auto _ : state) world.stepSimulation(0.02f, 0, 0.02f);
}
BENCHMARK(BM_BulletStepRestingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
