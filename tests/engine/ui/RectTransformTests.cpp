#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using uitest::ExpectNear;

namespace {

class RectTransformTest : public uitest::UiTest {
protected:
    static Rect WorldBox(const Ref<RectTransform>& rt) {
        const auto c = rt->GetWorldCorners();
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }
};

struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    // Expected box as a function of the screen size w x h: x0 + w*fx0 ... (per edge: constant, share)
    float x0, x0w, y0, y0h, x1, x1w, y1, y1h;
};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleAsTheScreenResizes) {
    const AnchorCase cases[] = {
        // Stretched with a 10, 20 inset at the bottom left and 30, 40 at the top right.
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-40, -60}, 10, 0, 20, 0, -30, 1, -40, 1},
        // Pinned 10 pixels from the top-right corner, pivot in that corner.
        {"corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, -110, 1, -60, 1, -10, 1, -10, 1},
        // Centred, 200 x 100.
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, -100, 0.5f, -50, 0.5f, 100, 0.5f, 50, 0.5f},
        // A bar along the bottom, 10 in from the sides, 30 high, 5 up.
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 30}, 10, 0, 5, 0, -10, 1, 35, 0},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<RectTransform> rt = MakeRect(root, c.name, c.anchorMin, c.anchorMax, c.position, c.size);
        rt->set_pivot(c.pivot);
        rt->set_anchoredPosition(c.position);
        for (auto [w, h] : {std::pair{800, 600}, std::pair{1024, 768}, std::pair{640, 960}}) {
            Screen::SetResolution(w, h, false);
            Step();
            const Rect box = WorldBox(rt);
            EXPECT_NEAR(box.xMin(), c.x0 + c.x0w * float(w), 1e-3f) << w << "x" << h;
            EXPECT_NEAR(box.yMin(), c.y0 + c.y0h * float(h), 1e-3f) << w << "x" << h;
            EXPECT_NEAR(box.xMax(), c.x1 + c.x1w * float(w), 1e-3f) << w << "x" << h;
            EXPECT_NEAR(box.yMax(), c.y1 + c.y1h * float(h), 1e-3f) << w << "x" << h;
        }
        Object::DestroyImmediate(Ref<Object>(rt->gameObject()));
        Screen::SetResolution(800, 600, false);
        Step();
    }
}

