// The AI area markers: the planar, strict inside test and the game root's list of markers.
#include "game/ai/navigation/AiAreaMarker.h"

#include <gtest/gtest.h>

#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/core/GameRoot.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Checks when a marker counts a transform as inside its area and how markers enter and leave the
// registry that comes with the game root. At makes bare points to test with, and Marker makes a
// marker whose listing flag is set before it becomes active. The inside tests need no game root;
// the registry test creates one first, because the markers look for its list.
class AiAreaMarkerTest : public testsupport::EngineTest {
protected:
    static Ref<Transform> At(Vector3 position) {
        const Ref<GameObject> go = GameObject::Create("Point");
        go->transform()->set_position(position);
        return go->transform();
    }
    static Ref<AiAreaMarker> Marker(Vector3 position, bool unlisted = false) {
        const Ref<GameObject> go = GameObject::Create("Marker");
        // The object is inactive while the flag is set; on an active one the marker would join the
        // list before unlisted could hold it back.
        go->SetActive(false);
        go->transform()->set_position(position);
        const Ref<AiAreaMarker> marker = go->AddComponent<AiAreaMarker>();
        marker->unlisted = unlisted;
        go->SetActive(true);
        return marker;
    }
};

TEST_F(AiAreaMarkerTest, InsideIsPlanarAndStrict) {
    const Ref<AiAreaMarker> marker = Marker({1, 2, 0});
    const struct {
        const char* name;
        Vector3 object;
        bool inside;
    } cases[] = {
        {"3 right and 10 deeper", {4, 2, 10}, true},
        {"above and in front", {1, 5.4f, -3}, true},
        {"exactly at the radius", {4.5f, 2, 0}, false},
        {"beyond it", {1, -1.6f, 0}, false},
    };
    // The marker stands at (1, 2) with radius 3.5. Depth is ignored, so (4, 2, 10) is 3 away and
    // inside; (1, 5.4) is 3.4 away and inside, (4.5, 2) is exactly 3.5 and outside, (1, -1.6) is
    // 3.6 and outside.
    for (const auto& c : cases) EXPECT_EQ(marker->Contains(At(c.object), false, 3.5f), c.inside) << c.name;
}

TEST_F(AiAreaMarkerTest, TheCentreTransformAndTheExtraPointsCount) {
    const Ref<AiAreaMarker> marker = Marker({0, 0, 0});
    EXPECT_TRUE(marker->get_CentreTransform().SameHandle(marker->transform()));
    const Ref<Transform> centre = At({20, 0, 0});
    // The anchor takes the place of the marker's own transform as centre, so the area moves from 0
    // to 20.
    marker->anchor = centre;
    EXPECT_EQ(marker->get_Position(), Vector3(20, 0, 0));
    EXPECT_TRUE(marker->get_CentreTransform().SameHandle(centre));

    const Ref<Transform> gone = At({-10, 0, 0});
    marker->points = {gone, At({10, 0, 0})};
    // Half a unit from its point but 30.5 from the centre at 20, so within radius 1 only the point
    // can make it count.
    const Ref<Transform> nearGone = At({-10.5f, 0, 0});
    const Ref<Transform> nearPoint = At({10.5f, 0, 0});
    EXPECT_FALSE(marker->Contains(nearPoint, false, 1.0f)) << "points off: only the centre";
    EXPECT_TRUE(marker->Contains(nearPoint, true, 1.0f));
    EXPECT_TRUE(marker->Contains(nearGone, true, 1.0f));
    // The list still holds the handle after this; the test must step over it and go on to the next
    // point.
    Object::DestroyImmediate(gone->gameObject());
    EXPECT_FALSE(marker->Contains(nearGone, true, 1.0f)) << "a destroyed point is skipped";
    EXPECT_TRUE(marker->Contains(nearPoint, true, 1.0f));
}

TEST_F(AiAreaMarkerTest, MarkersJoinTheRootsListOnceUnlessUnlisted) {
    GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get();
    ASSERT_NE(registry, nullptr);
    const Ref<AiAreaMarker> listed = Marker({0, 0, 0});
    const Ref<AiAreaMarker> unlisted = Marker({0, 0, 0}, true);
    // The marker is listed since its activation, so adding it by hand must not enter it twice.
    registry->Add(listed);
    ASSERT_EQ(registry->get_Markers().size(), 1u);
    EXPECT_TRUE(registry->get_Markers()[0].SameHandle(listed));

    registry->Add(unlisted);  // listed by hand, it does not leave by itself either
    Object::DestroyImmediate(listed->gameObject());
    Object::DestroyImmediate(unlisted->gameObject());
    ASSERT_EQ(registry->get_Markers().size(), 1u);
    // The handle left in the list is dead by now; SameHandle compares identity and so still
    // matches it.
    EXPECT_TRUE(registry->get_Markers()[0].SameHandle(unlisted));
}

}  // namespace
