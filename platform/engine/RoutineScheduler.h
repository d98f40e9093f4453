#pragma once

#include "platform/engine/Routine.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zq {

class Engine;

// Keeps every running routine and resumes those whose wait is over, once a frame.
class RoutineScheduler
{
public:
    explicit RoutineScheduler(Engine& e) : engine_(e) {}
    ~RoutineScheduler();

    RoutineHandle start(Component& owner, Routine r, std::string name);
    void stop(RoutineTask& t);
    void stopAll(Component& owner);
    void stopNamed(Component& owner, std::string_view name);

    // The routine phase: resumes every routine whose wait is over.
    void runDue();
    // The end-of-frame waits.
    void runEndOfFrame();

    size_t running() const;
    Engine& engine() const { return engine_; }
    // Records a wait on a suspending routine.
    void beginWait(RoutineTask& t, Wait&& w);

private:
    bool isDue(RoutineTask& t);
    void resume(RoutineTask& t);
    void finish(RoutineTask& t);
    void ended(RoutineTask& t);
    void compact();

    Engine& engine_;
    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    // The running routines of each component, so that stopping them (on hide or destroy) does not
    // scan every routine of the scene.
    std::unordered_map<const Component*, std::vector<RoutineTask*>> byOwner_;
    size_t doneCount_ = 0;
    bool endOfFrameWaits_ = false; // some routine began an end-of-frame wait
};

} // namespace zq
