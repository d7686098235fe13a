#pragma once
// Runtime type information for engine objects: names, base chain, factories and the
// per-type mask of engine messages a class overrides (so the frame calls only those).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;
struct MethodTable;
struct TypeObjectList;

// Engine messages a behaviour may override; a bit each in TypeInfo::messageMask.
enum Message : uint64_t {
    kMsgAwake = 1ull << 0,
    kMsgOnEnable = 1ull << 1,
    kMsgStart = 1ull << 2,
    kMsgFixedUpdate = 1ull << 3,
    kMsgUpdate = 1ull << 4,
    kMsgLateUpdate = 1ull << 5,
    kMsgOnDisable = 1ull << 6,
    kMsgOnDestroy = 1ull << 7,
    kMsgOnGUI = 1ull << 8,
    kMsgOnApplicationQuit = 1ull << 9,
    kMsgOnApplicationPause = 1ull << 10,
    kMsgOnApplicationFocus = 1ull << 11,
    kMsgOnDrawGizmos = 1ull << 12,
    kMsgOnDrawGizmosSelected = 1ull << 13,
    kMsgReset = 1ull << 15,
    kMsgOnLevelWasLoaded = 1ull << 16,
    kMsgOnTriggerEnter = 1ull << 17,
    kMsgOnTriggerStay = 1ull << 18,
    kMsgOnTriggerExit = 1ull << 19,
    kMsgOnCollisionEnter = 1ull << 20,
    kMsgOnCollisionStay = 1ull << 21,
    kMsgOnCollisionExit = 1ull << 22,
    kMsgOnAnimatorMove = 1ull << 23,
    kMsgOnAnimatorIK = 1ull << 24,
    kMsgOnWillRenderObject = 1ull << 25,
    kMsgOnBecameVisible = 1ull << 26,
    kMsgOnBecameInvisible = 1ull << 27,
    kMsgOnPreRender = 1ull << 28,
    kMsgOnPostRender = 1ull << 29,
    kMsgOnRenderImage = 1ull << 30,
    kMsgOnPreCull = 1ull << 31,
    kMsgOnJointBreak = 1ull << 32,
    kMsgOnParticleCollision = 1ull << 33,
    kMsgOnRenderObject = 1ull << 36,
    kMsgOnAudioFilterRead = 1ull << 37,
};

struct TypeInfo {
    std::string name;      // short class name ("Transform")
    std::string fullName;  // namespace-qualified ("engine.Transform")
    const TypeInfo* base = nullptr;
    // Every base from the root down to `base`: a type at depth d is ancestors[d] of each type
    // below it, so IsA is one compare however deep the class tree is. Set with SetBase.
    std::vector<const TypeInfo*> ancestors;
    std::function<Object*()> factory;  // null for abstract types
    uint64_t messageMask = 0;
    bool isComponent = false;
    mutable const MethodTable* methods = nullptr;  // filled on first call by name
    // The engine's list of the components of this type and the types below it, kept from the
    // first search for the type on (engine/scene/Instantiate.cpp).
    mutable TypeObjectList* objectList = nullptr;

