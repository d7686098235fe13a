// The wire shapes, counted line by line: circles and their degenerate forms, zero colours,
// cone angles, the arrow head, a short capsule, the gizmo colour kept, the preview's frame, the
// method listings, and the preview's lines painted with the debug layer on.
#include "game/fx/tools/DebugShapes.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SideView.h"
#include "game/level/props/SkinnedMeshDeformer.h"
#include "engine/scene/Runtime.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Some shapes read this colour as "none given" and draw white, others draw with it unchanged, so
// tests compare against both.
const Color kZero{0, 0, 0, 0};

// Debug lines and gizmo segments live in two separate shared lists. The fixture remembers how far
// the line list had grown, so a test sees just the lines it drew; gizmo tests clear their list
// instead.
class DebugShapesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Step();  // lines of a zero duration last one frame: start with none
        // With collection per frame off, the segment list holds what a test draws directly or
        // gathers with its own Collect call, so exact counts hold even after a Step.
        Gizmos::set_collectEachFrame(false);
        Gizmos::Clear();
        Gizmos::set_color(Color::white);
        // Taken last, after the Step has let old lines expire; a mark taken earlier could lie past
        // the end of the shortened list.
        base = Debug::Lines().size();
    }
    void TearDown() override {
        // The setting belongs to Gizmos, not to this fixture, so it has to be put back for the
        // tests that follow.
        Gizmos::set_collectEachFrame(true);
        EngineTest::TearDown();
    }
    // The lines drawn since the last call.
    std::vector<DebugLine> Drawn() {
        // Relies on the list having only grown since the last call. A Step in between can drop
        // expired lines and leave the mark beyond the end, which is why the tests that step frames
        // read Debug::Lines() themselves.
        const auto& all = Debug::Lines();
        std::vector<DebugLine> out(all.begin() + long(base), all.end());
        base = all.size();
        return out;
    }
    // Index of the first line that Drawn() has not handed out yet.
    size_t base = 0;
};

TEST_F(DebugShapesTest, ACircleIs91SegmentsStartingWithAZeroLengthOneAndClosing) {
    DebugShapes::LineCircle(Vector3(1, 2, 3), Vector3::up, Color::red, 2.0f, 0.0f, true);
    const std::vector<DebugLine> circle = Drawn();
    // One segment of no length opens the run and 90 more go round, hence 91. The other shapes'
    // counts are built from this number. ASSERT is used because front() and back() below need a
    // list that is not empty.
    ASSERT_EQ(circle.size(), 91u);
    EXPECT_EQ(circle.front().start, circle.front().end) << "the first segment has no length";
    EXPECT_EQ(circle.back().end, circle.front().start) << "it ends where it began";
    for (const DebugLine& l : circle) {
        EXPECT_NEAR(Vector3::Distance(l.end, Vector3(1, 2, 3)), 2.0f, 1e-4f);
        EXPECT_NEAR(l.end.y, 2.0f, 1e-4f) << "around the up axis";
        EXPECT_EQ(l.color, Color::red);
    }
    // A zero normal collapses the line circle onto its centre; the gizmo circle lies flat.
    DebugShapes::LineCircle(Vector3(5, 0, 0), Vector3::zero, Color::red, 2.0f, 0.0f, true);
    const std::vector<DebugLine> collapsed = Drawn();
    ASSERT_EQ(collapsed.size(), 91u);
    for (const DebugLine& l : collapsed) EXPECT_EQ(l.start, l.end);
    DebugShapes::GizmoCircle(Vector3(5, 0, 0), Vector3::zero, Color::red, 2.0f);
    // Gizmo circles go to the Gizmos list, so Drawn() would not see them. SetUp cleared that list,
    // so these 91 are the whole of it.
    ASSERT_EQ(Gizmos::Segments().size(), 91u);
    for (const GizmoSegment& s : Gizmos::Segments()) {
        EXPECT_NEAR(s.end.y, 0.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(s.end, Vector3(5, 0, 0)), 2.0f, 1e-4f);
    }
}

