#pragma once
// UnityEvent<Args...>: the UI's event type. It holds two lists, invoked in this order:
// - persistent calls, serialised with the owning component (scene and prefab content): a target
//   object and the name of a method that its class registered in Reflect, with the argument
//   taken from the event (mode EventDefined) or stored in the call (Void, Int, Float, String,
//   Bool, Object);
// - runtime listeners added in code (AddListener/RemoveListener, engine::Delegate rules).
// Scene files write the persistent calls as
//   "onClick": {"calls": [{"target": {"ref": 12, "component": "Pager"}, "method": "NextPage"},
//                         {"target": {"ref": 30}, "method": "SetPage", "mode": "Int", "int": 2}]}
// A call whose target is gone is skipped; a method name the target's class did not register
// logs an error naming the class and the method. Copies (Instantiate) take the persistent
// calls, with targets inside the copied hierarchy remapped; runtime listeners are not copied.
#include <any>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Delegate.h"
#include "engine/object/Object.h"
#include "engine/object/Reflection.h"

namespace engine {

enum class PersistentListenerMode : int { EventDefined = 0, Void = 1, Object = 2, Int = 3, Float = 4, String = 5, Bool = 6 };

template <>
struct FieldTraits<PersistentListenerMode> : PlainCopy<PersistentListenerMode> {
    static std::string Name() { return "PersistentListenerMode"; }
    static Json Save(PersistentListenerMode v, const SaveContext&);
    // A number 0..6 or the mode's name ("Int").
    static void Load(PersistentListenerMode& v, const Json& j, const LoadContext&);
};

struct PersistentCall {
    Ref<engine::Object> target;
    std::string methodName;
    PersistentListenerMode mode = PersistentListenerMode::EventDefined;
    int intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    bool boolArgument = false;
    Ref<engine::Object> objectArgument;

    void Reflect(Reflector& r);
};

class UnityEventBase {
public:
    void Reflect(Reflector& r) { r.Field("calls", calls_); }

    int GetPersistentEventCount() const { return int(calls_.size()); }
    Ref<Object> GetPersistentTarget(int index) const;
    std::string GetPersistentMethodName(int index) const;
    const std::vector<PersistentCall>& persistentCalls() const { return calls_; }
    // Adds a persistent call (what content does); the method is looked up when invoked.
    void AddPersistentListener(const Ref<Object>& target, const std::string& methodName,
                               PersistentListenerMode mode = PersistentListenerMode::EventDefined);
    void AddPersistentListener(const PersistentCall& call) { calls_.push_back(call); }
    void RemovePersistentListener(int index);

protected:
    // Runs the persistent calls; `arg` is the event's first argument (empty without one).
    void InvokePersistent(const std::any& arg) const;

private:
    std::vector<PersistentCall> calls_;
};

namespace detail {
// Event arguments travel to reflected methods as std::any; engine references as Ref<Object>,
// which the method's argument conversion narrows to the parameter's type.
template <class T>
std::any ToEventArgument(const T& v) {
    if constexpr (requires { v.template As<Object>(); }) return std::any(v.template As<Object>());
    else return std::any(v);
}
}  // namespace detail

template <class... Args>
class UnityEvent : public UnityEventBase {
public:
    using Listener = typename Delegate<void(Args...)>::Handler;

    void AddListener(Listener listener) { runtime_ += listener; }
    void RemoveListener(Listener listener) { runtime_ -= listener; }
    void RemoveAllListeners() { runtime_.Clear(); }
    int listenerCount() const { return int(runtime_.Count()); }

    void Invoke(Args... args) const {
        if constexpr (sizeof...(Args) == 0) {
            InvokePersistent(std::any());
        } else {
            InvokePersistent(FirstArgument(args...));
        }
        // The delegate works on a snapshot, so listeners may add, remove or destroy freely.
        const Delegate<void(Args...)> snapshot = runtime_;
        snapshot(args...);
    }

private:
    template <class First, class... Rest>
    static std::any FirstArgument(const First& first, const Rest&...) {
        return detail::ToEventArgument(first);
    }
    Delegate<void(Args...)> runtime_;
};

}  // namespace engine
