/*
 * Builds game objects, manages their components, and provides component searches, messages by name
 * and scene-wide lookups. The component list is the centre: AttachComponent and DetachComponent
 * change it and inform ObjectLists, while searches and message delivery walk it in order of
 * attachment. New components are handed to ObjectRegistry, then attached, and announced to Runtime
 * last. Message code holds Refs across handler calls, since a handler may destroy objects. The
 * lookups share ForEachLoaded, whose callback returns false to stop.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/LayerChange.h"
#include "engine/object/Layers.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/ObjectLists.h"
#include "engine/scene/Runtime.h"

namespace engine {

// Optional hook, null until something sets it. set_layer passes it the object and the previous
// layer.
void (*layerChangeListener_)(GameObject&, int) = nullptr;

const TypeInfo& GameObject::StaticType() {
    // Built once, on the first call. Asking for Object::StaticType() here makes the base type
    // ready whatever the order of static initialisation.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.fullName = "engine.GameObject";
        t.SetBase(Object::StaticType());
        return t;
    }();
    return info;
}
static const int gameObjectTypeRegistered = TypeRegistry::Register(GameObject::StaticType());

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

void GameObject::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("m_TagString", tag_);
    r.Field("m_Layer", layer_);
    r.Field("m_IsActive", activeField_);
    r.Field("m_IsStatic", isStatic_);
}

Ref<GameObject> GameObject::Create(const std::string& name) {
    Ref<GameObject> go = Object::CreateObject<GameObject>();
    GameObject* g = go.get();
    g->set_name(name);
    Runtime& rt = Runtime::Get();
    rt.AddObject(g, rt.ActiveScene());
    auto t = std::make_unique<Transform>();
    // Taken before the move below, which leaves t null. From then on the registry has the
    // ownership and tp is a plain pointer.
    Transform* tp = t.get();
    ObjectRegistry::Adopt(std::move(t));
    g->transform_ = tp;
    g->AttachComponent(tp);
    g->activeInHierarchy_ = true;
    ObjectLists::Changed();
    // Comes last, when the name, scene, transform and active flag are set, so code run from here
    // meets a complete object.
    rt.OnComponentAdded(tp);
    return go;
}

// Without a factory the result is a plain named object with just a Transform. The names are
// indexed by the enum's value, so their order must follow PrimitiveType: value 3 gives "Cube".
Ref<GameObject> GameObject::CreatePrimitive(PrimitiveType type) {
    if (primitiveFactory) return primitiveFactory(type);
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    return Create(names[int(type)]);
}

Ref<Transform> GameObject::transform() const { return Ref<Transform>(transform_); }

// Throws before assigning, so a failed call leaves the old tag in place.
void GameObject::set_tag(const std::string& t) {
    if (!Tags::IsDefined(t)) throw ArgumentException("Tag: " + t + " is not defined.");
    tag_ = t;
}

// An out-of-range layer is logged and ignored, unlike an undefined tag, which throws.
void GameObject::set_layer(int l) {
    if (l < 0 || l > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    const int old = layer_;
    layer_ = l;
    // Called after layer_ is updated and only on a real change, so the listener reads the new
    // layer from the object and gets the old one as its argument.
    if (old != l && layerChangeListener_) layerChangeListener_(*this, old);
}

// Writes the object's own flag only. Searches and messages test activeInHierarchy_, which is not
// written here; Runtime is asked to refresh the active state.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    Runtime::Get().RefreshActive(this);
}

// The owner and the stamp are set before ObjectLists hears of the component, so it never receives
// one without them.
void GameObject::AttachComponent(Component* c) {
    c->gameObject_ = this;
    c->attachStamp_ = ObjectLists::NextStamp();
    components_list.push_back(c);
    ObjectLists::Attached(c);
}

// Removes the pointer from the list but does not free the component.
void GameObject::DetachComponent(Component* c) {
    ObjectLists::Detached(c);
    std::erase(components_list, c);
}

Ref<Component> GameObject::AddComponent(const TypeInfo& type) {
    if (!type.isComponent || !type.factory) {
        Debug::LogError("AddComponent asking for invalid type '" + type.name + "'");
        return Ref<Component>();
    }
    // IsA also refuses types derived from Transform. The one Transform is attached by Create,
    // which does not come through here.
    if (type.IsA(Transform::StaticType())) {
        Debug::LogError("Can't add component 'Transform' to " + name() + " because such a component is already added.");
        return Ref<Component>();
    }
    Object* o = type.factory();
    // The cast relies on the isComponent check above.
    auto* c = static_cast<Component*>(o);
    ObjectRegistry::Adopt(std::unique_ptr<Object>(o));
    AttachComponent(c);
    // Made before OnComponentAdded, so c is not touched again after that call.
    Ref<Component> ref(c);
    Runtime::Get().OnComponentAdded(c);
    return ref;
}

Ref<Component> GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t) {
        Debug::LogError("AddComponent: unknown component type '" + typeName + "'");
        return Ref<Component>();
    }
    return AddComponent(*t);
}

// Returns the first match in order of attachment. A base type also finds components derived from
// it.
Ref<Component> GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : components_list)
        if (c->GetType().IsA(type)) return Ref<Component>(c);
    return Ref<Component>();
}

// An unknown type name gives an empty Ref without a log entry, whereas AddComponent logs an error.
Ref<Component> GameObject::GetComponent(const std::string& typeName) const {
    const TypeInfo* t = TypeRegistry::Find(typeName);
    return t ? GetComponent(*t) : Ref<Component>();
}

// One vector shared by its users, which keeps its capacity between searches. Its contents hold
// only until the next user fills it.
std::vector<Component*>& detail::ComponentSearchScratch() {
    static std::vector<Component*> scratch;
    return scratch;
}

// Depth first: the object's own components, then each child's subtree in order. With firstOnly,
// out must be empty on entry, because anything already in it counts as a hit after the first
// child.
void GameObject::CollectComponents(const TypeInfo& type, bool includeInactive, bool children,
                                   std::vector<Component*>& out, bool firstOnly) const {
    // An inactive object cuts off its whole subtree. The test applies only when children are
    // searched, so looking at one object alone finds its components even while it is inactive.
    if (children && !includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_list)
        if (c->GetType().IsA(type)) {
            out.push_back(c);
            if (firstOnly) return;
        }
    if (!children) return;
    for (Transform* t : transform_->childList_) {
        t->gameObject_->CollectComponents(type, includeInactive, true, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

void GameObject::CollectInParents(const TypeInfo& type, bool includeInactive, std::vector<Component*>& out,
                                  bool firstOnly) const {
    // Starts at this object and goes up, so the nearest match comes first.
    for (const Transform* t = transform_; t; t = t->parent_) {
        const GameObject* g = t->gameObject_;
        // An inactive object is passed over, but the walk goes on to its parents.
        if (!includeInactive && !g->activeInHierarchy_) continue;
        for (Component* c : g->components_list)
            if (c->GetType().IsA(type)) {
                out.push_back(c);
                if (firstOnly) return;
            }
    }
}

// ---- messages by name ------------------------------------------------------------------

namespace {
// Calls `method` on every behaviour of `go` that registered it; true if any did.
// The receivers are taken before any is called (a handler may add, remove or destroy
// components); most objects have few, so they are kept on the stack.
struct Receiver {
    // A Ref rather than a pointer, so a component destroyed by an earlier receiver reads as null
    // when its turn comes.
    Ref<Component> component;
    const MethodEntry* method = nullptr;
};
bool Deliver(GameObject* go, const std::string& method, const std::any& value) {
    constexpr size_t kInline = 8;
    Receiver inlineReceivers[kInline];
    std::vector<Receiver> moreReceivers;
    size_t count = 0;
    // Hashed once for the lookups in all the components' tables.
    const size_t hash = MethodTable::Hash(method);
    for (Component* c : go->components_()) {
        const TypeInfo& type = c->GetType();
        const MethodTable& table = type.methods ? *type.methods : Reflection::Methods(*c);
        const MethodEntry* m = table.Find(method, hash);
        // Only a receiver is cast: the hashed lookup turns the others away first.
        if (!m || !dynamic_cast<MonoBehaviour*>(c)) continue;
        // With ten receivers, numbers 0 to 7 go in the array and 8 and 9 become moreReceivers[0]
        // and [1]; the loop below uses the same split.
        if (count < kInline) inlineReceivers[count] = {Ref<Component>(c), m};
        else moreReceivers.push_back({Ref<Component>(c), m});
        ++count;
    }
    bool found = false;
    for (size_t i = 0; i < count; ++i) {
        const Receiver& r = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
        Component* c = r.component.get();
        if (!c) continue;
        const MethodEntry* m = r.method;
        found = true;
        Runtime::Guarded(c, [&] {
            // A message sent without a value reaches the method as a null argument.
            const std::any* arg = value.has_value() ? &value : nullptr;
            // The static_cast holds because only MonoBehaviours were accepted as receivers above.
            if (m->coroutine) static_cast<MonoBehaviour*>(c)->StartCoroutine(m->coroutine(c, arg));
            else m->call(c, arg);
        });
    }
    return found;
}
void NoReceiver(const std::string& method, SendMessageOptions options) {
    if (options == SendMessageOptions::RequireReceiver) Debug::LogError("SendMessage " + method + " has no receiver!");
}
void Broadcast(GameObject* go, const std::string& method, const std::any& value, bool& found) {
    // An inactive object ends the broadcast for its whole branch.
    if (!go->activeInHierarchy()) return;
    Ref<GameObject> self(go);
    found |= Deliver(go, method, value);
    if (!self) return;  // a receiver destroyed it (and so its children)
    Transform* tr = go->transformPtr_();
    // Copied as Refs, since handlers may reparent or destroy children during the loop.
    std::vector<Ref<Transform>> kids(tr->children_().begin(), tr->children_().end());
    for (auto& k : kids) {
        // Checked on each turn, as the previous child's handlers may have destroyed this object.
        if (!self) return;
        // A child moved away meanwhile is no longer part of this broadcast.
        if (Transform* t = k.get(); t && t->parentPtr_() == tr) Broadcast(t->owner_(), method, value, found);
    }
}
}  // namespace

void GameObject::SendMessage(const std::string& method, std::any value, SendMessageOptions options) {
    // An inactive object is not delivered to, and counts as having no receiver.
    if (!activeInHierarchy_ || !Deliver(this, method, value)) NoReceiver(method, options);
}

void GameObject::SendMessageUpwards(const std::string& method, std::any value, SendMessageOptions options) {
    bool found = false;
    std::vector<Ref<GameObject>> chain;
    // The chain is fixed before any delivery, so a handler that reparents objects does not change
    // who is next. Inactive ones are skipped below without ending the walk, and |= still calls
    // Deliver after an earlier hit.
    for (Transform* t = transform_; t; t = t->parent_) chain.emplace_back(t->gameObject_);
    for (auto& g : chain)
        if (GameObject* go = g.get())
            if (go->activeInHierarchy_) found |= Deliver(go, method, value);
    if (!found) NoReceiver(method, options);
}

void GameObject::BroadcastMessage(const std::string& method, std::any value, SendMessageOptions options) {
    bool found = false;
    Broadcast(this, method, value, found);
    if (!found) NoReceiver(method, options);
}

// ---- searches --------------------------------------------------------------------------

namespace {
// Visits the objects of the loaded scenes, then those of the DontDestroy scene. A false from f
// ends the whole visit, not just the current scene. The lists are walked in place, so f must not
// add or remove objects.
template <class F>
void ForEachLoaded(F&& f) {
    Runtime& rt = Runtime::Get();
    for (auto& s : rt.Scenes())
        for (GameObject* go : s->objects)
            if (!f(go)) return;
    for (GameObject* go : rt.DontDestroyScene()->objects)
        if (!f(go)) return;
}
}  // namespace

Ref<GameObject> GameObject::Find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return {};
    // "/Car/Wheel/Bolt" gives rootOnly, first "Car" and rest "Wheel/Bolt". Without the leading
    // slash, "Car" may match at any depth.
    bool rootOnly = nameOrPath[0] == '/';
    std::string path = rootOnly ? nameOrPath.substr(1) : nameOrPath;
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    Ref<GameObject> found;
    ForEachLoaded([&](GameObject* go) {
        if (!go->activeInHierarchy_ || go->name() != first) return true;
        if (rootOnly && go->transform_->parent_) return true;
        if (rest.empty()) {
            found = Ref<GameObject>(go);
            return false;
        }
        // If the rest of the path is missing or its target is inactive, the search goes on to the
        // next object named first.
        Ref<Transform> t = go->transform_->Find(rest);
        if (t && t->owner_()->activeInHierarchy_) {
            found = Ref<GameObject>(t->owner_());
            return false;
        }
        return true;
    });
    return found;
}

// An undefined tag throws; an empty Ref means that no active object carries the tag.
Ref<GameObject> GameObject::FindWithTag(const std::string& tag) {
    if (!Tags::IsDefined(tag)) throw ArgumentException("Tag: " + tag + " is not defined.");
    Ref<GameObject> found;
    ForEachLoaded([&](GameObject* go) {
        if (go->activeInHierarchy_ && go->tag_ == tag) {
            found = Ref<GameObject>(go);
            return false;
        }
        return true;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    if (!Tags::IsDefined(tag)) throw ArgumentException("Tag: " + tag + " is not defined.");
    std::vector<Ref<GameObject>> out;
    // The callback always returns true, so the visit covers all the objects instead of stopping at
    // the first match.
    ForEachLoaded([&](GameObject* go) {
        if (go->activeInHierarchy_ && go->tag_ == tag) out.emplace_back(go);
        return true;
    });
    return out;
}

}  // namespace engine
