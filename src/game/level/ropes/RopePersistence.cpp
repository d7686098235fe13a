/*
 * Keeps snapshots of ropes in one shared map keyed by instance ID, and rebuilds a rope from its
 * snapshot. Store copies the reflected fields, the mesh data and the poses of the rope, start,
 * nodes and links, most of them relative to a reference object. Restore loads the fields first,
 * because the later steps read the rope type and segments from them, then places start, nodes and
 * links, and sets up physics and the skin last. A snapshot survives its restore and stays until it
 * is removed, cleared or replaced by a new Store.
 */
#include "game/level/ropes/RopePersistence.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/level/ropes/ProceduralRope.h"

namespace game {

std::map<int, RopeSnapshot>& RopePersistence::Store_() {
    static std::map<int, RopeSnapshot> store;
    return store;
}

bool RopePersistence::Contains(const Ref<ProceduralRope>& rope) {
    return rope && Store_().count(rope->GetInstanceID()) > 0;
}

void RopePersistence::Remove(const Ref<ProceduralRope>& rope) {
    if (rope) Store_().erase(rope->GetInstanceID());
}

void RopePersistence::Clear() { Store_().clear(); }

// Position and rotation are taken relative to r, or to the world when r is empty, while scale is
// the plain local scale; o must exist. With an unrotated, unscaled reference at (10, 0, 0), an
// object at (12, 1, 0) is stored as (2, 1, 0). If the reference has moved to (20, 0, 0) by the
// restore, the object lands at (22, 1, 0).
TransformSnapshot RopePersistence::CaptureTransform(const Ref<GameObject>& o, const Ref<GameObject>& r) {
    TransformSnapshot t;
    t.object = o;
    t.name = o->name();
    t.reference = r ? r->transform() : Ref<Transform>();
    const Ref<Transform> ot = o->transform();
    if (t.reference) {
        t.position = t.reference->InverseTransformPoint(ot->position());
        t.rotation = Quaternion::Inverse(t.reference->rotation()) * ot->rotation();
    } else {
        t.position = ot->position();
        t.rotation = ot->rotation();
    }
    t.scale = ot->localScale();
    if (const Ref<RopeLink> mark = o->GetComponent<RopeLink>()) {
        t.heldByRope = mark->heldByRope;
        const Ref<Rigidbody> body = o->GetComponent<Rigidbody>();
        t.kinematic = body && body->isKinematic();
    }
    return t;
}

void RopePersistence::ApplyTransform(const TransformSnapshot& t, const Ref<GameObject>& o) {
    const Ref<Transform> ot = o->transform();
    if (t.reference) ot->SetPositionAndRotation(t.reference->TransformPoint(t.position), t.reference->rotation() * t.rotation);
    else ot->SetPositionAndRotation(t.position, t.rotation);
    // Local scale depends on the parent, so an object should be under its intended parent before
    // this runs.
    ot->set_localScale(t.scale);
}

namespace {
Ref<GameObject> ParentObject(const Ref<GameObject>& o) {
    return o && o->transform()->parent() ? o->transform()->parent()->gameObject() : Ref<GameObject>();
}
}  // namespace

void RopePersistence::Store(const Ref<ProceduralRope>& rope) {
    if (!rope) return;
    RopeSnapshot s;
    s.rope = rope;
    // Slots are made up front so that a missing link or node leaves a default entry and the later
    // indices still match.
    s.linkTransforms.resize(size_t(rope->totalLinks > 0 ? rope->totalLinks : 0));
    s.nodeTransforms.resize(rope->segments.size());
    if (const Ref<SkinnedMeshRenderer> skin = rope->GetComponent<SkinnedMeshRenderer>()) {
        // Recorded apart from the mesh, so that a rope without a renderer can be told from one
        // whose renderer has no mesh.
        s.hasSkin = true;
        if (const Ref<Mesh> mesh = skin->sharedMesh()) {
            s.vertices = mesh->vertices();
            s.uv = mesh->uv();
            s.boneWeights = mesh->boneWeights();
            if (mesh->tangents().size() == mesh->vertices().size()) s.tangents = mesh->tangents();
            if (mesh->subMeshCount() > 0) s.sideTriangles = mesh->GetTriangles(0);
            if (mesh->subMeshCount() > 1) s.capTriangles = mesh->GetTriangles(1);
            s.bindPoses = mesh->bindposes();
        }
    }
    // The declared fields only, copied as values; references go through a table of the snapshot.
    SaveContext save;
    // An object reference is saved as its index in the snapshot's table. An object met twice gets
    // two entries, which resolve to the same object. The lambda refers to the local s, so saving
    // has to finish before s is moved into the map.
    save.refToJson = [&s](const Object* o) -> Json {
        s.references.push_back(Ref<Object>(const_cast<Object*>(o)));
        return Json(s.references.size() - 1);
    };
    s.fieldValues = Reflection::Save(*rope, save);
    // A deleted rope keeps its fields but no poses; Restore loads them and then deletes the rope
    // again.
    if (rope->deleted) {
        s.deleted = true;
        Store_()[rope->GetInstanceID()] = std::move(s);
        return;
    }
    s.ropeTransform = CaptureTransform(rope->gameObject(), ParentObject(rope->gameObject()));
    if (rope->ropeStart) s.startTransform = CaptureTransform(rope->ropeStart, ParentObject(rope->ropeStart));
    size_t g = 0;
    for (size_t i = 0; i < rope->segments.size(); ++i) {
        const RopeSegment& seg = rope->segments[i];
        if (seg.node) s.nodeTransforms[i] = CaptureTransform(seg.node, ParentObject(seg.node));
        // g counts links across segments and also steps over missing ones, which keeps it in line
        // with the bones and linkTransforms.
        for (size_t k = 0; k < seg.links.size(); ++k, ++g) {
            if (!seg.links[k]) continue;
            // Links are stored relative to their segment's node, so they follow it if it has
            // moved. Links of a bone chain use the parent recorded for the bone instead, where
            // there is one.
            Ref<GameObject> reference = seg.node;
            if (rope->ropeType == RopeType::BoneChain && g < rope->bones.size() && rope->bones[g].builtParent)
                reference = rope->bones[g].builtParent->gameObject();
            if (g >= s.linkTransforms.size()) s.linkTransforms.resize(g + 1);
            s.linkTransforms[g] = CaptureTransform(seg.links[k], reference);
        }
        s.jointBrokenFlags.push_back(seg.jointBroken);
    }
    Store_()[rope->GetInstanceID()] = std::move(s);
}

void RopePersistence::Restore(const Ref<ProceduralRope>& rope) {
    if (!Contains(rope)) return;
    // Contains has ruled out a missing entry, which operator[] would otherwise create. The
    // reference is used to the end of the restore, so the entry must not be erased meanwhile.
    const RopeSnapshot& s = Store_()[rope->GetInstanceID()];
    LoadContext load;
    load.resolve = [&s](const Json& j, const TypeInfo*) -> Object* {
        // An index that is not an unsigned number within the table resolves to null.
        if (!j.is_number_unsigned() || j.get<size_t>() >= s.references.size()) return nullptr;
        const Ref<Object>& r = s.references[j.get<size_t>()];
        return r ? r.get() : nullptr;
    };
    Reflection::Load(*rope, s.fieldValues, load);
    if (s.deleted) {
        rope->DeleteRope(false);
        return;
    }
    ApplyTransform(s.ropeTransform, rope->gameObject());
    if (rope->ropeStart || s.startTransform.object.IsSet()) {
        // A start that was captured but has gone since is created anew under its stored name.
        if (!s.startTransform.object) rope->ropeStart = GameObject::Create(s.startTransform.name);
        else rope->ropeStart = s.startTransform.object;
        ApplyTransform(s.startTransform, rope->ropeStart);
    }
    const bool chain = rope->ropeType == RopeType::BoneChain;
    // A bone chain keeps its link objects and gets their poses back. The other kinds build new
    // links in the loop below.
    if (!chain) rope->DestroyLinkObjects();
    size_t g = 0;
    for (size_t i = 0; i < rope->segments.size(); ++i) {
        RopeSegment& seg = rope->segments[i];
        if (!chain && i < s.jointBrokenFlags.size()) seg.jointBroken = s.jointBrokenFlags[i];
        if (seg.node || (i < s.nodeTransforms.size() && s.nodeTransforms[i].object.IsSet())) {
            // The node is placed before the segment's links because their stored poses are
            // relative to it. The next segment also starts from it.
            const TransformSnapshot& nt = s.nodeTransforms[i];
            if (!nt.object) seg.node = GameObject::Create(nt.name);
            ApplyTransform(nt, seg.node);
        }
        if (!chain) seg.links.assign(size_t(seg.builtLinkCount), Ref<GameObject>());
        const Ref<GameObject> start = i == size_t(rope->firstRopeSegment) || i == 0 ? rope->ropeStart : rope->segments[i - 1].node;
        for (size_t k = 0; k < seg.links.size(); ++k) {
            const TransformSnapshot t = g + k < s.linkTransforms.size() ? s.linkTransforms[g + k] : TransformSnapshot();
            Ref<GameObject> link = seg.links[k];
            if (rope->ropeType == RopeType::PrefabLinks && rope->linkPrefab) {
                link = Object::Instantiate(rope->linkPrefab).As<GameObject>();
                link->set_name(t.name);
            } else if (!chain) {
                link = GameObject::Create(t.name);
            }
            if (!link) continue;
            seg.links[k] = link;
            if (!link->GetComponent<RopeLink>()) link->AddComponent<RopeLink>();
            link->transform()->SetParent(seg.isCoil && rope->coilObject ? rope->coilObject->transform() : rope->transform(), true);
            if (!seg.isCoil) {
                Ref<Rigidbody> body = link->GetComponent<Rigidbody>();
                if (!body) body = link->AddComponent<Rigidbody>();
                // A link held by the rope is kinematic even if its body was not when captured.
                body->set_isKinematic(t.heldByRope || t.kinematic);
            }
            // The pose is applied under the rope or coil parent. A bone then moves to its final
            // parent with its world pose kept.
            ApplyTransform(t, link);
            if (chain && g + k < rope->bones.size()) {
                const RopeBone& b = rope->bones[g + k];
                link->transform()->SetParent(b.isStatic ? b.builtParent : rope->transform(), true);
            }
            // A held link gives up its stored pose: it is attached to the segment's start, placed
            // exactly on it and turned along the segment's direction.
            if (t.heldByRope && start) {
                link->GetComponent<RopeLink>()->heldByRope = true;
                const Ref<Transform> st = start->transform();
                link->transform()->SetParent(st, true);
                link->transform()->SetPositionAndRotation(
                    st->position(), Quaternion::LookRotation(st->TransformDirection(seg.directionLocal), st->TransformDirection(seg.upLocal)));
            }
        }
        g += seg.links.size();
    }
    // Runs after the loop, when the links exist and have their parents and poses.
    rope->SetupLinkPhysics();
    Ref<SkinnedMeshRenderer> skin = rope->GetComponent<SkinnedMeshRenderer>();
    if (!s.hasSkin) {
        if (skin) Object::DestroyImmediate(skin);
        return;
    }
    if (!skin) skin = rope->gameObject()->AddComponent<SkinnedMeshRenderer>();
    // The arrays are copied, not moved, so the same snapshot can be restored again. Normals are
    // not stored and have to be recalculated.
    const Ref<Mesh> mesh = Object::CreateObject<Mesh>();
    mesh->set_vertices(s.vertices);
    mesh->set_uv(s.uv);
    mesh->set_boneWeights(s.boneWeights);
    mesh->set_bindposes(s.bindPoses);
    mesh->set_subMeshCount(2);
    mesh->SetTriangles(s.sideTriangles, 0);
    mesh->SetTriangles(s.capTriangles, 1);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    if (!s.tangents.empty() && s.tangents.size() == s.vertices.size()) mesh->set_tangents(s.tangents);
    skin->set_sharedMesh(mesh);
    // Links may be new objects, so the bone list is rebuilt. Its order must match the bone indices
    // in the stored weights, hence the empty slots for missing links.
    std::vector<Ref<Transform>> boneTransforms;
    for (const Ref<GameObject>& link : rope->AllLinks()) boneTransforms.push_back(link ? link->transform() : Ref<Transform>());
    skin->set_bones(std::move(boneTransforms));
    skin->set_sharedMaterials({rope->sideMaterial, rope->capMaterial});
}

}  // namespace game
