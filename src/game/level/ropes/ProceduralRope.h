#pragma once
// A physical rope made of link objects between authored segment nodes. Each link carries a
// rigidbody, usually a collider, and a configurable joint to its neighbour; the rope is seen as a
// skinned tube around its links, as copies of a link prefab, or as an adopted chain of scene
// bones. An extensible rope keeps spare links hidden at its start (optionally wound on a coil)
// and pays them out or pulls them back in play. Broken joints are reported to a receiver and
// split the tube.
//
// Every setting and every piece of generated state is a serialised field, so a rope built before
// the scene was saved comes back built. Hand-written scenes may store a rope unbuilt with
// `buildOnLoad`: it is then built when the scene loads, as the authoring tools would before
// saving (no joints), and its start in play makes the joints.
//
// The checkpoint restore looks for this component (a hidden copy must not be held by joints) and
// the rope-following spirits read segment 0's `links`.
#include <limits>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionFlags.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace engine {
class ConfigurableJoint;
class PhysicMaterial;
class Material;
class Mesh;
}  // namespace engine

namespace game {

enum class RopeType : int { Procedural = 0, PrefabLinks = 1, BoneChain = 2 };
enum class RopeAxis : int { NegativeX = 0, NegativeY = 1, NegativeZ = 2, PositiveX = 3, PositiveY = 4, PositiveZ = 5 };
enum class RopeColliderType : int { None = 0, Capsule = 1, Box = 2 };
enum class RopeExtendMode : int { CoilDegrees = 0, Length = 1 };

// One authored stretch of rope, ending at its node.
struct RopeSegment {
    void Reflect(Reflector& r);

    Ref<GameObject> node;
    float length = 5.0f;
    float builtLength = 5.0f;
    int linkCount = 20;
    int builtLinkCount = 20;
    RopeColliderType colliderType = RopeColliderType::Capsule;
    int colliderSkip = 1;
    bool isCoil = false;
    bool nodePoseSaved = false;
    Vector3 nodeLocalPosition = Vector3::zero;
    Quaternion nodeLocalRotation = Quaternion(0, 0, 0, 0);
    Vector3 nodeLocalScale = Vector3::zero;
    bool extensionPlaced = false;
    int hiddenLinks = 0;
    int lastHiddenLink = 0;
    float retractOffset = 0.0f;
    float extendOffset = 0.0f;
    Vector3 directionLocal = Vector3::zero;
    Vector3 upLocal = Vector3::zero;
    // The link objects, in rope order.
    std::vector<Ref<GameObject>> links;
    // builtLinkCount + 1 slots: 0 ties link 0 to the start object, k link k to link k - 1, the
    // last the last link to the node.
    std::vector<Ref<ConfigurableJoint>> joints;
    std::vector<bool> jointBroken;
    bool broken = false;
};

// One bone of an adopted chain.
struct RopeBone {
    void Reflect(Reflector& r);

    Ref<GameObject> bone;
    Ref<Transform> priorParent;
    Ref<Transform> builtParent;
    bool hasCollider = false;
    bool isStatic = false;
    float lengthToNext = 0.0f;
    bool rigidbodyAdded = false;
    int priorLayer = 0;
    Vector3 priorLocalScale = Vector3::zero;
    Vector3 builtLocalPosition = Vector3::zero;
    Quaternion builtLocalRotation = Quaternion(0, 0, 0, 0);
};

class ProceduralRope;

// The argument of the break message.
struct RopeBreakInfo {
    Ref<ProceduralRope> rope;
    Ref<GameObject> firstObject;
    Ref<GameObject> secondObject;
    Vector3 worldPoint = Vector3::zero;
    Vector3 firstLocalPoint = Vector3::zero;
    Vector3 secondLocalPoint = Vector3::zero;
};

// Marks an object as a link the rope made (deleting the rope destroys marked children).
class RopeLink : public MonoBehaviour {
    ENGINE_COMPONENT(RopeLink, MonoBehaviour)
public:
    RopeLink() = default;
    void Reflect(Reflector& r) override;
    // The rope holds this link kinematic (hidden spare, being pulled in, or locked).
    bool heldByRope = false;
};

class ProceduralRope : public MonoBehaviour {
    ENGINE_COMPONENT(ProceduralRope, MonoBehaviour)
public:
    // Texts of the generated names and of the messages.
    static constexpr const char* kLinkNameHead = "Rope";
    static constexpr const char* kLinkNameMiddle = "_Link";
    static constexpr const char* kSpareSuffix = "_Spare";
    static constexpr const char* kCoilLinkName = "CoilLink";
    static constexpr const char* kBakeSuffix = "_Baked";

