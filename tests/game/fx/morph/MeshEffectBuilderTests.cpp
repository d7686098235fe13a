// The shell layers: how far each copy moves and what it carries, the copy limit, the render
// queues, parking and reuse through the registry, and the shared-material queues.
#include "game/fx/morph/MeshEffectBuilder.h"

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/level/paths/NamedObjectRegistry.h"
#include "support/OrthoPictureSupport.h"
#include "support/RootServices.h"

namespace {

using namespace game;

// Builds shells around small source meshes and checks their vertices, colours, draw order and
// lifetime. A builder can be configured between AddComponent and the first Step, because that step
// does the building; later changes to the copy count have no effect. The tests then follow the
// layers through what can happen to them: the builder is destroyed, another one with the same
// layer names appears, or the whole object is copied. The last test covers a separate component
// that sets queues on shared materials.
class MeshEffectBuilderTest : public testsupport::OrthoPictureTest {
protected:
    // A unit quad facing the camera (its normals towards it) with a builder of white unlit layers.
    Ref<MeshEffectBuilder> MakeBuilder(const char* name = "Fur") {
        // The source is blue and the layers are white, so the picture tells them apart. The member
        // holds the newest quad only, and a test that makes several has to destroy each one before
        // asking for the next.
        source = Quad(name, MaterialOf("Unlit/Color", Color::blue), Vector3::zero, 4);
        const Ref<MeshEffectBuilder> b = source->AddComponent<MeshEffectBuilder>();
        b->LayerMaterial = MaterialOf("Unlit/Color", Color::white);
        return b;
    }
    static Ref<Mesh> MeshOf(const Ref<GameObject>& layer) { return layer->GetComponent<MeshFilter>()->sharedMesh(); }

    Ref<GameObject> source;
};

TEST_F(MeshEffectBuilderTest, EachLayerMovesItsShareAlongTheNormalsAndCarriesItInRed) {
    const Ref<MeshEffectBuilder> b = MakeBuilder();
    Step();
    // Twelve is the count a builder has when nobody sets one.
    ASSERT_EQ(b->Layers.size(), 12u);
    const Ref<Mesh> original = source->GetComponent<MeshFilter>()->sharedMesh();
    // Layer i has the share (i + 1) / 12. Layer 0 is already off the surface by 1/12, layer 5 has
    // 6/12 = 0.5, and layer 11 stands the full unit out.
    struct Case {
        int layer;
        float share;
    } cases[] = {{0, 1.0f / 12.0f}, {5, 0.5f}, {11, 1.0f}};
    for (const Case& k : cases) {
        const Ref<GameObject> layer = b->Layers[k.layer];
        const Ref<Mesh> mesh = MeshOf(layer);
        EXPECT_EQ(layer->name(), "Shell_" + std::to_string(k.layer + 1));
        EXPECT_EQ(mesh->name(), layer->name());
        EXPECT_TRUE(mesh->isDynamic());
        ASSERT_EQ(mesh->vertexCount(), original->vertexCount());
        for (int i = 0; i < mesh->vertexCount(); ++i) {
            const Vector3 moved = mesh->vertices()[i] - original->vertices()[i];
            // The dot product measures the shift along the unit normal, so it equals the distance
            // moved outward.
            EXPECT_NEAR(Vector3::Dot(moved, original->normals()[i]), k.share, 1e-6f) << k.layer;
            EXPECT_NEAR(mesh->colors()[i].r, k.share, 1e-6f) << k.layer;
            EXPECT_EQ(mesh->colors()[i].a, 1.0f);
        }
        EXPECT_TRUE(layer->transform()->parent().SameHandle(source->transform()));
        EXPECT_EQ(layer->transform()->localPosition(), Vector3::zero);
        EXPECT_EQ(layer->layer(), 0) << "the builder's layer number at the end";
    }
    EXPECT_EQ(b->UvCount, original->vertexCount());
}

TEST_F(MeshEffectBuilderTest, TheCopyLimitOnlyLowersAndOnlyBeforeTheBuild) {
    // A limit above the default of 12 changes nothing, so 20 still builds 12, while 4 cuts it to
    // 4.
    struct Case {
        int limit, built;
    } cases[] = {{20, 12}, {12, 12}, {4, 4}, {1, 1}};
    for (const Case& k : cases) {
        const Ref<MeshEffectBuilder> b = MakeBuilder();
        b->LowerCopyCount(k.limit);
        Step();
        EXPECT_EQ(int(b->Layers.size()), k.built) << k.limit;
        b->LowerCopyCount(0);  // too late: built already
        EXPECT_EQ(int(b->Layers.size()), k.built);
        // Removes this quad and its layers before MakeBuilder points the member at the next one.
        Object::DestroyImmediate(source);
    }
}

TEST_F(MeshEffectBuilderTest, LayerADrawsInQueue3010PlusAOverTheOnesBelow) {
    const Ref<MeshEffectBuilder> b = MakeBuilder();
    b->CopyCount = 4;
    b->LayerNumber = 9;
    // The first frame builds the layers, and the second gives the queue setters on them a frame of
    // their own.
    Step(2);
    for (int a = 0; a < 4; ++a) {
        // Layer 0 gets 3010 and layer 3 gets 3013. Higher queues draw later, so outer layers cover
        // inner ones.
        EXPECT_EQ(b->Layers[a]->GetComponent<SetRenderQueue>()->Queue, 3010 + a);
        EXPECT_EQ(b->Layers[a]->GetComponent<Renderer>()->sharedMaterial()->renderQueue(), 3010 + a);
        EXPECT_EQ(b->Layers[a]->layer(), 9);
    }
    EXPECT_EQ(b->LayerMaterial->renderQueue(), 2000) << "each layer has its own instance";
    // The outermost layer is drawn last: its red share shows over the blue quad.
    const Color32 c = Probe(0, 0);
    // The last of four layers has the share 4/4 = 1, hence the full 255 in red. Blue is 0 because
    // nothing of the quad behind shows through.
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.b, 0);
}

