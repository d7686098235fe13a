/*
 * Checks the physics queries against answers worked out by hand from the placed shapes: casts,
 * overlaps, masks, triggers, change stamps, penetration and the listing of shapes. Many tests
 * start from the same two boxes on the x axis, which lie in the path of a ray cast from the origin
 * to the right. Several change a collider and query again without a step between, so they also
 * require queries to see the current scene. Tolerances are part of what is checked, above all in
 * the test of true gaps.
 */
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestSupport.h"
#include "engine/render/Mesh.h"

namespace {

using namespace engine;
using namespace physicstest;

class PhysicsQueryTest : public testsupport::EngineTest {
protected:
    // Two 1 m boxes on the x axis, near at x = 3 (layer 0) and far at x = 6 (layer 8).
    void TwoBoxes() {
        nearBox = MakeBox("Near", {3, 0, 0}, {1, 1, 1}, 0);
        farBox = MakeBox("Far", {6, 0, 0}, {1, 1, 1}, 8);
    }
    // Empty until TwoBoxes runs, so a test calls it before using either.
    Ref<BoxCollider> nearBox, farBox;
};

TEST_F(PhysicsQueryTest, RayAndSphereCastsReturnHitsNearestFirst) {
    TwoBoxes();
    std::vector<RaycastHit> rays = Physics::RaycastAll({0, 0, 0}, Vector3::right, 100);
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_EQ(rays[0].collider, nearBox);
    // The near box is centred at x = 3 with half a metre to each side, so its face is at 2.5; the
    // far one's is at 5.5.
    EXPECT_NEAR(rays[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(rays[0].point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(rays[0].normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(rays[1].collider, farBox);
    EXPECT_NEAR(rays[1].distance, 5.5f, 1e-3f);

    std::vector<RaycastHit> spheres = Physics::SphereCastAll({0, 0, 0}, 0.25f, Vector3::right, 100);
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0].collider, nearBox);
    // The distance is how far the sphere's centre travels: 2.5 - 0.25 = 2.25. The hit point is
    // still on the face, at 2.5.
    EXPECT_NEAR(spheres[0].distance, 2.25f, 2e-3f);
    EXPECT_NEAR(spheres[0].point.x, 2.5f, 2e-3f);
    EXPECT_EQ(spheres[1].collider, farBox);
    EXPECT_NEAR(spheres[1].distance, 5.25f, 2e-3f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    // A reach of 2 ends half a metre before the near face.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 2.0f));
}

TEST_F(PhysicsQueryTest, LayerMasksAndIgnoreLayersFilterEveryQuery) {
    TwoBoxes();
    // Masks hold one bit per layer, so bit 8 selects the far box and the complement selects every
    // other layer.
    const int onlyFar = 1 << 8;
    RaycastHit hit;
    // The near box stands in front but is masked out, so it must not block the ray either.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 100, onlyFar));
    EXPECT_EQ(hit.collider, farBox);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, Vector3::right, hit, 100, onlyFar));
    EXPECT_EQ(hit.collider, farBox);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, ~onlyFar).size(), 1u);
    EXPECT_TRUE(Physics::CheckSphere({6, 0, 0}, 0.1f, onlyFar));
    EXPECT_FALSE(Physics::CheckSphere({6, 0, 0}, 0.1f, 1));
    // The sphere spans x = 2.5 to 6.5, enough to meet both boxes; the mask then leaves one.
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 2.0f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 2.0f, onlyFar).size(), 1u);
    // The Ignore Raycast layer is out of the default mask.
    farBox->gameObject()->set_layer(2);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100).size(), 1u);
}

TEST_F(PhysicsQueryTest, CastStartingInsideAColliderFollowsTheEngine) {
    TwoBoxes();
    // A ray does not hit the box it starts in.
    std::vector<RaycastHit> rays = Physics::RaycastAll({3, 0, 0}, Vector3::right, 100);
    ASSERT_EQ(rays.size(), 1u);
    EXPECT_EQ(rays[0].collider, farBox);
    // A sphere cast reports the box it starts in at distance 0 against the direction.
    std::vector<RaycastHit> spheres = Physics::SphereCastAll({3, 0, 0}, 0.2f, Vector3::right, 100);
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(spheres[0].collider, nearBox);
    EXPECT_EQ(spheres[0].distance, 0.0f);
    EXPECT_EQ(spheres[0].normal, -Vector3::right);
    // A hit at distance 0 carries no contact point: the zero vector here is a placeholder, not a
    // place on the box, so callers must look at the distance before they use the point.
    EXPECT_EQ(spheres[0].point, Vector3::zero);
    EXPECT_EQ(spheres[1].collider, farBox);
}

