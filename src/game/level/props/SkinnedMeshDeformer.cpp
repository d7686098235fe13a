/*
 * Morphs a skinned mesh by blending weighted vertex offsets from target meshes onto a stored base
 * shape. The children of the targets root carry vertex caches that hold a weight, a dirty mark and
 * the indices where their shape differs from the base. The deformer copies the renderer's mesh on
 * first use, then rebuilds the vertices whenever LateUpdate finds a dirty target. Set-up order
 * matters: the base copy must exist before the changed indices can be computed, and those before a
 * morph can show. A group reset, a skeleton drawer and a phase offset for legacy animations stand
 * beside it.
 */
#include "game/level/props/SkinnedMeshDeformer.h"

#include "engine/animation/Animation.h"
#include "engine/io/Application.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Gizmos.h"
#include "game/core/SetupFault.h"

namespace game {

// ---- MeshVertexCache -------------------------------------------------------------------

void MeshVertexCache::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("weight", weight);
    // Scene scripts and animation events set weights by name.
    r.Method("SetWeight", &MeshVertexCache::SetWeight);
    r.Method("ClearDirty", &MeshVertexCache::ClearDirty);
}

// The mesh is looked up on first need and then kept. Without a mesh filter the result is null, and
// the next call tries again.
Ref<Mesh> MeshVertexCache::GetMesh() {
    if (!mesh_)
        if (const Ref<MeshFilter> filter = GetComponent<MeshFilter>()) mesh_ = filter->sharedMesh();
    return mesh_;
}

// The vertices are copied once, so later edits to the mesh do not show up here. The returned
// reference points into this cache and lives no longer than it does.
const std::vector<Vector3>& MeshVertexCache::GetVertices() {
    if (vertices_.empty())
        if (const Ref<Mesh> m = GetMesh()) vertices_ = m->vertices();
    return vertices_;
}

// Keeping just the differing indices spares ApplyTargets from walking the full mesh for each
// target. The list is cleared first, so a missing base or mesh leaves it empty and the target has
// no effect.
void MeshVertexCache::ComputeChangedIndices(const Ref<Mesh>& baseMesh) {
    changedIndices_.clear();
    const Ref<Mesh> own = baseMesh ? GetMesh() : Ref<Mesh>();
    if (!baseMesh || !own) return;
    const std::vector<Vector3>& mine = own->vertices();
    const std::vector<Vector3>& base = baseMesh->vertices();
    if (mine.size() != base.size())
        SetupFault::Report(*this, "the morph target has " + std::to_string(mine.size()) + " vertices, its base " +
                                      std::to_string(base.size()));
    // Only the common length is compared: 100 vertices against 98 covers indices 0 to 97.
    const size_t count = std::min(mine.size(), base.size());
    for (size_t i = 0; i < count; ++i)
        if ((mine[i] - base[i]).sqrMagnitude() > kChangeThresholdSqr) changedIndices_.push_back(static_cast<int>(i));
}

// ---- SkinnedMeshDeformer ---------------------------------------------------------------

void SkinnedMeshDeformer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("targetsRoot", targetsRoot);
    r.Field("targetMaterial", targetMaterial);
    r.Field("recalculateBoundsOnReset", recalculateBoundsOnReset);
}

// The caller owns the copy and must destroy it. A null mesh throws.
Ref<Mesh> SkinnedMeshDeformer::CopyMesh(const Ref<Mesh>& mesh) {
    if (!mesh) throw engine::NullReferenceException("no mesh to copy");
    const Mesh& s = *mesh;
    Ref<Mesh> copy = Object::CreateObject<Mesh>();
    copy->set_vertices(s.vertices());
    copy->set_normals(s.normals());
    copy->set_tangents(s.tangents());
    // The submesh count is set before the triangles, which are written into those slots, and the
    // vertices come earlier still because the triangles index them.
    copy->set_subMeshCount(s.subMeshCount());
    for (int i = 0; i < s.subMeshCount(); ++i) copy->SetTriangles(s.GetTriangles(i), i);
    copy->set_uv(s.uv());
    copy->set_uv2(s.uv2());
    copy->set_bindposes(s.bindposes());
    copy->set_boneWeights(s.boneWeights());
    copy->set_bounds(s.bounds());
    copy->set_colors(s.colors());
    copy->set_name(s.name());
    return copy;
}

