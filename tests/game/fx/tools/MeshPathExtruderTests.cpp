// Sweeping a mesh's outline along matrices: the edge search, the layout of the swept mesh, the
// caps of a closed mesh, turned faces and a path too short to sweep.
#include "game/fx/tools/MeshPathExtruder.h"

#include <gtest/gtest.h>

#include "engine/object/Exception.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class MeshPathExtruderTest : public testsupport::EngineTest {
protected:
    // A unit quad in the xz plane of two triangles sharing the diagonal 0-2.
    Ref<Mesh> Quad() {
        Ref<Mesh> m = Object::CreateObject<Mesh>();
        m->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
        m->set_uv({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m->set_triangles({0, 2, 1, 0, 3, 2});
        return m;
    }
    // A closed tetrahedron with shared (welded) vertices, every edge used by two triangles in
    // opposite directions.
    Ref<Mesh> Tetrahedron() {
        Ref<Mesh> m = Object::CreateObject<Mesh>();
        m->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        m->set_triangles({0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
        return m;
    }
    static std::vector<Matrix4x4> Path(int rings) {
        std::vector<Matrix4x4> path;
        for (int i = 0; i < rings; ++i) path.push_back(Matrix4x4::Translate({0, float(i), 0}));
        return path;
    }
};

TEST_F(MeshPathExtruderTest, AQuadHasFiveEdgesFourOfThemOnItsBoundary) {
    const Ref<Mesh> quad = Quad();
    const std::vector<ManifoldEdge> all = MeshPathExtruder::BuildEdgeList(4, quad->triangles());
    ASSERT_EQ(all.size(), 5u);
    int shared = 0;
    for (const ManifoldEdge& e : all)
        if (e.faceIndex[0] != e.faceIndex[1]) {
            ++shared;
            EXPECT_EQ(std::min(e.vertexIndex[0], e.vertexIndex[1]), 0);
            EXPECT_EQ(std::max(e.vertexIndex[0], e.vertexIndex[1]), 2);
        }
    EXPECT_EQ(shared, 1) << "the diagonal";
    EXPECT_EQ(MeshPathExtruder::FindBoundaryEdges(quad).size(), 4u);
    // Degenerate pairs make no edge; a closed welded mesh has none open.
    EXPECT_TRUE(MeshPathExtruder::BuildEdgeList(3, {1, 1, 1}).empty());
    EXPECT_TRUE(MeshPathExtruder::FindBoundaryEdges(Tetrahedron()).empty());
    // An edge of three triangles: a record pairs two of them, the third is one-sided.
    int along = 0, oneSided = 0;
    for (const ManifoldEdge& e : MeshPathExtruder::BuildEdgeList(5, {0, 1, 2, 1, 0, 3, 1, 0, 4}))
        if (std::min(e.vertexIndex[0], e.vertexIndex[1]) == 0 && std::max(e.vertexIndex[0], e.vertexIndex[1]) == 1) {
            ++along;
            oneSided += e.faceIndex[0] == e.faceIndex[1];
        }
    EXPECT_EQ(along, 2);
    EXPECT_EQ(oneSided, 1);
}

TEST_F(MeshPathExtruderTest, SweepingAQuadAlongThreeMatricesLaysOutSidesThenCaps) {
    const Ref<Mesh> quad = Quad(), target = Object::CreateObject<Mesh>();
    MeshPathExtruder::Extrude(quad, target, Path(3), false);
    ASSERT_EQ(target->vertexCount(), 32);
    const std::vector<int> t = target->triangles();
    ASSERT_EQ(t.size(), 60u);
    EXPECT_EQ(target->name(), MeshPathExtruder::kMeshName);
    // Ring i of the sides sits at height i with v = i / 2; the caps at the first and last.
    const auto& v = target->vertices();
    const auto& uv = target->uv();
    for (int ring = 0; ring < 3; ++ring)
        for (int k = 0; k < 8; ++k) {
            EXPECT_FLOAT_EQ(v[size_t(8 * ring + k)].y, float(ring));
            EXPECT_FLOAT_EQ(uv[size_t(8 * ring + k)].y, float(ring) / 2.0f);
        }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[size_t(24 + k)], quad->vertices()[size_t(k)]);
        EXPECT_EQ(v[size_t(28 + k)], quad->vertices()[size_t(k)] + Vector3(0, 2, 0));
        EXPECT_EQ(uv[size_t(28 + k)], quad->uv()[size_t(k)]);
    }
    // The first side quad, then the caps in source and reversed winding.
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 8, 1, 8, 9, 1}));
    EXPECT_EQ(std::vector<int>(t.begin() + 48, t.begin() + 51), (std::vector<int>{2 + 24, 1 + 24, 0 + 24}));
    EXPECT_EQ(std::vector<int>(t.begin() + 54, t.begin() + 57), (std::vector<int>{0 + 28, 1 + 28, 2 + 28}));
    EXPECT_EQ(target->normals().size(), 32u);
}

TEST_F(MeshPathExtruderTest, AClosedMeshGivesOnlyItsTwoCapsAndInvertingTurnsEveryTriangle) {
    const Ref<Mesh> tetra = Tetrahedron(), plain = Object::CreateObject<Mesh>(), turned = Object::CreateObject<Mesh>();
    MeshPathExtruder::Extrude(tetra, plain, Path(4), false);
    MeshPathExtruder::Extrude(tetra, turned, Path(4), true);
    EXPECT_EQ(plain->vertexCount(), 8);
    const std::vector<int> a = plain->triangles(), b = turned->triangles();
    ASSERT_EQ(a.size(), 24u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t k = 0; k < a.size(); k += 3) {
        EXPECT_EQ(b[k], a[k + 1]);
        EXPECT_EQ(b[k + 1], a[k]);
        EXPECT_EQ(b[k + 2], a[k + 2]);
    }
    // The sides turn too.
    const Ref<Mesh> quadTurned = Object::CreateObject<Mesh>();
    MeshPathExtruder::Extrude(Quad(), quadTurned, Path(2), true);
    const std::vector<int> sides = quadTurned->triangles();
    EXPECT_EQ(std::vector<int>(sides.begin(), sides.begin() + 3), (std::vector<int>{8, 0, 1}));
}

TEST_F(MeshPathExtruderTest, APathTooShortOrAMissingMeshFailsBeforeTheTargetChanges) {
    const Ref<Mesh> quad = Quad(), target = Quad();
    target->set_name("Kept");
    EXPECT_THROW(MeshPathExtruder::Extrude(quad, target, Path(1), false), engine::ArgumentException);
    EXPECT_THROW(MeshPathExtruder::Extrude(quad, target, {}, false), engine::ArgumentException);
    EXPECT_THROW(MeshPathExtruder::Extrude(Ref<Mesh>(), target, Path(3), false), engine::NullReferenceException);
    EXPECT_THROW(MeshPathExtruder::Extrude(quad, Ref<Mesh>(), Path(3), false), engine::NullReferenceException);
    EXPECT_EQ(target->name(), "Kept");
    EXPECT_EQ(target->vertexCount(), 4);
    // An edge list naming vertices the mesh lacks is refused too.
    ManifoldEdge stray;
    stray.vertexIndex[1] = 9;
    EXPECT_THROW(MeshPathExtruder::ExtrudeAlongEdges(quad, target, Path(2), {stray}, false), engine::IndexOutOfRangeException);
    EXPECT_EQ(target->vertexCount(), 4);
}

}  // namespace
