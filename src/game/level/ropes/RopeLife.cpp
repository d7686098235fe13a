// The rope's life: the build, the break watch at every physics step with its report to the
// receiver, and paying spare rope out and pulling it back in (turning the coil).
#include <cmath>
#include <limits>

#include "engine/io/Application.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

namespace {
// As a joint's break force or torque this means it does not break under load.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The engine destroys a joint that breaks; one still waiting for its destruction already counts as
// gone.
bool JointGone(const Ref<ConfigurableJoint>& j) { return !j || j->IsDestroyPending(); }
}  // namespace

// Returns false so that a check can record its reason and leave in one statement.
bool ProceduralRope::Fail(const std::string& text) {
    status = text;
    return false;
}

bool ProceduralRope::Regenerate(bool resetPoses) { return Build(resetPoses, Application::isPlaying()); }

// The old rope is deleted before the checks run, so a refused build leaves no rope, with deleted
// still true. The steps sit in a lambda so that each early exit still passes the line that clears
// regenerating.
bool ProceduralRope::Build(bool resetPoses, bool playing) {
    regenerating = true;
    buildNote_.clear();
    DeleteRope(resetPoses);
    const bool ok = [&] {
        if (ropeType != RopeType::BoneChain) {
            if (!ropeStart) return Fail("The rope has no start object.");
            if (segments.empty()) return Fail("The rope has no segments.");
            if (ropeType == RopeType::Procedural && extensible && hasCoil && !coilObject) return Fail("The rope has no coil object.");
            if (ropeType == RopeType::PrefabLinks && !linkPrefab) return Fail("The rope has no link prefab.");
            // BuildSegmentLinks reads the transforms at both ends of a segment without testing
            // them, so a missing node has to be caught before any link is made.
            for (size_t i = 0; i < segments.size(); ++i)
                if (!segments[i].node) return Fail("Segment " + std::to_string(i) + " has no node.");
        }
        const float started = Time::realtimeSinceStartup();
        if (ropeType == RopeType::BoneChain) {
            status.clear();
            if (!ImportBoneChain()) return false;
        }
        gameObject()->set_layer(linkLayer);
        // Puts the coil in front of the segment list, moving the other segments up by one, so it
        // has to run before the loop that builds links by index.
        AddCoilSegment();
        // DeleteRope has cleared the flag, so each build records the pose anew: the restored one
        // after a reset, else wherever the start object is now.
        if (!startPoseSaved && ropeStart) {
            const Ref<Transform> t = ropeStart->transform();
            startLocalPosition = t->localPosition();
            startLocalRotation = t->localRotation();
            startLocalScale = t->localScale();
            startPoseSaved = true;
        }
        if (ropeType == RopeType::BoneChain) {
            totalLinks = 0;
            totalLength = 0.0f;
            // One segment stands for the whole bone chain, so code that works on segments and
            // links can handle bones too.
            if (segments.empty()) segments.emplace_back();
            RopeSegment& s = segments[0];
            const int n = int(bones.size());
            s.linkCount = s.builtLinkCount = n;
            s.joints.assign(size_t(n), Ref<ConfigurableJoint>());
            s.jointBroken.assign(size_t(n), false);
            s.links.clear();
            for (RopeBone& b : bones) s.links.push_back(b.bone);
            for (int k = 0; k < n; ++k) {
                RopeBone& b = bones[size_t(k)];
                // Remembered so that DeleteRope takes away the bodies added here and leaves those
                // the bones already had.
                b.rigidbodyAdded = !b.bone->GetComponent<Rigidbody>();
                if (b.rigidbodyAdded) b.bone->AddComponent<Rigidbody>();
                b.bone->set_layer(linkLayer);
                // The last bone has no next one and gets 0, so three bones one unit apart make a
                // total length of 2.
                b.lengthToNext = k + 1 < n ? Vector3::Distance(b.bone->transform()->position(),
                                                               bones[size_t(k + 1)].bone->transform()->position())
                                           : 0.0f;
                totalLength += b.lengthToNext;
            }
            totalLinks = n;
            s.length = s.builtLength = totalLength;
            s.colliderType = boneColliderType;
            s.colliderSkip = boneColliderSkip;
            // While this is set DestroyLinkObjects returns at once; the bones are given back by
            // DeleteRope's own loops instead.
            bonesImported = true;
        } else {
            totalLinks = 0;
            totalLength = 0.0f;
            for (int i = 0; i < int(segments.size()); ++i) BuildSegmentLinks(i);
            bonesImported = false;
        }
        if (ropeType == RopeType::Procedural) BuildTubeMesh();
        deleted = false;
        // Joints are made only for play; a build in the editor ends with links, mesh and physics
        // settings.
        if (playing) CreateJoints(false);
        SetupLinkPhysics();
        status = "The rope was built in " + std::to_string(Time::realtimeSinceStartup() - started) + " s." + buildNote_;
        return true;
    }();
    regenerating = false;
    return ok;
}

