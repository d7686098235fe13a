/*
 * Checks small scene components by putting them on hand-made objects, stepping frames and reading
 * back what changed: whether the object still lives or is active, its materials, a built child
 * mesh, or the frame's GUI commands. Many checks rest on a Ref testing false once its object is
 * destroyed, so the same variable is asked before and after. Tests that depend on the development
 * switch or the zone manager call Boot() first, while the rest run on the bare engine. The last
 * test builds the components from scene text instead, covering field names and types.
 */
#include "game/level/UtilityComponents.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "game/core/Boot.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/tools/console/DevConsole.h"
#include "game/state/ZoneManager.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Adds a reset of the application state to the engine fixture, because a test here changes the
// running platform and the next test must not inherit it.
class UtilityComponentsTest : public testsupport::EngineTest {
protected:
    // The application is reset first, while the engine is still up; the base teardown comes last.
    void TearDown() override {
        Application::ResetForTests();
        EngineTest::TearDown();
    }
};

// The expected counts fit a lifetime measured from the first step rather than from creation. With
// 0.25 s frames and a lifetime of 0.3, step 2 is 0.25 s after step 1, so the object stays; step 3
// is 0.5 s after it, so the object goes.
TEST_F(UtilityComponentsTest, TimedSelfDestructRemovesItsObjectOnceItsLifetimeHasPassed) {
    struct Case {
        float lifetime;
        int framesAlive;  // frames of 0.25 s after which the object still exists
    };
    // A lifetime of 1.0 is met exactly at step 5, which is 4 * 0.25 s after step 1, so reaching
    // the lifetime is enough. A lifetime of 0 ends on the very first step.
    for (const Case c : {Case{1.0f, 4}, Case{0.0f, 0}, Case{0.3f, 2}}) {
        const Ref<GameObject> go = GameObject::Create("spark");
        go->AddComponent<TimedSelfDestruct>()->Lifetime = c.lifetime;
        Step(c.framesAlive, 0.25f);
        EXPECT_TRUE(go) << c.lifetime;
        Step(1, 0.25f);
        EXPECT_FALSE(go) << c.lifetime;
    }
}

// The two components are opposites: for either switch value exactly one of the two objects
// survives the step. The switch is set before the objects are created, and the assertion confirms
// that the second round's value took effect over the first's.
TEST_F(UtilityComponentsTest, DeveloperAndNonDeveloperObjectsFollowTheSwitch) {
    Boot();
    for (const bool on : {false, true}) {
        DevConsole::get_Instance()->AddVariable(FeatureQuery::kDevelopmentSwitchName, GameVariable::CreateInt(on, false));
        ASSERT_EQ(FeatureQuery::IsSwitchOn(), on);
        const Ref<GameObject> developer = GameObject::Create("developer");
        developer->AddComponent<DeveloperOnlyObject>();
        const Ref<GameObject> player = GameObject::Create("player");
        player->AddComponent<NonDeveloperObject>();
        Step();
        EXPECT_EQ(bool(developer), on);
        EXPECT_EQ(bool(player), !on);
    }
}

