// Morph targets on a skinned mesh: the weight threshold, doubling and negative weights, the
// change threshold, smaller targets, preparing targets, resetting, a renderer's own mesh (the
// asset and its other users stay), the frame's re-application, the morph painted, the group
// reset, the bone gizmos and the legacy phase offset.
#include "game/level/props/SkinnedMeshDeformer.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/object/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Morphs a small quad through weighted target meshes and compares vertices with values worked out
// by hand. MakeFace builds the renderer and its deformer, AddTarget hangs targets below the
// targets root, and Shown reads what the renderer displays. The first Step starts the deformer,
// which takes the base mesh, prepares and collects the targets and applies their weights. Calls
// that need the target list throw before that. Later weight changes mark a target dirty, and the
// next frame applies them and clears the flag. The last tests cover the neighbouring group, bone
// drawer and clip phase components.
class SkinnedMeshDeformerTest : public testsupport::EngineTest {
protected:
    // A quad of four vertices in the xy plane, facing the camera (-z).
    static std::vector<Vector3> Base() { return {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}; }
    static Ref<Mesh> MeshOf(std::vector<Vector3> vertices, const char* name = "Face") {
        Ref<Mesh> m = Object::CreateObject<Mesh>();
        m->set_name(name);
        // The count is taken before the vertices are moved into the mesh, since the vector can't
        // be relied on afterwards.
        const int n = int(vertices.size());
        m->set_vertices(std::move(vertices));
        // Two triangles over the quad's four corners. The meshes with three vertices are only
        // compared, never drawn, and get no triangles.
        if (n >= 4) m->set_triangles({0, 3, 2, 0, 2, 1});
        m->RecalculateBounds();
        return m;
    }
    // The face with its targets root; targets are added with AddTarget.
    void MakeFace(bool withTargetsRoot = true) {
        face = GameObject::Create("Face");
        // Kept apart from what the renderer shows, so that tests can check that the asset itself
        // stays unchanged.
        asset = MeshOf(Base());
        skinned = face->AddComponent<SkinnedMeshRenderer>();
        skinned->set_sharedMesh(asset);
        deformer = face->AddComponent<SkinnedMeshDeformer>();
        if (withTargetsRoot) {
            deformer->targetsRoot = GameObject::Create("Targets");
            deformer->targetMaterial = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
        }
    }
    // A target moving vertex `index` by `offset`, with a cache at `weight`.
    Ref<MeshVertexCache> AddTarget(int index, const Vector3& offset, float weight, bool cache = true) {
        // The target starts as a full copy of the base, so its vertices match by index and exactly
        // one of them differs.
        std::vector<Vector3> v = Base();
        v[size_t(index)] = v[size_t(index)] + offset;
        const Ref<GameObject> go = GameObject::Create("Target " + std::to_string(index));
        go->transform()->SetParent(deformer->targetsRoot->transform());
        go->AddComponent<MeshFilter>()->set_sharedMesh(MeshOf(v, "Target"));
        go->AddComponent<MeshRenderer>();
        // Returns an empty handle when no cache is wanted; PrepareTargets is then the one that
        // must add it.
        if (!cache) return {};
        const Ref<MeshVertexCache> c = go->AddComponent<MeshVertexCache>();
        // Written straight to the field, like a value stored in a scene, and not through
        // SetWeight. Starting the deformer must apply it all the same.
        c->weight = weight;
        return c;
    }
    // Reads the mesh now on the renderer, which after the start is no longer the asset.
    Vector3 Shown(int index) const { return skinned->sharedMesh()->vertices()[size_t(index)]; }

    Ref<GameObject> face;
    Ref<Mesh> asset;
    Ref<SkinnedMeshRenderer> skinned;
    Ref<SkinnedMeshDeformer> deformer;
};

