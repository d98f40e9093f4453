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
} // namespace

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
    h.promise().scheduler = this;
    h.promise().error = &t->error;
    t->root = h;
    byOwner_[&owner].push_back(t);
    ++owner.routineCount_;
    ++live_;
    resume(h, *t);
    return RoutineHandle(std::move(t));
}

void RoutineScheduler::fileNextFrame(RoutineTask& t)
{
    const coro::coroutine_handle<> h = std::exchange(nextFrameAt_, {});
    const long frame = engine_.frameCount();
    // In the routine phase nextFrameFrame_ is this frame and every entry is for the next one.
    if (nextFrameFrame_ != frame) {
        nextFrameFrame_ = frame;
        nextFrameFrom_ = nextFrame_.size();
    }
    nextFrame_.push({h, &t, t.seq});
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
    const Entry e{h, &t, t.seq};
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
    std::exception_ptr err = std::move(t.error);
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
    resume(e.h, t);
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
    // routine, then that one. A next-frame waiter that waits for the next frame again is kept in
    // place (the first `again` entries of batch_); every other wait begun in the walk goes to its
    // list as it would outside the phase.
    const size_t nb = batch_.size(), nt = testedBatch_.size();
    size_t i = 0, j = 0, kept = 0, again = 0;
    for (;;) {
        const uint64_t until = j < nt ? testedBatch_[j].seq : std::numeric_limits<uint64_t>::max();
        // The next-frame waiters, resumed from one stack entry: a resume that nests others
        // (routines it starts) leaves top_ as it found it.
        Running r{nullptr, top_};
        top_ = &r;
        for (; i < nb && batch_[i].seq < until; ++i) {
            RoutineTask* t = batch_[i].task;
            if (stale_ && t->done)
                continue;
            r.task = t;
            coro::coroutine_handle<> h = batch_[i].h; // the TS library's resume() is not const
            h.resume();
            if (nextFrameAt_ && !attention_) [[likely]] {
                // Most often it waits where it waited before, and its entry stays as it is.
                if (again != i || batch_[i].h != nextFrameAt_)
                    batch_[again] = {nextFrameAt_, t, batch_[i].seq};
                ++again;
                nextFrameAt_ = {};
                continue;
            }
            const coro::coroutine_handle<> at = std::exchange(nextFrameAt_, {});
            if (attention_) {
                top_ = r.outer;
                afterResume(*t);
                top_ = &r;
            }
            if (at && !t->done)
                batch_[again++] = {at, t, batch_[i].seq};
        }
        top_ = r.outer;
        if (j >= nt)
            break;
        runTested(testedBatch_[j++], kept);
    }

    // The kept next-frame waiters, then those that began their wait in the walk or before the
    // phase (their order is restored by the next phase's sort, when they come between).
    batch_.truncate(again);
    for (const Entry& e : nextFrame_)
        batch_.push(e);
    nextFrame_.swap(batch_);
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
        resume(e.h, *e.task);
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
