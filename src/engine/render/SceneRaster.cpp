#include "engine/render/SceneRaster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PaintThreads.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Texture.h"

namespace engine::scenedraw {

namespace {

// Shader families that take no light: their colour is the colour drawn.
constexpr std::string_view kUnlitFamilies[] = {"Unlit/", "Particles/", "Sprites/", "Hidden/", "Skybox/",
                                               "GUI/",   "UI/",        "Debug/",   "Legacy Shaders/Particles/"};

// Families drawn without fog.
constexpr std::string_view kFoglessFamilies[] = {"Unlit/", "Hidden/", "GUI/", "UI/", "Debug/"};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

struct LightInfo {
    LightType type = LightType::Point;
    Color colour;
    Vector3 position, forward;
    float range = 10.0f, cosOuter = 0.0f, cosInner = 0.0f;
    int mask = -1;
};

std::vector<LightInfo> CollectLights() {
    std::vector<LightInfo> out;
    std::vector<Ref<Light>> lights;
    Object::FindObjectsOfType(lights);
    for (const Ref<Light>& l : lights) {
        if (!l || !l->isActiveAndEnabled() || l->intensity() <= 0.0f) continue;
        LightInfo info;
        info.type = l->type();
        info.colour = l->color() * l->intensity();
        const Transform* t = l->owner_()->transformPtr_();
        info.position = t->position();
        info.forward = t->forward();
        info.range = Mathf::Max(l->range(), 1e-4f);
        const float half = Mathf::Clamp(l->spotAngle(), 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        info.cosOuter = std::cos(half);
        info.cosInner = std::cos(half * 0.8f);
        info.mask = l->cullingMask();
        out.push_back(info);
    }
    return out;
}

// Ambient plus each light's diffuse share at a surface point: N.L, falling off with distance
// (point and spot) to nothing at the range, and across a spot's cone edge.
Color LightAt(const std::vector<LightInfo>& lights, const Color& ambient, const Vector3& p, const Vector3& n, int layerBit) {
    Color sum = ambient;
    for (const LightInfo& l : lights) {
        if (!(l.mask & layerBit)) continue;
        if (l.type == LightType::Directional) {
            sum += l.colour * Mathf::Max(0.0f, -Vector3::Dot(n, l.forward));
            continue;
        }
        if (l.type == LightType::Area) continue;  // baked only
        const Vector3 d = l.position - p;
        const float dist = d.magnitude();
        if (dist >= l.range) continue;
        const Vector3 toLight = dist > 1e-6f ? d / dist : n;
        const float ratio = dist / l.range;
        float atten = (1.0f / (1.0f + 25.0f * ratio * ratio)) * Mathf::Clamp01((1.0f - ratio) * 5.0f);
        if (l.type == LightType::Spot) {
            const float c = Vector3::Dot(-toLight, l.forward);
            if (c <= l.cosOuter) continue;
            atten *= Mathf::Clamp01((c - l.cosOuter) / Mathf::Max(l.cosInner - l.cosOuter, 1e-4f));
        }
        sum += l.colour * (Mathf::Max(0.0f, Vector3::Dot(n, toLight)) * atten);
    }
    sum.a = 1.0f;
    return sum;
}

bool IsDrawn(const Renderer* r) {
    const GameObject* go = r->owner_();
    return r->enabled() && go && go->activeInHierarchy() && !r->IsDestroyPending();
}

const Mesh* MeshOf(const Renderer& r) {
    const Mesh* mesh = nullptr;
    if (dynamic_cast<const MeshRenderer*>(&r)) {
        const Ref<MeshFilter> filter = r.GetComponent<MeshFilter>();
        mesh = filter ? filter->sharedMesh().get() : nullptr;
    } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r)) {
        mesh = skinned->sharedMesh().get();
    }
    return mesh && mesh->vertexCount() >= 3 ? mesh : nullptr;
}

enum class Kind { Mesh, Line, Trail, Particles, LegacyParticles };

struct Item {
    const Renderer* renderer;
    Kind kind;
    const Mesh* mesh;  // a mesh renderer's
    const Material* material;
    int submesh;
    int queue;
    float depth;  // of the bounds' centre, in front of the camera (in its group's slab)
    size_t order;
    DepthSlab slab;
};

// A point of the view's space as the rasteriser takes it; under a sorting group its depth is
// the group's slab's, its place on the screen its own.
raster::Vertex ViewVertex(const View& v, const Vector3& p) {
    raster::Vertex out;
    out.clip = v.projection * Vector4(p.x, p.y, p.z, 1.0f);
    out.viewDepth = -p.z;
    if (v.slab.on) {
        const Vector4 slabbed = v.projection * Vector4(p.x, p.y, -v.slab.Depth(-p.z), 1.0f);
        if (slabbed.w != 0.0f) out.clip.z = slabbed.z / slabbed.w * out.clip.w;
    }
    return out;
}

// The slab of each renderer under an enabled sorting group (the nearest one above it), for
// this view; empty when the scene has no group.
class Slabs {
public:
    explicit Slabs(const View& v) {
        for (SortingGroup* g : SortingGroup::All_()) {
            const GameObject* go = g->owner_();
            if (!g->enabled() || !go || !go->activeInHierarchy() || g->IsDestroyPending()) continue;
            DepthSlab slab;
            slab.on = true;
            slab.pivot = -v.view.MultiplyPoint3x4(g->transform()->position()).z;
            slab.toward = DepthSlab::kStep * float(g->sortingOrder());
            groups_.emplace_back(g->transform().get(), slab);
        }
    }
    DepthSlab Of(const Renderer& r) const {
        if (groups_.empty()) return {};
        for (const Transform* t = r.transform().get(); t; t = t->parent().get())
            for (const auto& [owner, slab] : groups_)
                if (owner == t) return slab;
        return {};
    }

private:
    std::vector<std::pair<const Transform*, DepthSlab>> groups_;
};

// Scratch buffers kept between draws, so that a picture after the first allocates little.
struct Scratch {
    std::vector<Vector3> points;
    std::vector<float> widths;
    std::vector<Color> colours;
    std::vector<ParticleSystem::Particle> particles;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

// One draw of the scene pass, in three steps: the drawing thread gathers what the renderer
// holds (its matrices, its mesh's arrays, its look, a ribbon's or sprites' vertices), so that
// nothing of the scene is read on another thread; a paint thread works a mesh's vertices out
// from that (placed, lit) and projects the triangles; the drawing thread then fills the draws
// in the items' order. Every number is worked out as one thread would work it out.
struct Job {
    View view;  // with the item's slab
    raster::Surface surface;
    // A mesh whose vertices are still to be worked out (null: `vertices` are ready).
    const Mesh* mesh = nullptr;
    const std::vector<Vector3>* positions = nullptr;  // the mesh's own, or `posed`
    std::vector<Vector3> posed;
    Matrix4x4 toWorld;
    Color colour;
    bool lit = false, screenUv = false;
    int layerBit = 0;
    const int* indices = nullptr;  // the mesh's sub-mesh, or `ownIndices`
    size_t indexCount = 0;
    std::vector<int> ownIndices;
    std::vector<Vector3> normals;  // worked out from the faces, for a mesh without its own
    std::vector<raster::Vertex> vertices;
    raster::TriangleList triangles;