TEST_F(PhysicsQueryTest, LayerMasksPickCollidersInsideOneBody) {
    // A body of two colliders on different layers: a mask sees only its own.
    Ref<GameObject> body = GameObject::Create("Body");
    // The one Rigidbody sits on the parent. The two boxes have none of their own and become parts
    // of this body once parented.
    body->AddComponent<Rigidbody>()->set_isKinematic(true);
    Ref<BoxCollider> front = MakeBox("Front", {3, 0, 0}, {1, 1, 1}, 8);
    Ref<BoxCollider> back = MakeBox("Back", {6, 0, 0}, {1, 1, 1}, 9);
    front->transform()->SetParent(body->transform());
    back->transform()->SetParent(body->transform());
    RaycastHit hit;
    // The back box must be found although the front box of the same body is nearer, so the mask
    // has to be applied per collider, not per body.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 100, 1 << 9));
    EXPECT_EQ(hit.collider, back);
    // The hit names the child collider, but its rigidbody is the parent's.
    EXPECT_EQ(hit.rigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(Physics::OverlapSphere({4.5f, 0, 0}, 2.0f, 1 << 8), (std::vector<Ref<Collider>>{front}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right, hit, 100, 1 << 10));
}

TEST_F(PhysicsQueryTest, DegenerateQueriesHitNothing) {
    TwoBoxes();
    struct Case {
        const char* name;
        Vector3 direction;
        float distance;
    };
    // A length of -1 must not be read as 1: from x = 2 that would reach the near face at 2.5.
    const Case cases[] = {
        {"zero length", Vector3::right, 0.0f},
        {"negative length", Vector3::right, -1.0f},
        {"zero direction", Vector3::zero, 10.0f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Physics::RaycastAll({2.0f, 0, 0}, c.direction, c.distance).empty()) << c.name;
        // This sphere starts inside the near box, where a valid cast reports a hit at distance 0.
        // A degenerate one must stay empty even there.
        EXPECT_TRUE(Physics::SphereCastAll({3, 0, 0}, 0.2f, c.direction, c.distance).empty()) << c.name;
        EXPECT_TRUE(Physics::CapsuleCastAll({3, 0, 0}, {3, 0.2f, 0}, 0.2f, c.direction, c.distance).empty()) << c.name;
    }
}

TEST_F(PhysicsQueryTest, TriggersAreHitUnlessQueriesSkipThem) {
    TwoBoxes();
    nearBox->set_isTrigger(true);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100).size(), 2u);
    // The argument skips triggers for this call alone, leaving the far box.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore).size(), 1u);
    // The global switch decides for calls that name no trigger interaction; an explicit Collide
    // below still overrides it.
    Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100).size(), 1u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, Vector3::right, 100, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Collide).size(), 2u);
}