// The component disables itself once it has made its check, so enabled() tells "still waiting"
// from "done", and activeSelf() tells what was decided.
TEST_F(UtilityComponentsTest, DefaultLevelOnlyWaitsForTheZoneManagerThenKeepsOrHidesItsObject) {
    const Ref<GameObject> early = GameObject::Create("early");
    const Ref<DefaultLevelOnly> waiting = early->AddComponent<DefaultLevelOnly>();
    Step();
    EXPECT_TRUE(waiting->enabled()) << "no zone manager yet: nothing done";
    EXPECT_TRUE(early->activeSelf());

    Boot();
    ZoneManager* zones = ZoneManager::Get();
    ASSERT_NE(zones, nullptr);
    EXPECT_TRUE(zones->IsOnDefaultLevel()) << "no zone and no default zone";
    // No step runs between adding the component and the expectations: with a zone manager present
    // the decision is made inside AddComponent.
    const Ref<GameObject> kept = GameObject::Create("kept");
    const Ref<DefaultLevelOnly> keeper = kept->AddComponent<DefaultLevelOnly>();
    EXPECT_FALSE(keeper->enabled()) << "checked on waking";
    EXPECT_TRUE(kept->activeSelf());

    // Choosing a zone leaves the default level, so the same component now has to switch its object
    // off.
    zones->SetZone(7);
    EXPECT_FALSE(zones->IsOnDefaultLevel());
    const engine::BuiltContent built = engine::SceneFile::Load(
        R"({"objects": [{"id": 1, "name": "Menu only", "components": [{"type": "DefaultLevelOnly"}]},
                        {"id": 2, "name": "Child", "parent": 1}]})",
        "level.scene.json");
    // Read straight after loading, without a step. The child carries no component of its own and
    // is inactive only through its parent.
    const Ref<GameObject> hidden = built.objects[0].object;
    EXPECT_FALSE(hidden->activeSelf()) << "switched off while the scene wakes";
    EXPECT_FALSE(hidden->GetComponent<DefaultLevelOnly>()->enabled());
    EXPECT_FALSE(built.objects[1].object->activeInHierarchy());
    Step();
    EXPECT_TRUE(early->activeSelf()) << "an object checked on the default level is left alone";
}

// The entries are searched in order and the first match wins: the Windows entry is passed over,
// 2.0 is taken and the later 3.0 for the same platform is ignored. With no shader filter both
// materials get the value; with one, only the material using that shader does.
TEST_F(UtilityComponentsTest, PlatformMaterialFloatSetsTheFirstValueOfTheRunningPlatform) {
    Application::set_platform(RuntimePlatform::IPhonePlayer);
    const Ref<Shader> diffuse = Shader::Find("Diffuse");
    const Ref<Shader> other = Shader::Find("Unlit/Color");
    ASSERT_TRUE(diffuse && other);
    const Ref<Material> sharedA = Object::CreateObject<Material>(diffuse);
    const Ref<Material> sharedB = Object::CreateObject<Material>(other);
    // Both rounds use the same shared materials, so the unfiltered round must come first: had it
    // written to sharedB, the filtered round would read 2.0 where it expects 0.0.
    for (const bool filtered : {false, true}) {
        const Ref<GameObject> go = GameObject::Create("lamp");
        const Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterials({sharedA, sharedB});
        const Ref<PlatformMaterialFloat> values = go->AddComponent<PlatformMaterialFloat>();
        values->PropertyName = "_Glow";
        values->AddValue({int(RuntimePlatform::WindowsPlayer), 1.0f});
        values->AddValue({int(RuntimePlatform::IPhonePlayer), 2.0f});
        values->AddValue({int(RuntimePlatform::IPhonePlayer), 3.0f});
        if (filtered) values->ShaderFilter = diffuse;
        Step();
        const std::vector<Ref<Material>> own = renderer->materials();
        EXPECT_EQ(own[0]->GetFloat("_Glow"), 2.0f) << filtered;
        EXPECT_EQ(own[1]->GetFloat("_Glow"), filtered ? 0.0f : 2.0f) << filtered;
        EXPECT_EQ(sharedA->GetFloat("_Glow"), 0.0f) << "the shared materials keep their value";
    }
    // With no renderer there is no material to write to, and the component must pass over this
    // without an exception.
    const Ref<GameObject> bare = GameObject::Create("no renderer");
    bare->AddComponent<PlatformMaterialFloat>()->AddValue({8, 1.0f});
    Step();
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0);
}