TEST_F(SkinnedMeshDeformerTest, WeightsAboveTheThresholdScaleTheOffsetAndOthersAddNothing) {
    MakeFace();
    // Vertex 2 has a base x of 1 and an offset of 1, so a weight of 0.5 shows 1.5 and a weight of
    // 2 overshoots the target to 3. Weights of 0.01 and below, negative ones included, add
    // nothing.
    const struct {
        float weight;
        float shownX;
    } cases[] = {{0.01f, 1.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}, {0.5f, 1.5f}, {1.0f, 2.0f}, {2.0f, 3.0f}};
    const Ref<MeshVertexCache> target = AddTarget(2, Vector3(1, 0, 0), 0.0f);
    Step();  // starts: initialises and prepares
    for (const auto& c : cases) {
        target->SetWeight(c.weight);
        // Called directly, so each weight is applied at once without a frame in between.
        deformer->UpdateDeformation();
        EXPECT_FLOAT_EQ(Shown(2).x, c.shownX) << c.weight;
        EXPECT_EQ(Shown(0), Base()[0]) << "untouched vertices stay";
    }
    // Offsets of two targets on one vertex add up.
    const Ref<MeshVertexCache> second = AddTarget(2, Vector3(0, 2, 0), 0.5f);
    // A target added after the start needs both calls: PrepareTargets to find its moved vertices,
    // RefreshTargets to put it on the list.
    deformer->PrepareTargets();
    deformer->RefreshTargets();
    target->SetWeight(1.0f);
    deformer->UpdateDeformation();
    // From (1, 1, 0) the first target adds 1 to x at full weight, and the second adds 2 * 0.5 = 1
    // to y.
    EXPECT_EQ(Shown(2), Vector3(2, 2, 0));
}

TEST_F(SkinnedMeshDeformerTest, OnlyVerticesThatMovedFarEnoughAreListedAndASmallerTargetIsComparedOverItsOwnCount) {
    MakeFace();
    Step();
    const Ref<MeshVertexCache> tiny = AddTarget(1, Vector3(0.003f, 0, 0), 1.0f);  // squared 9e-6
    const Ref<MeshVertexCache> enough = AddTarget(1, Vector3(0.004f, 0, 0), 1.0f);  // squared 1.6e-5
    // The change threshold lies between the two squared distances, so the first offset is dropped
    // as noise and the second is listed.
    tiny->ComputeChangedIndices(deformer->BaseMesh());
    enough->ComputeChangedIndices(deformer->BaseMesh());
    EXPECT_TRUE(tiny->ChangedIndices().empty());
    EXPECT_EQ(enough->ChangedIndices(), std::vector<int>{1});
    // Three vertices, the third moved: compared over three, with a warning.
    const Ref<GameObject> go = GameObject::Create("Short");
    // The base has four vertices and this mesh three, so its missing fourth vertex must be neither
    // read nor listed as moved.
    go->AddComponent<MeshFilter>()->set_sharedMesh(MeshOf({{-1, -1, 0}, {1, -1, 0}, {1, 1, 1}}));
    const Ref<MeshVertexCache> shorter = go->AddComponent<MeshVertexCache>();
    shorter->ComputeChangedIndices(deformer->BaseMesh());
    EXPECT_EQ(shorter->ChangedIndices(), std::vector<int>{2});
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 1);
    // Without a base the old list is emptied: the 2 found before must not linger as a stale index.
    shorter->ComputeChangedIndices(Ref<Mesh>());
    EXPECT_TRUE(shorter->ChangedIndices().empty());
}

TEST_F(SkinnedMeshDeformerTest, PreparingGivesEveryTargetACacheAndHidesItsRenderer) {
    MakeFace();
    AddTarget(3, Vector3(0, 1, 0), 0.0f, false);
    const Ref<GameObject> child = deformer->targetsRoot->transform()->GetChild(0)->gameObject();
    // Before the first initialisation there is no base to compare with.
    deformer->PrepareTargets();
    const Ref<MeshVertexCache> added = child->GetComponent<MeshVertexCache>();
    ASSERT_TRUE(added);
    // The cache is there but its list is empty, because the base mesh is taken only at the start.
    EXPECT_TRUE(added->ChangedIndices().empty());
    // Targets are shapes to morph toward and must not appear in the picture themselves.
    EXPECT_FALSE(child->GetComponent<MeshRenderer>()->enabled());
    EXPECT_EQ(child->GetComponent<MeshRenderer>()->sharedMaterial()->shader(), deformer->targetMaterial->shader());
    // The start prepares the targets again, this time with a base, and finds the one moved vertex.
    Step();
    EXPECT_EQ(added->ChangedIndices(), std::vector<int>{3});
    EXPECT_EQ(deformer->Targets().size(), 1u);
}