TEST_F(PhysicsQueryTest, DisabledAndMovedCollidersAreSeenAtOnce) {
    TwoBoxes();
    // No step runs between the changes and the queries in this test, so each query has to pick up
    // the new state by itself.
    nearBox->set_enabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, farBox);
    nearBox->set_enabled(true);
    nearBox->transform()->set_position({1.5f, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, nearBox);
    // Moved to x = 1.5, the box has its face at 1.0. Doubling the scale below pushes the face out
    // to 1.5 - 1 = 0.5.
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    nearBox->transform()->set_localScale({2, 2, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
    EXPECT_NEAR(nearBox->bounds().size().x, 2.0f, 1e-3f);
}

// A question about a place sees the changes made there since its stamp, and no others: nearby,
// in another cell of the record, across many cells, on other layers, or before the stamp; in a
// short record (read whole) and in a long one (read by place) alike.
class ChangedSinceTest : public PhysicsQueryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChangedSinceTest, SeesWhatChangedWhereAndWhenAsked) {
    TwoBoxes();
    const Ref<BoxCollider> distant = MakeBox("Distant", {300, 0, 200}, {1, 1, 1}, 0);
    Step(2);
    const auto around = [](Vector3 at) { return Bounds(at, {2, 2, 2}); };
    // Taken after the boxes were created and stepped, so their own appearance does not count as a
    // change in the questions below.
    const uint64_t before = Physics::changeStamp();
    EXPECT_FALSE(Physics::ChangedSince(before, around({3, 0, 0}), ~0));
    // The parameter only changes how much is recorded. The fillers lie around x = -5000, so the
    // answers must be the same with and without them.
    if (GetParam())  // a long record: a hundred boxes appear far from every question below
        for (int i = 0; i < 100; ++i) MakeBox("Filler", {-5000.0f + float(i), 0, 0}, {1, 1, 1}, 0);

    nearBox->transform()->set_position({3.2f, 0, 0});
    EXPECT_TRUE(Physics::ChangedSince(before, around({3, 0, 0}), ~0));
    // The moved box is on layer 0, and the mask asks for layer 8 only.
    EXPECT_FALSE(Physics::ChangedSince(before, around({3, 0, 0}), 1 << 8)) << "another layer";
    EXPECT_FALSE(Physics::ChangedSince(before, around({6, 0, 0}), 1 << 8)) << "the far box stood still";
    EXPECT_FALSE(Physics::ChangedSince(before, around({300, 0, 200}), ~0)) << "another cell";
    // A stamp taken now already covers the move, so only later changes would count.
    EXPECT_FALSE(Physics::ChangedSince(Physics::changeStamp(), around({3, 0, 0}), ~0)) << "after the change";

    // Far from the origin, and a change spanning many cells, seen from every place it covers.
    distant->transform()->set_position({301, 0, 200});
    // Covers x and z from -1000 to 1000 but y only from -5.5 to -4.5. The questions at (-700, -5,
    // 600) and (-700, 5, 600) therefore differ in height alone, and only the first may see it.
    const Ref<BoxCollider> wide = MakeBox("Wide", {0, -5, 0}, {2000, 1, 2000}, 0);
    EXPECT_TRUE(Physics::ChangedSince(before, around({300, 0, 200}), ~0));
    EXPECT_TRUE(Physics::ChangedSince(before, around({-700, -5, 600}), ~0));
    EXPECT_FALSE(Physics::ChangedSince(before, around({-700, 5, 600}), ~0)) << "above the wide box";
    // A question spanning many cells reads every change.
    EXPECT_TRUE(Physics::ChangedSince(before, Bounds({150, 0, 100}, {400, 2, 400}), ~0));

    // Steps later the record of that time is gone; a fresh stamp sees nothing until a change.
    Step(3);
    // Nothing ever changed at this place. With the record gone the answer has to be true, since a
    // false one would let a caller keep stale results; a needless true costs it only a refresh.
    EXPECT_TRUE(Physics::ChangedSince(before, around({-50, 40, -50}), ~0)) << "too long ago to know";
    const uint64_t later = Physics::changeStamp();
    // A single step must not lose the record: the questions that follow still expect an exact
    // false for this stamp.
    Step();
    // Fillers again, so that the record following the new stamp is long as well.
    if (GetParam())
        for (int i = 0; i < 100; ++i) MakeBox("Filler", {-6000.0f + float(i), 0, 0}, {1, 1, 1}, 0);
    EXPECT_FALSE(Physics::ChangedSince(later, around({3.2f, 0, 0}), ~0));
    EXPECT_FALSE(Physics::ChangedSince(later, around({301, 0, 200}), ~0));
    // Disabling moves nothing, yet it counts as a change at the place where the collider was.
    distant->set_enabled(false);
    EXPECT_TRUE(Physics::ChangedSince(later, around({301, 0, 200}), ~0));
    EXPECT_FALSE(Physics::ChangedSince(later, around({3.2f, 0, 0}), ~0));
}

// Runs the test twice, with the parameter giving the name suffix: false is Short, true is Long.
INSTANTIATE_TEST_SUITE_P(Records, ChangedSinceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Long" : "Short"; });

TEST_F(PhysicsQueryTest, KinematicCapsuleSweptAlongTheFloorStopsAtTheWall) {
    MakeBox("Floor", {0, -0.5f, 0}, {40, 1, 10});
    Ref<BoxCollider> wall = MakeBox("Wall", {5, 1.5f, 0}, {1, 3, 4});
    Ref<GameObject> character = GameObject::Create("Character");
    character->set_layer(9);
    // The floor's top is at y = 0; starting 0.01 above it keeps the capsule from overlapping the
    // floor.
    character->transform()->set_position({0, 0.01f, 0});
    Ref<CapsuleCollider> capsule = character->AddComponent<CapsuleCollider>();
    capsule->set_radius(0.3f);
    capsule->set_height(1.8f);
    capsule->set_center({0, 0.9f, 0});
    character->AddComponent<Rigidbody>()->set_isKinematic(true);
    // Leaves out the character's own layer. Each cast starts inside the character's collider and
    // would otherwise report that one at distance 0.
    const int mask = ~(1 << 9);
    const float step = 0.1f;
    for (int i = 0; i < 100; ++i) {
        Vector3 p = character->transform()->position();
        // Centres of the capsule's two end spheres: with height 1.8 and radius 0.3 they lie 0.3
        // and 1.8 - 0.3 = 1.5 above the feet.
        Vector3 low = p + Vector3(0, 0.3f, 0), high = p + Vector3(0, 1.5f, 0);
        RaycastHit hit;
        if (Physics::CapsuleCast(low, high, 0.3f, Vector3::right, hit, step, mask)) {
            EXPECT_EQ(hit.collider, wall);
            EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
            EXPECT_NEAR(hit.normal.y, 0.0f, 1e-3f);
            // Wherever the hit is found, position plus distance must be the stopping place: the
            // wall's face at 4.5 less the radius, 4.2.
            EXPECT_NEAR(p.x + hit.distance, 4.5f - 0.3f, 2e-3f);
            EXPECT_NEAR(hit.point.x, 4.5f, 2e-3f);
            // Moves by the free gap only, so the capsule ends touching the wall rather than a full
            // step into it.
            character->transform()->set_position(p + Vector3::right * hit.distance);
            break;
        }
        character->transform()->set_position(p + Vector3::right * step);
        Step(1, 0.02f);
    }
    // Also fails if no cast ever hit, because 100 steps of 0.1 would have ended at x = 10.
    EXPECT_NEAR(character->transform()->position().x, 4.2f, 2e-3f);
    // All hits along a longer sweep: the wall only, not the floor it slides over.
    Vector3 p = character->transform()->position();
    auto all = Physics::CapsuleCastAll(p + Vector3(-1, 0.3f, 0), p + Vector3(-1, 1.5f, 0), 0.3f, Vector3::right, 5, mask);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NEAR(all[0].distance, 1.0f, 2e-3f);
    // Shifted 0.2 to the right, the capsule reaches x = 4.7, inside the wall. In the next check a
    // radius of 0.29 reaches only 4.49 and stays 0.02 above the floor, so it must be free.
    EXPECT_TRUE(Physics::CheckCapsule(p + Vector3(0.2f, 0.3f, 0), p + Vector3(0.2f, 1.5f, 0), 0.3f, mask));
    EXPECT_FALSE(Physics::CheckCapsule(p + Vector3(0, 0.3f, 0), p + Vector3(0, 1.5f, 0), 0.29f, mask));
}

TEST_F(PhysicsQueryTest, CastsAndRaysMeasureTheTrueGapToFacesEdgesCornersAndCurves) {
    // Bullet rounds a box's edges and corners by its margin and stops its casts within a
    // tolerance; the queries answer the distance to the shapes as they are.
    MakeBox("Wall", {5, 1.5f, 0}, {1, 3, 4});           // face at x = 4.5
    MakeBox("Kerb", {10.5f, 0.15f, 0}, {1, 0.3f, 4});   // top edge at x = 10, y = 0.3
    MakeBox("Block", {15.5f, 0.5f, 0.5f}, {1, 1, 1});   // corner at (15, 1, 1)
    Ref<GameObject> ballObject = GameObject::Create("Ball");
    ballObject->transform()->set_position({20, 1, 0});
    ballObject->AddComponent<SphereCollider>()->set_radius(0.5f);
    Ref<GameObject> logObject = GameObject::Create("Log");  // a capsule lying along z
    logObject->transform()->set_position({25, 1, 0});
    Ref<CapsuleCollider> log = logObject->AddComponent<CapsuleCollider>();
    log->set_radius(0.4f);
    // The height includes the round ends: the straight part runs 1.5 - 0.4 = 1.1 to each side, so
    // a touch at z = 0.5 is on the curved side.
    log->set_height(3.0f);
    log->set_direction(2);
    constexpr float r = 0.3f;
    enum Kind { kRay, kSphere, kCapsule };
    // Touching places come from Pythagoras. For two spheres the centres are 0.3 + 0.5 = 0.8 apart
    // and differ by 0.2 in y, so x differs by sqrt(0.64 - 0.04), about 0.775. The contact lies 0.5
    // / 0.8 of the way from the ball's centre, which puts its y at 1 + 0.2 * 0.625 = 1.125.
    const struct {
        const char* name;
        Kind kind;
        const char* collider;
        Vector3 touching;  // the origin from which the query just touches the collider
        Vector3 point;     // where (a flat side meets a face anywhere along it: then its x only)
        // Set for the upright capsule against the wall: they meet along a whole line, so any
        // height on it is a right answer.
        bool anywhereAlong = false;
    } cases[] = {
        {"capsule to a face", kCapsule, "Wall", {4.5f - r, 0.3f, 0}, {4.5f, 0.3f, 0}, true},
        {"capsule to a kerb's edge", kCapsule, "Kerb", {10 - std::sqrt(r * r - 0.03f * 0.03f), 0.33f, 0}, {10, 0.3f, 0}},
        {"sphere to a corner", kSphere, "Block", {15 - std::sqrt(r * r - 0.02f), 1.1f, 1.1f}, {15, 1, 1}},
        {"sphere to a sphere", kSphere, "Ball", {20 - std::sqrt(0.64f - 0.04f), 1.2f, 0}, {20 - 0.5f * std::sqrt(0.6f) / 0.8f, 1.125f, 0}},
        {"sphere to a capsule's side", kSphere, "Log", {25 - std::sqrt(0.49f - 0.0625f), 1.25f, 0.5f},
         {25 - 0.4f * std::sqrt(0.4275f) / 0.7f, 1 + 0.4f * 0.25f / 0.7f, 0.5f}},
        {"ray to a face", kRay, "Wall", {4.5f, 1, 0}, {4.5f, 1, 0}},
        {"ray just under an edge", kRay, "Kerb", {10, 0.299f, 0}, {10, 0.299f, 0}},
        {"ray beside a corner", kRay, "Block", {15, 0.999f, 0.999f}, {15, 0.999f, 0.999f}},
        {"ray to a sphere", kRay, "Ball", {20 - std::sqrt(0.25f - 0.16f), 1.4f, 0}, {20 - std::sqrt(0.09f), 1.4f, 0}},
    };
    for (const auto& k : cases)
        for (const float gap : {0.0005f, 0.0026f, 0.02f, 0.3f}) {
            SCOPED_TRACE(testing::Message() << k.name << ", gap " << gap);
            // Backing off along the cast direction makes the expected distance exactly the gap.
            const Vector3 origin = k.touching - Vector3::right * gap;
            auto cast = [&](float length) {
                std::vector<RaycastHit> hits;
                if (k.kind == kRay) hits = Physics::RaycastAll(origin, Vector3::right, length);
                else if (k.kind == kSphere) hits = Physics::SphereCastAll(origin, r, Vector3::right, length);
                else hits = Physics::CapsuleCastAll(origin, origin + Vector3(0, 1.2f, 0), r, Vector3::right, length);
                // Keeps only the collider under test, so that the hit counts below speak of it
                // alone.
                std::erase_if(hits, [&](const RaycastHit& h) { return h.collider->gameObject()->name() != k.collider; });
                return hits;
            };
            // Reaches just 0.0001 past the contact, so a query that stops early or late by more
            // than that is caught. The shorter cast below stays valid, as the smallest gap still
            // leaves a length of 0.0004.
            const std::vector<RaycastHit> hits = cast(gap + 1e-4f);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_NEAR(hits[0].distance, gap, 2e-5f);
            if (k.anywhereAlong) EXPECT_NEAR(hits[0].point.x, k.point.x, 1e-4f);
            else EXPECT_NEAR((hits[0].point - k.point).magnitude(), 0.0f, 1e-4f);
            EXPECT_TRUE(cast(gap - 1e-4f).empty()) << "a cast a little short of the gap meets nothing";
        }
}

TEST_F(PhysicsQueryTest, IgnoreLayerCollisionIsSymmetricAndResetsWithThePlayer) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5));
    Physics::IgnoreLayerCollision(3, 5);
    // Set as (3, 5) and read as (5, 3), so the order of the layers must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(5, 3));
    Physics::IgnoreLayerCollision(5, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5));
    // Set once more, so that the new player has something to clear.
    Physics::IgnoreLayerCollision(3, 5);
    // The old player has to go first: assigning directly would construct the second one while the
    // first is still alive.
    player.reset();
    player = std::make_unique<Player>();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5));
}