    void UseOwnIndices() {
        indices = ownIndices.data();
        indexCount = ownIndices.size();
    }
};

// The jobs of a scene pass, kept between pictures so that their buffers are reused (a pass
// inside another, which nothing does now, would take a list of its own).
class Jobs {
public:
    Jobs() : list_(Take()) { list_->used = 0; }
    ~Jobs() { Give(list_); }
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;
    Job& Next(const View& v) {
        if (list_->used == list_->jobs.size()) list_->jobs.push_back(std::make_unique<Job>());
        Job& j = *list_->jobs[list_->used++];
        j.view = v;
        j.mesh = nullptr;
        j.positions = nullptr;
        j.indices = nullptr;
        j.indexCount = 0;
        j.vertices.clear();
        j.ownIndices.clear();
        j.triangles.Clear();
        return j;
    }
    // The last one taken is not drawn after all.
    void DropLast() { --list_->used; }
    size_t size() const { return list_->used; }
    Job& operator[](size_t i) { return *list_->jobs[i]; }

private:
    struct List {
        std::vector<std::unique_ptr<Job>> jobs;
        size_t used = 0;
    };
    static std::vector<std::unique_ptr<List>>& Spare() {
        static std::vector<std::unique_ptr<List>> spare;
        return spare;
    }
    static List* Take() {
        auto& spare = Spare();
        if (spare.empty()) return new List;
        List* l = spare.back().release();
        spare.pop_back();
        return l;
    }
    static void Give(List* l) { Spare().push_back(std::unique_ptr<List>(l)); }
    List* list_;
};

// A skinned mesh's vertices in its bones' current poses, in the renderer's own space: each
// vertex is the weighted sum of its bones' matrices applied through the bind poses. Null when
// the mesh carries no complete skinning data (it is then drawn as it stands).
const std::vector<Vector3>* SkinnedVertices(const Renderer& r, const Mesh& mesh, std::vector<Vector3>& out) {
    const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r);
    if (!skinned) return nullptr;
    const std::vector<Ref<Transform>>& bones = skinned->bones();
    const std::vector<Matrix4x4>& binds = mesh.bindposes();
    const std::vector<BoneWeight>& weights = mesh.boneWeights();
    const std::vector<Vector3>& vertices = mesh.vertices();
    if (bones.empty() || weights.size() != vertices.size()) return nullptr;
    const Matrix4x4 toLocal = r.localToWorldMatrix().inverse();
    std::vector<Matrix4x4> skin(bones.size(), Matrix4x4::identity);
    std::vector<bool> live(bones.size(), false);
    for (size_t b = 0; b < bones.size() && b < binds.size(); ++b)
        if (bones[b]) {
            skin[b] = toLocal * bones[b]->localToWorldMatrix() * binds[b];
            live[b] = true;
        }
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const BoneWeight& w = weights[i];
        const float ws[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        const int bs[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        Vector3 sum = Vector3::zero;
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (ws[k] == 0.0f || bs[k] < 0 || size_t(bs[k]) >= bones.size() || !live[size_t(bs[k])]) continue;
            sum += skin[size_t(bs[k])].MultiplyPoint3x4(vertices[i]) * ws[k];
            total += ws[k];
        }
        out[i] = total > 0.0f ? sum / total : vertices[i];
    }
    return &out;
}

// What a mesh's draw needs from the scene, gathered on the drawing thread; false when the
// sub-mesh has no triangle.
bool PrepareMesh(Job& j, const Renderer& r, const Mesh& mesh, int submesh, const Look& look) {
    const std::vector<int>& triangles = mesh.GetTriangles(submesh);
    if (triangles.size() < 3) return false;
    const std::vector<Vector3>* posed = SkinnedVertices(r, mesh, j.posed);
    j.mesh = &mesh;
    j.positions = posed ? posed : &mesh.vertices();
    j.indices = triangles.data();
    j.indexCount = triangles.size();
    j.toWorld = r.localToWorldMatrix();
    j.colour = look.colour;
    j.lit = look.lit;
    j.screenUv = look.screenUv;
    j.layerBit = 1 << r.owner_()->layer();
    return true;
}

// A mesh's vertices placed in the view and lit (on any thread: it reads the mesh's arrays and
// the job alone).
void MeshVertices(Job& j, const std::vector<LightInfo>& lights, const Color& ambient) {
    const Mesh& mesh = *j.mesh;
    const std::vector<Vector3>& vertices = *j.positions;
    const std::vector<Vector2>& uv = mesh.uv();
    const std::vector<Color>& colours = mesh.colors();
    const bool hasUv = uv.size() == vertices.size(), hasColours = colours.size() == vertices.size();
    const Matrix4x4& toWorld = j.toWorld;
    const Matrix4x4 toView = j.view.view * toWorld;

    // Normals: the mesh's, or worked out from its faces.
    const std::vector<Vector3>* normals = &mesh.normals();
    if (j.lit && normals->size() != vertices.size()) {
        j.normals.assign(vertices.size(), Vector3::zero);
        const std::vector<int> all = mesh.triangles();
        for (size_t t = 0; t + 2 < all.size(); t += 3) {
            const int a = all[t], b = all[t + 1], c = all[t + 2];
            if (a < 0 || b < 0 || c < 0 || size_t(a) >= vertices.size() || size_t(b) >= vertices.size() ||
                size_t(c) >= vertices.size())
                continue;
            const Vector3 face = Vector3::Cross(vertices[size_t(b)] - vertices[size_t(a)], vertices[size_t(c)] - vertices[size_t(a)]);
            j.normals[size_t(a)] += face;
            j.normals[size_t(b)] += face;
            j.normals[size_t(c)] += face;
        }
        normals = &j.normals;
    }
    const Matrix4x4 normalToWorld = toWorld.inverse().transpose();

    j.vertices.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        raster::Vertex& out = j.vertices[i];
        out = ViewVertex(j.view, toView.MultiplyPoint3x4(vertices[i]));
        if (j.screenUv) {
            // Viewport coordinates of the vertex (exact in an orthographic view, close in a
            // perspective one over a small surface).
            const float w = out.clip.w != 0.0f ? out.clip.w : 1.0f;
            out.uv = Vector2(out.clip.x / w * 0.5f + 0.5f, out.clip.y / w * 0.5f + 0.5f);
        } else {
            out.uv = hasUv ? uv[i] : Vector2::zero;
        }
        Color c = j.colour;
        if (hasColours) c = c * colours[i];
        if (j.lit) {
            const Vector3 n = normalToWorld.MultiplyVector((*normals)[i]).normalized();
            const Color light = LightAt(lights, ambient, toWorld.MultiplyPoint3x4(vertices[i]), n, j.layerBit);
            c = Color(c.r * light.r, c.g * light.g, c.b * light.b, c.a);
        }
        out.colour = c;
    }
}

