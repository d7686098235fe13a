#pragma once
// Keeps what a rope became while playing inside the editor: when play ends a rope stores a
// snapshot of its declared fields, its transforms, its links' transforms, its joint flags and
// its tube mesh; when it starts again outside play the snapshot is put back and dropped. On a
// player (the program) neither ever happens.
#include <map>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Mesh.h"
#include "game/core/Prelude.h"

namespace game {

class ProceduralRope;

struct TransformSnapshot {
    Ref<GameObject> object;
    std::string name;
    Ref<Transform> reference;
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    bool kinematic = false;
    bool heldByRope = false;
};

struct RopeSnapshot {
    Ref<ProceduralRope> rope;
    bool deleted = false;
    // The declared fields by name, as values: lists are copied, references kept in `references`.
    Json fieldValues;
    std::vector<Ref<Object>> references;
    bool hasSkin = false;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Vector4> tangents;
    std::vector<BoneWeight> boneWeights;
    std::vector<int> sideTriangles, capTriangles;
    std::vector<Matrix4x4> bindPoses;
    TransformSnapshot ropeTransform;
    std::vector<TransformSnapshot> linkTransforms;
    TransformSnapshot startTransform;
    std::vector<TransformSnapshot> nodeTransforms;
    std::vector<std::vector<bool>> jointBrokenFlags;
};

class RopePersistence {
public:
    // A later store of the same rope replaces the earlier snapshot.
    static void Store(const Ref<ProceduralRope>& rope);
    static void Restore(const Ref<ProceduralRope>& rope);
    static bool Contains(const Ref<ProceduralRope>& rope);
    static void Remove(const Ref<ProceduralRope>& rope);
    static void Clear();

    static TransformSnapshot CaptureTransform(const Ref<GameObject>& o, const Ref<GameObject>& reference);
    static void ApplyTransform(const TransformSnapshot& t, const Ref<GameObject>& o);

private:
    static std::map<int, RopeSnapshot>& Store_();
};

}  // namespace game
