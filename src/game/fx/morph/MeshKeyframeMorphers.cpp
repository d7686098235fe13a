/*
 * Blends a mesh's vertices from a row of key meshes: the stored morph value goes through a curve
 * to give a place along the keys, and the result is written into a working mesh on update. Start
 * checks for null keys, then for two keys, then for equal vertex counts, and sets ready_ only when
 * all pass, because the blending indexes the key arrays unchecked. The plain morpher blends live
 * or picks frames baked at start; the skinned one only blends live. Both destroy their working
 * mesh when they go.
 */
#include "game/fx/morph/MeshKeyframeMorphers.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/morph/TimedMorphs.h"

namespace game {

// ---- blending ----

KeyframeSegment KeyframeSegment::For(float c, int keyCount) {
    // With four keys, c = 0.5 gives along = 1.5, so key 1 is blended half way towards key 2. At c
    // = 1 along is 3 and the clamp holds k at 2 with a blend of 1, so k + 1 stays a valid key.
    // keyCount must be at least 2, or the clamp's bounds cross.
    const float along = c * float(keyCount - 1);
    const int k = std::clamp(int(std::floor(along)), 0, keyCount - 2);
    return {k, Mathf::Clamp01(along - float(k))};
}

// Null keys are looked for first, so after a true answer callers may dereference any key; an empty
// list passes the loop and fails on the count.
bool KeyframeBlend::KeysUsable(const std::vector<Ref<Mesh>>& keys, const std::string& owner) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (!keys[i]) {
            DebugLog::Log(owner + ": key " + std::to_string(i) + " is missing");
            return false;
        }
    if (keys.size() < 2) {
        DebugLog::Log(owner + ": it takes two keys or more");
        return false;
    }
    return true;
}

// Dereferences the keys unchecked, so KeysUsable must have passed. Equal counts are what let the
// blends read two keys with one index.
bool KeyframeBlend::CountsMatch(const std::vector<Ref<Mesh>>& keys, int vertexCount, const std::string& owner) {
    for (const Ref<Mesh>& key : keys)
        if (key->vertexCount() != vertexCount) {
            DebugLog::Log(owner + ": a key has " + std::to_string(key->vertexCount()) + " vertices, the mesh " +
                          std::to_string(vertexCount));
            return false;
        }
    return true;
}

// Copies the key data out of the meshes once. A channel not asked for is left untouched, so its
// arrays stay empty and WriteInto skips it.
void KeyframeBlend::Take(const std::vector<Ref<Mesh>>& keys, bool positions, bool colours) {
    const size_t count = size_t(keys.front()->vertexCount());
    if (positions) {
        Positions.assign(count, Vector3::zero);
        KeyPositions.clear();
        for (const Ref<Mesh>& key : keys) KeyPositions.push_back(key->vertices());
    }
    if (colours) {
        Colours.assign(count, Color32(255, 255, 255, 255));
        KeyColours.clear();
        for (const Ref<Mesh>& key : keys) {
            std::vector<Color32> c = key->colors32();
            // A key without colours is white.
            c.resize(count, Color32(255, 255, 255, 255));
            KeyColours.push_back(std::move(c));
        }
    }
}

void KeyframeBlend::BlendPositions(float c) {
    if (KeyPositions.size() < 2) return;
    const KeyframeSegment s = KeyframeSegment::For(c, int(KeyPositions.size()));
    const std::vector<Vector3>& a = KeyPositions[size_t(s.key)];
    const std::vector<Vector3>& b = KeyPositions[size_t(s.key) + 1];
    for (size_t i = 0; i < Positions.size(); ++i) Positions[i] = Vector3::Lerp(a[i], b[i], s.blend);
}

void KeyframeBlend::BlendColours(float c) {
    if (KeyColours.size() < 2) return;
    const KeyframeSegment s = KeyframeSegment::For(c, int(KeyColours.size()));
    const std::vector<Color32>& a = KeyColours[size_t(s.key)];
    const std::vector<Color32>& b = KeyColours[size_t(s.key) + 1];
    for (size_t i = 0; i < Colours.size(); ++i) Colours[i] = Color32::Lerp(a[i], b[i], s.blend);
}