TEST_F(PhysicsQueryTest, ComputePenetrationGivesTheShortestWayOut) {
    TwoBoxes();
    Ref<GameObject> go = GameObject::Create("Ball");
    Ref<SphereCollider> ball = go->AddComponent<SphereCollider>();
    ball->set_radius(0.5f);
    Vector3 dir;
    float dist = 0;
    // The poses are arguments, so the ball is tested at x = 2.2 without being moved there. It
    // reaches 2.7, 0.2 past the face at 2.5, and the shortest way out for the ball is along -x. At
    // x = 1 it ends at 1.5 and does not touch.
    ASSERT_TRUE(Physics::ComputePenetration(ball, {2.2f, 0, 0}, Quaternion::identity, nearBox, {3, 0, 0},
                                            Quaternion::identity, dir, dist));
    EXPECT_NEAR(dir.x, -1.0f, 1e-3f);
    EXPECT_NEAR(dist, 0.2f, 2e-3f);
    EXPECT_FALSE(Physics::ComputePenetration(ball, {1.0f, 0, 0}, Quaternion::identity, nearBox, {3, 0, 0},
                                             Quaternion::identity, dir, dist));
}

TEST_F(PhysicsQueryTest, MeshColliderHitsGiveTriangleAndTextureCoordinate) {
    Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_vertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}});
    // The winding makes both triangles face up; reversed, the downward ray would meet their backs
    // and miss.
    mesh->set_triangles({0, 2, 1, 0, 3, 2});
    mesh->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Ref<GameObject> go = GameObject::Create("Ground");
    Ref<MeshCollider> mc = go->AddComponent<MeshCollider>();
    mc->set_sharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 2, -0.5f}, Vector3::down, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 0);
    // The uv runs from 0 to 1 across the 2 m square, so x = 0.5 gives (0.5 + 1) / 2 = 0.75 and z =
    // -0.5 gives 0.25. The point lies on the side of the diagonal that belongs to the first
    // triangle.
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3f);
    EXPECT_NEAR(hit.textureCoord.y, 0.25f, 1e-3f);
    // The back of a triangle is not hit.
    EXPECT_FALSE(Physics::Raycast({0.5f, -2, -0.5f}, Vector3::up, hit));
}