// A strip through the points, facing the camera: each point widened across the direction the
// line runs on the screen, by its width in world units.
bool DrawRibbon(Job& j, const std::vector<Vector3>& points, const std::vector<float>& widths,
                const std::vector<Color>& colours, const Look& look) {
    const size_t n = points.size();
    if (n < 2) return false;
    const View& v = j.view;
    std::vector<Vector3> viewPoints(n);
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        viewPoints[i] = v.view.MultiplyPoint3x4(points[i]);
        if (i > 0) total += Vector3::Distance(points[i], points[i - 1]);
    }
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += Vector3::Distance(points[i], points[i - 1]);
        const Vector3 d = viewPoints[std::min(i + 1, n - 1)] - viewPoints[i > 0 ? i - 1 : 0];
        Vector2 across(-d.y, d.x);
        const float len = across.magnitude();
        across = len > 1e-6f ? across / len : Vector2(0, 1);
        const float half = widths[i] * 0.5f;
        const float u = total > 0.0f ? along / total : 0.0f;
        for (int side = 0; side < 2; ++side) {
            const float k = side == 0 ? half : -half;
            raster::Vertex out = ViewVertex(v, viewPoints[i] + Vector3(across.x * k, across.y * k, 0.0f));
            out.colour = look.colour * colours[i];
            out.uv = Vector2(u, side == 0 ? 1.0f : 0.0f);
            j.vertices.push_back(out);
        }
        if (i + 1 < n) {
            const int b = int(i) * 2;
            j.ownIndices.insert(j.ownIndices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    j.UseOwnIndices();
    j.surface.cullBack = false;
    return true;
}

// Camera-facing squares of the particles' sizes around their centres.
bool DrawSprites(Job& j, const std::vector<Vector3>& centres, const std::vector<float>& sizes,
                 const std::vector<Color>& colours, const Look& look) {
    const View& v = j.view;
    for (size_t i = 0; i < centres.size(); ++i) {
        const Vector3 c = v.view.MultiplyPoint3x4(centres[i]);
        const float h = sizes[i] * 0.5f;
        const int base = int(j.vertices.size());
        const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vector2& k : corners) {
            raster::Vertex out = ViewVertex(v, c + Vector3(k.x * h, k.y * h, 0.0f));
            out.colour = look.colour * colours[i];
            out.uv = Vector2((k.x + 1.0f) * 0.5f, (k.y + 1.0f) * 0.5f);
            j.vertices.push_back(out);
        }
        j.ownIndices.insert(j.ownIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    j.UseOwnIndices();
    j.surface.cullBack = false;
    return true;
}

bool DrawLine(Job& j, const LineRenderer& line, const Look& look) {
    Scratch& s = scratch();
    s.points = line.WorldPositions();
    const size_t n = s.points.size();
    s.widths.resize(n);
    s.colours.resize(n);
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(s.points[i], s.points[i - 1]);
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) along += Vector3::Distance(s.points[i], s.points[i - 1]);
        const float t = total > 0.0f ? along / total : float(i) / float(std::max<size_t>(n - 1, 1));
        s.widths[i] = Mathf::Lerp(line.startWidth(), line.endWidth(), t);
        s.colours[i] = Color::Lerp(line.startColor(), line.endColor(), t);
    }
    return DrawRibbon(j, s.points, s.widths, s.colours, look);
}

