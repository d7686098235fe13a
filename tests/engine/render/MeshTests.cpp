// Mesh data: triangles and sub-meshes, normals, bounds, combining.
#include "engine/render/Mesh.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks how a mesh validates, splits, transforms and copies its geometry. Most tests start from
// the one-triangle mesh below and change it. Faces wind clockwise seen from the front, and the
// tests on normals and primitives rest on that rule.
class MeshTest : public testsupport::EngineTest {};

// Vertices are set before triangles because indices are checked against the vertices already
// there.
Ref<Mesh> Triangle() {
    Ref<Mesh> m = Object::CreateObject<Mesh>();
    m->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m->set_triangles({0, 1, 2});
    return m;
}

TEST_F(MeshTest, TrianglesOutsideTheVerticesAreRefused) {
    Ref<Mesh> m = Triangle();
    // Index 3 is one past the last of three vertices; the whole list is refused and the old
    // triangles stay.
    m->set_triangles({0, 1, 3});
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Debug::Contains("out of bounds vertices"));
    // Two indices make no whole triangle, so this list is refused too.
    m->set_triangles({0, 1});
    EXPECT_EQ(m->triangles().size(), 3u);
    // There is a single sub-mesh, number 0. A bad sub-mesh number throws, while bad indices are
    // logged.
    EXPECT_THROW(m->GetTriangles(1), IndexOutOfRangeException);
}

TEST_F(MeshTest, SubMeshesKeepTheirOwnTriangles) {
    Ref<Mesh> m = Triangle();
    m->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
    m->set_subMeshCount(2);
    m->SetTriangles({0, 1, 2}, 0);
    m->SetTriangles({2, 1, 3}, 1);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    // Setting the triangles as a whole folds the mesh back to one sub-mesh.
    m->set_triangles({0, 1, 2});
    EXPECT_EQ(m->subMeshCount(), 1);
}

TEST_F(MeshTest, PrimitivesWindClockwiseSeenFromOutside) {
    for (PrimitiveType t : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Plane, PrimitiveType::Quad}) {
        SCOPED_TRACE(int(t));
        Ref<Mesh> m = Mesh::CreatePrimitiveMesh(t);
        const auto& v = m->vertices();
        // A copy, not a reference: RecalculateNormals below rewrites the mesh's normals, and a
        // reference would then be compared with itself.
        const auto authored = m->normals();
        const auto tris = m->triangles();
        // Every face with an area winds clockwise seen from outside: its normal by the
        // engine's rule points the way the authored normals do.
        int faces = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // For Triangle() this is (0,1,0) x (1,0,0) = (0,0,-1), pointing at a viewer who sees
            // it clockwise.
            const Vector3 n = Vector3::Cross(v[size_t(tris[i + 1])] - v[size_t(tris[i])], v[size_t(tris[i + 2])] - v[size_t(tris[i])]);
            if (n.magnitude() < 1e-6f) continue;  // the zero-area corners of a pole
            ++faces;
            // Left as a sum, since only the sign of the dot product matters.
            const Vector3 mean = authored[size_t(tris[i])] + authored[size_t(tris[i + 1])] + authored[size_t(tris[i + 2])];
            EXPECT_GT(Vector3::Dot(n, mean), 0.0f) << "triangle " << i / 3;
        }
        // Without this, a mesh with no triangles would pass the loop unchecked.
        EXPECT_GT(faces, 0);
        m->RecalculateNormals();
        ASSERT_EQ(m->normals().size(), authored.size());
    }
    Ref<Mesh> tri = Triangle();
    tri->RecalculateNormals();
    // (0,0,0), (0,1,0), (1,0,0) wind clockwise seen from -z.
    EXPECT_EQ(tri->normals()[0], Vector3::back);
}

TEST_F(MeshTest, CubeHasFourVerticesAndTwoTrianglesPerFace) {
    Ref<Mesh> cube = Mesh::GetPrimitiveMesh(PrimitiveType::Cube);
    // Six faces of four vertices give 24, and six of two triangles give 36 indices.
    EXPECT_EQ(cube->vertexCount(), 24);
    EXPECT_EQ(cube->triangles().size(), 36u);
    EXPECT_EQ(cube->bounds().extents, Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(MeshTest, CombineMeshesAppliesMatricesAndOffsetsIndices) {
    Ref<Mesh> a = Triangle(), b = Triangle();
    Ref<Mesh> out = Object::CreateObject<Mesh>();
    out->CombineMeshes({{a, 0, Matrix4x4::identity}, {b, 0, Matrix4x4::Translate({5, 0, 0})}});
    EXPECT_EQ(out->vertexCount(), 6);
    EXPECT_EQ(out->triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Vertex 5 is b's third, (1,0,0), moved 5 along x; b's indices moved up by a's three vertices.
    EXPECT_EQ(out->vertices()[5], Vector3(6, 0, 0));
    EXPECT_EQ(out->bounds().max(), Vector3(6, 1, 0));
    // With false each input keeps its own sub-mesh instead of being merged into one.
    out->CombineMeshes({{a, 0, Matrix4x4::identity}, {b, 0, Matrix4x4::identity}}, false);
    EXPECT_EQ(out->subMeshCount(), 2);
    out->Clear();
    EXPECT_EQ(out->vertexCount(), 0);
    EXPECT_EQ(out->subMeshCount(), 0);
}

TEST_F(MeshTest, ColoursAsBytesAndCopies) {
    Ref<Mesh> m = Triangle();
    m->set_colors32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 128}});
    EXPECT_EQ(m->colors()[0], Color::red);
    // The alpha of 128 must come back exactly, though it reads as about 0.502 in float colours.
    EXPECT_EQ(m->colors32()[2], Color32(0, 0, 255, 128));
    m->set_name("Tri");
    Ref<Mesh> copy = Object::CreateObject<Mesh>(*m);
    EXPECT_EQ(copy->name(), "Tri");
    EXPECT_EQ(copy->colors32()[1], Color32(0, 255, 0, 255));
}

}  // namespace
