// The rope's link objects: the coil segment, the links of each segment, the spare links of an
// extensible rope, the winding on the coil, and the deletion that puts the scene back.
#include <cmath>
#include <string>

#include "engine/io/Application.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

namespace {
struct LocalPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
LocalPose PoseOf(const Ref<Transform>& t) { return {t->localPosition(), t->localRotation(), t->localScale()}; }
void PutPose(const Ref<Transform>& t, const Vector3& p, const Quaternion& q, const Vector3& s) {
    t->set_localPosition(p);
    t->set_localRotation(q);
    t->set_localScale(s);
}
}  // namespace

// Takes the rope apart in an order that matters: links first, then node poses and joints, then the
// bones, then the mesh. The coil segment goes last, because the loop over the segments has to
// restore the coil's pose through it.
void ProceduralRope::DeleteRope(bool resetPoses) {
    DestroyLinkObjects();
    for (RopeSegment& s : segments) {
        s.broken = false;
        if (resetPoses && s.nodePoseSaved && s.node)
            PutPose(s.node->transform(), s.nodeLocalPosition, s.nodeLocalRotation, s.nodeLocalScale);
        // Cleared even when the pose is not put back, so the next build saves the pose it finds.
        s.nodePoseSaved = false;
        for (const Ref<ConfigurableJoint>& j : s.joints)
            if (j) Object::DestroyImmediate(j);
    }
    if (ropeStart && resetPoses && startPoseSaved)
        PutPose(ropeStart->transform(), startLocalPosition, startLocalRotation, startLocalScale);
    startPoseSaved = false;

    for (const RopeBone& b : bones) {
        if (!b.bone) continue;
        b.bone->set_layer(b.priorLayer);
        if (b.hasCollider)
            if (const Ref<Collider> c = b.bone->GetComponent<Collider>()) Object::DestroyImmediate(c);
        // The joints went before this, as a joint component needs the rigidbody on its object.
        if (b.rigidbodyAdded)
            if (const Ref<Rigidbody> body = b.bone->GetComponent<Rigidbody>()) Object::DestroyImmediate(body);
    }
    for (const RopeBone& b : bones) {
        if (!b.bone) continue;
        const Ref<Transform> t = b.bone->transform();
        // The built local pose holds only under the parent the bone was built with, so the bone
        // goes back there first and then moves to its prior parent with its world pose kept.
        if (b.builtParent) {
            t->SetParent(b.builtParent, true);
            t->set_localPosition(b.builtLocalPosition);
            t->set_localRotation(b.builtLocalRotation);
        }
        t->SetParent(b.priorParent, true);
        // Set last, since changing parents with the world pose kept recomputes the local scale.
        t->set_localScale(b.priorLocalScale);
    }
    // The editor keeps the adopted chain while playing, so a stored play session can give it back.
    if (!(Application::isEditor() && Application::isPlaying())) bones.clear();
    bonesImported = false;

    if (const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>()) {
        // The mesh is destroyed by itself, as it would outlive the renderer that uses it.
        if (const Ref<Mesh> mesh = skin->sharedMesh()) Object::DestroyImmediate(mesh);
        Object::DestroyImmediate(skin);
    }
    if (!segments.empty()) RemoveCoilSegment();
    deleted = true;
}

// Goes by the RopeLink component on the children and not by the stored link lists, so links that
// ExtendLength has moved between the start object and the rope are found under either parent.
void ProceduralRope::DestroyLinkObjects() {
    if (bonesImported) return;
    const Ref<GameObject> holders[] = {coilObject, ropeStart, gameObject()};
    auto sweep = [](const Ref<GameObject>& holder) {
        if (!holder) return;
        const Ref<Transform> t = holder->transform();
        // The index moves on only past a child that stays; destroying one at once brings the next
        // into its place.
        for (int i = 0; i < t->childCount();) {
            const Ref<GameObject> child = t->GetChild(i)->gameObject();
            if (child->GetComponent<RopeLink>()) Object::DestroyImmediate(child);
            else ++i;
        }
    };
    for (const Ref<GameObject>& h : holders) sweep(h);
    for (const RopeSegment& s : segments) sweep(s.node);
    for (RopeSegment& s : segments) s.links.clear();
}

