#pragma once
// Runtime type information for engine objects: names, base chain, factories and the
// per-type mask of engine messages a class overrides (so the frame calls only those).
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
struct MethodTable;

// Engine messages a behaviour may override; a bit each in TypeInfo::messageMask.
enum Message : uint32_t {
    kMsgAwake = 1u << 0,
    kMsgOnEnable = 1u << 1,
    kMsgStart = 1u << 2,
    kMsgFixedUpdate = 1u << 3,
    kMsgUpdate = 1u << 4,
    kMsgLateUpdate = 1u << 5,
    kMsgOnDisable = 1u << 6,
    kMsgOnDestroy = 1u << 7,
    kMsgOnGUI = 1u << 8,
    kMsgOnApplicationQuit = 1u << 9,
    kMsgOnApplicationPause = 1u << 10,
    kMsgOnApplicationFocus = 1u << 11,
    kMsgOnDrawGizmos = 1u << 12,
    kMsgOnDrawGizmosSelected = 1u << 13,
    kMsgOnValidate = 1u << 14,
    kMsgReset = 1u << 15,
    kMsgOnLevelWasLoaded = 1u << 16,
    kMsgOnTriggerEnter = 1u << 17,
    kMsgOnTriggerStay = 1u << 18,
    kMsgOnTriggerExit = 1u << 19,
    kMsgOnCollisionEnter = 1u << 20,
    kMsgOnCollisionStay = 1u << 21,
    kMsgOnCollisionExit = 1u << 22,
    kMsgOnAnimatorMove = 1u << 23,
    kMsgOnAnimatorIK = 1u << 24,
    kMsgOnWillRenderObject = 1u << 25,
    kMsgOnBecameVisible = 1u << 26,
    kMsgOnBecameInvisible = 1u << 27,
    kMsgOnPreRender = 1u << 28,
    kMsgOnPostRender = 1u << 29,
    kMsgOnRenderImage = 1u << 30,
    kMsgOnPreCull = 1u << 31,
};

struct TypeInfo {
    std::string name;      // short class name ("Transform")
    std::string fullName;  // namespace-qualified ("engine.Transform")
    const TypeInfo* base = nullptr;
    std::function<Object*()> factory;  // null for abstract types
    uint32_t messageMask = 0;
    bool isComponent = false;
    mutable const MethodTable* methods = nullptr;  // filled on first call by name

    bool IsA(const TypeInfo& other) const {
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
TypeInfo MakeTypeInfo(const char* shortName, bool isComponent, uint32_t messageMask);
}  // namespace detail

}  // namespace engine

#define ENGINE_MSG_BIT(Class, Name) \
    if constexpr (!std::is_same_v<decltype(&Class::Name), decltype(&::engine::Component::Name)>) mask |= ::engine::kMsg##Name;
#define ENGINE_MESSAGE_BITS(C)                                                                            \
    ENGINE_MSG_BIT(C, Awake) ENGINE_MSG_BIT(C, OnEnable) ENGINE_MSG_BIT(C, Start)                        \
    ENGINE_MSG_BIT(C, FixedUpdate) ENGINE_MSG_BIT(C, Update) ENGINE_MSG_BIT(C, LateUpdate)               \
    ENGINE_MSG_BIT(C, OnDisable) ENGINE_MSG_BIT(C, OnDestroy) ENGINE_MSG_BIT(C, OnGUI)                   \
    ENGINE_MSG_BIT(C, OnApplicationQuit) ENGINE_MSG_BIT(C, OnApplicationPause)                          \
    ENGINE_MSG_BIT(C, OnApplicationFocus) ENGINE_MSG_BIT(C, OnDrawGizmos)                               \
    ENGINE_MSG_BIT(C, OnDrawGizmosSelected) ENGINE_MSG_BIT(C, OnValidate) ENGINE_MSG_BIT(C, Reset)      \
    ENGINE_MSG_BIT(C, OnLevelWasLoaded) ENGINE_MSG_BIT(C, OnTriggerEnter) ENGINE_MSG_BIT(C, OnTriggerStay) \
    ENGINE_MSG_BIT(C, OnTriggerExit) ENGINE_MSG_BIT(C, OnCollisionEnter)                                \
    ENGINE_MSG_BIT(C, OnCollisionStay) ENGINE_MSG_BIT(C, OnCollisionExit)                               \
    ENGINE_MSG_BIT(C, OnAnimatorMove) ENGINE_MSG_BIT(C, OnAnimatorIK) ENGINE_MSG_BIT(C, OnWillRenderObject) \
    ENGINE_MSG_BIT(C, OnBecameVisible) ENGINE_MSG_BIT(C, OnBecameInvisible) ENGINE_MSG_BIT(C, OnPreRender) \
    ENGINE_MSG_BIT(C, OnPostRender) ENGINE_MSG_BIT(C, OnRenderImage) ENGINE_MSG_BIT(C, OnPreCull)

// Declares a class's type information inside its body and registers it at start-up.
// ENGINE_TYPE for engine objects that are not components (assets, scriptable objects).
#define ENGINE_TYPE_IMPL(Class, Base, IsComp, MaskBody)                                    \
public:                                                                                \
    using Super = Base;                                                                \
    static const ::engine::TypeInfo& StaticType() {                                    \
        static const ::engine::TypeInfo info =                                         \
            ::engine::detail::MakeTypeInfo<Class, Base>(#Class, IsComp, EngineMessageMask_()); \
        return info;                                                                   \
    }                                                                                  \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }        \
                                                                                       \
private:                                                                               \
    /* Inside the class, so that private overrides are seen too. */                    \
    static constexpr uint32_t EngineMessageMask_() {                                   \
        uint32_t mask = 0;                                                             \
        MaskBody                                                                       \
        return mask;                                                                   \
    }                                                                                  \
    static inline const int engineTypeRegistered_ =                                    \
        ::engine::TypeRegistry::Register(StaticType());                                \
                                                                                       \
public:

#define ENGINE_COMPONENT(Class, Base) ENGINE_TYPE_IMPL(Class, Base, true, ENGINE_MESSAGE_BITS(Class))
#define ENGINE_TYPE(Class, Base) ENGINE_TYPE_IMPL(Class, Base, false, )