void KeyframeBlend::WriteInto(Mesh& mesh, float c, bool positions, bool colours) {
    if (positions && !Positions.empty()) {
        BlendPositions(c);
        mesh.set_vertices(Positions);
        mesh.RecalculateBounds();
    }
    if (colours && !KeyColours.empty()) {
        BlendColours(c);
        mesh.set_colors32(Colours);
    }
}

// ---- MeshKeyframeMorpher ----

void MeshKeyframeMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Keys", Keys);
    r.Field("BakeSteps", BakeSteps);
    r.Field("Mode", Mode);
    r.Field("MorphPositions", MorphPositions);
    r.Field("MorphColours", MorphColours);
    r.Field("Curve", Curve);
    r.Field("Value", Value);
}

void MeshKeyframeMorpher::Apply(float value) { Value = Mathf::Clamp01(value); }

void MeshKeyframeMorpher::GetInfo(int& vertexCount, bool& positions, bool& colours, bool& realTime) const {
    if (!WorkingMesh) return;
    vertexCount = WorkingMesh->vertexCount();
    positions = ActivePositions;
    colours = ActiveColours;
    realTime = Mode == kBlendMode;
}

void MeshKeyframeMorpher::Start() {
    ActiveMode = Mode;
    ActivePositions = MorphPositions;
    ActiveColours = MorphColours;
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    const std::string owner = "MeshKeyframeMorpher on " + gameObject()->name();
    if (!filter) {
        SetupFault::Report(*this, owner + ": no mesh filter");
        return;
    }
    if (!KeyframeBlend::KeysUsable(Keys, owner)) return;
    // The first key goes in before mesh() is asked for, so the working mesh starts as that key and
    // its vertex count is the one the others are held to.
    filter->set_sharedMesh(Keys.front());
    WorkingMesh = filter->mesh();
    if (!KeyframeBlend::CountsMatch(Keys, WorkingMesh->vertexCount(), owner)) return;
    blend_.Take(Keys, ActivePositions, MorphColours);
    if (ActiveMode == kBakedMode) Bake();
    ready_ = true;
}

// Samples the curve at steps + 1 even points, both ends included: BakeSteps = 4 gives five frames,
// at 0, 0.25, 0.5, 0.75 and 1. A later change to the curve does not show in baked mode. Without a
// curve every frame is the first key.
void MeshKeyframeMorpher::Bake() {
    BakedPositions.clear();
    BakedColours.clear();
    const int steps = std::max(BakeSteps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float c = morph::HasCurve(Curve) ? Curve.Evaluate(Mathf::Clamp01(float(i) / float(steps))) : 0.0f;
        if (ActivePositions) {
            blend_.BlendPositions(c);
            BakedPositions.push_back(blend_.Positions);
        }
        if (ActiveColours) {
            blend_.BlendColours(c);
            BakedColours.push_back(blend_.Colours);
        }
    }
}

void MeshKeyframeMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    if (!ready_ || !WorkingMesh) return;
    if (ActiveMode == kBlendMode) {
        if (!morph::HasCurve(Curve)) return;
        blend_.WriteInto(*WorkingMesh, Curve.Evaluate(Value), ActivePositions, MorphColours);
    } else if (ActiveMode == kBakedMode) {
        const int steps = std::max(BakeSteps, 1);
        // Truncates to the frame at or below the value: with 16 steps, 0.5 shows frame 8 and 0.99
        // still shows frame 15. Frames are not blended with each other.
        BakedFrame = std::clamp(int(float(steps) * Value), 0, steps);
        if (ActivePositions && size_t(BakedFrame) < BakedPositions.size())
            WorkingMesh->set_vertices(BakedPositions[size_t(BakedFrame)]);
        if (ActiveColours && size_t(BakedFrame) < BakedColours.size())
            WorkingMesh->set_colors32(BakedColours[size_t(BakedFrame)]);
        WorkingMesh->RecalculateBounds();
    }
}

void MeshKeyframeMorpher::OnDestroy() {
    if (WorkingMesh) Object::Destroy(WorkingMesh);
    Super::OnDestroy();
}

