// The double-sided light cone: counts of the default shells and the merged mesh, the seam
// column, the rings, a pointed top, a cylinder's normals, tangent handedness, failures that
// leave the mesh alone, and the cone painted where a camera looks at it.
#include "game/fx/water/TangentMeshCombiner.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

// Gives each test a cone with fresh settings and a way to find a vertex by column and ring. The
// tests either build single shells directly or let the component fill its filter's mesh.
class TangentMeshCombinerTest : public testsupport::EngineTest {
protected:
    // Passing false leaves out the mesh filter, for the test in which building must fail.
    Ref<TangentMeshCombiner> MakeCone(bool withFilter = true) {
        const Ref<GameObject> go = GameObject::Create("Cone");
        if (withFilter) go->AddComponent<MeshFilter>();
        const Ref<TangentMeshCombiner> cone = go->AddComponent<TangentMeshCombiner>();
        // Each cone gets an instance of its own, because the cone's properties write into the
        // settings and would otherwise change another cone too.
        cone->settings = ScriptableObject::CreateInstance<ConeMeshSettings>();
        return cone;
    }
    // Vertices are stored column by column, each from the top ring down. Column 25, ring 6 is
    // index 25 * 7 + 6 = 181, the last of 182. The default of 7 rings fits the default settings
    // only.
    static Vector3 At(const Mesh& m, int column, int ring, int rings = 7) {
        return m.vertices()[size_t(column * rings + ring)];
    }
};

TEST_F(TangentMeshCombinerTest, TheDefaultsGiveShellsOf182VerticesAndAMergedMeshOfBoth) {
    const Ref<TangentMeshCombiner> cone = MakeCone();
    const Ref<Mesh> outer = cone->BuildShell(false), inner = cone->BuildShell(true);
    for (const Ref<Mesh>& shell : {outer, inner}) {
        // 25 segments around need 26 columns and 6 along need 7 rings, so 26 * 7 = 182. The 25 * 6
        // quads have two triangles each, which makes 900 indices.
        EXPECT_EQ(shell->vertexCount(), 182);
        EXPECT_EQ(shell->triangles().size(), 900u);
        EXPECT_EQ(shell->normals().size(), 182u);
        EXPECT_EQ(shell->uv().size(), 182u);
        EXPECT_EQ(shell->tangents().size(), 182u);
    }
    cone->Build();
    const Ref<Mesh> merged = cone->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->vertexCount(), 364);
    EXPECT_EQ(merged->triangles().size(), 1800u);
    // One submesh, so a single material draws both shells.
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_EQ(merged->tangents().size(), 364u);
    // Outer first, then inner with opposite normals.
    EXPECT_EQ(merged->vertices()[200], inner->vertices()[18]);
    EXPECT_EQ(merged->normals()[18], outer->normals()[18]);
    // Index 200 is 182 + 18, the inner shell's vertex 18 behind all of the outer ones.
    EXPECT_EQ(merged->normals()[200], inner->normals()[18]);
    EXPECT_NEAR(Vector3::Dot(merged->normals()[18], merged->normals()[200]), -1.0f, 1e-5f);
}

TEST_F(TangentMeshCombinerTest, TheSeamColumnRepeatsTheFirstAndTheRingsStepDownAndOut) {
    const Ref<Mesh> shell = MakeCone()->BuildShell(false);
    for (int k = 0; k <= 6; ++k) {
        // The extra column lies where the first one does but has u = 1 instead of 0. Without it
        // the last segment would run the texture backwards from 24/25 to 0.
        const Vector3 first = At(*shell, 0, k), seam = At(*shell, 25, k);
        EXPECT_NEAR(Vector3::Distance(first, seam), 0.0f, 1e-5f) << k;
        EXPECT_FLOAT_EQ(shell->uv()[size_t(25 * 7 + k)].x, 1.0f);
        EXPECT_FLOAT_EQ(shell->uv()[size_t(k)].x, 0.0f);
    }
    // The values go evenly from top to bottom: at ring 3 of 6, y is -10 * 3/6 = -5, the radius 1 +
    // 4 * 3/6 = 3 and v is 1 - 3/6 = 0.5.
    const struct {
        int ring;
        float y, radius, v;
    } rings[] = {{0, 0.0f, 1.0f, 1.0f}, {3, -5.0f, 3.0f, 0.5f}, {6, -10.0f, 5.0f, 0.0f}};
    for (const auto& r : rings)
        for (int column : {0, 7, 13, 20}) {
            const Vector3 p = At(*shell, column, r.ring);
            EXPECT_NEAR(p.y, r.y, 1e-5f) << r.ring;
            EXPECT_NEAR(Vector2(p.x, p.z).magnitude(), r.radius, 1e-5f) << r.ring;
            EXPECT_NEAR(shell->uv()[size_t(column * 7 + r.ring)].y, r.v, 1e-6f);
        }
    // The outer normal leans away from the axis and a little upwards as the cone widens.
    const Vector3 n = shell->normals()[3];
    // Vertex 3 is column 0, ring 3. The radius grows by 4 over a drop of 10, so the normal is (10,
    // 4) normalized, about 0.93 outwards and 0.37 up.
    EXPECT_GT(n.x, 0.9f);
    EXPECT_GT(n.y, 0.0f);
}

