// The demo's decoration and tools as a player and a developer meet them: the flock of birds
// above the glide field, beating their wings; Lantern B's cone of light once it shows; the
// six-state creature's morphed face; and the debug shapes shown with the debug views.
#include <gtest/gtest.h>

#include "DemoLevelSupport.h"
#include "engine/animation/Animation.h"
#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ConsoleVariable.h"
#include "game/fx/tools/DebugShapes.h"
#include "game/fx/water/TangentMeshCombiner.h"
#include "game/level/props/Flock.h"
#include "game/level/props/SkinnedMeshDeformer.h"

using namespace engine;

namespace {

// Checks each piece of decoration on two levels, first through the state of its components and
// then through the pixels it paints. SetUp loads the level, LookFrom places a camera of the test's
// own, and SideView::Render takes a picture before and after one thing is changed. Differing or a
// colour count then compares the two against a minimum. Those minimums are pixel counts, so they
// hold only for the picture size set here; a smaller picture would need smaller ones.
constexpr int kWidth = 160, kHeight = 90;

class DemoDecorTest : public demotest::DemoLevelTest {
protected:
    // A fatal failure here keeps gtest from running the test body, so the tests may take the level
    // as loaded.
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        Step(2);
    }
    // A camera of the test's own looking along +z from `at`: the pictures of one place.
    Ref<Camera> LookFrom(const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create("Test Camera");
        go->transform()->set_position(at);
        const Ref<Camera> camera = go->AddComponent<Camera>();
        // A flat background keeps the colour constant wherever nothing is drawn, so a difference
        // between two pictures comes from the objects in view.
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color(0.4f, 0.6f, 0.9f, 1.0f));
        camera->set_depth(-50.0f);
        return camera;
    }
    // Counts the pixels whose red or blue moved by more than 12: red 100 against 112 is not
    // counted, against 113 it is. Green and alpha are not compared, so a change in them alone goes
    // unnoticed. Pictures of unequal size are compared up to the end of the shorter one, and an
    // empty picture gives 0, which fails the callers' minimums.
    static int Differing(const SideView::Image& a, const SideView::Image& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) > 12 || std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) > 12;
        return n;
    }
};

TEST_F(DemoDecorTest, AFlockOfBirdsCirclesAboveTheGlideFieldBeatingItsWings) {
    const Ref<GameObject> flockObject = GameObject::Find("Bird Flock");
    ASSERT_TRUE(flockObject);
    const Ref<game::FlockController> flock = flockObject->GetComponent<game::FlockController>();
    ASSERT_TRUE(flock);
    Step(30);
    ASSERT_EQ(flock->Members().size(), 10u);
    const Ref<Transform> wing = flock->Members()[0]->transform()->Find("Model/Wing L");
    ASSERT_TRUE(wing);
    // Only this one angle is compared after the seven frames below. A step count that spans
    // exactly one whole beat would bring the wing back to it and fail the test.
    const float before = wing->localEulerAngles().z;
    for (const Ref<game::FlockMember>& m : flock->Members()) {
        const Vector3 p = m->transform()->position();
        EXPECT_GT(p.y, 0.5f) << "in the air";
        EXPECT_GT(p.x, 30.0f) << "far from the paths the reference pictures show";
        const Ref<Animation> animation = m->transform()->Find("Model")->GetComponent<Animation>();
        ASSERT_TRUE(animation);
        EXPECT_TRUE(animation->isPlaying());
    }
    Step(7);
    EXPECT_NE(wing->localEulerAngles().z, before) << "the wings beat";
    // Painted: dark birds against the sky where a camera looks at the flock.
    const Ref<Camera> camera = LookFrom(flockObject->transform()->position() + Vector3(0, 0, -12));
    // Twice the width and height gives four times the pixels, which helps small birds twelve units
    // away to reach the minimum of 30. The picture is kept as an object of its own, so the second
    // Render cannot alter it.
    const SideView::Image withBirds = SideView::Render(camera, 2 * kWidth, 2 * kHeight);
    // No frame is stepped between the two pictures: the birds' disappearance is the only change,
    // and nothing else has moved in the meantime.
    for (const Ref<game::FlockMember>& m : flock->Members()) m->gameObject()->SetActive(false);
    const SideView::Image& without = SideView::Render(camera, 2 * kWidth, 2 * kHeight);
    EXPECT_GT(Differing(withBirds, without), 30);
}

