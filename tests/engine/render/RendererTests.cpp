// Renderers: private material copies, bounds through the transform, primitives.
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Sets up small scenes and checks what renderers and mesh filters hand out: private copies against
// shared assets, world bounds, the parts of a primitive, and line and trail points. Reading
// material() or mesh() is not a plain read: it can make a copy and put it in place of the shared
// one, so the order of reads within a test matters. Time passes only where a test calls Step.
class RendererTest : public testsupport::EngineTest {
protected:
    Ref<Material> MakeMaterial(const std::string& name) {
        Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        m->set_name(name);
        return m;
    }
};

TEST_F(RendererTest, MaterialCopiesOnceAndLeavesTheSharedOneAlone) {
    Ref<Material> shared = MakeMaterial("Stone");
    Ref<MeshRenderer> a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    Ref<MeshRenderer> b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->set_sharedMaterial(shared);
    b->set_sharedMaterial(shared);

    // This first read makes the copy and swaps it into the renderer, so a later sharedMaterial()
    // no longer returns Stone.
    Ref<Material> own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Stone (Instance)");
    EXPECT_EQ(a->material(), own);  // the same copy every time
    own->set_color(Color::red);
    EXPECT_EQ(shared->color(), Color::white);
    EXPECT_EQ(b->sharedMaterial(), shared);
    // The renderer now draws its copy.
    EXPECT_EQ(a->sharedMaterial(), own);

    // Setting a shared material again makes the next read copy again.
    a->set_sharedMaterial(shared);
    Ref<Material> second = a->material();
    // Checked against both: a renderer that kept handing out its old copy would still pass the
    // check against the shared one.
    EXPECT_NE(second, own);
    EXPECT_NE(second, shared);
}

