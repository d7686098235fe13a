/*
 * Builds a cone's outward and inward shell from the settings, merges them and copies the result
 * into the mesh filter's mesh. Start calls Build, which checks its references and has BuildShell
 * produce each side; BuildShell lays out a grid of vertices and ends with SolveTangents, which
 * needs the finished positions, texture coordinates, normals and triangles. The target mesh is
 * touched only after both shells and the merge exist. Changes made through the setters show up at
 * the next Build.
 */
#include "game/fx/water/TangentMeshCombiner.h"

#include "engine/object/Exception.h"
#include "engine/render/Renderer.h"

namespace game {

void ConeMeshSettings::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("topRadius", topRadius);
    r.Field("bottomRadius", bottomRadius);
    r.Field("height", height);
    r.Field("segmentsAround", segmentsAround);
    r.Field("segmentsAlong", segmentsAlong);
}

// Sums each triangle's texture directions at its three corners, then makes the sum perpendicular
// to the vertex normal. Triangle indices must lie within the positions, as they are not checked
// here.
void SolveTangents(Mesh& mesh) {
    const std::vector<Vector3>& positions = mesh.vertices();
    const std::vector<Vector2>& uv = mesh.uv();
    const std::vector<Vector3>& normals = mesh.normals();
    const std::vector<int> triangles = mesh.triangles();
    const size_t count = positions.size();
    std::vector<Vector3> sdir(count), tdir(count);
    // A vertex without a texture coordinate counts as (0, 0).
    const auto uvAt = [&](int i) { return size_t(i) < uv.size() ? uv[size_t(i)] : Vector2::zero; };
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const int i1 = triangles[k], i2 = triangles[k + 1], i3 = triangles[k + 2];
        const Vector3 &pa = positions[size_t(i1)], &pb = positions[size_t(i2)], &pc = positions[size_t(i3)];
        const Vector2 ta = uvAt(i1), tb = uvAt(i2), tc = uvAt(i3);
        const float x1 = pb.x - pa.x, x2 = pc.x - pa.x;
        const float y1 = pb.y - pa.y, y2 = pc.y - pa.y;
        const float z1 = pb.z - pa.z, z2 = pc.z - pa.z;
        const float s1 = tb.x - ta.x, s2 = tc.x - ta.x;
        const float t1 = tb.y - ta.y, t2 = tc.y - ta.y;
        // Inverse of the triangle's determinant in texture space, used to solve for the directions
        // in which u and v grow. Positions (0,0,0), (1,0,0), (0,1,0) with coordinates (0,0),
        // (1,0), (0,1) give r = 1, s = (1,0,0) and t = (0,1,0).
        const float r = 1.0f / (s1 * t2 - s2 * t1);
        const Vector3 s((t2 * x1 - t1 * x2) * r, (t2 * y1 - t1 * y2) * r, (t2 * z1 - t1 * z2) * r);
        const Vector3 t((s1 * x2 - s2 * x1) * r, (s1 * y2 - s2 * y1) * r, (s1 * z2 - s2 * z1) * r);
        // Adding without normalizing blends the triangles that share a vertex into one smooth
        // direction; the length is settled later by OrthoNormalize.
        for (int i : {i1, i2, i3}) {
            sdir[size_t(i)] = sdir[size_t(i)] + s;
            tdir[size_t(i)] = tdir[size_t(i)] + t;
        }
    }
    std::vector<Vector4> tangents(count);
    for (size_t i = 0; i < count; ++i) {
        Vector3 n = i < normals.size() ? normals[i] : Vector3::zero;
        Vector3 t = sdir[i];
        // The normal comes first, so it keeps its direction and the tangent is the one that gets
        // tilted.
        Vector3::OrthoNormalize(n, t);
        // The shader rebuilds the third axis from normal, tangent and w, so w is -1 where the
        // texture is mirrored and the cross product would point against v.
        const float w = Vector3::Dot(Vector3::Cross(n, t), tdir[i]) < 0.0f ? -1.0f : 1.0f;
        tangents[i] = Vector4(t.x, t.y, t.z, w);
    }
    mesh.set_tangents(std::move(tangents));
}

void TangentMeshCombiner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("settings", settings);
}

void TangentMeshCombiner::Start() { Build(); }

// The single place where missing settings are turned into an exception; Build, BuildShell and the
// accessors all go through it.
ConeMeshSettings& TangentMeshCombiner::Settings() const {
    if (!settings) throw engine::NullReferenceException("the cone has no settings");
    return *settings;
}