TEST_F(DemoDecorTest, LanternBCastsADoubleSidedConeOfLightOnceItShows) {
    // Hidden objects are not found by name: the cone is found by its kind.
    const std::vector<Ref<Object>> cones = Resources::FindObjectsOfTypeAll(game::TangentMeshCombiner::StaticType());
    // Exactly one cone is required, because the next lines take the first entry and reach the
    // lantern as its parent.
    ASSERT_EQ(cones.size(), 1u);
    const Ref<GameObject> coneObject = cones[0].As<game::TangentMeshCombiner>()->gameObject();
    const Ref<GameObject> lantern = coneObject->transform()->parent()->gameObject();
    EXPECT_EQ(coneObject->name(), "Light Cone");
    ASSERT_EQ(lantern->name(), "Lantern B");
    EXPECT_FALSE(lantern->activeSelf()) << "hidden until the gate opens";
    lantern->SetActive(true);
    Step();
    const Ref<Mesh> mesh = coneObject->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    const Ref<game::TangentMeshCombiner> cone = coneObject->GetComponent<game::TangentMeshCombiner>();
    const int n = cone->get_SegmentsAround(), m = cone->get_SegmentsAlong();
    // A grid of n by m cells has (n + 1) * (m + 1) vertices, and each of the two sides has its own
    // set. With n = 8 and m = 2 that is 2 * 9 * 3 = 54 vertices and, at two triangles or six
    // indices a cell, 2 * 8 * 2 * 6 = 192 indices.
    EXPECT_EQ(mesh->vertexCount(), 2 * (n + 1) * (m + 1));
    EXPECT_EQ(mesh->triangles().size(), size_t(2 * n * m * 6));
    EXPECT_EQ(mesh->tangents().size(), size_t(mesh->vertexCount()));
    // Painted: a warm veil under the lantern.
    const Ref<Camera> camera = LookFrom(lantern->transform()->position() + Vector3(0, -1, -6));
    const SideView::Image lit = SideView::Render(camera, kWidth, kHeight);
    // Hides just the cone's renderer, so the lantern itself stays in both pictures and does not
    // count as light.
    coneObject->GetComponent<MeshRenderer>()->set_enabled(false);
    const SideView::Image& unlit = SideView::Render(camera, kWidth, kHeight);
    EXPECT_GT(Differing(lit, unlit), 150);
    int warmer = 0;
    // Counts pixels whose red rose by more than 8, which tells a warm light from a mere change.
    // The sum is done in int and does not wrap: where the unlit red is already 247 or more, the
    // pixel cannot count.
    for (size_t i = 0; i + 3 < lit.rgba.size(); i += 4) warmer += lit.rgba[i] > unlit.rgba[i] + 8;
    EXPECT_GT(warmer, 150);
}

TEST_F(DemoDecorTest, TheCreaturesFaceWearsItsTwoMorphTargetsAtTheirSceneWeights) {
    const Ref<GameObject> face = GameObject::Find("Creature Face");
    ASSERT_TRUE(face);
    const Ref<game::SkinnedMeshDeformer> deformer = face->GetComponent<game::SkinnedMeshDeformer>();
    ASSERT_TRUE(deformer);
    ASSERT_EQ(deformer->Targets().size(), 2u);
    EXPECT_FLOAT_EQ(deformer->Targets()[0]->Weight(), 0.8f);
    EXPECT_FLOAT_EQ(deformer->Targets()[1]->Weight(), 0.5f);
    for (const Ref<game::MeshVertexCache>& t : deformer->Targets()) {
        EXPECT_FALSE(t->GetComponent<MeshRenderer>()->enabled()) << "targets are not shown";
        // A target with no changed vertices would leave the face as it is at whatever weight.
        EXPECT_FALSE(t->ChangedIndices().empty());
    }
    const Ref<Mesh> shown = face->GetComponent<SkinnedMeshRenderer>()->sharedMesh();
    const Ref<Mesh> base = deformer->BaseMesh();
    ASSERT_TRUE(shown && base);
    EXPECT_NE(shown->vertices(), base->vertices());
    EXPECT_GT(shown->bounds().size().x, base->bounds().size().x) << "the grin widens it";
    EXPECT_GT(shown->bounds().max().y, base->bounds().max().y) << "the brows rise";
    // The primitive sphere is a shared mesh one unit wide. If the deformer wrote its result into
    // that mesh instead of one of its own, the width would no longer be 1.
    EXPECT_EQ(Mesh::GetPrimitiveMesh(PrimitiveType::Sphere)->bounds().size().x, 1.0f) << "the sphere asset is untouched";
    // Painted: the face is wider with its grin than without.
    const Ref<Camera> camera = LookFrom(face->transform()->position() + Vector3(0, 0, -1.5f));
    const SideView::Image grinning = SideView::Render(camera, kWidth, kHeight);
    // The second target keeps its weight, so the difference comes from the first one alone. The
    // frame that follows gives the new weight time to reach the mesh before the picture is taken.
    deformer->Targets()[0]->SetWeight(0.0f);
    Step();
    const SideView::Image& plain = SideView::Render(camera, kWidth, kHeight);
    EXPECT_GT(Differing(grinning, plain), 30);
}

