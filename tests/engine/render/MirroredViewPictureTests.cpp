// What a reflection needs of the side view: turned-round culling in a mirrored view, a camera's
// set projection, hand renders inside the frame's pass drawing only when live, and a texture
// shown where the pixel lies on the screen.
#include <nlohmann/json.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/render/Texture.h"
#include "support/OrthoPictureSupport.h"

using namespace engine;

namespace {

// On the main camera: renders the other camera by hand while the frame renders this one.
class HandRenderProbe : public MonoBehaviour {
    ENGINE_COMPONENT(HandRenderProbe, MonoBehaviour)
public:
    Ref<Camera> other;

protected:
    void OnPreRender() override {
        if (other) other->Render();
    }
};

class MirroredViewPictureTest : public testsupport::OrthoPictureTest {
protected:
    void TearDown() override {
        GL::SetRevertBackfacing(false);
        OrthoPictureTest::TearDown();
    }
    // A camera off to the side drawing the scene into a small texture, rendered by hand.
    Ref<Camera> HandCamera() {
        const Ref<GameObject> go = GameObject::Create("Pass");
        go->transform()->set_position({0, 0, -10});
        const Ref<Camera> c = go->AddComponent<Camera>();
        c->set_orthographic(true);
        c->set_orthographicSize(5.0f);
        c->set_clearFlags(CameraClearFlags::SolidColor);
        c->set_backgroundColor(Color::black);
        c->set_targetTexture(Object::CreateObject<RenderTexture>(20, 20, 16));
        c->set_enabled(false);
        return c;
    }
};

TEST_F(MirroredViewPictureTest, AMirroredViewTurnsTheFrontFacesRound) {
    RenderSettings::set_ambientLight(Color::white);
    Quad(MaterialOf("Diffuse", Color::red), {0, 0, 0}, 4);
    EXPECT_EQ(Probe(0, 0).r, 255) << "the front face shows";
    GL::SetRevertBackfacing(true);
    EXPECT_EQ(Probe(0, 0), Color32(0, 0, 0, 255)) << "seen as in a mirror it is the back";
    // Unlit faces show both sides either way.
    Quad(MaterialOf("Unlit/Color", Color::green), {0, 0, 0}, 4);
    EXPECT_EQ(Probe(0, 0).g, 255);
}

TEST_F(MirroredViewPictureTest, ASetProjectionIsTheOneDrawnThrough) {
    Quad(MaterialOf("Unlit/Color", Color::white), {3, 0, 0}, 2);
    EXPECT_EQ(Probe(3, 0).r, 255);
    // A projection mirrored left to right shows the quad on the other side (made for the
    // picture's square).
    camera->set_aspect(1.0f);
    camera->set_projectionMatrix(Matrix4x4::Scale({-1, 1, 1}) * camera->projectionMatrix());
    EXPECT_EQ(Probe(3, 0).r, 0);
    EXPECT_EQ(Probe(-3, 0).r, 255);
    camera->ResetProjectionMatrix();
    EXPECT_EQ(Probe(3, 0).r, 255);
}

TEST_F(MirroredViewPictureTest, HandRendersInsideTheFramesPassDrawOnlyWhenLive) {
    Quad(MaterialOf("Unlit/Color", Color::white), {0, 0, 0}, 4);
    const Ref<Camera> pass = HandCamera();
    camera->gameObject()->AddComponent<HandRenderProbe>()->other = pass;
    Step();
    EXPECT_EQ(pass->renderCount(), 1);
    EXPECT_FALSE(pass->targetTexture()->HasPixels()) << "a headless frame draws nothing";
    SideView::set_liveTextures(true);
    Step();
    ASSERT_TRUE(pass->targetTexture()->HasPixels());
    EXPECT_EQ(Color32(pass->targetTexture()->SamplePoint(10, 10)).r, 255);
    EXPECT_EQ(Color32(pass->targetTexture()->SamplePoint(1, 1)).r, 0);
    // A player reset turns it off again.
    player.reset();
    EXPECT_FALSE(SideView::liveTextures());
}

TEST_F(MirroredViewPictureTest, AScreenTextureShowsWhereThePixelLiesOnTheScreen) {
    // A texture of four colours by quarter, shown through a quad over the right half only.
    const Ref<Texture2D> quarters = Object::CreateObject<Texture2D>(2, 2);
    quarters->set_filterMode(FilterMode::Point);
    quarters->SetPixel(0, 0, Color::red);
    quarters->SetPixel(1, 0, Color::green);
    quarters->SetPixel(0, 1, Color::blue);
    quarters->SetPixel(1, 1, Color::white);
    quarters->Apply();
    const nlohmann::json entry = {{"queue", 2000},
                                  {"tags", {{"ScreenTexture", "_ReflectionTex"}}},
                                  {"properties", {{"_Color", {"Color", {1, 1, 1, 1}}}, {"_ReflectionTex", {"Texture"}}}}};
    const Ref<Material> m = Object::CreateObject<Material>(Shader::FromJson("Unlit/Screen Test", entry));
    const Ref<GameObject> q = Quad(m, {2.5f, 0, 0}, 5);
    EXPECT_EQ(Probe(1, 2), Color32(255, 255, 255, 255)) << "no pixels yet: its colour";
    m->SetTexture("_ReflectionTex", quarters);
    // The screen's quarters, whatever the quad's own coordinates.
    EXPECT_EQ(Probe(1, -2), Color32(0, 255, 0, 255));
    EXPECT_EQ(Probe(4, 2), Color32(255, 255, 255, 255));
    q->transform()->set_eulerAngles({0, 0, 90});  // turning the quad changes nothing
    EXPECT_EQ(Probe(1, -2), Color32(0, 255, 0, 255));
    EXPECT_EQ(Probe(-1, 0), Color32(0, 0, 0, 255)) << "the left half has no quad";
}

}  // namespace
