/*
 * Starts a thread for each piece of work and keeps it in a list until it is joined. A flag set
 * under m_ marks finished work, and the next run() joins the flagged threads. Without thread
 * support the work runs directly.
 */
#include "platform/core/WorkThreads.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zq {

void WorkThreads::run(std::function<void()> work)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    try {
        work();
    } catch (...) {
    }
#else
    std::unique_lock g(m_);
    joinFinished(g);
    auto finished = std::make_shared<bool>(false);
    std::thread t([this, finished, work = std::move(work)] {
        // An exception leaving a thread's function would end the whole program.
        try {
            work();
        } catch (...) {
        }
        std::lock_guard done(m_);
        *finished = true;
    });
    workers_.push_back({std::move(t), std::move(finished)});
#endif
}

void WorkThreads::joinFinished(std::unique_lock<std::mutex>& g)
{
    const auto working = std::partition(workers_.begin(), workers_.end(), [](const Worker& w) { return !*w.finished; });
    std::vector<Worker> over(std::make_move_iterator(working), std::make_move_iterator(workers_.end()));
    // The finished threads leave the list before the unlock, so no other call can join them a
    // second time.
    workers_.erase(working, workers_.end());
    // A finished thread may still be leaving its function, after the lock it took last.
    g.unlock();
    for (Worker& w : over)
        w.thread.join();
    g.lock();
}

void WorkThreads::joinAll()
{
    std::vector<Worker> all;
    {
        // The list is emptied under the lock but joined outside it, because each worker needs m_
        // to set its flag before it can end.
        std::lock_guard g(m_);
        all.swap(workers_);
    }
    for (Worker& w : all)
        w.thread.join();
}

std::size_t WorkThreads::kept() const
{
    std::lock_guard g(m_);
    return workers_.size();
}

} // namespace zq
