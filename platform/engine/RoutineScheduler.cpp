#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <algorithm>

namespace zq {

namespace {
// Time waits resume at the first frame whose time has reached the target; the margin absorbs
// the rounding of adding up frame steps.
constexpr double kTimeEpsilon = 1e-6;

Routine::Handle typed(std::coroutine_handle<> h)
{
    return Routine::Handle::from_address(h.address());
}
} // namespace

RoutineScheduler::~RoutineScheduler()
{
    for (auto& t : tasks_)
        if (!t->done) {
            t->running = false;
            stop(*t);
        }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine r, std::string name)
{
    if (!r.valid())
        throw std::invalid_argument("cannot start an empty routine");
    if (!owner.gameObject().activeInHierarchy())
        throw std::logic_error("cannot start routine '" + name + "': " + owner.gameObject().path() +
                               " is not active");
    auto t = std::make_shared<RoutineTask>();
    t->scheduler = this;
    t->owner = &owner;
    t->name = std::move(name);
    Routine::Handle h = r.release();
    h.promise().task = t.get();
    t->root = h;
    t->current = h;
    tasks_.push_back(t);
    byOwner_[&owner].push_back(t.get());
    ++owner.routineCount_;
    resume(*t);
    return RoutineHandle(std::move(t));
}

void RoutineScheduler::beginWait(RoutineTask& t, Wait&& w)
{
    // Called at every wait of every routine: only the members a wait uses are moved.
    t.wait.kind = w.kind;
    t.wait.seconds = w.seconds;
    if (w.kind == Wait::Until || t.wait.condition)
        t.wait.condition = std::move(w.condition);
    if (w.kind == Wait::Routine || t.wait.other)
        t.wait.other = std::move(w.other);
    t.sinceFrame = engine_.frameCount();
    if (w.kind == Wait::GameSeconds)
        t.due = engine_.time() + w.seconds;
    else if (w.kind == Wait::RealSeconds)
        t.due = engine_.realtimeSinceStartup() + w.seconds;
    else if (w.kind == Wait::EndOfFrame)
        endOfFrameWaits_ = true;
}

void RoutineScheduler::resume(RoutineTask& t)
{
    if (t.done || t.stopRequested)
        return;
    t.wait.kind = Wait::None;
    t.running = true;
    t.current.resume();
    t.running = false;
    if (t.root.done())
        finish(t);
    else if (t.stopRequested)
        stop(t);
}

void RoutineScheduler::finish(RoutineTask& t)
{
    std::exception_ptr err = typed(t.root).promise().error;
    t.root.destroy();
    t.root = t.current = {};
    t.done = true;
    t.wait = {};
    ended(t);
    if (err) {
        std::string what = "routine '" + (t.name.empty() ? std::string("(unnamed)") : t.name) + "'";
        try {
            std::rethrow_exception(err);
        } catch (const std::exception& e) {
            engine_.reportFailure(what, t.owner, &e);
        } catch (...) {
            engine_.reportFailure(what, t.owner, nullptr);
        }
    }
}

void RoutineScheduler::stop(RoutineTask& t)
{
    if (t.done)
        return;
    if (t.running) {
        // It is on the stack right now: it ends when it next suspends.
        t.stopRequested = true;
        return;
    }
    t.done = true;
    auto root = t.root;
    t.root = t.current = {};
    t.wait = {};
    ended(t);
    if (root)
        root.destroy(); // also ends the routines it was running inside itself
}

void RoutineScheduler::ended(RoutineTask& t)
{
    --t.owner->routineCount_;
    ++doneCount_;
    auto it = byOwner_.find(t.owner);
    if (it == byOwner_.end())
        return;
    std::erase(it->second, &t);
    if (it->second.empty())
        byOwner_.erase(it);
}

void RoutineScheduler::stopAll(Component& owner)
{
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    // Stopping edits the list; a routine on the stack stays in it until it suspends.
    auto owned = it->second;
    for (RoutineTask* t : owned)
        stop(*t);
}

void RoutineScheduler::stopNamed(Component& owner, std::string_view name)
{
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    auto owned = it->second;
    for (RoutineTask* t : owned)
        if (t->name == name)
            stop(*t);
}

bool RoutineScheduler::isDue(RoutineTask& t)
{
    const long frame = engine_.frameCount();
    switch (t.wait.kind) {
    case Wait::None: return false;
    case Wait::NextFrame: return frame > t.sinceFrame;
    case Wait::GameSeconds: return frame > t.sinceFrame && engine_.time() + kTimeEpsilon >= t.due;
    case Wait::RealSeconds: return frame > t.sinceFrame && engine_.realtimeSinceStartup() + kTimeEpsilon >= t.due;
    case Wait::Until: {
        if (frame <= t.sinceFrame)
            return false;
        // Not through dispatch(): its text would be built every frame for every waiting routine.
        try {
            return t.wait.condition();
        } catch (const std::exception& e) {
            engine_.reportFailure("condition of routine '" + t.name + "'", t.owner, &e);
        } catch (...) {
            engine_.reportFailure("condition of routine '" + t.name + "'", t.owner, nullptr);
        }
        stop(t);
        return false;
    }
    case Wait::EndOfFrame: return false;
    case Wait::Routine: return frame > t.sinceFrame && (!t.wait.other || t.wait.other->done);
    }
    return false;
}

void RoutineScheduler::runDue()
{
    const long frame = engine_.frameCount();
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        // The tasks and their coroutine frames lie all over the heap: fetch a few ahead.
        if (i + 16 < n)
            __builtin_prefetch(tasks_[i + 16].get());
        if (i + 8 < n)
            __builtin_prefetch(tasks_[i + 8]->current.address());
        RoutineTask* t = tasks_[i].get();
        if (t->done)
            continue;
        // The common wait first, without the general test.
        if (t->wait.kind == Wait::NextFrame ? frame > t->sinceFrame : isDue(*t))
            resume(*t);
    }
    compact();
}

void RoutineScheduler::runEndOfFrame()
{
    if (!endOfFrameWaits_)
        return;
    endOfFrameWaits_ = false; // set again by the waits begun below
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t->done && t->wait.kind == Wait::EndOfFrame)
            resume(*t);
    }
    compact();
}

void RoutineScheduler::compact()
{
    if (doneCount_ == 0)
        return;
    std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done; });
    doneCount_ = 0;
}

size_t RoutineScheduler::running() const
{
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->done; }));
}

} // namespace zq
