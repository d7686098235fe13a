#pragma once
// engine::Delegate<Signature>: the engine's event and callback type, a value with the
// combine/remove/invoke rules of a C# multicast delegate.
//
//   Delegate<void(int)> onHit;
//   onHit += Delegate<void(int)>::Bind(this, &Fox::OnHit);  // bound member (const methods too)
//   onHit += &LogHit;                                       // free or static function
//   onHit += [](int) { ... };                               // lambda: cannot be removed later
//   auto h = Delegate<void(int)>::Handler([](int) { ... }); // lambda made once as a value...
//   onHit += h;  onHit -= h;                                // ...removable through its copies
//   onHit(3);                                               // or onHit.Invoke(3)
//   onHit -= Delegate<void(int)>::Bind(this, &Fox::OnHit);  // a fresh Bind is equal: removes it
//   onHit = nullptr;                                        // or Clear()
//
// Rules:
// - `+=` / `+` append one handler, or every handler of another delegate, in order. The same
//   handler added twice runs twice.
// - `-=` / `-` remove the last occurrence of an equal handler; with a delegate operand, the last
//   occurrence of its whole invocation list as a contiguous run. Nothing found: no change.
// - Handler equality: bound members compare by target object and member function; free
//   functions by pointer; lambdas by an id made when the Handler is created and shared by its
//   copies (so a lambda written again is a different handler).
// - Invoking works on a snapshot of the list taken when the call starts: handlers may add or
//   remove handlers, clear the delegate or even destroy the object holding it, without changing
//   the current call. The snapshot is a reference-count copy of an immutable shared array, so an
//   invocation allocates nothing; combining and removing build a new array.
// - An empty delegate invokes nothing and returns a default-constructed result (a result type
//   with no default value throws NullReferenceException, as invoking a null delegate does in C#).
//   With several handlers the last one's result is returned.
// - An exception from a handler propagates and the remaining handlers do not run.
// - Copies are independent values.
//
// Parameters are passed to each handler as lvalues (a by-value parameter is copied once per
// call, then shared by reference), so rvalue-reference parameters are not supported.
//
// Extension point: a Handler is an invoker function, a target pointer kept for equality
// (`Target()`), owned state for lambdas and an identity key. Binding to engine objects whose
// lifetime the engine controls (a `Ref<T>` target that is skipped or faults once destroyed)
// fits in as another Bind overload filling the same fields.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Exception.h"

namespace engine {

namespace detail {
// Ids of lambda-made handlers; never reused, so two distinct lambdas never compare equal.
inline std::atomic<std::uint64_t> nextDelegateHandlerId{1};
}  // namespace detail

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
    static_assert((!std::is_rvalue_reference_v<Args> && ...),
                  "Delegate parameters are shared by every handler; use values or lvalue references");

public:
    using FunctionPointer = R (*)(Args...);

    class Handler {
    public:
        // An empty handler; adding or removing it changes nothing.
        Handler() = default;
        Handler(std::nullptr_t) {}

        // A free or static function. Equal to any handler of the same function.
        Handler(FunctionPointer function) {
            if (function == nullptr) return;
            invoke_ = &InvokeFunction;
            StoreKey(function);
        }

        // A lambda or other callable. Its state is shared by the copies of this handler, and
        // only those copies compare equal to it.
        template <class F>
            requires(!std::is_same_v<std::remove_cvref_t<F>, Handler> &&
                     !std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                     !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
                     !std::is_function_v<std::remove_pointer_t<std::decay_t<F>>> &&
                     std::is_invocable_r_v<R, std::decay_t<F>&, Args&...>)
        Handler(F&& callable) {
            using Callable = std::decay_t<F>;
            // An empty std::function (or anything else with an explicit bool test) is no
            // handler at all. Captureless lambdas convert implicitly and are always set.
            if constexpr (std::is_constructible_v<bool, const Callable&> &&
                          !std::is_convertible_v<const Callable&, bool>) {
                if (!static_cast<bool>(callable)) return;
            }
            auto state = std::make_shared<Callable>(std::forward<F>(callable));
            target_ = state.get();
            state_ = std::move(state);
            invoke_ = &InvokeCallable<Callable>;
            StoreKey(detail::nextDelegateHandlerId.fetch_add(1, std::memory_order_relaxed));
        }

