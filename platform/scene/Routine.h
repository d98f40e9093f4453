#pragma once

#include "platform/scene/Coroutine.h"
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

// The part of the scheduler that a routine's frame writes to without a call, so that resuming a
// routine costs little more than resuming a bare coroutine. A wait for the next frame leaves the
// frame to resume there, and the scheduler files it when the resume that led to the wait returns
// (in the routine phase a routine that waited for the next frame keeps its place).
class RoutineSchedulerCore
{
public:
    void waitNextFrame(coro::coroutine_handle<> h) noexcept { nextFrameAt_ = h; }
    // The routine being resumed now has run to its end.
    void rootFinished() noexcept { attention_ = true; }

protected:
    coro::coroutine_handle<> nextFrameAt_;
    // Set when a resume needs a look afterwards: the routine ended, or a stop was asked while it
    // ran.
    bool attention_ = false;
};

// A cooperative routine: a C++20 coroutine started on a component. `co_await` one of the waits
// below, or another Routine (which then runs inside this one, and this resumes when it ends).
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        RoutineSchedulerCore* scheduler = nullptr; // its task's, kept here so that waits find it at once
        coro::coroutine_handle<> continuation;
        // Where what it throws goes: its task's, or the awaiting routine's Routine. Kept outside,
        // so that the frame has nothing to destroy and resuming it needs no stack frame of its own.
        std::exception_ptr* error = nullptr;
#if !ZQ_CORO_SYMMETRIC_TRANSFER
        bool runningInline = false; // resumed from the awaiting routine's co_await, not yet suspended
#endif

        // Frames come from a pool of their own, so that the frames of waiting routines lie close
        // together, each from the start of a cache line, and the routine phase walks dense memory.
        static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) noexcept { freeRoutineFrame(p, size); }

        Routine get_return_object()
        {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter
        {
            bool await_ready() noexcept { return false; }
#if ZQ_CORO_SYMMETRIC_TRANSFER
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept
            {
                auto& p = h.promise();
                if (p.continuation)
                    return p.continuation;
                if (p.scheduler)
                    p.scheduler->rootFinished();
                return coro::noop_coroutine();
            }
#else
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept
            {
                auto& p = h.promise();
                if (p.continuation) {
                    // Ended within the awaiting routine's co_await: that one goes on by itself.
                    // Ended later (resumed by the scheduler): resume the awaiting one, which may
                    // destroy this frame, so nothing of it is touched afterwards.
                    if (!p.runningInline)
                        p.continuation.resume();
                    return;
                }
                if (p.scheduler)
                    p.scheduler->rootFinished();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        // Started or awaited, a routine always has somewhere to put it before it runs.
        void unhandled_exception()
        {
            if (error)
                *error = std::current_exception();
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
            error_ = {};
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a Routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
#if ZQ_CORO_SYMMETRIC_TRANSFER
    template <class P> coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) noexcept
    {
        auto& cp = h_.promise();
        cp.continuation = parent;
        cp.scheduler = parent.promise().scheduler;
        cp.error = &error_;
        return h_;
    }
#else
    // Runs the routine up to its first wait or its end; the awaiting one stays suspended only if
    // it has not ended (it then resumes the awaiting one when it does).
    template <class P> bool await_suspend(coro::coroutine_handle<P> parent) noexcept
    {
        auto& cp = h_.promise();
        cp.continuation = parent;
        cp.scheduler = parent.promise().scheduler;
        cp.error = &error_;
        cp.runningInline = true;
        h_.resume();
        cp.runningInline = false;
        return !h_.done();
    }
#endif
    void await_resume()
    {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    void reset()
    {
        if (h_)
            h_.destroy();
        h_ = {};
    }
    Handle h_;
    std::exception_ptr error_; // what the routine threw, while awaited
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
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// The wait for the next frame, the common one: no state of its own, and a store to the scheduler.
struct NextFrameAwaiter
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h)
    {
        // A frame resumed by hand, not by a scheduler, just suspends: no call here, so that the
        // routine's resume needs no stack frame.
        if (RoutineSchedulerCore* s = h.promise().scheduler) [[likely]]
            s->waitNextFrame(h);
    }
    void await_resume() const noexcept {}

    // As a general wait, for code that chooses among waits.
    operator WaitAwaiter() const { return {Wait::NextFrame, 0, nullptr}; }
};

inline NextFrameAwaiter nextFrame()
{
    return {};
}
WaitAwaiter waitForSeconds(double seconds);
WaitAwaiter waitForSecondsRealtime(double seconds);
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);
WaitAwaiter endOfFrame();
WaitAwaiter waitFor(const RoutineHandle& other);

} // namespace zq
