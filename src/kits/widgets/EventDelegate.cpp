/*
 * Runs, compares, clones and serialises widget callbacks. An entry takes one of three forms,
 * tested in the same order throughout: a shared plain function, a bound member with its invoker,
 * or a target with a method name looked up when it runs. The list executes a copy of its entries,
 * so callbacks can change the list freely. Only the named form reaches saved content, while
 * cloning redirects the targets of both object forms.
 */
#include "kits/widgets/EventDelegate.h"

#include <algorithm>

#include "engine/object/Debug.h"

namespace kits::widgets {

EventDelegate::EventDelegate(std::function<void()> callback) {
    // An empty function leaves the entry unset, so IsValid is false and Execute does nothing
    // instead of throwing bad_function_call.
    if (callback) callback_ = std::make_shared<std::function<void()>>(std::move(callback));
}

EventDelegate::EventDelegate(const Ref<engine::MonoBehaviour>& target, const std::string& methodName)
    : target_(target), method_(methodName) {}

void EventDelegate::Reflect(engine::Reflector& r) {
    r.Field("target", target_);
    r.Field("method", method_);
    r.Field("oneShot", oneShot_);
}

bool EventDelegate::IsValid() const {
    if (callback_) return true;
    if (invoke_) return bool(bound_);
    return !method_.empty() && bool(target_);
}

Ref<engine::Object> EventDelegate::target() const {
    if (invoke_) return bound_;
    return Ref<engine::Object>(target_);
}

void EventDelegate::Execute() const {
    if (callback_) {
        (*callback_)();
        return;
    }
    if (invoke_) {
        // The reference yields null once the target is gone, so the invoker's cast never sees a
        // dead object.
        if (engine::Object* o = bound_.get()) invoke_(o, key_);
        return;
    }
    engine::MonoBehaviour* behaviour = target_.get();
    if (behaviour == nullptr || method_.empty()) return;
    // Looked up by name on each run, against the methods registered for the target's actual class.
    const engine::MethodEntry* m = engine::Reflection::Methods(*behaviour).Find(method_);
    if (m == nullptr) {
        engine::Debug::LogError("EventDelegate: " + behaviour->GetType().name + " has no registered method '" +
                                    method_ + "'",
                                Ref<engine::Object>(behaviour));
        return;
    }
    // A method registered as a coroutine is handed to the target to run over time; calling it
    // directly is for ordinary methods.
    if (m->coroutine) behaviour->StartCoroutine(m->coroutine(behaviour, nullptr));
    else m->call(behaviour, nullptr);
}

bool EventDelegate::operator==(const EventDelegate& other) const {
    // Compares the shared pointers, since std::function has no equality: two entries built from
    // the same lambda differ, while copies of one entry match.
    if (callback_ || other.callback_) return callback_ == other.callback_;
    // The invoker tells target classes apart and the key bytes tell methods apart. Keys start
    // zeroed, so bytes beyond a shorter method pointer compare equal.
    if (invoke_ || other.invoke_)
        return invoke_ == other.invoke_ && bound_.identity() == other.bound_.identity() &&
               std::memcmp(key_, other.key_, sizeof key_) == 0;
    return target_.identity() == other.target_.identity() && method_ == other.method_;
}

void EventDelegate::Remap(const engine::CloneContext& ctx) {
    if (engine::MonoBehaviour* t = target_.get())
        target_ = Ref<engine::MonoBehaviour>(dynamic_cast<engine::MonoBehaviour*>(ctx.Remap(t)));
    if (engine::Object* b = bound_.get()) bound_ = Ref<engine::Object>(ctx.Remap(b));
}

void EventDelegateList::Execute() {
    if (entries_.empty()) return;
    // The snapshot keeps the call independent of the list, which a callback may change or free.
    const std::vector<EventDelegate> snapshot = entries_;
    // Must follow the snapshot, which still holds the one-shot entries for this run, and precede
    // the callbacks, which may free the list.
    std::erase_if(entries_, [](const EventDelegate& e) { return e.oneShot(); });
    for (const EventDelegate& entry : snapshot) {
        try {
            entry.Execute();
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
}

void EventDelegateList::Add(const EventDelegate& entry, bool oneShot) {
    for (EventDelegate& e : entries_)
        if (e == entry) {
            // A permanent request wins: adding an equal entry without oneShot makes a one-shot one
            // permanent, while adding it again as one-shot changes nothing.
            if (!oneShot) e.set_oneShot(false);
            return;
        }
    EventDelegate copy = entry;
    // Only ever raises the flag, so an entry already marked one-shot stays so when oneShot is
    // false.
    if (oneShot) copy.set_oneShot(true);
    entries_.push_back(std::move(copy));
}

void EventDelegateList::Set(const EventDelegate& entry) {
    entries_.clear();
    entries_.push_back(entry);
}

bool EventDelegateList::Remove(const EventDelegate& entry) {
    const auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

bool EventDelegateList::IsValid() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const EventDelegate& e) { return e.IsValid(); });
}

}  // namespace kits::widgets

namespace engine {

Json FieldTraits<kits::widgets::EventDelegateList>::Save(const kits::widgets::EventDelegateList& v,
                                                          const SaveContext& ctx) {
    Json a = Json::array();
    // Member and plain entries have no method name, so they are left out and the saved array may
    // be shorter than the list.
    for (const kits::widgets::EventDelegate& e : v.entries())
        if (!e.methodName().empty()) a.push_back(FieldTraits<kits::widgets::EventDelegate>::Save(e, ctx));
    return a;
}

void FieldTraits<kits::widgets::EventDelegateList>::Load(kits::widgets::EventDelegateList& v, const Json& j,
                                                          const LoadContext& ctx) {
    if (j.is_null()) {
        v.Clear();
        return;
    }
    if (!j.is_array()) detail::ThrowFieldMismatch(Name(), j);
    // Loads into a separate vector, so an element that throws leaves the existing entries
    // untouched.
    std::vector<kits::widgets::EventDelegate> loaded(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<kits::widgets::EventDelegate>::Load(loaded[i], j[i], ctx);
    v.entries() = std::move(loaded);
}

void FieldTraits<kits::widgets::EventDelegateList>::Copy(kits::widgets::EventDelegateList& d,
                                                          const kits::widgets::EventDelegateList& s,
                                                          const CloneContext& ctx) {
    d.entries() = s.entries();
    // The copied entries still point at the source's targets until this step.
    for (kits::widgets::EventDelegate& e : d.entries()) e.Remap(ctx);
}

}  // namespace engine
