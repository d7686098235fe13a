/*
 * Steps an orthographic overlay camera through fixed frames and checks what covers its picture:
 * single quads, the pair of cinematic bars, a reset of them together, and the respawn fades. The
 * fixture builds the game manager and the camera, and MakeBars adds the bars for the tests that
 * need them. Showing the bars raises an overlay flag on the manager, which falls only when a hide
 * has run to its end, so many checks depend on exact frame counts. Results are read from active
 * flags, transforms, materials, a rendered pixel and the GUI draw commands.
 */
#include "game/presentation/camera/OverlayController.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/gui/GUI.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/core/ConsoleVariable.h"
#include "demo/DemoScreenBar.h"
#include "game/presentation/camera/GameStateFade.h"

namespace {

using namespace game;

// Fully opaque pure red, because TopBarPainted compares the rendered pixel exactly with 255, 0, 0.
constexpr Color kBarColour{1.0f, 0.0f, 0.0f, 1.0f};

// The overlay camera (orthographic, size 5, 16:9 unless a test changes it) with the cinematic
// bars: two red unit quads pivoted at their top-left corners, faded and slid along straight
// curves over one second (time 0 is the fully shown end). Frames are an eighth of a second.
class OverlayTest : public gametest::PlatformTest {
protected:
    // An eighth is exact in binary floating point, so eight frames add up to exactly one second
    // and four to exactly half, with no drift at the end of a slide.
    static constexpr float kFrame = 0.125f;

    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        rig = GameObject::Create("Overlay camera");
        camera = rig->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(5.0f);
        camera->set_aspect(16.0f / 9.0f);
    }
    Ref<GameObject> Bar(const char* name) {
        const Ref<GameObject> bar = GameObject::Create(name);
        bar->transform()->SetParent(rig->transform(), false);
        bar->AddComponent<DemoScreenBar>();
        bar->GetComponent<Renderer>()->sharedMaterial()->set_color(kBarColour);
        return bar;
    }
    Ref<CinematicBars> MakeBars() {
        const Ref<GameObject> top = Bar("Top"), bottom = Bar("Bottom");
        rig->SetActive(false);  // fields first, then the bars wake
        bars = rig->AddComponent<CinematicBars>();
        bars->camera = camera;
        bars->topBar = top;
        bars->bottomBar = bottom;
        // Both curves fall from 1 to 0 over the second, so showing runs them backwards from time 1
        // to time 0, and a time of 0.5 means half alpha and half height.
        bars->alphaCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        bars->slideCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        rig->SetActive(true);
        Frames(1);
        return bars;
    }
    void Frames(int n) { Step(n, kFrame); }
    float TopBarHeight() const { return bars->topBar->transform()->localScale().y; }
    // The top rows of the picture through the overlay camera hold the bar's colour.
    bool TopBarPainted() const {
        const engine::SideView::Image& image = engine::SideView::Render(camera, 160, 90);
        // The view is 10 units high over 90 rows, so 9 rows per unit: the fully shown bar, 1 unit
        // high, covers the first 9 rows and row 2 lies well inside it.
        const Color32 pixel = image.GetPixel(80, 2);
        return pixel.r == 255 && pixel.g == 0 && pixel.b == 0;
    }

    Ref<GameManager> manager;
    Ref<GameObject> rig;
    Ref<Camera> camera;
    Ref<CinematicBars> bars;
};