TEST_F(SkinnedMeshDeformerTest, ResettingZeroesEveryWeightMarksItDirtyAndShowsTheBase) {
    MakeFace();
    const Ref<MeshVertexCache> a = AddTarget(0, Vector3(0, -1, 0), 1.0f), b = AddTarget(2, Vector3(1, 1, 0), 0.7f);
    // Asking too early throws instead of answering that nothing is pending. Both calls need the
    // target list, which the start fills.
    EXPECT_THROW((void)deformer->HasPendingChanges(), engine::NullReferenceException) << "before the targets are collected";
    EXPECT_THROW(deformer->ResetToBase(), engine::NullReferenceException);
    // The failed reset has left the weight alone.
    EXPECT_FLOAT_EQ(a->Weight(), 1.0f);
    Step();
    EXPECT_FALSE(deformer->HasPendingChanges()) << "start applies the scene weights and clears the flags";
    // Vertex 0 at (-1, -1, 0) moved by (0, -1, 0) at full weight.
    EXPECT_EQ(Shown(0), Vector3(-1, -2, 0));
    // Zeroing the weights also marks the targets dirty, so HasPendingChanges stays true although
    // the base is already showing. The next frame clears the flags.
    deformer->ResetDeformation();
    for (const Ref<MeshVertexCache>& t : deformer->Targets()) {
        EXPECT_EQ(t->Weight(), 0.0f);
        EXPECT_TRUE(t->IsDirty());
    }
    EXPECT_TRUE(deformer->HasPendingChanges());
    EXPECT_EQ(skinned->sharedMesh()->vertices(), Base());
    deformer->recalculateBoundsOnReset = true;
    deformer->ResetToBase();
    // The recalculated bounds fit the base again: from -1 to 1 in x and y, and flat in z.
    EXPECT_EQ(skinned->sharedMesh()->bounds().size(), Vector3(2, 2, 0));
    Step();
    EXPECT_FALSE(deformer->HasPendingChanges());
}

// The morph goes into the renderer's own mesh: the asset and another face sharing it stay.
TEST_F(SkinnedMeshDeformerTest, TheMorphNeitherChangesTheMeshAssetNorItsOtherRenderers) {
    MakeFace();
    AddTarget(2, Vector3(1, 0, 0), 1.0f);
    // A second renderer on the same asset. It would show the morph too if the deformer wrote into
    // the shared mesh.
    const Ref<SkinnedMeshRenderer> twin = GameObject::Create("Twin")->AddComponent<SkinnedMeshRenderer>();
    twin->set_sharedMesh(asset);
    Step();
    EXPECT_EQ(Shown(2), Vector3(2, 1, 0));
    EXPECT_NE(skinned->sharedMesh(), asset);
    EXPECT_EQ(asset->vertices(), Base());
    EXPECT_EQ(twin->sharedMesh()->vertices(), Base());
    // The renderer's own copy keeps the asset's name without a suffix.
    EXPECT_EQ(skinned->sharedMesh()->name(), "Face");
}

TEST_F(SkinnedMeshDeformerTest, AWeightSetDuringPlayShowsInThatFrameAndTheFlagsClear) {
    MakeFace();
    const Ref<MeshVertexCache> t = AddTarget(1, Vector3(0, 2, 0), 0.0f);
    Step();
    EXPECT_EQ(Shown(1), Base()[1]);
    // Half of the offset (0, 2, 0) is 1, which lifts the vertex from y -1 to 0 in the next frame.
    t->SetWeight(0.5f);
    EXPECT_TRUE(deformer->HasPendingChanges());
    Step();
    EXPECT_EQ(Shown(1), Vector3(1, 0, 0));
    EXPECT_FALSE(t->IsDirty());
    // A target removed at run time leaves the list on the next refresh.
    Object::DestroyImmediate(t->gameObject());
    // The list is rebuilt from the children that still exist, so the destroyed target drops out.
    deformer->RefreshTargets();
    EXPECT_TRUE(deformer->Targets().empty());
    EXPECT_FALSE(t) << "the handle is stale, not followed";
}

