// Routines: timed work written as C++20 coroutines and hosted on a component.
//
//   Engine::Routine Blink() {
//       flash->SetActive(true);
//       co_await Engine::WaitForSeconds{0.5f};   // game time; 0 s resumes on a later frame
//       co_await Engine::NextFrame{};            // the next frame's routine step
//       co_await Engine::WaitForEndOfFrame{};    // after this frame's rendering
//       flash->SetActive(false);
//   }
//   host->StartCoroutine(Blink());
//
// A started routine runs synchronously up to its first wait. It dies with its host component, and
// also when the host's object is deactivated (its frame is then destroyed, so locals' destructors run:
// a scope guard inside the routine sees an early end). See platform/World.h for when waits resume.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.done(); }
    void Resume() {
        if (handle && !handle.done()) handle.resume();
    }
    const promise_type& Promise() const { return handle.promise(); }
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }

private:
    Handle handle;
};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

} // namespace Engine
