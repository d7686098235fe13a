// The links' physics: a rigidbody and an optional collider per link, configurable joints made
// while the links lie in a fixed straight pose, locked end links, and holding one link.
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct WorldPose {
    Vector3 position;
    Quaternion rotation;
};

Ref<Rigidbody> BodyOf(const Ref<GameObject>& o) { return o ? o->GetComponent<Rigidbody>() : Ref<Rigidbody>(); }

const Mesh* PrefabMesh(const Ref<GameObject>& prefab) {
    if (!prefab) return nullptr;
    const Ref<MeshFilter> filter = prefab->GetComponent<MeshFilter>();
    return filter && filter->sharedMesh() ? filter->sharedMesh().get() : nullptr;
}

// Zero marks a link that gets a collider. A skip of 0 gives divisor 1 and marks every link, a skip
// of 2 marks links 0, 3 and 6, and a skip of -1, which would divide by zero, returns the index
// itself and so marks link 0 alone.
int DivisorRemainder(int c, int skip) {
    const int divisor = skip + 1;
    return divisor == 0 ? c : c % divisor;
}
}  // namespace

// Can be run again on a rope that already has physics: an old collider is replaced, while an
// existing rigidbody is kept and given the current settings. Coil segments are passed over.
// CreateJoints needs the bodies made here, since it connects a link to its neighbour's rigidbody.
void ProceduralRope::SetupLinkPhysics() {
    if (segments.empty() || deleted || (ropeType == RopeType::BoneChain && bones.empty())) return;
    gameObject()->set_layer(linkLayer);
    if (ropeDiameter < 0.01f) ropeDiameter = 0.01f;
    for (size_t i = 0; i < segments.size(); ++i) {
        RopeSegment& s = segments[i];
        if (s.isCoil) continue;
        if (ropeType == RopeType::BoneChain) {
            s.colliderType = boneColliderType;
            s.colliderSkip = boneColliderSkip;
        }
        const float f = LinkColliderDiameter();
        int c = 0;
        for (const Ref<GameObject>& link : s.links) {
            if (!link) continue;
            if (const Ref<Collider> old = link->GetComponent<Collider>()) Object::DestroyImmediate(old);
            const Ref<Rigidbody> existing = link->GetComponent<Rigidbody>();
            // A link held before the call stays held, except in a bone chain, where the bone's
            // isStatic decides.
            const bool held = existing && existing->isKinematic();
            bool wanted = DivisorRemainder(c, s.colliderSkip) == 0;
            float l = 0.0f, m = 0.0f;
            bool kinematic = held;
            if (ropeType == RopeType::BoneChain) {
                const RopeBone& bone = bones[size_t(c) < bones.size() ? size_t(c) : bones.size() - 1];
                wanted = wanted && !Mathf::Approximately(bone.lengthToNext, 0.0f) && bone.hasCollider;
                l = bone.lengthToNext * boneColliderLengthScale;
                m = l * boneColliderOffset;
                kinematic = bone.isStatic;
            } else {
                // The length is shared evenly: 10 units over 20 links give l = 0.5. A procedural
                // link runs from its origin along the axis, so m puts a capsule's centre half way,
                // at 0.25; a prefab link's capsule stays centred on its origin. A count of 0 is
                // taken as 1 to avoid dividing by zero.
                l = s.length / float(s.linkCount > 0 ? s.linkCount : 1);
                m = ropeType == RopeType::Procedural ? l / 2.0f : 0.0f;
            }
            Ref<Collider> collider;
            if (wanted && s.colliderType == RopeColliderType::Box) {
                const Ref<BoxCollider> box = link->AddComponent<BoxCollider>();
                box->set_material(linkPhysicsMaterial);
                Vector3 centre = AxisOffset(m), size = Vector3::zero;
                if (BoxColliderShape(centre, size, l, f)) {
                    box->set_center(centre);
                    box->set_size(size);
                    box->set_enabled(true);
                } else {
                    box->set_enabled(false);
                }
                collider = box;
            } else if (wanted && s.colliderType == RopeColliderType::Capsule) {
                const Ref<CapsuleCollider> capsule = link->AddComponent<CapsuleCollider>();
                capsule->set_material(linkPhysicsMaterial);
                capsule->set_center(AxisOffset(m));
                capsule->set_radius(f / 2.0f);
                capsule->set_height(l);
                capsule->set_direction(CapsuleDirection());
                capsule->set_enabled(true);
                collider = capsule;
            }
            // A kinematic link has its collider switched off, the same pairing SetLinkKinematic
            // keeps when it holds or frees a link.
            if (collider) collider->set_enabled(!kinematic);
            Ref<Rigidbody> body = existing ? existing : link->AddComponent<Rigidbody>();
            body->set_mass(linkMass);
            body->set_solverIterations(linkSolverIterations);
            body->set_isKinematic(kinematic);
            link->set_layer(linkLayer);
            ++c;
        }
    }
}

