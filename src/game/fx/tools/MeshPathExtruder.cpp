/*
 * Turns the open outline of a triangle mesh into a swept shape. Triangles that run along an edge
 * in opposite directions are matched first, and the edges left with a single triangle form the
 * outline. The sweep then fills one vertex array and one index array, side bands before caps, and
 * hands them to the target at the very end. Nothing is kept between calls, so an edge list can be
 * reused for as long as the source keeps its vertex indices.
 */
#include "game/fx/tools/MeshPathExtruder.h"

#include "engine/object/Exception.h"

namespace game {

std::vector<ManifoldEdge> MeshPathExtruder::BuildEdgeList(int vertexCount, const std::vector<int>& indices) {
    const int indexCount = static_cast<int>(indices.size());
    const int triangleCount = indexCount / 3;
    // One list head per vertex, then one link per edge, all in one array.
    std::vector<int> links(static_cast<size_t>(vertexCount + indexCount), -1);
    std::vector<ManifoldEdge> edges(static_cast<size_t>(indexCount));
    int edgeCount = 0;
    const auto inRange = [&](int v) { return v >= 0 && v < vertexCount; };

    // The first pass files each edge that runs from a lower to a higher index, under the lower
    // one. It must finish before the second pass, since an edge's partner may sit in a later
    // triangle. For triangles (0, 1, 2) and (2, 1, 3) it files 0-1, 1-2 and 1-3.
    for (int a = 0; a < triangleCount; ++a) {
        int i1 = indices[size_t(3 * a + 2)];
        for (int k = 0; k < 3; ++k) {
            const int i2 = indices[size_t(3 * a + k)];
            if (i1 < i2 && inRange(i1) && edgeCount < indexCount) {
                ManifoldEdge& e = edges[size_t(edgeCount)];
                e.vertexIndex[0] = i1;
                e.vertexIndex[1] = i2;
                e.faceIndex[0] = e.faceIndex[1] = a;
                // Walks to the tail of the vertex's chain, so edges stay in the order found. Slots
                // from vertexCount on hold the number of the next edge, and -1 ends the chain.
                int slot = i1;
                while (links[size_t(slot)] != -1) slot = vertexCount + links[size_t(slot)];
                links[size_t(slot)] = edgeCount;
                links[size_t(vertexCount + edgeCount)] = -1;
                ++edgeCount;
            }
            i1 = i2;
        }
    }
    // Edges running downwards look for their opposite under the lower index. In the example above,
    // 2-1 joins 1-2, while 2-0 and 3-2 find nothing and become entries of their own: five edges,
    // four of them open.
    for (int a = 0; a < triangleCount; ++a) {
        int i1 = indices[size_t(3 * a + 2)];
        for (int k = 0; k < 3; ++k) {
            const int i2 = indices[size_t(3 * a + k)];
            if (i1 > i2 && inRange(i2)) {
                bool paired = false;
                for (int e = links[size_t(i2)]; e != -1; e = links[size_t(vertexCount + e)]) {
                    ManifoldEdge& edge = edges[size_t(e)];
                    // Equal face indices mean the second side is still free; a further triangle on
                    // a full edge gets a separate entry.
                    if (edge.vertexIndex[1] == i1 && edge.faceIndex[0] == edge.faceIndex[1]) {
                        edge.faceIndex[1] = a;
                        paired = true;
                        break;
                    }
                }
                if (!paired && edgeCount < indexCount) {
                    ManifoldEdge& e = edges[size_t(edgeCount)];
                    e.vertexIndex[0] = i1;
                    e.vertexIndex[1] = i2;
                    e.faceIndex[0] = e.faceIndex[1] = a;
                    ++edgeCount;
                }
            }
            i1 = i2;
        }
    }
    edges.resize(size_t(edgeCount));
    return edges;
}

// Matching goes by index, not by position, so a seam with duplicated vertices counts as open and
// is swept too.
std::vector<ManifoldEdge> MeshPathExtruder::FindBoundaryEdges(const Ref<Mesh>& mesh) {
    if (!mesh) throw engine::NullReferenceException("no mesh to find edges of");
    std::vector<ManifoldEdge> boundary;
    for (const ManifoldEdge& e : BuildEdgeList(mesh->vertexCount(), mesh->triangles()))
        if (e.faceIndex[0] == e.faceIndex[1]) boundary.push_back(e);
    return boundary;
}

void MeshPathExtruder::Extrude(const Ref<Mesh>& source, const Ref<Mesh>& target,
                               const std::vector<Matrix4x4>& matrices, bool invertFaces) {
    if (!source || !target) throw engine::NullReferenceException("no mesh to extrude");
    ExtrudeAlongEdges(source, target, matrices, FindBoundaryEdges(source), invertFaces);
}

void MeshPathExtruder::ExtrudeAlongEdges(const Ref<Mesh>& source, const Ref<Mesh>& target,
                                         const std::vector<Matrix4x4>& matrices,
                                         const std::vector<ManifoldEdge>& edges, bool invertFaces) {
    if (!source || !target) throw engine::NullReferenceException("no mesh to extrude");
    // One band of quads needs two rings of vertices.
    if (matrices.size() < 2) throw engine::ArgumentException("a path needs at least two matrices");
    const std::vector<Vector3>& positions = source->vertices();
    const std::vector<Vector2>& sourceUv = source->uv();
    const std::vector<int> sourceTriangles = source->triangles();
    const int V = source->vertexCount();
    const int E = static_cast<int>(edges.size());
    const int m = static_cast<int>(matrices.size());
    const int T = static_cast<int>(sourceTriangles.size());
    const auto uvOf = [&](int k) { return size_t(k) < sourceUv.size() ? sourceUv[size_t(k)] : Vector2::zero; };
    for (const ManifoldEdge& e : edges)
        for (int v : e.vertexIndex)
            if (v < 0 || v >= V) throw engine::IndexOutOfRangeException("an edge names a vertex the mesh lacks");

    // Side vertices come in pairs, one pair per edge and ring, so neighbouring edges share none.
    // Both caps follow with V vertices each. A square of 4 vertices and 4 open edges on 3 matrices
    // needs 24 + 8 vertices and 48 + 12 indices.
    const int sideVertices = 2 * E * m;
    std::vector<Vector3> vertices(size_t(sideVertices + 2 * V));
    std::vector<Vector2> uv(vertices.size());
    std::vector<int> triangles(size_t(6 * E * (m - 1) + 2 * T));

    for (int i = 0; i < m; ++i) {
        const Matrix4x4& M = matrices[size_t(i)];
        // Runs from 0 at the first matrix to 1 at the last; the demand for two matrices keeps the
        // divisor above zero.
        const float v = static_cast<float>(i) / static_cast<float>(m - 1);
        for (int e = 0; e < E; ++e) {
            const ManifoldEdge& edge = edges[size_t(e)];
            const size_t at = size_t(2 * (E * i + e));
            vertices[at] = M.MultiplyPoint(positions[size_t(edge.vertexIndex[0])]);
            vertices[at + 1] = M.MultiplyPoint(positions[size_t(edge.vertexIndex[1])]);
            uv[at] = Vector2(uvOf(edge.vertexIndex[0]).x, v);
            uv[at + 1] = Vector2(uvOf(edge.vertexIndex[1]).x, v);
        }
    }
    for (int k = 0; k < V; ++k) {
        vertices[size_t(sideVertices + k)] = matrices.front().MultiplyPoint(positions[size_t(k)]);
        vertices[size_t(sideVertices + V + k)] = matrices.back().MultiplyPoint(positions[size_t(k)]);
        uv[size_t(sideVertices + k)] = uv[size_t(sideVertices + V + k)] = uvOf(k);
    }
    for (int i = 0; i + 1 < m; ++i)
        for (int e = 0; e < E; ++e) {
            const int base = 2 * E * i + 2 * e, next = 2 * E * (i + 1) + 2 * e;
            int* t = &triangles[size_t(6 * E * i + 6 * e)];
            t[0] = base, t[1] = next, t[2] = base + 1, t[3] = next, t[4] = next + 1, t[5] = base + 1;
        }
    const size_t firstCap = size_t(6 * E * (m - 1)), lastCap = firstCap + size_t(T);
    for (int k = 0; k + 2 < T; k += 3) {
        const int t0 = sourceTriangles[size_t(k)], t1 = sourceTriangles[size_t(k + 1)],
                  t2 = sourceTriangles[size_t(k + 2)];
        int* first = &triangles[firstCap + size_t(k)];
        // The first cap only rotates the corners and keeps the source's winding; the last one
        // reverses it, so the two caps face opposite ways.
        first[0] = t1 + sideVertices, first[1] = t2 + sideVertices, first[2] = t0 + sideVertices;
        int* last = &triangles[lastCap + size_t(k)];
        last[0] = t0 + sideVertices + V, last[1] = t2 + sideVertices + V, last[2] = t1 + sideVertices + V;
    }
    if (invertFaces)
        for (size_t k = 0; k + 2 < triangles.size(); k += 3) std::swap(triangles[k], triangles[k + 1]);

    // The source is not read from here on, so clearing the target loses nothing even when both are
    // the same mesh.
    target->Clear(true);
    target->set_name(kMeshName);
    target->set_vertices(std::move(vertices));
    target->set_uv(std::move(uv));
    target->set_triangles(std::move(triangles));
    target->RecalculateNormals();
}

}  // namespace game
