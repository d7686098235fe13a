// The named-object registry: a live holder keeps its name, a dead one gives it up, and the
// shut-down destroys what is still held.
#include "game/level/paths/NamedObjectRegistry.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;
using game::NamedObjectRegistry;

namespace {
class NamedObjectRegistryTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(NamedObjectRegistryTest, ALiveHolderKeepsItsNameADeadOneIsReplaced) {
    NamedObjectRegistry registry;
    const Ref<GameObject> first = GameObject::Create("First");
    const Ref<GameObject> second = GameObject::Create("Second");
    EXPECT_FALSE(registry.Find("water").IsSet());
    registry.Register("water", first);
    EXPECT_TRUE(registry.Find("water").SameHandle(first));

    registry.Register("water", second);
    EXPECT_TRUE(registry.Find("water").SameHandle(first)) << "refused while the first lives";
    EXPECT_NE(testsupport::LoggedText(LogType::Error).find("'water'"), std::string::npos);

    Object::DestroyImmediate(first);
    EXPECT_FALSE(registry.Find("water").IsSet()) << "a dead holder is not found";
    registry.Register("water", second);
    EXPECT_TRUE(registry.Find("water").SameHandle(second));
    EXPECT_EQ(registry.get_Count(), 1);
}

TEST_F(NamedObjectRegistryTest, TheShutDownDestroysWhatIsStillHeld) {
    NamedObjectRegistry registry;
    const Ref<GameObject> kept = GameObject::Create("Kept");
    const Ref<GameObject> gone = GameObject::Create("Gone");
    registry.Register("a", kept);
    registry.Register("b", gone);
    Object::DestroyImmediate(gone);
    registry.OnShutdown();
    Step();  // a destruction takes effect at the end of the frame
    EXPECT_FALSE(kept);
    EXPECT_EQ(registry.get_Count(), 0);
    EXPECT_FALSE(registry.Find("a").IsSet());
}
