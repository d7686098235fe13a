// Meshes blended through key shapes: the vertices each value gives, the precomputed frames,
// inert set-ups, the skinned morpher's layer weights, and the shape in the picture.
#include "game/fx/morph/MeshKeyframeMorphers.h"

#include <gtest/gtest.h>

#include "support/OrthoPictureSupport.h"
#include "engine/animation/AnimatorController.h"

namespace {

using namespace game;

// A square of half-size h around the origin, facing the camera, in one colour.
Ref<Mesh> Square(float h, Color32 colour = Color32(255, 255, 255, 255)) {
    // Vertex 2 is the top-right corner (h, h), the one HalfSize reads. Squares of different sizes
    // share the order and count of their corners, which is what lets two of them blend vertex by
    // vertex.
    Ref<Mesh> m = Object::CreateObject<Mesh>();
    m->set_vertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
    m->set_triangles({0, 1, 2, 0, 2, 3});
    m->set_colors32(std::vector<Color32>(4, colour));
    return m;
}

// A straight curve from 0 to 1 gives back the value it is asked for, so the expected sizes follow
// from the applied value alone.
AnimationCurve Identity() { return AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); }

// Makes a green object with a morpher whose keys are squares of different sizes, so a whole
// blended shape can be checked through one number, its half-size. Apply takes the value and the
// next Step writes the mesh, which is why the tests pair them.
class MeshKeyframeMorpherTest : public testsupport::OrthoPictureTest {
protected:
    Ref<MeshKeyframeMorpher> Morpher(std::vector<Ref<Mesh>> keys, int mode = MeshKeyframeMorpher::kBlendMode) {
        // The member holds the newest plant only, so loops destroy it before the next case.
        go = GameObject::Create("Plant");
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(MaterialOf("Unlit/Color", Color::green));
        const Ref<MeshKeyframeMorpher> m = go->AddComponent<MeshKeyframeMorpher>();
        // Keys, curve and mode are set on a live object, which works because the morpher reads
        // them in its first frame.
        m->Keys = std::move(keys);
        m->Curve = Identity();
        m->Mode = mode;
        return m;
    }
    // The x of the working mesh's top-right corner: the square's half-size.
    static float HalfSize(const Ref<MeshKeyframeMorpher>& m) { return m->WorkingMesh->vertices()[2].x; }
    Ref<GameObject> go;
};

TEST_F(MeshKeyframeMorpherTest, ValuesBlendBetweenTheirTwoNeighbouringKeys) {
    struct Case {
        const char* name;
        std::vector<float> keys;  // half-sizes
        float value, half;
    } cases[] = {
        {"two keys, a quarter of the way", {1, 3}, 0.25f, 1.5f},
        {"three keys, exactly the middle key", {1, 3, 2}, 0.5f, 3.0f},
        {"three keys, half way from the middle to the last", {1, 3, 2}, 0.75f, 2.5f},
        {"the last key at 1", {1, 3, 2}, 1.0f, 2.0f},
        {"the first key at 0", {1, 3, 2}, 0.0f, 1.0f},
    };
    // The value is spread over the gaps between the keys. With sizes 1, 3 and 2 there are two
    // gaps, so 0.75 becomes 1.5: half way from key 1 to key 2, 3 + 0.5 * (2 - 3) = 2.5. At 1.0
    // there is no key after the last, and the last itself must show.
    for (const Case& k : cases) {
        std::vector<Ref<Mesh>> keys;
        for (float h : k.keys) keys.push_back(Square(h));
        const Ref<MeshKeyframeMorpher> m = Morpher(keys);
        Step();
        m->Apply(k.value);
        Step();
        EXPECT_NEAR(HalfSize(m), k.half, 1e-5f) << k.name;
        // Bounds left at the first key's size could cull a grown shape while it is still in view.
        EXPECT_NEAR(m->WorkingMesh->bounds().extents.x, k.half, 1e-5f) << k.name << ": the bounds follow";
        Object::DestroyImmediate(go);
    }
}

TEST_F(MeshKeyframeMorpherTest, ColoursBlendAlongWhenAsked) {
    const Ref<MeshKeyframeMorpher> m =
        Morpher({Square(1, Color32(0, 0, 0, 255)), Square(1, Color32(200, 100, 0, 255))});
    // Colours are blended only on request. Half way from (0, 0, 0) to (200, 100, 0) is (100, 50,
    // 0).
    m->MorphColours = true;
    Step();
    m->Apply(0.5f);
    Step();
    const Color32 c = m->WorkingMesh->colors32()[0];
    EXPECT_EQ(c.r, 100);
    EXPECT_EQ(c.g, 50);
    int count = 0;
    // The flags start false, so a true can only come from the call. The count is the four vertices
    // of the square, not the two keys.
    bool positions = false, colours = false, realTime = false;
    m->GetInfo(count, positions, colours, realTime);
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(positions && colours && realTime);
}

