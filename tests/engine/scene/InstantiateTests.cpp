#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneProbe.h"

using namespace engine;
using testsupport::SceneProbe;

namespace {

class InstantiateTest : public testsupport::SceneTest {};

TEST_F(InstantiateTest, PrefabCopiesRemapInternalReferencesAndShareExternalOnes) {
    Ref<GameObject> prefab = Resources::Load<GameObject>("Prefabs/Box");
    ASSERT_TRUE(prefab);
    Ref<GameObject> outside = GameObject::Create("Outside");
    prefab->GetComponent<SceneProbe>()->external = outside;

    auto a = Object::Instantiate(prefab, Vector3(1, 0, 0), Quaternion::identity);
    auto b = Object::Instantiate(prefab, Vector3(2, 0, 0), Quaternion::identity);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->name(), "Box(Clone)");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_TRUE(b->transform()->position() == Vector3(2, 0, 0));

    for (auto& copy : {a, b}) {
        auto probe = copy->GetComponent<SceneProbe>();
        Ref<GameObject> lid = copy->transform()->Find("Lid")->gameObject();
        EXPECT_TRUE(probe->target == lid);                          // inside: the copy's own lid
        EXPECT_TRUE(lid->GetComponent<SceneProbe>()->peer == probe);  // and back
        EXPECT_TRUE(probe->external == outside);                    // outside: shared
        EXPECT_EQ(probe->awakes, 1);
        EXPECT_TRUE(probe->targetSetInAwake);  // Awake after the whole copy was built
        EXPECT_TRUE(lid->transform()->position() == copy->transform()->position() + Vector3(0, 1, 0));
    }
    EXPECT_FALSE(a->GetComponent<SceneProbe>()->target == b->GetComponent<SceneProbe>()->target);
    // The template itself never wakes and is not part of any loaded scene.
    EXPECT_EQ(prefab->GetComponent<SceneProbe>()->awakes, 0);
    EXPECT_FALSE(GameObject::Find("Box"));
    EXPECT_EQ(Object::FindObjectsOfType<SceneProbe>().size(), 4u);
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<SceneProbe>().size(), 6u);
}

TEST_F(InstantiateTest, LiveHierarchyCopiesUnderAParentAndTypedForms) {
    Ref<GameObject> root = GameObject::Create("Root");
    Ref<GameObject> kid = GameObject::Create("Kid");
    kid->transform()->SetParent(root->transform(), false);
    kid->transform()->set_localPosition({0, 2, 0});
    kid->SetActive(false);
    auto rp = root->AddComponent<SceneProbe>();
    auto kp = kid->AddComponent<SceneProbe>();
    rp->target = kid;
    rp->peer = kp;
    rp->speed = 4;
    rp->set_enabled(false);
    Ref<GameObject> holder = GameObject::Create("Holder");
    holder->transform()->set_position({10, 0, 0});

    // Component form: the whole game object is copied and the copy's component comes back.
    Ref<SceneProbe> copy = Object::Instantiate(rp, holder->transform());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy == rp);
    EXPECT_EQ(copy->gameObject()->name(), "Root(Clone)");
    EXPECT_TRUE(copy->transform()->parent() == holder->transform());
    EXPECT_TRUE(copy->transform()->position() == Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(copy->speed, 4);
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(copy->awakes, 1);  // Awake runs for a disabled behaviour on an active object
    EXPECT_EQ(copy->enables, 0);
    ASSERT_TRUE(copy->target.IsSet());
    EXPECT_FALSE(copy->target == kid);
    EXPECT_FALSE(copy->target->activeSelf());  // the child's own flag is kept
    EXPECT_TRUE(copy->peer == copy->target->GetComponent<SceneProbe>());
    EXPECT_EQ(copy->peer->awakes, 0);
    EXPECT_EQ(copy->target->name(), "Kid");  // only the copied root is renamed

    // Cast form: refuses a copy of the wrong type before copying.
    Ref<Object> asObject = root;
    size_t live = ObjectRegistry::LiveCount();
    EXPECT_THROW(Object::Instantiate<SceneProbe>(asObject), InvalidCastException);
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
    Ref<GameObject> viaCast = Object::Instantiate<GameObject>(asObject);
    EXPECT_TRUE(viaCast);
    EXPECT_THROW(Object::Instantiate(Ref<Object>()), ArgumentException);
}

TEST_F(InstantiateTest, AssetsCopyFieldByField) {
    Ref<TextAsset> text = Resources::Load<TextAsset>("Text/Hello");
    ASSERT_TRUE(text);
    Ref<TextAsset> copy = Object::Instantiate(text);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Hello(Clone)");
    EXPECT_EQ(copy->text(), "Hello, fox.");
    EXPECT_EQ(copy->bytes(), text->bytes());
}

}  // namespace

namespace {
// Destroys itself as soon as it wakes (a one-shot spawner, say).
class SelfDestroying : public MonoBehaviour {
    ENGINE_COMPONENT(SelfDestroying, MonoBehaviour)
public:
    static inline bool armed = false;
    void Awake() override {
        if (armed) Object::DestroyImmediate(Ref<Object>(this));
    }
};
}  // namespace

TEST_F(InstantiateTest, ACopyThatDestroysItselfInAwakeGivesADeadHandle) {
    auto original = GameObject::Create("Spawner")->AddComponent<SelfDestroying>();
    SelfDestroying::armed = true;
    Ref<SelfDestroying> copy = Object::Instantiate(original);
    SelfDestroying::armed = false;
    EXPECT_FALSE(bool(copy));
    EXPECT_TRUE(bool(original));
    EXPECT_TRUE(GameObject::Find("Spawner(Clone)"));  // its object stays
}