TEST_F(DebugShapesTest, TheZeroColourTurnsWhiteOnlyWhereTheShapeSaysSo) {
    DebugShapes::LineCylinder(Vector3::zero, Vector3(0, 3, 0), kZero, 1.0f, 0.0f, true);
    const std::vector<DebugLine> cylinder = Drawn();
    // Three circles come first, 3 * 91 = 273 segments, then 8 straight lines, 281 in all. The
    // index test below depends on this order: only the circles swap the zero colour for white.
    ASSERT_EQ(cylinder.size(), 3u * 91u + 8u);
    for (size_t i = 0; i < cylinder.size(); ++i)
        EXPECT_EQ(cylinder[i].color, i < 273 ? Color::white : kZero) << i;
    DebugShapes::LineBounds(Bounds(Vector3::zero, Vector3::one), kZero, 0.0f, true);
    const std::vector<DebugLine> bounds = Drawn();
    ASSERT_EQ(bounds.size(), 12u);
    for (const DebugLine& l : bounds) EXPECT_EQ(l.color, kZero);
    DebugShapes::LinePoint(Vector3::zero, kZero, 1.0f, 0.0f, true);
    for (const DebugLine& l : Drawn()) EXPECT_EQ(l.color, Color::white);
}

TEST_F(DebugShapesTest, ConeAnglesAreLimitedToZeroAndNinety) {
    const Vector3 at(0, 0, 0), dir(0, 4, 0);
    DebugShapes::LineCone(at, dir, Color::green, 0.0f, 0.0f, true);
    const std::vector<DebugLine> narrow = Drawn();
    // Four edge lines from the apex come first, then two circles of 91 segments, 186 in all. The
    // loops below use index 4 as the border between the two groups.
    ASSERT_EQ(narrow.size(), 4u + 2u * 91u);
    // At angle 0 the edges do not spread, so each one is the direction vector itself and both
    // circles shrink to points.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(narrow[size_t(i)].end - narrow[size_t(i)].start, dir) << i;
    for (size_t i = 4; i < narrow.size(); ++i) EXPECT_EQ(narrow[i].start, narrow[i].end) << "radius 0";
    // Compares the end points exactly and leaves colour out. No tolerance is needed, since a
    // limited angle should run through the same arithmetic as the limit itself.
    const auto same = [](const std::vector<DebugLine>& a, const std::vector<DebugLine>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].start == b[i].start && a[i].end == b[i].end)) return false;
        return true;
    };
    DebugShapes::LineCone(at, dir, Color::green, -30.0f, 0.0f, true);
    EXPECT_TRUE(same(Drawn(), narrow)) << "a negative angle draws as 0";
    DebugShapes::LineCone(at, dir, Color::green, 90.0f, 0.0f, true);
    // The drawing at 90 degrees is not judged by itself; it is the reference that the 140 degree
    // cone has to match.
    const std::vector<DebugLine> wide = Drawn();
    DebugShapes::LineCone(at, dir, Color::green, 140.0f, 0.0f, true);
    EXPECT_TRUE(same(Drawn(), wide)) << "above 90 draws as 90";
    DebugShapes::LineCone(at, dir, Color::green, 45.0f, 0.0f, true);
    // The tangent of 45 degrees is 1, so a cone of length 4 has a far radius of 4. The first line
    // is an edge from the apex, and its end should lie at height 4 and 4 units off the axis.
    const std::vector<DebugLine> half = Drawn();
    // At 45 degrees the edge meets the far plane one cone length out from the axis.
    EXPECT_NEAR(half[0].end.y, 4.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(half[0].end, Vector3(0, 4, 0)), 4.0f, 1e-3f);
}