        bool IsSet() const noexcept { return invoke_ != nullptr; }
        explicit operator bool() const noexcept { return IsSet(); }

        // The bound object (or a lambda's state); null for free functions and empty handlers.
        const void* Target() const noexcept { return target_; }

        R operator()(Args... args) const { return Call(args...); }

        friend bool operator==(const Handler& a, const Handler& b) noexcept {
            return a.invoke_ == b.invoke_ && a.target_ == b.target_ &&
                   std::memcmp(a.key_, b.key_, sizeof a.key_) == 0;
        }

    private:
        friend class Delegate;
        using Invoker = R (*)(const Handler&, Args&...);
        // Large enough for a member function pointer of the Itanium ABI (pointer + adjustment).
        static constexpr std::size_t kKeySize = 2 * sizeof(void*);

        R Call(Args&... args) const {
            if (invoke_ == nullptr) throw NullReferenceException("Delegate handler is empty");
            return invoke_(*this, args...);
        }

        template <class Key>
        void StoreKey(const Key& key) noexcept {
            static_assert(std::is_trivially_copyable_v<Key> && sizeof(Key) <= kKeySize);
            std::memcpy(key_, &key, sizeof key);
        }

        template <class Key>
        Key LoadKey() const noexcept {
            Key key;
            std::memcpy(&key, key_, sizeof key);
            return key;
        }

        static R InvokeFunction(const Handler& h, Args&... args) {
            return h.LoadKey<FunctionPointer>()(args...);
        }

        template <class Callable>
        static R InvokeCallable(const Handler& h, Args&... args) {
            return static_cast<R>((*static_cast<Callable*>(h.target_))(args...));
        }

        // Object is const-qualified for const methods; the target was stored without const only
        // so that one field serves both kinds.
        template <class Object, class Method>
        static R InvokeMember(const Handler& h, Args&... args) {
            Object* object = static_cast<Object*>(h.target_);
            return (object->*h.LoadKey<Method>())(args...);
        }

        template <class Object, class Method>
        static Handler MakeMember(Object* object, Method method) {
            if (object == nullptr) throw ArgumentNullException("Delegate bound to a null object");
            if (method == nullptr) throw ArgumentNullException("Delegate bound to a null method");
            Handler h;
            h.invoke_ = &InvokeMember<Object, Method>;
            h.target_ = const_cast<void*>(static_cast<const void*>(object));
            h.StoreKey(method);
            return h;
        }

        Invoker invoke_ = nullptr;
        void* target_ = nullptr;
        std::shared_ptr<void> state_;  // a lambda's state, shared by copies
        alignas(void*) unsigned char key_[kKeySize] = {};
    };

