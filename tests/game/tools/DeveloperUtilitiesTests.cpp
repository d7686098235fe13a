/*
 * Checks developer helpers on a running engine fixture: texture memory estimates and their report,
 * texture copies and PNG storage, hierarchy paths, a frame counter and a character's debug dump.
 * Textures come from one factory in the fixture, so a test states just the size, format and mip
 * setting it depends on. The tests that write files first point the application's data directory
 * at a temporary folder, because the file helper builds its paths from it.
 */
#include "game/tools/DeveloperUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"
#include "game/ai/BaseAI.h"
#include "game/characters/animation/BasicAnimation.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using game::FrameRateCounter;
using game::HierarchyPath;
using game::ResourceReport;
using game::TextureFileUtil;

class DeveloperUtilitiesTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // Locals of the test body, temporary folders among them, are already gone at this point;
        // the application is reset last so that the next test does not start from this one's
        // state.
        testsupport::EngineTest::TearDown();
        Application::ResetForTests();
    }
    static Ref<Texture2D> MakeTexture(int w, int h, TextureFormat format, bool mips, const std::string& name = "T") {
        Ref<Texture2D> t = Object::CreateObject<Texture2D>(w, h, format, mips);
        t->set_name(name);
        return t;
    }
};

TEST_F(DeveloperUtilitiesTest, TextureSizesAreEstimatedByFormatAndMipLevels) {
    struct Case {
        int format;
        float bytesPerPixel;
    };
    const Case table[] = {{1, 1.0f},   {2, 2.0f},   {3, 3.0f},  {4, 4.0f},   {5, 4.0f},   {14, 4.0f},  {7, 2.0f},
                          {10, 0.5f},  {12, 1.0f},  {30, 0.25f}, {31, 0.25f}, {32, 0.5f},  {33, 0.5f},  {34, 1.5f},
                          {35, 1.5f},  {36, 4.0f},  {37, 4.0f}, {38, 0.5f},  {39, 1.0f},  {40, 1.0f},  {13, 4.0f},
                          {20, 4.0f},  {0, 4.0f},   {99, 4.0f}};
    for (const Case& c : table) EXPECT_FLOAT_EQ(ResourceReport::BytesPerPixel(c.format), c.bytesPerPixel) << c.format;

    // 1024 x 1024 pixels at 4 bytes are 4 MB, and the mip chain multiplies that by 1.33 to 5.32.
    // The tolerance is tight enough to tell 1.33 from 4/3, which would give 5.3333.
    EXPECT_NEAR(ResourceReport::TextureMegabytes(MakeTexture(1024, 1024, TextureFormat::RGBA32, true)), 5.32f, 1e-4f);
    EXPECT_NEAR(ResourceReport::TextureMegabytes(MakeTexture(1024, 1024, TextureFormat::RGBA32, false)), 4.0f, 1e-4f);
    // DXT1 takes half a byte a pixel: 1024 x 512 x 0.5 is 0.25 MB, times 1.33 is 0.3325.
    EXPECT_NEAR(ResourceReport::TextureMegabytes(MakeTexture(1024, 512, TextureFormat::DXT1, true)), 0.3325f, 1e-4f);
    // Not a 2D texture: 4 bytes a pixel, no mip factor.
    Ref<RenderTexture> target = Object::CreateObject<RenderTexture>(512, 512, 24);
    EXPECT_NEAR(ResourceReport::TextureMegabytes(target), 1.0f, 1e-4f);

    // The report: ignored names are left out of the first listing and of the total.
    const float before = ResourceReport::TotalTextureMegabytes();
    // Ignored by its name: counted, it would raise the total by 5.32. Comparing with the total
    // taken beforehand keeps textures that are already alive out of the sums.
    Ref<Texture2D> white = MakeTexture(1024, 1024, TextureFormat::RGBA32, true, "White");
    EXPECT_FALSE(ResourceReport::TextureLine(white));
    EXPECT_NEAR(ResourceReport::TotalTextureMegabytes(), before, 1e-3f);
    Ref<Texture2D> rock = MakeTexture(1024, 1024, TextureFormat::RGBA32, false, "Rock");
    EXPECT_NEAR(ResourceReport::TotalTextureMegabytes(), before + 4.0f, 1e-3f);
    const std::string report = ResourceReport::LogTextures();
    EXPECT_NE(report.find("'Rock' RGBA32 1024x1024"), std::string::npos) << report;
    EXPECT_EQ(report.find("'White'"), std::string::npos);
    EXPECT_TRUE(engine::Debug::Contains("Total: "));
    EXPECT_EQ(ResourceReport::IgnoredTextureNames()[0], std::string());
}

