/*
 * Builds slash-separated name paths by climbing parent links, copies poses, finds or adds
 * components, and spreads hide flags and layers down a hierarchy. The path routines all end in
 * GetRelativePath, and the GetOrAddComponent overloads all end in the one that takes separate
 * search and add types. Nothing is kept between calls.
 */
#include "game/core/TransformExtensions.h"

namespace game {

bool TransformExtensions::IsAncestorOf(const Ref<Transform>& ancestor, const Ref<Transform>& transform) {
    for (Transform* p = transform->parentPtr_(); p != nullptr; p = p->parentPtr_())
        if (ancestor == p) return true;
    return false;
}

std::string TransformExtensions::GetHierarchyPath(const Ref<Transform>& transform) {
    // With a null stop the climb ends at the root, so c under b under a gives "a/b/c" and then
    // "/a/b/c". A null transform equals the null stop, which leaves the path empty and the result
    // "/".
    std::string path = GetRelativePath(transform, Ref<Transform>());
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return path;
}

std::string TransformExtensions::GetPathOfGameObject(const Ref<GameObject>& gameObject) {
    return GetHierarchyPath(gameObject->transform());
}

std::string TransformExtensions::GetPathOfComponent(const Ref<Component>& component) {
    return GetHierarchyPath(component->transform());
}

std::string TransformExtensions::GetRelativePath(const Ref<Transform>& transform, const Ref<Transform>& stop) {
    if (transform == stop) return {};
    // Built from the transform upwards, each name going in front.
    std::string path = transform->name();
    const Transform* stopAt = stop.get();
    // A stop that is not an ancestor is never met, so the path then starts at the root, without a
    // leading '/'.
    for (Transform* p = transform->parentPtr_(); p != nullptr && p != stopAt; p = p->parentPtr_())
        path = p->name() + "/" + path;
    return path;
}

void TransformExtensions::CopyPose(const Ref<Transform>& source, const Ref<Transform>& target) {
    target->set_position(source->position());
    // Scale is copied as the local value, so under differently scaled parents the two can still
    // differ in world size.
    target->set_localScale(source->localScale());
    target->set_rotation(source->rotation());
}

Ref<Component> TransformExtensions::GetOrAddComponent(const TypeInfo& search, const TypeInfo& add,
                                                      const Ref<GameObject>& go) {
    // `add` should be `search` or a subclass of it; otherwise the next call does not find the
    // added component and adds another.
    if (Ref<Component> found = go->GetComponent(search)) return found;
    return go->AddComponent(add);
}

Ref<Component> TransformExtensions::GetOrAddComponent(const TypeInfo& search, const TypeInfo& add,
                                                      const Ref<Component>& c) {
    return GetOrAddComponent(search, add, c->gameObject());
}

Ref<Component> TransformExtensions::GetOrAddComponent(const TypeInfo& type, const Ref<GameObject>& go) {
    return GetOrAddComponent(type, type, go);
}

Ref<Component> TransformExtensions::GetOrAddComponent(const TypeInfo& type, const Ref<Component>& c) {
    return GetOrAddComponent(type, type, c->gameObject());
}

Ref<Component> TransformExtensions::FindComponentOfType(const TypeInfo& type, const Ref<Component>& c) {
    return c->gameObject()->GetComponent(type);
}

void TransformExtensions::SetHideFlagsRecursive(const Ref<GameObject>& go, HideFlags flags) {
    go->set_hideFlags(flags);
    // The list is copied, so the loop does not depend on the child list staying unchanged during
    // the recursion. Inactive children are included.
    const std::vector<Transform*> children = go->transformPtr_()->children_();
    for (Transform* child : children) SetHideFlagsRecursive(Ref<GameObject>(child->owner_()), flags);
}

void TransformExtensions::SetLayerRecursive(const Ref<GameObject>& go, int layer, bool includeInactive) {
    // Set directly, so the object gets the layer even if it is inactive and the search below
    // leaves inactive objects out.
    go->set_layer(layer);
    // Every object of the hierarchy has a transform, so the transforms reach them all.
    for (const Ref<Transform>& t : go->GetComponentsInChildren<Transform>(includeInactive)) t->gameObject()->set_layer(layer);
}

}  // namespace game
