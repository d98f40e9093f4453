#pragma once

// The coroutine library types under one name, zq::coro. A standard library that has only the
// Coroutines TS header (the libc++ of the WebAssembly toolchain) serves the same types from
// std::experimental, which its compiler also looks in for the promise machinery.

#if __has_include(<coroutine>)
#include <coroutine>
namespace zq::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace zq::coro
#else
#include <experimental/coroutine>
namespace zq::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace zq::coro
#endif

// Symmetric transfer (an await_suspend that returns the next coroutine to run) needs guaranteed
// tail calls; WebAssembly without the tail-call feature has none, so there a routine awaited by
// another runs from inside the awaiting one's suspension and hands control back at its end
// (see Routine.h). Both give the same order of events.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define ZQ_CORO_SYMMETRIC_TRANSFER 0
#else
#define ZQ_CORO_SYMMETRIC_TRANSFER 1
#endif