bool DrawTrail(Job& j, const TrailRenderer& trail, const Look& look) {
    Scratch& s = scratch();
    const auto& points = trail.points();
    const size_t n = points.size();
    s.points.clear();
    for (const TrailRenderer::Point& p : points) s.points.push_back(p.position);
    // The newest point is the head, at its start width; the oldest the tail.
    s.widths.resize(n);
    s.colours.assign(n, Color::white);
    for (size_t i = 0; i < n; ++i) {
        const float t = n > 1 ? float(n - 1 - i) / float(n - 1) : 0.0f;
        s.widths[i] = Mathf::Lerp(trail.startWidth(), trail.endWidth(), t);
    }
    return DrawRibbon(j, s.points, s.widths, s.colours, look);
}

bool DrawParticleSystem(Job& j, const Renderer& r, const Look& look) {
    const Ref<ParticleSystem> ps = r.GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0) return false;
    Scratch& s = scratch();
    s.particles.clear();  // an empty list takes them all
    ps->GetParticles(s.particles);
    const bool world = ps->simulationSpace() == ParticleSystemSimulationSpace::World;
    const Matrix4x4 m = r.owner_()->transformPtr_()->localToWorldMatrix();
    s.points.clear();
    s.widths.clear();
    s.colours.clear();
    for (const ParticleSystem::Particle& p : s.particles) {
        s.points.push_back(world ? p.position : m.MultiplyPoint3x4(p.position));
        s.widths.push_back(p.size);
        s.colours.push_back(ps->ColorOf(p));
    }
    return DrawSprites(j, s.points, s.widths, s.colours, look);
}