TEST_F(SkinnedMeshDeformerTest, AFaceWithoutASkinnedRendererIsAMissingObjectAndOneWithoutTargetsStaysPlain) {
    const Ref<SkinnedMeshDeformer> lone = GameObject::Create("Lone")->AddComponent<SkinnedMeshDeformer>();
    // Disabled so that it takes no part in the frames stepped below, where its missing renderer
    // would spoil the count of exceptions.
    lone->set_enabled(false);
    EXPECT_THROW(lone->UpdateDeformation(), engine::NullReferenceException);
    EXPECT_THROW(SkinnedMeshDeformer::CopyMesh(Ref<Mesh>()), engine::NullReferenceException);
    // No targets root: it starts, shows the base and has no target list.
    MakeFace(false);
    Step(2);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
    EXPECT_EQ(skinned->sharedMesh()->vertices(), Base());
    // Without a targets root the list is never made, so asking for it throws; it does not come
    // back empty.
    EXPECT_THROW((void)deformer->Targets(), engine::NullReferenceException);
}

// What a player sees: the face painted wider once its target is weighted in.
TEST_F(SkinnedMeshDeformerTest, TheMorphedFaceIsPaintedWider) {
    const Ref<GameObject> cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    const Ref<Camera> camera = cam->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color::black);
    cam->transform()->set_position(Vector3(0, 0, -6));
    MakeFace();
    const Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
    // Red is about 230 here against 0 for the background, so a limit of 150 separates the face
    // from its surroundings.
    m->set_color(Color(0.9f, 0.8f, 0.7f, 1.0f));
    skinned->set_sharedMaterial(m);
    const Ref<MeshVertexCache> right = AddTarget(1, Vector3(1.5f, 0, 0), 0.0f);
    // Both right-hand corners move by the same amount, so the edge shifts from x 1 to 2.5 and
    // stays upright. This handle isn't kept; the target is found again below as child 1.
    AddTarget(2, Vector3(1.5f, 0, 0), 0.0f);
    Step();
    // Counts lit pixels from column x0 to the right edge; an x0 of 0 takes in the whole picture.
    const auto litRightOf = [](const SideView::Image& img, int x0) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = x0; x < img.width; ++x) n += img.GetPixel(x, y).r > 150;
        return n;
    };
    const int centre = 80;
    // Kept by value, since it is compared with a second Render below.
    const SideView::Image plain = SideView::Render(160, 90);
    EXPECT_GT(litRightOf(plain, 0), 200) << "the face is there";
    right->SetWeight(1.0f);
    deformer->targetsRoot->transform()->GetChild(1)->GetComponent<MeshVertexCache>()->SetWeight(1.0f);
    Step();
    const SideView::Image& wide = SideView::Render(160, 90);
    // Counting from column 100 leaves out the middle of the face and measures mostly what the
    // widening adds.
    EXPECT_GT(litRightOf(wide, centre + 20), litRightOf(plain, centre + 20) + 100);
    // The whole picture less its right half leaves columns 0 to 79, where the count must not
    // change by a single pixel.
    EXPECT_EQ(litRightOf(wide, 0) - litRightOf(wide, centre), litRightOf(plain, 0) - litRightOf(plain, centre))
        << "the left half stays";
}

TEST_F(SkinnedMeshDeformerTest, TheGroupReturnsEveryDeformerBelowItToTheBase) {
    const Ref<GameObject> group = GameObject::Create("Group");
    MakeFace();
    // The deformer sits on a child, so the group has to search below its own object.
    face->transform()->SetParent(group->transform());
    AddTarget(0, Vector3(0, -1, 0), 1.0f);
    const Ref<SkinnedMeshDeformerGroup> g = group->AddComponent<SkinnedMeshDeformerGroup>();
    Step();
    EXPECT_NE(Shown(0), Base()[0]);
    // The base shows at once, with no frame in between, and the weight is zeroed with it, so a
    // later frame can't bring the morph back.
    g->ResetAll();
    EXPECT_EQ(Shown(0), Base()[0]);
    EXPECT_EQ(deformer->Targets()[0]->Weight(), 0.0f);
}