TEST_F(TangentMeshCombinerTest, APointedTopHasZeroNormalsAndEqualRadiiMakeACylinder) {
    const Ref<TangentMeshCombiner> cone = MakeCone();
    cone->set_TopRadius(0.0f);
    const Ref<Mesh> pointed = cone->BuildShell(false);
    // Index column * 7 is ring 0, whose vertices all fall on one point of the axis when the top
    // radius is 0. They have no outward direction of their own, and the zero vector is expected
    // instead of NaN.
    for (int column = 0; column <= 25; ++column) EXPECT_EQ(pointed->normals()[size_t(column * 7)], Vector3::zero) << column;
    EXPECT_NE(pointed->normals()[1], Vector3::zero);
    cone->set_TopRadius(2.0f);
    cone->set_BottomRadius(2.0f);
    EXPECT_FLOAT_EQ(cone->settings->bottomRadius, 2.0f) << "the properties write the settings";
    const Ref<Mesh> outer = cone->BuildShell(false), inner = cone->BuildShell(true);
    for (int i = 0; i < outer->vertexCount(); ++i) {
        const Vector3 p = outer->vertices()[size_t(i)], n = outer->normals()[size_t(i)];
        EXPECT_NEAR(n.y, 0.0f, 1e-5f);
        // The position without its height points straight out from the axis, so a dot product of 1
        // means that the normal does the same.
        EXPECT_NEAR(Vector3::Dot(n, Vector3(p.x, 0, p.z).normalized()), 1.0f, 1e-4f) << "outwards";
        EXPECT_NEAR(Vector3::Dot(inner->normals()[size_t(i)], n), -1.0f, 1e-4f) << "the inner shell faces in";
    }
}