float ProceduralRope::LinkColliderDiameter() const {
    if (ropeType == RopeType::Procedural) return ropeDiameter;
    if (ropeType == RopeType::BoneChain) return boneColliderDiameter;
    const Mesh* mesh = PrefabMesh(linkPrefab);
    if (!mesh) return 0.0f;
    const Vector3 size = mesh->bounds().size();
    switch (AxisComponent(linkAxis)) {
        case 0: return Mathf::Max(size.y, size.z);
        case 1: return Mathf::Max(size.x, size.z);
        case 2: return Mathf::Max(size.x, size.y);
        default: return 0.0f;
    }
}

// A bone chain keeps the centre the caller passed and lays l along boneAxis, with f on the other
// two sides; prefab links take centre and size from the mesh bounds and ignore l and f. False
// means there was no mesh to measure.
bool ProceduralRope::BoxColliderShape(Vector3& centre, Vector3& size, float l, float f) const {
    if (ropeType == RopeType::BoneChain) {
        switch (AxisComponent(boneAxis)) {
            case 0: size = {l, f, f}; break;
            case 1: size = {f, l, f}; break;
            case 2: size = {f, f, l}; break;
            default: size = Vector3::zero;
        }
        return true;
    }
    if (ropeType == RopeType::PrefabLinks) {
        const Mesh* mesh = PrefabMesh(linkPrefab);
        if (!mesh) return false;
        centre = mesh->bounds().center;
        size = mesh->bounds().size();
        return true;
    }
    centre = Vector3::zero;
    size = {f, f, l};
    return true;
}

// Lays link k on the world z axis, wherever the rope is in the scene, so that joints made
// afterwards take a straight line as their rest pose. A segment of length 6 with 3 links puts them
// at z = 0, 2 and 4. Prefab links also get their twist: a start of 10 and a step of 90 give 10,
// 100 and 190. Callers must store the real pose first and put it back.
void ProceduralRope::PutStraight(int segment, int k, const Ref<GameObject>& link) const {
    const RopeSegment& s = segments[size_t(segment)];
    const float l = s.length / float(s.linkCount > 0 ? s.linkCount : 1);
    const int n = int(s.links.size());
    Quaternion q = Quaternion::identity;
    if (ropeType == RopeType::PrefabLinks) q = q * LinkRotation(linkTwistStart + float(k) * linkTwistStep);
    link->transform()->SetPositionAndRotation(n == 1 ? Vector3::zero : Vector3(0, 0, float(k) * l), q);
}

// The start and the nodes in the local poses they had when the rope was built.
void ProceduralRope::PutEndsInBuildPoses() {
    if (ropeStart && startPoseSaved) {
        ropeStart->transform()->set_localPosition(startLocalPosition);
        ropeStart->transform()->set_localRotation(startLocalRotation);
    }
    for (RopeSegment& s : segments)
        if (s.node && s.nodePoseSaved) {
            s.node->transform()->set_localPosition(s.nodeLocalPosition);
            s.node->transform()->set_localRotation(s.nodeLocalRotation);
        }
}