TEST_F(MeshKeyframeMorpherTest, PrecomputedFramesShowTheFrameOfTheValue) {
    const Ref<MeshKeyframeMorpher> m = Morpher({Square(1), Square(3)}, MeshKeyframeMorpher::kBakedMode);
    Step();
    ASSERT_EQ(m->BakedPositions.size(), 17u) << "16 steps, 17 frames";
    struct Case {
        float value;
        int frame;
        float half;
    } cases[] = {{0.0f, 0, 1.0f}, {0.5f, 8, 2.0f}, {1.0f, 16, 3.0f}, {0.49f, 7, 1.875f}};
    // The frame is the whole part of value * 16, with no blending between frames. So 0.49 gives
    // 7.84 and shows frame 7, whose size is 1 + 2 * 7/16 = 1.875 and not the 1.98 of an exact
    // blend.
    for (const Case& k : cases) {
        m->Apply(k.value);
        Step();
        EXPECT_EQ(m->BakedFrame, k.frame) << k.value;
        EXPECT_NEAR(HalfSize(m), k.half, 1e-5f) << k.value;
    }
    // Changing the curve afterwards does not touch the frames made at start.
    m->Curve = AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    // The new curve is 0 throughout and would give size 1 if it were read now. The stored last
    // frame still shows 3.
    m->Apply(1.0f);
    Step();
    EXPECT_NEAR(HalfSize(m), 3.0f, 1e-5f);
}

TEST_F(MeshKeyframeMorpherTest, UnusableKeysLeaveTheMorpherInert) {
    Ref<Mesh> five = Square(3);
    five->set_vertices({{-3, -3, 0}, {-3, 3, 0}, {3, 3, 0}, {3, -3, 0}, {0, 0, 0}});
    struct Case {
        const char* name;
        std::vector<Ref<Mesh>> keys;
        bool shapeIsKey0;
    } cases[] = {
        {"unequal vertex counts", {Square(1), five}, true},
        {"one key", {Square(1)}, false},
        {"a missing key", {Square(1), Ref<Mesh>()}, false},
    };
    // Unequal counts are found with a usable key 0, so its shape is shown and stays. With fewer
    // than two usable keys no working mesh is made.
    for (const Case& k : cases) {
        const Ref<MeshKeyframeMorpher> m = Morpher(k.keys);
        Step();
        m->Apply(1.0f);
        Step();
        if (k.shapeIsKey0) {
            ASSERT_TRUE(m->WorkingMesh) << k.name;
            EXPECT_FLOAT_EQ(HalfSize(m), 1.0f) << k.name << ": key 0 stays";
        } else {
            EXPECT_FALSE(m->WorkingMesh) << k.name;
        }
        EXPECT_TRUE(testsupport::LoggedText(engine::LogType::Error).empty()) << k.name << ": only the debug log hears of it";
        Object::DestroyImmediate(go);
    }
}

TEST_F(MeshKeyframeMorpherTest, ThePictureShowsTheBlendedShape) {
    const Ref<MeshKeyframeMorpher> m = Morpher({Square(0.5f), Square(1.5f), Square(3.0f)});
    Step();
    EXPECT_EQ(Probe(0, 0), Color32(0, 255, 0, 255));
    // The half-sizes are 0.5, 1.5 and 3, and the probes sit between them: (1, 1) is covered from
    // key 1 on, (2, 2) by the last key alone.
    EXPECT_EQ(Probe(1.0f, 1.0f), Color32(0, 0, 0, 255)) << "key 0 is small";
    m->Apply(0.5f);
    Step();
    EXPECT_EQ(Probe(1.0f, 1.0f), Color32(0, 255, 0, 255)) << "key 1 reaches further";
    EXPECT_EQ(Probe(2.0f, 2.0f), Color32(0, 0, 0, 255));
    m->Apply(1.0f);
    Step();
    EXPECT_EQ(Probe(2.0f, 2.0f), Color32(0, 255, 0, 255)) << "the last key";
}