TEST_F(DeveloperUtilitiesTest, TinyTexturesAreDestroyedAndCopiesKeepThePixels) {
    // One side of 16 is enough to be kept, though 16 x 8 holds fewer pixels (128) than the 15 x 15
    // texture (225) that is destroyed: the test is on the sides, not the area.
    Ref<Texture2D> wide = MakeTexture(16, 8, TextureFormat::RGBA32, false);
    Ref<Texture2D> tiny = MakeTexture(15, 15, TextureFormat::RGBA32, false);
    EXPECT_FALSE(TextureFileUtil::DestroyIfTiny(wide));
    EXPECT_TRUE(wide);
    EXPECT_TRUE(TextureFileUtil::DestroyIfTiny(tiny));
    EXPECT_FALSE(tiny);

    Ref<Texture2D> source = MakeTexture(2, 2, TextureFormat::RGBA32, false, "Src");
    source->SetPixels({Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 1, 1)});
    source->Apply();
    Ref<Texture2D> copy = TextureFileUtil::CopyTexture(source);
    EXPECT_EQ(copy->name(), "Src Copy");
    EXPECT_EQ(copy->GetPixels(), source->GetPixels());
    Ref<Texture2D> resized = TextureFileUtil::ResizedCopy(source, 4, 4);
    EXPECT_EQ(resized->width(), 4);
    EXPECT_EQ(resized->format(), TextureFormat::ARGB32);
    EXPECT_EQ(resized->mipmapCount(), 1);
    // Pixel i samples the source at ((i mod 4) / 4, floor(i / 4) / 4), stored in 8 bits.
    const auto near = [](const Color& a, const Color& b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    };
    EXPECT_TRUE(near(resized->GetPixel(0, 0), source->GetPixelBilinear(0.0f, 0.0f)));
    // Pixel (2, 1) is index 1 * 4 + 2 = 6, which gives 6 mod 4 = 2 and 2 / 4 = 0.5 across, floor(6
    // / 4) = 1 and 1 / 4 = 0.25 up. The check after it swaps the two coordinates and expects a
    // mismatch, so transposed axes would be noticed.
    EXPECT_TRUE(near(resized->GetPixel(2, 1), source->GetPixelBilinear(0.5f, 0.25f)));
    EXPECT_FALSE(near(resized->GetPixel(2, 1), source->GetPixelBilinear(0.25f, 0.5f)));
}

// Written atomically into the data folder: a link planted under the name is replaced, and the
// file it points at stays as it was.
TEST_F(DeveloperUtilitiesTest, ASavedPngReplacesALinkPlantedInItsPlace) {
    engine::testing::TempDir dir, elsewhere;
    Application::SetDataDirectory(dir.str());
    const std::string victim = elsewhere / "private.txt";
    File::WriteAllText(victim, "the player's");
    // The data directory has to be set before this, since the link must sit exactly where SavePng
    // will write. Writing through it would change the victim in the other folder.
    std::filesystem::create_symlink(victim, TextureFileUtil::PathFor("shot.png"));
    ASSERT_TRUE(TextureFileUtil::SavePng(MakeTexture(2, 2, TextureFormat::RGBA32, false), "shot.png"));
    EXPECT_EQ(File::ReadAllText(victim), "the player's");
    EXPECT_FALSE(std::filesystem::is_symlink(TextureFileUtil::PathFor("shot.png")));
    EXPECT_TRUE(TextureFileUtil::LoadPng("shot.png"));
}

TEST_F(DeveloperUtilitiesTest, PngFilesRoundTripInThePersistentFolder) {
    engine::testing::TempDir dir;
    Application::SetDataDirectory(dir.str());
    Ref<Texture2D> source = MakeTexture(3, 2, TextureFormat::RGBA32, false);
    source->SetPixel(1, 1, Color(1, 0, 0, 1));
    source->Apply();
    ASSERT_TRUE(TextureFileUtil::SavePng(source, "shot.png"));
    EXPECT_TRUE(TextureFileUtil::FileExists("shot.png"));
    Ref<Texture2D> loaded = TextureFileUtil::LoadPng("shot.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 3);
    EXPECT_EQ(loaded->GetPixel(1, 1), Color(1, 0, 0, 1));

    File::WriteAllText(TextureFileUtil::PathFor("broken.png"), "not an image");
    EXPECT_FALSE(TextureFileUtil::LoadPng("broken.png"));
    EXPECT_FALSE(TextureFileUtil::LoadPng("missing.png"));
    // The unreadable and the absent file must be logged as well as refused; the bound is a
    // minimum, so further warnings do no harm.
    EXPECT_TRUE(engine::Debug::CountOf(LogType::Warning) >= 2);
    EXPECT_TRUE(TextureFileUtil::DeleteFile("shot.png"));
    EXPECT_FALSE(TextureFileUtil::DeleteFile("shot.png"));
}

TEST_F(DeveloperUtilitiesTest, PathsCountersAndTheCharacterDump) {
    Ref<GameObject> a = GameObject::Create("a");
    Ref<GameObject> b = GameObject::Create("b");
    Ref<GameObject> c = GameObject::Create("c");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    EXPECT_EQ(HierarchyPath::GetPath(c->transform()), "a/b/c");
    EXPECT_EQ(HierarchyPath::GetPath(a->transform()), "a");
    EXPECT_EQ(HierarchyPath::GetPath(Ref<Transform>()), "");

    FrameRateCounter counter;
    // 150 frames at the expected 60 a second make 2.5 seconds, so at least one full second has
    // been counted before the value is read.
    for (int i = 0; i < 150; ++i) {
        Step(1);
        counter.Tick();
    }
    EXPECT_NEAR(counter.get_FramesLastSecond(), 60, 1);

    Ref<GameObject> npc = GameObject::Create("Villager");
    npc->AddComponent<game::BaseAI>()->SetAlerted(true);
    npc->AddComponent<game::BasicAnimation>();
    npc->AddComponent<game::CharacterDebugOverlay>();
    Step(1);
    npc->SendMessage("Dump");
    // Guards back() on the next line, which must not be called on an empty log. The dump is
    // expected to be the newest entry.
    ASSERT_FALSE(engine::Debug::Entries().empty());
    const std::string line = engine::Debug::Entries().back().message;
    EXPECT_NE(line.find("Villager"), std::string::npos);
    EXPECT_NE(line.find("AI alerted: True"), std::string::npos);
    EXPECT_NE(line.find("motor enabled: -"), std::string::npos);
}

}  // namespace