Ref<Mesh> TangentMeshCombiner::BuildShell(bool inner) {
    const ConeMeshSettings& s = Settings();
    const float r0 = s.topRadius, r1 = s.bottomRadius, h = s.height;
    // Tested before anything is allocated, which also keeps the int products below small: at the
    // limit, 1024 * 1024 * 6 is 6291456 indices.
    if (s.segmentsAround > ConeMeshSettings::kMaxSegments || s.segmentsAlong > ConeMeshSettings::kMaxSegments)
        throw engine::ArgumentException("the cone " + s.name() + " asks for more than " +
                                        std::to_string(ConeMeshSettings::kMaxSegments) + " segments");
    // Zero or negative counts build as 1, which also keeps the divisions below away from zero.
    const int n = Mathf::Max(1, s.segmentsAround), m = Mathf::Max(1, s.segmentsAlong);
    const float step = h / static_cast<float>(m);
    const float angleStep = 6.2831855f / static_cast<float>(n);
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    positions.reserve(size_t((n + 1) * (m + 1)));
    normals.reserve(positions.capacity());
    uv.reserve(positions.capacity());
    // One column more than there are segments: the last lies on the first but has u = 1 instead of
    // 0, so the texture closes without running backwards across the seam. The defaults 25 and 6
    // give 26 * 7 = 182 vertices.
    for (int i = 0; i <= n; ++i) {
        const float theta = angleStep * static_cast<float>(i);
        const float sn = std::sin(theta), cs = std::cos(theta);
        const Vector3 top(cs * r0, 0.0f, sn * r0);
        const Vector3 bottom(cs * r1, -static_cast<float>(m) * step, sn * r1);
        const Vector3 slant = bottom - top;
        for (int k = 0; k <= m; ++k) {
            const float t = (1.0f / static_cast<float>(m)) * static_cast<float>(k);
            // The radius changes linearly down the side. With the defaults, k = 3 of 6 gives t =
            // 0.5, radius 3 and y = -5.
            const float r = r0 + (r1 - r0) * Mathf::Clamp01(t);
            const Vector3 position(cs * r, -step * static_cast<float>(k), sn * r);
            const Vector3 a = slant.normalized();
            const Vector3 b = Vector3(position.x, 0.0f, position.z).normalized();
            // a runs down the side, b points straight out and e runs around the cone. At angle 0
            // with the defaults, e is (0,0,1) and the outer normal is about (0.93, 0.37, 0):
            // outward and slightly up, as the cone widens downwards. Swapping the cross product's
            // operands turns it inward.
            const Vector3 e = Vector3::Cross(a, b).normalized();
            positions.push_back(position);
            normals.push_back(inner ? Vector3::Cross(a, e).normalized() : Vector3::Cross(e, a).normalized());
            uv.emplace_back((1.0f / static_cast<float>(n)) * static_cast<float>(i), 1.0f - t);
        }
    }
    std::vector<int> triangles;
    triangles.reserve(size_t(n * m * 6));
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < m; ++k) {
            // Vertices are stored column by column, so p + 1 is one row down and q is the same row
            // in the next column. With m = 6, i = 1 and k = 2 give p = 9 and q = 16.
            const int p = i * (m + 1) + k, q = p + m + 1;
            // The two shells wind their triangles in opposite order, so each one faces the side
            // its normals point to.
            if (inner) triangles.insert(triangles.end(), {p, p + 1, q, p + 1, q + 1, q});
            else triangles.insert(triangles.end(), {p + 1, p, q, p + 1, q, q + 1});
        }
    Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->Clear();
    mesh->set_vertices(std::move(positions));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(triangles));
    mesh->set_normals(std::move(normals));
    mesh->RecalculateBounds();
    SolveTangents(*mesh);
    return mesh;
}

void TangentMeshCombiner::Build() {
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    (void)Settings();
    if (!filter) throw engine::NullReferenceException("the cone has no mesh filter");
    // Both shells first: a refused setting leaves the filter's mesh as it was.
    const Ref<Mesh> outer = BuildShell(false), innerShell = BuildShell(true);
    const Ref<Mesh> merged = Object::CreateObject<Mesh>();
    // Identity matrices suffice because both shells are built in the same local space.
    merged->CombineMeshes({CombineInstance{outer, 0, Matrix4x4::identity}, CombineInstance{innerShell, 0, Matrix4x4::identity}},
                          true, true);
    // An existing mesh is refilled in place rather than replaced, so whatever else refers to it
    // sees the new cone too.
    if (!filter->sharedMesh()) filter->set_sharedMesh(Object::CreateObject<Mesh>());
    const Ref<Mesh> target = filter->sharedMesh();
    target->Clear();
    target->set_vertices(merged->vertices());
    target->set_uv(merged->uv());
    target->set_triangles(merged->triangles());
    target->set_tangents(merged->tangents());
    target->set_normals(merged->normals());
    target->RecalculateBounds();
    // The shells and the merged mesh were only steps on the way.
    Object::Destroy(outer);
    Object::Destroy(innerShell);
    Object::Destroy(merged);
}

// Each accessor throws NullReferenceException without settings. Values are stored unchecked and
// limited only by BuildShell: a segment count of 0 reads back as 0 but builds as 1. A write goes
// into the asset, so it reaches every object that shares it.
float TangentMeshCombiner::get_TopRadius() const { return Settings().topRadius; }
void TangentMeshCombiner::set_TopRadius(float v) { Settings().topRadius = v; }
float TangentMeshCombiner::get_BottomRadius() const { return Settings().bottomRadius; }
void TangentMeshCombiner::set_BottomRadius(float v) { Settings().bottomRadius = v; }
float TangentMeshCombiner::get_Height() const { return Settings().height; }
void TangentMeshCombiner::set_Height(float v) { Settings().height = v; }
int TangentMeshCombiner::get_SegmentsAround() const { return Settings().segmentsAround; }
void TangentMeshCombiner::set_SegmentsAround(int v) { Settings().segmentsAround = v; }
int TangentMeshCombiner::get_SegmentsAlong() const { return Settings().segmentsAlong; }
void TangentMeshCombiner::set_SegmentsAlong(int v) { Settings().segmentsAlong = v; }

}  // namespace game