// ---- SkinnedMeshKeyframeMorpher ----

void SkinnedMeshKeyframeMorpher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Keys", Keys);
    r.Field("Mode", Mode);
    r.Field("MorphPositions", MorphPositions);
    r.Field("MorphColours", MorphColours);
    r.Field("Curve", Curve);
    r.Field("Value", Value);
    r.Field("ScaleTargetEnabled", ScaleTargetEnabled);
    r.Field("ScaleCurve", ScaleCurve);
    r.Field("ScaleTarget", ScaleTarget);
    r.Field("Animator", Animator);
}

void SkinnedMeshKeyframeMorpher::Apply(float value) {
    Value = Mathf::Clamp01(value);
    if (!Animator) {
        SetupFault::Report(*this, "SkinnedMeshKeyframeMorpher: no animator");
        return;
    }
    // A value of 0.25 weighs layer 0 by 0.75 and layer 1 by 0.25. This does not wait for ready_,
    // so the animator follows even when the keys are unusable.
    Animator->SetLayerWeight(0, 1.0f - Value);
    Animator->SetLayerWeight(1, Value);
}

void SkinnedMeshKeyframeMorpher::GetInfo(int& vertexCount, bool& positions, bool& colours, bool& realTime) const {
    if (!WorkingMesh) return;
    vertexCount = WorkingMesh->vertexCount();
    positions = ActivePositions;
    colours = ActiveColours;
    realTime = Mode == 0;
}

void SkinnedMeshKeyframeMorpher::OnDestroy() {
    // The renderer gets its source mesh back before the copy is destroyed, so it is not left with
    // a dead mesh. If it has been given another mesh meanwhile, the handles differ and that mesh
    // stays.
    if (Renderer && WorkingMesh && Renderer->sharedMesh().SameHandle(WorkingMesh)) Renderer->set_sharedMesh(SourceMesh);
    if (WorkingMesh) Object::Destroy(WorkingMesh);
    Super::OnDestroy();
}

Ref<Mesh> SkinnedMeshKeyframeMorpher::CopyMesh(const Ref<Mesh>& source) {
    if (!source) return Ref<Mesh>();
    return Object::CreateObject<Mesh>(*source);
}

void SkinnedMeshKeyframeMorpher::Start() {
    ActiveMode = Mode;
    ActivePositions = MorphPositions;
    ActiveColours = MorphColours;
    Renderer = GetComponent<SkinnedMeshRenderer>();
    const std::string owner = "SkinnedMeshKeyframeMorpher on " + gameObject()->name();
    if (!KeyframeBlend::KeysUsable(Keys, owner)) return;
    if (!Renderer || !Renderer->sharedMesh()) {
        SetupFault::Report(*this, owner + ": no skinned mesh to morph");
        return;
    }
    // Other renderers may share this mesh, so a copy is morphed in its place. If the counts then
    // differ, the copy stays on the renderer in the source's shape until OnDestroy.
    SourceMesh = Renderer->sharedMesh();
    WorkingMesh = CopyMesh(SourceMesh);
    Renderer->set_sharedMesh(WorkingMesh);
    if (!KeyframeBlend::CountsMatch(Keys, WorkingMesh->vertexCount(), owner)) return;
    blend_.Take(Keys, ActivePositions, MorphColours);
    ready_ = true;
}

void SkinnedMeshKeyframeMorpher::Update() {
    Value = Mathf::Clamp01(Value);
    if (!ready_ || !WorkingMesh || ActiveMode != 0 || !morph::HasCurve(Curve)) return;
    const float c = Curve.Evaluate(Value);
    blend_.WriteInto(*WorkingMesh, c, ActivePositions, MorphColours);
    if (ScaleTargetEnabled && ScaleTarget && morph::HasCurve(ScaleCurve)) {
        // The scale curve is fed the morph curve's output, not Value: if Curve turns 0.5 into 0.8,
        // the scale is ScaleCurve at 0.8.
        const float s = ScaleCurve.Evaluate(c);
        ScaleTarget->set_localScale(Vector3(s, s, s));
    }
}

}  // namespace game
