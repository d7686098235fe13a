// Camera projection against numbers worked out by hand, and the per-camera render
// notifications of the frame.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Each test gets the engine from the base fixture and builds its own cameras, with the expected
// numbers written out rather than computed. The screen size is shared static state, which
// projections, aspect and pixel rects all read, so a test that checks pixels sets its resolution
// first.
class CameraTest : public testsupport::EngineTest {
protected:
    // The resolution is dropped before the base class tears the engine down, so a size set by one
    // test doesn't leak into the next.
    void TearDown() override {
        Screen::ResetForTests();
        EngineTest::TearDown();
    }
    // The camera is enabled as soon as it is added, so it takes part in the next Step() and in
    // Camera::main(). With the default pose it sits at the origin looking along +z, which is why
    // the tests place visible things at positive z.
    Ref<Camera> MakeCamera(const std::string& name, Vector3 pos = Vector3::zero, Vector3 euler = Vector3::zero) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(pos);
        go->transform()->set_eulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// The tolerance is absolute and applies to each component, so the same 1e-3 means a thousandth of
// a pixel on screen points and a thousandth of a unit in the world. A failure is reported at these
// lines, not at the caller, so loops that use the helper add a SCOPED_TRACE.
void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct ProjectionCase {
    int width, height;
    Vector3 world;
    // The third component is the distance along the camera's forward, not a 0 to 1 depth. For {1,
    // 0.5, 10} at 800x600, tan(20) is 0.36397 and the aspect 1.3333, so x = 800 * (0.5 + 0.5 /
    // 4.85294) = 482.4243 and y = 600 * (0.5 + 0.25 / 3.6397) = 341.2122.
    Vector3 screen;  // by hand: x = W * (0.5 + 0.5 * x / (z tan(fov/2) aspect)), likewise y
};

TEST_F(CameraTest, WorldToScreenMatchesHandNumbersForFov40) {
    // The second row lands at x = -12.12, left of the screen: projection must not clamp, or the
    // way back to the world point would fail. The 1280x720 rows repeat two of the points to show
    // that a new aspect moves x, while y scales with the height alone.
    const ProjectionCase cases[] = {
        {800, 600, {1, 0.5f, 10}, {482.4243f, 341.2122f, 10}},
        {800, 600, {-2, -1, 4}, {-12.1216f, 93.9392f, 4}},
        {800, 600, {0, 0, 25}, {400, 300, 25}},
        {1280, 720, {1, 0.5f, 10}, {738.9092f, 409.4546f, 10}},
        {1280, 720, {-2, -1, 4}, {145.4541f, 112.7270f, 4}},
    };
    Ref<Camera> cam = MakeCamera("Cam");
    cam->set_fieldOfView(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The camera is made once, before the loop, so each pass also checks that it picks up a
        // changed resolution instead of keeping the aspect it had before.
        Screen::SetResolution(c.width, c.height, false);
        EXPECT_EQ(cam->pixelWidth(), c.width);
        EXPECT_FLOAT_EQ(cam->aspect(), float(c.width) / float(c.height));
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 2e-3f);
        // And back: the screen point at that distance is the world point.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 2e-3f);
        // A viewport point is the screen point divided by the pixel size, with z still the
        // distance: 482.4243 / 800 = 0.60303. Keeping z is what lets ViewportToWorldPoint undo it.
        const Vector3 vp = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(vp.x, c.screen.x / float(c.width), 1e-5f);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, PosedCameraLooksAlongItsForward) {
    Screen::SetResolution(800, 600, false);
    // Turned 90 degrees about y: forward is +x and right is -z.
    Ref<Camera> cam = MakeCamera("Cam", {2, 3, -5}, {0, 90, 0});
    cam->set_fieldOfView(40);
    ExpectNear(cam->WorldToScreenPoint({12, 3, -5}), {400, 300, 10});
    // The offset from the camera is (10, 0, -1). Forward is +x, so the distance is 10; right is
    // -z, so the point lies 1 to the right and gets the same 482.4243 as x = 1 at z = 10 for an
    // unturned camera.
    ExpectNear(cam->WorldToScreenPoint({12, 3, -6}), {482.4243f, 300, 10});
    ExpectNear(cam->WorldToScreenPoint({12, 3.5f, -5}), {400, 341.2122f, 10});
    ExpectNear(cam->ScreenToWorldPoint({482.4243f, 341.2122f, 10}), {12, 3.5f, -6});
}

TEST_F(CameraTest, RayThroughScreenCentreStartsOnTheNearPlane) {
    Screen::SetResolution(800, 600, false);
    Ref<Camera> cam = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});
    cam->set_fieldOfView(40);
    cam->set_nearClipPlane(0.5f);
    // The z of the screen point plays no part in the expected ray: it starts where the line meets
    // the near plane, 0.5 along +x from the camera, hence x = 1.5.
    const Ray ray = cam->ScreenPointToRay({400, 300, 0});
    ExpectNear(ray.origin(), {1.5f, 2, 3});
    ExpectNear(ray.direction(), {1, 0, 0}, 1e-4f);
    // A corner ray leans by the half angles: tan(20) * aspect sideways, tan(20) up.
    const Ray corner = cam->ViewportPointToRay({1, 1, 0});
    // Dividing by the forward component, here x, removes the normalisation, so the other two can
    // be compared with plain tangents. The sideways one is negative because this camera's right is
    // -z.
    const Vector3 d = corner.direction() / corner.direction().x;
    ExpectNear(d, {1, 0.363970f, -0.485294f}, 1e-4f);
}

