// The tube mesh of a procedural rope, skinned to its links: rings of vertices around every link,
// side quads between them and caps at the ends (at every link when the rope can break, so a
// break can open the tube there), and a static copy of the rope's current shape.
#include <cmath>

#include "engine/io/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

// Two infinite limits make a rope unbreakable. One finite limit is enough to choose the larger
// breakable mesh layout, for example a force of 500 with an infinite torque.
bool ProceduralRope::IsBreakable() const { return std::isfinite(linkBreakForce) || std::isfinite(linkBreakTorque); }

// Returns one matrix per link in link order, because bone weights address the poses by link index.
// Tube vertices are kept in the rope's local space, so for a parented link the pose leads from
// rope space through the world into the link's present space.
std::vector<Matrix4x4> ProceduralRope::BindPoses(const std::vector<Ref<GameObject>>& links) const {
    std::vector<Matrix4x4> poses;
    poses.reserve(links.size());
    const Matrix4x4 ropeToWorld = transform()->localToWorldMatrix();
    for (const Ref<GameObject>& link : links) {
        if (!link) {
            // The identity holds the slot of a missing link. Leaving it out would shift the later
            // poses onto the wrong bones.
            poses.push_back(Matrix4x4::identity);
            continue;
        }
        Matrix4x4 m = link->transform()->worldToLocalMatrix();
        if (link->transform()->parent()) m = m * ropeToWorld;
        poses.push_back(m);
    }
    return poses;
}

// BuildSideTriangles and BuildCapTriangles compute their indices from this ring order, so the
// three must change together. A breakable tube has four rings per link (start cap, start side, end
// side, end cap); a plain one has n + 3 rings in total. With 10 links and 6 sides that makes 280
// or 91 vertices. Output lists passed as null are skipped, the others are cleared first.
void ProceduralRope::TubeVertices(std::vector<Vector3>& vertices, std::vector<Vector2>* uv,
                                  std::vector<Vector4>* tangents, std::vector<BoneWeight>* weights,
                                  bool breakable) const {
    const std::vector<Ref<GameObject>> links = AllLinks();
    const int n = int(links.size());
    const int s = ropeSides;
    const float radius = ropeDiameter / 2.0f;
    const float along = totalLength * textureTiling;
    const Ref<Transform> rope = transform();
    vertices.clear();
    if (uv) uv->clear();
    if (tangents) tangents->clear();
    if (weights) weights->clear();
    // One ring of s + 1 vertices (the last repeats the first for the texture seam).
    auto ring = [&](int bone, float z, bool cap, float u) {
        const Ref<GameObject>& link = links[size_t(bone)];
        for (int m = 0; m <= s; ++m) {
            const float a = float(m) / float(s) * 2.0f * Mathf::PI;
            const Vector3 local(std::cos(a) * radius, std::sin(a) * radius, z);
            // The ring is shaped around the link's own z axis, moved to the world by the link's
            // current pose and stored in rope space. The vertices are therefore valid only with
            // bind poses taken at the same pose.
            const Vector3 world = link ? link->transform()->TransformPoint(local) : local;
            vertices.push_back(rope->InverseTransformPoint(world));
            // Caps map the circle into the unit square: angle 0 gives (1, 0.5) and a quarter turn
            // gives (0.5, 1). Sides run u along the rope and v around it, so the seam needs both v
            // = 0 and v = 1 at the same position.
            if (uv)
                uv->push_back(cap ? Vector2(Mathf::Clamp01((std::cos(a) + 1.0f) / 2.0f), Mathf::Clamp01((std::sin(a) + 1.0f) / 2.0f))
                                  : Vector2(u, float(m) / float(s)));
            if (tangents) tangents->push_back(cap ? Vector4(1, 0, 0, 1) : Vector4(0, 0, 1, 1));
            if (weights) {
                BoneWeight w;
                w.boneIndex0 = w.boneIndex1 = bone;
                w.weight0 = 1.0f;
                weights->push_back(w);
            }
        }
    };
    // A link without an entry in linkLengths counts as zero long, which puts its two ends in the
    // same place.
    auto lengthOf = [&](int k) { return size_t(k) < linkLengths.size() ? linkLengths[size_t(k)] : 0.0f; };
    if (n == 0) return;
    // Cap and side rings share positions but need their own uv and tangents, hence the duplicates.
    // The texture runs on across links: with along = 5 and 10 links, link 3 covers u from 1.5 to
    // 2.0, where link 4 begins.
    if (breakable) {
        for (int k = 0; k < n; ++k) {
            const float l = lengthOf(k);
            ring(k, 0.0f, true, 0.0f);
            ring(k, 0.0f, false, float(k) / float(n) * along);
            ring(k, l, false, float(k + 1) / float(n) * along);
            ring(k, l, true, 0.0f);
        }
    } else {
        ring(0, 0.0f, true, 0.0f);
        // A link's end is the next link's start ring here, so the last link alone gets an end ring
        // of its own.
        for (int j = 0; j < n; ++j) ring(j, 0.0f, false, float(j) / float(n) * along);
        ring(n - 1, lengthOf(n - 1), false, along);
        ring(n - 1, lengthOf(n - 1), true, 0.0f);
    }
}

