#pragma once
// A double-sided truncated cone around the object's vertical axis (narrow at the top, wide at
// the bottom with the default settings), with normals, texture coordinates and tangents,
// written into the object's mesh filter: an outward and an inward shell merged into one mesh.
// Its dimensions live in a settings asset that several objects may share. It builds when it
// starts.
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class ConeMeshSettings : public ScriptableObject {
    ENGINE_TYPE(ConeMeshSettings, ScriptableObject)
public:
    void Reflect(Reflector& r) override;

    float topRadius = 1.0f;     // the ring at height 0
    float bottomRadius = 5.0f;  // the ring at depth `height`
    float height = 10.0f;       // the cone reaches down along -y
    int segmentsAround = 25;    // at least 1
    int segmentsAlong = 6;      // at least 1

    // More segments than this is broken data, refused rather than built (it would not fit in
    // memory or in a mesh's indices).
    static constexpr int kMaxSegments = 1024;
};

// Lengyel's per-vertex tangents from the mesh's triangles, positions, texture coordinates and
// normals, stored in the mesh; w is the handedness of the texture's v direction.
void SolveTangents(Mesh& mesh);

class TangentMeshCombiner : public MonoBehaviour {
    ENGINE_COMPONENT(TangentMeshCombiner, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Both shells merged into the mesh filter's mesh. Without settings or a mesh filter it stops
    // on the missing reference (NullReferenceException) and the filter's mesh stays.
    void Build();
    // One side; throws NullReferenceException without settings and ArgumentException for more
    // segments than ConeMeshSettings::kMaxSegments.
    Ref<Mesh> BuildShell(bool inner);

    // Read and write the settings; writing does not rebuild.
    float get_TopRadius() const;
    void set_TopRadius(float v);
    float get_BottomRadius() const;
    void set_BottomRadius(float v);
    float get_Height() const;
    void set_Height(float v);
    int get_SegmentsAround() const;
    void set_SegmentsAround(int v);
    int get_SegmentsAlong() const;
    void set_SegmentsAlong(int v);

    Ref<ConeMeshSettings> settings;

protected:
    void Start() override;

private:
    ConeMeshSettings& Settings() const;
};

}  // namespace game
