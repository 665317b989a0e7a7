// Routines: C++20 coroutines hosted by a component, for behaviour spread over frames.
//   Routine Blink() { co_await Seconds(0.5f); ...; co_await NextFrame(); co_await Run(Other()); }
// Stopping a routine (or deactivating its host's object) destroys its frames and locals.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

class RoutineTask;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* Task = nullptr;
        std::coroutine_handle<> Continuation;  // the routine waiting for this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // routines never throw
    };

    struct NestedAwaiter;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    // Awaiting a routine runs it nested; the caller goes on the moment it finishes.
    NestedAwaiter operator co_await() && noexcept;
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    friend class RoutineTask;
    explicit Routine(Handle h) : _handle(h) {}
    void Release() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
    return NestedAwaiter{std::move(*this)};
}

// Runs a nested routine: `co_await Run(Child())`.
inline Routine Run(Routine child) {
    co_await std::move(child);
}

enum class WaitKind { None, NextFrame, Seconds, FixedStep };

// Suspends until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until `seconds` of game time have passed (at least until the next frame).
struct Seconds {
    float Duration;
    explicit Seconds(float duration) : Duration(duration) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the next fixed-rate step (one per frame on the fixed clock).
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names one started routine so that it can be stopped.
struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace Engine
