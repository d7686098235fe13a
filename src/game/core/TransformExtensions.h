#pragma once
// Routines on transforms and game objects that the whole game shares: hierarchy paths (for log
// and debug texts), ancestor tests, find-or-add of components, pose copies, recursive hide flags
// and layers, and the component and interface searches up and down a hierarchy.
//
// Interfaces are classes that are not engine objects; an implementer is a component whose class
// derives from the interface. Searches answer InterfaceRef handles, so a destroyed implementer
// reads as null like any Ref. Components of one object are examined in the engine's order.
#include <climits>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/InterfaceRef.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class TransformExtensions {
public:
    // Walks up from the transform's parent: a transform is not its own ancestor. A null
    // transform throws NullReferenceException.
    static bool IsAncestorOf(const Ref<Transform>& ancestor, const Ref<Transform>& transform);

    // "/a/b/c": the names from the root down, with a leading '/'.
    static std::string GetHierarchyPath(const Ref<Transform>& transform);
    static std::string GetPathOfGameObject(const Ref<GameObject>& gameObject);
    static std::string GetPathOfComponent(const Ref<Component>& component);
    // The names below `stop` (or from the root when it is null) down to the transform, joined
    // with '/'; empty when the transform is the stop.
    static std::string GetRelativePath(const Ref<Transform>& transform, const Ref<Transform>& stop);

    // World position, then local scale, then world rotation of the source.
    static void CopyPose(const Ref<Transform>& source, const Ref<Transform>& target);

    // The object's first component that is a `search` (its class or a subclass); when there is
    // none, a new `add` component.
    static Ref<Component> GetOrAddComponent(const TypeInfo& search, const TypeInfo& add, const Ref<GameObject>& go);
    static Ref<Component> GetOrAddComponent(const TypeInfo& search, const TypeInfo& add, const Ref<Component>& c);
    static Ref<Component> GetOrAddComponent(const TypeInfo& type, const Ref<GameObject>& go);
    static Ref<Component> GetOrAddComponent(const TypeInfo& type, const Ref<Component>& c);
    template <class T>
    static Ref<T> GetOrAddComponent(const Ref<GameObject>& go) {
        return GetOrAddComponent(T::StaticType(), go).template As<T>();
    }
    // The first component of the type on the object of the component (or transform); null
    // when there is none.
    static Ref<Component> FindComponentOfType(const TypeInfo& type, const Ref<Component>& c);

    // The object's flags, then every object below it.
    static void SetHideFlagsRecursive(const Ref<GameObject>& go, HideFlags flags);
    // The object's layer, then every object below it (inactive ones only when asked).
    static void SetLayerRecursive(const Ref<GameObject>& go, int layer, bool includeInactive);

    // The transform's component T, else its ancestors', stopping (without looking) at the first
    // transform that has no parent: the top of a hierarchy is never searched.
    template <class T>
    static Ref<T> FindComponentInParents(const Ref<Transform>& transform) {
        for (Transform* t = transform.get(); t != nullptr && t->parentPtr_() != nullptr; t = t->parentPtr_())
            if (Ref<T> found = t->GetComponent<T>()) return found;
        return Ref<T>();
    }
    // The component T of the first active object with the tag (an undefined tag throws
    // ArgumentException, as the engine's tag search does).
    template <class T>
    static Ref<T> FindComponentWithTag(const std::string& tag) {
        const Ref<GameObject> go = GameObject::FindWithTag(tag);
        return go ? go->GetComponent<T>() : Ref<T>();
    }

    // The first implementer of I on the object; null when there is none.
    template <class I>
    static InterfaceRef<I> GetInterface(const Ref<Component>& c) {
        return c ? FirstOn<I>(c->owner_()) : InterfaceRef<I>();
    }
    template <class I>
    static InterfaceRef<I> GetInterface(const Ref<GameObject>& go) {
        return go ? FirstOn<I>(go.get()) : InterfaceRef<I>();
    }
    // Every implementer of I on the object, in order.
    template <class I>
    static std::vector<InterfaceRef<I>> GetInterfaces(const Ref<Component>& c) {
        std::vector<InterfaceRef<I>> out;
        if (c) AppendOn<I>(c->owner_(), out);
        return out;
    }
    // The transform's implementer, else its ancestors' (the root included).
    template <class I>
    static InterfaceRef<I> GetInterfaceInParents(const Ref<Transform>& transform) {
        if (!transform) return InterfaceRef<I>();
        if (InterfaceRef<I> own = FirstOn<I>(transform->owner_())) return own;
        return GetInterfaceInAncestors<I>(transform);
    }
    // From the parent up to the root (the root included); the transform itself is not examined.
    template <class I>
    static InterfaceRef<I> GetInterfaceInAncestors(const Ref<Transform>& transform) {
        if (!transform) return InterfaceRef<I>();
        for (Transform* t = transform->parentPtr_(); t != nullptr; t = t->parentPtr_())
            if (InterfaceRef<I> found = FirstOn<I>(t->owner_())) return found;
        return InterfaceRef<I>();
    }
    // Depth first below the transform (each child before its descendants, children in order);
    // the transform itself is not examined.
    template <class I>
    static InterfaceRef<I> FindInterfaceInChildren(const Ref<Transform>& transform) {
        return transform ? FirstBelow<I>(transform.get()) : InterfaceRef<I>();
    }
    // The implementer of the first direct child that has one.
    template <class I>
    static InterfaceRef<I> FindInterfaceInDirectChildren(const Ref<Transform>& transform) {
        if (!transform) return InterfaceRef<I>();
        for (Transform* child : transform->children_())
            if (InterfaceRef<I> found = FirstOn<I>(child->owner_())) return found;
        return InterfaceRef<I>();
    }
    // Appends the object's implementers, then, while depth < maxDepth, each child's (depth + 1),
    // parent before children, children in order.
    template <class I>
    static void CollectInterfacesRecursive(const Ref<Transform>& transform, std::vector<InterfaceRef<I>>& list,
                                           int depth, int maxDepth) {
        if (transform) CollectBelow<I>(transform.get(), list, depth, maxDepth);
    }
    template <class I>
    static void CollectInterfacesRecursive(const Ref<Transform>& transform, std::vector<InterfaceRef<I>>& list,
                                           int maxDepth) {
        CollectInterfacesRecursive<I>(transform, list, 0, maxDepth);
    }
    // The object's implementers and its direct children's.
    template <class I>
    static std::vector<InterfaceRef<I>> GetInterfacesInChildren(const Ref<Transform>& transform) {
        std::vector<InterfaceRef<I>> out;
        CollectInterfacesRecursive<I>(transform, out, 0, 1);
        return out;
    }
    // The implementers of the whole subtree.
    template <class I>
    static std::vector<InterfaceRef<I>> GetInterfacesInHierarchy(const Ref<Transform>& transform) {
        std::vector<InterfaceRef<I>> out;
        CollectInterfacesRecursive<I>(transform, out, 0, INT_MAX);
        return out;
    }
    // Among the components of active objects of the loaded scenes, in the engine's order.
    template <class I>
    static InterfaceRef<I> FindInterfaceInScene() {
        for (const Ref<Object>& o : Object::FindObjectsOfType(Component::StaticType()))
            if (InterfaceRef<I> found{static_cast<Component*>(o.get())}) return found;
        return InterfaceRef<I>();
    }
    template <class I>
    static std::vector<InterfaceRef<I>> FindInterfacesInScene() {
        std::vector<InterfaceRef<I>> out;
        for (const Ref<Object>& o : Object::FindObjectsOfType(Component::StaticType()))
            if (InterfaceRef<I> found{static_cast<Component*>(o.get())}) out.push_back(found);
        return out;
    }
    // The object's first implementer of I; when it has none, a new TComponent.
    template <class I, class TComponent>
    static InterfaceRef<I> GetOrAddInterface(const Ref<GameObject>& go) {
        static_assert(std::is_base_of_v<I, TComponent>, "the added component must implement the interface");
        if (InterfaceRef<I> own = FirstOn<I>(go.operator->())) return own;
        return InterfaceRef<I>(go->AddComponent<TComponent>().get());
    }

private:
    template <class I>
    static InterfaceRef<I> FirstOn(const GameObject* go) {
        for (Component* c : go->components_())
            if (InterfaceRef<I> found{c}) return found;
        return InterfaceRef<I>();
    }
    template <class I>
    static void AppendOn(const GameObject* go, std::vector<InterfaceRef<I>>& out) {
        for (Component* c : go->components_())
            if (InterfaceRef<I> found{c}) out.push_back(found);
    }
    template <class I>
    static InterfaceRef<I> FirstBelow(const Transform* t) {
        for (Transform* child : t->children_()) {
            if (InterfaceRef<I> found = FirstOn<I>(child->owner_())) return found;
            if (InterfaceRef<I> found = FirstBelow<I>(child)) return found;
        }
        return InterfaceRef<I>();
    }
    template <class I>
    static void CollectBelow(const Transform* t, std::vector<InterfaceRef<I>>& list, int depth, int maxDepth) {
        AppendOn<I>(t->owner_(), list);
        if (depth >= maxDepth) return;
        for (Transform* child : t->children_()) CollectBelow<I>(child, list, depth + 1, maxDepth);
    }
};

}  // namespace game
