#pragma once
// The one way to make a page (or a row) from its prefab: a copy of the prefab, placed under a
// parent without keeping its world position, and the component of type T on the copy's root.
// What a missing prefab, copy or component means (nothing, a set-up fault, an error) is the
// caller's: the copy is never destroyed here, and a null prefab throws as instantiating
// nothing does.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

template <class T>
struct PageCopy {
    Ref<GameObject> object;  // unset when the copy is not a game object
    Ref<T> page;             // unset without an object or when its root carries no T
};

// No parent leaves the copy where the prefab stands.
template <class T>
PageCopy<T> CopyPage(const Ref<GameObject>& prefab, const Ref<Transform>& parent = Ref<Transform>()) {
    PageCopy<T> copy;
    copy.object = Object::Instantiate(Ref<Object>(prefab)).template As<GameObject>();
    if (!copy.object) return copy;
    if (parent) copy.object->transform()->SetParent(parent, false);
    copy.page = copy.object->template GetComponent<T>();
    return copy;
}

}  // namespace game
