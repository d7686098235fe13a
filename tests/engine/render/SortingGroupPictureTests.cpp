// A sorting group's renderers are drawn whole: two groups on one depth plane, whose parts lie in
// front of and behind each other's, show one group entirely in front (the higher order), never
// a mix of both; a group set clearly behind another stays behind it whatever its order; level
// objects in front still hide a group; a see-through group blends over the whole of another.
#include <cstdlib>
#include <utility>

#include "engine/render/SortingGroup.h"
#include "support/OrthoPictureSupport.h"

using namespace engine;

namespace {

class SortingGroupPictureTest : public testsupport::OrthoPictureTest {
protected:
    // A body at `at`: a square 2 wide, drawn as two halves, the left half 0.2 nearer the camera
    // than the body's place and the right half 0.2 farther; `shift` offsets both halves in depth.
    Ref<SortingGroup> Body(const char* name, const Color& colour, Vector3 at, float shift, const char* shader = "Unlit/Color") {
        Ref<GameObject> root = GameObject::Create(name);
        root->transform()->set_position(at);
        const Ref<Material> m = MaterialOf(shader, colour);
        for (const float side : {-1.0f, 1.0f}) {
            const Ref<GameObject> half = Quad(m, at + Vector3(0.5f * side, 0, 0.2f * side + shift), 1);
            half->transform()->set_localScale({1, 2, 1});
            half->transform()->SetParent(root->transform(), true);
        }
        return root->AddComponent<SortingGroup>();
    }
    // Which of the two colours the probes across the overlap show: 1 the first only, 2 the second
    // only, 0 a mix (or neither).
    static int Whole(const SideView::Image& img, Color32 first, Color32 second) {
        int a = 0, b = 0, n = 0;
        for (float x = -0.9f; x < 0.95f; x += 0.2f, ++n) {
            const Color32 c = At(img, x, 0);
            a += c == first;
            b += c == second;
        }
        return a == n ? 1 : b == n ? 2 : 0;
    }
};

const Color32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255);

TEST_F(SortingGroupPictureTest, TwoGroupsOnOnePlaneDrawWholeTheHigherOrderInFront) {
    // The green body's halves are the other way round in depth: each body has a half in front
    // of the other's.
    const Ref<SortingGroup> red = Body("Red", Color::red, {0, 0, 0}, 0.0f);
    const Ref<SortingGroup> green = Body("Green", Color::green, {0, 0, 0}, 0.0f);
    green->transform()->set_localScale({1, 1, -1});
    struct Case {
        int redOrder, greenOrder, shows;
    } cases[] = {{2, 1, 1}, {1, 2, 2}, {0, 5, 2}, {-1, -2, 1}};
    for (const Case& k : cases) {
        red->set_sortingOrder(k.redOrder);
        green->set_sortingOrder(k.greenOrder);
        EXPECT_EQ(Whole(Picture(), kRed, kGreen), k.shows) << "red " << k.redOrder << ", green " << k.greenOrder;
    }
    // Without the groups the halves interleave: the picture mixes the two.
    red->set_enabled(false);
    green->set_enabled(false);
    EXPECT_EQ(Whole(Picture(), kRed, kGreen), 0);
}

TEST_F(SortingGroupPictureTest, DepthStillDecidesBetweenGroupsAndTheLevel) {
    const Ref<SortingGroup> red = Body("Red", Color::red, {0, 0, 0}, 0.0f);
    const Ref<SortingGroup> green = Body("Green", Color::green, {0, 0, 1}, 0.0f);
    green->set_sortingOrder(50);
    EXPECT_EQ(Whole(Picture(), kRed, kGreen), 1) << "the green body stands 1 behind the red one";
    // A wall of the level in front of both hides them; one behind them is hidden by them.
    const Ref<GameObject> wall = Quad(MaterialOf("Unlit/Color", Color::blue), {0, 0, -0.5f}, 4);
    EXPECT_EQ(At(Picture(), 0.5f, 0), Color32(0, 0, 255, 255));
    wall->transform()->set_position({0, 0, 0.5f});
    EXPECT_EQ(Whole(Picture(), kRed, kGreen), 1);
}

TEST_F(SortingGroupPictureTest, ASeeThroughGroupInFrontBlendsOverTheWholeOfAnother) {
    const Ref<SortingGroup> red = Body("Red", Color::red, {0, 0, 0}, 0.0f);
    const Ref<SortingGroup> glass = Body("Glass", Color(0, 0, 1, 0.5f), {0, 0, 0}, 0.0f, "Sprites/Default");
    glass->transform()->set_localScale({1, 1, -1});
    red->set_sortingOrder(1);
    glass->set_sortingOrder(2);
    const SideView::Image& img = Picture();
    for (float x = -0.9f; x < 0.95f; x += 0.2f) {
        const Color32 c = At(img, x, 0);
        EXPECT_NEAR(c.r, 128, 2) << x;
        EXPECT_NEAR(c.b, 128, 2) << x;
    }
    glass->set_sortingOrder(0);
    EXPECT_EQ(Whole(Picture(), kRed, kGreen), 1) << "behind the red body, the glass is hidden by all of it";
}

TEST_F(SortingGroupPictureTest, AFlatSeeThroughPropThroughTheMiddleOfAGroupIsWhollyInFrontOrBehind) {
    // A puff of steam, a pane: flat, on the body's plane, a little behind its middle. The body's
    // near half lies in front of it and its far half behind it, unless the body is drawn whole.
    const Ref<SortingGroup> red = Body("Red", Color::red, {0, 0, 0}, 0.0f);
    Quad(MaterialOf("Sprites/Default", Color(0, 0, 1, 0.5f)), {0, 0, 0.05f}, 3);
    const auto probes = [&] {
        const SideView::Image& img = Picture();
        int plain = 0, blended = 0;
        for (float x = -0.9f; x < 0.95f; x += 0.2f) {
            const Color32 c = At(img, x, 0);
            plain += c == kRed;
            blended += std::abs(c.r - 128) <= 2 && std::abs(c.b - 128) <= 2;
        }
        return std::make_pair(plain, blended);
    };
    EXPECT_EQ(probes(), std::make_pair(10, 0)) << "the whole body in front of the pane";
    red->set_enabled(false);
    EXPECT_EQ(probes(), std::make_pair(5, 5)) << "without the group, half of it behind";
}

}  // namespace