TEST_F(TangentMeshCombinerTest, TangentsFollowTheTextureAndTheirHandednessItsDirection) {
    Ref<Mesh> quad = Object::CreateObject<Mesh>();
    quad->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    quad->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    // Wound so that the faces look towards -z, in line with the normals set above.
    quad->set_triangles({0, 2, 1, 0, 3, 2});
    quad->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    SolveTangents(*quad);
    ASSERT_EQ(quad->tangents().size(), 4u);
    for (const Vector4& t : quad->tangents()) {
        EXPECT_NEAR(t.x, 1.0f, 1e-5f) << "along u";
        // The cross product of the normal (0, 0, -1) and the tangent (1, 0, 0) is (0, -1, 0). Here
        // v grows along +y, so w must be -1 to turn it round; with v flipped it is already right
        // and w is 1.
        EXPECT_EQ(t.w, -1.0f);
    }
    // Flipping v flips the handedness.
    quad->set_uv({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    SolveTangents(*quad);
    for (const Vector4& t : quad->tangents()) EXPECT_EQ(t.w, 1.0f);
    // On the cone the tangent runs around the axis (the way u grows), perpendicular to the normal.
    const Ref<Mesh> shell = MakeCone()->BuildShell(false);
    // These are column 0 ring 3, column 7 ring 1 and column 14 ring 2, all away from the seam's
    // far side and from the open ends.
    for (int i : {3, 50, 100}) {
        const Vector4 t = shell->tangents()[size_t(i)];
        const Vector3 tangent(t.x, t.y, t.z), p = shell->vertices()[size_t(i)];
        EXPECT_NEAR(tangent.magnitude(), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(tangent, shell->normals()[size_t(i)]), 0.0f, 1e-4f);
        // (-z, 0, x) is the radius turned a quarter about the axis: at (1, 0, 0) it gives (0, 0,
        // 1). The limit of 0.99 leaves room for the flat segments.
        EXPECT_GT(Vector3::Dot(tangent, Vector3(-p.z, 0, p.x).normalized()), 0.99f) << i;
        EXPECT_EQ(std::fabs(t.w), 1.0f);
    }
}

TEST_F(TangentMeshCombinerTest, AMissingSettingsOrFilterLeavesTheMeshAlone) {
    const Ref<TangentMeshCombiner> cone = MakeCone();
    // A mesh with a known count of three vertices, so that any write by a failed build shows.
    const Ref<Mesh> kept = Object::CreateObject<Mesh>();
    kept->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    cone->GetComponent<MeshFilter>()->set_sharedMesh(kept);
    cone->settings = Ref<ConeMeshSettings>();
    EXPECT_THROW(cone->Build(), engine::NullReferenceException);
    EXPECT_EQ(kept->vertexCount(), 3);
    // The getter reads through the settings as well, so it fails in the same way as the build.
    EXPECT_THROW((void)cone->get_Height(), engine::NullReferenceException);
    // Broken data: no segments at all builds one; far too many is refused.
    cone->settings = ScriptableObject::CreateInstance<ConeMeshSettings>();
    cone->set_SegmentsAround(0);
    cone->set_SegmentsAlong(-3);
    // Both counts are raised to 1, which gives two columns of two rings.
    EXPECT_EQ(cone->BuildShell(false)->vertexCount(), 4);
    // With one segment along, this would be 2000000001 * 2 vertices, more than a 32-bit int can
    // hold. It has to be refused before the mesh is touched.
    cone->set_SegmentsAround(2000000000);
    EXPECT_THROW(cone->Build(), engine::ArgumentException);
    EXPECT_EQ(kept->vertexCount(), 3);
    const Ref<TangentMeshCombiner> bare = MakeCone(false);
    EXPECT_THROW(bare->Build(), engine::NullReferenceException);
    // A filter without a mesh gets one; a second build overwrites it in place.
    const Ref<TangentMeshCombiner> fresh = MakeCone();
    fresh->Build();
    const Ref<Mesh> built = fresh->GetComponent<MeshFilter>()->sharedMesh();
    fresh->set_SegmentsAround(4);
    fresh->Build();
    EXPECT_EQ(fresh->GetComponent<MeshFilter>()->sharedMesh(), built);
    // Four segments around give five columns, with seven rings as before and two shells: 70
    // vertices.
    EXPECT_EQ(built->vertexCount(), 2 * 5 * 7);
}

// A player sees the cone from outside and, through its open top, its inside: both shells draw.
TEST_F(TangentMeshCombinerTest, TheConeIsPaintedWhenItStartsUnderACamera) {
    const Ref<GameObject> cam = GameObject::Create("Camera");
    cam->set_tag("MainCamera");
    const Ref<Camera> camera = cam->AddComponent<Camera>();
    // Level with the middle of the cone, which reaches from y = 0 down to -10, and 25 units in
    // front of its axis.
    cam->transform()->set_position(Vector3(0, -5, -25));
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color::black);
    const Ref<TangentMeshCombiner> cone = MakeCone();
    const Ref<MeshRenderer> renderer = cone->gameObject()->AddComponent<MeshRenderer>();
    const Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Unlit/Color"));
    m->set_color(Color(1.0f, 0.9f, 0.3f, 1.0f));
    renderer->set_sharedMaterial(m);
    // Counts the pixels whose red is above 150 in a box that leaves out its end column and row.
    // The cone's colour has full red and the background none. Rows count from the top of the
    // image.
    const auto lit = [](const SideView::Image& img, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += img.GetPixel(x, y).r > 150;
        return n;
    };
    const SideView::Image before = SideView::Render(160, 90);
    // The filter has no mesh until the component starts, so the first picture must be black.
    EXPECT_EQ(lit(before, 0, 160, 0, 90), 0);
    Step();  // the cone builds as it starts
    const SideView::Image& after = SideView::Render(160, 90);
    // The box holds 40 * 50 = 2000 pixels, and 300 of them are enough to show a filled surface and
    // not stray edges.
    EXPECT_GT(lit(after, 60, 100, 20, 70), 300) << "the cone's middle";
    EXPECT_EQ(lit(after, 0, 20, 0, 90), 0) << "nothing far to the side";
    // Wider at the bottom than at the top.
    EXPECT_GT(lit(after, 0, 160, 52, 56), lit(after, 0, 160, 33, 37) + 20);
}

}  // namespace
