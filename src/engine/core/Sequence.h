#pragma once

// Step-by-step sequences as C++20 coroutines, run by their Behaviour:
//
//   Sequence GameManager::StartSwitchCam() {
//       cam->SetActive(true);
//       co_await WaitForSeconds(3);
//       co_await WaitUntil([this] { return arrived; });
//       ...
//   }
//   StartCoroutine(StartSwitchCam());   // or StartCoroutine("StartSwitchCam")
//
// A sequence runs at once up to its first wait. It stops when its object is deactivated
// or destroyed, or on StopCoroutine; disabling the component does not stop it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

class AsyncOperation;

enum class WaitKind { None, NextFrame, FixedStep, EndOfFrame, ScaledTime, RealTime, Until, Async, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                  // ScaledTime / RealTime
    std::function<bool()> condition;   // Until
    std::shared_ptr<AsyncOperation> op;
    std::uint64_t child = 0;           // Child: id of the nested sequence
    int setFrame = 0;                  // NextFrame resumes in a later frame than this
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // co_await of a sequence inside a sequence runs it as a child and waits for its end.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// A started sequence, for StopCoroutine. Id 0 means none (it finished at once or failed).
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Waiting points. Each sets what its sequence waits for.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const;
};
struct WaitForFixedUpdate : WaitBase {
    void await_suspend(Sequence::Handle h) const;
};
struct WaitForEndOfFrame : WaitBase {
    void await_suspend(Sequence::Handle h) const;
};
// Scaled seconds: frozen while the time scale is 0.
struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Sequence::Handle h) const;
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Sequence::Handle h) const;
};
// Checked once a frame after Update; resumes in the first frame it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits for an asynchronous operation (a scene load) to finish.
struct WaitForAsync {
    explicit WaitForAsync(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const;
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitForAsync operator co_await(std::shared_ptr<AsyncOperation> op) {
    return WaitForAsync(std::move(op));
}