// Moves ends and links to their build layout, makes the joints there, then brings the real poses
// back. With keepBroken a joint marked as broken stays absent; without it the mark does not
// prevent a new one. A single segment without links stops the whole call before anything is
// changed.
void ProceduralRope::CreateJoints(bool keepBroken) {
    if (segments.empty() || deleted || (ropeType == RopeType::BoneChain && bones.empty())) return;
    for (const RopeSegment& s : segments)
        if (s.links.empty()) return;
    // A joint to an end object needs a rigidbody to connect to, so an end without one gets a
    // kinematic body, which the rope's pull does not move. A body that is already there is left as
    // it is.
    auto kinematicBody = [](const Ref<GameObject>& o) {
        if (!o || o->GetComponent<Rigidbody>()) return;
        o->AddComponent<Rigidbody>()->set_isKinematic(true);
    };
    kinematicBody(ropeStart);
    for (const RopeSegment& s : segments) kinematicBody(s.node);

    // The joints are made in the build poses of the start and the nodes.
    const Vector3 startPosition = ropeStart ? ropeStart->transform()->localPosition() : Vector3::zero;
    const Quaternion startRotation = ropeStart ? ropeStart->transform()->localRotation() : Quaternion::identity;
    std::vector<WorldPose> nodePoses(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].node && segments[i].nodePoseSaved)
            nodePoses[i] = {segments[i].node->transform()->localPosition(), segments[i].node->transform()->localRotation()};
    PutEndsInBuildPoses();

    std::vector<std::pair<Ref<Transform>, WorldPose>> remembered;
    int global = 0;
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        const Ref<GameObject> S = SegmentStart(i), E = SegmentEnd(i);
        const int n = int(s.links.size());
        // There is one slot more than links. Slot 0 ties the first link to the segment's start,
        // slot k ties link k to link k - 1, and slot n ties the last link to the segment's end, so
        // 3 links use slots 0 to 3. Growing keeps the flags already stored, which keepBroken
        // relies on.
        if (s.joints.size() < size_t(n + 1)) s.joints.resize(size_t(n + 1));
        if (s.jointBroken.size() < size_t(n + 1)) s.jointBroken.resize(size_t(n + 1), false);
        const float l = s.length / float(s.linkCount > 0 ? s.linkCount : 1);
        const Vector3 sp = S ? S->transform()->position() : Vector3::zero;
        const Vector3 ep = E ? E->transform()->position() : sp;
        const Vector3 u = (ep - sp).normalized();
        const bool spare = s.builtLinkCount > s.linkCount;
        // The old component is destroyed here because dropping the reference alone would leave it
        // working on the link. An empty reference clears the slot.
        auto replace = [&](int slot, const Ref<ConfigurableJoint>& j) {
            if (s.joints[size_t(slot)] && s.joints[size_t(slot)] != j) Object::DestroyImmediate(s.joints[size_t(slot)]);
            s.joints[size_t(slot)] = j;
        };
        for (int k = 0; k < n; ++k) {
            const Ref<GameObject> link = s.links[size_t(k)];
            if (!link) continue;
            const Ref<Transform> t = link->transform();
            // Taken before the link is moved: ReconfigureJoints uses it to rebuild the orientation
            // of the end links relative to the segment's start.
            if (ropeType != RopeType::BoneChain && k == 0 && S) s.upLocal = S->transform()->InverseTransformDirection(t->up());
            // Skipped once extensionPlaced is set further down, so a later rebuild leaves these
            // links where they have got to.
            if (spare && !s.extensionPlaced && S && !s.isCoil) {
                t->set_rotation(Quaternion::LookRotation(u));
                const Ref<RopeLink> mark = link->GetComponent<RopeLink>();
                Ref<Rigidbody> body = BodyOf(link);
                if (k < s.hiddenLinks) {
                    t->set_position(sp);
                    t->SetParent(S->transform(), true);
                    if (body) body->set_isKinematic(true);
                    if (mark) mark->heldByRope = true;
                } else {
                    // The links that are not hidden are spread evenly from one link length after
                    // the start to one before the end. With 2 hidden links and a count of 3, links
                    // 2, 3 and 4 get the fractions 0, 0.5 and 1. A count below 2 divides by 1.
                    const float div = float(s.linkCount < 2 ? 1 : s.linkCount - 1);
                    t->set_position(Vector3::Lerp(sp + u * l, ep - u * l, float(k - s.hiddenLinks) / div));
                    if (body) body->set_isKinematic(false);
                    if (mark) mark->heldByRope = false;
                }
            }
            // Stored after the spare links were placed and before the straight layout, so the
            // restore brings back the placement and not the layout.
            remembered.push_back({t, {t->position(), t->rotation()}});
            if (ropeType == RopeType::BoneChain) {
                const RopeBone& bone = bones[size_t(global + k) < bones.size() ? size_t(global + k) : bones.size() - 1];
                if (bone.builtParent) {
                    // The built local pose has its meaning under the parent the bone had then, so
                    // the link goes there for a moment and returns to its current parent. The
                    // scale is set last, as reparenting can change it.
                    const Ref<Transform> current = t->parent();
                    t->SetParent(bone.builtParent, true);
                    t->set_localPosition(bone.builtLocalPosition);
                    t->set_localRotation(bone.builtLocalRotation);
                    t->SetParent(current, true);
                    t->set_localScale(bone.priorLocalScale);
                }
            } else if (!s.isCoil) {
                PutStraight(i, k, link);
            }
            bool suppressed = keepBroken && s.jointBroken[size_t(k)];
            if (ropeType == RopeType::BoneChain) {
                // The first bone has no earlier link to hang on, and a joint between two kinematic
                // bodies could move neither, so both cases go without.
                if (k == 0) suppressed = true;
                else {
                    const Ref<Rigidbody> before = BodyOf(s.links[size_t(k - 1)]), own = BodyOf(link);
                    if (before && before->isKinematic() && own && own->isKinematic()) suppressed = true;
                }
            }
            // Slot 0 ends in the else branch here and is settled after the loop. In the other
            // slots the joint sits at the link's own origin as it lies in the build layout.
            if (k > 0 && !suppressed && !s.isCoil && s.links[size_t(k - 1)]) {
                replace(k, CreateLinkJoint(link, s.links[size_t(k - 1)], t->position()));
                s.jointBroken[size_t(k)] = false;
            } else {
                replace(k, Ref<ConfigurableJoint>());
            }
        }
        if (ropeType == RopeType::BoneChain) {
            s.jointBroken[0] = true;
        } else if (!s.isCoil && n > 0) {
            // A start joint is made if the segment has a start object and no spare links. With
            // spare links the hidden ones are children of the start instead, so the slot is left
            // empty and counts as broken.
            if (keepBroken && s.jointBroken[0]) {
                replace(0, Ref<ConfigurableJoint>());
            } else if (!spare && S) {
                replace(0, CreateLinkJoint(s.links[0], S, sp));
                s.jointBroken[0] = false;
            } else {
                replace(0, Ref<ConfigurableJoint>());
                s.jointBroken[0] = true;
            }
            if (keepBroken && s.jointBroken[size_t(n)]) {
                replace(n, Ref<ConfigurableJoint>());
            } else if (E && s.links[size_t(n - 1)]) {
                replace(n, CreateLinkJoint(s.links[size_t(n - 1)], E, ep));
                s.jointBroken[size_t(n)] = false;
            }
            if (spare) s.extensionPlaced = true;
        }
        global += n;
    }

    // Ends before links: hidden and locked links can be children of the start or a node, and
    // moving those afterwards would drag the links off the poses just restored.
    if (ropeStart) {
        ropeStart->transform()->set_localPosition(startPosition);
        ropeStart->transform()->set_localRotation(startRotation);
    }
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].node && segments[i].nodePoseSaved) {
            segments[i].node->transform()->set_localPosition(nodePoses[i].position);
            segments[i].node->transform()->set_localRotation(nodePoses[i].rotation);
        }
    for (const auto& [t, pose] : remembered)
        if (t) t->SetPositionAndRotation(pose.position, pose.rotation);
    // Runs after the restore because it aligns the end links with where the ends really are.
    LockEndLinks();
    // The end objects do not take part in the straight layout, so a frame taken there would pull
    // the end links toward a pose they never had: the end joints take their frames as the rope lies.
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        const int n = int(s.links.size());
        if (s.isCoil || n == 0 || ropeType == RopeType::BoneChain) continue;
        const Ref<GameObject> S = SegmentStart(i), E = SegmentEnd(i);
        if (s.joints[0] && S && s.links[0])
            s.joints[0]->set_anchor(s.links[0]->transform()->InverseTransformPoint(S->transform()->position()));
        if (s.joints[size_t(n)] && E && s.links[size_t(n - 1)])
            s.joints[size_t(n)]->set_anchor(s.links[size_t(n - 1)]->transform()->InverseTransformPoint(E->transform()->position()));
    }
}

