/*
 * Checks three kinds of singleton: a component created on first use, a component that outlives its
 * scene and destroys later duplicates, and a plain object without the engine. The component
 * instances are held in static state, which is forgotten when the player is torn down. The probe
 * classes keep counters and the answers they got in their awake, which the tests read afterwards.
 */
#include "game/core/Singleton.h"

#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "support/EngineFixture.h"

namespace gametest {

// Stores itself in its awake, as the game manager does.
class SelfStoringSingleton : public game::Singleton<SelfStoringSingleton> {
    ENGINE_COMPONENT(SelfStoringSingleton, MonoBehaviour)
public:
    // Static, so it keeps counting from test to test; a test must set it to zero before relying on
    // it.
    static inline int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        set_Instance(engine::Ref<SelfStoringSingleton>(this));
    }
};

class KeptSingleton : public game::PersistentSingleton<KeptSingleton> {
    ENGINE_COMPONENT(KeptSingleton, MonoBehaviour)
public:
    bool registered = false;
    bool secondAnswer = false;

protected:
    // Registers twice to record both answers. A refused duplicate skips the second call, so its
    // secondAnswer stays false.
    void Awake() override {
        const engine::Ref<KeptSingleton> self(this);
        registered = RegisterInstance(self, self);
        if (registered) secondAnswer = RegisterInstance(self, self);
    }
};

// Used as a second base, so that each new singleton object raises the count through its
// constructor.
struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
};
struct CountedSingleton : game::PlainSingleton<CountedSingleton>, Counted {};

}  // namespace gametest

namespace {

using namespace gametest;
using engine::GameObject;
using engine::Ref;

class SingletonTest : public testsupport::EngineTest {};

TEST_F(SingletonTest, InstanceIsCreatedOnceOnAnObjectNamedAfterTheClass) {
    SelfStoringSingleton::awakes = 0;
    EXPECT_FALSE(SelfStoringSingleton::get_HasInstance());
    const size_t before = engine::ObjectRegistry::LiveCount();
    Ref<SelfStoringSingleton> first = SelfStoringSingleton::get_Instance();
    Ref<SelfStoringSingleton> second = SelfStoringSingleton::get_Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(SelfStoringSingleton::awakes, 1);
    EXPECT_EQ(first->gameObject()->name(), "SelfStoringSingleton");
    // One game object with its transform and the component.
    EXPECT_EQ(engine::ObjectRegistry::LiveCount(), before + 3);
}

TEST_F(SingletonTest, DestroyedInstanceStillCountsAsPresent) {
    Ref<SelfStoringSingleton> first = SelfStoringSingleton::get_Instance();
    engine::Object::Destroy(first->gameObject());
    Step();
    // The stored reference stays set after its object is gone, so presence is reported although
    // the reference itself tests false, and no replacement is created.
    EXPECT_TRUE(SelfStoringSingleton::get_HasInstance());
    EXPECT_FALSE(SelfStoringSingleton::get_Instance());  // the stored, destroyed component
}

TEST_F(SingletonTest, InstancesAreForgottenWhenThePlayerIsTornDown) {
    SelfStoringSingleton::get_Instance();
    // Reset first: assigning the new player directly would construct it while the old one still
    // lives.
    player.reset();
    player = std::make_unique<engine::Player>();
    EXPECT_FALSE(SelfStoringSingleton::get_HasInstance());
}

TEST_F(SingletonTest, PersistentSingletonKeepsTheFirstAndDestroysDuplicates) {
    Ref<KeptSingleton> first = KeptSingleton::get_Instance();
    EXPECT_TRUE(first->registered);
    EXPECT_TRUE(first->secondAnswer);  // registering itself again answers true
    Ref<GameObject> other = GameObject::Create("Other");
    Ref<KeptSingleton> duplicate = other->AddComponent<KeptSingleton>();
    EXPECT_FALSE(duplicate->registered);
    // The duplicate is destroyed with its whole game object, but only once a frame has run.
    Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(KeptSingleton::get_Instance(), first);
    EXPECT_EQ(first->gameObject()->scene(), engine::Runtime::Get().DontDestroyScene());
}

TEST_F(SingletonTest, PlainSingletonResetMakesANewObject) {
    EXPECT_FALSE(CountedSingleton::get_HasInstance());
    const int before = Counted::made;
    CountedSingleton* a = CountedSingleton::get_Instance();
    EXPECT_EQ(CountedSingleton::get_Instance(), a);
    EXPECT_EQ(Counted::made, before + 1);
    // The second object is proved by the count and not by its address, since the allocator may
    // hand out the same address again.
    CountedSingleton::ResetInstance();
    EXPECT_FALSE(CountedSingleton::get_HasInstance());
    CountedSingleton::get_Instance();
    EXPECT_EQ(Counted::made, before + 2);
}

}  // namespace
