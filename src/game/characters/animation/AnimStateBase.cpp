/*
 * Keeps a state object's flags in step with the hooks called on it and traces those calls. The
 * usual order is Enter, EnterComplete, ExitBegin, Exit, and EnsureEntered runs the first two
 * itself while IsEntered is false.
 */
#include "game/characters/animation/AnimStateBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace game {

AnimStateBase::AnimStateBase(Ref<GameObject> owner) : Owner(std::move(owner)) {}

void AnimStateBase::Enter() {
    Trace("Enter ");
    IsEntered = true;
    InTransition = true;
    IsCurrent = false;
}

void AnimStateBase::EnterComplete() {
    Trace("EnterComplete ");
    InTransition = false;
    IsCurrent = true;
}

bool AnimStateBase::EnsureEntered() {
    if (!IsEntered) {
        Enter();
        // An Enter that destroyed its owner ends the hook: nothing of the owner is left to work on.
        if (!Owner) return false;
        EnterComplete();
    }
    return static_cast<bool>(Owner);
}

void AnimStateBase::ExitBegin() {
    Trace("ExitBegin ");
    InTransition = true;
}

void AnimStateBase::Exit() {
    Trace("Exit ");
    IsCurrent = false;
    IsEntered = false;
}

// typeid on *this yields the derived class, so one implementation serves every state. A name such
// as game::RunState is cut after its last "::" and leaves RunState. The result is cached, so
// demangling runs once per object.
const std::string& AnimStateBase::StateClassName() const {
    if (className_.empty()) {
        const char* raw = typeid(*this).name();
        int status = 0;
        // __cxa_demangle returns memory from malloc, hence std::free as the deleter.
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                         std::free);
        std::string name = status == 0 && demangled ? demangled.get() : raw;
        if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
        className_ = name;
    }
    return className_;
}

void AnimStateBase::Trace(const char* prefix) const {
    // The text is built only while someone records it.
    if (TraceHook) TraceHook(kTraceKind, Owner, prefix + StateClassName());
}

}  // namespace game