// Neighbouring triangles share source vertices, and a vertex holds one colour. Source vertex 2
// belongs to triangles 0, 1 and 2, which need three different reds, so each corner gets its own
// copy: 5 * 3 = 15 vertices with plain ascending indices.
TEST_F(UtilityComponentsTest, MeshColliderVisualizerColoursEachTriangleOnItsOwnVertices) {
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    std::vector<Vector3> vertices;
    for (int i = 0; i < 7; ++i) vertices.emplace_back(float(i), 0.0f, float(i % 2));
    mesh->set_vertices(vertices);
    mesh->set_triangles({0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6});  // 5 triangles
    const Ref<GameObject> ground = GameObject::Create("ground");
    ground->transform()->set_localScale(Vector3(2, 1, 1));
    ground->AddComponent<MeshCollider>()->set_sharedMesh(mesh);
    const Ref<MeshColliderVisualizer> view = ground->AddComponent<MeshColliderVisualizer>();
    view->HeightOffset = 0.5f;
    Step();

    const Ref<GameObject> child = view->get_View();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->transform()->parent(), ground->transform());
    EXPECT_EQ(child->transform()->localScale(), Vector3(2, 1, 1));
    const Ref<Mesh> shown = child->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_EQ(shown->vertexCount(), 15);
    EXPECT_EQ(shown->GetTriangles(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // Index 4 is 3 * 1 + 1, the second corner of triangle (1, 2, 3). Its x stays 2 because the
    // ground's scale is not multiplied into the vertices; the child's transform carries it.
    EXPECT_EQ(shown->vertices()[4], Vector3(2, 0.5f, 0)) << "triangle 1's second vertex is source vertex 2, raised";
    // Red drops by 0.25 per triangle and starts over after four, so triangle 4 is back at 1.0.
    const float reds[] = {1.0f, 0.75f, 0.5f, 0.25f, 1.0f};
    for (int k = 0; k < 5; ++k)
        for (int v = 0; v < 3; ++v) EXPECT_EQ(shown->colors()[size_t(3 * k + v)], Color(reds[k], 0, 0, 1)) << k;
    EXPECT_EQ(shown->normals().size(), 15u);
    const Ref<MeshRenderer> renderer = child->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->shadowCastingMode(), ShadowCastingMode::Off);
    const Ref<Material> material = renderer->sharedMaterial();
    EXPECT_EQ(material->GetFloat(MeshColliderVisualizer::kShaderProperty), 10.0f);
    EXPECT_TRUE(material->shader()) << "the shader is in the shader table";

    // The view object and its material belong to the component: destroying the component alone
    // must take both away, while the ground stays.
    Object::Destroy(view);
    Step(2);
    EXPECT_FALSE(child);
    EXPECT_FALSE(material);

    const Ref<GameObject> point = GameObject::Create("point");
    const Ref<Mesh> single = Object::CreateObject<Mesh>();
    single->set_vertices({Vector3::zero});
    point->AddComponent<MeshCollider>()->set_sharedMesh(single);
    const Ref<MeshColliderVisualizer> none = point->AddComponent<MeshColliderVisualizer>();
    Step();
    EXPECT_FALSE(none->get_View().IsSet()) << "fewer than two vertices show nothing";
}

// Names match with or without their namespace, and the result follows the order of the list.
// Animator is left out because the object has none.
TEST_F(UtilityComponentsTest, CullingOptionsResolveNamesToTheObjectsComponentTypes) {
    const Ref<GameObject> go = GameObject::Create("npc");
    go->AddComponent<Rigidbody>();
    const Ref<CullingOptions> options = go->AddComponent<CullingOptions>();
    options->TypeNames = {"Rigidbody", "engine.Rigidbody", "Animator", "CullingOptions"};
    EXPECT_EQ(options->get_ResolvedTypes(),
              (std::vector<const TypeInfo*>{&Rigidbody::StaticType(), &CullingOptions::StaticType()}))
        << "a name listed twice resolves once; an absent kind adds nothing";
    EXPECT_TRUE(options->IsExcluded<Rigidbody>());
    EXPECT_TRUE(options->IsExcluded(Component::StaticType())) << "a base of a listed kind";
    EXPECT_TRUE(options->IsExcluded(Ref<Component>(options)));
    EXPECT_FALSE(options->IsExcluded<Collider>());
    // The first query fixes the resolved list, so TypeNames has to be filled before anything asks;
    // later edits, even clearing it, change nothing.
    options->TypeNames.clear();
    EXPECT_TRUE(options->IsExcluded<Rigidbody>()) << "resolved once";
    EXPECT_FALSE(options->CullRenderers());
    EXPECT_EQ(CullingOptions::GetComponentTypeNames(go),
              (std::vector<std::string>{"engine.Transform", "engine.Rigidbody", "game.CullingOptions"}));
}