TEST_F(CameraTest, OrthographicProjectionIsLinear) {
    Screen::SetResolution(800, 600, false);
    Ref<Camera> cam = MakeCamera("Cam");
    cam->set_orthographic(true);
    cam->set_orthographicSize(5);
    // Half height 5, half width 5 * 4/3.
    ExpectNear(cam->WorldToViewportPoint({2, 1, 7}), {0.65f, 0.6f, 7});
    ExpectNear(cam->ScreenToWorldPoint({520, 360, 3}), {2, 1, 3});
    const Ray ray = cam->ScreenPointToRay({520, 360, 0});
    ExpectNear(ray.direction(), {0, 0, 1}, 1e-5f);
}

TEST_F(CameraTest, ViewportRectAndTargetTextureGiveThePixelRect) {
    Screen::SetResolution(800, 600, false);
    Ref<Camera> cam = MakeCamera("Cam");
    // The right half and lower half of 800x600: the pixel rect starts at (400, 0) and is 400x300,
    // so its centre is (600, 150). Screen points are counted from the screen's corner, not from
    // the rect's.
    cam->set_rect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_EQ(cam->pixelHeight(), 300);
    // The centre of the viewport is the centre of its pixel rect.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {600, 150, 10});
    cam->set_rect({-1, 0, 5, 1});  // clamped to the screen
    EXPECT_EQ(cam->rect(), Rect(0, 0, 1, 1));
    // The rect has to be full again by now: the texture's 64x32 then replaces the screen as the
    // base of the pixel rect, giving width 64 and aspect 2.
    cam->set_targetTexture(Object::CreateObject<RenderTexture>(64, 32, 16));
    EXPECT_EQ(cam->pixelWidth(), 64);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Ref<Camera> a = MakeCamera("A");
    Ref<Camera> b = MakeCamera("B");
    EXPECT_FALSE(Camera::main().IsSet());
    // B gets the tag before A, yet A is the main camera, so the order of tagging does not decide;
    // A was created first. Disabling the component and deactivating its object both take a camera
    // out of the choice.
    b->set_tag("MainCamera");
    a->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    a->set_enabled(false);
    EXPECT_EQ(Camera::main(), b);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(Camera::main().IsSet());
}

// ---- render notifications --------------------------------------------------------------

std::vector<std::string>& Log() {
    // One log for the whole process, filled by every probe. It outlives a test, so each test that
    // reads it clears it first.
    static std::vector<std::string> log;
    return log;
}

// Writes one line per notification, starting with the object's name, so a whole frame can be
// compared as a list. On a camera it hears the cull, render and image calls; on an object with a
// renderer it hears WillRender, Visible and Invisible.
class RenderOrderProbe : public MonoBehaviour {
    ENGINE_COMPONENT(RenderOrderProbe, MonoBehaviour)
public:
    std::string Who() const { return gameObject()->name(); }
    void OnPreCull() override { Log().push_back(Who() + " PreCull"); }
    void OnPreRender() override { Log().push_back(Who() + " PreRender"); }
    void OnPostRender() override { Log().push_back(Who() + " PostRender"); }
    void OnRenderImage(Ref<RenderTexture> source, Ref<RenderTexture> destination) override {
        Log().push_back(Who() + " RenderImage " + std::to_string(source->width()) + (destination.IsSet() ? " rt" : " screen"));
        // An image effect has to hand the picture on itself. Without this copy the destination
        // would not receive the source, and the red pixel expected in the target texture would be
        // missing.
        Graphics::Blit(source, destination);
    }
    void OnWillRenderObject() override {
        // Camera::current() tells which camera is rendering the object, so a cube seen by two
        // cameras logs two different lines.
        Ref<Camera> cur = Camera::current();
        Log().push_back(Who() + " WillRender " + (cur ? cur->gameObject()->name() : std::string("none")));
    }
    void OnBecameVisible() override { Log().push_back(Who() + " Visible"); }
    void OnBecameInvisible() override { Log().push_back(Who() + " Invisible"); }
};