// The joint component lives on `link` and ties it to the body of `other`; p is the world point
// where they meet. The anchor is worked out from the link's pose at this moment, so the link must
// already lie in its build layout.
Ref<ConfigurableJoint> ProceduralRope::CreateLinkJoint(const Ref<GameObject>& link, const Ref<GameObject>& other,
                                                       const Vector3& p) {
    const Ref<ConfigurableJoint> joint = link->AddComponent<ConfigurableJoint>();
    ConfigureJoint(joint);
    joint->set_connectedBody(BodyOf(other));
    joint->set_anchor(link->transform()->InverseTransformPoint(p));
    return joint;
}

// Leaves the connected body and the anchor alone, so it serves new joints and existing ones. The
// three linear motions are locked, which keeps neighbours from drifting apart and leaves rotation
// as their freedom. An angular limit of about 0 locks that axis as well.
void ProceduralRope::ConfigureJoint(const Ref<ConfigurableJoint>& j) const {
    j->set_axis({1, 0, 0});
    j->set_secondaryAxis({0, 1, 0});
    j->set_breakForce(linkBreakForce);
    j->set_breakTorque(linkBreakTorque);
    j->set_xMotion(ConfigurableJointMotion::Locked);
    j->set_yMotion(ConfigurableJointMotion::Locked);
    j->set_zMotion(ConfigurableJointMotion::Locked);
    auto motion = [](float limit) {
        return Mathf::Approximately(limit, 0.0f) ? ConfigurableJointMotion::Locked : ConfigurableJointMotion::Limited;
    };
    j->set_angularXMotion(motion(twistLimit));
    j->set_angularYMotion(motion(swingLimit1));
    j->set_angularZMotion(motion(swingLimit2));
    auto limit = [](float value) {
        SoftJointLimit l;
        l.limit = value;
        return l;
    };
    // The twist range is symmetric: a twistLimit of 20 allows -20 to 20. A negative value would
    // swap the low and high ends.
    j->set_lowAngularXLimit(limit(-twistLimit));
    j->set_highAngularXLimit(limit(twistLimit));
    j->set_angularYLimit(limit(swingLimit1));
    j->set_angularZLimit(limit(swingLimit2));
    JointDrive drive;
    drive.mode = JointDriveMode::Position;
    drive.positionSpring = angularSpring;
    drive.positionDamper = angularDamper;
    drive.maximumForce = angularMaxForce;
    j->set_angularXDrive(drive);
    j->set_angularYZDrive(drive);
}