// Link k owns a fixed stretch of 6 * s indices, so calling this again for one link overwrites that
// stretch and leaves the rest alone.
void ProceduralRope::BuildSideTriangles(int k, int n, std::vector<int>& tris, bool breakable, bool split) const {
    const int s = ropeSides;
    if (s < 1) return;
    if (tris.size() < size_t(6 * s * (k + 1))) tris.resize(size_t(6 * s * (k + 1)), 0);
    for (int i = 0; i < s; ++i) {
        int a0, a1, b0, b1;
        if (breakable) {
            const int g = 4 * (s + 1) * k;
            // A joined link reaches to the next link's start side ring and leaves its own end side
            // ring unused; a split or last link stops at its own end. With s = 4 and k = 1, g is
            // 20 and the quads start at ring vertex 25, ending at 45 when joined or at 30 when
            // split.
            const int far = k < n - 1 && !split ? g + 5 * (s + 1) : g + 2 * (s + 1);
            a0 = g + (s + 1) + i;
            a1 = a0 + 1;
            b0 = far + i;
            b1 = b0 + 1;
        } else {
            // Ring 0 is the start cap, which moves link k's side ring to k + 1. For the last link,
            // ring k + 2 is the closing side ring.
            a0 = (k + 1) * (s + 1) + i;
            a1 = a0 + 1;
            b0 = (k + 2) * (s + 1) + i;
            b1 = b0 + 1;
        }
        int* out = &tris[size_t(6 * (s * k + i))];
        // Both triangles share the diagonal a1 to b0 and are wound the same way. Swapping two
        // indices of one would turn it to face the other side.
        out[0] = a1, out[1] = b0, out[2] = a0;
        out[3] = b1, out[4] = b0, out[5] = a1;
    }
}

// A cap is a fan from the ring's first vertex with s - 2 triangles, so six sides take 4 triangles
// or 12 indices. The start and end fans are wound in opposite orders, so they face away from each
// other.
void ProceduralRope::BuildCapTriangles(int k, int n, std::vector<int>& tris, bool breakable, bool split) const {
    const int s = ropeSides;
    if (s < 3) return;
    auto put = [&](size_t at, int a, int b, int c) {
        if (tris.size() < at + 3) tris.resize(at + 3, 0);
        tris[at] = a, tris[at + 1] = b, tris[at + 2] = c;
    };
    if (breakable) {
        const int g = 4 * (s + 1) * k;
        // The two caps of a link take 6 * (s - 2) indices together; link 2 of a six-sided rope
        // starts at 48.
        const size_t base = size_t(6 * (s - 2) * k);
        for (int j = 0; j <= s - 3; ++j) put(base + size_t(3 * j), g, g + j + 2, g + j + 1);
        // While joined, the end cap sits on the same ring of the next link that the side quads
        // reach. On a split, sides and cap both move back to this link's own end rings.
        const int e = k == n - 1 || split ? g + 3 * (s + 1) : g + 5 * (s + 1);
        for (int j = 0; j <= s - 3; ++j) put(base + size_t(3 * (s - 2) + 3 * j), e + j + 1, e + j + 2, e);
    } else {
        for (int j = 0; j <= s - 3; ++j) put(size_t(3 * j), 0, j + 2, j + 1);
        const int e = (n + 2) * (s + 1);
        for (int j = 0; j <= s - 3; ++j) put(size_t(3 * (s - 2) + 3 * j), e + j + 1, e + j + 2, e);
    }
}

