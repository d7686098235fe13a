#pragma once
// Game objects: a named, tagged, layered holder of components with one Transform, placed
// in a hierarchy and in a scene.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/PooledVector.h"

namespace engine {

class Transform;
struct Scene;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class GameObject final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    void Reflect(Reflector& r) override;

    // Creates an active game object with a Transform in the active scene.
    static Ref<GameObject> Create(const std::string& name = "New Game Object");
    // Builds a primitive through the hook the render layer installs (a plain object otherwise).
    static Ref<GameObject> CreatePrimitive(PrimitiveType type);

    Ref<Transform> transform() const;
    Transform* transformPtr_() const { return transform_; }
    Ref<GameObject> gameObject() { return Ref<GameObject>(this); }

    const std::string& tag() const { return tag_; }
    // Throws ArgumentException for a tag that is not defined.
    void set_tag(const std::string& t);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l);
    bool isStatic() const { return isStatic_; }
    void set_isStatic(bool s) { isStatic_ = s; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    Scene* scene() const { return scene_; }

    template <class T>
    Ref<T> AddComponent();
    Ref<Component> AddComponent(const TypeInfo& type);
    Ref<Component> AddComponent(const std::string& typeName);

    template <class T>
    Ref<T> GetComponent() const;
    Ref<Component> GetComponent(const TypeInfo& type) const;
    Ref<Component> GetComponent(const std::string& typeName) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into `results` (emptied first), keeping its storage: a list reused across calls
    // allocates nothing once it is large enough.
    template <class T>
    void GetComponentsInChildren(bool includeInactive, std::vector<Ref<T>>& results) const;
    template <class T>
    Ref<T> GetComponentInParent() const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

    // Every component in order (the Transform first); for engine code.
    const std::vector<Component*>& components_() const { return components_list; }

    void SendMessage(const std::string& method, std::any value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(const std::string& method, SendMessageOptions options) { SendMessage(method, {}, options); }
    void SendMessageUpwards(const std::string& method, std::any value = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(const std::string& method, std::any value = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // By name ("Player") or path ("Level/Door/Handle", "/Root"); active objects only.
    static Ref<GameObject> Find(const std::string& nameOrPath);
    static Ref<GameObject> FindWithTag(const std::string& tag);
    static Ref<GameObject> FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;
    GameObject();  // through Create only

    // Hook that builds primitives once the render layer exists.
    static inline Ref<GameObject> (*primitiveFactory)(PrimitiveType) = nullptr;

private:
    friend class Runtime;
    friend class Transform;
    friend class ObjectLists;
    void CollectComponents(const TypeInfo& type, bool includeInactive, bool children,
                           std::vector<Component*>& out, bool firstOnly) const;
    void CollectInParents(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out,
                          bool firstOnly) const;
    void AttachComponent(Component* c);
    void DetachComponent(Component* c);

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    bool activeSelf_ = true;
    // The serialised form of activeSelf ("m_IsActive"): reflection writes it through SetActive.
    SwitchField activeField_{&activeSelf_, this,
                             [](Object* o, bool on) { static_cast<GameObject*>(o)->SetActive(on); }};
    bool activeInHierarchy_ = false;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // Where the object stands in the searches' order: its scene's rank and when it joined it.
    uint64_t sceneRank_ = 0;
    uint64_t sceneStamp_ = 0;
    std::vector<Component*> components_list;
};

namespace detail {
// A reusable buffer for searches that fill a caller's list (they call no game code, so one
// buffer serves every search on the main thread).
std::vector<Component*>& ComponentSearchScratch();
template <class T>
std::vector<Ref<T>> ToRefs(const std::vector<Component*>& cs) {
    std::vector<Ref<T>> out;
    out.reserve(cs.size());
    for (Component* c : cs) out.emplace_back(static_cast<T*>(c));
    return out;
}
}  // namespace detail

template <class T>
Ref<T> GameObject::AddComponent() {
    return AddComponent(T::StaticType()).template As<T>();
}
// Like the engine, a component is found until it is gone: one that Destroy is due to take at
// the end of the frame, or whose OnDisable/OnDestroy is running, is still there.
template <class T>
Ref<T> GameObject::GetComponent() const {
    Component* c = GetComponent(T::StaticType()).get();
    return c ? Ref<T>(static_cast<T*>(c)) : Ref<T>();
}
template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Component*> out;
    CollectComponents(T::StaticType(), true, false, out, false);
    return detail::ToRefs<T>(out);
}
template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    PooledVector<Component*> out;
    CollectComponents(T::StaticType(), includeInactive, true, out.items(), true);
    return out.empty() ? Ref<T>() : Ref<T>(static_cast<T*>(out[0]));
}
template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    CollectComponents(T::StaticType(), includeInactive, true, out, false);
    return detail::ToRefs<T>(out);
}
template <class T>
void GameObject::GetComponentsInChildren(bool includeInactive, std::vector<Ref<T>>& results) const {
    std::vector<Component*>& found = detail::ComponentSearchScratch();
    found.clear();
    CollectComponents(T::StaticType(), includeInactive, true, found, false);
    results.clear();
    for (Component* c : found) results.emplace_back(static_cast<T*>(c));
    found.clear();
}
template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    PooledVector<Component*> out;
    CollectInParents(T::StaticType(), false, out.items(), true);
    return out.empty() ? Ref<T>() : Ref<T>(static_cast<T*>(out[0]));
}
template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<Component*> out;
    CollectInParents(T::StaticType(), includeInactive, out, false);
    return detail::ToRefs<T>(out);
}

// Component forwards to its game object.
template <class T>
Ref<T> Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
std::vector<Ref<T>> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine
