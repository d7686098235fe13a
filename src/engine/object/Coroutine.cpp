/*
 * Steps coroutines and reports what they wait for. Awaiting stores either a wait or a child in the
 * promise; MoveNext drives the innermost child first, and Current reads the wait it left.
 */
#include "engine/object/Coroutine.h"

#include "engine/object/Component.h"

namespace engine {

Coroutine::promise_type::Wait Coroutine::promise_type::await_transform(const CoroutineHandle& h) {
    YieldInstruction y;
    y.kind = YieldInstruction::Kind::Handle;
    y.handle = h.id;
    return {std::move(y)};
}

Coroutine::promise_type::Nested Coroutine::promise_type::await_transform(Coroutine&& c) {
    // The promise owns the child, so its frame lives until MoveNext resets it.
    child = std::make_unique<Coroutine>(std::move(c));
    current = YieldInstruction{};
    return {child.get()};
}

bool Coroutine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    auto& p = handle_.promise();
    for (;;) {
        if (p.child) {
            // Step the child; while it runs, its wait is ours.
            bool running;
            try {
                running = p.child->MoveNext();
            } catch (...) {
                // The exception goes to whoever called MoveNext; this coroutine isn't resumed with
                // it.
                p.child.reset();
                throw;
            }
            if (running) return true;
            p.child.reset();
        }
        // Clears the finished wait before the body runs and sets a new one.
        p.current = YieldInstruction{};
        handle_.resume();
        if (p.error) {
            // Taking the error out of the promise means it is thrown once.
            auto e = std::exchange(p.error, nullptr);
            std::rethrow_exception(e);
        }
        if (handle_.done()) return false;
        // A freshly awaited child runs at once, within this step.
        if (!p.child) return true;
    }
}

const YieldInstruction& Coroutine::Current() const {
    static const YieldInstruction none;
    if (!handle_) return none;
    const auto& p = handle_.promise();
    if (p.child && !p.child->done()) return p.child->Current();
    return p.current;
}

}  // namespace engine
