// The type test behind GetComponent and the searches: a class is each of its bases.
#include <gtest/gtest.h>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// The four classes form a small tree: Level3 derives from Level2 and Level2 from Level1, while
// Sibling branches off Level1.
class Level1 : public MonoBehaviour {
    ENGINE_COMPONENT(Level1, MonoBehaviour)
};
class Level2 : public Level1 {
    ENGINE_COMPONENT(Level2, Level1)
};
class Level3 : public Level2 {
    ENGINE_COMPONENT(Level3, Level2)
};
class Sibling : public Level1 {
    ENGINE_COMPONENT(Sibling, Level1)
};
using TypeTest = testsupport::EngineTest;
}  // namespace

TEST_F(TypeTest, AClassIsEachOfItsBasesAndNothingElse) {
    struct Case {
        const TypeInfo& type;
        const TypeInfo& other;
        bool is;
    };
    // The true rows climb from Level3 through every base to Object. The false rows ask downwards,
    // across to a sibling branch, and between engine types that part early: a Transform is not a
    // MonoBehaviour, and a GameObject is an Object but not a Component.
    const Case cases[] = {
        {Level3::StaticType(), Level3::StaticType(), true},
        {Level3::StaticType(), Level2::StaticType(), true},
        {Level3::StaticType(), Level1::StaticType(), true},
        {Level3::StaticType(), MonoBehaviour::StaticType(), true},
        {Level3::StaticType(), Component::StaticType(), true},
        {Level3::StaticType(), Object::StaticType(), true},
        {Level1::StaticType(), Level3::StaticType(), false},
        {Sibling::StaticType(), Level2::StaticType(), false},
        {Level2::StaticType(), Sibling::StaticType(), false},
        {Transform::StaticType(), MonoBehaviour::StaticType(), false},
        {GameObject::StaticType(), Object::StaticType(), true},
        {GameObject::StaticType(), Component::StaticType(), false},
        {Object::StaticType(), Level1::StaticType(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type.IsA(c.other), c.is) << c.type.name << " is a " << c.other.name;
}

// A type whose base was set by hand (no ancestors recorded) is still tested correctly, either way.
TEST_F(TypeTest, ABaseSetByHandFallsBackToTheBaseChain) {
    TypeInfo custom;
    custom.name = "Custom";
    // Assigns the pointer directly instead of calling SetBase.
    custom.base = &Level2::StaticType();
    TypeInfo below;
    below.name = "Below";
    // Set the regular way, but on a base that itself was not, so the test on Below must get past
    // Custom to reach Level1.
    below.SetBase(custom);
    EXPECT_TRUE(custom.IsA(Level1::StaticType()));
    EXPECT_FALSE(custom.IsA(Sibling::StaticType()));
    EXPECT_TRUE(below.IsA(custom));
    EXPECT_TRUE(below.IsA(Level1::StaticType()));
    EXPECT_FALSE(below.IsA(Sibling::StaticType()));
    // Level3 and Custom share the base Level2, which makes neither of them the other.
    EXPECT_FALSE(Level3::StaticType().IsA(custom));
}

TEST_F(TypeTest, GetComponentFindsTheFirstOfAClassOrItsSubclasses) {
    auto go = GameObject::Create("a");
    auto sibling = go->AddComponent<Sibling>();
    auto deep = go->AddComponent<Level3>();
    // Both components are a Level1, and the one added first is returned, even though the other is
    // also a match.
    EXPECT_EQ(go->GetComponent<Level1>(), sibling);
    // Sibling is not a Level2, so the search passes over it and finds the Level3 behind it.
    EXPECT_EQ(go->GetComponent<Level2>(), deep);
    EXPECT_EQ(go->GetComponent<MonoBehaviour>(), sibling);
    EXPECT_EQ(go->GetComponents<Level1>().size(), 2u);
}
