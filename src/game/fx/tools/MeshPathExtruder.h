#pragma once
// Sweeps the outline of a source mesh along a path of transformation matrices: the open edges
// of the source are copied once per matrix and joined into bands of quads, and the whole source
// is placed at the first and the last matrix as two caps. The result goes into a target mesh
// the caller supplies.
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

// An edge of a triangle list: its two vertices in the order found and the one or two
// triangles on either side (the same triangle twice when only one uses it).
struct ManifoldEdge {
    int vertexIndex[2] = {0, 0};
    int faceIndex[2] = {0, 0};
};

class MeshPathExtruder {
public:
    // Throws NullReferenceException for a missing mesh and ArgumentException for fewer than two
    // matrices, before the target changes.
    static void Extrude(const Ref<Mesh>& source, const Ref<Mesh>& target, const std::vector<Matrix4x4>& matrices,
                        bool invertFaces);
    // With an edge list found once, so that one outline can be swept many times.
    static void ExtrudeAlongEdges(const Ref<Mesh>& source, const Ref<Mesh>& target,
                                  const std::vector<Matrix4x4>& matrices, const std::vector<ManifoldEdge>& edges,
                                  bool invertFaces);
    // The edges used by one triangle only.
    static std::vector<ManifoldEdge> FindBoundaryEdges(const Ref<Mesh>& mesh);
    // Every edge of the triangle list with the triangles that use it. Two triangles pair up on
    // an edge only when they share its vertex indices and run along it in opposite directions.
    static std::vector<ManifoldEdge> BuildEdgeList(int vertexCount, const std::vector<int>& triangleIndices);

    static constexpr const char* kMeshName = "Extruded Path";
};

}  // namespace game
