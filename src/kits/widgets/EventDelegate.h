#pragma once
// The widget kit's callbacks: an EventDelegate is one callback (a method of an engine object, a
// method registered by name in a behaviour's Reflect, or a plain function), an
// EventDelegateList the ordered list a widget runs when it is clicked, changed or finished.
//
// Rules:
// - Execute runs the entries in order on a snapshot of the list: a callback may add, remove or
//   clear entries, or destroy the list's owner (even at once), without disturbing the call.
// - One-shot entries are taken out of the list before the first callback runs, so each runs
//   once even when a callback executes the list again.
// - An entry whose target has been destroyed is skipped.
// - A named entry reaches only a method that the target's class registered in Reflect (the
//   engine's SendMessage rule); an unknown name logs an error and runs nothing.
// - What a callback throws is logged; the remaining entries still run.
//
// In content an entry is {"target": {"ref": 12, "component": "Type"}, "method": "Name",
// "oneShot": false}; code callbacks are not saved. Cloning remaps targets inside the copy.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"

namespace kits::widgets {

using engine::Ref;

class EventDelegate {
public:
    EventDelegate() = default;
    // A plain callback; equal only to its own copies.
    EventDelegate(std::function<void()> callback);
    // A method of an engine object; equal to any entry of the same object and method.
    template <class T>
    EventDelegate(T* target, void (T::*method)()) {
        BindMember(static_cast<engine::Object*>(target), method);
    }
    template <class T>
    EventDelegate(const Ref<T>& target, void (T::*method)()) : EventDelegate(target.get(), method) {}
    // A method registered by name in the target's Reflect.
    EventDelegate(const Ref<engine::MonoBehaviour>& target, const std::string& methodName);

    void Reflect(engine::Reflector& r);

    // Set, and its target (when it has one) still alive.
    bool IsValid() const;
    // Runs the callback now (nothing when not valid).
    void Execute() const;

    bool oneShot() const { return oneShot_; }
    void set_oneShot(bool oneShot) { oneShot_ = oneShot; }
    // The target object of a member or named entry (unset for a plain callback).
    Ref<engine::Object> target() const;
    const std::string& methodName() const { return method_; }

    bool operator==(const EventDelegate& other) const;

    // Cloning: the target moves to its copy when it lies inside the copied hierarchy.
    void Remap(const engine::CloneContext& ctx);

private:
    template <class T>
    void BindMember(engine::Object* target, void (T::*method)()) {
        if (target == nullptr || method == nullptr) return;
        bound_ = Ref<engine::Object>(target);
        static_assert(sizeof(method) <= sizeof(key_));
        std::memcpy(key_, &method, sizeof(method));
        invoke_ = [](engine::Object* o, const unsigned char* key) {
            void (T::*m)();
            std::memcpy(&m, key, sizeof(m));
            (static_cast<T*>(o)->*m)();
        };
    }

    // Named entries (serialised).
    Ref<engine::MonoBehaviour> target_;
    std::string method_;
    bool oneShot_ = false;
    // Member entries.
    Ref<engine::Object> bound_;
    void (*invoke_)(engine::Object*, const unsigned char*) = nullptr;
    alignas(void*) unsigned char key_[2 * sizeof(void*)] = {};
    // Plain callbacks, shared by copies.
    std::shared_ptr<std::function<void()>> callback_;
};

class EventDelegateList {
public:
    EventDelegateList() = default;

    // Runs every entry in order (see the rules above).
    void Execute();
    // Appends; an equal entry already in the list is not added twice.
    void Add(const EventDelegate& entry, bool oneShot = false);
    // Replaces every entry with this one.
    void Set(const EventDelegate& entry);
    // Removes the first equal entry; false when there is none.
    bool Remove(const EventDelegate& entry);
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    // True when at least one entry can run.
    bool IsValid() const;
    const std::vector<EventDelegate>& entries() const { return entries_; }
    std::vector<EventDelegate>& entries() { return entries_; }

    // The kit's static forms.
    static void Execute(EventDelegateList& list) { list.Execute(); }
    static void Add(EventDelegateList& list, const EventDelegate& entry, bool oneShot = false) { list.Add(entry, oneShot); }
    static void Set(EventDelegateList& list, const EventDelegate& entry) { list.Set(entry); }
    static bool Remove(EventDelegateList& list, const EventDelegate& entry) { return list.Remove(entry); }

private:
    std::vector<EventDelegate> entries_;
};

// Runs a list with a component's class-wide `current` set to it, then puts back what it was (a
// list run from inside another keeps the outer one's). Nothing of the list or its owner is
// touched afterwards, so a callback may destroy both.
template <class T>
void ExecuteAsCurrent(Ref<T>& current, const Ref<T>& owner, EventDelegateList& list) {
    const Ref<T> previous = current;
    current = owner;
    list.Execute();
    current = previous;
}

}  // namespace kits::widgets

namespace engine {
// A list is saved as the array of its named entries.
template <>
struct FieldTraits<kits::widgets::EventDelegateList> {
    static std::string Name() { return "EventDelegateList"; }
    static Json Save(const kits::widgets::EventDelegateList& v, const SaveContext& ctx);
    static void Load(kits::widgets::EventDelegateList& v, const Json& j, const LoadContext& ctx);
    static void Copy(kits::widgets::EventDelegateList& d, const kits::widgets::EventDelegateList& s,
                     const CloneContext& ctx);
};
}  // namespace engine
