/*
 * Checks bounds merging, a change counter and two screen helpers. The bounds and counter tests
 * need plain values only, while the others read the engine's global gizmo list and screen size and
 * have to put these back.
 */
#include "game/core/ObjectUtilities.h"

#include <gtest/gtest.h>

#include "engine/io/Device.h"
#include "engine/render/Gizmos.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

TEST(BoundsUtilsTest, AnEmptyBoxTakesWhatIsAddedAndAddsNothing) {
    const Bounds added(Vector3(1, 2, 3), Vector3(2, 2, 2));
    // A box of size zero counts as empty, so its centre at 9 must not stretch the result.
    Bounds empty(Vector3(9, 9, 9), Vector3::zero);
    BoundsUtils::GrowBounds(empty, added);
    EXPECT_EQ(empty.center, Vector3(1, 2, 3));
    EXPECT_EQ(empty.size(), Vector3(2, 2, 2));

    Bounds box = added;
    BoundsUtils::GrowBounds(box, Bounds(Vector3(-50, 0, 0), Vector3::zero));
    EXPECT_EQ(box, added) << "an empty box adds nothing, wherever it lies";

    // The box spans 0 to 2 in x and the added one 3 to 5, so the union runs from 0 to 5.
    BoundsUtils::GrowBounds(box, Bounds(Vector3(4, 2, 3), Vector3(2, 2, 2)));
    EXPECT_EQ(box.min(), Vector3(0, 1, 2));
    EXPECT_EQ(box.max(), Vector3(5, 3, 4));
}

TEST(ChangeCounterTest, EachChangeIsConsumedOnce) {
    ChangeCounter counter;
    EXPECT_FALSE(counter.ConsumeChange());
    counter.Increment();
    EXPECT_TRUE(counter.ConsumeChange());
    EXPECT_FALSE(counter.ConsumeChange());
    counter.Increment();
    counter.Increment();
    EXPECT_TRUE(counter.ConsumeChange()) << "two changes read as one";
    EXPECT_FALSE(counter.ConsumeChange());
}

class ScreenHelpersTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The resolution is global, so it is reset before later tests can read it.
        Screen::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(ScreenHelpersTest, DrawRectDrawsFourEdgesAtDepthZero) {
    Gizmos::Clear();
    GizmoUtils::DrawRect(Rect(1, 2, 3, 4), Color::red);
    const auto& lines = Gizmos::Segments();
    ASSERT_EQ(lines.size(), 4u);
    // The far corner is position plus size: 1 + 3 = 4 and 2 + 4 = 6.
    const Vector3 corners[] = {{1, 2, 0}, {4, 2, 0}, {4, 6, 0}, {1, 6, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].start, corners[i]);
        // The modulo joins the last edge to the first corner, closing the outline.
        EXPECT_EQ(lines[i].end, corners[(i + 1) % 4]);
        EXPECT_EQ(lines[i].color, Color::red);
    }
    Gizmos::Clear();
}

TEST_F(ScreenHelpersTest, CentredRectIsATenthOfTheScreenAroundItsCentre) {
    Screen::SetResolution(1000, 600, false);
    const Rect r = ScreenUtils::CentredRect();
    // A tenth of 1000 is 100, and half of that left of the centre at 500 gives 450.
    EXPECT_FLOAT_EQ(r.x, 450.0f);
    EXPECT_FLOAT_EQ(r.y, 270.0f);
    EXPECT_FLOAT_EQ(r.width, 100.0f);
    EXPECT_FLOAT_EQ(r.height, 60.0f);
}

}  // namespace
