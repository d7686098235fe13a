// Gizmos recorded as segments, and their collection from OnDrawGizmos each frame.
#include "engine/render/Gizmos.h"

#include <algorithm>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The gizmo record is static, so it is emptied before each test; otherwise segments left by an
// earlier one would be counted.
class GizmosTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Gizmos::Clear();
    }
};

TEST_F(GizmosTest, ShapesRecordTheirSegmentCounts) {
    // A box and a frustum have 12 edges, and a sphere is drawn as three circles. Solid and wire
    // shapes record the same segments and differ in the flag. The icon must stay last: the record
    // is cleared for each case, and the icon count after the loop reads what the last one left.
    const struct {
        const char* name;
        void (*draw)();
        size_t segments;
        bool solid;
    } cases[] = {
        {"line", [] { Gizmos::DrawLine({0, 0, 0}, {1, 0, 0}); }, 1, false},
        {"ray", [] { Gizmos::DrawRay({0, 0, 0}, {0, 2, 0}); }, 1, false},
        {"wire cube", [] { Gizmos::DrawWireCube({0, 0, 0}, {1, 2, 3}); }, 12, false},
        {"cube", [] { Gizmos::DrawCube({0, 0, 0}, {1, 1, 1}); }, 12, true},
        {"wire sphere", [] { Gizmos::DrawWireSphere({0, 0, 0}, 1); }, 3 * Gizmos::kCircleSegments, false},
        {"sphere", [] { Gizmos::DrawSphere({0, 0, 0}, 1); }, 3 * Gizmos::kCircleSegments, true},
        {"frustum", [] { Gizmos::DrawFrustum({0, 0, 0}, 60, 10, 1, 1.5f); }, 12, false},
        {"icon", [] { Gizmos::DrawIcon({0, 0, 0}, "light.png"); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gizmos::Clear();
        c.draw();
        ASSERT_EQ(Gizmos::Segments().size(), c.segments);
        for (const auto& s : Gizmos::Segments()) EXPECT_EQ(s.solid, c.solid);
    }
    EXPECT_EQ(Gizmos::Icons().size(), 1u);
}

TEST_F(GizmosTest, ColourAndMatrixApplyToLaterShapes) {
    Gizmos::set_color(Color::red);
    // Points are transformed when they are recorded. The ray's start goes to (10, 0, 0); its end
    // (0, 1, 0) is doubled to (0, 2, 0) and then moved to (10, 2, 0).
    Gizmos::set_matrix(Matrix4x4::TRS({10, 0, 0}, Quaternion::identity, {2, 2, 2}));
    Gizmos::DrawRay({0, 0, 0}, {0, 1, 0});
    // Matrix and colour are put back before the checks, which shows that recorded segments keep
    // the values they were drawn with. It also means a failing ASSERT can't leave them changed.
    Gizmos::set_matrix(Matrix4x4::identity);
    Gizmos::set_color(Color::white);
    ASSERT_EQ(Gizmos::Segments().size(), 1u);
    EXPECT_EQ(Gizmos::Segments()[0].start, Vector3(10, 0, 0));
    EXPECT_EQ(Gizmos::Segments()[0].end, Vector3(10, 2, 0));
    EXPECT_EQ(Gizmos::Segments()[0].color, Color::red);
    // A wire cube's edges are all the box's edges: each of length 1, 2 or 3, four of each.
    Gizmos::Clear();
    Gizmos::DrawWireCube({0, 0, 0}, {1, 2, 3});
    int lengths[4] = {};
    // Adding 0.5 before the cut to int rounds to the nearest length, so 2.9999 counts as 3. A
    // diagonal drawn by mistake across the 1 by 2 face, 2.236 long, would raise the count for 2
    // above four.
    for (const auto& s : Gizmos::Segments()) ++lengths[int(Vector3::Distance(s.start, s.end) + 0.5f)];
    EXPECT_EQ(lengths[1], 4);
    EXPECT_EQ(lengths[2], 4);
    EXPECT_EQ(lengths[3], 4);
}

// Draws one cube of 12 segments around its object and leaves the colour green, so a test can see
// whether the collection resets it. calls is static and shared by all instances; a test that reads
// it sets it to 0 first.
class GizmoDrawer : public MonoBehaviour {
    ENGINE_COMPONENT(GizmoDrawer, MonoBehaviour)
public:
    inline static int calls = 0;
    void OnDrawGizmos() override {
        ++calls;
        Gizmos::color();
        Gizmos::set_color(Color::green);
        Gizmos::DrawWireCube(transform()->position(), Vector3::one);
    }
};

TEST_F(GizmosTest, EachFrameCollectsOnDrawGizmosAfresh) {
    Ref<GizmoDrawer> d = GameObject::Create("D")->AddComponent<GizmoDrawer>();
    Step();
    EXPECT_EQ(Gizmos::Segments().size(), 12u);
    Step();
    // Still 12 and not 24: the second frame replaces the first one's segments.
    EXPECT_EQ(Gizmos::Segments().size(), 12u);  // cleared between frames
    EXPECT_EQ(Gizmos::Segments()[0].color, Color::green);
    EXPECT_EQ(Gizmos::color(), Color::white);   // reset after each behaviour
    d->set_enabled(false);
    Step();
    EXPECT_TRUE(Gizmos::Segments().empty());
    d->set_enabled(true);
    Gizmos::set_collectEachFrame(false);
    Step();
    // Collection is turned back on before the record is read, and the record must still be empty:
    // the frame that ran while it was off is not collected later.
    Gizmos::set_collectEachFrame(true);
    EXPECT_TRUE(Gizmos::Segments().empty());
}

// Headless, nothing reads the record: frames call no behaviour's gizmos until it is read, and a
// read collects the latest frame once.
TEST_F(GizmosTest, GizmosAreCollectedOnlyWhenTheRecordIsRead) {
    Ref<GizmoDrawer> d = GameObject::Create("D")->AddComponent<GizmoDrawer>();
    GizmoDrawer::calls = 0;
    Step(5);
    // Five frames pass without a call, because the record has not been read yet.
    EXPECT_EQ(GizmoDrawer::calls, 0);
    d->transform()->set_position({4, 0, 0});
    Step();
    // This read triggers the collection. The reads of the icons and segments that follow use the
    // same result, so calls stays at 1.
    EXPECT_EQ(Gizmos::Segments().size(), 12u);
    EXPECT_EQ(Gizmos::Icons().size(), 0u);
    EXPECT_EQ(GizmoDrawer::calls, 1);
    float minX = 1e9f;
    for (const auto& s : Gizmos::Segments()) minX = std::min(minX, s.start.x);
    // The cube is centred on x = 4 with side 1, so its lowest x is 3.5. That is the position set
    // after the first five frames, so the read took the latest frame. Looking at start points is
    // enough, as the edges of that face lie wholly at 3.5.
    EXPECT_FLOAT_EQ(minX, 3.5f);
}

}  // namespace
