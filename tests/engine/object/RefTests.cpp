// Ref<T>: the alive test and the faults after destruction.
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Payload : public MonoBehaviour {
    ENGINE_COMPONENT(Payload, MonoBehaviour)
public:
    int value = 7;
};
using RefTest = testsupport::EngineTest;
}  // namespace

TEST_F(RefTest, UnsetRefIsNotAliveAndThrowsNullReference) {
    Ref<Payload> r;
    EXPECT_FALSE(r.IsSet());
    EXPECT_FALSE(bool(r));
    EXPECT_TRUE(r == nullptr);
    EXPECT_THROW((void)r->value, NullReferenceException);
    EXPECT_EQ(r.get(), nullptr);
}

TEST_F(RefTest, DestroyedObjectIsSetButNotAliveAndThrowsMissingReference) {
    for (bool immediate : {false, true}) {
        auto go = GameObject::Create("a");
        Ref<Payload> p = go->AddComponent<Payload>();
        Ref<Transform> t = go->transform();
        if (immediate) {
            Object::DestroyImmediate(go);
        } else {
            Object::Destroy(go);
            EXPECT_EQ(p->value, 7);  // alive until the frame ends
            Step();
        }
        for (const Ref<Object>& r : {Ref<Object>(go), Ref<Object>(p), Ref<Object>(t)}) {
            EXPECT_TRUE(r.IsSet());
            EXPECT_FALSE(bool(r));
            EXPECT_TRUE(r == nullptr);
            EXPECT_THROW((void)r->name(), MissingReferenceException);
        }
        // A new object may take the freed slot; the old ref must still be dead.
        auto other = GameObject::Create("b")->AddComponent<Payload>();
        EXPECT_FALSE(bool(p));
        EXPECT_TRUE(bool(other));
    }
}

TEST_F(RefTest, DestroyingAComponentLeavesTheObject) {
    auto go = GameObject::Create("a");
    auto p = go->AddComponent<Payload>();
    Object::Destroy(p);
    Step();
    EXPECT_FALSE(bool(p));
    EXPECT_TRUE(bool(go));
    EXPECT_FALSE(go->GetComponent<Payload>().IsSet());
}

TEST_F(RefTest, TransformCannotBeDestroyedAlone) {
    auto go = GameObject::Create("a");
    Object::Destroy(go->transform());
    Step();
    EXPECT_TRUE(bool(go->transform()));
    EXPECT_EQ(Debug::CountOf(LogType::Error), 1);
}

TEST_F(RefTest, EqualityAndConversion) {
    auto go = GameObject::Create("a");
    Ref<Payload> p = go->AddComponent<Payload>();
    Ref<Component> c = p;
    Ref<MonoBehaviour> m = c.As<MonoBehaviour>();
    EXPECT_TRUE(c == p);
    EXPECT_TRUE(m == p);
    EXPECT_FALSE(c.As<Transform>().IsSet());
    EXPECT_TRUE(p->gameObject() == go);
    EXPECT_TRUE(p->transform() == go->transform());
}
