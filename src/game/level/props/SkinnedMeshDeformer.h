#pragma once
// Morph targets for a skinned mesh: each direct child of a targets root carries a target shape
// (its mesh filter's mesh) and a MeshVertexCache with a weight; the deformer adds the weighted
// offsets of every target from the base shape to the base positions. The renderer is given a
// mesh of its own at initialisation, so that neither the mesh asset nor other renderers sharing
// it morph. Beside it: a group that returns its deformers to the base shape, a gizmo drawer for
// bones, a legacy-animation phase offset and an empty marker.
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"

namespace game {

class MeshVertexCache : public MonoBehaviour {
    ENGINE_COMPONENT(MeshVertexCache, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float Weight() const { return weight; }
    // Marks the target dirty, whatever the value.
    void SetWeight(float w) {
        weight = w;
        dirty_ = true;
    }
    bool IsDirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }
    // The mesh filter's mesh, looked up once and kept.
    Ref<Mesh> GetMesh();
    // The target positions, read once and kept while not empty.
    const std::vector<Vector3>& GetVertices();
    const std::vector<int>& ChangedIndices() const { return changedIndices_; }
    // The vertices where this target differs from the base (by a squared distance above 1e-5),
    // compared over the smaller of the two vertex counts.
    void ComputeChangedIndices(const Ref<Mesh>& baseMesh);

    float weight = 0.0f;

    static constexpr float kChangeThresholdSqr = 1e-5f;

private:
    bool dirty_ = false;
    Ref<Mesh> mesh_;
    std::vector<Vector3> vertices_;
    std::vector<int> changedIndices_;
};

class SkinnedMeshDeformer : public MonoBehaviour {
    ENGINE_COMPONENT(SkinnedMeshDeformer, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void RefreshTargets() { CollectTargets(); }
    // Initialises on first use (throws NullReferenceException without a skinned renderer), then
    // applies the weights.
    void UpdateDeformation();
    void ResetDeformation() { ResetToBase(); }
    // Throws NullReferenceException before the targets were collected.
    const std::vector<Ref<MeshVertexCache>>& Targets() const;
    bool HasPendingChanges() const;

    void CollectTargets();
    // Gives every target child a cache (adding one where missing), the target material on its
    // renderer, which it hides, and its changed indices against the base.
    void PrepareTargets();
    // Every weight to 0 (and dirty), and the base shape back on the renderer's mesh.
    void ResetToBase();
    void ApplyTargets();
    // A new mesh with the source's data; throws NullReferenceException for a missing one.
    static Ref<Mesh> CopyMesh(const Ref<Mesh>& mesh);

    Ref<GameObject> targetsRoot;
    Ref<Material> targetMaterial;
    bool recalculateBoundsOnReset = false;

    Ref<Mesh> BaseMesh() const { return baseMesh_; }
    Ref<SkinnedMeshRenderer> DeformedRenderer() const { return renderer_; }

    // Weights at or below this add nothing.
    static constexpr float kWeightThreshold = 0.01f;

protected:
    // Shapes the mesh at its scene weights.
    void Start() override;
    // Re-applies while a target's weight changed, then clears the flags.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Ref<SkinnedMeshRenderer> renderer_;
    Ref<Mesh> baseMesh_;
    Ref<Mesh> ownMesh_;  // the renderer's private copy, made at initialisation
    std::vector<Vector3> baseVertices_;
    std::vector<Vector3> resetBuffer_;
    std::unique_ptr<std::vector<Ref<MeshVertexCache>>> targets_;
};

class SkinnedMeshDeformerGroup : public MonoBehaviour {
    ENGINE_COMPONENT(SkinnedMeshDeformerGroup, MonoBehaviour)
public:
    // ResetToBase on every deformer of the object and its active descendants.
    void ResetAll();
};

class SkeletonGizmoDrawer : public MonoBehaviour {
    ENGINE_COMPONENT(SkeletonGizmoDrawer, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void CollectRenderers();
    // While playing: a cyan line from each bone to its parent, and red, green and blue axes.
    void DrawGizmos();

    bool drawBoneLines = false;
    bool drawBoneAxes = false;
    float axisLength = 1.0f;

protected:
    void Start() override { CollectRenderers(); }
    void OnDrawGizmos() override { DrawGizmos(); }

private:
    std::unique_ptr<std::vector<Ref<SkinnedMeshRenderer>>> renderers_;
};

class LegacyAnimationPhaseOffset : public MonoBehaviour {
    ENGINE_COMPONENT(LegacyAnimationPhaseOffset, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Clamps the phase to [0, 1] and puts every clip of the object's Animation at that share of
    // its length; without an Animation it warns and does nothing.
    void ApplyPhase();

    float phase = 0.0f;

protected:
    void Start() override { ApplyPhase(); }
};

// A marker with no data and no behaviour.
class EmptyMarkerBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(EmptyMarkerBehaviour, MonoBehaviour)
};

}  // namespace game
