// Ref<T>: the alive test and the faults after destruction.
#include <map>
#include <unordered_map>

#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Payload : public MonoBehaviour {
    ENGINE_COMPONENT(Payload, MonoBehaviour)
public:
    int value = 7;
};
using RefTest = testsupport::EngineTest;

// An object whose storage is always the same buffer, so that a new one lives exactly where the
// destroyed one did (the allocator may do that at any time; here it always does).
alignas(std::max_align_t) unsigned char gSameStorage[256];
class SameAddress : public Object {
    ENGINE_TYPE(SameAddress, Object)
public:
    static void* operator new(size_t) { return gSameStorage; }
    static void operator delete(void*) {}
};
static_assert(sizeof(SameAddress) <= sizeof(gSameStorage));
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
    EXPECT_TRUE(go->GetComponent<Payload>() == p);  // still there until the frame ends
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

TEST_F(RefTest, MapsKeyedByRefTellAnObjectFromOneMadeWhereItLived) {
    Ref<SameAddress> old = Object::CreateObject<SameAddress>();
    std::map<Ref<SameAddress>, int> ordered{{old, 1}};
    std::unordered_map<Ref<SameAddress>, int> hashed{{old, 1}};
    Object::DestroyImmediate(old);
    Ref<SameAddress> fresh = Object::CreateObject<SameAddress>();
    ASSERT_EQ(fresh.identity(), old.identity());  // same address, and the same registry slot
    EXPECT_EQ(ordered.count(fresh), 0u);
    EXPECT_EQ(hashed.count(fresh), 0u);
    ordered[fresh] = 2;
    hashed[fresh] = 2;
    EXPECT_EQ(ordered.size(), 2u);
    EXPECT_EQ(hashed.size(), 2u);
    // Once both are gone they are still two keys: erasing one leaves the other's entry.
    Object::DestroyImmediate(fresh);
    EXPECT_TRUE(old == fresh);  // as engine refs, both are null
    ordered.erase(fresh);
    hashed.erase(fresh);
    ASSERT_EQ(ordered.size(), 1u);
    ASSERT_EQ(hashed.size(), 1u);
    EXPECT_EQ(ordered.begin()->second, 1);
    EXPECT_EQ(hashed.begin()->second, 1);
    EXPECT_EQ(ordered.count(old), 1u);
    EXPECT_EQ(hashed.count(old), 1u);
}
