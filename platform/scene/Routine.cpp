#include "platform/scene/Routine.h"

#include "platform/scene/RoutineDetail.h"
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace zq {

namespace {

// Size classes of 64 bytes (a cache line) up to 1 KiB, each a free list carved from 64 KiB blocks
// aligned to a cache line and kept for the life of the process, so that every frame starts a
// line and a small routine's frame is one line. Under AddressSanitizer frames use the ordinary
// heap, so that a frame used after its routine ended is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_POOL_FRAMES 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_POOL_FRAMES 0
#endif
#endif
#ifndef ZQ_POOL_FRAMES
#define ZQ_POOL_FRAMES 1
#endif

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16; // up to 1 KiB
constexpr std::size_t kFrameBlock = 64 * 1024;

struct FramePool
{
    struct FreeFrame
    {
        FreeFrame* next;
    };
    FreeFrame* free[kFrameClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;
    struct FreeBlock
    {
        void operator()(char* p) const noexcept { ::operator delete(p, std::align_val_t(kFrameGrain)); }
    };
    std::vector<std::unique_ptr<char, FreeBlock>> blocks;

    void* take(std::size_t cls)
    {
        if (FreeFrame* f = free[cls]) {
            free[cls] = f->next;
            return f;
        }
        const std::size_t bytes = (cls + 1) * kFrameGrain;
        if (static_cast<std::size_t>(end - cursor) < bytes) {
            blocks.emplace_back(static_cast<char*>(::operator new(kFrameBlock, std::align_val_t(kFrameGrain))));
            cursor = blocks.back().get();
            end = cursor + kFrameBlock;
        }
        void* p = cursor;
        cursor += bytes;
        return p;
    }
    void give(void* p, std::size_t cls) noexcept
    {
        auto* f = static_cast<FreeFrame*>(p);
        f->next = free[cls];
        free[cls] = f;
    }
};

FramePool& framePool()
{
    // Never destroyed: an engine made static may free its routines' frames after this thread's
    // thread-local objects are gone.
    thread_local FramePool* pool = new FramePool;
    return *pool;
}

} // namespace

void* allocateRoutineFrame(std::size_t size)
{
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain - 1;
    if (!ZQ_POOL_FRAMES || size == 0 || cls >= kFrameClasses)
        return ::operator new(size);
    return framePool().take(cls);
}

void freeRoutineFrame(void* p, std::size_t size) noexcept
{
    const std::size_t cls = (size + kFrameGrain - 1) / kFrameGrain - 1;
    if (!ZQ_POOL_FRAMES || size == 0 || cls >= kFrameClasses) {
        ::operator delete(p);
        return;
    }
    framePool().give(p, cls);
}

const std::string& RoutineHandle::name() const
{
    static const std::string none;
    return task_ ? task_->name : none;
}

bool RoutineHandle::done() const { return !task_ || task_->done; }

void WaitAwaiter::await_suspend(coro::coroutine_handle<Routine::promise_type> h)
{
    auto* s = static_cast<RoutineScheduler*>(h.promise().scheduler);
    if (!s)
        throw std::logic_error("a routine must be started on a component before it can wait");
    if (kind == Wait::NextFrame) {
        s->waitNextFrame(h);
        return;
    }
    Wait w = held ? std::move(*held) : Wait{};
    w.kind = kind;
    w.seconds = seconds;
    s->beginWait(h, std::move(w));
}

void WaitList::grow()
{
    const std::size_t cap = cap_ ? cap_ * 2 : 64;
    auto* p = static_cast<WaitEntry*>(std::realloc(data_, cap * sizeof(WaitEntry)));
    if (!p)
        throw std::bad_alloc();
    data_ = p;
    cap_ = cap;
}

void WaitList::sort()
{
    if (!sorted_)
        std::sort(begin(), end(), [](const WaitEntry& a, const WaitEntry& b) { return a.seq < b.seq; });
    sorted_ = true;
}

WaitAwaiter waitForSeconds(double s)
{
    return {Wait::GameSeconds, s, nullptr};
}
WaitAwaiter waitForSecondsRealtime(double s)
{
    return {Wait::RealSeconds, s, nullptr};
}
WaitAwaiter waitUntil(std::function<bool()> c)
{
    return {Wait::Until, 0, std::make_unique<Wait>(Wait{Wait::Until, 0, std::move(c), {}})};
}
WaitAwaiter waitWhile(std::function<bool()> c)
{
    return waitUntil([c = std::move(c)] { return !c(); });
}
WaitAwaiter endOfFrame()
{
    return {Wait::EndOfFrame, 0, nullptr};
}
WaitAwaiter waitFor(const RoutineHandle& other)
{
    return {Wait::Routine, 0, std::make_unique<Wait>(Wait{Wait::Routine, 0, {}, other.task()})};
}

} // namespace zq