TEST_F(DebugShapesTest, AnArrowsHeadIsAThirdOfItsLengthAtFifteenDegrees) {
    const Vector3 at(1, 0, 0), dir(0, 0, 6);
    DebugShapes::LineArrow(at, dir, Color::blue, 0.0f, true);
    const std::vector<DebugLine> arrow = Drawn();
    // One shaft line, then a full cone for the head: 1 + 186 = 187. Indices 1 to 4 are therefore
    // the cone's edge lines.
    ASSERT_EQ(arrow.size(), 1u + 4u + 2u * 91u);
    EXPECT_EQ(arrow[0].start, at);
    EXPECT_EQ(arrow[0].end, at + dir);
    // Taken from the shape's own constant, so the expected head length follows if that constant
    // changes; the 15 degrees below are written out and do not.
    const float head = 6.0f * DebugShapes::kArrowHead;
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(arrow[size_t(i)].start, at + dir) << "from the tip";
        // The head is a cone with its apex at the tip, opening backwards, so its edges run against
        // the shaft and z comes out negative.
        const Vector3 back = arrow[size_t(i)].end - arrow[size_t(i)].start;
        EXPECT_NEAR(-back.z, head, 1e-3f) << "back along the shaft";
        EXPECT_NEAR(Vector3::Angle(back, -dir), 15.0f, 0.05f);
    }
}

TEST_F(DebugShapesTest, AShortCapsuleHasNoSideAndItsCapsMeetAtTheMiddle) {
    const Vector3 start(0, 0, 0), end(0, 1, 0);
    // The ends are 1 apart but two radii make 1.5, so no room is left for a straight side, and
    // both cap centres fall on the midpoint (0, 0.5, 0).
    DebugShapes::LineCapsule(start, end, Color::yellow, 0.75f, 0.0f, true);
    const std::vector<DebugLine> capsule = Drawn();
    // Two rings (182), four side lines and 200 cap segments, 386 in all, drawn in that order. The
    // ranges 0 to 181, 182 to 185 and 186 onwards below rest on it.
    ASSERT_EQ(capsule.size(), 2u * 91u + 4u + 200u);
    const Vector3 middle(0, 0.5f, 0);
    for (size_t i = 0; i < 182; ++i) EXPECT_NEAR(Vector3::Distance(capsule[i].end, middle), 0.75f, 1e-4f);
    for (size_t i = 182; i < 186; ++i) EXPECT_EQ(capsule[i].start, capsule[i].end) << "side lines of no length";
    for (size_t i = 186; i < capsule.size(); ++i) EXPECT_NEAR(Vector3::Distance(capsule[i].end, middle), 0.75f, 1e-4f);
    // The caps reach both poles.
    bool top = false, bottom = false;
    for (size_t i = 186; i < capsule.size(); ++i) {
        // The poles lie one radius from the middle, at y = 1.25 and y = -0.25. They are looked for
        // among the start points; the loop above already checked the end points.
        top |= capsule[i].start == middle + Vector3(0, 0.75f, 0);
        bottom |= capsule[i].start == middle - Vector3(0, 0.75f, 0);
    }
    EXPECT_TRUE(top && bottom);
}

