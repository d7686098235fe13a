// The demo's areas: each is a root at the origin, so the objects it holds stand where their own
// transforms say, and its markers are bare places that no search by component type finds.
#include <gtest/gtest.h>

#include <string>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class DemoAreasTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    }
};

TEST_F(DemoAreasTest, EachAreaIsARootAtTheOriginThatLeavesItsObjectsWhereTheyStand) {
    const struct {
        const char* area;
        const char* object;  // one of its objects
        const char* marker;  // one of its markers
    } areas[] = {{"Gate Area", "Lever", "Lever Spot"},
                 {"Pond Area", "Pond", "Shore"},
                 {"East Ground Area", "Heavy Crate", "Crate Push Spot"},
                 {"Helper Yard Area", "Yard Step Ledge", "Door Threshold"}};
    for (const auto& a : areas) {
        SCOPED_TRACE(a.area);
        const Ref<GameObject> area = GameObject::Find(std::string("/") + a.area);
        ASSERT_TRUE(area);
        const Ref<Transform> t = area->transform();
        EXPECT_FALSE(t->parent());
        EXPECT_EQ(t->position().x, 0.0f);
        EXPECT_EQ(t->position().y, 0.0f);
        EXPECT_EQ(t->position().z, 0.0f);
        EXPECT_EQ(t->localRotation(), Quaternion::identity);
        EXPECT_EQ(t->localScale().x, 1.0f);
        EXPECT_EQ(t->localScale().y, 1.0f);
        EXPECT_EQ(t->localScale().z, 1.0f);
        EXPECT_EQ(area->GetComponents<Component>().size(), 1u) << "a transform only";
        ASSERT_GT(t->childCount(), 1);
        for (int i = 0; i < t->childCount(); ++i) {
            const Ref<Transform> child = t->GetChild(i);
            // Exactly: the tests that place characters at the markers assert what they did
            // when the places were numbers.
            EXPECT_EQ(child->position().x, child->localPosition().x) << child->gameObject()->name();
            EXPECT_EQ(child->position().y, child->localPosition().y) << child->gameObject()->name();
            EXPECT_EQ(child->position().z, child->localPosition().z) << child->gameObject()->name();
        }
        const Ref<GameObject> object = GameObject::Find(std::string("/") + a.area + "/" + a.object);
        ASSERT_TRUE(object) << a.object;
        EXPECT_EQ(GameObject::Find(a.object), object) << "found first by its own name";
        const Ref<GameObject> marker = GameObject::Find(std::string("/") + a.area + "/" + a.marker);
        ASSERT_TRUE(marker) << a.marker;
        EXPECT_EQ(marker->GetComponents<Component>().size(), 1u) << a.marker << ": a transform only";
    }
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
