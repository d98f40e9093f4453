#pragma once

// Threads for work that would hold up a frame, owned so that none outlives its owner: each runs
// one piece of work; the owner's destruction (or joinAll()) waits for those still running. The
// threads of finished work are joined when the next piece starts, so that a long run keeps only
// the threads still working.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zq {

class WorkThreads
{
public:
    WorkThreads() = default;
    ~WorkThreads() { joinAll(); }
    WorkThreads(const WorkThreads&) = delete;
    WorkThreads& operator=(const WorkThreads&) = delete;

    // Runs work on a thread of its own (at once, on this thread, where there are no threads).
    // What it throws ends it and nothing else: the work reports its own failures.
    void run(std::function<void()> work);
    // Waits for every piece of work started so far.
    void joinAll();
    // How many threads are still kept (working, or finished and not yet joined).
    std::size_t kept() const;

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<bool> finished; // written under m_
    };
    void joinFinished(std::unique_lock<std::mutex>& g);

    mutable std::mutex m_;
    std::vector<Worker> workers_;
};

} // namespace zq
