/*
 * Sends one world notice through the event bus and checks that the listener receives the objects,
 * kind and position that the sender put in.
 */
#include "game/input/WorldEventArgs.h"

#include <gtest/gtest.h>

#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/RootServices.h"

using namespace game;

namespace {
class WorldEventArgsTest : public gametest::PlatformTest {};
}  // namespace

TEST_F(WorldEventArgsTest, Event31CarriesThePlaceAndTheObjectsInvolved) {
    MakeRoot();
    GameObject::Create("Game manager")->AddComponent<GameManager>();
    const Ref<GameObject> prop = GameObject::Create("Prop");
    const Ref<GameObject> wall = GameObject::Create("Wall");
    const WorldEventArgs* heard = nullptr;
    // Starts with null objects and kind -1, so the values matched below can only have come from
    // the dispatch.
    WorldEventArgs copy(Ref<Object>(), -1, Ref<Object>(), 0, 0, 0);
    testsupport::Bus()->AddListener(GameEventHandler([&](GameEventId, Ref<GameObject>, GameEventArgs* args) {
                                         // The cast gives null for arguments of another type, in
                                         // which case nothing is copied and the ASSERT after the
                                         // dispatch stops the test.
                                         heard = dynamic_cast<WorldEventArgs*>(args);
                                         if (heard) copy = *heard;
                                     }),
                                     GameEventId::WorldNotice);
    WorldEventArgs args(prop, WorldEventArgs::kPropHit, wall, 1.0f, 2.0f, 3.0f);
    testsupport::Bus()->Dispatch(GameEventId::WorldNotice, prop, &args);
    ASSERT_NE(heard, nullptr);
    EXPECT_EQ(copy.source.identity(), prop.identity());
    EXPECT_EQ(copy.other.identity(), wall.identity());
    EXPECT_EQ(copy.kind, 1);
    EXPECT_EQ(copy.get_Position(), Vector3(1.0f, 2.0f, 3.0f));
}
