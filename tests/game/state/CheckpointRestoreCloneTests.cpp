#include "game/state/CheckpointRestoreClone.h"

#include <gtest/gtest.h>

#include "engine/object/Transform.h"
#include "game/fx/UniqueObjectId.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class RestoreRegistryTest : public testsupport::EngineTest {
protected:
    Ref<UniqueObjectId> Identified(const std::string& name, const std::string& id) {
        Ref<UniqueObjectId> uid = GameObject::Create(name)->AddComponent<UniqueObjectId>();
        uid->set_Id(id);
        return uid;
    }
};

TEST_F(RestoreRegistryTest, RegisterAndFind) {
    Ref<UniqueObjectId> a = Identified("A", "a");
    CheckpointRestoreClone::Register(a);
    EXPECT_TRUE(CheckpointRestoreClone::FindById("a") == a->gameObject());
    EXPECT_FALSE(CheckpointRestoreClone::FindById("").IsSet());
    EXPECT_FALSE(CheckpointRestoreClone::FindById("b").IsSet());
    Ref<UniqueObjectId> replacement = Identified("A2", "a");
    CheckpointRestoreClone::Register(replacement);
    EXPECT_TRUE(CheckpointRestoreClone::FindById("a") == replacement->gameObject());
    CheckpointRestoreClone::Register(Ref<UniqueObjectId>());  // reported, nothing else
    EXPECT_EQ(CheckpointRestoreClone::RegistryCount(), 1u);
}

TEST_F(RestoreRegistryTest, CopiesAndObjectsBeingReplacedAreNotRegistrable) {
    struct Case {
        const char* what;
        std::function<void(Ref<GameObject> parent)> mark;
    } cases[] = {
        {"template clone", [](Ref<GameObject> p) { p->AddComponent<CheckpointRestoreClone>()->isTemplateCopy = true; }},
        {"resetting clone", [](Ref<GameObject> p) { p->AddComponent<CheckpointRestoreClone>()->isResetting = true; }},
        {"discarded id", [](Ref<GameObject> p) { p->AddComponent<UniqueObjectId>()->set_IsDiscarded(true); }},
        {"template id", [](Ref<GameObject> p) { p->AddComponent<UniqueObjectId>()->set_IsTemplateCopy(true); }},
    };
    for (const Case& c : cases) {
        Ref<GameObject> parent = GameObject::Create("Parent");
        Ref<UniqueObjectId> child = Identified("Child", std::string("child ") + c.what);
        child->transform()->SetParent(parent->transform());
        EXPECT_TRUE(CheckpointRestoreClone::IsRegistrable(child->gameObject())) << c.what;
        c.mark(parent);
        EXPECT_FALSE(CheckpointRestoreClone::IsRegistrable(child->gameObject())) << c.what;
        CheckpointRestoreClone::Register(child);
        EXPECT_FALSE(CheckpointRestoreClone::FindById(child->get_Id()).IsSet()) << c.what;
    }
}

TEST_F(RestoreRegistryTest, GetIdComponentAddsAndEnsures) {
    Ref<CheckpointRestoreClone> clone = GameObject::Create("Crate")->AddComponent<CheckpointRestoreClone>();
    Ref<UniqueObjectId> id = clone->GetIdComponent();
    ASSERT_TRUE(id);
    EXPECT_FALSE(id->get_Id().empty());
    EXPECT_TRUE(clone->GetIdComponent() == id);
}

TEST_F(RestoreRegistryTest, RegistryIsForgottenWithThePlayer) {
    CheckpointRestoreClone::Register(Identified("A", "a"));
    player.reset();
    EXPECT_EQ(CheckpointRestoreClone::RegistryCount(), 0u);
    player = std::make_unique<engine::Player>();
}

}  // namespace
