/*
 * Moves an object from one zone scene root to another and keeps the grouping levels above it.
 * AttachObject has IsUnderRoot find the source root, check its zone and collect the grouping
 * objects, then follows both hierarchies down by name as far as they match. Levels missing here
 * are built as a detached chain, from the bottom up, and joined on last. Nothing existing is
 * reparented before that, so a failure only has new copies to destroy.
 */
#include "game/state/ZoneSceneRoot.h"

#include <string>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"

namespace game {

namespace {

std::string PathOf(const Ref<GameObject>& obj) {
    std::string path;
    for (Ref<Transform> t = obj->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

Ref<ZoneSceneRoot> NearestRoot(const Ref<GameObject>& obj) {
    for (Ref<Transform> t = obj->transform(); t; t = t->parent()) {
        // Switched-off ancestors are passed over, but obj itself counts even when it is switched
        // off.
        if (t->gameObject() != obj && !t->gameObject()->activeSelf()) continue;
        if (Ref<ZoneSceneRoot> root = t->gameObject()->GetComponent<ZoneSceneRoot>()) return root;
    }
    return {};
}

Ref<Transform> ChildNamed(const Ref<Transform>& parent, const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        Ref<Transform> child = parent->GetChild(i);
        if (child->gameObject()->name() == name) return child;
    }
    return {};
}

}  // namespace

void ZoneSceneRoot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("zoneId", zoneId);
}

bool ZoneSceneRoot::IsUnderRoot(const Ref<GameObject>& obj, Ref<ZoneSceneRoot>& root, std::vector<Ref<Transform>>* path,
                                bool logErrors) const {
    if (!obj) return false;
    // A root handed in is taken as it is; the zone id is compared only for one found here.
    if (!root) {
        root = NearestRoot(obj);
        if (!root) {
            if (logErrors) Debug::LogError("Zone scene root: " + PathOf(obj) + " lies under no zone scene root");
            return false;
        }
        if (root->zoneId != zoneId) {
            if (logErrors)
                Debug::LogError("Zone scene root: zone " + std::to_string(root->zoneId) + " is not zone " +
                                std::to_string(zoneId) + " (" + PathOf(obj) + ")");
            return false;
        }
    }
    const Ref<Transform> rootTransform = root->transform();
    // Starts at the parent, so an object is never under the root it carries itself.
    for (Ref<Transform> t = obj->transform()->parent(); t; t = t->parent()) {
        if (t == rootTransform) return true;
        if (path) path->insert(path->begin(), t);
        // The transform counts as one component, so a bare grouping object has exactly one.
        if (t->gameObject()->GetComponents<Component>().size() > 1) {
            if (logErrors) Debug::LogError("Zone scene root: a grouping object above " + PathOf(obj) + " carries components");
            return false;
        }
    }
    if (logErrors) Debug::LogError("Zone scene root: " + PathOf(obj) + " lies under no zone scene root");
    return false;
}

bool ZoneSceneRoot::AttachObject(const Ref<GameObject>& obj) {
    Ref<ZoneSceneRoot> source;
    std::vector<Ref<Transform>> path;
    if (!IsUnderRoot(obj, source, &path, false)) return false;
    const Ref<Transform> moved = obj->transform();
    if (moved->parent() == source->transform()) {
        moved->SetParent(transform(), true);
        return true;
    }
    // Follow the grouping objects that exist here by name.
    Ref<Transform> target = transform();
    Ref<Transform> sourceCursor = source->transform();
    // With A/B above obj in the source and only A here, one round moves both cursors to their A
    // and leaves B in path; B is then copied below.
    while (!path.empty()) {
        const std::string& name = path.front()->gameObject()->name();
        const Ref<Transform> here = ChildNamed(target, name);
        if (!here) break;
        target = here;
        sourceCursor = ChildNamed(sourceCursor, name);
        path.erase(path.begin());
        if (!sourceCursor) break;
    }
    if (path.empty()) {
        moved->SetParent(target, true);
        return true;
    }
    // Recreate the missing grouping objects, from obj's parent up to the source cursor.
    std::vector<Ref<GameObject>> created;
    Ref<Transform> below;
    Ref<Transform> copyOfParent;
    for (Ref<Transform> t = moved->parent();; t = t->parent()) {
        // Reached when same-named siblings led the source cursor, which takes the first match,
        // onto a branch that is not above obj.
        if (!t) {
            Debug::LogError("Zone scene root: the grouping of " + PathOf(obj) + " could not be rebuilt");
            for (const Ref<GameObject>& made : created) Destroy(made);
            return false;
        }
        if (t == sourceCursor) break;
        const Ref<GameObject> copy = GameObject::Create(t->gameObject()->name());
        copy->transform()->SetPositionAndRotation(t->position(), t->rotation());
        // The first copy stands for obj's parent and is kept for obj; each later one becomes the
        // parent of the copy before it.
        if (below) below->SetParent(copy->transform(), true);
        else copyOfParent = copy->transform();
        below = copy->transform();
        created.push_back(copy);
    }
    if (!below) {
        moved->SetParent(target, true);
        return true;
    }
    below->SetParent(target, true);
    moved->SetParent(copyOfParent, true);
    return true;
}

}  // namespace game