void ProceduralRope::AddCoilSegment() {
    if (ropeType != RopeType::Procedural || !extensible || !hasCoil || !coilObject || !ropeStart) return;
    // An existing coil segment is kept, so a second call adds no other.
    if (HasCoilSegment()) {
        firstRopeSegment = 1;
        return;
    }
    if (coilLinkCount < 1) coilLinkCount = 1;
    RopeSegment c;
    c.node = coilObject;
    // The coil is as long as all the spare rope, which starts out wound on it.
    c.length = c.builtLength = extensionLength;
    c.linkCount = c.builtLinkCount = coilLinkCount;
    c.colliderType = RopeColliderType::None;
    c.colliderSkip = 0;
    c.isCoil = true;
    segments.insert(segments.begin(), c);
    coilRadii.assign(size_t(coilLinkCount), 0.0f);
    coilAngles.assign(size_t(coilLinkCount), 0.0f);
    coilOffsets.assign(size_t(coilLinkCount), 0.0f);
    firstRopeSegment = 1;
}

void ProceduralRope::RemoveCoilSegment() {
    if (!HasCoilSegment()) {
        firstRopeSegment = 0;
        return;
    }
    segments.erase(segments.begin());
    firstRopeSegment = 0;
    coilRadii.clear();
    coilAngles.clear();
    coilOffsets.clear();
}

// The uniform scale that fits a prefab link to its share of the segment, less the gap. With l =
// 10, n = 5, linkSpacing 0.2 and a mesh size of 1, the gap is 10 / 4 x 0.2 = 0.5 and the scale is
// 2 - 0.5 = 1.5.
float ProceduralRope::PrefabLinkScale(int n, float l) const {
    if (!linkPrefab) return 0.0f;
    const Ref<MeshFilter> filter = linkPrefab->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return 0.0f;
    const Vector3 size = filter->sharedMesh()->bounds().size();
    const int axis = AxisComponent(linkAxis);
    const float b = axis < 0 ? 0.0f : size[axis];
    // A link without measurable size keeps its own scale; a single link has no gap to space.
    if (b == 0.0f || n < 1) return 1.0f;
    const float spacing = n > 1 ? l / float(n - 1) * linkSpacing : 0.0f;
    return (l / float(n) - spacing) / b;
}

