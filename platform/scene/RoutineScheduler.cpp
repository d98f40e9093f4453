#include "platform/scene/RoutineScheduler.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zq {

namespace {
// Time waits resume at the first frame whose time has reached the target; the margin absorbs
// the rounding of adding up frame steps.
constexpr double kTimeEpsilon = 1e-6;

Routine::Handle typed(coro::coroutine_handle<> h)
{
    return Routine::Handle::from_address(h.address());
}
} // namespace

void routineFinished(RoutineSchedulerCore* s) noexcept
{
    static_cast<RoutineScheduler*>(s)->rootFinished();
}

RoutineScheduler::~RoutineScheduler()
{
    std::vector<std::shared_ptr<RoutineTask>> all;
    for (auto& [owner, tasks] : byOwner_)
        all.insert(all.end(), tasks.begin(), tasks.end());
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a->seq < b->seq; });
    top_ = nullptr;
    for (auto& t : all)
        stop(*t);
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
    t->seq = nextSeq_++;
    Routine::Handle h = r.release();
    h.promise().task = t.get();
    h.promise().scheduler = this;
    t->root = h;
    byOwner_[&owner].push_back(t);
    ++owner.routineCount_;
    ++live_;
    resume(h, *t, t->seq);
    return RoutineHandle(std::move(t));
}

void RoutineScheduler::waitNextFrame(coro::coroutine_handle<> h)
{
    if (!top_)
        throw std::logic_error("a routine can only wait while the scheduler runs it");
    const long frame = engine_.frameCount();
    if (nextFrameFrame_ != frame) {
        nextFrameFrame_ = frame;
        nextFrameFrom_ = nextFrame_.size();
    }
    nextFrame_.push({h, top_->task, top_->seq});
}

void RoutineScheduler::beginWait(coro::coroutine_handle<> h, Wait&& w)
{
    if (!top_)
        throw std::logic_error("a routine can only wait while the scheduler runs it");
    RoutineTask& t = *top_->task;
    t.wait = std::move(w);
    t.sinceFrame = engine_.frameCount();
    if (t.wait.kind == Wait::GameSeconds)
        t.due = engine_.time() + t.wait.seconds;
    else if (t.wait.kind == Wait::RealSeconds)
        t.due = engine_.realtimeSinceStartup() + t.wait.seconds;
    const Entry e{h, &t, top_->seq};
    if (t.wait.kind == Wait::EndOfFrame)
        endOfFrame_.push(e);
    else
        tested_.push(e);
}

void RoutineScheduler::afterResume(RoutineTask& t)
{
    // A routine further out on the stack may have been asked to stop as well: it looks again.
    attention_ = top_ != nullptr;
    if (t.done)
        return;
    if (t.root.done())
        finish(t);
    else if (t.stopRequested)
        stop(t);
}

bool RoutineScheduler::isRunning(const RoutineTask& t) const
{
    for (const Running* r = top_; r; r = r->outer)
        if (r->task == &t)
            return true;
    return false;
}

void RoutineScheduler::finish(RoutineTask& t)
{
    std::exception_ptr err = typed(t.root).promise().error;
    t.root.destroy();
    t.root = {};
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
    if (isRunning(t)) {
        // It is on the stack right now: it ends when it next suspends.
        t.stopRequested = true;
        attention_ = true;
        return;
    }
    t.done = true;
    stale_ = true; // its entry stays in its list until dropped
    auto root = t.root;
    t.root = {};
    t.wait = {};
    ended(t);
    if (root)
        root.destroy(); // also ends the routines it was running inside itself
}

void RoutineScheduler::ended(RoutineTask& t)
{
    --t.owner->routineCount_;
    --live_;
    auto it = byOwner_.find(t.owner);
    if (it == byOwner_.end())
        return;
    auto& owned = it->second;
    auto at = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == &t; });
    if (at != owned.end()) {
        ended_.push_back(std::move(*at)); // the lists may still name it
        owned.erase(at);
    }
    if (owned.empty())
        byOwner_.erase(it);
}

void RoutineScheduler::stopAll(Component& owner)
{
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    // Stopping edits the list; a routine on the stack stays in it until it suspends.
    auto owned = it->second;
    for (auto& t : owned)
        stop(*t);
}

void RoutineScheduler::stopNamed(Component& owner, std::string_view name)
{
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end())
        return;
    auto owned = it->second;
    for (auto& t : owned)
        if (t->name == name)
            stop(*t);
}

