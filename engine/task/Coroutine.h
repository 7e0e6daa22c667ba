#pragma once
// The one place that includes the coroutine library. The browser build (emscripten 3.1.6: clang 14
// with libc++ 13) only ships <experimental/coroutine>; every other toolchain has <coroutine>. Code
// names the types through engine::coro so it compiles against either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// clang 14 warns at every coroutine that the experimental traits are going away; on this path they
// are the only ones there are. Left on for the rest of the translation unit, where the coroutines are.
#if defined(__clang__) && __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#error "no coroutine library: C++20 coroutines (<coroutine> or <experimental/coroutine>) are required"
#endif