// Index lists are sized by totalLinks but vertices come from AllLinks(), so the two counts must
// agree before this is called.
Ref<Mesh> ProceduralRope::MakeTubeMesh() {
    const bool breakable = IsBreakable();
    const int n = totalLinks;
    const int s = ropeSides;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Vector4> tangents;
    std::vector<BoneWeight> weights;
    TubeVertices(vertices, &uv, &tangents, &weights, breakable);
    std::vector<int> sides(size_t(6 * s * n), 0);
    // With 6 sides and 10 links this is 240 indices for a breakable rope, two caps per link, and
    // 24 for a plain one, two caps in all.
    std::vector<int> caps(size_t(breakable ? 6 * (s - 2) * n : 3 * (2 * s - 4)), 0);
    if (s < 3) caps.clear();
    if (breakable) {
        for (int k = 0; k < n; ++k) {
            BuildSideTriangles(k, n, sides, true, false);
            BuildCapTriangles(k, n, caps, true, false);
        }
    } else {
        BuildCapTriangles(0, n, caps, false, false);
        for (int k = 0; k < n; ++k) BuildSideTriangles(k, n, sides, false, false);
    }
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_name(name() + " tube");
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_boneWeights(std::move(weights));
    mesh->set_bindposes(BindPoses(AllLinks()));
    mesh->set_subMeshCount(2);
    // Submesh 0 holds the sides and submesh 1 the caps. The material lists and the bake depend on
    // this order.
    mesh->SetTriangles(std::move(sides), 0);
    mesh->SetTriangles(std::move(caps), 1);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->set_tangents(std::move(tangents));
    mesh->MarkDynamic();
    return mesh;
}

void ProceduralRope::BuildTubeMesh() {
    if (ropeDiameter < 0.01f) ropeDiameter = 0.01f;
    // Fewer than two sides leaves no tube to cap: build the thinnest closed one instead.
    if (ropeSides < 2) ropeSides = 3;
    // The lengths must be filled before MakeTubeMesh, because TubeVertices places the end rings by
    // them. A segment of length 3 with 6 links gives 0.5 for each of its links.
    linkLengths.assign(size_t(totalLinks), 0.0f);
    size_t g = 0;
    for (const RopeSegment& seg : segments)
        for (size_t k = 0; k < seg.links.size() && g < linkLengths.size(); ++k)
            linkLengths[g++] = seg.length / float(seg.linkCount > 0 ? seg.linkCount : 1);
    const Ref<Mesh> mesh = MakeTubeMesh();
    Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
    if (!skin) skin = gameObject()->AddComponent<SkinnedMeshRenderer>();
    skin->set_sharedMaterials({sideMaterial, capMaterial});
    std::vector<Ref<Transform>> boneTransforms;
    // Bones follow the order of AllLinks(), as the bind poses and bone indices do. A missing link
    // keeps an empty slot.
    for (const Ref<GameObject>& link : AllLinks()) boneTransforms.push_back(link ? link->transform() : Ref<Transform>());
    skin->set_bones(std::move(boneTransforms));
    skin->set_sharedMesh(mesh);
    skin->set_updateWhenOffscreen(true);
}

