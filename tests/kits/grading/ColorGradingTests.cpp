// The grading effect over a camera's picture and the volume it blends toward while the main
// camera is inside: read from the side view's pixels.
#include "kits/grading/ColorGrading.h"

#include <gtest/gtest.h>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Ref;
using engine::SideView;
using engine::Texture2D;
using kits::grading::ColorGradingEffect;
using kits::grading::ColorGradingVolume;

class ColorGradingTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        engine::Screen::ResetForTests();
    }
    Ref<GameObject> cameraObject;
    Ref<ColorGradingEffect> effect;

    void SetUp() override {
        EngineTest::SetUp();
        // The frame grades the screen-sized picture too: a small screen keeps the test quick.
        engine::Screen::SetResolution(80, 60, false);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->transform()->set_position({0, 0, -10});
        Ref<engine::Camera> camera = cameraObject->AddComponent<engine::Camera>();
        camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color::white);
        effect = cameraObject->AddComponent<ColorGradingEffect>();
    }
    // A ramp whose rows (red, green, blue) map every value to the given ones.
    static Ref<Texture2D> FlatRamp(float r, float g, float b) {
        Ref<Texture2D> ramp = engine::Object::CreateObject<Texture2D>(2, 3);
        ramp->set_wrapMode(engine::TextureWrapMode::Clamp);
        const float rows[3] = {r, g, b};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x) ramp->SetPixel(x, y, Color(rows[y], rows[y], rows[y], 1));
        return ramp;
    }
    Color32 Centre() { return SideView::Render(40, 30).GetPixel(20, 15); }
};

TEST_F(ColorGradingTest, TheOwnGradingShowsByItsAmount) {
    EXPECT_EQ(Centre(), Color32(255, 255, 255, 255)) << "no grading texture: as drawn";
    effect->gradingTexture = FlatRamp(0, 0, 1);
    struct Case {
        float amount;
        Color32 expected;
    };
    for (const Case& k : {Case{1.0f, {0, 0, 255, 255}}, Case{0.5f, {128, 128, 255, 255}}, Case{0.0f, {255, 255, 255, 255}}}) {
        effect->blendAmount = k.amount;
        const Color32 c = Centre();
        EXPECT_NEAR(c.r, k.expected.r, 2) << k.amount;
        EXPECT_NEAR(c.g, k.expected.g, 2) << k.amount;
        EXPECT_NEAR(c.b, k.expected.b, 2) << k.amount;
    }
    EXPECT_EQ(engine::RenderTexture::temporaryCount(), 0);
}

TEST_F(ColorGradingTest, TheMainCameraBlendsTowardAVolumeWhileInsideAndBackAfter) {
    Ref<GameObject> cave = GameObject::Create("Cave grading");
    cave->transform()->set_position({0, 0, -10});
    Ref<ColorGradingVolume> volume = cave->AddComponent<ColorGradingVolume>();
    volume->gradingTexture = FlatRamp(1, 0, 0);
    volume->blendTime = 1.0f;
    volume->size = {4, 4, 4};
    Step(30, 1.0f / 60.0f);  // half the blend time inside
    EXPECT_TRUE(effect->get_Volume() == volume);
    EXPECT_NEAR(effect->get_VolumeWeight(), 0.5f, 0.02f);
    Color32 c = Centre();
    EXPECT_EQ(c.r, 255);
    EXPECT_NEAR(c.g, 128, 4);
    Step(40);
    EXPECT_FLOAT_EQ(effect->get_VolumeWeight(), 1.0f);
    EXPECT_EQ(Centre(), Color32(255, 0, 0, 255));
    // Out of the volume: back over its blend time.
    cameraObject->transform()->set_position({10, 0, -10});
    Step(30);
    EXPECT_NEAR(effect->get_VolumeWeight(), 0.5f, 0.02f);
    Step(40);
    EXPECT_FALSE(effect->get_Volume());
    EXPECT_EQ(Centre(), Color32(255, 255, 255, 255));
    // A volume with no blend time switches at once; a destroyed one drops out.
    volume->blendTime = 0.0f;
    cameraObject->transform()->set_position({0, 0, -10});
    Step(1);
    EXPECT_FLOAT_EQ(effect->get_VolumeWeight(), 1.0f);
    engine::Object::Destroy(cave);
    Step(2);
    EXPECT_FALSE(effect->get_Volume());
    EXPECT_EQ(Centre(), Color32(255, 255, 255, 255));
}

}  // namespace