// Finds joints that have gone since the last check, splits the tube's triangles there, reports
// each break, then makes the rest of the broken segment unbreakable. With both limits infinite
// nothing can break, and the work is skipped.
void ProceduralRope::CheckBrokenJoints() {
    if (segments.empty() || ropeType == RopeType::BoneChain) return;
    if (!std::isfinite(linkBreakForce) && !std::isfinite(linkBreakTorque)) return;
    // Prefab links have no tube to split. Without events the whole watch is left out, so their
    // segments are not marked broken and keep their break limits.
    if (ropeType == RopeType::PrefabLinks && !sendBreakEvents) return;
    Ref<Mesh> mesh;
    std::vector<int> sides, caps;
    if (ropeType == RopeType::Procedural) {
        const Ref<SkinnedMeshRenderer> skin = GetComponent<SkinnedMeshRenderer>();
        if (!skin || !skin->sharedMesh()) return;
        mesh = skin->sharedMesh();
        sides = mesh->GetTriangles(0);
        if (mesh->subMeshCount() > 1) caps = mesh->GetTriangles(1);
    }
    // Counts the links passed so far over all segments, so at a joint F - 1 is the global index of
    // the link before it. After a coil of 10 links, joint 2 of the next segment sees F = 12 and
    // splits after link 11.
    int F = 0;
    int brokenSegment = -1;
    const bool coil = HasCoilSegment();
    for (int i = 0; i < int(segments.size()); ++i) {
        RopeSegment& s = segments[size_t(i)];
        const int n = int(s.links.size());
        if (s.isCoil) {
            F += n;
            continue;
        }
        for (int j = 0; j < int(s.joints.size()); ++j) {
            // The flag makes a gone joint count once, although this check runs again at every
            // step.
            if (size_t(j) < s.jointBroken.size() && JointGone(s.joints[size_t(j)]) && !s.jointBroken[size_t(j)]) {
                s.jointBroken[size_t(j)] = true;
                const bool atStart = i == 0 && j == 0 && !coil;
                const bool atEnd = i == int(segments.size()) - 1 && j == int(s.joints.size()) - 1;
                // The first slot of a rope without a coil has no link before it and the very last
                // slot none after it, so a break there leaves the tube in one piece. For a
                // procedural rope it is reported, but the segment is not marked broken.
                if (ropeType == RopeType::Procedural && !atStart && !atEnd) {
                    SplitMeshAfterLink(F - 1, sides, caps);
                    brokenSegment = i;
                }
                SendBreak(i, j, F - 1, atStart);
                if (ropeType == RopeType::PrefabLinks) brokenSegment = i;
            }
            // A segment has one joint slot more than it has links; the extra slot must not advance
            // the count.
            if (j < n) ++F;
        }
    }
    if (brokenSegment < 0) return;
    // The triangle lists fetched at the top go back once, after all splits of this step, and the
    // normals follow the new triangles.
    if (mesh) {
        mesh->SetTriangles(sides, 0);
        if (mesh->subMeshCount() > 1) mesh->SetTriangles(caps, 1);
        mesh->RecalculateNormals();
        if (mesh->tangents().size() == size_t(mesh->vertexCount())) mesh->set_tangents(mesh->tangents());
    }
    RopeSegment& b = segments[size_t(brokenSegment)];
    b.broken = true;
    // A segment breaks once: what holds it together now holds for good.
    for (const Ref<ConfigurableJoint>& joint : b.joints)
        if (!JointGone(joint)) {
            joint->set_breakForce(kInfinity);
            joint->set_breakTorque(kInfinity);
        }
}