bool DrawLegacyParticles(Job& j, const Renderer& r, const Look& look) {
    const Ref<ParticleEmitter> e = r.GetComponent<ParticleEmitter>();
    if (!e || e->particleCount() == 0) return false;
    Scratch& s = scratch();
    const Matrix4x4 m = r.owner_()->transformPtr_()->localToWorldMatrix();
    s.points.clear();
    s.widths.clear();
    s.colours.clear();
    for (const LegacyParticle& p : e->particles()) {
        s.points.push_back(e->useWorldSpace ? p.position : m.MultiplyPoint3x4(p.position));
        s.widths.push_back(p.size);
        s.colours.push_back(p.color);
    }
    return DrawSprites(j, s.points, s.widths, s.colours, look);
}

// Whether a mesh renderer's mesh lies wholly beyond one edge of the view (left, right, bottom,
// top, or, when its depth is not moved into a slab, before the near plane or past the far
// one), so that none of its triangles could reach a pixel. The box is the one around the
// mesh's own vertices (never the bounds a mesh may be given by hand), its corners taken to
// clip space: a side that every corner lies beyond holds the whole mesh, whatever the
// projection (the sides across only for a box wholly in front of the eye, w > 0, where they
// mean off the picture). The margin keeps rounding from leaving out a mesh that touches an
// edge. Skinned meshes move with their bones and are always drawn.
bool OutsideView(const View& v, const Renderer& r, const Mesh& mesh, bool depthToo) {
    if (dynamic_cast<const SkinnedMeshRenderer*>(&r)) return false;
    Bounds box;
    if (!mesh.VertexBounds_(box)) return false;
    const Matrix4x4 toClip = v.projection * (v.view * r.localToWorldMatrix());
    const Vector3 e = box.extents;
    bool beyond[6] = {true, true, true, true, depthToo, depthToo}, inFront = true;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = box.center + Vector3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        const Vector4 c = toClip * Vector4(p.x, p.y, p.z, 1.0f);
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) return false;
        const float margin = 1e-3f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z) + std::fabs(c.w)) + 1e-6f;
        beyond[0] = beyond[0] && c.x < -c.w - margin;
        beyond[1] = beyond[1] && c.x > c.w + margin;
        beyond[2] = beyond[2] && c.y < -c.w - margin;
        beyond[3] = beyond[3] && c.y > c.w + margin;
        beyond[4] = beyond[4] && c.z < -c.w - margin;
        beyond[5] = beyond[5] && c.z > c.w + margin;
        inFront = inFront && c.w > margin;
    }
    return (inFront && (beyond[0] || beyond[1] || beyond[2] || beyond[3])) || beyond[4] || beyond[5];
}