TEST_F(DebugShapesTest, EveryGizmoShapePutsTheGizmoColourBack) {
    // Differs from every colour the shapes below are given, so a shape that left its own colour
    // set would be noticed.
    const Color before(0.2f, 0.4f, 0.6f, 1.0f);
    const Ref<GameObject> go = GameObject::Create("Box");
    const struct {
        const char* name;
        // Drawing is wrapped in a function so that each shape runs inside the loop, after the list
        // is cleared and the colour is set.
        std::function<void()> draw;
    } cases[] = {
        {"point", [] { DebugShapes::GizmoPoint(Vector3::zero, Color::red, 1.0f); }},
        {"bounds", [] { DebugShapes::GizmoBounds(Bounds(Vector3::zero, Vector3::one), Color::red); }},
        {"box by transform", [&] { DebugShapes::GizmoOrientedBox(go->transform(), Vector3::one, Color::red, Vector3::zero); }},
        {"box by matrix", [] { DebugShapes::GizmoOrientedBox(Matrix4x4::identity, Vector3::one, Color::red, Vector3::zero); }},
        {"circle", [] { DebugShapes::GizmoCircle(Vector3::zero, kZero, 1.0f); }},
        {"cylinder", [] { DebugShapes::GizmoCylinder(Vector3::zero, Vector3::up, Color::red, 1.0f); }},
        {"cone", [] { DebugShapes::GizmoCone(Vector3::zero, Color::red, 30.0f); }},
        {"arrow", [] { DebugShapes::GizmoArrow(Vector3::zero, Vector3::up, Color::red); }},
        {"capsule", [] { DebugShapes::GizmoCapsule(Vector3::zero, Vector3::up * 3.0f, Color::red, 0.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Gizmos::Clear();
        Gizmos::set_color(before);
        c.draw();
        // A shape that drew nothing would keep the colour without effort, so the colour check
        // counts only together with this one.
        EXPECT_FALSE(Gizmos::Segments().empty());
        EXPECT_EQ(Gizmos::color(), before);
    }
    // The cylinder's lines keep the zero colour while its circles turn white.
    Gizmos::Clear();
    DebugShapes::GizmoCylinder(Vector3::zero, Vector3::up, kZero, 1.0f);
    // The gizmo cylinder has the same order as the line one, circles before straight lines, so
    // front() is a circle segment and back() a side line.
    ASSERT_EQ(Gizmos::Segments().size(), 3u * 91u + 8u);
    EXPECT_EQ(Gizmos::Segments().front().color, Color::white);
    EXPECT_EQ(Gizmos::Segments().back().color, kZero);
    // A missing transform stops before drawing, leaving the shape's colour set.
    Gizmos::Clear();
    Gizmos::set_color(before);
    EXPECT_THROW(DebugShapes::GizmoOrientedBox(Ref<Transform>(), Vector3::one, Color::red, Vector3::zero),
                 engine::NullReferenceException);
    EXPECT_TRUE(Gizmos::Segments().empty());
    EXPECT_EQ(Gizmos::color(), Color::red);
    // The line form takes the colour as an argument and has no shared colour to leave behind; here
    // it is enough that no line was added.
    EXPECT_THROW(DebugShapes::LineOrientedBox(Ref<Transform>(), Vector3::one, Color::red, Vector3::zero, 0.0f, true),
                 engine::NullReferenceException);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(DebugShapesTest, ThePreviewDrawsEveryShapeEachFrameAndTheGizmoPassOnlyTheFlaggedOnes) {
    const Ref<GameObject> go = GameObject::Create("Preview");
    const Ref<DebugShapesPreview> preview = go->AddComponent<DebugShapesPreview>();
    preview->pointScale = 1.0f;
    preview->boundsSize = Vector3::one;
    preview->circleUp = Vector3::up;
    preview->circleRadius = 1.0f;
    preview->sphereRadius = 1.0f;
    preview->cylinderEnd = Vector3(40, 2, 0);
    preview->cylinderRadius = 0.5f;
    preview->coneDirection = Vector3(0, 2, 0);
    preview->coneAngle = 20.0f;
    preview->arrowDirection = Vector3(0, 2, 0);
    preview->capsuleEnd = Vector3(70, 3, 0);
    preview->capsuleRadius = 0.5f;
    preview->sphereColor = Color::magenta;
    // Lines of no duration last the frame they are drawn in: counted where the frame renders.
    size_t drawn = 0;
    Runtime::Get().AddHook(FramePhase::Render, [&] { drawn = Debug::Lines().size(); });
    Step();
    // Point 3, bounds 12, circle 91, sphere 108, cylinder 281, cone 186, arrow 187, capsule 386.
    EXPECT_EQ(drawn, 3u + 12u + 91u + 108u + 281u + 186u + 187u + 386u);
    Step();
    // The same sum as in the first frame. Had the earlier lines stayed, the count would be 2508.
    EXPECT_EQ(drawn, 1254u) << "again the next frame";
    // SetUp switched the collection per frame off, so the gizmo pass is run by hand, first without
    // flags and then with two of them set.
    Gizmos::Collect();
    EXPECT_TRUE(Gizmos::Segments().empty()) << "no flag set";
    preview->showSphere = true;
    preview->showArrow = true;
    Gizmos::Collect();
    const auto& segments = Gizmos::Segments();
    // The sphere is three circles of kCircleSegments each, the arrow its usual 187 segments. The
    // sphere is drawn first, so front() and back() belong to different shapes.
    ASSERT_EQ(segments.size(), 3u * size_t(Gizmos::kCircleSegments) + 187u);
    EXPECT_EQ(segments.front().color, Color::magenta) << "the sphere in its colour";
    EXPECT_EQ(segments.back().color, Color::white) << "the arrow in white for its zero colour";
}

TEST_F(DebugShapesTest, MethodListingsFollowTheRegistrationOrder) {
    const Ref<GameObject> go = GameObject::Create("Cache");
    const Ref<MeshVertexCache> cache = go->AddComponent<MeshVertexCache>();
    const std::string names = DebugShapes::ListObjectMethods(cache, false);
    // Each name ends with a newline, the last one included. With the flag set, every line also
    // carries the return type and the parameter types.
    EXPECT_EQ(names, "SetWeight\nClearDirty\n");
    EXPECT_EQ(DebugShapes::ListObjectMethods(cache, true), "Void SetWeight(Object)\nVoid ClearDirty()\n");
    EXPECT_EQ(DebugShapes::ListTypeMethods(&MeshVertexCache::StaticType(), false), names);
    // A type with nothing registered gives an empty string, whereas a null object or a null type
    // throws.
    EXPECT_EQ(DebugShapes::ListTypeMethods(&DebugShapesPreview::StaticType(), false), "");
    EXPECT_THROW((void)DebugShapes::ListObjectMethods(Ref<Object>(), false), engine::NullReferenceException);
    EXPECT_THROW((void)DebugShapes::ListTypeMethods(nullptr, true), engine::NullReferenceException);
}

// What a developer sees: the preview's shapes painted over the view once the debug layer is on.
TEST_F(DebugShapesTest, ThePreviewsLinesArePaintedWithTheDebugLayer) {
    const Ref<GameObject> cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    const Ref<Camera> camera = cam->AddComponent<Camera>();
    cam->transform()->set_position(Vector3(20, 0, -12));
    const Ref<DebugShapesPreview> preview = GameObject::Create("Preview")->AddComponent<DebugShapesPreview>();
    // With its normal along z the ring faces the camera, which stands at z = -12. With the normal
    // along y it would be seen edge on, with far fewer pixels to count.
    preview->circleUp = Vector3(0, 0, 1);
    preview->circleRadius = 3.0f;
    preview->circleColor = Color::red;
    // What the frame's render shows (a window paints the picture there, debug lines included).
    SideView::Image shown;
    // The picture has to be taken inside the frame: the preview's lines have no duration and are
    // gone once Step returns, as the last check shows.
    Runtime::Get().AddHook(FramePhase::Render, [&] { shown = SideView::Render(160, 90); });
    const auto reds = [](const SideView::Image& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const Color32 c = img.GetPixel(x, y);
                // Counts clearly red pixels with some room for blending: pure red passes, while
                // white fails on its green and blue parts.
                n += c.r > 200 && c.g < 60 && c.b < 60;
            }
        return n;
    };
    Step();
    // The preview has drawn its lines in this frame as well; they stay out of the picture because
    // the layer is off.
    EXPECT_EQ(reds(shown), 0) << "off for a player";
    SideView::set_debugLayer(true);
    Step();
    EXPECT_GT(reds(shown), 40) << "the red circle";
    EXPECT_EQ(reds(SideView::Render(160, 90)), 0) << "after the frame its lines are gone";
    // The layer switch is shared by everything that renders through SideView, so it is turned off
    // again before the test ends.
    SideView::set_debugLayer(false);
}

}  // namespace
