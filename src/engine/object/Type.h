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
    kMsgOnValidate = 1ull << 14,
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
    kMsgOnTransformParentChanged = 1ull << 34,
    kMsgOnTransformChildrenChanged = 1ull << 35,
    kMsgOnRenderObject = 1ull << 36,
    kMsgOnAudioFilterRead = 1ull << 37,
    kMsgOnMouseDown = 1ull << 38,
    kMsgOnMouseUp = 1ull << 39,
    kMsgOnMouseEnter = 1ull << 40,
    kMsgOnMouseExit = 1ull << 41,
    kMsgOnMouseOver = 1ull << 42,
};

struct TypeInfo {
    std::string name;      // short class name ("Transform")
    std::string fullName;  // namespace-qualified ("engine.Transform")
    const TypeInfo* base = nullptr;
    std::function<Object*()> factory;  // null for abstract types
    uint64_t messageMask = 0;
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
TypeInfo MakeTypeInfo(const char* shortName, bool isComponent, uint64_t messageMask);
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
    ENGINE_MSG_BIT(C, OnPostRender) ENGINE_MSG_BIT(C, OnRenderImage) ENGINE_MSG_BIT(C, OnPreCull)       \
    ENGINE_MSG_BIT(C, OnJointBreak) ENGINE_MSG_BIT(C, OnParticleCollision)                              \
    ENGINE_MSG_BIT(C, OnTransformParentChanged) ENGINE_MSG_BIT(C, OnTransformChildrenChanged)          \
    ENGINE_MSG_BIT(C, OnRenderObject) ENGINE_MSG_BIT(C, OnAudioFilterRead) ENGINE_MSG_BIT(C, OnMouseDown) \
    ENGINE_MSG_BIT(C, OnMouseUp) ENGINE_MSG_BIT(C, OnMouseEnter) ENGINE_MSG_BIT(C, OnMouseExit)         \
    ENGINE_MSG_BIT(C, OnMouseOver)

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
    static constexpr uint64_t EngineMessageMask_() {                                   \
        uint64_t mask = 0;                                                             \
        MaskBody                                                                       \
        return mask;                                                                   \
    }                                                                                  \
    static inline const int engineTypeRegistered_ =                                    \
        ::engine::TypeRegistry::Register(StaticType());                                \
                                                                                       \
public:

#define ENGINE_COMPONENT(Class, Base) ENGINE_TYPE_IMPL(Class, Base, true, ENGINE_MESSAGE_BITS(Class))
#define ENGINE_TYPE(Class, Base) ENGINE_TYPE_IMPL(Class, Base, false, )
