#pragma once
// The root of every engine object, the registry that owns them, and Ref<T>, the handle
// through which code holds an engine object it does not own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Exception.h"
#include "engine/object/Type.h"

namespace engine {

class Reflector;
class GameObject;
class Component;
class Transform;
struct Vector3;
struct Quaternion;
template <class T>
class Ref;

enum class HideFlags : int {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
inline HideFlags operator|(HideFlags a, HideFlags b) { return HideFlags(int(a) | int(b)); }
inline HideFlags operator&(HideFlags a, HideFlags b) { return HideFlags(int(a) & int(b)); }

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }
    // Declares serialised fields and methods callable by name; subclasses call their base first.
    virtual void Reflect(Reflector& r);

    virtual const std::string& name() const { return name_; }
    virtual void set_name(const std::string& n) { name_ = n; }
    int GetInstanceID() const { return instanceId_; }
    HideFlags hideFlags() const { return hideFlags_; }
    void set_hideFlags(HideFlags f) { hideFlags_ = f; }
    virtual std::string ToString() const;

    // Destroys at the end of the frame (or after `delay` seconds of scaled time).
    static void Destroy(const Ref<Object>& obj, float delay = 0.0f);
    static void DestroyImmediate(const Ref<Object>& obj);
    static void DontDestroyOnLoad(const Ref<Object>& obj);

    // Creates an engine object owned by the engine; T derives from Object.
    template <class T, class... Args>
    static Ref<T> CreateObject(Args&&... args);

    // True from Destroy (or DestroyImmediate) until the object is gone.
    bool IsDestroyPending() const { return destroyPending_; }
    // True while the engine is delivering the object's OnDisable/OnDestroy and freeing it.
    bool destroying_() const { return destroying; }

    // Copies a game object's hierarchy (or the game object of a component, or an asset): the
    // copy is named "<name>(Clone)", references inside the copy point into it, references
    // outside it are kept, and Awake/OnEnable run once the whole copy is built.
    // Defined in engine/scene/Instantiate.cpp.
    static Ref<Object> Instantiate(const Ref<Object>& original);
    static Ref<Object> Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation);
    static Ref<Object> Instantiate(const Ref<Object>& original, const Ref<Transform>& parent,
                                   bool instantiateInWorldSpace = false);
    static Ref<Object> Instantiate(const Ref<Object>& original, const Vector3& position, const Quaternion& rotation,
                                   const Ref<Transform>& parent);
    // Typed: the copy's object of the original's type (for a component, the copy's component).
    template <class T, class... Args>
    static Ref<T> Instantiate(const Ref<T>& original, const Args&... args);
    // Cast form (`(T)Instantiate(obj)`): throws InvalidCastException when the copy would not be a T.
    template <class T, class U, class... Args>
        requires(!std::is_convertible_v<U*, T*>)
    static Ref<T> Instantiate(const Ref<U>& original, const Args&... args);

    // Active objects of loaded scenes only (disabled components of active objects too), in
    // scene order: scenes as loaded, then the DontDestroyOnLoad one; objects in the order they
    // joined their scene, each one's components in order. A component type's search walks only
    // the instances of that type.
    static Ref<Object> FindObjectOfType(const TypeInfo& type);
    static std::vector<Ref<Object>> FindObjectsOfType(const TypeInfo& type);
    template <class T>
    static Ref<T> FindObjectOfType();
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfType();
    // The same into `results` (emptied first, its storage kept): a list reused across calls
    // allocates nothing once it is large enough.
    template <class T>
    static void FindObjectsOfType(std::vector<Ref<T>>& results);
    // Engine use: what the searches find, as pointers into `out` (emptied first; the first
    // only, when `firstOnly`). Calls no game code.
    static void CollectObjectsOfType_(const TypeInfo& type, std::vector<Object*>& out, bool firstOnly);

    // Registry bookkeeping, used by Ref<T>.
    uint32_t slot_() const { return slot; }
    uint32_t generation_() const { return generation; }

protected:
    // Called when the object is being destroyed, before its memory goes.
    virtual void OnObjectDestroy() {}

private:
    friend class ObjectRegistry;
    friend class Runtime;
    std::string name_;
    int instanceId_ = 0;
    HideFlags hideFlags_ = HideFlags::None;
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool destroyPending_ = false;
    bool destroying = false;
};