TEST_F(MeshEffectBuilderTest, RegisteredLayersAreParkedAndTakenUpAgainByName) {
    // The root has to exist first, as it holds the registry in which the builders look up and
    // enter their layers.
    GameRoot::get_Instance();
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    // Skinned sources: reuse gives the layers the new builder's bones.
    const auto skinnedBuilder = [&](const char* name) {
        const Ref<GameObject> go = GameObject::Create(name);
        const Ref<Transform> bone = GameObject::Create("Bone")->transform();
        // Every source gets a bone of its own, so the root bone on a reused layer tells which
        // builder it belongs to.
        bone->SetParent(go->transform());
        const Ref<SkinnedMeshRenderer> skin = go->AddComponent<SkinnedMeshRenderer>();
        skin->set_sharedMesh(Mesh::GetPrimitiveMesh(PrimitiveType::Quad));
        skin->set_bones({bone});
        skin->set_rootBone(bone);
        const Ref<MeshEffectBuilder> b = go->AddComponent<MeshEffectBuilder>();
        b->Skinned = true;
        b->UseRegistry = true;
        b->CopyCount = 3;
        return b;
    };
    const Ref<MeshEffectBuilder> first = skinnedBuilder("Girl");
    Step();
    ASSERT_EQ(first->Layers.size(), 3u);
    // A copy of the list, since the builder that owns the original is destroyed below.
    const std::vector<Ref<GameObject>> layers = first->Layers;
    NamedObjectRegistry* registry = testsupport::RootManager<NamedObjectRegistry>();
    ASSERT_NE(registry, nullptr);
    // Names count from 1 and the list from 0, so Shell_2 is element 1.
    EXPECT_TRUE(registry->Find("Shell_2").SameHandle(layers[1]));
    // Only the component goes; its object stays. The layers have to leave that object and move
    // under the manager's container, switched off, to be found later.
    Object::DestroyImmediate(first);
    for (const Ref<GameObject>& layer : layers) {
        ASSERT_TRUE(layer) << "parked, not destroyed";
        EXPECT_FALSE(layer->activeSelf());
        EXPECT_TRUE(layer->transform()->parent().SameHandle(manager->get_ContainerA()->transform()));
    }
    // The second builder makes the same names, Shell_1 to Shell_3, and so finds the parked layers
    // in the registry.
    const Ref<MeshEffectBuilder> second = skinnedBuilder("Girl again");
    Step();
    ASSERT_EQ(second->Layers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(second->Layers[i].SameHandle(layers[i])) << "reused, not rebuilt";
        EXPECT_TRUE(layers[i]->activeSelf());
        EXPECT_TRUE(layers[i]->transform()->parent().SameHandle(second->transform()));
        // The old root bone belongs to the first object. Keeping it would make the reused layers
        // follow the wrong skeleton.
        EXPECT_EQ(layers[i]->GetComponent<SkinnedMeshRenderer>()->rootBone(),
                  second->GetComponent<SkinnedMeshRenderer>()->rootBone());
    }
    // Without the registry the layers go with their builder.
    const Ref<MeshEffectBuilder> plain = MakeBuilder("Moss");
    plain->CopyCount = 2;
    Step();
    const Ref<GameObject> mossLayer = plain->Layers[0];
    Object::DestroyImmediate(plain);
    // Gives a deferred destruction of the layers a frame to take effect before the check.
    Step();
    EXPECT_FALSE(mossLayer);
}