    ProceduralRope() = default;
    void Reflect(Reflector& r) override;

    // ---- settings (all serialised) ----
    RopeType ropeType = RopeType::Procedural;
    Ref<GameObject> ropeStart;
    std::vector<RopeSegment> segments;
    int linkLayer = 0;
    Ref<PhysicMaterial> linkPhysicsMaterial;

    float ropeDiameter = 0.1f;
    int ropeSides = 8;
    Ref<Material> sideMaterial;
    float textureTiling = 1.0f;
    Ref<Material> capMaterial;

    bool extensible = false;
    float extensionLength = 10.0f;
    bool hasCoil = false;
    Ref<GameObject> coilObject;
    RopeAxis coilAxis = RopeAxis::PositiveX;
    RopeAxis coilRadialAxis = RopeAxis::PositiveY;
    float coilWidth = 0.5f;
    float coilDiameter = 0.5f;
    int coilLinkCount = 50;

    Ref<GameObject> linkPrefab;
    RopeAxis linkAxis = RopeAxis::PositiveZ;
    float linkSpacing = 0.0f;
    float linkTwistStart = 0.0f;
    float linkTwistStep = 0.0f;

    Ref<GameObject> firstBone;
    Ref<GameObject> lastBone;
    std::string staticBones;
    std::string bonesWithoutCollider;
    RopeAxis boneAxis = RopeAxis::PositiveZ;
    RopeColliderType boneColliderType = RopeColliderType::Capsule;
    float boneColliderDiameter = 0.1f;
    int boneColliderSkip = 0;
    float boneColliderLengthScale = 1.0f;
    float boneColliderOffset = 0.0f;

    float linkMass = 1.0f;
    int linkSolverIterations = 100;
    float twistLimit = 30.0f;
    float swingLimit1 = 30.0f;
    float swingLimit2 = 30.0f;
    float angularSpring = 1.0f;
    float angularDamper = 0.0f;
    float angularMaxForce = 1.0f;
    float linkBreakForce = std::numeric_limits<float>::infinity();
    float linkBreakTorque = std::numeric_limits<float>::infinity();
    bool lockEndLinks = false;

    bool sendBreakEvents = false;
    Ref<GameObject> breakEventReceiver;
    std::string breakEventMethod;
    bool persistPlayChanges = true;

    // ---- generated state ----
    bool deleted = true;
    std::vector<float> linkLengths;
    int totalLinks = 0;
    float totalLength = 0.0f;
    bool startPoseSaved = false;
    Vector3 startLocalPosition = Vector3::zero;
    Quaternion startLocalRotation = Quaternion(0, 0, 0, 0);
    Vector3 startLocalScale = Vector3::zero;
    int firstRopeSegment = 0;
    std::vector<float> coilRadii;
    std::vector<float> coilAngles;
    std::vector<float> coilOffsets;
    float coilOuterRadius = 0.0f;
    float coilTurns = 0.0f;
    float coiledLength = 0.0f;
    float extension = 0.0f;
    float previousExtension = 0.0f;
    std::vector<RopeBone> bones;
    bool bonesImported = false;
    std::string status;
    bool regenerating = false;

    // Content only: a rope stored unbuilt (`deleted`) with this mark is built when it loads.
    bool buildOnLoad = false;

    // ---- data model ----
    const std::string& Status() const { return status; }
    void set_Status(const std::string& s) { status = s; }
    bool IsRegenerating() const { return regenerating; }
    bool HasCoilSegment() const;
    bool HasDynamicNode() const;
    void InsertSegmentAfter(int i);
    void RemoveSegment(int i);
    void MoveSegmentUp(int i);
    void MoveSegmentDown(int i);
    static Vector3 AxisVector(RopeAxis a, float length);
    // 0 for the two X values, 1 for Y, 2 for Z, -1 for a value outside 0 to 5.
    static int AxisComponent(RopeAxis a);
    Vector3 AxisOffset(float length) const;
    Quaternion LinkRotation(float angle) const;
    int CapsuleDirection() const;