// Owns every engine object. A slot's generation changes when its object goes, so a Ref
// to a destroyed object is detected without touching freed memory.
class ObjectRegistry {
public:
    static Object* Adopt(std::unique_ptr<Object> obj);
    static Object* Get(uint32_t slot, uint32_t generation) {
        if (slot >= view_.size) return nullptr;
        const Slot& e = view_.data[slot];
        return e.generation == generation ? e.object.get() : nullptr;
    }
    // Frees the object now; callers have already delivered its messages.
    static void Release(Object* obj);
    static size_t LiveCount();
    // How many live Refs name the object (the asset sweep frees only what nothing holds).
    static uint32_t HoldCount(const Object* obj);
    // Ref bookkeeping, inline since every Ref copy and destruction does it; a stale
    // generation is ignored.
    static void AddHold_(uint32_t slot, uint32_t generation) {
        if (slot < view_.size && view_.data[slot].generation == generation) ++view_.data[slot].holds;
    }
    static void DropHold_(uint32_t slot, uint32_t generation) {
        if (slot < view_.size) {
            Slot& e = view_.data[slot];
            if (e.generation == generation && e.holds > 0) --e.holds;
        }
    }
    template <class F>
    static void ForEach(F&& f) {
        auto& s = slots();
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].object) f(s[i].object.get());
    }

private:
    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t generation = 1;
        uint32_t holds = 0;  // live Refs of this generation
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeSlots();
    // The slot table as the inline paths read it, updated whenever the table grows. Empty
    // before the table exists and once it is destroyed at exit, so Refs that outlive it (statics,
    // members of the objects it frees) find nothing to count in. Constant-initialised, so it is
    // valid however early a Ref is used.
    struct View {
        Slot* data;
        size_t size;
    };
    static inline View view_ = {nullptr, 0};
};

namespace detail {
[[noreturn]] void ThrowNullReference(const TypeInfo* type);
[[noreturn]] void ThrowMissingReference(const TypeInfo* type);
}  // namespace detail