void ProceduralRope::BuildSegmentLinks(int i) {
    RopeSegment& s = segments[size_t(i)];
    if (!s.nodePoseSaved && s.node) {
        const Ref<Transform> t = s.node->transform();
        s.nodeLocalPosition = t->localPosition();
        s.nodeLocalRotation = t->localRotation();
        s.nodeLocalScale = t->localScale();
        s.nodePoseSaved = true;
    }
    if (s.linkCount < 1) s.linkCount = 1;
    if (s.length < 0.0f) s.length = 0.001f;
    s.builtLinkCount = s.linkCount;
    s.builtLength = s.length;
    const bool coil = i == 0 && HasCoilSegment();
    const Ref<GameObject> S = SegmentStart(i), E = SegmentEnd(i);
    const Vector3 sp = S->transform()->position(), ep = E->transform()->position();
    // Kept in the start object's space, so ExtendLength can turn it back into a world direction
    // after the start has rotated.
    s.directionLocal = S->transform()->InverseTransformDirection((ep - sp).normalized());

    // Only the free end gets spare rope, and the coil segment itself does not.
    if (size_t(i) + 1 == segments.size() && extensible && extensionLength > 0.0f && !coil) {
        const float linkLength = s.length / float(s.linkCount);
        if (linkLength > 0.0f) {
            // A length of 5 in 10 links makes 0.5 a link, so an extension of 2 gives spare = 4 and
            // 15 built links. Links 0 to 4 are hidden, and link 4, next to the visible rope, goes
            // out first.
            const int spare = int(extensionLength / linkLength);
            s.builtLinkCount = s.linkCount + spare + 1;
            s.builtLength = s.length + extensionLength;
            s.extensionPlaced = false;
            s.hiddenLinks = spare + 1;
            s.lastHiddenLink = spare;
            s.retractOffset = s.extendOffset = 0.0f;
            extension = 0.0f;
        } else {
            // A rope end without length has no link length to measure spare rope in.
            buildNote_ += " Segment " + std::to_string(i) + " has no length: it gets no spare rope.";
        }
    }
    const int n = s.builtLinkCount;
    // One slot before each link and one behind the last, which holds it to the segment's node.
    s.joints.assign(size_t(n + 1), Ref<ConfigurableJoint>());
    s.jointBroken.assign(size_t(n + 1), false);
    s.links.assign(size_t(n), Ref<GameObject>());

    if (coil) {
        for (int k = 0; k < n; ++k) {
            const Ref<GameObject> link = GameObject::Create(std::string(kCoilLinkName) + std::to_string(k));
            link->AddComponent<RopeLink>();
            // Coil links get no rigidbody here; CoilLinks sets their poses directly.
            link->transform()->SetParent(coilObject->transform(), false);
            link->set_layer(linkLayer);
            s.links[size_t(k)] = link;
        }
        if (coilDiameter < 0.0f) coilDiameter = 0.0f;
        if (coilWidth < 0.0f) coilWidth = 0.0f;
        CoilLinks(extensionLength);
    } else {
        const float d = Vector3::Distance(sp, ep);
        const float scale = ropeType == RopeType::PrefabLinks ? PrefabLinkScale(s.linkCount, s.length) : 1.0f;
        const int spare = s.builtLinkCount - s.linkCount;
        const Quaternion along = Quaternion::LookRotation((ep - sp).normalized());
        for (int k = 0; k < n; ++k) {
            std::string name = std::string(kLinkNameHead) + std::to_string(i) + kLinkNameMiddle + std::to_string(k);
            // The spare links come first in the list, on the side of the start object.
            if (k < spare) name += kSpareSuffix;
            Ref<GameObject> link;
            if (ropeType == RopeType::PrefabLinks) {
                link = Object::Instantiate(linkPrefab).As<GameObject>();
                link->set_name(name);
            } else {
                link = GameObject::Create(name);
            }
            link->AddComponent<RopeLink>();
            const Ref<Transform> t = link->transform();
            // With both ends in one place there is no direction to look along and the division by
            // d below would fail, so the links take the start's rotation.
            if (d < 0.001f) {
                t->SetPositionAndRotation(sp, S->transform()->rotation());
            } else {
                // Stops one link short of the end, as a link reaches forward from its position:
                // with d and length 10 and five links, link 4 gets u = 0.8 and covers 8 to 10.
                // Spare links raise n, so the links then crowd into the same span.
                const float u = (d - s.length / float(s.linkCount)) / d * float(k) / float(n > 1 ? n - 1 : 1);
                t->SetPositionAndRotation(Vector3::Lerp(sp, ep, u), along);
            }
            if (ropeType == RopeType::PrefabLinks) {
                // Multiplied on the right, so the twist turns the link in its own axes after it
                // has been laid along the segment.
                t->set_rotation(t->rotation() * LinkRotation(linkTwistStart + float(k) * linkTwistStep));
                t->set_localScale(Vector3(scale, scale, scale));
            }
            // A prefab may bring its own rigidbody, which is then kept with its settings.
            if (!link->GetComponent<Rigidbody>()) link->AddComponent<Rigidbody>();
            // Parented after the world pose is set and with it kept, so the rope object's own
            // transform does not move the link.
            t->SetParent(transform(), true);
            link->set_layer(linkLayer);
            s.links[size_t(k)] = link;
        }
    }
    // Built counts, so the coil and the spare links are part of the totals.
    totalLinks += n;
    totalLength += s.builtLength;
}

