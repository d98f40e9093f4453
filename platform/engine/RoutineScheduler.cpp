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
    ++owner.routineCount_;
    resume(*t);
    return RoutineHandle(std::move(t));
}

void RoutineScheduler::beginWait(RoutineTask& t, Wait w)
{
    t.wait = std::move(w);
    t.sinceFrame = engine_.frameCount();
    if (t.wait.kind == Wait::GameSeconds)
        t.due = engine_.time() + t.wait.seconds;
    else if (t.wait.kind == Wait::RealSeconds)
        t.due = engine_.realtimeSinceStartup() + t.wait.seconds;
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
    --t.owner->routineCount_;
    ++doneCount_;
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
    --t.owner->routineCount_;
    ++doneCount_;
    if (root)
        root.destroy(); // also ends the routines it was running inside itself
}

void RoutineScheduler::stopAll(Component& owner)
{
    for (size_t i = 0; i < tasks_.size() && owner.routineCount_ > 0; ++i)
        if (tasks_[i]->owner == &owner && !tasks_[i]->done)
            stop(*tasks_[i]);
}

void RoutineScheduler::stopNamed(Component& owner, std::string_view name)
{
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->owner == &owner && !tasks_[i]->done && tasks_[i]->name == name)
            stop(*tasks_[i]);
}

bool RoutineScheduler::isDue(RoutineTask& t) const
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
        bool ok = false;
        if (!engine_.dispatch(("condition of routine '" + t.name + "'").c_str(), t.owner,
                              [&] { ok = t.wait.condition(); })) {
            const_cast<RoutineScheduler*>(this)->stop(t);
            return false;
        }
        return ok;
    }
    case Wait::EndOfFrame: return false;
    case Wait::Routine: return frame > t.sinceFrame && (!t.wait.other || t.wait.other->done);
    }
    return false;
}

void RoutineScheduler::runDue()
{
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t->done && isDue(*t))
            resume(*t);
    }
    compact();
}

void RoutineScheduler::runEndOfFrame()
{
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
