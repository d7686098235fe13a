/*
 * Serialises the rope's settings and built state, edits its segment list, turns axis settings into
 * vectors and rotations, and ties the rope to the engine's life cycle. Awake can build a rope that
 * was stored unbuilt. In play, Start then makes the joints, sets up link physics and winds the
 * coil, after which each fixed step looks for broken joints. Quitting play in the editor stores
 * the rope in RopePersistence, and a later Start outside play restores it from there. Destruction
 * also removes the tube mesh once no other renderer shows it.
 */
#include "game/level/ropes/ProceduralRope.h"

#include <utility>

#include "engine/io/Application.h"
#include "engine/object/ReflectionMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/level/ropes/RopePersistence.h"

namespace game {

// Settings and generated state are listed side by side, because a rope saved after its build has
// to come back with its links, joints and break flags. A new member that must survive a save needs
// its own entry here.
void RopeSegment::Reflect(Reflector& r) {
    r.Field("node", node);
    r.Field("length", length);
    r.Field("builtLength", builtLength);
    r.Field("linkCount", linkCount);
    r.Field("builtLinkCount", builtLinkCount);
    r.Field("colliderType", colliderType);
    r.Field("colliderSkip", colliderSkip);
    r.Field("isCoil", isCoil);
    r.Field("nodePoseSaved", nodePoseSaved);
    r.Field("nodeLocalPosition", nodeLocalPosition);
    r.Field("nodeLocalRotation", nodeLocalRotation);
    r.Field("nodeLocalScale", nodeLocalScale);
    r.Field("extensionPlaced", extensionPlaced);
    r.Field("hiddenLinks", hiddenLinks);
    r.Field("lastHiddenLink", lastHiddenLink);
    r.Field("retractOffset", retractOffset);
    r.Field("extendOffset", extendOffset);
    r.Field("directionLocal", directionLocal);
    r.Field("upLocal", upLocal);
    r.Field("links", links);
    r.Field("joints", joints);
    r.Field("jointBroken", jointBroken);
    r.Field("broken", broken);
}

// Both parents are kept so that RestoreBoneParents and ApplyBoneParents can still switch the bone
// between the two hierarchies after a reload.
void RopeBone::Reflect(Reflector& r) {
    r.Field("bone", bone);
    r.Field("priorParent", priorParent);
    r.Field("builtParent", builtParent);
    r.Field("hasCollider", hasCollider);
    r.Field("isStatic", isStatic);
    r.Field("lengthToNext", lengthToNext);
    r.Field("rigidbodyAdded", rigidbodyAdded);
    r.Field("priorLayer", priorLayer);
    r.Field("priorLocalScale", priorLocalScale);
    r.Field("builtLocalPosition", builtLocalPosition);
    r.Field("builtLocalRotation", builtLocalRotation);
}

void RopeLink::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("heldByRope", heldByRope);
}

// The private buildNote_ is left out, since it only gathers remarks while a build runs.
void ProceduralRope::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("ropeType", ropeType);
    r.Field("ropeStart", ropeStart);
    r.Field("segments", segments);
    r.Field("linkLayer", linkLayer);
    r.Field("linkPhysicsMaterial", linkPhysicsMaterial);
    r.Field("ropeDiameter", ropeDiameter);
    r.Field("ropeSides", ropeSides);
    r.Field("sideMaterial", sideMaterial);
    r.Field("textureTiling", textureTiling);
    r.Field("capMaterial", capMaterial);
    r.Field("extensible", extensible);
    r.Field("extensionLength", extensionLength);
    r.Field("hasCoil", hasCoil);
    r.Field("coilObject", coilObject);
    r.Field("coilAxis", coilAxis);
    r.Field("coilRadialAxis", coilRadialAxis);
    r.Field("coilWidth", coilWidth);
    r.Field("coilDiameter", coilDiameter);
    r.Field("coilLinkCount", coilLinkCount);
    r.Field("linkPrefab", linkPrefab);
    r.Field("linkAxis", linkAxis);
    r.Field("linkSpacing", linkSpacing);
    r.Field("linkTwistStart", linkTwistStart);
    r.Field("linkTwistStep", linkTwistStep);
    r.Field("firstBone", firstBone);
    r.Field("lastBone", lastBone);
    r.Field("staticBones", staticBones);
    r.Field("bonesWithoutCollider", bonesWithoutCollider);
    r.Field("boneAxis", boneAxis);
    r.Field("boneColliderType", boneColliderType);
    r.Field("boneColliderDiameter", boneColliderDiameter);
    r.Field("boneColliderSkip", boneColliderSkip);
    r.Field("boneColliderLengthScale", boneColliderLengthScale);
    r.Field("boneColliderOffset", boneColliderOffset);
    r.Field("linkMass", linkMass);
    r.Field("linkSolverIterations", linkSolverIterations);
    r.Field("twistLimit", twistLimit);
    r.Field("swingLimit1", swingLimit1);
    r.Field("swingLimit2", swingLimit2);
    r.Field("angularSpring", angularSpring);
    r.Field("angularDamper", angularDamper);
    r.Field("angularMaxForce", angularMaxForce);
    r.Field("linkBreakForce", linkBreakForce);
    r.Field("linkBreakTorque", linkBreakTorque);
    r.Field("lockEndLinks", lockEndLinks);
    r.Field("sendBreakEvents", sendBreakEvents);
    r.Field("breakEventReceiver", breakEventReceiver);
    r.Field("breakEventMethod", breakEventMethod);
    r.Field("persistPlayChanges", persistPlayChanges);
    r.Field("deleted", deleted);
    r.Field("linkLengths", linkLengths);
    r.Field("totalLinks", totalLinks);
    r.Field("totalLength", totalLength);
    r.Field("startPoseSaved", startPoseSaved);
    r.Field("startLocalPosition", startLocalPosition);
    r.Field("startLocalRotation", startLocalRotation);
    r.Field("startLocalScale", startLocalScale);
    r.Field("firstRopeSegment", firstRopeSegment);
    r.Field("coilRadii", coilRadii);
    r.Field("coilAngles", coilAngles);
    r.Field("coilOffsets", coilOffsets);
    r.Field("coilOuterRadius", coilOuterRadius);
    r.Field("coilTurns", coilTurns);
    r.Field("coiledLength", coiledLength);
    r.Field("extension", extension);
    r.Field("previousExtension", previousExtension);
    r.Field("bones", bones);
    r.Field("bonesImported", bonesImported);
    r.Field("status", status);
    r.Field("regenerating", regenerating);
    // Not a rope setting: the content's mark for a build at scene load.
    r.Field("buildOnLoad", buildOnLoad);
}

