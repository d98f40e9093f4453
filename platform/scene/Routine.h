#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zq {

class Component;
class RoutineScheduler;
class RoutineSchedulerCore;
// The scheduler's entry for one started routine (platform/scene/RoutineDetail.h).
struct RoutineTask;

// What a suspended routine waits for. Every wait is first tested in the frame after the one in
// which it began (the end-of-frame wait excepted, which resumes in the drawing phase of the same
// frame), then once per frame in the routine phase.
struct Wait
{
    enum Kind
    {
        None,
        NextFrame,
        GameSeconds,
        RealSeconds,
        Until,
        EndOfFrame,
        Routine
    };
    Kind kind = None;
    double seconds = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineTask> other;
};

// Memory for routine frames, from size classes of this thread (routines live on the thread of
// their engine).
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* p, std::size_t size) noexcept;

// Told by a routine's outermost frame that it has run to its end.
void routineFinished(RoutineSchedulerCore* s) noexcept;

// A cooperative routine: a C++20 coroutine started on a component. `co_await` one of the waits
// below, or another Routine (which then runs inside this one, and this resumes when it ends).
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineTask* task = nullptr;
        RoutineSchedulerCore* scheduler = nullptr; // the task's, kept here so that waits find it at once
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        // Frames come from a pool of their own, so that the frames of waiting routines lie close
        // together and the routine phase walks dense memory.
        static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { freeRoutineFrame(p, size); }

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
            {
                auto& p = h.promise();
                if (p.continuation)
                    return p.continuation;
                if (p.scheduler)
                    routineFinished(p.scheduler);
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
        cp.scheduler = parent.promise().scheduler;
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
    bool done() const;
    const std::string& name() const;
    const std::shared_ptr<RoutineTask>& task() const { return task_; }

private:
    std::shared_ptr<RoutineTask> task_;
};

// Awaitable for a wait: records the wait on the routine's task and suspends. Kept small, since one
// lives in the routine's frame across every wait: what a condition or a routine wait holds
// besides its kind is kept apart.
struct WaitAwaiter
{
    Wait::Kind kind = Wait::None;
    double seconds = 0;
    std::unique_ptr<Wait> held; // the condition or the routine waited for

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter nextFrame()
{
    return {Wait::NextFrame, 0, nullptr};
}
WaitAwaiter waitForSeconds(double seconds);
WaitAwaiter waitForSecondsRealtime(double seconds);
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
WaitAwaiter endOfFrame();
WaitAwaiter waitFor(const RoutineHandle& other);

} // namespace zq
