/*
 * Holds a mesh's vertex streams and per-sub-mesh index lists, derives boxes and normals from them,
 * merges meshes and generates the primitive shapes. Index lists are checked against the vertices
 * present at that moment, so vertices have to be set before triangles. Setters of geometry raise
 * version_, which VertexBounds_ compares to decide whether its stored box still fits. The shape
 * functions append to a Builder, and CreatePrimitiveMesh then hands its streams to the ordinary
 * setters.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

// version_ and the VertexBounds_ cache are left at their defaults: the cache holds the address of
// the source's vertex store, which means nothing for the copy. The first VertexBounds_ call on the
// copy therefore scans its own vertices.
Mesh::Mesh(const Mesh& source)
    : Object(),
      vertices_(source.vertices_),
      normals_(source.normals_),
      tangents_(source.tangents_),
      uv_(source.uv_),
      uv2_(source.uv2_),
      colors_(source.colors_),
      subMeshes_(source.subMeshes_),
      bindposes_(source.bindposes_),
      boneWeights_(source.boneWeights_),
      bounds_(source.bounds_),
      dynamic_(source.dynamic_) {
    set_name(source.name());
}

void Mesh::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("vertices", vertices_);
    r.Field("normals", normals_);
    r.Field("tangents", tangents_);
    r.Field("uv", uv_);
    r.Field("uv2", uv2_);
    r.Field("colors", colors_);
    r.Field("subMeshes", subMeshes_);
    r.Field("bounds", bounds_);
    // Read fields may have replaced the vertices without a change of version.
    vertexBoundsKnown_ = false;
}

bool Mesh::VertexBounds_(Bounds& out) const {
    // The address and count are compared besides the version, so a vertex vector swapped without a
    // version bump is noticed when either differs. Reflect clears the known flag for the case
    // where neither does.
    if (!vertexBoundsKnown_ || vertexBoundsVersion_ != version_ || vertexBoundsStore_ != vertices_.data() ||
        vertexBoundsCount_ != vertices_.size()) {
        vertexBoundsKnown_ = true;
        vertexBoundsVersion_ = version_;
        vertexBoundsStore_ = vertices_.data();
        vertexBoundsCount_ = vertices_.size();
        // An empty mesh gets a box from zero to zero and a false result.
        vertexBoundsFinite_ = !vertices_.empty();
        Vector3 lo = vertexBoundsFinite_ ? vertices_[0] : Vector3::zero, hi = lo;
        for (const Vector3& v : vertices_) {
            // The scan goes on after a bad vertex, and the box may then hold infinity or NaN. The
            // flag is what tells callers not to use it.
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) vertexBoundsFinite_ = false;
            lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
            hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        }
        vertexBounds_.SetMinMax(lo, hi);
    }
    // The box is written even when the result is false, so callers must test the result before
    // using it.
    out = vertexBounds_;
    return vertexBoundsFinite_;
}

void Mesh::set_vertices(std::vector<Vector3> v) {
    ++version_;
    vertices_ = std::move(v);
    // This replaces a box given earlier through set_bounds, so a custom box has to be set after
    // the vertices.
    RecalculateBounds();
}

std::vector<Color32> Mesh::colors32() const {
    std::vector<Color32> out;
    out.reserve(colors_.size());
    for (const Color& c : colors_) out.emplace_back(c);
    return out;
}

void Mesh::set_colors32(const std::vector<Color32>& v) {
    ++version_;
    colors_.clear();
    colors_.reserve(v.size());
    for (const Color32& c : v) colors_.emplace_back(c);
}

// Sub-mesh borders are lost in the result: passing it back to set_triangles leaves one sub-mesh
// holding everything.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

// Reports through the log and the result, not by throwing. With 24 vertices, index 23 passes and
// 24 is refused; an empty list passes.
bool Mesh::CheckIndices(const std::vector<int>& t) const {
    if (t.size() % 3 != 0) {
        Debug::LogError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    for (int i : t)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: " +
                            std::to_string(t.size()) + ", VertexCount: " + std::to_string(vertexCount()));
            return false;
        }
    return true;
}

void Mesh::set_triangles(std::vector<int> t) {
    // The version rises before the check, so a refused list also counts as a change, though the
    // sub-meshes and bounds stay as they were.
    ++version_;
    if (!CheckIndices(t)) return;
    subMeshes_.assign(1, std::move(t));
    RecalculateBounds();
}

void Mesh::set_subMeshCount(int n) {
    ++version_;
    if (n < 0) n = 0;
    // Growing adds empty sub-meshes at the end; going from 3 to 1 drops the last two with their
    // triangles.
    subMeshes_.resize(size_t(n));
}

// The reference points into subMeshes_, so it must not be kept across calls that resize or replace
// the sub-meshes. GetIndices returns a copy instead.
const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount())
        throw IndexOutOfRangeException("Failed getting triangles. Submesh index is out of bounds.");
    return subMeshes_[size_t(submesh)];
}

void Mesh::SetTriangles(std::vector<int> t, int submesh) {
    ++version_;
    if (submesh < 0) throw IndexOutOfRangeException("Failed setting triangles. Submesh index is out of bounds.");
    if (!CheckIndices(t)) return;
    // Setting sub-mesh 2 on a mesh that has one resizes to 3 and leaves number 1 empty. The index
    // check comes first, so a refused list does not add sub-meshes.
    if (submesh >= subMeshCount()) subMeshes_.resize(size_t(submesh) + 1);
    subMeshes_[size_t(submesh)] = std::move(t);
    RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex, not from zero, keeps the origin out of the box: x values
    // from 5 to 7 give 5 to 7, not 0 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// The cross products are summed unnormalised because their length is twice the triangle's area,
// which gives the weighting: a right triangle with legs of 2 counts four times one with legs of 1.
// Triangles that share a vertex index are smoothed together, even across sub-meshes, while
// separate vertices at one position keep separate normals.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> acc(vertices_.size(), Vector3::zero);
    // Writing the test as i + 2 < size skips a leftover of one or two indices and avoids unsigned
    // wrap-around on an empty list.
    for (const auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3 a = vertices_[size_t(s[i])], b = vertices_[size_t(s[i + 1])], c = vertices_[size_t(s[i + 2])];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            const Vector3 n = Vector3::Cross(b - a, c - a);
            acc[size_t(s[i])] += n;
            acc[size_t(s[i + 1])] += n;
            acc[size_t(s[i + 2])] += n;
        }
    for (Vector3& n : acc) n = n.normalized();
    normals_ = std::move(acc);
}

// The name and the dynamic flag survive; the bounds return to their default.
void Mesh::Clear(bool keepVertexLayout) {
    ++version_;
    (void)keepVertexLayout;  // no GPU layout to keep
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    subMeshes_.clear();
    bindposes_.clear();
    boneWeights_.clear();
    bounds_ = Bounds();
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices) {
    ++version_;
    // The old geometry goes before the instances are read, so this mesh cannot serve as a source
    // for its own combine.
    Clear();
    if (mergeSubMeshes) subMeshes_.resize(1);
    for (const CombineInstance& ci : combine) {
        const Mesh* m = ci.mesh.get();
        if (!m) continue;
        // Taken before this instance's vertices are added, it is the shift for its indices: after
        // a first mesh of 24 vertices, index 3 of the second becomes 27.
        const int base = vertexCount();
        const Matrix4x4 mat = useMatrices ? ci.transform : Matrix4x4::identity;
        const size_t n = m->vertices_.size();
        // Keeps every stream as long as the vertices, so one index fits them all: short or missing
        // source streams are filled up and longer ones cut at n.
        auto pad = [n](auto& dst, const auto& src, auto fill) {
            for (size_t i = 0; i < n; ++i) dst.push_back(i < src.size() ? src[i] : fill);
        };
        // The whole vertex list is taken whichever sub-mesh is asked for, so two instances naming
        // two sub-meshes of one mesh bring its vertices in twice.
        for (const Vector3& v : m->vertices_) vertices_.push_back(mat.MultiplyPoint3x4(v));
        std::vector<Vector3> ns;
        // Directions take no translation, and a scale in the matrix would change their length,
        // hence the normalising.
        for (const Vector3& v : m->normals_) ns.push_back(mat.MultiplyVector(v).normalized());
        pad(normals_, ns, Vector3::zero);
        pad(tangents_, m->tangents_, Vector4::zero);
        pad(uv_, m->uv_, Vector2::zero);
        pad(uv2_, m->uv2_, Vector2::zero);
        pad(colors_, m->colors_, Color::white);
        // The vertices stay but no triangles are added. Without merging, no sub-mesh is added
        // either, so later sub-mesh numbers fall behind the instance numbers.
        if (ci.subMeshIndex < 0 || ci.subMeshIndex >= m->subMeshCount()) continue;
        std::vector<int> tris = m->subMeshes_[size_t(ci.subMeshIndex)];
        for (int& i : tris) i += base;
        if (mergeSubMeshes) subMeshes_[0].insert(subMeshes_[0].end(), tris.begin(), tris.end());
        else subMeshes_.push_back(std::move(tris));
    }
    RecalculateBounds();
}

// ---- primitives ------------------------------------------------------------------------

namespace {

// Add grows the three vertex streams in step, so the index it returns is valid in each of them.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    int Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return int(v.size()) - 1;
    }
    // a, b, c, d go clockwise seen from the front.
    void Quad(int a, int b, int c, int d) { t.insert(t.end(), {a, b, c, a, c, d}); }
};

// Each face has four vertices of its own, 24 in all, because a corner shared by three faces could
// not hold three flat normals.
void BuildCube(Builder& b) {
    const Vector3 faces[6] = {Vector3::forward, Vector3::back, Vector3::up, Vector3::down, Vector3::right, Vector3::left};
    for (const Vector3& f : faces) {
        // Two axes on the face, chosen so that (u, v) run clockwise seen from outside.
        const Vector3 up = (f == Vector3::up || f == Vector3::down) ? Vector3::forward : Vector3::up;
        // For f = (0, 0, 1) and up = (0, 1, 0) this gives (-1, 0, 0), which is to the right for a
        // viewer outside that face. An `up` parallel to f would give zero, hence the other axis
        // for top and bottom.
        const Vector3 right = Vector3::Cross(f, up);
        const Vector3 c = f * 0.5f;
        const int i0 = b.Add(c - right * 0.5f - up * 0.5f, f, {0, 0});
        const int i1 = b.Add(c - right * 0.5f + up * 0.5f, f, {0, 1});
        const int i2 = b.Add(c + right * 0.5f + up * 0.5f, f, {1, 1});
        const int i3 = b.Add(c + right * 0.5f - up * 0.5f, f, {1, 0});
        b.Quad(i0, i1, i2, i3);
    }
}

// A grid of quads facing `normal`, spanning `size` along the two in-plane axes.
void BuildGrid(Builder& b, int cells, float size, Vector3 normal, Vector3 uAxis) {
    // The order of the factors keeps the quads clockwise from the front: right and up give forward
    // for the plane, right and back give up for the quad. uAxis must be a unit vector at right
    // angles to normal.
    const Vector3 vAxis = Vector3::Cross(uAxis, normal);
    const int row = cells + 1;
    const int first = int(b.v.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float u = float(i) / float(cells), w = float(j) / float(cells);
            b.Add(uAxis * ((u - 0.5f) * size) + vAxis * ((w - 0.5f) * size), normal, {u, w});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // With 10 cells a row has 11 vertices, so j = 1, i = 2 gives 13 and the quad 13, 24,
            // 25, 14.
            const int a = first + j * row + i;
            b.Quad(a, a + row, a + row + 1, a + 1);
        }
}

// A surface of revolution around y: rings of (radius, y, normal) profile points.
struct ProfilePoint {
    float radius, y;
    Vector2 normal;  // (outward, up)
};

// The profile needs at least two points, as the texture coordinate divides by size - 1, and must
// run from bottom to top, or the quads would face inwards.
void BuildRevolved(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    const int first = int(b.v.size());
    const int row = segments + 1;
    for (size_t r = 0; r < profile.size(); ++r) {
        const ProfilePoint& p = profile[r];
        // The last vertex of a ring repeats the first one's position with u = 1 instead of 0, so
        // the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * Mathf::PI * float(s) / float(segments);
            const Vector3 out(std::cos(a), 0.0f, std::sin(a));
            b.Add(out * p.radius + Vector3(0, p.y, 0), (out * p.normal.x + Vector3(0, p.normal.y, 0)).normalized(),
                  {float(s) / float(segments), float(r) / float(profile.size() - 1)});
        }
    }
    for (int r = 0; r + 1 < int(profile.size()); ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = first + r * row + s;
            b.Quad(a, a + row, a + row + 1, a + 1);
        }
}

// The rim has its own vertices with a flat normal, which keeps the edge to a cylinder's side
// sharp.
void BuildDisc(Builder& b, float y, float radius, bool up, int segments) {
    const Vector3 n = up ? Vector3::up : Vector3::down;
    const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    const int first = int(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * Mathf::PI * float(s) / float(segments);
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // The angle runs from +x towards +z, which is anticlockwise seen from above, so the upper
        // disc takes its rim points in reverse.
        if (up) b.t.insert(b.t.end(), {centre, first + s + 1, first + s});
        else b.t.insert(b.t.end(), {centre, first + s, first + s + 1});
    }
}

// Returns rings + 1 points, lowest first, and both halves include the equator.
std::vector<ProfilePoint> HemisphereProfile(float radius, float yCentre, bool top, int rings) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= rings; ++i) {
        // From the pole (or equator) upwards: angle from -90 to 0 or 0 to 90.
        const float t = float(i) / float(rings);
        const float ang = top ? t * Mathf::PI * 0.5f : (t - 1.0f) * Mathf::PI * 0.5f;
        out.push_back({std::cos(ang) * radius, yCentre + std::sin(ang) * radius, {std::cos(ang), std::sin(ang)}});
    }
    return out;
}

}  // namespace

Ref<Mesh> Mesh::CreatePrimitiveMesh(PrimitiveType type) {
    Builder b;
    const char* name = "Cube";
    constexpr int kSegments = 24, kRings = 8;
    switch (type) {
        case PrimitiveType::Cube: BuildCube(b); break;
        case PrimitiveType::Quad:
            // Faces the viewer of a camera looking along +z.
            BuildGrid(b, 1, 1.0f, Vector3::back, Vector3::right);
            name = "Quad";
            break;
        case PrimitiveType::Plane:
            BuildGrid(b, 10, 10.0f, Vector3::up, Vector3::right);
            name = "Plane";
            break;
        case PrimitiveType::Sphere: {
            auto p = HemisphereProfile(0.5f, 0.0f, false, kRings);
            auto top = HemisphereProfile(0.5f, 0.0f, true, kRings);
            // Skips the second equator, which would repeat the first: 9 + 8 = 17 rings.
            p.insert(p.end(), top.begin() + 1, top.end());
            BuildRevolved(b, p, kSegments);
            name = "Sphere";
            break;
        }
        case PrimitiveType::Capsule: {
            auto p = HemisphereProfile(0.5f, -0.5f, false, kRings);
            auto top = HemisphereProfile(0.5f, 0.5f, true, kRings);
            // Both equators are kept here, at y = -0.5 and 0.5; the quads between them form the
            // straight side.
            p.insert(p.end(), top.begin(), top.end());
            BuildRevolved(b, p, kSegments);
            name = "Capsule";
            break;
        }
        case PrimitiveType::Cylinder:
            BuildRevolved(b, {{0.5f, -1.0f, {1, 0}}, {0.5f, 1.0f, {1, 0}}}, kSegments);
            BuildDisc(b, 1.0f, 0.5f, true, kSegments);
            BuildDisc(b, -1.0f, 0.5f, false, kSegments);
            name = "Cylinder";
            break;
    }
    Ref<Mesh> m = Object::CreateObject<Mesh>();
    m->set_name(name);
    // Must come before set_triangles, which would refuse the indices while the mesh has no
    // vertices.
    m->set_vertices(std::move(b.v));
    m->set_normals(std::move(b.n));
    m->set_uv(std::move(b.uv));
    m->set_triangles(std::move(b.t));
    return m;
}

// Callers share one mesh per type, so editing it changes it for all of them; CreatePrimitiveMesh
// gives a separate one.
Ref<Mesh> Mesh::GetPrimitiveMesh(PrimitiveType type) {
    static std::map<PrimitiveType, Ref<Mesh>> cache;
    Ref<Mesh>& slot = cache[type];
    if (!slot) slot = CreatePrimitiveMesh(type);
    return slot;
}

// The local static is built on first use, so the hook can be assigned during start-up whatever the
// initialisation order. It is empty until then, and calling an empty std::function throws, so test
// it first.
std::function<void(const Ref<GameObject>&, PrimitiveType)>& PrimitiveColliderHook() {
    static std::function<void(const Ref<GameObject>&, PrimitiveType)> hook;
    return hook;
}

}  // namespace engine
