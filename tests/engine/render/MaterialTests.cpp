// Shaders from the shader table and material properties by name and by id.
#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// Exercises shader lookup and the values a material lays over its shader. Shader::Find resolves a
// name to a shader, and a material built on it takes its default properties and render queue from
// there until it is given its own. Names and property ids are used interchangeably to reach the
// same values. The last test replaces the static shader table, so it has to reload it before it
// ends.
class MaterialTest : public testsupport::EngineTest {};

TEST_F(MaterialTest, FindGivesTableShadersAndNullForUnknownNames) {
    Ref<Shader> diffuse = Shader::Find("Diffuse");
    ASSERT_TRUE(diffuse.IsSet());
    EXPECT_EQ(diffuse->name(), "Diffuse");
    EXPECT_EQ(Shader::Find("Diffuse"), diffuse);
    EXPECT_TRUE(diffuse->isSupported());
    EXPECT_EQ(diffuse->GetTag("RenderType"), "Opaque");
    // The second argument is the fallback, returned because the shader has no such tag.
    EXPECT_EQ(diffuse->GetTag("Missing", "x"), "x");
    // From assets/shaders.json, beyond the built-in few.
    ASSERT_TRUE(Shader::Find("Transparent/Cutout/Diffuse").IsSet());
    EXPECT_EQ(Shader::Find("Transparent/Cutout/Diffuse")->renderQueue(), 2450);
    EXPECT_FALSE(Shader::Find("No/Such Shader").IsSet());
}

TEST_F(MaterialTest, PropertyIdsAreStableAndNamesAndIdsAgree) {
    const int id = Shader::PropertyToID("_Glossiness");
    EXPECT_EQ(Shader::PropertyToID("_Glossiness"), id);
    EXPECT_NE(Shader::PropertyToID("_Other"), id);
    Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    // Written by id and read by name, then the reverse below, so both routes must reach one stored
    // value.
    m->SetFloat(id, 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    m->SetColor("_Color", Color::green);
    EXPECT_EQ(m->GetColor(Shader::PropertyToID("_Color")), Color::green);
    EXPECT_EQ(m->color(), Color::green);
}

TEST_F(MaterialTest, DefaultsComeFromTheShaderAndHasPropertyFollowsIt) {
    Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Particles/Additive"));
    EXPECT_TRUE(m->HasProperty("_TintColor"));
    EXPECT_FALSE(m->HasProperty("_Color"));
    EXPECT_EQ(m->GetColor("_TintColor"), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // A name without a value reads as all zeros, alpha included, and does not throw.
    EXPECT_EQ(m->GetColor("_Unset"), Color(0, 0, 0, 0));
    EXPECT_EQ(m->renderQueue(), 3000);
    m->set_renderQueue(3100);
    EXPECT_EQ(m->renderQueue(), 3100);
    // -1 is not stored as a queue: it drops the material's own 3100, and the shader's 3000 shows
    // again.
    m->set_renderQueue(-1);
    EXPECT_EQ(m->renderQueue(), 3000);
}

TEST_F(MaterialTest, TexturesVectorsMatricesAndKeywords) {
    Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    Ref<Texture2D> tex = Object::CreateObject<Texture2D>(4, 4);
    m->set_mainTexture(tex);
    EXPECT_EQ(m->mainTexture(), tex);
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2::one);
    m->SetTextureOffset("_MainTex", {0.5f, 0.25f});
    m->SetTextureScale("_MainTex", {2, 2});
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0.25f));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 2));
    m->SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 3, 4));
    m->SetMatrix("_Proj", Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(m->GetMatrix("_Proj"), Matrix4x4::Translate({1, 2, 3}));
    m->EnableKeyword("FOG_ON");
    EXPECT_TRUE(m->IsKeywordEnabled("FOG_ON"));
    m->DisableKeyword("FOG_ON");
    // Disabling takes the keyword out of the list; it does not stay there marked as off.
    EXPECT_TRUE(m->shaderKeywords().empty());
    // Global keywords are static, not held by a material, so the test switches this one off again.
    Shader::EnableKeyword("GLOBAL_X");
    EXPECT_TRUE(Shader::IsKeywordEnabled("GLOBAL_X"));
    Shader::DisableKeyword("GLOBAL_X");
    EXPECT_FALSE(Shader::IsKeywordEnabled("GLOBAL_X"));
}

TEST_F(MaterialTest, CopyConstructionCopiesEverythingIndependently) {
    Ref<Material> a = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    a->set_name("A");
    a->set_color(Color::blue);
    a->EnableKeyword("K");
    Ref<Material> b = Object::CreateObject<Material>(*a);
    EXPECT_EQ(b->name(), "A");
    EXPECT_EQ(b->shader(), a->shader());
    EXPECT_EQ(b->color(), Color::blue);
    EXPECT_TRUE(b->IsKeywordEnabled("K"));
    // The copy is changed, not the source: if the two shared their values, a would turn red as
    // well.
    b->set_color(Color::red);
    EXPECT_EQ(a->color(), Color::blue);
    // Lerp blends the values both hold.
    Ref<Material> mix = Object::CreateObject<Material>(Shader::Find("Diffuse"));
    // By now a is blue (0, 0, 1, 1) and b is red (1, 0, 0, 1), so halfway gives (0.5, 0, 0.5, 1).
    mix->Lerp(a, b, 0.5f);
    EXPECT_EQ(mix->color(), Color(0.5f, 0, 0.5f, 1));
}

TEST_F(MaterialTest, BrokenShaderTableIsLoggedAndBuiltinsRemain) {
    const auto dir = std::filesystem::path(testsupport::TestFolder()) / "tandem_render_shaders";
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before ReloadTable reads it. The JSON breaks off inside an array and
    // cannot be parsed.
    std::ofstream(dir / "shaders.json") << "{ \"Diffuse\": [ broken";
    Application::SetAssetsDirectory(dir.string());
    Shader::ReloadTable();
    EXPECT_TRUE(Debug::Contains("Shader table"));
    EXPECT_TRUE(Shader::Find("Diffuse").IsSet());
    // Shaders known from the earlier table are gone after a failed reload; they are not kept from
    // the last good one.
    EXPECT_FALSE(Shader::Find("Transparent/Cutout/Diffuse").IsSet());
    Application::SetAssetsDirectory("");
    Shader::ReloadTable();
    EXPECT_TRUE(Shader::Find("Transparent/Cutout/Diffuse").IsSet());
    std::filesystem::remove_all(dir);
}

}  // namespace