// What the renderer draws; a mesh renderer's mesh too (null for the other kinds).
bool KindOf(const Renderer& r, Kind& kind, const Mesh*& mesh) {
    mesh = nullptr;
    if (dynamic_cast<const LineRenderer*>(&r)) kind = Kind::Line;
    else if (dynamic_cast<const TrailRenderer*>(&r)) kind = Kind::Trail;
    else if (dynamic_cast<const ParticleSystemRenderer*>(&r)) kind = Kind::Particles;
    else if (dynamic_cast<const ParticleRenderer*>(&r)) kind = Kind::LegacyParticles;
    else if ((mesh = MeshOf(r))) kind = Kind::Mesh;
    else return false;
    return true;
}

}  // namespace

Look LookOf(const Material* material) {
    Look look;
    const Shader* shader = material ? material->shader().get() : nullptr;
    const std::string_view name = shader ? std::string_view(shader->name()) : std::string_view("Diffuse");
    look.lit = std::none_of(std::begin(kUnlitFamilies), std::end(kUnlitFamilies),
                            [&](std::string_view family) { return StartsWith(name, family); });
    look.queue = material ? material->renderQueue() : 2000;
    if (material) {
        if (!shader || material->HasProperty("_Color")) {
            look.colour = material->GetColor("_Color");
            // A material without a shader that never had a colour set reads as zero.
            if (!shader && look.colour == Color(0, 0, 0, 0)) look.colour = Color::white;
        } else if (material->HasProperty("_TintColor")) {
            look.colour = material->GetColor("_TintColor") * 2.0f;
        }
        const Texture* texture = material->mainTexture().get();
        if (texture && material->HasProperty("_MainTex"))
            look.surface.texture =
                raster::Sampler::Of(texture, material->mainTextureScale(), material->mainTextureOffset());
        else if (texture && !shader)
            look.surface.texture = raster::Sampler::Of(texture, material->mainTextureScale(), material->mainTextureOffset());
        // A shader tagged ScreenTexture shows that texture (a reflection rendered through the same
        // view) at the pixel's place on the screen.
        if (shader) {
            const std::string screen = shader->GetTag("ScreenTexture");
            const Texture* shown = screen.empty() ? nullptr : material->GetTexture(screen).get();
            if (shown && shown->HasPixels()) {
                look.surface.texture = raster::Sampler::Of(shown, Vector2::one, Vector2::zero);
                look.screenUv = true;
            }
        }
    }
    const bool additive = Contains(name, "Additive");
    const bool cutout = Contains(name, "Cutout");
    const bool transparent = look.queue > 2500 || Contains(name, "Transparent") || StartsWith(name, "Particles/") ||
                             (shader && shader->GetTag("RenderType") == "Transparent");
    if (additive) look.surface.blend = raster::Blend::Additive;
    else if (transparent && !cutout) look.surface.blend = raster::Blend::Alpha;
    if (cutout) look.surface.alphaCutoff = material && material->HasProperty("_Cutoff") ? material->GetFloat("_Cutoff") : 0.5f;
    look.surface.depthWrite = look.surface.blend == raster::Blend::Opaque;
    // Lit solid surfaces show their fronts only; flat and see-through ones both sides.
    look.surface.cullBack = look.lit && look.surface.blend == raster::Blend::Opaque;
    // A mirrored view (a reflection) turns every face's winding round.
    look.surface.invertFront = GL::revertBackfacing();
    // Flat colours of overlays and helpers (letterbox bars, markers) stay exact: no fog.
    look.surface.fog = raster::Fog::FromSettings();
    if (std::any_of(std::begin(kFoglessFamilies), std::end(kFoglessFamilies),
                    [&](std::string_view family) { return StartsWith(name, family); }))
        look.surface.fog.on = false;
    return look;
}