// Moves the vertices of the existing mesh and keeps its triangles, uv and weights, since none of
// them depends on the radius.
bool ProceduralRope::ChangeDiameter(float x) {
    const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
    if (ropeType != RopeType::Procedural || !skin || !skin->sharedMesh()) return false;
    ropeDiameter = Mathf::Max(x, 0.01f);
    std::vector<Vector3> vertices;
    TubeVertices(vertices, nullptr, nullptr, nullptr, IsBreakable());
    const Ref<Mesh> mesh = skin->sharedMesh();
    // Positions are replaced only if the vertex count still fits, because the mesh's triangles and
    // weights address vertices by index.
    if (vertices.size() == size_t(mesh->vertexCount())) mesh->set_vertices(std::move(vertices));
    mesh->set_bindposes(BindPoses(AllLinks()));
    mesh->RecalculateBounds();
    SetupLinkPhysics();
    return true;
}

// The side count sets the ring size and so shifts the indices, which calls for a whole new mesh.
// Link lengths are still those of the last BuildTubeMesh.
bool ProceduralRope::ChangeSides(int n) {
    const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
    if (ropeType != RopeType::Procedural || !skin) return false;
    ropeSides = Mathf::Max(n, 3);
    const Ref<Mesh> old = skin->sharedMesh();
    skin->set_sharedMesh(MakeTubeMesh());
    // The old mesh goes only after the renderer has been given the new one.
    if (old) {
        if (Application::isEditor() && !Application::isPlaying()) Object::DestroyImmediate(old);
        else Object::Destroy(old);
    }
    SetupLinkPhysics();
    return true;
}

void ProceduralRope::ApplyMaterials() {
    if (ropeType != RopeType::Procedural) return;
    if (const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>())
        skin->set_sharedMaterials({sideMaterial, capMaterial});
}

// Rewrites link k's entries in the caller's lists and does not touch the mesh itself. It assumes
// the four-ring breakable layout. For link 2 of a six-sided rope, side indices 72 to 107 and cap
// indices 48 to 71 change.
void ProceduralRope::SplitMeshAfterLink(int k, std::vector<int>& sides, std::vector<int>& caps) const {
    if (k < 0 || k >= totalLinks) return;
    BuildSideTriangles(k, totalLinks, sides, true, true);
    BuildCapTriangles(k, totalLinks, caps, true, true);
}