TEST_F(CameraTest, NotificationsRunPerCameraByDepthThenVisibilityChanges) {
    Screen::SetResolution(800, 600, false);
    Log().clear();
    Ref<Camera> front = MakeCamera("Front");
    // Front is created first but has the greater depth, so the expected order can't come from
    // creation order.
    front->set_depth(1);
    front->gameObject()->AddComponent<RenderOrderProbe>();
    Ref<Camera> back = MakeCamera("Back");
    back->set_depth(-1);
    back->gameObject()->AddComponent<RenderOrderProbe>();
    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->set_position({0, 0, 10});
    cube->AddComponent<RenderOrderProbe>();

    // One frame gives the complete log. WillRender falls between a camera's PreCull and PreRender,
    // and Visible comes once, after both cameras, since visibility is settled for the frame and
    // not per camera. Afterwards no camera is current and no temporary texture is still held.
    Step();
    const std::vector<std::string> expected = {
        "Back PreCull",  "Cube WillRender Back",  "Back PreRender",  "Back PostRender",  "Back RenderImage 800 screen",
        "Front PreCull", "Cube WillRender Front", "Front PreRender", "Front PostRender", "Front RenderImage 800 screen",
        "Cube Visible",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(cube->GetComponent<Renderer>()->isVisible());
    EXPECT_FALSE(Camera::current().IsSet());
    EXPECT_EQ(RenderTexture::temporaryCount(), 0);

    // Out of both frustums: no more WillRender, one Invisible.
    Log().clear();
    cube->transform()->set_position({0, 0, -10});
    // The cube is now behind both cameras. The first frame brings the change and the second must
    // add nothing, which shows that Invisible marks a change and is not repeated while the cube
    // stays hidden.
    Step();
    Step();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Cube Invisible"), 1);
    EXPECT_EQ(std::count_if(Log().begin(), Log().end(),
                            [](const std::string& s) { return s.find("WillRender") != std::string::npos; }),
              0);
    EXPECT_FALSE(cube->GetComponent<Renderer>()->isVisible());
}

TEST_F(CameraTest, CullingMaskAndRenderByHand) {
    Log().clear();
    Ref<Camera> cam = MakeCamera("Cam");
    cam->set_enabled(false);
    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->set_position({0, 0, 5});
    cube->AddComponent<RenderOrderProbe>();
    Step();
    EXPECT_TRUE(Log().empty());  // a disabled camera is not rendered by the frame

    // Render() works on a disabled camera and fills visibleRenderers() at once, without a Step().
    cam->Render();
    EXPECT_EQ(cam->visibleRenderers().size(), 1u);
    cube->set_layer(4);
    // The mask has one bit per layer; clearing bit 4 hides layer 4 and keeps the rest. The log is
    // not cleared between the two renders, so the single WillRender counted below comes from the
    // first.
    cam->set_cullingMask(~(1 << 4));
    cam->Render();
    EXPECT_TRUE(cam->visibleRenderers().empty());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Cube WillRender Cam"), 1);
}

TEST_F(CameraTest, ImageEffectsChainIntoTheTargetTexture) {
    Log().clear();
    Ref<Camera> cam = MakeCamera("Cam");
    Ref<RenderTexture> target = Object::CreateObject<RenderTexture>(32, 16, 0);
    cam->set_targetTexture(target);
    cam->set_clearFlags(CameraClearFlags::SolidColor);
    cam->set_backgroundColor(Color::red);
    cam->gameObject()->AddComponent<RenderOrderProbe>();
    // The blit record is static and must be emptied before the frame, so that the one entry found
    // afterwards is the probe's copy from OnRenderImage.
    Graphics::ClearBlits();
    Step();
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_EQ(Graphics::blits()[0].destination, target);
    // The blit copied the cleared source into the target.
    EXPECT_EQ(target->SamplePoint(3, 3), Color::red);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Cam RenderImage 32 rt"), Log().end());
}

// While the picture is made every frame (the window), a frame and its picture run a screen
// camera's image effects once, on the picture's pixels, on any number of paint threads.
TEST_F(CameraTest, WhileThePictureIsMadeEachFrameItsEffectsRunOnceAFrame) {
    Screen::SetResolution(64, 48, false);
    Ref<Camera> cam = MakeCamera("Cam");
    cam->gameObject()->AddComponent<RenderOrderProbe>();
    SideView::set_pictureEachFrame(true);
    for (const int threads : {1, 4}) {
        SideView::set_paintThreads(threads);
        Log().clear();
        // The count spans the frame and its picture together, so an effect run by both would show
        // as 2. The "rt" ending shows that the effect was given a texture to write to, not the
        // screen.
        Step();
        SideView::Render(64, 48);
        EXPECT_EQ(std::count_if(Log().begin(), Log().end(),
                                [](const std::string& s) { return s.find("RenderImage") != std::string::npos; }),
                  1)
            << threads << " threads";
        EXPECT_NE(std::find(Log().begin(), Log().end(), "Cam RenderImage 64 rt"), Log().end()) << threads << " threads";
    }
    // These settings are static and not part of the fixture. The checks above are EXPECTs, which
    // don't leave the test, so a failure still reaches these two lines.
    SideView::set_pictureEachFrame(false);
    SideView::set_paintThreads(0);
}

}  // namespace