TEST_F(SkinnedMeshDeformerTest, TheSkeletonDrawerDrawsBonesToTheirParentsAndTheirAxes) {
    const Ref<GameObject> rig = GameObject::Create("Rig");
    const Ref<GameObject> hip = GameObject::Create("Hip"), knee = GameObject::Create("Knee");
    knee->transform()->SetParent(hip->transform());
    knee->transform()->set_position(Vector3(0, -1, 0));
    const Ref<GameObject> body = GameObject::Create("Body");
    body->transform()->SetParent(rig->transform());
    // The bones aren't children of the rig: the drawer must take them from the renderer's bone
    // list, not from the hierarchy below it.
    body->AddComponent<SkinnedMeshRenderer>()->set_bones({hip->transform(), knee->transform()});
    const Ref<SkeletonGizmoDrawer> drawer = rig->AddComponent<SkeletonGizmoDrawer>();
    Gizmos::set_collectEachFrame(false);  // the test reads what the drawer alone draws
    EXPECT_THROW(drawer->DrawGizmos(), engine::NullReferenceException) << "before the renderers are collected";
    drawer->drawBoneLines = true;
    Step();
    Gizmos::Clear();
    drawer->DrawGizmos();
    // Only the knee has a parent, so there is a single line, and it ends at the hip in the origin.
    ASSERT_EQ(Gizmos::Segments().size(), 1u) << "the hip has no parent";
    EXPECT_EQ(Gizmos::Segments()[0].color, Color::cyan);
    EXPECT_EQ(Gizmos::Segments()[0].end, Vector3::zero);
    drawer->drawBoneAxes = true;
    drawer->axisLength = 0.5f;
    Gizmos::Clear();
    drawer->DrawGizmos();
    // Two bones with three axes each make six segments, plus the one line to the parent.
    ASSERT_EQ(Gizmos::Segments().size(), 7u);
    EXPECT_EQ(Gizmos::Segments()[0].color, Color::red);
    EXPECT_EQ(Gizmos::Segments()[0].end, Vector3(0.5f, 0, 0));
    EXPECT_EQ(Gizmos::Segments()[2].color, Color::blue);
    // The first three segments are the hip's axes. The knee's line to its parent comes next, ahead
    // of the knee's own axes.
    EXPECT_EQ(Gizmos::Segments()[3].color, Color::cyan);
    // The setting is global, so it is switched back on for the tests that follow.
    Gizmos::set_collectEachFrame(true);
}

TEST_F(SkinnedMeshDeformerTest, ThePhaseOffsetStartsEveryClipAtItsShareOfItsLength) {
    const auto clipOf = [](float length, const char* name) {
        Ref<AnimationClip> c = Object::CreateObject<AnimationClip>();
        c->set_name(name);
        c->set_length(length);
        return c;
    };
    // The phase is clamped to the range 0 to 1, stored that way and multiplied by each clip's
    // length. So 0.25 gives 0.5 s of the 2 s walk and 0.25 s of the 1 s flap, and 1.5 becomes 1,
    // the end of both clips.
    const struct {
        float phase, stored, walkTime, flapTime;
    } cases[] = {{0.25f, 0.25f, 0.5f, 0.25f}, {1.5f, 1.0f, 2.0f, 1.0f}, {-0.5f, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const Ref<GameObject> go = GameObject::Create("Animated");
        const Ref<Animation> animation = go->AddComponent<Animation>();
        // Playback stays off, so that the Step doesn't advance the times being checked.
        animation->set_playAutomatically(false);
        animation->AddClip(clipOf(2.0f, "Walk"), "Walk");
        animation->AddClip(clipOf(1.0f, "Flap"), "Flap");
        const Ref<LegacyAnimationPhaseOffset> offset = go->AddComponent<LegacyAnimationPhaseOffset>();
        offset->phase = c.phase;
        Step();
        EXPECT_FLOAT_EQ(offset->phase, c.stored);
        EXPECT_FLOAT_EQ(animation->get_Item("Walk")->time(), c.walkTime);
        EXPECT_FLOAT_EQ(animation->get_Item("Flap")->time(), c.flapTime);
    }
    const Ref<LegacyAnimationPhaseOffset> lone = GameObject::Create("Lone")->AddComponent<LegacyAnimationPhaseOffset>();
    lone->phase = 3.0f;
    Step();
    // The warning names the object, so that it can be found in a scene.
    EXPECT_TRUE(Debug::Contains("Lone"));
    EXPECT_EQ(Debug::CountOf(LogType::Warning), 1);
    // Even the clamping is skipped: 3 stays 3 and does not become 1.
    EXPECT_FLOAT_EQ(lone->phase, 3.0f) << "nothing changes without an animation";
}

}  // namespace