// ---- the small shared operations ----

bool ProceduralRope::HasCoilSegment() const { return !segments.empty() && segments[0].isCoil; }

// A segment without a node, and a node without a rigidbody, count as not dynamic. One
// non-kinematic body is enough to end the search.
bool ProceduralRope::HasDynamicNode() const {
    for (const RopeSegment& s : segments) {
        if (!s.node) continue;
        const Ref<Rigidbody> body = s.node->GetComponent<Rigidbody>();
        if (body && !body->isKinematic()) return true;
    }
    return false;
}

// An index of -1 inserts at the front and the last index appends: with three segments, i = 2
// inserts at position 3, the end. The negative test comes before the cast, which would otherwise
// turn -1 into a huge unsigned value.
void ProceduralRope::InsertSegmentAfter(int i) {
    if (i + 1 < 0 || size_t(i + 1) > segments.size()) return;
    segments.insert(segments.begin() + (i + 1), RopeSegment());
}

// Later segments move down by one, so indices and references into the list held from before the
// call no longer fit. An index out of range changes nothing.
void ProceduralRope::RemoveSegment(int i) {
    if (i >= 0 && size_t(i) < segments.size()) segments.erase(segments.begin() + i);
}

// The first segment has nothing above it, so i must be at least 1. Whole segments change places,
// including their links and joints.
void ProceduralRope::MoveSegmentUp(int i) {
    if (i >= 1 && size_t(i) < segments.size()) std::swap(segments[size_t(i)], segments[size_t(i - 1)]);
}

// The one is added to i instead of being taken from size(), which is unsigned and would wrap round
// on an empty list. With three segments, i = 1 is the last index that moves.
void ProceduralRope::MoveSegmentDown(int i) {
    if (i >= 0 && size_t(i) + 1 < segments.size()) std::swap(segments[size_t(i)], segments[size_t(i + 1)]);
}

// A negative length flips the direction: NegativeY with l = -2 gives (0, 2, 0). The enum is stored
// as an integer, so a value with no case is possible and yields the zero vector.
Vector3 ProceduralRope::AxisVector(RopeAxis a, float l) {
    switch (a) {
        case RopeAxis::NegativeX: return {-l, 0, 0};
        case RopeAxis::NegativeY: return {0, -l, 0};
        case RopeAxis::NegativeZ: return {0, 0, -l};
        case RopeAxis::PositiveX: return {l, 0, 0};
        case RopeAxis::PositiveY: return {0, l, 0};
        case RopeAxis::PositiveZ: return {0, 0, l};
    }
    return Vector3::zero;
}

int ProceduralRope::AxisComponent(RopeAxis a) {
    switch (a) {
        case RopeAxis::NegativeX:
        case RopeAxis::PositiveX: return 0;
        case RopeAxis::NegativeY:
        case RopeAxis::PositiveY: return 1;
        case RopeAxis::NegativeZ:
        case RopeAxis::PositiveZ: return 2;
    }
    return -1;
}

namespace {
bool ValidAxis(RopeAxis a) { return ProceduralRope::AxisComponent(a) >= 0; }
}  // namespace

