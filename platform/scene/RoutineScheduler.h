#pragma once

#include "platform/scene/Routine.h"
#include "platform/scene/RoutineDetail.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq {

class Engine;

// Keeps every running routine and resumes those whose wait is over, once a frame.
//
// Waiting routines are kept by the kind of their wait, each list one array in start order: the
// next-frame waiters (the common case, resumed without reading their task at all), the
// end-of-frame waiters, and the rest (time, condition and routine waits), which are tested each
// frame. The routine phase walks the next-frame list and the tested list together in start order,
// so the order in which routines resume, and what each sees of those resumed before it, is that
// of one walk over all routines in the order they were started. A next-frame waiter that waits for
// the next frame again keeps its entry; the entries made during the walk (routines started in it,
// tested ones that now wait for the next frame) join them afterwards.
class RoutineScheduler : public RoutineSchedulerCore
{
public:
    explicit RoutineScheduler(Engine& e) : engine_(e) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine r, std::string name);
    void stop(RoutineTask& t);
    void stopAll(Component& owner);
    void stopNamed(Component& owner, std::string_view name);

    // The routine phase: resumes every routine whose wait is over.
    void runDue();
    // The end-of-frame waits.
    void runEndOfFrame();

    size_t running() const { return live_; }
    Engine& engine() const { return engine_; }

    // Called by the wait of the routine being resumed now, whose innermost frame is h (a wait for
    // the next frame: RoutineSchedulerCore::waitNextFrame).
    void beginWait(coro::coroutine_handle<> h, Wait&& w);

private:
    using Entry = WaitEntry;

    // The routines on the stack, innermost first: what a wait belongs to, and which routines a
    // stop must leave until they next suspend.
    struct Running
    {
        RoutineTask* task;
        Running* outer;
    };

    // Resumes a routine other than from the walk of next-frame waiters.
    void resume(coro::coroutine_handle<> h, RoutineTask& t)
    {
        Running r{&t, top_};
        top_ = &r;
        h.resume();
        top_ = r.outer;
        if (nextFrameAt_)
            fileNextFrame(t);
        if (attention_)
            afterResume(t);
    }
    // Puts the routine t, which has just waited for the next frame, in the next-frame list.
    void fileNextFrame(RoutineTask& t);
    void afterResume(RoutineTask& t);
    bool isRunning(const RoutineTask& t) const;
    bool isDue(RoutineTask& t);
    void runTested(Entry e, size_t& kept);
    void finish(RoutineTask& t);
    void ended(RoutineTask& t);
    void dropStale();
    void compact();

    Engine& engine_;
    Running* top_ = nullptr;
    uint64_t nextSeq_ = 0;
    size_t live_ = 0;
    // Set by a stop: entries of stopped routines may be left in the lists, so they are tested
    // for it until dropped.
    bool stale_ = false;

    // The next-frame waiters. The entries from nextFrameFrom_ on began in frame nextFrameFrame_
    // (the routine phase of that frame leaves them for the next).
    WaitList nextFrame_;
    long nextFrameFrame_ = -1;
    size_t nextFrameFrom_ = 0;
    WaitList endOfFrame_;
    WaitList tested_;
    WaitList batch_, testedBatch_; // the lists being walked, kept for their capacity

    // The running routines of each component (which own them), so that stopping them (on hide or
    // destroy) does not scan every routine of the scene.
    std::unordered_map<const Component*, std::vector<std::shared_ptr<RoutineTask>>> byOwner_;
    // Ended tasks, kept until no list can name them any more.
    std::vector<std::shared_ptr<RoutineTask>> ended_;
};

} // namespace zq
