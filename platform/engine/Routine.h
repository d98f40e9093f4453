#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zq {

class Component;
class RoutineScheduler;
struct RoutineTask;

// What a suspended routine waits for. Every wait is first tested in the frame after the one in
// which it began (the end-of-frame wait excepted, which resumes in the drawing phase of the same
// frame), then once per frame in the routine phase.
struct Wait
{
    enum Kind { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame, Routine };
    Kind kind = None;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineTask> other;
};

// The state of one started routine: the scheduler's entry, shared with its handles.
struct RoutineTask
{
    // What the routine phase reads for every routine every frame comes first, on one cache line.
    std::coroutine_handle<> current; // innermost frame, the one to resume
    std::coroutine_handle<> root;    // owned: destroyed when the task ends
    RoutineScheduler* scheduler = nullptr;
    long sinceFrame = 0; // frame in which the wait began
    double due = 0;   // for time waits: the time at which it resumes
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    Wait wait;
    Component* owner = nullptr;
    std::string name;
};

// A cooperative routine: a C++20 coroutine started on a component. `co_await` one of the waits
// below, or another Routine (which then runs inside this one, and this resumes when it ends).
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.task)
                        p.task->current = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept
    {
        auto& cp = h_.promise();
        cp.continuation = parent;
        cp.task = parent.promise().task;
        if (cp.task)
            cp.task->current = h_;
        return h_;
    }
    void await_resume()
    {
        if (h_ && h_.promise().error)
            std::rethrow_exception(h_.promise().error);
    }

private:
    void reset()
    {
        if (h_)
            h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// A started routine, as seen from outside: can be stopped, asked whether it ended, or awaited.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool valid() const { return bool(task_); }
    bool done() const { return !task_ || task_->done; }
    const std::string& name() const;
    const std::shared_ptr<RoutineTask>& task() const { return task_; }

private:
    std::shared_ptr<RoutineTask> task_;
};

// Awaitable for a wait: records the wait on the routine's task and suspends.
struct WaitAwaiter
{
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

WaitAwaiter nextFrame();
WaitAwaiter waitForSeconds(double seconds);
WaitAwaiter waitForSecondsRealtime(double seconds);
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
WaitAwaiter endOfFrame();
WaitAwaiter waitFor(const RoutineHandle& other);

} // namespace zq