    // ---- links, coil and deletion ----
    void DeleteRope(bool resetPoses);
    void DestroyLinkObjects();
    void AddCoilSegment();
    void RemoveCoilSegment();
    void BuildSegmentLinks(int i);
    float PrefabLinkScale(int n, float length) const;
    void CoilLinks(float coiled);
    void RefreshCoil() { CoilLinks(coiledLength); }

    // ---- bone chains ----
    static bool ParseIndexList(const std::string& text, std::vector<int>& out, std::string& message);
    bool ResolveBoneChain(const Ref<GameObject>& first, const Ref<GameObject>& last, const std::vector<int>& staticList,
                          const std::vector<int>& noColliderList, std::vector<RopeBone>& out, std::string& message);
    bool BuildBoneChain(const Ref<GameObject>& root, const std::string& prefix, int a, int b, int da, int db,
                        const std::vector<int>& staticList, const std::vector<int>& noColliderList,
                        std::vector<RopeBone>& out, std::string& message);
    static bool CollectNames(const Ref<GameObject>& root, const Ref<GameObject>& o,
                             std::vector<std::pair<std::string, Ref<GameObject>>>& map, std::string& message);
    bool ImportBoneChain();
    void RestoreBoneParents();
    void ApplyBoneParents();

    // ---- link physics ----
    void SetupLinkPhysics();
    float LinkColliderDiameter() const;
    bool BoxColliderShape(Vector3& centre, Vector3& size, float l, float f) const;
    void CreateJoints(bool keepBroken);
    Ref<ConfigurableJoint> CreateLinkJoint(const Ref<GameObject>& link, const Ref<GameObject>& other, const Vector3& p);
    void ConfigureJoint(const Ref<ConfigurableJoint>& joint) const;
    void ReconfigureJoints();
    void LockEndLinks();
    void SetLinkKinematic(const Ref<GameObject>& link, bool kinematic);

    // ---- tube mesh ----
    void BuildTubeMesh();
    void BuildSideTriangles(int k, int n, std::vector<int>& tris, bool breakable, bool split) const;
    void BuildCapTriangles(int k, int n, std::vector<int>& tris, bool breakable, bool split) const;
    bool ChangeDiameter(float x);
    bool ChangeSides(int n);
    void ApplyMaterials();
    void SplitMeshAfterLink(int k, std::vector<int>& sides, std::vector<int>& caps) const;
    Ref<GameObject> BakeToStaticMesh(std::string& message);
    bool IsBreakable() const;

    // ---- life ----
    bool Regenerate(bool resetPoses);
    void CheckBrokenJoints();
    void Extend(RopeExtendMode mode, float amount);
    float ExtendLength(float x);
    // The authoring tools' change hook: remembers the extension.
    void OnValidate() { previousExtension = extension; }

    // Every link object, in global order.
    std::vector<Ref<GameObject>> AllLinks() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // The build; `playing` decides whether joints are made (a build at scene load makes none).
    bool Build(bool resetPoses, bool playing);
    bool Fail(const std::string& text);
    // Start object and end object of segment i.
    Ref<GameObject> SegmentStart(int i) const;
    Ref<GameObject> SegmentEnd(int i) const;
    // The tube's vertex streams in the links' current poses.
    void TubeVertices(std::vector<Vector3>& vertices, std::vector<Vector2>* uv, std::vector<Vector4>* tangents,
                      std::vector<BoneWeight>* weights, bool breakable) const;
    std::vector<Matrix4x4> BindPoses(const std::vector<Ref<GameObject>>& links) const;
    Ref<Mesh> MakeTubeMesh();
    void PutStraight(int segment, int k, const Ref<GameObject>& link) const;
    void PutEndsInBuildPoses();
    void SendBreak(int i, int j, int globalBefore, bool atStart);

    // Remarks of the running build that its status appends.
    std::string buildNote_;
};

}  // namespace game
