/*
 * Loads atlases and fonts through the resource system from files written to a temporary folder,
 * and checks what a good file yields and how a broken one fails. The fixture makes that folder the
 * assets directory for the length of a test. Each test writes its files under Resources/ui first
 * and then asks for them by a path without an extension, such as "ui/Menu".
 */
#include "kits/widgets/WidgetAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/io/TempDir.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using namespace kits::widgets;

class WidgetAssetsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The folder and the setting come before the base set-up, so whatever that starts already
        // finds this test's assets directory.
        std::filesystem::create_directories(folder.str() + "/Resources/ui");
        Application::SetAssetsDirectory(folder.str());
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The setting is static and outlives the fixture, so it is cleared or the next test would
        // start with this one's folder.
        Application::SetAssetsDirectory("");
    }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // load looks for it.
        std::ofstream(folder.str() + "/Resources/ui/" + name) << text;
    }
    engine::testing::TempDir folder;
};

TEST_F(WidgetAssetsTest, AtlasesAndFontsLoadAsResources) {
    const Ref<Texture2D> image = Object::CreateObject<Texture2D>(8, 4);
    const std::vector<uint8_t> png = image->EncodeToPNG();
    std::ofstream(folder.str() + "/Resources/ui/menu.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    Write("Menu.atlas.json", R"({"texture": "menu.png", "sprites": [{"name": "button", "x": 0, "y": 0, "width": 4, "height": 4}]})");
    Write("Title.font.json", R"({"size": 24, "advance": 0.5, "lineSpacing": 2, "file": "Title.ttf", "bold": true})");
    Write("Body.ttf", "not really a font: the loader only keeps the path");
    const Ref<UIAtlas> atlas = Resources::Load<UIAtlas>("ui/Menu");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name(), "Menu");
    ASSERT_TRUE(atlas->texture);
    EXPECT_EQ(atlas->texture->width(), 8);
    ASSERT_NE(atlas->GetSprite("button"), nullptr);
    EXPECT_EQ(atlas->GetSprite("button")->width, 4);
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
    const Ref<UIFont> font = Resources::Load<UIFont>("ui/Title");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->size, 24);
    EXPECT_FLOAT_EQ(font->advance, 0.5f);
    EXPECT_TRUE(font->bold);
    // Only the file name is compared, since the folder differs from run to run. Title.ttf is never
    // written: a font loads without its face file being there.
    EXPECT_EQ(std::filesystem::path(font->file).filename(), "Title.ttf");
    const Ref<TrueTypeFont> body = Resources::Load<TrueTypeFont>("ui/Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(std::filesystem::path(body->file).filename(), "Body.ttf");
}

TEST_F(WidgetAssetsTest, BrokenFilesGiveNoAssetAndAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* text;
    };
    // One way to fail per case: malformed JSON, a sprite without a name, a texture that does not
    // exist, a size of zero, a size of the wrong type.
    for (const Case c : {Case{"A.atlas.json", "{not json"}, Case{"B.atlas.json", R"({"sprites": [{"x": 1}]})"},
                         Case{"C.atlas.json", R"({"texture": "gone.png"})"}, Case{"D.font.json", R"({"size": 0})"},
                         Case{"E.font.json", R"({"size": "big"})"}}) {
        Write(c.name, c.text);
        // The first letter is the whole resource name: "A.atlas.json" is asked for as "ui/A".
        const std::string path = std::string("ui/") + std::string(c.name).substr(0, 1);
        // Emptied for each case, so the error found below comes from this load.
        Debug::ClearEntries();
        // The canvas UI reads "*.font.json" too, so a widget font is asked for by its kind.
        const bool font = std::string(c.name).find(".font.") != std::string::npos;
        EXPECT_FALSE(font ? Resources::Load(path, UIFont::StaticType()) : Resources::Load(path)) << c.name;
        EXPECT_TRUE(Debug::Contains(c.name)) << c.name;
    }
}

}  // namespace
