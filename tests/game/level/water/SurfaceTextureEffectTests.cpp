// Ripples on a water surface: the stamps and the height line they go into, the fixed step
// against the frame rate, the mesh the heights lift (read from what the camera paints), an
// unseen surface dropping its stamps, and the emitters that stamp where a floating thing
// touches the water.
#include "game/level/water/SurfaceTextureEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/render/Camera.h"
#include "game/fx/effects/SurfaceTypeMap.h"
#include "game/level/water/WaterVolume.h"

using namespace motortest;

namespace {

// Checks a row of water heights that is disturbed by queued stamps, advanced in fixed steps and
// written into a mesh. Surface builds the sheet the tests share, and the camera set up beforehand
// decides whether it is seen, on which the stepping depends. Some tests call StepSimulation
// directly to see one step alone, while others run frames so that time, rendering and physics take
// part. A step empties the stamp queue, so stamps must be read before one happens.
class RippleTest : public MotorTest {
protected:
    // The camera stands ten units in front of the sheet and slightly above it. Without it no
    // surface would count as visible, and stamps would be dropped.
    void SetUp() override {
        MotorTest::SetUp();
        const Ref<GameObject> cam = GameObject::Create("Camera");
        cam->transform()->set_position(Vector3(0, 2, -10));
        camera = cam->AddComponent<Camera>();
    }
    // A water sheet of width x rows vertices over x -5..5, z -1..1 at height 1, with a trigger box
    // over it; its SurfaceTextureEffect wakes after the mesh is in place.
    Ref<SurfaceTextureEffect> Surface(int width = 128, int rows = 2) {
        const Ref<GameObject> go = GameObject::Create("Surface");
        // Kept inactive until mesh, collider and sizes are set, because the effect takes them up
        // when it wakes.
        go->SetActive(false);
        go->transform()->set_position(Vector3(0, 1, 0));
        const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
        std::vector<Vector3> vertices;
        std::vector<int> triangles;
        // Vertices run row by row, so column j of row i is at i * width + j, and row 0 is the
        // front edge at z -1. The width must be at least 2 for the division by width - 1; a single
        // row is allowed for by the max.
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < width; ++j)
                vertices.emplace_back(-5.0f + 10.0f * static_cast<float>(j) / static_cast<float>(width - 1), 0.0f,
                                      -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(std::max(rows - 1, 1)));
        for (int i = 0; i + 1 < rows; ++i)
            for (int j = 0; j + 1 < width; ++j) {
                // The four corners of one cell: a and b on the near row, c and d behind them. Both
                // triangles run clockwise seen from above, so the sheet faces up.
                const int a = i * width + j, b = a + 1, c = a + width, d = c + 1;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        mesh->set_vertices(vertices);
        mesh->set_triangles(triangles);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
        Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
        box->set_size(Vector3(10, 1, 2));
        box->set_isTrigger(true);
        const Ref<SurfaceTypeMap> map = go->AddComponent<SurfaceTypeMap>();
        map->FixedType = SurfaceTypeMap::kWaterSurfaceType;
        const Ref<SurfaceTextureEffect> effect = go->AddComponent<SurfaceTextureEffect>();
        // Must match the mesh built above, since the heights are applied to the vertices by column
        // and row.
        effect->width = width;
        effect->rows = rows;
        go->SetActive(true);
        return effect;
    }

    Ref<Camera> camera;
};

}  // namespace

TEST_F(RippleTest, StampsAreClampedIntoRangeAndHeightsAtTheCutOffVanish) {
    const Ref<SurfaceTextureEffect> s = Surface();
    s->AddDisturbance(-1.0f, 2.0f, 0.001f, 5.0f);
    ASSERT_EQ(s->get_Disturbances().size(), 1u);
    // A copy, because the step below empties the queue it came from.
    const RippleDisturbance d = s->get_Disturbances()[0];
    EXPECT_EQ(d.get_Size(), 0.01f) << "raised to the least size";
    EXPECT_EQ(d.get_Strength(), 1.0f) << "lowered to full strength";
    EXPECT_EQ(d.get_Position(), Vector2(0.0f, 1.0f));
    s->StepSimulation();
    EXPECT_TRUE(s->get_Disturbances().empty()) << "a step consumes the queue";
    // A faint stamp: its propagated heights fall to the cut-off or below and vanish at once.
    const Ref<SurfaceTextureEffect> faint = Surface();
    faint->cutOff = 0.5f;
    // Even a full-strength stamp of this size peaks at 0.75 after one step, as the next test
    // shows, so one of strength 0.1 stays far below the cut-off of 0.5.
    faint->AddDisturbance(0.5f, 0.5f, 0.1f, 0.1f);
    faint->StepSimulation();
    for (float h : faint->get_Heights()) EXPECT_EQ(h, 0.0f);
}