void ProceduralRope::SendBreak(int i, int j, int globalBefore, bool atStart) {
    if (!sendBreakEvents || !breakEventReceiver || breakEventMethod.empty()) return;
    const RopeSegment& s = segments[size_t(i)];
    const int n = int(s.links.size());
    RopeBreakInfo info;
    info.rope = Ref<ProceduralRope>(this);
    // Slot n lies behind the last link and holds it to the segment's node, so the node is the
    // second object there.
    info.secondObject = j >= n ? s.node : s.links[size_t(j)];
    info.worldPoint = info.secondObject ? info.secondObject->transform()->position() : Vector3::zero;
    info.secondLocalPoint = Vector3::zero;
    if (atStart) {
        info.firstObject = ropeStart;
        info.firstLocalPoint = Vector3::zero;
    } else {
        info.firstObject = j == 0 ? (i > 0 ? segments[size_t(i - 1)].node : ropeStart) : s.links[size_t(j - 1)];
        // The link before the joint is the global link before this slot.
        float l = s.length / float(s.linkCount > 0 ? s.linkCount : 1);
        // At slot 0 of a later segment the first object is the node of the segment before, so that
        // segment's spacing counts: a length of 6 in 12 links gives 0.5, whatever this segment's
        // own spacing is.
        if (j == 0 && i > 0) {
            const RopeSegment& prior = segments[size_t(i - 1)];
            l = prior.length / float(prior.linkCount > 0 ? prior.linkCount : 1);
        }
        (void)globalBefore;
        info.firstLocalPoint = AxisOffset(l);
    }
    // Only the receiver's registered methods answer; a missing one is the engine's own error.
    breakEventReceiver->SendMessage(breakEventMethod, info, SendMessageOptions::RequireReceiver);
}

// Positive amounts pay rope out and negative ones pull it in. ExtendLength may move less than
// asked, at either limit, so the coil is turned and rewound by what really moved.
void ProceduralRope::Extend(RopeExtendMode mode, float amount) {
    if (!extensible) {
        Debug::LogError("The rope " + name() + " is not extensible.");
        return;
    }
    float length = 0.0f;
    if (mode == RopeExtendMode::CoilDegrees) {
        if (!HasCoilSegment()) {
            Debug::LogError("The rope " + name() + " has no coil to turn.");
            return;
        }
        // Degrees become arc length at the outermost winding: 90 degrees at a radius of 0.5 is
        // about 0.785. That radius was set by the last CoilLinks, so the same angle yields less
        // rope as the coil empties.
        length = amount / 360.0f * coilOuterRadius * 2.0f * Mathf::PI;
    } else if (mode == RopeExtendMode::Length) {
        length = amount;
    }
    const float moved = ExtendLength(length);
    if (Mathf::Approximately(moved, 0.0f) || !HasCoilSegment() || !coilObject) return;
    const float circumference = coilOuterRadius * 2.0f * Mathf::PI;
    if (circumference > 0.0f)
        coilObject->transform()->Rotate(AxisVector(coilAxis, 1.0f) * (moved * 360.0f / circumference), Space::Self);
    // What left the coil comes off the wound length: paying out 2 from 10 winds 8.
    CoilLinks(coiledLength - moved);
}