    // Walks the bases rather than copying theirs, so a base whose own base was set by hand
    // still gives the whole chain.
    void SetBase(const TypeInfo& b) {
        base = &b;
        ancestors.clear();
        for (const TypeInfo* t = &b; t; t = t->base) ancestors.push_back(t);
        std::reverse(ancestors.begin(), ancestors.end());
    }
    bool IsA(const TypeInfo& other) const {
        if (&other == this) return true;
        // A base set without SetBase leaves no ancestors to index.
        if ((base && ancestors.empty()) || (other.base && other.ancestors.empty())) return IsAByWalk(other);
        const size_t depth = other.ancestors.size();
        return depth < ancestors.size() && ancestors[depth] == &other;
    }

private:
    bool IsAByWalk(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

class TypeRegistry {
public:
    static int Register(const TypeInfo& type);
    // By short or full name; null when unknown.
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class T>
constexpr bool kAbstract = std::is_abstract_v<T> || !std::is_default_constructible_v<T>;

std::string ShortName(const char* qualified);
std::string DottedName(const char* qualified);

template <class T, class Base>
TypeInfo MakeTypeInfo(const char* shortName, bool isComponent, uint64_t messageMask);

// Message detection. MessageOf<decltype(&Component::Name)> holds the message's parameters;
// Owner(&C::Name) deduces the class that declares a member of exactly that signature (from
// an overload set too), and fails when there is none.
template <class M>
struct MessageOf;
template <class... A>
struct MessageOf<void (Component::*)(A...)> {
    template <class C>
    static C* Owner(void (C::*)(A...));
    static constexpr int arity = int(sizeof...(A));
};
// Parameter count of a (member) function pointer type; -1 for anything else.
template <class F>
struct ArityOf {
    static constexpr int value = -1;
};
template <class R, class... P>
struct ArityOf<R (*)(P...)> {
    static constexpr int value = int(sizeof...(P));
};
template <class R, class... P>
struct ArityOf<R (*)(P...) noexcept> : ArityOf<R (*)(P...)> {};
template <class R, class C, class... P>
struct ArityOf<R (C::*)(P...)> : ArityOf<R (*)(P...)> {};
template <class R, class C, class... P>
struct ArityOf<R (C::*)(P...) const> : ArityOf<R (*)(P...)> {};
template <class R, class C, class... P>
struct ArityOf<R (C::*)(P...) noexcept> : ArityOf<R (*)(P...)> {};
template <class R, class C, class... P>
struct ArityOf<R (C::*)(P...) const noexcept> : ArityOf<R (*)(P...)> {};
}  // namespace detail

}  // namespace engine

// A message counts when the class has (or inherits from below Component) a member of the
// message's exact signature. A member that only shares the name with another parameter count
// (Animator::Update(float)) is another method. One with the message's name and parameter
// count but another signature (const, other parameter types, a static) would never be
// called, so it does not compile. A base class's overrides count even where it keeps them
// private: its mask is inherited.
#define ENGINE_MSG_BIT(Name)                                                                          \
    {                                                                                                 \
        using Sig = ::engine::detail::MessageOf<decltype(&::engine::Component::Name)>;                \
        if constexpr (requires { Sig::Owner(&Self::Name); }) {                                        \
            if constexpr (!std::is_same_v<decltype(Sig::Owner(&Self::Name)), ::engine::Component*>)   \
                mask |= ::engine::kMsg##Name;                                                         \
        } else if constexpr (requires { &Self::Name; }) {                                             \
            static_assert(::engine::detail::ArityOf<decltype(&Self::Name)>::value != Sig::arity,       \
                          "'" #Name "' has the name and parameter count of an engine message but not " \
                          "its signature, so the engine would never call it");                        \
        }                                                                                             \
    }
#define ENGINE_MESSAGE_BITS                                                                           \
    ENGINE_MSG_BIT(Awake) ENGINE_MSG_BIT(OnEnable) ENGINE_MSG_BIT(Start) ENGINE_MSG_BIT(FixedUpdate)    \
    ENGINE_MSG_BIT(Update) ENGINE_MSG_BIT(LateUpdate) ENGINE_MSG_BIT(OnDisable) ENGINE_MSG_BIT(OnDestroy) \
    ENGINE_MSG_BIT(OnGUI) ENGINE_MSG_BIT(OnApplicationQuit) ENGINE_MSG_BIT(OnApplicationPause)           \
    ENGINE_MSG_BIT(OnApplicationFocus) ENGINE_MSG_BIT(OnDrawGizmos) ENGINE_MSG_BIT(OnDrawGizmosSelected) \
    ENGINE_MSG_BIT(Reset) ENGINE_MSG_BIT(OnLevelWasLoaded) ENGINE_MSG_BIT(OnTriggerEnter)                \
    ENGINE_MSG_BIT(OnTriggerStay) ENGINE_MSG_BIT(OnTriggerExit) ENGINE_MSG_BIT(OnCollisionEnter)         \
    ENGINE_MSG_BIT(OnCollisionStay) ENGINE_MSG_BIT(OnCollisionExit) ENGINE_MSG_BIT(OnAnimatorMove)       \
    ENGINE_MSG_BIT(OnAnimatorIK) ENGINE_MSG_BIT(OnWillRenderObject) ENGINE_MSG_BIT(OnBecameVisible)      \
    ENGINE_MSG_BIT(OnBecameInvisible) ENGINE_MSG_BIT(OnPreRender) ENGINE_MSG_BIT(OnPostRender)           \
    ENGINE_MSG_BIT(OnRenderImage) ENGINE_MSG_BIT(OnPreCull) ENGINE_MSG_BIT(OnJointBreak)                 \
    ENGINE_MSG_BIT(OnParticleCollision) ENGINE_MSG_BIT(OnRenderObject) ENGINE_MSG_BIT(OnAudioFilterRead)

// Declares a class's type information inside its body and registers it at start-up.
// ENGINE_TYPE for engine objects that are not components (assets, scriptable objects).
#define ENGINE_TYPE_IMPL(Class, Base, IsComp, MaskBody)                                    \
public:                                                                                \
    using Super = Base;                                                                \
    using EngineClass_ = Class;                                                        \
    static const ::engine::TypeInfo& StaticType() {                                    \
        static const ::engine::TypeInfo info =                                         \
            ::engine::detail::MakeTypeInfo<Class, Base>(#Class, IsComp, EngineMessageMask_()); \
        return info;                                                                   \
    }                                                                                  \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }        \
                                                                                       \
private:                                                                               \
    /* Inside the class, so that private overrides are seen too; a template, so that   \
       the detection's requires-expressions may fail quietly. */                       \
    template <class Self = Class>                                                      \
    static constexpr uint64_t EngineMessageMask_() {                                   \
        uint64_t mask = 0;                                                             \
        MaskBody                                                                       \
        return mask;                                                                   \
    }                                                                                  \
    static inline const int engineTypeRegistered_ =                                    \
        ::engine::TypeRegistry::Register(StaticType());                                \
                                                                                       \
public:

#define ENGINE_COMPONENT(Class, Base) ENGINE_TYPE_IMPL(Class, Base, true, ENGINE_MESSAGE_BITS)
#define ENGINE_TYPE(Class, Base) ENGINE_TYPE_IMPL(Class, Base, false, )
