/*
 * Builds the awaitables that routines wait on and hands each wait to the scheduler of the
 * suspending routine's task.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/RoutineScheduler.h"

#include <stdexcept>

namespace zq {

const std::string& RoutineHandle::name() const
{
    // The name is returned by reference, so an empty handle needs a string that outlives the call.
    static const std::string none;
    return task_ ? task_->name : none;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h)
{
    // The task is set by the scheduler's start, or copied from the parent when one Routine awaits
    // another.
    RoutineTask* t = h.promise().task;
    if (!t || !t->scheduler)
        throw std::logic_error("a routine must be started on a component before it can wait");
    t->scheduler->beginWait(*t, std::move(wait));
}

WaitAwaiter nextFrame() { return {Wait{Wait::NextFrame, 0, {}, {}}}; }
WaitAwaiter waitForSeconds(double s) { return {Wait{Wait::GameSeconds, s, {}, {}}}; }
WaitAwaiter waitForSecondsRealtime(double s) { return {Wait{Wait::RealSeconds, s, {}, {}}}; }
WaitAwaiter waitUntil(std::function<bool()> c) { return {Wait{Wait::Until, 0, std::move(c), {}}}; }
WaitAwaiter waitWhile(std::function<bool()> c)
{
    return waitUntil([c = std::move(c)] { return !c(); });
}
WaitAwaiter endOfFrame() { return {Wait{Wait::EndOfFrame, 0, {}, {}}}; }
// An empty handle gives a null task, which the scheduler counts as ended.
WaitAwaiter waitFor(const RoutineHandle& other) { return {Wait{Wait::Routine, 0, {}, other.task()}}; }

} // namespace zq
