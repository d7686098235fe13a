#pragma once
// C++20 coroutines in the engine's style. A coroutine returns engine::Coroutine and
// awaits the engine's wait objects; the frame resumes it when its wait is over. Code may
// also step one by hand with MoveNext() and Current().
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Coroutine;
struct CoroutineHandle;

// What a suspended coroutine is waiting for.
struct YieldInstruction {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until, While, Handle };
    Kind kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> predicate;
    uint64_t handle = 0;  // a coroutine started with StartCoroutine

    YieldInstruction() = default;
    explicit YieldInstruction(Kind k, float s = 0.0f, std::function<bool()> p = {}) : kind(k), seconds(s), predicate(std::move(p)) {}
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        YieldInstruction current;
        std::unique_ptr<Coroutine> child;  // a nested coroutine being awaited
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Wait {
            YieldInstruction instruction;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) noexcept { h.promise().current = std::move(instruction); }
            void await_resume() const noexcept {}
        };
        struct Nested {
            Coroutine* child;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle) noexcept {}
            void await_resume() const noexcept {}
        };
        Wait await_transform(NextFrame) { return {YieldInstruction(YieldInstruction::Kind::NextFrame)}; }
        Wait await_transform(std::nullptr_t) { return {YieldInstruction(YieldInstruction::Kind::NextFrame)}; }
        Wait await_transform(WaitForSeconds w) { return {YieldInstruction(YieldInstruction::Kind::Seconds, w.seconds)}; }
        Wait await_transform(WaitForSecondsRealtime w) {
            return {YieldInstruction(YieldInstruction::Kind::SecondsRealtime, w.seconds)};
        }
        Wait await_transform(WaitForFixedUpdate) { return {YieldInstruction(YieldInstruction::Kind::FixedUpdate)}; }
        Wait await_transform(WaitForEndOfFrame) { return {YieldInstruction(YieldInstruction::Kind::EndOfFrame)}; }
        Wait await_transform(WaitUntil w) { return {YieldInstruction(YieldInstruction::Kind::Until, 0, std::move(w.predicate))}; }
        Wait await_transform(WaitWhile w) { return {YieldInstruction(YieldInstruction::Kind::While, 0, std::move(w.predicate))}; }
        Wait await_transform(const CoroutineHandle& h);
        Wait await_transform(YieldInstruction y) { return {std::move(y)}; }
        // Awaiting another coroutine runs it as a child until it finishes.
        Nested await_transform(Coroutine&& c);
    };

    Coroutine() = default;
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Destroy(); }

    bool IsSet() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs to the next wait; false once the coroutine has finished. Rethrows what it threw.
    bool MoveNext();
    // The innermost wait of this coroutine and its awaited children.
    const YieldInstruction& Current() const;

private:
    explicit Coroutine(Handle h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