TEST_F(PhysicsQueryTest, ForEachColliderListsWorldShapes) {
    TwoBoxes();
    Ref<GameObject> go = GameObject::Create("Pill");
    go->transform()->set_position({0, 2, 0});
    go->transform()->set_localScale({2, 2, 2});
    Ref<CapsuleCollider> cap = go->AddComponent<CapsuleCollider>();
    cap->set_direction(0);
    std::vector<ColliderShape> shapes;
    Physics::ForEachCollider([&](const ColliderShape& s) { shapes.push_back(s); });
    ASSERT_EQ(shapes.size(), 3u);
    // The shapes are expected in the order of creation, with the capsule last.
    EXPECT_EQ(shapes[0].collider, nearBox);
    EXPECT_EQ(shapes[0].kind, ColliderShape::Kind::Box);
    EXPECT_NEAR(shapes[0].size.x, 1.0f, 1e-4f);
    EXPECT_EQ(shapes[2].kind, ColliderShape::Kind::Capsule);
    // Radius and height were left at their defaults, 0.5 and 2; the listing reports world sizes,
    // doubled by the scale.
    EXPECT_NEAR(shapes[2].radius, 1.0f, 1e-4f);
    EXPECT_NEAR(shapes[2].height, 4.0f, 1e-4f);
    EXPECT_EQ(shapes[2].direction, 0);
    EXPECT_EQ(shapes[2].center, Vector3(0, 2, 0));
}

}  // namespace