TEST_F(RippleTest, TheStampCoversSamplesFiftyToSeventySix) {
    const Ref<SurfaceTextureEffect> s = Surface();
    // Damping would scale the heights and spoil the exact fractions expected below.
    s->damping = 0.0f;
    // u 0.5, size 0.1: samples (int)(0.4 x 127) = 50 to (int)(0.6 x 127) = 76 get 0.375 each; one
    // step then spreads them: two thirds of the three neighbours' sum.
    s->AddDisturbance(0.5f, 0.5f, 0.1f, 1.0f);
    s->StepSimulation();
    const std::vector<float>& h = s->get_Heights();
    for (int i = 0; i < 128; ++i) {
        float expected = 0.0f;
        // Just outside the stamp one of the three samples is filled: 2/3 * 0.375 = 0.25. On its
        // edge two are, giving 0.5, and inside all three, giving 0.75.
        if (i == 49 || i == 77) expected = 0.25f;
        else if (i == 50 || i == 76) expected = 0.5f;
        else if (i > 50 && i < 76) expected = 0.75f;
        EXPECT_NEAR(h[static_cast<size_t>(i)], expected, 1e-5f) << i;
    }
}

TEST_F(RippleTest, AtFiftyFramesASecondItStepsOncePerFrameAndTwiceEveryFifth) {
    const Ref<SurfaceTextureEffect> s = Surface();
    // Spent on the start, outside the count. The twos fall on the fifth and tenth frames only if
    // hardly any time is left over from this one.
    Step(1, 0.02f);
    std::vector<int> steps;
    for (int i = 0; i < 10; ++i) {
        const int before = s->get_StepCount();
        Step(1, 0.02f);
        steps.push_back(s->get_StepCount() - before);
    }
    int twos = 0;
    for (int n : steps) {
        // A frame of 0.02 s is worth 1.2 steps. The spare 0.2 is carried on, and after five frames
        // the spares make up one whole extra step.
        EXPECT_TRUE(n == 1 || n == 2);
        twos += n == 2;
    }
    EXPECT_EQ(twos, 2) << "ten frames of 0.02 s hold twelve steps of 1/60 s";
    EXPECT_EQ(steps[4], 2);
    EXPECT_EQ(steps[9], 2);
}

TEST_F(RippleTest, AStampLiftsThePaintedSurfaceAndAnUnseenSurfaceDropsItsStamps) {
    const Ref<SurfaceTextureEffect> s = Surface();
    // Visibility comes from rendering, so frames must pass before the surface counts as seen.
    Step(2);
    const Ref<Mesh> mesh = s->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(s->GetComponent<Renderer>()->isVisible()) << "the camera sees it";
    s->AddDisturbance(0.5f, 0.5f, 0.1f, 1.0f);
    Step(2);
    // Vertex 64 of 0..127 lies at about 0.504 across, inside the stamped samples 50 to 76. Vertex
    // 5 is far outside, and a height spreads one sample per step, so it is still exactly 0.
    EXPECT_GT(mesh->vertices()[64].y, 0.0f) << "the front row rises where it was stamped";
    EXPECT_EQ(mesh->vertices()[5].y, 0.0f);
    // The same column, one row further back.
    EXPECT_LT(mesh->vertices()[128 + 64].y, mesh->vertices()[64].y) << "fading across the rows";

    // Out of sight: the stamps go, nothing steps.
    camera->transform()->set_position(Vector3(0, 200, -10));
    Step(2);
    ASSERT_FALSE(s->GetComponent<Renderer>()->isVisible());
    // Taken after the surface has gone out of view, so any step from here on would show as a
    // difference.
    const int steps = s->get_StepCount();
    s->AddDisturbance(0.2f, 0.5f, 0.1f, 1.0f);
    Step(3);
    EXPECT_TRUE(s->get_Disturbances().empty());
    EXPECT_EQ(s->get_StepCount(), steps);
}