// Applies changed settings to the existing joints without making or destroying any. The objects
// lie as they were built while ConfigureJoint runs, because axes set on the rope's present shape
// would take that shape as the rest pose. The slot lookups below need the n + 1 joint entries
// CreateJoints makes.
void ProceduralRope::ReconfigureJoints() {
    if (segments.empty() || deleted || (ropeType == RopeType::BoneChain && bones.empty())) return;
    for (const RopeSegment& s : segments)
        if (s.links.empty()) return;
    // Everything goes back where it is after the joints took their frames in the build layout.
    std::vector<std::pair<Ref<Transform>, WorldPose>> remembered;
    auto remember = [&](const Ref<GameObject>& o) {
        if (o) remembered.push_back({o->transform(), {o->transform()->position(), o->transform()->rotation()}});
    };
    // Ends come first in the list, so the restore moves possible parents before the links under
    // them.
    remember(ropeStart);
    for (const RopeSegment& s : segments) remember(s.node);
    for (const RopeSegment& s : segments)
        for (const Ref<GameObject>& link : s.links) remember(link);
    PutEndsInBuildPoses();
    int global = 0;
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        const int n = int(s.links.size());
        if (!s.isCoil)
            for (int k = 0; k < n; ++k) {
                const Ref<GameObject> link = s.links[size_t(k)];
                if (!link) continue;
                if (ropeType != RopeType::BoneChain) {
                    PutStraight(i, k, link);
                } else if (size_t(global + k) < bones.size() && bones[size_t(global + k)].builtParent) {
                    const RopeBone& bone = bones[size_t(global + k)];
                    const Ref<Transform> t = link->transform(), current = t->parent();
                    t->SetParent(bone.builtParent, true);
                    t->set_localPosition(bone.builtLocalPosition);
                    t->set_localRotation(bone.builtLocalRotation);
                    t->SetParent(current, true);
                }
            }
        global += n;
    }
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        if (s.isCoil) continue;
        for (const Ref<ConfigurableJoint>& j : s.joints)
            if (j) ConfigureJoint(j);
        const int n = int(s.links.size());
        const Ref<GameObject> S = SegmentStart(i);
        if (ropeType == RopeType::BoneChain || !s.nodePoseSaved || !S || !s.node || n == 0) continue;
        const Vector3 d = S->transform()->TransformDirection(s.directionLocal);
        const Vector3 v = S->transform()->TransformDirection(s.upLocal);
        const Quaternion look = Quaternion::LookRotation(d, v);
        const float l = s.length / float(s.linkCount > 0 ? s.linkCount : 1);
        Quaternion firstTurn = Quaternion::identity, lastTurn = Quaternion::identity;
        if (ropeType == RopeType::PrefabLinks) {
            firstTurn = LinkRotation(linkTwistStart);
            lastTurn = LinkRotation(linkTwistStart + linkTwistStep * float(n - 1));
        }
        if (s.links[0]) s.links[0]->transform()->SetPositionAndRotation(S->transform()->position(), look * firstTurn);
        // The last link's origin lies one link length short of the node, so that its far end meets
        // it: a node 6 units along d with l = 2 puts the origin at 4.
        if (s.links[size_t(n - 1)])
            s.links[size_t(n - 1)]->transform()->SetPositionAndRotation(s.node->transform()->position() - d * l, look * lastTurn);
        // The end joints were set above with their links on the z axis; they are set again now
        // that these links lie against the end objects.
        if (s.joints[0]) ConfigureJoint(s.joints[0]);
        if (s.joints[size_t(n)]) ConfigureJoint(s.joints[size_t(n)]);
    }
    for (const auto& [t, pose] : remembered)
        if (t) t->SetPositionAndRotation(pose.position, pose.rotation);
}

