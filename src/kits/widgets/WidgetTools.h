#pragma once
// Helpers the widget kit's users call on widget trees: adding children (a copy of a prefab, or a
// new object) placed at the parent's origin on the parent's layer, destroying an object after
// taking it out of its parent (so a parent's children can be removed by always taking child
// 0), finding a component up the tree (inactive objects included), playing an interface sound
// through the audio kit, and measuring the widgets of a subtree.
#include <string>

#include "engine/math/Geometry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "kits/audio/AudioObject.h"

namespace kits::widgets {

using engine::Ref;

class WidgetTools {
public:
    // A new empty child named "GameObject".
    static Ref<engine::GameObject> AddChild(const Ref<engine::GameObject>& parent);
    // A copy of `prefab` under `parent` with position 0, no rotation, scale 1 and the parent's
    // layer; null when there is no prefab. Without a parent the copy is a root.
    static Ref<engine::GameObject> AddChild(const Ref<engine::GameObject>& parent, const Ref<engine::GameObject>& prefab);
    // A new child carrying a T.
    template <class T>
    static Ref<T> AddChild(const Ref<engine::GameObject>& parent) {
        const Ref<engine::GameObject> go = AddChild(parent);
        go->set_name(T::StaticType().name);
        return go->AddComponent<T>();
    }

    // A game object is first taken out of its parent, then destroyed at the end of the frame; a
    // component is destroyed alone.
    static void Destroy(const Ref<engine::Object>& obj);
    static void DestroyImmediate(const Ref<engine::Object>& obj);
    static void SetActive(const Ref<engine::GameObject>& go, bool state);
    // Whether the object and all of its parents are active.
    static bool GetActive(const Ref<engine::GameObject>& go);

    // The first T on the object or its parents, active or not.
    template <class T>
    static Ref<T> FindInParents(const Ref<engine::GameObject>& go) {
        for (engine::Transform* t = go ? go->transform().get() : nullptr; t != nullptr; t = t->parent().get())
            if (Ref<T> c = t->GetComponent<T>()) return c;
        return {};
    }
    template <class T>
    static Ref<T> FindInParents(const Ref<engine::Transform>& t) {
        return FindInParents<T>(t ? t->gameObject() : Ref<engine::GameObject>());
    }

    // Plays an audio item by id at the listener (audio kit); null when the id is unknown.
    static Ref<kits::audio::AudioObject> PlaySound(const std::string& audioId);
    static Ref<kits::audio::AudioObject> PlaySound(const std::string& audioId, float volume);

    // The box around every enabled widget of `content`'s active subtree, in `relativeTo`'s
    // local space; an empty box at the origin when there is none.
    static engine::Bounds CalculateRelativeBounds(const Ref<engine::Transform>& relativeTo,
                                                  const Ref<engine::Transform>& content);
    // Sets the layer of an object and everything below it.
    static void SetLayerRecursively(const Ref<engine::GameObject>& go, int layer);
};

}  // namespace kits::widgets
