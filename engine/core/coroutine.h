#pragma once
// The coroutine library types under one name, engine::coro, whichever header the
// standard library has: <coroutine> (libstdc++, newer libc++) or, in libc++ before 14
// (the one the browser build's compiler ships), <experimental/coroutine>, which clang
// also accepts for C++20 coroutines.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