TEST_F(RippleTest, ADeformerLiftsASecondMeshByTheSameHeightsAndRefusesToRunWithoutASource) {
    const Ref<SurfaceTextureEffect> s = Surface();
    const Ref<GameObject> go = GameObject::Create("Shore Foam");
    go->SetActive(false);
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    std::vector<Vector3> line;
    // One vertex per column of the surface over the same x range, with a resting height of 0.5
    // that the lift must be added to, not replace.
    for (int i = 0; i < 128; ++i) line.emplace_back(-5.0f + 10.0f * static_cast<float>(i) / 127.0f, 0.5f, -1.0f);
    mesh->set_vertices(line);
    mesh->set_triangles({0, 1, 2});
    go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    const Ref<MeshRenderer> renderer = go->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
    const Ref<MeshVertexDeformer> deformer = go->AddComponent<MeshVertexDeformer>();
    // Both links are set before the deformer wakes, since it refuses to run without a source.
    deformer->source = s;
    deformer->renderer = renderer;
    go->SetActive(true);
    Step(2);
    s->AddDisturbance(0.5f, 0.5f, 0.1f, 1.0f);
    Step(2);
    EXPECT_GT(mesh->vertices()[64].y, 0.5f) << "lifted where the surface was stamped";
    EXPECT_EQ(mesh->vertices()[5].y, 0.5f);

    const Ref<GameObject> bare = GameObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<MeshVertexDeformer>();
    // Clears what was logged so far, so the count below covers the waking alone.
    Debug::ClearEntries();
    bare->SetActive(true);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 1) << "no source: a set-up fault";
}

TEST_F(RippleTest, AnEmitterStampsOnEnteringAndLeavingAndPeriodicallyWhileInContact) {
    // This surface must stay in the camera's view: an unseen one would empty the queue the test
    // reads.
    const Ref<SurfaceTextureEffect> s = Surface();
    // Steps so rare that the stamps stay queued where the test can read them.
    s->stepInterval = 1000.0f;
    // Builds a one-unit trigger box at height 5, clear of the water box around height 1, so no
    // contact exists until it is moved. The kinematic body lets it take part in trigger contacts
    // while moving only when told to.
    const auto emitter = [&](float interval, float x) {
        Ref<BoxCollider> box = MakeBox("Bobber", Vector3(x, 5, 0), Vector3(1, 1, 1));
        box->gameObject()->SetActive(false);
        box->set_isTrigger(true);
        box->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        box->gameObject()->AddComponent<WaterVolume>();
        const Ref<WaterRippleEmitter> e = box->gameObject()->AddComponent<WaterRippleEmitter>();
        e->contactInterval = interval;
        box->gameObject()->SetActive(true);
        return e;
    };
    // MovePosition is carried out by physics, so the contact shows only after frames have run.
    const auto move = [&](const Ref<WaterRippleEmitter>& e, float x, float y, int frames) {
        e->GetComponent<Rigidbody>()->MovePosition(Vector3(x, y, 0));
        Step(frames);
    };
    const auto strengths = [&] {
        std::vector<float> out;
        for (const RippleDisturbance& d : s->get_Disturbances()) out.push_back(d.get_Strength());
        return out;
    };
    // Interval 0: only on entering and leaving.
    const Ref<WaterRippleEmitter> quiet = emitter(0.0f, 2.5f);
    Step();
    move(quiet, 2.5f, 1.0f, 60);
    // A whole second in the water with interval 0 adds nothing to the entry stamp.
    EXPECT_EQ(strengths(), std::vector<float>{1.0f});
    const RippleDisturbance d = s->get_Disturbances()[0];
    EXPECT_NEAR(d.get_Position().x, 0.75f, 0.01f) << "x 2.5 over -5..5";
    EXPECT_NEAR(d.get_Size(), 0.05f, 0.01f) << "1 wide over 10, halved";
    move(quiet, 2.5f, 5.0f, 2);
    // Leaving stamps at half strength, and it is appended because nothing has consumed the queue.
    EXPECT_EQ(strengths(), (std::vector<float>{1.0f, 0.5f}));

    // Every half second while in contact, and on demand.
    const Ref<WaterRippleEmitter> chatty = emitter(0.5f, -2.5f);
    Step();
    // 62 frames are just over one second, enough for the contacts at 0.5 s and 1 s but not for a
    // third.
    move(chatty, -2.5f, 1.0f, 62);
    const std::vector<float> all = strengths();
    const long contacts = std::count(all.begin(), all.end(), 0.05f);
    // Index 2, because the first emitter's entry and exit still occupy 0 and 1.
    EXPECT_EQ(all[2], 1.0f) << "the entry first";
    EXPECT_EQ(contacts, 2) << "after 0.5 s and after 1 s (its first try came before the water)";
    chatty->Splash(0.3f);
    EXPECT_EQ(strengths().back(), 0.3f);
}