// A handle to an engine object. Copies freely. IsSet() tests whether it was ever given an
// object; `if (ref)` is the engine's alive test (false once the object is destroyed);
// `ref->` on an unset or destroyed object throws NullReferenceException or
// MissingReferenceException. The registry counts the live Refs to each object (HoldCount), so
// Refs belong to the main thread like the objects they name.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : ptr_(obj) {
        if (obj) {
            const Object* o = static_cast<const Object*>(obj);
            slot_ = o->slot_();
            generation_ = o->generation_();
            Hold();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) {
        Hold();
    }
    // Moves copy: a moved-from Ref still names its object, as before counting.
    Ref(const Ref& other) : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) { Hold(); }
    Ref& operator=(const Ref& other) {
        other.Hold();
        Drop();
        ptr_ = other.ptr_;
        slot_ = other.slot_;
        generation_ = other.generation_;
        return *this;
    }
    ~Ref() { Drop(); }

    bool IsSet() const { return ptr_ != nullptr; }
    bool IsAlive() const { return ptr_ && ObjectRegistry::Get(slot_, generation_) != nullptr; }
    explicit operator bool() const { return IsAlive(); }

    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    // The object, or null when unset or destroyed.
    T* get() const { return IsAlive() ? ptr_ : nullptr; }
    // The pointer as set, alive or not; for identity only, never dereference.
    const void* identity() const { return ptr_; }

    void reset() { *this = Ref(); }

    // Downcast; unset when the object is not a U.
    template <class U>
    Ref<U> As() const {
        T* p = get();
        if (!p) return Ref<U>();
        return Ref<U>(dynamic_cast<U*>(p));
    }

    // Engine equality: a destroyed object equals null.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
    friend bool operator!=(const Ref& a, std::nullptr_t) { return a.IsAlive(); }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        bool aliveA = IsAlive(), aliveB = other.IsAlive();
        if (!aliveA || !aliveB) return aliveA == aliveB;
        return static_cast<const void*>(static_cast<const Object*>(ptr_)) ==
               static_cast<const void*>(static_cast<const Object*>(other.ptr_));
    }
    template <class U>
    bool operator!=(const Ref<U>& other) const { return !(*this == other); }
    bool operator==(const T* other) const { return get() == other; }
    // Ordering and hashing go by handle (slot, generation), never by address: an object made
    // where a destroyed one lived is a different key.
    bool operator<(const Ref& other) const {
        return slot_ != other.slot_ ? slot_ < other.slot_ : generation_ < other.generation_;
    }
    // Same handle: true for two refs to one object, alive or destroyed (containers' equality).
    template <class U>
    bool SameHandle(const Ref<U>& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    uint64_t handleKey_() const { return (uint64_t(slot_) << 32) | generation_; }

private:
    template <class U>
    friend class Ref;
    void Hold() const {
        if (ptr_) ObjectRegistry::AddHold_(slot_, generation_);
    }
    void Drop() const {
        if (ptr_) ObjectRegistry::DropHold_(slot_, generation_);
    }
    T* Checked() const {
        if (!ptr_) detail::ThrowNullReference(TypeOf());
        if (!ObjectRegistry::Get(slot_, generation_)) detail::ThrowMissingReference(TypeOf());
        return ptr_;
    }
    static const TypeInfo* TypeOf() {
        if constexpr (requires { T::StaticType(); }) return &T::StaticType();
        else return nullptr;
    }
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A serialised switch whose change has effects (a component's enabled flag, an object's
// active flag). Reflection reads it plainly, but every write (scene data loaded into live
// objects, the console, the inspector, animation curves, copies) goes through the owner's
// setter, so OnEnable/OnDisable and the frame's lists follow as they do for the setter.
struct SwitchField {
    bool* value;
    Object* owner;
    void (*set)(Object* owner, bool on);
};

template <class T, class... Args>
Ref<T> Object::CreateObject(Args&&... args) {
    auto obj = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = obj.get();
    ObjectRegistry::Adopt(std::move(obj));
    return Ref<T>(raw);
}

template <class T, class... Args>
Ref<T> Object::Instantiate(const Ref<T>& original, const Args&... args) {
    return Instantiate(Ref<Object>(original), args...).template As<T>();
}

namespace detail {
// True when copying `original` gives a T (a game object copies to itself, a component to the
// copy of its game object's component).
bool InstantiatesAs(const Ref<Object>& original, const TypeInfo& type);
}  // namespace detail

template <class T, class U, class... Args>
    requires(!std::is_convertible_v<U*, T*>)
Ref<T> Object::Instantiate(const Ref<U>& original, const Args&... args) {
    if (!detail::InstantiatesAs(Ref<Object>(original), T::StaticType()))
        throw InvalidCastException("Specified cast is not valid: the copy is not a " + T::StaticType().name);
    return Instantiate(Ref<Object>(original), args...).template As<T>();
}

namespace detail {
// One buffer for the typed searches: filling it calls no game code.
std::vector<Object*>& ObjectSearchScratch();
// A found object as a T. A class that declares its own type is exactly what its type's search
// finds; one that borrows its base's type may be handed a base that is no T (then null).
template <class T>
T* FoundAs(Object* o) {
    if constexpr (requires { requires std::is_same_v<typename T::EngineClass_, T>; }) return static_cast<T*>(o);
    else return dynamic_cast<T*>(o);
}
}  // namespace detail

template <class T>
Ref<T> Object::FindObjectOfType() {
    std::vector<Object*>& found = detail::ObjectSearchScratch();
    CollectObjectsOfType_(T::StaticType(), found, true);
    T* first = found.empty() ? nullptr : detail::FoundAs<T>(found[0]);
    found.clear();
    return Ref<T>(first);
}
template <class T>
void Object::FindObjectsOfType(std::vector<Ref<T>>& results) {
    std::vector<Object*>& found = detail::ObjectSearchScratch();
    CollectObjectsOfType_(T::StaticType(), found, false);
    results.clear();
    results.reserve(found.size());
    for (Object* o : found) results.emplace_back(detail::FoundAs<T>(o));
    found.clear();
}
template <class T>
std::vector<Ref<T>> Object::FindObjectsOfType() {
    std::vector<Ref<T>> out;
    FindObjectsOfType(out);
    return out;
}

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<uint64_t>()(r.handleKey_()); }
};
// Hashed containers compare keys by handle too: engine equality makes every destroyed object
// equal to null, which would let one dead key find another's entry.
template <class T>
struct std::equal_to<engine::Ref<T>> {
    bool operator()(const engine::Ref<T>& a, const engine::Ref<T>& b) const noexcept { return a.SameHandle(b); }
};
