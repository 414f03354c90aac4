#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace sf {

class Engine;

// A timed routine: a coroutine that waits on scaled game time. It runs up to its first wait
// inside the call that makes it; the engine resumes it once the wait has passed.
class Routine {
public:
    struct promise_type {
        double resumeAt = 0;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// `co_await wait(seconds)` inside a routine.
struct Wait {
    double resumeAt;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().resumeAt = resumeAt; }
    void await_resume() const noexcept {}
};

}  // namespace sf
