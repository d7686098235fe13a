// Texture2D pixels, filtering and PNG; render textures and recorded blits.
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TextureTest : public testsupport::EngineTest {};

TEST_F(TextureTest, PixelsQuantiseToTheFormat) {
    const struct {
        TextureFormat format;
        Color in, out;
    } cases[] = {
        {TextureFormat::RGBA32, {0.5f, 0.25f, 1, 0.2f}, Color(Color32(128, 64, 255, 51))},
        {TextureFormat::RGB24, {0.5f, 0.25f, 1, 0.2f}, Color(Color32(128, 64, 255, 255))},
        {TextureFormat::Alpha8, {0.5f, 0.25f, 1, 0.2f}, Color(1, 1, 1, Color(Color32(0, 0, 0, 51)).a)},
        {TextureFormat::RGBAFloat, {0.5f, 0.25f, 1.5f, 0.2f}, {0.5f, 0.25f, 1.5f, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        Ref<Texture2D> t = Object::CreateObject<Texture2D>(4, 2, c.format, false);
        t->SetPixel(1, 1, c.in);
        EXPECT_EQ(t->GetPixel(1, 1), c.out);
        EXPECT_EQ(t->mipmapCount(), 1);
    }
    EXPECT_EQ(Object::CreateObject<Texture2D>(256, 128)->mipmapCount(), 9);
}

TEST_F(TextureTest, CoordinatesWrapOrClamp) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(4, 4);
    t->SetPixel(0, 0, Color::red);
    t->SetPixel(3, 3, Color::blue);
    EXPECT_EQ(t->GetPixel(4, 4), Color::red);    // repeat
    EXPECT_EQ(t->GetPixel(-1, -1), Color::blue);
    t->set_wrapMode(TextureWrapMode::Clamp);
    EXPECT_EQ(t->GetPixel(10, 10), Color::blue);
    EXPECT_EQ(t->GetPixel(-5, -5), Color::red);
}

TEST_F(TextureTest, BilinearBlendsBetweenTexelCentres) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2, TextureFormat::RGBAFloat, false);
    t->set_wrapMode(TextureWrapMode::Clamp);
    t->SetPixels({Color::black, Color::white, Color::red, Color::blue});  // bottom row first
    EXPECT_EQ(t->GetPixelBilinear(0.25f, 0.25f), Color::black);  // texel centre
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.25f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.25f, 0.5f), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.25f, 0.5f, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.0f, 1.0f), Color::red);  // clamped at the edge
}

TEST_F(TextureTest, SetPixelsChecksSizes) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(2, 2);
    EXPECT_THROW(t->SetPixels({Color::red}), ArgumentException);
    EXPECT_THROW(t->GetPixels(1, 1, 2, 2), ArgumentException);
    t->SetPixels(1, 0, 1, 2, {Color::red, Color::green});
    EXPECT_EQ(t->GetPixel(1, 1), Color::green);
    EXPECT_EQ(t->GetPixels32()[1], Color32(255, 0, 0, 255));
}

TEST_F(TextureTest, PngRoundTripKeepsPixelsAndOrientation) {
    Ref<Texture2D> t = Object::CreateObject<Texture2D>(3, 2);
    const std::vector<Color32> px = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                                     {10, 20, 30, 40}, {255, 255, 255, 0}, {1, 2, 3, 255}};
    t->SetPixels32(px);
    const auto png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Ref<Texture2D> back = Object::CreateObject<Texture2D>(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels32(), px);
    EXPECT_FALSE(back->LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(back->width(), 3);  // untouched by bad data
    EXPECT_FALSE(Texture2D::LoadPNG("/no/such/file.png").IsSet());
    EXPECT_TRUE(Debug::Contains("/no/such/file.png"));
}

TEST_F(TextureTest, TemporariesAreReusedAfterRelease) {
    Ref<RenderTexture> a = RenderTexture::GetTemporary(64, 64, 16);
    Ref<RenderTexture> b = RenderTexture::GetTemporary(64, 64, 16);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexture::temporaryCount(), 2);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 16), a);
    EXPECT_NE(RenderTexture::GetTemporary(32, 64, 16), a);
    Ref<RenderTexture> rt = Object::CreateObject<RenderTexture>(8, 8, 0);
    EXPECT_FALSE(rt->IsCreated());
    rt->Create();
    EXPECT_THROW(rt->set_width(16), InvalidOperationException);
    rt->Release();
    rt->set_width(16);
    EXPECT_EQ(rt->width(), 16);
}

TEST_F(TextureTest, BlitIsRecordedAndCopiesPixels) {
    Graphics::ClearBlits();
    Ref<Texture2D> src = Object::CreateObject<Texture2D>(2, 2);
    src->SetPixels({Color::red, Color::green, Color::blue, Color::white});
    Ref<RenderTexture> dst = Object::CreateObject<RenderTexture>(4, 4, 0);
    Ref<Material> mat = Object::CreateObject<Material>();
    Graphics::Blit(src, dst, mat, 2);
    ASSERT_EQ(Graphics::blits().size(), 1u);
    EXPECT_EQ(Graphics::blits()[0].material, mat);
    EXPECT_EQ(Graphics::blits()[0].pass, 2);
    EXPECT_EQ(dst->SamplePoint(3, 0), Color::green);
    EXPECT_EQ(dst->SamplePoint(0, 3), Color::blue);
    // Reading back through the active render texture.
    RenderTexture::set_active(dst);
    Ref<Texture2D> read = Object::CreateObject<Texture2D>(4, 4);
    read->ReadPixels({0, 0, 4, 4}, 0, 0);
    RenderTexture::set_active({});
    EXPECT_EQ(read->GetPixel(3, 3), Color::white);
}

}  // namespace
