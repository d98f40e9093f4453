#pragma once

// Work that would hold up a frame (encoding a screen-sized picture, say) runs on a thread of its
// own while the routine that started it waits:
//
//     std::vector<std::uint8_t> png = co_await inBackground(engine(), [shot] { return encodePng(*shot); });
//
// The routine resumes in the first frame, after the one it started in, at which the work is done
// (tested once per frame, like any condition). On a fixed-step clock (headless runs and tests)
// that is always the next frame: the test there waits for the work, so that a run's frames never
// depend on how fast the machine is. What the work throws is thrown from the co_await.
//
// The work must own what it reads (copies, or shared pointers to what nobody changes meanwhile):
// a routine that is stopped leaves it running to its end, and its result is dropped. The work runs
// on one of the engine's threads (Engine::work()), so the engine's shutdown waits for it.

#include "platform/core/Clock.h"
#include "platform/core/WorkThreads.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

namespace zq {

template <class T> class BackgroundTask
{
public:
    BackgroundTask(WorkThreads& threads, std::function<T()> work, bool fixedStep)
        : state_(std::make_shared<State>()), fixedStep_(fixedStep)
    {
        auto run = [s = state_, work = std::move(work)] {
            std::optional<T> value;
            std::exception_ptr error;
            try {
                value.emplace(work());
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard g(s->m);
            s->value = std::move(value);
            s->error = error;
            s->done = true;
            s->cv.notify_all();
        };
        // A page without threads does the work at once; the routine still resumes next frame.
        threads.run(std::move(run));
    }

    bool done() const
    {
        std::lock_guard g(state_->m);
        return state_->done;
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h)
    {
        std::shared_ptr<State> s = state_;
        if (fixedStep_)
            waitUntil([s] {
                std::unique_lock g(s->m);
                s->cv.wait(g, [&] { return s->done; });
                return true;
            }).await_suspend(h);
        else
            waitUntil([s] {
                std::lock_guard g(s->m);
                return s->done;
            }).await_suspend(h);
    }
    T await_resume()
    {
        std::lock_guard g(state_->m);
        if (state_->error)
            std::rethrow_exception(state_->error);
        return std::move(*state_->value);
    }

private:
    struct State
    {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    std::shared_ptr<State> state_;
    bool fixedStep_;
};

// Starts work on a thread of the engine's; co_await the task for its result.
template <class F> auto inBackground(Engine& engine, F work) -> BackgroundTask<std::invoke_result_t<F>>
{
    using T = std::invoke_result_t<F>;
    return BackgroundTask<T>(engine.work(), std::function<T()>(std::move(work)), engine.clock().fixedStep());
}

} // namespace zq