// Gives a step of length l along the link's own axis. A procedural rope ignores both axis settings
// and runs along local +Z, which is also the fallback for an invalid axis. Prefab links with
// NegativeX and l = 0.5 give (-0.5, 0, 0).
Vector3 ProceduralRope::AxisOffset(float l) const {
    if (ropeType == RopeType::PrefabLinks && ValidAxis(linkAxis)) return AxisVector(linkAxis, l);
    if (ropeType == RopeType::BoneChain && ValidAxis(boneAxis)) return AxisVector(boneAxis, l);
    return {0, 0, l};
}

// The right-hand factor acts first: the link is twisted about its own axis, which the twist leaves
// in place, and then turned by the look rotation. For PositiveZ the look rotation is the identity,
// so only the twist remains.
Quaternion ProceduralRope::LinkRotation(float angle) const {
    if (!ValidAxis(linkAxis)) return Quaternion::identity;
    const Vector3 a = AxisVector(linkAxis, 1.0f);
    return Quaternion::LookRotation(a) * Quaternion::AngleAxis(angle, a);
}

// The result is an axis index, 0 for X, 1 for Y and 2 for Z. The sign is dropped because a capsule
// is the same from both ends. The fallback of 2 agrees with the +Z fallback in AxisOffset.
int ProceduralRope::CapsuleDirection() const {
    if (ropeType == RopeType::Procedural) return 2;
    const int c = AxisComponent(ropeType == RopeType::PrefabLinks ? linkAxis : boneAxis);
    return c < 0 ? 2 : c;
}

// Segment order makes a link's place in the result its global number: after a segment of 3 links,
// link 1 of the next one is entry 4. Null entries are kept, so they don't shift the numbers behind
// them.
std::vector<Ref<GameObject>> ProceduralRope::AllLinks() const {
    std::vector<Ref<GameObject>> out;
    for (const RopeSegment& s : segments) out.insert(out.end(), s.links.begin(), s.links.end());
    return out;
}

// A coil segment runs from the coil object to ropeStart, the first rope segment starts at
// ropeStart, and later ones start at the node before them. Testing i <= 0 here also keeps the i -
// 1 below from going under zero.
Ref<GameObject> ProceduralRope::SegmentStart(int i) const {
    if (i == 0 && HasCoilSegment()) return coilObject;
    if (i == firstRopeSegment || i <= 0) return ropeStart;
    return segments[size_t(i - 1)].node;
}

// Apart from the coil case the index is used unchecked, so the caller must pass an existing
// segment.
Ref<GameObject> ProceduralRope::SegmentEnd(int i) const {
    if (i == 0 && HasCoilSegment()) return ropeStart;
    return segments[size_t(i)].node;
}

// ---- engine hooks ----

void ProceduralRope::Awake() {
    // A hand-written scene stores the rope unbuilt: build it now as the authoring tools would
    // have before saving, so that the start in play finds links and mesh and makes the joints.
    if (buildOnLoad && deleted && !regenerating) Build(false, false);
}

void ProceduralRope::Start() {
    if (!Application::isPlaying()) {
        // The stored entry is removed once it has been applied, so a later Start does not apply
        // the same entry again.
        if (Application::isEditor() && RopePersistence::Contains(Ref<ProceduralRope>(this))) {
            RopePersistence::Restore(Ref<ProceduralRope>(this));
            RopePersistence::Remove(Ref<ProceduralRope>(this));
        }
        return;
    }
    CreateJoints(true);
    SetupLinkPhysics();
    // The wound length is part of the saved state, so the coil takes up the amount it had when the
    // rope was stored.
    if (HasCoilSegment()) CoilLinks(coiledLength);
}

void ProceduralRope::FixedUpdate() {
    if (Application::isPlaying()) CheckBrokenJoints();
}

void ProceduralRope::OnDestroy() {
    // The tube is the rope's own mesh, shared only with copies of the rope (a checkpoint's hidden
    // template): it goes with the last rope that shows it.
    const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
    const Ref<Mesh> mesh = skin ? skin->sharedMesh() : Ref<Mesh>();
    // A mesh already on its way out needs no second destroy. This matters when several ropes
    // sharing one tube go together.
    if (!mesh || mesh->IsDestroyPending()) return;
    const Mesh* tube = mesh.get();
    const SkinnedMeshRenderer* own = skin.get();
    bool shared = false;
    // Walks all registered objects and compares mesh pointers. This rope's own renderer is
    // skipped, as it would always match, and so are renderers about to be destroyed, since they no
    // longer need the mesh. If two sharing ropes are both pending, the first to get here finds no
    // other user and destroys the tube.
    ObjectRegistry::ForEach([&](Object* o) {
        const auto* other = dynamic_cast<const SkinnedMeshRenderer*>(o);
        if (other && other != own && !other->IsDestroyPending() && other->sharedMesh().get() == tube) shared = true;
    });
    if (!shared) Object::Destroy(mesh);
}

// Counterpart of the restore in Start. A rope in the middle of regenerating is not stored.
void ProceduralRope::OnApplicationQuit() {
    if (Application::isEditor() && persistPlayChanges && !regenerating) RopePersistence::Store(Ref<ProceduralRope>(this));
}

}  // namespace game