TEST_F(MeshEffectBuilderTest, ACopyOfABuiltObjectHasItsOwnLayersOnce) {
    const Ref<MeshEffectBuilder> b = MakeBuilder();
    b->CopyCount = 3;
    Step();
    // Instantiate copies the children too, so the copy starts with three layers made for the
    // source. If they stayed, its own build would bring the count to six.
    const Ref<GameObject> copy = Object::Instantiate(source);
    Step();
    const Ref<MeshEffectBuilder> copied = copy->GetComponent<MeshEffectBuilder>();
    ASSERT_EQ(copied->Layers.size(), 3u);
    EXPECT_EQ(copy->transform()->childCount(), 3) << "the copied layers made way for its own";
    for (const Ref<GameObject>& layer : copied->Layers) EXPECT_TRUE(layer->transform()->parent().SameHandle(copy->transform()));
    // Clearing the copied layers must not reach those of the source.
    EXPECT_EQ(source->transform()->childCount(), 3);
}

TEST_F(MeshEffectBuilderTest, AMissingSourceBuildsNothing) {
    // The object has no mesh filter to read from, and the one below is set to skinned without a
    // skinned renderer. Both builders pass their first frame with an empty list and no error.
    const Ref<GameObject> go = GameObject::Create("Bare");
    const Ref<MeshEffectBuilder> b = go->AddComponent<MeshEffectBuilder>();
    Step();
    EXPECT_TRUE(b->Layers.empty());
    const Ref<GameObject> skinless = GameObject::Create("Skinless");
    const Ref<MeshEffectBuilder> s = skinless->AddComponent<MeshEffectBuilder>();
    s->Skinned = true;
    Step();
    EXPECT_TRUE(s->Layers.empty());
}

TEST_F(MeshEffectBuilderTest, SharedMaterialQueuesChangeEveryRendererSharingThem) {
    const Ref<Material> a = MaterialOf("Diffuse", Color::white), b = MaterialOf("Diffuse", Color::red);
    const Ref<GameObject> first = Quad("First", a, Vector3::zero, 1);
    first->GetComponent<Renderer>()->set_sharedMaterials({a, b});
    const Ref<GameObject> other = Quad("Other", b, Vector3(2, 0, 0), 1);
    const Ref<SharedMaterialQueueSetter> setter = first->AddComponent<SharedMaterialQueueSetter>();
    setter->Queue = 2100;
    // Entry i goes to material i and takes precedence over the single Queue of 2100. The renderer
    // has two materials, so the third entry has nothing to act on.
    setter->Queues = {2200, 2300, 2400};
    Step();
    EXPECT_EQ(a->renderQueue(), 2200);
    EXPECT_EQ(b->renderQueue(), 2300);
    // The other quad has no setter. Its queue changes because it shares material b, which is the
    // object being modified.
    EXPECT_EQ(other->GetComponent<Renderer>()->sharedMaterial()->renderQueue(), 2300);
    // Without queues nothing changes.
    const Ref<Material> c = MaterialOf("Diffuse", Color::white);
    // The single Queue is set but the list is empty, so the material keeps its 2000.
    Quad("Third", c, Vector3(-2, 0, 0), 1)->AddComponent<SharedMaterialQueueSetter>()->Queue = 2450;
    Step();
    EXPECT_EQ(c->renderQueue(), 2000);
}

}  // namespace
