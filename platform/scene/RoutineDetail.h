#pragma once

// The routine scheduler's own records: what it keeps for each started routine and the arrays of
// waiting routines. Only the scheduler and the routine runtime include this; components see
// Routine.h.

#include "platform/scene/Routine.h"

#include "platform/scene/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace zq {

// The state of one started routine: the scheduler's entry, shared with its handles. A routine that
// waits for the next frame is not touched here while it waits: the scheduler keeps the frame to
// resume in a list of its own.
struct RoutineTask
{
    coro::coroutine_handle<> root; // owned: destroyed when the task ends
    RoutineScheduler* scheduler = nullptr;
    uint64_t seq = 0;    // start order: routines due in the same phase resume in this order
    long sinceFrame = 0; // frame in which a timed or conditional wait began
    double due = 0;      // for time waits: the time at which it resumes
    bool done = false;
    bool stopRequested = false;
    Wait wait; // the wait it is suspended in, unless that is the next frame
    std::exception_ptr error; // what it threw
    Component* owner = nullptr;
    std::string name;
};

// A waiting routine: the frame to resume, its task, and the task's start order.
struct WaitEntry
{
    coro::coroutine_handle<> h;
    RoutineTask* task;
    uint64_t seq;
};

// An array of waiting routines that knows whether it is still in start order.
class WaitList
{
public:
    WaitList() = default;
    ~WaitList() { std::free(data_); }
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;

    void push(const WaitEntry& e)
    {
        if (size_ == cap_)
            grow();
        if (size_ != 0 && e.seq < data_[size_ - 1].seq)
            sorted_ = false;
        data_[size_++] = e;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    WaitEntry& operator[](std::size_t i) { return data_[i]; }
    WaitEntry* begin() { return data_; }
    WaitEntry* end() { return data_ + size_; }
    void truncate(std::size_t n)
    {
        if (n < size_)
            size_ = n;
    }
    void clear()
    {
        size_ = 0;
        sorted_ = true;
    }
    bool sorted() const { return sorted_; }
    void setSorted(bool s) { sorted_ = s; }
    // Puts the entries in start order.
    void sort();
    void swap(WaitList& o) noexcept
    {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(cap_, o.cap_);
        std::swap(sorted_, o.sorted_);
    }

private:
    void grow();
    WaitEntry* data_ = nullptr;
    std::size_t size_ = 0, cap_ = 0;
    bool sorted_ = true;
};

} // namespace zq
