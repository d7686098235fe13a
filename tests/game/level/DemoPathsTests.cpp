// The demo level's paths: the floor path across the glide field evaluates on the floor from its
// start to its end, the camera rail is laid along the level for the camera to come, and the
// side view draws both.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/SceneManager.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/paths/TargetPoint.h"

using namespace engine;

namespace {

class DemoPathsTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step();
    }
    static Ref<game::BezierPath> PathOf(const char* name) {
        const Ref<GameObject> go = GameObject::Find(name);
        return go ? go->GetComponent<game::BezierPathLink>()->get_Path() : Ref<game::BezierPath>();
    }
};

TEST_F(DemoPathsTest, TheFloorPathRunsOnTheGlideField) {
    const Ref<game::BezierPath> floor = PathOf("Floor Path");
    ASSERT_TRUE(floor);
    ASSERT_EQ(floor->get_SegmentCount(), 2);
    const Vector3 start = floor->EvaluateAtDistance(true, 0.0f);
    const Vector3 end = floor->EvaluateAtDistance(true, 1.0f);
    EXPECT_EQ(start, floor->nodes.front()->position());
    EXPECT_EQ(end, floor->nodes.back()->position());
    EXPECT_EQ(floor->EvaluateAtDistance(false, 0.0f), end);
    const Vector3 middle = floor->EvaluateAtNormalized(0.5f);
    EXPECT_NEAR(middle.x, (start.x + end.x) / 2.0f, 1e-3f);
    for (const Vector3& p : {start, middle, end, floor->EvaluateAtDistance(true, 0.3f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(p + Vector3::up, Vector3::down, hit, 2.0f)) << p.x;
        EXPECT_EQ(hit.collider->gameObject()->name(), "Glide Field") << p.x;
        EXPECT_NEAR(hit.point.y, p.y, 1e-3f) << "on the floor at " << p.x;
    }
    EXPECT_EQ(floor->get_Direction(), Vector3::right);
}

TEST_F(DemoPathsTest, TheCameraRailSpansTheLevelAndTheSideViewDrawsThePaths) {
    const Ref<game::BezierPath> rail = PathOf("Camera Rail");
    ASSERT_TRUE(rail);
    EXPECT_LT(rail->get_FirstNodePosition().x, -55.0f);
    EXPECT_GT(rail->get_LastNodePosition().x, 78.0f);
    // Every x of the level has a rail depth.
    Vector3 tangent;
    for (float x : {-50.0f, 0.0f, 40.0f, 75.0f}) EXPECT_TRUE(rail->TryGetTangentAtX(tangent, x)) << x;
    Step();
    int railLines = 0, floorLines = 0;
    const Ref<game::BezierPath> floor = PathOf("Floor Path");
    for (const GizmoSegment& s : Gizmos::Segments()) {
        railLines += s.color == rail->pathColor;
        floorLines += s.color == floor->pathColor;
    }
    // The sample polyline: each segment's samples, the joints twice.
    EXPECT_EQ(railLines, 4 * (rail->samplesPerSegment + 1) - 1);
    EXPECT_EQ(floorLines, 2 * (floor->samplesPerSegment + 1) - 1);
    const Ref<GameObject> point = GameObject::Find("Floor Path End Point");
    ASSERT_TRUE(point);
    EXPECT_TRUE(point->GetComponent<game::CharacterTargetPoint>());
}

}  // namespace
