#pragma once
// Timed morphs that blend a mesh through a row of key meshes: the shown mesh's vertex positions
// (and, if asked, its vertex colours) follow the morph value key by key. Key i is the shape at
// curve output i / (n - 1). Keys must number two or more and share the first one's vertex
// count; otherwise the morpher stays inert and the object keeps the shape it has.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/core/TimedMorphBase.h"

namespace game {

// The blend of the keys for curve output c: key k towards key k + 1 by f.
struct KeyframeSegment {
    int key = 0;
    float blend = 0.0f;
    static KeyframeSegment For(float c, int keyCount);
};

// Shared key data and blending of the two morphers.
class KeyframeBlend {
public:
    // Keys present, at least two, all with the working mesh's vertex count; logs and answers
    // false otherwise.
    static bool KeysUsable(const std::vector<Ref<Mesh>>& keys, const std::string& owner);
    static bool CountsMatch(const std::vector<Ref<Mesh>>& keys, int vertexCount, const std::string& owner);
    void Take(const std::vector<Ref<Mesh>>& keys, bool positions, bool colours);
    // Into the work arrays.
    void BlendPositions(float c);
    void BlendColours(float c);
    // Blends for curve output c and gives the mesh the result (its bounds follow the positions).
    void WriteInto(Mesh& mesh, float c, bool positions, bool colours);

    std::vector<Vector3> Positions;
    std::vector<std::vector<Vector3>> KeyPositions;
    std::vector<Color32> Colours;
    std::vector<std::vector<Color32>> KeyColours;
};

class MeshKeyframeMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(MeshKeyframeMorpher, TimedMorphBase)
public:
    static constexpr int kBlendMode = 0;
    static constexpr int kBakedMode = 1;

    void Reflect(Reflector& r) override;
    void Apply(float value) override;
    // Leaves the outputs alone until the working mesh exists.
    void GetInfo(int& vertexCount, bool& positions, bool& colours, bool& realTime) const;

    std::vector<Ref<Mesh>> Keys;
    Ref<Mesh> WorkingMesh;
    int BakedFrame = 0;
    std::vector<std::vector<Vector3>> BakedPositions;
    std::vector<std::vector<Color32>> BakedColours;
    int ActiveMode = 0;
    bool ActivePositions = true;
    bool ActiveColours = false;
    int BakeSteps = 16;
    int Mode = 0;
    bool MorphPositions = true;
    bool MorphColours = false;
    AnimationCurve Curve;
    float Value = 0.0f;

    const KeyframeBlend& get_Blend() const { return blend_; }

protected:
    void Start() override;
    void Update() override;
    // The working mesh is this morpher's private copy: it goes with it.
    void OnDestroy() override;

private:
    void Bake();
    KeyframeBlend blend_;
    bool ready_ = false;
};

class SkinnedMeshKeyframeMorpher : public TimedMorphBase {
    ENGINE_COMPONENT(SkinnedMeshKeyframeMorpher, TimedMorphBase)
public:
    void Reflect(Reflector& r) override;
    // Also weighs the animator's first two layers by the value, at once.
    void Apply(float value) override;
    void GetInfo(int& vertexCount, bool& positions, bool& colours, bool& realTime) const;
    // A new mesh with the source's vertex data, triangles, skin, bounds, colours and name.
    static Ref<Mesh> CopyMesh(const Ref<Mesh>& source);

    std::vector<Ref<Mesh>> Keys;
    Ref<Mesh> WorkingMesh;
    Ref<Mesh> SourceMesh;
    int ActiveMode = 0;
    bool ActivePositions = true;
    bool ActiveColours = false;
    int Mode = 0;
    bool MorphPositions = true;
    bool MorphColours = false;
    AnimationCurve Curve;
    float Value = 0.0f;
    bool ScaleTargetEnabled = false;
    AnimationCurve ScaleCurve;
    Ref<Transform> ScaleTarget;
    Ref<SkinnedMeshRenderer> Renderer;
    Ref<engine::Animator> Animator;

    const KeyframeBlend& get_Blend() const { return blend_; }

protected:
    void Start() override;
    void Update() override;
    // The copy goes with the morpher; a renderer left behind shows its own mesh again.
    void OnDestroy() override;

private:
    KeyframeBlend blend_;
    bool ready_ = false;
};

}  // namespace game