TEST_F(DemoDecorTest, TheDebugShapesShowWithTheDebugViews) {
    const Ref<GameObject> views = GameObject::Find("Debug Views");
    ASSERT_TRUE(views);
    // Looked up through the parent's transform because the preview is still inactive, and a search
    // by name over the scene does not find hidden objects.
    const Ref<Transform> shapes = views->transform()->Find("Debug Shapes Preview");
    ASSERT_TRUE(shapes);
    const Ref<GameObject> preview = shapes->gameObject();
    Step();
    EXPECT_FALSE(preview->activeInHierarchy());
    const Ref<Camera> camera = LookFrom(Vector3(20, 0, -8));
    // The picture as the frame paints it: the preview's lines last the frame they are drawn in.
    SideView::Image shown;
    // The hook runs in each frame's render phase and overwrites the same picture, so the test must
    // copy it before stepping on.
    Runtime::Get().AddHook(FramePhase::Render, [&] { shown = SideView::Render(camera, kWidth, kHeight); });
    Step();
    const SideView::Image off = shown;
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(1);
    Step(2);
    EXPECT_TRUE(preview->activeInHierarchy());
    EXPECT_TRUE(SideView::debugLayer());
    // The circle at x 20 faces the camera: its red ring is painted.
    const SideView::Image on = shown;
    // Counts nearly pure red pixels. The camera's background, about (102, 153, 230) in bytes,
    // fails all three limits, and the count of 0 with the views off shows that nothing else in
    // this view passes for the ring.
    const auto ringRed = [](const SideView::Image& img) {
        int n = 0;
        for (size_t i = 0; i + 3 < img.rgba.size(); i += 4) n += img.rgba[i] > 220 && img.rgba[i + 1] < 80 && img.rgba[i + 2] < 80;
        return n;
    };
    EXPECT_EQ(ringRed(off), 0);
    EXPECT_GT(ringRed(on), 30);
    // Switching the variable back is part of the check, as the preview has to hide again, and it
    // also leaves the debug views off at the end.
    game::ConsoleVariable(game::CharacterAnimBase::kDebugDrawVariable).SetInt(0);
    Step(2);
    EXPECT_FALSE(preview->activeInHierarchy());
}

// The helper yard's windmill turns its sails steadily about the hub, and the picture of the
// yard changes as they turn.
TEST_F(DemoDecorTest, TheYardWindmillTurnsItsSails) {
    const Ref<GameObject> sails = GameObject::Find("Yard Windmill Sails");
    ASSERT_TRUE(sails);
    const Ref<Camera> camera = LookFrom(sails->transform()->position() + Vector3(0, 0, -8));
    const SideView::Image before = SideView::Render(camera, kWidth, kHeight);
    const Vector3 up = sails->transform()->up();
    // The frame time is given explicitly because the expected angle depends on it: 30 frames of
    // 1/60 s are half a second, and 40 degrees a second make 20. One frame turns the sails about
    // 0.67 degrees, so the tolerance of 1 allows for a single frame more or less. Vector3::Angle
    // has no sign, so the direction of the turn is not checked.
    Step(30, 1.0f / 60.0f);
    const float turned = Vector3::Angle(up, sails->transform()->up());
    EXPECT_NEAR(turned, 20.0f, 1.0f) << "40 degrees a second, about the hub";
    // A turn about the sails' own forward axis leaves that axis where it was; a tilt out of the
    // plane would bring the dot product below 1.
    EXPECT_NEAR(Vector3::Dot(sails->transform()->forward(), Vector3::forward), 1.0f, 1e-4f) << "in the picture's plane";
    EXPECT_GT(Differing(before, SideView::Render(camera, kWidth, kHeight)), 40) << "the sails moved in the picture";
}

}  // namespace