bool RoutineScheduler::isDue(RoutineTask& t)
{
    const long frame = engine_.frameCount();
    switch (t.wait.kind) {
    case Wait::None:
        return false;
    case Wait::NextFrame:
        return frame > t.sinceFrame;
    case Wait::GameSeconds:
        return frame > t.sinceFrame && engine_.time() + kTimeEpsilon >= t.due;
    case Wait::RealSeconds:
        return frame > t.sinceFrame && engine_.realtimeSinceStartup() + kTimeEpsilon >= t.due;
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
    case Wait::EndOfFrame:
        return false;
    case Wait::Routine:
        return frame > t.sinceFrame && (!t.wait.other || t.wait.other->done);
    }
    return false;
}

void RoutineScheduler::runTested(Entry e, size_t& kept)
{
    RoutineTask& t = *e.task;
    if (t.done)
        return;
    if (!isDue(t)) {
        if (!t.done) // a condition that threw has stopped it
            testedBatch_[kept++] = e;
        return;
    }
    // What the wait held (a condition, a routine) goes once the routine has moved on.
    Wait over = std::exchange(t.wait, Wait{});
    resume(e.h, t, e.seq);
}

void RoutineScheduler::runDue()
{
    const long frame = engine_.frameCount();
    if (stale_)
        dropStale();
    // Next-frame waits begun in this frame (before this phase) wait for the next one.
    const size_t due = nextFrameFrame_ == frame ? nextFrameFrom_ : nextFrame_.size();
    batch_.swap(nextFrame_);
    nextFrame_.clear();
    for (size_t i = due; i < batch_.size(); ++i)
        nextFrame_.push(batch_[i]);
    batch_.truncate(due);
    batch_.sort();
    nextFrameFrame_ = frame;
    nextFrameFrom_ = 0;
    tested_.sort();
    testedBatch_.swap(tested_);

    // One walk in start order over both lists: the next-frame waiters up to the next tested
    // routine, then that one. The next-frame waits begun in it are appended by the waits
    // themselves (RoutineSchedulerCore::tryWaitNextFrame).
    const size_t nb = batch_.size(), nt = testedBatch_.size();
    size_t i = 0, j = 0, kept = 0;
    inPass_ = true;
    for (;;) {
        const uint64_t until = j < nt ? testedBatch_[j].seq : std::numeric_limits<uint64_t>::max();
        // The next-frame waiters, resumed from one stack entry: a resume that nests others
        // (routines it starts) leaves top_ as it found it.
        Running r{nullptr, 0, top_};
        top_ = &r;
        for (; i < nb && batch_[i].seq < until; ++i) {
            const Entry& e = batch_[i];
            if (stale_ && e.task->done)
                continue;
            r.task = e.task;
            r.seq = e.seq;
            coro::coroutine_handle<> h = e.h; // the TS library's resume() is not const
            h.resume();
            if (attention_) {
                top_ = r.outer;
                afterResume(*e.task);
                top_ = &r;
            }
        }
        top_ = r.outer;
        if (j >= nt)
            break;
        runTested(testedBatch_[j++], kept);
    }
    inPass_ = false;
    batch_.clear();

    // Those still waiting and the tested waits begun during the walk, in start order.
    testedBatch_.truncate(kept);
    if (tested_.empty()) {
        tested_.swap(testedBatch_);
    } else {
        for (const Entry& e : testedBatch_)
            tested_.push(e);
        tested_.setSorted(false);
        tested_.sort();
    }
    testedBatch_.clear();
    compact();
}

void RoutineScheduler::runEndOfFrame()
{
    if (endOfFrame_.empty())
        return;
    if (stale_)
        dropStale();
    endOfFrame_.sort();
    // Waits begun below are for the end of the next frame.
    batch_.swap(endOfFrame_);
    endOfFrame_.clear();
    for (const Entry& e : batch_) {
        if (stale_ && e.task->done)
            continue;
        e.task->wait.kind = Wait::None;
        resume(e.h, *e.task, e.seq);
    }
    batch_.clear();
    compact();
}

void RoutineScheduler::dropStale()
{
    auto drop = [](WaitList& v, size_t* mark) {
        size_t k = 0;
        const size_t before = mark ? *mark : 0;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].task->done) {
                if (mark && i < before)
                    --*mark;
                continue;
            }
            v[k++] = v[i];
        }
        v.truncate(k);
    };
    drop(nextFrame_, &nextFrameFrom_);
    drop(endOfFrame_, nullptr);
    drop(tested_, nullptr);
    stale_ = false;
}

void RoutineScheduler::compact()
{
    if (ended_.empty())
        return;
    if (stale_)
        dropStale();
    ended_.clear();
}

} // namespace zq