    // A handler calling `method` on `object`. The object pointer is converted to the method's
    // class first, so binding through a derived pointer equals binding through the base.
    // A null object or method throws ArgumentNullException.
    template <class T, class C>
        requires std::is_convertible_v<T*, C*>
    static Handler Bind(T* object, R (C::*method)(Args...)) {
        return Handler::MakeMember(static_cast<C*>(object), method);
    }
    template <class T, class C>
        requires std::is_convertible_v<const T*, const C*>
    static Handler Bind(const T* object, R (C::*method)(Args...) const) {
        return Handler::MakeMember(static_cast<const C*>(object), method);
    }

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    // A delegate of one handler (anything a Handler is made from).
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 std::is_constructible_v<Handler, F>)
    Delegate(F&& handler) {
        Handler h(std::forward<F>(handler));
        Append(&h, 1);
    }

    Delegate& operator=(std::nullptr_t) noexcept {
        list_.reset();
        return *this;
    }
    void Clear() noexcept { list_.reset(); }

    // "Has subscribers".
    bool IsSet() const noexcept { return list_ != nullptr; }
    explicit operator bool() const noexcept { return IsSet(); }
    std::size_t Count() const noexcept { return list_ ? list_->size() : 0; }
    // A copy of the handlers in invocation order.
    std::vector<Handler> GetInvocationList() const {
        return list_ ? *list_ : std::vector<Handler>{};
    }

    template <class F>
        requires std::is_constructible_v<Handler, F>
    Delegate& operator+=(F&& handler) {
        Handler h(std::forward<F>(handler));
        Append(&h, 1);
        return *this;
    }
    Delegate& operator+=(const Delegate& other) {
        const auto others = other.list_;  // keeps the source alive when other is *this
        if (others) Append(others->data(), others->size());
        return *this;
    }

    template <class F>
        requires std::is_constructible_v<Handler, F>
    Delegate& operator-=(F&& handler) {
        const Handler h(std::forward<F>(handler));
        RemoveLast(&h, 1);
        return *this;
    }
    Delegate& operator-=(const Delegate& other) {
        const auto others = other.list_;
        if (others) RemoveLast(others->data(), others->size());
        return *this;
    }

    friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }
    friend Delegate operator-(Delegate a, const Delegate& b) { return a -= b; }

    // Equal when the invocation lists are equal handler by handler.
    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        if (a.list_ == b.list_) return true;
        if (!a.list_ || !b.list_) return false;
        return *a.list_ == *b.list_;
    }

    R operator()(Args... args) const { return Run(args...); }
    R Invoke(Args... args) const { return Run(args...); }

private:
    using List = std::vector<Handler>;

    R Run(Args&... args) const {
        // The snapshot owns the list for the whole call; `this` is not touched again, since a
        // handler may reassign or destroy this delegate.
        const std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else if constexpr (std::is_default_constructible_v<R>) {
                return R();
            } else {
                throw NullReferenceException("Invoked an empty delegate that must return a value");
            }
        }
        const List& handlers = *snapshot;
        const std::size_t last = handlers.size() - 1;
        for (std::size_t i = 0; i < last; ++i) handlers[i].Call(args...);
        return handlers[last].Call(args...);
    }

    void Append(const Handler* first, std::size_t count) {
        auto next = std::make_shared<List>();
        next->reserve(Count() + count);
        if (list_) next->insert(next->end(), list_->begin(), list_->end());
        for (std::size_t i = 0; i < count; ++i) {
            if (first[i].IsSet()) next->push_back(first[i]);
        }
        if (next->empty()) return;
        list_ = std::move(next);
    }

    // Removes the last contiguous run equal to [first, first + count).
    void RemoveLast(const Handler* first, std::size_t count) {
        const std::shared_ptr<const List> current = list_;
        if (!current || count == 0 || count > current->size()) return;
        const List& handlers = *current;
        for (std::size_t start = handlers.size() - count + 1; start-- > 0;) {
            if (!std::equal(first, first + count, handlers.begin() + start)) continue;
            if (count == handlers.size()) {
                list_.reset();
                return;
            }
            auto next = std::make_shared<List>();
            next->reserve(handlers.size() - count);
            next->insert(next->end(), handlers.begin(), handlers.begin() + start);
            next->insert(next->end(), handlers.begin() + start + count, handlers.end());
            list_ = std::move(next);
            return;
        }
    }

    // Null or non-empty; never modified once shared.
    std::shared_ptr<const List> list_;
};

// A one-handler delegate calling `method` on `object`, its signature taken from the method.
template <class T, class C, class R, class... Args>
    requires std::is_convertible_v<T*, C*>
Delegate<R(Args...)> MakeDelegate(T* object, R (C::*method)(Args...)) {
    return Delegate<R(Args...)>::Bind(object, method);
}
template <class T, class C, class R, class... Args>
    requires std::is_convertible_v<const T*, const C*>
Delegate<R(Args...)> MakeDelegate(const T* object, R (C::*method)(Args...) const) {
    return Delegate<R(Args...)>::Bind(object, method);
}

}  // namespace engine