// The first call makes the base mesh that PrepareTargets compares against. The morph is applied
// again afterwards because the changed indices are not known until then, and the dirty marks are
// cleared since their weights are now shown.
void SkinnedMeshDeformer::Start() {
    UpdateDeformation();
    PrepareTargets();
    // Preparing may have given children their first cache.
    CollectTargets();
    ApplyTargets();
    // Without a targets root there is nothing to morph.
    if (!targets_) return;
    for (const Ref<MeshVertexCache>& t : *targets_)
        if (t) t->ClearDirty();
}

// Running after the Update calls lets weights set there show in the same frame. Clearing the marks
// afterwards keeps the mesh from being rebuilt until a weight changes again.
void SkinnedMeshDeformer::LateUpdate() {
    if (!targets_ || !HasPendingChanges()) return;
    UpdateDeformation();
    for (const Ref<MeshVertexCache>& t : *targets_)
        if (t) t->ClearDirty();
}

// Both meshes are copies made by UpdateDeformation, so this component has to destroy them; the
// renderer's original asset is left alone.
void SkinnedMeshDeformer::OnDestroy() {
    if (baseMesh_) Object::Destroy(baseMesh_);
    if (ownMesh_) Object::Destroy(ownMesh_);
}

// The first successful call sets up the copies; later ones just apply the weights. If the renderer
// has no mesh, CopyMesh throws before the base is set, so the next call tries the set-up again.
void SkinnedMeshDeformer::UpdateDeformation() {
    if (renderer_ && baseMesh_) {
        ApplyTargets();
        return;
    }
    renderer_ = GetComponent<SkinnedMeshRenderer>();
    if (!renderer_) throw engine::NullReferenceException("no skinned mesh renderer to deform on " + name());
    const Ref<Mesh> shared = renderer_->sharedMesh();
    baseMesh_ = CopyMesh(shared);
    // The morph goes into a mesh of this renderer's own: writing into the shared one would
    // change the asset and every other renderer showing it.
    ownMesh_ = CopyMesh(shared);
    ownMesh_->MarkDynamic();
    renderer_->set_sharedMesh(ownMesh_);
    resetBuffer_.assign(size_t(ownMesh_->vertexCount()), Vector3::zero);
    // The morph is measured from these vertices, which stay at the rest shape while the renderer's
    // own mesh changes.
    baseVertices_ = baseMesh_->vertices();
    CollectTargets();
    ApplyTargets();
}

// Throws until CollectTargets has run with a targets root; LateUpdate tests the pointer first for
// that reason.
const std::vector<Ref<MeshVertexCache>>& SkinnedMeshDeformer::Targets() const {
    if (!targets_) throw engine::NullReferenceException("the targets have not been collected");
    return *targets_;
}

bool SkinnedMeshDeformer::HasPendingChanges() const {
    for (const Ref<MeshVertexCache>& t : Targets())
        if (t->IsDirty()) return true;
    return false;
}

// A null list means that no root was set, an empty one that the root has no caches. Only direct
// children are looked at, and a refill replaces the former entries.
void SkinnedMeshDeformer::CollectTargets() {
    if (!targetsRoot) return;
    if (!targets_) targets_ = std::make_unique<std::vector<Ref<MeshVertexCache>>>();
    targets_->clear();
    const Ref<Transform> root = targetsRoot->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (const Ref<MeshVertexCache> cache = root->GetChild(i)->GetComponent<MeshVertexCache>()) targets_->push_back(cache);
}

void SkinnedMeshDeformer::PrepareTargets() {
    if (!targetsRoot) return;
    const Ref<Transform> root = targetsRoot->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        const Ref<GameObject> child = root->GetChild(i)->gameObject();
        Ref<MeshVertexCache> cache = child->GetComponent<MeshVertexCache>();
        if (!cache) cache = child->AddComponent<MeshVertexCache>();
        // The targets serve as shape data, so their own renderers are switched off.
        if (const Ref<Renderer> r = child->GetComponent<Renderer>()) {
            r->set_material(targetMaterial);
            r->set_enabled(false);
        }
        cache->ComputeChangedIndices(baseMesh_);
    }
}