bool Draws(const Renderer& renderer) {
    Kind kind;
    const Mesh* mesh = nullptr;
    return KindOf(renderer, kind, mesh);
}

void DrawRenderers(View& v) {
    std::vector<Item> items;
    size_t order = 0;
    const Slabs slabs(v);
    for (Renderer* r : Renderer::All_()) {
        if (!IsDrawn(r) || !(v.mask & (1 << r->owner_()->layer()))) continue;
        Kind kind;
        const Mesh* mesh = nullptr;
        if (!KindOf(*r, kind, mesh)) continue;
        const DepthSlab slab = slabs.Of(*r);
        if (kind == Kind::Mesh && OutsideView(v, *r, *mesh, !slab.on)) continue;
        const float depth = slab.Depth(-v.view.MultiplyPoint3x4(r->bounds().center).z);
        const auto& materials = r->sharedMaterials();
        const int parts = kind == Kind::Mesh ? mesh->subMeshCount() : 1;
        for (int i = 0; i < parts; ++i) {
            const Material* m = materials.empty() ? nullptr : materials[std::min(size_t(i), materials.size() - 1)].get();
            const int queue = m ? m->renderQueue() : (kind == Kind::Mesh ? 2000 : 3000);
            items.push_back({r, kind, mesh, m, i, queue, depth, order++, slab});
        }
    }
    // Opaque nearest first (the depth test then skips what is hidden), transparent farthest
    // first so that each blends over what is behind it.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool at = a.queue > 2500, bt = b.queue > 2500;
        if (at != bt) return !at;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (at) {
            if (a.renderer->sortingLayerID() != b.renderer->sortingLayerID())
                return a.renderer->sortingLayerID() < b.renderer->sortingLayerID();
            if (a.renderer->sortingOrder() != b.renderer->sortingOrder())
                return a.renderer->sortingOrder() < b.renderer->sortingOrder();
            if (a.depth != b.depth) return a.depth > b.depth;
        } else if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        return a.order < b.order;
    });
    if (items.empty()) return;
    v.target.ClearDepth();
    const std::vector<LightInfo> lights = CollectLights();
    const Color ambient = RenderSettings::ambientLight();
    Jobs jobs;
    for (const Item& item : items) {
        v.slab = item.slab;
        Look look = LookOf(item.material);
        if (!item.material && item.kind != Kind::Mesh) {
            // Lines and particles without a material: their own colours, blended.
            look.lit = false;
            look.surface.blend = raster::Blend::Alpha;
            look.surface.depthWrite = false;
        }
        Job& j = jobs.Next(v);
        j.surface = look.surface;
        bool drawn = false;
        switch (item.kind) {
            case Kind::Mesh: drawn = PrepareMesh(j, *item.renderer, *item.mesh, item.submesh, look); break;
            case Kind::Line: drawn = DrawLine(j, static_cast<const LineRenderer&>(*item.renderer), look); break;
            case Kind::Trail: drawn = DrawTrail(j, static_cast<const TrailRenderer&>(*item.renderer), look); break;
            case Kind::Particles: drawn = DrawParticleSystem(j, *item.renderer, look); break;
            case Kind::LegacyParticles: drawn = DrawLegacyParticles(j, *item.renderer, look); break;
        }
        if (!drawn) jobs.DropLast();
    }
    // The vertices and triangles on the paint threads, each draw taken by the next free one.
    paintthreads::ForEach(int(jobs.size()), [&jobs, &lights, &ambient](int i) {
        Job& j = jobs[size_t(i)];
        if (j.mesh) MeshVertices(j, lights, ambient);
        raster::AssembleTriangles(j.view.target, j.vertices, j.indices, j.indexCount, j.triangles);
    });
    for (size_t i = 0; i < jobs.size(); ++i) raster::FillTriangles(v.target, jobs[i].triangles, jobs[i].surface);
    v.slab = {};
}

}  // namespace engine::scenedraw
