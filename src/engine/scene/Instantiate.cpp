// Object::Instantiate and the scene searches of Object.
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/ObjectLists.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneFile.h"

namespace engine {

namespace detail {

// Works in two passes: copyOne builds the objects and components and records each original and its
// copy in ctx.map, then the fields are copied through that map. The root comes back switched off,
// with the source's name and local transform values; the caller places it and then applies
// *rootActive.
GameObject* CloneHierarchy(GameObject* source, CloneContext& ctx, bool* rootActive) {
    struct Pair {
        Component* src;
        Component* dst;
    };
    std::vector<Pair> pairs;
    GameObject* root = nullptr;
    // Depth first, in child order, so that the copy's children keep their order.
    auto copyOne = [&](auto& self, GameObject* src, GameObject* parentCopy) -> void {
        Ref<GameObject> made = GameObject::Create(src->name());
        GameObject* dst = made.get();
        if (!parentCopy) {
            dst->SetActive(false);  // nothing wakes until the whole copy is built
            root = dst;
        } else {
            dst->transformPtr_()->SetParent(parentCopy->transform(), false);
            // May switch the child on, yet it stays inactive in the hierarchy because the root
            // above it is still off.
            dst->SetActive(src->activeSelf());
        }
        if (dst->tag() != src->tag()) dst->set_tag(src->tag());
        dst->set_layer(src->layer());
        dst->set_isStatic(src->isStatic());
        dst->set_hideFlags(src->hideFlags());
        Transform* st = src->transformPtr_();
        Transform* dt = dst->transformPtr_();
        dt->set_localPosition(st->localPosition());
        dt->set_localRotation(st->localRotation());
        dt->set_localScale(st->localScale());
        ctx.map[src] = dst;
        ctx.map[st] = dt;
        const auto& comps = src->components_();
        // Slot 0 is skipped: it holds the transform, which the copy already has and which was
        // mapped above.
        for (size_t i = 1; i < comps.size(); ++i) {
            Component* c = comps[i];
            if (c->IsDestroyPending()) continue;
            Ref<Component> copy = dst->AddComponent(c->GetType());
            // A component that could not be added is left out of both the map and the field pass.
            if (!copy) continue;
            ctx.map[c] = copy.get();
            pairs.push_back({c, copy.get()});
        }
        std::vector<Transform*> kids = st->children_();
        for (Transform* k : kids) self(self, k->owner_(), dst);
    };
    copyOne(copyOne, source, nullptr);
    // Fields once every copy exists, so references inside the copy find their targets.
    for (auto& p : pairs) Reflection::Copy(*p.dst, *p.src, ctx);
    // A prefab template's root takes its active state from Prefabs, not from its own activeSelf. A
    // caller that doesn't need the state passes null.
    if (rootActive) {
        bool templateActive = true;
        *rootActive = Prefabs::IsTemplateRoot(source, &templateActive) ? templateActive : source->activeSelf();
    }
    return root;
}

bool InstantiatesAs(const Ref<Object>& original, const TypeInfo& type) {
    Object* o = original.get();
    return o && o->GetType().IsA(type);
}

}  // namespace detail

namespace {

// Own and ParentWorld take the source's world pose, Parent keeps its local values, and the two At
// kinds use the pose passed in.
enum class Placement { Own, At, Parent, ParentWorld, AtUnderParent };

// position and rotation are dereferenced only for At and AtUnderParent, so the other placements
// may pass null.
Ref<Object> DoInstantiate(const Ref<Object>& original, Placement placement, const Vector3* position,
                          const Quaternion* rotation, const Ref<Transform>& parent) {
    Object* o = original.get();
    if (!o) throw ArgumentException("The Object you want to instantiate is null.");
    GameObject* srcGo = dynamic_cast<GameObject*>(o);
    auto* srcComp = dynamic_cast<Component*>(o);
    // A component stands for its whole game object: the full hierarchy is copied, and the matching
    // component is handed back at the end.
    if (srcComp) srcGo = srcComp->owner_();
    if (!srcGo) {
        // An asset: a field-by-field copy of the same type.
        const TypeInfo& type = o->GetType();
        if (!type.factory) throw ArgumentException("Instantiate: " + type.name + " can't be copied");
        Object* copy = type.factory();
        ObjectRegistry::Adopt(std::unique_ptr<Object>(copy));
        CloneContext ctx;
        // Maps the asset to its copy, so a field that refers to the asset itself can be
        // redirected.
        ctx.map[o] = copy;
        Reflection::Copy(*copy, *o, ctx);
        copy->set_name(o->name() + "(Clone)");
        return Ref<Object>(copy);
    }
    // A handle that was never set passes and means no parent; only one whose target is gone
    // throws.
    if (parent.IsSet() && !parent) throw MissingReferenceException("Instantiate: the parent has been destroyed");

    CloneContext ctx;
    bool active = true;
    GameObject* root = detail::CloneHierarchy(srcGo, ctx, &active);
    root->set_name(srcGo->name() + "(Clone)");
    Transform* st = srcGo->transformPtr_();
    Transform* rt = root->transformPtr_();
    switch (placement) {
        case Placement::Own:
            // The copied local values were relative to the source's parent, which the copy lacks.
            // With a plain parent at x 10 and a local x of 2, the copy must move to 12, not stay
            // at 2.
            rt->SetPositionAndRotation(st->position(), st->rotation());
            break;
        case Placement::At:
            rt->SetPositionAndRotation(*position, *rotation);
            break;
        case Placement::Parent:
            rt->SetParent(parent, false);
            break;
        case Placement::ParentWorld:
            // World pose first, then a parenting that keeps it: a copy at x 12 under a plain
            // parent at 5 gets local x 7.
            rt->SetPositionAndRotation(st->position(), st->rotation());
            rt->SetParent(parent, true);
            break;
        case Placement::AtUnderParent:
            rt->SetParent(parent, false);
            // Set after parenting, so the pose given is in world space and not relative to the
            // parent.
            rt->SetPositionAndRotation(*position, *rotation);
            break;
    }
    // Handles taken before anything wakes: Awake may destroy the copy or any part of it.
    Ref<GameObject> keep(root);
    Ref<Object> result(ctx.Remap(o));
    root->SetActive(active);
    if (!keep) return Ref<Object>();  // a handler destroyed it at once
    return result;
}

}  // namespace

Ref<Object> Object::Instantiate(const Ref<Object>& original) {
    return DoInstantiate(original, Placement::Own, nullptr, nullptr, {});
}
Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation) {
    return DoInstantiate(original, Placement::At, &position, &rotation, {});
}
Ref<Object> Object::Instantiate(const Ref<Object>& original, const Ref<Transform>& parent, bool instantiateInWorldSpace) {
    return DoInstantiate(original, instantiateInWorldSpace ? Placement::ParentWorld : Placement::Parent, nullptr, nullptr,
                         parent);
}
Ref<Object> Object::Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation,
                                const Ref<Transform>& parent) {
    return DoInstantiate(original, Placement::AtUnderParent, &position, &rotation, parent);
}

// One buffer shared by the searches below; each turns its results into handles and empties it
// before returning.
std::vector<Object*>& detail::ObjectSearchScratch() {
    static std::vector<Object*> scratch;
    return scratch;
}

void Object::CollectObjectsOfType_(const TypeInfo& type, std::vector<Object*>& out, bool firstOnly) {
    // Collect appends to the list, so leftovers would show up as results.
    out.clear();
    ObjectLists::Collect(type, out, firstOnly);
}

Ref<Object> Object::FindObjectOfType(const TypeInfo& type) {
    std::vector<Object*>& found = detail::ObjectSearchScratch();
    CollectObjectsOfType_(type, found, true);
    // An empty handle when nothing matches.
    Ref<Object> first(found.empty() ? nullptr : found[0]);
    found.clear();
    return first;
}

std::vector<Ref<Object>> Object::FindObjectsOfType(const TypeInfo& type) {
    std::vector<Object*>& found = detail::ObjectSearchScratch();
    CollectObjectsOfType_(type, found, false);
    std::vector<Ref<Object>> out(found.begin(), found.end());
    found.clear();
    return out;
}

}  // namespace engine