void SkinnedMeshDeformer::ApplyTargets() {
    if (!targets_ || !renderer_) return;
    const Ref<Mesh> mesh = renderer_->sharedMesh();
    if (!mesh) return;
    // Starting from the base on each call keeps weights from piling up over frames. With a base x
    // of 1, a target x of 3 and a weight of 0.5, the vertex lands at 2; offsets of further targets
    // are added on top.
    std::vector<Vector3> positions(size_t(mesh->vertexCount()));
    for (size_t i = 0; i < positions.size() && i < baseVertices_.size(); ++i) positions[i] = baseVertices_[i];
    for (const Ref<MeshVertexCache>& target : *targets_) {
        if (!target) continue;
        const float w = target->Weight();
        // Written as a negation, the test skips a NaN weight as well as a tiny one.
        if (!(w > kWeightThreshold)) continue;
        const std::vector<Vector3>& shape = target->GetVertices();
        for (int t : target->ChangedIndices()) {
            const size_t k = size_t(t);
            // The indices date from PrepareTargets, and the arrays may differ in length, so each
            // index is checked against all three.
            if (k >= shape.size() || k >= baseVertices_.size() || k >= positions.size()) continue;
            const Vector3 d = shape[k] - baseVertices_[k];
            if (d.sqrMagnitude() > MeshVertexCache::kChangeThresholdSqr) positions[k] = positions[k] + d * w;
        }
    }
    mesh->set_vertices(std::move(positions));
    mesh->RecalculateBounds();
}

// The weights go to zero and the base shape is written straight away, without waiting for
// LateUpdate. The targets must have been collected, or Targets throws.
void SkinnedMeshDeformer::ResetToBase() {
    for (const Ref<MeshVertexCache>& t : Targets()) t->SetWeight(0.0f);
    if (!renderer_) return;
    const Ref<Mesh> mesh = renderer_->sharedMesh();
    if (!mesh) return;
    resetBuffer_.assign(size_t(mesh->vertexCount()), Vector3::zero);
    for (size_t i = 0; i < resetBuffer_.size() && i < baseVertices_.size(); ++i) resetBuffer_[i] = baseVertices_[i];
    mesh->set_vertices(resetBuffer_);
    if (recalculateBoundsOnReset) mesh->RecalculateBounds();
}

// ---- SkinnedMeshDeformerGroup ----------------------------------------------------------

void SkinnedMeshDeformerGroup::ResetAll() {
    // Covers the deformers on this object and below it; each must have collected its targets, as
    // ResetToBase requires.
    for (const Ref<SkinnedMeshDeformer>& d : GetComponentsInChildren<SkinnedMeshDeformer>()) d->ResetToBase();
}

// ---- SkeletonGizmoDrawer ---------------------------------------------------------------

void SkeletonGizmoDrawer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("drawBoneLines", drawBoneLines);
    r.Field("drawBoneAxes", drawBoneAxes);
    r.Field("axisLength", axisLength);
}

// Takes a snapshot: renderers added later are not drawn until this runs again. It has to run
// before DrawGizmos is called in play mode, which throws otherwise.
void SkeletonGizmoDrawer::CollectRenderers() {
    renderers_ = std::make_unique<std::vector<Ref<SkinnedMeshRenderer>>>(GetComponentsInChildren<SkinnedMeshRenderer>());
}

void SkeletonGizmoDrawer::DrawGizmos() {
    if (!Application::isPlaying()) return;
    if (!renderers_) throw engine::NullReferenceException("the renderers have not been collected");
    // The gizmo colour is shared by whatever draws gizmos, so it is saved here and put back after
    // the loop.
    const Color saved = Gizmos::color();
    for (const Ref<SkinnedMeshRenderer>& r : *renderers_) {
        for (const Ref<Transform>& bone : r->bones()) {
            if (!drawBoneLines && !drawBoneAxes) continue;
            const Vector3 at = bone->position();
            if (drawBoneLines)
                if (const Ref<Transform> parent = bone->parent()) {
                    Gizmos::set_color(Color::cyan);
                    Gizmos::DrawLine(at, parent->position());
                }
            if (drawBoneAxes) {
                Gizmos::set_color(Color::red);
                Gizmos::DrawLine(at, at + bone->right() * axisLength);
                Gizmos::set_color(Color::green);
                Gizmos::DrawLine(at, at + bone->up() * axisLength);
                Gizmos::set_color(Color::blue);
                Gizmos::DrawLine(at, at + bone->forward() * axisLength);
            }
        }
    }
    Gizmos::set_color(saved);
}

// ---- LegacyAnimationPhaseOffset --------------------------------------------------------

void LegacyAnimationPhaseOffset::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("phase", phase);
}

void LegacyAnimationPhaseOffset::ApplyPhase() {
    const Ref<Animation> animation = GetComponent<Animation>();
    if (!animation) {
        SetupFault::Report(*this, "no legacy Animation to offset");
        return;
    }
    // The clamped value is written back to the field, so a phase of 1.5 reads as 1 afterwards.
    phase = Mathf::Clamp01(phase);
    // The same share of its own length goes to each state: a phase of 0.25 puts a 4 second clip at
    // 1 second and a 2 second clip at 0.5.
    for (const Ref<AnimationState>& state : animation->states()) state->set_time(state->length() * phase);
}

}  // namespace game