TEST_F(MeshKeyframeMorpherTest, TheWorkingMeshGoesWithTheMorpher) {
    const Ref<MeshKeyframeMorpher> m = Morpher({Square(1), Square(2)});
    Step();
    const Ref<Mesh> working = m->WorkingMesh;
    ASSERT_TRUE(working);
    // Destroy takes effect with the frame, so the step below is needed before the handle can read
    // as empty.
    Object::Destroy(go);
    Step();
    EXPECT_FALSE(working) << "reloading a level leaves no mesh behind";
}

class SkinnedMeshKeyframeMorpherTest : public testsupport::OrthoPictureTest {};

TEST_F(SkinnedMeshKeyframeMorpherTest, ApplyWeighsTheSecondLayerAtOnceAndTheFrameBlendsACopy) {
    const Ref<GameObject> go = GameObject::Create("Creature");
    const Ref<SkinnedMeshRenderer> renderer = go->AddComponent<SkinnedMeshRenderer>();
    const Ref<Mesh> source = Square(1);
    renderer->set_sharedMesh(source);
    const Ref<Animator> animator = go->AddComponent<Animator>();
    // The morph layer starts at weight 0, so a weight of 0.3 further down can only come from
    // Apply.
    animator->set_runtimeAnimatorController(AnimatorController::FromJson(R"({
      "layers": [{"states": [{"name": "Idle"}]}, {"name": "Morph", "weight": 0, "states": [{"name": "Grow"}]}]
    })", "assets/controllers/morph.controller.json"));
    const Ref<SkinnedMeshKeyframeMorpher> m = go->AddComponent<SkinnedMeshKeyframeMorpher>();
    m->Keys = {Square(1), Square(2)};
    m->Curve = Identity();
    m->Animator = animator;
    m->ScaleTargetEnabled = true;
    m->ScaleTarget = GameObject::Create("Crest")->transform();
    m->ScaleCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f);
    Step();
    ASSERT_TRUE(m->WorkingMesh);
    EXPECT_FALSE(m->WorkingMesh.SameHandle(source)) << "the renderer draws a copy";
    EXPECT_TRUE(renderer->sharedMesh().SameHandle(m->WorkingMesh));
    // The layer weight changes inside the call, while the vertices and the scale target wait for
    // the next frame.
    m->Apply(0.3f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.3f) << "before the next frame";
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f) << "the engine's base layer always counts fully";
    Step();
    // 1 + 0.3 * (2 - 1) = 1.3 for the vertex, and on the scale curve 1 + 0.3 * (3 - 1) = 1.6.
    EXPECT_NEAR(m->WorkingMesh->vertices()[2].x, 1.3f, 1e-5f);
    EXPECT_NEAR(m->ScaleTarget->localScale().x, 1.6f, 1e-5f);
    // Other renderers may use the source mesh, so the blend must write to the copy.
    EXPECT_NEAR(source->vertices()[2].x, 1.0f, 1e-6f) << "the shared mesh is untouched";
    const Ref<Mesh> copy = m->WorkingMesh;
    // Only the morpher is destroyed and the renderer lives on. It has to be given the source
    // again, or it would be left pointing at a destroyed mesh.
    Object::Destroy(m);
    Step();
    EXPECT_FALSE(copy) << "the copy goes with the morpher";
    EXPECT_TRUE(renderer->sharedMesh().SameHandle(source)) << "and the renderer shows its own mesh again";
}

TEST_F(SkinnedMeshKeyframeMorpherTest, CopyMeshKeepsTheSkinAndTheName) {
    Ref<Mesh> source = Square(1, Color32(10, 20, 30, 255));
    source->set_name("Body");
    // One weight per vertex, so the four corners need four.
    source->set_boneWeights(std::vector<BoneWeight>(4));
    source->set_bindposes({Matrix4x4::identity});
    // The copy is a separate object with equal contents. Without the bone weights and bind poses a
    // skinned renderer could not deform it.
    const Ref<Mesh> copy = SkinnedMeshKeyframeMorpher::CopyMesh(source);
    EXPECT_FALSE(copy.SameHandle(source));
    EXPECT_EQ(copy->name(), "Body");
    EXPECT_EQ(copy->vertices(), source->vertices());
    EXPECT_EQ(copy->triangles(), source->triangles());
    EXPECT_EQ(copy->boneWeights().size(), 4u);
    EXPECT_EQ(copy->bindposes().size(), 1u);
    EXPECT_EQ(copy->colors32()[0], Color32(10, 20, 30, 255));
}

}  // namespace