// Returns an empty reference when it refuses, with the reason in message. Success fills message
// too, so callers must test the result.
Ref<GameObject> ProceduralRope::BakeToStaticMesh(std::string& message) {
    if (Application::isEditor() && Application::isPlaying()) {
        message = "A rope cannot be baked while playing.";
        return {};
    }
    std::vector<Vector3> points;
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;
    const Ref<Transform> rope = transform();
    if (ropeType == RopeType::Procedural) {
        const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
        if (!skin || !skin->sharedMesh()) {
            message = "The rope has no tube to bake.";
            return {};
        }
        const Ref<Mesh> source = skin->sharedMesh();
        const std::vector<Ref<Transform>>& boneList = skin->bones();
        const std::vector<Matrix4x4>& binds = source->bindposes();
        const std::vector<BoneWeight>& weights = source->boneWeights();
        const std::vector<Vector3>& vertices = source->vertices();
        // Skins the tube on the CPU: a vertex goes through the bind pose into bone space, then
        // through the bone's current matrix to the world, summed by weight. Influences that are
        // negligible or lack a bone are left out without rescaling the others.
        for (size_t v = 0; v < vertices.size(); ++v) {
            Vector3 sum = Vector3::zero;
            if (v < weights.size()) {
                const BoneWeight& w = weights[v];
                const float ws[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
                const int bs[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
                for (int i = 0; i < 4; ++i) {
                    if (std::fabs(ws[i]) <= 0.00001f || bs[i] < 0 || size_t(bs[i]) >= boneList.size() ||
                        size_t(bs[i]) >= binds.size() || !boneList[size_t(bs[i])])
                        continue;
                    sum += boneList[size_t(bs[i])]->localToWorldMatrix().MultiplyPoint3x4(
                               binds[size_t(bs[i])].MultiplyPoint3x4(vertices[v])) * ws[i];
                }
            }
            points.push_back(sum);
        }
        mesh = Object::CreateObject<Mesh>();
        materials = {sideMaterial, capMaterial};
        mesh->set_subMeshCount(2);
        Vector3 centre = Vector3::zero;
        for (const Vector3& p : points) centre += p;
        if (!points.empty()) centre = centre / float(points.size());
        // With the rope moved to the centre for a moment, its inverse transform yields points
        // relative to that pivot. The points must already be in world space, since links parented
        // to the rope move with it.
        const Vector3 kept = rope->position();
        rope->set_position(centre);
        for (Vector3& p : points) p = rope->InverseTransformPoint(p);
        rope->set_position(kept);
        mesh->set_vertices(points);
        mesh->set_uv(source->uv());
        mesh->SetTriangles(source->GetTriangles(0), 0);
        if (source->subMeshCount() > 1) mesh->SetTriangles(source->GetTriangles(1), 1);
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        if (source->tangents().size() == vertices.size()) mesh->set_tangents(source->tangents());
        // From here the list carries just the pivot, which becomes the baked object's position
        // below.
        points.assign(1, centre);
    } else if (ropeType == RopeType::PrefabLinks) {
        if (!linkPrefab) {
            message = "The rope has no link prefab.";
            return {};
        }
        const Ref<Renderer> prefabRenderer = linkPrefab->GetComponent<Renderer>();
        const Ref<MeshFilter> filter = linkPrefab->GetComponent<MeshFilter>();
        if (!prefabRenderer) message = "The link prefab has no renderer.";
        else if (!filter) message = "The link prefab has no mesh filter.";
        else if (!filter->sharedMesh()) message = "The link prefab's mesh filter has no mesh.";
        if (!prefabRenderer || !filter || !filter->sharedMesh()) return {};
        // The link matrices put the copies of the prefab mesh into world space, so the merged mesh
        // has to be moved to its own centre afterwards.
        std::vector<CombineInstance> combine;
        for (const Ref<GameObject>& link : AllLinks())
            if (link) combine.push_back({filter->sharedMesh(), 0, link->transform()->localToWorldMatrix()});
        const Ref<Mesh> merged = Object::CreateObject<Mesh>();
        merged->CombineMeshes(combine, true, true);
        Vector3 centre = Vector3::zero;
        for (const Vector3& p : merged->vertices()) centre += p;
        if (merged->vertexCount() > 0) centre = centre / float(merged->vertexCount());
        // The scale is one because the baked object is given only a position and a rotation.
        const Matrix4x4 toLocal = Matrix4x4::TRS(centre, rope->rotation(), Vector3::one).inverse();
        std::vector<Vector3> local;
        for (const Vector3& p : merged->vertices()) local.push_back(toLocal.MultiplyPoint3x4(p));
        merged->set_vertices(std::move(local));
        merged->RecalculateBounds();
        mesh = merged;
        materials = prefabRenderer->sharedMaterials();
        points.assign(1, centre);
    } else if (ropeType == RopeType::BoneChain) {
        message = "A bone chain rope cannot be baked.";
        return {};
    } else {
        message = "This kind of rope cannot be baked.";
        return {};
    }
    const Ref<GameObject> baked = GameObject::Create(name() + kBakeSuffix);
    baked->transform()->SetPositionAndRotation(points[0], rope->rotation());
    baked->set_isStatic(true);
    baked->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    baked->AddComponent<MeshRenderer>()->set_sharedMaterials(materials);
    const Ref<MeshCollider> collider = baked->AddComponent<MeshCollider>();
    collider->set_convex(false);
    collider->set_sharedMesh(mesh);
    collider->set_material(linkPhysicsMaterial);
    // The rope is switched off, not destroyed, so it can be activated again.
    gameObject()->SetActive(false);
    message = "The rope was baked.";
    return baked;
}

}  // namespace game