// With lockEndLinks the first and last link take the rotation of their end object, become its
// children and turn kinematic, so they move with it; otherwise they are just laid along the line
// from start to end. Other rope types and ropes with a coil are left untouched.
void ProceduralRope::LockEndLinks() {
    if (ropeType != RopeType::Procedural || HasCoilSegment()) return;
    int global = 0;
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        const int n = int(s.links.size());
        const Ref<GameObject> S = SegmentStart(i), E = SegmentEnd(i);
        if (S && E && n > 0) {
            const Vector3 u = (E->transform()->position() - S->transform()->position()).normalized();
            const Ref<GameObject> first = s.links[0];
            if (first) {
                if (lockEndLinks) {
                    first->transform()->set_rotation(S->transform()->rotation());
                    first->transform()->SetParent(S->transform(), true);
                    if (const Ref<Rigidbody> b = BodyOf(first)) b->set_isKinematic(true);
                } else {
                    first->transform()->set_rotation(Quaternion::LookRotation(u));
                }
            }
            const Ref<GameObject> last = s.links[size_t(n - 1)];
            // A single link belongs to the start; treating it as the last one too would hand it
            // over to the other end.
            if (n > 1 && last) {
                // linkLengths runs through the whole rope, hence the running index: with 4 links
                // in segment 0 and 3 in segment 1, the last link of segment 1 is entry 6.
                const size_t g = size_t(global + n - 1);
                const float l = g < linkLengths.size() ? linkLengths[g] : s.length / float(s.linkCount);
                if (lockEndLinks) {
                    last->transform()->SetPositionAndRotation(E->transform()->position() - E->transform()->forward() * l,
                                                              E->transform()->rotation());
                    last->transform()->SetParent(E->transform(), true);
                    if (const Ref<Rigidbody> b = BodyOf(last)) b->set_isKinematic(true);
                } else {
                    last->transform()->SetPositionAndRotation(E->transform()->position() - u * l, Quaternion::LookRotation(u));
                }
            }
        }
        global += n;
    }
}

// Holds a link or frees it, keeping body, collider, mark and joint in step; while held, the joint
// cannot be broken by load. The body's state decides whether there is anything to do, so changing
// isKinematic directly beforehand would make this call skip the rest.
void ProceduralRope::SetLinkKinematic(const Ref<GameObject>& link, bool k) {
    const Ref<Rigidbody> body = BodyOf(link);
    if (!body || body->isKinematic() == k) return;
    body->set_isKinematic(k);
    if (const Ref<Collider> c = link->GetComponent<Collider>()) c->set_enabled(!k);
    if (const Ref<RopeLink> mark = link->GetComponent<RopeLink>()) mark->heldByRope = k;
    if (const Ref<ConfigurableJoint> j = link->GetComponent<ConfigurableJoint>()) {
        j->set_breakForce(k ? kInfinity : linkBreakForce);
        j->set_breakTorque(k ? kInfinity : linkBreakTorque);
    }
}

}  // namespace game