TEST_F(RendererTest, MaterialsCopiesEveryEntryAndAssignedMaterialsAreKept) {
    Ref<Material> m0 = MakeMaterial("M0"), m1 = MakeMaterial("M1");
    Ref<MeshRenderer> r = GameObject::Create("R")->AddComponent<MeshRenderer>();
    r->set_sharedMaterials({m0, m1});
    // One read copies the whole array; the second entry is the one checked, since copying just the
    // first would leave it as M1.
    auto ms = r->materials();
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(ms[1]->name(), "M1 (Instance)");
    EXPECT_EQ(r->materials()[1], ms[1]);
    Ref<Material> mine = MakeMaterial("Mine");
    // Unlike set_sharedMaterial, this hands over a material as the renderer's own, so the next
    // read returns it uncopied.
    r->set_material(mine);
    EXPECT_EQ(r->material(), mine);
    // With no material to copy, the read gives an unset Ref.
    EXPECT_FALSE(GameObject::Create("Empty")->AddComponent<MeshRenderer>()->material().IsSet());
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
    Ref<GameObject> cube = GameObject::CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->set_position({1, 0, 0});
    cube->transform()->set_localScale({2, 2, 2});
    Bounds b = cube->GetComponent<Renderer>()->bounds();
    EXPECT_EQ(b.center, Vector3(1, 0, 0));
    EXPECT_EQ(b.extents, Vector3(1, 1, 1));
    // Turned 45 degrees about y, the box around it widens by sqrt(2) in x and z.
    cube->transform()->set_eulerAngles({0, 45, 0});
    // Bounds are held by value, so they are read again after the turn. The x extent becomes 1 x
    // cos 45 + 1 x sin 45 = 0.7071 + 0.7071.
    b = cube->GetComponent<Renderer>()->bounds();
    EXPECT_NEAR(b.extents.x, 1.41421f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

TEST_F(RendererTest, PrimitivesGetAMeshFilterRendererAndTheColliderHook) {
    // Declared before the restorer, so it is destroyed after it: the hook that captures this
    // vector by reference is gone before the vector is.
    std::vector<PrimitiveType> hooked;
    // The physics layer's hook goes back however the test ends: the tests after it need it.
    struct RestoreHook {
        // Saved as the restorer is constructed, which must come before the test puts in its own
        // hook.
        std::function<void(const Ref<GameObject>&, PrimitiveType)> saved = PrimitiveColliderHook();
        ~RestoreHook() { PrimitiveColliderHook() = saved; }
    } restore;
    PrimitiveColliderHook() = [&](const Ref<GameObject>&, PrimitiveType t) { hooked.push_back(t); };
    const struct {
        PrimitiveType type;
        const char* name;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, "Cube", {1, 1, 1}},        {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
        {PrimitiveType::Capsule, "Capsule", {1, 2, 1}},  {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}},
        {PrimitiveType::Plane, "Plane", {10, 0, 10}},    {PrimitiveType::Quad, "Quad", {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> go = GameObject::CreatePrimitive(c.type);
        EXPECT_EQ(go->name(), c.name);
        Ref<MeshFilter> f = go->GetComponent<MeshFilter>();
        ASSERT_TRUE(f.IsSet());
        // Read through sharedMesh(), as mesh() would give the filter a private copy.
        const Vector3 size = f->sharedMesh()->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_TRUE(go->GetComponent<MeshRenderer>()->sharedMaterial().IsSet());
    }
    EXPECT_EQ(hooked.size(), 6u);
    // The cubes below are created with no hook set, which creation has to allow.
    PrimitiveColliderHook() = nullptr;
    // Primitives of one kind share their mesh until someone asks for a private one.
    Ref<GameObject> c1 = GameObject::CreatePrimitive(PrimitiveType::Cube);
    Ref<GameObject> c2 = GameObject::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(c1->GetComponent<MeshFilter>()->sharedMesh(), c2->GetComponent<MeshFilter>()->sharedMesh());
    Ref<Mesh> own = c1->GetComponent<MeshFilter>()->mesh();
    EXPECT_EQ(own->name(), "Cube Instance");
    EXPECT_EQ(c1->GetComponent<MeshFilter>()->mesh(), own);
    EXPECT_NE(c2->GetComponent<MeshFilter>()->sharedMesh(), own);

    const Ref<MeshFilter> empty = GameObject::Create("Empty")->AddComponent<MeshFilter>();
    // Nothing to copy here, so the filter makes an empty mesh and keeps it; both reads after this
    // return that same one.
    const Ref<Mesh> made = empty->mesh();
    ASSERT_TRUE(made) << "a filter without a mesh gets one of its own";
    EXPECT_EQ(made->vertexCount(), 0);
    EXPECT_EQ(empty->sharedMesh(), made);
    EXPECT_EQ(empty->mesh(), made);
}

TEST_F(RendererTest, LineRendererPositionsAndBounds) {
    Ref<GameObject> go = GameObject::Create("Line");
    go->transform()->set_position({0, 5, 0});
    Ref<LineRenderer> line = go->AddComponent<LineRenderer>();
    line->SetVertexCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {4, 0, 0});
    line->SetWidth(0.02f, 0.02f);
    // Two vertices leave 0 and 1 as valid indices; setting a position does not grow the line.
    EXPECT_THROW(line->SetPosition(2, {}), IndexOutOfRangeException);
    EXPECT_NEAR(line->bounds().center.x, 2.0f, 1e-5f);
    // In local space the points go through the transform, so their y of 0 becomes 0 + 5.
    line->set_useWorldSpace(false);
    EXPECT_NEAR(line->bounds().center.y, 5.0f, 1e-5f);
}

TEST_F(RendererTest, TrailKeepsPositionsForItsTime) {
    Ref<GameObject> go = GameObject::Create("Trail");
    Ref<TrailRenderer> trail = go->AddComponent<TrailRenderer>();
    trail->set_time(0.5f);
    for (int i = 0; i < 10; ++i) {
        go->transform()->set_position({float(i), 0, 0});
        // The move comes before the step, so the last step records x = 9. With 0.125 s steps, half
        // a second spans four, and a point exactly at the limit may or may not remain.
        Step(1, 0.125f);
    }
    // Points younger than half a second: the last four or five frames.
    EXPECT_GE(trail->points().size(), 4u);
    EXPECT_LE(trail->points().size(), 5u);
    EXPECT_EQ(trail->points().back().position, Vector3(9, 0, 0));
}

}  // namespace