TEST_F(OverlayTest, AQuadShowsExactlyWhileItsAlphaIsAboveTheSmallestFloat) {
    const Ref<GameObject> go = GameObject::Create("Quad");
    go->transform()->SetParent(rig->transform(), false);
    const Ref<OverlayQuad> quad = go->AddComponent<OverlayQuad>();
    quad->SetAlpha(0.0f);
    EXPECT_FALSE(go->activeSelf());
    // For floats min() is the smallest positive normalised value, not the most negative one, so
    // this checks that the comparison is strictly greater. No frame is stepped in this test:
    // SetAlpha itself switches the object.
    quad->SetAlpha(std::numeric_limits<float>::min());
    EXPECT_FALSE(go->activeSelf()) << "the smallest float itself does not show";
    quad->SetAlpha(0.25f);
    EXPECT_TRUE(go->activeSelf());
    quad->SetAlpha(0.0f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(OverlayTest, AFittedQuadFillsTheCameraAndHidesWithoutATexture) {
    camera->set_aspect(2.0f);
    const Ref<GameObject> go = GameObject::Create("Quad");
    go->transform()->SetParent(rig->transform(), false);
    go->AddComponent<DemoScreenBar>();
    const Ref<OverlayQuad> quad = go->AddComponent<OverlayQuad>();
    quad->camera = camera;
    quad->alpha = 0.5f;
    quad->FitToCamera();
    // Size 5 at aspect 2 gives a view 20 wide and 10 high. The quad is pivoted at its top-left
    // corner, hence -10 and 5, and it lies 0.1 further from the camera than the bars at 20.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-10.0f, 5.0f, 20.1f));
    EXPECT_EQ(go->transform()->localScale(), Vector3(20.0f, 10.0f, 1.0f));
    const Ref<Material> material = go->GetComponent<Renderer>()->material();
    EXPECT_FLOAT_EQ(material->GetColor(OverlayMaterialProperties::kMainColour).a, 0.5f);
    EXPECT_FALSE(go->activeSelf()) << "nothing to show without a texture";

    const Ref<Texture2D> picture = Object::CreateObject<Texture2D>(4, 4);
    quad->texture = picture;
    // The first fit switched the object off. It is switched on by hand, so the next check shows
    // that a fit with a texture leaves it on, not that it turns it on.
    go->SetActive(true);
    quad->FitToCamera();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(quad->get_AppliedTexture(), picture);
    EXPECT_EQ(material->GetTexture(OverlayMaterialProperties::kTexture), picture);

    quad->SetAlpha(0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(material->GetColor(OverlayMaterialProperties::kMainColour).a, 0.75f) << "written by its frame";
}

TEST_F(OverlayTest, TheBarFractionFollowsTheAspect) {
    struct Case {
        float aspect, fraction;
        Vector3 topPosition, topScale, bottomPosition;
    } cases[] = {
        {4.0f / 3.0f, 0.4f, {-8.888889f, 3.75f, 20.0f}, {17.777778f, 1.5f, 1.0f}, {-8.888889f, -2.25f, 20.0f}},
        {16.0f / 9.0f, 0.2f, {-8.888889f, 5.0f, 20.0f}, {17.777778f, 1.0f, 1.0f}, {-8.888889f, -4.0f, 20.0f}},
    };
    MakeBars();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        camera->set_aspect(c.aspect);
        EXPECT_FLOAT_EQ(bars->GetBarFraction(), c.fraction);
        // Lays the bars out at their fully shown size although they are hidden at this point.
        bars->FitToCamera();
        const Ref<Transform> top = bars->topBar->transform(), bottom = bars->bottomBar->transform();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(top->localPosition()[axis], c.topPosition[axis], 1e-4f);
            EXPECT_NEAR(top->localScale()[axis], c.topScale[axis], 1e-4f);
            EXPECT_NEAR(bottom->localPosition()[axis], c.bottomPosition[axis], 1e-4f);
        }
    }
}

TEST_F(OverlayTest, BarsSlideInAndAHideClearsTheOverlayFlagAtItsEnd) {
    MakeBars();
    EXPECT_FALSE(bars->get_Visible());
    EXPECT_FALSE(bars->topBar->activeSelf()) << "hidden from the start";
    EXPECT_FALSE(TopBarPainted());
    EXPECT_FLOAT_EQ(bars->get_Duration(), 1.0f);

    bars->SetVisible(true);
    EXPECT_TRUE(manager->get_OverlayShown());
    Frames(8);
    EXPECT_FALSE(bars->get_IsMoving());
    EXPECT_TRUE(bars->topBar->activeSelf());
    EXPECT_FLOAT_EQ(TopBarHeight(), 1.0f) << "fully in: a fifth of the half-height";
    EXPECT_TRUE(TopBarPainted());
    EXPECT_TRUE(manager->get_OverlayShown()) << "the end of a show keeps the flag";

    bars->SetVisible(false);
    // Seven frames are 0.875 s of the one-second hide, so the bars are still partly in; the eighth
    // frame both switches them off and clears the flag.
    Frames(7);
    EXPECT_TRUE(manager->get_OverlayShown()) << "cleared only at the end of the hide";
    EXPECT_TRUE(bars->topBar->activeSelf());
    Frames(1);
    EXPECT_FALSE(manager->get_OverlayShown());
    EXPECT_FALSE(bars->topBar->activeSelf());
    EXPECT_FALSE(TopBarPainted());
}

TEST_F(OverlayTest, BarsReversedHalfwayGoBackInTheTimeTheyTook) {
    MakeBars();
    bars->SetVisible(true);
    Frames(4);
    EXPECT_FLOAT_EQ(TopBarHeight(), 0.5f);
    bars->SetVisible(false);
    // Each frame takes 0.125 off the height: 0.5, 0.375, then 0.125 after two more, and 0 on the
    // fourth. A hide that started from fully in would need eight frames.
    Frames(1);
    EXPECT_FLOAT_EQ(TopBarHeight(), 0.375f) << "on from where they were, not from fully in";
    Frames(2);
    EXPECT_FLOAT_EQ(TopBarHeight(), 0.125f);
    EXPECT_TRUE(bars->topBar->activeSelf());
    Frames(1);
    EXPECT_FALSE(bars->topBar->activeSelf()) << "half a second back, as long as they took";
    EXPECT_FALSE(manager->get_OverlayShown());
}

TEST_F(OverlayTest, TheBarsOffSwitchKeepsThemClear) {
    MakeBars();
    ConsoleVariable off(CinematicBars::kBarsOffSwitchName, 0, 1);
    off.SetInt(1);
    bars->SetVisible(true);
    // One frame more than a full show takes, so the bars are not merely still on their way. The
    // request is still recorded as visible; only the drawing is held back.
    Frames(9);
    EXPECT_TRUE(bars->get_Visible());
    EXPECT_FALSE(bars->topBar->activeSelf());
    EXPECT_FALSE(bars->bottomBar->activeSelf());
    EXPECT_FALSE(TopBarPainted());
    off.SetInt(0);
}

TEST_F(OverlayTest, ResettingTheOverlaysHidesTheBarsAndClearsTheQuadAndOverlayA) {
    MakeBars();
    const Ref<OverlayController> controller = rig->AddComponent<OverlayController>();
    controller->bars = bars;
    const Ref<Texture2D> picture = Object::CreateObject<Texture2D>(2, 2);
    // Going through the addresses fills the controller's own three fields. Each quad starts
    // textured and opaque, so that whatever the reset clears can be told from what it leaves.
    for (Ref<OverlayQuad>* slot : {&controller->quad, &controller->overlayA, &controller->overlayB}) {
        *slot = GameObject::Create("Quad")->AddComponent<OverlayQuad>();
        (*slot)->SetTexture(picture);
        (*slot)->SetAlpha(1.0f);
    }
    bars->SetVisible(true);
    Frames(8);
    controller->ResetOverlays();
    // The reset hides the bars by the usual slide, so a whole second has to pass before they are
    // gone.
    Frames(8);
    EXPECT_FALSE(bars->get_Visible());
    EXPECT_FALSE(TopBarPainted());
    EXPECT_FALSE(controller->get_Quad()->gameObject()->activeSelf());
    EXPECT_FALSE(controller->get_OverlayA()->get_AppliedTexture().IsSet());
    EXPECT_TRUE(controller->get_OverlayB()->gameObject()->activeSelf()) << "overlay B stays as it is";
    EXPECT_EQ(controller->get_SecondOverlay(), controller->get_OverlayB());
}

// The respawn fades draw their texture over the whole screen in states 8 and 9 only.
TEST_F(OverlayTest, StateFadesDrawOnlyInTheRespawnStates) {
    const Ref<GameStateFadeHost> host = rig->AddComponent<GameStateFadeHost>();
    // The curves are flat at different heights, so the drawn alpha tells them apart at any
    // progress: the 0.6 expected below is fadeCurve's value, not this one's 0.5.
    host->respawnCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
    host->fadeCurve = AnimationCurve::Constant(0.0f, 1.0f, 0.6f);
    host->texture = Object::CreateObject<Texture2D>(2, 2);
    manager->set_StateDirect(PlayState::Playing);
    Frames(2);
    ASSERT_TRUE(host->get_Drawer().IsSet());
    EXPECT_FALSE(host->get_Drawer()->gameObject()->activeSelf());
    // Gives the alpha of the first texture command, or -1 when there is none, a value no real
    // alpha can take.
    auto drawnAlpha = [] {
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Texture) return c.color.a;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(drawnAlpha(), -1.0f);

    struct Case {
        PlayState state;
        float alpha;
    } cases[] = {{PlayState::Respawn, 0.6f}, {PlayState::RespawnFade, 0.6f}, {PlayState::Paused, -1.0f}};
    // Order matters: Paused comes after two states that draw, so it also checks that the fade
    // stops again.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        manager->set_StateDirect(c.state);
        manager->get_StateTimer().Stop();  // progress 1
        Frames(2);
        EXPECT_NEAR(drawnAlpha(), c.alpha, 1e-5f);
    }
    // Taken before the host is destroyed, since it cannot be asked for its drawer afterwards. The
    // Ref turns false once its object is gone.
    const Ref<GameObject> child = host->get_Drawer()->gameObject();
    Object::Destroy(rig);
    Frames(1);
    EXPECT_FALSE(child) << "the drawer goes with its host";
}

}  // namespace
