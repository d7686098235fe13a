/*
 * Checks which registered components a registry collects for a position, in what order, and how
 * entries leave it. A probe component stands in for a real one: it accepts positions left of a
 * limit and logs each query, so a test can tell a point that refused from one that was not asked.
 * The fixture's helpers build a probe on its own object and run a query into a fresh list. Results
 * are compared by handle, which still works for a destroyed object.
 */
#include "game/core/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/object/Component.h"
#include "support/EngineFixture.h"

namespace gametest {

// A point that accepts positions left of its limit and remembers what it was asked.
class RegistryProbePoint : public engine::MonoBehaviour {
    ENGINE_COMPONENT(RegistryProbePoint, MonoBehaviour)
public:
    float limitX = 0.0f;
    // Filled before the limit test, so refused positions are logged too.
    std::vector<engine::Vector3> asked;
    bool IsInside(engine::Vector3 p) {
        asked.push_back(p);
        // The comparison is strict: a point with limit 10 refuses x = 10.
        return p.x < limitX;
    }
};

}  // namespace gametest

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using gametest::RegistryProbePoint;
using Registry = game::ComponentRegistry<RegistryProbePoint>;

class ComponentRegistryTest : public testsupport::EngineTest {
protected:
    Ref<RegistryProbePoint> MakePoint(float limitX, bool active = true) {
        Ref<GameObject> go = GameObject::Create("point");
        Ref<RegistryProbePoint> p = go->AddComponent<RegistryProbePoint>();
        p->limitX = limitX;
        go->SetActive(active);
        return p;
    }
    // Starts from an empty list, so the returned flag reflects this query alone; entries already
    // in a list would make it true.
    std::vector<Ref<RegistryProbePoint>> Collect(const Registry& registry, Vector3 at, bool* found = nullptr) {
        std::vector<Ref<RegistryProbePoint>> results;
        const bool any = registry.CollectAt(results, at.x, at.y, at.z);
        if (found) *found = any;
        return results;
    }
};

TEST_F(ComponentRegistryTest, CollectsActivePointsThatAcceptInRegistrationOrder) {
    Registry registry;
    const auto near = MakePoint(10.0f);
    const auto far = MakePoint(1.0f);
    const auto sleeping = MakePoint(10.0f, false);
    const auto second = MakePoint(10.0f);
    for (const auto& p : {near, far, sleeping, second}) registry.Register(p);

    bool found = false;
    // With x = 5, near (limit 10) accepts, far (limit 1) refuses, sleeping is inactive and second
    // accepts, leaving two results.
    const auto results = Collect(registry, Vector3(5, 2, 3), &found);
    EXPECT_TRUE(found);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].SameHandle(near));
    EXPECT_TRUE(results[1].SameHandle(second));
    ASSERT_EQ(near->asked.size(), 1u);
    EXPECT_EQ(near->asked[0], Vector3(5, 2, 3));
    EXPECT_TRUE(sleeping->asked.empty());  // an inactive object is skipped before its test

    Collect(registry, Vector3(20, 0, 0), &found);
    EXPECT_FALSE(found);
}

TEST_F(ComponentRegistryTest, ADisabledRegistryFindsNothingButStillCopiesAll) {
    Registry registry;
    const auto a = MakePoint(10.0f);
    const auto b = MakePoint(10.0f, false);
    registry.Register(a);
    registry.Register(b);
    registry.set_Enabled(false);
    EXPECT_FALSE(registry.get_Enabled());

    // The list starts with one entry to show that a disabled registry returns false even then,
    // unlike an enabled one.
    std::vector<Ref<RegistryProbePoint>> results{a};
    EXPECT_FALSE(registry.CollectAt(results, 0, 0, 0));
    EXPECT_EQ(results.size(), 1u);  // left untouched
    EXPECT_TRUE(a->asked.empty());

    std::vector<Ref<RegistryProbePoint>> all;
    registry.CopyAllTo(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1].SameHandle(b));
}

TEST_F(ComponentRegistryTest, EarlierResultsCountAndDuplicatesAppearTwice) {
    Registry registry;
    const auto p = MakePoint(10.0f);
    const auto refuses = MakePoint(-10.0f);
    registry.Register(refuses);

    // The sole registered point refuses, since 0 < -10 is false, so the true result comes from the
    // entry already in the list.
    std::vector<Ref<RegistryProbePoint>> results{p};
    EXPECT_TRUE(registry.CollectAt(results, 0, 0, 0));
    EXPECT_EQ(results.size(), 1u);

    registry.Register(p);
    registry.Register(p);
    EXPECT_EQ(Collect(registry, Vector3::zero).size(), 2u);

    // Unregistering takes the first occurrence only.
    registry.Unregister(p);
    EXPECT_EQ(Collect(registry, Vector3::zero).size(), 1u);
    registry.Unregister(p);
    registry.Unregister(p);  // no longer listed: nothing happens
    std::vector<Ref<RegistryProbePoint>> all;
    registry.CopyAllTo(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].SameHandle(refuses));
}

TEST_F(ComponentRegistryTest, UnregisterFindsAGoneItemByItsHandle) {
    Registry registry;
    const auto gone = MakePoint(10.0f);
    const auto kept = MakePoint(10.0f);
    registry.Register(gone);
    registry.Register(kept);
    // The object is destroyed while still registered, so the removal has to match a dead reference
    // by handle and must not take the live entry instead.
    engine::Object::DestroyImmediate(gone->gameObject());
    registry.Unregister(gone);
    std::vector<Ref<RegistryProbePoint>> all;
    registry.CopyAllTo(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].SameHandle(kept));
}

}  // namespace