// Feeds the spare links of the last segment out of its start object one at a time, or takes them
// back, and returns the signed length moved. lastHiddenLink is the index of the link on its way
// out, hiddenLinks that of the link on its way in.
float ProceduralRope::ExtendLength(float x) {
    if (segments.empty()) return 0.0f;
    if ((x > 0.0f && Mathf::Approximately(extension, extensionLength)) || (x < 0.0f && Mathf::Approximately(extension, 0.0f)) ||
        x == 0.0f)
        return 0.0f;
    const int last = int(segments.size()) - 1;
    RopeSegment& u = segments[size_t(last)];
    const Ref<GameObject> C = SegmentStart(last);
    if (!C || u.linkCount < 1) return 0.0f;
    // The spacing comes from the segment's own length and link count, not from the built values
    // that include the spare rope.
    const float w = u.length / float(u.linkCount);
    const Vector3 d = C->transform()->TransformDirection(u.directionLocal);
    const Vector3 cp = C->transform()->position();
    const int count = int(u.links.size());
    const float before = extension;
    bool clamped = false;
    if (x > 0.0f) {
        while (x > 0.0f) {
            const int n = u.lastHiddenLink;
            // Link 0 is never paid out and stays at the start object.
            if (n <= 0 || n >= count - 1 || clamped) break;
            // At most half a link per round, so a round cannot pass over a whole link.
            float step = Mathf::Min(w / 2.0f, x);
            if (extension + step > extensionLength) {
                step = extensionLength - extension;
                clamped = true;
            }
            u.extendOffset += step;
            const Ref<GameObject> link = u.links[size_t(n)];
            if (u.extendOffset > w) {
                if (link) {
                    SetLinkKinematic(link, false);
                    link->transform()->SetParent(transform(), true);
                }
                u.hiddenLinks = n;
                u.lastHiddenLink = n - 1;
                // The part beyond a full link is handed back and stays in x for the next link.
                // With w = 1 and x = 1.2, the third round overshoots by 0.2, counts nothing, and
                // the next link then moves out by 0.2.
                step -= u.extendOffset - w;
                u.extendOffset = u.retractOffset = 0.0f;
            } else {
                if (link) link->transform()->set_position(cp + d * u.extendOffset);
                u.hiddenLinks = u.lastHiddenLink;
                // The same place measured from the far end of the link: 0.3 out with w = 1 is
                // -0.7. This lets a change of direction in mid-link go on from where the link is.
                u.retractOffset = u.extendOffset - w;
            }
            extension += step;
            x -= step;
        }
    } else {
        while (x < 0.0f) {
            const int D = u.hiddenLinks;
            // The last link of the segment is not pulled in, and with no link index left to take,
            // the loop ends.
            if (D < 1 || D >= count - 1 || clamped) break;
            float step = Mathf::Max(-w / 2.0f, x);
            // Cuts the step so that extension ends at 0 and does not go negative; the flag then
            // ends the loop.
            if (std::fabs(step) > extension) {
                step = -extension;
                clamped = true;
            }
            const float H = u.retractOffset + step;
            u.retractOffset = H;
            const Ref<GameObject> link = u.links[size_t(D)];
            const Ref<GameObject> prior = u.links[size_t(D - 1)];
            // The link is fully in: it takes the pose of its hidden neighbour, stops following
            // physics and rides on the start object.
            if (H < -w) {
                if (link && prior) link->transform()->SetPositionAndRotation(prior->transform()->position(), prior->transform()->rotation());
                if (link) {
                    SetLinkKinematic(link, true);
                    link->transform()->SetParent(C->transform(), true);
                }
                u.lastHiddenLink = D;
                u.hiddenLinks = D + 1;
                u.extendOffset = u.retractOffset = 0.0f;
                // Gives back the overshoot as paying out does: with w = 1, H = -1.2 and a step of
                // -0.5, only -0.3 counts.
                step += std::fabs(w + H);
            } else {
                if (link) {
                    link->transform()->set_position(cp + d * (w + H));
                    // The share -H / w grows from 0 to 1 on the way in, so the link has nearly its
                    // neighbour's rotation by the time it is taken in.
                    if (prior)
                        link->transform()->set_rotation(Quaternion::Slerp(link->transform()->rotation(), prior->transform()->rotation(), -H / w));
                    SetLinkKinematic(link, true);
                    link->transform()->SetParent(C->transform(), true);
                }
                u.lastHiddenLink = u.hiddenLinks;
                u.extendOffset = w + H;
            }
            extension += step;
            x -= step;
        }
    }
    return extension - before;
}

}  // namespace game