TEST_F(RectTransformTest, ScalerFactorFollowsTheScreenAndTheCanvasStillCoversIt) {
    Ref<CanvasScaler> scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({800, 600});
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        int w, h;
        float factor;
    };
    const Case cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 800, 600, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1600, 1200, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1600, 600, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1600, 600, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1600, 600, std::sqrt(2.0f)},
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1600, 900, 1.5f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1600, 900, 2.0f},
    };
    for (const Case& c : cases) {
        scaler->set_screenMatchMode(c.mode);
        scaler->set_matchWidthOrHeight(c.match);
        Screen::SetResolution(c.w, c.h, false);
        Step();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        ExpectNear(root->rect().size(), Vector2(float(c.w), float(c.h)) / c.factor, 1e-2f);
        const Rect box = WorldBox(root);
        ExpectNear(box.min(), {0, 0}, 1e-2f);
        ExpectNear(box.max(), {float(c.w), float(c.h)}, 1e-2f);
    }
    // A 100-unit square is 2 x 100 pixels at factor 2.
    Screen::SetResolution(1600, 1200, false);
    scaler->set_screenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->set_matchWidthOrHeight(0);
    Step();
    Ref<RectTransform> square = MakeRect(root, "square", {0, 0}, {100, 100});
    EXPECT_NEAR(WorldBox(square).width, 200.0f, 1e-3f);
    // Switched off, the scaler leaves the canvas at factor 1.
    scaler->set_enabled(false);
    Step();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(RectTransformTest, WorldCornersFollowRotationAndScaleOfTheParents) {
    Ref<RectTransform> parent = MakeRect(root, "parent", {0, 0}, {200, 100});
    parent->transform()->set_localRotation(Quaternion::Euler(0, 0, 90));
    parent->transform()->set_localScale({2, 2, 1});
    // The child fills the parent's right half.
    Ref<RectTransform> child = MakeRect(parent, "child", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
    const auto c = child->GetWorldCorners();
    // Local (0..100, -50..50) of the parent, turned a quarter and doubled about the centre.
    ExpectNear(Vector2(c[0]), {400 + 100, 300 + 0}, 1e-2f);
    ExpectNear(Vector2(c[1]), {400 - 100, 300 + 0}, 1e-2f);
    ExpectNear(Vector2(c[2]), {400 - 100, 300 + 200}, 1e-2f);
    ExpectNear(Vector2(c[3]), {400 + 100, 300 + 200}, 1e-2f);
}

TEST_F(RectTransformTest, EditsOfTheTransformAndReparentingAreTakenIn) {
    Ref<RectTransform> a = MakeRect(root, "a", {0, 0}, {0, 0}, {100, 50}, {40, 40});
    EXPECT_EQ(a->transform()->localPosition(), Vector3(-400 + 100, -300 + 50, 0));
    // Moving the Transform moves the anchored position with it.
    a->transform()->set_localPosition({0, 0, 5});
    ExpectNear(a->anchoredPosition(), {400, 300});
    EXPECT_EQ(a->anchoredPosition3D(), Vector3(400, 300, 5));

    // Re-parented keeping the world position: the anchored position is re-read under the new parent.
    Ref<RectTransform> box = MakeRect(root, "box", {1, 1}, {1, 1}, {-100, -100}, {200, 200});
    a->transform()->SetParent(box->transform(), true);
    EXPECT_EQ(a->transform()->position(), Vector3(400, 300, 5));
    // The box's bottom-left anchor sits at world (600, 400); the point is 200, 100 below-left of it.
    ExpectNear(a->anchoredPosition(), {-200, -100});
    // Re-parented keeping local values: the anchored position stays, the world position moves.
    a->transform()->SetParent(root->transform(), false);
    ExpectNear(a->anchoredPosition(), {-200, -100});
    ExpectNear(Vector2(a->transform()->position()), {-200, -100});

    // A parent that grows moves and stretches what is anchored to it.
    Ref<RectTransform> fill = MakeRect(box, "fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    box->set_sizeDelta({300, 100});
    ExpectNear(fill->rect().size(), {300, 100});
}

TEST_F(RectTransformTest, OffsetsEdgesAndSizesAgreeWithAnchors) {
    Ref<RectTransform> rt = MakeRect(root, "rt", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    rt->set_offsetMin({10, 20});
    rt->set_offsetMax({-30, -40});
    ExpectNear(rt->offsetMin(), {10, 20});
    ExpectNear(rt->offsetMax(), {-30, -40});
    ExpectNear(rt->rect().size(), {800 - 40, 600 - 60});

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 120);
    const Rect box = WorldBox(rt);
    ExpectNear(box.min(), {5, 600 - 15 - 50});
    ExpectNear(box.max(), {125, 600 - 15});

    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0.5f, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3f);
    EXPECT_NEAR(rt->sizeDelta().x, 300 - 400, 1e-3f);

    // Moving the pivot keeps the anchored position: the rectangle moves around it.
    Ref<RectTransform> p = MakeRect(root, "p", {0, 0}, {100, 100});
    p->set_pivot({0, 0});
    ExpectNear(WorldBox(p).min(), {400, 300});
}

TEST_F(RectTransformTest, CameraCanvasFillsTheViewAndPointsMapOntoIt) {
    Ref<GameObject> camObject = GameObject::Create("cam");
    Ref<Camera> cam = camObject->AddComponent<Camera>();
    camObject->transform()->set_position({0, 0, -10});
    canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    canvas->set_worldCamera(cam);
    canvas->set_planeDistance(5);
    Step();
    ExpectNear(root->rect().size(), {800, 600});
    const auto corners = root->GetWorldCorners();
    // Each corner projects to the matching screen corner.
    const Vector3 s0 = cam->WorldToScreenPoint(corners[0]);
    const Vector3 s2 = cam->WorldToScreenPoint(corners[2]);
    ExpectNear(Vector2(s0), {0, 0}, 0.05f);
    ExpectNear(Vector2(s2), {800, 600}, 0.05f);
    EXPECT_NEAR(corners[0].z, -5.0f, 1e-3f);

    Ref<RectTransform> panel = MakeRect(root, "panel", {100, 0}, {200, 200});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(panel, Centre({100, 0}), cam));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(panel, Centre({-100, 0}), cam));
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(panel, Centre({150, 50}), cam, local));
    ExpectNear(local, {50, 50}, 0.05f);
}

// A page with a canvas and scaler of its own is made at the top of the scene (a root for a
// moment, driven to cover the screen at its scale) and then parented under a scaled root canvas:
// it lays out by its own anchors again, so the root's scale counts once, at every screen size.
TEST_F(RectTransformTest, ACanvasMadeAtTheRootAndThenNestedLaysOutUnderItsParentAtItsScaleOnce) {
    Ref<CanvasScaler> scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1024, 576});
    scaler->set_matchWidthOrHeight(1.0f);
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1024, 576}, Case{1280, 720}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetResolution(c.w, c.h, false);
        Step();
        const Ref<GameObject> page = GameObject::Create("Page");
        const Ref<RectTransform> pageRect = page->AddComponent<RectTransform>();
        pageRect->set_anchorMin({0, 0});
        pageRect->set_anchorMax({1, 1});
        pageRect->set_sizeDelta({0, 0});
        page->AddComponent<Canvas>();
        Ref<CanvasScaler> own = page->AddComponent<CanvasScaler>();
        own->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
        own->set_referenceResolution({1024, 576});
        own->set_matchWidthOrHeight(1.0f);
        const Ref<RectTransform> button = MakeRect(pageRect, "Page Button", {0.5f, 0.0f}, {0.5f, 0.0f}, {-225, 190}, {140, 40});
        button->gameObject()->AddComponent<Image>();
        page->transform()->SetParent(root->transform(), false);
        Step();
        const float k = float(c.h) / 576.0f;
        const Rect box = WorldBox(button);
        EXPECT_NEAR(box.width, 140 * k, 0.05f);
        EXPECT_NEAR(box.height, 40 * k, 0.05f);
        EXPECT_NEAR(box.center().x, c.w * 0.5f - 225 * k, 0.05f);
        EXPECT_NEAR(box.center().y, 190 * k, 0.05f);
        EXPECT_FLOAT_EQ(page->GetComponent<Canvas>()->scaleFactor(), canvas->scaleFactor()) << "a nested canvas takes its root's factor";
        Object::DestroyImmediate(page);
    }
}

}  // namespace