// Winds the coil links in layers from the drum outwards, at an even spacing, until the rope left
// over just spans the straight way to the rope's start; the remaining links lie along that line.
void ProceduralRope::CoilLinks(float coiled) {
    if (!coilObject || !ropeStart || !HasCoilSegment()) return;
    RopeSegment& c = segments[0];
    const Ref<Transform> C = coilObject->transform();
    const Ref<Transform> T0 = ropeStart->transform();
    const float d = ropeDiameter, W = coilWidth, Dc = coilDiameter;
    const float dist = Vector3::Distance(C->position(), T0->position());

    const LocalPose kept = PoseOf(C);
    // The axes are read with the coil briefly in its saved pose, so the turns that Extend gives
    // the coil object do not turn the winding. The current pose goes back right after.
    if (c.nodePoseSaved) PutPose(C, c.nodeLocalPosition, c.nodeLocalRotation, c.nodeLocalScale);
    const Vector3 A1 = C->TransformDirection(AxisVector(coilAxis, 1.0f));
    const Vector3 A2 = C->TransformDirection(AxisVector(coilRadialAxis, 1.0f));
    const Vector3 N = -A1;
    const Quaternion Q = Quaternion::LookRotation(Vector3::Cross(A2, N), A2);
    PutPose(C, kept.position, kept.rotation, kept.scale);

    const int count = int(c.links.size());
    if (coilRadii.size() < size_t(count)) coilRadii.resize(size_t(count), 0.0f);
    if (coilAngles.size() < size_t(count)) coilAngles.resize(size_t(count), 0.0f);
    if (coilOffsets.size() < size_t(count)) coilOffsets.resize(size_t(count), 0.0f);
    // The spacing comes from the full spare length and does not change as rope is paid out. With
    // dist 1, drum 1, a length of 10 and 24 links it is 0.5; T shrinks with the coiled length, so
    // fewer links are wound.
    const float G = (dist + Dc + c.length) / float(c.linkCount > 0 ? c.linkCount : 1);
    const float T = dist + Dc + coiled;
    const Vector3 cp = C->position(), tp = T0->position();

    // The rope's centre line starts half a rope off the drum and half a rope inside one edge: rope
    // 0.1 on a drum of diameter 1 and width 1 gives r = 0.55 and b = -0.45.
    float r = (d + Dc) / 2.0f, b = (d - W) / 2.0f, theta = 0.0f, E = -1.0f, F = 1.0f, U = 0.0f, shift = 0.0f;
    int wound = count;
    for (int k = 0; k < count; ++k) {
        coilRadii[size_t(k)] = r;
        coilAngles[size_t(k)] = theta;
        coilOffsets[size_t(k)] = b;
        const Vector3 P = cp + A2 * r + N * b;
        const float m = Vector3::Distance(P, tp);
        // U is the length wound so far and T - m what may be wound if the rope left for the start
        // from here. Once the next link would pass that, the winding ends.
        if (U + G > T - m) {
            const float excess = U + G - (T - m);
            // Taken off every wound angle below, this brings the point where the rope leaves the
            // coil to angle 0, which is where X lies.
            shift = theta + excess / (2.0f * Mathf::PI * r) * 360.0f;
            // Extend converts between degrees and length with this radius.
            coilOuterRadius = r;
            coilTurns = theta / 360.0f;
            wound = k + 1;
            break;
        }
        U += G;
        const float circumference = 2.0f * Mathf::PI * r;
        // A spacing of 0.5 at r = 0.55 turns about 52 degrees, so per is about 6.9 links to a
        // turn.
        const float dTheta = G / circumference * 360.0f;
        const float per = circumference / G;
        // E is the angle left of a change of layer. While it lasts the radius grows, by one rope
        // diameter over the full turn, and the sideways travel rests; otherwise b moves one
        // diameter per turn in the direction F.
        if (E > 0.0f) {
            E -= dTheta;
            r += d / per;
        } else {
            b += F * d / per;
        }
        const float upper = (W - d) / 2.0f, lower = (d - W) / 2.0f;
        if (F > 0.0f && b > upper) {
            E = 360.0f;
            // On a coil narrower than the rope the limits cross and there is no room sideways, so
            // b goes back to one place and the turns stack outwards.
            if (upper < lower) {
                F = 1.0f;
                b = lower;
            } else {
                F = -1.0f;
                b = upper;
            }
        } else if (F < 0.0f && b < lower) {
            E = 360.0f;
            F = 1.0f;
            b = lower;
        }
        theta += dTheta;
    }
    for (int j = 0; j < wound; ++j) {
        const Ref<GameObject> link = c.links[size_t(j)];
        coilAngles[size_t(j)] -= shift;
        if (!link) continue;
        const Ref<Transform> t = link->transform();
        // Radius first, then the turn about the axis, then the shift along it.
        t->SetPositionAndRotation(cp + A2 * coilRadii[size_t(j)], Q);
        t->RotateAround(cp, A1, coilAngles[size_t(j)]);
        t->set_position(t->position() + N * coilOffsets[size_t(j)]);
    }
    if (wound < count) {
        const Vector3 X = cp + A2 * r + N * b;
        const Vector3 u = (tp - X).normalized();
        const Ref<GameObject> lastWound = c.links[size_t(wound - 1)];
        // Starts from the last wound link's distance to the leaving point, so the spacing carries
        // on from the coil into the straight run.
        float along = lastWound ? Vector3::Distance(lastWound->transform()->position(), X) : 0.0f;
        const float S = Vector3::Distance(X, tp);
        const Quaternion Q2 = Quaternion::LookRotation((tp - cp).normalized(), A2);
        for (int k = wound; k < count; ++k) {
            along += G;
            const Ref<GameObject> link = c.links[size_t(k)];
            if (!link) continue;
            // Links that would lie beyond the rope's start are gathered on it; their number grows
            // as rope is paid out.
            link->transform()->SetPositionAndRotation(along < S ? X + u * along : tp, Q2);
        }
    }
    // Extend takes the next movement off this value.
    coiledLength = coiled;
}

}  // namespace game
