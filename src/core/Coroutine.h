#pragma once
// One place for the coroutine header: the web toolchain's library still has
// it under experimental/.
#if __has_include(<coroutine>)
#include <coroutine>
namespace soothe::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace soothe::co
#else
#include <experimental/coroutine>
namespace soothe::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace soothe::co
#endif
