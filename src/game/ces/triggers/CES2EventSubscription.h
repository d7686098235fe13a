#pragma once
// How the triggers hold their handlers on a component's event: a handler that does nothing once
// its component is gone, and one subscription that a new Init replaces and a teardown removes.
#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"

namespace game {

// A delegate handler that calls `method` on `self` while the component lives.
template <class D, class C, class... A>
typename D::Handler CES2LiveHandler(C* self, void (C::*method)(A...)) {
    Ref<C> ref(self);
    return typename D::Handler([ref, method](A... args) {
        if (C* live = ref.get()) (live->*method)(args...);
    });
}

// One subscription to a component's event: Attach replaces the earlier one, Detach removes it
// from the object it was made on, when that still lives.
template <class Source, class D>
class CES2EventSubscription {
public:
    using Event = D Source::*;
    void Attach(const Ref<Source>& source, Event event, const typename D::Handler& handler) {
        Detach();
        if (!source) return;
        source_ = source;
        event_ = event;
        handler_ = handler;
        source.get()->*event_ += handler_;
    }
    void Detach() {
        if (Source* s = source_.get()) s->*event_ -= handler_;
        source_ = {};
    }
    bool IsAttached() const { return static_cast<bool>(source_); }

private:
    Ref<Source> source_;
    Event event_ = nullptr;
    typename D::Handler handler_;
};

// An exact object filter: the object itself, and unset only for an event without one.
template <class A, class B>
bool CES2IsSameObject(const Ref<A>& wanted, const Ref<B>& actual) {
    if (!wanted.IsSet()) return !actual.IsSet();
    return wanted && static_cast<const Object*>(wanted.get()) == static_cast<const Object*>(actual.get());
}

// An optional object filter: unset accepts every object; set, only that object (none once it
// was destroyed).
template <class A, class B>
bool CES2AcceptsOptional(const Ref<A>& wanted, const Ref<B>& actual) {
    return !wanted.IsSet() || CES2IsSameObject(wanted, actual);
}

}  // namespace game
