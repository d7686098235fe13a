#include "game/fx/UniqueObjectId.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/EngineFixture.h"

namespace {

using namespace game;

class UniqueObjectIdTest : public testsupport::EngineTest {};

TEST_F(UniqueObjectIdTest, EnsureIdMakesNameSeparatorAndVersion4Uuid) {
    Ref<UniqueObjectId> id = GameObject::Create("Lever")->AddComponent<UniqueObjectId>();
    EXPECT_TRUE(id->EnsureId());
    const std::string prefix = std::string("Lever") + UniqueObjectId::kSeparator;
    ASSERT_EQ(id->get_Id().rfind(prefix, 0), 0u);
    const std::string uuid = id->get_Id().substr(prefix.size());
    ASSERT_EQ(uuid.size(), 36u);
    for (size_t i = 0; i < uuid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(uuid[i], '-');
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(uuid[i])) && !std::isupper(static_cast<unsigned char>(uuid[i])));
        }
    }
    EXPECT_EQ(uuid[14], '4');
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos);
    const std::string first = id->get_Id();
    EXPECT_FALSE(id->EnsureId());
    EXPECT_EQ(id->get_Id(), first);
}

TEST_F(UniqueObjectIdTest, SameNamesGetDifferentIdsAndCopiesKeepTheirs) {
    Ref<UniqueObjectId> a = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    Ref<UniqueObjectId> b = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    a->EnsureId();
    b->EnsureId();
    EXPECT_NE(a->get_Id(), b->get_Id());
    a->set_IsTemplateCopy(true);
    Ref<GameObject> copy = Object::Instantiate(a->gameObject()).As<GameObject>();
    EXPECT_EQ(copy->GetComponent<UniqueObjectId>()->get_Id(), a->get_Id());
    EXPECT_TRUE(copy->GetComponent<UniqueObjectId>()->get_IsTemplateCopy());
    a->ClearId();
    EXPECT_TRUE(a->get_Id().empty());
    EXPECT_TRUE(a->EnsureId());
}

}  // namespace
