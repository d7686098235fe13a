#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RefHoldTest : public testsupport::EngineTest {};

TEST_F(RefHoldTest, TheRegistryCountsLiveRefsOfTheCurrentObject) {
    Ref<GameObject> go = GameObject::Create("Held");
    const GameObject* raw = go.get();
    const uint32_t base = ObjectRegistry::HoldCount(raw);  // go, and any the engine keeps
    {
        Ref<GameObject> copy = go;
        Ref<Object> widened = go;
        Ref<GameObject> narrowed = widened.As<GameObject>();
        std::vector<Ref<GameObject>> list(3, go);
        EXPECT_EQ(ObjectRegistry::HoldCount(raw), base + 6);
        Ref<GameObject> moved = std::move(copy);  // a moved-from Ref still names its object
        EXPECT_TRUE(copy == go);
        EXPECT_EQ(ObjectRegistry::HoldCount(raw), base + 7);
        list.clear();
        Ref<GameObject>& self = narrowed;
        narrowed = self;
        narrowed = nullptr;
        EXPECT_EQ(ObjectRegistry::HoldCount(raw), base + 3);
    }
    EXPECT_EQ(ObjectRegistry::HoldCount(raw), base);

    // Destroyed: the count goes with the generation; old Refs dying leave the slot's next object alone.
    Ref<GameObject> stale = go;
    Object::DestroyImmediate(go);
    Ref<GameObject> next = GameObject::Create("Next");
    const uint32_t nextBase = ObjectRegistry::HoldCount(next.get());
    stale.reset();
    go.reset();
    EXPECT_EQ(ObjectRegistry::HoldCount(next.get()), nextBase);
}

}  // namespace