// The width is odd on purpose: 801 / 2 in whole numbers is 400, giving x = 300. Float division
// would give 300.5, and the exact rectangle comparison would fail.
TEST_F(UtilityComponentsTest, CenterScreenLabelShowsItsFixedTextEveryFrame) {
    Screen::SetResolution(801, 600, false);
    GameObject::Create("label")->AddComponent<CenterScreenLabel>();
    Step(2);
    const auto& commands = GUI::DrawCommands();
    const auto text = std::find_if(commands.begin(), commands.end(), [](const GuiDrawCommand& c) {
        return c.kind == GuiDrawCommand::Kind::Text && c.text == CenterScreenLabel::kText;
    });
    ASSERT_NE(text, commands.end());
    const auto box = std::find_if(commands.begin(), commands.end(), [](const GuiDrawCommand& c) {
        return c.kind == GuiDrawCommand::Kind::Rect && c.rect == Rect(300, 50, 200, 30);
    });
    EXPECT_NE(box, commands.end()) << "x = 801 div 2 - 100";
    Screen::ResetForTests();
}

// The keys in the scene text must match the names the components register, such as the lower-case
// "cullRenderers" read back through CullRenderers(). A null ShaderFilter is accepted.
TEST_F(UtilityComponentsTest, DesignersPlaceThemInScenes) {
    const engine::BuiltContent built = engine::SceneFile::Load(R"({"objects": [
      {"id": 1, "name": "Spark", "components": [{"type": "TimedSelfDestruct", "fields": {"Lifetime": 2.5}}]},
      {"id": 2, "name": "Lamp", "components": [
        {"type": "PlatformMaterialFloat", "fields": {"PropertyName": "_Glow", "ShaderFilter": null,
          "Values": [{"platform": 8, "value": 0.5}, {"platform": 2, "value": 1}]}},
        {"type": "CullingOptions", "fields": {"TypeNames": ["Rigidbody"], "cullRenderers": true}},
        {"type": "MeshColliderVisualizer", "fields": {"HeightOffset": 0.25}}]},
      {"id": 3, "name": "Marks", "components": [{"type": "DeveloperOnlyObject"}, {"type": "NonDeveloperObject"},
        {"type": "CenterScreenLabel"}, {"type": "DefaultLevelOnly"}]}]})",
                                                               "parts.scene.json");
    EXPECT_EQ(built.objects[0].object->GetComponent<TimedSelfDestruct>()->Lifetime, 2.5f);
    const Ref<PlatformMaterialFloat> lamp = built.objects[1].object->GetComponent<PlatformMaterialFloat>();
    ASSERT_EQ(lamp->Values.size(), 2u);
    EXPECT_EQ(lamp->Values[0].platform, 8);
    EXPECT_EQ(lamp->Values[1].value, 1.0f);
    EXPECT_TRUE(built.objects[1].object->GetComponent<CullingOptions>()->CullRenderers());
    EXPECT_EQ(built.objects[1].object->GetComponent<MeshColliderVisualizer>()->HeightOffset, 0.25f);
    // A field of the wrong type stops the load with an exception instead of quietly leaving the
    // default lifetime.
    EXPECT_THROW(engine::SceneFile::Load(R"({"objects": [{"id": 1, "components": [
        {"type": "TimedSelfDestruct", "fields": {"Lifetime": "long"}}]}]})",
                                         "bad.scene.json"),
                 FormatException);
}

}  // namespace
